// The tests, drills and games commands on the program's window and
// controller: each of the ten opens its panel or game, with the main window
// out of the way, and brings the window back; the drills run session by
// session at their speeds in the screen test window, on the fake clock.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../reader/ShellTest.h"
#include "ModalDriver.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "games/core/GameServices.h"
#include "platform/AppPaths.h"
#include "platform/StringTables.h"
#include "reader/views/MainViewTest.h"
#include "reader/app/TipOfTheDayPanel.h"
#include "training/commands/TestsDrillsGamesMenu.h"
#include "training/drills/SessionSpeedRule.h"
#include "training/panels/DrillSessionPanels.h"
#include "training/panels/PreTestForcedSpeedPanel.h"
#include "training/panels/PreTestSelfTestPanel.h"
#include "training/panels/SelectDrillPanels.h"
#include "training/panels/TimedScreenTestPanel.h"

namespace {

namespace fs = std::filesystem;

// What one session of a drill showed in the screen test window.
struct Shown {
    // What the window's story label said, naming the drill's text set and text.
    std::string story;
    int32_t speed;
    // 0 is words a minute, 1 characters a second and 2 characters a minute, as the expected speeds
    // below show.
    uint16_t unit;
    DisplayModeRec displayMode;
    DelayRec delay;
    // This and the two fields after it are filled in after the session has run; the ones above are
    // taken before it starts.
    bool graphics;
    bool canceled;
    int32_t wpm;
};

// Drives the real commands against modal panels. A test first queues the answers with begin,
// session and done, then calls run, which posts the command and comes back when the panels are
// closed. What the drills showed collects in sessions, in order, for the checks afterwards.
class TrainingCommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        fillFirstTestSet();
        // Each folder is emptied before the copy, so a test starts from the source data alone,
        // without files left by the set-up before it.
        for (const char* folder : {"CustomOptions3", "Drills", "DrillText", "Library"}) {
            fs::remove_all(data() + folder);
            fs::copy(testsupport::sourceDir() + "/data/" + folder, data() + folder, fs::copy_options::recursive);
        }
        makeProgram();
        ASSERT_TRUE(control->awakeFromNib());
        // Armed before the user is set, because a modal panel holds its caller until something
        // closes it.
        whenModal<TipOfTheDayPanel>([](TipOfTheDayPanel& tip) { tip.OKButton(); }, true);
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        control->initUserPrefs("Ann");
        ASSERT_TRUE(window->isVisible());

