#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
AtomicFile::FailureHook g_hook;

bool failAt(AtomicFile::Stage s, const std::string& path)
{
    return g_hook && g_hook(s, path);
}

// Creates the hidden temporary beside the target with O_EXCL and the caller's
// mode, so the kernel applies the umask; reading the umask would need umask(0)
// for a moment, during which another thread could create a world-writable file.
int createTemporary(const std::string& dir, const std::string& base, mode_t mode, std::string& tmp)
{
    static const unsigned seed = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp%08x%05x", seed, counter++ & 0xFFFFF);
        // A long name is cut so the temporary's name still fits in 255 bytes.
        tmp = dir + "/." + base.substr(0, 200) + suffix;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}
} // namespace

void AtomicFile::setFailureHook(FailureHook hook) { g_hook = std::move(hook); }

bool AtomicFile::write(const std::string& path, const void* data, size_t size, mode_t mode, std::string* error)
{
    auto fail = [&](const char* what, int err) {
        if (error)
            *error = std::string(what) + " " + path + ": " + std::strerror(err ? err : EIO);
        return false;
    };
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty())
        return fail("open", EISDIR);

    if (failAt(Stage::Open, path))
        return fail("open", EACCES);
    std::string tmp;
    int fd = createTemporary(dir, base, mode, tmp);
    if (fd < 0)
        return fail("open", errno);
    auto abandon = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };

    if (failAt(Stage::Write, path))
        return abandon("write", ENOSPC);
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("write", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (failAt(Stage::Sync, path))
        return abandon("sync", EIO);
    if (::fsync(fd) != 0)
        return abandon("sync", errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("close", e);
    }
    if (failAt(Stage::Rename, path)) {
        ::unlink(tmp.c_str());
        return fail("rename", EXDEV);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("rename", e);
    }
    return true;
}

bool AtomicFile::read(const std::string& path, std::string& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

} // namespace platform
