#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

mode_t currentUmask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}
} // namespace

void AtomicFile::setFailureHook(FailureHook hook) { g_hook = std::move(hook); }

bool AtomicFile::write(const std::string& path, const void* data, size_t size, mode_t mode, std::string* error)
{
    auto fail = [&](const char* what, int err) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(err ? err : EIO);
        return false;
    };
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + base + ".tmpXXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');

    if (failAt(Stage::Open, path))
        return fail("open", EACCES);
    int fd = mkstemp(buf.data());
    if (fd < 0)
        return fail("open", errno);
    const std::string tmp(buf.data());
    auto abandon = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };

    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        if (failAt(Stage::Write, path))
            return abandon("write", ENOSPC);
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("write", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fchmod(fd, mode & ~currentUmask()) != 0)
        return abandon("chmod", errno);
    if (failAt(Stage::Sync, path) || ::fsync(fd) != 0)
        return abandon("sync", errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("close", e);
    }
    if (failAt(Stage::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0) {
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
