/*
 * Checks a new user's name and password, then makes the user's folder and stores the password's
 * hash. The two refusal methods change nothing on disk; passwordRefusal also yields the Mac Roman
 * bytes that createUser expects. createUser does not repeat those checks, so callers run them
 * first.
 */
#include "admin/users/AddUserRules.h"

#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/LeafEncryption.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

QString AddUserRules::nameRefusal(const QString& name, const LeafStringList& users)
{
    if (name.isEmpty())
        return QStringLiteral("UserNameBlank");
    if (ObjUtils::startsWithBlank(name))
        return QStringLiteral("UserNameSpace");
    std::string mac;
    // The result is kept, not returned on, because a listed name is to be reported as existing
    // before its characters are judged.
    const bool macRoman = platform::MacRoman::fromQStringStrict(name, mac);
    // The lists leave the administrator out; any spelling of it is taken.
    if (users.isDuplicate(name) || name.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0 ||
        (macRoman && !LeafAdmin::isValidUserName(mac) && ObjUtils::isValidName(mac, LeafAdmin::kMaxUserNameLength)))
        return QStringLiteral("UserNameExists");
    if (!macRoman || !LeafAdmin::isValidUserName(mac))
        return QStringLiteral("InvalidUserName");
    return {};
}

QString AddUserRules::passwordRefusal(const QString& password, const QString& again, std::string& out)
{
    if (password != again)
        return QStringLiteral("PasswordsSame");
    if (!platform::MacRoman::fromQStringStrict(password, out))
        return QStringLiteral("PasswordCharacters");
    // The min makes this only ever shorten: 130 bytes become 127, 5 stay 5.
    out.resize(std::min(out.size(), LeafEncryption::kMaxPasswordBytes));
    return {};
}

bool AddUserRules::createUser(const std::string& name, const std::optional<std::string>& password)
{
    const auto refuse = [] {
        LeafAlert::messageWithTypeAndSeverity(
            platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("UserPasswordNotSaved")), 0, 2);
        return false;
    };
    // Hashed first, so a failure leaves nothing half made.
    std::optional<std::string> hashed;
    // No password skips the hashing, while an empty one is hashed like any other.
    if (password && !(hashed = LeafEncryption::encryptPassword(*password)))
        return refuse();
    LeafAdmin& admin = LeafAdmin::instance();
    // Must be asked before the folder is made; afterwards every user would seem to exist and the
    // removal below would never run.
    const bool existed = admin.doesUserExist(name);
    if (!admin.createUserDirectory(name))
        return false;
    if (hashed && !admin.setPasswordForUser(hashed->c_str(), name)) {
        // A user who was there before keeps the folder and its data.
        if (!existed)
            admin.deleteTheUser(name);
        return refuse();
    }
    return true;
}
