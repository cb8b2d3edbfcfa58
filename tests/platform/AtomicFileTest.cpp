/*
 * Checks that AtomicFile replaces a file whole or not at all, and that reads, modes, owners, links
 * and leftover temporaries follow fixed rules. The tests work in a data folder from the shared
 * fixture and look at the disk after a call as well as at its result. Failures are forced through
 * a hook that stays set until cleared, so the fixture clears it after each test. The umask is also
 * shared by the whole process and is changed only through a guard that restores it.
 */
#include "platform/AtomicFile.h"

#include "TestSupport.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::AtomicFile;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public testsupport::DataFolderTest {
protected:
    void TearDown() override
    {
        // A hook may hold references to a test's locals, and a failing ASSERT can skip the test's
        // own reset, so it is cleared here.
        AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }

    // Names directly inside the data folder, hidden ones included, so a forgotten temporary shows
    // up. The order is not fixed, which is why the tests expect one name at most.
    std::vector<std::string> names() const
    {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(data()))
            r.push_back(e.path().filename().string());
        return r;
    }

    // Permission bits without the file type, or 0 if the file cannot be examined.
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
};

// Sets the umask for one test and puts the old one back.
struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

TEST_F(AtomicFileTest, FailureAtAnyStageKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string path = data() + "options";
    const std::string old = "old contents, whole";
    ASSERT_TRUE(AtomicFile::write(path, old));

    const AtomicFile::Stage stages[] = {AtomicFile::Stage::Open, AtomicFile::Stage::Write,
                                        AtomicFile::Stage::Sync, AtomicFile::Stage::Rename};
    for (const auto stage : stages) {
        // Empty contents must go through the same stages, the Write stage included, because
        // `asked` is checked for them too.
        for (const std::string& replacement : {std::string("new"), std::string()}) {
            SCOPED_TRACE(static_cast<int>(stage));
            bool asked = false;
            // Returning true makes that stage fail. The hook is given the path of the file being
            // replaced, not the temporary's name.
            AtomicFile::setFailureHook([&](AtomicFile::Stage s, const std::string& p) {
                EXPECT_EQ(p, path);
                asked = asked || s == stage;
                return s == stage;
            });
            std::string error;
            EXPECT_FALSE(AtomicFile::write(path, replacement, 0666, &error));
            EXPECT_TRUE(asked) << "the stage was never reached";
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(readFile("options"), old);
            EXPECT_EQ(names(), std::vector<std::string>{"options"});
        }
    }

    AtomicFile::setFailureHook(nullptr);
    ASSERT_TRUE(AtomicFile::write(path, std::string("replaced")));
    EXPECT_EQ(readFile("options"), "replaced");
    EXPECT_EQ(names(), std::vector<std::string>{"options"});
}

TEST_F(AtomicFileTest, ModeIsAppliedUnderTheUmask)
{
    const Umask mask(022);
    // The umask takes bits away: 0666 without 022 is 0644, 0777 becomes 0755, and 0600 has nothing
    // to lose.
    struct Case {
        mode_t asked, expected;
    } cases[] = {{0666, 0644}, {0600, 0600}, {0777, 0755}};
    for (const auto& c : cases) {
        // The number is written in decimal, so mode 0600 gives the file f384, which the rewrite
        // below finds again under the same name.
        const std::string path = data() + "f" + std::to_string(c.asked);
        ASSERT_TRUE(AtomicFile::write(path, std::string("x"), c.asked));
        EXPECT_EQ(modeOf(path), c.expected) << std::oct << c.asked;
    }
    // A rewrite keeps the old file's mode, whatever is asked for and whatever the umask.
    const std::string path = data() + "f" + std::to_string(0600);
    ASSERT_TRUE(AtomicFile::write(path, std::string("y"), 0666));
    EXPECT_EQ(modeOf(path), 0600u);
    ::chmod(path.c_str(), 0664);
    ASSERT_TRUE(AtomicFile::write(path, std::string("z"), 0600));
    EXPECT_EQ(modeOf(path), 0664u);

    // Guards are undone in reverse order: this one brings back 022, then `mask` brings back the
    // umask from before the test.
    const Umask none(0);
    ASSERT_TRUE(AtomicFile::write(data() + "g", std::string("z"), 0666));
    EXPECT_EQ(modeOf(data() + "g"), 0666u);
}

