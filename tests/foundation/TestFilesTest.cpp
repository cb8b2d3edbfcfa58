#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestFilesList.h"
#include "foundation/stores/TestSets.h"

#include "platform/AtomicFile.h"
#include "foundation/stores/Scramble.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace std::string_literals;

// Spelled out here so a change to the stored form, which would orphan every
// stored test and export, fails the test.
const std::string kMarker = "QuickleafTestFile-01";

// Takes 3 from each byte modulo 256, because adding 253 and keeping eight bits comes to the same
// thing. 'A' (0x41) becomes 0x3E, and 0x01 wraps round to 0xFE. A carriage return (0x0D) becomes a
// line feed (0x0A), so stored text has line feeds where the plain text has carriage returns.
std::string shifted(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text)
        out.push_back(char((c + 253) & 0xFF));
    return out;
}

// Keeps "no buffer" apart from "an empty buffer", since bytes is empty in both cases. A file
// holding the marker alone must give the second, a missing file the first.
struct Text {
    std::string bytes;
    bool isNull = true;
};

// Takes over a buffer that must have come from malloc, so the caller can't use or free it
// afterwards. The count leaves out the closing NUL, which means the buffer holds at least count +
// 1 bytes.
Text take(char* buffer, int32_t count)
{
    Text t;
    if (buffer) {
        EXPECT_EQ(buffer[count], '\0');
        t.bytes.assign(buffer, size_t(count));
        t.isNull = false;
        std::free(buffer);
    } else {
        // A reader that returns null must also report a length of zero, so callers can rely on
        // either one.
        EXPECT_EQ(count, 0);
    }
    return t;
}

class TestFilesTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(data() + "Tests");
    }
    void TearDown() override
    {
        // A test can end with its hook still set, as the save test below does; left in place, it
        // would make writes in later tests fail.
        platform::AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }
    Text read(const std::string& relative, bool fromEditor, bool keepFormat)
    {
        // Starts at -1 so that a reader which returns null without setting the count fails the
        // zero check in take.
        int32_t n = -1;
        char* b = TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(FileRef(data() + relative), n,
                                                                                fromEditor, keepFormat);
        return take(b, n);
    }
    static QStringList names(const LeafCat& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.getStringAtIndex(i);
        return out;
    }
};

TEST_F(TestFilesTest, SavesTheMarkerAndShiftedBytesAndReadsThemBack)
{
    // Saving doesn't create the set folder: the same kind of call into "NoSet" further down is
    // refused.
    std::filesystem::create_directories(data() + "Tests/Set");
    // Bytes that wrap around in both directions, and a carriage return.
    const std::string text = "Ab\x01\x02\xFD\xFE\xFF\x8E\rend"s;
    std::string caller = text;
    ASSERT_TRUE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(
        int32_t(caller.size()), caller.data(), "Story", "Set", true));
    // The save takes a writable pointer, so this proves that the shift isn't done in place on the
    // caller's text.
    EXPECT_EQ(caller, text);
    const std::string onDisk = readFile("Tests/Set/Story.sty");
    EXPECT_EQ(onDisk, kMarker + shifted(text));
    // Fixed numbers guard against a mistake in shifted itself: after the 20 marker bytes, 'A' 0x41
    // and 'b' 0x62 must be stored as 0x3E and 0x5F.
    EXPECT_EQ(onDisk.substr(20, 2), "\x3E\x5F"s);
    // The carriage return is the ninth byte of the text, index 8, so it lands at 20 + 8 = 28.
    EXPECT_EQ(onDisk[28], '\n'); // a carriage return is stored as a line feed

    EXPECT_EQ(read("Tests/Set/Story.sty", true, false).bytes, text);

    ASSERT_TRUE(TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(5, "@Quiz", "Story", "Set"));
    // The at-sign is stored as given and is dropped only when the quiz is read back below.
    EXPECT_EQ(readFile("Tests/Set/Story.tst"), kMarker + shifted("@Quiz"));
    int32_t n = 0;
    const FileRef quiz = TestFiles::getURLRefFromSetAndFileNameAndExt("Set", "Story", ".tst");
    char* b = TestFiles::getQuizFileFromURLReturnCount(quiz, n);
    EXPECT_EQ(take(b, n).bytes, "Quiz"); // the at-sign rule

    // A story saved without saveAs must exist; a missing set or file writes nothing.
    EXPECT_FALSE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(1, "x", "New", "Set", false));
    EXPECT_FALSE(exists("Tests/Set/New.sty"));
    EXPECT_FALSE(TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(1, "x", "Q", "NoSet"));
    // A name that would climb out of the set folder is refused even though the set exists.
    EXPECT_FALSE(TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(1, "x", "../Q", "Set"));

    // A failed write is reported and keeps the old test.
    platform::AtomicFile::setFailureHook([](auto stage, auto&) { return stage == platform::AtomicFile::Stage::Write; });
    EXPECT_FALSE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(3, "new", "Story", "Set", true));
    // The failed save went to an existing story with saveAs true, so without an atomic write the
    // old bytes could have been lost.
    EXPECT_EQ(readFile("Tests/Set/Story.sty"), onDisk);
}

