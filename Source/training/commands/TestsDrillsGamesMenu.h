#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "games/core/GameServices.h"
#include "reader/app/LeafControl.h"

class ComprehensionTestFlow;
class DrillSessionInfoPanel;
class EyeSpanCompGamePanel;
class EyeSpanGamePanel;
class FlashCardGamePanel;
class GameBasePanel;
class QMenu;
class QMenuBar;
class SearchScanGamePanel;
class SelectDrillPanel;
class SelectWarmupDrillPanel;
class TachistoscopeGamePanel;
class TimedScreenTestPanel;
class ViewTestResultsPanel;

// The training commands of the main menu: the self-paced and forced-speed
// comprehension tests, the user's results, the warm-up and normal drills and
// the five eye-training games. The wizard reaches each through
// "PerformMenuTaskNotification" with its task code (100 to 109); any other
// code is left to the other groups.
//
// Every command hides the main window while it runs and brings it back to the
// front afterwards, however its panel or game ends. The panels are made on
// first use as children of the main window and kept.
class TestsDrillsGamesMenu : public QObject, public LeafCommandGroup {
    Q_OBJECT
public:
    enum Task {
        kSelfPacedTest = 100,
        kForcedSpeedTest = 101,
        kViewTestResults = 102,
        kWarmupDrill = 103,
        kDrill = 104,
        kEyeSpanGame = 105,
        kEyeSpanCompGame = 106,
        kTachistoscopeGame = 107,
        kSearchScanGame = 108,
        kFlashCardGame = 109,
    };

    // What tests hand in: the screen test window (with a fake timer) and the
    // games' services. Left empty, the real ones are made.
    struct Services {
        TimedScreenTestPanel* screenTest = nullptr; // not owned
        GameServices games;
    };

    // mainWindow: hidden while a command runs; the panels' parent (nullptr:
    // the panels are owned here).
    explicit TestsDrillsGamesMenu(QWidget* mainWindow);
    TestsDrillsGamesMenu(QWidget* mainWindow, const Services& services);
    ~TestsDrillsGamesMenu() override;

    bool performMenuTask(int code) override;
    // The "Training" menu with the ten commands, put before the bar's last
    // menu (Help); returns it.
    QMenu* addMenuTo(QMenuBar* bar);

    void selfPacedTest();
    void forcedSpeedTest();
    void ViewTestResults();
    void performWarmupDrill();
    void performDrill();
    void eyeSpanGame();
    void eyeSpanCompGame();
    void tachistoscopeGame();
    void searchScanGame();
    void flashCardGame();

    // The panels (made here on first use).
    ComprehensionTestFlow& testFlow();
    TimedScreenTestPanel& timedScreenTestPanel();
    ViewTestResultsPanel& viewTestResultsPanel();
    SelectWarmupDrillPanel& selectWarmupDrillPanel();
    SelectDrillPanel& selectDrillPanel();
    DrillSessionInfoPanel& drillSessionInfoPanel();
    EyeSpanGamePanel& eyeSpanGamePanel();
    EyeSpanCompGamePanel& eyeSpanCompGamePanel();
    TachistoscopeGamePanel& tachistoscopeGamePanel();
    SearchScanGamePanel& searchScanCardGamePanel();
    FlashCardGamePanel& flashCardGamePanel();

private:
    class DrillHost;
    template <class Panel, class... Args>
    Panel& panel(QPointer<Panel>& slot, Args&&... args);
    void runGame(GameBasePanel& game);
    void performDrillRun(bool warmup);

    QPointer<QWidget> mWindow;
    Services m_services;
    std::unique_ptr<ComprehensionTestFlow> m_flow;
    QPointer<TimedScreenTestPanel> mTimedScreenTestPanel;
    QPointer<ViewTestResultsPanel> mViewTestResultsPanel;
    QPointer<SelectWarmupDrillPanel> mSelectWarmupDrillPanel;
    QPointer<SelectDrillPanel> mSelectDrillPanel;
    QPointer<DrillSessionInfoPanel> mDrillSessionInfoPanel;
    QPointer<EyeSpanGamePanel> mEyeSpanGamePanel;
    QPointer<EyeSpanCompGamePanel> mEyeSpanCompGamePanel;
    QPointer<TachistoscopeGamePanel> mTachistoscopeGamePanel;
    QPointer<SearchScanGamePanel> mSearchScanCardGamePanel;
    QPointer<FlashCardGamePanel> mFlashCardGamePanel;
    std::vector<std::unique_ptr<QWidget>> m_owned; // only without a main window
};
