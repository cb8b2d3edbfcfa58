/*
 * Builds the modal panels that add, choose and remove bookmarks. The naming panel writes through a
 * store it makes when OK is pressed; the list panels share a base class that keeps a store, shows
 * its paths and names row for row, and records whether the user canceled. Choosing a file makes
 * its path current in the store, and the bookmark rows are then indexes into that current path.
 * For this reason a path must be loaded before its names are listed or a position is asked for.
 * The caller initializes a list panel before each run and afterwards reads canceled and the
 * selection.
 */
#include "reader/panels/BookMarkPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/base/LeafAlert.h"
#include "platform/StringTables.h"

using platform::StringTables;

namespace {

QString display(const char* key) { return StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

void refuse(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)), 0, 1);
}

// Cancel and OK at the right of a row, OK the default button.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    // Both buttons are handed back through the reference parameters, because each panel connects
    // them to its own slots.
    cancel = new QPushButton(StringTables::text("Error", "Cancel"), parent);
    ok = new QPushButton(StringTables::text("Error", "OK"), parent);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    return row;
}

QListWidget* listView(QWidget* parent)
{
    auto* view = new QListWidget(parent);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

} // namespace

// ---------------------------------------------------------------- naming

BookMarkNamePanel::BookMarkNamePanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(display("BookMarkNameTitle"));
    setModal(true);
    mSetNameEdit = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(display("BookMarkNameLabel"), this));
    layout->addWidget(mSetNameEdit);
    layout->addLayout(okCancelRow(this, mOKButton, mCancelButton));
    connect(mOKButton, &QPushButton::clicked, this, &BookMarkNamePanel::OKButton);
    connect(mCancelButton, &QPushButton::clicked, this, &BookMarkNamePanel::CancelButton);
}

void BookMarkNamePanel::initializeWithFilePathAndPosition(const QString& path, int position)
{
    m_position = position;
    m_filePath = path;
    // A panel that is used again starts with a blank name, not the one typed last time.
    mSetNameEdit->clear();
}

void BookMarkNamePanel::OKButton()
{
    const QString name = mSetNameEdit->text();
    // The duplicate test and the add below work on the same store, made anew for each press of OK.
    BookMarks store;
    if (name.isEmpty()) {
        refuse("BlankName");
        return;
    }
    if (store.isDuplicateNameAndFilePath(name, m_filePath)) {
        refuse("UniqueName");
        return;
    }
    // A bookmark that could not be written is not kept as if it were.
    if (!store.addBookMarkWithFilePathAndPosition(name, m_filePath, m_position))
        refuse("BookMarkSaveErr");
    accept();
}

void BookMarkNamePanel::CancelButton() { reject(); }

// ---------------------------------------------------------------- the lists

BookMarkListPanel::BookMarkListPanel(bool withFileTable, bool withDoubleAction, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Without a file table mFilePathView stays nullptr, so code shared by the panels must not
    // assume that it exists.
    if (withFileTable) {
        mFilePathView = listView(this);
        layout->addWidget(new QLabel(display("BookMarkFiles"), this));
        layout->addWidget(mFilePathView, 1);
        connect(mFilePathView, &QListWidget::itemSelectionChanged, this,
                &BookMarkListPanel::tableViewSelectionDidChange);
    }
    mBookmarkView = listView(this);
    layout->addWidget(new QLabel(display("BookMarkNames"), this));
    layout->addWidget(mBookmarkView, 1);
    // This row must stay the last item of the layout, since RemoveBookMarkPanel inserts its own
    // buttons just before the last item.
    layout->addLayout(okCancelRow(this, mOKButton, mCancelButton));
    // OKButton is virtual, so this connection and doubleAction both reach an override such as the
    // one in RemoveBookMarkPanel.
    connect(mOKButton, &QPushButton::clicked, this, &BookMarkListPanel::OKButton);
    connect(mCancelButton, &QPushButton::clicked, this, &BookMarkListPanel::CancelButton);
    if (withDoubleAction)
        connect(mBookmarkView, &QListWidget::itemDoubleClicked, this, &BookMarkListPanel::doubleAction);
}

