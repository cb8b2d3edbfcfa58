#include "reader/pacing/PacingLoop.h"

#include <algorithm>
#include <climits>

#include "platform/Clock.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/base/LeafAlert.h"
#include "platform/NotificationCenter.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/OptionsRec.h"
#include "platform/PacingTimer.h"
#include "reader/layout/ReadingEngine.h"
#include "platform/StringTables.h"

namespace {

constexpr int64_t kNever = INT64_MAX;
constexpr int64_t kReadTimeTicks = 60;

platform::NotificationCenter& center() { return platform::NotificationCenter::instance(); }

// The first microsecond at which the default tick count (1/60 s) reaches tick.
int64_t microsecondsAtTick(int64_t tick) { return (tick * 1000000 + 59) / 60; }

// The options file is not checked on load: a speed of 0 or below must not
// divide (a stored 0 is already replaced by the defaults).
int64_t divisorSpeed(const OptionsRec& options) { return std::max<int64_t>(options.speed, 1); }

void errorMessage(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)),
                                          0, 1);
}

} // namespace

PacingLoop::PacingLoop(ReadingEngine& engine, platform::PacingTimer& timer, platform::Clock* clock)
    : m_engine(engine), m_timer(timer), m_clock(clock)
{
    m_timer.setHandler([this] { myTimer(); });
}

PacingLoop::~PacingLoop()
{
    m_timer.cancel();
    m_timer.setHandler({});
    if (m_speech)
        m_speech->setProgressHandler({});
}

platform::Clock& PacingLoop::clock() const { return m_clock ? *m_clock : platform::Clock::instance(); }

void PacingLoop::setSpeech(PacingSpeech* speech)
{
    if (m_speech)
        m_speech->setProgressHandler({});
    m_speech = speech;
    if (m_speech)
        // A word or the end arrived: look at once, from the event loop (never
        // from inside a call into the synthesizer).
        m_speech->setProgressHandler([this] {
            if (m_timerActive)
                m_timer.armAt(clock().microseconds());
        });
}

bool PacingLoop::speechPaces() const { return m_speech && CurrentPrefs::instance().boolValue("SpeakingOn"); }

// ---------------------------------------------------------------- runs

void PacingLoop::controlTimingPlayingBursting(bool playing, bool bursting)
{
    if (playing || bursting) {
        // A start while a run is active changes nothing: Play during a burst
        // does not turn it into an endless play run.
        if (!running())
            startRun(playing, bursting);
    } else {
        stopRun();
    }
    schedule();
}

void PacingLoop::startRun(bool playing, bool bursting)
{
    center().postInteger("SetWordsPerMinuteNotification", -1);
    center().postInteger("SetLastTraditionalNotification", -1);
    m_startPosition = m_engine.getStart();
    m_fixedCount = 0;
    m_totalWords = 0;
    m_wordsUsed = 0;
    m_curWords = 0;
    m_WideCurrentStart = m_WideTotalStart = clock().microseconds();
    m_bTimerOn = true;
    turnOnTimer();
    m_nStartTick = clock().ticks();
    stopTooltips();
    // The statistics of a run whose last block had not had its time yet are
    // dropped: otherwise they would be taken in the middle of this run. Its
    // manual mode goes with them (a manual start sets it again afterwards).
    if (m_stopPending)
        m_bManualMode = false;
    m_stopPending = false;
    m_pauseUntilUs = 0;
    m_voiceHeld = false;
    m_pacedBySpeech = speechPaces();
    if (m_pacedBySpeech) {
        m_bTimeFirstDisplay = true;
        m_speech->setSpeed(m_engine.getOptions().speechSpeed);
        startVoice();
        m_runSpoken = true;
    }
    m_playing = playing;
    m_burstRunning = bursting;
}

void PacingLoop::startVoice()
{
    m_speech->setSpeechDone(false);
    m_speech->startSpeakingWithBufferAndLength(reinterpret_cast<const unsigned char*>(m_engine.startWords()),
                                               static_cast<size_t>(std::max(m_engine.startLen(), 0)));
    m_nBufOffset = m_engine.getStart();
    m_speech->resetBufferPos();
}

