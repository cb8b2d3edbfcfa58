/*
 * Turns user names into folders below "Users" and manages the password, lock and results files
 * inside them. Names pass isValidUserName before a path is built from them, and existingSpelling
 * decides whether a user exists, matching without regard to case and returning the name as stored.
 * The file helpers go through filePathForUser, whose empty result means "refused". setTheUser
 * joins these parts: it finds or creates the folder, moves the lock from the former user to the
 * new one and holds the name that isAdmin and logoff rely on.
 */
#include "foundation/users/LeafAdmin.h"

#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/users/LeafEncryption.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr const char* kUsersFolder = "Users";
constexpr const char* kPasswordFile = LeafAdmin::kPasswordFileName;
constexpr const char* kLockFile = LeafAdmin::kLockFileName;
constexpr const char* kScoreFile = LeafAdmin::kScoreFileName;
constexpr const char* kAdmin = "Admin";
// What a damaged (empty) password file reads as: no entry matches it.
constexpr const char* kUnusablePassword = "*";

std::string usersPath() { return ObjUtils::externalPath() + kUsersFolder + "/"; }

// stat follows links, so the "Users" folder itself may be a link to a folder. User folders are
// tested with isRealFolder, where lstat looks at the entry itself.
bool isDirectory(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A user folder is a folder, never a link: one planted there would lead the
// user's files out of the data folder or into another user's folder.
bool isRealFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file of a user folder: one plain component.
bool isValidFileName(const std::string& name)
{
    // A slash or ".." would lead out of the user's folder, and a NUL would end the path early in a
    // C call. An empty name would stand for the folder itself, which deleteFileForUser must not be
    // handed.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool equalsIgnoringAsciiCase(const std::string& a, const char* b)
{
    // Only A to Z are folded, independent of the locale; other bytes, Mac Roman accented letters
    // among them, must match exactly. Equal length is required first, which keeps a[i] within
    // range.
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

void showError(const QString& key, int severity)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), key), 0, severity);
}

} // namespace

namespace {

// The name as it looks: blanks and no-break spaces at its ends dropped, a
// dotless i read as i. "Admin " and "Admın" look like the administrator.
std::string lookAlike(const std::string& name)
{
    // Works on Mac Roman bytes, so each test looks at one whole character. "Admin" followed by
    // 0xCA loses its last byte, and "Adm", 0xF5, "n" becomes "Admin". Blanks inside the name stay,
    // and a name of blanks alone ends up empty.
    constexpr unsigned char kNoBreakSpace = 0xCA, kDotlessI = 0xF5; // Mac Roman
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == kNoBreakSpace; };
    size_t from = 0, to = name.size();
    while (from < to && blank(static_cast<unsigned char>(name[from])))
        ++from;
    while (to > from && blank(static_cast<unsigned char>(name[to - 1])))
        --to;
    std::string shown = name.substr(from, to - from);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) == kDotlessI)
            c = 'i';
    return shown;
}

} // namespace

LeafAdmin& LeafAdmin::instance()
{
    static LeafAdmin admin;
    return admin;
}

// "Admin" passes in exactly that spelling, while "admin", "ADMIN" and "Admin" with a blank after
// it are refused. Since the functions that build paths ask here first, no variant of the name gets
// a folder of its own.
bool LeafAdmin::isValidUserName(const std::string& name)
{
    if (!ObjUtils::isValidName(name, kMaxUserNameLength))
        return false;
    // Another spelling of the administrator, or a name that only looks like
    // it, would reach its folder or pass for it in lists.
    return name == kAdmin || !equalsIgnoringAsciiCase(lookAlike(name), kAdmin);
}

std::optional<std::string> LeafAdmin::existingSpelling(const std::string& name)
{
    if (!isValidUserName(name))
        return std::nullopt;
    const std::optional<std::string> found = ObjUtils::findEntryIgnoringCase(usersPath(), name);
    // The entry found must itself be a valid name: when the disk holds "admin", a search for
    // "Admin" finds it, but that spelling is refused and the user counts as missing. The folder
    // test needs the disk's own spelling, because the name asked for may differ in case.
    if (!found || !isValidUserName(*found) || !isRealFolder(usersPath() + ObjUtils::diskNameIgnoringCase(usersPath(), name)))
        return std::nullopt;
    return found;
}

// Says nothing about whether the file or even the folder exists; it only builds a path from two
// accepted names. Callers must test for an empty result before using it.
std::string LeafAdmin::filePathForUser(const std::string& fileName, const std::string& name)
{
    if (!isValidFileName(fileName))
        return {};
    const std::string folder = userFolderPath(name);
    return folder.empty() ? std::string() : folder + fileName;
}

