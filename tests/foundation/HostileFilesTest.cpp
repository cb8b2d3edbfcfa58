// What a careless or hostile hand may leave in the data folder: links that
// lead out of it, files this account may not change, names written in
// decomposed Unicode by another computer.
#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/UsersUtils.h"
#include "foundation/base/LeafStringList.h"
#include "platform/StringTables.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Adds a second temporary folder beside the data folder, as a place for links to lead to, and
// starts each test with an existing Users folder and no current user.
class HostileFilesTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        // A failed ASSERT in SetUp keeps the test body from running at all.
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(m_outside.isValid());
        // The closing slash lets names be appended directly and makes outsideNames() cut its
        // prefix to exactly relative paths.
        out = m_outside.path().toStdString() + "/";
    }
    void TearDown() override
    {
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    std::vector<std::string> outsideNames() const
    {
        std::vector<std::string> r;
        for (const auto& e : fs::recursive_directory_iterator(out))
            r.push_back(e.path().string().substr(out.size()));
        // Directory iteration has no fixed order, so the names are sorted to be comparable.
        std::sort(r.begin(), r.end());
        return r;
    }
    std::string out;

private:
    QTemporaryDir m_outside;
};

TEST_F(HostileFilesTest, LinkedUserAndSetFoldersAreRefusedAndNothingLeavesTheDataFolder)
{
    fs::create_directories(out + "elsewhere");
    std::ofstream(out + "elsewhere/prefs") << "not ours";
    // The name "Eve" is a plain one; only the target of the link leads out, so a check of the name
    // alone would let it pass.
    fs::create_directory_symlink(out + "elsewhere", data() + "Users/Eve");
    fs::create_directories(data() + "Users/Ann");
    fs::create_directory_symlink(data() + "Users/Ann", data() + "Users/Ann2"); // into another user's folder
    fs::create_directories(data() + "DrillText");
    fs::create_directory_symlink(out + "elsewhere", data() + "DrillText/Linked");

    LeafAdmin& admin = LeafAdmin::instance();
    EXPECT_FALSE(admin.doesUserExist("Eve"));
    EXPECT_FALSE(admin.setTheUser("Eve"));
    EXPECT_FALSE(admin.setTheUser("Ann2"));
    // A refused setTheUser() leaves no user current.
    EXPECT_FALSE(admin.validUser());
    const auto users = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, true);
    // Ann is the one real folder; neither link is listed as a user.
    EXPECT_EQ(users->stringList(), QStringList{"Ann"});

    EXPECT_FALSE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Linked", "Text", "words", 5));
    int32_t size = 0;
    // The file "prefs" can be reached through the link, so the null result comes from refusing the
    // set and not from an absent file.
    EXPECT_EQ(DrillFiles::getDrillTextBySetNameAndFileNameWithSize("Linked", "prefs", size), nullptr);
    // Just the two entries made above: no lock file and no drill text was written through a link.
    EXPECT_EQ(outsideNames(), (std::vector<std::string>{"elsewhere", "elsewhere/prefs"}));
    // Choosing a user puts a LockFile in the user's folder. Ann has none, so the attempt by way of
    // Ann2 did not lock her folder.
    EXPECT_FALSE(exists("Users/Ann/LockFile"));
}

