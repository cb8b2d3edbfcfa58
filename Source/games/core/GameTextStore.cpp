/*
 * Keeps each game's texts as files in that game's folder and moves them in and out as export
 * files. A text name passes the validator and is then looked up in a fresh listing of the folder,
 * so reading, export and deletion work on the path the catalog gives, not on one built from the
 * name. Export puts a fixed-size header before the unchanged text; import checks that header, cuts
 * it off and stores the rest. Both parse the text first, so an unreadable one is not passed on.
 * Import shows its errors in alerts, while export only returns a result.
 */
#include "games/core/GameTextStore.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace fs = std::filesystem;

namespace {

void showError(const QString& text) { LeafAlert::messageWithTypeAndSeverity(text, 0, 2); }
void showErrorKey(const char* key) { showError(platform::StringTables::text("Error", key)); }

// The text of a table entry with its "%@" filled.
QString withName(const char* key, const std::string& macRomanName)
{
    QString text = platform::StringTables::text("Error", key);
    return text.replace("%@", platform::MacRoman::toQString(macRomanName));
}

bool usableName(const std::string& name)
{
    return ObjUtils::isValidName(name, GameTextFileUtils::kMaxNameLength);
}

// Both names that start with a vowel are Eye-Span games.
const char* article(int game) { return game == kEyeSpanGame || game == kEyeSpanCompGame ? "an" : "a"; }

} // namespace

// ---------------------------------------------------------------- catalog

bool GameTextFileList::Catalog::fillWithFiles(const FileRef& folder)
{
    // Leaves out names that begin with a dot, and anything that is not a regular file. A link to a
    // regular file counts as one; an entry whose type cannot be read is skipped.
    return fill(folder, [](const fs::directory_entry& entry, std::string& name) {
        std::error_code ec;
        return !name.empty() && name[0] != '.' && entry.is_regular_file(ec);
    });
}

// Lists the folder at once. After setGameNumber() the old list stays until
// generateGameTextFileList() is called again.
GameTextFileList::GameTextFileList(int game) : m_nNumber(game) { generateGameTextFileList(); }

bool GameTextFileList::generateGameTextFileList()
{
    FileRef folder;
    if (GameTextFileUtils::getParentRefForGame(&folder, m_nNumber) != ObjUtils::kNoErr) {
        // Refilled from an empty reference so that the entries of an earlier folder do not linger.
        m_catalog.fillWithFiles(FileRef());
        return false;
    }
    m_catalog.fillWithFiles(folder);
    return m_catalog.count() > 0;
}

int GameTextFileList::findFileName(std::string_view name) const
{
    // Cut at the first zero byte or at 255 bytes, whichever comes first. With no zero byte find()
    // gives npos, and the minimum is then 255.
    name = name.substr(0, std::min(name.find('\0'), GameTextFileUtils::kMaxNameLength));
    for (int i = 0; i < m_catalog.count(); ++i) {
        // Held in a local so that the view taken of it below stays valid.
        const std::string entry = m_catalog.macRomanAtIndex(i);
        if (std::string_view(entry).substr(0, GameTextFileUtils::kMaxNameLength) == name)
            return i;
    }
    return -1;
}

int GameTextFileList::findNSFileName(const QString& name) const
{
    for (int i = 0; i < m_catalog.count(); ++i)
        if (m_catalog.getStringAtIndex(i) == name)
            return i;
    return -1;
}

// ---------------------------------------------------------------- names and files

std::string GameTextFileUtils::getGameNameByNumber(int game)
{
    switch (game) {
    case kEyeSpanGame:
        return "Eye-Span";
    case kEyeSpanCompGame:
        return "Eye-Span Comprehension";
    case kTachistoscopeGame:
        return "Tachistoscope Flash and Recall";
    case kFlashCardGame:
        return "Flash Card";
    case kSearchScanGame:
        return "Search/Scan";
    default:
        return {};
    }
}

std::string GameTextFileUtils::textFolderPath(int game)
{
    // Keeps a number that is not a game from ever becoming part of a path.
    if (!isGameNumber(game))
        return {};
    return ObjUtils::externalPath() + "Library/Game" + std::to_string(game) + "/";
}

int GameTextFileUtils::getParentRefForGame(FileRef* ref, int game)
{
    const std::string folder = textFolderPath(game);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return ObjUtils::kFnfErr;
    // Set only on success, and null is allowed for a caller that only asks whether the folder is
    // there.
    if (ref)
        *ref = FileRef(folder);
    return ObjUtils::kNoErr;
}

