#include "reader/pacing/PacingLoop.h"

#include "../foundation/UserStoreTest.h"
#include "platform/Clock.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "reader/layout/ReadingEngine.h"
#include "platform/StringTables.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The pacing loop driven by a fake clock and a fake timer: every timing below
// is exact. The engine measures every byte 10 wide and lines 20 high.

namespace {

using platform::NoteObject;

constexpr int64_t kMs = 1000;

// A synthesizer that speaks when the test says so.
class FakeSpeech : public PacingSpeech {
public:
    const unsigned char* spoken = nullptr;
    size_t length = 0;
    uint32_t pos = 0;
    bool done = true;
    int starts = 0;
    int stops = 0;
    int speed = 0;
    std::function<void()> progress;
    std::function<void()> onStop;

    void setSpeed(int step) override { speed = step; }
    void setSpeechDone(bool d) override { done = d; }
    void startSpeakingWithBufferAndLength(const unsigned char* buffer, size_t n) override
    {
        spoken = buffer;
        length = n;
        done = false;
        ++starts;
    }
    void stopSpeaking() override
    {
        if (onStop)
            onStop();
        ++stops;
        done = true;
    }
    uint32_t getBufferPos() override { return pos; }
    void resetBufferPos() override { pos = 0; }
    bool getSpeechDone() override { return done; }
    void setProgressHandler(std::function<void()> handler) override { progress = std::move(handler); }

    // The voice reached offset (within the spoken text).
    void hear(uint32_t offset)
    {
        pos = offset;
        progress();
    }
    void finish()
    {
        done = true;
        progress();
    }
};

struct Note {
    std::string name;
    int64_t value;
};

class PacingLoopTest : public UserStoreTest {
protected:
    void SetUp() override
    {
        UserStoreTest::SetUp();
        CurrentPrefs::instance().resetForTesting();
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        for (const char* name :
             {"SetWordsPerMinuteNotification", "SetLastTraditionalNotification", "SetAverageActualNotification",
              "SetReadTimerNotification", "PercentUpdateViaPlayNotification", "ForcedStopPlayNotification",
              "SetCompletionETANotification", "TurnOnToolTipsNotification"})
            platform::NotificationCenter::instance().addObserver(
                name, [this, n = std::string(name)](const NoteObject& o) { notes.push_back({n, o.intValue()}); });
        clock.now_us = 1000000000;
        options.speed = 250;
        options.font.margin = 1900;
        options.font.size = 12;
        options.displayMode.modeOptNum = 1;
        options.burst.burstNum = 3;
        apply();
        engine.setViewSize(2000, 500);
        loop.setShownHandler([this] { shown.push_back({clock.now_us, engine.getStart()}); });
    }
    void TearDown() override
    {
        CurrentPrefs::instance().resetForTesting();
        UserStoreTest::TearDown();
    }

    void apply() { engine.setOptions(options); }
    // Loads text as the window does: the first block is laid out at once.
    void loadText(std::string_view text, int32_t words = 0, int32_t position = 0)
    {
        char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        loop.stopForNewText();
        engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
        loop.textLoaded(words, position);
    }
    std::string onScreen() const { return engine.numLines() ? std::string(engine.line(0)) : std::string(); }
    std::vector<int64_t> gapsMs() const
    {
        std::vector<int64_t> gaps;
        for (size_t i = 1; i < shown.size(); ++i)
            gaps.push_back((shown[i].atUs - shown[i - 1].atUs) / kMs);
        return gaps;
    }
    std::vector<int64_t> posted(const std::string& name) const
    {
        std::vector<int64_t> values;
        for (const Note& n : notes)
            if (n.name == name)
                values.push_back(n.value);
        return values;
    }
    // Plays until the run is over.
    void playToEnd()
    {
        loop.receiveStartPlaying();
        runToEnd();
    }
    void runToEnd() { timer.runUntil(clock.now_us + int64_t(100) * 3600 * 1000 * kMs); }

    struct Shown {
        int64_t atUs;
        int32_t start;
    };

