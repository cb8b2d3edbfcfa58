/*
 * Turns an administrator's task code into a dialog and then into the store calls that dialog asks
 * for. A code enters through perform, which looks it up, checks the administrator and passes it to
 * the game-text group or to runCommand. The four kinds of content set share the same methods and
 * differ by the SetFamily table they are given. A command initializes its panel, runs it and then
 * reads the answers from the same object. Panels stay in QPointer slots and are used again by
 * later commands, so a run has to initialize its panel before exec.
 */
#include "admin/commands/AdminMenu.h"

#include <QAction>
#include <algorithm>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "admin/panels/AdminOptionPanels.h"
#include "admin/panels/AdminPanel.h"
#include "admin/panels/ClassPanels.h"
#include "admin/panels/CompTestEditorPanels.h"
#include "admin/panels/DrillEditorPanels.h"
#include "admin/panels/DrillTextEditorPanels.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "admin/panels/ResultsPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/panels/UserPanels.h"
#include "admin/sets/SetNameRules.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/exchange/ImportExport.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionSets.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/courses/AdminTaskList.h"

// One kind of content set: the word its dialogs are built from, its catalog,
// the store's operation for each set operation and the message for a name
// that is taken. Names go to the stores as Mac Roman, paths as UTF-8.
struct SetFamily {
    // Read with QString::fromLatin1, so the text has to stay within Latin-1.
    const char* kind;
    // A factory and not a catalog: an operation gets its own object and owns it until it returns.
    std::unique_ptr<LeafCat> (*catalog)();
    // False means that no set was made; createSet then tells the user.
    bool (*create)(const std::string& set);
    bool (*duplicate)(const std::string& from, const std::string& to);
    void (*remove)(const std::string& set);
    bool (*exportSet)(const std::string& set, const std::string& path);
    bool (*importSet)(const std::string& set, const std::string& path);
    // A message key for adminui::refuse, not the text shown.
    const char* nameTaken;
};

