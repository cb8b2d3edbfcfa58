#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// One class: its name and its members' user names, in the order added.
struct ClassEntry {
    QString className;
    QStringList users;
};

// The classes of users, kept for the whole installation in "classes" of the
// data folder. An object reflects the file as it was when created; changes
// reach the file with updateClasses. Class and member names compare without
// regard to case; a user belongs to at most one class.
class Classes {
public:
    // Drops members that are no longer users (cleanDB), then reads the file.
    Classes();

    int count() const { return static_cast<int>(m_pClassList.size()); }
    // A null QString for an index out of range.
    QString getClassNameAtIndex(int index) const;
    int userCountAtClassIndex(int index) const;
    QString getUserAtIndexForClassAtIndex(int userIndex, int classIndex) const;

    bool isDuplicateClass(const QString& name) const;
    // Appends an empty class (callers test isDuplicateClass first). YES.
    bool addClass(const QString& name);
    // The members' folders stay. NO for an index out of range.
    bool deleteClassAtIndex(int index);
    bool addUserToClass(const QString& user, const QString& className);
    // NO for an index out of range or a user already in that class; else the
    // user leaves any other class and is appended to this one.
    bool addUserToClassAtIndex(const QString& user, int index);
    // From the first class that holds the user; NO when none does.
    bool removeUser(const QString& user);
    // Empties the first class of that name, which then bears the name as given.
    bool removeAllUsersFromClass(const QString& className);

    // Delete user folders; the two bulk removals never delete "Admin".
    void removeUserFromDisk(const QString& user);
    void removeUsersInClassFromDisk(const QString& className);
    bool removeAllUsersFromDisk();

    // Writes the file; on failure shows "ClassesWriteErr" once and answers NO.
    bool updateClasses();
    // The file's classes; none when it is missing or damaged (a damaged file
    // is set aside as "classes.damaged" before anything replaces it).
    void readClassDB();
    bool writeClassDB();
    // Removes every member that is not an existing user ("Admin" counts as
    // one) and writes the file when anything was removed. Deletes nothing on disk.
    void cleanDB();

private:
    int indexOfClass(const QString& name) const;

    std::vector<ClassEntry> m_pClassList;
    bool m_bUnreadable = false; // a file is there that could not be read: never replaced
};
