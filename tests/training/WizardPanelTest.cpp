// The wizard offscreen: the shipped course followed from its first activity
// to its last in the wizard's own panels under each order and completion
// rule, the Menu Mode pictures and the Expert Mode regions, the Admin tab and
// who may open which tab.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../reader/ShellTest.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/stores/UnpackTests.h"
#include "games/core/GameServices.h"
#include "games/panels/GameBasePanel.h"
#include "platform/AtomicFile.h"
#include "platform/StringTables.h"
#include "training/courses/AdminTaskList.h"
#include "training/panels/CoursePanels.h"
#include "training/panels/DrillSessionPanels.h"
#include "training/panels/ExpertPicture.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/panels/WizardPanel.h"
#include "training/panels/WizardView.h"

namespace {

namespace fs = std::filesystem;
using wizard::Tab;

// A new user must be given exactly this set and course. The two names are compared with the
// wizard's text fields and are the key by which doneOnDisk finds the course's record.
constexpr const char* kCourseSet = "# Double Reading Speed";
constexpr const char* kCourse = "Text Level 03";
// Sizes every expected list for the shipped course and is the divisor of the percentage.
// Whole-number division makes the first activity show 3 %, the 26th 96 % and only the 27th 100 %.
constexpr int kActivities = 27;

// Looks the message up in the string table, so a test names the alert it expects by key and stays
// right when the wording changes.
std::string error(const char* key) { return platform::StringTables::text("Error", key).toStdString(); }

// The wizard with its games scripted: a course game is won unless the test
// says it is lost, or it runs in the real game panel when asked to.
class CourseWizard : public WizardPanel {
public:
    using WizardPanel::WizardPanel;
    // The game number is recorded before the outcome is known, so a game that is lost and then
    // played again appears twice in the list.
    bool playGame(int game, const GAME_Activity& activity) override
    {
        played.push_back(game);
        if (realGames)
            return WizardPanel::playGame(game, activity);
        // The result is taken before the count goes down: with losses at 1 this call loses and
        // leaves 0, and the next call wins.
        const bool won = losses == 0;
        if (losses > 0)
            --losses;
        return won;
    }
    std::vector<int> played;
    // How many of the coming scripted games are lost before winning starts. It has no effect while
    // realGames is set.
    int losses = 0;
    bool realGames = false;
};

// The fixture owns the scripted devices, the screen test panel and the wizard, and hands the
// wizard plain pointers to the others. Whatever the wizard points to must therefore outlive it.
class WizardPanelTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Each folder is removed first because a recursive copy without an overwrite option fails
        // on a file that is already there.
        for (const char* folder : {"Courses", "CustomOptions3", "Drills", "DrillText", "Library"}) {
            fs::remove_all(data() + folder);
            fs::copy(testsupport::sourceDir() + "/data/" + folder, data() + folder, fs::copy_options::recursive);
        }
        // The shipped first test set, as the unpacker writes it.
        std::string packed;
        ASSERT_TRUE(platform::AtomicFile::read(testsupport::sourceResources() + "pktsts", packed));
        std::vector<packedset::Entry> entries;
        ASSERT_TRUE(packedset::parse(packed, entries));
        // rfind with position 0 is a prefix test, so only the entries whose names begin with
        // "Level 03" are written out.
        for (const packedset::Entry& e : entries)
            if (e.name.rfind("Level 03", 0) == 0)
                writeFile("Tests/# Comprehension Test Set 1/" + e.name, std::string(e.content));
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        logOn("Ann");

