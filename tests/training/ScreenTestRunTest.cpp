#include "training/tests/ScreenTestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/options/OptionsRec.h"
#include "platform/Clock.h"
#include "platform/PacingTimer.h"
#include "reader/layout/DispImg.h"
#include "reader/layout/ReadingEngine.h"
#include "reader/pacing/PacingLoop.h"

// The screen test's run on a fake clock and timer: every moment below is
// exact. The engine measures each byte 10 wide and lines 20 high.

namespace {

constexpr int64_t kMs = 1000;
constexpr int64_t kSecond = 1000 * kMs;

// A synthesizer that speaks when the test says so.
class FakeSpeech : public PacingSpeech {
public:
    uint32_t pos = 0;
    bool done = true;
    int starts = 0;
    int stops = 0;
    int speed = 0;
    size_t length = 0;
    std::function<void()> progress;

    void setSpeed(int step) override { speed = step; }
    void setSpeechDone(bool d) override { done = d; }
    void startSpeakingWithBufferAndLength(const unsigned char*, size_t n) override
    {
        length = n;
        done = false;
        ++starts;
    }
    void stopSpeaking() override
    {
        ++stops;
        done = true;
    }
    uint32_t getBufferPos() override { return pos; }
    void resetBufferPos() override { pos = 0; }
    bool getSpeechDone() override { return done; }
    void setProgressHandler(std::function<void()> handler) override { progress = std::move(handler); }
};

// What was on screen at each paint.
struct Shown {
    int64_t atUs;
    char countdown;
    std::string line;
};

std::string words(int n, const char* word = "abc")
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += word;
    }
    return s;
}

class ScreenTestRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.now_us = 50 * kSecond;
        options.speed = 300;
        options.unit = 0;
        options.font.margin = 1900;
        options.displayMode.mode = 0;
        options.displayMode.modeOpt = 0; // words on a single line
        options.displayMode.modeOptNum = 1;
        engine.setViewSize(2000, 500);
        engine.setOptions(options);
        run.setShownHandler([this] {
            shown.push_back({clock.now_us, engine.countdownChar(),
                             engine.numLines() ? std::string(engine.drawnLine(0).text) : std::string()});
        });
        run.setFinishedHandler([this] {
            ++closed;
            closedAt = clock.now_us;
        });
    }

    void load(const std::string& text)
    {
        char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
    }
    void apply() { engine.setOptions(options); }
    void runToEnd() { timer.runUntil(clock.now_us + int64_t(10) * 3600 * kSecond); }
    // The paints of text blocks (not the countdown or blanks).
    std::vector<Shown> blocks() const
    {
        std::vector<Shown> out;
        for (const Shown& s : shown)
            if (s.countdown == ' ' && !s.line.empty())
                out.push_back(s);
        return out;
    }
    std::vector<int64_t> blockGapsMs() const
    {
        const std::vector<Shown> b = blocks();
        std::vector<int64_t> gaps;
        for (size_t i = 1; i < b.size(); ++i)
            gaps.push_back((b[i].atUs - b[i - 1].atUs) / kMs);
        return gaps;
    }

    platform::FakeClock clock;
    platform::FakePacingTimer timer{clock};
    FakeSpeech speech; // outlives the run, which lets go of it
    ReadingEngine engine{std::make_unique<FixedTextMeasure>(10, 10, 20)};
    ScreenTestRun run{engine, timer, &clock};
    OptionsRec options;
    std::vector<Shown> shown;
    int closed = 0;
    int64_t closedAt = 0;
};

// 4 at once, 3, 2, 1 and 0 a second apart; the "0" is painted, and the
// first block follows right after it.
TEST_F(ScreenTestRunTest, CountsDownThenShowsTheText)
{
    load(words(3));
    const int64_t start = clock.now_us;
    run.run();
    timer.fireNext();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].countdown, '4');
    EXPECT_EQ(shown[0].atUs, start);
    runToEnd();
    std::vector<char> digits;
    for (const Shown& s : shown)
        if (s.countdown != ' ')
            digits.push_back(s.countdown);
    EXPECT_EQ(std::string(digits.begin(), digits.end()), "43210");
    const auto zero = std::find_if(shown.begin(), shown.end(), [](const Shown& s) { return s.countdown == '0'; });
    ASSERT_NE(zero, shown.end());
    // Ticks are sixtieths: 240 of them make four seconds (to the microsecond the tick begins).
    EXPECT_NEAR(double(zero->atUs - start), 4.0 * kSecond, 20.0);
    const std::vector<Shown> b = blocks();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_GT(b[0].atUs, zero->atUs);
    EXPECT_LT(b[0].atUs - zero->atUs, 20 * kMs); // the 0 stays one tick
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(run.active());
}