    platform::FakeClock clock;
    platform::FakePacingTimer timer{clock};
    FakeSpeech speech;
    ReadingEngine engine{std::make_unique<FixedTextMeasure>(10, 10, 20)};
    PacingLoop loop{engine, timer, &clock};
    OptionsRec options;
    std::vector<Shown> shown;
    std::vector<Note> notes;
};

// Words, letters and delays: the time each block stands.
TEST_F(PacingLoopTest, EachBlockStandsItsInterval)
{
    struct Case {
        const char* what;
        uint16_t unit;
        int32_t speed;
        int32_t sentenceDelay; // 0: switch off
        const char* text;      // the first block is on screen before play
        std::vector<int64_t> gaps;
    };
    const Case cases[] = {
        {"250 wpm, 3 words", 0, 250, 0, "xx xx xx aaa bbb ccc ddd eee fff ggg hhh iii", {720, 720, 720}},
        {"1500 cpm, 12 letters", 2, 1500, 0, "xx xx xx abcd efgh ijkl mnop qrst uvwx", {480, 480}},
        {"20 cps, 12 letters", 1, 20, 0, "xx xx xx abcd efgh ijkl mnop qrst uvwx", {600, 600}},
        {"sentence delay", 0, 250, 100, "xx xx xx aaa bbb ccc. ddd eee fff ggg hhh iii", {820, 720, 720}},
        {"punctuation is no letter", 2, 1500, 0, "xx xx xx ab,cd ef.gh ij;kl mnop qrst uvwx", {480, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.unit = c.unit;
        options.speed = c.speed;
        options.displayMode.modeOptNum = 3;
        options.delay.bSentenceDelay = c.sentenceDelay > 0;
        options.delay.sentenceDelay = c.sentenceDelay;
        apply();
        loadText(c.text);
        shown.clear();
        const int64_t start = clock.now_us;
        playToEnd();
        // The block on screen before play is not timed: the next one follows at once.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().atUs, start);
        // The end-of-text block comes last; its gap is the last real block's time.
        EXPECT_EQ(gapsMs(), c.gaps);
        EXPECT_FALSE(loop.timerRunning());
    }
}

// The first blocks fix the rate: 2 words, then the average so far, frozen
// from the seventh block on. 600 wpm: 100 ms a word.
TEST_F(PacingLoopTest, FixedPaceChargesTheAverageOfTheFirstBlocks)
{
    options.speed = 600;
    options.delay.bFixed = 1;
    options.displayMode.modeOpt = 5; // phrases ended by punctuation
    apply();
    loadText("xx, aa bb, cc dd ee ff, gg hh ii, jj, kk, ll, mm, nn, oo, pp, qq zz rr,");
    playToEnd();
    // Blocks of 2, 4, 3, 1, 1, 1, 1, 1, 1, 1, 3 words.
    // Charges: 2; 2/1; 6/2; 9/3; 10/4 = 2.5 -> 3; 11/5 -> 2; then 2 stays.
    EXPECT_EQ(gapsMs(), (std::vector<int64_t>{200, 200, 300, 300, 300, 200, 200, 200, 200, 200, 200}));
    EXPECT_EQ(loop.wordsUsed(), 2);
}

// A block served a little late does not push back the blocks after it; one
// served later than half its own time (or 50 ms) starts the schedule afresh.
TEST_F(PacingLoopTest, LateWakeUpsDoNotAddUp)
{
    struct Case {
        int32_t speed;
        int64_t blockMs;
        int64_t keptLateMs; // the schedule holds
        int64_t resyncLateMs;
    };
    for (const Case& c : {Case{300, 200, 50, 51}, Case{3000, 20, 10, 11}}) {
        SCOPED_TRACE(c.speed);
        options.speed = c.speed;
        apply();
        loadText("w0 w1 w2 w3 w4 w5 w6 w7 w8");
        loop.receiveStartPlaying();
        timer.fireNext(); // w1 at once
        const int64_t start = clock.now_us;
        EXPECT_EQ(timer.dueUs(), start + c.blockMs * kMs);
        clock.now_us = timer.dueUs() + c.keptLateMs * kMs;
        timer.fireNext();
        EXPECT_EQ(onScreen(), "w2 ");
        EXPECT_EQ(timer.dueUs(), start + 2 * c.blockMs * kMs);
        clock.now_us = timer.dueUs() + c.resyncLateMs * kMs;
        timer.fireNext();
        EXPECT_EQ(onScreen(), "w3 ");
        EXPECT_EQ(timer.dueUs(), clock.now_us + c.blockMs * kMs);
        loop.receiveStopPlaying();
        runToEnd();
    }
}

// While a modal panel is up the run waits; afterwards the block on screen,
// long overdue, is replaced and the schedule starts afresh.
TEST_F(PacingLoopTest, ARunWaitsWhileSuspended)
{
    bool suspended = false;
    loop.setSuspendedPredicate([&] { return suspended; });
    options.speed = 300;
    apply();
    loadText("w0 w1 w2 w3 w4 w5");
    loop.receiveStartPlaying();
    timer.advanceMs(1);
    ASSERT_EQ(shown.size(), 1u);
    suspended = true;
    timer.advanceMs(3000);
    EXPECT_EQ(shown.size(), 1u);
    suspended = false;
    const int64_t back = clock.now_us;
    timer.advanceMs(PacingLoop::kSuspendedRetryUs / kMs);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LE(shown[1].atUs - back, PacingLoop::kSuspendedRetryUs);
    EXPECT_EQ(timer.dueUs(), shown[1].atUs + 200 * kMs);
}

// A run of 300 words that ends after exactly 60 s reports 300 words per minute
// and adds its words and time to the averages.
TEST_F(PacingLoopTest, StopReportsWordsPerMinuteAndAddsToTheAverages)
{
    CurrentPrefs::instance().setIntValueForKey(1000, "AveTotalWords");
    CurrentPrefs::instance().setIntValueForKey(200000, "AveTotalTime");
    options.speed = 300; // 200 ms a word
    apply();
    std::string text = "xx";
    for (int i = 0; i < 400; ++i)
        text += " ww";
    loadText(text);
    const int64_t start = clock.now_us;
    loop.receiveStartPlaying();
    EXPECT_EQ(posted("SetWordsPerMinuteNotification"), (std::vector<int64_t>{-1}));
    // Block 300 comes at 59.8 s; stop during it: it still gets its time.
    timer.runUntil(start + 59900 * kMs);
    EXPECT_EQ(shown.size(), 300u);
    loop.receiveStopPlaying();
    EXPECT_TRUE(loop.stopPending());
    EXPECT_EQ(posted("SetWordsPerMinuteNotification"), (std::vector<int64_t>{-1}));
    timer.runUntil(start + 70000 * kMs);
    EXPECT_EQ(shown.size(), 300u);
    EXPECT_FALSE(loop.stopPending());
    EXPECT_FALSE(loop.timerRunning());
    EXPECT_EQ(posted("SetWordsPerMinuteNotification"), (std::vector<int64_t>{-1, 300}));
    EXPECT_EQ(posted("SetLastTraditionalNotification"), (std::vector<int64_t>{-1, 300}));
    EXPECT_EQ(posted("SetAverageActualNotification").size(), 1u);
    EXPECT_EQ(CurrentPrefs::instance().intValue("AveTotalWords"), 1300);
    EXPECT_EQ(CurrentPrefs::instance().intValue("AveTotalTime"), 260000);
    // Tool tips are silenced during the run and come back at its stop.
    EXPECT_EQ(posted("TurnOnToolTipsNotification"), (std::vector<int64_t>{0, 1}));
    // A second stop with nothing running posts nothing.
    notes.clear();
    loop.receiveStopPlaying();
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(loop.stopPending());
}

// 80,000 words: words x 60000 needs more than 32 bits; so does the estimate
// for 500,000 words.
TEST_F(PacingLoopTest, LongTextsDoNotOverflow)
{
    options.speed = 2000;
    options.displayMode.modeOptNum = 20; // 600 ms a block
    apply();
    std::string text = "xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx";
    for (int i = 0; i < 80000; ++i)
        text += " ww";
    loadText(text);
    playToEnd();
    EXPECT_EQ(loop.totalWords(), 80000);
    EXPECT_EQ(posted("SetWordsPerMinuteNotification").back(), 2000);

    options.speed = 250;
    options.displayMode.modeOptNum = 1;
    apply();
    loadText("aa bb", 500000, 0);
    EXPECT_EQ(posted("SetCompletionETANotification").back(), 120000);
}

// 1000 words at 250 wpm from 40 %: 144 s, posted again when the speed changes.
TEST_F(PacingLoopTest, EstimatedTimeToCompletion)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "ab ";
    loadText(text, 1000, 1200);
    EXPECT_EQ(engine.getPercent(), 40);
    EXPECT_EQ(posted("SetCompletionETANotification").back(), 144);
    options.speed = 500;
    apply();
    loop.updateTargetSpeed();
    EXPECT_EQ(posted("SetCompletionETANotification").back(), 72);

    // Character speeds count five characters a word: the 182-word text from
    // its start at 3000 characters a minute (600 words) takes 18 s, at 50
    // characters a second (600 words) the same.
    loadText(text, 182, 0);
    for (const auto& [unit, speed] : {std::pair{2, 3000}, std::pair{1, 50}, std::pair{0, 600}}) {
        SCOPED_TRACE(unit);
        options.unit = unit;
        options.speed = speed;
        apply();
        loop.updateTargetSpeed();
        EXPECT_EQ(posted("SetCompletionETANotification").back(), 18);
    }
}

TEST_F(PacingLoopTest, PlayAtTheEndOfTheTextGoesBackToTheStart)
{
    loadText("aa bb cc");
    loop.pageForward();
    loop.pageForward();
    loop.pageForward();
    ASSERT_TRUE(engine.endOfText());
    notes.clear();
    loop.receiveStartPlaying();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "EndOfDocument"));
    EXPECT_EQ(onScreen(), "aa ");
    EXPECT_FALSE(loop.playing());
    EXPECT_FALSE(loop.timerRunning());
    EXPECT_EQ(posted("ForcedStopPlayNotification"), (std::vector<int64_t>{0}));
}

