// Pacing accuracy of the main window with real timers, headless.
//
// Plays a 3,000-word text one word per block (delays off) at 300, 1000 and
// 3000 words per minute in a shown main window on the offscreen platform. A
// block's onset is the moment the reading view has finished painting it
// (measured from an event filter that runs the view's paint itself). The
// ideal schedule starts when the run's first block was laid out and adds one
// interval (60000 / wpm ms) per block. For each speed it prints the achieved
// words per minute over the onsets, the onset error against the ideal
// schedule (p50, p99, max in ms) and the CPU time of the process per second
// of playing (getrusage, user + system).
//
//   bench_pacing [words [wpm...]]     (default: 3000 words at 300, 1000, 3000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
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

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Prose-like text: words drawn from a vocabulary of 800 with Zipf's law
// frequencies (as in real text, short common words repeat), 2 to 9 letters,
// now and then a sentence end.
std::string prose(int words)
{
    std::mt19937 rng(7);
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

// Runs the view's paint itself, then notes when a new block is on screen.
class OnsetRecorder : public QObject {
public:
    OnsetRecorder(LeafWindow& window, MainViewExpert* view) : m_window(window), m_view(view) {}
    std::vector<int64_t> onsets;
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::Paint)
            return false;
        // The window watches the view's paints too.
        static_cast<QObject&>(m_window).eventFilter(watched, event);
        static_cast<QObject*>(m_view)->event(event);
        const int64_t at = nowUs();
        ++paints;
        const int32_t start = m_view->engine().getStart();
        if (recording && start != m_lastStart) {
            m_lastStart = start;
            onsets.push_back(at);
        }
        return true;
    }
    void arm()
    {
        onsets.clear();
        m_lastStart = m_view->engine().getStart();
        recording = true;
    }
    bool recording = false;

private:
    LeafWindow& m_window;
    MainViewExpert* m_view;
    int32_t m_lastStart = -1;
};

struct Result {
    int wpm;
    double achieved;
    double p50, p99, max;
    double cpuPct;
    size_t blocks;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * double(v.size())) - 1));
    return v[i];
}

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

    recorder.arm();
    const double cpu0 = cpuSeconds();
    const int64_t wall0 = nowUs();
    platform::NotificationCenter::instance().post("StartPlayingNotification");
    while (window.playing() || window.stopPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int64_t wall1 = nowUs();
    const double cpu1 = cpuSeconds();
    recorder.recording = false;

    Result r{};
    r.wpm = wpm;
    r.blocks = recorder.onsets.size();
    const double intervalUs = 60e6 / wpm;
    // The schedule starts when the loop laid out the run's first block.
    const int64_t origin = window.pacing().runStartUs();
    std::vector<double> errors;
    for (size_t k = 0; k < recorder.onsets.size(); ++k)
        errors.push_back((double(recorder.onsets[k] - origin) - double(k) * intervalUs) / 1000.0);
    if (recorder.onsets.size() > 1) {
        const double span = double(recorder.onsets.back() - recorder.onsets.front());
        r.achieved = double(recorder.onsets.size() - 1) * 60e6 / span;
    }
    r.p50 = percentile(errors, 0.50);
    r.p99 = percentile(errors, 0.99);
    r.max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    r.cpuPct = 100.0 * (cpu1 - cpu0) / (double(wall1 - wall0) / 1e6);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int words = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;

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
    OnsetRecorder recorder(window, window.mainView());
    window.mainView()->installEventFilter(&recorder);

    const std::string text = prose(words);
    std::vector<Result> results;
    std::vector<int> speeds;
    for (int i = 2; i < argc; ++i)
        speeds.push_back(std::max(1, std::atoi(argv[i])));
    if (speeds.empty())
        speeds = {300, 1000, 3000};
    for (int wpm : speeds) {
        results.push_back(play(window, recorder, text, wpm));
        const Result& r = results.back();
        std::printf("# %d wpm: %zu blocks painted (%d paints in all), line pictures %.1f MB\n", wpm, r.blocks,
                    recorder.paints, double(window.mainView()->pictureBytes()) / (1 << 20));
        std::fflush(stdout);
    }
    std::printf("# onset: the reading view has painted the block (offscreen platform, window shown)\n");
    for (const Result& r : results)
        std::printf("pacing wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f\n", r.wpm,
                    r.achieved, r.p50, r.p99, r.max, r.cpuPct);
    return 0;
}