void PacingLoop::stopRun()
{
    if (!running()) {
        m_playing = m_burstRunning = false;
        return;
    }
    // Also when speech was switched off during the run: the voice stops with it.
    if (m_runSpoken || speechPaces())
        m_speech->stopSpeaking();
    m_runSpoken = false;
    m_voiceHeld = false;
    m_bTimerOn = false;
    m_stopPending = true;
    m_pauseUntilUs = 0;
    // A first block still to be handled belongs to this run only: left set,
    // the next timed run would charge its first block as a block of no words.
    m_bTimeFirstDisplay = false;
    startTooltips();
    m_playing = m_burstRunning = false;
    center().postFlag("ForcedStopPlayNotification", false);
}

void PacingLoop::receiveStartPlaying()
{
    if (m_engine.endOfText()) {
        endOfDocument();
        return;
    }
    controlTimingPlayingBursting(true, false);
}

void PacingLoop::receiveStopPlaying() { controlTimingPlayingBursting(false, false); }

void PacingLoop::endOfDocument()
{
    errorMessage("EndOfDocument");
    m_engine.resetData();
    getNextWords(true);
    center().postFlag("ForcedStopPlayNotification", false);
}

void PacingLoop::turnOnTimer() { m_timerActive = true; }

void PacingLoop::turnOffTimer()
{
    m_timerActive = false;
    m_timer.cancel();
}

void PacingLoop::myTimer()
{
    if (!m_timerActive)
        return;
    if (m_suspended && m_suspended()) {
        // The voice would talk on past the block on screen: it stops, and
        // starts again from that block when the panel is gone.
        if (running() && m_pacedBySpeech && !m_bManualMode && !m_voiceHeld) {
            m_speech->stopSpeaking();
            m_voiceHeld = true;
        }
        m_timer.armAt(clock().microseconds() + kSuspendedRetryUs);
        return;
    }
    if (m_voiceHeld) {
        m_voiceHeld = false;
        if (running())
            startVoice();
    }
    // 1. Reading time.
    if (m_bTimerOn && clock().ticks() - m_nStartTick >= kReadTimeTicks) {
        m_readtime += 1;
        center().postInteger("SetReadTimerNotification", m_readtime);
        m_nStartTick = clock().ticks();
    }
    // 2. The next block.
    if (running() && !m_bManualMode) {
        const int64_t now = clock().microseconds();
        if (m_burstRunning && m_bTimeFirstDisplay) {
            // The pause before the burst's blocks; the tick ends here.
            m_bTimeFirstDisplay = false;
            m_pauseUntilUs = now + (kBurstPauseTicks * 1000000 + 59) / 60;
            schedule();
            return;
        }
        if (now >= m_pauseUntilUs) {
            if (!m_bTimeFirstDisplay && m_curWords == 0) {
                // The run's first block: its time, and the run's, start now
                // (after any pause), not when the run was started.
                m_WideCurrentStart = m_WideTotalStart = now;
                showBlock();
            } else if (displayWord()) {
                // A voice that ended short of the block's end (it failed, or
                // had nothing to say) ends the run here rather than letting
                // the rest of the text race past.
                if (m_pacedBySpeech && !voiceReachedBlockEnd())
                    controlTimingPlayingBursting(false, false);
                else
                    showBlock();
            }
        }
    }
    // 3. The statistics, once the stopped run's last block has had its time.
    if (m_stopPending && displayWord())
        takeStatistics(clock().microseconds());
    schedule();
}

void PacingLoop::showBlock()
{
    m_showingBlock = true;
    getNextWords(false);
    m_showingBlock = false;
    m_bTimeFirstDisplay = false;
    if (m_shown)
        m_shown();
}

