/*
 * Exercises the user store kept under "Users" in the data folder: creating it, logging on and off,
 * finding names, storing passwords and deleting users. The tests share one LeafAdmin instance, so
 * the fixture resets it before and after each of them. Results are checked twice over, through
 * LeafAdmin's answers and through the names and raw bytes on disk. A password goes through
 * LeafEncryption before LeafAdmin stores it, and an entry is verified against what LeafAdmin reads
 * back. "Users" has to be created before a logon can succeed.
 */
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/LeafEncryption.h"

#include "platform/AtomicFile.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

class LeafAdminTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The instance outlives each test, so a name or valid flag left by an earlier one must be
        // cleared before the new test starts.
        admin().resetForTesting();
    }
    void TearDown() override
    {
        // The hook is static: a test that ends early on a failed ASSERT would otherwise leave
        // later tests with failing writes. An empty function takes it out.
        platform::AtomicFile::setFailureHook({});
        admin().resetForTesting();
        DataFolderTest::TearDown();
    }
    static LeafAdmin& admin() { return LeafAdmin::instance(); }

    // Every entry below the data folder, relative to it.
    std::set<std::string> tree() const
    {
        // A set makes comparisons independent of the order in which the iterator visits entries.
        // Folders are listed as well as files, so {"Users", "Users/Bob"} describes one user
        // without files.
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data()))
            out.insert(fs::relative(e.path(), data()).string());
        return out;
    }
    // Reads the stored form back through LeafAdmin. The strnlen check wants a 0 within the buffer,
    // which the conversion to std::string on return depends on. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    std::string storedPassword(const std::string& user)
    {
        char buffer[LeafAdmin::kPasswordBufferSize];
        EXPECT_TRUE(admin().getPasswordForUser(buffer, user));
        EXPECT_LT(strnlen(buffer, sizeof buffer), sizeof buffer);
        return buffer;
    }
    // LeafAdmin is handed the encrypted form, not the password itself. A failed ASSERT ends this
    // helper only; the calling test goes on.
    void setPassword(const std::string& user, const std::string& password)
    {
        const std::optional<std::string> stored = LeafEncryption::encryptPassword(password);
        ASSERT_TRUE(stored);
        ASSERT_TRUE(admin().setPasswordForUser(stored->c_str(), user));
    }
};

TEST_F(LeafAdminTest, UsersFolderIsCreatedOnceOrReportedAsCritical)
{
    EXPECT_FALSE(admin().usersDirectoryExists());
    EXPECT_TRUE(admin().createUsersDirectory());
    EXPECT_TRUE(admin().usersDirectoryExists());
    // The folder is there already and the answer is still true, so a caller need not check first.
    EXPECT_TRUE(admin().createUsersDirectory());
    EXPECT_TRUE(alerts.shown.empty());

    // A file in the way: the folder cannot be made.
    fs::remove(data() + "Users");
    // fs::remove deletes a folder only while it is empty, which holds as no user exists yet. The
    // plain file now takes the name.
    writeFile("Users", "x");
    EXPECT_FALSE(admin().createUsersDirectory());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.lastText().contains("could not be created")) << alerts.lastText().toStdString();
    EXPECT_EQ(alerts.shown.back().icon, platform::AlertRequest::Icon::Critical);
}

TEST_F(LeafAdminTest, LogonCreatesTheFolderAndMovesTheLockFile)
{
    // Without "Users" nothing happens.
    EXPECT_FALSE(admin().setTheUser("Ann"));
    // A refused logon leaves no trace: no valid flag, and no folder made on the way.
    EXPECT_FALSE(admin().validUser());
    EXPECT_TRUE(tree().empty());

    ASSERT_TRUE(admin().createUsersDirectory());
    // For a new name, logging on makes the user's folder and a LockFile in it. The lock is the
    // presence of that file, which is 0 bytes long.
    ASSERT_TRUE(admin().setTheUser("Ann"));
    EXPECT_TRUE(admin().validUser());
    EXPECT_STREQ(admin().getCstrUserName(), "Ann");
    EXPECT_EQ(admin().userName(), "Ann");
    ASSERT_TRUE(exists("Users/Ann/LockFile"));
    EXPECT_EQ(fs::file_size(data() + "Users/Ann/LockFile"), 0u);
    EXPECT_TRUE(admin().isLockedUser("Ann"));

    // Switching users takes the lock along, so Ann is free again without a logoff in between.
    ASSERT_TRUE(admin().setTheUser("Bob"));
    EXPECT_FALSE(exists("Users/Ann/LockFile"));
    EXPECT_TRUE(exists("Users/Bob/LockFile"));
    EXPECT_STREQ(admin().getCstrUserName(), "Bob");

    // Logging off drops the lock only; the name and the valid flag stay.
    admin().logoff();
    EXPECT_FALSE(admin().isLockedUser("Bob"));
    EXPECT_TRUE(admin().validUser());
    EXPECT_STREQ(admin().getCstrUserName(), "Bob");

    // A lock left by a copy on another computer is seen, and can be deleted.
    writeFile("Users/Ann/LockFile", "");
    // The answer comes from the disk, not from who is logged on here, so a file written from
    // outside counts.
    EXPECT_TRUE(admin().isLockedUser("Ann"));
    EXPECT_FALSE(admin().setLockForUser("Ann")) << "already there, not created now";
    admin().deleteLockFile("Ann");
    EXPECT_FALSE(admin().isLockedUser("Ann"));
}

