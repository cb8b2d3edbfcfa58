// The administrator's work on many users, in milliseconds:
// - importing a user list of 1,000 and of 10,000 lines, every user in one of
//   30 classes and no passwords (parse, plan, folders, "classes" written
//   once); bar: 1,000 in 1 s. Then 1,000 lines each with a password: that
//   figure is the password hash's own cost (Argon2id with 64 MiB, about
//   60 ms a password by design; four threads bring it to about 24 ms a
//   password, where memory bandwidth stops them).
// - listing users by kind (with a password, logged on, with results) among
//   1,000 and 3,000 users, best of 5; bar: 50 ms for each list of 3,000.
//   Beside it the same lists found user by user through LeafAdmin, the way
//   the lists were made before (each user looked up by listing "Users").
//
//   quickleaf_admin_users_bench

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "admin/users/UserListImport.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/UsersUtils.h"
#include "platform/AlertPresenter.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

namespace {

double ms(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double best(int runs, const std::function<void()>& work)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, ms(work));
    return b;
}

std::string userList(int n, bool passwords)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "pupil" + std::to_string(i) + ";" + (passwords ? "secret" + std::to_string(i) : "none") + ";Form " +
                std::to_string(i % 30) + "\n";
    return text;
}

// A fresh data folder with its "Users".
struct DataFolder {
    QTemporaryDir dir;
    DataFolder()
    {
        platform::AppPaths::setDataDir(dir.path().toStdString() + "/");
        LeafAdmin::instance().createUsersDirectory();
    }
};

double importList(int n, bool passwords)
{
    DataFolder folder;
    const std::string text = userList(n, passwords);
    ImportOutcome outcome;
    const double took = ms([&] {
        const UserListParse parsed = UserListParser::parse(text, ';');
        const auto plan = UserImportPlan::plan(parsed.records, {}, {});
        outcome = UserImport::apply(plan);
    });
    if (outcome.added != n)
        std::printf("  (only %d of %d users were made)\n", outcome.added, n);
    return took;
}

void lists(int n)
{
    DataFolder folder;
    UserImport::apply(UserImportPlan::plan(UserListParser::parse(userList(n, false), ';').records, {}, {}));
    const std::string users = folder.dir.path().toStdString() + "/Users/";
    for (int i = 0; i < n; ++i) {
        const std::string user = users + "pupil" + std::to_string(i) + "/";
        if (i % 2 == 0)
            platform::AtomicFile::write(user + LeafAdmin::kPasswordFileName, std::string(1, '\0'));
        if (i % 3 == 0)
            platform::AtomicFile::write(user + LeafAdmin::kLockFileName, "");
        if (i % 5 == 0)
            platform::AtomicFile::write(user + LeafAdmin::kScoreFileName, "");
    }
    const std::pair<int, const char*> kinds[] = {{UsersUtils::kWithPassword, "with a password"},
                                                 {UsersUtils::kLoggedOn, "logged on"},
                                                 {UsersUtils::kWithResults, "with results"}};
    LeafAdmin& admin = LeafAdmin::instance();
    for (const auto& [kind, what] : kinds) {
        int found = 0;
        const double now = best(5, [&] { found = UsersUtils::getUserListFromTypeIncludeAdmin(kind, false)->count(); });
        // User by user, as before: one LeafAdmin look-up (a listing of "Users") each.
        int before = 0;
        const double old = ms([&] {
            const auto all = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, false);
            before = 0;
            for (int i = 0; i < all->count(); ++i) {
                char name[LeafAdmin::kMaxUserNameLength + 1];
                all->getCStringAtIndexWithSize(name, i, sizeof name);
                before += kind == UsersUtils::kWithPassword ? admin.doesPasswordExistForUser(name)
                          : kind == UsersUtils::kLoggedOn   ? admin.isLockedUser(name)
                                                            : admin.doesScoreFileExist(name);
            }
        });
        std::printf("list %5d users %-16s %8.2f ms  (%d found; user by user %8.1f ms, %d found)%s\n", n, what, now,
                    found, old, before, n == 3000 ? (now <= 50 ? "  bar 50 ms: met" : "  bar 50 ms: MISSED") : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::ScriptedAlerts quiet; // nothing may wait for a person
    platform::AlertPresenter::setInstance(&quiet);

    std::printf("Administration with many users (%u hardware threads)\n", std::thread::hardware_concurrency());
    const double thousand = importList(1000, false);
    std::printf("import %5d users, 30 classes, no passwords   %8.1f ms%s\n", 1000, thousand,
                thousand <= 1000 ? "  bar 1000 ms: met" : "  bar 1000 ms: MISSED");
    std::printf("import %5d users, 30 classes, no passwords   %8.1f ms\n", 10000, importList(10000, false));
    std::printf("import %5d users, 30 classes, each a password %7.1f ms  (the hash's own cost)\n", 1000,
                importList(1000, true));
    lists(1000);
    lists(3000);
    if (!quiet.shown.empty())
        std::printf("messages: %s\n", quiet.shown.front().text.toUtf8().constData());
    return 0;
}
