#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/FileRef.h"

// The drill texts: plain Mac Roman text files "<name>.txt" in one folder per
// set below "DrillText" of the data folder. Names are Mac Roman; sets and
// texts are found without regard to case, and a set that differs only in case
// from an existing one is not created. Built-in sets (names beginning with
// "#") are read-only here.

// Writes <data folder>DrillText/<set>/ as Mac Roman into a 1024-byte buffer;
// 1, or 0 when it can't be formed.
int getDrillSetFolderPath(const char* setName, char* buffer);

class DrillFiles {
public:
    static constexpr const char* kFolderName = "DrillText";
    static constexpr const char* kSuffix = ".txt";

    // The set's folder (UTF-8, ending in "/"); "" when the name can't be a folder name.
    static std::string setFolderPath(const std::string& setName);
    // The same path into a 1024-byte buffer (UTF-8, as the disk spells it).
    static bool getFolderPathFromSetName(char* buffer, const std::string& setName);
    // The reference of "DrillText"; 0, or -43 when it is missing.
    static int getParentRef(FileRef* ref);

    static bool createDrillSet(const std::string& setName);
    // Creates the new set and copies the old set's files into it; NO when the
    // new set can't be created or nothing could be copied (an empty old set).
    static bool duplicateDrillSetWithNewSet(const std::string& oldSet, const std::string& newSet);
    // Deletes the set's files, then its folder; YES when the folder is gone.
    static bool removeDrillSet(const std::string& setName);

    // Replaces <set>/<name>.txt with the bytes; YES when written.
    static bool saveDrillTextFileWithFileNameAndBufferAndSize(const std::string& setName, const std::string& name,
                                                             const char* buffer, int32_t size);
    // fileName with its ".txt". The text read and cleaned by
    // LeafFile::loadFileFromPathWithSize (which reports a missing file), or nullptr.
    static char* getDrillTextBySetNameAndFileNameWithSize(const char* setName, const char* fileName, int32_t& size);

    // --- Export files (ImportExport) ---
    // The set's folder to ImportExport::exportDrillTextSetAndFileName.
    static bool exportDrillSetWithFileName(const std::string& setName, const std::string& exportPath);
    // The export file into a new set of that name (ImportExport::importDrillTextSetAndFileName).
    static bool importDrillSetWithFileName(const std::string& setName, const std::string& importPath);
};
