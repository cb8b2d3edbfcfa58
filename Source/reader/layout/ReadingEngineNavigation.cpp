#include <algorithm>

#include "platform/MacRoman.h"
#include "reader/layout/ReadingEngine.h"

// Finding the block before the one on screen, positioning for a repeat, the
// sentence search and the margin a formatted page needs.

namespace {
constexpr int32_t kMaxSearchBytes = 255;
constexpr size_t kMaxMeasuredLineBytes = 255;
} // namespace

bool ReadingEngine::backBlock(bool& highlighted)
{
    highlighted = false;
    if (!m_textdata)
        return false;
    getOptions();
    TextData& t = *m_textdata;
    if (!t.needToGoBack(m_lastCount))
        return false;
    const int32_t mode = m_options.displayMode.mode;
    const int32_t opt = m_options.displayMode.modeOpt;
    // Options 7-9 lay out with the highlight layout in any mode, so only its
    // replay finds their blocks; likewise option 6 is always a page.
    if (isHighlightOpt(opt)) {
        highlighted = calculateWordsForHighlight(-1);
        return highlighted;
    }
    (void)mode;
    switch (opt) {
    case kWholePage:
        calculateWordsForFullPage();
        break;
    case kWordsOnLine:
        calculateWordsForSingleLine();
        break;
    case kFixations:
        calculateWordsForFixation();
        break;
    case kWholeLines:
        calculateWordsForWholeLines();
        break;
    case kSentences:
        calculateWordsForSentences();
        break;
    case kPhrasesNewline:
        calculateWordsForPhrasesNL();
        break;
    case kPhrasesPunctuation:
        calculateWordsForPhrasesPunct();
        break;
    default:
        // An option no layout knows: back over the block on screen.
        t.backWordsKeepSpace(m_lastCount, false);
        break;
    }
    calculateXY(true);
    return true;
}

bool ReadingEngine::backToPosReset(int32_t offset, bool& highlighted)
{
    highlighted = false;
    if (!m_textdata)
        return false;
    getOptions();
    const int32_t opt = m_options.displayMode.modeOpt;
    if (opt == kFixations) {
        calculateWordsForFixation();
        calculateXY(true);
    } else if (isHighlightOpt(opt)) {
        if (!calculateWordsForHighlight(offset))
            return false;
        highlighted = true;
    } else {
        m_textdata->setPosition(offset);
        calculateXY(true);
    }
    return true;
}

// ---------------------------------------------------------------- backward walks

bool ReadingEngine::readWordBack(std::string_view& word, int32_t& sentences, bool& endsWithCR)
{
    // The word before the read position: step back to its start and read it;
    // the position is then just after it.
    TextData& t = text();
    const int32_t from = t.current();
    t.backWordsKeepSpace(1, false);
    const int32_t back = t.current();
    char separator = 0;
    if (!readWord(word, sentences, endsWithCR, separator, true))
        return false;
    // Blanks before the first word: the step lands on them and the read
    // skips them to the word we stood at. No word is before it; stay at the
    // start of the text, as the walks do when they reach it.
    int32_t size = 0;
    if (word.data() - t.bufferAndSize(size) >= from) {
        t.setCurrent(back);
        return false;
    }
    return true;
}

void ReadingEngine::walkBackByWidth(float limit, int32_t maxWords, bool halfWidthRule)
{
    TextData& t = text();
    const float spaceWidth = stringWidth(" ");
    t.backWordsKeepSpace(m_lastCount, false);
    if (t.startOfText())
        return;
    std::string_view word;
    int32_t sent = 0;
    bool cr = false;
    // The word before the block is always taken.
    readWordBack(word, sent, cr);
    float running = stringWidth(word) + spaceWidth;
    t.backWordsKeepSpace(1, false);
    for (int32_t taken = 1; maxWords <= 0 || taken < maxWords; ++taken) {
        if (t.startOfText())
            return;
        const int32_t before = t.current();
        if (!readWordBack(word, sent, cr)) {
            t.setCurrent(before);
            return;
        }
        const float w = stringWidth(word);
        const float whole = static_cast<float>(static_cast<int32_t>(running));
        const bool stop = halfWidthRule ? (whole + w - limit > w * 0.5f) : (whole + w > limit);
        if (stop)
            return; // the block starts after this word
        t.backWordsKeepSpace(1, false);
        running += w + spaceWidth;
    }
}

void ReadingEngine::calculateWordsForSingleLine() { walkBackByWidth(getViewWidth(), clampedN(), false); }

void ReadingEngine::calculateWordsForFixation()
{
    m_fixation = 1;
    walkBackByWidth(getViewWidth() / static_cast<float>(clampedN()), 0, true);
}

