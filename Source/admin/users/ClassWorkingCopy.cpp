/*
 * Keeps one Classes object as the panel's working copy and passes each change on to it. A change
 * naming an empty user or class is refused before it reaches the copy.
 */
#include "admin/users/ClassWorkingCopy.h"

#include "foundation/base/ObjUtils.h"
#include "foundation/users/Classes.h"

ClassWorkingCopy::ClassWorkingCopy() : m_pClassList(std::make_unique<Classes>()) {}

// Defined here because unique_ptr needs the complete Classes type to delete it.
ClassWorkingCopy::~ClassWorkingCopy() = default;

// References got from classes() before this call are no longer valid.
void ClassWorkingCopy::reload() { m_pClassList = std::make_unique<Classes>(); }

QString ClassWorkingCopy::createRefusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("EmptyName");
    if (ObjUtils::startsWithBlank(name))
        return QStringLiteral("StartWithBlank2");
    // Asks a freshly loaded Classes, not the working copy, whose changes may be unwritten.
    if (Classes().isDuplicateClass(name))
        return QStringLiteral("DuplicateName");
    return {};
}

bool ClassWorkingCopy::createClass(const QString& name)
{
    if (name.isEmpty())
        return false;
    m_pClassList->addClass(name);
    return write();
}

bool ClassWorkingCopy::deleteClassAtRow(int row) { return m_pClassList->deleteClassAtIndex(row); }

bool ClassWorkingCopy::assignUserToClassAtRow(const QString& user, int row)
{
    return !user.isEmpty() && m_pClassList->addUserToClassAtIndex(user, row);
}

bool ClassWorkingCopy::takeUserOut(const QString& user) { return !user.isEmpty() && m_pClassList->removeUser(user); }

bool ClassWorkingCopy::write() { return m_pClassList->updateClasses(); }