void PacingLoop::takeStatistics(int64_t nowUs)
{
    const int64_t elapsedMs = (nowUs - m_WideTotalStart) / 1000;
    if (m_totalWords > 0 && elapsedMs >= 1) {
        const uint64_t wpm = static_cast<uint64_t>(m_totalWords) * 60000u / static_cast<uint64_t>(elapsedMs);
        center().postInteger("SetWordsPerMinuteNotification", static_cast<int64_t>(wpm));
        center().postInteger("SetLastTraditionalNotification", static_cast<int64_t>(wpm));
        CurrentPrefs& prefs = CurrentPrefs::instance();
        prefs.setIntValueForKey(prefs.intValue("AveTotalWords") + m_totalWords, "AveTotalWords");
        prefs.setIntValueForKey(prefs.intValue("AveTotalTime") + elapsedMs, "AveTotalTime");
        center().post("SetAverageActualNotification");
    }
    m_stopPending = false;
    m_bManualMode = false;
    turnOffTimer();
}

int32_t PacingLoop::chargedWords(const OptionsRec& options) const
{
    if (!options.delay.bFixed || m_fixedCount == 0)
        return m_curWords;
    if (m_fixedCount <= 5)
        return ObjUtils::roundDivNomDenom(static_cast<int32_t>(std::min<int64_t>(m_totalWords, INT32_MAX)),
                                          m_fixedCount);
    return m_wordsUsed; // from the sixth block on the rate stays fixed
}

int64_t PacingLoop::intervalMs(const OptionsRec& options, int32_t wordsUsed, int32_t chars)
{
    int64_t needed = 0;
    switch (options.unit) {
    case 0:
        needed = int64_t(wordsUsed) * 60000;
        break;
    case 2:
        needed = int64_t(chars) * 60000;
        break;
    default: // 1 and the speech unit 3
        needed = int64_t(chars) * 1000;
        break;
    }
    return needed / divisorSpeed(options);
}

int64_t PacingLoop::blockDueUs()
{
    const OptionsRec& options = m_engine.getOptions();
    m_wordsUsed = chargedWords(options);
    // Due when floor(elapsed ms) - delay >= interval, i.e. at this moment.
    return m_WideCurrentStart + (intervalMs(options, m_wordsUsed, m_chars) + m_msDelay) * 1000;
}

bool PacingLoop::displayWord()
{
    if (m_bManualMode)
        return true;
    if (m_pacedBySpeech) {
        if (voiceReachedBlockEnd()) {
            m_totalWords += m_curWords;
            return true;
        }
        return m_speech->getSpeechDone();
    }
    const int64_t due = blockDueUs();
    const int64_t now = clock().microseconds();
    if (now < due)
        return false;
    const int64_t catchUp = std::min(kCatchUpUs, (due - m_WideCurrentStart) / 2);
    m_fixedCount += 1;
    m_totalWords += m_curWords;
    m_WideCurrentStart = now - due <= catchUp ? due : now;
    return true;
}

bool PacingLoop::voiceReachedBlockEnd()
{
    return int64_t(m_speech->getBufferPos()) + m_nBufOffset >= m_engine.current();
}

int64_t PacingLoop::dueMomentUs()
{
    const int64_t now = clock().microseconds();
    if (m_bManualMode)
        return now;
    if (m_pacedBySpeech)
        return voiceReachedBlockEnd() || m_speech->getSpeechDone() ? now : kNever;
    return blockDueUs();
}

void PacingLoop::schedule()
{
    if (!m_timerActive) {
        m_timer.cancel();
        return;
    }
    const int64_t now = clock().microseconds();
    int64_t next = kNever;
    if (m_bTimerOn) {
        const int64_t second = microsecondsAtTick(m_nStartTick + kReadTimeTicks);
        // A clock whose ticks run otherwise is looked at again shortly.
        next = second > now || clock().ticks() - m_nStartTick >= kReadTimeTicks ? second : now + 1000;
    }
    if (running() && !m_bManualMode) {
        if (m_burstRunning && m_bTimeFirstDisplay)
            next = now;
        else if (now < m_pauseUntilUs)
            next = std::min(next, m_pauseUntilUs);
        else if (!m_bTimeFirstDisplay && m_curWords == 0)
            next = now;
        else
            next = std::min(next, dueMomentUs());
    }
    if (m_stopPending)
        next = std::min(next, dueMomentUs());
    if (next == kNever)
        m_timer.cancel();
    else if (!m_timer.isArmed() || m_timer.dueUs() != std::max(next, now))
        m_timer.armAt(std::max(next, now));
}

