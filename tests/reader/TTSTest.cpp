/*
 * Runs the speech singleton against a scripted backend and a clock that moves only when a test
 * moves it, so word positions and the end of a run can be checked exactly. A run goes from TTS to
 * the backend as an utterance, and the backend's reports come back to TTS, which works out the
 * position and the done flag from them and the clock. initSpeech opens the channel and has to come
 * before a run that is to be heard.
 */
#include <cstdint>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/ScriptedSpeech.h"
#include "reader/pacing/TTS.h"

using platform::FakeClock;
using platform::ScriptedSpeechBackend;

namespace {

class TTSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TTS is one shared instance, so state left by an earlier test has to go before the
        // factory is set.
        tts().resetForTesting();
        tts().setBackendFactory(
            [this] {
                auto b = std::make_unique<ScriptedSpeechBackend>();
                // TTS owns the backend; this plain pointer is only for looking at it. It stays
                // null until the factory is called and is replaced at each call.
                backend = b.get();
                return b;
            },
            &clock);
    }
    // The factory holds this and the address of the fixture's clock, and the singleton outlives
    // both, so it must let go of them here.
    void TearDown() override { tts().resetForTesting(); }

    static TTS& tts() { return TTS::instance(); }
    // The order the readers use to start a spoken run.
    void startRun(const std::string& text, int step)
    {
        // The speed is set first because the utterance takes its rate at the start. The done flag
        // is cleared before the start, since without a channel the start itself marks the run done
        // and a later clearing would hide that.
        tts().setSpeed(step);
        tts().setSpeechDone(false);
        tts().startSpeakingWithBufferAndLength(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        tts().resetBufferPos();
    }
    // Needs a channel and at least one started run, as back() on an empty list is undefined.
    const ScriptedSpeechBackend::Utterance& last() const { return backend->utterances().back(); }

    FakeClock clock;
    ScriptedSpeechBackend* backend = nullptr;
};

// Steps 1 to 18 rise by 14 words a minute, from 74 to 312; the last two jump to 421 and 460. Steps
// below 1 get the rate of step 1, and steps above 20 that of step 20.
TEST(TTSRateTest, WordsPerMinuteForEveryStep)
{
    const int expected[20] = {74,  88,  102, 116, 130, 144, 158, 172, 186, 200,
                              214, 228, 242, 256, 270, 284, 298, 312, 421, 460};
    for (int step = 1; step <= 20; ++step)
        EXPECT_EQ(TTS::speechRateForStep(step), expected[step - 1]) << "step " << step;
    // A step from a damaged options file stays within the steps.
    for (const auto& [step, rate] : {std::pair{0, 74}, {-7, 74}, {21, 460}, {46341, 460}, {INT32_MAX, 460}})
        EXPECT_EQ(TTS::speechRateForStep(step), rate) << "step " << step;
}

TEST_F(TTSTest, ASpokenRunAdvancesWithTheVoiceAndEndsDone)
{
    tts().setSpeed(20); // no channel yet: nothing to set, nothing breaks
    tts().initSpeech();
    QSignalSpy spy(&tts(), &TTS::speechProgress);

    // Step 1 is 74 words a minute: 810810 microseconds a word.
    startRun("Read this aloud.", 1);
    EXPECT_EQ(last().rate, 74);
    EXPECT_EQ(tts().getBufferPos(), 0u);
    EXPECT_FALSE(tts().getSpeechDone());
    // 60,000,000 / 74 is 810810.8, so 810811 is the first whole microsecond after the first word.
    // The words start at bytes 0, 5 and 10, and the position is the start of the word being
    // spoken.
    clock.now_us = 810'811;
    EXPECT_EQ(tts().getBufferPos(), 5u);
    clock.now_us = 2 * 810'811;
    EXPECT_EQ(tts().getBufferPos(), 10u);
    EXPECT_FALSE(tts().getSpeechDone());
    clock.now_us = 3 * 810'811;
    EXPECT_TRUE(tts().getSpeechDone());
    EXPECT_EQ(tts().getBufferPos(), 10u) << "the last position stays until reset";
    tts().resetBufferPos();
    EXPECT_EQ(tts().getBufferPos(), 0u);

    // Waiting readers are woken through the main thread's event loop.
    startRun("Again", 11);
    EXPECT_EQ(last().rate, 214);
    clock.now_us += 300'000; // one word at 214 a minute is 280373 microseconds
    // The wait is in real time, at most two seconds, and runs the event loop that delivers the
    // signal; the fake clock does not move meanwhile.
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_TRUE(tts().getSpeechDone());
}

