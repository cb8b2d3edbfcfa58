#include <algorithm>

#include "reader/layout/ReadingEngine.h"

// Highlight options 7 to 9: a page of text stays on screen and the
// highlighted block moves over it. Placement comes before layout here.

namespace {

constexpr int32_t kUnlimited = 3200;
constexpr unsigned char kReturn = 13;

} // namespace

bool ReadingEngine::getNextFullWordNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR)
{
    m_nLastFullPosition = text().current();
    if (m_options.displayMode.mode == kFormattedPage)
        return getNextWordFormatedNumOfSentFoundCR(word, numOfSent, foundCR);
    return getNextWordUnformatedNumOfSentFoundCR(word, numOfSent, foundCR);
}

bool ReadingEngine::getNextWordFormatedNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR)
{
    word.clear();
    numOfSent = 0;
    foundCR = false;
    for (;;) {
        std::string_view w;
        int32_t sent = 0;
        bool cr = false;
        char separator = 0;
        if (readWord(w, sent, cr, separator, false)) {
            word.append(w);
            numOfSent = sent;
            return false;
        }
        if (separator == ' ' || separator == '\t') {
            // A tab keeps the words apart as a space does; dropped, it would
            // join them on the page.
            word += ' ';
        } else if (separator == '\r') {
            // The break itself is the word; its spaces before it come along.
            m_nLastBreakPosition = text().current() - 1;
            foundCR = true;
            return false;
        } else if (separator == 0) {
            return true; // end of text
        }
    }
}

bool ReadingEngine::getNextWordUnformatedNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR)
{
    // A word followed by a line break is read as any other: an unformatted
    // page has no line breaks.
    word.clear();
    numOfSent = 0;
    foundCR = false;
    std::string_view w;
    bool cr = false;
    char separator = 0;
    if (!readWord(w, numOfSent, cr, separator, true))
        return true;
    if (separator != 0)
        word += ' ';
    word.append(w);
    return false;
}

void ReadingEngine::goBackFullWord() { text().setCurrent(m_nLastFullPosition); }

void ReadingEngine::putBackBreak()
{
    // Back onto the carriage return itself: the spaces before it are passed
    // over, so the next placement sees the break and starts a new row.
    text().setCurrent(m_nLastBreakPosition);
}

int32_t ReadingEngine::calculateWordsLeftOnLine()
{
    TextData& t = text();
    const int32_t saved = t.current();
    const int32_t savedFull = m_nLastFullPosition;
    const float right = getViewWidth() + marginStart();
    std::string word;
    int32_t sent = 0;
    bool cr = false;
    int32_t count = 0;
    float running = 0;
    while (!getNextFullWordNumOfSentFoundCR(word, sent, cr) && !cr) {
        running = static_cast<float>(static_cast<int32_t>(running + stringWidth(word)));
        if (!(m_sX + running <= right))
            break;
        ++count;
    }
    t.setCurrent(saved);
    m_nLastFullPosition = savedFull;
    return count;
}

int32_t ReadingEngine::calculateNewXYDidResetToTopLeftXY(bool reset, bool& flag, float& x, float& y)
{
    TextData& t = text();
    const int32_t opt = m_options.displayMode.modeOpt;
    const float lh = lineHeight();
    const float viewHeight = getViewHeight();
    const float viewWidth = getViewWidth();
    const float left = marginStart();

    flag = reset;
    if (opt == kHighlightLines) {
        x = left;
        if (reset)
            y = 0;
        else
            y += static_cast<float>(m_nLines - 1) * lh;
    } else if (reset) {
        x = left;
        y = 0;
    } else {
        x += stringWidth(line(0));
    }

    if (m_options.displayMode.mode == kFormattedPage) {
        int32_t size = 0;
        const char* data = t.bufferAndSize(size);
        auto byteAt = [&](int32_t i) { return static_cast<unsigned char>(data[i]); };
        // Spaces and tabs at the end of a line belong to its line break, so a
        // line of them is a blank line: a block starting on it would hold no
        // word and end the run.
        auto breakAfterBlanks = [&](int32_t p) {
            while (p < size && (byteAt(p) == ' ' || byteAt(p) == '\t'))
                ++p;
            return p < size && byteAt(p) == kReturn ? p : -1;
        };
        const int32_t p = breakAfterBlanks(t.current());
        if (p >= 0) {
            t.setCurrent(p + 1);
            x = left;
            if (y + lh > viewHeight) {
                y = 0;
                flag = true;
            }
            for (int32_t q; !t.endOfText() && (q = breakAfterBlanks(t.current())) >= 0;) {
                t.setCurrent(q + 1);
                y += lh;
                if (y + lh > viewHeight) {
                    y = 0;
                    flag = true;
                }
            }
            if (!reset)
                y += lh;
            if (y + lh > viewHeight) {
                y = 0;
                flag = true;
            }
            return 0;
        }
    }

    if (opt == kHighlightLines) {
        if (!reset)
            y += lh;
        if (y + lh > viewHeight) {
            y = 0;
            flag = true;
        }
        if (t.current() != 0)
            t.pointToNextWord();
        return 1;
    }

    // Options 7 and 8: a new row when the next word would pass the column.
    const int32_t saved = t.current();
    const int32_t savedFull = m_nLastFullPosition;
    std::string word;
    int32_t sent = 0;
    bool cr = false;
    getNextFullWordNumOfSentFoundCR(word, sent, cr);
    t.setCurrent(saved);
    m_nLastFullPosition = savedFull;
    bool newRow = false;
    if (x + stringWidth(word) > viewWidth + left) {
        x = left;
        y += lh;
        newRow = true;
        // The last row that fits is used, as option 9 and the page behind do.
        if (y + lh > viewHeight) {
            y = 0;
            flag = true;
        }
    }
    if (newRow || flag) {
        t.pointToNextWord();
        return 1;
    }
    return 2;
}

