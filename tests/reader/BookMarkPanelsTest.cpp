/*
 * Checks the panels that name, choose, load and remove bookmarks. Each panel reads the store when
 * it is initialized and, where it changes anything, writes on OK; between the two, edits live in
 * the panel. The tests therefore compare three things: the rows on screen, what a newly made
 * BookMarks object reads back, and the raw bytes of the bookmarks file. Refusals and failed writes
 * show up as recorded alerts.
 */
#include "reader/panels/BookMarkPanels.h"

#include "../foundation/UserStoreTest.h"
#include "foundation/stores/BookMarks.h"
#include "platform/StringTables.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

// The four bookmark panels over the store of the user "Ann", driven as the
// user would: clicks on their buttons and rows, offscreen.

namespace {

class BookMarkPanelsTest : public UserStoreTest {
protected:
    // Three files: a.txt (one, two), b.txt (three), c.txt (four, five).
    void SetUp() override
    {
        UserStoreTest::SetUp();
        BookMarks store;
        // Added with the files mixed, so that the panels must group the names by file and keep the
        // order of adding within each.
        store.addBookMarkWithFilePathAndPosition("one", "/t/a.txt", 10);
        store.addBookMarkWithFilePathAndPosition("three", "/t/b.txt", 30);
        store.addBookMarkWithFilePathAndPosition("two", "/t/a.txt", 20);
        store.addBookMarkWithFilePathAndPosition("four", "/t/c.txt", 40);
        store.addBookMarkWithFilePathAndPosition("five", "/t/c.txt", 50);
        // The file's exact bytes, to prove later that a cancelled or failed change left it alone.
        stored = readFile("Users/Ann/bookmarks");
    }

    static QStringList rows(const QListWidget* view)
    {
        QStringList out;
        for (int i = 0; i < view->count(); ++i)
            out << view->item(i)->text();
        return out;
    }
    // A list view takes its mouse events on the viewport, and visualItemRect() is in the
    // viewport's coordinates.
    static void clickRow(QListWidget* view, int row)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
    }
    // Uses a BookMarks object of its own, so the names come from the store and not from a panel.
    static QStringList namesOf(const QString& path)
    {
        BookMarks store;
        store.initFileListFromPath(path);
        QStringList out;
        for (int i = 0; i < store.bookMarkCountForCurrentPath(); ++i)
            out << store.bookMarkListForCurrentPathAtIndex(i);
        return out;
    }

    std::string stored;
};

TEST_F(BookMarkPanelsTest, NamePanelRefusesBlankAndTakenNamesAndStoresANewOne)
{
    BookMarkNamePanel panel;
    panel.initializeWithFilePathAndPosition("/t/a.txt", 77);
    panel.show();
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "BlankName"));
    // Differs from the stored "two" in case alone and is still refused.
    QTest::keyClicks(panel.mSetNameEdit, "Two");
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "UniqueName"));
    // The same name on another file is no duplicate.
    panel.initializeWithFilePathAndPosition("/t/b.txt", 77);
    // Initializing again must clear the name typed before.
    EXPECT_TRUE(panel.mSetNameEdit->text().isEmpty());
    QTest::keyClicks(panel.mSetNameEdit, "Two");
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    // Still the two alerts from above: the accepted name raised none.
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(namesOf("/t/b.txt"), (QStringList{"three", "Two"}));
    BookMarks store;
    store.initFileListFromPath("/t/b.txt");
    // "Two" was added after "three", so it is at index 1, with the position given to initialize.
    EXPECT_EQ(store.positionForCurrentPathAtIndex(1), 77);

    // Cancel stores nothing.
    panel.initializeWithFilePathAndPosition("/t/b.txt", 5);
    panel.show();
    QTest::keyClicks(panel.mSetNameEdit, "Never");
    QTest::mouseClick(panel.mCancelButton, Qt::LeftButton);
    EXPECT_EQ(namesOf("/t/b.txt"), (QStringList{"three", "Two"}));
}

// A bookmark or a removal that could not be written is reported, not passed
// off as done; the stored bookmarks stay as they were.
TEST_F(BookMarkPanelsTest, AFailedWriteIsReported)
{
    // Failing at the rename means the new content never takes the old file's place.
    platform::AtomicFile::setFailureHook(
        [](platform::AtomicFile::Stage s, const std::string&) { return s == platform::AtomicFile::Stage::Rename; });
    BookMarkNamePanel name;
    name.initializeWithFilePathAndPosition("/t/a.txt", 5);
    name.show();
    QTest::keyClicks(name.mSetNameEdit, "six");
    QTest::mouseClick(name.mOKButton, Qt::LeftButton);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "BookMarkSaveErr"));
    // The panel closes even though the write failed; the alert is what tells the user.
    EXPECT_FALSE(name.isVisible());

    RemoveBookMarkPanel remove;
    remove.initialize();
    remove.show();
    // This empties the first file's bookmarks in the panel. The write, and with it the alert,
    // comes with OK.
    QTest::mouseClick(remove.mRemoveAllButton, Qt::LeftButton);
    QTest::mouseClick(remove.mOKButton, Qt::LeftButton);
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "BookMarkSaveErr"));
    EXPECT_EQ(readFile("Users/Ann/bookmarks"), stored);
}