        // The plain pointer is taken before the timer is moved into the panel, because afterwards
        // the local unique_ptr is empty. The tests need it to drive the panel's time.
        auto fake = std::make_unique<platform::FakePacingTimer>(clock);
        screenTimer = fake.get();
        screen = std::make_unique<TimedScreenTestPanel>(nullptr, std::move(fake), &clock);
        // Both observers capture this fixture, so their tokens are kept and TearDown must remove
        // them before the fixture goes. The letter tells a menu task from an administrator's task.
        notes = platform::NotificationCenter::instance().addObserver(
            "PerformMenuTaskNotification", [this](const platform::NoteObject& o) { posted(o, 'M'); });
        adminNotes = platform::NotificationCenter::instance().addObserver(
            "PerformAdminTaskNotification", [this](const platform::NoteObject& o) { posted(o, 'A'); });
    }
    void TearDown() override
    {
        platform::NotificationCenter::instance().removeObserver(notes);
        platform::NotificationCenter::instance().removeObserver(adminNotes);
        // The wizard goes before the screen test panel, since it holds a plain pointer to that
        // panel.
        panel.reset();
        screen.reset();
        ShellTest::TearDown();
    }

    // Stands for a fresh logon: the preferences in memory are dropped and read again, so nothing
    // of the previous user stays. The user is set before anything is loaded. A failed ASSERT here
    // leaves only this helper, and the test goes on.
    void logOn(const std::string& user)
    {
        ASSERT_TRUE(LeafAdmin::instance().setTheUser(user));
        CurrentPrefs::instance().resetForTesting();
        CurrentPrefs::instance().loadPrefsFileForUser(user);
        CurrentOptions::instance().loadOptionsFile();
    }
    // Reads the whole record, lets the caller change some fields and saves it again, so settings
    // the caller doesn't mention keep their values from earlier calls.
    void setMisc(const std::function<void(MiscRec&)>& change)
    {
        MiscRec misc;
        GlobalOptions::instance().getMiscValues(&misc);
        change(misc);
        ASSERT_TRUE(GlobalOptions::instance().saveMiscValues(&misc));
    }
    // Replaces the wizard and returns a reference that is good only until the next open or
    // panel.reset().
    CourseWizard& open(bool courseMode = true)
    {
        // The old wizard must be gone before the new one is built. Assignment alone would build
        // the new one first, and the old one, which stores preferences as it ends, would then
        // write them after the new one had read them.
        panel.reset();
        panel = std::make_unique<CourseWizard>(nullptr, GameServices{&clock, &ticks, &flashTimer, &random, &sounds},
                                               screen.get());
        panel->initializeStartCourse(courseMode);
        panel->show();
        return *panel;
    }
    void posted(const platform::NoteObject& o, char kind)
    {
        codes.push_back(o.intValue());
        kinds.push_back(kind);
        // One notification that arrives while the wizard is visible, or while there is none, turns
        // this false for the rest of the test. It starts true, so it says something only together
        // with a check that codes arrived.
        wizardAway = wizardAway && panel && !panel->isVisible();
    }

    // The user at every panel a course activity opens.
    void playTheActivities()
    {
        // The handlers are registered once and serve each later panel of their type, which is why
        // the course test calls this function once for its four runs.
        whenModal<ReadingTipsPanel>(
            [this](ReadingTipsPanel& p) {
                // Only a panel that has text counts, so the expected number of tips also shows
                // that no tip was blank.
                tipsRead += !p.mTextView->toPlainText().isEmpty();
                p.mDoneButton->click();
            },
            true);
        whenModal<DrillSessionInfoPanel>([](DrillSessionInfoPanel& p) { p.mBeginDrillButton->click(); }, true);
        whenModal<TimedScreenTestPanel>(
            [this](TimedScreenTestPanel& s) {
                ++sessionsRead;
                // Runs up to an hour of the session in one call on the fake clock. The cast comes
                // first because 3600 times 1000000 is 3.6 thousand million, more than a 32-bit int
                // holds.
                screenTimer->runUntil(clock.now_us + int64_t(3600) * 1000000);
                // A session that hasn't ended by itself within the hour is cancelled, or the modal
                // panel would stay open and the test would hang.
                if (s.isVisible())
                    s.CancelButton();
            },
            true);
        whenModal<TimedReadTestPanel>(
            [this](TimedReadTestPanel& p) {
                // A minute passes before Done so that the reading has a duration from which a
                // speed can be worked out.
                clock.advanceMs(60000);
                p.mDoneButton->click();
            },
            true);
        whenModal<TimedQuizPanel>(
            [this](TimedQuizPanel& q) {
                // The number of the correct answer is used as the button's id in its group.
                // QButtonGroup returns null for an unknown id, so the two numberings must agree.
                for (size_t i = 0; i < q.quiz().questions.size(); ++i)
                    q.choiceGroup(int(i))->button(q.quiz().questions[i].correct)->click();
                q.mOKButton->click();
                q.mOKButton->click();
                ++testsTaken;
            },
            true);
        // The course done: the course choice, cancelled.
        whenModal<SelectCoursePanel>(
            [this](SelectCoursePanel& p) {
                ++courseChoices;
                p.CancelButton();
            },
            true);
    }

    // Reads the user's log file directly instead of asking the wizard, so it shows what would
    // survive if the program ended now. No matching record gives 27 zeros, the same as a new
    // user's expected list.
    std::vector<int> doneOnDisk(const std::string& user)
    {
        std::string bytes;
        platform::AtomicFile::read(data() + "Users/" + user + "/" + CourseLog::kFileName, bytes);
        // The file is a row of records of one fixed size. The bound admits only whole records: if
        // a record took 100 bytes, a file of 250 would give those at 0 and 100, and the last 50
        // bytes would be ignored.
        for (size_t at = 0; at + CourseActivitiesInfo::kSize <= bytes.size(); at += CourseActivitiesInfo::kSize) {
            const CourseActivitiesInfo r =
                CourseActivitiesInfo::decode(reinterpret_cast<const unsigned char*>(bytes.data() + at));
            // Both names must match, since the same course name may occur in another set. The
            // first match is returned, cut to the activities this course has.
            if (std::strcmp(r.courseSet, kCourseSet) == 0 && std::strcmp(r.course, kCourse) == 0)
                return std::vector<int>(r.activitiesDone, r.activitiesDone + kActivities);
        }
        return std::vector<int>(kActivities, 0);
    }
    // Takes the done mark from the data behind column 1, not from its displayed text, and returns
    // it as 0 or 1 so that it compares directly with doneOnDisk.
    std::vector<int> doneInTable() const
    {
        std::vector<int> done;
        for (int r = 0; r < panel->mtab1CourseTableView->rowCount(); ++r)
            done.push_back(panel->mtab1CourseTableView->item(r, 1)->data(Qt::UserRole).toBool() ? 1 : 0);
        return done;
    }
    // Gives the top row of the first selected range, or -1 when nothing is selected.
    int selectedRow() const
    {
        const auto ranges = panel->mtab1CourseTableView->selectedRanges();
        return ranges.isEmpty() ? -1 : ranges.front().topRow();
    }
    // The button works on the selected row, so the selection comes first. The panels an activity
    // opens are answered by the handlers inside the click, and the tests expect the outcome to be
    // settled when this returns.
    void begin(int row)
    {
        panel->mtab1CourseTableView->selectRow(row);
        panel->tab1BeginActivityButton->click();
    }
    // The alerts since the list was last cleared, in order. Tests compare the whole list, so an
    // extra alert fails as surely as a missing one; clear alerts.shown before the step under test.
    std::vector<std::string> said() const
    {
        std::vector<std::string> texts;
        for (const auto& a : alerts.shown)
            texts.push_back(a.text.toStdString());
        return texts;
    }

    // Members are destroyed in reverse order of declaration, so the screen panel and the devices
    // below must stay above the wizard that points to them.
    std::unique_ptr<TimedScreenTestPanel> screen;
    // Owned by the screen panel; it dangles once that panel is reset.
    platform::FakePacingTimer* screenTimer = nullptr;
    FakeTickSource ticks{clock};
    platform::FakePacingTimer flashTimer{clock};
    RandomSource random;
    RecordingSounds sounds;
    std::unique_ptr<CourseWizard> panel;
    platform::NotificationCenter::Token notes{}, adminNotes{};
    // Grows in step with kinds: entry n of kinds tells which notification brought entry n here.
    std::vector<int64_t> codes;
    std::vector<char> kinds;
    bool wizardAway = true;
    int tipsRead = 0, sessionsRead = 0, testsTaken = 0, courseChoices = 0;
};