// ---------------------------------------------------------------- folders

bool LeafAdmin::createUsersDirectory()
{
    if (usersDirectoryExists())
        return true;
    // The creation's own result is not used. Looking at the disk again decides, so a folder that
    // appeared in the meantime also counts as success.
    ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(ObjUtils::externalPath(), kUsersFolder, nullptr);
    if (usersDirectoryExists())
        return true;
    showError(QStringLiteral("UserDirectoryCreateErr"), 2);
    return false;
}

bool LeafAdmin::usersDirectoryExists() { return isDirectory(usersPath()); }

bool LeafAdmin::createDirectoryForUser(const std::string& name)
{
    if (!isValidUserName(name))
        return false;
    // A folder that differs only in case is taken as this user's: with "Guest" on disk, "GUEST"
    // succeeds without a second folder.
    if (existingSpelling(name))
        return true;
    ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(usersPath(), platform::MacRoman::toUtf8(name), nullptr);
    return existingSpelling(name).has_value();
}

bool LeafAdmin::createUserDirectory(const std::string& name)
{
    // Tested here as well as in createDirectoryForUser so that a refused name and a failed
    // creation get different messages.
    if (!isValidUserName(name)) {
        showError(QStringLiteral("InvalidUserName"), 1);
        return false;
    }
    if (createDirectoryForUser(name))
        return true;
    const QString path = QString::fromStdString(usersPath() + platform::MacRoman::toUtf8(name));
    LeafAlert::messageWithTypeAndSeverity(QStringLiteral("The directory \"%1\" could not be created.").arg(path), 0, 2);
    return false;
}

