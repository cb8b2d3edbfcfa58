/*
 * Checks the bookmark store through its own calls and, independently, by parsing the file it
 * writes. Adding a bookmark saves at once, whereas removals change only the object until
 * saveChanges(). The calls ending in ForCurrentPath work on the path last given to
 * initFileListFromPath(), so that call has to come first. Paths are compared exactly and names
 * without regard to case.
 */
#include "foundation/stores/BookMarks.h"

#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "UserStoreTest.h"

#include <string>

namespace {

class BookMarksTest : public UserStoreTest {
protected:
    std::string file(const std::string& user = "Ann") const { return "Users/" + user + "/bookmarks"; }

    void installFixture()
    {
        std::string bytes;
        ASSERT_TRUE(platform::AtomicFile::read(testsupport::sourceDir() + "/tests/data/stores1/bookmarks.plist", bytes));
        writeFile(file(), bytes);
    }

    // The stored bookmarks as "name|path|position" lines.
    std::string stored(const std::string& user = "Ann") const
    {
        // Reads the plist directly rather than through BookMarks, so a mistake made alike in
        // writing and reading would still show. Each way of failing answers a text of its own,
        // which then appears in the failed comparison.
        platform::PlistValue root;
        if (!platform::Plist::readFile(data() + file(user), root))
            return "<unreadable>";
        const platform::PlistValue* list = root.find("BookMarks");
        if (!list || !list->isArray() || root.size() != 1)
            return "<bad shape>";
        std::string out;
        for (const platform::PlistValue& b : list->elements()) {
            // An entry must have exactly these three keys, all strings, the position included: 42
            // is stored as "42" and gives the line "Here|/t/a.txt|42".
            if (b.size() != 3)
                return "<bad entry>";
            const char* keys[] = {"Name", "Path", "Position"};
            for (int k = 0; k < 3; ++k) {
                const platform::PlistValue* v = b.find(keys[k]);
                if (!v || v->type() != platform::PlistValue::Type::String)
                    return "<bad entry>";
                out += v->toString() + (k == 2 ? "\n" : "|");
            }
        }
        return out;
    }
};

TEST_F(BookMarksTest, AddingTheFirstBookmarkCreatesTheFile)
{
    BookMarks marks;
    EXPECT_EQ(marks.count(), 0);
    EXPECT_FALSE(exists(file()));
    marks.initPathList();
    EXPECT_EQ(marks.pathListCount(), 0);
    // An index outside the current list answers -1. As -5 can be stored too, a negative position
    // does not by itself mean a missing bookmark.
    EXPECT_EQ(marks.positionForCurrentPathAtIndex(0), -1);

    ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("Here", "/t/a.txt", 42));
    ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("Here", "/t/a.txt", -5)); // no duplicate test
    EXPECT_EQ(stored(), "Here|/t/a.txt|42\nHere|/t/a.txt|-5\n");

    BookMarks reread;
    ASSERT_EQ(reread.count(), 2);
    reread.initFileListFromPath("/t/a.txt");
    // Index 1 is the second "Here", stored with -5. The position is looked up by name within the
    // path, so the first "Here" answers with 42.
    EXPECT_EQ(reread.positionForCurrentPathAtIndex(1), 42); // the first of the repeated names
}

TEST_F(BookMarksTest, ReadsAStoredListAndTheIntegerValueOfEachPosition)
{
    installFixture();
    BookMarks marks;
    ASSERT_EQ(marks.count(), 3); // the entry that is no dictionary is left out
    ASSERT_NE(marks.getBookMarkAtIndex(1), nullptr);
    EXPECT_EQ(marks.getBookMarkAtIndex(1)->find("Name")->toString(), "Caf\xC3\xA9 scene");
    // With three entries the valid indexes are 0 to 2; both ends are tried.
    EXPECT_EQ(marks.getBookMarkAtIndex(3), nullptr);
    EXPECT_EQ(marks.getBookMarkAtIndex(-1), nullptr);

    marks.initFileListFromPath("/home/ann/Books/Novel.txt");
    ASSERT_EQ(marks.bookMarkCountForCurrentPath(), 2);
    EXPECT_EQ(marks.bookMarkListForCurrentPathAtIndex(1), QString::fromUtf8("Caf\xC3\xA9 scene"));
    EXPECT_EQ(marks.positionForCurrentPathAtIndex(0), 1234);
    EXPECT_EQ(marks.positionForCurrentPathAtIndex(1), 56);
    EXPECT_EQ(marks.positionForCurrentPathAtIndex(2), -1);
    marks.initFileListFromPath("/home/ann/Books/novel.txt");
    EXPECT_EQ(marks.positionForCurrentPathAtIndex(0), 0); // "none" reads as 0
}

