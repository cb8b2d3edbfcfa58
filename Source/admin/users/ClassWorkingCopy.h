#pragma once
#include <QString>
#include <memory>

class Classes;

// The class panel's copy of the classes: loaded when the panel opens,
// changed by its buttons, written whole by OK and by each class created.
// A change that names no row (nothing selected) changes nothing.
class ClassWorkingCopy {
public:
    ClassWorkingCopy();
    ~ClassWorkingCopy();

    // Loads the classes afresh; what was not written is dropped.
    void reload();
    const Classes& classes() const { return *m_pClassList; }

    // Why a new class name is refused ("EmptyName", "StartWithBlank2",
    // "DuplicateName" against the file as it is now), or an empty key.
    static QString createRefusal(const QString& name);
    // Appends the class and writes the copy. NO when it could not be written
    // (the user was told; the class stays in the copy).
    bool createClass(const QString& name);
    bool deleteClassAtRow(int row);
    // Moves the user into the class of that row.
    bool assignUserToClassAtRow(const QString& user, int row);
    // Out of whichever class holds the user.
    bool takeUserOut(const QString& user);
    // Writes the copy; NO when it could not be written (the user was told).
    bool write();

private:
    std::unique_ptr<Classes> m_pClassList;
};
