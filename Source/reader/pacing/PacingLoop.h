#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "reader/layout/BurstCounts.h"

class ReadingEngine;
struct OptionsRec;

namespace platform {
class Clock;
class PacingTimer;
} // namespace platform

// What the pacing loop needs of the synthesizer while speech sets the pace.
class PacingSpeech {
public:
    virtual ~PacingSpeech() = default;
    virtual void setSpeed(int step) = 0;
    virtual void setSpeechDone(bool done) = 0;
    virtual void startSpeakingWithBufferAndLength(const unsigned char* buffer, size_t length) = 0;
    virtual void stopSpeaking() = 0;
    // Offset in the spoken text of the last word heard.
    virtual uint32_t getBufferPos() = 0;
    virtual void resetBufferPos() = 0;
    virtual bool getSpeechDone() = 0;
    // Called (on the main thread) whenever a word came due or speech ended.
    virtual void setProgressHandler(std::function<void()> handler) = 0;
};

// The main window's reading runs, without any widget: the paced run that shows
// block after block at the target speed, bursts that stop after a chosen
// amount, manual stepping with the clock running, the speech-paced run, the
// reading-time clock and the statistics of a finished run; and the moves
// through the text that share the run's state (by block, by word, to a
// percentage, back to where the last run started).
//
// The loop does not poll. After every change it works out the next moment
// anything can happen (the block on screen is due, the next second of reading
// time, the end of the pause before a repeated burst) and arms its single-shot
// timer for it; while speech sets the pace the synthesizer's progress wakes it.
// Each wake does what one tick of a polling loop would do at that moment.
//
// The blocks come from the reading engine; the options are the engine's
// (getOptions); statistics go to CurrentPrefs; everything the strips show is
// posted to the default notification center.
class PacingLoop {
public:
    // Stands for the blocks of a burst: every count summed over the burst.
    struct BurstTotals {
        int32_t words = 0;
        int32_t sentences = 0;
        int32_t flashes = 0;
        int32_t punctuations = 0;
        int32_t newlines = 0;
        int32_t displayLines = 0;
    };

    // The pause before a repeated burst, in ticks of 1/60 s.
    static constexpr int64_t kBurstPauseTicks = 20;
    // A block served late by at most half its own time, and by no more than
    // this, leaves the schedule as it was: the next block is due when it
    // would have been, so small wake-up delays do not add up over a run and
    // no block loses more than half its time. Served later than that (a
    // modal panel was up, the machine stalled), the next block's time starts
    // afresh.
    static constexpr int64_t kCatchUpUs = 50000;
    // While a modal panel is up the loop looks again this often.
    static constexpr int64_t kSuspendedRetryUs = 20000;

    // clock: nullptr reads Clock::instance() at each use. The timer's handler
    // is taken over by the loop.
    PacingLoop(ReadingEngine& engine, platform::PacingTimer& timer, platform::Clock* clock = nullptr);
    ~PacingLoop();
    PacingLoop(const PacingLoop&) = delete;
    PacingLoop& operator=(const PacingLoop&) = delete;

    // The synthesizer that paces runs while the preference "SpeakingOn" is on
    // (none: runs are timed). Not owned.
    void setSpeech(PacingSpeech* speech);
    // Called after the loop showed a block by itself, so the view can paint it now.
    void setShownHandler(std::function<void()> handler) { m_shown = std::move(handler); }
    // While the loop lays out a block it is about to hand to the shown
    // handler: the view need not schedule a paint of its own.
    bool showingBlock() const { return m_showingBlock; }
    // While it answers YES (a modal panel is up) the loop waits.
    void setSuspendedPredicate(std::function<bool()> suspended) { m_suspended = std::move(suspended); }

    // --- Runs ---------------------------------------------------------------------
    void controlTimingPlayingBursting(bool playing, bool bursting);
    bool playing() const { return m_playing; }
    bool bursting() const { return m_burstRunning; }
    bool stopPending() const { return m_stopPending; }
    bool manualMode() const { return m_bManualMode; }
    // Moving through the text is for an idle reader or one stepping by hand:
    // under a paced run (or a voice) the position belongs to the run.
    bool navigationAllowed() const { return !running() || m_bManualMode; }
    void receiveStartPlaying();
    void receiveStopPlaying();
    // One wake of the loop: reading time, the next block when it is due, the
    // statistics once the last block of a stopped run has had its time.
    void myTimer();
    // Whether the block on screen has had its time (and, when it has, charges it).
    bool displayWord();
    // Shows the next block (reset: placed anew); stops the run at the end of
    // the text and when a burst has reached its amount.
    void getNextWords(bool reset);
    void setPercent(int32_t percent);
    void calculateEstTime();
    void updateTargetSpeed();