TEST_F(TTSTest, StoppingIsDoneAtOnceAndARestartIgnoresTheOldRun)
{
    tts().initSpeech();
    // Reports are held back until deliver is called with the number of the run, counted from 0,
    // which lets the old run's reports arrive after the new run has started.
    backend->deliverAtOnce = false;
    startRun("one two three four", 10);
    tts().stopSpeaking();
    EXPECT_TRUE(tts().getSpeechDone()) << "before any report";

    startRun("five six", 10);
    EXPECT_EQ(backend->deliver(0), 0u) << "the stopped run's late reports are refused";
    backend->deliver(1);
    clock.now_us += 300'000; // 200 a minute: 300000 microseconds a word
    EXPECT_EQ(tts().getBufferPos(), 5u);
    EXPECT_FALSE(tts().getSpeechDone());
}

TEST_F(TTSTest, TheSpokenTextMayBeReleasedRightAfterTheStart)
{
    tts().initSpeech();
    backend->deliverAtOnce = false;
    const char text[] = "old text here";
    auto* buffer = new unsigned char[sizeof text];
    std::memcpy(buffer, text, sizeof text);
    tts().setSpeed(10);
    // sizeof counts the closing 0 byte, which is not part of the text, so 13 bytes are spoken.
    tts().startSpeakingWithBufferAndLength(buffer, sizeof text - 1);
    delete[] buffer; // a new text is loaded while speech runs

    EXPECT_EQ(backend->deliver(0), 3u);
    EXPECT_EQ(last().utf8, "old text here");
    // Step 10 is 200 words a minute, so two words take 600000 microseconds and the third, at byte
    // 9, is being spoken.
    clock.now_us = 600'000;
    EXPECT_EQ(tts().getBufferPos(), 9u);
}

TEST_F(TTSTest, AVoiceIsChosenByCreatorAndIdOrStays)
{
    tts().initSpeech();
    ASSERT_EQ(tts().countVoices(), 4);
    TTS::Voice v;
    ASSERT_TRUE(tts().getIndVoice(4, &v));
    EXPECT_EQ(v.creator, ScriptedSpeechBackend::kOtherCreator);
    EXPECT_EQ(v.voiceID, 201);
    EXPECT_EQ(v.name, "Other English");
    // Voices are numbered from 1 to the count, so 0 and 5 are both refused.
    EXPECT_FALSE(tts().getIndVoice(0, &v));
    EXPECT_FALSE(tts().getIndVoice(5, &v));

    struct Case {
        int creator;
        int voiceID;
        bool found;
        const char* spokenWith;
    };
    const Case cases[] = {
        {platform::kVoiceCreatorMeow, 200, true, "en-GB"},
        {ScriptedSpeechBackend::kOtherCreator, 201, true, "other/en"}, // both values must match
        {ScriptedSpeechBackend::kOtherCreator, 200, false, "other/en"}, // no match: the voice stays
        {platform::kVoiceCreatorMeow, 201, true, "en-US"},
        {0, 0, false, "en-US"},
    };
    // The cases share one channel and depend on their order: a failed choice is expected to speak
    // with the voice of the case before it.
    for (const Case& c : cases) {
        EXPECT_EQ(tts().setVoiceCreatorAndID(c.creator, c.voiceID), c.found) << c.creator << "/" << c.voiceID;
        startRun("x", 11);
        EXPECT_EQ(last().voice, c.spokenWith) << c.creator << "/" << c.voiceID;
    }
}

TEST_F(TTSTest, EachInitOpensAFreshChannelWithTheDefaultVoice)
{
    tts().initSpeech();
    tts().setVoiceCreatorAndID(platform::kVoiceCreatorMeow, 4711);
    startRun("x", 11);
    EXPECT_EQ(last().voice, "de");

    tts().initSpeech(); // the next logon
    // The voice chosen on the first channel does not carry over, and the new backend has heard
    // only this one run.
    startRun("y", 11);
    EXPECT_EQ(last().voice, "en-US");
    EXPECT_EQ(backend->utterances().size(), 1u) << "a new channel";
}

TEST_F(TTSTest, WithoutAChannelARunIsDoneAtOnceAndThereAreNoVoices)
{
    // initSpeech is not called here, so the factory never runs and backend stays null.
    EXPECT_EQ(tts().countVoices(), 0);
    EXPECT_FALSE(tts().setVoiceCreatorAndID(platform::kVoiceCreatorMeow, 201));
    startRun("never heard", 11);
    EXPECT_TRUE(tts().getSpeechDone());
    EXPECT_EQ(tts().getBufferPos(), 0u);
    EXPECT_EQ(backend, nullptr);
}

} // namespace
