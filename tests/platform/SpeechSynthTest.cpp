/*
 * Follows spoken text word by word, first against a scripted backend and a fake clock, then
 * against the real espeak-ng. The backend reports words with their time and offset through a sink;
 * SpeechSynth holds these reports and makes each one count once the playback clock reaches it.
 * position() and done() therefore depend on both the reports delivered and the time set. Each run
 * has a generation number, by which reports of a stopped run are told from those of the current
 * one.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/ScriptedSpeech.h"
#include "platform/SpeechSynth.h"

using platform::FakeClock;
using platform::ScriptedSpeechBackend;
using platform::SpeechSynth;

namespace {

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class SpeechSynthTest : public ::testing::Test {
protected:
    void SetUp() override { make(std::make_unique<ScriptedSpeechBackend>()); }

    // The synth takes over the backend, so the raw pointer is fetched before the move. It is good
    // until the next call of make, which replaces the synth and its backend.
    void make(std::unique_ptr<ScriptedSpeechBackend> b)
    {
        backend = b.get();
        synth = std::make_unique<SpeechSynth>(std::move(b), &clock, SpeechSynth::Audio::Silent);
        synth->setRate(60); // one word a second
    }
    void speak(const std::string& text) { synth->speak(bytes(text), text.size()); }
    // The fake clock counts microseconds, the tests milliseconds.
    void at(int64_t ms) { clock.now_us = ms * 1000; }

    // Declared before the synth, which holds a pointer to it, and so destroyed after it.
    FakeClock clock;
    ScriptedSpeechBackend* backend = nullptr;
    std::unique_ptr<SpeechSynth> synth;
};

// "caf\x8E" is "café" in Mac Roman: two bytes of UTF-8 but one byte of the
// buffer, so the offsets stay those of the Mac Roman text.
TEST_F(SpeechSynthTest, WordsComeDueByThePlaybackClockAtMacRomanOffsets)
{
    speak("The caf\x8E is\ropen now.");
    ASSERT_EQ(backend->utterances().size(), 1u);
    EXPECT_EQ(backend->utterances()[0].utf8, "The caf\xC3\xA9 is\ropen now.");

    struct Step {
        int64_t ms;
        uint32_t position;
        bool done;
    };
    // The five words begin at bytes 0, 4, 9, 12 and 17 and fall due a second apart: at 999 ms the
    // position is still 0, at 1000 ms it is 4. In UTF-8 the third word would begin at 10. The last
    // word lasts until 5000 ms, when the run is done.
    const Step steps[] = {{0, 0, false},    {999, 0, false},   {1000, 4, false}, {2500, 9, false},
                          {3000, 12, false}, {4999, 17, false}, {5000, 17, true}};
    for (const Step& s : steps) {
        at(s.ms);
        EXPECT_EQ(synth->position(), s.position) << "at " << s.ms << " ms";
        EXPECT_EQ(synth->done(), s.done) << "at " << s.ms << " ms";
    }
    EXPECT_EQ(synth->durationUs(), 5'000'000);
}

TEST_F(SpeechSynthTest, TheTextIsCopiedAtTheStartAndANulIsSpokenAsABlank)
{
    // The reports are held back until deliver() is called, so the buffer is already gone when they
    // arrive.
    backend->deliverAtOnce = false;
    auto* buffer = new unsigned char[9];
    std::memcpy(buffer, "one\0two 3", 9);
    synth->speak(buffer, 9);
    std::memset(buffer, 'x', 9);
    delete[] buffer; // the reader may release its text while speech runs

    EXPECT_EQ(backend->deliver(0), 3u);
    EXPECT_EQ(backend->utterances()[0].utf8, std::string("one two 3"));
    at(2000);
    // The blank takes the place of the NUL one for one, so the words stay at 0, 4 and 8, and the
    // third is due at two seconds.
    EXPECT_EQ(synth->position(), 8u);
}

TEST_F(SpeechSynthTest, StopIsDoneAtOnceAndLateReportsOfAStoppedRunAreDropped)
{
    backend->deliverAtOnce = false;
    speak("alpha beta gamma delta");
    EXPECT_FALSE(synth->done());
    synth->stop();
    EXPECT_TRUE(synth->done()) << "before any report arrives";
    EXPECT_EQ(backend->cancelCount(), 1);

    // The stopped run's thread reports late: refused at its first word.
    EXPECT_EQ(backend->deliver(0), 0u);
    at(10'000);
    EXPECT_EQ(synth->position(), 0u);

    // A new run, then the first run's reports again: only the new run counts.
    speak("one two");
    // Clearing the flag and the position after the start must not upset the run that has just
    // begun.
    synth->setDone(false);
    synth->resetPosition();
    EXPECT_EQ(backend->deliver(0), 0u);
    EXPECT_EQ(backend->deliver(1), 2u);
    // The new run began at 10 s, so its second word, at offset 4, is due at 11 s and its end at 12
    // s.
    at(11'000);
    EXPECT_EQ(synth->position(), 4u);
    EXPECT_FALSE(synth->done());
    at(12'000);
    EXPECT_TRUE(synth->done());
}

TEST_F(SpeechSynthTest, StartingAgainStopsTheRunningUtterance)
{
    speak("first run of words");
    at(1500);
    EXPECT_EQ(synth->position(), 6u);
    speak("second");
    // The first start had nothing to cancel; the second cancels once. Its one word runs from 1500
    // to 2500 ms.
    EXPECT_EQ(backend->cancelCount(), 1);
    EXPECT_EQ(synth->position(), 0u);
    EXPECT_FALSE(synth->done());
    at(2500);
    EXPECT_TRUE(synth->done()) << "one word from the second start";
}

// A real synthesizer reports some words twice, some from inside a word, and
// the last one sometimes before the one it follows.
class UnevenBackend : public ScriptedSpeechBackend {
public:
    // Reports straight from within speak(), with times in microseconds: an offset that falls back
    // from 6 to 5, then one far beyond the text.
    bool speak(const std::string& utf8, uint32_t generation) override
    {
        m_sinkCopy->speechWord(generation, 0, 0);
        m_sinkCopy->speechWord(generation, 100'000, 6);
        m_sinkCopy->speechWord(generation, 200'000, 5);
        m_sinkCopy->speechWord(generation, 300'000, 900); // past the end
        m_sinkCopy->speechEnded(generation, 400'000);
        return true;
    }
    // The base class's open() is not called, so the sink is kept here for speak() to use.
    bool open(platform::SpeechEventSink* sink) override
    {
        m_sinkCopy = sink;
        return true;
    }

private:
    platform::SpeechEventSink* m_sinkCopy = nullptr;
};

TEST_F(SpeechSynthTest, ThePositionNeverGoesBackNorPastTheText)
{
    make(std::make_unique<UnevenBackend>());
    speak("ab 1999 cd");
    // The text has 10 bytes. The step back to 5 at 200 ms leaves the position at 6, and 900 is cut
    // to the last byte, 9.
    at(100);
    EXPECT_EQ(synth->position(), 6u);
    at(200);
    EXPECT_EQ(synth->position(), 6u);
    at(300);
    EXPECT_EQ(synth->position(), 9u);
}

TEST_F(SpeechSynthTest, VoiceAndRateApplyFromTheNextUtterance)
{
    speak("a");
    EXPECT_EQ(backend->utterances()[0].voice, "en-US") << "the default voice";
    EXPECT_EQ(backend->utterances()[0].rate, 60);

    // The argument is an index into the list of voices, not a voice's id.
    synth->selectVoice(2);
    synth->selectVoice(99); // not a voice: the choice stays
    synth->setRate(214);
    EXPECT_EQ(synth->currentVoice(), 2);
    speak("b");
    EXPECT_EQ(backend->utterances()[1].voice, "de");
    EXPECT_EQ(backend->utterances()[1].rate, 214);
}

TEST_F(SpeechSynthTest, AMuteSynthesizerHasNoVoicesAndEveryRunIsDoneAtOnce)
{
    auto b = std::make_unique<ScriptedSpeechBackend>();
    // Set before the synth takes the backend over, so that it comes up mute.
    b->opens = false;
    make(std::move(b));
    EXPECT_TRUE(synth->isMute());
    EXPECT_TRUE(synth->voices().empty());
    // Cleared first, so that the flag seen below must come from speak().
    synth->setDone(false);
    speak("nothing will be heard");
    EXPECT_TRUE(synth->done());
    EXPECT_TRUE(backend->utterances().empty());
}

TEST_F(SpeechSynthTest, ReportsWakeTheMainThreadWhenAWordComesDueAndAtTheEnd)
{
    QSignalSpy spy(synth.get(), &SpeechSynth::progressed);
    // With the leading blank the words begin at 1 and 5.
    speak(" one two");
    EXPECT_EQ(spy.count(), 0) << "nothing before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1) << "the first word is due at once";

    // The fake clock jumps ahead at once, but the wake timer runs in real time, hence the wait.
    // When it fires, both the word due at 1 s and the end at 2 s have passed.
    at(2000);
    // The wake timer was armed for the next word a second ahead: wait for it.
    EXPECT_TRUE(spy.wait(3000));
    EXPECT_EQ(spy.count(), 2) << "the second word and the end in one wake";
    EXPECT_EQ(synth->position(), 5u);
    EXPECT_TRUE(synth->done());
}

// Real espeak-ng with no sound device: the clock stands in for playback.
TEST(SpeechSynthEspeakTest, SpeaksAShortTextToTheEndInPlaybackTime)
{
    SpeechSynth synth(platform::makeEspeakBackend(), nullptr, SpeechSynth::Audio::Silent);
    if (synth.isMute())
        GTEST_SKIP() << "espeak-ng could not be initialised";

    const auto& voices = synth.voices();
    ASSERT_FALSE(voices.empty());
    ASSERT_GE(synth.currentVoice(), 0);
    EXPECT_EQ(voices[static_cast<size_t>(synth.currentVoice())].id, 201);
    EXPECT_EQ(voices[static_cast<size_t>(synth.currentVoice())].identifier, "gmw/en-US");
    for (const auto& v : voices) {
        EXPECT_EQ(v.creator, platform::kVoiceCreatorMeow);
        EXPECT_LE(v.name.size(), 63u);
    }

    const std::string text = "The caf\x8E opens early.\rSeven quick words follow here now.";
    // Searched in the Mac Roman bytes, so the result is in the same units as position().
    const uint32_t lastWord = static_cast<uint32_t>(text.rfind("now"));
    synth.setRate(300);
    std::vector<uint32_t> seen;
    bool ended = false;
    int64_t elapsedUs = 0;
    QElapsedTimer timer;
    // Only the wake-ups are followed: no polling.
    QObject::connect(&synth, &SpeechSynth::progressed, [&] {
        seen.push_back(synth.position());
        // The first wake that finds the run done fixes the elapsed time; later ones must not
        // change it.
        if (!ended && synth.done()) {
            ended = true;
            elapsedUs = timer.nsecsElapsed() / 1000;
        }
    });

    timer.start();
    synth.speak(bytes(text), text.size());
    // qWait runs the event loop, without which no wake-up would arrive. The limit of 20 s keeps a
    // silent failure from hanging the test.
    while (!ended && timer.elapsed() < 20'000)
        QTest::qWait(5);

    ASSERT_TRUE(ended);
    const int64_t duration = synth.durationUs();
    // At 300 words a minute a word takes about 200 ms, so ten take about two seconds; the bound
    // leaves room for uneven speech.
    EXPECT_GT(duration, 1'000'000) << "ten words at 300 words a minute";
    EXPECT_GE(elapsedUs, duration) << "done only once the audio would have played";
    EXPECT_LE(elapsedUs, duration + 2'000'000);
    ASSERT_FALSE(seen.empty()) << "word reports woke the main thread";
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_EQ(synth.position(), lastWord);
    EXPECT_LT(seen.front(), lastWord) << "positions advanced while speaking";
}

} // namespace