// A burst stops after the block that brings its counter to the amount; the
// counter is chosen by the burst type.
TEST_F(PacingLoopTest, BurstsStopAfterTheirAmount)
{
    struct Case {
        const char* what;
        int32_t burstType;
        int32_t mode;
        int32_t modeOpt;
        const char* text; // "zz" is on screen before the burst
        int32_t blocks;   // shown in the burst
        const char* last; // the block that ended it
    };
    const char* pageText = "zz aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu";
    const Case cases[] = {
        {"sentences", 0, 0, 0, "zz aa bb. cc dd ee. ff gg.", 5, "ee. "},
        {"words", 1, 0, 0, "zz aa bb. cc dd ee. ff gg.", 3, "cc "},
        {"line ends", 2, 0, 0, "zz aa bb\rcc\rdd ee", 3, "cc "},
        {"display lines", 2, 3, 7, pageText, 6, "ff"},
        {"punctuation", 3, 0, 0, "zz aa, bb cc; dd", 3, "cc; "},
        {"screens, highlighted page", 4, 3, 7, pageText, 18, "rr"},
        {"screens, centred words", 4, 0, 0, pageText, 2, "bb "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.burst.burstType = c.burstType;
        options.burst.burstNum = c.burstType == 1 ? 3 : 2;
        options.displayMode.mode = c.mode;
        options.displayMode.modeOpt = c.modeOpt;
        options.font.margin = c.mode == 3 ? 105 : 1900;
        engine.setViewSize(c.mode == 3 ? 205 : 2000, c.mode == 3 ? 73 : 500);
        apply();
        loadText(c.text);
        shown.clear();
        loop.receiveBurstForward();
        EXPECT_TRUE(loop.bursting());
        runToEnd();
        EXPECT_EQ(static_cast<int32_t>(shown.size()) + 1, c.blocks);
        EXPECT_EQ(onScreen(), c.last);
        EXPECT_FALSE(loop.bursting());
        EXPECT_FALSE(loop.timerRunning());
    }
}

// Burst Repeat shows the block where the last run began, pauses a third of a
// second, then runs the burst from there; the pause is not taken out of the
// first block's time, nor counted in the burst's speed.
TEST_F(PacingLoopTest, BurstRepeatPausesThenKeepsEveryBlocksTime)
{
    options.speed = 300; // 200 ms a word
    options.burst.burstType = 1;
    options.burst.burstNum = 3;
    apply();
    loadText("w1 w2 w3 w4 w5 w6 w7 w8 w9");
    loop.pageForward();
    loop.pageForward();
    ASSERT_EQ(onScreen(), "w3 ");
    loop.receiveStartPlaying();
    timer.advanceMs(500);
    loop.receiveStopPlaying();
    timer.advanceMs(1000);
    ASSERT_FALSE(loop.timerRunning());
    EXPECT_EQ(onScreen(), "w6 ");

    shown.clear();
    notes.clear();
    const int64_t repeat = clock.now_us;
    loop.receiveBurstRepeat();
    EXPECT_EQ(onScreen(), "w3 ");
    EXPECT_TRUE(loop.bursting());
    timer.runUntil(repeat + 10000 * kMs);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].atUs, repeat + 333334);
    EXPECT_EQ(gapsMs(), (std::vector<int64_t>{200, 200}));
    EXPECT_EQ(onScreen(), "w6 ");
    EXPECT_EQ(posted("SetWordsPerMinuteNotification"), (std::vector<int64_t>{-1, 300}));

    // While a run is active the burst commands do nothing.
    loop.receiveStartPlaying();
    const int32_t at = engine.getStart();
    loop.receiveBurstForward();
    loop.receiveBurstRepeat();
    EXPECT_TRUE(loop.playing());
    EXPECT_FALSE(loop.bursting());
    EXPECT_EQ(engine.getStart(), at);
}

