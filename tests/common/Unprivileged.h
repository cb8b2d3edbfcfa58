#pragma once
#include <functional>
#include <string>

namespace testsupport {

// What a check in another process found: empty when all went well, else
// one line for each check that failed.
class ChildChecks {
public:
    void expect(bool ok, const std::string& what)
    {
        if (!ok)
            m_failures += what + "\n";
    }
    const std::string& failures() const { return m_failures; }

private:
    std::string m_failures;
};

// The user id a test drops to when it runs as root (nobody).
constexpr unsigned kUnprivilegedId = 65534;

// Runs body in a forked child that cannot override file permissions: as
// root, folder (and everything in it) is first given to an unprivileged
// user, and the child takes that user's ids before it runs body. Answers
// what body answered ("" when all went well), or why the child failed.
// Files that body must not read are made unreadable by the caller
// (chmod 0) before the call; as their owner the child cannot read them.
// An empty folder gives nothing away (the caller did it with giveAway).
std::string runUnprivileged(const std::string& folder, const std::function<std::string()>& body);
// As root: gives the folder and what it holds (links not followed) to the
// unprivileged user; otherwise does nothing.
void giveAway(const std::string& folder);

// Tests use it as EXPECT_EQ(runUnprivileged(...), "").
inline std::string runUnprivileged(const std::string& folder, const std::function<void(ChildChecks&)>& body)
{
    return runUnprivileged(folder, std::function<std::string()>([&body] {
                               ChildChecks checks;
                               body(checks);
                               return checks.failures();
                           }));
}

} // namespace testsupport
