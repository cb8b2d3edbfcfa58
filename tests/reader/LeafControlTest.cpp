/*
 * Drives the application controller from start-up to shut-down with a real main window and nobody
 * at the keyboard: modal panels are answered by callbacks registered beforehand, and alerts are
 * collected in a list. The fixture makes a controller whose start-up check has passed; a test that
 * needs a session then logs a user on, which shows the window and loads a first text. Commands are
 * called directly or through their menu actions, and their effect is read from the shown text, the
 * label, the options, the posted notifications and the data folder. Options, preferences and the
 * current user are shared by the whole process, so a test that acts out a second run has to reset
 * them.
 */
#include "ShellTest.h"

#include <QAction>
#include <QClipboard>
#include <QProgressDialog>
#include <QTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLabel>
#include <QSettings>
#include <filesystem>
#include <utility>
#include <vector>

#include "reader/panels/BookMarkPanels.h"
#include "foundation/stores/BookMarks.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/PdfText.h"
#include "platform/RecentDocuments.h"
#include "platform/SingleInstance.h"
#include "reader/views/ControlView.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/SetDisplayModePanel.h"
#include <QToolButton>
#include "reader/panels/LoadCompTestStory.h"
#include "reader/panels/LoadDrillTextPanel.h"
#include "reader/layout/DispImg.h"
#include "reader/views/MainViewExpert.h"
#include "reader/views/SliderControlView.h"
#include "foundation/options/StandardOptions.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestFilesList.h"
#include "reader/app/TipOfTheDayPanel.h"

// The application controller: start-up checks and unpacking, the user's
// session, shut-down, and the File, Options and preset commands.

namespace {

using platform::NoteObject;

// Alerts are compared with the string table and not with literals, so a new wording in the table
// does not break the tests. Callers fill a placeholder with arg().
QString errorText(const char* key) { return platform::StringTables::text("Error", key); }

// Adds to the shell fixture a start-up check that has passed, a tip panel that closes itself and a
// log of chosen notifications.
class LeafControlTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // With thirty tests in the first set, checkForTests() leaves the packed tests alone.
        fillFirstTestSet();
        makeProgram();
        // A fatal failure in SetUp keeps the test body from running on a program that did not
        // start.
        ASSERT_TRUE(control->awakeFromNib());
        // The tip is modal and would hold up a logon until someone closed it. Its showings are
        // counted, so a test can tell how often it came.
        whenModal<TipOfTheDayPanel>(
            [this](TipOfTheDayPanel& tip) {
                ++tips;
                tip.OKButton();
            },
            true);
    }

    // Logs on without the panel and starts the user's session.
    void logOn(const std::string& name)
    {
        // ASSERT leaves only this helper: a test goes on after a failed logon, though it is
        // already marked as failed.
        ASSERT_TRUE(LeafAdmin::instance().setTheUser(name));
        control->initUserPrefs(QString::fromStdString(name));
    }

    // Every post of these names from now on, in order.
    void record(std::initializer_list<const char*> names)
    {
        // The lambda copies the pointer and not the text. That is enough for string literals,
        // which live as long as the program.
        for (const char* name : names)
            platform::NotificationCenter::instance().addObserver(
                name, [this, name](const NoteObject& o) { posts.emplace_back(name, o); }, this);
    }
    std::vector<std::string> postedNames() const
    {
        std::vector<std::string> out;
        for (const auto& p : posts)
            out.push_back(p.first);
        return out;
    }

    // The buffer comes with its own length and may be null, which reads as empty text. The bytes
    // are in the window's one-byte encoding and not UTF-8: an "é" appears as 0x8E.
    std::string shownText()
    {
        int32_t size = 0;
        const char* bytes = window->bufferAndSize(size);
        return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    }
    // data() ends in a slash, so the relative part begins without one.
    QString path(const std::string& relative) const { return QString::fromStdString(data() + relative); }
    QString label() const { return control->mFileNameStr->text(); }
    // Fixtures are read from the source tree, apart from the data folder that the test fills
    // itself.
    static QString fixture(const char* name)
    {
        return QString::fromStdString(testsupport::sourceDir() + "/tests/data/leaffile/" + name);
    }

    int tips = 0;
    std::vector<std::pair<std::string, NoteObject>> posts;
};

// ---------------------------------------------------------------- start-up

TEST_F(LeafControlTest, AVolumeThatCannotBeWrittenEndsTheProgramAtOnce)
{
    // A folder that does not exist plays the read-only volume: the write check has nowhere to put
    // its file.
    platform::AppPaths::setDataDir(data() + "not-there/");
    // A second controller on the same window, because the one from the fixture has already passed
    // this check.
    LeafControl second(window.get());
    EXPECT_FALSE(second.awakeFromNib());
    EXPECT_TRUE(second.terminated());
    // Differs on purpose from quitting at the logon panel, which ends with 0.
    EXPECT_NE(second.exitCode(), 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, "It appears that the volume you are running on is read-only. Please copy the "
                                    "\"Quickleaf\" folder to your \"Applications\" folder.");
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Critical);
    // The check may not create the folder in order to succeed.
    EXPECT_FALSE(exists("not-there"));
}

