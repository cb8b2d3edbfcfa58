#pragma once
#include <thread>

namespace platform {

// Reads the system's font configuration in a thread of its own while start-up
// does its other work. Reading it (some fifty files) takes longer than
// everything else on the way to the logon panel, whose text cannot be laid
// out before it; the font library keeps what one thread read for all.
// Joined when the fonts are wanted, or when it goes.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup() { join(); }
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // Waits until the configuration is read.
    void join();

private:
    std::thread m_thread;
};

} // namespace platform
