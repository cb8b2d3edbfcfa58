#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "foundation/stores/BookMarks.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// The four modal panels over the user's bookmarks. Each that holds a store
// makes a fresh one in its initialize..., so every opening starts from the
// stored file. The panels select row 0 whenever a list is (re)loaded; with no
// row selected (the user cleared it, or the list is empty) the position and
// remove operations do nothing rather than pass an index outside a list.

// Asks for the name of a new bookmark at a position of a file.
class BookMarkNamePanel : public QDialog {
    Q_OBJECT
public:
    explicit BookMarkNamePanel(QWidget* parent = nullptr);

    void initializeWithFilePathAndPosition(const QString& path, int position);
    // Refuses an empty or (for this file) taken name and stays open; else
    // adds the bookmark (saved) and ends the modal run.
    void OKButton();
    void CancelButton();

    QLineEdit* mSetNameEdit = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;

private:
    QString m_filePath;
    int m_position = 0;
};

// Shared by the panels that list a store: its bookmark names for the current
// path, and (the load-and-go and remove panels) the files that have any.
// OK and a double click on a bookmark (where offered) report a choice,
// Cancel none.
class BookMarkListPanel : public QDialog {
    Q_OBJECT
public:
    QListWidget* mFilePathView = nullptr; // nullptr in the go-to panel
    QListWidget* mBookmarkView = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;

    virtual void OKButton();
    virtual void CancelButton();
    void doubleAction() { OKButton(); }
    bool canceled() const { return m_bCanceled; }
    // Makes path i current and lists its bookmarks, row 0 selected.
    void loadBookmarksFromIndex(int index);
    // The file table's selection moved to a row other than the loaded one.
    void tableViewSelectionDidChange();
    // -1 when no row is selected.
    static int selectedRow(const QListWidget* view);

protected:
    BookMarkListPanel(bool withFileTable, bool withDoubleAction, QWidget* parent);
    void freshStore();
    // The table callbacks: one row per path or per name of the current path.
    void reloadFileTable();
    void reloadBookmarkTable();
    static void selectRow(QListWidget* view, int row);

    std::unique_ptr<BookMarks> m_BookmarkList;
    int m_previousRow = 0;
    bool m_bCanceled = true;
};

// Lists the bookmarks of the loaded file and answers the chosen position.
class GotoBookMarkPanel : public BookMarkListPanel {
    Q_OBJECT
public:
    explicit GotoBookMarkPanel(QWidget* parent = nullptr);

    void initializeWithFilePath(const QString& path);
    // The selected bookmark's position; -1 without a selection.
    int position() const;
};

// Lists every bookmarked file and its bookmarks; answers a path and a position.
class LoadAndGotoBookMarkPanel : public BookMarkListPanel {
    Q_OBJECT
public:
    explicit LoadAndGotoBookMarkPanel(QWidget* parent = nullptr);

    void initialize();
    // The selected file (empty without one); position gets the selected
    // bookmark's position (-1 without one).
    QString filePathAndPosition(int* position) const;
};

// Removes bookmarks one at a time or per file; OK saves what is left.
class RemoveBookMarkPanel : public BookMarkListPanel {
    Q_OBJECT
public:
    explicit RemoveBookMarkPanel(QWidget* parent = nullptr);

    void initialize();
    // Lists the files again, row (cut to the list) selected and loaded.
    void reinit(int row);
    void OKButton() override;
    void RemoveAllBookmarksButton();
    void RemoveSelectedBookmarksButton();

    QPushButton* mRemoveAllButton = nullptr;
    QPushButton* mRemoveSelectedButton = nullptr;
};
