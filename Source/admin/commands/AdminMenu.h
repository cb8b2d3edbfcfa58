#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "admin/commands/GameAdminMenu.h"
#include "reader/app/LeafControl.h"

class AddOrReplaceCustomOptionsPanel;
class AddToClassesPanel;
class AddUserPanel;
class BaseReadingSpeedPanel;
class ClearUserTestResultsPanel;
class CreateEditCompTestPanel;
class CreateEditDrillTextPanel;
class CreateSetPanel;
class DeleteSetPanel;
class DrillEditorPanel;
class DrillSetImportConflictPanel;
class DuplicateSetPanel;
class EditGameTextPanel;
class ExportSetPanel;
class ExportUserTestResultsPanel;
class ImportSetPanel;
class MiscellaneousOptionsPanel;
class QMenu;
class QMenuBar;
class RemoveCompTestPanel;
class RemoveCustomOptionsPanel;
class RemoveDrillTextPanel;
class RemoveUserPanel;
class RemoveUserPasswordPanel;
class SelectDrillSetPanel;
class ViewLogonsPanel;
class ViewUserTestResultsPanel;
struct SetFamily;

// The administrator's commands: users, classes, logons, results, the
// administrator options, the editors, custom options, the set operations of
// the four kinds of content set and (through GameAdminMenu) the game texts.
//
// One dispatcher, perform, runs every command, whether a task code of the
// wizard's Admin tab ("PerformAdminTaskNotification") or an item of the
// Admin menu: it checks the administrator first, and anyone else gets
// "AdminOnly" before any panel is touched. The named commands below go
// through it too. A code that is no command is ignored without a word.
//
// The panels are made on first use as children of the main window and kept.
class AdminMenu : public QObject, public LeafCommandGroup {
    Q_OBJECT
public:
    enum Task {
        kAssignUsersToClasses = 1019,
        kRemoveUsers = 1020,
        kRemovePassword = 1021,
        kCompTestEditor = 1022,
        kViewUserTestResults = 1023,
        kClearUserTestResults = 1025,
        kExportUserTestResults = 1027,
        kUserLogons = 1028,
        kAddCustomOption = 1031,
        kAddUsers = 1032,
        kSetBaseReadingSpeedOptions = 1033,
        kMiscellaneousOptions = 1034,
        kDrillTextEditor = 1351,
        kRemoveDrillText = 1352,
        kDrillEditor = 1353,
        kRemoveCustomOption = 1450,
        kCreateCustomOptionsSet = 1451,
        kDuplicateCustomOptionsSet = 1452,
        kRemoveCustomOptionsSet = 1453,
        kImportCustomOptionsSet = 1454,
        kExportCustomOptionsSet = 1455,
        kCreateDrillTextSet = 1460,
        kDuplicateDrillTextSet = 1461,
        kRemoveDrillTextSet = 1462,
        kImportDrillTextSet = 1463,
        kExportDrillTextSet = 1464,
        kCreateDrillSet = 1470,
        kDuplicateDrillSet = 1471,
        kRemoveDrillSet = 1472,
        kImportDrillSet = 1473,
        kExportDrillSet = 1474,
        kRemoveCompTest = 1479,
        kCreateCompTestSet = 1480,
        kDuplicateCompTestSet = 1481,
        kRemoveCompTestSet = 1482,
        kImportCompTestSet = 1483,
        kExportCompTestSet = 1484,
    };

    // mainWindow: the panels' parent and the open dialogs' window (nullptr:
    // the panels are owned here).
    explicit AdminMenu(QWidget* mainWindow);
    ~AdminMenu() override;

    // The dispatcher. YES when the code is a command (run, or refused to
    // anyone but the administrator); NO for any other code.
    bool perform(int code);
    bool performAdminTask(int code) override { return perform(code); }
    // Codes the dispatcher runs, in ascending order.
    static std::vector<int> commandCodes();

    // The "Admin" menu: a submenu per group of the wizard's task list, an
    // item per task, each running its code through perform. Put before the
    // bar's last menu (Help); returns it.
    QMenu* addMenuTo(QMenuBar* bar);

    // The commands by name, for callers that hold no code; each goes through perform.
    void assignUsersToClasses() { perform(kAssignUsersToClasses); }
    void removeUsers() { perform(kRemoveUsers); }
    void removePassword() { perform(kRemovePassword); }
    void compTestEditor() { perform(kCompTestEditor); }
    void viewUserTestResults() { perform(kViewUserTestResults); }
    void clearUserTestResults() { perform(kClearUserTestResults); }
    void exportUserTestResults() { perform(kExportUserTestResults); }
    void userLogons() { perform(kUserLogons); }
    void AddCustomOption() { perform(kAddCustomOption); }
    void addUsers() { perform(kAddUsers); }
    void setBaseReadingSpeedOptions() { perform(kSetBaseReadingSpeedOptions); }
    void miscellaneousOptions() { perform(kMiscellaneousOptions); }
    void drillTextEditor() { perform(kDrillTextEditor); }
    void removeDrillText() { perform(kRemoveDrillText); }
    void drillEditor() { perform(kDrillEditor); }
    void removeCustomOption() { perform(kRemoveCustomOption); }
    void removeCompTest() { perform(kRemoveCompTest); }

