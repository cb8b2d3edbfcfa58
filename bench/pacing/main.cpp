// Pacing accuracy and cost of the main window and of the screen test window
// with real timers, headless.
//
// Plays prose one word per block (delays off) at each speed for about the
// same time (a minute by default) in a shown main window on the offscreen
// platform. A block's onset is the moment the reading view has put it on
// screen (painted it, or copied it into the window's backing store and
// flushed that). The ideal schedule starts when the run's first block was
// laid out and adds one interval (60000 / wpm ms) per block. For each speed
// it prints the achieved words per minute over the onsets, the onset error
// against the ideal schedule (p50, p99, max in ms) and the CPU time of the
// window's thread per second of playing.
//
// The text was played through once before, fast, as when a text is read
// again (its words' pictures are made); one more run at the last speed plays
// a text never shown before.
//
// Then it plays the screen test window the same way at 300, 1000 and 3000
// words per minute (after its countdown, which the figures leave out).
//
// Beside each run, at the same time, a bare precise-timer loop in a thread
// of its own (FloorThread) wakes at the same interval, half an interval out
// of step, and does nothing: the "floor" line after each run says how late
// the timer alone woke on the machine in those same minutes, and its thread's
// CPU time what a wake costs there.
//
//   bench_pacing [seconds [wpm...]]    (default: 60 s at 300, 600, 1000, 2000, 3000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "foundation/options/CurrentOptions.h"
#include "reader/app/LeafWindow.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "support.h"

namespace {

using namespace pacingbench;

// Times the calling thread gave up the processor to wait (it woke as often).
long waits()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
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
    int shownTimes = 0;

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
        ++shownTimes;
        const int32_t start = m_view->engine().getStart();
        if (recording && start != m_lastStart) {
            m_lastStart = start;
            onsets.push_back(at);
        }
    }

    MainViewExpert* m_view;
    int32_t m_lastStart = -1;
};

struct Run {
    Result pacing;
    Result floor;
    double wakesPerBlock = 0;
};

Run play(LeafWindow& window, OnsetRecorder& recorder, const std::string& text, int wpm, size_t words)
{
    const OptionsRec options = oneWordBlocks(wpm);
    CurrentOptions::instance().setOptions(&options);
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");

    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    window.loadTextBufferAndSizeFromFileAtPosition(buffer, static_cast<int32_t>(text.size()), QString(), 0);
    wait(200); // let the load's paint and any expose settle

    FloorThread floor(wpm, words, nowUs());
    floor.start();
    recorder.arm();
    // The window's thread alone: the floor's runs beside it.
    const double cpu0 = threadCpuSeconds();
    const long waits0 = waits();
    const int64_t wall0 = nowUs();
    platform::NotificationCenter::instance().post("StartPlayingNotification");
    while (window.playing() || window.stopPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int64_t wall1 = nowUs();
    const double cpu1 = threadCpuSeconds();
    const long waits1 = waits();
    recorder.recording = false;
    floor.stop();
    floor.wait();

    Run run;
    // The schedule starts when the loop laid out the run's first block.
    run.pacing = summarize(wpm, recorder.onsets, window.pacing().runStartUs(), cpu1 - cpu0, wall1 - wall0);
    run.floor = floor.result;
    run.wakesPerBlock = run.pacing.blocks ? double(waits1 - waits0) / double(run.pacing.blocks) : 0;
    return run;
}

void print(const char* what, const Result& r)
{
    std::printf("%s wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f\n", what, r.wpm, r.achieved,
                r.p50, r.p99, r.max, r.cpuPct);
}

void printFloor(const Result& r) { std::printf("floor wpm=%d p99_ms=%.3f max_ms=%.3f\n", r.wpm, r.p99, r.max); }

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
    play(window, recorder, text, 60000, static_cast<size_t>(most));
    std::vector<Run> runs;
    auto report = [&](const char* what, const Run& r) {
        std::printf("# %s%d wpm: %zu blocks on screen (%d times in all), %.2f wakes a block, line pictures %.1f MB; "
                    "floor p50_ms=%.3f cpu_pct=%.3f\n",
                    what, r.pacing.wpm, r.pacing.blocks, recorder.shownTimes, r.wakesPerBlock,
                    double(window.mainView()->pictureBytes()) / (1 << 20), r.floor.p50, r.floor.cpuPct);
        std::fflush(stdout);
    };
    for (int wpm : speeds) {
        runs.push_back(play(window, recorder, firstWords(wordsAt(wpm)), wpm, static_cast<size_t>(wordsAt(wpm))));
        report("", runs.back());
    }
    // A text never shown before, at the last speed: every word the first
    // time costs its widths, its shape and its picture.
    const int fastest = speeds.back();
    const Run fresh = play(window, recorder, prose(wordsAt(fastest), 11), fastest, static_cast<size_t>(wordsAt(fastest)));
    report("a new text at ", fresh);

    window.hide(); // as the tests command hides it
    std::vector<ScreenAndFloor> screen;
    for (int wpm : {300, 1000, 3000}) {
        const int words = wordsAt(wpm);
        screen.push_back(playScreenTestBesideFloor(firstWords(words), wpm, static_cast<size_t>(words)));
        std::printf("# screen test %d wpm: %zu blocks painted; floor cpu_pct=%.3f\n", wpm, screen.back().screen.blocks,
                    screen.back().floor.cpuPct);
        std::fflush(stdout);
    }

    std::printf("# onset: the reading view has put the block on screen (offscreen platform, window shown); "
                "floor: the precise timer alone, beside the run above it\n");
    for (const Run& r : runs) {
        print("pacing", r.pacing);
        printFloor(r.floor);
    }
    std::printf("# a new text: pacing wpm=%d achieved=%.2f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f cpu_pct=%.3f; "
                "floor p99_ms=%.3f max_ms=%.3f\n",
                fresh.pacing.wpm, fresh.pacing.achieved, fresh.pacing.p50, fresh.pacing.p99, fresh.pacing.max,
                fresh.pacing.cpuPct, fresh.floor.p99, fresh.floor.max);
    for (const ScreenAndFloor& r : screen) {
        print("screentest", r.screen);
        printFloor(r.floor);
    }
    return 0;
}