TEST_F(BookMarksTest, PathsThatDifferOnlyInCaseAreDifferentFiles)
{
    installFixture();
    BookMarks marks;
    marks.initPathList();
    ASSERT_EQ(marks.pathListCount(), 2);
    EXPECT_EQ(marks.pathListAtIndex(0), "/home/ann/Books/Novel.txt");
    EXPECT_EQ(marks.pathListAtIndex(1), "/home/ann/Books/novel.txt");
    EXPECT_TRUE(marks.pathListAtIndex(2).isEmpty());

    // "CHAPTER 2" matches the stored "Chapter 2" on this path. The next line spells the name
    // exactly but changes one letter of the path, and that is no duplicate.
    EXPECT_TRUE(marks.isDuplicateNameAndFilePath("CHAPTER 2", "/home/ann/Books/Novel.txt"));
    EXPECT_FALSE(marks.isDuplicateNameAndFilePath("Chapter 2", "/home/ann/Books/novel.txt"));

    // Removing all of one file's bookmarks leaves the other file's.
    marks.initFileListFromPath("/home/ann/Books/Novel.txt");
    marks.removeBookmarksForCurrentPath();
    // Two of the three bookmarks belong to Novel.txt, which leaves the one called Start.
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(marks.getBookMarkAtIndex(0)->find("Name")->toString(), "Start");
}

TEST_F(BookMarksTest, RemovalsReachTheFileOnlyWhenSaved)
{
    installFixture();
    // Taken before the object exists, because constructing it already sets the damaged file aside.
    const std::string fixture = readFile(file());
    BookMarks marks;
    // The entry that is no bookmark was left out and the file kept aside.
    EXPECT_EQ(readFile(file() + ".damaged"), fixture);
    // Read again after construction, so the comparison below covers the removals alone.
    const std::string before = readFile(file());
    marks.initFileListFromPath("/home/ann/Books/Novel.txt");
    marks.removeBookmarkForCurrentPathAtIndex(1);
    EXPECT_EQ(marks.count(), 2);
    // The list was Chapter 2, the Café scene, Start. With the scene gone, Start has moved up from
    // index 2 to 1, and this removes it. Index 5 is then past the end and is refused.
    EXPECT_TRUE(marks.removeBookMarkAtIndex(1));
    EXPECT_FALSE(marks.removeBookMarkAtIndex(5));
    EXPECT_EQ(readFile(file()), before); // a cancelled remove panel leaves the file as it was
    ASSERT_TRUE(marks.saveChanges());
    EXPECT_EQ(stored(), "Chapter 2|/home/ann/Books/Novel.txt|1234\n");
}

TEST_F(BookMarksTest, RemovingByIndexMatchesTheNameWithoutRegardToCase)
{
    BookMarks marks;
    marks.addBookMarkWithFilePathAndPosition("intro", "/t/a.txt", 1);
    marks.addBookMarkWithFilePathAndPosition("Intro", "/t/b.txt", 2);
    marks.addBookMarkWithFilePathAndPosition("INTRO", "/t/a.txt", 3);
    marks.initFileListFromPath("/t/a.txt");
    ASSERT_EQ(marks.bookMarkCountForCurrentPath(), 2);
    // The index selects a name, not an entry: index 1 gives "INTRO", and the first match on
    // /t/a.txt is "intro" with position 1. So INTRO with position 3 survives, and the Intro of
    // b.txt is untouched because its path differs.
    marks.removeBookmarkForCurrentPathAtIndex(1); // "INTRO": the first match on this path goes
    // Past the end of the list, so nothing more is removed.
    marks.removeBookmarkForCurrentPathAtIndex(7);
    ASSERT_TRUE(marks.saveChanges());
    EXPECT_EQ(stored(), "Intro|/t/b.txt|2\nINTRO|/t/a.txt|3\n");
}

TEST_F(BookMarksTest, EachUserHasTheirOwnBookmarks)
{
    BookMarks ann;
    ann.addBookMarkWithFilePathAndPosition("A", "/t/a.txt", 1);
    // The ann object stays alive across the change of user, which is what the refused add below
    // depends on.
    logOn("Bob");
    BookMarks bob;
    EXPECT_EQ(bob.count(), 0);
    bob.addBookMarkWithFilePathAndPosition("B", "/t/b.txt", 2);
    // Ann's object never writes into Bob's file.
    EXPECT_FALSE(ann.addBookMarkWithFilePathAndPosition("A2", "/t/a.txt", 3));
    EXPECT_EQ(stored("Ann"), "A|/t/a.txt|1\n");
    EXPECT_EQ(stored("Bob"), "B|/t/b.txt|2\n");

    // Now nobody is logged on: the store is empty and an add reports failure.
    LeafAdmin::instance().resetForTesting();
    BookMarks nobody;
    EXPECT_EQ(nobody.count(), 0);
    EXPECT_FALSE(nobody.addBookMarkWithFilePathAndPosition("X", "/t/x.txt", 1));
}

TEST_F(BookMarksTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    BookMarks marks;
    ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("A", "/t/a.txt", 1));
    // Makes the save fail at the rename, the step that would put the new file in place of the old
    // one. The first bookmark was saved before the hook was set, so it is what the file must still
    // hold.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Rename;
    });
    EXPECT_FALSE(marks.addBookMarkWithFilePathAndPosition("B", "/t/a.txt", 2));
    EXPECT_EQ(stored(), "A|/t/a.txt|1\n");
}

} // namespace