// The write check must neither take over a user's file nor leave one of its own behind. The first
// is seen from the content, the second from the number of entries.
TEST_F(LeafControlTest, TheWriteProbeTouchesNoFileOfTheUsers)
{
    writeFile("test.txt", "my notes");
    // The iterator does not go into subfolders, so only the entries at the top of the data folder
    // are counted.
    const auto before = std::distance(std::filesystem::directory_iterator(data()), {});
    LeafControl second(window.get());
    EXPECT_TRUE(second.awakeFromNib());
    EXPECT_EQ(readFile("test.txt"), "my notes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data()), {}), before);
}

// Each folder is moved away in turn and put back at the end of its round, so every round lacks
// exactly one.
TEST_F(LeafControlTest, AMissingContentFolderEndsTheProgramBeforeTheLogon)
{
    for (const char* folder : {"Tests", "CustomOptions3", "Library"}) {
        SCOPED_TRACE(folder);
        const std::string moved = data() + folder;
        std::filesystem::rename(moved, moved + ".away");
        // Alerts pile up over the rounds, and the count below is meant for this one.
        alerts.shown.clear();
        LeafControl second(window.get());
        EXPECT_FALSE(second.applicationDidFinishLaunching());
        EXPECT_TRUE(second.terminated());
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].text, "It appears that the Quickleaf application has been removed from the "
                                        "Quickleaf folder. Please copy the entire folder to your \"Applications\" "
                                        "Folder.");
        // The check comes before the logon, so a logon panel may not even have been made.
        EXPECT_EQ(window->findChild<LoginPanel*>(), nullptr);
        std::filesystem::rename(moved + ".away", moved);
    }
}

// Thirty is the boundary: with 30 files nothing is unpacked, with 29 the packed sets are.
TEST_F(LeafControlTest, ThePackedTestsAreUnpackedOnlyWhenTheFirstSetHoldsFewerThanThirty)
{
    control->checkForTests();
    EXPECT_FALSE(exists("Tests/# SAT-ACT Prep Test Set"));
    EXPECT_EQ(TestFilesList("# Comprehension Test Set 1").count(), 30);

    // Removing one file brings the set to 29, just below the limit.
    std::filesystem::remove(data() + "Tests/# Comprehension Test Set 1/Story 0.tst");
    control->checkForTests();
    // More than thirty, so unpacking adds further tests and does not merely put the removed one
    // back.
    EXPECT_GT(TestFilesList("# Comprehension Test Set 1").count(), 30);
    EXPECT_GT(TestFilesList("# SAT-ACT Prep Test Set").count(), 0);
    EXPECT_TRUE(alerts.shown.empty());
}

// Quitting here is an ordinary end with exit code 0, although launching reports false. The
// shut-down call still comes and has to manage without a user.
TEST_F(LeafControlTest, QuittingAtTheLogonPanelEndsTheProgramWithNothingSaved)
{
    whenLogonQuits();
    EXPECT_FALSE(control->applicationDidFinishLaunching());
    EXPECT_TRUE(control->terminated());
    EXPECT_EQ(control->exitCode(), 0);
    control->applicationWillTerminate();
    // Opens the settings by the program's names, where a saved frame would be found under
    // "WindowFrame".
    QSettings frame(QSettings::IniFormat, QSettings::UserScope, "Quickleaf", "Quickleaf");
    EXPECT_FALSE(frame.contains("WindowFrame"));
    EXPECT_FALSE(LeafAdmin::instance().validUser());
}

// The program makes its main window only once the logon panel has closed:
// the panel comes up without it, the session then starts in it, and a quit
// at the panel makes none.
TEST_F(LeafControlTest, TheMainWindowIsMadeOnceTheLogonPanelHasClosed)
{
    // The same launch runs twice, once with a logon and once with a quit at the panel.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit);
        std::unique_ptr<LeafWindow> made;
        // No window is handed in. The controller gets a maker instead and calls it when it needs
        // one.
        LeafControl program(nullptr);
        // The window belongs to "made", and the controller receives a bare pointer. "made" is
        // declared before the controller and so is destroyed after it.
        program.setWindowMaker([&] {
            made = std::make_unique<LeafWindow>(std::make_unique<platform::FakePacingTimer>(clock));
            made->awakeFromNib();
            return made.get();
        });
        ASSERT_TRUE(program.awakeFromNib());
        // Starts as true, so that a panel that did not come up at all would fail the check below.
        bool windowAtLogon = true;
        // Registered before the launch, because launching does not return until the panel has
        // closed.
        whenModal<LoginPanel>([&](LoginPanel& panel) {
            windowAtLogon = made != nullptr;
            if (quit) {
                panel.QuitButton();
                return;
            }
            panel.mUserNameText->setText("Ann");
            panel.UserNameEdit();
            panel.StartButton();
        });
        EXPECT_EQ(program.applicationDidFinishLaunching(), !quit);
        EXPECT_FALSE(windowAtLogon);
        if (quit) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(program.mWindow, made.get());
        // The panel was up before there was a window, so it has to be given its parent afterwards.
        EXPECT_EQ(program.loginPanel().parent(), made.get());
        EXPECT_EQ(made->minimumSize(), QSize(640, 460));
        EXPECT_TRUE(made->windowTitle().contains("Ann"));
        EXPECT_FALSE(program.mFileNameStr->text().isEmpty()); // the example text is loaded
        // Ends Ann's session while its window still exists; the round's end destroys both.
        program.applicationWillTerminate();
    }
}

// ---------------------------------------------------------------- the user's session

TEST_F(LeafControlTest, OptionObserversSeeTheNewOptionsButStillThePreviousPreferences)
{
    // Gives the two users different marks in both stores: Ann has speed 300 and ReadTime 11, Bob
    // has 400 and 22. A pair seen by an observer then tells whose values were in force.
    logOn("Ann");
    CurrentPrefs::instance().setIntValueForKey(11, "ReadTime");
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    options.speed = 300;
    CurrentOptions::instance().setOptions(&options);
    logOn("Bob");
    CurrentOptions::instance().getOptions(&options);
    options.speed = 400;
    CurrentOptions::instance().setOptions(&options);
    CurrentPrefs::instance().setIntValueForKey(22, "ReadTime");

    std::vector<std::pair<int, int64_t>> seen; // speed, ReadTime
    platform::NotificationCenter::instance().addObserver(
        "OptionsUpdateNotification",
        [&](const NoteObject&) {
            OptionsRec now;
            CurrentOptions::instance().getOptions(&now);
            seen.emplace_back(now.speed, CurrentPrefs::instance().intValue("ReadTime"));
        },
        this);
    logOn("Ann");
    // Fatal, since front() of an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    // A logon switches the options and announces them before it switches the preferences. The
    // first notification of Ann's second logon therefore meets her own speed, 300, together with
    // Bob's ReadTime, 22. An observer must not take preferences read at this moment for the new
    // user's.
    EXPECT_EQ(seen.front(), std::make_pair(300, int64_t(22)));
    EXPECT_EQ(window->windowTitle(), "Quickleaf (User - Ann)");
}

