/*
 * Drives a timed test as a state machine that takes one step per timer wake. run() clears the
 * counters and arms the timer at once; myTimer then goes through the countdown, the blocks or
 * pictures and the end, arming the timer for the next moment as it goes. While a voice sets the
 * pace, its progress handler arms the timer instead. The end takes two wakes: finish() records the
 * speed, and the wake after it stops the run and calls the finished handler.
 */
#include "training/tests/ScreenTestRun.h"

#include <algorithm>
#include <climits>

#include "platform/Clock.h"
#include "platform/PacingTimer.h"
#include "reader/layout/BurstCounts.h"
#include "reader/layout/DispImg.h"
#include "reader/layout/ReadingEngine.h"
#include "reader/pacing/PacingLoop.h"

namespace {

constexpr int64_t kNever = INT64_MAX;

// The first microsecond at which the tick count (1/60 s) reaches tick.
int64_t microsecondsAtTick(int64_t tick) { return (tick * 1000000 + 59) / 60; }

// Rounds down, as this is a length of time, while microsecondsAtTick rounds up so that the tick
// has truly come: one tick is 16666 here and 16667 there.
int64_t ticksInMicroseconds(int64_t ticks) { return ticks * 1000000 / 60; }

} // namespace

ScreenTestRun::ScreenTestRun(ReadingEngine& engine, platform::PacingTimer& timer, platform::Clock* clock)
    : m_engine(engine), m_timer(timer), m_clock(clock)
{
    m_timer.setHandler([this] { myTimer(); });
}

ScreenTestRun::~ScreenTestRun()
{
    // Timer and synthesizer are not owned and may outlive the run, so the handlers that hold this
    // object's address must be removed.
    m_timer.cancel();
    m_timer.setHandler({});
    if (m_speech)
        m_speech->setProgressHandler({});
}

platform::Clock& ScreenTestRun::clock() const { return m_clock ? *m_clock : platform::Clock::instance(); }

void ScreenTestRun::setSpeech(PacingSpeech* speech)
{
    // The former synthesizer must no longer wake this run.
    if (m_speech)
        m_speech->setProgressHandler({});
    m_speech = speech;
    if (m_speech)
        // A word was heard or speech ended: look at once, from the event loop.
        m_speech->setProgressHandler([this] {
            if (m_bTimerOn)
                m_timer.armAt(clock().microseconds());
        });
}

int32_t ScreenTestRun::wordsPerMinute(int64_t words, int64_t ms)
{
    if (words <= 0)
        return 0;
    // 200 words in 48000 ms give 200 x 60000 / 48000 = 250.
    const int64_t wpm = words * 60000 / std::max<int64_t>(ms, 1);
    return static_cast<int32_t>(std::min<int64_t>(wpm, INT32_MAX));
}

// Also drops the pictures and the speaking choice, so setGraphicsList and setSpeaking belong
// between this call and run(). The handlers and the synthesizer stay.
void ScreenTestRun::initialize()
{
    stop();
    m_finished = false;
    m_wpm = 0;
    m_pDispImg = nullptr;
    m_bSpeaking = false;
}

void ScreenTestRun::run()
{
    m_bTimerOn = true;
    m_finished = false;
    m_started = false;
    // The mark is cleared without silencing a voice, so a run under way has to be ended with
    // stop() before this.
    m_bStartSpeech = false;
    m_wpm = 0;
    m_totalWords = 0;
    m_first = 0;
    m_curWords = 0;
    m_chars = 0;
    m_percent = 0;
    // countdownStep lowers the count before it shows it, so starting at 5 makes 4 the first digit.
    m_countDown = kCountBegin;
    m_countdownStart = 0;
    m_engine.reset();
    m_timer.armAt(clock().microseconds());
}

void ScreenTestRun::stop()
{
    m_bTimerOn = false;
    m_timer.cancel();
    stopVoice();
}

