/*
 * Works on the folders of "Users": lists them by kind, deletes them, and indexes them for repeated
 * lookups. A folder counts as a user only when its name is valid and it is a real directory.
 * UserFolderIndex reads the names once when constructed; lookups then use that index but still
 * check the found folder on disk, and makeFolder adds what it creates. Folders that others create
 * later are not noticed.
 */
#include "foundation/users/UsersUtils.h"

#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "platform/MacRoman.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string usersPath() { return ObjUtils::externalPath() + "Users/"; }

// lstat does not follow a link, so a link to a directory fails S_ISDIR. Pass the path without a
// trailing "/", which would make the system follow the link after all.
bool isRealFolder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Composing first gives "é" the same key whether it is stored as one character or as "e" plus a
// combining accent.
QString folded(const QString& utf16) { return utf16.normalized(QString::NormalizationForm_C).toCaseFolded(); }

} // namespace

std::unique_ptr<LeafStringList> UsersUtils::getUserListFromTypeIncludeAdmin(int kind, bool includeAdmin)
{
    auto list = std::make_unique<LeafStringList>();
    // An unknown kind yields an empty list, not a null pointer.
    if (kind < kAllUsers || kind > kWithResults)
        return list;
    LeafCat folders;
    if (!folders.generateDirectoryList(FileRef(usersPath())))
        return list;
    // Each listed folder is the user's own (its exact spelling), so its files
    // are looked at directly rather than by finding the user again.
    const char* marker = kind == kWithPassword ? LeafAdmin::kPasswordFileName
                         : kind == kLoggedOn   ? LeafAdmin::kLockFileName
                         : kind == kWithResults ? LeafAdmin::kScoreFileName
                                                : nullptr;
    for (int i = 0; i < folders.count(); ++i) {
        const std::string name = folders.macRomanAtIndex(i);
        const std::string path = folders.getFSRefAtIndex(i).path;
        // A link in "Users" is no user (LeafAdmin refuses it too).
        if (!LeafAdmin::isValidUserName(name) || (!includeAdmin && name == "Admin") || !isRealFolder(path))
            continue;
        // For kAllUsers the marker is null and no file is looked for.
        if (!marker || ObjUtils::fileOrDirExists(path + "/" + marker))
            list->addString(folders.getStringAtIndex(i));
    }
    return list;
}

bool UsersUtils::removeAllUsersFromDisk()
{
    LeafCat folders;
    if (!folders.generateDirectoryList(FileRef(usersPath())))
        return true;
    for (int i = 0; i < folders.count(); ++i) {
        const std::string name = folders.macRomanAtIndex(i);
        const std::string path = folders.getFSRefAtIndex(i).path;
        // A link is passed over, so the folder it points to keeps its contents.
        if (LeafAdmin::isValidUserName(name) && name != "Admin" && isRealFolder(path))
            ObjUtils::removeFolderWithPath(path);
    }
    return true;
}

// ---------------------------------------------------------------- UserFolderIndex

UserFolderIndex::UserFolderIndex() : m_users(usersPath())
{
    std::error_code ec;
    // With the error_code forms a missing or unreadable "Users" ends the loop instead of throwing,
    // and the index holds what was read until then. Plain files and links get in too; folderOf
    // rejects them.
    for (fs::directory_iterator it(m_users, ec), end; !ec && it != end; it.increment(ec))
        add(it->path().filename().string());
}

// When "Anna" and "anna" both exist, the folded key keeps the one listed first, while m_exact
// holds both, so each is still found by its own spelling.
void UserFolderIndex::add(const std::string& diskName)
{
    m_exact.insert(diskName);
    const QString key = folded(QString::fromUtf8(diskName));
    if (!m_folded.contains(key))
        m_folded.insert(key, diskName);
}

std::string UserFolderIndex::folderOf(const std::string& macRomanName) const
{
    if (!LeafAdmin::isValidUserName(macRomanName))
        return {};
    const std::string utf8 = platform::MacRoman::toUtf8(macRomanName);
    std::string disk;
    if (m_exact.count(utf8)) {
        disk = utf8;
    } else {
        const auto it = m_folded.constFind(folded(QString::fromUtf8(utf8)));
        if (it == m_folded.constEnd())
            return {};
        disk = *it;
    }
    std::string mac;
    // The name found may differ from the one asked for, so it is checked again: a folder "admin"
    // matches "Admin" by folding but is refused here. The disk check also catches a folder deleted
    // since the index was built.
    if (!platform::MacRoman::fromUtf8Strict(disk, mac) || !LeafAdmin::isValidUserName(mac) ||
        !isRealFolder(m_users + disk))
        return {};
    return m_users + disk + "/";
}

std::string UserFolderIndex::makeFolder(const std::string& macRomanName)
{
    if (!LeafAdmin::isValidUserName(macRomanName))
        return {};
    std::string folder = folderOf(macRomanName);
    if (!folder.empty())
        return folder;
    const std::string utf8 = platform::MacRoman::toUtf8(macRomanName);
    // Something of that very name that is no user folder stays in the way.
    if (m_exact.count(utf8))
        return {};
    if (ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(m_users, utf8, nullptr) != ObjUtils::kNoErr)
        return {};
    // The new name must be indexed before the lookup, which would otherwise not find it; the
    // lookup also confirms that the folder is really there.
    add(utf8);
    return folderOf(macRomanName);
}