// The buffer must hold ObjUtils::kPathBufferSize bytes and is an empty string whenever the answer
// is NO. Asking for the path creates a missing user folder, but not a missing "Users" folder.
bool LeafAdmin::getDirectoryPathForUser(char* buffer, const std::string& name)
{
    if (!buffer)
        return false;
    buffer[0] = '\0';
    if (!usersDirectoryExists() || !createDirectoryForUser(name))
        return false;
    // The disk's spelling (UTF-8), so any data folder path fits.
    const std::string path = userFolderPath(name);
    // The added 1 is the terminating NUL, which the copy below includes.
    if (path.empty() || path.size() + 1 > ObjUtils::kPathBufferSize)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

// Gives a path for any valid name, whether or not its folder exists. The closing slash is part of
// the result, and filePathForUser and writePasswordFile build on it.
std::string LeafAdmin::userFolderPath(const std::string& name)
{
    if (!isValidUserName(name))
        return {};
    return usersPath() + ObjUtils::diskNameIgnoringCase(usersPath(), name) + "/";
}

bool LeafAdmin::doesUserExist(const std::string& name) { return existingSpelling(name).has_value(); }

bool LeafAdmin::doesFileExistForUser(const std::string& fileName, const std::string& name)
{
    const std::string path = filePathForUser(fileName, name);
    return !path.empty() && ObjUtils::fileOrDirExists(path);
}

void LeafAdmin::deleteFileForUser(const std::string& fileName, const std::string& name)
{
    const std::string path = filePathForUser(fileName, name);
    if (!path.empty())
        ObjUtils::removeFileWithPath(path);
}

void LeafAdmin::deleteTheUser(const std::string& name)
{
    // Goes through existingSpelling, so a link or a plain file of that name is left alone. The
    // current user held in memory does not change, even if it is the one deleted.
    if (existingSpelling(name))
        ObjUtils::removeFolderWithPath(usersPath() + ObjUtils::diskNameIgnoringCase(usersPath(), name));
}

// ---------------------------------------------------------------- current user

void LeafAdmin::setCstrUserName(const std::string& name)
{
    // Clearing the whole buffer first supplies the terminator, so the buffer must be longer than
    // kMaxUserNameLength. Both forms of the name are set here together and must stay in step.
    std::memset(m_cUserName, 0, sizeof m_cUserName);
    std::memcpy(m_cUserName, name.data(), std::min(name.size(), kMaxUserNameLength));
    mUserName = platform::MacRoman::toQString(m_cUserName);
}

// An exact comparison is enough because setTheUser stores what existingSpelling returns, and that
// never gives another spelling of "Admin".
bool LeafAdmin::isAdmin() const { return std::strcmp(m_cUserName, kAdmin) == 0; }

bool LeafAdmin::setTheUser(const std::string& name)
{
    if (!usersDirectoryExists())
        return false;
    if (!doesUserExist(name) && !createUserDirectory(name))
        return false;
    // Asked again because the folder may have just been created, and because the name is held as
    // the disk spells it, not as it was typed.
    const std::optional<std::string> spelling = existingSpelling(name);
    if (!spelling)
        return false;
    // The former user's lock goes only once the new user is certain, so a failed switch leaves the
    // former user's lock and name in place. It must also go before setCstrUserName overwrites the
    // name it is found by.
    if (m_cUserName[0] != '\0')
        deleteLockFile(m_cUserName);
    setCstrUserName(*spelling);
    setLockForUser(*spelling);
    m_bCurrentUserValid = true;
    return true;
}

void LeafAdmin::logoff()
{
    // Only the lock file is removed; the name and m_bCurrentUserValid keep their values.
    if (m_cUserName[0] != '\0')
        deleteLockFile(m_cUserName);
}

bool LeafAdmin::setLockForUser(const std::string& name)
{
    if (!doesUserExist(name))
        return false;
    // The file's presence is the whole lock: isLockedUser asks whether it exists and never reads
    // it.
    return ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(filePathForUser(kLockFile, name), "????",
                                                                          "bina", nullptr) == ObjUtils::kNoErr;
}

bool LeafAdmin::isLockedUser(const std::string& name) { return doesFileExistForUser(kLockFile, name); }

void LeafAdmin::deleteLockFile(const std::string& name) { deleteFileForUser(kLockFile, name); }

// ---------------------------------------------------------------- passwords

bool LeafAdmin::setPasswordForUser(const char* transformedPassword, const std::string& name)
{
    if (!transformedPassword || !doesUserExist(name))
        return false;
    return writePasswordFile(transformedPassword, userFolderPath(name));
}

bool LeafAdmin::writePasswordFile(const char* transformedPassword, const std::string& folderPath)
{
    // The closing slash is required because the file name is appended as it is; without it the
    // file would land beside the folder under a joined name.
    if (!transformedPassword || folderPath.empty() || folderPath.back() != '/')
        return false;
    // The scan stops at the buffer's size, so text without a NUL in that range is refused and not
    // read past. The NUL is written too, since passwordStateForUser treats a file that does not
    // end in one as damaged.
    const size_t length = strnlen(transformedPassword, kPasswordBufferSize);
    if (length >= kPasswordBufferSize)
        return false;
    // Written whole through a temporary file: a failed write keeps the old password.
    return platform::AtomicFile::write(folderPath + kPasswordFile, transformedPassword, length + 1);
}

// NO means there is no password file, and the buffer is then all zeros. The buffer must hold
// kPasswordBufferSize bytes; at most one less is copied, so the text always ends in a NUL.
bool LeafAdmin::getPasswordForUser(char* buffer128, const std::string& name)
{
    if (!buffer128)
        return false;
    std::memset(buffer128, 0, kPasswordBufferSize);
    if (!doesPasswordExistForUser(name))
        return false;
    std::string bytes;
    if (!platform::AtomicFile::read(filePathForUser(kPasswordFile, name), bytes) || bytes.empty()) {
        // A password file that cannot be read must not let an empty entry in.
        std::strcpy(buffer128, kUnusablePassword);
        return true;
    }
    std::memcpy(buffer128, bytes.data(), std::min(bytes.size(), kPasswordBufferSize - 1));
    return true;
}

LeafAdmin::PasswordState LeafAdmin::passwordStateForUser(const std::string& name)
{
    if (!doesPasswordExistForUser(name))
        return PasswordState::None;
    std::string bytes;
    // Checks for the form writePasswordFile leaves: "abc" with its NUL goes on as "abc", while
    // "abc" alone is Damaged. The emptiness test must come before back(), which needs at least one
    // byte.
    if (!platform::AtomicFile::read(filePathForUser(kPasswordFile, name), bytes) || bytes.empty() ||
        bytes.size() > kPasswordBufferSize || bytes.back() != '\0')
        return PasswordState::Damaged;
    bytes.pop_back();
    return LeafEncryption::isUsableStoredForm(bytes) ? PasswordState::Set : PasswordState::Damaged;
}

bool LeafAdmin::doesPasswordExistForUser(const std::string& name) { return doesFileExistForUser(kPasswordFile, name); }

void LeafAdmin::deletePasswordFile(const std::string& name) { deleteFileForUser(kPasswordFile, name); }

// ---------------------------------------------------------------- results file

bool LeafAdmin::doesScoreFileExist(const std::string& name) { return doesFileExistForUser(kScoreFile, name); }

void LeafAdmin::deleteScoreFile(const std::string& name) { deleteFileForUser(kScoreFile, name); }

void LeafAdmin::resetForTesting()
{
    // Clears the name in memory only; a lock file already written stays on disk.
    setCstrUserName(std::string());
    m_bCurrentUserValid = false;
}
