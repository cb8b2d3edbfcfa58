/*
 * Lays out the next block of text from the read position, places it on the page and works out its
 * pause. The entry method refreshes the options and passes highlight options to another layout;
 * for the rest, a word loop stores lines until a line limit, a sentence or phrase count or the end
 * of the text stops it. calculateXY then places the lines, and the delay follows because it
 * depends on that place. Position, row length, fixation and line counts carry over in the engine,
 * so blocks must be laid out in reading order. A return of 0 ends the run.
 */
#include <algorithm>
#include <limits>

#include "foundation/base/ObjUtils.h"
#include "reader/layout/ReadingEngine.h"

// Block layout for the mode options 0 to 6, its placement, and the block delay.

namespace {

// Stands for no limit of its own: the lines left on the page still cap the line count, and the fit
// test or the end of the text still ends a line.
constexpr int32_t kUnlimited = 3200;

// Shared by the letter count and the long-word scan, so both agree on what is not part of a word.
bool isPauseChar(unsigned char c) { return c == ' ' || ObjUtils::punctuation(c) || ObjUtils::sentence(c); }

} // namespace

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t ReadingEngine::saturated(int32_t count)
{
    return static_cast<int16_t>(std::clamp<int32_t>(count, std::numeric_limits<int16_t>::min(),
                                                   std::numeric_limits<int16_t>::max()));
}

// Does more than report: when no line is left at m_sY it moves the position to the top of the page
// and measures again from there.
int32_t ReadingEngine::linesLeftForBlock(bool& restarted)
{
    int32_t linesLeft = calculateLinesLeft(static_cast<int32_t>(m_sY));
    if (linesLeft == 0) {
        resetToTopOfPage();
        restarted = true;
        linesLeft = calculateLinesLeft(static_cast<int32_t>(m_sY));
    }
    // A view shorter than one line still shows one: an empty block would end the run.
    return std::max(linesLeft, 1);
}

int32_t ReadingEngine::blockPunctuations()
{
    int32_t punctuations = 0;
    for (int32_t i = 0; i < m_nLines; ++i)
        punctuations += countPunctuations(line(i));
    return punctuations;
}

// The last byte alone decides, so a mark inside a word does not count. The empty test must come
// first, since back() on an empty view is undefined.
bool ReadingEngine::hasSentence(std::string_view word)
{
    return !word.empty() && ObjUtils::sentence(static_cast<unsigned char>(word.back()));
}

bool ReadingEngine::hasPunctuation(std::string_view word)
{
    return !word.empty() && ObjUtils::punctuation(static_cast<unsigned char>(word.back()));
}

// Clears every output before anything can return, so an early 0 leaves no counts from the block
// before. The options must be fresh before the mode option picks a layout. The replay loops take 0
// as the sign to stop.
int32_t ReadingEngine::displayTextBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay,
                                                                   int32_t& numChars, bool reset)
{
    counts = BurstCounts{};
    delay = 0;
    numChars = 0;
    getOptions();
    // At the end of the text a run ends; only a reset shows something there.
    if (text().endOfText() && !reset)
        return 0;
    // A reset block is placed at the top-left, so it is measured from there.
    if (reset)
        resetToTopOfPage();
    if (isHighlightOpt(m_options.displayMode.modeOpt))
        return displayTextHighBurstDelayCountNumCharsResetLine(counts, delay, numChars, reset);
    return displayTextOrigBurstDelayCountNumCharsResetLine(counts, delay, numChars, reset);
}

// False has two meanings, told apart by separator: a nonzero one is a separator item on a
// formatted page, 0 is the end of the text. The view points into the text's own buffer, which
// readWordBack relies on to compare positions.
bool ReadingEngine::readWord(std::string_view& word, int32_t& sentences, bool& endsWithCR, char& separator,
                             bool ignoreSeparators)
{
    int32_t length = 0;
    const char* p = text().getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(
        length, sentences, ignoreSeparators, separator, endsWithCR);
    word = p ? std::string_view(p, static_cast<size_t>(length)) : std::string_view();
    return p != nullptr;
}

