// Folders, files, names and paths.
#include "foundation/base/ObjUtils.h"

#include "platform/AppPaths.h"
#include "platform/Desktop.h"
#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafCat.h"
#include "platform/StringTables.h"
#include "platform/MacRoman.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---------------------------------------------------------------- FileRef

bool FileRef::isValid() const
{
    // lstat looks at the entry itself, so a symlink whose target is gone still counts as valid
    // here.
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool FileRef::isDirectory() const
{
    // stat follows links, unlike isValid: a link to a folder is a directory, and a dangling link
    // is not.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileRef::name() const
{
    std::string p = path;
    // "/a/b/" is cut to "/a/b" and yields "b". The size test stops at a lone "/", whose name comes
    // out as "".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

namespace {

// The online support page; none set: the help document stands in for it.
QString g_onlineHelp;

// Splits "dir/name" at the last "/"; the name is "" for a path ending in "/".
void splitPath(const std::string& path, std::string& parent, std::string& name)
{
    const auto slash = path.rfind('/');
    // A bare name belongs to the working folder, so the parent becomes "." and can still be
    // checked with isDir.
    if (slash == std::string::npos) {
        parent = ".";
        name = path;
    } else {
        // For "/name" the cut would leave an empty parent, hence the explicit "/".
        parent = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool isDir(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path with "..", "." and the symlinks of its existing folders resolved.
// The last component is kept as it is unless it is "." or "..".
fs::path resolvedKeepingLast(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        return {};
    const fs::path last = p.filename();
    // A path ending in "/", "." or ".." has no last name to keep, so the whole path is resolved, a
    // link before the final "/" included.
    if (last.empty() || last == "." || last == "..")
        return fs::weakly_canonical(p, ec).lexically_normal();
    // With only the parent resolved, a link "data/x" stays "data/x" wherever it points. That suits
    // deletion, which acts on the link and not on its target. An empty result stands for failure.
    fs::path parent = fs::weakly_canonical(p.parent_path(), ec);
    if (ec)
        return {};
    return (parent / last).lexically_normal();
}

fs::path resolvedFully(const std::string& path)
{
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec);
    if (ec)
        return {};
    // Follow a link at the end even when its target does not exist yet.
    for (int hops = 0; hops < 40 && fs::is_symlink(abs, ec); ++hops) {
        // One link is followed per turn; the cap of 40 ends the loop when links point at each
        // other in a circle.
        const fs::path target = fs::read_symlink(abs, ec);
        if (ec)
            return {};
        // A relative target counts from the folder of the link: "/a/b" pointing to "../c" becomes
        // "/a/../c", which the canonical step below tidies up.
        abs = target.is_absolute() ? target : abs.parent_path() / target;
    }
    // The weak form resolves the part that exists and appends the remainder, so a file that is yet
    // to be created can be located too.
    const fs::path p = fs::weakly_canonical(abs, ec);
    if (ec)
        return {};
    return p.lexically_normal();
}

// The components of p after base, when p lies at or below base.
bool componentsBelow(const fs::path& p, const fs::path& base, std::vector<fs::path>& rest)
{
    rest.clear();
    if (p.empty() || base.empty())
        return false;
    // Comparing whole components keeps "/data2/x" from passing as lying below "/data", which a
    // plain string prefix test would accept.
    auto pi = p.begin();
    for (auto bi = base.begin(); bi != base.end(); ++bi) {
        if (bi->empty()) // trailing separator of base
            continue;
        if (pi == p.end() || *pi != *bi)
            return false;
        ++pi;
    }
    // When p equals base this leaves rest empty and the answer is still true; callers look at rest
    // to tell the folder itself from its contents.
    for (; pi != p.end(); ++pi)
        if (!pi->empty())
            rest.push_back(*pi);
    return true;
}

// The gate in front of the removal methods. The data folder itself does not count as inside, so
// they refuse to delete it.
bool insideDataFolder(const std::string& path)
{
    return ObjUtils::isInsideFolder(path, platform::AppPaths::dataDir());
}

// The buffer must hold at least ObjUtils::kPathBufferSize bytes, since its real size is not known
// here.
bool copyToBuffer(const std::string& utf8Path, char* buffer)
{
    if (!buffer)
        return false;
    // Emptied before the conversion, so a failure leaves "" and not an older path.
    buffer[0] = '\0';
    std::string mac;
    // The extra byte is for the terminating NUL. A path that is too long is refused whole and not
    // cut, as a cut path would name something else.
    if (!platform::MacRoman::fromUtf8Strict(utf8Path, mac) || mac.size() + 1 > ObjUtils::kPathBufferSize)
        return false;
    std::memcpy(buffer, mac.c_str(), mac.size() + 1);
    return true;
}

// Uses lstat, so a link to a file is not regular. Folder copying therefore skips links, and a
// linked help document counts as missing.
bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// ---------------------------------------------------------------- folders

std::string ObjUtils::externalPath() { return platform::AppPaths::dataDir(); }
bool ObjUtils::getExternalDir(char* buffer) { return copyToBuffer(externalPath(), buffer); }
std::string ObjUtils::internalPath() { return platform::AppPaths::resourcesDir(); }
bool ObjUtils::getInternalDir(char* buffer) { return copyToBuffer(internalPath(), buffer); }
std::string ObjUtils::sharedSupport() { return platform::AppPaths::sharedSupportDir(); }

// ---------------------------------------------------------------- existence and creation

bool ObjUtils::fileOrDirExists(const std::string& path)
{
    // Follows links: a dangling link is reported as not existing, although its name is taken.
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

int16_t ObjUtils::osErrFromErrno(int err)
{
    // Codes not listed here end up as kIoErr, so a caller sees kNoErr only for 0.
    switch (err) {
    case 0: return kNoErr;
    case EEXIST: return kDupFNErr;
    case ENOENT: return kFnfErr;
    case EACCES:
    case EPERM: return kPermErr;
    case EROFS: return kVLckdErr;
    case ENOSPC:
    case EDQUOT: return kDskFulErr;
    case EBUSY:
    case ETXTBSY: return kOpWrErr;
    case ENAMETOOLONG: return kBdNamErr;
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE: return kSrvrNotRespondingErr;
    default: return kIoErr;
    }
}

// The two string_view arguments are ignored. On success, and on kDupFNErr, the result names the
// file at that path; after the other errors it is an empty FileRef.
int ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(const std::string& filePath,
                                                                   std::string_view, std::string_view,
                                                                   FileRef* result)
{
    if (result)
        *result = FileRef();
    std::string parent, name;
    splitPath(filePath, parent, name);
    // "dir/" has an empty name and gets the same error as a parent that is missing or no folder.
    if (name.empty() || !isDir(parent))
        return kErrFSNotAFolder;
    if (name == "." || name == "..")
        return kBdNamErr;
    // O_NOFOLLOW: a link planted under that name is not followed.
    const int fd = ::open(filePath.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        // Copied at once, because a later library call may overwrite errno.
        const int err = errno;
        // O_EXCL makes the existence test and the creation one step, so a file that turns up just
        // before the call is reported as a duplicate and never truncated.
        if (err == EEXIST) {
            if (result)
                *result = FileRef(filePath);
            return kDupFNErr;
        }
        // The parent can vanish after the isDir check; this gives the same answer as that check
        // would.
        if (err == ENOENT || err == ENOTDIR)
            return kErrFSNotAFolder;
        return osErrFromErrno(err);
    }
    ::close(fd);
    if (result)
        *result = FileRef(filePath);
    return kNoErr;
}

// Follows the same contract as the file version: the result is filled on success and on kDupFNErr,
// where it names whatever already has that name.
int ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(const std::string& parentPath,
                                                          const std::string& dirName, FileRef* result)
{
    if (result)
        *result = FileRef();
    if (parentPath.empty() || !isDir(parentPath) || dirName.empty())
        return kErrFSNotAFolder;
    // The name must be a single component. A "/" would reach into another folder, and an embedded
    // NUL would end the C string early: "ab\0cd" would create "ab" while the result claimed the
    // longer name.
    if (dirName == "." || dirName == ".." || dirName.find('/') != std::string::npos ||
        dirName.find('\0') != std::string::npos)
        return kBdNamErr;
    std::string path = parentPath;
    if (path.back() != '/')
        path.push_back('/');
    path += dirName;
    // The process umask takes bits away from this mode. As with O_EXCL for files, mkdir itself
    // reports an entry that already exists, so no separate check is needed.
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int err = errno;
        if (err == EEXIST) {
            if (result)
                *result = FileRef(path);
            return kDupFNErr;
        }
        if (err == ENOENT || err == ENOTDIR)
            return kErrFSNotAFolder;
        return osErrFromErrno(err);
    }
    if (result)
        *result = FileRef(path);
    return kNoErr;
}

bool ObjUtils::createFileAtPath(const std::string& path)
{
    // True means that something is there, a folder included; an existing file is neither opened
    // nor changed.
    if (fileOrDirExists(path))
        return true;
    // A dangling link passes the check above as missing, but O_EXCL fails on it, so the answer is
    // then false.
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// ---------------------------------------------------------------- names

bool ObjUtils::readOnlyName(const char* name) { return name && name[0] == '#'; }
bool ObjUtils::readOnlyName(const std::string& name) { return !name.empty() && name[0] == '#'; }
bool ObjUtils::readOnlyName(const QString& name) { return !name.isEmpty() && name[0] == u'#'; }
bool ObjUtils::startsWithBlank(const char* name) { return name && name[0] == ' '; }
bool ObjUtils::startsWithBlank(const std::string& name) { return !name.empty() && name[0] == ' '; }
bool ObjUtils::startsWithBlank(const QString& name) { return !name.isEmpty() && name[0] == u' '; }

void ObjUtils::cleanMicrosoftPath(char* path)
{
    // Works in place, as the length does not change; a null pointer ends the loop before the first
    // read.
    for (; path && *path; ++path)
        if (*path == '\\')
            *path = '/';
}

void ObjUtils::cleanMicrosoftPath(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

// Lengths are counted in Mac Roman bytes. The ban on a leading dot also rules out "." and "..",
// and the ban on separators keeps the name within one folder.
bool ObjUtils::isValidName(const std::string& macRomanName, size_t maxLen)
{
    if (macRomanName.empty() || macRomanName.size() > maxLen || macRomanName[0] == '.')
        return false;
    // Text of 200 accented letters passes the loop, but takes at least 400 bytes in UTF-8 and
    // fails the last test.
    for (const unsigned char c : macRomanName)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    // The disk form must fit one file-name component.
    return platform::MacRoman::toUtf8(macRomanName).size() <= 255;
}

namespace {

// The entry of the folder named like the Mac Roman name: its exact UTF-8 form
// first, else the first whose composed form matches without regard to case.
std::optional<std::string> matchingEntry(const std::string& folderPath, const std::string& macRomanName)
{
    if (macRomanName.empty())
        return std::nullopt;
    const std::string wantedUtf8 = platform::MacRoman::toUtf8(macRomanName);
    const QString wanted = QString::fromUtf8(wantedUtf8);
    std::optional<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec and simply gives no match; an error while stepping
    // ends the walk with what was found so far.
    for (fs::directory_iterator it(folderPath, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == wantedUtf8)
            return name; // the exact spelling wins over a case variant
        // Names on disk may hold a letter and its accent as separate characters, so they are
        // composed before comparing. The walk goes on after a match: when "notes" is wanted,
        // "Notes" is remembered, but a later "notes" still wins.
        if (!found && QString::fromUtf8(name).normalized(QString::NormalizationForm_C)
                              .compare(wanted, Qt::CaseInsensitive) == 0)
            found = name;
    }
    return found;
}

} // namespace

// Returns the spelling found on disk, in Mac Roman. An entry whose name does not convert counts as
// not found.
std::optional<std::string> ObjUtils::findEntryIgnoringCase(const std::string& folderPath,
                                                           const std::string& macRomanName)
{
    const std::optional<std::string> disk = matchingEntry(folderPath, macRomanName);
    std::string mac;
    if (!disk || !platform::MacRoman::fromUtf8Strict(*disk, mac))
        return std::nullopt;
    return mac;
}

// Gives a usable UTF-8 name in either case: the spelling on disk if there is an entry, else the
// converted wanted name, ready for creating it.
std::string ObjUtils::diskNameIgnoringCase(const std::string& folderPath, const std::string& macRomanName)
{
    return matchingEntry(folderPath, macRomanName).value_or(platform::MacRoman::toUtf8(macRomanName));
}

bool ObjUtils::isInsideFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    // The two sides are resolved differently on purpose: the folder fully, the path without its
    // last link. A link lying in the folder is thus inside, whatever it points to.
    const fs::path p = resolvedKeepingLast(path);
    const fs::path base = resolvedFully(folder);
    std::vector<fs::path> rest;
    // An empty rest means the path is the folder itself, which is not inside it.
    return componentsBelow(p, base, rest) && !rest.empty();
}

// ---------------------------------------------------------------- deletion

void ObjUtils::removeFileWithPath(const std::string& path)
{
    // Paths outside the data folder are ignored without a report.
    if (!insideDataFolder(path))
        return;
    std::error_code ec;
    fs::remove(path, ec); // a missing file is no error
}

void ObjUtils::removeFolderWithPath(const std::string& path)
{
    if (!insideDataFolder(path))
        return;
    std::error_code ec;
    fs::remove_all(path, ec); // does not follow links
}

// Returns true on each path, also when the folder lies outside the data folder and nothing is
// touched. Entries that cannot be deleted are passed over.
bool ObjUtils::removeFolderWithFSRefKeepFolder(const FileRef& folder, bool keepFolder)
{
    if (!insideDataFolder(folder.path))
        return true;
    LeafCat cat;
    cat.generateFileListSuffixRemoveSuffix(folder, QString(), false);
    for (int i = 0; i < cat.count(); ++i) {
        const std::string item = cat.getFSRefAtIndex(i).path;
        struct stat st;
        // lstat sends a link to a folder to unlink, which drops the link; stat would send it to
        // rmdir, which fails on links. An entry that has vanished meanwhile is skipped.
        if (::lstat(item.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ::rmdir(item.c_str()); // only when empty
        else
            ::unlink(item.c_str());
    }
    if (!keepFolder)
        ::rmdir(folder.path.c_str()); // stays when anything is left
    return true;
}

// ---------------------------------------------------------------- copying

bool ObjUtils::copyFileFromTo(const FileRef& src, const FileRef& dest)
{
    const int in = ::open(src.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The destination must already exist and be writable. It is opened without O_CREAT merely to
    // test this and closed again, as the content is written by path later.
    const int out = ::open(dest.path.c_str(), O_RDWR | O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    ::close(out);
    struct stat st;
    // Asks the open descriptor and not the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    std::string content;
    // The size is just a hint for the allocation; the loop reads to the end of file, so a file
    // that grows meanwhile is still taken in.
    content.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0) {
            // A signal interrupted the read before it delivered data, so it is repeated and not
            // counted as a failure.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        content.append(chunk, static_cast<size_t>(n));
    }
    ::close(in);
    // A failed read or write leaves the destination as it was.
    if (!ok || !platform::AtomicFile::write(dest.path, content))
        return false;
    // Comes after the write, which would otherwise set a new modification time. A failure to carry
    // over dates or mode does not change the result.
    copyFileDatesFromTo(src, dest);
    return true;
}

void ObjUtils::copyFileDatesFromTo(const FileRef& src, const FileRef& dest)
{
    // Creation and backup dates, node flags and Finder information have no
    // counterpart here: the access and modification times and the mode travel.
    struct stat st;
    if (::stat(src.path.c_str(), &st) != 0)
        return;
    // utimensat expects the access time first and the modification time second.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, dest.path.c_str(), times, 0);
    ::chmod(dest.path.c_str(), st.st_mode & 07777);
}

// The destination folder must exist already: without it each creation fails and the result is
// false.
bool ObjUtils::copyFolderFromTo(const FileRef& src, const FileRef& dest)
{
    LeafCat cat;
    cat.generateFileListSuffixRemoveSuffix(src, QString(), false);
    // With nothing listed the destination is left alone, its dates included.
    if (cat.count() == 0)
        return false;
    // Remembers a failure while the loop carries on, so one bad file does not keep the others from
    // being copied.
    bool ok = true;
    for (int i = 0; i < cat.count(); ++i) {
        const FileRef item = cat.getFSRefAtIndex(i);
        if (!isRegularFile(item.path))
            continue; // sets are flat; a subfolder would only become an empty file
        FileRef made;
        // The file is created empty first, because copyFileFromTo insists on an existing
        // destination.
        const int err = createFileUsingCFURLAndCreatorAndSignatureResultFSRef(
            dest.path + "/" + item.name(), "ttxt", "TEXT", &made);
        // A duplicate is not a failure and leaves ok as it is.
        if (err == kDupFNErr)
            continue; // an existing file stays as it is
        if (err != kNoErr || !copyFileFromTo(item, made))
            ok = false;
    }
    // The folder's own dates and mode last, so a read-only source folder does
    // not stop the copy and the times are not changed again by it.
    copyFileDatesFromTo(src, dest);
    return ok;
}

// ---------------------------------------------------------------- lines

char* ObjUtils::forkGetSLengthRefNum(char* buffer, int limit, std::FILE* file)
{
    // The buffer needs limit + 1 bytes, one for the terminator. With a limit of 4, "abcdef\n"
    // comes back as "abcd" and then "ef\n"; the newline is kept.
    if (!buffer || !file)
        return nullptr;
    int n = 0;
    while (n < limit) {
        const int c = std::getc(file);
        if (c == EOF)
            break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // At end of file, or with a limit of 0 or less, the buffer becomes "" and the result is null.
    buffer[n > 0 ? n : 0] = '\0';
    return n > 0 ? buffer : nullptr;
}

// ---------------------------------------------------------------- export destination

bool ObjUtils::checkOutSide(const std::string& destPath)
{
    // Resolve the whole path (a link at the end is followed, as a write would).
    const fs::path p = resolvedFully(destPath);
    const fs::path data = resolvedFully(platform::AppPaths::dataDir());
    // A path that cannot be resolved is refused, as its place is unknown.
    if (p.empty() || data.empty())
        return false;
    std::vector<fs::path> rest;
    if (!componentsBelow(p, data, rest))
        return true; // outside the data folder
    // Within the data folder a destination must lie below ImportExport: "ImportExport/a.txt" has
    // two components and passes, while "ImportExport" alone and "Other/a.txt" are refused.
    return rest.size() >= 2 && rest.front() == "ImportExport";
}

// ---------------------------------------------------------------- platform and help

QString ObjUtils::version()
{
    const QString v = QCoreApplication::applicationVersion();
    // The fixed text serves when the application has not set a version.
    return v.isEmpty() ? QStringLiteral("4.0.0") : v;
}

bool ObjUtils::displayHelp()
{
    const std::string path = helpDocumentPath();
    // False both when the document is missing and when the desktop does not open it;
    // sayHelpNotShown tells the two apart.
    return isRegularFile(path) && platform::Desktop::openDocument(QString::fromStdString(path));
}

// The parts are joined without a separator, so the data path has to end in "/".
std::string ObjUtils::helpDocumentPath() { return externalPath() + kHelpDocument; }

bool ObjUtils::onlineHelp()
{
    if (g_onlineHelp.isEmpty())
        return displayHelp();
    return platform::Desktop::openUrl(g_onlineHelp);
}

void ObjUtils::sayHelpNotShown()
{
    const std::string path = helpDocumentPath();
    // Looks at the file again to choose the message: present means that opening failed, otherwise
    // the document is missing. The path goes into the text through arg.
    const char* key = isRegularFile(path) ? "HelpNotOpened" : "HelpMissing";
    LeafAlert::messageWithTypeAndSeverity(
        platform::StringTables::text(QStringLiteral("Error"), QLatin1String(key)).arg(QString::fromStdString(path)), 0, 1);
}

QString ObjUtils::onlineHelpAddress() { return g_onlineHelp; }
// Trimming makes an address of blanks empty, so onlineHelp falls back to the help document.
void ObjUtils::setOnlineHelpAddress(const QString& url) { g_onlineHelp = url.trimmed(); }
