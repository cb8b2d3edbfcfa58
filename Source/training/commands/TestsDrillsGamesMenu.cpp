/*
 * Runs the training commands, whether they arrive as task codes or are picked from the menu built
 * here: both ways end in performMenuTask, which calls one method per code. A command puts a
 * MainWindowAway on the stack, then runs its panel, test flow or drill run, so the main window
 * returns on whichever path the method is left. Drill commands hand control to DrillRun, which
 * calls back through DrillHost for the panels it needs. Panels are created on demand by the
 * panel() template and reused, so the methods here initialise them again before showing them.
 */
#include "training/commands/TestsDrillsGamesMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "foundation/base/LeafAlert.h"
#include "foundation/users/LeafAdmin.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/FlashGamePanels.h"
#include "games/panels/SearchScanGamePanel.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTables.h"
#include "training/drills/DrillRun.h"
#include "training/panels/ComprehensionTestFlow.h"
#include "training/panels/DrillSessionPanels.h"
#include "training/panels/DrillSessionScreen.h"
#include "training/panels/SelectDrillPanels.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/panels/ViewTestResultsPanel.h"

namespace {

// The main window stays out of the way while a command runs and comes back
// to the front when it ends, whichever way that is.
class MainWindowAway {
public:
    // Visibility is recorded before the window is hidden, and a null window counts as not visible.
    // When commands nest, the inner guard finds the window already hidden and does nothing, so the
    // outermost one alone brings it back.
    explicit MainWindowAway(QWidget* window) : m_window(window), m_wasVisible(window && window->isVisible())
    {
        if (m_wasVisible)
            m_window->hide();
    }
    ~MainWindowAway()
    {
        // The QPointer is null if the window was destroyed while the command ran.
        if (!m_wasVisible || !m_window)
            return;
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    // A copy would bring the window back a second time, when the first of the two guards ends.
    MainWindowAway(const MainWindowAway&) = delete;
    MainWindowAway& operator=(const MainWindowAway&) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_wasVisible;
};

} // namespace

// ---------------------------------------------------------------- the drill runs' panels

class TestsDrillsGamesMenu::DrillHost : public DrillRunHost {
public:
    // Lives on the stack of performDrillRun, so the reference to the menu cannot outlast the
    // menu's own method call.
    explicit DrillHost(TestsDrillsGamesMenu& menu) : m_menu(menu) {}

    bool selectDrill(bool warmup, Choice& choice) override
    {
        DrillTablePanel* selection = nullptr;
        // Each panel is initialised through its own type; from there both are run and read through
        // their common base.
        if (warmup) {
            SelectWarmupDrillPanel& panel = m_menu.selectWarmupDrillPanel();
            panel.initialize();
            selection = &panel;
        } else {
            SelectDrillPanel& panel = m_menu.selectDrillPanel();
            panel.initialize();
            selection = &panel;
        }
        selection->exec();
        selection->hide();
        // done() here means leaving without a drill, so choice stays untouched and the caller gets
        // false.
        if (selection->done())
            return false;
        choice.drill = selection->getDrillRecAndSetName(&choice.setName);
        // The test of warmup comes first so that a warm-up run does not create the normal drill
        // panel merely to ask it about the clipboard.
        choice.useClipboard = !warmup && m_menu.selectDrillPanel().useClipboardText();
        return true;
    }

    Start sessionInfo(const DrillRec& drill, int session, const std::string& setName, int32_t brs) override
    {
        DrillSessionInfoPanel& info = m_menu.drillSessionInfoPanel();
        info.initializeForSessionAndSetIsSpeaking(&drill, session, setName, false, brs);
        info.exec();
        info.hide();
        // The panel reports an abort, while the first field of Start says whether to go on, hence
        // the negation.
        return {!info.aborted(), info.override()};
    }

    bool askTakeTest() override
    {
        return LeafAlert::messageWithTypeAndSeverity(
                   platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("TestNotTaken")), 1, 1) == 1;
    }

    // Runs inside the drill command, whose guard has already hidden the main window; the test's
    // own guard therefore leaves it hidden when the test ends.
    void selfPacedTest() override { m_menu.selfPacedTest(); }

    void showSession(DrillSession& session) override
    {
        runDrillSessionOnScreen(m_menu.timedScreenTestPanel(), session); // cancelled or not, the next follows
    }