int32_t ReadingEngine::displayTextOrigBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay,
                                                                       int32_t& numChars, bool reset)
{
    TextData& t = text();

    const int32_t mode = m_options.displayMode.mode;
    const int32_t opt = m_options.displayMode.modeOpt;
    const bool combine = m_options.displayMode.modeOptCombineRes;
    const int32_t n = clampedN();
    const float spaceWidth = stringWidth(" ");
    const float viewWidth = getViewWidth();

    bool restarted = false;
    const int32_t linesLeft = linesLeftForBlock(restarted);

    // With the eye trainer and combining on, a remainder too small for another full block joins
    // this one. For n = 3 and 5 lines left, 5 - 3 = 2 is less than 3, so the block takes all 5;
    // with 6 left it takes 3.
    int32_t lines;
    if (opt == kWordsOnLine || opt == kFixations)
        lines = 1;
    else if (opt == kWholeLines)
        lines = (mode == kEyeTrainer && combine && linesLeft - n < n) ? linesLeft : n;
    else
        lines = kUnlimited;
    m_nLines = std::min(lines, linesLeft);

    int32_t wordsPerLine = (opt == kWordsOnLine) ? n : kUnlimited;
    // The same rule for words in a row: with combining on and n = 3, room for 5 words gives 5,
    // room for 6 gives 3. Without it, or on a reset, the block is cut to min(w, n). At least one
    // word is asked for, or the line loop would read nothing.
    if (mode == kEyeTrainer && opt == kWordsOnLine) {
        int32_t w = calculateWordsForSpace();
        if (w == 0)
            w = 1;
        if (combine && !reset)
            wordsPerLine = (w - n >= n) ? n : w;
        else
            wordsPerLine = std::min(w, n);
    }

    const bool formatted = mode == kFormattedPage;
    // Formatted pages get blanks, tabs and returns as items of their own, to rebuild the spacing;
    // other modes skip them and join words with one space.
    const bool ignoreSeparators = !formatted;

    int32_t blockWords = 0;
    int32_t stored = 0;
    int32_t stopCount = 0;
    bool endOfTextBlock = false;
    bool stop = false;
    int32_t sentences = 0;
    int32_t newlines = 0;
    std::string lineText;
    lineText.reserve(kLineBytes + 1);

    t.setStart();
    for (;;) {
        // Lets the outer loop see a pass that moved nothing forward, which would otherwise repeat
        // without end.
        const int32_t passStart = t.current();
        while (stored < m_nLines && !stop) {
            lineText.clear();
            float lineWidth = 0;
            int32_t lineWords = 0;
            bool trailingBlank = !formatted;
            // Where the line's first word starts (option 1 measures from there).
            float x0 = m_sX + m_lineLen;
            bool endLine = false;
            // Separators use up steps too, so wordsPerLine limits items read, not words alone.
            for (int32_t steps = 0; steps < wordsPerLine && !endLine; ++steps) {
                std::string_view word;
                int32_t sent = 0;
                bool cr = false;
                char separator = 0;
                const bool isWord = readWord(word, sent, cr, separator, ignoreSeparators);
                if (!isWord && separator == 0) {
                    // End of text. Only a block with nothing in it shows the
                    // last word again; a block that has words just ends here.
                    stop = true;
                    if (blockWords > 0 || lineWords > 0)
                        break;
                    t.backWordsKeepSpace(1, false);
                    if (!readWord(word, sent, cr, separator, ignoreSeparators))
                        break;
                    // The repeated last word goes to the top of the page as after a reset, and the
                    // method still returns 0, so the word is on screen while the run ends.
                    endOfTextBlock = true;
                    reset = true;
                }
                sentences += sent;
                if (cr)
                    newlines += 1;
                // isWord keeps the result of the first read, so the word read again at the end of
                // the text needs the second test to be measured.
                const float wordWidth = isWord || endOfTextBlock ? stringWidth(word) : 0.0f;
                const bool hasWord = !word.empty();

                // The fit test; an item that does not fit on an empty line is
                // taken anyway and ends the line (an over-wide word stands alone).
                bool fits = true;
                bool takeAndEnd = false;
                if (opt == kFixations) {
                    // The block goes on where the last one ended in the row. If its first word
                    // would pass the right edge, it starts over at the margin with the first
                    // segment.
                    if (stored == 0 && steps == 0) {
                        x0 = m_sX + m_lineLen;
                        if (x0 + wordWidth > marginStart() + viewWidth) {
                            m_fixation = 1;
                            x0 = marginStart();
                        }
                    }
                    // Segments are equal shares of the view: for width 300 and n = 3, fixation 2
                    // ends at 200. The last one uses the full width, so rounding cannot cut it
                    // short.
                    const float segmentEnd = (m_fixation >= n)
                        ? viewWidth
                        : static_cast<float>(m_fixation) * (viewWidth / static_cast<float>(n));
                    const float limit = segmentEnd + marginStart();
                    if (x0 + lineWidth + wordWidth + spaceWidth > limit) {
                        if (m_fixation < n) {
                            // It stays when more than half of it lies inside the segment.
                            const int32_t inside = static_cast<int32_t>(limit - (x0 + lineWidth));
                            // With the limit at 200, a 30 wide word starting at 180 has 20 inside,
                            // more than 15, and stays. Starting at 190 it has 10 inside and is
                            // left for the next block, unless the line is still empty.
                            if (!(static_cast<float>(inside) > wordWidth * 0.5f)) {
                                fits = lineWords == 0;
                                takeAndEnd = lineWords == 0;
                            }
                        } else if (lineWords == 0) {
                            trailingBlank = false;
                            takeAndEnd = !(x0 + wordWidth < limit);
                        } else {
                            fits = false;
                            trailingBlank = x0 + lineWidth + spaceWidth < limit;
                        }
                    }
                } else if (lineWidth + wordWidth + spaceWidth > viewWidth) {
                    fits = lineWords == 0;
                    takeAndEnd = lineWords == 0;
                }
                if (!fits) {
                    if (hasWord) {
                        // The word is put back for the next line or block to read, so the sentence
                        // and return counts it brought are taken off again; otherwise they would
                        // count twice.
                        t.backWordsKeepSpace(1, false);
                        sentences -= sent;
                        if (cr)
                            newlines -= 1;
                    }
                    // A separator that does not fit is dropped: stepping back a
                    // word from it would repeat the word before it.
                    break;
                }

                if (!formatted) {
                    if (lineWords > 0) {
                        lineText += ' ';
                        lineWidth += spaceWidth;
                    }
                } else if (!hasWord) {
                    if (separator == '\t') {
                        if (wordsPerLine >= 2) {
                            lineText.append(5, ' ');
                            lineWidth += 5.0f * spaceWidth;
                        }
                    } else if (separator == ' ') {
                        if (wordsPerLine >= 2) {
                            lineText += ' ';
                            lineWidth += spaceWidth;
                        }
                    } else if (separator == '\r') {
                        if (m_nLines >= 2) {
                            endLine = true;
                        } else if (wordsPerLine >= 2 && !lineText.empty() && lineText.back() != ' ') {
                            // A page of one line runs on past its line breaks,
                            // which must still keep the words apart.
                            lineText += ' ';
                            lineWidth += spaceWidth;
                        }
                    }
                }
                if (hasWord) {
                    lineText.append(word);
                    lineWidth += wordWidth;
                    ++lineWords;
                    bool counted = false;
                    if (opt == kSentences)
                        counted = hasSentence(word);
                    else if (opt == kPhrasesNewline)
                        counted = cr;
                    else if (opt == kPhrasesPunctuation)
                        counted = hasPunctuation(word) || hasSentence(word);
                    // stopCount lives outside the line loop, so the n sentences or phrases may
                    // spread over several lines; reaching n ends the line and the block on that
                    // word.
                    if (counted && ++stopCount >= n) {
                        endLine = true;
                        stop = true;
                    }
                }
                if (takeAndEnd || endOfTextBlock)
                    endLine = true;
            }
            // Only the end of the text leaves a line without words; formatted
            // pages keep their blank lines.
            if (lineWords == 0 && (stop || !formatted))
                break;
            if (trailingBlank)
                addTrailingBlank(lineText);
            storeLine(stored, lineText);
            ++stored;
            numChars += getCharCount(lineText);
            blockWords += lineWords;
            if (endOfTextBlock)
                stop = true;
        }
        // A formatted page made only of blank lines would come out empty and
        // end the run; those lines are passed over and the page laid out after them.
        if (blockWords > 0 || stop || t.endOfText() || t.current() == passStart)
            break;
        stored = 0;
        numChars = 0;
        t.setStart();
    }

    if (blockWords > 0) {
        if (opt == kFixations && ++m_fixation > n)
            m_fixation = 1;
        // The order matters from here: calculateXY reads the new m_nLines together with the old
        // m_nPreviousLines, which may be replaced only afterwards, and blockDelay needs the new
        // m_sX and m_sY.
        m_nLines = stored;
        // backBlock steps back this many words to find the start of the block on screen.
        m_lastCount = blockWords;
        const bool flash = calculateXY(reset);
        m_nPreviousLines = m_nLines;
        needsDisplay();
        delay = blockDelay();
        counts.sentences = saturated(sentences);
        counts.newlines = saturated(newlines);
        if (endOfTextBlock)
            return 0;
        m_totalWordCount = blockWords;
        counts.punctuations = saturated(blockPunctuations());
        counts.words = saturated(blockWords);
        counts.flashes = flash ? 1 : 0;
        return blockWords;
    }
    // Nothing to show (an empty text): no lines.
    m_nLines = 0;
    counts.sentences = saturated(sentences);
    counts.newlines = saturated(newlines);
    return 0;
}

