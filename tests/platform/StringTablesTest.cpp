/*
 * Writes small .strings files into a resources folder of its own and checks how StringTables reads
 * them. Each folder under strings is one table, merged from its .strings files; a key that is not
 * found reads as the key itself. Tables are kept once loaded, so a changed file or folder counts
 * only after reload().
 */
#include "platform/StringTables.h"

#include "platform/AppPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using platform::StringTables;

namespace {

// Tables of our own under a resources folder inside the data folder.
class StringTablesTest : public testsupport::DataFolderTest {
protected:
    // The base class sets up the data folder that data() names, so it goes first. The reload comes
    // last, to drop tables loaded from another resources folder.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        platform::AppPaths::setResourcesDir(data() + "res");
        StringTables::reload();
    }
};

TEST_F(StringTablesTest, FilesOfATableMergeAndEscapesAreRead)
{
    // The literal is split after the byte-order mark because the F of "First" is a hex digit and
    // would be read as part of the escape. The comment line holds a separator, so it is the # that
    // keeps it from being a key. One line ends in CR LF, and "Format" has a second equals sign
    // that must stay in its text.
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

    struct Case {
        const char* table;
        const char* key;
        const char* text; // nullptr: not in the table
    } cases[] = {
        {"Error", "First", "From a"}, // after a byte-order mark
        {"Error", "Second", "From b, caf\xC3\xA9"},
        {"Error", "Shared", "from b"}, // a later file wins
        {"Error", "Lines", "one\ntwo\tthree \\ four"},
        {"Error", "Format", "Access denied. %s cannot open it = really"},
        {"Error", "Padded", "text"},
        {"Error", "Empty", ""},
        {"Error", "Other", nullptr},
        {"Error", "# a comment", nullptr},
        {"Display", "First", "Display's own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // An empty text still counts as present: "Empty" is contained and reads as "", while
        // "Other" is absent and reads as "Other".
        EXPECT_EQ(StringTables::contains(c.table, c.key), c.text != nullptr);
        EXPECT_EQ(StringTables::text(c.table, c.key), QString::fromUtf8(c.text ? c.text : c.key));
    }
    // Two bytes of UTF-8 become the single Mac Roman byte 8E.
    EXPECT_EQ(StringTables::macRoman("Error", "Second"), "From b, caf\x8E");
}

TEST_F(StringTablesTest, MissingKeyOrTableReadsAsTheKey)
{
    writeFile("res/strings/Error/a.strings", "OK = OK\n");
    EXPECT_EQ(StringTables::text("Error", "NoSuchKey"), "NoSuchKey");
    EXPECT_FALSE(StringTables::contains("Error", "NoSuchKey"));
    // No file was written for this table, which must behave like a missing key.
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
