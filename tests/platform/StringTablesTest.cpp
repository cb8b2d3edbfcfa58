#include "StringTables.h"

#include "AppPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using platform::StringTables;

namespace {

// Tables of our own under a resources folder inside the data folder.
class StringTablesTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        platform::AppPaths::setResourcesDir(data() + "res");
        StringTables::reload();
    }
};

TEST_F(StringTablesTest, FilesOfATableMergeAndEscapesAreRead)
{
    writeFile("res/strings/Error/a.strings",
              "\xEF\xBB\xBF" "First = From a\n"
              "# a comment = not a key\n"
              "Shared = from a\r\n"
              "Lines = one\\ntwo\\tthree \\\\ four\n"
              "Format = Access denied. %s cannot open it = really\n");
    writeFile("res/strings/Error/b.strings",
              "Second=From b, caf\xC3\xA9\n"
              "Shared = from b\n"
              "Empty =\n"
              "  Padded   =   text  \n"
              "no separator here\n"
              " = no key\n");
    writeFile("res/strings/Error/ignored.txt", "Other = not a strings file\n");
    writeFile("res/strings/Display/c.strings", "First = Display's own\n");

    EXPECT_EQ(StringTables::text("Error", "First"), "From a"); // after a byte-order mark
    EXPECT_EQ(StringTables::text("Error", "Second"), QString::fromUtf8("From b, caf\xC3\xA9"));
    EXPECT_EQ(StringTables::text("Error", "Shared"), "from b"); // later file wins
    EXPECT_EQ(StringTables::text("Error", "Lines"), "one\ntwo\tthree \\ four");
    EXPECT_EQ(StringTables::text("Error", "Format"), "Access denied. %s cannot open it = really");
    EXPECT_EQ(StringTables::text("Error", "Padded"), "text");
    EXPECT_TRUE(StringTables::contains("Error", "Empty"));
    EXPECT_EQ(StringTables::text("Error", "Empty"), "");
    EXPECT_FALSE(StringTables::contains("Error", "Other"));
    EXPECT_FALSE(StringTables::contains("Error", "# a comment"));
    EXPECT_EQ(StringTables::text("Display", "First"), "Display's own");
    EXPECT_EQ(StringTables::macRoman("Error", "Second"), "From b, caf\x8E");
}

TEST_F(StringTablesTest, MissingKeyOrTableReadsAsTheKey)
{
    writeFile("res/strings/Error/a.strings", "OK = OK\n");
    EXPECT_EQ(StringTables::text("Error", "NoSuchKey"), "NoSuchKey");
    EXPECT_FALSE(StringTables::contains("Error", "NoSuchKey"));
    EXPECT_EQ(StringTables::text("Wizard", "Course Mode"), "Course Mode");
    EXPECT_EQ(StringTables::macRoman("Tips", "Tip1"), "Tip1");
}

TEST_F(StringTablesTest, ReloadReadsTheFilesAgain)
{
    writeFile("res/strings/Error/a.strings", "Key = before\n");
    EXPECT_EQ(StringTables::text("Error", "Key"), "before");
    writeFile("res/strings/Error/a.strings", "Key = after\n");
    EXPECT_EQ(StringTables::text("Error", "Key"), "before"); // loaded once
    StringTables::reload();
    EXPECT_EQ(StringTables::text("Error", "Key"), "after");
}

} // namespace