int GameTextFileUtils::getFileRefFromGameNameAndGameNumber(FileRef* ref, const std::string& name, int game)
{
    if (!usableName(name))
        return ObjUtils::kBdNamErr;
    // Built anew for each lookup, so files added or removed since the last call are seen.
    GameTextFileList texts(game);
    const int index = texts.list().indexOfEqualString(platform::MacRoman::toQString(name));
    if (index < 0)
        return ObjUtils::kFnfErr;
    // The exact spelling wins over a case variant.
    const int exact = texts.findFileName(name);
    // With "Story" and "story" both on disk, asking for "story" gives that file even if the lookup
    // without case found "Story" first. Callers pass null to ask only whether the name is taken.
    if (ref)
        *ref = texts.list().getFSRefAtIndex(exact >= 0 ? exact : index);
    return ObjUtils::kNoErr;
}

bool GameTextFileUtils::createFileRefFromGameNameAndGameNumber(FileRef* ref, const std::string& name, int game)
{
    if (!usableName(name) || ObjUtils::readOnlyName(name))
        return false;
    FileRef folder;
    // The name was validated above, so a failed lookup here does not come from a refused name. A
    // variant in another case counts as taken.
    if (getParentRefForGame(&folder, game) != ObjUtils::kNoErr ||
        getFileRefFromGameNameAndGameNumber(nullptr, name, game) == ObjUtils::kNoErr)
        return false;
    return ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(
               folder.path + platform::MacRoman::toUtf8(name), "ttxt", "TEXT", ref) == ObjUtils::kNoErr;
}

bool GameTextFileUtils::deleteGameTextFileForGame(const std::string& name, int game)
{
    // Only the built-in test is needed here, since the lookup below refuses invalid names itself.
    // That lookup ignores case, so "story" removes "Story" when no exact match exists.
    if (ObjUtils::readOnlyName(name))
        return false;
    FileRef file;
    if (getFileRefFromGameNameAndGameNumber(&file, name, game) != ObjUtils::kNoErr)
        return false;
    // With an error_code, remove() reports failure instead of throwing. It also returns false when
    // the file has already gone.
    std::error_code ec;
    // One file, never a folder: the catalog lists files only, and a link is
    // removed as the link.
    return fs::remove(file.path, ec) && !ec;
}

// ---------------------------------------------------------------- reading

int GameTextFileUtils::catalogIndexFor(std::string_view textFile, const LeafCat& list)
{
    if (list.count() == 0)
        return -1;
    textFile = textFile.substr(0, std::min(textFile.find('\0'), kMaxNameLength));
    for (int i = 0; i < list.count(); ++i)
        if (std::string_view(list.macRomanAtIndex(i)).substr(0, kMaxNameLength) == textFile)
            return i;
    // No match falls back to the first text, so the index alone does not tell a match at 0 from a
    // miss. loadGameText() returns the name it really read.
    return 0;
}

GameTextFileUtils::Loaded GameTextFileUtils::loadGameText(int game, std::string_view textFile, const LeafCat& list)
{
    // An empty catalog leaves name empty; a failed read leaves name set but opened false.
    Loaded out;
    const int index = catalogIndexFor(textFile, list);
    if (index < 0)
        return out;
    out.name = list.macRomanAtIndex(index);
    std::string bytes;
    if (!platform::AtomicFile::read(list.getFSRefAtIndex(index).path, bytes))
        return out;
    // Says only that the bytes were read. The caller must still look at parse.status before using
    // the units.
    out.opened = true;
    out.parse = parseGameText(game, bytes);
    return out;
}

// ---------------------------------------------------------------- export and import

std::string GameTextFileUtils::exportHeader(int game)
{
    std::string header(kExportHeaderSize, '\0');
    // Kind and version are four-byte numbers with the low byte first. Both fit in one byte, so the
    // zeros already there complete them: game 3 gives 0x34 followed by three zeros.
    header[0] = static_cast<char>(0x31 + game);
    header[4] = static_cast<char>(kExportVersion);
    return header;
}

