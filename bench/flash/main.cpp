// How long a game's flash stays on screen, with real timers, headless.
//
// Plays the Eye-Span game in a shown panel on the offscreen platform at the
// Custom level with flash times of 150, 205, 250 and 1000 ms (the Tachistoscope
// levels 10, 5 and 1 and the base flash), nobody answering. A flash is on
// screen from the end of the view's paint that shows the words to the end of
// the paint that clears them (an event filter runs the view's paint itself and
// notes the moment after it). For each flash time it prints the error of that
// span against the flash time: p50, p99 and max in ms, as
//   flash set_ms=<x> p50_err_ms=<x> p99_err_ms=<x> max_err_ms=<x>
// Every tenth missed flash stops the game; the benchmark starts it again.
//
//   quickleaf_flash_bench [flashes [ms...]]     (default: 30 flashes at 150, 205, 250, 1000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/users/LeafAdmin.h"
#include "games/core/GameOptions.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/Game1View.h"
#include "platform/AlertPresenter.h"
#include "platform/AppPaths.h"

namespace {

int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the view's paint, then notes when the words came and went.
class FlashRecorder : public QObject {
public:
    explicit FlashRecorder(Game1View* view) : m_view(view) {}
    std::vector<int64_t> spansUs;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::Paint)
            return false;
        static_cast<QObject*>(m_view)->event(event);
        const int64_t at = nowUs();
        const bool words = m_view->state() == Game1View::kWords;
        if (words && !m_shown)
            m_shownAt = at;
        else if (!words && m_shown)
            spansUs.push_back(at - m_shownAt);
        m_shown = words;
        return true;
    }

private:
    Game1View* m_view;
    bool m_shown = false;
    int64_t m_shownAt = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * double(v.size())) - 1));
    return v[i];
}

struct Result {
    int setMs;
    size_t flashes;
    double p50, p99, max;
};

Result play(EyeSpanGamePanel& panel, FlashRecorder& recorder, int flashMs, int flashes)
{
    GameEngine& engine = panel.engine();
    GameOptionsRec o = engine.options();
    GameOptions::getValuesForGameAndLevelGameOptionsList(kEyeSpanGame, kChallengeLevel, &o,
                                                         &engine.textList().list());
    o.flashTime = flashMs;
    o.delayTime = 100;
    o.bEnableSound = 0;
    engine.applyOptions(o);

    recorder.spansUs.clear();
    while (static_cast<int>(recorder.spansUs.size()) < flashes) {
        if (engine.state() == GameEngine::kIdle)
            engine.keyDown(GameEngine::Key::Space);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    engine.keyDown(GameEngine::Key::Space);
    wait(120); // the stop's tick clears the view

    Result r{flashMs, recorder.spansUs.size(), 0, 0, 0};
    std::vector<double> errors;
    for (int64_t span : recorder.spansUs)
        errors.push_back(std::fabs(double(span) / 1000.0 - flashMs));
    r.p50 = percentile(errors, 0.50);
    r.p99 = percentile(errors, 0.99);
    r.max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    return r;
}

// Messages would wait for a click; the benchmark answers them at once.
class SilentAlerts : public platform::AlertPresenter {
public:
    int present(const platform::AlertRequest& request) override
    {
        std::fprintf(stderr, "# message: %s\n", request.text.toUtf8().constData());
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int flashes = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
    std::vector<int> times;
    for (int i = 2; i < argc; ++i)
        times.push_back(std::max(1, std::atoi(argv[i])));
    if (times.empty())
        times = {150, 205, 250, 1000};

    SilentAlerts alerts;
    platform::AlertPresenter::setInstance(&alerts);
    QTemporaryDir data;
    const std::string dataDir = QDir(data.path()).canonicalPath().toStdString() + "/";
    platform::AppPaths::setDataDir(dataDir);
    platform::AppPaths::setResourcesDir(std::string(QL_SOURCE_DIR) + "/resources/");
    std::filesystem::copy(std::string(QL_SOURCE_DIR) + "/data/Library", dataDir + "Library",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dataDir + "Users");
    LeafAdmin::instance().setTheUser("Bench");

    EyeSpanGamePanel panel;
    if (!panel.initialize()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    panel.show();
    QElapsedTimer shown;
    shown.start();
    while (!(panel.windowHandle() && panel.windowHandle()->isExposed()) && shown.elapsed() < 5000)
        wait(10);
    FlashRecorder recorder(panel.view());
    panel.view()->installEventFilter(&recorder);

    std::vector<Result> results;
    for (int ms : times) {
        results.push_back(play(panel, recorder, ms, flashes));
        std::printf("# %d ms: %zu flashes\n", ms, results.back().flashes);
        std::fflush(stdout);
    }
    std::printf("# on screen: from the end of the paint that shows the words to the end of the one that clears them\n");
    for (const Result& r : results)
        std::printf("flash set_ms=%d p50_err_ms=%.3f p99_err_ms=%.3f max_err_ms=%.3f\n", r.setMs, r.p50, r.p99,
                    r.max);
    panel.engine().finish();
    platform::AlertPresenter::setInstance(nullptr);
    return 0;
}
