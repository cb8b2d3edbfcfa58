/*
 * Runs the text commands of five games by packing game and operation into one task code. A named
 * command goes through run to AdminMenu::perform, which checks the administrator and calls back
 * into runCommand, where the code is split again. The dialogs belong to AdminMenu and are shared
 * with its set commands, so they are initialized for the game at hand before exec.
 */
#include "admin/commands/GameAdminMenu.h"

#include <QFileInfo>

#include "admin/commands/AdminMenu.h"
#include "admin/panels/AdminPanel.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "games/core/GameTextStore.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

// The "Display"-table key of each game's description in the editor.
const char* const kDescriptionKeys[] = {"Eye-Span Descript", "Eye-Span Comp Descript", "Tachistoscope Descript",
                                        "Flash Card Descript", "Search/Scan Descript"};

// The store gives the name as Mac Roman bytes, which have to be converted before Qt shows them.
QString gameName(int game) { return platform::MacRoman::toQString(GameTextFileUtils::getGameNameByNumber(game)); }

std::string macRoman(const QString& name)
{
    std::string out;
    platform::MacRoman::fromQStringStrict(name, out);
    return out;
}

} // namespace

// Import (2) for game 3 is 1420 + 2 * 4 + 2 = 1430; export for game 5 gives 1439, the last code.
// Operation values have to stay 0 to 3, or codes of neighbouring games would collide.
int GameAdminMenu::codeFor(int game, Operation operation) { return kFirstCode + (game - 1) * 4 + operation; }

GameAdminMenu::GameAdminMenu(AdminMenu& commands) : m_commands(commands) {}

GameAdminMenu::~GameAdminMenu() = default;

// Calling runCommand directly would skip the administrator check.
void GameAdminMenu::run(int game, Operation operation) { m_commands.perform(codeFor(game, operation)); }

void GameAdminMenu::runCommand(int code)
{
    // The reverse of codeFor: 1430 - 1420 = 10, so 10 / 4 + 1 is game 3 and 10 % 4 = 2 is import.
    // perform lets only 1420 to 1439 through, which keeps game within 1 to 5.
    const int game = (code - kFirstCode) / 4 + 1;
    switch ((code - kFirstCode) % 4) {
    case kEditor: gameTextEditor(game); break;
    case kRemove: removeGameTextFileFromGameNumber(game); break;
    case kImport: importGameTextFileFromGameNumber(game); break;
    case kExport: exportGameTextFileFromGameNumber(game); break;
    }
}

void GameAdminMenu::gameTextEditor(int game)
{
    EditGameTextPanel& editor = m_commands.editGameTextPanel();
    // Games count from 1 and the key table from 0. The game is set before initialize.
    editor.setGameNameFromNumberAndGameDescription(
        game, platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(kDescriptionKeys[game - 1])));
    editor.initialize();
    editor.exec();
    editor.hide();
}

void GameAdminMenu::removeGameTextFileFromGameNumber(int game)
{
    // The dialog gets a pointer into this local list, so the list has to outlive exec.
    GameTextFileList texts(game);
    DeleteSetPanel& dialog = m_commands.deleteSetPanel();
    dialog.initializeListAndNameIsSet(&texts.list(), gameName(game), false);
    dialog.exec();
    dialog.hide();
    if (dialog.canceled())
        return;
    const QString name = dialog.setName();
    // A text that is still there afterwards is told, not passed over.
    if (!GameTextFileUtils::deleteGameTextFileForGame(macRoman(name), game))
        adminui::refuse(adminui::format(adminui::errorText("GameTextRemoveErr"), {name}), 2);
}

void GameAdminMenu::exportGameTextFileFromGameNumber(int game)
{
    GameTextFileList texts(game);
    ExportSetPanel& dialog = m_commands.exportSetPanel();
    dialog.initializeListAndNameIsSet(&texts.list(), gameName(game), false);
    dialog.exec();
    dialog.hide();
    if (dialog.canceled() || dialog.fileName().isEmpty())
        return;
    const QString name = dialog.setName();
    // The store shows nothing of its own: what went wrong is said here.
    const GameTextTransfer result = GameTextFileUtils::exportGameTextFileForGameAndExportName(
        macRoman(name), game, dialog.fileName().toUtf8().toStdString());
    // Done returns without a message. Results without a case of their own fall to the general
    // error, so key is set before it is used.
    const char* key = nullptr;
    switch (result) {
    case GameTextTransfer::Done: return;
    case GameTextTransfer::Unreadable: key = "GameTextExportUnreadable"; break;
    case GameTextTransfer::WriteFailed: key = "GameTextExportWriteErr"; break;
    default: key = "GameTextExportErr"; break;
    }
    adminui::refuse(adminui::format(adminui::errorText(key), {name, gameName(game)}), 2);
}

void GameAdminMenu::importGameTextFileFromGameNumber(int game)
{
    const QString file = m_commands.chooseImportFile();
    if (file.isEmpty())
        return;
    // Made only once a file is chosen; the loop checks proposed names against this one list.
    GameTextFileList texts(game);
    ImportSetPanel& dialog = m_commands.importSetPanel();
    dialog.initializeWithNameIsSet(gameName(game), QFileInfo(file).completeBaseName(), false);
    // The dialog refuses what no text can be named; a name in use brings it
    // back as the user left it. The store checks that the file is this game's.
    while (dialog.exec() == QDialog::Accepted && !dialog.canceled()) {
        const QString name = dialog.setName();
        if (texts.list().isDuplicate(name)) {
            adminui::refuse(QStringLiteral("GameTextFile"));
            continue;
        }
        GameTextFileUtils::importGameTextFileForGameNumberAndGameName(file.toUtf8().toStdString(), game,
                                                                      macRoman(name));
        break;
    }
    dialog.hide();
}