void ReadingEngine::gobackLines(int32_t lines)
{
    TextData& t = text();
    const float spaceWidth = stringWidth(" ");
    const float viewWidth = getViewWidth();
    std::string_view word;
    int32_t sent = 0;
    bool cr = false;
    for (int32_t l = 0; l < lines && !t.startOfText(); ++l) {
        float running = 0;
        bool first = true;
        while (!t.startOfText()) {
            if (!readWordBack(word, sent, cr))
                break;
            const float w = stringWidth(word);
            // running holds each word with the space after it, so this is the
            // forward layout's fit test read backwards.
            if (!first && static_cast<float>(static_cast<int32_t>(running)) + w > viewWidth)
                break; // this word ends the line before; the position is after it
            first = false;
            t.backWordsKeepSpace(1, false);
            running += w + spaceWidth;
        }
    }
}

void ReadingEngine::calculateWordsForWholeLines()
{
    text().backWordsKeepSpace(m_lastCount, false);
    const int32_t page = static_cast<int32_t>(getViewHeight() / lineHeight());
    gobackLines(std::min(clampedN(), page));
}

void ReadingEngine::calculateWordsForFullPage()
{
    text().backWordsKeepSpace(m_lastCount, false);
    gobackLines(static_cast<int32_t>(getViewHeight() / lineHeight()));
}

void ReadingEngine::countBack(bool (*counts)(std::string_view word, bool endsWithCR))
{
    TextData& t = text();
    t.backWordsKeepSpace(m_lastCount, false);
    const int32_t n = clampedN();
    int32_t count = 0;
    std::string_view word;
    int32_t sent = 0;
    bool cr = false;
    while (!t.startOfText()) {
        if (!readWordBack(word, sent, cr))
            break;
        if (counts(word, cr) && ++count > n)
            return; // the block starts after this word
        t.backWordsKeepSpace(1, false);
    }
}

void ReadingEngine::calculateWordsForSentences()
{
    countBack([](std::string_view word, bool) { return hasSentence(word); });
}

void ReadingEngine::calculateWordsForPhrasesNL()
{
    countBack([](std::string_view, bool endsWithCR) { return endsWithCR; });
}

void ReadingEngine::calculateWordsForPhrasesPunct()
{
    // The phrase ends the forward layout counts: punctuation and sentence
    // marks. Counting commas alone would run back over whole sentences.
    countBack([](std::string_view word, bool) { return hasPunctuation(word) || hasSentence(word); });
}

bool ReadingEngine::calculateWordsForHighlight(int32_t target)
{
    ensureReplayStates();
    TextData& t = text();
    // Kept to go back to when the replay is stopped.
    const LayoutState before = saveLayoutState(0);
    m_replayStartedUs = 0;
    m_replayBlocks = 0;
    m_longWorkTold = false;
    bool stopped = false;
    if (target == -1) {
        t.backWordsKeepSpace(m_lastCount, false);
        target = t.current();
        // The block before the one holding the target.
        const int32_t index = highlightBlockIndex(target, stopped);
        if (!stopped)
            replayHighlightBlocks(std::max(index - 1, 0), stopped);
    } else {
        // The replay stops on the block at the target.
        highlightBlockIndex(target, stopped);
    }
    if (m_longWorkTold) {
        m_longWorkTold = false;
        m_longWork(target, target);
    }
    if (stopped) {
        reset();
        restoreLayoutState(before);
        needsDisplay();
        return false;
    }
    return true;
}

ReadingEngine::ReplayKey ReadingEngine::replayKey()
{
    ReplayKey key;
    key.text = m_textGeneration;
    key.font = m_fontGeneration;
    key.boundsWidth = m_boundsWidth;
    key.boundsHeight = m_boundsHeight;
    // A font changed on the measure itself shows here.
    key.lineHeight = m_measure->lineHeight();
    key.spaceWidth = stringWidth(" ");
    key.mode = m_options.displayMode.mode;
    key.modeOpt = m_options.displayMode.modeOpt;
    key.modeOptNum = m_options.displayMode.modeOptNum;
    key.combine = m_options.displayMode.modeOptCombineRes;
    key.margin = m_options.font.margin;
    return key;
}

ReadingEngine::LayoutState ReadingEngine::saveLayoutState(int32_t letters)
{
    const TextData& t = text();
    return {m_line, m_backgroundLine, m_nPreviousLines, m_nLines, m_lineCount, m_fixation, m_lastCount,
            m_nLastFullPosition, m_nLastBreakPosition, m_totalWordCount, m_nBackgroundLines, m_lineLen, m_sX,
            m_sY, m_bBackGroundSet, t.current(), t.start(), letters};
}

