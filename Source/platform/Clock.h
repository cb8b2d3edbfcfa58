#pragma once
#include <cstdint>

namespace platform {

// Microsecond clock and sixtieth-of-a-second ticks. Tests install a fake.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t microseconds() = 0;            // monotonic
    virtual int64_t ticks() { return microseconds() * 60 / 1000000; }
    virtual void sleepMicroseconds(int64_t us) = 0;
    // Seconds since 1 January 2001 00:00 GMT (wall clock).
    virtual double absoluteTime() = 0;

    static Clock& instance();
    // Not owned; nullptr restores the system clock.
    static void setInstance(Clock* clock);
};

// Unix time of 1 January 2001 00:00 GMT.
constexpr int64_t kAbsoluteTimeEpochOffset = 978307200;

class FakeClock : public Clock {
public:
    int64_t now_us = 0;
    double wall = 0;
    int64_t microseconds() override { return now_us; }
    void sleepMicroseconds(int64_t us) override { now_us += us; }
    double absoluteTime() override { return wall; }
    void advanceMs(int64_t ms) { now_us += ms * 1000; }
};

} // namespace platform
