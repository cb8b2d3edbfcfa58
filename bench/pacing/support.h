// What the pacing benchmarks share: the clock, the CPU time, the text played
// and the figures of a run.
#pragma once
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/options/OptionsRec.h"
#include "foundation/options/StandardOptions.h"

namespace pacingbench {

// Runs the event loop for ms milliseconds.
inline void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The calling thread's CPU time alone.
inline double threadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Prose-like text: words drawn from a vocabulary of 800 with Zipf's law
// frequencies (as in real text, short common words repeat), 2 to 9 letters,
// now and then a sentence end.
inline std::string prose(int words, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    const std::string letters = "etaoinshrdlucmfwypvbgkjqxz";
    std::vector<std::string> vocabulary;
    std::vector<double> weights;
    for (int i = 0; i < 800; ++i) {
        std::string w;
        const int length = 2 + std::min(7, i / 40 + static_cast<int>(rng() % 3));
        for (int k = 0; k < length; ++k)
            w += letters[rng() % letters.size()];
        vocabulary.push_back(w);
        weights.push_back(1.0 / (i + 1));
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += ' ';
        text += vocabulary[static_cast<size_t>(pick(rng))];
        if (rng() % 12 == 0)
            text += '.';
    }
    return text;
}

// The options both windows play with: one word a block at wpm, no delays.
inline OptionsRec oneWordBlocks(int wpm)
{
    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    options.speed = wpm;
    options.unit = 0;
    options.displayMode.mode = 0;
    options.displayMode.modeOpt = 0;
    options.displayMode.modeOptNum = 1;
    options.delay = DelayRec{};
    return options;
}

struct Result {
    int wpm = 0;
    double achieved = 0;
    double p50 = 0, p99 = 0, max = 0;
    double cpuPct = 0;
    size_t blocks = 0;
};

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * double(v.size())) - 1));
    return v[i];
}

// The figures of a run: onsets against the ideal schedule from origin, one
// interval apart; CPU time over the wall time of the run.
inline Result summarize(int wpm, const std::vector<int64_t>& onsets, int64_t origin, double cpuSeconds,
                        int64_t wallUs)
{
    Result r;
    r.wpm = wpm;
    r.blocks = onsets.size();
    const double intervalUs = 60e6 / wpm;
    std::vector<double> errors;
    for (size_t k = 0; k < onsets.size(); ++k)
        errors.push_back((double(onsets[k] - origin) - double(k) * intervalUs) / 1000.0);
    // The pace the onsets keep: the slope of a straight line fitted to them,
    // so that the jitter of the first and the last does not count.
    const size_t n = onsets.size();
    if (n > 1) {
        double mk = 0, mt = 0;
        for (size_t k = 0; k < n; ++k) {
            mk += double(k);
            mt += double(onsets[k] - origin);
        }
        mk /= double(n);
        mt /= double(n);
        double skt = 0, skk = 0;
        for (size_t k = 0; k < n; ++k) {
            skt += (double(k) - mk) * (double(onsets[k] - origin) - mt);
            skk += (double(k) - mk) * (double(k) - mk);
        }
        r.achieved = skt > 0 ? 60e6 / (skt / skk) : 0;
    }
    r.p50 = percentile(errors, 0.50);
    r.p99 = percentile(errors, 0.99);
    r.max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    r.cpuPct = wallUs > 0 ? 100.0 * cpuSeconds / (double(wallUs) / 1e6) : 0;
    return r;
}

// The bare precise-timer loop, in a thread of its own so it meets the
// machine at the same moments as the window it stands beside: the program's
// precise timer armed one interval after another (half an interval out of
// step with the blocks, so the two never ask for the same instant), each
// wake's lateness noted, and the thread's own CPU time. It ends after wakes
// wakes, or at the next wake after stop().
class FloorThread : public QThread {
public:
    FloorThread(int wpm, size_t wakes, int64_t origin) : m_wpm(wpm), m_wakes(wakes), m_origin(origin) {}
    void stop() { m_stop = true; }
    Result result;

protected:
    void run() override;

private:
    int m_wpm;
    size_t m_wakes;
    int64_t m_origin;
    std::atomic<bool> m_stop{false};
};

// The screen test window playing text at wpm (one word a block, delays off),
// onsets when its reading view has put a block on screen; CPU of the main thread.
Result playScreenTest(const std::string& text, int wpm);
// The same with a bare precise-timer loop at the same interval in a thread
// beside it for the whole run (countdown included): how late the timer alone
// woke on this machine in those very minutes.
struct ScreenAndFloor {
    Result screen;
    Result floor;
};
ScreenAndFloor playScreenTestBesideFloor(const std::string& text, int wpm, size_t words);

} // namespace pacingbench