TEST_F(AtomicFileTest, NameOfTheLongestLengthCanBeWritten)
{
    // 80 Mac Roman letters can take 240 bytes in UTF-8; the file system allows 255.
    std::string name;
    // 85 letters of three bytes make 255, the whole limit. A temporary name made by adding to the
    // full name would not fit.
    for (int i = 0; i < 85; ++i)
        name += "\xE2\x82\xAC";
    ASSERT_TRUE(AtomicFile::write(data() + name, std::string("x")));
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

TEST_F(AtomicFileTest, MissingFolderFails)
{
    std::string error;
    // write() does not create missing parent folders; it fails, gives a reason and leaves nothing
    // behind.
    EXPECT_FALSE(AtomicFile::write(data() + "Users/Nobody/prefs", std::string("x"), 0666, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(exists("Users"));
    EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFileTest, WriteReplacesALinkInsteadOfFollowingIt)
{
    writeFile("target", "outside");
    fs::create_symlink(data() + "target", data() + "prefs");
    ASSERT_TRUE(AtomicFile::write(data() + "prefs", std::string("mine")));
    EXPECT_EQ(readFile("target"), "outside");
    EXPECT_EQ(readFile("prefs"), "mine");
    EXPECT_FALSE(fs::is_symlink(data() + "prefs"));
}

TEST_F(AtomicFileTest, ReadsWholeFilesAndFailsOnMissingOnesOrFolders)
{
    std::string big(200000, '\0');
    // Multiplying by 7 runs through all 256 byte values, zero bytes included, so a read that stops
    // at a zero or changes bytes is caught.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(AtomicFile::write(data() + "big", big));
    std::string out;
    ASSERT_TRUE(AtomicFile::read(data() + "big", out));
    EXPECT_EQ(out, big);

    // A failed read must leave the caller's string as it was.
    out = "kept";
    EXPECT_FALSE(AtomicFile::read(data() + "missing", out));
    fs::create_directory(data() + "folder");
    EXPECT_FALSE(AtomicFile::read(data() + "folder", out));
    EXPECT_EQ(out, "kept");
}

} // namespace

namespace {

TEST_F(AtomicFileTest, AFileThisAccountMayNotWriteIsNotReplacedAndOwnersStay)
{
    writeFile("Tests/Set/Story.sty", "old story");
    writeFile("Tests/Set/Shared.sty", "shared");
    const std::string story = data() + "Tests/Set/Story.sty", shared = data() + "Tests/Set/Shared.sty";
    ::chmod(story.c_str(), 0444);
    ::chmod(shared.c_str(), 0666);
    testsupport::giveAway(data());
    // A file of another owner that this account may write (root owns it here).
    const bool root = ::geteuid() == 0;
    // Only root may hand a file to another owner, so the owner is set and checked only in that
    // case.
    if (root)
        ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    EXPECT_EQ(testsupport::runUnprivileged("",
                                           [&](testsupport::ChildChecks& c) {
                                               std::string error;
                                               // Renaming over a file needs write permission on its
                                               // folder, not on the file, so mode 0444 alone would
                                               // not prevent the replacement. write() has to refuse
                                               // by itself.
                                               c.expect(!AtomicFile::write(story, std::string("new"), 0666, &error),
                                                        "a read-only file was replaced");
                                               c.expect(error.find("denied") != std::string::npos, "reason: " + error);
                                               c.expect(AtomicFile::write(shared, std::string("changed")),
                                                        "a writable file of another owner was not written");
                                           }),
              "");
    EXPECT_EQ(readFile("Tests/Set/Story.sty"), "old story");
    EXPECT_EQ(readFile("Tests/Set/Shared.sty"), "changed");
    struct stat st {};
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    // An account without privileges cannot create a file owned by root, so an unchanged owner
    // means the new contents went into the existing file.
    if (root)
        EXPECT_EQ(st.st_uid, 0u) << "the owner stays";
    EXPECT_EQ(names(), std::vector<std::string>{"Tests"}) << "no temporary left";
}

TEST_F(AtomicFileTest, NoLinkBelowTheDataFolderIsFollowed)
{
    QTemporaryDir outside;
    const std::string out = outside.path().toStdString() + "/";
    fs::create_directories(out + "Ann");
    {
        std::ofstream(out + "Ann/prefs") << "outside prefs";
        std::ofstream(out + "secret") << "outside secret";
    }
    fs::create_directories(data() + "Users/Bob");
    fs::create_directory_symlink(out + "Ann", data() + "Users/Ann");   // a user folder that is a link
    fs::create_symlink(out + "secret", data() + "Users/Bob/prefs");     // a per-user file that is a link
    fs::create_directory_symlink(out, data() + "Drills");               // a store folder that is a link

    std::string read = "kept";
    // Reading fails whether the link is a folder on the way or the file itself.
    EXPECT_FALSE(AtomicFile::read(data() + "Users/Ann/prefs", read));
    EXPECT_FALSE(AtomicFile::read(data() + "Users/Bob/prefs", read));
    EXPECT_EQ(read, "kept") << "nothing from outside is copied in";
    // Writing treats the two differently: a linked folder makes it fail, while a link in the
    // file's own place is replaced by a regular file.
    EXPECT_FALSE(AtomicFile::write(data() + "Users/Ann/prefs", std::string("mine")));
    EXPECT_FALSE(AtomicFile::write(data() + "Drills/Set.db", std::string("mine")));
    EXPECT_TRUE(AtomicFile::write(data() + "Users/Bob/prefs", std::string("mine")));
    EXPECT_FALSE(fs::is_symlink(data() + "Users/Bob/prefs"));
    EXPECT_EQ(readFile("Users/Bob/prefs"), "mine");

    std::string outsidePrefs, secret;
    ASSERT_TRUE(AtomicFile::read(out + "Ann/prefs", outsidePrefs));
    ASSERT_TRUE(AtomicFile::read(out + "secret", secret));
    EXPECT_EQ(outsidePrefs, "outside prefs");
    EXPECT_EQ(secret, "outside secret");
    EXPECT_FALSE(fs::exists(out + "Set.db"));
    // Still one entry, so no temporary was left in the linked folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(out + "Ann"), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, LeftoverTemporariesAreRemovedOnceOldEnough)
{
    ASSERT_TRUE(AtomicFile::write(data() + "prefs", std::string("x")));
    // A temporary's name is a dot, the file's name, .tmp and hex digits. The NOTHEX name below has
    // the same length, so only its letters rule it out.
    const std::string stale = ".prefs.tmp0badc0de00012", fresh = ".classes.tmp0badc0de00013";
    writeFile(stale, "half written");
    writeFile("Users/Ann/" + stale, "half written");
    writeFile("Users/Ann/deep/er/" + stale, "too deep");
    writeFile(fresh, "being written elsewhere");
    writeFile(".prefs.tmpNOTHEX0000000", "not ours");
    writeFile(".hidden", "not ours");
    // Sets the modification time one hour back and leaves the access time alone.
    const struct timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    for (const std::string& p : {stale, "Users/Ann/" + stale, "Users/Ann/deep/er/" + stale})
        ASSERT_EQ(::utimensat(AT_FDCWD, (data() + p).c_str(), old, 0), 0);
    // A file system may stamp a file a little ahead of time(): a second back
    // keeps the fresh one fresh and its age never below zero.
    const struct timespec recent[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (data() + fresh).c_str(), recent, 0), 0);
    EXPECT_TRUE(AtomicFile::isTemporaryName(stale));
    EXPECT_FALSE(AtomicFile::isTemporaryName("prefs"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".prefs.tmpNOTHEX0000000"));

    // Looks two folders deep for temporaries at least about a minute old. The two hour-old ones at
    // the top and in Users/Ann go; the one in deep/er lies four folders down, and the fresh one is
    // only about a second old.
    EXPECT_EQ(AtomicFile::removeLeftovers(data(), 2, 60), 2);
    EXPECT_FALSE(exists(stale));
    EXPECT_FALSE(exists("Users/Ann/" + stale));
    EXPECT_TRUE(exists("Users/Ann/deep/er/" + stale));
    EXPECT_TRUE(exists(fresh));
    EXPECT_TRUE(exists(".prefs.tmpNOTHEX0000000"));
    EXPECT_TRUE(exists(".hidden"));
    EXPECT_EQ(readFile("prefs"), "x");
    // With no minimum age the fresh one goes too. The count is 1 because the deep one is still out
    // of reach.
    EXPECT_EQ(AtomicFile::removeLeftovers(data(), 2, 0), 1);
    EXPECT_FALSE(exists(fresh));
}

} // namespace
