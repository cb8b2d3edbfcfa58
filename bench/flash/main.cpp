// How long a game's flash stays on screen, with real timers, headless.
//
// Plays the Eye-Span game in a shown panel on the offscreen platform at the
// Custom level with flash times of 150, 205, 250 and 1000 ms (the Tachistoscope
// levels 10, 5 and 1 and the base flash), nobody answering; then the
// Tachistoscope at its levels 1, 5 and 10 (250, 205, 150 ms) and the Flash Card
// at its levels 1 and 10 (995, 500 ms), answering each question at once, right
// and wrong in turn (so no game is won and the level stays). A flash is on
// screen from the end of the view's paint that shows it to the end of the
// paint that clears it (an event filter runs the view's paint itself and
// notes the moment after it). For each flash time it prints the error of that
// span against the flash time: p50, p99 and max in ms, as
//   flash set_ms=<x> p50_err_ms=<x> p99_err_ms=<x> max_err_ms=<x>
//   tachistoscope set_ms=<x> ...       flashcard set_ms=<x> ...
// Every tenth missed Eye-Span flash stops the game; the benchmark starts it again.
//
//   quickleaf_flash_bench [flashes [ms...]]     (default: 30 flashes; ms: the Eye-Span times)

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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/users/LeafAdmin.h"
#include "games/core/GameOptions.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/FlashGamePanels.h"
#include "games/panels/Game3View.h"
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

// Runs a view's paint, then notes when its flash came and went.
class FlashRecorder : public QObject {
public:
    FlashRecorder(QWidget* painted, std::function<bool()> showing) : m_painted(painted), m_showing(std::move(showing))
    {
        m_painted->installEventFilter(this);
    }
    ~FlashRecorder() override { m_painted->removeEventFilter(this); }
    std::vector<int64_t> spansUs;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_painted || event->type() != QEvent::Paint)
            return false;
        static_cast<QObject*>(m_painted)->event(event);
        const int64_t at = nowUs();
        const bool shown = m_showing();
        if (shown && !m_shown)
            m_shownAt = at;
        else if (!shown && m_shown)
            spansUs.push_back(at - m_shownAt);
        m_shown = shown;
        return true;
    }

private:
    QWidget* m_painted;
    std::function<bool()> m_showing;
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

Result summarize(int flashMs, const std::vector<int64_t>& spansUs)
{
    Result r{flashMs, spansUs.size(), 0, 0, 0};
    std::vector<double> errors;
    for (int64_t span : spansUs)
        errors.push_back(std::fabs(double(span) / 1000.0 - flashMs));
    r.p50 = percentile(errors, 0.50);
    r.p99 = percentile(errors, 0.99);
    r.max = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    return r;
}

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
    return summarize(flashMs, recorder.spansUs);
}

// Turns of game 3 or 4 at a level: Space, the flash, the answer at once.
Result playTurns(FlashPanel& panel, FlashRecorder& recorder, int level, int flashes)
{
    FlashGameEngine& engine = panel.flash();
    GameOptionsRec o = engine.options();
    GameOptions::getValuesForGameAndLevelGameOptionsList(panel.gameNumber(), level, &o, &engine.textList().list());
    o.bEnableSound = 0;
    engine.applyOptions(o);

    recorder.spansUs.clear();
    bool right = true;
    while (static_cast<int>(recorder.spansUs.size()) < flashes) {
        if (engine.answerOpen()) {
            engine.questionAnswered(right ? engine.answerText() : std::string());
            right = !right;
        }
        if (engine.state() == GameEngine::kIdle)
            engine.keyDown(GameEngine::Key::Space);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    engine.keyDown(GameEngine::Key::Space);
    wait(120);
    return summarize(o.flashTime, recorder.spansUs);
}

bool showPanel(GameBasePanel& panel)
{
    if (!panel.initialize()) {
        std::fprintf(stderr, "the game did not start\n");
        return false;
    }
    panel.show();
    QElapsedTimer shown;
    shown.start();
    while (!(panel.windowHandle() && panel.windowHandle()->isExposed()) && shown.elapsed() < 5000)
        wait(10);
    return true;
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

    std::vector<std::pair<const char*, Result>> results;
    {
        EyeSpanGamePanel panel;
        if (!showPanel(panel))
            return 1;
        FlashRecorder recorder(panel.view(), [&] { return panel.view()->state() == Game1View::kWords; });
        for (int ms : times) {
            results.emplace_back("flash", play(panel, recorder, ms, flashes));
            std::printf("# eye-span %d ms: %zu flashes\n", ms, results.back().second.flashes);
            std::fflush(stdout);
        }
        panel.engine().finish();
    }
    const std::pair<const char*, std::vector<int>> flashGames[] = {{"tachistoscope", {1, 5, 10}},
                                                                   {"flashcard", {1, 10}}};
    for (const auto& [name, levels] : flashGames) {
        std::unique_ptr<FlashPanel> panel;
        if (std::string(name) == "tachistoscope")
            panel = std::make_unique<TachistoscopeGamePanel>();
        else
            panel = std::make_unique<FlashCardGamePanel>();
        if (!showPanel(*panel))
            return 1;
        Game3View* view = panel->view();
        FlashRecorder recorder(view->flashArea(), [view] { return view->state() == Game3View::kFlashText; });
        for (int level : levels) {
            results.emplace_back(name, playTurns(*panel, recorder, level, flashes));
            std::printf("# %s level %d: %zu flashes\n", name, level, results.back().second.flashes);
            std::fflush(stdout);
        }
        panel->engine().finish();
    }
    std::printf("# on screen: from the end of the paint that shows the flash to the end of the one that clears it\n");
    for (const auto& [name, r] : results)
        std::printf("%s set_ms=%d p50_err_ms=%.3f p99_err_ms=%.3f max_err_ms=%.3f\n", name, r.setMs, r.p50, r.p99,
                    r.max);
    platform::AlertPresenter::setInstance(nullptr);
    return 0;
}