// Stop, then a new run while the last block still has time left: the old
// stop must not end the new run when that block's time is up.
TEST_F(PacingLoopTest, NewRunClearsAStopStillPending)
{
    options.speed = 300;
    options.burst.burstType = 1;
    options.burst.burstNum = 5;
    apply();
    const std::function<void()> starts[] = {
        [this] { loop.receiveManualStartTimer(); },
        [this] { loop.receiveBurstRepeat(); },
        [this] { loop.receiveStartPlaying(); },
    };
    for (size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        loadText("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16");
        loop.receiveStartPlaying();
        timer.advanceMs(100);
        loop.receiveStopPlaying();
        ASSERT_TRUE(loop.stopPending());
        notes.clear();
        starts[i]();
        EXPECT_FALSE(loop.stopPending());
        timer.advanceMs(400);
        EXPECT_TRUE(loop.playing() || loop.bursting());
        EXPECT_TRUE(loop.timerRunning());
        EXPECT_TRUE(posted("SetAverageActualNotification").empty());
        loop.receiveManualStopTimer();
        loop.receiveStopPlaying();
        timer.advanceMs(1000);
        EXPECT_FALSE(loop.manualMode());
        EXPECT_FALSE(loop.timerRunning());
    }
}

// Manual stepping: the reader steps, the clock runs, and the words stepped
// through give the speed at the stop, each block counted once.
TEST_F(PacingLoopTest, ManualSteppingCountsTheStepsOnce)
{
    loadText("w1 w2 w3 w4 w5 w6 w7 w8");
    loop.receiveManualStartTimer();
    EXPECT_TRUE(loop.manualMode());
    EXPECT_TRUE(loop.playing());
    timer.advanceMs(700);
    EXPECT_TRUE(shown.empty()); // the loop shows nothing by itself
    for (int i = 0; i < 4; ++i) {
        loop.receiveManualForward();
        timer.advanceMs(300);
    }
    loop.receiveManualBack();
    EXPECT_EQ(onScreen(), "w4 ");
    timer.advanceMs(400);
    // 4 words stepped through in 2.3 s.
    loop.receiveManualStopTimer();
    timer.advanceMs(10);
    EXPECT_EQ(posted("SetWordsPerMinuteNotification").back(), 4 * 60000 / 2300);
    EXPECT_EQ(CurrentPrefs::instance().intValue("AveTotalWords"), 4);
    EXPECT_FALSE(loop.manualMode());
    EXPECT_FALSE(loop.timerRunning());
    // 60 ticks of the reading-time clock made a second, posted once.
    EXPECT_EQ(posted("SetReadTimerNotification"), (std::vector<int64_t>{1, 2}));
}

