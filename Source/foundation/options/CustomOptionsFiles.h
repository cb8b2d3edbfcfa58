#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/base/FileRef.h"
#include "foundation/options/OptionsRec.h"

// The custom option sets: each set is the file "<set>.db" in "CustomOptions3"
// of the data folder, a run of 692-byte records. Set names are Mac Roman; an
// existing set is found without regard to case, and a name that differs only
// in case from an existing set is not created. Option names within a set are
// compared exactly. Main thread only.
class CustomOptionsFiles {
public:
    static constexpr const char* kFolderName = "CustomOptions3";
    static constexpr const char* kSuffix = ".db";
    // Longest option name stored by addOptionToSet (Mac Roman bytes).
    static constexpr size_t kMaxAddedNameLength = 62;
    // Window size given to the options of a built-in ("#") set: the whole screen.
    static constexpr int32_t kWholeScreen = 2147483647;

    // data folder + "CustomOptions3/" + set name + ".db" as a file-system path
    // (UTF-8), in the spelling of an existing set that differs only in case.
    // NO when the data folder is unknown or the name cannot be a file name.
    static bool getFilePathFromFileName(std::string& path, const std::string& setName);
    // The reference of "CustomOptions3"; 0, or -43 when it is missing.
    static int getParentRef(FileRef* ref);

    // YES when the empty set file was created (NO when it exists or cannot be made).
    static bool createOptionsSet(const std::string& setName);
    // Creates the new set and copies the old one into it; YES when both worked
    // (a new set that could not be filled is removed again).
    static bool duplicateOptionsSetWithNewSet(const std::string& oldName, const std::string& newName);
    // YES when the set file existed and was deleted. Built-in sets stay.
    static bool removeOptionsSet(const std::string& setName);

    // Appends the current reading options under the name (at most 62 bytes; a
    // longer name is cut). YES when added; NO when the set already holds that
    // name (exactly), the name is empty, or the set file cannot be written.
    static bool addOptionToSet(const std::string& optionName, const std::string& setName);
    // Removes the option and rewrites the set; an unknown name changes nothing.
    // Built-in sets are read-only here. YES when removed.
    static bool removeOptionFromSet(const std::string& optionName, const std::string& setName);
    // The option of that name, else the set's first. For a built-in set the
    // window size becomes kWholeScreen. NO, with the defaults in out, when the
    // set holds no options.
    static bool getOptionsBySetNameAndOptionName(OptionFileRec* out, const std::string& setName,
                                                 const std::string& optionName);

    // The whole set file: 0, or the file-system code of why it cannot be read.
    static int readSetFile(const std::string& path, std::string& bytes);
    // 0 when the set file can be opened for reading and writing, else the
    // file-system code of why not.
    static int checkWritable(const std::string& path);

    // --- Export files (ImportExport) ---
    // NO when the set file is missing; else ImportExport::exportCustomOptionSetAndFileName.
    static bool exportOptionsSetWithFileName(const std::string& setName, const std::string& exportPath);
    // The export file as the set of that name, replacing its file
    // (ImportExport::importCustomOptionSetAndFileName).
    static bool importOptionsSetWithFileName(const std::string& setName, const std::string& importPath);

    static void convertToPCRecFromOptions(OptionsPCRec* pc, const OptionFileRec* rec);
    static void convertFromPCRecToOptions(const OptionsPCRec* pc, OptionFileRec* rec);
    // Passes every integer through the byte-order hooks (records are little-endian already).
    static void swapOptionsPC(OptionsPCRec* pc);
    // The family names of three fonts become their PostScript names, regular or
    // bold; other names stay. fontName holds size bytes.
    static void mapFontNameBold(char* fontName, size_t size, bool bold);
    // Three-way byte comparison of the names (unsigned): -1, 0 or 1.
    static int compareOptionNames(const OptionFileRec& a, const OptionFileRec& b);
};