// Two logons and a direct call to the wizard screen are three occasions, yet the panel comes up
// once.
TEST_F(LeafControlTest, TheTipOfTheDayComesOncePerRunWhateverTheUsers)
{
    logOn("Ann");
    logOn("Bob");
    control->launchWizardScreen(false);
    EXPECT_EQ(tips, 1);
    // Asked of the class and not of a controller: the answer belongs to the run and not to one
    // object.
    EXPECT_TRUE(LeafControl::tipShownThisRun());
}

// Stands in for the wizard and notes, at the moment it is called, what the user would see behind
// it.
struct FakeWizard : LeafWizard {
    // Neither pointer is owned. The test sets both before it hands the wizard over.
    LeafControl* control = nullptr;
    LeafWindow* window = nullptr;
    std::vector<std::pair<QString, bool>> runs; // material shown, main window visible
    bool runStartCourse(bool courseMode) override
    {
        runs.emplace_back(control->mFileNameStr->text(), window->isVisible());
        return false;
    }
};

// When the wizard runs, the label must still be empty and the window hidden; both change only
// after it has returned.
TEST_F(LeafControlTest, TheWizardRunsFirstAndTheExampleTextComesAfterIt)
{
    auto wizard = std::make_unique<FakeWizard>();
    // The object stays where it is when the unique_ptr is moved, so this pointer remains good for
    // as long as the controller keeps the wizard.
    FakeWizard* seen = wizard.get();
    seen->control = control.get();
    seen->window = window.get();
    control->setWizard(std::move(wizard));
    logOn("Ann"); // "WizardScreen" is on for a new user
    ASSERT_EQ(seen->runs.size(), 1u);
    EXPECT_EQ(seen->runs[0], std::make_pair(QString(), false));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(label().startsWith("File: example.txt ("));

    // With the preference off, another logon must leave the number of runs at one.
    CurrentPrefs::instance().setBOOLValueForKey(false, "WizardScreen");
    logOn("Ann");
    EXPECT_EQ(seen->runs.size(), 1u);
}

// "WizardScreen" is on for a new user here too, but with no wizard set the logon goes straight on
// to the window and its example text.
TEST_F(LeafControlTest, WithoutAWizardTheMainWindowStandsIn)
{
    logOn("Ann");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(label().startsWith("File: example.txt ("));
}

// The resources folder is pointed at a place that does not exist, so example.txt cannot be found.
// The label then starts with "Text:" because no file stands behind the eight words.
TEST_F(LeafControlTest, AMissingExampleTextFallsBackToTheFixedSentence)
{
    platform::AppPaths::setResourcesDir(data() + "no-resources/");
    logOn("Ann");
    EXPECT_EQ(shownText(), "This is a test and only a test");
    EXPECT_EQ(label(), "Text: (8 Words)");
}

// The first half ends a session and looks at the files it leaves. The second half builds
// everything anew, as the next start of the program would.
TEST_F(LeafControlTest, QuitReleasesTheLockAndKeepsTheFrameForTheNextRun)
{
    logOn("Ann");
    window->setFrame(QRect(123, 77, 700, 520));
    // The timer's value arrives by notification, and the session's end must have written it to
    // Ann's preferences.
    platform::NotificationCenter::instance().postInteger("SetReadTimerNotification", 95);
    control->applicationWillTerminate();
    EXPECT_FALSE(exists(userFile("Ann", "LockFile")));
    EXPECT_NE(readFile(userFile("Ann", "prefs")).find("<integer>95</integer>"), std::string::npos);

    // The controller goes before the window it points to. The shared objects are reset as well, so
    // that the second run can know the frame only from what was saved.
    control.reset();
    window.reset();
    resetSingletons();
    makeProgram();
    ASSERT_TRUE(control->awakeFromNib());
    logOn("Ann");
    EXPECT_EQ(window->currentFrame(), QRect(123, 77, 700, 520));
}

// Groups are asked in the order of their registration until one returns true.
TEST_F(LeafControlTest, CommandGroupsTakeTheTaskCodesTheWizardPosts)
{
    struct Group : LeafCommandGroup {
        std::vector<int>& log;
        int mine;
        Group(std::vector<int>& l, int m) : log(l), mine(m) {}
        bool performMenuTask(int code) override
        {
            // Puts task and group into one number: 1011 is code 101 asked of group 1, and 1022 is
            // code 102 asked of group 2.
            log.push_back(code * 10 + mine);
            return code == 100 + mine;
        }
        bool performAdminTask(int code) override
        {
            // Negative, so that admin tasks stand apart from menu tasks in the one log.
            log.push_back(-code);
            return true;
        }
    };
    std::vector<int> log;
    control->registerCommandGroup(std::make_unique<Group>(log, 1));
    control->registerCommandGroup(std::make_unique<Group>(log, 2));
    auto& center = platform::NotificationCenter::instance();
    center.postInteger("PerformMenuTaskNotification", 101);
    center.postInteger("PerformMenuTaskNotification", 102);
    center.postInteger("PerformAdminTaskNotification", 1019);
    // Code 101 is taken by group 1, so group 2 never hears of it. Code 102 is refused by group 1
    // and goes on to group 2. The first group takes every admin task, so -1019 appears once.
    EXPECT_EQ(log, (std::vector<int>{1011, 1021, 1022, -1019}));
}

