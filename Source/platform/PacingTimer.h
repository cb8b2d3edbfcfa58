#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Clock;
class FakeClock;

// A single-shot timer armed for a moment on a Clock's microsecond timeline.
// The pacing loop computes when the block on screen is due and sleeps until
// then instead of polling. Main thread only; the handler runs from the event
// loop (the real timer) or from the test driving the fake.
class PacingTimer {
public:
    using Handler = std::function<void()>;

    // A moment at least kEarlyMinimumUs away is woken for about kEarlyUs
    // before it too, when an early handler is set. Only far moments: a
    // thread woken from a long sleep is late by more, and there the second
    // wake costs little; a wake each for near moments, which come many times
    // a second, would cost as much again as all the rest of the work.
    static constexpr int64_t kEarlyUs = 1000;
    static constexpr int64_t kEarlyMinimumUs = 50000;

    virtual ~PacingTimer() = default;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Work that makes the moment's own work quicker (bringing what it will
    // draw into the cache). The thread then sleeps the last stretch, and a
    // thread that is already awake wakes far more precisely than one from
    // a long sleep.
    void setEarlyHandler(Handler handler) { m_earlyHandler = std::move(handler); }
    // Fires once, at or after dueUs; arming again moves the moment. A moment
    // already past fires as soon as the event loop runs.
    virtual void armAt(int64_t dueUs) = 0;
    virtual void cancel() = 0;
    virtual bool isArmed() const = 0;
    virtual int64_t dueUs() const = 0;

    // The real timer (a timerfd on the event loop, microsecond resolution),
    // reading clock (Clock::instance() when null) for "now".
    static std::unique_ptr<PacingTimer> createPrecise(Clock* clock = nullptr);

protected:
    void fire()
    {
        if (m_handler)
            m_handler();
    }
    bool hasEarlyHandler() const { return static_cast<bool>(m_earlyHandler); }
    void fireEarly()
    {
        if (m_earlyHandler)
            m_earlyHandler();
    }

private:
    Handler m_handler;
    Handler m_earlyHandler;
};

// Fires when the test says so, moving a FakeClock to each armed moment first,
// so timings can be asserted exactly.
class FakePacingTimer final : public PacingTimer {
public:
    explicit FakePacingTimer(FakeClock& clock) : m_clock(clock) {}

    void armAt(int64_t dueUs) override;
    void cancel() override { m_armed = false; }
    bool isArmed() const override { return m_armed; }
    int64_t dueUs() const override { return m_due; }

    // Moves the clock to the armed moment (never backwards) and fires, after
    // the early handler where the real timer would run it; NO when nothing
    // is armed.
    bool fireNext();
    // Fires every arming that falls at or before untilUs, in order, then
    // leaves the clock at untilUs. Returns how many times it fired.
    int runUntil(int64_t untilUs);
    int advanceMs(int64_t ms);
    // How often the timer was armed since it was made.
    int armCount() const { return m_armCount; }

private:
    FakeClock& m_clock;
    bool m_armed = false;
    bool m_early = false;
    int64_t m_due = 0;
    int m_armCount = 0;
};

} // namespace platform
