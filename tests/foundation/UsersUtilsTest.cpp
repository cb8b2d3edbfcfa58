/*
 * Builds user folders from marker files and checks which lists they appear in, and that removing
 * all users spares Admin. LeafAdmin is shared by the whole program, so it is reset around each
 * test; who is logged on affects the lists.
 */
#include "foundation/users/UsersUtils.h"

#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafStringList.h"
#include "TestSupport.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class UsersUtilsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
    }
    void TearDown() override
    {
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    static QStringList list(int kind, bool includeAdmin)
    {
        return UsersUtils::getUserListFromTypeIncludeAdmin(kind, includeAdmin)->stringList();
    }
};

TEST_F(UsersUtilsTest, ListsUsersByKindSortedWithoutRegardToCase)
{
    EXPECT_TRUE(list(0, true).isEmpty()) << "no Users folder";

    // The files in a folder decide its kinds, and one user can have several: Admin has both a
    // .PSWD and a Testres3m.db.
    writeFile("Users/bob/.PSWD", std::string(1, '\0'));
    writeFile("Users/Ann/Testres3m.db", "");
    writeFile("Users/Cy/notes", "");
    writeFile("Users/Admin/.PSWD", std::string(1, '\0'));
    writeFile("Users/Admin/Testres3m.db", "");
    writeFile("Users/.hidden/LockFile", ""); // not a user
    writeFile("Users/stray-file", "");      // not a folder
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Admin"));
    // A lock left by a copy on another computer counts as well.
    writeFile("Users/Cy/LockFile", "");

    // As the table shows, kind 0 is everyone, 1 has a .PSWD, 2 is logged on or has a LockFile, and
    // 3 has a Testres3m.db. Other kinds give an empty list.
    struct Case {
        int kind;
        bool includeAdmin;
        QStringList expected;
    };
    const Case cases[] = {
        {0, false, {"Ann", "bob", "Cy"}},
        {0, true, {"Admin", "Ann", "bob", "Cy"}},
        {1, false, {"bob"}},
        {1, true, {"Admin", "bob"}},
        {2, false, {"Cy"}},
        {2, true, {"Admin", "Cy"}},
        {3, false, {"Ann"}},
        {3, true, {"Admin", "Ann"}},
        {4, true, {}},
        {-1, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(c.kind, c.includeAdmin), c.expected) << c.kind << " " << c.includeAdmin;

    // Logging on elsewhere moves the user between the kind-2 lists.
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
    // Admin drops out, while Cy stays because of the LockFile.
    EXPECT_EQ(list(2, true), (QStringList{"Ann", "Cy"}));
}

// Nested folders, a .PSWD or a LockFile don't keep a user from being removed, and Admin's own
// files stay as they were.
TEST_F(UsersUtilsTest, RemovingAllUsersKeepsOnlyAdmin)
{
    writeFile("Users/Admin/prefs", "p");
    writeFile("Users/Ann/sub/deep", "d");
    writeFile("Users/bob/.PSWD", std::string(1, '\0'));
    writeFile("Users/Cy/LockFile", "");

    EXPECT_TRUE(UsersUtils::removeAllUsersFromDisk());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data() + "Users"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Admin"});
    EXPECT_EQ(readFile("Users/Admin/prefs"), "p");
}

} // namespace
