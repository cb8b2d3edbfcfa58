// Pacing accuracy and cost of the main window with real timers, headless.
//
// Plays prose one word per block (delays off) at each speed for about the
// same time (a minute by default) in a shown main window on the offscreen
// platform. A block's onset is the moment the reading view has put it on
// screen (painted it, or copied it into the window's backing store and
// flushed that). The ideal schedule starts when the run's first block was laid out
// and adds one interval (60000 / wpm ms) per block. For each speed it prints
// the achieved words per minute over the onsets, the onset error against the
// ideal schedule (p50, p99, max in ms) and the CPU time of the window's
// thread per second of playing.
//
// The text was played through once before, fast, as when a text is read
// again (its words' pictures are made); one more run at the last speed plays
// a text never shown before.
//
// Beside each run, at the same time, a bare precise-timer loop in a thread of
// its own sleeps on a timerfd until each moment of the same schedule (offset
// by half an interval, so the two never wake together), does nothing, and
// notes how late it woke: the floor of what the machine gives at that
// moment, printed as "floor wpm=... p99_ms=... max_ms=...".
//
//   bench_pacing [seconds [wpm...]]    (default: 60 s at 300, 600, 1000, 2000, 3000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "foundation/options/CurrentOptions.h"
#include "reader/app/LeafWindow.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "foundation/options/StandardOptions.h"

namespace {

// Runs the event loop for ms milliseconds.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Times the calling thread gave up the processor to wait (it woke as often).
long waits()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// CPU time of the calling thread.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * double(v.size())) - 1));
    return v[i];
}

// The bare precise-timer loop: a blocking timerfd, armed for each moment.
class FloorLoop {
public:
    void start(double intervalUs)
    {
        m_errors.clear();
        m_stop = false;
        m_thread = std::thread([this, intervalUs] { run(intervalUs); });
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double p50() const { return percentile(m_errors, 0.50); }
    double p99() const { return percentile(m_errors, 0.99); }
    double max() const { return m_errors.empty() ? 0 : *std::max_element(m_errors.begin(), m_errors.end()); }
    double cpuPct() const { return m_cpuPct; }

private:
    void run(double intervalUs)
    {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
        if (fd < 0)
            return;
        const double cpu0 = cpuSeconds();
        const int64_t origin = nowUs() + static_cast<int64_t>(intervalUs / 2);
        for (int64_t k = 0; !m_stop; ++k) {
            const int64_t due = origin + static_cast<int64_t>(double(k) * intervalUs);
            itimerspec at{};
            at.it_value.tv_sec = due / 1000000;
            at.it_value.tv_nsec = (due % 1000000) * 1000;
            timerfd_settime(fd, TFD_TIMER_ABSTIME, &at, nullptr);
            uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) != sizeof expirations)
                break;
            m_errors.push_back(double(nowUs() - due) / 1000.0);
        }
        ::close(fd);
        const double seconds = double(nowUs() - origin) / 1e6;
        m_cpuPct = seconds > 0 ? 100.0 * (cpuSeconds() - cpu0) / seconds : 0;
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::vector<double> m_errors;
    double m_cpuPct = 0;
};

// Prose-like text: words drawn from a vocabulary of 800 with Zipf's law
// frequencies (as in real text, short common words repeat), 2 to 9 letters,
// now and then a sentence end.
std::string prose(int words, unsigned seed = 7)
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

// Notes when a new block is on screen: the view says so once it has
// painted it or copied it to the screen.
class OnsetRecorder : public QObject {
public:
    explicit OnsetRecorder(MainViewExpert* view) : m_view(view)
    {
        QObject::connect(view, &MainView::shownOnScreen, this, [this] { shown(); });
    }
    std::vector<int64_t> onsets;
    int paints = 0;

    void arm()
    {
        onsets.clear();
        m_lastStart = m_view->engine().getStart();
        recording = true;
    }
    bool recording = false;

private:
    void shown()
    {
        const int64_t at = nowUs();
        ++paints;
        const int32_t start = m_view->engine().getStart();
        if (recording && start != m_lastStart) {
            m_lastStart = start;
            onsets.push_back(at);
        }
    }

    MainViewExpert* m_view;
    int32_t m_lastStart = -1;
};

struct Result {
    int wpm;
    double achieved;
    double p50, p99, max;
    double cpuPct;
    size_t blocks;
    double wakesPerBlock;
    double floorP50, floorP99, floorMax, floorCpuPct;
};