    // Asked afresh on each call, so a speed set by a test taken during the run is seen.
    int32_t baseReadingSpeed() override { return LeafAdmin::instance().getCurrentBRS(); }

private:
    TestsDrillsGamesMenu& m_menu;
};

// ---------------------------------------------------------------- the group

TestsDrillsGamesMenu::TestsDrillsGamesMenu(QWidget* mainWindow) : TestsDrillsGamesMenu(mainWindow, Services{}) {}

// Creates no panel; the services are copied, but the screen test window in them remains the
// caller's.
TestsDrillsGamesMenu::TestsDrillsGamesMenu(QWidget* mainWindow, const Services& services)
    : mWindow(mainWindow), m_services(services)
{
}

// Defined here, where ComprehensionTestFlow is a complete type, as its unique_ptr needs for
// deletion.
TestsDrillsGamesMenu::~TestsDrillsGamesMenu() = default;

// Returns the panel in the slot, making it first if need be; args follow the parent in the panel's
// constructor.
template <class Panel, class... Args>
Panel& TestsDrillsGamesMenu::panel(QPointer<Panel>& slot, Args&&... args)
{
    // The slot is empty before first use and again after Qt has deleted the panel, for instance
    // with its parent; either way a new one is made.
    if (!slot) {
        auto* made = new Panel(mWindow.data(), std::forward<Args>(args)...);
        // Without a parent Qt would not delete the panel, so m_owned takes it. With a parent it
        // must stay out of m_owned, or it would have two owners.
        if (!mWindow)
            m_owned.emplace_back(made);
        slot = made;
    }
    return *slot;
}

TimedScreenTestPanel& TestsDrillsGamesMenu::timedScreenTestPanel()
{
    // A window handed in wins and enters neither the slot nor m_owned, so it is not deleted here.
    if (m_services.screenTest)
        return *m_services.screenTest;
    return panel(mTimedScreenTestPanel);
}

// The flow is given the same screen test window that the drill sessions use, which is created at
// this point if it does not exist yet.
ComprehensionTestFlow& TestsDrillsGamesMenu::testFlow()
{
    if (!m_flow)
        m_flow = std::make_unique<ComprehensionTestFlow>(mWindow.data(), &timedScreenTestPanel());
    return *m_flow;
}

ViewTestResultsPanel& TestsDrillsGamesMenu::viewTestResultsPanel() { return panel(mViewTestResultsPanel); }
SelectWarmupDrillPanel& TestsDrillsGamesMenu::selectWarmupDrillPanel() { return panel(mSelectWarmupDrillPanel); }
SelectDrillPanel& TestsDrillsGamesMenu::selectDrillPanel() { return panel(mSelectDrillPanel); }
DrillSessionInfoPanel& TestsDrillsGamesMenu::drillSessionInfoPanel() { return panel(mDrillSessionInfoPanel); }
EyeSpanGamePanel& TestsDrillsGamesMenu::eyeSpanGamePanel() { return panel(mEyeSpanGamePanel, m_services.games); }
EyeSpanCompGamePanel& TestsDrillsGamesMenu::eyeSpanCompGamePanel()
{
    return panel(mEyeSpanCompGamePanel, m_services.games);
}
TachistoscopeGamePanel& TestsDrillsGamesMenu::tachistoscopeGamePanel()
{
    return panel(mTachistoscopeGamePanel, m_services.games);
}
SearchScanGamePanel& TestsDrillsGamesMenu::searchScanCardGamePanel()
{
    return panel(mSearchScanCardGamePanel, m_services.games);
}
FlashCardGamePanel& TestsDrillsGamesMenu::flashCardGamePanel() { return panel(mFlashCardGamePanel, m_services.games); }

// The result tells whether the code belongs to this group, not how the command went: a cancelled
// test still gives true, while 99 or 110 gives false.
bool TestsDrillsGamesMenu::performMenuTask(int code)
{
    switch (code) {
    case kSelfPacedTest: selfPacedTest(); return true;
    case kForcedSpeedTest: forcedSpeedTest(); return true;
    case kViewTestResults: ViewTestResults(); return true;
    case kWarmupDrill: performWarmupDrill(); return true;
    case kDrill: performDrill(); return true;
    case kEyeSpanGame: eyeSpanGame(); return true;
    case kEyeSpanCompGame: eyeSpanCompGame(); return true;
    case kTachistoscopeGame: tachistoscopeGame(); return true;
    case kSearchScanGame: searchScanGame(); return true;
    case kFlashCardGame: flashCardGame(); return true;
    default: return false;
    }
}

