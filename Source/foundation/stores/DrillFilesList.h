#pragma once
#include <string>

#include "foundation/base/LeafCat.h"

// The drill texts of one set: the names of its files ending in "txt", without
// ".txt", sorted as folder listings are; names beginning with "." are skipped.
class DrillFilesList : public LeafCat {
public:
    // Keeps the set name (Mac Roman, at most 1023 bytes) and lists the set.
    explicit DrillFilesList(const std::string& setName);

    void generateList();
    const char* getSetName() const { return m_setName.c_str(); }

private:
    std::string m_setName;
};