TEST_F(LeafAdminTest, AUserIsFoundWithoutRegardToCaseAndLogsOnUnderItsOwnSpelling)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    ASSERT_TRUE(admin().createDirectoryForUser("Bob"));
    EXPECT_TRUE(admin().createDirectoryForUser("bob")) << "the existing user, kept with its data";
    EXPECT_TRUE(admin().doesUserExist("BOB"));
    EXPECT_EQ(tree(), (std::set<std::string>{"Users", "Users/Bob"}));
    // The path has the spelling found on disk, not the one asked for, and ends in a slash.
    EXPECT_EQ(admin().userFolderPath("bOB"), data() + "Users/Bob/");

    // The typed "bob" is replaced by the folder's own spelling, which keeps the name in memory in
    // step with the path on disk.
    ASSERT_TRUE(admin().setTheUser("bob"));
    EXPECT_STREQ(admin().getCstrUserName(), "Bob");
    EXPECT_TRUE(exists("Users/Bob/LockFile"));

    char path[1024];
    ASSERT_TRUE(admin().getDirectoryPathForUser(path, "BOB"));
    EXPECT_EQ(std::string(path), data() + "Users/Bob/");
    // The path lookup creates a missing user's folder.
    ASSERT_TRUE(admin().getDirectoryPathForUser(path, "Cy"));
    EXPECT_TRUE(admin().doesUserExist("Cy"));
}

// Other users are found whatever the case, but not this one: a different spelling of "Admin"
// neither finds the administrator nor may become a user of its own.
TEST_F(LeafAdminTest, OnlyTheExactNameAdminIsTheAdministrator)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    // Variants are refused before and after the first run creates "Admin".
    EXPECT_FALSE(admin().createDirectoryForUser("admin"));
    EXPECT_FALSE(admin().doesUserExist("admin"));
    ASSERT_TRUE(admin().setTheUser("Admin"));
    EXPECT_TRUE(admin().isAdmin());
    setPassword("Admin", "boss");
    // The raw bytes are kept to show after the loop that no variant has rewritten the password
    // file.
    const std::string adminPassword = readFile("Users/Admin/.PSWD");

    for (const char* variant : {"admin", "ADMIN", "aDMIN"}) {
        SCOPED_TRACE(variant);
        EXPECT_FALSE(LeafAdmin::isValidUserName(variant));
        EXPECT_FALSE(admin().createDirectoryForUser(variant));
        EXPECT_FALSE(admin().doesUserExist(variant));
        EXPECT_FALSE(admin().setTheUser(variant));
        EXPECT_FALSE(admin().setPasswordForUser("", variant));
        // What this did is checked after the loop: the administrator's folder, lock and password
        // must still be there, and no folder for a variant beside them.
        admin().deleteTheUser(variant);
    }
    EXPECT_STREQ(admin().getCstrUserName(), "Admin");
    EXPECT_TRUE(admin().isLockedUser("Admin"));
    EXPECT_EQ(readFile("Users/Admin/.PSWD"), adminPassword);
    EXPECT_EQ(tree(), (std::set<std::string>{"Users", "Users/Admin", "Users/Admin/LockFile", "Users/Admin/.PSWD"}));

    // The stored name decides: "admin" in lower case is not the administrator.
    admin().setCstrUserName("admin");
    EXPECT_FALSE(admin().isAdmin());
    // Nothing is trimmed before comparing: one trailing blank already makes it another name.
    admin().setCstrUserName("Admin ");
    EXPECT_FALSE(admin().isAdmin());
}

