#include "reader/layout/ReadingEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/MacRoman.h"

// Set-up, geometry, text and position, and what the painter reads. The block
// layouts are in ReadingEngineLayout.cpp and ReadingEngineHighlight.cpp, the
// backward walks, search and margins in ReadingEngineNavigation.cpp.

ReadingEngine::ReadingEngine() : ReadingEngine(std::make_unique<FontTextMeasure>()) {}

ReadingEngine::ReadingEngine(std::unique_ptr<TextMeasure> measure) : m_measure(std::move(measure))
{
    if (!m_measure)
        m_measure = std::make_unique<FontTextMeasure>();
    m_line.reserve(kLines);
    m_backgroundLine.reserve(kLines);
    reset();
}

ReadingEngine::~ReadingEngine()
{
    // What works on other threads reads the text: it ends first.
    m_worker.reset();
    m_widestSearch.reset();
}

// ---------------------------------------------------------------- set-up

void ReadingEngine::setTextMeasure(std::unique_ptr<TextMeasure> measure)
{
    if (!measure)
        return;
    m_measure = std::move(measure);
    m_measure->setFontAttribute(m_font);
    ++m_fontGeneration;
}

void ReadingEngine::setOptionsSource(std::function<void(OptionsRec*)> source) { m_optionsSource = std::move(source); }

void ReadingEngine::setOptions(const OptionsRec& options) { m_options = options; }

const OptionsRec& ReadingEngine::getOptions()
{
    if (m_optionsSource)
        m_optionsSource(&m_options);
    return m_options;
}

int32_t ReadingEngine::displayMode() { return getOptions().displayMode.mode; }
int32_t ReadingEngine::displayModeOpt() { return getOptions().displayMode.modeOpt; }
int32_t ReadingEngine::displayModeOptNum() { return getOptions().displayMode.modeOptNum; }

void ReadingEngine::setViewSize(float width, float height)
{
    m_boundsWidth = width;
    m_boundsHeight = height;
}

void ReadingEngine::setFontAttribute(const FontAttribRec& font)
{
    // The same face and size again (options are applied often) keeps what
    // was worked out for it: the widest line, the states of the replay.
    // The measure takes the name and the size, never the style bits.
    const bool same = std::strncmp(m_font.fontName, font.fontName, FontAttribRec::kFontNameSize - 1) == 0 &&
                      m_font.size == font.size;
    m_font = font;
    m_font.fontName[FontAttribRec::kFontNameSize - 1] = '\0';
    m_measure->setFontAttribute(m_font);
    if (!same || m_fontGeneration == 0)
        ++m_fontGeneration;
}

void ReadingEngine::setNeedsDisplayHandler(std::function<void()> handler) { m_needsDisplay = std::move(handler); }

void ReadingEngine::needsDisplay()
{
    if (m_needsDisplay)
        m_needsDisplay();
}

// ---------------------------------------------------------------- geometry

float ReadingEngine::getViewWidth() { return static_cast<float>(m_options.font.margin) - 5.0f; }

float ReadingEngine::getViewHeight() const { return m_boundsHeight - 13.0f; }

float ReadingEngine::marginStart() { return (m_boundsWidth - static_cast<float>(m_options.font.margin)) * 0.5f; }

float ReadingEngine::lineHeight() const
{
    // Rows are counted by dividing by it; a degenerate font must not divide by 0.
    const float height = m_measure->lineHeight();
    return height >= 1.0f ? height : 1.0f;
}

float ReadingEngine::stringWidth(std::string_view macRoman) const { return m_measure->stringWidth(macRoman); }

void ReadingEngine::resetToTopOfPage()
{
    m_lineLen = 0;
    m_sY = 0;
    m_sX = marginStart();
}

int32_t ReadingEngine::linesDown() const
{
    // The block's top is a sum of line heights. Cutting it to whole points
    // first, with a line height that is no whole number, would give the row
    // above: the page behind would start a row early and every highlight sit
    // one row below its words.
    return static_cast<int32_t>(std::lround(m_sY / lineHeight()));
}

int32_t ReadingEngine::calculateLinesLeft(int32_t y)
{
    if (y < 0)
        y = 0;
    const float lh = lineHeight();
    const int32_t mode = m_options.displayMode.mode;
    int32_t left;
    if (isHighlightOpt(m_options.displayMode.modeOpt)) {
        left = static_cast<int32_t>((getViewHeight() - static_cast<float>(y)) / lh);
    } else {
        float h = getViewHeight();
        if (mode == kEyeTrainer)
            h = getViewHeight() - (static_cast<float>(y) + static_cast<float>(m_nLines) * lh);
        left = static_cast<int32_t>(h / lh);
    }
    left = std::max(left, 0);
    if (left == 0 && (mode == kCenterText || mode == kUpperLeft))
        left = 1;
    return left;
}

int32_t ReadingEngine::clampedN()
{
    // Stored option sets are not checked; no block may ask for 0 of anything.
    return std::max<int32_t>(m_options.displayMode.modeOptNum, 1);
}

bool ReadingEngine::isHighlightOption() { return isHighlightOpt(getOptions().displayMode.modeOpt); }

void ReadingEngine::reset()
{
    m_cChar = ' ';
    m_nPreviousLines = 0;
    m_nLines = 0;
    m_bBackGroundSet = false;
    m_fixation = 1;
}

// ---------------------------------------------------------------- text and position

TextData& ReadingEngine::text()
{
    if (!m_textdata)
        m_textdata = std::make_unique<TextData>();
    return *m_textdata;
}

