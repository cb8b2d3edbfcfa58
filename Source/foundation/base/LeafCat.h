#pragma once
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/FileRef.h"

// A catalog of one folder: the names of its items and their references, in two
// lists of equal length. Listings are sorted by name without regard to case.
// Names are held as read from the disk (UTF-8 decoded); getCString gives them
// as Mac Roman. Subclasses fill the catalog from their constructor with their
// folder and suffix.
class LeafCat {
public:
    LeafCat() = default;
    virtual ~LeafCat() = default;

    // The items of the folder (files and folders), skipping names that begin
    // with "." and, with a non-empty suffix, names that do not end with it (case
    // counts). With removeSuffix, each name loses "." + suffix; a name that is
    // not <stem>.<suffix> with a non-empty stem is then skipped. NO when the
    // folder cannot be listed (the catalog is then empty).
    bool generateFileListSuffixRemoveSuffix(const FileRef& folder, const QString& suffix,
                                            bool removeSuffix);
    // The subfolders only, whatever their names (dot-folders included).
    bool generateDirectoryList(const FileRef& folder);

    int count() const { return static_cast<int>(m_pStringArray.size()); }
    // "" / an empty reference for an index out of range.
    QString getStringAtIndex(int index) const;
    FileRef getFSRefAtIndex(int index) const;
    // The name as Mac Roman with a NUL; NO (buffer emptied) when out of range,
    // too long or not Mac Roman.
    bool getCStringMaxLengthAtIndex(char* buffer, int maxLength, int index) const;
    // The name as Mac Roman bytes ("" when it has no Mac Roman form).
    std::string macRomanAtIndex(int index) const;

    // Without regard to case.
    bool isDuplicate(const QString& name) const;
    // Exactly, case counts; the characters are Mac Roman.
    bool isDuplicateCString(const char* name) const;
    // The first name equal without regard to case, or -1.
    int indexOfEqualString(const QString& name) const;

    // From the catalog only, not from the disk. NO for an index out of range.
    bool deleteItemAtIndex(int index);
    bool deleteItemWithName(const QString& name);

protected:
    void clear();
    // Lists the folder sorted; accept may rename an entry (its name argument).
    bool fill(const FileRef& folder,
              const std::function<bool(const std::filesystem::directory_entry&, std::string&)>& accept);

    std::vector<QString> m_pStringArray;
    std::vector<FileRef> m_pFSRefArray;
};