TEST_F(LeafAdminTest, NamesThatAreNoFolderNameAreRefusedAndNothingLeavesTheStore)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    // This file lies two levels above a user folder, so "../../keep.txt" tried from Users/Ann
    // would reach it.
    writeFile("keep.txt", "data");
    // A folder beside the data folder that a climbing name would reach.
    const std::string escape = "escape-" + fs::path(data()).parent_path().filename().string();
    // data() ends in a slash, and parent_path() above drops just that slash, so `escape` carries
    // the data folder's own name. Climbing two levels from "Users/" leads to this same sibling
    // folder.
    const std::string outside = data() + "../" + escape;
    const std::set<std::string> before = tree();

    // One byte past the limit; a name of 63 bytes is accepted further down.
    const std::string tooLong(64, 'a');
    // The name with a 0 inside gives its length of 3, because a string built from the literal
    // alone would end at "a" and be an ordinary name.
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../x"),
                                    std::string("a/b"), std::string("../../") + escape, std::string(".hidden"), std::string("a\\b"),
                                    std::string("a\0b", 3), tooLong}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(admin().createDirectoryForUser(name));
        EXPECT_FALSE(admin().setTheUser(name));
        EXPECT_FALSE(admin().setLockForUser(name));
        EXPECT_FALSE(admin().setPasswordForUser("", name));
        // The refusal shows as an empty path, not as an alert or an exception.
        EXPECT_EQ(admin().userFolderPath(name), "");
        admin().deleteTheUser(name);
        admin().deleteFileForUser("keep.txt", name);
    }
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(admin().validUser());
    // The logon path tells the user why.
    EXPECT_TRUE(alerts.lastText().contains("63 characters"));

    // File names inside a user folder are single components too.
    ASSERT_TRUE(admin().createDirectoryForUser(std::string(63, 'a')));
    ASSERT_TRUE(admin().createDirectoryForUser("Ann"));
    // Both names lead out of Ann's folder: the first to a file in the data folder, the second to
    // "Users" itself.
    admin().deleteFileForUser("../../keep.txt", "Ann");
    admin().deleteFileForUser("..", "Ann");
    EXPECT_TRUE(exists("keep.txt"));
    EXPECT_TRUE(exists("Users/Ann"));
    // The file does exist at that place, so false means that the name was refused, not that
    // nothing was found.
    EXPECT_FALSE(admin().doesFileExistForUser("../../keep.txt", "Ann"));
}

TEST_F(LeafAdminTest, DeletingAUserRemovesItsFolderAndOnlyThat)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    ASSERT_TRUE(admin().setTheUser("Ann"));
    writeFile("Users/Ann/Testres3m.db", "r");
    // A nested file makes the user's deletion work through a subfolder. Before that, it shows that
    // deleting the score file leaves the rest alone.
    writeFile("Users/Ann/sub/deep", "d");
    ASSERT_TRUE(admin().createDirectoryForUser("Bob"));
    EXPECT_TRUE(admin().doesScoreFileExist("ANN"));
    admin().deleteScoreFile("Ann");
    EXPECT_FALSE(admin().doesScoreFileExist("Ann"));
    EXPECT_TRUE(exists("Users/Ann/sub/deep"));

    // Ann is still the current user and her lock file is in the folder; neither keeps it from
    // being removed.
    admin().deleteTheUser("aNN");
    EXPECT_FALSE(exists("Users/Ann"));
    EXPECT_TRUE(exists("Users/Bob"));
    admin().deleteTheUser("Ann"); // a missing user is no error
}

TEST_F(LeafAdminTest, AnEmptyPasswordIsOneNulAndMatchesOnlyAnEmptyEntry)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    ASSERT_TRUE(admin().setTheUser("Ann"));
    EXPECT_FALSE(admin().doesPasswordExistForUser("Ann"));
    char buffer[LeafAdmin::kPasswordBufferSize];
    // Filled with other bytes, so that the 0 found in buffer[0] must come from the failed call.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(admin().getPasswordForUser(buffer, "Ann"));
    EXPECT_EQ(buffer[0], '\0');

    setPassword("Ann", "");
    // The closing 0 is part of the file, so an empty password takes one byte. A file of no bytes
    // at all is a different case, which no entry matches.
    EXPECT_EQ(readFile("Users/Ann/.PSWD"), std::string(1, '\0'));
    // An empty password still counts as existing, unlike one that was never set.
    EXPECT_TRUE(admin().doesPasswordExistForUser("Ann"));
    const std::string stored = storedPassword("Ann");
    EXPECT_EQ(stored, "");
    EXPECT_TRUE(LeafEncryption::verifyPassword("", stored));
    EXPECT_FALSE(LeafEncryption::verifyPassword("x", stored));

    admin().deletePasswordFile("Ann");
    EXPECT_FALSE(admin().doesPasswordExistForUser("Ann"));
}