TEST_F(HostileFilesTest, SavingOverAFileThisAccountMayNotWriteRefusesAndSaysSo)
{
    for (const char* store : {"Tests", "DrillText", "Drills"})
        fs::create_directories(data() + store);
    // The stores create the files themselves while writing is still allowed, so their paths and
    // extensions are the ones the later saves aim at.
    ASSERT_TRUE(TestFiles::createTestSet("Set"));
    ASSERT_TRUE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(5, "story", "One", "Set", true));
    ASSERT_TRUE(TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(4, "quiz", "One", "Set"));
    ASSERT_TRUE(DrillFiles::createDrillSet("Words"));
    ASSERT_TRUE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Words", "Text", "words", 5));
    writeFile("Drills/Drills.db", "");
    const std::vector<std::string> files = {"Tests/Set/One.sty", "Tests/Set/One.tst", "DrillText/Words/Text.txt",
                                            "Drills/Drills.db"};
    std::vector<std::string> before;
    // Keeps the contents for the comparison at the end, then takes the write permission from
    // everyone.
    for (const std::string& f : files) {
        before.push_back(readFile(f));
        ::chmod((data() + f).c_str(), 0444);
    }
    alerts.shown.clear();
    // Permission bits do not hold back root, so the saves run without privileges. Failed
    // expectations come back as text, and an empty string means that all of them held.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               // The last argument is false here, for saving over
                                               // the existing test, where creating it passed true.
                                               c.expect(!TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(
                                                            3, "new", "One", "Set", false),
                                                        "the story was replaced");
                                               c.expect(!TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(
                                                            3, "new", "One", "Set"),
                                                        "the quiz was replaced");
                                               c.expect(!DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize(
                                                            "Words", "Text", "new", 3),
                                                        "the drill text was replaced");
                                               // Mode 0444 still allows reading, so the list can be
                                               // opened; it is the save that has to fail.
                                               DrillSessionFilesList drills("Drills");
                                               DrillSessionRec s{};
                                               drills.addNewDrillFromSessionWithName(s, "New");
                                               c.expect(!drills.saveToFile(), "the drill set was replaced");
                                               // One alert for each of the four refused saves. The
                                               // list was emptied just before, so nothing older is
                                               // counted.
                                               c.expect(alerts.shown.size() == 4, "not told for each save");
                                               // The story is saved first, so the first alert must
                                               // name its file, by its path within the data folder.
                                               const QString denied =
                                                   platform::StringTables::text("Error", "FileWriteProtected")
                                                       .arg("Tests/Set/One.sty");
                                               c.expect(!alerts.shown.empty() && alerts.shown[0].text == denied,
                                                        "not told why");
                                           }),
              "");
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readFile(files[i]), before[i]) << files[i];
}

TEST_F(HostileFilesTest, NamesStoredDecomposedOpenByTheirSpellingOnDisk)
{
    // "Café" as another computer wrote it: "e" and a combining acute accent.
    const std::string decomposed = "Cafe\xCC\x81", macRoman = "Caf\x8E";
    // The file name is decomposed as well: "u" and a combining diaeresis, U+0308.
    writeFile("DrillText/" + decomposed + "/Men" + "u\xCC\x88.txt", "some words");
    writeFile("CustomOptions3/" + decomposed + ".db", std::string(692, '\0'));
    fs::create_directories(data() + "Users/Ren" + "e\xCC\x81");

    int32_t size = 0;
    // Asked for in MacRoman, where 8E is "é" and 9F is "ü". Each is one byte here and three on
    // disk, so a comparison of bytes would find neither the folder nor the file.
    char* text = DrillFiles::getDrillTextBySetNameAndFileNameWithSize(macRoman.c_str(), "Men\x9F.txt", size);
    ASSERT_NE(text, nullptr) << "could not be found";
    // The length comes from size, so the check does not count on a terminating zero.
    EXPECT_EQ(std::string(text, size_t(size)), "some words");
    // The buffer belongs to the caller and is released with free().
    std::free(text);
    OptionFileRec rec;
    std::string path;
    ASSERT_TRUE(CustomOptionsFiles::getFilePathFromFileName(path, macRoman));
    // The path returned must carry the spelling on disk; on a file system that compares bytes, the
    // composed form would not exist.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(LeafAdmin::instance().setTheUser("Ren\x8E"));
    EXPECT_TRUE(exists("Users/Rene\xCC\x81/LockFile"));
    // C3 A9 is the composed "é" in UTF-8. A folder of that name would be a second home for the
    // same user.
    EXPECT_FALSE(exists("Users/Ren\xC3\xA9"));
}

TEST_F(HostileFilesTest, NamesThatPassForAnotherAreRefused)
{
    fs::create_directories(data() + "CustomOptions3");
    // A leading "#" marks built-in sets, so no set of the user's own may begin with it. Elsewhere
    // in the name it is allowed, as in "Mine #1".
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet("# Mine"));
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet("#"));
    EXPECT_FALSE(exists("CustomOptions3/# Mine.db"));
    EXPECT_TRUE(CustomOptionsFiles::createOptionsSet("Mine #1"));

    // Refused are names that look like "Admin": with other case, with blanks around it (CA is
    // MacRoman's no-break space), or with the dotless i, F5. "Bob " passes, so a trailing space
    // alone is no reason to refuse. "\xCA" stands apart from "Admin" because the hex escape would
    // otherwise take in the "A" and "d".
    const struct {
        std::string name;
        bool valid;
    } users[] = {
        {"Admin", true},       {"Admin ", false},     {"Admin\xCA", false}, {"Adm\xF5n", false},
        {"\xCA" "Admin", false}, {"aDMIN\t", false},  {"Admins", true},     {"Ad min", true},
        {"Bob ", true},
    };
    for (const auto& u : users)
        EXPECT_EQ(LeafAdmin::isValidUserName(u.name), u.valid) << u.name;
}

} // namespace