    GameAdminMenu& gameTexts() { return m_games; }

    // The panels (made here on first use).
    AddUserPanel& addUserPanel();
    AddToClassesPanel& addUsersToClassesPanel();
    RemoveUserPanel& removeUserPanel();
    RemoveUserPasswordPanel& removeUserPasswordPanel();
    ViewLogonsPanel& viewLogonsPanel();
    ViewUserTestResultsPanel& viewUserTestResultsPanel();
    ClearUserTestResultsPanel& clearUserTestResultsPanel();
    ExportUserTestResultsPanel& exportUserTestResultsPanel();
    BaseReadingSpeedPanel& baseReadingSpeedOptionsPanel();
    MiscellaneousOptionsPanel& miscellaneousOptionsPanel();
    AddOrReplaceCustomOptionsPanel& addOrReplaceCustomOptionsPanel();
    RemoveCustomOptionsPanel& removeCustomOptionsPanel();
    CreateEditCompTestPanel& createEditCompTestPanel();
    RemoveCompTestPanel& removeCompTestPanel();
    CreateEditDrillTextPanel& createEditDrillTextPanel();
    RemoveDrillTextPanel& removeDrillTextPanel();
    SelectDrillSetPanel& selectDrillSetPanel();
    DrillEditorPanel& drillEditorPanel();
    DrillSetImportConflictPanel& drillSetImportConflictPanel();
    CreateSetPanel& createSetPanel();
    DuplicateSetPanel& duplicateSetPanel();
    DeleteSetPanel& deleteSetPanel();
    ImportSetPanel& importSetPanel();
    ExportSetPanel& exportSetPanel();
    EditGameTextPanel& editGameTextPanel();

private:
    friend class GameAdminMenu;
    template <class Panel>
    Panel& panel(QPointer<Panel>& slot);
    template <class Panel>
    static void runPanel(Panel& panel);

    // The commands themselves, reached only through perform.
    bool runCommand(int code);
    void displayCustomOptionDialog(const QString& setName);
    void openDrillEditor(const QString& setName);
    void runDrillEditor();
    void runAddCustomOption();
    void createSet(const SetFamily& family);
    void duplicateSet(const SetFamily& family);
    void removeSet(const SetFamily& family);
    void exportSet(const SetFamily& family);
    void importSet(const SetFamily& family);
    void importDrillSet();
    // The import's name dialog until a free name or Cancel.
    void importUnderFreeName(const SetFamily& family, const QString& proposedName, const QString& path);
    // The open dialog of the imports, in the data folder's "ImportExport";
    // the chosen export file, or empty.
    QString chooseImportFile();

    QPointer<QWidget> mWindow;
    GameAdminMenu m_games;
    QPointer<AddUserPanel> mAddUserPanel;
    QPointer<AddToClassesPanel> mAddUsersToClassesPanel;
    QPointer<RemoveUserPanel> mRemoveUserPanel;
    QPointer<RemoveUserPasswordPanel> mRemoveUserPasswordPanel;
    QPointer<ViewLogonsPanel> mViewLogonsPanel;
    QPointer<ViewUserTestResultsPanel> mViewUserTestResultsPanel;
    QPointer<ClearUserTestResultsPanel> mClearUserTestResultsPanel;
    QPointer<ExportUserTestResultsPanel> mExportUserTestResultsPanel;
    QPointer<BaseReadingSpeedPanel> mBaseReadingSpeedOptionsPanel;
    QPointer<MiscellaneousOptionsPanel> mMiscellaneousOptionsPanel;
    QPointer<AddOrReplaceCustomOptionsPanel> mAddOrReplaceCustomOptionsPanel;
    QPointer<RemoveCustomOptionsPanel> mRemoveCustomOptionsPanel;
    QPointer<CreateEditCompTestPanel> mCreateEditCompTestPanel;
    QPointer<RemoveCompTestPanel> mRemoveCompTestPanel;
    QPointer<CreateEditDrillTextPanel> mCreateEditDrillTextPanel;
    QPointer<RemoveDrillTextPanel> mRemoveDrillTextPanel;
    QPointer<SelectDrillSetPanel> mSelectDrillSetPanel;
    QPointer<DrillEditorPanel> mDrillEditorPanel;
    QPointer<DrillSetImportConflictPanel> mDrillSetImportConflictPanel;
    QPointer<CreateSetPanel> mCreateSetPanel;
    QPointer<DuplicateSetPanel> mDuplicateSetPanel;
    QPointer<DeleteSetPanel> mDeleteSetPanel;
    QPointer<ImportSetPanel> mImportSetPanel;
    QPointer<ExportSetPanel> mExportSetPanel;
    QPointer<EditGameTextPanel> mEditGameTextPanel;
    std::vector<std::unique_ptr<QWidget>> m_owned; // only without a main window
};
