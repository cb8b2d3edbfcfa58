/*
 * Packs option sets, drill texts, comprehension tests and drill sets into single export files and
 * unpacks them again. An export file is a run of sections, each a header followed by its body;
 * exports gather the sections in memory and write the file last. Imports check the bytes first,
 * then write an option set or drill set as one file and hand a folder set to installSet, which
 * builds it in a staging folder and renames it into place. finishInterruptedImports reads what
 * such a staging folder left behind and completes the move.
 */
#include "foundation/exchange/ImportExport.h"

#include "platform/AtomicFile.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillConflictList.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafCat.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFiles.h"

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <limits>
#include <optional>

using namespace exportfile;

namespace {

// installSet makes folders with this prefix and finishInterruptedImports looks for it, so both
// must use the same text; the same holds for the name of the target file.
constexpr const char* kImportStagePrefix = ".import-";
constexpr const char* kImportStageTarget = "target";

// The header stores a body's size in 32 bits, so a larger body can't be described.
constexpr size_t kMaxBody = std::numeric_limits<uint32_t>::max();

QString errorText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
}

bool fail(const char* key, int severity = 2) { return showError(key, severity); }

// The packing and unpacking functions answer 1 or 0 instead of a bool; this shows the error and
// gives their 0.
int failCode(const char* key)
{
    fail(key);
    return 0;
}

int failNaming(const char* key, const QString& name)
{
    QString text = errorText(key);
    text.replace(QStringLiteral("%s"), name);
    LeafAlert::messageWithTypeAndSeverity(text, 0, 2);
    return 0;
}

// An AtomicFile failure while making the file, or later while writing it.
bool writeFile(const std::string& path, std::string_view bytes, const char* createKey, const char* writeKey)
{
    std::string error;
    if (path.empty() || FileRef(path).isDirectory())
        return fail(createKey);
    // An error text that begins with "open" means the file could not be made; any other text
    // counts as a failed write.
    if (!platform::AtomicFile::write(path, bytes, 0666, &error))
        return fail(error.rfind("open", 0) == 0 ? createKey : writeKey);
    return true;
}

void appendSection(std::string& out, uint32_t kind, uint32_t fileCount, const std::string& name, std::string_view body)
{
    Header h;
    h.kind = kind;
    h.fileCount = fileCount;
    h.name = name;
    // The cast would cut a larger size short, so callers compare the body with kMaxBody before
    // they come here.
    h.bodySize = static_cast<uint32_t>(body.size());
    const HeaderBytes bytes = encodeHeader(h);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    out.append(body);
}

std::string lastComponentMacRoman(const std::string& utf8Path)
{
    return platform::MacRoman::fromUtf8(FileRef(utf8Path).name());
}

bool destinationAllowed(const std::string& exportPath)
{
    return ObjUtils::checkOutSide(exportPath) || fail("InvalidExport", 0);
}

bool exportPackedSet(uint32_t kind, const FileRef& setFolder, const std::string& exportPath)
{
    if (!destinationAllowed(exportPath))
        return false;
    std::string out;
    // Nothing is written unless the whole set was packed, so a failure in packing leaves the
    // destination untouched.
    return packSetSection(kind, setFolder, out) == 1 && writeFile(exportPath, out, "ExportCreateErr", "ExportWriteErr");
}

// YES for <data folder><store>/<name><suffix> with a name the store may write.
bool setFileInStore(const std::string& path, const char* store, std::string_view suffix)
{
    const std::string folder = setfolders::storeFolder(store);
    std::string name;
    // The path must begin with the store folder exactly as storeFolder spells it, and the rest
    // must pass the strict conversion, because the name checks below work on Mac Roman.
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
        !platform::MacRoman::fromUtf8Strict(path.substr(folder.size()), name))
        return false;
    return ObjUtils::isValidName(name, 255) && !ObjUtils::readOnlyName(name) && name.size() > suffix.size() &&
           name.ends_with(suffix);
}

// The kind of the first section; bytes holds a header.
uint32_t headerKind(std::string_view bytes)
{
    // Callers make sure of kHeaderSize bytes first, as decodeHeader gets only a pointer and no
    // length.
    return canonicalKind(decodeHeader(reinterpret_cast<const unsigned char*>(bytes.data())).kind);
}

