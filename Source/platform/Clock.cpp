/*
 * Reads the standard clocks behind the shared Clock interface, which serves the static system
 * clock unless a replacement is installed.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {
class SystemClock : public Clock {
public:
    int64_t microseconds() override
    {
        using namespace std::chrono;
        // Counted from steady_clock's arbitrary start, so only differences between readings mean
        // anything.
        return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleepMicroseconds(int64_t us) override
    {
        if (us > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
    double absoluteTime() override
    {
        using namespace std::chrono;
        auto us = duration_cast<std::chrono::microseconds>(system_clock::now().time_since_epoch()).count();
        // Unix time 978307201.5 gives 1.5; a time before the offset comes out negative.
        return double(us) / 1e6 - double(kAbsoluteTimeEpochOffset);
    }
};
SystemClock g_system;
Clock* g_clock = nullptr;
} // namespace

Clock& Clock::instance() { return g_clock ? *g_clock : g_system; }
void Clock::setInstance(Clock* clock) { g_clock = clock; }

} // namespace platform