// Counts the words that fit in the rest of the row, or in a whole row when the next word would not
// fit in the rest. It reads ahead and then restores the read position, so the layout still starts
// at the same word. Returns 0 at the end of the text or when the first word is wider than the
// room.
int32_t ReadingEngine::calculateWordsForSpace()
{
    TextData& t = text();
    const int32_t saved = t.current();
    const float spaceWidth = stringWidth(" ");
    const float viewWidth = getViewWidth();
    std::string_view word;
    int32_t sent = 0;
    bool cr = false;
    char separator = 0;
    if (!readWord(word, sent, cr, separator, true)) {
        t.setCurrent(saved);
        return 0;
    }
    const float w1 = stringWidth(word);
    const float x = static_cast<float>(static_cast<int32_t>(m_sX + m_lineLen));
    // For width 300, margin 0 and x = 250, a 60 wide word and a 5 wide space reach 315, so the
    // block will wrap and has 300 to fill. At x = 200 they reach 265, and the room is 100.
    const float room = (w1 + spaceWidth + x > viewWidth + marginStart()) ? viewWidth : viewWidth + marginStart() - x;
    t.backWordsKeepSpace(1, false);
    int32_t count = 0;
    float running = 0;
    while (readWord(word, sent, cr, separator, true)) {
        const float w = stringWidth(word);
        if (running + w > room)
            break;
        ++count;
        running = static_cast<float>(static_cast<int32_t>(running + w + spaceWidth));
    }
    t.setCurrent(saved);
    return count;
}