Result play(LeafWindow& window, OnsetRecorder& recorder, const std::string& text, int wpm)
{
    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    options.speed = wpm;
    options.unit = 0;
    options.displayMode.mode = 0;
    options.displayMode.modeOpt = 0;
    options.displayMode.modeOptNum = 1;
    options.delay = DelayRec{};
    CurrentOptions::instance().setOptions(&options);
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");

    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    window.loadTextBufferAndSizeFromFileAtPosition(buffer, static_cast<int32_t>(text.size()), QString(), 0);
    wait(200); // let the load's paint and any expose settle

    FloorLoop floor;
    floor.start(60e6 / wpm);
    recorder.arm();
    const double cpu0 = cpuSeconds();
    const long waits0 = waits();
    const int64_t wall0 = nowUs();
    platform::NotificationCenter::instance().post("StartPlayingNotification");
    while (window.playing() || window.stopPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int64_t wall1 = nowUs();
    const double cpu1 = cpuSeconds();
    const long waits1 = waits();
    recorder.recording = false;
    floor.stop();

    Result r{};
    r.wpm = wpm;
    r.blocks = recorder.onsets.size();
    r.wakesPerBlock = r.blocks ? double(waits1 - waits0) / double(r.blocks) : 0;
    const double intervalUs = 60e6 / wpm;
    // The schedule starts when the loop laid out the run's first block.
    const int64_t origin = window.pacing().runStartUs();
    std::vector<double> errors;
    for (size_t k = 0; k < recorder.onsets.size(); ++k)
        errors.push_back((double(recorder.onsets[k] - origin) - double(k) * intervalUs) / 1000.0);
    // The pace the onsets keep: the slope of a straight line fitted to them,
    // so that the jitter of the first and the last does not count.
    const size_t n = recorder.onsets.size();
    if (n > 1) {
        double mk = 0, mt = 0;
        for (size_t k = 0; k < n; ++k) {
            mk += double(k);
            mt += double(recorder.onsets[k] - origin);
        }
        mk /= double(n);
        mt /= double(n);
        double skt = 0, skk = 0;
        for (size_t k = 0; k < n; ++k) {
            skt += (double(k) - mk) * (double(recorder.onsets[k] - origin) - mt);
            skk += (double(k) - mk) * (double(k) - mk);
        }
        r.achieved = skt > 0 ? 60e6 / (skt / skk) : 0;
    }
    r.p50 = percentile(errors, 0.50);
    r.p99 = percentile(errors, 0.99);
    r.max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    r.cpuPct = 100.0 * (cpu1 - cpu0) / (double(wall1 - wall0) / 1e6);
    r.floorP50 = floor.p50();
    r.floorP99 = floor.p99();
    r.floorMax = floor.max();
    r.floorCpuPct = floor.cpuPct();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;

    QTemporaryDir data;
    platform::AppPaths::setDataDir(QDir(data.path()).canonicalPath().toStdString() + "/");

    LeafWindow window;
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && shown.elapsed() < 5000)
        wait(10);
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        std::fprintf(stderr, "the window was not exposed: nothing is painted\n");
    OnsetRecorder recorder(window.mainView());

    std::vector<int> speeds;
    for (int i = 2; i < argc; ++i)
        speeds.push_back(std::max(1, std::atoi(argv[i])));
    if (speeds.empty())
        speeds = {300, 600, 1000, 2000, 3000};
    // One text for all: each run reads the first words of it, about seconds long.
    auto wordsAt = [&](int wpm) { return std::max(20, static_cast<int>(wpm * seconds / 60.0)); };
    int most = 0;
    for (int wpm : speeds)
        most = std::max(most, wordsAt(wpm));
    const std::string text = prose(most);
    auto firstWords = [&](int n) {
        size_t at = 0;
        for (int i = 0; i < n && at != std::string::npos; ++i)
            at = text.find(' ', at + 1);
        return text.substr(0, at);
    };
    // As when a text is read again: its words were shown before, their
    // pictures are made. The text played through once, fast, unmeasured.
    play(window, recorder, text, 60000);
    std::vector<Result> results;
    auto report = [&](const char* what, const Result& r) {
        std::printf("# %s%d wpm: %zu blocks on screen (%d times in all), %.2f wakes a block, line pictures %.1f MB; "
                    "floor p50_ms=%.3f cpu_pct=%.3f\n",
                    what, r.wpm, r.blocks, recorder.paints, r.wakesPerBlock,
                    double(window.mainView()->pictureBytes()) / (1 << 20), r.floorP50, r.floorCpuPct);
        std::fflush(stdout);
    };
    for (int wpm : speeds) {
        results.push_back(play(window, recorder, firstWords(wordsAt(wpm)), wpm));
        report("", results.back());
    }
    // A text never shown before, at the last speed: every word the first
    // time costs its widths, its shape and its picture.
    const int fastest = speeds.back();
    const std::string fresh = prose(wordsAt(fastest), 11);
    const Result first = play(window, recorder, fresh, fastest);
    report("a new text at ", first);
    std::printf("# onset: the reading view has put the block on screen (offscreen platform, window shown); "
                "floor: a bare timerfd loop beside it\n");
    for (const Result& r : results) {
        std::printf("pacing wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f\n", r.wpm,
                    r.achieved, r.p50, r.p99, r.max, r.cpuPct);
        std::printf("floor wpm=%d p99_ms=%.3f max_ms=%.3f\n", r.wpm, r.floorP99, r.floorMax);
    }
    std::printf("# a new text: pacing wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f; "
                "floor p99_ms=%.3f max_ms=%.3f\n",
                first.wpm, first.achieved, first.p50, first.p99, first.max, first.cpuPct, first.floorP99,
                first.floorMax);
    return 0;
}
