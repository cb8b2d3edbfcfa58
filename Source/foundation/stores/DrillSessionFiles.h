#pragma once
#include <string>

#include "foundation/base/FileRef.h"

// The drill set files: "Drills/<set>.db" in the data folder. Set names are Mac
// Roman; an existing set is found without regard to case. Built-in sets (names
// beginning with "#") are read-only here: they are neither made, removed nor
// written.
class DrillSessionFiles {
public:
    static constexpr const char* kFolderName = "Drills";
    static constexpr const char* kSuffix = ".db";

    // The set file's path (UTF-8), in the spelling of an existing file that
    // differs only in case; "" when the name cannot be a file name or the data
    // folder is unknown.
    static std::string filePath(const std::string& setName);
    // The same path (UTF-8, as the disk spells it) into a 1024-byte buffer; NO when it can't be formed.
    static bool getFilePathFromFileName(char* buffer, const std::string& setName);
    // The reference of "Drills"; 0, or -43 when it is missing.
    static int getParentRef(FileRef* ref);

    // YES when the empty set file was created; NO when a set of that name (in
    // any case) exists, the name is built in or not a file name, or it can't be made.
    static bool createDrillSessionSet(const std::string& setName);
    static void removeDrillSessionSet(const std::string& setName);
    // Creates the new set and copies the old one's bytes into it; YES when both worked.
    static bool duplicateDrillWithNewSet(const std::string& oldSet, const std::string& newSet);

    // --- Export files (ImportExport) ---
    // The export file (path at most 1023 bytes) into the new set of that name,
    // with the sets it carries (ImportExport::importDrillSetWithSetNameAndFileName).
    static bool importDrillSessionSetWithFileName(const std::string& setName, const std::string& importPath);
    // The set file, with the sets its sessions use (ImportExport::exportDrillSetWithSetNameAndFileName).
    static bool exportDrillSessionSetWithFileName(const std::string& setName, const std::string& exportPath);
};