QMenu* TestsDrillsGamesMenu::addMenuTo(QMenuBar* bar)
{
    auto title = [](const char* key) {
        return platform::StringTables::text(QStringLiteral("Menu"), QString::fromLatin1(key));
    };
    auto* menu = new QMenu(title("TrainingMenu"), bar);
    auto add = [&](const char* key, int code) {
        QAction* item = menu->addAction(title(key));
        item->setData(code);
        // The code is captured by value because add's parameter is gone when the item is
        // triggered. Naming this as the context drops the connection when this object is
        // destroyed.
        connect(item, &QAction::triggered, this, [this, code] { performMenuTask(code); });
    };
    add("SelfPacedTest", kSelfPacedTest);
    add("ForcedSpeedTest", kForcedSpeedTest);
    add("ViewTestResults", kViewTestResults);
    menu->addSeparator();
    add("WarmupDrill", kWarmupDrill);
    add("Drill", kDrill);
    menu->addSeparator();
    add("EyeSpanGame", kEyeSpanGame);
    add("EyeSpanCompGame", kEyeSpanCompGame);
    add("TachistoscopeGame", kTachistoscopeGame);
    // Listed before the search game although its code is higher (109 before 108), so an item's
    // position cannot stand in for its code.
    add("FlashCardGame", kFlashCardGame);
    add("SearchScanGame", kSearchScanGame);
    const QList<QAction*> menus = bar->actions();
    // A null action makes insertMenu append. With File, Edit and Help on the bar, the result is
    // File, Edit, Training, Help.
    bar->insertMenu(menus.isEmpty() ? nullptr : menus.back(), menu);
    return menu;
}

// ---------------------------------------------------------------- tests and results

void TestsDrillsGamesMenu::selfPacedTest()
{
    MainWindowAway away(mWindow);
    testFlow().selfPacedTest();
}

void TestsDrillsGamesMenu::forcedSpeedTest()
{
    // The guard is still alive during the post below, so the self-paced test finds the window
    // hidden and it returns once, after both tests.
    MainWindowAway away(mWindow);
    // No base reading speed: the user chose to take a self-paced test first,
    // which has run when the post returns.
    if (testFlow().forcedSpeedTest() == ComprehensionTestFlow::Forced::TakeSelfPaced)
        platform::NotificationCenter::instance().postInteger("PerformMenuTaskNotification", kSelfPacedTest);
}

void TestsDrillsGamesMenu::ViewTestResults()
{
    MainWindowAway away(mWindow);
    ViewTestResultsPanel& results = viewTestResultsPanel();
    // The panel is kept between openings, so it is loaded for the current user each time.
    results.initializeWithUser(LeafAdmin::instance().userName());
    results.exec();
    results.hide();
}

// ---------------------------------------------------------------- drills

void TestsDrillsGamesMenu::performDrillRun(bool warmup)
{
    // Locals end in reverse order: the run goes before the host it calls, and the main window
    // returns last.
    MainWindowAway away(mWindow);
    DrillHost host(*this);
    DrillRun run(host);
    if (warmup)
        run.performWarmupDrill();
    else
        run.performDrill();
}

void TestsDrillsGamesMenu::performWarmupDrill() { performDrillRun(true); }
void TestsDrillsGamesMenu::performDrill() { performDrillRun(false); }

// ---------------------------------------------------------------- games

void TestsDrillsGamesMenu::runGame(GameBasePanel& game)
{
    // Set up before initialize(), so the early return for a game that cannot start brings the
    // window back too.
    MainWindowAway away(mWindow);
    // A game that cannot start (its text did not load) said why and shows nothing.
    if (!game.initialize())
        return;
    game.exec();
    game.hide();
}

// The panel is fetched as an argument, so on first use it is built before runGame hides the main
// window.
void TestsDrillsGamesMenu::eyeSpanGame() { runGame(eyeSpanGamePanel()); }
void TestsDrillsGamesMenu::eyeSpanCompGame() { runGame(eyeSpanCompGamePanel()); }
void TestsDrillsGamesMenu::tachistoscopeGame() { runGame(tachistoscopeGamePanel()); }
void TestsDrillsGamesMenu::searchScanGame() { runGame(searchScanCardGamePanel()); }
void TestsDrillsGamesMenu::flashCardGame() { runGame(flashCardGamePanel()); }
