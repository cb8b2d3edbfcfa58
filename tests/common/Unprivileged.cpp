/*
 * Runs a test body in a forked child without root's rights and brings its answer back as text
 * through a pipe. The parent first hands over the folder, then reads until the child closes its
 * end, and collects the exit status last.
 */
#include "Unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void giveAway(const std::string& folder)
{
    if (::geteuid() != 0)
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    ::lchown(folder.c_str(), kUnprivilegedId, kUnprivilegedId);
    // With an error code the iterator does not throw; the walk ends at the first error, leaving
    // later entries with their owner.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec))
        ::lchown(it->path().c_str(), kUnprivilegedId, kUnprivilegedId);
}

namespace {

void writeAll(int fd, const std::string& s)
{
    // A pipe may take only part of the text, so writing resumes at done.
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

} // namespace

std::string runUnprivileged(const std::string& folder, const std::function<std::string()>& body)
{
    const bool root = ::geteuid() == 0;
    if (!folder.empty())
        giveAway(folder);
    int fds[2];
    if (::pipe(fds) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        // The user id must change last: once it is given up, the process may no longer change its
        // groups.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0))
            result = std::string("dropping privileges: ") + std::strerror(errno);
        else
            result = body();
        writeAll(fds[1], result);
        ::close(fds[1]);
        ::_exit(0); // no destructors or atexit handlers of the parent's objects
    }
    ::close(fds[1]);
    // Reading to the end comes before waitpid, as a child with more text than the pipe holds would
    // otherwise block in write while the parent waits for it.
    std::string result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever the child wrote before it died is kept in front of the reason.
    if (WIFSIGNALED(status))
        return result + "the child died of signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result + "the child exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}

} // namespace testsupport
