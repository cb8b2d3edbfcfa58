/*
 * Supports the taking of a test: which set and story to offer, how long the reading took, where
 * the panel sits and which result is logged. The timing adds up stretches, each begun by start()
 * or resume() and ended by stop(), and reckons the speed over their sum. The log takes one result
 * after each begin() or beginForced(). The classes share no state, so the caller hands the speed
 * from the timing to the log.
 */
#include "training/tests/SelfPacedTest.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/base/LeafCat.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/Clock.h"

// ---------------------------------------------------------------- choosing

int TestChoice::setIndexForName(const LeafCat& sets, const QString& name)
{
    int exact = -1;
    int caseless = -1;
    // The loop runs to the end so that the last match wins, and an exact match beats a caseless
    // one wherever it stands.
    for (int i = 0; i < sets.count(); ++i) {
        const QString s = sets.getStringAtIndex(i);
        if (s == name)
            exact = i;
        else if (s.compare(name, Qt::CaseInsensitive) == 0)
            caseless = i;
    }
    if (exact >= 0)
        return exact;
    if (caseless >= 0)
        return caseless;
    return sets.count() > 0 ? 0 : -1;
}

int TestChoice::storyIndexAfter(const LeafCat& stories, const QString& name)
{
    const int n = stories.count();
    if (n == 0)
        return -1;
    int match = -1;
    for (int i = 0; i < n; ++i)
        if (stories.getStringAtIndex(i) == name)
            match = i;
    if (match < 0)
        return 0;
    // With three stories, a match at 0 gives 1 and a match at 2 stays at 2.
    return std::min(match + 1, n - 1);
}

// ---------------------------------------------------------------- timing

platform::Clock& SelfPacedTiming::clock() const { return m_clock ? *m_clock : platform::Clock::instance(); }

void SelfPacedTiming::start(int32_t words)
{
    m_nWords = std::max(words, 0);
    m_totalUs = 0;
    m_wpm = 0;
    m_startUs = clock().microseconds();
    m_bReading = true;
}

void SelfPacedTiming::resume()
{
    // The total is kept, but time since an unfinished start is lost, so stop() has to come before
    // this.
    m_startUs = clock().microseconds();
    m_bReading = true;
}

int32_t SelfPacedTiming::stop()
{
    // A second stop() adds no time and returns the same speed.
    if (m_bReading)
        m_totalUs += std::max<int64_t>(0, clock().microseconds() - m_startUs);
    m_bReading = false;
    // 300 words in 90 seconds are 5400 ticks, and 300 x 3600 / 5400 = 200. Multiplying by 60
    // before dividing keeps the parts of a second.
    m_wpm = wordsPerMinute(m_nWords, static_cast<uint64_t>(m_totalUs) * 60 / 1000000);
    return m_wpm;
}

uint32_t SelfPacedTiming::tickCount() const
{
    // A stretch still under way is not included; a total too large for 32 bits stays at the
    // maximum.
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_totalUs) * 60 / 1000000, UINT32_MAX));
}

int32_t SelfPacedTiming::wordsPerMinute(int32_t words, uint64_t ticks)
{
    if (words <= 0)
        return 0;
    const uint64_t wpm = uint64_t(words) * 3600 / std::max<uint64_t>(ticks, 1);
    return static_cast<int32_t>(std::min<uint64_t>(wpm, INT32_MAX));
}

// ---------------------------------------------------------------- frame

QRect SelfPacedFrame::frame(const QRect& visible, double lineHeight, int panelHeight, int textAreaHeight)
{
    QRect r = visible;
    if (r.width() > kMostWidth) {
        // setLeft leaves the right edge in place and so changes the width, which is why setWidth
        // follows. A screen 1000 wide from 0 gives left 180 and width 640.
        r.setLeft(r.left() + (r.width() - kMostWidth) / 2);
        r.setWidth(kMostWidth);
    }
    // At least 1, so that the division below cannot be by zero.
    const int line = std::max(1, static_cast<int>(std::ceil(lineHeight)));
    const int extra = panelHeight - textAreaHeight; // what is not the text area
    // With the default sizes extra is 159; a screen 800 high and lines of 20 give 641 / 20 = 32
    // lines, so 640 and a height of 799. One line is kept even if the frame then exceeds the
    // screen.
    const int text = std::max(line, (visible.height() - extra) / line * line);
    r.setHeight(text + extra);
    return r;
}

// ---------------------------------------------------------------- results

void TestResultLog::begin(const std::string& setName, const std::string& storyName)
{
    m_setName = setName;
    m_storyName = storyName;
    m_optionSet.clear();
    m_option.clear();
    m_bForced = false;
    m_bLogged = false;
}

void TestResultLog::beginForced(const std::string& setName, const std::string& storyName,
                                const std::string& optionSet, const std::string& option)
{
    // begin() clears the option names and the forced mark, so it must run before they are set.
    begin(setName, storyName);
    m_optionSet = optionSet;
    m_option = option;
    m_bForced = true;
}

bool TestResultLog::logPercent(int32_t percent, int32_t speed)
{
    if (m_bLogged)
        return false;
    // Set before storing, so a result that could not be stored is not tried again.
    m_bLogged = true;
    LeafAdmin& admin = LeafAdmin::instance();
    return m_bForced ? admin.logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(
                           percent, speed, m_setName, m_storyName, m_optionSet, m_option)
                     : admin.logSelfScorePercentSpeedSetNameStoryName(percent, speed, m_setName, m_storyName);
}