int32_t ReadingEngine::displayTextHighBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay,
                                                                       int32_t& numChars, bool reset)
{
    TextData& t = text();
    t.setStart();

    const int32_t mode = m_options.displayMode.mode;
    const int32_t opt = m_options.displayMode.modeOpt;
    const bool combine = m_options.displayMode.modeOptCombineRes;
    const int32_t n = clampedN();
    const float viewWidth = getViewWidth();
    const float left = marginStart();

    bool restarted = false;
    const int32_t placed = calculateNewXYDidResetToTopLeftXY(reset, restarted, m_sX, m_sY);
    int32_t displayLines = placed == 1 ? 1 : 0;
    t.setStart();
    const int32_t blockStart = t.current();

    const int32_t linesLeft = linesLeftForBlock(restarted);

    if (opt == kHighlightLines)
        m_nLines = (combine && linesLeft - n < n) ? linesLeft : n;
    else
        m_nLines = 1;
    m_nLines = std::min(m_nLines, linesLeft);

    int32_t wordsPerLine = kUnlimited;
    if (opt == kHighlightWords) {
        int32_t w = calculateWordsLeftOnLine();
        if (w == 0)
            w = 1;
        if (combine)
            wordsPerLine = (w - n >= n) ? n : w;
        else
            wordsPerLine = std::min(w, n);
    }

    if (opt == kHighlightFixations && m_sX == left)
        m_fixation = 1;
    const bool formatted = mode == kFormattedPage;

    int32_t sentences = 0;
    int32_t newlines = 0;
    int32_t blockWords = 0;
    int32_t stored = 0;
    bool endBlock = false;
    std::string word;
    std::string lineText;
    lineText.reserve(kLineBytes + 1);

    while (stored < m_nLines && !endBlock) {
        lineText.clear();
        float lineWidth = 0;
        int32_t lineWords = 0;
        const bool lastLine = stored + 1 >= m_nLines;
        for (int32_t steps = 0; steps < wordsPerLine; ++steps) {
            int32_t sent = 0;
            bool cr = false;
            if (getNextFullWordNumOfSentFoundCR(word, sent, cr)) {
                endBlock = true;
                break;
            }
            sentences += sent;
            if (cr) {
                newlines += 1;
                if (!formatted) {
                    // An unformatted page has no line breaks to keep.
                } else if (opt != kHighlightLines) {
                    putBackBreak();
                    newlines -= 1;
                    endBlock = true;
                    break;
                } else if (lineWords > 0) {
                    if (lastLine) {
                        putBackBreak();
                        newlines -= 1;
                    }
                    break;
                } else {
                    // A blank line; the block grows by it while the page has room.
                    if (m_nLines + 1 <= linesLeft) {
                        ++m_nLines;
                    } else if (lastLine) {
                        putBackBreak();
                        newlines -= 1;
                    }
                    break;
                }
            }

            const float wordWidth = stringWidth(word);
            bool fits = true;
            if (opt == kHighlightLines) {
                fits = !(lineWidth + wordWidth > viewWidth);
            } else if (opt == kHighlightWords) {
                fits = !(lineWidth + wordWidth > viewWidth - (m_sX - left));
            } else {
                const int32_t segmentEnd = (m_fixation >= n)
                    ? static_cast<int32_t>(viewWidth)
                    : static_cast<int32_t>(viewWidth / static_cast<float>(n)) * m_fixation;
                const float limit = left + static_cast<float>(segmentEnd);
                if (m_sX + lineWidth + wordWidth > limit) {
                    fits = false;
                    if (m_fixation < n) {
                        // A word that begins with spaces is judged without them.
                        size_t lead = 0;
                        while (lead < word.size() && word[lead] == ' ')
                            ++lead;
                        const float leadWidth = lead ? stringWidth(std::string_view(word).substr(0, lead)) : 0.0f;
                        const float restWidth = wordWidth - leadWidth;
                        const float start = m_sX + lineWidth + leadWidth;
                        fits = start <= limit && limit - start > restWidth * 0.5f;
                    }
                }
            }
            // The first word of a line always stays, however wide it is.
            const bool overWide = !fits && lineWords == 0;
            if (!fits && !overWide) {
                goBackFullWord();
                sentences -= sent;
                if (opt == kHighlightLines && !lastLine)
                    t.pointToNextWord();
                break;
            }
            // An over-wide word is taken; the next word then goes back.
            lineText.append(word);
            lineWidth += wordWidth;
            ++lineWords;
        }
        // The text ended on a line of its own: nothing more to show.
        if (endBlock && lineWords == 0 && stored > 0)
            break;
        storeLine(stored, lineText);
        ++stored;
        numChars += getCharCount(lineText);
        blockWords += lineWords;
    }

    if (blockWords == 0) {
        // Only the end of the text leaves a block empty.
        m_nLines = 0;
        counts.sentences = saturated(sentences);
        counts.newlines = saturated(newlines);
        counts.displayLines = saturated(displayLines);
        return 0;
    }

    if (opt == kHighlightFixations && ++m_fixation > n)
        m_fixation = 1;
    m_nLines = stored;
    m_lastCount = blockWords;
    const bool newPage = reset || restarted;
    if (newPage || !m_bBackGroundSet)
        buildBackground(blockStart);
    m_nPreviousLines = m_nLines;
    needsDisplay();

    delay = blockDelay();
    counts.sentences = saturated(sentences);
    counts.newlines = saturated(newlines);
    counts.displayLines = saturated(displayLines);
    counts.punctuations = saturated(blockPunctuations());
    counts.words = saturated(blockWords);
    counts.flashes = newPage ? 1 : 0;
    return blockWords;
}