namespace {

// The unique_ptr to the concrete catalog converts to one to LeafCat on return, so Catalog has to
// derive from LeafCat and be default-constructible.
template <class Catalog>
std::unique_ptr<LeafCat> makeCatalog()
{
    return std::make_unique<Catalog>();
}

// The entries are positional and have to follow SetFamily's field order. The export and import
// fields have the same type, so the compiler would accept the two swapped. A lambda without
// captures converts to the plain function pointer that remove needs and drops whatever the store
// function returns.
const SetFamily kTestSets = {
    "Comprehension Test",
    makeCatalog<TestSets>,
    TestFiles::createTestSet,
    TestFiles::duplicateTestSetNewSet,
    [](const std::string& set) { TestFiles::removeTestSet(set); },
    TestFiles::exportTestSetWithFileName,
    TestFiles::importTestSetWithFileName,
    "CompTestSetExists",
};

// createSet recognises this family by its address to offer the option dialog after a new set. The
// last string is a lookup key passed on exactly as spelled, so changing a letter asks for a
// different message.
const SetFamily kOptionsSets = {
    "Custom Options",
    makeCatalog<CustomOptionsSets>,
    CustomOptionsFiles::createOptionsSet,
    CustomOptionsFiles::duplicateOptionsSetWithNewSet,
    [](const std::string& set) { CustomOptionsFiles::removeOptionsSet(set); },
    CustomOptionsFiles::exportOptionsSetWithFileName,
    CustomOptionsFiles::importOptionsSetWithFileName,
    "DuplicatOptionSetName",
};

// Drill texts come from DrillFiles, while the drills below come from DrillSessionFiles. They are
// separate families with their own codes, 1460 to 1464 and 1470 to 1474.
const SetFamily kDrillTextSets = {
    "Drill Text",
    makeCatalog<DrillTextSets>,
    DrillFiles::createDrillSet,
    DrillFiles::duplicateDrillSetWithNewSet,
    [](const std::string& set) { DrillFiles::removeDrillSet(set); },
    DrillFiles::exportDrillSetWithFileName,
    DrillFiles::importDrillSetWithFileName,
    "DuplicateDrillTextSet",
};

// Compared by address in two places: runCommand sends its import to importDrillSet, and createSet
// offers the drill editor for a new set. A copy of this struct would get neither.
const SetFamily kDrillSets = {
    "Drill",
    makeCatalog<DrillSessionSets>,
    DrillSessionFiles::createDrillSessionSet,
    DrillSessionFiles::duplicateDrillWithNewSet,
    DrillSessionFiles::removeDrillSessionSet,
    DrillSessionFiles::exportDrillSessionSetWithFileName,
    DrillSessionFiles::importDrillSessionSetWithFileName,
    "DrillSetExists",
};

// The set operations' codes: create, duplicate, remove, import, export, in
// that order from the first code of each family.
struct SetCodes {
    // The create code; the other four follow without a gap. For custom options 1451 is create and
    // 1451 + 4 = 1455 is export.
    int first;
    const SetFamily* family;
};
// Both commandCodes and the range test in runCommand count with this, so it has to agree with the
// cases of the inner switch there and with the Task values.
constexpr int kSetOperations = 5;
// The first range that holds a code wins in runCommand, so the ranges must not overlap each other
// or the single-panel codes. 1450 and 1479 lie just below two of them.
const SetCodes kSetCodes[] = {
    {AdminMenu::kCreateCustomOptionsSet, &kOptionsSets},
    {AdminMenu::kCreateDrillTextSet, &kDrillTextSets},
    {AdminMenu::kCreateDrillSet, &kDrillSets},
    {AdminMenu::kCreateCompTestSet, &kTestSets},
};

// The commands that are one panel: initialize, run, order out.
constexpr int kPanelCodes[] = {
    AdminMenu::kAssignUsersToClasses,       AdminMenu::kRemoveUsers,          AdminMenu::kRemovePassword,
    AdminMenu::kCompTestEditor,             AdminMenu::kViewUserTestResults,  AdminMenu::kClearUserTestResults,
    AdminMenu::kExportUserTestResults,      AdminMenu::kUserLogons,           AdminMenu::kAddUsers,
    AdminMenu::kSetBaseReadingSpeedOptions, AdminMenu::kMiscellaneousOptions, AdminMenu::kDrillTextEditor,
    AdminMenu::kRemoveDrillText,            AdminMenu::kRemoveCustomOption,   AdminMenu::kRemoveCompTest,
};

// A name of a dialog as Mac Roman; the dialogs let no other through.
std::string macRoman(const QString& name)
{
    std::string out;
    platform::MacRoman::fromQStringStrict(name, out);
    return out;
}

// For file paths only. Set names go through macRoman instead; exchanging the two would give
// different bytes for characters outside ASCII.
std::string path(const QString& p) { return p.toUtf8().toStdString(); }

} // namespace

// m_games gets a reference to an object still under construction, which works because its
// constructor only stores it. The window may be null; panel() then takes ownership of what it
// makes.
AdminMenu::AdminMenu(QWidget* mainWindow) : mWindow(mainWindow), m_games(*this) {}

// Deletes the panels held in m_owned. Panels made under a main window are its children and are
// left for it to delete.
AdminMenu::~AdminMenu() = default;

// ---------------------------------------------------------------- the dispatcher

