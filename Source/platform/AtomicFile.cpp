#include "platform/AtomicFile.h"

#include "platform/AppPaths.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {
AtomicFile::FailureHook g_hook;

bool failAt(AtomicFile::Stage s, const std::string& path)
{
    return g_hook && g_hook(s, path);
}

constexpr const char* kTmpMark = ".tmp";
constexpr size_t kTmpHexDigits = 13; // 8 of the run, 5 of the counter

bool startsWith(const std::string& s, const std::string& prefix)
{
    return !prefix.empty() && s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The folders below the data folder that a path passes through, when it lies
// there (and not in the resources or shared-support folders, which may be
// links of an installation); empty otherwise.
std::vector<std::string> foldersBelowData(const std::string& path)
{
    const std::string data = AppPaths::dataDir();
    if (!startsWith(path, data) || startsWith(path, AppPaths::resourcesDir()) ||
        startsWith(path, AppPaths::sharedSupportDir()))
        return {};
    std::vector<std::string> folders;
    for (size_t at = path.find('/', data.size()); at != std::string::npos; at = path.find('/', at + 1))
        folders.push_back(path.substr(0, at));
    return folders;
}

bool confined(const std::string& path)
{
    return startsWith(path, AppPaths::dataDir()) && !startsWith(path, AppPaths::resourcesDir()) &&
           !startsWith(path, AppPaths::sharedSupportDir());
}

// Every folder between the data folder and the file is a folder, not a link.
bool noLinkOnTheWay(const std::string& path)
{
    for (const std::string& folder : foldersBelowData(path)) {
        struct stat st;
        if (::lstat(folder.c_str(), &st) != 0)
            return errno == ENOENT; // the open that follows reports it
        if (!S_ISDIR(st.st_mode)) {
            errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
            return false;
        }
    }
    return true;
}

// Creates the hidden temporary beside the target with O_EXCL and the caller's
// mode, so the kernel applies the umask; reading the umask would need umask(0)
// for a moment, during which another thread could create a world-writable file.
int createTemporary(int dirFd, const std::string& base, mode_t mode, std::string& tmp)
{
    static const unsigned seed = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%s%08x%05x", kTmpMark, seed, counter++ & 0xFFFFF);
        // A long name is cut so the temporary's name still fits in 255 bytes.
        tmp = "." + base.substr(0, 200) + suffix;
        int fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 07777);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* p, size_t left)
{
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool hexDigits(std::string_view s)
{
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

void AtomicFile::setFailureHook(FailureHook hook) { g_hook = std::move(hook); }

bool AtomicFile::write(const std::string& path, const void* data, size_t size, mode_t mode, std::string* error)
{
    auto fail = [&](const char* what, int err) {
        if (error)
            *error = std::string(what) + " " + path + ": " + std::strerror(err ? err : EIO);
        errno = err ? err : EIO; // for callers that map it to a message
        return false;
    };
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return fail("open", EISDIR);

    if (failAt(Stage::Open, path))
        return fail("open", EACCES);
    const bool below = confined(path);
    if (below && !noLinkOnTheWay(path))
        return fail("open", errno);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (below ? O_NOFOLLOW : 0));
    if (dirFd < 0)
        return fail("open", errno);
    auto closeDir = [&](bool result) {
        const int e = errno;
        ::close(dirFd);
        errno = e;
        return result;
    };

    // A file that is replaced keeps its mode and owner; one this account may
    // not write is refused (the folder's rights alone would let it go).
    struct stat old;
    const bool replacing = ::fstatat(dirFd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    if (replacing && ::faccessat(dirFd, base.c_str(), W_OK, AT_EACCESS) != 0)
        return closeDir(fail("open", errno));

    std::string tmp;
    int fd = createTemporary(dirFd, base, replacing ? old.st_mode : mode, tmp);
    if (fd < 0)
        return closeDir(fail("open", errno));
    auto abandon = [&](const char* what, int err) {
        ::close(fd);
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return closeDir(fail(what, err));
    };
    if (replacing) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon("open", errno);
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The owner cannot be kept by a replacement: write the file in place.
            ::close(fd);
            ::unlinkat(dirFd, tmp.c_str(), 0);
            fd = ::openat(dirFd, base.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                return closeDir(fail("open", errno));
            if (failAt(Stage::Write, path) || !writeAll(fd, static_cast<const char*>(data), size) ||
                ::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fsync(fd) != 0) {
                const int e = errno;
                ::close(fd);
                return closeDir(fail("write", e ? e : ENOSPC));
            }
            ::close(fd);
            return closeDir(true);
        }
    }

    if (failAt(Stage::Write, path))
        return abandon("write", ENOSPC);
    if (!writeAll(fd, static_cast<const char*>(data), size))
        return abandon("write", errno);
    if (failAt(Stage::Sync, path))
        return abandon("sync", EIO);
    if (::fsync(fd) != 0)
        return abandon("sync", errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return closeDir(fail("close", e));
    }
    if (failAt(Stage::Rename, path)) {
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return closeDir(fail("rename", EXDEV));
    }
    if (::renameat(dirFd, tmp.c_str(), dirFd, base.c_str()) != 0) {
        int e = errno;
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return closeDir(fail("rename", e));
    }
    return closeDir(true);
}

bool AtomicFile::read(const std::string& path, std::string& out)
{
    const bool below = confined(path);
    if (below && !noLinkOnTheWay(path))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (below ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    std::string r;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        r.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(r);
    return true;
}

bool AtomicFile::isTemporaryName(std::string_view name)
{
    const size_t mark = std::strlen(kTmpMark);
    if (name.size() < 2 + mark + kTmpHexDigits || name[0] != '.')
        return false;
    const std::string_view tail = name.substr(name.size() - kTmpHexDigits - mark);
    return tail.substr(0, mark) == kTmpMark && hexDigits(tail.substr(mark));
}

int AtomicFile::removeLeftovers(const std::string& folder, int depth, long minAgeSeconds)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dirFd < 0)
        return 0;
    DIR* listing = ::fdopendir(dirFd);
    if (!listing) {
        ::close(dirFd);
        return 0;
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const time_t now = std::time(nullptr);
    int removed = 0;
    std::vector<std::string> subfolders;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // The listing says what most entries are: only temporaries and
        // folders need a look of their own (this runs at every start).
        if ((e->d_type == DT_REG && !isTemporaryName(name)) || e->d_type == DT_LNK ||
            (e->d_type == DT_DIR && depth <= 0))
            continue;
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0)
                subfolders.push_back(prefix + name);
        } else if (S_ISREG(st.st_mode) && isTemporaryName(name) && now - st.st_mtime >= minAgeSeconds &&
                   ::unlinkat(dirFd, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    for (const std::string& sub : subfolders)
        removed += removeLeftovers(sub, depth - 1, minAgeSeconds);
    return removed;
}

} // namespace platform