void ReadingEngine::buildBackground(int32_t from)
{
    TextData& t = text();
    const int32_t saved = t.current();
    const int32_t savedFull = m_nLastFullPosition;
    const float viewWidth = getViewWidth();
    const bool formatted = m_options.displayMode.mode == kFormattedPage;
    const int32_t rows = calculateLinesLeft(0);
    const int32_t firstRow = std::min(linesDown(), rows);

    if (static_cast<int32_t>(m_backgroundLine.size()) < rows)
        m_backgroundLine.resize(static_cast<size_t>(rows));
    for (int32_t i = 0; i < firstRow; ++i)
        m_backgroundLine[static_cast<size_t>(i)].clear();

    t.setCurrent(from);
    std::string word;
    int32_t filled = firstRow;
    bool ended = false;
    for (int32_t row = firstRow; row < rows && !ended; ++row) {
        std::string& rowText = m_backgroundLine[static_cast<size_t>(row)];
        rowText.clear();
        float rowWidth = 0;
        int32_t rowWords = 0;
        for (int32_t k = 0; k < kUnlimited; ++k) {
            int32_t sent = 0;
            bool cr = false;
            if (getNextFullWordNumOfSentFoundCR(word, sent, cr)) {
                ended = true;
                break;
            }
            if (cr && formatted)
                break;
            const float wordWidth = stringWidth(word);
            // As in the block: the first word of a row always stays.
            if (rowWidth + wordWidth > viewWidth && rowWords > 0) {
                goBackFullWord();
                if (row + 1 < rows)
                    t.pointToNextWord();
                break;
            }
            rowText.append(word);
            rowWidth += wordWidth;
            ++rowWords;
        }
        filled = row + 1;
    }
    t.setCurrent(saved);
    m_nLastFullPosition = savedFull;
    m_nBackgroundLines = filled;
    m_bBackGroundSet = true;
}