void BookMarkListPanel::OKButton()
{
    m_bCanceled = false;
    accept();
}

void BookMarkListPanel::CancelButton()
{
    m_bCanceled = true;
    reject();
}

void BookMarkListPanel::freshStore()
{
    // Replacing the store also drops removals that an earlier, canceled run left unsaved in it.
    m_BookmarkList = std::make_unique<BookMarks>();
}

int BookMarkListPanel::selectedRow(const QListWidget* view)
{
    // Asks for the selected items and not for the current row, because a list can keep a current
    // row after its selection is cleared.
    const QList<QListWidgetItem*> items = view->selectedItems();
    return items.isEmpty() ? -1 : view->row(items.front());
}

void BookMarkListPanel::selectRow(QListWidget* view, int row)
{
    // Only the user's own choices count as selection changes.
    const QSignalBlocker blocker(view);
    // A row outside the list, such as 0 in an empty one, leaves nothing selected.
    view->clearSelection();
    if (row >= 0 && row < view->count()) {
        view->setCurrentRow(row);
        view->item(row)->setSelected(true);
        view->scrollToItem(view->item(row));
    }
}

void BookMarkListPanel::reloadFileTable()
{
    // Clearing the table would otherwise report a selection change and could load a path in the
    // middle of the refill.
    const QSignalBlocker blocker(mFilePathView);
    mFilePathView->clear();
    if (!m_BookmarkList)
        return;
    for (int i = 0; i < m_BookmarkList->pathListCount(); ++i)
        mFilePathView->addItem(m_BookmarkList->pathListAtIndex(i));
}

void BookMarkListPanel::reloadBookmarkTable()
{
    // No blocker is needed here, as no slot listens to selection changes in this list.
    mBookmarkView->clear();
    if (!m_BookmarkList)
        return;
    for (int i = 0; i < m_BookmarkList->bookMarkCountForCurrentPath(); ++i)
        mBookmarkView->addItem(m_BookmarkList->bookMarkListForCurrentPathAtIndex(i));
}

void BookMarkListPanel::loadBookmarksFromIndex(int index)
{
    if (!m_BookmarkList || index < 0 || index >= m_BookmarkList->pathListCount())
        return;
    // The path must become current first, because reloadBookmarkTable lists the names of the
    // store's current path. With an index outside the path list, the store and the shown names
    // stay as they were.
    m_BookmarkList->initFileListFromPath(m_BookmarkList->pathListAtIndex(index));
    reloadBookmarkTable();
    selectRow(mBookmarkView, 0);
}

void BookMarkListPanel::tableViewSelectionDidChange()
{
    if (!mFilePathView)
        return;
    const int row = selectedRow(mFilePathView);
    // Picking the loaded file again would only throw the user's bookmark choice back to row 0, so
    // it is ignored. A cleared selection gives -1 and leaves the names on show.
    if (row >= 0 && row != m_previousRow) {
        m_previousRow = row;
        loadBookmarksFromIndex(row);
    }
}

// ---------------------------------------------------------------- go to

GotoBookMarkPanel::GotoBookMarkPanel(QWidget* parent) : BookMarkListPanel(false, true, parent)
{
    setWindowTitle(display("GotoBookMarkTitle"));
}

void GotoBookMarkPanel::initializeWithFilePath(const QString& path)
{
    // Starts as canceled, so closing the dialog with Escape, which does not go through
    // CancelButton, still reads as no choice.
    m_bCanceled = true;
    freshStore();
    m_BookmarkList->initFileListFromPath(path);
    reloadBookmarkTable();
    selectRow(mBookmarkView, 0);
}

int GotoBookMarkPanel::position() const
{
    // The row can serve as the store's index because the list was filled in the order of the
    // current path's bookmarks.
    const int row = selectedRow(mBookmarkView);
    return m_BookmarkList && row >= 0 ? m_BookmarkList->positionForCurrentPathAtIndex(row) : -1;
}

// ---------------------------------------------------------------- load and go

LoadAndGotoBookMarkPanel::LoadAndGotoBookMarkPanel(QWidget* parent) : BookMarkListPanel(true, true, parent)
{
    setWindowTitle(display("LoadBookMarkTitle"));
}