// ---------------------------------------------------------------- the course

TEST_F(WizardPanelTest, FollowsTheShippedCourseUnderEachOrderAndCompletionRule)
{
    playTheActivities();
    const int firstGame = 4; // "Eye-Span: same or different", lost the first time
    int run = 0;
    for (const bool inOrder : {false, true})
        for (const bool completion : {false, true}) {
            SCOPED_TRACE(testing::Message() << "inOrder " << inOrder << " completion " << completion);
            // A new user for each of the four runs, so every run starts with an empty course log.
            const std::string user = "Reader" + std::to_string(++run);
            logOn(user);
            setMisc([&](MiscRec& m) {
                m.forceCourseInOrder = inOrder;
                m.forceCourseCompletion = completion;
            });
            // The handlers outlive a run, so their counts have to start again from zero.
            tipsRead = sessionsRead = testsTaken = courseChoices = 0;
            // A pointer and not a reference, because halfway through the course it is turned to a
            // second wizard.
            CourseWizard* w = &open();
            // A new user gets the shipped course, and both names are kept.
            EXPECT_EQ(w->tab1CourseSetTxt->text(), kCourseSet);
            EXPECT_EQ(w->tab1CourseTxt->text(), kCourse);
            EXPECT_EQ(CurrentPrefs::instance().stringValue("LastCourse"), kCourse);
            ASSERT_EQ(w->mtab1CourseTableView->rowCount(), kActivities);
            EXPECT_EQ(w->mWPMTxt->text(), "Your current Personal Base Reading Speed is: Undefined");
            w->losses = 1;

            std::vector<int> expected(kActivities, 0);
            for (int i = 0; i < kActivities; ++i) {
                SCOPED_TRACE(i);
                // No test code moves the selection on, so this checks that the wizard itself went
                // to the next activity after the last one was done.
                ASSERT_EQ(selectedRow(), i);
                EXPECT_TRUE(w->mtab1MessageTxt->toPlainText().startsWith("ACTIVITY:\n"));
                alerts.shown.clear();
                // Under the order rule the activity after the current one is tried first. It must
                // be refused with a single alert and the selection must return to the current row.
                // The last activity has none after it, hence the bound.
                if (inOrder && i + 1 < kActivities) {
                    begin(i + 1);
                    EXPECT_EQ(said(), std::vector<std::string>{error("ActivityOutOfOrder")});
                    EXPECT_EQ(selectedRow(), i);
                    alerts.shown.clear();
                }
                begin(i);
                if (i == firstGame) {
                    // Lost: refused under completion, else counted when the user says so.
                    EXPECT_EQ(said(), std::vector<std::string>{error(completion ? "CourseNotCompleted" : "CanceledActivity")});
                    // Under the completion rule the lost game must leave the log unchanged. It is
                    // then begun again and won, since the one scripted loss is used up.
                    if (completion) {
                        EXPECT_EQ(doneOnDisk(user), expected);
                        begin(i);
                    }
                }
                expected[i] = 1;
                // On disk at once, whatever happens to the wizard next.
                ASSERT_EQ(doneOnDisk(user), expected);
                EXPECT_EQ(doneInTable(), expected);
                // For example, after activity 12 thirteen are done, and 1300 / 27 gives "48 %".
                EXPECT_EQ(w->tab1CoursePercentTxt->text(), QStringLiteral("%1 %").arg((i + 1) * 100 / kActivities));
                if (i == 12) {
                    // The lost first game was played again only under the completion rule, so only
                    // then does game 1 appear twice.
                    EXPECT_EQ(w->played, (completion ? std::vector<int>{1, 1, 2, 3} : std::vector<int>{1, 2, 3}));
                    // A new run of the program halfway.
                    panel.reset();
                    // Preferences are read again from disk, so the second wizard can only show
                    // progress that was really stored.
                    logOn(user);
                    w = &open(false);
                    EXPECT_EQ(w->tabView()->selectedTab(), Tab::Course);
                    EXPECT_EQ(doneInTable(), expected);
                }
            }
            EXPECT_TRUE(panel->isVisible());
            EXPECT_EQ(courseChoices, 1); // "CourseCompleted", then the choice cancelled
            EXPECT_EQ(tipsRead, 6);
            EXPECT_EQ(testsTaken, 7);
            EXPECT_GE(sessionsRead, 6);
            // The restart brought a new CourseWizard with an empty list, so these are only the
            // games after activity 12.
            EXPECT_EQ(w->played, (std::vector<int>{1, 4, 5, 3, 2}));
            EXPECT_EQ(w->mtab1MessageTxt->toPlainText(), "Congratulation on finishing the course!");
            EXPECT_TRUE(w->mWPMTxt->text().endsWith("Words Per Minute."));

            // The next run: the course done, all of it.
            panel.reset();
            logOn(user);
            w = &open(false);
            EXPECT_EQ(doneInTable(), std::vector<int>(kActivities, 1));
            EXPECT_EQ(w->tab1CoursePercentTxt->text(), "100 %");
            EXPECT_EQ(w->mtab1CourseProgress->value(), 100);
            EXPECT_EQ(w->mtab1MessageTxt->toPlainText(), "Congratulation on finishing the course!");
            // One past the last index, 26: this is how a finished course is stored.
            EXPECT_EQ(CurrentPrefs::instance().intValue("CurActivity"), kActivities);
        }
}

