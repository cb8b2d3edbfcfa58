#include "UserStorePath.h"

#include "LeafAdmin.h"
#include "ObjUtils.h"

namespace userstore {

namespace {
constexpr size_t kUserNameMax = 63; // the logon record holds 63 bytes and a NUL
}

std::string currentUserName()
{
    const LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.validUser())
        return {};
    std::string name = admin.getCstrUserName();
    return ObjUtils::isValidName(name, kUserNameMax) ? name : std::string();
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