void ReadingEngine::restoreLayoutState(const LayoutState& s)
{
    m_line = s.line;
    m_backgroundLine = s.backgroundLine;
    m_nPreviousLines = s.nPreviousLines;
    m_nLines = s.nLines;
    m_lineCount = s.lineCount;
    m_fixation = s.fixation;
    m_lastCount = s.lastCount;
    m_nLastFullPosition = s.nLastFullPosition;
    m_nLastBreakPosition = s.nLastBreakPosition;
    m_totalWordCount = s.totalWordCount;
    m_nBackgroundLines = s.nBackgroundLines;
    m_lineLen = s.lineLen;
    m_sX = s.sX;
    m_sY = s.sY;
    m_bBackGroundSet = s.backGroundSet;
    TextData& t = text();
    t.setCurrent(s.start);
    t.setStart();
    t.setCurrent(s.current);
}

int32_t ReadingEngine::startReplay(int32_t& letters,
                                   const std::function<bool(int32_t index, const LayoutState&)>& usable)
{
    const ReplayKey key = replayKey();
    if (!(key == m_replayKey)) {
        m_replayStates.clear();
        m_replayKey = key;
    }
    reset();
    int32_t index = -1;
    LayoutState state{};
    for (auto it = m_replayStates.rbegin(); it != m_replayStates.rend(); ++it) {
        if (usable(it->first, it->second)) {
            index = it->first;
            state = it->second;
            break;
        }
    }
    // The states made ahead, when they are for what is laid out now.
    latestStateAhead(key, usable, index, state);
    if (index >= 0) {
        restoreLayoutState(state);
        letters = state.letters;
        return index;
    }
    text().setPosition(0);
    refreshDisplayNumChars(letters);
    return 0;
}

void ReadingEngine::keepReplayState(int32_t index, int32_t letters)
{
    if (index % m_replayStride != 0 || (!m_replayStates.empty() && m_replayStates.back().first >= index))
        return;
    m_replayStates.emplace_back(index, saveLayoutState(letters));
}

int32_t ReadingEngine::highlightBlockIndex(int32_t target, bool& stopped)
{
    // Lays the blocks out from the start of the text as a reader met them and
    // stops at the first one that reaches the target. A block of marks alone
    // has no letters, so its end must pass the target as well. Both ends only
    // grow from block to block, so a kept state that goes on lies before the stop.
    const auto goesOn = [target](int32_t current, int32_t letters) {
        return current - letters < target || current <= target;
    };
    int32_t letters = 0;
    int32_t index =
        startReplay(letters, [&](int32_t, const LayoutState& s) { return goesOn(s.current, s.letters); });
    BurstCounts counts;
    int32_t delay = 0;
    while (goesOn(text().current(), letters)) {
        if (!longWorkGoesOn(target)) {
            stopped = true;
            return index;
        }
        // The end of the text, or no progress, ends the replay.
        if (displayTextBurstDelayCountNumCharsResetLine(counts, delay, letters, false) == 0)
            break;
        ++index;
        keepReplayState(index, letters);
    }
    return index;
}

void ReadingEngine::replayHighlightBlocks(int32_t index, bool& stopped)
{
    int32_t letters = 0;
    int32_t at = startReplay(letters, [index](int32_t kept, const LayoutState&) { return kept <= index; });
    BurstCounts counts;
    int32_t delay = 0;
    while (at < index) {
        if (!longWorkGoesOn(text().current())) {
            stopped = true;
            return;
        }
        if (displayTextBurstDelayCountNumCharsResetLine(counts, delay, letters, false) == 0)
            break;
        ++at;
        keepReplayState(at, letters);
    }
}

// ---------------------------------------------------------------- search and margins

void ReadingEngine::searchString(const QString& text)
{
    std::string bytes;
    // A character with no Mac Roman form cannot be in the text.
    if (!platform::MacRoman::fromQStringStrict(text, bytes))
        return;
    searchString(std::string_view(bytes));
}

void ReadingEngine::searchString(std::string_view macRoman)
{
    if (!m_textdata)
        return;
    std::string pattern(macRoman.substr(0, kMaxSearchBytes));
    if (!m_textdata->searchForSentence(pattern.c_str()))
        return;
    m_textdata->setPosition(m_textdata->current());
    refreshDisplay();
}

int32_t ReadingEngine::longestLine()
{
    if (!m_textdata)
        return 0;
    getOptions();
    return widestFormattedLine() + 15;
}

int32_t ReadingEngine::checkForMargin(int32_t width)
{
    getOptions();
    m_nPreviousLines = 0;
    m_fixation = 1;
    if (m_options.displayMode.mode != kFormattedPage) {
        calculateXY(true);
        return std::min(width, 0);
    }
    if (!m_textdata)
        return 0;
    const int32_t widest = widestFormattedLine();
    calculateXY(true);
    return std::min(width, widest < 25 ? 35 : widest + 10);
}
