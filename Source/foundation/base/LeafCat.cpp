/*
 * Builds an in-memory list of one folder's entries and answers lookups on it by position or by
 * name. Both generators pass a filter to fill, which does the reading, sorting and storing. Names
 * and references sit in two vectors that share an index, so a change to one must be matched in the
 * other. Lookups scan the stored names and do not go back to the disk, so they show the folder as
 * it was when last filled.
 */
#include "foundation/base/LeafCat.h"

#include "platform/MacRoman.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace fs = std::filesystem;

namespace {
QString displayName(const std::string& diskName)
{
    // Folders written on other systems may hold decomposed names.
    return QString::fromUtf8(diskName).normalized(QString::NormalizationForm_C);
}
} // namespace

void LeafCat::clear()
{
    m_pStringArray.clear();
    m_pFSRefArray.clear();
}

bool LeafCat::fill(const FileRef& folder, const std::function<bool(const fs::directory_entry&, std::string&)>& accept)
{
    // Emptied before anything can fail, so a failed refill does not leave the previous folder's
    // entries behind.
    clear();
    if (folder.path.empty())
        return false;
    std::vector<QString> names;
    std::vector<FileRef> refs;
    std::error_code ec;
    fs::directory_iterator it(folder.path, ec), end;
    // The error-code forms report through ec instead of throwing. An error midway ends the loop
    // and is caught below, so a partial listing is dropped rather than stored.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        const std::string full = it->path().string();
        if (!accept(*it, name))
            continue;
        names.push_back(displayName(name));
        // Keeps the full path on disk even when accept has shortened the name.
        refs.emplace_back(full);
    }
    if (ec)
        return false;
    // Listed by name without regard to case, as a case-insensitive disk would.
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions rather than names, so one order serves both lists. Names that differ only by
    // case fall back to an exact comparison: "b", "A", "a" gives the order 1, 2, 0, that is "A",
    // "a", "b".
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = names[a].compare(names[b], Qt::CaseInsensitive);
        return c != 0 ? c < 0 : names[a] < names[b];
    });
    for (size_t i : order) {
        m_pStringArray.push_back(names[i]);
        m_pFSRefArray.push_back(refs[i]);
    }
    return true;
}

bool LeafCat::generateFileListSuffixRemoveSuffix(const FileRef& folder, const QString& suffix, bool removeSuffix)
{
    const QByteArray suf = suffix.toUtf8();
    // Counted in UTF-8 bytes, because the suffix is compared with the raw disk name before
    // displayName composes it.
    const size_t n = static_cast<size_t>(suf.size());
    return fill(folder, [&](const fs::directory_entry&, std::string& name) {
        if (name.empty() || name[0] == '.')
            return false;
        // Also returns before the cut, so an empty suffix leaves names whole even with
        // removeSuffix.
        if (n == 0)
            return true;
        if (name.size() < n || std::memcmp(name.data() + name.size() - n, suf.constData(), n) != 0)
            return false;
        if (removeSuffix) {
            // Only "<stem>.<suffix>" with a stem: a shorter name would be cut
            // by more than it has.
            if (name.size() < n + 2 || name[name.size() - n - 1] != '.')
                return false;
            // With suffix "txt", "quiz.txt" has 8 bytes and keeps 8 - 3 - 1 = 4, "quiz".
            name.resize(name.size() - n - 1);
        }
        return true;
    });
}

bool LeafCat::generateDirectoryList(const FileRef& folder)
{
    return fill(folder, [](const fs::directory_entry& e, std::string&) {
        std::error_code ec;
        // An entry whose type cannot be read yields false and is left out; a link to a folder
        // counts as a folder.
        return e.is_directory(ec);
    });
}

QString LeafCat::getStringAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_pStringArray[size_t(index)] : QString();
}

FileRef LeafCat::getFSRefAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_pFSRefArray[size_t(index)] : FileRef();
}

bool LeafCat::getCStringMaxLengthAtIndex(char* buffer, int maxLength, int index) const
{
    if (!buffer || maxLength <= 0)
        return false;
    buffer[0] = '\0';
    std::string mac;
    // The range test comes first because the conversion indexes the list. The extra 1 is for the
    // NUL: a maxLength of 5 takes at most 4 bytes.
    if (index < 0 || index >= count() || !platform::MacRoman::fromQStringStrict(m_pStringArray[size_t(index)], mac) ||
        mac.size() + 1 > size_t(maxLength))
        return false;
    std::memcpy(buffer, mac.c_str(), mac.size() + 1);
    return true;
}

std::string LeafCat::macRomanAtIndex(int index) const
{
    std::string mac;
    if (index >= 0 && index < count())
        platform::MacRoman::fromQStringStrict(m_pStringArray[size_t(index)], mac);
    return mac;
}

bool LeafCat::isDuplicate(const QString& name) const { return indexOfEqualString(name) >= 0; }

bool LeafCat::isDuplicateCString(const char* name) const
{
    if (!name)
        return false;
    for (int i = 0; i < count(); ++i) {
        std::string mac;
        // A name with no Mac Roman form cannot match.
        if (platform::MacRoman::fromQStringStrict(m_pStringArray[size_t(i)], mac) && mac == name)
            return true;
    }
    return false;
}

int LeafCat::indexOfEqualString(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_pStringArray[size_t(i)].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool LeafCat::deleteItemAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_pStringArray.erase(m_pStringArray.begin() + index);
    m_pFSRefArray.erase(m_pFSRefArray.begin() + index);
    return true;
}

bool LeafCat::deleteItemWithName(const QString& name)
{
    const int i = indexOfEqualString(name);
    // Removes the first match only; "A" and "a" can both be listed, and the other then stays.
    return i >= 0 && deleteItemAtIndex(i);
}