// ---------------------------------------------------------------- File menu

TEST_F(LeafControlTest, ReadingMaterialIsCleanedCountedAndNamed)
{
    logOn("Ann");
    // Each row has the file's bytes, the label and the text as the field holds it. A CR LF becomes
    // a single CR, an "@" is dropped, and an "é" becomes 0x8E whether it came as UTF-8 or as the
    // lone byte 0xE9, which is not valid UTF-8. Letters the field cannot show turn into "?" and
    // are counted in the label, three for the Greek row.
    struct Case {
        const char* name;
        std::string bytes;
        const char* label;
        std::string text;
    } cases[] = {
        {"plain.txt", "one two three", "File: plain.txt (3 Words)", "one two three"},
        {"lines.txt", "one two\r\nthree\n\n", "File: lines.txt (3 Words)", "one two\rthree"},
        {"utf8.txt", "Caf\xC3\xA9 cr\xC3\xA8me", "File: utf8.txt (2 Words)", "Caf\x8E cr\x8Fme"},
        {"at.txt", "mail @home now", "File: at.txt (3 Words)", "mail home now"},
        {"trailing.txt", "one two  ", "File: trailing.txt (2 Words)", "one two"},
        {"latin1.txt", "r\xE9sum\xE9", "File: latin1.txt (1 Words)", "r\x8Esum\x8E"},
        {"greek.txt", "\xCE\xB1\xCE\xB2\xCE\xB3 abc", "File: greek.txt (2 Words; characters not shown: 3)",
         "??? abc"},
        // A name is shown as it is, whatever "%" it holds.
        {"Fifty%2 %1.txt", "one two three", "File: Fifty%2 %1.txt (3 Words)", "one two three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.bytes);
        // After the path come the start position, the story flag and the PDF flag.
        ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path(c.name), 0, false, false));
        EXPECT_EQ(label(), c.label);
        // Only the beginning is compared; what the field may hold after the expected text is left
        // open.
        EXPECT_EQ(shownText().substr(0, c.text.size()), c.text);
        EXPECT_EQ(window->curFileName(), path(c.name));
        // The time to completion counts the words the field shows.
        EXPECT_EQ(window->pacing().wordCount(), control->m_nWordCount);
    }
    // Trailing spaces and a lone line end are cases where two counts could drift apart, so the
    // pacing and the label's count are compared for pasted text too.
    for (const char* text : {"pasted words  ", "\r"}) {
        QGuiApplication::clipboard()->setText(text);
        control->paste();
        EXPECT_EQ(window->pacing().wordCount(), control->m_nWordCount) << text;
    }
    EXPECT_TRUE(alerts.shown.empty());
}

// A refused load must change nothing. A good file is loaded first, and each refused one has to
// leave both its text and its label in place.
TEST_F(LeafControlTest, EmptyAndBinaryFilesAreToldAtOnceAndLeaveTheTextOnScreen)
{
    logOn("Ann");
    writeFile("kept.txt", "still here");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("kept.txt"), 0, false, false));
    writeFile("empty.txt", "");
    // White space alone holds no words, so this file gets the same message as one of zero length.
    writeFile("blank.txt", "  \n \n");
    static const char kPicture[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x02\0\0\0";
    // The length is given because the array contains zero bytes, at which a string made from the
    // bare pointer would end. The "- 1" leaves out the terminator.
    writeFile("photo.txt", std::string(kPicture, sizeof kPicture - 1));
    // The name says PDF and the content does not; the message has to come from the content.
    writeFile("scan.pdf", "a text with the name of a PDF");
    const struct {
        const char* name;
        bool pdf;
        QString message;
    } cases[] = {
        {"empty.txt", false, QStringLiteral("The file \"empty.txt\" is empty: it holds no words to read.")},
        {"blank.txt", false, QStringLiteral("The file \"blank.txt\" is empty: it holds no words to read.")},
        {"photo.txt", false, errorText("NotTextErr").arg("photo.txt")},
        {"scan.pdf", true, errorText("NotPdfErr").arg("scan.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.shown.clear();
        EXPECT_FALSE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path(c.name), 0, false, c.pdf));
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].text, c.message);
        EXPECT_EQ(shownText(), "still here");
        EXPECT_EQ(label(), "File: kept.txt (2 Words)");
    }
}

// First a short load that shows no progress, then a long one that does, then one that is
// cancelled. The cancelled load must behave like a refused one and leave the earlier text, label
// and file name.
TEST_F(LeafControlTest, ALongLoadShowsItsProgressAndCanBeStopped)
{
    logOn("Ann");
    writeFile("kept.txt", "still here");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("kept.txt"), 0, false, false));
    EXPECT_EQ(control->m_nLoadProgressShown, 0) << "a short load shows nothing";
    std::string big;
    // (20 << 20) / 10 is 2097152 rounds with two words each, which gives the 4194304 words in the
    // label. A round is eleven bytes, as the "é" takes two, so the file has 23068672 bytes.
    for (int i = 0; i < (20 << 20) / 10; ++i)
        big += "caf\xC3\xA9 word ";
    writeFile("big.txt", big);
    control->m_nLoadProgressDelayMs = 0; // as if the machine were slow
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("big.txt"), 0, false, false));
    EXPECT_EQ(control->m_nLoadProgressShown, 1);
    EXPECT_EQ(label(), "File: big.txt (4194304 Words)");

    // Cancel, pressed while the file is read, stops the load; the text stays.
    QTimer::singleShot(0, [] {
        // The load is a plain call, so this timer can fire only when the load itself lets events
        // run. By then its progress dialog is among the top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w))
                progress->cancel();
    });
    writeFile("other.txt", big + "more");
    EXPECT_FALSE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("other.txt"), 0, false, false));
    EXPECT_EQ(label(), "File: big.txt (4194304 Words)");
    EXPECT_EQ(window->curFileName(), path("big.txt"));
    // Stopping was the user's own choice, so no alert follows.
    EXPECT_TRUE(alerts.shown.empty());
}

