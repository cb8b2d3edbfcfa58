#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/FileRef.h"
#include "foundation/base/LeafCat.h"
#include "games/core/GameTextFormat.h"

// The store of game texts: the folder "Library/Game<n>/" of the data folder,
// one per game. Every file in it is one text, named as the text (Mac Roman
// names, UTF-8 on disk). Names beginning with "#" are the built-in texts,
// which are never created, changed or removed here. A name becomes a path only
// after ObjUtils::isValidName; an existing text is found through the folder's
// catalog, without regard to case.

// The catalog of one game's folder: its files, by name without regard to case.
class GameTextFileList {
public:
    // Game 1 to 5 (anything else gives an empty catalog).
    explicit GameTextFileList(int game);

    // Lists the folder again; YES when it holds any text.
    bool generateGameTextFileList();

    const LeafCat& list() const { return m_catalog; }
    int getListCount() const { return m_catalog.count(); }
    QString fileNameAtIndex(int index) const { return m_catalog.getStringAtIndex(index); }
    // Index of the first name equal to name byte for byte (Mac Roman, at most
    // 255 characters compared); -1 when none is.
    int findFileName(std::string_view macRomanName) const;
    int findNSFileName(const QString& name) const;

    void setGameNumber(int game) { m_nNumber = game; }
    int getGameNumber() const { return m_nNumber; }

private:
    class Catalog : public LeafCat {
    public:
        bool fillWithFiles(const FileRef& folder);
    };
    Catalog m_catalog;
    int m_nNumber;
};

// What an export or an import came to.
enum class GameTextTransfer {
    Done,
    BadName,     // the name cannot be a text of the store, or is built in (import)
    NotFound,    // no text of that name (export)
    NameTaken,   // a text of that name exists in some case (import)
    Unreadable,  // the text does not read back as the game's text
    ReadFailed,  // the source could not be read
    NotExportFile, // shorter than the header, or of no game's kind
    WrongGame,   // the export file of another game
    WriteFailed,
};

class GameTextFileUtils {
public:
    static constexpr size_t kMaxNameLength = 255;
    static constexpr size_t kExportHeaderSize = 208;
    static constexpr int32_t kExportVersion = 3;

    // "Eye-Span", "Eye-Span Comprehension", "Tachistoscope Flash and Recall",
    // "Flash Card", "Search/Scan"; "" for another number.
    static std::string getGameNameByNumber(int game);
    // The folder of the game's texts (UTF-8, ending in "/"); "" for another number.
    static std::string textFolderPath(int game);
    // 0 with the folder's reference, -43 when it is missing.
    static int getParentRefForGame(FileRef* ref, int game);
    // 0 with the reference of the existing text (its own spelling on disk);
    // -37 for a name the validator refuses, -43 when there is none.
    static int getFileRefFromGameNameAndGameNumber(FileRef* ref, const std::string& macRomanName, int game);
    // Creates the text empty; YES when it was created. NO for a refused or
    // built-in name, a name taken in any case, or a missing folder.
    static bool createFileRefFromGameNameAndGameNumber(FileRef* ref, const std::string& macRomanName, int game);
    // Removes that one file. YES when it was there and is gone; NO for a
    // refused, empty or built-in name, a missing text, or a failed removal.
    static bool deleteGameTextFileForGame(const std::string& macRomanName, int game);

    // The header of an export file of the game: the kind (0x31 + game), the
    // version, 200 zero bytes.
    static std::string exportHeader(int game);
    // The game whose export kind the header names (1 to 5), 0 for none; the
    // version is not looked at. Needs kExportHeaderSize bytes.
    static int exportKindGame(std::string_view header);

    // Writes the header and the text unchanged to exportPath (UTF-8), atomically.
    // A text that does not read back as the game's text is not exported.
    // Shows nothing: the caller reports what the result says.
    static GameTextTransfer exportGameTextFileForGameAndExportName(const std::string& macRomanName, int game,
                                                                   const std::string& exportPath);
    // Stores the text of the export file at importPath under the new name.
    // Nothing is written unless the file is an export file of this game whose
    // text reads back, and the name is free; every refusal is shown
    // ("Error" table, type 0, severity 2).
    static GameTextTransfer importGameTextFileForGameNumberAndGameName(const std::string& importPath, int game,
                                                                       const std::string& macRomanName);
    // The refusal of an import file that is not of the game: the Part's
    // sentence with the article and name of the game imported into, and, when
    // the file is another game's export, the sentence naming that game.
    static std::string notImportFileMessage(int game, int fileGame);

    // Reads the game's text named by textFile (the first of the catalog when
    // no name matches) and parses it. open is NO when the catalog is empty or
    // the file could not be read.
    struct Loaded {
        bool opened = false;
        std::string name; // the text read, Mac Roman
        GameTextParse parse;
    };
    static Loaded loadGameText(int game, std::string_view textFile, const LeafCat& list);
    // The catalog entry named textFile byte for byte, else 0; -1 when empty.
    static int catalogIndexFor(std::string_view textFile, const LeafCat& list);
};