        // The panel takes ownership of the timer, so the plain pointer is kept first; the tests
        // need it to run a session on the fake clock.
        auto fake = std::make_unique<platform::FakePacingTimer>(clock);
        screenTimer = fake.get();
        screen = std::make_unique<TimedScreenTestPanel>(nullptr, std::move(fake), &clock);
        TestsDrillsGamesMenu::Services services;
        // The services hold a plain pointer to the panel, so the panel has to outlive the command
        // group.
        services.screenTest = screen.get();
        services.games = {&clock, &ticks, &flashTimer, &random, &sounds};
        auto group = std::make_unique<TestsDrillsGamesMenu>(window.get(), services);
        commands = group.get();
        window->menuBar()->addMenu("&Help"); // the bar's last menu, as the program builds it
        // Help is already on the bar here, so the Training menu has a last menu to go in front of.
        menu = group->addMenuTo(window->menuBar());
        // The controller owns the group from here on; commands stays a plain pointer that ends
        // with it.
        control->registerCommandGroup(std::move(group));
    }
    void TearDown() override
    {
        control.reset(); // the group first: it holds the screen test window
        // The fake timer goes with the panel, so screenTimer must not be used after this.
        screen.reset();
        ShellTest::TearDown();
    }

    // A base reading speed of 300 from a self-paced result.
    void takeTestAt300()
    {
        // The later speeds build on this result: a factor of 1.5 gives 450 words a minute, which
        // is 2250 characters a minute at five characters a word.
        ASSERT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(80, 300, "Set", "Story"));
        ASSERT_EQ(LeafAdmin::instance().getCurrentBRS(), 300);
    }
    // Callers check panels and windows right after this returns, so they rely on the notification
    // being handled within the post.
    static void post(int code)
    {
        platform::NotificationCenter::instance().postInteger("PerformMenuTaskNotification", code);
    }

    // Selection steps: Begin on the drill of that name; Done.
    template <class Panel>
    void begin(const char* drill)
    {
        // This queues a step and touches no panel yet. The step keeps the pointer to the name, not
        // a copy, so pass a literal or a string that lives until run is over.
        driver.when<Panel>(
            [this, drill](Panel& p) {
                EXPECT_FALSE(window->isVisible());
                // An exact match, so that a drill whose name merely contains this one cannot be
                // picked; a missing or doubled name fails here.
                const auto items = p.mDrillTextList->findItems(drill, Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1) << drill;
                p.mDrillTextList->setCurrentItem(items.front());
                p.BeginDrillButton();
            },
            drill);
    }
    template <class Panel>
    void done()
    {
        driver.when<Panel>([](Panel& p) { p.DoneButton(); }, "Done");
    }
    // A session: its info panel (own speed, manual speed or abort), then the screen test run to its end.
    enum class Info { Own, Manual, Abort, None };
    // Queues the one or two steps of a session. Own and Manual expect the info panel and then the
    // screen test, None the screen test alone, and Abort the info panel alone, so an aborted
    // session adds nothing to sessions.
    void session(Info info)
    {
        if (info != Info::None)
            driver.when<DrillSessionInfoPanel>(
                [info](DrillSessionInfoPanel& p) {
                    if (info == Info::Abort) {
                        p.AbortDrillButton();
                        return;
                    }
                    // Clicked as a user would, so whatever the panel ties to the button runs too.
                    if (info == Info::Manual)
                        p.mSpeedTypeGroup->button(DrillSessionInfoPanel::kManual)->click();
                    p.BeginDrillButton();
                },
                "info panel");
        if (info == Info::Abort)
            return;
        driver.when<TimedScreenTestPanel>(
            [this](TimedScreenTestPanel& s) {
                const OptionsRec& o = s.options();
                // Taken before the clock moves, to record what the session was set up with; the
                // last three values are placeholders until the run is over.
                Shown shown{s.mStoryTxt->text().toStdString(), o.speed, o.unit, o.displayMode, o.delay, false, false, 0};
                // One hour of fake time in microseconds, plenty for these short texts. The 64-bit
                // factor matters: 3,600,000,000 does not fit in a signed 32-bit integer.
                screenTimer->runUntil(clock.now_us + int64_t(3600) * 1000000);
                shown.graphics = s.mMainView->engine().graphics();
                shown.canceled = s.canceled();
                shown.wpm = s.getWPM();
                sessions.push_back(shown);
            },
            "screen test");
    }
    static OptionsRec optionRecord(const char* set, const char* option)
    {
        // A record that is not found marks the test as failed but still returns, so the
        // comparisons that follow say little in that case.
        OptionFileRec rec;
        EXPECT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&rec, set, option));
        return rec.options;
    }
    void expectSession(size_t i, int32_t speed, uint16_t unit, const char* text)
    {
        SCOPED_TRACE(i);
        // Stops before the indexing below when fewer sessions ran than expected.
        ASSERT_LT(i, sessions.size());
        EXPECT_EQ(sessions[i].speed, speed);
        EXPECT_EQ(sessions[i].unit, unit);
        // The set name is fixed, so this serves the texts of the warm-up set; text is the drill
        // text's name alone.
        EXPECT_EQ(sessions[i].story, std::string("Drill Text Set: # Warm-up, Drill Text: ") + text);
        EXPECT_FALSE(sessions[i].canceled);
    }
    // All steps must be queued before this. A queued panel that did not appear is still pending at
    // the end and is named in the failure; the main window must be back whatever the outcome.
    void run(int code)
    {
        driver.start();
        post(code);
        EXPECT_TRUE(driver.finished()) << driver.pending();
        EXPECT_TRUE(window->isVisible());
    }

    std::unique_ptr<TimedScreenTestPanel> screen;
    // Owned by screen; valid from SetUp until screen is reset.
    platform::FakePacingTimer* screenTimer = nullptr;
    FakeTickSource ticks{clock};
    platform::FakePacingTimer flashTimer{clock};
    RandomSource random;
    RecordingSounds sounds;
    TestsDrillsGamesMenu* commands = nullptr;
    QMenu* menu = nullptr;
    ModalDriver driver;
    std::vector<Shown> sessions;
};

// ---------------------------------------------------------------- the ten commands