// Writes the files as the set of the store ("Tests" or "DrillText") in a
// staging folder of the data folder, then moves the whole set into place; with
// replace it takes the place of the set of that name (found without regard to
// case), which is deleted once the new one is there. nullptr, or the key of
// why nothing was changed.
const char* installSet(const char* store, const std::string& setName, const std::vector<PackedFile>& files,
                       bool replace)
{
    const std::string storeDir = setfolders::storeFolder(store);
    if (!FileRef(storeDir).isDirectory())
        return "FileCreateErr";
    const std::optional<std::string> existing = ObjUtils::findEntryIgnoringCase(storeDir, setName);
    if (existing && !replace)
        return "CreateNewSetErr";

    // The stage lies in the data folder beside the stores, as a rename can't cross file systems.
    // QTemporaryDir deletes it when this function returns, so an early return also clears away a
    // half-built set.
    QTemporaryDir stage(QString::fromStdString(ObjUtils::externalPath() + kImportStagePrefix + "XXXXXX"));
    if (!stage.isValid())
        return "FileCreateErr";
    const std::string stageDir = stage.path().toStdString() + "/";
    // Where the set goes, so a start after an interruption can finish the move.
    const std::string targetName = ObjUtils::diskNameIgnoringCase(storeDir, setName);
    // The file holds the store and the set's disk name, such as "Tests/Animals". If the store
    // already has "animals", importing "Animals" gives "Tests/animals", so the set keeps its
    // spelling. It has to be written before the first rename, or a later start could not tell
    // where the set belongs.
    if (!platform::AtomicFile::write(stageDir + kImportStageTarget, std::string(store) + "/" + targetName))
        return "FileCreateErr";
    // Made like any set folder, so it has the usual mode once in place.
    if (ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(stageDir, "set", nullptr) != ObjUtils::kNoErr)
        return "FileCreateErr";
    const std::string newSet = stageDir + "set";
    for (const PackedFile& f : files)
        if (!writeFile(newSet + "/" + platform::MacRoman::toUtf8(f.name), f.content, "FileCreateErr",
                       "DestinationWriteErr"))
            return ""; // already shown

    const std::string target = storeDir + targetName;
    const std::string oldSet = stageDir + "old";
    // The old set moves out first, because rename does not replace a folder that has files in it.
    if (existing && std::rename(target.c_str(), oldSet.c_str()) != 0)
        return "DestinationWriteErr";
    if (std::rename(newSet.c_str(), target.c_str()) != 0) {
        if (existing)
            std::rename(oldSet.c_str(), target.c_str());
        return "DestinationWriteErr";
    }
    if (existing)
        ObjUtils::removeFolderWithPath(oldSet);
    return nullptr;
}

} // namespace

bool exportfile::showError(const char* key, int severity)
{
    LeafAlert::messageWithTypeAndSeverity(errorText(key), 0, severity);
    return false;
}

bool exportfile::readExportFile(const FileRef& file, std::string& bytes)
{
    return (!file.path.empty() && !file.isDirectory() && platform::AtomicFile::read(file.path, bytes)) ||
           showError("ImportFileOpenErr");
}

// ---------------------------------------------------------------- packing

int packSetFiles(const FileRef& folder, const char* suffix, std::string& packed, uint32_t& bodySize,
                 uint32_t& fileCount)
{
    bodySize = 0;
    fileCount = 0;
    // Any suffix other than "txt" is checked by the rules for comprehension tests, which covers
    // both "sty" and "tst".
    const uint32_t kind = std::string_view(suffix) == "txt" ? kDrillTextSet : kCompTestSet;
    LeafCat files;
    if (!folder.isDirectory() || !files.generateFileListSuffixRemoveSuffix(folder, QString::fromLatin1(suffix), true))
        return failCode("SourceFileReadErr");
    // packed may already hold an earlier call's files, so the size is measured from here. With 300
    // bytes of stories before it, a call that adds 200 bytes of quizzes reports 200.
    const size_t start = packed.size();
    for (int i = 0; i < files.count(); ++i) {
        const std::string stem = files.macRomanAtIndex(i);
        // The list holds names without their suffix, so it is put back before the name is checked
        // and stored.
        const std::string name = stem + "." + suffix;
        if (stem.empty() || !validFileName(kind, name))
            return failNaming("ExportFileNameErr", files.getStringAtIndex(i) + "." + QString::fromLatin1(suffix));
        std::string content;
        // One file that can't be read or packed fails the whole set, so no listed file is left out
        // unnoticed.
        if (!platform::AtomicFile::read(files.getFSRefAtIndex(i).path, content))
            return failCode("SourceFileReadErr");
        if (!packableContent(content))
            return failNaming("ExportFileTextErr", platform::MacRoman::toQString(name));
        appendPackedFile(packed, name, content);
        if (packed.size() - start > kMaxBody)
            return failCode("TempWriteErr");
        ++fileCount;
    }
    bodySize = static_cast<uint32_t>(packed.size() - start);
    return 1;
}

