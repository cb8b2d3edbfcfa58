/*
 * Checks LeafCat, a sorted list of a folder's entries that can be asked by index or by name. Each
 * test lays out files in the data folder, lets a generate call fill the catalog and compares
 * names, paths and counts. A further generate call on the same object replaces the list, also when
 * it fails. Names can be had as Qt strings or as Mac Roman bytes.
 */
#include "foundation/base/LeafCat.h"

#include "TestSupport.h"

#include <filesystem>
#include <unistd.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class LeafCatTest : public testsupport::DataFolderTest {
protected:
    // Gives the names in index order, so that one comparison covers selection, sorting and count.
    QStringList names(const LeafCat& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.getStringAtIndex(i);
        return l;
    }
};

TEST_F(LeafCatTest, SuffixRulesAndDotFiles)
{
    writeFile("S/a.db", "");
    writeFile("S/b.DB", "");
    writeFile("S/.hidden.db", "");
    // This makes a folder named c.db; the suffix rule takes folders as well as files.
    writeFile("S/c.db/x", "");
    writeFile("S/db", "");    // the suffix alone
    writeFile("S/xdb", "");   // no dot before the suffix
    writeFile("S/.db", "");
    writeFile("S/B.db", "");
    LeafCat cat;
    ASSERT_TRUE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "S"), "db", true));
    // b.DB is out because the suffix is compared with its case. "db" and "xdb" are out because
    // removing the suffix needs a dot before it, and the other two are dot-files.
    EXPECT_EQ(names(cat), (QStringList{"a", "B", "c"}));
    // Only the shown name has lost its suffix; the reference keeps the full path.
    EXPECT_EQ(cat.getFSRefAtIndex(1).path, data() + "S/B.db");
    EXPECT_TRUE(cat.getFSRefAtIndex(2).isDirectory());

    // Without removing, the suffix still filters and names stay whole.
    ASSERT_TRUE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "S"), "db", false));
    // "db" and "xdb" are in now: the name has only to end in the letters, with or without a dot.
    EXPECT_EQ(names(cat), (QStringList{"a.db", "B.db", "c.db", "db", "xdb"}));

    // No suffix: everything but dot-files, sorted without regard to case.
    ASSERT_TRUE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "S"), QString(), false));
    EXPECT_EQ(names(cat), (QStringList{"a.db", "B.db", "b.DB", "c.db", "db", "xdb"}));
}

TEST_F(LeafCatTest, DirectoryListAndFailures)
{
    writeFile("D/file", "");
    writeFile("D/Zed/x", "");
    writeFile("D/alpha/x", "");
    writeFile("D/.dot/x", "");
    LeafCat cat;
    ASSERT_TRUE(cat.generateDirectoryList(FileRef(data() + "D")));
    // Plain files are left out, but unlike the file list this one keeps names that begin with a
    // dot.
    EXPECT_EQ(names(cat), (QStringList{".dot", "alpha", "Zed"}));

    EXPECT_FALSE(cat.generateDirectoryList(FileRef(data() + "missing")));
    // A failed call empties the catalog; the three folders listed before are gone.
    EXPECT_EQ(cat.count(), 0);
    EXPECT_FALSE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "D/file"), "db", true));
    EXPECT_EQ(cat.count(), 0);
    // An index outside the list gives an empty string or an invalid reference.
    EXPECT_EQ(cat.getStringAtIndex(0), QString());
    EXPECT_FALSE(cat.getFSRefAtIndex(-1).isValid());

    fs::create_directories(data() + "Locked");
    writeFile("Locked/a.db", "");
    ::chmod((data() + "Locked").c_str(), 0);
    // Root may read a folder whatever its mode, so the check runs only where the mode really bars
    // reading. The mode is restored afterwards so that the folder can be cleared away.
    if (::access((data() + "Locked").c_str(), R_OK) != 0) {
        EXPECT_FALSE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "Locked"), "db", true));
        EXPECT_EQ(cat.count(), 0);
    }
    ::chmod((data() + "Locked").c_str(), 0755);
}

TEST_F(LeafCatTest, LookupsAndDeletion)
{
    writeFile("T/Standard.tst", "");
    writeFile("T/caf\xC3\xA9.tst", "");
    writeFile("T/other.tst", "");
    LeafCat cat;
    ASSERT_TRUE(cat.generateFileListSuffixRemoveSuffix(FileRef(data() + "T"), "tst", true));
    ASSERT_EQ(cat.count(), 3);
    // The sorted order is "café", "other", "Standard", so the last one has index 2.
    EXPECT_EQ(cat.indexOfEqualString("STANDARD"), 2);
    EXPECT_TRUE(cat.isDuplicate("standard"));
    EXPECT_TRUE(cat.isDuplicate(QStringLiteral("CAF\u00C9")));
    // The C string lookup minds the case, while the Qt string lookup ignores it, even for É
    // against é.
    EXPECT_FALSE(cat.isDuplicateCString("STANDARD"));
    EXPECT_TRUE(cat.isDuplicateCString("Standard"));
    EXPECT_TRUE(cat.isDuplicateCString("caf\x8E"));
    EXPECT_EQ(cat.indexOfEqualString("Stand"), -1);

    // Room for 7 bytes and a 0: the 4 Mac Roman bytes of "café" fit, the 8 of "Standard" do not.
    char buf[8];
    ASSERT_TRUE(cat.getCStringMaxLengthAtIndex(buf, 8, 0));
    EXPECT_STREQ(buf, "caf\x8E");
    EXPECT_EQ(cat.macRomanAtIndex(0), "caf\x8E");
    EXPECT_FALSE(cat.getCStringMaxLengthAtIndex(buf, 8, 2)); // "Standard" needs 9
    // A failed copy leaves an empty string, not the name from the call before.
    EXPECT_EQ(buf[0], '\0');
    EXPECT_FALSE(cat.getCStringMaxLengthAtIndex(buf, 8, 3));

    EXPECT_FALSE(cat.deleteItemWithName("absent"));
    EXPECT_EQ(cat.count(), 3);
    EXPECT_TRUE(cat.deleteItemWithName("OTHER"));
    EXPECT_EQ(cat.count(), 2);
    // "Standard" has moved up from 2 to 1, and its reference has moved with its name.
    EXPECT_EQ(cat.getFSRefAtIndex(1).path, data() + "T/Standard.tst");
    EXPECT_TRUE(exists("T/other.tst")); // the catalog only
    EXPECT_FALSE(cat.deleteItemAtIndex(5));
    EXPECT_TRUE(cat.deleteItemAtIndex(0));
    EXPECT_EQ(cat.getStringAtIndex(0), "Standard");
}

} // namespace