TEST_F(WizardPanelTest, EachCourseGameRunsInTheWizardsOwnGamePanel)
{
    // Five activities, one for each game, with a different last field, 2 to 6. The level shown in
    // each panel then proves that it was set up from its own record.
    writeFile("Courses/Games/All.crs",
              "GAME1\n\"a\"\n\"d\"\n\"# Game Text 1\"\n\"BLACK_ON_WHITE\"\n\"2\"\n"
              "GAME2\n\"b\"\n\"d\"\n\"# Game Text 1\"\n\"BLACK_ON_WHITE\"\n\"3\"\n"
              "GAME3\n\"c\"\n\"d\"\n\"# Game Text 1\"\n\"BLACK_ON_WHITE\"\n\"4\"\n"
              "GAME4\n\"d\"\n\"d\"\n\"# 01 - US State Capitals 1\"\n\"BLACK_ON_WHITE\"\n\"5\"\n"
              "GAME5\n\"e\"\n\"d\"\n\"# Reading 1\"\n\"BLACK_ON_WHITE\"\n\"6\"\n");
    CurrentPrefs::instance().setStringValueForKey("Games", "LastCourseSet");
    CurrentPrefs::instance().setStringValueForKey("All", "LastCourse");
    // With the order rule off, any row can be begun although none before it is done. With
    // completion on, a cancelled game is refused instead of being offered as done.
    setMisc([](MiscRec& m) {
        m.forceCourseInOrder = 0;
        m.forceCourseCompletion = 1;
    });
    CourseWizard& w = open();
    w.realGames = true;
    std::vector<std::string> seen;
    whenModal<GameBasePanel>(
        [&](GameBasePanel& g) {
            // The suffix is added only if the wizard is still visible behind the game. The
            // expected strings lack it, so they also check that the wizard was hidden.
            seen.push_back(std::string(g.metaObject()->className()) + " " + g.mLevelText->text().toStdString() + " " +
                           g.mDoneButton->text().toStdString() + (panel->isVisible() ? " wizard shown" : ""));
            g.mDoneButton->click(); // Cancel: not completed
        },
        true);
    for (int i = 0; i < 5; ++i) {
        begin(i);
        EXPECT_EQ(alerts.lastText().toStdString(), error("CourseNotCompleted"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"EyeSpanGamePanel 2 Cancel", "EyeSpanCompGamePanel 3 Cancel",
                                              "TachistoscopeGamePanel 4 Cancel", "FlashCardGamePanel 5 Cancel",
                                              "SearchScanGamePanel 6 Cancel"}));
    // Row 4 was tried last, but nothing was completed, so the course still stands at its first
    // activity.
    EXPECT_EQ(w.courseMode().currentActivity(), 0);
    EXPECT_TRUE(w.isVisible());
}