// Moves from the last block's place to the new one and returns whether a new screen starts. It
// works on the stored lines and never reads text, so the backward moves can also call it with
// reset, just to start the page over.
bool ReadingEngine::calculateXY(bool reset)
{
    getOptions();
    const int32_t mode = m_options.displayMode.mode;
    const int32_t opt = m_options.displayMode.modeOpt;
    const float lh = lineHeight();
    const float viewHeight = getViewHeight();
    const float viewWidth = getViewWidth();

    // Outside centred text the height is that of the block before, because the eye trainer moves
    // down past that block. A previous count of 0 means there is none, and the current one is
    // used.
    int32_t lines = (mode == kCenterText) ? m_nLines : (m_nPreviousLines != 0 ? m_nPreviousLines : m_nLines);
    if (lines == 0)
        lines = 1;
    const float blockHeight = static_cast<float>(lines) * lh;
    const std::string_view first = line(0);

    if (reset) {
        resetToTopOfPage();
        m_lineCount = m_nLines;
    }
    bool newScreen = reset;
    switch (mode) {
    case kCenterText: {
        // A view 400 high with 3 lines of 20 puts the block at (400 - 60) / 2 = 170.
        m_sY = (viewHeight - static_cast<float>(static_cast<int32_t>(blockHeight))) * 0.5f;
        if ((opt == kWholeLines || opt == kSentences) && m_nLines >= 2) {
            m_sX = marginStart();
        } else {
            float widest = 0;
            for (int32_t i = 0; i < m_nLines; ++i)
                widest = std::max(widest, stringWidth(line(i)));
            m_sX = (viewWidth - static_cast<float>(static_cast<int32_t>(widest))) * 0.5f + marginStart();
        }
        newScreen = true;
        break;
    }
    case kUpperLeft:
        resetToTopOfPage();
        m_lineCount = m_nLines;
        if (opt == kFixations)
            m_fixation = 1;
        newScreen = true;
        break;
    case kEyeTrainer: {
        if (m_sY > viewHeight) {
            resetToTopOfPage();
            m_lineLen = stringWidth(first);
            newScreen = true;
            break;
        }
        m_sX += m_lineLen;
        // The trailing blank may hang over the right edge, so it is left out of the wrap test.
        // With width 300, margin 0 and m_sX now 260, a 50 wide block reaches 310 and goes to the
        // next row.
        std::string_view bare = first;
        if (!bare.empty() && bare.back() == ' ')
            bare.remove_suffix(1);
        // At the row's start already, a wider block cannot do better on the next row.
        if (m_sX + stringWidth(bare) > marginStart() + viewWidth && m_sX != marginStart()) {
            m_sX = marginStart();
            m_sY += static_cast<float>(static_cast<int32_t>(blockHeight));
            if (m_sY > viewHeight) {
                resetToTopOfPage();
                newScreen = true;
            }
        }
        // Kept with its trailing blank, so the next block in the row starts one space further on.
        m_lineLen = stringWidth(first);
        break;
    }
    default:
        if (opt == kWholePage) {
            resetToTopOfPage();
            newScreen = true;
            break;
        }
        m_sX = marginStart();
        // After a reset the block starts the page at the top.
        if (!reset)
            m_sY += static_cast<float>(m_lineCount) * lh;
        // Updated only after the move above, which needs the line count of the last block. With
        // lines of 20, a view of 100 and m_sY at 100, one more line would end at 120, so the page
        // starts over. A block already at 0 stays there, however tall.
        m_lineCount = m_nLines;
        if (m_sY + static_cast<float>(m_nLines) * lh > viewHeight && m_sY != 0) {
            resetToTopOfPage();
            newScreen = true;
        }
        break;
    }
    return newScreen;
}

