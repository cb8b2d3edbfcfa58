#pragma once
#include <cstdint>
#include <functional>

class DispImg;
class PacingSpeech;
class ReadingEngine;

namespace platform {
class Clock;
class PacingTimer;
} // namespace platform

// The run of the screen test window, with no widget: a countdown from 4 to
// 0 a second a step, then the text block by block at exactly the speed of
// the engine's options (no delays: a block is due by its words or letters
// alone), or the pictures of an image drill each for its own time, and at
// the end the words per minute achieved.
//
// It paces as the main window's loop does: it works out when the next thing
// is due and arms the precise timer for that moment; a block served a little
// late leaves the schedule as it was (PacingLoop::kCatchUpUs). While speech
// sets the pace the synthesizer's progress wakes it instead.
class ScreenTestRun {
public:
    static constexpr int32_t kCountBegin = 5;
    // Ticks (sixtieths of a second) between countdown steps.
    static constexpr int64_t kCountdownStepTicks = 60;
    // The "0" stays this long, so that it reaches the screen before the text.
    static constexpr int64_t kZeroTicks = 1;
    // The last block stays this long before the window closes.
    static constexpr int64_t kEndTicks = 30;

    // clock: nullptr reads Clock::instance() at each use. The timer's handler
    // is taken over by the run.
    ScreenTestRun(ReadingEngine& engine, platform::PacingTimer& timer, platform::Clock* clock = nullptr);
    ~ScreenTestRun();
    ScreenTestRun(const ScreenTestRun&) = delete;
    ScreenTestRun& operator=(const ScreenTestRun&) = delete;

    // Called after the engine changed what the view shows: paint it now.
    void setShownHandler(std::function<void()> handler) { m_shown = std::move(handler); }
    // The percent through the text changed.
    void setPercentHandler(std::function<void(int32_t)> handler) { m_percentChanged = std::move(handler); }
    // The run reached its end and its last block had its time: close the window.
    void setFinishedHandler(std::function<void()> handler) { m_finishedHandler = std::move(handler); }
    // While it lays out and shows a block itself (the view need not schedule a paint).
    bool showingBlock() const { return m_showing; }

    // The synthesizer that paces a spoken run. Not owned.
    void setSpeech(PacingSpeech* speech);
    // The pictures of an image drill (nullptr: text). Not owned.
    void setGraphicsList(DispImg* list) { m_pDispImg = list; }
    bool graphics() const { return m_pDispImg != nullptr; }
    // Speech sets the pace of the next run (a voice option set).
    void setSpeaking(bool speaking) { m_bSpeaking = speaking; }
    bool speaking() const { return m_bSpeaking; }

    // Ready for a new test: stopped, no speed, text, on the clock.
    void initialize();
    // Starts the countdown; the first step is shown at once.
    void run();
    // Stops the run and its voice; the speed stays 0 unless the end was reached.
    void stop();
    // One wake: the countdown step, the first block, the next block when the
    // one on screen is due, or the end.
    void myTimer();

    bool active() const { return m_bTimerOn; }
    // The end was reached (the window closes at the next wake).
    bool finishing() const { return m_finished; }
    int32_t getWPM() const { return m_wpm; }
    int32_t countDown() const { return m_countDown; }
    bool started() const { return m_started; }
    int64_t totalWords() const { return m_totalWords; }
    int32_t blocksDue() const { return m_first; }
    // When the first block was shown (the schedule's origin).
    int64_t runStartUs() const { return m_WideTotalStart; }
    // The moment the block or picture on screen is due; INT64_MAX while the voice decides.
    int64_t dueUs() const;

    // wpm of words over ms milliseconds, in 64 bits; a run of under a
    // millisecond counts as one millisecond.
    static int32_t wordsPerMinute(int64_t words, int64_t ms);

private:
    platform::Clock& clock() const;
    void show();
    void showNextBlock();
    void countdownStep(bool first);
    void startRunning();
    void finish(int64_t now);
    void reportPercent();
    bool voiceReachedBlockEnd() const;
    void stopVoice();

    ReadingEngine& m_engine;
    platform::PacingTimer& m_timer;
    platform::Clock* m_clock;
    PacingSpeech* m_speech = nullptr;
    DispImg* m_pDispImg = nullptr;
    std::function<void()> m_shown;
    std::function<void(int32_t)> m_percentChanged;
    std::function<void()> m_finishedHandler;

    bool m_bTimerOn = false;
    bool m_finished = false;
    bool m_started = false;
    bool m_showing = false;
    bool m_bSpeaking = false;
    bool m_bStartSpeech = false;
    int32_t m_wpm = 0;
    int32_t m_countDown = kCountBegin;
    int64_t m_countdownStart = 0; // tick of the last countdown step
    int32_t m_curWords = 0;
    int32_t m_chars = 0;
    int32_t m_first = 0;
    int64_t m_WideCurrentStart = 0;
    int64_t m_WideTotalStart = 0;
    int64_t m_totalWords = 0;
    int32_t m_percent = -1;
    int32_t m_nBufOffset = 0;
};