// ---------------------------------------------------------------- Menu Mode and Expert Mode

TEST_F(WizardPanelTest, EveryMenuPictureStartsItsCommandAndHighlightsUnderTheMouse)
{
    CourseWizard& w = open();
    w.tabView()->setCurrentIndex(int(Tab::Menu));
    ASSERT_EQ(w.tabView()->selectedTab(), Tab::Menu);
    for (QToolButton* b : w.tabView()->mMenuPictures)
        b->click();
    // The pictures were clicked in list order, so the codes show both that there are ten and that
    // each has its own command.
    EXPECT_EQ(codes, (std::vector<int64_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(kinds, std::vector<char>(10, 'M'));
    EXPECT_TRUE(wizardAway);
    EXPECT_TRUE(w.isVisible());

    // The mouse over picture 3, within it, then straight onto picture 4.
    WizardView& view = *w.tabView();
    int sounds = 0;
    // Replaces the sound by a counter, so nothing is played and each request can be counted.
    view.playSound = [&] { ++sounds; };
    CurrentPrefs::instance().setBOOLValueForKey(true, "MenuSound");
    QWidget* page = view.page(Tab::Menu);
    // mouseMovedAt takes positions on the page, so the middle of the button is converted from the
    // button's own coordinates.
    const auto centre = [&](int i) {
        QToolButton* b = view.mMenuPictures[i];
        return QPointF(b->mapTo(page, b->rect().center()));
    };
    const auto explain = [](const char* key) { return platform::StringTables::text("Display", key); };
    view.mouseMovedAt(centre(3));
    view.mouseMovedAt(centre(3) + QPointF(2, 2));
    EXPECT_EQ(view.highlightedPicture(), 3);
    EXPECT_EQ(view.mMenuExplainTxt->text(), explain("PerformWarmupDrills"));
    view.mouseMovedAt(centre(4));
    EXPECT_EQ(view.highlightedPicture(), 4);
    EXPECT_EQ(view.mMenuExplainTxt->text(), explain("PerformDrills"));
    // Three moves but two sounds: entering a picture plays one, moving within it doesn't.
    EXPECT_EQ(sounds, 2);
    CurrentPrefs::instance().setBOOLValueForKey(false, "MenuSound");
    view.mouseMovedAt(centre(5));
    // The preference is looked at on each move. Entering picture 5 adds no sound once it is off,
    // though the view stayed open.
    EXPECT_EQ(sounds, 2);
    // Another tab: the picture goes back to its normal form.
    view.setCurrentIndex(int(Tab::Course));
    view.mouseMovedAt(QPointF(5, 5));
    EXPECT_EQ(view.highlightedPicture(), -1);
    EXPECT_EQ(view.mMenuExplainTxt->text(), explain("GeneralMenuMessage"));
}

TEST_F(WizardPanelTest, EveryExpertRegionExplainsItsControlAndMatchesTheMainWindow)
{
    CourseWizard& w = open();
    WizardView& view = *w.tabView();
    view.setCurrentIndex(int(Tab::Expert));
    // The regions are measured from the picture's corner and the mouse from the page's, so this
    // offset is added to each point.
    const QPointF origin(view.mExpertPicture->pos());
    const auto& regions = wizard::expertRegions();
    const auto wizardText = [](const QString& key) { return platform::StringTables::text("Wizard", key); };
    for (int i = 0; i < wizard::kExpertRegionCount; ++i) {
        SCOPED_TRACE(i + 1);
        view.mouseMovedAt(origin + regions[i].center());
        // The number is padded to two digits and counts from 1: region 0 has the key "exp01" and
        // region 9 "exp10". "exp00" is left for the mouse outside the picture.
        const QString key = QStringLiteral("exp%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(view.mExpertExplainTxt->text(), wizardText(key));
        EXPECT_NE(wizardText(key), key); // every region has its text
    }
    view.mouseMovedAt(origin + QPointF(wizard::kExpertPictureWidth + 5, 5));
    EXPECT_EQ(view.mExpertExplainTxt->text(), wizardText("exp00"));

    // The regions are where the main window, as built, has its controls:
    // the window of a user with the first text, at the picture's size.
    CurrentPrefs::instance().setBOOLValueForKey(false, "WizardScreen");
    CurrentPrefs::instance().setBOOLValueForKey(false, "TipStartup");
    makeProgram();
    control->initUserPrefs("Ann");
    // The regions hold for this window size only, so the window is resized before anything is
    // measured.
    window->resize(expertpicture::kWindowArea);
    EXPECT_EQ(expertpicture::picture(*window).size(),
              QSize(wizard::kExpertPictureWidth, wizard::kExpertPictureHeight));
    const auto drawn = expertpicture::controlRegions(*window);
    for (int i = 0; i < wizard::kExpertRegionCount; ++i) {
        SCOPED_TRACE(i + 1);
        // Allows for rounding to whole pixels: an edge at 100.5 matches one at 100 or 101, but a
        // control that is a full pixel off fails. Moving a control in the main window means
        // changing expertRegions too.
        EXPECT_NEAR(drawn[i].x(), regions[i].x(), 0.6);
        EXPECT_NEAR(drawn[i].y(), regions[i].y(), 0.6);
        EXPECT_NEAR(drawn[i].width(), regions[i].width(), 0.6);
        EXPECT_NEAR(drawn[i].height(), regions[i].height(), 0.6);
    }

    // Enter Expert Mode: the wizard ends without logging off.
    QTimer::singleShot(0, &w, [&] { w.tab3EnterExpertButton->click(); });
    // exec blocks until the wizard ends, so the click was queued beforehand and runs once the
    // event loop starts.
    w.exec();
    EXPECT_FALSE(w.didQuit());
    EXPECT_EQ(CurrentPrefs::instance().stringValue("TabLabel"), "Expert Mode");
}

// ---------------------------------------------------------------- the Admin tab and access

TEST_F(WizardPanelTest, TheAdminTabListsEveryTaskRefusesHeadingsAndIsTheAdministratorsOnly)
{
    const AdminTaskList& list = adminTaskList();
    ASSERT_EQ(list.count, 68);
    logOn("Admin");
    CurrentPrefs::instance().setIntValueForKey(500, "LastAdminMode"); // past the list
    CourseWizard& w = open(false);
    w.tabView()->setCurrentIndex(int(Tab::Admin));
    ASSERT_EQ(w.tabView()->selectedTab(), Tab::Admin);
    QTableWidget& table = *w.tab4AdminTableView;
    ASSERT_EQ(table.rowCount(), 68);
    // The stored row 500 is brought back to the last row, 67, instead of leaving nothing selected.
    EXPECT_EQ(table.selectedRanges().front().topRow(), 67);

    std::vector<int64_t> tasks;
    int headings = 0;
    for (int row = 0; row < 68; ++row) {
        SCOPED_TRACE(row);
        const AdminTaskEntry& e = list.rows[row];
        EXPECT_EQ(table.item(row, 0)->text().toStdString(), e.title);
        // Titles of tasks begin with eight spaces and headings don't. Comparing the two truth
        // values checks it both ways.
        EXPECT_EQ(e.title.rfind("        ", 0) == 0, !e.isHeader);
        table.selectRow(row);
        EXPECT_EQ(w.tab4AdminMessageTxt->toPlainText(), platform::StringTables::text("Wizard", e.helpKey));
        alerts.shown.clear();
        // Remembered so that a heading can be shown to post nothing, whatever the rows above it
        // posted.
        const size_t before = codes.size();
        w.tab4AdminPerformButton->click();
        if (e.isHeader) {
            ++headings;
            EXPECT_EQ(codes.size(), before);
            EXPECT_EQ(said(), std::vector<std::string>{error("AdminHeadingError")});
        } else {
            tasks.push_back(e.taskCode);
            EXPECT_TRUE(alerts.shown.empty());
        }
    }
    EXPECT_EQ(headings, 11);
    // 68 rows less 11 headings leave 57 tasks, and each must have posted its own code once, in the
    // order of the list.
    EXPECT_EQ(codes, tasks);
    EXPECT_EQ(kinds, std::vector<char>(tasks.size(), 'A'));
    EXPECT_TRUE(wizardAway);
    // Index 2 is the third task but row 4 of the table, because two of the rows above it are
    // headings.
    EXPECT_EQ(tasks[2], 1032); // row 4, "Add Users"
    table.selectRow(47);
    EXPECT_EQ(w.tab4AdminMessageTxt->toPlainText(), platform::StringTables::text("Wizard", "msg254"));
    // A double click runs the row too.
    table.selectRow(4);
    // The signal is sent directly, without a real mouse, so this checks what is connected to it.
    emit table.cellDoubleClicked(4, 0);
    EXPECT_EQ(codes.back(), 1032);
    panel.reset(); // stores the row
    EXPECT_EQ(CurrentPrefs::instance().intValue("LastAdminMode"), 4);
    EXPECT_EQ(CurrentPrefs::instance().stringValue("TabLabel"), "Admin");

    // Another user: refused, with or without the stored tab.
    logOn("Ann");
    CurrentPrefs::instance().setStringValueForKey("Admin", "TabLabel");
    alerts.shown.clear();
    CourseWizard& ann = open(false);
    EXPECT_EQ(ann.tabView()->selectedTab(), Tab::Course);
    EXPECT_TRUE(alerts.shown.empty());
    // Goes through the tab bar itself, as a click on the tab would, so the refusal has to bring
    // the selection back.
    ann.tabView()->tabBar()->setCurrentIndex(int(Tab::Admin));
    EXPECT_EQ(ann.tabView()->selectedTab(), Tab::Course);
    EXPECT_EQ(said(), std::vector<std::string>{error("AdminOnlyAccess")});
    ann.tab4AdminTableView->selectRow(4);
    codes.clear();
    // Called directly with a task row selected, which posted 1032 for the administrator. No code
    // may follow for Ann, so the task itself must be refused and not just the way to its tab.
    ann.performFunctionButton();
    EXPECT_TRUE(codes.empty());
}

TEST_F(WizardPanelTest, LockoutsKeepUsersToTheirTabsAndTheStartChoice)
{
    setMisc([](MiscRec& m) {
        m.lockoutMenuMode = 1;
        m.lockoutExpertMode = 1;
        m.lockoutWizardScreen = 0;
    });
    // The stored tab is one that is now locked, so opening must fall back to the course tab.
    CurrentPrefs::instance().setStringValueForKey("Expert Mode", "TabLabel");
    CourseWizard& w = open(false);
    EXPECT_EQ(w.tabView()->selectedTab(), Tab::Course); // no message on the way in
    EXPECT_TRUE(alerts.shown.empty());
    for (Tab tab : {Tab::Menu, Tab::Expert}) {
        alerts.shown.clear();
        w.tabView()->setCurrentIndex(int(tab));
        EXPECT_EQ(w.tabView()->selectedTab(), Tab::Course);
        EXPECT_EQ(said(), std::vector<std::string>{error("AdminLockedAccess")});
    }

    // Going straight to Expert Mode next time, unless the administrator locks it.
    EXPECT_TRUE(CurrentPrefs::instance().boolValue("WizardScreen"));
    // The box is the reverse of the preference: WizardScreen true shows it unchecked, and checking
    // it stores false.
    EXPECT_FALSE(w.mGoDirectlyToExpertChk->isChecked());
    w.mGoDirectlyToExpertChk->click();
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("WizardScreen"));
    // Locked while the wizard is already open, so the next click has to read the setting afresh.
    setMisc([](MiscRec& m) { m.lockoutWizardScreen = 1; });
    alerts.shown.clear();
    w.mGoDirectlyToExpertChk->click();
    // The click would have cleared the box. The wizard sets it again and leaves the preference
    // alone, so the two still agree.
    EXPECT_TRUE(w.mGoDirectlyToExpertChk->isChecked());
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("WizardScreen"));
    EXPECT_EQ(said(), std::vector<std::string>{error("MiscFeature")});

    // The administrator opens every tab.
    logOn("Admin");
    // The lockouts set above are still in force, since logging on changes only the user's own
    // preferences and options.
    CourseWizard& admin = open();
    // The course tab comes last because the quit button clicked below is the one on that page.
    for (Tab tab : {Tab::Menu, Tab::Expert, Tab::Admin, Tab::Course}) {
        admin.tabView()->setCurrentIndex(int(tab));
        EXPECT_EQ(admin.tabView()->selectedTab(), tab);
    }
    // Logoff.
    QTimer::singleShot(0, &admin, [&] { admin.mQuitButtons[int(Tab::Course)]->click(); });
    admin.exec();
    EXPECT_TRUE(admin.didQuit());
}

} // namespace

