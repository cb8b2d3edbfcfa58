/*
 * Keeps the classes and their users in memory and in one property list file. Construction reads
 * the file and drops users who no longer exist. The editing methods change only the list in
 * memory; updateClasses writes it out and reports a failure, so callers need it after their edits.
 * Names of classes and users are compared without regard to case. A file that could not be read
 * sets m_bUnreadable, which blocks writing.
 */
#include "foundation/users/Classes.h"

#include "foundation/base/SettingsFile.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "platform/Plist.h"
#include "platform/StringTables.h"
#include "foundation/users/UsersUtils.h"

#include <memory>

using platform::PlistValue;

namespace {

constexpr const char* kFileName = "classes";

std::string filePath() { return ObjUtils::externalPath() + kFileName; }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void deleteUserFolder(const QString& user)
{
    std::string mac;
    // The strict conversion refuses a name that Mac Roman can't hold, so such a user is skipped
    // instead of a folder with an approximated name being deleted.
    if (platform::MacRoman::fromQStringStrict(user, mac))
        LeafAdmin::instance().deleteTheUser(mac);
}

} // namespace

Classes::Classes() { cleanDB(); }

int Classes::indexOfClass(const QString& name) const
{
    // The first match wins, so of two classes with the same name only the earlier one is reached
    // by name.
    for (int i = 0; i < count(); ++i)
        if (sameName(m_pClassList[size_t(i)].className, name))
            return i;
    return -1;
}

QString Classes::getClassNameAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_pClassList[size_t(index)].className : QString();
}

int Classes::userCountAtClassIndex(int index) const
{
    return index >= 0 && index < count() ? static_cast<int>(m_pClassList[size_t(index)].users.size()) : 0;
}

QString Classes::getUserAtIndexForClassAtIndex(int userIndex, int classIndex) const
{
    if (userIndex < 0 || userIndex >= userCountAtClassIndex(classIndex))
        return QString();
    return m_pClassList[size_t(classIndex)].users.at(userIndex);
}

bool Classes::isDuplicateClass(const QString& name) const { return indexOfClass(name) >= 0; }

bool Classes::addClass(const QString& name)
{
    // Adds without looking for the name; isDuplicateClass has to be asked beforehand where names
    // must differ.
    m_pClassList.push_back({name, {}});
    return true;
}

bool Classes::deleteClassAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_pClassList.erase(m_pClassList.begin() + index);
    return true;
}

bool Classes::addUserToClass(const QString& user, const QString& className)
{
    const int index = indexOfClass(className);
    return index >= 0 && addUserToClassAtIndex(user, index);
}

bool Classes::addUserToClassAtIndex(const QString& user, int index)
{
    if (index < 0 || index >= count())
        return false;
    // Asked before removeUser, so adding a user to the class they are in changes nothing, not even
    // their place in the list.
    if (m_pClassList[size_t(index)].users.contains(user, Qt::CaseInsensitive))
        return false;
    // Adding is also moving: a user listed in class 0 and added to class 2 is taken out of 0
    // first.
    removeUser(user);
    m_pClassList[size_t(index)].users.append(user);
    return true;
}

bool Classes::removeUser(const QString& user)
{
    for (ClassEntry& entry : m_pClassList) {
        for (qsizetype i = 0; i < entry.users.size(); ++i)
            if (sameName(entry.users.at(i), user)) {
                entry.users.removeAt(i);
                // Leaves at once, as the loops must not go on over the shortened list; a further
                // entry of the same name would stay.
                return true;
            }
    }
    return false;
}

bool Classes::removeAllUsersFromClass(const QString& className)
{
    const int index = indexOfClass(className);
    if (index < 0)
        return false;
    // The class also takes the spelling passed in, so "Year 5" emptied as "YEAR 5" is called "YEAR
    // 5" afterwards.
    m_pClassList[size_t(index)].className = className;
    m_pClassList[size_t(index)].users.clear();
    return true;
}

void Classes::removeUserFromDisk(const QString& user)
{
    deleteUserFolder(user);
    removeUser(user);
}

void Classes::removeUsersInClassFromDisk(const QString& className)
{
    for (const ClassEntry& entry : m_pClassList) {
        if (!sameName(entry.className, className))
            continue;
        for (const QString& user : entry.users)
            if (!sameName(user, QStringLiteral("Admin")))
                deleteUserFolder(user);
    }
    // Emptied only after the loop, which still needs the names to find the folders.
    removeAllUsersFromClass(className);
}