TEST_F(PacingLoopTest, ManualBackOnTheFirstBlockStopsAPacedRunAndStays)
{
    loadText("w1 w2 w3 w4 w5 w6");
    loop.receiveStartPlaying();
    loop.receiveManualBack();
    EXPECT_FALSE(loop.playing());
    EXPECT_EQ(onScreen(), "w1 ");
    loop.receiveManualBack();
    EXPECT_EQ(onScreen(), "w1 ");
}

// Manual start at the end of the text shows the message and the first block;
// Play afterwards plays.
TEST_F(PacingLoopTest, ManualStartAtTheEndLeavesPlayWorking)
{
    loadText("w1 w2");
    loop.pageForward();
    loop.pageForward();
    loop.receiveManualStartTimer();
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_FALSE(loop.manualMode());
    EXPECT_EQ(onScreen(), "w1 ");
    loop.receiveStartPlaying();
    timer.advanceMs(1);
    EXPECT_EQ(onScreen(), "w2 ");
}

TEST_F(PacingLoopTest, WordAndPageStepping)
{
    options.displayMode.modeOptNum = 2;
    apply();
    loadText("aa bb cc dd ee ff gg");
    loop.pageForward();
    EXPECT_EQ(onScreen(), "cc dd ");
    loop.wordForward();
    EXPECT_EQ(onScreen(), "ee ff ");
    EXPECT_EQ(loop.totalWords(), 2);
    loop.wordBack();
    EXPECT_EQ(onScreen(), "cc dd ");
    loop.pageBack();
    EXPECT_EQ(onScreen(), "aa bb ");
    loop.pageBack();
    EXPECT_EQ(onScreen(), "aa bb ");
}

// The slider: the block at the word holding the percent is shown, and the
// percent goes out only when sliding has finished.
TEST_F(PacingLoopTest, SliderPercentJumpsAndReportsWhenDone)
{
    std::string text;
    for (int i = 10; i < 60; ++i)
        text += "w" + std::to_string(i) + " ";
    loadText(text, 50);
    notes.clear();
    loop.updateReadPosition(50);
    EXPECT_EQ(onScreen(), "w35 ");
    EXPECT_TRUE(posted("PercentUpdateViaPlayNotification").empty());
    EXPECT_TRUE(loop.broadcast());
    loop.receivedFinishedSliding();
    EXPECT_EQ(posted("PercentUpdateViaPlayNotification"), (std::vector<int64_t>{engine.getPercent()}));
    EXPECT_EQ(engine.getPercent(), 50);
    // Playing on broadcasts each new percent.
    notes.clear();
    loop.pageForward();
    EXPECT_EQ(posted("PercentUpdateViaPlayNotification"), (std::vector<int64_t>{51}));
}