void PacingLoop::getNextWords(bool reset)
{
    BurstCounts counts;
    m_curWords = m_engine.displayTextBurstDelayCountNumCharsResetLine(counts, m_msDelay, m_chars, reset);
    const OptionsRec& options = m_engine.getOptions();
    int32_t counter = 0;
    if (m_burstRunning && m_curWords > 0) {
        m_currentBurst += m_curWords;
        m_ber.words += counts.words;
        m_ber.sentences += counts.sentences;
        m_ber.flashes += counts.flashes;
        m_ber.punctuations += counts.punctuations;
        m_ber.newlines += counts.newlines;
        m_ber.displayLines += counts.displayLines;
    }
    if (m_burstRunning) {
        switch (options.burst.burstType) {
        case 0:
            counter = m_ber.sentences;
            break;
        case 1:
            counter = m_ber.words;
            break;
        case 2: {
            const int32_t opt = options.displayMode.modeOpt;
            counter = opt >= 7 && opt <= 9 ? m_ber.displayLines : m_ber.newlines;
            break;
        }
        case 3:
            counter = m_ber.punctuations;
            break;
        case 4:
            counter = m_ber.flashes;
            break;
        default:
            counter = 0;
            break;
        }
    }
    if (m_curWords == 0 || (m_burstRunning && counter >= options.burst.burstNum))
        controlTimingPlayingBursting(false, false);
    setPercent(m_engine.getPercent());
    // A block the loop shows is painted first; the wake that showed it arms
    // the timer afterwards.
    if (m_timerActive && !m_showingBlock)
        schedule();
}

void PacingLoop::setPercent(int32_t percent)
{
    calculateEstTime();
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (m_bBroadcast)
            center().postInteger("PercentUpdateViaPlayNotification", percent);
    }
}

void PacingLoop::calculateEstTime()
{
    if (m_nWordCount <= 0)
        return;
    const OptionsRec& options = m_engine.getOptions();
    const int64_t left = 100 - int64_t(m_engine.getPercent());
    // In words per minute whatever the unit: characters count five a word.
    const int64_t wpm = std::max(ObjUtils::speedConversionFromTo(options.speed, options.unit, 0), 1);
    const int64_t seconds = (left * m_nWordCount * 60 / wpm) / 100;
    center().postInteger("SetCompletionETANotification", seconds);
}

void PacingLoop::updateTargetSpeed()
{
    calculateEstTime();
    schedule();
}

// ---------------------------------------------------------------- reading time

void PacingLoop::initForUser()
{
    m_readtime = CurrentPrefs::instance().intValue("ReadTime");
    center().postInteger("SetWordsPerMinuteNotification", -1);
    center().postInteger("SetLastTraditionalNotification", -1);
    center().post("SetAverageActualNotification");
}

void PacingLoop::cleanup() { CurrentPrefs::instance().setIntValueForKey(m_readtime, "ReadTime"); }

void PacingLoop::updateReadtime(int64_t seconds) { m_readtime = seconds; }

void PacingLoop::startTooltips()
{
    if (CurrentPrefs::instance().boolValue("Tooltips"))
        center().postFlag("TurnOnToolTipsNotification", true);
}

void PacingLoop::stopTooltips()
{
    if (CurrentPrefs::instance().boolValue("Tooltips"))
        center().postFlag("TurnOnToolTipsNotification", false);
}

// ---------------------------------------------------------------- moving through the text

void PacingLoop::stopForNewText()
{
    // The run ends, and with it the voice, before the old text goes.
    controlTimingPlayingBursting(false, false);
}