bool Classes::removeAllUsersFromDisk()
{
    UsersUtils::removeAllUsersFromDisk();
    // The classes themselves stay, without users.
    for (ClassEntry& entry : m_pClassList)
        entry.users.clear();
    return true;
}

bool Classes::updateClasses()
{
    if (writeClassDB())
        return true;
    LeafAlert::messageWithTypeAndSeverity(
        platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("ClassesWriteErr")), 0, 0);
    // The edits stay in memory after a failed write, so a later call can try again.
    return false;
}

void Classes::readClassDB()
{
    m_pClassList.clear();
    PlistValue root;
    // Classes that are no dictionaries, and names and members that are no
    // strings, are left out; the file as it was is kept aside.
    const auto mend = [](PlistValue& d) {
        bool clean = settingsfile::dropWrong(d, {{"Classes", settingsfile::Kind::Array}});
        const PlistValue* list = d.find("Classes");
        if (!list)
            return clean;
        PlistValue kept = PlistValue::array();
        // Each item is a copy, and d is changed only after the loop, because list points into d.
        for (PlistValue item : list->elements()) {
            if (!item.isDict()) {
                clean = false;
                continue;
            }
            // The &= runs dropWrong for every item, even when clean is false already; && would
            // skip the later ones.
            clean &= settingsfile::dropWrong(item, {{"Class", settingsfile::Kind::String},
                                                    {"Users", settingsfile::Kind::Array}});
            if (const PlistValue* users = item.find("Users")) {
                PlistValue names = PlistValue::array();
                for (const PlistValue& user : users->elements())
                    if (user.type() == PlistValue::Type::String)
                        names.append(user);
                // Compared before the set below, which replaces the array that users points to. Of
                // "Ann", 7 and "Bob" two names are left against three, so the file counts as
                // mended.
                clean &= names.size() == users->size();
                item.set("Users", std::move(names));
            }
            kept.append(std::move(item));
        }
        d.set("Classes", std::move(kept));
        return clean;
    };
    const settingsfile::ReadResult result = settingsfile::readDictionary(filePath(), root, mend);
    // Remembered for writeClassDB: after a failed read the list may be empty while the file still
    // holds classes.
    m_bUnreadable = result == settingsfile::ReadResult::Failed;
    const PlistValue* list = root.find("Classes");
    if (!list || !list->isArray())
        return;
    for (const PlistValue& item : list->elements()) {
        if (!item.isDict())
            continue;
        ClassEntry entry;
        // A class without a name entry is kept, with an empty name, and so are its users.
        if (const PlistValue* name = item.find("Class"))
            entry.className = QString::fromStdString(name->toString());
        if (const PlistValue* users = item.find("Users"); users && users->isArray())
            for (const PlistValue& user : users->elements())
                if (user.type() == PlistValue::Type::String)
                    entry.users.append(QString::fromStdString(user.toString()));
        m_pClassList.push_back(std::move(entry));
    }
}

bool Classes::writeClassDB()
{
    // What could not be read is not replaced by what was read instead.
    if (m_bUnreadable)
        return false;
    // The file is built anew from the list, so it holds the class names and users and no other
    // keys.
    PlistValue list = PlistValue::array();
    for (const ClassEntry& entry : m_pClassList) {
        PlistValue users = PlistValue::array();
        for (const QString& user : entry.users)
            users.append(PlistValue::string(user.toStdString()));
        PlistValue item = PlistValue::dict();
        item.set("Class", PlistValue::string(entry.className.toStdString()));
        item.set("Users", std::move(users));
        list.append(std::move(item));
    }
    PlistValue root = PlistValue::dict();
    root.set("Classes", std::move(list));
    return platform::Plist::writeFile(filePath(), root);
}

void Classes::cleanDB()
{
    // Cleaned in memory and written once: a file that cannot be written is
    // never read back and cleaned again.
    const std::unique_ptr<LeafStringList> users =
        UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, true);
    // Makes sure the filter below keeps Admin in a class, whatever the user list holds.
    users->addString(QStringLiteral("Admin"));
    readClassDB();
    bool removed = false;
    // isDuplicate serves here as the test for "is in the list". The |= lets the removal run for
    // each class, even after one has already lost a user.
    for (ClassEntry& entry : m_pClassList)
        removed |= entry.users.removeIf([&](const QString& user) { return !users->isDuplicate(user); }) > 0;
    // An unchanged list is not written, so starting up normally leaves the file alone. A failed
    // write shows no message here, unlike in updateClasses.
    if (removed)
        writeClassDB();
}