int packSetSection(uint32_t kind, const FileRef& folder, std::string& exportBytes)
{
    if (kind != kDrillTextSet && kind != kCompTestSet)
        return failCode("UnexpectedTypeErr");
    // Packed into a buffer of its own, so exportBytes gains nothing when a file fails.
    std::string body;
    uint32_t size = 0, count = 0, more = 0;
    if (kind == kDrillTextSet) {
        if (!packSetFiles(folder, "txt", body, size, count))
            return 0;
    } else {
        // All stories, then all quizzes.
        if (!packSetFiles(folder, "sty", body, size, count) || !packSetFiles(folder, "tst", body, size, more))
            return 0;
        // packSetFiles sets its count back to 0 at the start, hence the second variable: 12
        // stories and 10 quizzes give 12 + 10 = 22 files in the header.
        count += more;
    }
    // Stories and quizzes can each stay within the limit and still pass it together.
    if (body.size() > kMaxBody)
        return failCode("TempWriteErr");
    appendSection(exportBytes, kind, count, lastComponentMacRoman(folder.path), body);
    return 1;
}

// ---------------------------------------------------------------- unpacking

int unpackSetSection(uint32_t kind, const std::string& setName, ExportReader& file, bool replace, bool& endOfFile)
{
    // Reaching the end is a success with endOfFile set, which lets a caller loop until there are
    // no more sections.
    endOfFile = false;
    if (file.pos >= file.bytes.size()) {
        endOfFile = true;
        return 1;
    }
    if (kind != kDrillTextSet && kind != kCompTestSet)
        return failCode("UnexpectedFormatErr");
    Section s;
    if (const char* err = readSection(file.bytes, file.pos, s, "ImportReadErr"))
        return failCode(err);
    // The section must hold the kind of set asked for, whatever it names.
    if (canonicalKind(s.header.kind) != kind)
        return failCode("UnexpectedFormatErr");
    // file.pos moves on only when the section was installed or skipped; after a failure it still
    // points at this section.
    const size_t after = file.pos + kHeaderSize + s.body.size();
    // Only with replace is a section that carries no set stepped over; without it such a section
    // goes on to the checks below.
    if (replace && carriesNoSet(s.header, s.body)) {
        file.pos = after;
        return 1;
    }
    // With replace the set's name comes from the header and setName is ignored; without it,
    // setName names the new set and the name in the header does not count.
    if (replace ? !validSetName(s.header, "")
                : !ObjUtils::isValidName(setName, 255) || ObjUtils::readOnlyName(setName))
        return failCode(replace ? "ImportFileFormatErr" : "CreateNewSetErr");
    if (const char* err = unpackFiles(kind, s.body, s.header.fileCount, s.files))
        return failCode(err);
    const std::string& name = replace ? s.header.name : setName;
    // Built-in sets are read-only: the installation keeps its own.
    if (!ObjUtils::readOnlyName(name)) {
        const char* store = kind == kDrillTextSet ? DrillFiles::kFolderName : TestFiles::kFolderName;
        // An empty key means writeFile has already shown the error, so it must not be shown again.
        if (const char* err = installSet(store, name, s.files, replace))
            return *err ? failCode(err) : 0;
    }
    // A built-in set that was skipped also gets here, so the sections after it are still read.
    file.pos = after;
    return 1;
}

// ---------------------------------------------------------------- export

bool ImportExport::exportCustomOptionSetAndFileName(const FileRef& setFile, const std::string& exportPath)
{
    if (!destinationAllowed(exportPath))
        return false;
    std::string set;
    if (setFile.path.empty() || !platform::AtomicFile::read(setFile.path, set) || set.size() > kMaxBody)
        return fail("OpenCustomOptErr");
    std::string out;
    // The header names the set after the export file, not after the file it was read from.
    appendSection(out, kOptionSet, 1, lastComponentMacRoman(exportPath), set);
    return writeFile(exportPath, out, "ExportCreateErr", "ExportWriteErr");
}

