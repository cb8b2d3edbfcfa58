/*
 * Keeps one user's bookmarks as an array of dictionaries, read from a property list on
 * construction and written back as a whole. Two lists are derived from the array: the distinct
 * paths, and the names for one chosen path. They are snapshots, so after the array changes they
 * show the old entries until initPathList or initFileListFromPath runs again. An index into the
 * name list is turned into an array index by searching for path and name. Adding a bookmark saves
 * at once, while the removals change memory only and need saveChanges.
 */
#include "foundation/stores/BookMarks.h"

#include "foundation/base/SettingsFile.h"
#include "foundation/base/UserStorePath.h"

#include <climits>

namespace {

// A missing key gives a null QString, which compares equal to an empty one.
QString field(const platform::PlistValue& bookmark, const char* key)
{
    const platform::PlistValue* v = bookmark.find(key);
    return v ? QString::fromUtf8(v->toString().c_str()) : QString();
}

QString nameOf(const platform::PlistValue& b) { return field(b, "Name"); }
QString pathOf(const platform::PlistValue& b) { return field(b, "Path"); }

// The integer value of a text: leading blanks, a sign and the digits up to
// the first other character; no digits give 0.
int integerValue(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // The total is checked after each digit, so it never grows far past INT_MAX and long long
    // cannot overflow. Values out of range are clamped: "99999999999" gives INT_MAX, while "
    // -12abc" gives -12.
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if ((n = n * 10 + (s[i] - '0')) > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    return static_cast<int>(negative ? -n : n);
}

} // namespace

BookMarks::BookMarks() { loadDictionary(); }

std::string BookMarks::filePath() const { return userstore::filePath(m_userName, kFileName); }

bool BookMarks::loadDictionary()
{
    // Remembered for the file path and for saveChanges, which refuses to write once another user
    // is current.
    m_userName = userstore::currentUserName();
    m_bUnreadable = false;
    platform::PlistValue root;
    const std::string path = filePath();
    if (path.empty())
        return false;
    // Bookmarks that are no dictionaries or hold no strings are left out; a
    // damaged file is kept aside, so saving the next bookmark loses none.
    const auto mend = [](platform::PlistValue& d) {
        using settingsfile::Kind;
        bool clean = settingsfile::dropWrong(d, {{"BookMarks", Kind::Array}});
        const platform::PlistValue* list = d.find("BookMarks");
        if (!list)
            return clean;
        platform::PlistValue kept = platform::PlistValue::array();
        // Each bookmark is taken by value because the list is reached through a const pointer,
        // while dropWrong needs one it can change.
        for (platform::PlistValue b : list->elements()) {
            if (b.isDict() &&
                settingsfile::dropWrong(b, {{"Name", Kind::String}, {"Path", Kind::String}, {"Position", Kind::String}}))
                kept.append(std::move(b));
            else
                clean = false;
        }
        // Replaces the array that list points into, so list must not be used after this.
        d.set("BookMarks", std::move(kept));
        return clean;
    };
    const settingsfile::ReadResult result = settingsfile::readDictionary(path, root, mend);
    // A failed read blocks saveChanges, so the few bookmarks in memory cannot overwrite a file
    // that could not be read.
    m_bUnreadable = result == settingsfile::ReadResult::Failed;
    const platform::PlistValue* list = root.find("BookMarks");
    if (!list || !list->isArray())
        return false;
    for (const platform::PlistValue& b : list->elements())
        if (b.isDict())
            m_bookMarkArray.push_back(b);
    return true;
}

// The position is stored as text and read back through integerValue. Duplicates are not checked
// here; isDuplicateNameAndFilePath answers that. The bookmark stays in the array even when the
// save returns false.
bool BookMarks::addBookMarkWithFilePathAndPosition(const QString& name, const QString& path, int position)
{
    platform::PlistValue b = platform::PlistValue::dict();
    b.set("Name", platform::PlistValue::string(name.toStdString()));
    b.set("Path", platform::PlistValue::string(path.toStdString()));
    b.set("Position", platform::PlistValue::string(std::to_string(position)));
    m_bookMarkArray.push_back(std::move(b));
    return saveChanges();
}

// Paths must match exactly, names regardless of case: "Notes" and "notes" for the same path are
// duplicates.
bool BookMarks::isDuplicateNameAndFilePath(const QString& name, const QString& path) const
{
    for (const platform::PlistValue& b : m_bookMarkArray)
        if (pathOf(b) == path && nameOf(b).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The pointer refers to an element of the array; use it only until the next add or remove.
const platform::PlistValue* BookMarks::getBookMarkAtIndex(int index) const
{
    return index >= 0 && index < count() ? &m_bookMarkArray[size_t(index)] : nullptr;
}

bool BookMarks::removeBookMarkAtIndex(int index)
{
    // Also stops the -1 that indexForCurrentPathAtIndex returns when it finds nothing.
    if (index < 0 || index >= count())
        return false;
    m_bookMarkArray.erase(m_bookMarkArray.begin() + index);
    return true;
}

bool BookMarks::saveChanges()
{
    const std::string path = filePath();
    // Only into the file of the user the bookmarks were read for.
    if (path.empty() || userstore::currentUserName() != m_userName || m_bUnreadable)
        return false;
    platform::PlistValue list = platform::PlistValue::array();
    for (const platform::PlistValue& b : m_bookMarkArray)
        list.append(b);
    platform::PlistValue root = platform::PlistValue::dict();
    root.set("BookMarks", std::move(list));
    return platform::Plist::writeFile(path, root);
}

// Paths keep the order of their first bookmark: A, B, A gives A, B. The name list is dropped too,
// and without bookmarks both lists stay null, which the accessors report as a count of 0.
void BookMarks::initPathList()
{
    m_filePathList.reset();
    m_bookMarkList.reset();
    if (m_bookMarkArray.empty())
        return;
    m_filePathList = std::make_unique<LeafStringList>();
    QStringList seen;
    for (const platform::PlistValue& b : m_bookMarkArray) {
        const QString p = pathOf(b);
        if (!seen.contains(p)) {
            seen.append(p);
            m_filePathList->addString(p);
        }
    }
}

int BookMarks::pathListCount() const { return m_filePathList ? m_filePathList->count() : 0; }

QString BookMarks::pathListAtIndex(int index) const
{
    return m_filePathList ? m_filePathList->getStringAtIndex(index) : QString();
}

// Also sets the path that the ...ForCurrentPath methods work on, so it must run before them.
void BookMarks::initFileListFromPath(const QString& path)
{
    m_currentFilePath = path;
    m_bookMarkList = std::make_unique<LeafStringList>();
    for (const platform::PlistValue& b : m_bookMarkArray)
        if (pathOf(b) == path)
            m_bookMarkList->addString(nameOf(b));
}

int BookMarks::bookMarkCountForCurrentPath() const { return m_bookMarkList ? m_bookMarkList->count() : 0; }

QString BookMarks::bookMarkListForCurrentPathAtIndex(int index) const
{
    return m_bookMarkList ? m_bookMarkList->getStringAtIndex(index) : QString();
}

void BookMarks::removeBookmarksForCurrentPath()
{
    std::erase_if(m_bookMarkArray, [&](const platform::PlistValue& b) { return pathOf(b) == m_currentFilePath; });
}

// Searches by name instead of counting matches, so it does not depend on the order of the name
// list. The first match in the array wins; -1 means a bad index, no list, or a bookmark removed
// since the list was built.
int BookMarks::indexForCurrentPathAtIndex(int index) const
{
    if (!m_bookMarkList || index < 0 || index >= m_bookMarkList->count())
        return -1;
    const QString name = m_bookMarkList->getStringAtIndex(index);
    for (int i = 0; i < count(); ++i) {
        const platform::PlistValue& b = m_bookMarkArray[size_t(i)];
        if (pathOf(b) == m_currentFilePath && nameOf(b).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void BookMarks::removeBookmarkForCurrentPathAtIndex(int index) { removeBookMarkAtIndex(indexForCurrentPathAtIndex(index)); }

// -1 means no such bookmark; 0 can also mean that the position is absent or has no digits.
int BookMarks::positionForCurrentPathAtIndex(int index) const
{
    const int i = indexForCurrentPathAtIndex(index);
    if (i < 0)
        return -1;
    const platform::PlistValue* pos = m_bookMarkArray[size_t(i)].find("Position");
    return pos ? integerValue(pos->toString()) : 0;
}
