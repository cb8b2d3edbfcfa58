#pragma once
#include <memory>

class LeafStringList;

// Lists users by kind and removes them all.
class UsersUtils {
public:
    enum Kind { kAllUsers = 0, kWithPassword = 1, kLoggedOn = 2, kWithResults = 3 };

    // The users (folders of "Users" with valid user names), sorted by name
    // without regard to case, keeping those of the kind: 0 all, 1 with a
    // password file, 2 with a lock file, 3 with a results file. "Admin"
    // (exactly) only with includeAdmin. Empty when "Users" cannot be listed or
    // the kind is unknown.
    static std::unique_ptr<LeafStringList> getUserListFromTypeIncludeAdmin(int kind, bool includeAdmin);
    // Deletes every user folder but "Admin", with everything in it. YES.
    static bool removeAllUsersFromDisk();
};