bool ImportExport::exportDrillTextSetAndFileName(const FileRef& setFolder, const std::string& exportPath)
{
    return exportPackedSet(kDrillTextSet, setFolder, exportPath);
}

bool ImportExport::exportCompTestSetAndFileName(const FileRef& setFolder, const std::string& exportPath)
{
    return exportPackedSet(kCompTestSet, setFolder, exportPath);
}

bool ImportExport::exportDrillSetWithSetNameAndFileName(const FileRef& setFile, const std::string& setName,
                                                        const std::string& exportPath)
{
    if (!destinationAllowed(exportPath))
        return false;
    std::string drills;
    if (setFile.path.empty() || !platform::AtomicFile::read(setFile.path, drills) || drills.size() > kMaxBody)
        return fail("DrillSetOpenErr");
    std::string out;
    // The drill set's own section comes first, then its option sets and last its drill texts;
    // importDrillSetFromBytes reads everything from drillTextOffset to the end as drill text sets.
    appendSection(out, kDrillSet, 1, setName.substr(0, kMaxDrillSetName), drills);

    // Sessions that name no option set or drill-text set carry none.
    char name[256];
    DrillConflictList optionSets;
    int n = 0;
    optionSets.createCOSetListReturnSetNum(setName, &n);
    for (int i = 0; i < n; ++i) {
        if (!optionSets.getCStringAtIndexWithSize(name, i, sizeof name) || !*name)
            continue;
        std::string path, set;
        // A set that is named but can't be read stops the export; the file is written only at the
        // very end, so the destination stays untouched.
        if (!CustomOptionsFiles::getFilePathFromFileName(path, name) || !platform::AtomicFile::read(path, set) ||
            set.size() > kMaxBody)
            return fail("OpenCustomOptErr");
        appendSection(out, kOptionSet, 1, name, set);
    }
    DrillConflictList textSets;
    textSets.createDTSetListReturnSetNum(setName, &n);
    for (int i = 0; i < n; ++i) {
        if (!textSets.getCStringAtIndexWithSize(name, i, sizeof name) || !*name)
            continue;
        if (!packSetSection(kDrillTextSet, FileRef(DrillFiles::setFolderPath(name)), out))
            return false;
    }
    return writeFile(exportPath, out, "ExportCreateErr", "ExportWriteErr");
}

// ---------------------------------------------------------------- import

bool ImportExport::importCustomOptionSetAndFileName(const FileRef& exportFile, const std::string& setFilePath)
{
    std::string bytes;
    return readExportFile(exportFile, bytes) && importCustomOptionSetFromBytes(bytes, setFilePath);
}

bool ImportExport::importDrillTextSetAndFileName(const FileRef& exportFile, const std::string& setName)
{
    std::string bytes;
    return readExportFile(exportFile, bytes) && importDrillTextSetFromBytes(bytes, setName);
}

bool ImportExport::importCompTestSetAndFileName(const FileRef& exportFile, const std::string& setName)
{
    std::string bytes;
    return readExportFile(exportFile, bytes) && importCompTestSetFromBytes(bytes, setName);
}

bool ImportExport::importDrillSetWithSetNameAndFileName(const FileRef& exportFile, const std::string& setName,
                                                        const std::string& setFilePath)
{
    std::string bytes;
    return readExportFile(exportFile, bytes) && importDrillSetFromBytes(bytes, setName, setFilePath);
}

bool ImportExport::importCustomOptionSetFromBytes(std::string_view bytes, const std::string& setFilePath)
{
    if (!setFileInStore(setFilePath, CustomOptionsFiles::kFolderName, CustomOptionsFiles::kSuffix))
        return fail("CreateNewSetErr");
    if (bytes.size() < kHeaderSize)
        return fail("ImportFileReadErr");
    // The kind is tested before the length, so a file of another kind is reported as such even
    // when it is also cut short.
    if (headerKind(bytes) != kOptionSet)
        return fail("CustomOptImportErr");
    Section s;
    // Only the outcome of this read matters; what is written comes from bytes, not from s.
    if (const char* err = readSection(bytes, 0, s, "ImportFileReadErr"))
        return fail(err); // shorter than its header says
    // Everything after the header is the set, as older exports expect.
    return writeFile(setFilePath, bytes.substr(kHeaderSize), "CustomOptSetCreateErr", "CustomOptSetWriteErr");
}

