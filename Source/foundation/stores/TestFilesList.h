#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/LeafCat.h"

// The tests of one set: the names (without ".sty") of the stories that have a
// quiz of the same name, compared without regard to case, sorted as folder
// listings are. Callers step from one story to the next in this order.
class TestFilesList : public LeafCat {
public:
    // Keeps the set name (Mac Roman, at most 1023 bytes) and lists the set.
    explicit TestFilesList(const std::string& setName);

    void generateList();
    const char* getSetName() const { return m_setName.c_str(); }
    // getTestSetFolderPath of the set into a 1024-byte buffer; 1, or 0.
    int getPath(char* buffer) const;
    // Test number testNumber: its name into testName (at least 1024 bytes) and
    // its quiz (isTest) or story, read as TestFiles reads them; nullptr with
    // count 0 for an index out of range or a file that can't be read.
    char* getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(int32_t& count, int testNumber, char* testName,
                                                                   bool isTest, bool fromEditor,
                                                                   bool keepFormat) const;

private:
    std::string m_setName;
};
