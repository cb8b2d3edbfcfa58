#include "foundation/users/UsersUtils.h"

#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"

#include <sys/stat.h>

std::unique_ptr<LeafStringList> UsersUtils::getUserListFromTypeIncludeAdmin(int kind, bool includeAdmin)
{
    auto list = std::make_unique<LeafStringList>();
    if (kind < kAllUsers || kind > kWithResults)
        return list;
    LeafCat folders;
    if (!folders.generateDirectoryList(FileRef(ObjUtils::externalPath() + "Users")))
        return list;
    LeafAdmin& admin = LeafAdmin::instance();
    for (int i = 0; i < folders.count(); ++i) {
        const std::string name = folders.macRomanAtIndex(i);
        struct stat st;
        // A link in "Users" is no user (LeafAdmin refuses it too).
        if (!LeafAdmin::isValidUserName(name) || (!includeAdmin && name == "Admin") ||
            ::lstat(folders.getFSRefAtIndex(i).path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const bool keep = kind == kAllUsers || (kind == kWithPassword && admin.doesPasswordExistForUser(name)) ||
                          (kind == kLoggedOn && admin.isLockedUser(name)) ||
                          (kind == kWithResults && admin.doesScoreFileExist(name));
        if (keep)
            list->addString(folders.getStringAtIndex(i));
    }
    return list;
}

bool UsersUtils::removeAllUsersFromDisk()
{
    const std::unique_ptr<LeafStringList> users = getUserListFromTypeIncludeAdmin(kAllUsers, false);
    for (int i = 0; i < users->count(); ++i) {
        char name[LeafAdmin::kMaxUserNameLength + 1];
        if (users->getCStringAtIndexWithSize(name, i, sizeof name))
            LeafAdmin::instance().deleteTheUser(name);
    }
    return true;
}