namespace {

bool importPackedSet(std::string_view bytes, const std::string& setName, uint32_t kind, const char* wrongKindKey)
{
    if (bytes.size() < kHeaderSize)
        return fail("ImportFileReadErr");
    if (headerKind(bytes) != kind)
        return fail(wrongKindKey);
    ExportReader reader{bytes, 0};
    bool end = false;
    // Only the first section is unpacked. replace is false, so a set of that name already in the
    // store makes the import fail.
    return unpackSetSection(kind, setName, reader, false, end) == 1;
}

} // namespace

bool ImportExport::importDrillTextSetFromBytes(std::string_view bytes, const std::string& setName)
{
    return importPackedSet(bytes, setName, kDrillTextSet, "DrillTextImportFileErr");
}

bool ImportExport::importCompTestSetFromBytes(std::string_view bytes, const std::string& setName)
{
    return importPackedSet(bytes, setName, kCompTestSet, "CompTestFileErr");
}

bool ImportExport::importDrillSetFromBytes(std::string_view bytes, const std::string& setName,
                                           const std::string& setFilePath)
{
    if (ObjUtils::readOnlyName(setName) ||
        !setFileInStore(setFilePath, DrillSessionFiles::kFolderName, DrillSessionFiles::kSuffix))
        return fail("CreateNewSetErr");
    // The whole file is checked before anything is written.
    DrillSetExport file;
    if (const char* err = parseDrillSetExport(bytes, file))
        return fail(err);
    for (const Section& s : file.optionSets) {
        if (ObjUtils::readOnlyName(s.header.name))
            continue; // built-in sets stay as this installation has them
        std::string path;
        if (!CustomOptionsFiles::getFilePathFromFileName(path, s.header.name))
            return fail("CustomOptSetCreateErr");
        if (!writeFile(path, s.body, "CustomOptSetCreateErr", "CustomOptSetWriteErr"))
            return false;
    }
    ExportReader reader{bytes, file.drillTextOffset};
    // A successful pass either moves reader.pos past a section or sets end, so the loop comes to
    // an end. An export without drill texts sets end on the first pass.
    for (bool end = false; !end;)
        if (!unpackSetSection(kDrillTextSet, std::string(), reader, true, end))
            return false;
    // Written last, so the drill set shows up only after the option and text sets that came with
    // it went in.
    return writeFile(setFilePath, file.drillSet.body, "DrillSetCreateErr", "DrillSetWriteErr");
}

int ImportExport::finishInterruptedImports()
{
    // A replacing import moves the old set to <stage>/old and then <stage>/set
    // into its place; killed in between, the set is missing from its store.
    // The new set was whole before the first move, so the move is finished;
    // a stage without "old" never touched the store and is only removed.
    const std::string data = ObjUtils::externalPath();
    int finished = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A link with such a name is skipped, so the removal below can't reach through it to
        // another folder.
        if (name.rfind(kImportStagePrefix, 0) != 0 || it->is_symlink(ec) || !it->is_directory(ec))
            continue;
        const std::string stage = data + name + "/";
        std::string target;
        struct stat st;
        if (platform::AtomicFile::read(stage + kImportStageTarget, target) && !target.empty() &&
            ::lstat((stage + "old").c_str(), &st) == 0) {
            const std::string store = target.substr(0, target.find('/'));
            std::string set;
            // For "Tests/Animals" store is "Tests" and set becomes "Animals". The size test
            // refuses "Tests/", as 6 is not more than 5 + 1, and also a text without a slash,
            // where store is the whole text.
            const bool known = (store == "Tests" || store == "DrillText") && target.size() > store.size() + 1 &&
                               platform::MacRoman::fromUtf8Strict(target.substr(store.size() + 1), set) &&
                               ObjUtils::isValidName(set, 255);
            const std::string place = data + target;
            // When the place is taken, the move was already completed or undone, and only the
            // stage remains to be removed.
            if (known && ::lstat(place.c_str(), &st) != 0) {
                // The new set is preferred; "old" goes back only when "set" is missing.
                const std::string from = ::lstat((stage + "set").c_str(), &st) == 0 ? stage + "set" : stage + "old";
                if (std::rename(from.c_str(), place.c_str()) == 0)
                    ++finished;
            }
        }
        ObjUtils::removeFolderWithPath(stage);
    }
    return finished;
}
