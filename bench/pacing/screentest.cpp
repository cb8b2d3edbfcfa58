// The screen test window and the bare timer beside it.

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/options/StandardOptions.h"
#include "platform/PacingTimer.h"
#include "reader/views/MainViewTest.h"
#include "support.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/tests/ScreenTestRun.h"

namespace pacingbench {
namespace {

// Notes when a new block is on screen: the view says so once it has painted
// it or copied it to the screen.
class TestOnsets : public QObject {
public:
    explicit TestOnsets(MainViewTest* view) : m_view(view)
    {
        QObject::connect(view, &MainView::shownOnScreen, this, [this] { shown(); });
    }
    std::vector<int64_t> onsets;

private:
    void shown()
    {
        const int64_t at = nowUs();
        const ReadingEngine& e = m_view->engine();
        const int32_t start = e.getStart();
        // The blank after the countdown keeps its line count with empty lines.
        if (e.countdownChar() == ' ' && e.numLines() > 0 && !e.drawnLine(0).text.empty() && start != m_lastStart) {
            m_lastStart = start;
            onsets.push_back(at);
        }
    }

    MainViewTest* m_view;
    int32_t m_lastStart = -1;
};

} // namespace

Result playScreenTest(const std::string& text, int wpm)
{
    TimedScreenTestPanel panel;
    TestOnsets recorder(panel.mMainView);
    const OptionsRec options = oneWordBlocks(wpm);

    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    panel.initialize();
    panel.setTextWithSize(buffer, static_cast<int32_t>(text.size()));
    panel.setStoryIsStory("Benchmark", false);
    panel.setTestOptions(options);
    panel.setBanner(true);
    panel.setSpeaking(false);
    panel.run();
    // The main thread's own time: the floor's thread runs beside it.
    const double cpu0 = threadCpuSeconds();
    const int64_t wall0 = nowUs();
    panel.exec();
    const int64_t wall1 = nowUs();
    const double cpu1 = threadCpuSeconds();
    // The countdown is no part of the figures: the time from the first block on.
    const int64_t origin = panel.testRun().runStartUs();
    const double countdownShare = double(origin - wall0) / double(std::max<int64_t>(1, wall1 - wall0));
    if (qEnvironmentVariableIsSet("QL_BENCH_DEBUG"))
        for (size_t k = 0; k < recorder.onsets.size(); ++k) {
            const double late = double(recorder.onsets[k] - origin) / 1000.0 - double(k) * 60000.0 / wpm;
            if (late > 0.5 || k < 2)
                std::printf("# onset %zu late by %.3f ms\n", k, late);
        }
    Result r = summarize(wpm, recorder.onsets, origin, (cpu1 - cpu0) * (1 - countdownShare), wall1 - origin);
    return r;
}

void FloorThread::run()
{
    QEventLoop loop;
    const auto timer = platform::PacingTimer::createPrecise();
    const double intervalUs = 60e6 / m_wpm;
    std::vector<int64_t> onsets;
    onsets.reserve(m_wakes);
    const auto due = [&](size_t k) { return m_origin + static_cast<int64_t>((double(k) + 0.5) * intervalUs); };
    timer->setHandler([&] {
        onsets.push_back(nowUs());
        if (onsets.size() == m_wakes || m_stop)
            loop.quit();
        else
            timer->armAt(due(onsets.size()));
    });
    const double cpu0 = threadCpuSeconds();
    const int64_t wall0 = nowUs();
    timer->armAt(due(0));
    loop.exec();
    result = summarize(m_wpm, onsets, due(0), threadCpuSeconds() - cpu0, nowUs() - wall0);
}

ScreenAndFloor playScreenTestBesideFloor(const std::string& text, int wpm, size_t words)
{
    // The countdown, then every word; the floor runs the whole time.
    const double intervalUs = 60e6 / wpm;
    FloorThread floor(wpm, static_cast<size_t>((4.5e6 + double(words) * intervalUs) / intervalUs), nowUs() + 50000);
    floor.start();
    ScreenAndFloor out;
    out.screen = playScreenTest(text, wpm);
    floor.wait();
    out.floor = floor.result;
    return out;
}

} // namespace pacingbench