std::vector<int> AdminMenu::commandCodes()
{
    // Gathers 15 single panels, 2 two-step commands, 4 x 5 set operations and 20 game-text codes,
    // 57 in all. A new command needs an entry here as well as a case in runCommand, or perform
    // turns it away as unknown.
    std::vector<int> codes(std::begin(kPanelCodes), std::end(kPanelCodes));
    codes.insert(codes.end(), {kAddCustomOption, kDrillEditor});
    for (const SetCodes& set : kSetCodes)
        for (int op = 0; op < kSetOperations; ++op)
            codes.push_back(set.first + op);
    for (int code = GameAdminMenu::kFirstCode; code <= GameAdminMenu::kLastCode; ++code)
        codes.push_back(code);
    // perform searches this list with binary_search, which needs it sorted. The codes are not
    // appended in order: the game codes from 1420 come after the set codes from 1451.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The result says only that the code belongs to this group. A refused administrator check also
// gives true, so a caller cannot read it as a sign that the command ran.
bool AdminMenu::perform(int code)
{
    // Built on the first call and kept, since the codes are fixed at compile time.
    static const std::vector<int> codes = commandCodes();
    if (!std::binary_search(codes.begin(), codes.end(), code))
        return false; // not a command: nothing said
    // Comes after the lookup, so that a foreign code does not set off the administrator check, and
    // before the dispatch, so that no panel is made for someone it turns down.
    if (!AdminPanel::adminCheckOK())
        return true;
    // Game codes have their own decoder. runCommand has no case for them and would do nothing.
    if (code >= GameAdminMenu::kFirstCode && code <= GameAdminMenu::kLastCode)
        m_games.runCommand(code);
    else
        runCommand(code);
    return true;
}

// exec blocks until the dialog is finished. Hiding does not destroy the panel, so callers can
// still ask it for canceled(), names and paths afterwards.
template <class Panel>
void AdminMenu::runPanel(Panel& panel)
{
    panel.exec();
    panel.hide();
}

bool AdminMenu::runCommand(int code)
{
    // The set ranges are tried first, with the upper end exclusive. Code 1473 falls in 1470 to
    // 1474 and 1473 - 1470 = 3, the import; 1450 is below 1451, matches no range and goes on to
    // the panel switch.
    for (const SetCodes& set : kSetCodes) {
        if (code < set.first || code >= set.first + kSetOperations)
            continue;
        switch (code - set.first) {
        case 0: createSet(*set.family); break;
        case 1: duplicateSet(*set.family); break;
        case 2: removeSet(*set.family); break;
        // Importing drills can replace sets already there, so this family first shows a conflict
        // report. The other families go straight to the name dialog.
        case 3: set.family == &kDrillSets ? importDrillSet() : importSet(*set.family); break;
        case 4: exportSet(*set.family); break;
        }
        return true;
    }
    // Generic because the panels are unrelated types here that share only the calls initialize,
    // exec and hide. Panels that need a set name or give back an answer have their own methods.
    auto simple = [](auto& panel) {
        panel.initialize();
        runPanel(panel);
    };
    // A code in kPanelCodes without a case here would be accepted by perform and then do nothing,
    // as perform does not look at this result.
    switch (code) {
    case kAssignUsersToClasses: simple(addUsersToClassesPanel()); break;
    case kRemoveUsers: simple(removeUserPanel()); break;
    case kRemovePassword: simple(removeUserPasswordPanel()); break;
    case kCompTestEditor: simple(createEditCompTestPanel()); break;
    case kViewUserTestResults: simple(viewUserTestResultsPanel()); break;
    case kClearUserTestResults: simple(clearUserTestResultsPanel()); break;
    case kExportUserTestResults: simple(exportUserTestResultsPanel()); break;
    case kUserLogons: simple(viewLogonsPanel()); break;
    case kAddUsers: simple(addUserPanel()); break;
    case kSetBaseReadingSpeedOptions: simple(baseReadingSpeedOptionsPanel()); break;
    case kMiscellaneousOptions: simple(miscellaneousOptionsPanel()); break;
    case kDrillTextEditor: simple(createEditDrillTextPanel()); break;
    case kRemoveDrillText: simple(removeDrillTextPanel()); break;
    case kRemoveCustomOption: simple(removeCustomOptionsPanel()); break;
    case kRemoveCompTest: simple(removeCompTestPanel()); break;
    case kAddCustomOption: runAddCustomOption(); break;
    case kDrillEditor: runDrillEditor(); break;
    default: return false;
    }
    return true;
}

// ---------------------------------------------------------------- the menu

QMenu* AdminMenu::addMenuTo(QMenuBar* bar)
{
    // Looks up a title in the "Menu" string table; group titles use the key "AdminGroup." followed
    // by the header row's helpKey.
    auto menuText = [](const QString& key) { return platform::StringTables::text(QStringLiteral("Menu"), key); };
    auto* menu = new QMenu(menuText(QStringLiteral("AdminMenu")), bar);
    // Rows go to the latest header's submenu, so their order in the task list decides the
    // grouping. A task ahead of the first header lands directly in the Admin menu.
    QMenu* group = menu;
    const AdminTaskList& tasks = adminTaskList();
    for (int row = 0; row < tasks.count; ++row) {
        const AdminTaskEntry& task = tasks.rows[row];
        if (task.isHeader) {
            group = menu->addMenu(menuText(QStringLiteral("AdminGroup.") + QString::fromLatin1(task.helpKey)));
            continue;
        }
        QAction* item = group->addAction(QString::fromStdString(task.title).trimmed());
        const int code = task.taskCode;
        item->setData(code);
        // The code is captured by value because the loop variable is gone when the item is chosen.
        // With this as context object, Qt drops the connection when the AdminMenu is destroyed.
        connect(item, &QAction::triggered, this, [this, code] { perform(code); });
    }
    // The list is taken before the new menu is inserted, so its last entry is the bar's former
    // last menu. On an empty bar the null position makes insertMenu append.
    const QList<QAction*> menus = bar->actions();
    bar->insertMenu(menus.isEmpty() ? nullptr : menus.back(), menu);
    return menu;
}

// ---------------------------------------------------------------- two-step commands

void AdminMenu::runAddCustomOption()
{
    // Starts from the set name kept in the user's preferences; createSet comes in at the next
    // method with the set just made.
    displayCustomOptionDialog(CurrentPrefs::instance().stringValue("LastCustOptSet"));
}

void AdminMenu::displayCustomOptionDialog(const QString& setName)
{
    AddOrReplaceCustomOptionsPanel& dialog = addOrReplaceCustomOptionsPanel();
    dialog.initialize(setName);
    runPanel(dialog);
    // The panel's own storing replaces an option of that name in place and
    // says why when it cannot store.
    if (dialog.result())
        dialog.storeCurrentOptions();
}

void AdminMenu::runDrillEditor()
{
    SelectDrillSetPanel& choice = selectDrillSetPanel();
    choice.initialize();
    runPanel(choice);
    // Cancelling the choice ends the command before the editor panel is touched.
    if (!choice.cancel())
        openDrillEditor(choice.getDrillSetName());
}

void AdminMenu::openDrillEditor(const QString& setName)
{
    // Shared by the Drill Editor command and by createSet's follow-up question. It does no
    // administrator check of its own, as both paths have passed perform.
    DrillEditorPanel& editor = drillEditorPanel();
    editor.initializeName(setName);
    runPanel(editor);
}

// ---------------------------------------------------------------- set operations

void AdminMenu::createSet(const SetFamily& family)
{
    const QString kind = QString::fromLatin1(family.kind);
    const std::unique_ptr<LeafCat> catalog = family.catalog();
    CreateSetPanel& dialog = createSetPanel();
    dialog.initializeName(kind);
    // Stays empty until a name has passed both checks. Together with stored it separates three
    // endings: cancelled, tried and failed, and made.
    QString created;
    bool stored = false;
    // The dialog comes back as the user left it until the name is free or Cancel.
    while (dialog.exec() == QDialog::Accepted && !dialog.canceled()) {
        const QString name = dialog.setName();
        if (catalog->isDuplicate(name)) {
            adminui::refuse(QString::fromLatin1(family.nameTaken));
            continue;
        }
        // Tested after the duplicate check, so a name that fails both gets the message about the
        // taken name.
        if (ObjUtils::readOnlyName(name)) {
            adminui::refuse(QStringLiteral("SetCreate"));
            continue;
        }
        // Recorded before the store is called, so that a failed creation can be told from a
        // cancelled dialog below.
        created = name;
        stored = family.create(macRoman(name));
        break;
    }
    dialog.hide();
    // The stores make a set without a word, or fail without one: a set that
    // is not there is told, and asks no follow-up question.
    if (!stored) {
        if (!created.isEmpty())
            adminui::refuse(QStringLiteral("SetNotCreated"), 2);
        return;
    }
    // Only these two families have a follow-up; the others end here. The question waits until the
    // set exists, because the dialog it opens works on that set.
    if (&family == &kOptionsSets) {
        if (adminui::askYesNo("Display", "AddCustomOption"))
            displayCustomOptionDialog(created);
    } else if (&family == &kDrillSets) {
        if (adminui::askYesNo("Error", "DrillSetCreated"))
            openDrillEditor(created);
    }
}

void AdminMenu::duplicateSet(const SetFamily& family)
{
    // The panel gets a bare pointer, and the catalog is freed when this method returns. The panel
    // outlives it, so the next run has to initialize it with a new catalog before exec.
    const std::unique_ptr<LeafCat> catalog = family.catalog();
    DuplicateSetPanel& dialog = duplicateSetPanel();
    dialog.initializeListAndName(catalog.get(), QString::fromLatin1(family.kind));
    runPanel(dialog);
    if (!dialog.canceled())
        family.duplicate(macRoman(dialog.fromSetName()), macRoman(dialog.toSetName()));
}

void AdminMenu::removeSet(const SetFamily& family)
{
    const std::unique_ptr<LeafCat> catalog = family.catalog();
    DeleteSetPanel& dialog = deleteSetPanel();
    // The true marks the names as sets; the game-text commands pass false to this same panel.
    dialog.initializeListAndNameIsSet(catalog.get(), QString::fromLatin1(family.kind), true);
    runPanel(dialog);
    if (!dialog.canceled())
        family.remove(macRoman(dialog.setName()));
}

void AdminMenu::exportSet(const SetFamily& family)
{
    const std::unique_ptr<LeafCat> catalog = family.catalog();
    ExportSetPanel& dialog = exportSetPanel();
    dialog.initializeListAndNameIsSet(catalog.get(), QString::fromLatin1(family.kind), true);
    runPanel(dialog);
    // Both a set and a target file are needed. An empty file name ends the command without a call
    // to the store, just as Cancel does.
    if (!dialog.canceled() && !dialog.fileName().isEmpty())
        family.exportSet(macRoman(dialog.setName()), path(dialog.fileName()));
}

QString AdminMenu::chooseImportFile()
{
    adminui::FileRequest request;
    // The folder name is appended with no separator, so externalPath() has to end with one.
    request.folder = QString::fromStdString(ObjUtils::externalPath() + "ImportExport");
    request.suffix = QStringLiteral("exp");
    return adminui::chooseFile(mWindow, request);
}

void AdminMenu::importSet(const SetFamily& family)
{
    const QString file = chooseImportFile();
    if (file.isEmpty())
        return;
    // The whole file name, ".exp" included, is the proposed set name.
    importUnderFreeName(family, QFileInfo(file).fileName(), file);
}

void AdminMenu::importUnderFreeName(const SetFamily& family, const QString& proposedName, const QString& file)
{
    // The file has already been chosen; this step settles only the name it is stored under. A
    // taken name brings the dialog back, and Cancel leaves the store untouched.
    const std::unique_ptr<LeafCat> catalog = family.catalog();
    ImportSetPanel& dialog = importSetPanel();
    dialog.initializeWithNameIsSet(QString::fromLatin1(family.kind), proposedName, true);
    while (dialog.exec() == QDialog::Accepted && !dialog.canceled()) {
        const QString name = dialog.setName();
        if (catalog->isDuplicate(name)) {
            adminui::refuse(QString::fromLatin1(family.nameTaken));
            continue;
        }
        family.importSet(macRoman(name), path(file));
        break;
    }
    dialog.hide();
}

void AdminMenu::importDrillSet()
{
    const QString file = chooseImportFile();
    if (file.isEmpty())
        return;
    // The report holds every set the import would replace, however many:
    // none is left out unseen.
    std::string report;
    bool exists = false;
    // False ends the import, while exists is a separate answer: true from the call with exists
    // false means a readable file with no conflicts, which goes straight to the name dialog.
    if (!ImportExport::checkForExistingSetsReportExists(FileRef(path(file)), report, &exists))
        return; // the file was refused, with a message
    if (exists) {
        DrillSetImportConflictPanel& conflicts = drillSetImportConflictPanel();
        conflicts.initializeBuf(report);
        runPanel(conflicts);
        if (conflicts.canceled())
            return;
    }
    // completeBaseName cuts only the last suffix: "Unit.2.exp" is proposed as "Unit.2". The plain
    // importSet would propose "Unit.2.exp".
    importUnderFreeName(kDrillSets, QFileInfo(file).completeBaseName(), file);
}

// ---------------------------------------------------------------- the panels

template <class Panel>
Panel& AdminMenu::panel(QPointer<Panel>& slot)
{
    // QPointer turns null when its panel is deleted, for instance along with the main window. The
    // slot then counts as empty and the next use makes a new panel instead of following a dead
    // pointer.
    if (!slot) {
        auto* made = new Panel(mWindow.data());
        // Without a parent nothing else would delete the panel. With one, owning it here too would
        // delete it twice.
        if (!mWindow)
            m_owned.emplace_back(made);
        slot = made;
    }
    return *slot;
}

// These accessors tie a slot to its panel type. Use the reference at once and do not store it,
// since the panel can go away with the main window.
AddUserPanel& AdminMenu::addUserPanel() { return panel(mAddUserPanel); }
AddToClassesPanel& AdminMenu::addUsersToClassesPanel() { return panel(mAddUsersToClassesPanel); }
RemoveUserPanel& AdminMenu::removeUserPanel() { return panel(mRemoveUserPanel); }
RemoveUserPasswordPanel& AdminMenu::removeUserPasswordPanel() { return panel(mRemoveUserPasswordPanel); }
ViewLogonsPanel& AdminMenu::viewLogonsPanel() { return panel(mViewLogonsPanel); }
ViewUserTestResultsPanel& AdminMenu::viewUserTestResultsPanel() { return panel(mViewUserTestResultsPanel); }
ClearUserTestResultsPanel& AdminMenu::clearUserTestResultsPanel() { return panel(mClearUserTestResultsPanel); }
ExportUserTestResultsPanel& AdminMenu::exportUserTestResultsPanel() { return panel(mExportUserTestResultsPanel); }
BaseReadingSpeedPanel& AdminMenu::baseReadingSpeedOptionsPanel() { return panel(mBaseReadingSpeedOptionsPanel); }
MiscellaneousOptionsPanel& AdminMenu::miscellaneousOptionsPanel() { return panel(mMiscellaneousOptionsPanel); }
AddOrReplaceCustomOptionsPanel& AdminMenu::addOrReplaceCustomOptionsPanel()
{
    return panel(mAddOrReplaceCustomOptionsPanel);
}
RemoveCustomOptionsPanel& AdminMenu::removeCustomOptionsPanel() { return panel(mRemoveCustomOptionsPanel); }
CreateEditCompTestPanel& AdminMenu::createEditCompTestPanel() { return panel(mCreateEditCompTestPanel); }
RemoveCompTestPanel& AdminMenu::removeCompTestPanel() { return panel(mRemoveCompTestPanel); }
CreateEditDrillTextPanel& AdminMenu::createEditDrillTextPanel() { return panel(mCreateEditDrillTextPanel); }
RemoveDrillTextPanel& AdminMenu::removeDrillTextPanel() { return panel(mRemoveDrillTextPanel); }
SelectDrillSetPanel& AdminMenu::selectDrillSetPanel() { return panel(mSelectDrillSetPanel); }
DrillEditorPanel& AdminMenu::drillEditorPanel() { return panel(mDrillEditorPanel); }
DrillSetImportConflictPanel& AdminMenu::drillSetImportConflictPanel() { return panel(mDrillSetImportConflictPanel); }
CreateSetPanel& AdminMenu::createSetPanel() { return panel(mCreateSetPanel); }
DuplicateSetPanel& AdminMenu::duplicateSetPanel() { return panel(mDuplicateSetPanel); }
DeleteSetPanel& AdminMenu::deleteSetPanel() { return panel(mDeleteSetPanel); }
ImportSetPanel& AdminMenu::importSetPanel() { return panel(mImportSetPanel); }
ExportSetPanel& AdminMenu::exportSetPanel() { return panel(mExportSetPanel); }
EditGameTextPanel& AdminMenu::editGameTextPanel() { return panel(mEditGameTextPanel); }