TEST_F(TestFilesTest, ReadsStoredAndPlainFilesAndCleansThem)
{
    // Each row gives the bytes on disk, the two reading flags and the text expected. Only a
    // complete, exact marker turns on decoding; otherwise the bytes count as plain text, even when
    // just the last marker byte differs. From the editor, tabs and closing line ends go. With both
    // flags false, runs of spaces and carriage returns shrink to one space, and with keepFormat
    // they stay, apart from a leading at-sign and the last carriage return.
    const struct {
        const char* what;
        std::string file;
        bool fromEditor, keepFormat;
        std::string text;
    } cases[] = {
        {"the marker alone", kMarker, true, false, ""},
        {"shorter than the marker", kMarker.substr(0, 19), true, false, kMarker.substr(0, 19)},
        {"one marker byte differs", "QuickleafTestFile-02" + shifted("x"), true, false,
         "QuickleafTestFile-02" + shifted("x")},
        {"plain text, from the editor", "Plain\ttext\r\r\n", true, false, "Plaintext"},
        {"stored, words joined", kMarker + shifted("  Two \r  words\r"), false, false, "Two words"},
        {"stored, format kept", kMarker + shifted("@Two \r  words\r"), false, true, "Two \r  words"},
        {"a letter above 127 at the end", kMarker + shifted("caf\x8E"), false, false, "caf\x8E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Tests/S/t.sty", c.file);
        const Text t = read("Tests/S/t.sty", c.fromEditor, c.keepFormat);
        // Without this check, the row that expects empty text would also pass if the reader had
        // returned null.
        EXPECT_FALSE(t.isNull);
        EXPECT_EQ(t.bytes, c.text);
    }
    EXPECT_TRUE(read("Tests/S/missing.sty", true, false).isNull);

    // The array holds 20 marker bytes, one shifted byte and the NUL. Passing 21 leaves the NUL
    // out, and decoding in place returns the new length 1, with 0x3E turned back into 'A' at the
    // front.
    char buffer[] = "QuickleafTestFile-01\x3E";
    EXPECT_EQ(decodeTestFileBuffer(buffer, 21), 1);
    EXPECT_EQ(buffer[0], 'A');
}

TEST_F(TestFilesTest, ListsTestsWhoseStoryAndQuizPairWithoutRegardToCase)
{
    // Alpha and alpha pair because base names match without regard to case. Beta and gamma each
    // lack a partner, and delta is left out because its quiz ends in .TST, which isn't accepted as
    // .tst. Only Alpha and Charlie remain.
    writeFile("Tests/Set/Alpha.sty", kMarker + shifted("story A"));
    writeFile("Tests/Set/alpha.tst", kMarker + shifted("quiz a"));
    writeFile("Tests/Set/Beta.sty", "no quiz");
    writeFile("Tests/Set/gamma.tst", "no story");
    writeFile("Tests/Set/delta.sty", "story d");
    writeFile("Tests/Set/Delta.TST", "suffix case counts");
    writeFile("Tests/Set/Charlie.sty", "story c");
    writeFile("Tests/Set/Charlie.tst", "quiz c");

    TestFilesList list("Set");
    ASSERT_EQ(names(list), (QStringList{"Alpha", "Charlie"}));
    EXPECT_STREQ(list.getSetName(), "Set");

    char name[1024];
    int32_t n = -1;
    char* b = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, 0, name, true, true, false);
    const Text quiz = take(b, n);
    // The name is spelled as in the story's file name, although the bytes come from alpha.tst.
    EXPECT_STREQ(name, "Alpha");
    EXPECT_EQ(quiz.bytes, "quiz a");
    b = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, 1, name, false, true, false);
    const Text story = take(b, n);
    EXPECT_STREQ(name, "Charlie");
    EXPECT_EQ(story.bytes, "story c");
    // One below and one past the valid indexes 0 and 1. The count starts at 7 to show that it is
    // reset to zero, not merely left alone.
    for (int bad : {-1, 2}) {
        n = 7;
        EXPECT_EQ(list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, bad, name, false, true, false),
                  nullptr);
        EXPECT_EQ(n, 0);
    }

    char path[1024];
    ASSERT_EQ(list.getPath(path), 1);
    EXPECT_EQ(std::string(path), data() + "Tests/Set/");
    EXPECT_EQ(TestFilesList("Missing").count(), 0);

    // Saving under another case writes the existing files.
    ASSERT_TRUE(TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(3, "new", "ALPHA", "set"));
    EXPECT_EQ(readFile("Tests/Set/alpha.tst"), kMarker + shifted("new"));
    EXPECT_FALSE(exists("Tests/Set/ALPHA.tst"));
    EXPECT_FALSE(exists("Tests/set"));

    EXPECT_TRUE(TestFiles::removeStoryAndTestFromNameAndSetName("alpha", "Set"));
    EXPECT_FALSE(exists("Tests/Set/Alpha.sty"));
    EXPECT_FALSE(exists("Tests/Set/alpha.tst"));
    EXPECT_TRUE(TestFiles::removeStoryAndTestFromNameAndSetName("Beta", "Set")); // its quiz is missing
    EXPECT_FALSE(exists("Tests/Set/Beta.sty"));
    EXPECT_EQ(names(TestFilesList("Set")), QStringList{"Charlie"});
}

