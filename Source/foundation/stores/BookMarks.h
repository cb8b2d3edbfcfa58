#pragma once
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/LeafStringList.h"
#include "platform/Plist.h"

// The current user's bookmarks: named reading positions in text files, kept in
// the property list "bookmarks" of the user's folder as
// {"BookMarks": [{"Name", "Path", "Position" ("%d")}, ...]} in the order added.
// Each user of it makes its own object, which reads the file afresh and writes
// back to the file of the user it was loaded for. Paths are compared exactly:
// two files whose paths differ only in case are two files here.
class BookMarks {
public:
    static constexpr const char* kFileName = "bookmarks";

    BookMarks();
    BookMarks(const BookMarks&) = delete;
    BookMarks& operator=(const BookMarks&) = delete;

    // Appends the entries of the file's "BookMarks" array; a missing or
    // unreadable file leaves the list empty.
    bool loadDictionary();
    // Appends and saves (duplicates are allowed); NO when the save failed.
    bool addBookMarkWithFilePathAndPosition(const QString& name, const QString& path, int position);
    // A bookmark with this name (without regard to case) on this path.
    bool isDuplicateNameAndFilePath(const QString& name, const QString& path) const;
    // nullptr for an index outside the list.
    const platform::PlistValue* getBookMarkAtIndex(int index) const;
    int count() const { return static_cast<int>(m_bookMarkArray.size()); }
    // Not saved; NO for an index outside the list.
    bool removeBookMarkAtIndex(int index);
    // Writes the file whole; NO without a user to write for or on failure.
    bool saveChanges();

    // The distinct paths, in order of first appearance.
    void initPathList();
    int pathListCount() const;
    QString pathListAtIndex(int index) const;

    // Makes the path current and lists the names of its bookmarks.
    void initFileListFromPath(const QString& path);
    int bookMarkCountForCurrentPath() const;
    QString bookMarkListForCurrentPathAtIndex(int index) const;
    // Not saved.
    void removeBookmarksForCurrentPath();
    void removeBookmarkForCurrentPathAtIndex(int index);
    // The position of the first bookmark of the current path with name i of
    // the name list; -1 when there is none.
    int positionForCurrentPathAtIndex(int index) const;

private:
    // The array index of the bookmark that name i of the name list stands for, or -1.
    int indexForCurrentPathAtIndex(int index) const;
    std::string filePath() const;

    std::vector<platform::PlistValue> m_bookMarkArray;
    std::unique_ptr<LeafStringList> m_filePathList;
    std::unique_ptr<LeafStringList> m_bookMarkList;
    QString m_currentFilePath;
    std::string m_userName; // the user loaded for; empty: nothing to save to
    bool m_bUnreadable = false; // a file is there that could not be read: never replaced
};
