#pragma once
#include <QString>
#include <QStringList>

// A growable list of strings in insertion order (duplicates allowed) with
// lookups that ignore case. Byte strings given or taken are Mac Roman.
class LeafStringList {
public:
    LeafStringList() = default;
    virtual ~LeafStringList() = default;

    int count() const { return static_cast<int>(m_pArray.size()); }
    void addString(const QString& s);
    void addCString(const char* macRoman);
    // Out-of-range indexes change nothing.
    void replaceCStringAtIndex(const char* macRoman, int index);
    void deleteStringAtIndex(int index);

    // "" for an index out of range.
    QString getStringAtIndex(int index) const;
    // Clears size bytes and copies the string as Mac Roman with a NUL; NO (buffer
    // left empty) when it does not fit, has no Mac Roman form or index is bad.
    bool getCStringAtIndexWithSize(char* buffer, int index, int size) const;

    const QStringList& stringList() const { return m_pArray; }

    // Without regard to case.
    bool isDuplicate(const QString& s) const;
    bool isDuplicateCString(const char* macRoman) const;
    int indexOfEqualString(const QString& s) const;

protected:
    QStringList m_pArray;
};