TEST_F(LeafAdminTest, APasswordIsNeverStoredInTheClearAndHoldsAcrossRuns)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    ASSERT_TRUE(admin().setTheUser("Ann"));
    const std::string password = "s3cret-\x8E\xDB"; // Mac Roman letters too
    setPassword("Ann", password);

    const std::string bytes = readFile("Users/Ann/.PSWD");
    // One C string and nothing after it: at least a character and its 0, at most 128 bytes, and
    // the first 0 is also the last byte.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_LE(bytes.size(), 128u);
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_EQ(bytes.find('\0'), bytes.size() - 1);
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    // rfind with position 0 tests for a prefix, here the one that marks an encoded Argon2id hash.
    EXPECT_EQ(bytes.rfind("$argon2id$", 0), 0u) << bytes;

    // The next run: a fresh holder reads the file.
    admin().resetForTesting();
    const std::string stored = storedPassword("Ann");
    EXPECT_TRUE(LeafEncryption::verifyPassword(password, stored));
    // The wrong entries are nothing at all, a missing end, one letter in another case and one byte
    // too many.
    for (const std::string& wrong : {std::string(), std::string("s3cret-"), std::string("S3cret-\x8E\xDB"),
                                     password + "x"})
        EXPECT_FALSE(LeafEncryption::verifyPassword(wrong, stored)) << wrong;

    // Salted: the same password gives another stored form each time.
    EXPECT_NE(*LeafEncryption::encryptPassword(password), *LeafEncryption::encryptPassword(password));
}

TEST_F(LeafAdminTest, OnlyTheFirst127BytesOfAPasswordCount)
{
    // 131 bytes, of which the last 4 must make no difference.
    const std::string longPassword = std::string(127, 'p') + "tail";
    const std::optional<std::string> stored = LeafEncryption::encryptPassword(longPassword);
    ASSERT_TRUE(stored);
    EXPECT_LT(stored->size(), 128u);
    EXPECT_TRUE(LeafEncryption::verifyPassword(std::string(127, 'p'), *stored));
    EXPECT_TRUE(LeafEncryption::verifyPassword(std::string(127, 'p') + "other", *stored));
    // The cut is exact: 126 bytes are one short of what counts.
    EXPECT_FALSE(LeafEncryption::verifyPassword(std::string(126, 'p'), *stored));
}

TEST_F(LeafAdminTest, AFailedWriteKeepsTheOldPasswordAndDamagedFilesLetNobodyIn)
{
    ASSERT_TRUE(admin().createUsersDirectory());
    ASSERT_TRUE(admin().setTheUser("Ann"));
    setPassword("Ann", "old");
    const std::string before = readFile("Users/Ann/.PSWD");

    for (const auto stage : {platform::AtomicFile::Stage::Write, platform::AtomicFile::Stage::Rename}) {
        platform::AtomicFile::setFailureHook([stage](platform::AtomicFile::Stage s, const std::string&) {
            return s == stage;
        });
        // An empty password would leave a file of one 0, so a write that got through would show in
        // the comparison.
        EXPECT_FALSE(admin().setPasswordForUser("", "Ann"));
        EXPECT_EQ(readFile("Users/Ann/.PSWD"), before);
    }
    platform::AtomicFile::setFailureHook({});
    EXPECT_TRUE(LeafEncryption::verifyPassword("old", storedPassword("Ann")));

    // A stored form too long for the file's 128 bytes is refused.
    EXPECT_FALSE(admin().setPasswordForUser(std::string(128, 'h').c_str(), "Ann"));
    // 128 letters and their 0 make 129 bytes, one more than fits, and the refusal leaves the old
    // file as it was.
    EXPECT_EQ(readFile("Users/Ann/.PSWD"), before);

    // An empty file (never written by us) or one without an end: no entry matches.
    writeFile("Users/Ann/.PSWD", "");
    // The read succeeds, yet what it gives must differ from the "" of a true empty password, or an
    // emptied file would accept an empty entry.
    std::string stored = storedPassword("Ann");
    EXPECT_FALSE(LeafEncryption::verifyPassword("", stored));
    writeFile("Users/Ann/.PSWD", std::string(200, 'z'));
    stored = storedPassword("Ann");
    // Of 200 bytes without a 0, 127 come back, ended by a 0 so that the buffer is still a C
    // string.
    EXPECT_EQ(stored.size(), 127u);
    EXPECT_FALSE(LeafEncryption::verifyPassword("", stored));
    // The bytes are no hash, so even typing just what was read from the file is no match.
    EXPECT_FALSE(LeafEncryption::verifyPassword(std::string(127, 'z'), stored));
}

} // namespace