namespace {

TEST_F(WizardPanelTest, TheCourseChoiceOffersTheLastCourseOrTheFirstAndMayOfferNone)
{
    // B is written before A, so the last case can pass only if the first course is chosen by name
    // and not by when its file was made.
    writeFile("Courses/Another/B Course.crs", "GAME1\n\"a\"\n\"d\"\n\"t\"\n\"BLACK_ON_WHITE\"\n\"1\"\n");
    writeFile("Courses/Another/A Course.crs", "GAME1\n\"a\"\n\"d\"\n\"t\"\n\"BLACK_ON_WHITE\"\n\"1\"\n");
    SelectCoursePanel choice;
    struct Case {
        const char* lastSet;
        const char* lastCourse;
        std::string set, course;
    };
    // The set and the course fall back separately: a missing set leads to the first set and its
    // first course, even if the course name exists elsewhere, while a missing course stays within
    // its set.
    const std::vector<Case> cases = {
        {"Another", "B Course", "Another", "B Course"},
        {"another", "b course", "Another", "B Course"}, // found without regard to case
        {"Gone", "B Course", kCourseSet, kCourse},      // the first set, its first course
        {"Another", "Gone", "Another", "A Course"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSet);
        CurrentPrefs::instance().setStringValueForKey(c.lastSet, "LastCourseSet");
        CurrentPrefs::instance().setStringValueForKey(c.lastCourse, "LastCourse");
        // The same panel is filled again for each case, so a choice left from the case before must
        // not show through.
        choice.initialize();
        EXPECT_EQ(choice.courseSetName(), c.set);
        EXPECT_EQ(choice.courseName(), c.course);
    }
    // No course sets: OK ends the panel with nothing chosen.
    fs::remove_all(data() + "Courses");
    // The lists still hold the last case's courses at this point, so filling them again must also
    // empty them.
    choice.initialize();
    EXPECT_EQ(choice.mCourseSetMenu->count(), 0);
    EXPECT_EQ(choice.mCourseTableView->count(), 0);
    choice.OKButton();
    // The result is true although both names are empty, so a caller has to check the names and not
    // rely on the result alone.
    EXPECT_TRUE(choice.result());
    EXPECT_EQ(choice.courseSetName(), "");
    EXPECT_EQ(choice.courseName(), "");
}

} // namespace
