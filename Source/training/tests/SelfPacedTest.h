#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class LeafCat;

namespace platform {
class Clock;
}

// Choosing what to take: the set and story a test panel offers first.
class TestChoice {
public:
    // The set named by the preference (the last exactly equal name, else the
    // last equal without regard to case), else the first; -1 without sets.
    static int setIndexForName(const LeafCat& sets, const QString& name);
    // The story after the one named (the last exactly equal name): the first
    // when none is named so, the last when it is the last; -1 without stories.
    static int storyIndexAfter(const LeafCat& stories, const QString& name);
};

// The clock of a self-paced reading, in stretches: the story is shown, the
// quiz is taken, the reader may go back to the story and on again. Time is
// measured with the monotonic clock and counted in ticks (sixtieths of a
// second), as the speed is defined in them.
class SelfPacedTiming {
public:
    explicit SelfPacedTiming(platform::Clock* clock = nullptr) : m_clock(clock) {}

    // A new test of that many words: nothing counted, the first stretch starts now.
    void start(int32_t words);
    // Another stretch starts now (back to the story).
    void resume();
    // Ends the stretch under way and returns the speed over all stretches.
    int32_t stop();

    int32_t wpm() const { return m_wpm; }
    int32_t words() const { return m_nWords; }
    // The ticks of every stretch ended so far.
    uint32_t tickCount() const;
    bool reading() const { return m_bReading; }

    // words x 3600 / ticks, truncated; a reading of no tick counts as one tick.
    static int32_t wordsPerMinute(int32_t words, uint64_t ticks);

private:
    platform::Clock& clock() const;

    platform::Clock* m_clock;
    int64_t m_startUs = 0;
    int64_t m_totalUs = 0;
    int32_t m_nWords = 0;
    int32_t m_wpm = 0;
    bool m_bReading = false;
};

// The frame of the story panel: at most 640 wide and centred on the visible
// screen, as tall as the screen allows with the text area showing whole lines
// of lineHeight (rounded up). panelHeight: the panel's height at the size
// whose text area is textAreaHeight high.
class SelfPacedFrame {
public:
    static constexpr int kWidth = 606;
    static constexpr int kHeight = 423;
    static constexpr int kTextAreaHeight = 264;
    static constexpr int kMostWidth = 640;

    // Qt's coordinates (y down); the panel sits where the visible screen starts.
    static QRect frame(const QRect& visible, double lineHeight, int panelHeight = kHeight,
                       int textAreaHeight = kTextAreaHeight);
};

// Exactly one result per test: a finished quiz logs its percent, anything
// else (Cancel before Done, Cancel in the quiz) logs -1, and nothing logs twice.
// The names are Mac Roman; results go to the current user.
class TestResultLog {
public:
    void begin(const std::string& setName, const std::string& storyName);
    // The forced-speed form also names the option set and option.
    void beginForced(const std::string& setName, const std::string& storyName, const std::string& optionSet,
                     const std::string& option);
    // NO when a result was logged already or could not be stored.
    bool logPercent(int32_t percent, int32_t speed);
    bool logCanceled(int32_t speed) { return logPercent(-1, speed); }
    bool logged() const { return m_bLogged; }

private:
    std::string m_setName, m_storyName, m_optionSet, m_option;
    bool m_bForced = false;
    bool m_bLogged = true; // nothing to log before begin
};