// A missing file and a folder in place of a file both return false without an alert, unlike the
// empty and binary files above.
TEST_F(LeafControlTest, AFileThatCannotBeReadLeavesTheTextOnScreen)
{
    logOn("Ann");
    writeFile("kept.txt", "still here");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("kept.txt"), 0, false, false));
    EXPECT_FALSE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("gone.txt"), 0, false, false));
    EXPECT_FALSE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("Tests"), 0, false, false));
    EXPECT_EQ(shownText(), "still here");
    EXPECT_EQ(label(), "File: kept.txt (2 Words)");
    EXPECT_TRUE(alerts.shown.empty());
}

// A PDF without text is not a failed load: the call returns true, an alert explains it, and a
// message takes the place of the text.
TEST_F(LeafControlTest, APdfGivesItsTextAndOneWithoutTextSaysSo)
{
    logOn("Ann");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(fixture("text.pdf"), 0, false, true));
    EXPECT_EQ(label(), "File: text.pdf (5 Words)");
    EXPECT_TRUE(alerts.shown.empty());

    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(fixture("image.pdf"), 0, false, true));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, errorText("ImagePDF"));
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // beginning.
    EXPECT_EQ(shownText().rfind("No Text Found in File", 0), 0u);
}

// Upper case in the suffix must not matter, as "Notes.PDF" shows. The dot does matter: "honesty"
// ends in the letters of the story suffix but has no suffix, so it is read as plain text.
TEST_F(LeafControlTest, DocumentsFromTheDesktopAreTypedByTheirSuffix)
{
    std::filesystem::copy_file(fixture("text.pdf").toStdString(), data() + "Notes.PDF");
    writeFile("honesty", "plain words here");
    const std::string story = "Once upon a time.";
    std::filesystem::create_directories(data() + "Tests/My Tests");
    ASSERT_TRUE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(
        static_cast<int32_t>(story.size()), story.c_str(), "Tale", "My Tests", true));
    const QString storyPath = QString::fromStdString(TestFiles::testFilePath("My Tests", "Tale", ".sty"));
    // Makes sure the story on disk differs from its plain text, so that the match further down
    // proves it was decoded when opened.
    ASSERT_NE(readFile("Tests/My Tests/Tale.sty").substr(0, story.size()), story) << "stored scrambled";

    // Handed over at launch, a document replaces the example text.
    whenLogonAs("Admin", "pass word");
    ASSERT_TRUE(control->applicationDidFinishLaunching({path("Notes.PDF")}));
    EXPECT_EQ(label(), "File: Notes.PDF (5 Words)");

    EXPECT_TRUE(control->applicationOpenFile(path("honesty")));
    EXPECT_EQ(shownText(), "plain words here");
    EXPECT_TRUE(control->applicationOpenFile(storyPath));
    EXPECT_EQ(shownText().substr(0, story.size()), story);
    EXPECT_FALSE(control->applicationOpenFile(path("missing.txt")));
}

// An image drill chosen with Load Drill Text shows its pictures on its
// colour, not the lines that list them; the next text puts the words back.
TEST_F(LeafControlTest, AnImageDrillLoadedFromTheFileMenuShowsItsPictures)
{
    logOn("Ann");
    writeFile("DrillText/Pics/Dots.txt",
              "/\n/QUICKLEAF IMAGE FILE\n10, 120, 200\nImageDrills/dot.png, 0, 1, 1, 2, 0\n");
    // The panel starts from the last choice in the preferences, so with both set beforehand a bare
    // OK picks this drill.
    CurrentPrefs::instance().setStringValueForKey("Pics", "LastDrillTextSetForLoading");
    CurrentPrefs::instance().setStringValueForKey("Dots", "LastDrillTextForLoading");
    whenModal<LoadDrillTextPanel>([](LoadDrillTextPanel& panel) { panel.OKButton(); });
    control->loaddrillText();
    ASSERT_NE(window->imageDrill(), nullptr);
    EXPECT_EQ(window->imageDrill()->count(), 1);
    EXPECT_EQ(label(), "File: Dots.txt (12 Words)");
    const QImage shown = window->mainView()->grab().toImage();
    // Near the bottom right corner, away from the picture at the top left, only the drill's colour
    // can show.
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, shown.height() - 2)), QColor(10, 120, 200));
    EXPECT_NE(QColor(shown.pixel(32, 32)), QColor(10, 120, 200)) << "the dot at the top left";

    // An ordinary text has to undo two things: the window lets go of the drill, and the engine
    // leaves its graphics state.
    writeFile("words.txt", "plain words");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("words.txt"), 0, false, false));
    EXPECT_EQ(window->imageDrill(), nullptr);
    EXPECT_FALSE(window->mainView()->engine().graphics());
    EXPECT_TRUE(alerts.shown.empty());
}