// With speech on, the voice sets the pace: a block is replaced when the voice
// has passed its end; the block on screen at the start is not counted.
TEST_F(PacingLoopTest, SpeechPacesTheRun)
{
    loop.setSpeech(&speech);
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    options.speechSpeed = 14;
    apply();
    loadText("w1 w2 w3 w4");
    loop.pageForward(); // w2 on screen; speech starts there
    loop.receiveStartPlaying();
    EXPECT_EQ(speech.starts, 1);
    EXPECT_EQ(speech.speed, 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(speech.spoken), speech.length), " w2 w3 w4");
    timer.advanceMs(5000);
    EXPECT_TRUE(shown.empty()); // waits for the voice
    speech.hear(0);
    timer.advanceMs(1);
    EXPECT_TRUE(shown.empty());
    speech.hear(3); // "w3": past the end of "w2"
    timer.advanceMs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(onScreen(), "w3 ");
    speech.hear(6);
    timer.advanceMs(1);
    EXPECT_EQ(onScreen(), "w4 ");
    clock.advanceMs(1000);
    speech.finish();
    timer.advanceMs(1);
    // w3 was passed by the voice; w2 (on screen at the start) and w4 (when
    // speech ended) are not counted: 1 word in 5.004 s.
    EXPECT_EQ(onScreen(), "w4 ");
    EXPECT_FALSE(loop.playing());
    EXPECT_FALSE(loop.timerRunning());
    EXPECT_EQ(loop.totalWords(), 1);
    EXPECT_EQ(posted("SetWordsPerMinuteNotification").back(), 60000 / 6004);
    EXPECT_EQ(speech.stops, 1);
}

// A voice that ends early (it could not speak) ends the run where it is:
// the rest of the text does not race past.
TEST_F(PacingLoopTest, SpeechEndingEarlyEndsTheRun)
{
    loop.setSpeech(&speech);
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    loadText("w1 w2 w3 w4 w5 w6");
    loop.receiveStartPlaying();
    speech.hear(3);
    timer.advanceMs(1);
    EXPECT_EQ(onScreen(), "w2 ");
    speech.finish();
    timer.advanceMs(1000);
    EXPECT_EQ(onScreen(), "w2 ");
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(loop.playing());
    EXPECT_FALSE(loop.timerRunning());
    EXPECT_EQ(posted("ForcedStopPlayNotification"), (std::vector<int64_t>{0}));
}

// A new text during a spoken run: the voice is stopped while the text it
// speaks is still the engine's.
TEST_F(PacingLoopTest, LoadingDuringSpeechStopsTheVoiceFirst)
{
    loop.setSpeech(&speech);
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    loadText("w1 w2 w3 w4");
    loop.receiveStartPlaying();
    int32_t size = 0;
    const char* old = engine.bufferAndSize(size);
    bool spokenTextAlive = false;
    speech.onStop = [&] {
        int32_t n = 0;
        spokenTextAlive = engine.bufferAndSize(n) == old;
    };
    loadText("v1 v2");
    EXPECT_EQ(speech.stops, 1);
    EXPECT_TRUE(spokenTextAlive);
    EXPECT_FALSE(loop.playing());
    EXPECT_EQ(loop.startPosition(), 0);
}

// Whether the voice paces a run is decided when it starts: switching speech
// on or off mid-run changes nothing until the next run.
TEST_F(PacingLoopTest, SwitchingSpeechDuringARunKeepsItsPace)
{
    loop.setSpeech(&speech);
    options.speed = 300;
    apply();
    for (const bool spokenRun : {false, true}) {
        SCOPED_TRACE(spokenRun);
        shown.clear();
        speech.starts = 0;
        CurrentPrefs::instance().setBOOLValueForKey(spokenRun, "SpeakingOn");
        loadText("w1 w2 w3 w4 w5 w6 w7 w8");
        loop.receiveStartPlaying();
        if (spokenRun)
            speech.hear(3);
        timer.advanceMs(1);
        ASSERT_EQ(shown.size(), 1u);
        CurrentPrefs::instance().setBOOLValueForKey(!spokenRun, "SpeakingOn");
        timer.advanceMs(1000);
        if (spokenRun) {
            EXPECT_EQ(shown.size(), 1u); // still waits for the voice
            speech.hear(6);
            timer.advanceMs(1);
            EXPECT_EQ(onScreen(), "w3 ");
        } else {
            EXPECT_EQ(gapsMs(), (std::vector<int64_t>{200, 200, 200, 200, 200}));
            EXPECT_EQ(speech.starts, 0);
        }
        loop.receiveStopPlaying();
        timer.advanceMs(1000);
    }
}