void ReadingEngine::initDataWithSize(char* data, int32_t size)
{
    // They read the old text.
    m_worker.reset();
    m_widestSearch.reset();
    m_bGraphics = false;
    text().initDataWithSize(data, size);
    ++m_textGeneration;
}

char* ReadingEngine::bufferAndSize(int32_t& size)
{
    size = 0;
    return m_textdata ? m_textdata->bufferAndSize(size) : nullptr;
}

void ReadingEngine::setPosition(int32_t offset)
{
    text().setPosition(offset);
    refreshDisplay();
}

void ReadingEngine::refreshDisplay()
{
    int32_t chars = 0;
    refreshDisplayNumChars(chars);
    // A new text, options or view: the replay's states are made ahead again,
    // and for a large text in a new font the widest line is looked for.
    ensureReplayStates();
    int32_t size = 0;
    if (m_textdata && m_textdata->bufferAndSize(size) && size >= kSearchAheadBytes)
        startWidestSearch();
}

int32_t ReadingEngine::refreshDisplayNumChars(int32_t& numChars)
{
    numChars = 0;
    if (!m_textdata)
        return 0;
    getOptions();
    m_textdata->useStart();
    calculateXY(true);
    BurstCounts counts;
    int32_t delay = 0;
    return displayTextBurstDelayCountNumCharsResetLine(counts, delay, numChars, true);
}

void ReadingEngine::setPercent(int32_t percent) { text().setData(percent); }

int32_t ReadingEngine::getPercent() const { return m_textdata ? m_textdata->percent() : 0; }

int32_t ReadingEngine::getStart() const { return m_textdata ? m_textdata->start() : 0; }

int32_t ReadingEngine::current() const { return m_textdata ? m_textdata->current() : 0; }

bool ReadingEngine::endOfText() const { return m_textdata ? m_textdata->endOfText() : true; }

void ReadingEngine::resetData() { text().resetData(); }

const char* ReadingEngine::startWords() const { return m_textdata ? m_textdata->startWords() : nullptr; }

int32_t ReadingEngine::startLen() const { return m_textdata ? m_textdata->startLen() : 0; }

std::string_view ReadingEngine::upcomingText(int32_t maxBytes) const
{
    if (!m_textdata)
        return {};
    const TextData& t = *m_textdata;
    const int32_t rest = t.startLen() - (t.current() - t.start());
    return {t.currentWords(), static_cast<size_t>(std::clamp(rest, 0, std::max(maxBytes, 0)))};
}

void ReadingEngine::forwardOneWord()
{
    if (!m_textdata)
        return;
    getOptions();
    m_textdata->useStart();
    m_textdata->forwardWords(1);
    calculateXY(true);
}

void ReadingEngine::updateMargin() { refreshDisplay(); }

void ReadingEngine::optionsUpdate()
{
    const OptionsRec& options = getOptions();
    m_fixation = 1;
    m_nPreviousLines = 0;
    // Weight and slant come from the font name alone.
    FontAttribRec font = options.font;
    font.style = 0;
    setFontAttribute(font);
    updateMargin();
}

bool ReadingEngine::doesXNumLinesFit(int32_t n)
{
    return static_cast<float>(n) * lineHeight() <= getViewHeight();
}

// ---------------------------------------------------------------- what the painter reads

std::string_view ReadingEngine::line(int32_t i) const
{
    if (i < 0 || i >= static_cast<int32_t>(m_line.size()))
        return {};
    return m_line[static_cast<size_t>(i)];
}

std::string_view ReadingEngine::backgroundLine(int32_t i) const
{
    if (i < 0 || i >= m_nBackgroundLines || i >= static_cast<int32_t>(m_backgroundLine.size()))
        return {};
    return m_backgroundLine[static_cast<size_t>(i)];
}

ReadingEngine::DrawnLine ReadingEngine::drawnLine(int32_t i) const
{
    DrawnLine drawn;
    std::string_view text = line(i);
    if (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    drawn.x = m_sX;
    drawn.y = m_sY + static_cast<float>(i) * lineHeight();
    if (isHighlightOpt(m_options.displayMode.modeOpt)) {
        // The highlight covers the words only, over the same words of the page row.
        size_t lead = 0;
        while (lead < text.size() && text[lead] == ' ')
            ++lead;
        text.remove_prefix(lead);
        drawn.x = m_sX + static_cast<float>(lead) * stringWidth(" ");
    }
    drawn.text = text;
    return drawn;
}

ReadingEngine::DrawnLine ReadingEngine::drawnBackgroundLine(int32_t i)
{
    DrawnLine drawn;
    drawn.text = backgroundLine(i);
    drawn.x = marginStart();
    drawn.y = static_cast<float>(i) * lineHeight();
    return drawn;
}

void ReadingEngine::displayChar(char c)
{
    m_cChar = c;
    if (c == ' ') {
        for (std::string& stored : m_line)
            stored.clear();
        resetToTopOfPage();
    }
    needsDisplay();
}

ReadingEngine::DrawnLine ReadingEngine::drawnCountdown()
{
    DrawnLine drawn;
    drawn.text = std::string_view(&m_cChar, 1);
    drawn.x = m_boundsWidth * 0.5f - stringWidth(drawn.text) * 0.5f;
    drawn.y = 0.5f * getViewHeight() - 0.5f * lineHeight();
    return drawn;
}

void ReadingEngine::setGraphics(bool shown)
{
    m_bGraphics = shown;
    needsDisplay();
}

void ReadingEngine::storeLine(int32_t index, std::string_view text)
{
    if (index >= static_cast<int32_t>(m_line.size()))
        m_line.resize(static_cast<size_t>(index) + 1);
    m_line[static_cast<size_t>(index)].assign(text);
}