// A document opened while the program runs reaches the running copy: it is
// loaded there once a user is logged on and no panel is up, and noted as a
// recent document.
TEST_F(LeafControlTest, ADocumentOpenedWhileRunningIsHandedToTheRunningCopy)
{
    // A socket folder of the test's own, so that no copy running elsewhere on the machine is met.
    QTemporaryDir sockets;
    const QString folder = QString::fromStdString(data());
    // Plays the copy that is already running. It is joined to the controller by hand below, so
    // each document received reaches receiveDocuments().
    platform::SingleInstance running(folder, sockets.path());
    ASSERT_TRUE(running.claimOrHandOver({}));
    QObject::connect(&running, &platform::SingleInstance::documentsReceived, control.get(),
                     &LeafControl::receiveDocuments);
    writeFile("handed.txt", "words handed over");
    writeFile("second one.txt", "and more words handed over");

    // Nobody is logged on yet: it waits for the logon.
    EXPECT_FALSE(testsupport::laterCopyRuns(folder, sockets.path(), {path("handed.txt")}));
    // The document has arrived but may not be loaded yet, and it must not be lost either: the
    // logon below brings it up.
    EXPECT_EQ(shownText(), "");
    logOn("Ann");
    EXPECT_EQ(shownText(), "words handed over");
    EXPECT_EQ(label(), "File: handed.txt (3 Words)");

    // Not into a panel that is up: it waits for the panel to close.
    QDialog panel(window.get());
    // Shown with show() and not exec(), so that the test can go on while the panel counts as
    // modal.
    panel.setWindowModality(Qt::ApplicationModal);
    panel.show();
    EXPECT_FALSE(testsupport::laterCopyRuns(folder, sockets.path(), {path("second one.txt")}));
    EXPECT_EQ(shownText(), "words handed over");
    panel.hide();
    QElapsedTimer waited;
    waited.start();
    // The waiting document is picked up by a later turn of the event loop, so events are run until
    // the text changes. After five seconds the loop gives up, and the check below fails instead of
    // the test hanging.
    while (shownText() == "words handed over" && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(shownText(), "and more words handed over");

    std::string recent;
    platform::AtomicFile::read(platform::RecentDocuments::listPath().toStdString(), recent);
    EXPECT_NE(recent.find("handed.txt"), std::string::npos);
    // Names are stored percent-encoded, so the space is looked for as "%20".
    EXPECT_NE(recent.find("second%20one.txt"), std::string::npos);
    EXPECT_TRUE(alerts.shown.empty());
}

// The build writes the guide into the runnable folder; Help opens it with the
// desktop's viewer, and so does Online Support while no address is set.
TEST_F(LeafControlTest, TheHelpDocumentShipsInTheRunnableFolderAndHelpOpensIt)
{
    // Looks at the folder the build produced and not at the test's data folder, as the point is
    // what ships.
    const std::string runnable = std::string(QL_BINARY_DIR) + "/Quickleaf/";
    const std::string help = runnable + "Quickleaf Solo Help.pdf";
    const platform::PdfText pdf(help);
    // Fatal, because without the pages the search for headings below would only repeat the same
    // failure.
    ASSERT_GE(pdf.pageCount(), 3) << help;
    const std::string text = pdf.text();
    for (const char* heading : {"Quickleaf Solo Help", "Logging on", "The reading window", "Keys",
                                "Comprehension tests", "Drills", "Games", "Courses and the wizard",
                                "For the administrator"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;

    // Catches the addresses that would otherwise go to the desktop's viewer.
    testsupport::DesktopCatcher desktop;
    const QUrl document = QUrl::fromLocalFile(QString::fromStdString(help));
    GlobalOptions::instance().getMiscValues(nullptr); // the settings of the test's own folder: no address
    // The guide is looked for in the data folder, so that is pointed at the built folder for these
    // two calls and put back at once.
    platform::AppPaths::setDataDir(runnable);
    control->showHelp();
    control->onlineHelp();
    platform::AppPaths::setDataDir(data());
    EXPECT_EQ(desktop.urls, QList<QUrl>({document, document}));
    EXPECT_TRUE(alerts.shown.empty());
    control->showHelp(); // a data folder without it: nothing opens, and the user is told
    // Still the two from before: the failed call opened nothing.
    EXPECT_EQ(desktop.urls.size(), 2);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.lastText().contains("is missing")) << alerts.lastText().toStdString();
}

// A file loses its "@" signs on loading, but pasted text keeps them. The last character has no
// place in the window's encoding, so it shows as "?" and is counted in the label, though it still
// counts as a word.
TEST_F(LeafControlTest, PasteTakesTheClipboardTextAndKeepsItsAtSigns)
{
    logOn("Ann");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("Write to @Ann\r\nsoon, caf\u00e9 \u4e00"));
    EXPECT_TRUE(control->validateMenuItem(LeafControl::kPasteTag));
    control->paste();
    EXPECT_EQ(label(), "Clipboard: (6 Words; characters not shown: 1)");
    EXPECT_EQ(shownText(), "Write to @Ann\rsoon, caf\x8E ?");
    // No file stands behind pasted text, so the name of the file loaded before must be gone.
    EXPECT_TRUE(window->curFileName().isEmpty());

    // With nothing to paste the menu item is disabled, and a direct call must still leave the text
    // as it was.
    clipboard->clear();
    EXPECT_FALSE(control->validateMenuItem(LeafControl::kPasteTag));
    EXPECT_TRUE(control->validateMenuItem(0));
    control->paste();
    EXPECT_EQ(label(), "Clipboard: (6 Words; characters not shown: 1)");
}

// Saving goes the other way from loading: the window's encoding back to UTF-8, each CR to a line
// feed, and a last line without an end gets one.
TEST_F(LeafControlTest, SaveAsWritesTheTextAsUtf8AndReportsAFailure)
{
    logOn("Ann");
    writeFile("cafe.txt", "Caf\xC3\xA9 noir");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("cafe.txt"), 0, false, false));
    EXPECT_TRUE(control->saveLoadedTextToFile(path("copy.txt")));
    EXPECT_EQ(readFile("copy.txt"), "Caf\xC3\xA9 noir\n") << "the last line is ended";
    EXPECT_TRUE(alerts.shown.empty());

    // Lines end with line feeds, as every program here expects.
    writeFile("lines.txt", "one\r\ntwo\rthree\n");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("lines.txt"), 0, false, false));
    EXPECT_TRUE(control->saveLoadedTextToFile(path("copy.txt")));
    EXPECT_EQ(readFile("copy.txt"), "one\ntwo\nthree\n");

    // Characters lost in reading are lost in the copy too, and it says so.
    writeFile("greek.txt", "\xCE\xB1\xCE\xB2 ok");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(path("greek.txt"), 0, false, false));
    EXPECT_TRUE(control->saveLoadedTextToFile(path("copy.txt")));
    // The two Greek letters became "?" when the file was loaded, so the copy cannot have them
    // back. The save counts as done, and the alert gives the number lost.
    EXPECT_EQ(readFile("copy.txt"), "?? ok\n");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, errorText("SaveLostCharacters").arg(2));
    alerts.shown.clear();

    // The folder is missing and is not made for the occasion: the call returns false and the user
    // is told.
    EXPECT_FALSE(control->saveLoadedTextToFile(path("no-folder/copy.txt")));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, errorText("SaveFileError"));
}