int GameTextFileUtils::exportKindGame(std::string_view header)
{
    if (header.size() < kExportHeaderSize)
        return 0;
    uint32_t kind = 0;
    // Read from the high byte down: 34 00 00 00 gives 0x34, which is game 3. The cast to unsigned
    // char keeps bytes of 0x80 and above from being sign-extended into the result.
    for (int i = 3; i >= 0; --i)
        kind = (kind << 8) | static_cast<unsigned char>(header[i]);
    // The range is tested before the subtraction, because kind is unsigned and a small value would
    // wrap round.
    return kind >= 0x31 + kFirstGame && kind <= 0x31 + kLastGame ? static_cast<int>(kind - 0x31) : 0;
}

GameTextTransfer GameTextFileUtils::exportGameTextFileForGameAndExportName(const std::string& name, int game,
                                                                           const std::string& exportPath)
{
    // Built-in names are not refused here, unlike in import: a built-in text may be exported.
    if (!isGameNumber(game) || !usableName(name))
        return GameTextTransfer::BadName;
    FileRef file;
    if (getFileRefFromGameNameAndGameNumber(&file, name, game) != ObjUtils::kNoErr)
        return GameTextTransfer::NotFound;
    std::string text;
    if (!platform::AtomicFile::read(file.path, text))
        return GameTextTransfer::ReadFailed;
    if (parseGameText(game, text).status != GameTextStatus::Ok)
        return GameTextTransfer::Unreadable;
    // The bytes written are those read from the file, not rebuilt from the parsed units, so line
    // ends and anything the parser ignores survive.
    if (exportPath.empty() || !platform::AtomicFile::write(exportPath, exportHeader(game) + text))
        return GameTextTransfer::WriteFailed;
    return GameTextTransfer::Done;
}

std::string GameTextFileUtils::notImportFileMessage(int game, int fileGame)
{
    std::string text = "Error - Specified file is not " + std::string(article(game)) + " " + getGameNameByNumber(game) +
                       " import file or is not compatible with this version of software.";
    // The second sentence needs a known game other than the one asked for. Importing a Flash Card
    // export into Eye-Span adds "Game Text file appears to be a Flash Card file."
    if (isGameNumber(fileGame) && fileGame != game)
        text += " Game Text file appears to be " + std::string(article(fileGame)) + " " +
                getGameNameByNumber(fileGame) + " file.";
    return text;
}

GameTextTransfer GameTextFileUtils::importGameTextFileForGameNumberAndGameName(const std::string& importPath,
                                                                               int game, const std::string& name)
{
    if (!isGameNumber(game))
        return GameTextTransfer::BadName;
    std::string bytes;
    if (importPath.empty() || !platform::AtomicFile::read(importPath, bytes)) {
        showErrorKey("ImportFileOpenErr");
        return GameTextTransfer::ReadFailed;
    }
    const int fileGame = exportKindGame(bytes);
    // Covers both refusals: 0 means the header names no game, any other value is another game's
    // export.
    if (fileGame != game) {
        LeafAlert::messageWithTypeAndSeverity(notImportFileMessage(game, fileGame), 0, 2);
        return fileGame ? GameTextTransfer::WrongGame : GameTextTransfer::NotExportFile;
    }
    // exportKindGame() returns 0 for anything shorter than the header and game is not 0 here, so
    // substr() cannot start past the end and throw.
    const std::string_view text = std::string_view(bytes).substr(kExportHeaderSize);
    if (parseGameText(game, text).status != GameTextStatus::Ok) {
        showError(withName("GameTextImportUnreadable", getGameNameByNumber(game)));
        return GameTextTransfer::Unreadable;
    }
    // Checked after the file itself, so a wrong or unreadable file is reported before a bad name.
    if (!usableName(name) || ObjUtils::readOnlyName(name)) {
        showErrorKey("GameTextNameErr");
        return GameTextTransfer::BadName;
    }
    if (getFileRefFromGameNameAndGameNumber(nullptr, name, game) == ObjUtils::kNoErr) {
        showErrorKey("GameTextFile");
        return GameTextTransfer::NameTaken;
    }
    FileRef folder;
    // A missing folder is reported as a failed write. The name is turned into UTF-8 for the disk,
    // and only the text without its header is stored.
    if (getParentRefForGame(&folder, game) != ObjUtils::kNoErr ||
        !platform::AtomicFile::write(folder.path + platform::MacRoman::toUtf8(name), text)) {
        showError(withName("GameTextWriteErr", name));
        return GameTextTransfer::WriteFailed;
    }
    return GameTextTransfer::Done;
}
