/*
 * Finds a user's files through LeafAdmin; an empty name, which currentUserName gives when nobody
 * is logged on, comes out of filePath as an empty path.
 */
#include "foundation/base/UserStorePath.h"

#include "foundation/users/LeafAdmin.h"

namespace userstore {

std::string currentUserName()
{
    const LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.validUser())
        return {};
    return admin.getCstrUserName();
}

std::string filePath(const std::string& user, const char* fileName)
{
    if (user.empty())
        return {};
    std::string folder = LeafAdmin::instance().userFolderPath(user);
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    return folder + fileName;
}

} // namespace userstore