// The lock is a global option and not one of Ann's, and it is looked at when the command runs.
TEST_F(LeafControlTest, LockedOutStoriesShowOnlyTheMessage)
{
    logOn("Ann");
    MiscRec misc;
    // Read first and then saved back whole, so that the other values in the record keep their
    // settings.
    GlobalOptions::instance().getMiscValues(&misc);
    misc.lockoutCompStories = 1;
    GlobalOptions::instance().saveMiscValues(&misc);
    control->loadComprehensionTestStory();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, errorText("MiscFeature"));
    EXPECT_EQ(window->findChild<LoadCompTestStory*>(), nullptr);
}

// Without bookmarks both commands tell the user and open no panel. With one, the chosen file is
// loaded and reading stands at the marked position.
TEST_F(LeafControlTest, BookmarkedFilesReopenWhereTheBookmarkIs)
{
    logOn("Ann");
    control->loadFileAndGoToBookmark();
    control->removeBookmarks();
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[0].text, errorText("NoBookMarks"));
    EXPECT_EQ(alerts.shown[1].text, errorText("NoBookMarks"));

    writeFile("long.txt", "alpha beta gamma delta epsilon zeta eta theta");
    BookMarks store;
    store.loadDictionary();
    // "alpha beta gamma " is 6 + 5 + 6 = 17 characters, so position 17 is the beginning of
    // "delta".
    ASSERT_TRUE(store.addBookMarkWithFilePathAndPosition("Half way", path("long.txt"), 17));
    // The command is not given this store object, so the bookmark has to be saved for it to be
    // found.
    ASSERT_TRUE(store.saveChanges());
    whenModal<LoadAndGotoBookMarkPanel>([](LoadAndGotoBookMarkPanel& panel) { panel.OKButton(); });
    control->loadFileAndGoToBookmark();
    EXPECT_EQ(window->curFileName(), path("long.txt"));
    EXPECT_EQ(window->mainView()->engine().position(), 17);
}

// ---------------------------------------------------------------- Options menu and presets

TEST_F(LeafControlTest, TheSpeechSwitchTellsTheReadOutsOnlyWhenItChanges)
{
    logOn("Ann");
    record({"TargetSpeedUnitNotification", "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification"});
    control->turnOnTextToSpeech(control->mTextToSpeechOnMenu);
    // Speech is already on, so this second call must post nothing: three names are expected and
    // not six.
    control->turnOnTextToSpeech(control->mTextToSpeechOnMenu);
    EXPECT_EQ(postedNames(), (std::vector<std::string>{"TargetSpeedUnitNotification", "TargetSpeedLimitsNotification",
                                                       "UpdateTargetSpeedNotification"}));
    EXPECT_EQ(posts[0].second.intValue(), 3);
    EXPECT_TRUE(CurrentPrefs::instance().boolValue("SpeakingOn"));
    EXPECT_TRUE(control->mTextToSpeechOnMenu->isChecked());
    EXPECT_FALSE(control->mTextToSpeechOffMenu->isChecked());

    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    // Set to 2 while speech is on, so that switching it off has to announce the record's own unit
    // and not the 3 used for speech.
    options.unit = 2;
    CurrentOptions::instance().setOptions(&options);
    posts.clear();
    control->mTextToSpeechOffMenu->trigger();
    control->mTextToSpeechOffMenu->trigger();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].second.intValue(), 2);
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("SpeakingOn"));
    EXPECT_TRUE(control->mTextToSpeechOffMenu->isChecked());
}

// Both users have speech on, so the switch itself does not change between them. The speech unit,
// 3, must still be announced for the new user, and as the last word.
TEST_F(LeafControlTest, ASpeakingUserAfterAnotherStillGetsTheSpeechUnit)
{
    logOn("Ann");
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    logOn("Bob");
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    logOn("Ann");
    // Recording starts only now, so the posts of the earlier logons do not mix in.
    record({"UserChangedNotification", "TargetSpeedUnitNotification"});
    logOn("Bob");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().first, "TargetSpeedUnitNotification");
    EXPECT_EQ(posts.back().second.intValue(), 3);
}

// Within its range a tag gives its code by tens: 4000 + tag / 10 for productivity, 4008 + tag / 10
// for highlighting and 4018 + tag / 10 without it. Tag 35 sits between the tens and has its own
// code, 4030. A tag out of range falls back to 4001, 4009 or 4031.
TEST_F(LeafControlTest, PresetItemsPickTheirOptionSets)
{
    const std::vector<std::pair<int, int>> productivity = {{10, 4001}, {20, 4002}, {50, 4005}, {80, 4008}, {0, 4001},
                                                           {90, 4001}};
    for (auto [tag, code] : productivity)
        EXPECT_EQ(LeafControl::productivityCode(tag), code) << tag;
    const std::vector<std::pair<int, int>> highlight = {{10, 4009}, {20, 4010}, {30, 4011}, {35, 4030},
                                                        {40, 4012}, {100, 4018}, {110, 4009}};
    for (auto [tag, code] : highlight)
        EXPECT_EQ(LeafControl::educationHighlightCode(tag), code) << tag;
    const std::vector<std::pair<int, int>> plain = {{0, 4031}, {10, 4019}, {60, 4024}, {110, 4029}, {120, 4031}};
    for (auto [tag, code] : plain)
        EXPECT_EQ(LeafControl::educationNonHighlightCode(tag), code) << tag;
}

