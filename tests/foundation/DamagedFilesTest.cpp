// Damaged, unreadable and unwritable settings files and stores: nothing that
// could be read is lost, nothing unread is overwritten, and the user is told.
#include "foundation/base/SettingsFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/stores/BookMarks.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "platform/StringTables.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <sys/stat.h>

using platform::AtomicFile;

namespace {

class DamagedFilesTest : public testsupport::DataFolderTest {
protected:
    // The base class runs first, since the users directory is made inside the data folder it
    // provides. The alerts are cleared last, so that nothing said while the directory and the user
    // were set up enters a test's count.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        reset();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        alerts.shown.clear();
    }
    void TearDown() override
    {
        // The hook is static, so without this it would go on failing writes in the next test.
        AtomicFile::setFailureHook({});
        reset();
        DataFolderTest::TearDown();
    }
    // These four are singletons that live as long as the process. Without a reset on both sides of
    // a test, settings loaded for one test would still be held when the next one starts with other
    // files.
    static void reset()
    {
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
    }
    void failWrites(bool fail)
    {
        // The hook fails the Write stage and no other. An empty function takes it out, and saves
        // go through again.
        AtomicFile::setFailureHook(
            fail ? AtomicFile::FailureHook([](AtomicFile::Stage s, const std::string&) { return s == AtomicFile::Stage::Write; })
                 : AtomicFile::FailureHook());
    }
    int told(const char* key) const
    {
        // The table's message is cut at its first placeholder, because the alert on screen has
        // real text in place of %1. The message needs some words before the placeholder: an empty
        // start would match any alert and spoil the count.
        const QString start = platform::StringTables::text("Error", key).section("%1", 0, 0);
        int n = 0;
        for (const auto& a : alerts.shown)
            n += a.text.startsWith(start) ? 1 : 0;
        return n;
    }
};

TEST_F(DamagedFilesTest, DamagedBookmarksAreKeptAsideBeforeTheNextBookmarkIsSaved)
{
    {
        BookMarks marks;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition(QString("Mark %1").arg(i), "/t/a.txt", i));
    }
    // Half the bytes of a three-mark file stand for a save that was cut short. The list has to
    // come up empty, and those same bytes have to turn up in bookmarks.damaged once the next mark
    // is saved.
    const std::string whole = readFile("Users/Ann/bookmarks");
    const std::string cut = whole.substr(0, whole.size() / 2);
    writeFile("Users/Ann/bookmarks", cut);
    BookMarks marks;
    EXPECT_EQ(marks.count(), 0);
    ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("New", "/t/b.txt", 9));
    EXPECT_EQ(readFile("Users/Ann/bookmarks.damaged"), cut);
    EXPECT_EQ(told("FileSetAside"), 1);
    BookMarks again;
    EXPECT_EQ(again.count(), 1);
    EXPECT_EQ(told("FileSetAside"), 1) << "told once, not at every load";
}

TEST_F(DamagedFilesTest, UnreadableStoresAreNeverReplacedByTheNextSave)
{
    {
        BookMarks marks;
        ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("Old", "/t/a.txt", 1));
    }
    writeFile("classes", "<plist><dict><key>Classes</key><array><dict><key>Class</key><string>Morning</string>"
                         "<key>Users</key><array><string>Ann</string></array></dict></array></dict></plist>");
    const std::string bookmarks = readFile("Users/Ann/bookmarks"), classes = readFile("classes");
    ::chmod((data() + "Users/Ann/bookmarks").c_str(), 0);
    ::chmod((data() + "classes").c_str(), 0);
    // Root can read a file whatever its mode, so the checks run in a child without privileges. Its
    // failures come back as text, hence the comparison with an empty string.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               BookMarks marks;
                                               c.expect(!marks.addBookMarkWithFilePathAndPosition("New", "/t/b.txt", 2),
                                                        "a bookmark was saved over the unread file");
                                               Classes list;
                                               list.addClass("Evening");
                                               c.expect(!list.updateClasses(), "classes saved over the unread file");
                                               c.expect(told("FileUnreadable") == 2, "not told once for each file");
                                           }),
              "");
    ::chmod((data() + "Users/Ann/bookmarks").c_str(), 0644);
    ::chmod((data() + "classes").c_str(), 0644);
    // The modes are restored before this point, or an ordinary user's own read here would fail
    // too.
    EXPECT_EQ(readFile("Users/Ann/bookmarks"), bookmarks);
    EXPECT_EQ(readFile("classes"), classes);
}

TEST_F(DamagedFilesTest, ANulInsideGlobalConfigOrPrefsIsDamageNotACrash)
{
    // The length is spelled out because a constructor given the pointer alone would stop at the
    // NUL, after 43 of the 68 bytes.
    const std::string nul("<plist><dict><key>FontSizeKey</key><string>\0</string></dict></plist>", 68);
    writeFile("globalConfig", nul);
    writeFile("Users/Ann/prefs", nul);
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    EXPECT_EQ(misc.fontSize, 18);
    CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    EXPECT_TRUE(CurrentPrefs::instance().boolValue("MenuSound"));
    EXPECT_EQ(readFile("globalConfig.damaged"), nul);
    EXPECT_EQ(readFile("Users/Ann/prefs.damaged"), nul);
    EXPECT_EQ(told("FileSetAside"), 2);
}

TEST_F(DamagedFilesTest, FailedSavesSayOnceUntilASaveSucceedsAgain)
{
    CurrentOptions::instance().loadOptionsFile();
    CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    ScoresList scores;
    scores.initWithUser("Ann");
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize("Course", "Set", 4);
    log.setActivityAtIndex(0);
    alerts.shown.clear();

    const std::vector<std::pair<const char*, std::function<bool()>>> saves = {
        {"options", [] {
             OptionsRec r;
             CurrentOptions::instance().getOptions(&r);
             // The speed moves by 10 at each call, so the record handed in differs from the one
             // just fetched. The lambda answers true whatever happens, so for the options a failed
             // save shows in the alerts alone.
             r.speed += 10;
             CurrentOptions::instance().setOptions(&r);
             return true;
         }},
        {"prefs", [] { return CurrentPrefs::instance().setIntValueForKey(3, "TipNumber"); }},
        {"Testres3m.db", [&] { return scores.addScore(ScoreRec{}); }},
        {"CourseActivityLog", [&] { return log.saveChanges(); }},
    };
    // Traced for one file: two failing saves give one alert, a save that works gives none and arms
    // the message again, and the third failing save brings the count to 2. The alerts are cleared
    // at the top of a round only, which is why the second count includes the first.
    for (const auto& [file, save] : saves) {
        alerts.shown.clear();
        failWrites(true);
        save();
        save();
        EXPECT_EQ(told("FileSaveErr"), 1) << file;
        EXPECT_TRUE(alerts.lastText().contains(QString("Users/Ann/") + file)) << file;
        failWrites(false);
        EXPECT_TRUE(save()) << file;
        failWrites(true);
        save();
        EXPECT_EQ(told("FileSaveErr"), 2) << file << ": told again after a save that worked";
        failWrites(false);
    }
}

} // namespace