    // --- Reading time and the user --------------------------------------------------
    void initForUser();
    // Stores the reading time into the preferences that are loaded.
    void cleanup();
    void updateReadtime(int64_t seconds);
    int64_t readtime() const { return m_readtime; }
    void startTooltips();
    void stopTooltips();

    // --- Moving through the text ------------------------------------------------------
    // Before a new text replaces the old one: the run and the voice stop.
    void stopForNewText();
    // After the engine took a new text: its word count, the position, the percent.
    void textLoaded(int32_t wordCount, int32_t position);
    void getNextWord(bool forwardFirst);
    // The block before the one on screen; nothing on the first block.
    void getLastWords();
    void wordForward();
    void wordBack();
    void pageForward();
    void pageBack();
    void receiveManualBack();
    void receiveManualForward();
    void receiveManualStartTimer();
    void receiveManualStopTimer();
    void receiveBurstRepeat();
    void receiveBurstForward();
    void updateReadPosition(int32_t percent);
    void receivedFinishedSliding();
    void updateMargin();
    // Shows the text from position (a bookmark) and reports the percent.
    void applyPosition(int32_t position);

    // --- State, for the window and the tests ----------------------------------------------
    int32_t curWords() const { return m_curWords; }
    int64_t totalWords() const { return m_totalWords; }
    int32_t msDelay() const { return m_msDelay; }
    int32_t chars() const { return m_chars; }
    int32_t currentBurst() const { return m_currentBurst; }
    const BurstTotals& burstTotals() const { return m_ber; }
    int32_t wordsUsed() const { return m_wordsUsed; }
    int32_t fixedCount() const { return m_fixedCount; }
    int32_t startPosition() const { return m_startPosition; }
    int32_t wordCount() const { return m_nWordCount; }
    bool broadcast() const { return m_bBroadcast; }
    bool timerRunning() const { return m_timerActive; }
    // When the timed part of the last run began (its first block was shown).
    int64_t runStartUs() const { return m_WideTotalStart; }
    // The moment the block on screen is due in a timed run.
    int64_t blockDueUs();
    // The milliseconds a block of these counts stands at these options (no delay).
    static int64_t intervalMs(const OptionsRec& options, int32_t wordsUsed, int32_t chars);

private:
    platform::Clock& clock() const;
    bool speechPaces() const;
    // The word heard lies at or past the end of the block on screen.
    bool voiceReachedBlockEnd();
    // Speaks from the block on screen to the end of the text.
    void startVoice();
    bool running() const { return m_playing || m_burstRunning; }
    void startRun(bool playing, bool bursting);
    void stopRun();
    void turnOnTimer();
    void turnOffTimer();
    void schedule();
    // When the block on screen (or the run's last block) can be served; INT64_MAX: not before the voice says so.
    int64_t dueMomentUs();
    void showBlock();
    void takeStatistics(int64_t nowUs);
    void showAfterStepBack(bool highlighted);
    void endOfDocument();
    int32_t chargedWords(const OptionsRec& options) const;

    ReadingEngine& m_engine;
    platform::PacingTimer& m_timer;
    platform::Clock* m_clock;
    PacingSpeech* m_speech = nullptr;
    std::function<void()> m_shown;
    std::function<bool()> m_suspended;

    int32_t m_curWords = 0;
    int64_t m_totalWords = 0;
    int32_t m_msDelay = 0;
    int32_t m_chars = 0;
    int32_t m_currentBurst = 0;
    BurstTotals m_ber;
    int64_t m_readtime = 0;
    bool m_playing = false;
    bool m_stopPending = false;
    bool m_bTimerOn = false;
    int64_t m_nStartTick = 0;
    bool m_bManualMode = false;
    bool m_bTimeFirstDisplay = false;
    int32_t m_wordsUsed = 0;
    int32_t m_fixedCount = 0;
    int64_t m_WideCurrentStart = 0;
    int64_t m_WideTotalStart = 0;
    bool m_burstRunning = false;
    int32_t m_startPosition = 0;
    int32_t m_nWordCount = 0;
    int32_t m_nBufOffset = 0;
    bool m_bBroadcast = true;
    int32_t m_lastPercent = -1;

    bool m_timerActive = false; // the run's timer exists
    bool m_runSpoken = false;   // the run started the voice
    // The voice paces this run (or its pending stop): decided when the run
    // starts, so switching speech on or off mid-run cannot mix the two rules.
    bool m_pacedBySpeech = false;
    bool m_voiceHeld = false; // the voice was stopped while a modal panel held the run
    bool m_showingBlock = false;
    int64_t m_pauseUntilUs = 0; // the pause before a repeated burst ends then
};
