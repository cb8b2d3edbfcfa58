#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "foundation/options/OptionsRec.h"

// The options of one custom option set in memory, sorted by name (bytes,
// unsigned). Each option keeps the record it was read from, so rewriting the
// set keeps names longer than OptionFileRec holds and every other stored byte.
class CustomOptionsFilesList {
public:
    // Keeps the name and reads the set (initWithSetName).
    explicit CustomOptionsFilesList(const std::string& setName);

    const char* getSetName() const { return m_setName.c_str(); }
    int count() const { return static_cast<int>(m_pOptionsArray.size()); }

    // The index of the option with exactly that name (Mac Roman), or -1.
    int indexOfEqualString(const std::string& optionName) const;
    int indexOfEqualString(const QString& optionName) const;
    bool isDuplicate(const std::string& optionName) const { return indexOfEqualString(optionName) >= 0; }

    // "" for an index out of range.
    QString stringAtIndex(int index) const;
    // The name as stored (Mac Roman); "" out of range.
    std::string nameAtIndex(int index) const;
    // Clears size bytes and copies at most size - 1 of the name and a NUL.
    // NO for a bad index or size.
    bool getCStringAtIndexWithSize(char* buffer, int index, int size) const;
    // Owned by the list; nullptr out of range.
    const OptionFileRec* optionFileRecFromIndex(int index) const;

    // Rewrites the set without that option, the rest in name order; the option
    // leaves the list only when the file was written. NO otherwise.
    bool removeOptionAtIndex(int index);

    // Reads the set file; shows a message when it is missing or unreadable
    // (the list is then empty). NO in that case.
    bool generateList();

private:
    struct Entry {
        std::string storedName; // the whole stored name, up to 80 bytes
        OptionFileRec rec;
        std::array<unsigned char, optionspcfile::kRecordSize> stored;
    };

    std::string m_setName;
    std::vector<Entry> m_pOptionsArray;
};