bool ReadingEngine::anyDelaySwitch()
{
    const DelayRec& d = m_options.delay;
    return d.bLongWordDelay || d.bSentenceDelay || d.bPuctuationDelay || d.bBeginningOfLineDelay
        || d.bBeginningOfPageDelay || d.bMinimumDelay;
}

// The longest pause wins and pauses are not added up: lines asking for 200 and 350 give 350.
int32_t ReadingEngine::blockDelay()
{
    if (!anyDelaySwitch())
        return 0;
    int32_t delay = 0;
    for (int32_t i = 0; i < m_nLines; ++i)
        delay = std::max(delay, analyzeDelays(line(i)));
    return delay;
}

// Position pauses use the place of the block, not of the single line, so they apply alike to all
// its lines. The run left at the end is tested after the loop, because a line may end without a
// pause character. A wordLength of 0 or less makes any line count as long-worded.
int32_t ReadingEngine::analyzeDelays(std::string_view lineText)
{
    const DelayRec& d = m_options.delay;
    bool longWorded = false;
    bool anySentence = false;
    bool anyPunctuation = false;
    int32_t run = 0;
    for (const char ch : lineText) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ObjUtils::sentence(c))
            anySentence = true;
        if (ObjUtils::punctuation(c))
            anyPunctuation = true;
        if (isPauseChar(c)) {
            if (run >= d.wordLength)
                longWorded = true;
            run = 0;
        } else {
            ++run;
        }
    }
    if (run >= d.wordLength)
        longWorded = true;

    const bool atLineStart = m_sX == marginStart();
    // The order of the steps decides the result: a line pause of 300, a long-word pause of 200 and
    // a sentence pause of 250 give 300, then 200, then 250. The minimum comes last, so it holds
    // over all the others.
    int32_t delay = 0;
    if (d.bBeginningOfLineDelay && m_options.displayMode.mode != kCenterText && atLineStart)
        delay = std::max(0, d.beginningOfLineDelay);
    if (d.bBeginningOfPageDelay && m_sY == 0 && atLineStart)
        delay = std::max(delay, d.beginningOfPageDelay);
    // The long-word pause replaces the line and page pauses.
    if (d.bLongWordDelay && longWorded)
        delay = d.longWordDelay;
    if (d.bSentenceDelay && anySentence)
        delay = std::max(delay, d.sentenceDelay);
    if (d.bPuctuationDelay && anyPunctuation)
        delay = std::max(delay, d.punctuationDelay);
    if (d.bMinimumDelay)
        delay = std::max(delay, d.minimumDelay);
    return delay;
}

// Counts letters without blanks and marks. The highlight replay subtracts this sum from the read
// position to judge whether a block has reached its target, so a change here also moves where that
// replay stops.
int32_t ReadingEngine::getCharCount(std::string_view lineText)
{
    int32_t count = 0;
    for (const char c : lineText)
        if (!isPauseChar(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

// A character that is both punctuation and a sentence mark counts once.
int32_t ReadingEngine::countPunctuations(std::string_view lineText)
{
    int32_t count = 0;
    for (const char ch : lineText) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ObjUtils::punctuation(c) || ObjUtils::sentence(c))
            ++count;
    }
    return count;
}

// Takes off one blank at most, so two at the end leave one, and tells whether it removed any.
bool ReadingEngine::removeTrailingBlanks(std::string& lineText)
{
    if (lineText.empty() || lineText.back() != ' ')
        return false;
    lineText.pop_back();
    return true;
}

void ReadingEngine::addTrailingBlank(std::string& lineText) { lineText += ' '; }