TEST_F(BookMarkPanelsTest, GotoPanelAnswersTheChosenPosition)
{
    GotoBookMarkPanel panel;
    panel.initializeWithFilePath("/t/c.txt");
    panel.show();
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"four", "five"}));
    // Row 0 is selected from the start, so there is a position before any click.
    EXPECT_EQ(panel.position(), 40);
    clickRow(panel.mBookmarkView, 1);
    EXPECT_EQ(panel.position(), 50);
    QTest::mouseClick(panel.mCancelButton, Qt::LeftButton);
    EXPECT_TRUE(panel.canceled());

    // Each opening starts afresh, row 0 selected; a double click is OK.
    panel.initializeWithFilePath("/t/a.txt");
    panel.show();
    EXPECT_EQ(panel.position(), 10);
    const QRect second = panel.mBookmarkView->visualItemRect(panel.mBookmarkView->item(1));
    QTest::mouseClick(panel.mBookmarkView->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(panel.mBookmarkView->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(panel.canceled());
    EXPECT_FALSE(panel.isVisible());
    // The choice can still be read after the panel has closed, which is when a caller asks for it.
    EXPECT_EQ(panel.position(), 20);

    // No row selected: no position.
    panel.mBookmarkView->clearSelection();
    EXPECT_EQ(panel.position(), -1);
}

TEST_F(BookMarkPanelsTest, LoadAndGoListsFilesThenTheChosenFilesBookmarks)
{
    LoadAndGotoBookMarkPanel panel;
    panel.initialize();
    panel.show();
    EXPECT_EQ(rows(panel.mFilePathView), (QStringList{"/t/a.txt", "/t/b.txt", "/t/c.txt"}));
    // The first file is chosen on opening and its bookmarks are already listed.
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"one", "two"}));

    clickRow(panel.mFilePathView, 2);
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"four", "five"}));
    clickRow(panel.mBookmarkView, 1);
    // Choosing the loaded file again does not reload its bookmarks.
    panel.mFilePathView->clearSelection();
    clickRow(panel.mFilePathView, 2);
    EXPECT_EQ(panel.mBookmarkView->currentRow(), 1);

    int position = 0;
    // The path is the return value and the position comes back through the pointer, both for the
    // row clicked last.
    EXPECT_EQ(panel.filePathAndPosition(&position), "/t/c.txt");
    EXPECT_EQ(position, 50);
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    EXPECT_FALSE(panel.canceled());

    // A later opening starts again at the first file.
    panel.initialize();
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"one", "two"}));
    clickRow(panel.mFilePathView, 1);
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"three"}));
}

TEST_F(BookMarkPanelsTest, RemovePanelSavesOnOkOnly)
{
    RemoveBookMarkPanel panel;
    panel.initialize();
    panel.show();
    // The only bookmark of the last file: the file drops out and the
    // selection moves to the file now last.
    clickRow(panel.mFilePathView, 1);
    // The file at row 1 holds just "three". When it drops out, /t/c.txt moves up to row 1 and its
    // bookmarks are shown.
    QTest::mouseClick(panel.mRemoveSelectedButton, Qt::LeftButton);
    EXPECT_EQ(rows(panel.mFilePathView), (QStringList{"/t/a.txt", "/t/c.txt"}));
    EXPECT_EQ(BookMarkListPanel::selectedRow(panel.mFilePathView), 1);
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"four", "five"}));
    // Cancel: nothing of it reaches the file.
    QTest::mouseClick(panel.mCancelButton, Qt::LeftButton);
    EXPECT_EQ(readFile("Users/Ann/bookmarks"), stored);

    panel.initialize();
    panel.show();
    // All three files are back, since initialize() reads the store again and the cancelled removal
    // never reached it.
    EXPECT_EQ(rows(panel.mFilePathView).size(), 3);
    clickRow(panel.mFilePathView, 2);
    clickRow(panel.mBookmarkView, 0);
    // After "four" is removed, the second click takes "five" without a new choice, so the
    // selection must have moved on to it. That empties /t/c.txt, which was the last row, and the
    // selection falls back to row 1, now /t/b.txt.
    QTest::mouseClick(panel.mRemoveSelectedButton, Qt::LeftButton);
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"five"}));
    QTest::mouseClick(panel.mRemoveSelectedButton, Qt::LeftButton);
    EXPECT_EQ(rows(panel.mFilePathView), (QStringList{"/t/a.txt", "/t/b.txt"}));
    EXPECT_EQ(BookMarkListPanel::selectedRow(panel.mFilePathView), 1);
    QTest::mouseClick(panel.mRemoveAllButton, Qt::LeftButton); // all of b.txt
    EXPECT_EQ(rows(panel.mFilePathView), (QStringList{"/t/a.txt"}));
    // No bookmark selected: nothing to remove.
    panel.mBookmarkView->clearSelection();
    QTest::mouseClick(panel.mRemoveSelectedButton, Qt::LeftButton);
    EXPECT_EQ(rows(panel.mBookmarkView), (QStringList{"one", "two"}));
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);

    // Read through a new object: just /t/a.txt is left, with both its bookmarks.
    BookMarks store;
    store.initPathList();
    ASSERT_EQ(store.pathListCount(), 1);
    EXPECT_EQ(store.pathListAtIndex(0), "/t/a.txt");
    EXPECT_EQ(namesOf("/t/a.txt"), (QStringList{"one", "two"}));

    // Removing the rest leaves an empty list and panels with nothing to offer.
    panel.initialize();
    QTest::mouseClick(panel.mRemoveAllButton, Qt::LeftButton);
    EXPECT_EQ(panel.mFilePathView->count(), 0);
    EXPECT_EQ(panel.mBookmarkView->count(), 0);
    // With both lists empty, neither button has a row to work on, and OK must still go through.
    QTest::mouseClick(panel.mRemoveAllButton, Qt::LeftButton);
    QTest::mouseClick(panel.mRemoveSelectedButton, Qt::LeftButton);
    QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    LoadAndGotoBookMarkPanel load;
    load.initialize();
    // Starts at 0, so the -1 below must have been written by the call.
    int position = 0;
    EXPECT_TRUE(load.filePathAndPosition(&position).isEmpty());
    EXPECT_EQ(position, -1);
}

} // namespace