void PacingLoop::textLoaded(int32_t wordCount, int32_t position)
{
    m_nWordCount = wordCount;
    m_engine.setPosition(position);
    // A repeated burst starts in this text, not at an offset of the last one.
    m_startPosition = m_engine.getStart();
    setPercent(m_engine.getPercent());
}

void PacingLoop::getNextWord(bool forwardFirst)
{
    if (forwardFirst)
        m_engine.forwardOneWord();
    getNextWords(forwardFirst);
}

void PacingLoop::showAfterStepBack(bool highlighted)
{
    const OptionsRec& options = m_engine.getOptions();
    const int32_t mode = options.displayMode.mode;
    if (highlighted)
        // The engine laid the block out already, with the page behind it.
        setPercent(m_engine.getPercent());
    else if ((mode != 3 && mode != 4) || options.displayMode.modeOpt == 6)
        getNextWords(true);
    else
        getNextWords(false);
}

void PacingLoop::getLastWords()
{
    bool highlighted = false;
    if (m_engine.backBlock(highlighted))
        showAfterStepBack(highlighted);
}

void PacingLoop::wordForward()
{
    if (!navigationAllowed())
        return;
    getNextWord(false);
    m_totalWords += m_curWords;
}

void PacingLoop::wordBack()
{
    if (navigationAllowed())
        getLastWords();
}

void PacingLoop::pageForward()
{
    if (navigationAllowed())
        getNextWords(false);
}

void PacingLoop::pageBack()
{
    if (navigationAllowed())
        getLastWords();
}

void PacingLoop::receiveManualBack()
{
    if (!m_bManualMode)
        controlTimingPlayingBursting(false, false);
    getLastWords();
}

void PacingLoop::receiveManualForward()
{
    if (!m_bManualMode)
        controlTimingPlayingBursting(false, false);
    getNextWord(false);
    m_totalWords += m_curWords;
}

void PacingLoop::receiveManualStartTimer()
{
    controlTimingPlayingBursting(false, false);
    if (m_engine.endOfText()) {
        // No run starts, so manual mode is not entered: Play must still play.
        endOfDocument();
        return;
    }
    controlTimingPlayingBursting(true, false);
    // After the start: a start drops the manual mode of a stop still pending.
    m_bManualMode = true;
    schedule();
}

void PacingLoop::receiveManualStopTimer()
{
    // Manual mode stays on until the statistics are taken, so the block on
    // screen is not charged a second time by the timed rule.
    const bool wasRunning = running();
    controlTimingPlayingBursting(false, false);
    if (!wasRunning && !m_stopPending)
        m_bManualMode = false;
}

void PacingLoop::receiveBurstRepeat()
{
    if (running())
        return;
    m_currentBurst = 0;
    m_ber = BurstTotals{};
    bool highlighted = false;
    if (m_engine.backToPosReset(m_startPosition, highlighted))
        showAfterStepBack(highlighted);
    m_bTimeFirstDisplay = true;
    controlTimingPlayingBursting(false, true);
}

void PacingLoop::receiveBurstForward()
{
    if (running())
        return;
    m_currentBurst = 0;
    m_ber = BurstTotals{};
    controlTimingPlayingBursting(false, true);
    getNextWord(false);
}

void PacingLoop::updateReadPosition(int32_t percent)
{
    if (!navigationAllowed())
        return;
    m_bBroadcast = false;
    m_engine.setPercent(percent);
    setPercent(percent);
    getNextWords(true);
    m_bBroadcast = true;
}

void PacingLoop::receivedFinishedSliding()
{
    center().postInteger("PercentUpdateViaPlayNotification", m_engine.getPercent());
}

void PacingLoop::updateMargin()
{
    m_engine.refreshDisplay();
    setPercent(m_engine.getPercent());
}

void PacingLoop::applyPosition(int32_t position)
{
    if (!navigationAllowed())
        return;
    m_engine.setPosition(position);
    setPercent(m_engine.getPercent());
}