void ScreenTestRun::stopVoice()
{
    // Only a voice that this run started is stopped, and a second call does nothing.
    if (m_bStartSpeech && m_speech)
        m_speech->stopSpeaking();
    m_bStartSpeech = false;
}

void ScreenTestRun::show()
{
    if (m_shown)
        m_shown();
}

// In an image drill incrementImage is called on each step but the first, four times by the time
// "0" shows.
void ScreenTestRun::countdownStep(bool first)
{
    if (m_pDispImg && !first)
        m_pDispImg->incrementImage();
    --m_countDown;
    // The next wait counts from the step's real moment, so a late digit does not shorten the one
    // after it.
    m_countdownStart = clock().ticks();
    m_engine.displayChar(static_cast<char>('0' + m_countDown));
    show();
}

void ScreenTestRun::showNextBlock()
{
    BurstCounts counts;
    int32_t delay = 0; // the screen test adds no delay
    m_showing = true;
    // Also sets m_chars, which dueUs needs. A count of 0 means that no further block came; no
    // paint is asked for then, and myTimer ends the run.
    m_curWords = m_engine.displayTextBurstDelayCountNumCharsResetLine(counts, delay, m_chars, false);
    m_showing = false;
    if (m_curWords > 0)
        show();
}

void ScreenTestRun::startRunning()
{
    m_started = true;
    if (!m_pDispImg)
        showNextBlock();
    // Read after the first block is shown, so laying it out and painting it do not count as
    // reading time.
    m_WideTotalStart = m_WideCurrentStart = clock().microseconds();
    m_first = 0;
    if (m_bSpeaking && m_speech && !m_pDispImg) {
        // A done mark left from earlier speech would make myTimer end the run at its next check.
        m_speech->setSpeechDone(false);
        m_speech->setSpeed(m_engine.getOptions().speechSpeed);
        // A negative length would become a huge size_t, so it is held to 0.
        m_speech->startSpeakingWithBufferAndLength(reinterpret_cast<const unsigned char*>(m_engine.startWords()),
                                                   static_cast<size_t>(std::max(m_engine.startLen(), 0)));
        m_nBufOffset = m_engine.position();
        m_speech->resetBufferPos();
        m_bStartSpeech = true;
    }
}

bool ScreenTestRun::voiceReachedBlockEnd() const
{
    // The offset turns the voice's place in its buffer into a place in the text: offset 100 and
    // buffer position 40 reach a block end of 140. m_speech must be set, so callers check
    // m_bStartSpeech first.
    return int64_t(m_speech->getBufferPos()) + m_nBufOffset >= m_engine.current();
}

int64_t ScreenTestRun::dueUs() const
{
    if (m_bStartSpeech)
        return kNever;
    if (m_pDispImg) {
        const DispImgEntry* image = m_pDispImg->getCurrentImage();
        // Without a current image, or with a negative time, the picture is due at once.
        return m_WideCurrentStart + (image ? int64_t(std::max(image->displaySeconds, 0)) * 1000000 : 0);
    }
    const OptionsRec& options = m_engine.options();
    // With a fixed delay the word count handed on is 2 whatever the block holds.
    const int32_t wordsUsed = options.delay.bFixed ? 2 : m_curWords;
    return m_WideCurrentStart + PacingLoop::intervalMs(options, wordsUsed, m_chars) * 1000;
}

void ScreenTestRun::reportPercent()
{
    const int32_t percent = m_engine.getPercent();
    // run() sets the percent to 0, so a run reports nothing until it leaves 0.
    if (percent == m_percent)
        return;
    m_percent = percent;
    if (m_percentChanged)
        m_percentChanged(percent);
}

void ScreenTestRun::finish(int64_t now)
{
    stopVoice();
    // The speed is taken up to now, before the closing half second is added. An image drill keeps
    // the 0 set by run().
    if (!m_pDispImg)
        m_wpm = wordsPerMinute(m_totalWords, (now - m_WideTotalStart) / 1000);
    m_finished = true;
    // The last block keeps its half second before the window closes; an
    // image drill closes at once.
    m_timer.armAt(m_pDispImg ? now : now + ticksInMicroseconds(kEndTicks));
}

