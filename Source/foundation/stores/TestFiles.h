#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/FileRef.h"

// The comprehension tests: each set is a folder of "Tests" in the data folder,
// each test a story "<name>.sty" and a quiz "<name>.tst" there, both in the
// stored form of Scramble.h (files without the marker read as plain text).
//
// Names are Mac Roman; sets and files are found without regard to case, in
// the spelling they have on disk, and a name that differs only in case from an
// existing set is not created. Built-in sets (names beginning with "#") are
// read-only here: nothing in them is written or removed. Buffers handed out
// come from malloc with a 0 byte after the text; the caller frees them.

// Writes <data folder>Tests/<set>/ (UTF-8, as the disk spells it) into a 1024-byte buffer; 1, or
// 0 when it can't be formed (the set name is no file name, or it is too long).
int getTestSetFolderPath(const char* setName, char* buffer);
// A stored form becomes its text in place; the new length.
int32_t decodeTestFileBuffer(char* buffer, int32_t length);

class TestFiles {
public:
    static constexpr const char* kFolderName = "Tests";
    static constexpr const char* kStoryExt = ".sty";
    static constexpr const char* kQuizExt = ".tst";

    // The set's folder (UTF-8, ending in "/"), "" when the name can't be a folder name.
    static std::string setFolderPath(const std::string& setName);
    // The file <set folder><name><ext>; "" when it can't be a file name.
    static std::string testFilePath(const std::string& setName, const std::string& name, const std::string& ext);

    // The reference of "Tests"; 0, or -43 when it is missing.
    static int getParentRef(FileRef* ref);
    // The file of that set, name and extension (".sty" or ".tst"); an empty
    // reference when it does not exist.
    static FileRef getURLRefFromSetAndFileNameAndExt(const char* setName, const char* name, const char* ext);

    // Reads a story or quiz, decodes and cleans it (LeafFile::cleanTest...);
    // nullptr with count 0 when it can't be read.
    static char* getStoryFileFromURLReturnCountFromEditorKeepFormat(const FileRef& file, int32_t& count,
                                                                    bool fromEditor, bool keepFormat);
    static char* getQuizFileFromURLReturnCount(const FileRef& file, int32_t& count);

    // Write the stored form of the text (the caller's buffer stays as it is).
    // A story saved without saveAs must exist already. YES when written.
    static bool saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(int32_t count, const char* buffer,
                                                                             const char* testName,
                                                                             const char* setName, bool saveAs);
    static bool saveQuizFileCountAndBufferAndTestNameAndTestFolder(int32_t count, const char* buffer,
                                                                   const char* testName, const char* setName);
    // Deletes the story and the quiz; a missing one is skipped. NO for a built-in set.
    static bool removeStoryAndTestFromNameAndSetName(const std::string& testName, const std::string& setName);

    // NO when it exists (in any case), is built in, or can't be made.
    static bool createTestSet(const std::string& setName);
    // Creates the new set and copies the old set's files into it; NO when the
    // new set can't be created or nothing could be copied (an empty old set).
    static bool duplicateTestSetNewSet(const std::string& oldSet, const std::string& newSet);
    // Deletes the set's files, then its folder; YES when the folder is gone.
    static bool removeTestSet(const std::string& setName);

    // --- Export files (ImportExport) ---
    // The set's folder to ImportExport::exportCompTestSetAndFileName.
    static bool exportTestSetWithFileName(const std::string& setName, const std::string& exportPath);
    // The export file into a new set of that name (ImportExport::importCompTestSetAndFileName).
    static bool importTestSetWithFileName(const std::string& setName, const std::string& importPath);
};