// A spoken run stopped before its first block was passed leaves nothing for
// the next timed run: its blocks keep their whole time, the fixed pace too.
TEST_F(PacingLoopTest, AStoppedSpokenRunLeavesTheNextTimedRunWhole)
{
    loop.setSpeech(&speech);
    options.speed = 300;
    options.delay.bFixed = 1;
    apply();
    loadText("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10");
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    loop.receiveStartPlaying();
    timer.advanceMs(50);
    loop.receiveStopPlaying();
    timer.advanceMs(10);
    ASSERT_FALSE(loop.timerRunning());
    CurrentPrefs::instance().setBOOLValueForKey(false, "SpeakingOn");
    const int64_t start = clock.now_us;
    loop.receiveStartPlaying();
    timer.advanceMs(1000);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].atUs, start);
    EXPECT_EQ(gapsMs(), (std::vector<int64_t>{200, 200, 200, 200, 200}));
}

// A modal panel holds a spoken run: the voice stops rather than talk on,
// and speaks again from the block on screen once the panel is gone.
TEST_F(PacingLoopTest, ASpokenRunHeldByAPanelSpeaksAgainFromTheBlockOnScreen)
{
    bool suspended = false;
    loop.setSuspendedPredicate([&] { return suspended; });
    loop.setSpeech(&speech);
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    loadText("w1 w2 w3 w4");
    loop.receiveStartPlaying();
    speech.hear(3);
    timer.advanceMs(1);
    ASSERT_EQ(onScreen(), "w2 ");
    suspended = true;
    timer.advanceMs(1000);
    EXPECT_EQ(speech.stops, 1);
    EXPECT_EQ(onScreen(), "w2 ");
    suspended = false;
    timer.advanceMs(PacingLoop::kSuspendedRetryUs / kMs);
    EXPECT_EQ(speech.starts, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(speech.spoken), speech.length), " w2 w3 w4");
    EXPECT_TRUE(loop.playing());
    EXPECT_EQ(onScreen(), "w2 "); // the restarted voice has not passed it yet
    speech.hear(3);
    timer.advanceMs(1);
    EXPECT_EQ(onScreen(), "w3 ");
}

// Moving through the text is for an idle reader or one stepping by hand.
TEST_F(PacingLoopTest, NavigationWaitsWhileARunPaces)
{
    options.speed = 60;
    apply();
    std::string text;
    for (int i = 10; i < 60; ++i)
        text += "w" + std::to_string(i) + " ";
    int32_t to = 20; // each jump goes elsewhere
    const std::function<void()> moves[] = {
        [this] { loop.pageForward(); },
        [this] { loop.wordForward(); },
        [this] { loop.pageBack(); },
        [this] { loop.wordBack(); },
        [&] { loop.updateReadPosition(to += 20); },
        [&] { loop.applyPosition(to += 30); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        to = 0;
        loadText(text, 50);
        loop.pageForward();
        loop.receiveStartPlaying();
        timer.advanceMs(1);
        const std::string before = onScreen();
        moves[i]();
        EXPECT_EQ(onScreen(), before);
        loop.receiveStopPlaying();
        moves[i]();
        EXPECT_NE(onScreen(), before);
        // Stepping by hand: the reader moves.
        timer.advanceMs(2000);
        loop.receiveManualStartTimer();
        const std::string manual = onScreen();
        moves[i]();
        EXPECT_NE(onScreen(), manual);
        loop.receiveManualStopTimer();
        timer.advanceMs(10);
    }
}

// Play right after a manual stop, before its statistics were taken: a timed
// run, not manual stepping that never shows a block.
TEST_F(PacingLoopTest, PlayRightAfterManualStopPlays)
{
    options.speed = 300;
    apply();
    loadText("w1 w2 w3 w4 w5 w6");
    loop.receiveManualStartTimer();
    loop.receiveManualForward();
    loop.receiveManualStopTimer();
    ASSERT_TRUE(loop.stopPending());
    shown.clear();
    loop.receiveStartPlaying();
    EXPECT_FALSE(loop.manualMode());
    timer.advanceMs(450);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(PacingLoopTest, ReadingTimeComesFromAndGoesToThePreferences)
{
    CurrentPrefs::instance().setIntValueForKey(100, "ReadTime");
    loop.initForUser();
    EXPECT_EQ(loop.readtime(), 100);
    EXPECT_EQ(posted("SetWordsPerMinuteNotification"), (std::vector<int64_t>{-1}));
    EXPECT_EQ(posted("SetAverageActualNotification").size(), 1u);
    loadText("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16");
    options.speed = 60;
    apply();
    loop.receiveStartPlaying();
    timer.advanceMs(3500);
    EXPECT_EQ(posted("SetReadTimerNotification"), (std::vector<int64_t>{101, 102, 103}));
    loop.cleanup();
    EXPECT_EQ(CurrentPrefs::instance().intValue("ReadTime"), 103);
}

// The real timer: once, never early, the last arming counts, a cancel holds.
TEST(PrecisePacingTimerTest, FiresOnceAtTheLastArmedMoment)
{
    platform::Clock& clock = platform::Clock::instance();
    auto timer = platform::PacingTimer::createPrecise();
    std::vector<int64_t> fired;
    timer->setHandler([&] { fired.push_back(clock.microseconds()); });
    const int64_t start = clock.microseconds();
    timer->armAt(start + 40000);
    timer->armAt(start + 15000);
    EXPECT_TRUE(timer->isArmed());
    QTest::qWait(80);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], start + 15000);
    EXPECT_FALSE(timer->isArmed());

    timer->armAt(clock.microseconds() + 10000);
    timer->cancel();
    QTest::qWait(40);
    EXPECT_EQ(fired.size(), 1u);
    // A moment already past fires at the next pass of the event loop.
    timer->armAt(start);
    QTest::qWait(5);
    EXPECT_EQ(fired.size(), 2u);

    // Once it has learnt to wake early, it still never fires before the moment.
    std::vector<int64_t> due;
    timer->setHandler([&] {
        fired.push_back(clock.microseconds());
        if (due.size() < 40) {
            due.push_back(clock.microseconds() + 2000);
            timer->armAt(due.back());
        }
    });
    fired.clear();
    due.push_back(clock.microseconds() + 2000);
    timer->armAt(due.back());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() == 40; }, 2000));
    ASSERT_EQ(fired.size(), 40u);
    for (size_t i = 0; i < fired.size(); ++i)
        EXPECT_GE(fired[i], due[i]) << i;
}

