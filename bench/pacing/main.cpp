// Pacing accuracy of the main window and of the screen test window with
// real timers, headless.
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
// Then it plays the same text in the screen test window (after its countdown,
// which the figures leave out; the schedule starts when the first block was
// shown; CPU time of the main thread). Beside each of these runs, in a thread
// of its own, a bare precise-timer loop wakes at the same interval, half an
// interval out of step: the "floor" line says how late the timer alone woke
// on the machine in those same minutes, to judge a maximum against.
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
#include "support.h"
#include "foundation/options/StandardOptions.h"

namespace {

using namespace pacingbench;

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

Result play(LeafWindow& window, OnsetRecorder& recorder, const std::string& text, int wpm)
{
    const OptionsRec options = oneWordBlocks(wpm);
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

    // The schedule starts when the loop laid out the run's first block.
    return summarize(wpm, recorder.onsets, window.pacing().runStartUs(), cpu1 - cpu0, wall1 - wall0);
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
    window.hide(); // as the tests command hides it
    std::vector<Result> screen, floor;
    for (int wpm : speeds) {
        const ScreenAndFloor both = playScreenTestBesideFloor(text, wpm, static_cast<size_t>(words));
        screen.push_back(both.screen);
        floor.push_back(both.floor);
        std::printf("# screen test %d wpm: %zu blocks painted\n", wpm, screen.back().blocks);
        std::fflush(stdout);
    }
    std::printf("# onset: the reading view has painted the block (offscreen platform, window shown)\n");
    for (const Result& r : results)
        std::printf("pacing wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f\n", r.wpm,
                    r.achieved, r.p50, r.p99, r.max, r.cpuPct);
    for (const Result& r : screen)
        std::printf("screentest wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f\n", r.wpm,
                    r.achieved, r.p50, r.p99, r.max, r.cpuPct);
    for (const Result& r : floor)
        std::printf("floor wpm=%d p99_ms=%.3f max_ms=%.3f\n", r.wpm, r.p99, r.max);
    return 0;
}