// No delay is added: a block stands for its words or letters at the speed alone.
TEST_F(ScreenTestRunTest, EachBlockStandsItsInterval)
{
    struct Case {
        const char* what;
        uint16_t unit;
        int32_t speed;
        int32_t perBlock;
        bool fixed;
        std::string text;
        int64_t gapMs;
    };
    const std::string letters25 = "abcde abcde abcde abcde abcde"; // 25 letters in a block of five words
    const Case cases[] = {
        {"300 wpm, 3 words", 0, 300, 3, false, words(9), 600},
        {"300 wpm, fixed", 0, 300, 3, true, words(9), 400},
        {"300 wpm, fixed, 1 word", 0, 300, 1, true, words(4), 400},
        {"1500 cpm, 25 letters", 2, 1500, 5, false, letters25 + " " + letters25 + " " + letters25, 1000},
        {"25 cps, 25 letters", 1, 25, 5, false, letters25 + " " + letters25 + " " + letters25, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.unit = c.unit;
        options.speed = c.speed;
        options.displayMode.modeOptNum = c.perBlock;
        options.delay = DelayRec{};
        options.delay.bFixed = c.fixed;
        // Delays switched on would lengthen the main window's blocks, never these.
        options.delay.bSentenceDelay = 1;
        options.delay.sentenceDelay = 900;
        apply();
        load(c.text);
        shown.clear();
        run.run();
        runToEnd();
        const std::vector<int64_t> gaps = blockGapsMs();
        ASSERT_FALSE(gaps.empty());
        for (int64_t g : gaps)
            EXPECT_EQ(g, c.gapMs);
    }
}

// words x 60000 / ms over the blocks shown to their end, in 64 bits.
TEST_F(ScreenTestRunTest, ReportsTheSpeedAchieved)
{
    // 600 words, one a block at 300 wpm: 120,000 ms.
    load(words(600));
    run.run();
    runToEnd();
    EXPECT_EQ(run.totalWords(), 600);
    EXPECT_EQ(run.getWPM(), 300);
    EXPECT_EQ(closed, 1);

    struct Case {
        int64_t words, ms;
        int32_t wpm;
    };
    const Case cases[] = {
        {600, 120000, 300},
        {40000, 60000, 40000}, // words x 60000 passes 32 bits
        {3, 0, 180000},        // under a millisecond counts as one
        {0, 0, 0},
        {int64_t(1) << 40, 1, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenTestRun::wordsPerMinute(c.words, c.ms), c.wpm) << c.words << " in " << c.ms;
}

// Late wakes do not add up: each block keeps its place in the schedule.
TEST_F(ScreenTestRunTest, LateWakesKeepTheSchedule)
{
    options.speed = 3000; // 20 ms a word
    apply();
    load(words(50));
    run.setShownHandler([this] { clock.now_us += 300; }); // every paint takes 0.3 ms
    run.run();
    runToEnd();
    const int64_t span = closedAt - run.runStartUs();
    // 50 words at 20 ms, then the half-second wait at the end.
    EXPECT_LE(span, 50 * 20 * kMs + 500 * kMs + kMs);
    EXPECT_EQ(run.getWPM(), 3000);
}

// Cancel in the countdown: no speed; a speed of 0 in the options shows the
// text (nothing to divide by) rather than failing.
TEST_F(ScreenTestRunTest, CancelAndSpeedZero)
{
    load(words(5));
    run.run();
    timer.advanceMs(1500);
    run.stop();
    EXPECT_EQ(run.getWPM(), 0);
    EXPECT_FALSE(timer.isArmed());
    runToEnd();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(blocks().empty());

    options.speed = 0;
    apply();
    run.run();
    runToEnd();
    EXPECT_EQ(blocks().size(), 5u);
    EXPECT_EQ(closed, 1);
}

// An image drill advances its pictures four times in the countdown, then
// shows each for its own seconds and ends when none is left.
TEST_F(ScreenTestRunTest, ImageDrillStepsThroughItsPictures)
{
    DispImg images;
    images.loadImgFromBytes("0, 0, 0\na.png, 0, 5, 5, 1, 0\nb.png, 0, 5, 5, 1, 0\nc.png, 0, 5, 5, 1, 0\n"
                            "d.png, 0, 5, 5, 1, 0\ne.png, 0, 5, 5, 2, 0\nf.png, 0, 5, 5, 3, 0\n");
    ASSERT_EQ(images.count(), 6);
    run.setGraphicsList(&images);
    engine.setGraphics(true);
    run.run();
    timer.advanceMs(4100);
    EXPECT_EQ(images.currentIndex(), 4);
    const int64_t started = run.runStartUs();
    runToEnd();
    EXPECT_EQ(images.currentIndex(), 5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.getWPM(), 0);
    // e for 2 s, f for 3 s.
    EXPECT_EQ((closedAt - started) / kMs, 5000);
}

// A voice option set: the voice's progress says when a block is due.
TEST_F(ScreenTestRunTest, SpeechSetsThePace)
{
    run.setSpeech(&speech);
    run.setSpeaking(true);
    options.speechSpeed = 7;
    apply();
    const std::string text = "one two three";
    load(text);
    run.run();
    timer.advanceMs(4100);
    ASSERT_EQ(speech.starts, 1);
    EXPECT_EQ(speech.speed, 7);
    EXPECT_EQ(speech.length, text.size());
    ASSERT_EQ(blocks().size(), 1u);
    timer.advanceMs(5000); // the clock alone moves nothing
    EXPECT_EQ(blocks().size(), 1u);
    speech.pos = 4; // "two" is heard
    speech.progress();
    timer.fireNext();
    EXPECT_EQ(blocks().size(), 2u);
    EXPECT_EQ(blocks().back().line, "two");
    speech.pos = 8;
    speech.progress();
    timer.fireNext();
    speech.pos = 13;
    speech.progress();
    runToEnd();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(run.totalWords(), 3);
    EXPECT_GT(run.getWPM(), 0);
    EXPECT_GE(speech.stops, 1);
}

} // namespace
