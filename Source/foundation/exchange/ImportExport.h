#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/FileRef.h"

// Export files ("*.exp") carry content sets between installations. A file is
// a series of sections, each a 316-byte header and a body:
//
//   offset  size  field
//        0     4  kind (u32): 20 custom option set, 21 drill-text set,
//                 22 drill set, 24 comprehension-test set; readers take
//                 30, 32 and 23 for 20, 22 and 24
//        4     2  version (u16) 1, not checked
//        6     2  0
//        8     4  fileCount (u32): files in the body (1 for 20 and 22)
//       12   100  name, NUL-terminated Mac Roman
//      112     4  bodySize (u32)
//      116   200  0
//
// Bodies of 20 and 22 are the set file's bytes. Bodies of 21 and 24 are packed
// files: per file "###File-Name###", the name with its suffix, then
// "###File-Contents###" and the bytes; a content ends at the next
// "###File-Name###" or at the end of the body. A drill set's export is its 22
// section, one 20 section per option set and one 21 section per drill-text set
// its sessions use.
//
// Export files come from other installations, so the readers trust nothing in
// them: every name that becomes a path is one valid path component with the
// suffix its kind expects, a section's kind must be the one asked for, and a
// whole file is checked before anything is written. Sets are written into a
// staging folder in the data folder and moved into place complete, so a
// failed import leaves no half-written set behind.
namespace exportfile {

constexpr size_t kHeaderSize = 316;
constexpr size_t kNameField = 100;
constexpr size_t kMaxHeaderName = 99;
constexpr size_t kMaxDrillSetName = 98;
constexpr size_t kMaxFileName = 254;

constexpr uint32_t kOptionSet = 20;
constexpr uint32_t kDrillTextSet = 21;
constexpr uint32_t kDrillSet = 22;
constexpr uint32_t kCompTestSet = 24;

inline constexpr std::string_view kFileNameMarker = "###File-Name###";
inline constexpr std::string_view kFileContentsMarker = "###File-Contents###";

struct Header {
    uint32_t kind = 0;
    uint16_t version = 1;
    uint32_t fileCount = 0;
    std::string name;         // Mac Roman, without its NUL
    bool nameTerminated = true; // NO when the 100 bytes hold no NUL
    uint32_t bodySize = 0;
};

using HeaderBytes = std::array<unsigned char, kHeaderSize>;
// The name is cut to 99 bytes.
HeaderBytes encodeHeader(const Header& header);
Header decodeHeader(const unsigned char* bytes); // kHeaderSize bytes

// 30, 32 and 23 read as 20, 22 and 24; other kinds stay.
uint32_t canonicalKind(uint32_t kind);

// YES for a name a packed file of that kind (21 or 24) may carry: one valid
// path component of at most 254 bytes, no "#", ending in ".txt" (21) or in
// ".sty" or ".tst" (24) after a non-empty stem.
bool validFileName(uint32_t kind, const std::string& name);
// YES when the content can be packed so that it reads back whole: it holds no
// "###File-Name###", not even with the first bytes of the next marker.
bool packableContent(std::string_view content);

struct PackedFile {
    std::string name;
    std::string_view content;
};

// Appends one packed file.
void appendPackedFile(std::string& body, std::string_view name, std::string_view content);
// Reads a packed body of that kind (21 or 24) holding fileCount files; nullptr,
// or the "Error" table key of what is wrong. An empty body holds no files.
const char* unpackFiles(uint32_t kind, std::string_view body, uint32_t fileCount, std::vector<PackedFile>& files);

struct Section {
    Header header;
    std::string_view body;
    std::vector<PackedFile> files; // 21 and 24 only
    size_t offset = 0;             // of its header in the file
};

// The section whose header is at pos, its body within the file; nullptr, or
// truncatedKey when the header or the body runs past the end of the bytes.
const char* readSection(std::string_view bytes, size_t pos, Section& s, const char* truncatedKey);
// YES when the header's name can become a set's folder, or with the suffix its
// file: terminated, a valid name of at most 99 bytes.
bool validSetName(const Header& header, std::string_view fileSuffix);

// A drill set's export read whole: the drill set, then the option sets and
// the drill-text sets it carries (sections that carry nothing are left out).
struct DrillSetExport {
    Section drillSet;
    std::vector<Section> optionSets;
    std::vector<Section> drillTextSets;
    size_t drillTextOffset = 0; // first drill-text section, or the file's end
};
// A session without a drill-text set exports an empty section with no name;
// such a section carries no set.
bool carriesNoSet(const Header& header, std::string_view body);

// nullptr, or the key of the first fault found.
const char* parseDrillSetExport(std::string_view bytes, DrillSetExport& out);

// Shows the "Error" table message of the key (type 0); answers NO.
bool showError(const char* key, int severity = 2);
// The whole export file; NO after "ImportFileOpenErr".
bool readExportFile(const FileRef& file, std::string& bytes);

} // namespace exportfile