TEST_F(TrainingCommandsTest, EachCommandOpensItsPanelAndBringsTheMainWindowBack)
{
    // With no base speed the drill command asks for a self-paced test instead of opening its
    // panel, as a later test shows.
    takeTestAt300();
    const std::map<int, std::string> panels = {
        {100, "PreTestSelfTestPanel"},   {101, "PreTestForcedSpeedPanel"}, {102, "ViewTestResultsPanel"},
        {103, "SelectWarmupDrillPanel"}, {104, "SelectDrillPanel"},        {105, "EyeSpanGamePanel"},
        {106, "EyeSpanCompGamePanel"},   {107, "TachistoscopeGamePanel"},  {108, "SearchScanGamePanel"},
        {109, "FlashCardGamePanel"},
    };
    // The menu holds the ten, each with its task code.
    std::vector<QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items.push_back(a);
    ASSERT_EQ(items.size(), 10u);
    const QList<QAction*> bar = window->menuBar()->actions();
    // Just Training and Help: the fixture's window has no other menus.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->menu(), menu); // before Help
    EXPECT_EQ(menu->title(), "&Training");

    std::vector<std::string> opened;
    bool windowAway = true;
    QTimer closer;
    // A zero interval fires whenever the event loop is idle, including the loop a modal panel runs
    // while post waits for it. That is how the panel gets closed from inside the call.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened.push_back(panel->metaObject()->className());
            // Once false it stays false, so a single panel opened over a visible main window fails
            // the check after the loop.
            windowAway = windowAway && !window->isVisible();
            panel->reject(); // Escape or the close box
        }
    });
    closer.start();
    for (const auto& [code, name] : panels) {
        SCOPED_TRACE(code);
        // Through the wizard's notification, then through the menu.
        opened.clear();
        post(code);
        // Comparing the whole list also catches a second panel opened by the same command.
        EXPECT_EQ(opened, (std::vector<std::string>{name}));
        EXPECT_TRUE(window->isVisible());
        auto item = std::find_if(items.begin(), items.end(), [&](QAction* a) { return a->data().toInt() == code; });
        ASSERT_NE(item, items.end());
        opened.clear();
        (*item)->trigger();
        EXPECT_EQ(opened, (std::vector<std::string>{name}));
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(windowAway);

    // Other codes are no command's.
    opened.clear();
    // The neighbours on both sides of 100 to 109, and one code far away.
    for (int code : {99, 110, 1019})
        post(code);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TrainingCommandsTest, AForcedSpeedTestWithoutABaseSpeedRunsTheSelfPacedTestFirst)
{
    alerts.answers = {0}; // Yes, take a self-paced test first
    // The steps follow the order of events: the relative speed needs a base speed, the alert asks
    // for the test, and the answer opens the self-paced panel.
    driver.when<PreTestForcedSpeedPanel>(
              [](PreTestForcedSpeedPanel& p) { p.SpeedTypeRadioButton(ForcedSpeedRule::kRelative); }, "set-up")
        .when<PreTestSelfTestPanel>(
            [this](PreTestSelfTestPanel& p) {
                EXPECT_FALSE(window->isVisible());
                p.CancelButton();
            },
            "self-paced");
    run(101);
    // One alert: cancelling the self-paced test does not bring the question up again.
    ASSERT_EQ(alerts.shown.size(), 1u);
}

TEST_F(TrainingCommandsTest, DrillsWithoutABaseSpeedOfferTheTest)
{
    alerts.answers = {1}; // No
    // No steps are queued, so the command must end without a drill panel.
    run(104);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Display", "TestNotTaken"));

    // Yes: the self-paced test, then the command ends.
    alerts.answers = {0};
    driver.when<PreTestSelfTestPanel>([](PreTestSelfTestPanel& p) { p.CancelButton(); }, "self-paced");
    run(104);
}

// ---------------------------------------------------------------- drill runs