TEST_F(LeafControlTest, APresetReplacesEveryOptionAndTellsTheWindowAndStrips)
{
    logOn("Ann");
    control->turnOnTextToSpeech(control->mTextToSpeechOnMenu);
    // Hidden beforehand, so that the preset has to bring the strip back by itself.
    window->setControlViewHidden(true);
    record({"ScreenSizeUpdateNotification", "TargetSpeedUnitNotification", "TargetSpeedLimitsNotification",
            "UpdateTargetSpeedNotification", "OptionsUpdateNotification"});
    control->educationHighlightModeSettings(50);
    // The order is part of the check: the screen size goes first and the general options notice
    // last.
    EXPECT_EQ(postedNames(),
              (std::vector<std::string>{"ScreenSizeUpdateNotification", "TargetSpeedUnitNotification",
                                        "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification",
                                        "OptionsUpdateNotification"}));
    EXPECT_EQ(posts[1].second.intValue(), 0) << "the record's own unit, though speech is on";

    OptionsRec expected;
    // Tag 50 in the highlight row gives 4008 + 5 = 4013.
    StandardOptions::getStandardOptionByCode(&expected, 4013);
    OptionsRec now;
    CurrentOptions::instance().getOptions(&now);
    EXPECT_EQ(now.displayMode.mode, 3);
    EXPECT_EQ(now.displayMode.modeOpt, 9);
    EXPECT_EQ(now.font.margin, expected.font.margin);
    EXPECT_STREQ(now.font.fontName, expected.font.fontName);
    EXPECT_EQ(now.hideControls, 0);
    EXPECT_FALSE(window->controlView()->isHidden()) << "the strip follows the record";
    // The window took the record's size, centred on the screen.
    const QRect visible = ObjUtils::visibleRect();
    // The record's size is cut to the visible screen, so the check holds on a small test screen
    // too.
    EXPECT_EQ(window->currentFrame().size(),
              QSize(std::min(expected.windowWidth, visible.width()), std::min(expected.windowHeight, visible.height())));
    EXPECT_NE(now.windowX, -1);
}

// The general options notice follows either way; only OK puts the request for the recommendation
// before it.
TEST_F(LeafControlTest, TheDisplayModePanelAsksForTheRecommendationUnlessCancelled)
{
    logOn("Ann");
    record({"DisplayRecommendationNotification", "OptionsUpdateNotification"});
    whenModal<SetDisplayModePanel>([](SetDisplayModePanel& panel) { panel.CancelButton(); });
    control->setDisplayOptions();
    EXPECT_EQ(postedNames(), (std::vector<std::string>{"OptionsUpdateNotification"}));

    posts.clear();
    whenModal<SetDisplayModePanel>([](SetDisplayModePanel& panel) { panel.OKButton(); });
    control->setDisplayOptions();
    EXPECT_EQ(postedNames(),
              (std::vector<std::string>{"DisplayRecommendationNotification", "OptionsUpdateNotification"}));
}

// Runs each command through a member pointer and notes the class of the dialog that comes up. A
// command that opened the wrong panel, or none, would fail by name.
TEST_F(LeafControlTest, EveryOptionsCommandRunsItsPanelModally)
{
    logOn("Ann");
    const std::vector<std::pair<void (LeafControl::*)(), const char*>> commands = {
        {&LeafControl::setFontAndColors, "SetFontAndColorsPanel"},
        {&LeafControl::setDisplayOptions, "SetDisplayModePanel"},
        {&LeafControl::setSpeedOptions, "SpeedOptionsPanel"},
        {&LeafControl::setSpeechSpeedOptions, "TextToSpeechSpeedPanel"},
        {&LeafControl::setFineTuneOptions, "FineTunePanel"},
        {&LeafControl::setBurstOptions, "BurstOptionsPanel"},
        {&LeafControl::setTextToSpeechVoice, "TextToSpeechVoicePanel"},
        {&LeafControl::customOptionSettings, "SelectCustomOptionsPanel"},
    };
    for (auto [command, panelClass] : commands) {
        QString shown;
        // Accepts any kind of dialog, so a wrong one is named and closed. Rejecting it ends its
        // modal loop and lets the command return.
        whenModal<QDialog>([&shown](QDialog& panel) {
            shown = panel.metaObject()->className();
            panel.reject();
        });
        (control.get()->*command)();
        EXPECT_EQ(shown, panelClass);
        // The command has returned, so its panel must be gone before the next one is tried.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Goes both ways: the menu items change the strips and the options, and a change made in the
// window finds its way back to the check marks.
TEST_F(LeafControlTest, StripItemsShowAndHideTheStripsAndFollowTheWindow)
{
    logOn("Ann");
    control->mHideSliderMenu->trigger();
    EXPECT_TRUE(window->sliderControlView()->isHidden());
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    // Hiding the strip is also written into the current options, so it is kept there and not only
    // in the widget.
    EXPECT_EQ(options.hideProgress, 1);
    EXPECT_TRUE(control->mHideSliderMenu->isChecked());
    EXPECT_FALSE(control->mShowSliderMenu->isChecked());

    control->mHideControlMenu->trigger();
    EXPECT_TRUE(window->controlView()->isHidden());

    // Shown again from the window's own button: the menu follows once it opens.
    window->bottomControlButton()->click();
    EXPECT_FALSE(window->controlView()->isHidden());
    // The check marks are not pushed by the window. They are brought up to date by this call,
    // which stands for opening the menu.
    control->validateMenus();
    EXPECT_TRUE(control->mShowControlMenu->isChecked());
    control->mShowSliderMenu->trigger();
    EXPECT_FALSE(window->sliderControlView()->isHidden());
}

} // namespace