void ScreenTestRun::myTimer()
{
    if (m_finished) {
        // The state is cleared before the handler is called and nothing follows the call, so a
        // handler that starts a new run does not have it undone.
        m_finished = false;
        stop();
        if (m_finishedHandler)
            m_finishedHandler();
        return;
    }
    if (!m_bTimerOn)
        return;

    // The countdown: 4 at once, then 3, 2, 1 and 0 a second apart.
    if (m_countDown > 0) {
        const bool first = m_countDown == kCountBegin;
        // A wake that comes too early only arms the timer again. The first step skips the test, as
        // no earlier step has set m_countdownStart.
        if (!first && clock().ticks() - m_countdownStart < kCountdownStepTicks) {
            m_timer.armAt(microsecondsAtTick(m_countdownStart + kCountdownStepTicks));
            return;
        }
        countdownStep(first);
        // A step at tick 600 arms for tick 660, which is 11000000 microseconds; after the "0" it
        // arms for tick 601.
        m_timer.armAt(microsecondsAtTick(m_countdownStart + (m_countDown > 0 ? kCountdownStepTicks : kZeroTicks)));
        return;
    }
    // The "0" had its moment on screen: a blank, and the text follows.
    if (m_countDown == 0) {
        if (clock().ticks() - m_countdownStart < kZeroTicks) {
            m_timer.armAt(microsecondsAtTick(m_countdownStart + kZeroTicks));
            return;
        }
        // -1 closes both countdown branches for the later wakes.
        m_countDown = -1;
        m_engine.displayChar(' ');
        show();
        m_timer.armAt(clock().microseconds());
        return;
    }

    // Running.
    if (!m_started)
        startRunning();
    const int64_t now = clock().microseconds();
    if (m_bStartSpeech) {
        // The voice's progress wakes the run.
        const bool reached = voiceReachedBlockEnd();
        if (!reached && !m_speech->getSpeechDone())
            return;
        // finish() comes before the count below, so the words of a block the voice did not
        // complete are left out of the speed.
        if (!reached) {
            // The voice ended short of the block (it failed or had nothing
            // to say): the run ends rather than racing through the rest.
            finish(now);
            return;
        }
        m_WideCurrentStart = now;
    } else {
        const int64_t due = dueUs();
        if (now < due) {
            m_timer.armAt(due);
            return;
        }
        // Served late by a little, the next block keeps its place in the
        // schedule, so wake-up delays do not add up over the run.
        const int64_t catchUp = std::min(PacingLoop::kCatchUpUs, (due - m_WideCurrentStart) / 2);
        // A block started at 0 and due at 240000 but served at 400000 is late by more than half
        // its time, so the next one starts at 400000. Lateness within the limit starts it at
        // 240000.
        m_WideCurrentStart = now - due <= catchUp ? due : now;
    }
    ++m_first;
    // Must come before showNextBlock, which overwrites m_curWords with the count of the new block.
    m_totalWords += m_curWords;

    if (m_pDispImg) {
        if (!m_pDispImg->incrementImage()) {
            finish(now);
            return;
        }
        m_engine.displayChar(' ');
        show();
        m_timer.armAt(dueUs());
        return;
    }
    showNextBlock();
    if (m_curWords == 0)
        finish(now);
    reportPercent();
    // The percent is reported at the end too, but the timer must not be armed again, as finish()
    // has set the closing wake.
    if (m_finished)
        return;
    // The voice may already be past the new block or done, and then no more progress might come to
    // wake the run, so it wakes itself.
    if (!m_bStartSpeech)
        m_timer.armAt(dueUs());
    else if (voiceReachedBlockEnd() || m_speech->getSpeechDone())
        m_timer.armAt(clock().microseconds());
}
