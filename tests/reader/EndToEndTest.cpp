#include "ShellTest.h"

#include <QClipboard>
#include <QLabel>
#include <QSettings>

#include "reader/views/ControlView.h"
#include "foundation/base/LeafFile.h"
#include "reader/views/MainViewExpert.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFilesList.h"
#include "reader/app/TipOfTheDayPanel.h"

// The program as a new user meets it: a fresh data folder, the packed test
// sets unpacked, the first logon making "Admin", a text read at the target
// speed, another user logging on, and quitting.

namespace {

class EndToEndTest : public ShellTest {};

TEST_F(EndToEndTest, FromAFreshFolderThroughReadingAndASwitchOfUserToQuit)
{
    makeProgram();
    ASSERT_TRUE(control->awakeFromNib());
    EXPECT_TRUE(exists("Users"));
    EXPECT_EQ(window->minimumSize(), QSize(640, 460));

    // First run: the panel asks for the administrator's password twice.
    whenLogonAs("Admin", "leaf pass");
    int tipsShown = 0;
    whenModal<TipOfTheDayPanel>(
        [&](TipOfTheDayPanel& tip) {
            ++tipsShown;
            tip.OKButton();
        },
        true);
    ASSERT_TRUE(control->applicationDidFinishLaunching());
    EXPECT_TRUE(alerts.shown.empty()) << alerts.lastText().toStdString();

    // The packed sets were unpacked into both built-in sets.
    EXPECT_GE(TestFilesList("# Comprehension Test Set 1").count(), 30);
    EXPECT_GT(TestFilesList("# SAT-ACT Prep Test Set").count(), 0);

    EXPECT_TRUE(exists(userFile("Admin", ".PSWD")));
    EXPECT_TRUE(exists(userFile("Admin", "LockFile")));
    EXPECT_TRUE(exists(userFile("Admin", "options")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Quickleaf (User - Admin)");
    EXPECT_EQ(tipsShown, 1);

    // The example text is the first material, counted as the file reader counts it.
    EXPECT_TRUE(control->mFileNameStr->text().startsWith("File: example.txt ("));
    EXPECT_GT(control->m_nWordCount, 100);

    // A text of twelve words at 300 words per minute: one word every 200 ms.
    writeFile("twelve.txt", "one two three four five six seven eight nine ten eleven twelve\n");
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    options.speed = 300;
    CurrentOptions::instance().setOptions(&options);
    platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification");
    ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(QString::fromStdString(data() + "twelve.txt"),
                                                                        0, false, false));
    EXPECT_EQ(control->mFileNameStr->text(), "File: twelve.txt (12 Words)");

    auto& center = platform::NotificationCenter::instance();
    center.post("StartPlayingNotification");
    EXPECT_TRUE(window->playing());
    timer->runUntil(clock.now_us + 1000000); // five words have had their time
    center.post("StopPlayingNotification");
    timer->runUntil(clock.now_us + 1000000);
    EXPECT_FALSE(window->playing());
    const auto* wpm = window->controlView()->findChild<QLabel*>("mLastActualWPMRo");
    ASSERT_NE(wpm, nullptr);
    EXPECT_EQ(wpm->text(), "300");
    const int64_t readSeconds = window->pacing().readtime();
    EXPECT_GE(readSeconds, 1);

    // Log on as another user: Admin's lock goes, the reading time stays Admin's.
    whenLogonAs("Bob", "bob pass");
    control->logonAs();
    EXPECT_FALSE(control->terminated());
    EXPECT_FALSE(exists(userFile("Admin", "LockFile")));
    EXPECT_TRUE(exists(userFile("Bob", "LockFile")));
    EXPECT_EQ(window->windowTitle(), "Quickleaf (User - Bob)");
    EXPECT_TRUE(readFile(userFile("Admin", "prefs")).find("<integer>" + std::to_string(readSeconds) + "</integer>") !=
                std::string::npos);
    EXPECT_EQ(tipsShown, 1) << "the tip of the day comes once a run";
    EXPECT_TRUE(control->mFileNameStr->text().startsWith("File: example.txt ("));

    // Quit: Bob's lock goes, the frame and Bob's reading time are kept.
    center.postInteger("SetReadTimerNotification", 4321);
    control->applicationWillTerminate();
    EXPECT_FALSE(exists(userFile("Bob", "LockFile")));
    EXPECT_NE(readFile(userFile("Bob", "prefs")).find("<integer>4321</integer>"), std::string::npos);
    QSettings frame(QSettings::IniFormat, QSettings::UserScope, "Quickleaf", "Quickleaf");
    EXPECT_FALSE(frame.value("WindowFrame").toByteArray().isEmpty());
}

TEST_F(EndToEndTest, EveryPresetReadsTextPdfAndClipboardPaced)
{
    fillFirstTestSet();
    makeProgram();
    ASSERT_TRUE(control->awakeFromNib());
    ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
    CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    CurrentPrefs::instance().setBOOLValueForKey(false, "TipStartup");
    control->initUserPrefs("Ann");

    std::string words;
    for (int i = 0; i < 120; ++i)
        words += (i % 9 == 8 ? "caf\xC3\xA9. " : "word, ");
    writeFile("long.txt", words + "\n");
    const QString pdf = QString::fromStdString(testsupport::sourceDir() + "/tests/data/leaffile/text.pdf");
    auto& center = platform::NotificationCenter::instance();
    const auto* wpm = window->controlView()->findChild<QLabel*>("mLastActualWPMRo");
    for (int code = 4000; code <= 4031; ++code) {
        control->updateWithOption(code);
        for (int source = 0; source < 3; ++source) {
            SCOPED_TRACE(std::to_string(code) + " source " + std::to_string(source));
            if (source == 0) {
                ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(
                    QString::fromStdString(data() + "long.txt"), 0, false, false));
            } else if (source == 1) {
                ASSERT_TRUE(control->loadMaterialFromFileNameAtPositionIsStoryIsPDF(pdf, 0, false, true));
            } else {
                QGuiApplication::clipboard()->setText(QString::fromStdString(words));
                control->paste();
            }
            // Long enough for the largest block of any preset (three whole
            // lines of a small font hold the whole text) to have its time.
            center.post("StartPlayingNotification");
            timer->runUntil(clock.now_us + 3000000);
            center.post("StopPlayingNotification");
            timer->runUntil(clock.now_us + 40000000);
            EXPECT_FALSE(window->playing());
            EXPECT_GT(window->pacing().totalWords(), 0);
            bool number = false;
            EXPECT_GT(wpm->text().toInt(&number), 0);
            EXPECT_TRUE(number) << wpm->text().toStdString();
        }
    }
    // The short PDF is read to its end at the faster presets; nothing else is said.
    for (const auto& alert : alerts.shown)
        EXPECT_EQ(alert.text, platform::StringTables::text("Error", "EndOfDocument"));
}

} // namespace