TEST_F(TrainingCommandsTest, WarmupDrillsRunSessionBySessionAtTheirSpeeds)
{
    takeTestAt300();
    // An image drill among the warm-up drills.
    const std::string pictures = testsupport::sourceDir() + "/SharedSupport/ImageDrills/";
    // The drill text names its pictures as ImageDrills/dot.png, which is this folder seen from the
    // shared support directory set below.
    fs::create_directories(data() + "Support/ImageDrills");
    fs::copy_file(pictures + "dot.png", data() + "Support/ImageDrills/dot.png");
    platform::AppPaths::setSharedSupportDir(data() + "Support/");
    writeFile("DrillText/# Warm-up/Dots.txt",
              "/ Dots\n/QUICKLEAF IMAGE FILE\n0, 0, 0\nImageDrills/dot.png, 0, 5, 5, 1, 0\nImageDrills/dot.png, 0, 5, 5, 2, 0\n");
    {
        DrillHeader header;
        drillrecords::setName(header.name, "Warm-up 8 - Dots", drillrecords::kMaxDrillName);
        // Must agree with the session records that follow the header; one is appended below.
        header.sessionCount = 1;
        DrillSessionRec dots;
        std::strcpy(dots.readingMaterialSet, "# Warm-up");
        std::strcpy(dots.readingMaterial, "Dots");
        std::strcpy(dots.presetOptionsSet, "# Standard Options");
        std::strcpy(dots.presetOption, "04 - Whole Lines, Centered");
        // The new drill goes after the existing bytes, header first and then its session, which
        // makes it the last drill of the set.
        std::string bytes = readFile("Drills/# Warm-up.db");
        const auto h = drillrecords::encodeHeader(header);
        const auto s = drillrecords::encodeSession(dots);
        bytes.append(reinterpret_cast<const char*>(h.data()), h.size());
        bytes.append(reinterpret_cast<const char*>(s.data()), s.size());
        writeFile("Drills/# Warm-up.db", bytes);
    }
    // The manual speed: 1.5 times the base speed in characters, without the pauses.
    DrillOverride manual;
    manual.relativeType = true;
    manual.speedFactor = 1.5;
    manual.forceToChar = true;
    manual.ignoreFineTune = true;
    // Stored before the run, so that the session choosing the manual speed finds it.
    manual.store();

    // Character pacing: 25 CPS, then the manual speed, then 2000 CPM; the
    // last drill is offered again. Then the first drill, aborted at its second
    // session; then the pictures.
    begin<SelectWarmupDrillPanel>("Warm-up 7 - Character Pacing");
    session(Info::Own);
    session(Info::Manual);
    session(Info::Own);
    driver.when<SelectWarmupDrillPanel>(
        [](SelectWarmupDrillPanel& p) {
            // After drill 7 the list stands on drill 8, the next one, so the step has to pick
            // drill 1 itself.
            EXPECT_EQ(p.mDrillTextList->currentItem()->text(), "Warm-up 8 - Dots");
            p.mDrillTextList->setCurrentItem(p.mDrillTextList->findItems("Warm-up 1 - Gentle Start", Qt::MatchExactly).front());
            p.BeginDrillButton();
        },
        "Warm-up 1");
    session(Info::Own);
    session(Info::Abort);
    begin<SelectWarmupDrillPanel>("Warm-up 8 - Dots");
    session(Info::None); // no info panel for pictures
    done<SelectWarmupDrillPanel>();
    run(103);

    // Three sessions of drill 7, one of drill 1 before the abort, and one of pictures.
    ASSERT_EQ(sessions.size(), 5u);
    const OptionsRec phrases = optionRecord("# Standard Options", "07 - Phrases by Punctuation, Centered");
    // Explicit sessions run in the unit they are labelled with.
    expectSession(0, 25, 1, "Warm-up 02 - A Short History of the Bicycle");
    // 300 x 1.5 = 450 words a minute, times five characters a word = 2250.
    expectSession(1, 2250, 2, "Warm-up 04 - How to Make Good Tea");
    expectSession(2, 2000, 2, "Warm-up 06 - Owls at Night");
    // The session's own options, and the pauses gone only with the manual speed.
    EXPECT_EQ(sessions[0].displayMode.modeOpt, phrases.displayMode.modeOpt);
    // The first session ran at its own speed and keeps the option's pause, while the manual one
    // has it cleared by ignoreFineTune.
    EXPECT_EQ(sessions[0].delay.sentenceDelay, phrases.delay.sentenceDelay);
    EXPECT_EQ(sessions[1].delay.sentenceDelay, 0);
    EXPECT_EQ(sessions[1].delay.bSentenceDelay, 0);
    EXPECT_EQ(sessions[1].delay.bFixed, 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(sessions[i].wpm, 0) << i;
    // Relative: 300 x 1.0 in the option record's unit.
    const OptionsRec lines = optionRecord("# Standard Options", "04 - Whole Lines, Centered");
    // The unit is read from the option record, so the check follows the data file.
    expectSession(3, 300, lines.unit, "Warm-up 01 - The Morning Walk");
    EXPECT_EQ(sessions[4].story, "Drill Text Set: # Warm-up, Drill Text: Dots");
    EXPECT_TRUE(sessions[4].graphics);
    EXPECT_EQ(CurrentPrefs::instance().stringValue("LastWarmupDrill"), "Warm-up 8 - Dots");
}

TEST_F(TrainingCommandsTest, ADrillOfADrillSetRunsAtItsSpeedsAndReadsTheClipboardWhenAsked)
{
    takeTestAt300();
    ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Speed"));
    // Fills both kinds of speed; bExplicit decides which one counts. With 0 the 250 is passed over
    // and the multiplier is applied to the base speed.
    auto at = [](int32_t isExplicit, double multiplier, bool force, int32_t speed, int32_t unit, const char* option) {
        DrillSessionRec s;
        std::strcpy(s.readingMaterialSet, "# Warm-up");
        std::strcpy(s.readingMaterial, "Warm-up 03 - Rain on the Roof");
        std::strcpy(s.presetOptionsSet, "# Standard Options");
        std::strcpy(s.presetOption, option);
        s.bExplicit = isExplicit;
        s.relativeMultiplier = multiplier;
        s.bRelativeForceToChar = force ? 1 : 0;
        s.explicitSpeed = speed;
        s.explicitSpeedType = unit;
        return s;
    };
    {
        DrillSessionFilesList list("Speed");
        list.addNewDrillFromSessionWithName(at(1, 1.0, false, 30, 1, "02 - Two Words, Centered"), "Mixed");
        // The 0 is the drill's index, not a place among its sessions: the new sessions go to the
        // end, as the order checked below shows.
        ASSERT_TRUE(list.addSessionAtIndex(at(0, 1.25, true, 250, 0, "04 - Whole Lines, Centered"), 0));
        ASSERT_TRUE(list.addSessionAtIndex(at(0, 1.25, false, 250, 0, "04 - Whole Lines, Centered"), 0));
        ASSERT_TRUE(list.saveToFile());
    }
    DrillOverride manual; // explicit 900 characters a minute
    manual.customSpeed = 900;
    manual.speedType = 2;
    manual.store();

    begin<SelectDrillPanel>("Mixed");
    session(Info::Own);
    session(Info::Own);
    // This session's own speed would be relative; the manual 900 replaces it.
    session(Info::Manual);
    driver.when<SelectDrillPanel>(
        [](SelectDrillPanel& p) {
            EXPECT_EQ(p.mDrillSetMenu->currentText(), "Speed");
            // The text must be there before the box is ticked and the drill begun.
            QGuiApplication::clipboard()->setText("Words from the clipboard to read quickly.");
            p.mUseClipboardCheck->click();
            p.BeginDrillButton();
        },
        "clipboard");
    session(Info::Own);
    driver.when<DrillSessionInfoPanel>(
        [](DrillSessionInfoPanel& p) {
            // Emptied while the second session's info panel is open, so Begin finds no text. The
            // run ends with an alert and returns to the selection panel, hence no screen test step
            // here.
            QGuiApplication::clipboard()->clear();
            p.BeginDrillButton();
        },
        "empty the clipboard");
    done<SelectDrillPanel>();
    run(104);

    // Three sessions from the set's texts and one from the clipboard; the one that met the empty
    // clipboard left no entry.
    ASSERT_EQ(sessions.size(), 4u);
    const OptionsRec twoWords = optionRecord("# Standard Options", "02 - Two Words, Centered");
    EXPECT_EQ(sessions[0].speed, 30);
    EXPECT_EQ(sessions[0].unit, 1);
    EXPECT_EQ(sessions[0].displayMode.mode, twoWords.displayMode.mode);
    EXPECT_EQ(sessions[0].displayMode.modeOpt, twoWords.displayMode.modeOpt);
    EXPECT_EQ(sessions[0].displayMode.modeOptNum, twoWords.displayMode.modeOptNum);
    // 300 x 1.25 = 375, and 375 x 5 = 1875.
    EXPECT_EQ(sessions[1].speed, 1875); // 375 wpm in characters
    EXPECT_EQ(sessions[1].unit, 2);
    EXPECT_EQ(sessions[2].speed, 900);
    EXPECT_EQ(sessions[2].unit, 2);
    // The clipboard's text, with the session's speed and name.
    EXPECT_EQ(sessions[3].speed, 30);
    // The label still names the session's drill text, although the words shown come from the
    // clipboard.
    EXPECT_EQ(sessions[3].story, "Drill Text Set: # Warm-up, Drill Text: Warm-up 03 - Rain on the Roof");
    EXPECT_EQ(sessions[3].wpm > 0, true);
    ASSERT_EQ(alerts.shown.size(), 1u); // the clipboard emptied during the run
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "ClipboardEmpty"));
}

} // namespace