void LoadAndGotoBookMarkPanel::initialize()
{
    m_bCanceled = true;
    freshStore();
    m_BookmarkList->initPathList();
    reloadFileTable();
    // Needed even when there are no files: the load below is then skipped, and names from an
    // earlier run would stay listed.
    reloadBookmarkTable();
    m_previousRow = 0;
    if (m_BookmarkList->pathListCount() > 0) {
        // selectRow blocks the view's signals, so tableViewSelectionDidChange does not run and the
        // first file has to be loaded explicitly.
        selectRow(mFilePathView, 0);
        loadBookmarksFromIndex(0);
    }
}

QString LoadAndGotoBookMarkPanel::filePathAndPosition(int* position) const
{
    // The two lists are read separately, so a file without a selected bookmark gives its path
    // together with position -1.
    const int fileRow = selectedRow(mFilePathView);
    const int markRow = selectedRow(mBookmarkView);
    if (position)
        *position = m_BookmarkList && markRow >= 0 ? m_BookmarkList->positionForCurrentPathAtIndex(markRow) : -1;
    return m_BookmarkList && fileRow >= 0 ? m_BookmarkList->pathListAtIndex(fileRow) : QString();
}

// ---------------------------------------------------------------- remove

RemoveBookMarkPanel::RemoveBookMarkPanel(QWidget* parent) : BookMarkListPanel(true, false, parent)
{
    setWindowTitle(display("RemoveBookMarkTitle"));
    mRemoveSelectedButton = new QPushButton(display("RemoveSelectedBookMarks"), this);
    mRemoveAllButton = new QPushButton(display("RemoveAllBookMarks"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(mRemoveSelectedButton);
    row->addWidget(mRemoveAllButton);
    row->addStretch(1);
    // Above the OK and Cancel row.
    static_cast<QVBoxLayout*>(layout())->insertLayout(layout()->count() - 1, row);
    connect(mRemoveAllButton, &QPushButton::clicked, this, &RemoveBookMarkPanel::RemoveAllBookmarksButton);
    connect(mRemoveSelectedButton, &QPushButton::clicked, this, &RemoveBookMarkPanel::RemoveSelectedBookmarksButton);
}

void RemoveBookMarkPanel::initialize()
{
    m_bCanceled = true;
    freshStore();
    reinit(0);
}

void RemoveBookMarkPanel::reinit(int row)
{
    // A removal can change the path list, so both tables are rebuilt from the store before a row
    // is chosen.
    m_BookmarkList->initPathList();
    reloadFileTable();
    reloadBookmarkTable();
    const int count = m_BookmarkList->pathListCount();
    if (count > 0) {
        // If the list shrinks from 3 files to 2, row 2 becomes 1; a row of -1, meaning no file was
        // selected, becomes 0. The count test above matters, since clamp needs an upper bound that
        // is not below the lower one.
        row = std::clamp(row, 0, count - 1);
        selectRow(mFilePathView, row);
        m_previousRow = row;
        loadBookmarksFromIndex(row);
    }
}

void RemoveBookMarkPanel::RemoveAllBookmarksButton()
{
    // Acts on the path the store has current, which is the one loaded last, and not on the file
    // table's selection.
    m_BookmarkList->removeBookmarksForCurrentPath();
    reinit(0);
}

void RemoveBookMarkPanel::RemoveSelectedBookmarksButton()
{
    const int mark = selectedRow(mBookmarkView);
    if (mark < 0 || mark >= m_BookmarkList->bookMarkCountForCurrentPath())
        return;
    m_BookmarkList->removeBookmarkForCurrentPathAtIndex(mark);
    // The file row is read before reinit clears the table, so the user stays on the same file
    // where it is still listed.
    reinit(selectedRow(mFilePathView));
}

void RemoveBookMarkPanel::OKButton()
{
    // The removals are held in the panel's store until this save, which comes before the base
    // class ends the modal run.
    if (!m_BookmarkList->saveChanges())
        refuse("BookMarkSaveErr");
    BookMarkListPanel::OKButton();
}
