/*
 * Checks the drill texts, which are .txt files in one folder for each set under DrillText.
 * DrillFiles creates, copies and removes the folders and saves and reads the texts, while
 * DrillFilesList and DrillTextSets list what is there. Set and file names are matched without
 * regard to case, and the spelling on disk is kept. Saving stores the bytes as given; the cleaning
 * happens on reading, so the two sides are compared separately.
 */
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillFilesList.h"
#include "foundation/stores/DrillTextSets.h"

#include "platform/AtomicFile.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

class DrillTextTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(data() + "DrillText");
    }
    static QStringList names(const LeafCat& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.getStringAtIndex(i);
        return out;
    }
    // Copies the text into a string and frees the buffer, which belongs to the caller and comes
    // from malloc. A null result and an empty text both give an empty string, so found is there to
    // tell them apart; freeing null does nothing.
    std::string load(const char* set, const char* file, bool* found = nullptr)
    {
        int32_t n = -1;
        char* b = DrillFiles::getDrillTextBySetNameAndFileNameWithSize(set, file, n);
        if (found)
            *found = b != nullptr;
        std::string out = b ? std::string(b, size_t(n)) : std::string();
        std::free(b);
        return out;
    }
};

TEST_F(DrillTextTest, SavesTextsWholeAndReadsThemCleaned)
{
    ASSERT_TRUE(DrillFiles::createDrillSet("Easy"));
    const std::string text = "First line\nsecond @line\r\nthird\n";
    ASSERT_TRUE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Easy", "Notes", text.data(),
                                                                          int32_t(text.size())));
    EXPECT_EQ(readFile("DrillText/Easy/Notes.txt"), text); // stored as handed over
    // Reading turns both kinds of line end into a single CR, drops the @ and drops the last line
    // end. Saving adds .txt to the name, while reading is given the name with it.
    EXPECT_EQ(load("easy", "notes.txt"), "First line\rsecond line\rthird");

    // A shorter text leaves no tail of the old one.
    ASSERT_TRUE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Easy", "notes", "Hi", 2));
    EXPECT_EQ(readFile("DrillText/Easy/Notes.txt"), "Hi");
    // "notes" must land in the existing Notes.txt, not in a second file beside it.
    EXPECT_FALSE(exists("DrillText/Easy/notes.txt"));

    EXPECT_FALSE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Easy", "../Escape", "x", 1));
    EXPECT_FALSE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Missing", "Notes", "x", 1));
    EXPECT_FALSE(exists("DrillText/Escape.txt"));
    // The hook fails whichever stage comes first, and the old text must survive that.
    platform::AtomicFile::setFailureHook([](auto, auto&) { return true; });
    EXPECT_FALSE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("Easy", "Notes", "lost", 4));
    platform::AtomicFile::setFailureHook(nullptr);
    EXPECT_EQ(readFile("DrillText/Easy/Notes.txt"), "Hi");

    // Starts as true, so that the check below shows load clearing it.
    bool found = true;
    EXPECT_EQ(load("Easy", "Absent.txt", &found), "");
    EXPECT_FALSE(found);
    EXPECT_FALSE(alerts.shown.empty()); // the missing file is reported by the read
    EXPECT_EQ(load("Easy", "../../x", &found), "");
    EXPECT_FALSE(found);

    char path[1024];
    EXPECT_EQ(getDrillSetFolderPath("EASY", path), 1);
    EXPECT_EQ(std::string(path), data() + "DrillText/Easy/");
    EXPECT_EQ(getDrillSetFolderPath("a/b", path), 0);
}

TEST_F(DrillTextTest, ListsTextFilesAndSetsAndKeepsBuiltInSets)
{
    writeFile("DrillText/Set/Notes.txt", "a");
    writeFile("DrillText/Set/.hidden.txt", "b");
    writeFile("DrillText/Set/Readme", "c");
    writeFile("DrillText/Set/Upper.TXT", "d");
    writeFile("DrillText/Set/alpha.txt", "e");
    // Hidden files, names without .txt and .TXT in capitals are left out. Sorting ignores case; by
    // byte value "Notes" would come before "alpha".
    EXPECT_EQ(names(DrillFilesList("set")), (QStringList{"alpha", "Notes"}));
    EXPECT_STREQ(DrillFilesList("set").getSetName(), "set");
    EXPECT_EQ(DrillFilesList("None").count(), 0);

    EXPECT_FALSE(DrillFiles::createDrillSet("SET"));
    EXPECT_FALSE(DrillFiles::createDrillSet("# Mine"));
    EXPECT_TRUE(DrillFiles::createDrillSet("Empty"));
    // A copy that finds no texts reports false, but the folder it made stays. That is why "Copy"
    // shows up in the list of sets further down.
    EXPECT_FALSE(DrillFiles::duplicateDrillSetWithNewSet("Empty", "Copy")); // nothing to copy
    EXPECT_TRUE(std::filesystem::is_directory(data() + "DrillText/Copy"));
    EXPECT_TRUE(DrillFiles::duplicateDrillSetWithNewSet("Set", "Copy 2"));
    EXPECT_EQ(names(DrillFilesList("Copy 2")), (QStringList{"alpha", "Notes"}));

    // The built-in set is written directly, because creating a name with a leading "# " is
    // refused. Reading the file afterwards shows that neither the removal nor the save touched it.
    writeFile("DrillText/# Built in/t.txt", "keep");
    EXPECT_FALSE(DrillFiles::removeDrillSet("# Built in"));
    EXPECT_FALSE(DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize("# Built in", "t", "x", 1));
    EXPECT_EQ(readFile("DrillText/# Built in/t.txt"), "keep");

    EXPECT_EQ(names(DrillTextSets()), (QStringList{"# Built in", "Copy", "Copy 2", "Empty", "Set"}));
    EXPECT_TRUE(DrillFiles::removeDrillSet("copy 2"));
    EXPECT_FALSE(exists("DrillText/Copy 2"));
    EXPECT_FALSE(DrillFiles::removeDrillSet("Copy 2"));
}

} // namespace