// A section reader over an export file's bytes.
struct ExportReader {
    std::string_view bytes;
    size_t pos = 0;
};

// Packs every file of the folder whose name is <stem>.<suffix> ("txt", "sty"
// or "tst"), in listing order, appending to packed; 1, or 0 after a message.
int packSetFiles(const FileRef& folder, const char* suffix, std::string& packed, uint32_t& bodySize,
                 uint32_t& fileCount);
// Appends one section of kind 21 or 24 for the folder; 1, or 0 after a message.
int packSetSection(uint32_t kind, const FileRef& folder, std::string& exportBytes);
// Unpacks the section at the reader's position (kind 21 or 24) into the set
// of that name, or with replace into the set the header names, which replaces
// the set of that name. A header that names a built-in set, or no set and no
// files, is passed over. 1 with endOfFile when the reader is at the end; 1
// when unpacked (the reader then stands after the section); 0 after a message.
int unpackSetSection(uint32_t kind, const std::string& setName, ExportReader& file, bool replace, bool& endOfFile);

// The export and import of whole sets. Every refusal shows an "Error" table
// message (type 0; "InvalidExport" with severity 0, the others 2) and answers
// NO. Names are Mac Roman, paths UTF-8.
class ImportExport {
public:
    static constexpr size_t kReportBufferSize = 2000;

    // At start: a replacing import that was interrupted between its two moves
    // is finished (the new set goes into its place), and every staging folder
    // left behind is removed. Answers how many sets were put back.
    static int finishInterruptedImports();

    // A destination that ObjUtils::checkOutSide refuses gives "InvalidExport".
    // An export replaces the destination whole, and a failed one leaves it as
    // it was.
    static bool exportCustomOptionSetAndFileName(const FileRef& setFile, const std::string& exportPath);
    static bool exportDrillTextSetAndFileName(const FileRef& setFolder, const std::string& exportPath);
    static bool exportCompTestSetAndFileName(const FileRef& setFolder, const std::string& exportPath);
    static bool exportDrillSetWithSetNameAndFileName(const FileRef& setFile, const std::string& setName,
                                                     const std::string& exportPath);

    // setFilePath: <data folder>CustomOptions3/<set>.db, replaced whole.
    static bool importCustomOptionSetAndFileName(const FileRef& exportFile, const std::string& setFilePath);
    // Into a new set of that name (an existing set is not touched).
    static bool importDrillTextSetAndFileName(const FileRef& exportFile, const std::string& setName);
    static bool importCompTestSetAndFileName(const FileRef& exportFile, const std::string& setName);
    // setFilePath: <data folder>Drills/<set>.db. The option sets and drill-text
    // sets carried replace the sets of the same names (built-in sets stay as
    // they are); the drill set file is written last, so it only appears when
    // everything it carries was imported.
    static bool importDrillSetWithSetNameAndFileName(const FileRef& exportFile, const std::string& setName,
                                                     const std::string& setFilePath);
    // Lists into buffer (kReportBufferSize bytes, NUL-terminated, lines ending
    // in CR) the carried sets that a drill-set import would replace, and sets
    // *exists when there is any. NO, after a message, when the file is not a
    // drill-set export that can be imported.
    static bool checkForExistingSetsWithBufferExists(const FileRef& exportFile, char* buffer, bool* exists);
    // The same report whole, however long.
    static bool checkForExistingSetsReportExists(const FileRef& exportFile, std::string& report, bool* exists);

    // The same imports from the export file's bytes.
    static bool importCustomOptionSetFromBytes(std::string_view bytes, const std::string& setFilePath);
    static bool importDrillTextSetFromBytes(std::string_view bytes, const std::string& setName);
    static bool importCompTestSetFromBytes(std::string_view bytes, const std::string& setName);
    static bool importDrillSetFromBytes(std::string_view bytes, const std::string& setName,
                                        const std::string& setFilePath);
    static bool checkForExistingSetsFromBytes(std::string_view bytes, char* buffer, bool* exists);
    static bool checkForExistingSetsReportFromBytes(std::string_view bytes, std::string& report, bool* exists);
};
