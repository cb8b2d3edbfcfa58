#pragma once

class AdminMenu;

// The game-text commands of the five games: the game-text editor, and the
// removal, import and export of one text, through the set name dialogs in
// their game-text form. Task codes 1420 to 1439, four per game in the order
// editor, remove, import, export (game 1 Eye-Span, 2 Eye-Span Comprehension,
// 3 Tachistoscope, 4 Flash Card, 5 Search/Scan).
//
// They run only through the administrator's dispatcher (AdminMenu::perform),
// which checks the administrator first; the named commands go there too.
class GameAdminMenu {
public:
    static constexpr int kFirstCode = 1420;
    static constexpr int kLastCode = 1439;
    enum Operation { kEditor = 0, kRemove = 1, kImport = 2, kExport = 3 };
    // The task code of a game's operation (game 1 to 5).
    static int codeFor(int game, Operation operation);

    explicit GameAdminMenu(AdminMenu& commands);
    ~GameAdminMenu();
    GameAdminMenu(const GameAdminMenu&) = delete;
    GameAdminMenu& operator=(const GameAdminMenu&) = delete;

    void eyeSpanTextEditor() { run(1, kEditor); }
    void eyeSpanRemoveText() { run(1, kRemove); }
    void eyeSpanImportText() { run(1, kImport); }
    void eyeSpanExportText() { run(1, kExport); }
    void eyeSpanComprehensionTextEditor() { run(2, kEditor); }
    void eyeSpanComprehensionRemoveText() { run(2, kRemove); }
    void eyeSpanComprehensionImportText() { run(2, kImport); }
    void eyeSpanComprehensionExportText() { run(2, kExport); }
    void tachistoscopeTextEditor() { run(3, kEditor); }
    void tachistoscopeRemoveText() { run(3, kRemove); }
    void tachistoscopeImportText() { run(3, kImport); }
    void tachistoscopeExportText() { run(3, kExport); }
    void flashCardTextEditor() { run(4, kEditor); }
    void flashCardRemoveText() { run(4, kRemove); }
    void flashCardImportText() { run(4, kImport); }
    void flashCardExportText() { run(4, kExport); }
    void searchScanTextEditor() { run(5, kEditor); }
    void searchScanRemoveText() { run(5, kRemove); }
    void searchScanImportText() { run(5, kImport); }
    void searchScanExportText() { run(5, kExport); }

private:
    friend class AdminMenu;
    void run(int game, Operation operation);
    // The command of a code of this group, for the dispatcher after its check.
    void runCommand(int code);

    void gameTextEditor(int game);
    void removeGameTextFileFromGameNumber(int game);
    void importGameTextFileFromGameNumber(int game);
    void exportGameTextFileFromGameNumber(int game);

    AdminMenu& m_commands;
};