// Runs an event loop for ms: QTest's waits sleep between their passes,
// which would make the early wake come late.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(PrecisePacingTimerTest, AFarMomentIsWokenEarlyForTheEarlyHandlerFirst)
{
    platform::Clock& clock = platform::Clock::instance();
    auto timer = platform::PacingTimer::createPrecise();
    std::vector<int64_t> early, fired;
    timer->setHandler([&] { fired.push_back(clock.microseconds()); });
    timer->setEarlyHandler([&] { early.push_back(clock.microseconds()); });

    // A loaded machine may wake us past the moment, when there is no early
    // wake to give; such a round is tried again, a few times at most.
    int64_t due = 0;
    for (int round = 0; round < 5; ++round) {
        early.clear();
        fired.clear();
        due = clock.microseconds() + platform::PacingTimer::kEarlyMinimumUs + 10000;
        timer->armAt(due);
        runEventLoop(100);
        if (early.size() == 1 && early[0] < due)
            break;
    }
    ASSERT_EQ(early.size(), 1u);
    EXPECT_GE(early[0], due - platform::PacingTimer::kEarlyUs - 500);
    EXPECT_LT(early[0], due);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], due);

    // A near moment goes without.
    timer->armAt(clock.microseconds() + 20000);
    runEventLoop(40);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(early.size(), 1u);

    // What the early handler arms or cancels stands.
    const int64_t far = platform::PacingTimer::kEarlyMinimumUs + 5000;
    timer->setEarlyHandler([&] { timer->cancel(); });
    timer->armAt(clock.microseconds() + far);
    runEventLoop(80);
    EXPECT_EQ(fired.size(), 2u);
    int64_t moved = 0;
    timer->setEarlyHandler([&] {
        if (!moved)
            timer->armAt(moved = clock.microseconds() + 20000);
    });
    timer->armAt(clock.microseconds() + far);
    runEventLoop(100);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_GE(fired[2], moved);
}

TEST(FakePacingTimerTest, RunsTheEarlyHandlerWhereTheRealTimerWould)
{
    platform::FakeClock clock;
    platform::FakePacingTimer timer(clock);
    std::vector<std::pair<char, int64_t>> calls;
    timer.setHandler([&] { calls.emplace_back('f', clock.now_us); });
    timer.setEarlyHandler([&] { calls.emplace_back('e', clock.now_us); });
    const int64_t far = platform::PacingTimer::kEarlyMinimumUs;
    timer.armAt(clock.now_us + far);
    ASSERT_TRUE(timer.fireNext());
    timer.armAt(clock.now_us + 2000);
    ASSERT_TRUE(timer.fireNext());
    const std::vector<std::pair<char, int64_t>> expected = {
        {'e', far - platform::PacingTimer::kEarlyUs}, {'f', far}, {'f', far + 2000}};
    EXPECT_EQ(calls, expected);
}

} // namespace
