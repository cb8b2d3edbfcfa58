#pragma once
#include <QHash>
#include <QString>
#include <memory>
#include <string>
#include <unordered_set>

class LeafStringList;

// Lists users by kind and removes them all.
class UsersUtils {
public:
    enum Kind { kAllUsers = 0, kWithPassword = 1, kLoggedOn = 2, kWithResults = 3 };

    // The users (folders of "Users" with valid user names), sorted by name
    // without regard to case, keeping those of the kind: 0 all, 1 with a
    // password file, 2 with a lock file, 3 with a results file. "Admin"
    // (exactly) only with includeAdmin. Empty when "Users" cannot be listed or
    // the kind is unknown. "Users" is listed once, whatever its size.
    static std::unique_ptr<LeafStringList> getUserListFromTypeIncludeAdmin(int kind, bool includeAdmin);
    // Deletes every user folder but "Admin", with everything in it. YES.
    static bool removeAllUsersFromDisk();
};

// The folders of "Users" listed once, for work on many users at a time (a
// user-list import): a user's folder is found here as LeafAdmin finds it (the
// exact spelling, else one that differs in case only; links are no users)
// without listing "Users" again for every user.
class UserFolderIndex {
public:
    UserFolderIndex();

    // The user's folder (the disk's spelling, ending in "/"); empty when there
    // is none or the name cannot name a user.
    std::string folderOf(const std::string& macRomanName) const;
    // The same, the folder made first when missing (and then indexed).
    // Empty when the name is refused or the folder cannot be made.
    std::string makeFolder(const std::string& macRomanName);

private:
    void add(const std::string& diskName);

    std::string m_users; // "Users/" of the data folder
    std::unordered_set<std::string> m_exact;            // disk names
    QHash<QString, std::string> m_folded;                // case-folded name -> first disk name
};