TEST_F(TestFilesTest, CreatesDuplicatesAndRemovesSets)
{
    EXPECT_TRUE(TestFiles::createTestSet("Mine"));
    EXPECT_FALSE(TestFiles::createTestSet("Mine"));
    // Set names are compared without regard to case, so this one collides with "Mine".
    EXPECT_FALSE(TestFiles::createTestSet("MINE"));
    for (const char* bad : {"", "..", "a/b", ".hidden", "# Built in"})
        EXPECT_FALSE(TestFiles::createTestSet(bad)) << bad;
    EXPECT_FALSE(TestFiles::createTestSet(std::string(256, 'x')));

    // An empty set duplicates into an empty folder and answers NO.
    EXPECT_FALSE(TestFiles::duplicateTestSetNewSet("Mine", "Copy"));
    // The false answer therefore doesn't mean that nothing was created; the new folder stays and
    // is listed later.
    EXPECT_TRUE(std::filesystem::is_directory(data() + "Tests/Copy"));

    writeFile("Tests/Mine/a.sty", "story");
    writeFile("Tests/Mine/a.tst", "quiz");
    // The source is found under another case, while the new set keeps the spelling given.
    EXPECT_TRUE(TestFiles::duplicateTestSetNewSet("mine", "Copy 2"));
    EXPECT_EQ(readFile("Tests/Copy 2/a.sty"), "story");
    EXPECT_EQ(readFile("Tests/Copy 2/a.tst"), "quiz");
    EXPECT_FALSE(TestFiles::duplicateTestSetNewSet("Absent", "Copy 3"));
    // The source is looked up before the target folder is made, so a missing source leaves nothing
    // behind.
    EXPECT_FALSE(exists("Tests/Copy 3"));

    writeFile("Tests/# Built in/b.sty", "built in");
    writeFile("Tests/# Built in/b.tst", "built in");
    // A built-in set may be copied, but removing it, removing a test from it and saving into it
    // are all refused.
    EXPECT_TRUE(TestFiles::duplicateTestSetNewSet("# Built in", "Own"));
    EXPECT_FALSE(TestFiles::removeTestSet("# Built in"));
    EXPECT_FALSE(TestFiles::removeStoryAndTestFromNameAndSetName("b", "# Built in"));
    EXPECT_FALSE(TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(1, "x", "b", "# Built in",
                                                                                          true));
    EXPECT_EQ(readFile("Tests/# Built in/b.sty"), "built in");

    TestSets sets;
    // "Copy" is listed although it holds no tests, so a set is known by its folder and not by its
    // contents.
    EXPECT_EQ(names(sets), (QStringList{"# Built in", "Copy", "Copy 2", "Mine", "Own"}));

    EXPECT_TRUE(TestFiles::removeTestSet("copy 2"));
    EXPECT_FALSE(exists("Tests/Copy 2"));
    EXPECT_FALSE(TestFiles::removeTestSet("Copy 2"));
    // A file the catalogs hide keeps the folder, and the removal says so.
    writeFile("Tests/Mine/.keep", "");
    EXPECT_FALSE(TestFiles::removeTestSet("Mine"));
    // The removal isn't undone when it can't finish: the tests are gone although the answer was
    // false.
    EXPECT_FALSE(exists("Tests/Mine/a.sty"));

    char path[1024];
    EXPECT_EQ(getTestSetFolderPath("Own", path), 1);
    EXPECT_EQ(std::string(path), data() + "Tests/Own/");
    EXPECT_EQ(getTestSetFolderPath("a/b", path), 0);
    EXPECT_EQ(getTestSetFolderPath(std::string(1023, 'x').c_str(), path), 0);
    // A refused name also leaves an empty string in the caller's buffer, so an old path can't be
    // used by mistake.
    EXPECT_EQ(path[0], '\0');
}

} // namespace
