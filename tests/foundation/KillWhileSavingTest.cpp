// A program killed while it saves leaves every file whole, in its old or its
// new version, and the next start removes what the interrupted writes left.
#include "foundation/base/StartRepair.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/users/Classes.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AtomicFile.h"
#include "TestSupport.h"

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class KillWhileSavingTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        reset();
        for (const char* store : {"Tests", "DrillText"})
            fs::create_directories(data() + store);
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        ASSERT_TRUE(TestFiles::createTestSet("Set"));
        ASSERT_TRUE(DrillFiles::createDrillSet("Words"));
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    }
    void TearDown() override
    {
        reset();
        DataFolderTest::TearDown();
    }
    static void reset()
    {
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
    }

    // Saves version v (0 or 1) of every file through its store.
    static void save(int v)
    {
        const std::string text(700000, v ? 'b' : 'a'); // a drill text as large as a long book
        DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Words", "Long", text.data(), int32_t(text.size()));
        OptionsRec r;
        CurrentOptions::instance().getOptions(&r);
        r.speed = v ? 400 : 300;
        CurrentOptions::instance().setOptions(&r);
        CurrentPrefs::instance().setIntValueForKey(v ? 2 : 1, "TipNumber");
        const std::string story = v ? "The new story." : "The old story, a little longer.";
        TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(int32_t(story.size()), story.data(),
                                                                               "One", "Set", true);
        Classes classes;
        while (classes.count() > 0)
            classes.deleteClassAtIndex(0);
        classes.addClass(v ? "Evening" : "Morning");
        classes.updateClasses();
    }

    int temporaries() const
    {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(data()))
            n += platform::AtomicFile::isTemporaryName(e.path().filename().string()) ? 1 : 0;
        return n;
    }

    const std::vector<std::string> files = {"DrillText/Words/Long.txt", "Users/Ann/options", "Users/Ann/prefs",
                                            "Tests/Set/One.sty", "classes"};
};

TEST_F(KillWhileSavingTest, EveryFileIsTheOldOrTheNewVersionAndTheNextStartCleansUp)
{
    std::vector<std::string> versions[2];
    for (int v : {1, 0}) {
        save(v);
        for (const std::string& f : files)
            versions[v].push_back(readFile(f));
    }
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_NE(versions[0][i], versions[1][i]) << files[i];

    std::mt19937 random(20240611);
    int leftBehind = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = 1;; v ^= 1)
                save(v);
        }
        // A moment anywhere inside the first few saves.
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 15000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string now = readFile(files[i]);
            EXPECT_TRUE(now == versions[0][i] || now == versions[1][i])
                << files[i] << " is neither version after kill " << kill << " (" << now.size() << " bytes)";
        }
        leftBehind = std::max(leftBehind, temporaries());
    }
    // Some kills hit a write in the middle; the next start removes what it left.
    EXPECT_GT(leftBehind, 0);
    startrepair::run(0);
    EXPECT_EQ(temporaries(), 0);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string now = readFile(files[i]);
        EXPECT_TRUE(now == versions[0][i] || now == versions[1][i]) << files[i];
    }
}

TEST_F(KillWhileSavingTest, AnImportInterruptedBetweenItsMovesIsFinishedAtTheNextStart)
{
    // Killed after the old set left its store and before the new one took its
    // place: both wait in the staging folder, which says where the set goes.
    writeFile(".import-aB3dE9/target", "DrillText/Practice");
    writeFile(".import-aB3dE9/old/Old.txt", "old words");
    writeFile(".import-aB3dE9/set/New.txt", "new words");
    // Killed before any move: the store was never touched.
    writeFile("DrillText/Kept/Kept.txt", "kept");
    writeFile(".import-Zz0000/target", "DrillText/Kept");
    writeFile(".import-Zz0000/set/Half.txt", "half");
    // A staging folder that names a place outside the stores is only removed.
    writeFile(".import-Qq1111/target", "../outside");
    writeFile(".import-Qq1111/old/x.txt", "x");

    EXPECT_EQ(startrepair::run(), 1);
    EXPECT_EQ(readFile("DrillText/Practice/New.txt"), "new words");
    EXPECT_FALSE(exists("DrillText/Practice/Old.txt"));
    EXPECT_EQ(readFile("DrillText/Kept/Kept.txt"), "kept");
    EXPECT_FALSE(exists("DrillText/Kept/Half.txt"));
    EXPECT_FALSE(exists("../outside"));
    for (const auto& e : fs::directory_iterator(data()))
        EXPECT_NE(e.path().filename().string().rfind(".import-", 0), 0u) << e.path();
}

} // namespace
