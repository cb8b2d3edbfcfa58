// The administrator's commands through their one dispatcher: every task of
// the Admin tab opens its command for "Admin" and for nobody else, the menu
// goes the same way, and the set and game-text operations refuse taken and
// unusable names and files of the wrong kind.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <map>
#include <set>

#include "../foundation/ImportExportFixture.h"
#include "../training/ModalDriver.h"
#include "AdminFixture.h"
#include "admin/commands/AdminMenu.h"
#include "admin/panels/AdminOptionPanels.h"
#include "admin/panels/DrillEditorPanels.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionSets.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestSets.h"
#include "games/core/GameTextStore.h"
#include "training/courses/AdminTaskList.h"

namespace {

namespace fs = std::filesystem;

// Drives one AdminMenu over a data folder refilled from the source tree for each test. A test
// either lets runClosingEverything dismiss whatever a command opens and then checks the record, or
// it plays the user: a ModalDriver works the dialogs, chooseFile answers the file chooser and
// answer() answers the alerts. Alert texts pile up until shownTexts takes them, so an exact check
// of them holds only if the earlier ones were taken first.
class AdminCommandsTest : public AdminTest {
protected:
    // AdminTest::SetUp makes these users' folders before the test body runs, so logOn("Ann") works
    // at any point in a test.
    std::vector<std::string> users() const override { return {"Ann"}; }
    void SetUp() override
    {
        // The base step must come first: it logs "Admin" on, and the copying and the dispatcher
        // below build on its data folder.
        AdminTest::SetUp();
        for (const char* folder : {"CustomOptions3", "Drills", "DrillText", "Library", "ImportExport"}) {
            // fs::copy with only the recursive option fails on a file that already exists, so the
            // old folder goes first. Removing a folder that is not there is no error.
            fs::remove_all(data() + folder);
            fs::copy(testsupport::sourceDir() + "/data/" + folder, data() + folder, fs::copy_options::recursive);
        }
        fs::create_directories(data() + "Tests");
        commands = std::make_unique<AdminMenu>(nullptr);
    }
    void TearDown() override
    {
        // The dispatcher is destroyed while the settings and the data folder it worked on still
        // stand; the base class then resets them.
        commands.reset();
        AdminTest::TearDown();
    }

    // What a command opened: the modal panels in turn (each closed as Escape
    // closes it) and the files asked for (each chooser cancelled).
    struct Opened {
        std::vector<std::string> panels;
        std::vector<adminui::FileRequest> choosers;
    };
    // A modal panel holds command() inside its own event loop, so the closing has to come from a
    // timer that fires in that loop. When one panel closes and the command opens another, a later
    // tick finds that one, and the record keeps them in order.
    Opened runClosingEverything(const std::function<void()>& command)
    {
        Opened opened;
        // The empty answer stands for a cancelled chooser. The script keeps a reference to the
        // local record, so it must not outlive this call.
        adminui::setFileScript([&opened](const adminui::FileRequest& r) {
            opened.choosers.push_back(r);
            return QString();
        });
        // A QPointer turns null when its panel is destroyed, so a new panel that happens to get
        // the same address is not taken for one that refused to close.
        QPointer<QDialog> last;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Ticks also arrive while nothing modal is up or a panel is not yet shown; they are
            // skipped.
            if (!panel || !panel->isVisible())
                return;
            if (panel == last) { // Escape did not close it: a fault, but no hang
                ADD_FAILURE() << panel->metaObject()->className() << " stays open";
                // done() is called directly, so a panel whose reject() does not close it still
                // ends and the test goes on to report.
                panel->done(QDialog::Rejected);
                return;
            }
            // Only the latest panel is remembered. A command that showed the same panel object
            // twice in a row would therefore be reported as leaving it open.
            last = panel;
            // This is the run-time class name from the meta-object, which has to match the names
            // spelled out in kOpens and opensFirst.
            opened.panels.push_back(panel->metaObject()->className());
            panel->reject();
        });
        poll.start();
        command();
        poll.stop();
        // Clears the script before the record it refers to goes out of scope. This also drops any
        // file set earlier by chooseFile.
        adminui::setFileScript({});
        return opened;
    }

    // The chooser answers with this file (under the data folder).
    void chooseFile(const std::string& relative)
    {
        const QString path = QString::fromStdString(data() + relative);
        // The answer is the same whatever the request says, for opening and for saving, and it
        // stays in force until another script replaces it or TearDown clears it.
        adminui::setFileScript([path](const adminui::FileRequest&) { return path; });
    }

    // Copies the names out, so the result outlives a catalog made only for the call, as in
    // names(*family.catalog()).
    static std::vector<std::string> names(const LeafCat& catalog)
    {
        std::vector<std::string> out;
        for (int i = 0; i < catalog.count(); ++i)
            out.push_back(catalog.getStringAtIndex(i).toStdString());
        return out;
    }
    // Header rows carry no command and are left out. The order of the list is kept, because the
    // menu test matches item i with code i.
    static std::vector<int> taskCodes()
    {
        std::vector<int> codes;
        const AdminTaskList& tasks = adminTaskList();
        for (int row = 0; row < tasks.count; ++row)
            if (!tasks.rows[row].isHeader)
                codes.push_back(tasks.rows[row].taskCode);
        return codes;
    }

    std::unique_ptr<AdminMenu> commands;
};

// What each task opens first; an import first asks for its export file.
constexpr const char* kChooser = "the open chooser";
// Holds the 17 tasks with a panel of their own; the regular blocks of codes are worked out in
// opensFirst. 1450 and 1479 belong here because they lie just outside those blocks.
const std::map<int, const char*> kOpens = {
    {1033, "BaseReadingSpeedPanel"},   {1034, "MiscellaneousOptionsPanel"},
    {1032, "AddUserPanel"},            {1019, "AddToClassesPanel"},
    {1020, "RemoveUserPanel"},         {1021, "RemoveUserPasswordPanel"},
    {1028, "ViewLogonsPanel"},         {1023, "ViewUserTestResultsPanel"},
    {1025, "ClearUserTestResultsPanel"}, {1027, "ExportUserTestResultsPanel"},
    {1022, "CreateEditCompTestPanel"}, {1479, "RemoveCompTestPanel"},
    {1031, "AddOrReplaceCustomOptionsPanel"}, {1450, "RemoveCustomOptionsPanel"},
    {1351, "CreateEditDrillTextPanel"}, {1352, "RemoveDrillTextPanel"},
    {1353, "SelectDrillSetPanel"},
};

// Gives the class name of the first panel for a task code, kChooser itself for an import, or null
// for a code with no expectation.
const char* opensFirst(int code)
{
    if (auto it = kOpens.find(code); it != kOpens.end())
        return it->second;
    if (code >= 1420 && code <= 1439) {
        // Twenty codes in groups of four, one group for each game: 1426 is 6 past the start, 6 % 4
        // = 2, so it is an import and opens the chooser.
        const char* game[] = {"EditGameTextPanel", "DeleteSetPanel", kChooser, "ExportSetPanel"};
        return game[(code - 1420) % 4];
    }
    // Four blocks of five codes in one fixed order. 1463 lies 3 past 1460 and so is an import;
    // 1465 is past the end of its block and matches none.
    for (int first : {1451, 1460, 1470, 1480})
        if (code >= first && code < first + 5) {
            const char* set[] = {"CreateSetPanel", "DuplicateSetPanel", "DeleteSetPanel", kChooser, "ExportSetPanel"};
            return set[code - first];
        }
    return nullptr;
}

// Goes through the whole task list twice, first as "Admin" and then as "Ann". A task added to the
// list needs an entry in kOpens or a place in the blocks of opensFirst, and the total below has to
// change with it.
TEST_F(AdminCommandsTest, EveryTaskRunsItsCommandForTheAdministratorAndIsRefusedToOthers)
{
    const std::vector<int> codes = taskCodes();
    // 17 codes from kOpens, 5 games with 4 tasks each, and 4 families with 5 tasks each: 17 + 20 +
    // 20 = 57.
    ASSERT_EQ(codes.size(), 57u);
    std::vector<int> sorted = codes;
    // The task list is in display order while commandCodes is compared in ascending order, so a
    // sorted copy is used and codes keeps its own order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(AdminMenu::commandCodes(), sorted) << "the dispatcher runs the task list's codes, no more";

    for (int code : codes) {
        SCOPED_TRACE(code);
        const char* expected = opensFirst(code);
        // Stops here for a code without an expectation, since building a std::string from a null
        // pointer below would be undefined.
        ASSERT_NE(expected, nullptr);
        const Opened opened = runClosingEverything([&] { EXPECT_TRUE(commands->perform(code)); });
        // Compares the pointers, not the text; this works because opensFirst returns kChooser
        // itself.
        if (expected == kChooser) {
            EXPECT_TRUE(opened.panels.empty());
            ASSERT_EQ(opened.choosers.size(), 1u);
            EXPECT_FALSE(opened.choosers[0].save);
            EXPECT_EQ(opened.choosers[0].suffix, "exp");
            EXPECT_EQ(opened.choosers[0].folder.toStdString(), data() + "ImportExport");
        } else {
            // Closed at once, each opens its one panel and nothing after it.
            EXPECT_EQ(opened.panels, std::vector<std::string>{expected});
            EXPECT_TRUE(opened.choosers.empty());
        }
        // Also empties the list of alerts, so a stray message is charged to the code that caused
        // it.
        EXPECT_TRUE(shownTexts().empty());
    }

    // Anyone else is told, and no panel or chooser opens.
    logOn("Ann");
    for (int code : codes) {
        SCOPED_TRACE(code);
        // perform answers true for a refused command too: the result says that the code is known,
        // not that the command ran. Unknown codes give false, as the next test checks.
        const Opened opened = runClosingEverything([&] { EXPECT_TRUE(commands->perform(code)); });
        EXPECT_TRUE(opened.panels.empty());
        EXPECT_TRUE(opened.choosers.empty());
        EXPECT_EQ(shownTexts(), std::vector<QString>{error("AdminOnly")});
    }
}

TEST_F(AdminCommandsTest, OtherCodesAreIgnoredAndTheNamedCommandsGoThroughTheCheck)
{
    // Several of these sit right beside valid codes: 1440 follows the game texts' 1439, 1456 and
    // 1475 follow blocks that end at 1455 and 1474, and 1350 comes just before 1351.
    for (int code : {0, 1024, 1026, 1029, 1035, 1350, 1440, 1456, 1475, 1500, 100, -1}) {
        const Opened opened = runClosingEverything([&] { EXPECT_FALSE(commands->perform(code)) << code; });
        EXPECT_TRUE(opened.panels.empty() && opened.choosers.empty()) << code;
    }
    // An unknown code is passed over silently, even for the administrator; the refusal text is
    // kept for known commands.
    EXPECT_TRUE(shownTexts().empty());

    logOn("Ann");
    // These are called directly and not through perform, so they show that the check for the
    // administrator cannot be passed by using a method instead of a code.
    const std::vector<std::function<void()>> named = {
        [&] { commands->addUsers(); },
        [&] { commands->drillEditor(); },
        [&] { commands->AddCustomOption(); },
        [&] { commands->gameTexts().flashCardTextEditor(); },
        [&] { commands->gameTexts().searchScanImportText(); },
        [&] { commands->gameTexts().eyeSpanRemoveText(); },
    };
    for (const auto& command : named) {
        const Opened opened = runClosingEverything(command);
        EXPECT_TRUE(opened.panels.empty() && opened.choosers.empty());
        EXPECT_EQ(shownTexts(), std::vector<QString>{error("AdminOnly")});
    }
}

TEST_F(AdminCommandsTest, TheAdminMenuHoldsEveryTaskAndGoesThroughTheDispatcher)
{
    QMenuBar bar;
    // "Help" is put in first so that the test can see the new menu being placed before it: "Help"
    // must still be last afterwards.
    bar.addMenu("&Help");
    QMenu* menu = commands->addMenuTo(&bar);
    EXPECT_EQ(bar.actions().back()->text(), "&Help");
    std::vector<QAction*> items;
    for (QAction* group : menu->actions()) {
        // Each entry of the menu must be a group with a submenu, which the inner loop goes on to
        // use.
        ASSERT_NE(group->menu(), nullptr);
        EXPECT_FALSE(group->text().startsWith(u' '));
        for (QAction* item : group->menu()->actions())
            items.push_back(item);
    }
    // The loops below step through items, codes and titles with one index, so the counts have to
    // agree first.
    ASSERT_EQ(items.size(), taskCodes().size());
    std::vector<QString> titles;
    for (int row = 0; row < adminTaskList().count; ++row)
        if (!adminTaskList().rows[row].isHeader)
            titles.push_back(QString::fromStdString(adminTaskList().rows[row].title).trimmed());
    for (size_t i = 0; i < items.size(); ++i) {
        // The item carries its task code as data, and its place must be that of the task in the
        // list, not counting headers.
        EXPECT_EQ(items[i]->data().toInt(), taskCodes()[i]);
        EXPECT_EQ(items[i]->text(), titles[i]);
    }

    const Opened admin = runClosingEverything([&] { items[2]->trigger(); }); // Add Users
    EXPECT_EQ(admin.panels, std::vector<std::string>{"AddUserPanel"});
    logOn("Ann");
    for (QAction* item : items) {
        const Opened opened = runClosingEverything([&] { item->trigger(); });
        EXPECT_TRUE(opened.panels.empty() && opened.choosers.empty()) << item->text().toStdString();
    }
    // One refusal for each item. The texts were not taken since the start of the test, so this
    // also shows that the run as "Admin" raised no alert.
    EXPECT_EQ(shownTexts().size(), items.size());
}

// The families' catalogs and stores, to look at what a command did.
struct Family {
    // The code of the family's create command. The others follow at fixed distances: +1
    // duplicates, +2 removes, +3 imports and +4 exports.
    int create;
    // The key of the error text this family shows when a name is already in use.
    const char* taken;
    // Makes a new catalog at each call, so a test looks at the sets after a command and not
    // through an object it held from before.
    std::function<std::unique_ptr<LeafCat>()> catalog;
    // Makes a set straight in the store, without a dialog, and answers whether that worked.
    std::function<bool(const std::string&)> make;
};
const std::vector<Family> kFamilies = {
    {1480, "CompTestSetExists", [] { return std::make_unique<TestSets>(); }, TestFiles::createTestSet},
    {1451, "DuplicatOptionSetName", [] { return std::make_unique<CustomOptionsSets>(); },
     CustomOptionsFiles::createOptionsSet},
    {1460, "DuplicateDrillTextSet", [] { return std::make_unique<DrillTextSets>(); }, DrillFiles::createDrillSet},
    {1470, "DrillSetExists", [] { return std::make_unique<DrillSessionSets>(); },
     DrillSessionFiles::createDrillSessionSet},
};

TEST_F(AdminCommandsTest, CreateAndImportRefuseATakenNameInAnyCaseAndKeepTheTypedName)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.taken);
        ASSERT_TRUE(family.make("Alpha"));
        // Taken after "Alpha" is made, so it holds that name along with the sets copied from the
        // source data.
        const std::vector<std::string> before = names(*family.catalog());

        // Create: "alpha" is taken; "Beta" is made. Then the family's question,
        // answered Yes: the custom option dialog or the drill editor opens on
        // the new set once the name dialog is gone.
        ModalDriver create;
        create.when<CreateSetPanel>(
            [](CreateSetPanel& p) {
                p.mSetNameEdit->setText("alpha");
                p.OKButton();
            },
            "create alpha");
        // The refused name brings the dialog round for a second step, with the text as it was
        // typed and not as the existing set spells it.
        create.when<CreateSetPanel>(
            [this, &family](CreateSetPanel& p) {
                EXPECT_EQ(p.mSetNameEdit->text(), "alpha");
                EXPECT_EQ(alerts.lastText(), error(family.taken));
                p.mSetNameEdit->setText("Beta");
                p.OKButton();
            },
            "create Beta");
        // Only the option sets and the drill sets lead on to another dialog. For the other two
        // families the script ends with the name.
        if (family.create == 1451)
            create.when<AddOrReplaceCustomOptionsPanel>(
                [this](AddOrReplaceCustomOptionsPanel& p) {
                    EXPECT_FALSE(commands->createSetPanel().isVisible());
                    EXPECT_EQ(p.optionsSetName(), "Beta");
                    p.CancelButton();
                },
                "the option dialog on Beta");
        if (family.create == 1470)
            create.when<DrillEditorPanel>(
                [this](DrillEditorPanel& p) {
                    EXPECT_FALSE(commands->createSetPanel().isVisible());
                    EXPECT_TRUE(p.mDescriptionText->text().contains("Beta"));
                    p.CancelButton();
                },
                "the drill editor on Beta");
        // Two alerts can come up, the refusal of "alpha" and then the family's question; 0 presses
        // the first button on each.
        answer({0, 0});
        create.start();
        EXPECT_TRUE(commands->perform(family.create));
        // finished() tells whether the scripted steps all ran. Without it, a dialog that never
        // opened would leave its checks unrun and the test would still pass.
        EXPECT_TRUE(create.finished()) << create.pending();
        std::vector<std::string> after = before;
        after.push_back("Beta");
        const std::vector<std::string> now = names(*family.catalog());
        // Compared as sets, because the catalog decides where "Beta" stands among the others. An
        // extra "alpha" would show up here as well.
        EXPECT_EQ(std::set<std::string>(now.begin(), now.end()), std::set<std::string>(after.begin(), after.end()));
        // Drops the texts of the create step, so the import below can be held to exactly one
        // alert.
        shownTexts();

        // Import: the whole file name is proposed; "ALPHA" is taken, and the
        // dialog keeps it; Cancel imports nothing.
        writeFile("ImportExport/Level3.exp", "not read before a name is chosen");
        chooseFile("ImportExport/Level3.exp");
        ModalDriver import;
        import.when<ImportSetPanel>(
            [](ImportSetPanel& p) {
                EXPECT_EQ(p.mSetNameEdit->text(), "Level3.exp");
                p.mSetNameEdit->setText("ALPHA");
                p.OKButton();
            },
            "import ALPHA");
        import.when<ImportSetPanel>(
            [this, &family](ImportSetPanel& p) {
                EXPECT_EQ(p.mSetNameEdit->text(), "ALPHA");
                EXPECT_EQ(alerts.lastText(), error(family.taken));
                p.CancelButton();
            },
            "cancel");
        if (family.create != 1470) { // a drill set's file is scanned first: below
            import.start();
            EXPECT_TRUE(commands->perform(family.create + 3));
            EXPECT_TRUE(import.finished()) << import.pending();
            EXPECT_EQ(names(*family.catalog()), now);
            EXPECT_EQ(shownTexts(), std::vector<QString>{error(family.taken)});
        }
    }
}

TEST_F(AdminCommandsTest, EachFamilyDuplicatesRemovesExportsAndImportsThroughItsOwnStore)
{
    writeFile("Tests/Alpha/Story.sty", "A story.");
    writeFile("Tests/Alpha/Story.tst", "1. Question?\r  A. Yes\r* B. No\r");
    writeFile("DrillText/Alpha/One.txt", "One text.");
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.taken);
        // The files written above already give Tests and DrillText an "Alpha" folder; the option
        // sets and drill sets may still need theirs made.
        if (!family.catalog()->isDuplicate("Alpha"))
            ASSERT_TRUE(family.make("Alpha"));
        // findText gives -1 for a name the menu lacks, and setCurrentIndex(-1) then leaves nothing
        // selected, so a missing set is not silently swapped for another.
        const auto select = [](QComboBox* menu, const char* name) { menu->setCurrentIndex(menu->findText(name)); };

        ModalDriver steps;
        steps.when<DuplicateSetPanel>(
            [&](DuplicateSetPanel& p) {
                select(p.mSetNameMenu, "Alpha");
                p.mNewSetNameEdit->setText("Gamma");
                p.OKButton();
            },
            "duplicate");
        steps.start();
        EXPECT_TRUE(commands->perform(family.create + 1));
        EXPECT_TRUE(steps.finished());
        // isDuplicate is used throughout as the question whether the catalog holds this name.
        EXPECT_TRUE(family.catalog()->isDuplicate("Gamma"));

        ModalDriver remove;
        remove.when<DeleteSetPanel>(
            [&](DeleteSetPanel& p) {
                select(p.mSetNameMenu, "Gamma");
                p.OKButton();
            },
            "remove");
        // The removal asks first; 0 is Yes.
        answer({0});
        remove.start();
        EXPECT_TRUE(commands->perform(family.create + 2));
        EXPECT_TRUE(remove.finished());
        EXPECT_FALSE(family.catalog()->isDuplicate("Gamma"));
        EXPECT_TRUE(family.catalog()->isDuplicate("Alpha"));

        chooseFile("ImportExport/Out.exp");
        ModalDriver exporting;
        exporting.when<ExportSetPanel>(
            [&](ExportSetPanel& p) {
                select(p.mSetNameMenu, "Alpha");
                p.OKButton();
            },
            "export");
        exporting.start();
        EXPECT_TRUE(commands->perform(family.create + 4));
        EXPECT_TRUE(exporting.finished());
        // The import that follows reads this very file, so there is no point in going on without
        // it.
        ASSERT_TRUE(exists("ImportExport/Out.exp"));

        chooseFile("ImportExport/Out.exp");
        ModalDriver import;
        import.when<ImportSetPanel>(
            [](ImportSetPanel& p) {
                p.mSetNameEdit->setText("Delta");
                p.OKButton();
            },
            "import");
        import.start();
        EXPECT_TRUE(commands->perform(family.create + 3));
        EXPECT_TRUE(import.finished()) << import.pending();
        EXPECT_TRUE(family.catalog()->isDuplicate("Delta"));
        EXPECT_TRUE(shownTexts().size() == 1u) << "only the removal's question";
        // Removed so that the next family has to write its own export: a file left here would
        // satisfy the existence check above by itself.
        fs::remove(data() + "ImportExport/Out.exp");
    }
    // Text files can be compared whole, which shows that the contents survived export and import.
    // The option sets and drill sets are checked by name only.
    EXPECT_EQ(readFile("Tests/Delta/Story.tst"), readFile("Tests/Alpha/Story.tst"));
    EXPECT_EQ(readFile("DrillText/Delta/One.txt"), "One text.");
}

// The question after a new drill or custom option set is asked only when
// the set is there.
// The name dialog closes either way: a set that was not made is told, and
// nothing is asked about it.
TEST_F(AdminCommandsTest, ASetThatCouldNotBeMadeIsToldAndAsksNothingAfterwards)
{
    const struct {
        const char* folder;
        int code;
        QString question;
        const char* file;
    } cases[] = {
        {"Drills", AdminMenu::kCreateDrillSet, error("DrillSetCreated"), "Drills/Beta.db"},
        {"CustomOptions3", AdminMenu::kCreateCustomOptionsSet, display("AddCustomOption"), "CustomOptions3/Beta.db"},
        {"DrillText", AdminMenu::kCreateDrillTextSet, QString(), "DrillText/Beta"},
        {"Tests", AdminMenu::kCreateCompTestSet, QString(), "Tests/Beta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // With an ordinary file in the folder's place, nothing can be created beneath it, whatever
        // rights the test runs with.
        fs::remove_all(data() + c.folder);
        writeFile(c.folder, "a file where the folder was");
        ModalDriver create;
        create.when<CreateSetPanel>(
            [](CreateSetPanel& p) {
                p.mSetNameEdit->setText("Beta");
                p.OKButton();
            },
            "create");
        answer({1, 1, 1}); // No to any question, so nothing follows it
        create.start();
        EXPECT_TRUE(commands->perform(c.code));
        EXPECT_TRUE(create.finished());
        EXPECT_FALSE(fs::exists(data() + c.file));
        const std::vector<QString> shown = shownTexts();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), c.question), 0);
        // Exactly one message: the failure must be told, and not told twice.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), error("SetNotCreated")), 1);
    }
}

TEST_F(AdminCommandsTest, ADrillSetImportShowsEveryConflictFirstAndProposesTheNameWithoutItsEnding)
{
    using namespace impexp;
    // An export that carries a drill-text set and option sets that exist here,
    // more of them than 2,000 bytes of report hold.
    std::string carried;
    // Each name is 9 + 60 = 69 bytes long, so 40 of them come to 2,760 bytes before any other
    // wording. Each set is both written to the data folder and packed into the export, which makes
    // it a conflict.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Texts " + std::to_string(100 + i) + std::string(60, 'x');
        writeFile("DrillText/" + name + "/a.txt", "a");
        carried += packedSection(21, name, {{"a.txt", "a"}});
    }
    writeFile("ImportExport/Level3.exp", section(22, "D", drillSet({{"Texts 100" + std::string(60, 'x'), "A"}})) +
                                               carried);
    chooseFile("ImportExport/Level3.exp");

    // Cancel on the conflicts: nothing imported, no name asked.
    ModalDriver cancel;
    cancel.when<DrillSetImportConflictPanel>([](DrillSetImportConflictPanel& p) { p.CancelButton(); }, "cancel");
    cancel.start();
    EXPECT_TRUE(commands->perform(AdminMenu::kImportDrillSet));
    EXPECT_TRUE(cancel.finished());
    EXPECT_FALSE(DrillSessionSets().isDuplicate("Level3"));

    chooseFile("ImportExport/Level3.exp");
    ModalDriver steps;
    steps.when<DrillSetImportConflictPanel>(
        [](DrillSetImportConflictPanel& p) {
            const QString report = p.mTextView->toPlainText();
            // 100 + 39 is the last number of the loop, so this name would be the first to go
            // missing from a report that was cut short.
            EXPECT_TRUE(report.contains("Texts 139")) << "the last conflict is shown too";
            EXPECT_FALSE(report.contains("...")) << report.toStdString();
            p.DoneButton();
        },
        "conflicts");
    steps.when<ImportSetPanel>(
        [](ImportSetPanel& p) {
            EXPECT_EQ(p.mSetNameEdit->text(), "Level3");
            // A name the dialog itself refuses leaves it open, so the same step can type the next
            // one. A taken name, as in the create and import test, needs a second step.
            p.mSetNameEdit->setText("# WARM-UP");
            p.OKButton(); // refused by the dialog: built in
            p.mSetNameEdit->setText("Level3");
            p.OKButton();
        },
        "name");
    steps.start();
    EXPECT_TRUE(commands->perform(AdminMenu::kImportDrillSet));
    EXPECT_TRUE(steps.finished()) << steps.pending();
    EXPECT_TRUE(DrillSessionSets().isDuplicate("Level3"));
}

TEST_F(AdminCommandsTest, GameTextsAreExportedImportedIntoTheirOwnGameOnlyAndRemoved)
{
    const std::string builtIn = readFile("Library/Game1/# Game Text 1");
    // Builds the list again at each call, so the count follows the files as they are stored and
    // removed.
    const auto game1 = [] { return GameTextFileList(1).getListCount(); };
    const int game3 = GameTextFileList(3).getListCount();

    // Export game 1's text as Colours.exp.
    chooseFile("ImportExport/Colours.exp");
    ModalDriver exportSteps;
    // Nothing is chosen here, so the export takes the text the panel starts with; the next check
    // shows that it is "# Game Text 1".
    exportSteps.when<ExportSetPanel>([](ExportSetPanel& p) { p.OKButton(); }, "export");
    exportSteps.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kExport)));
    ASSERT_TRUE(exportSteps.finished());
    // An export is the header for its game followed by the unchanged text. The import into game 3
    // below is refused because the file belongs to game 1.
    EXPECT_EQ(readFile("ImportExport/Colours.exp"), GameTextFileUtils::exportHeader(1) + builtIn);
    EXPECT_TRUE(shownTexts().empty());

    // Into game 3 (Tachistoscope): the file is another game's, nothing is stored.
    chooseFile("ImportExport/Colours.exp");
    ModalDriver wrongGame;
    wrongGame.when<ImportSetPanel>(
        [](ImportSetPanel& p) {
            EXPECT_EQ(p.mSetNameEdit->text(), "Colours");
            p.OKButton();
        },
        "import into game 3");
    wrongGame.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(3, GameAdminMenu::kImport)));
    EXPECT_TRUE(wrongGame.finished());
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{QString::fromStdString(GameTextFileUtils::notImportFileMessage(3, 1))});
    EXPECT_EQ(GameTextFileList(3).getListCount(), game3);

    // Into game 1: a name no text can have is refused by the dialog, which
    // stays; then it is stored as "Mine".
    const int before = game1();
    chooseFile("ImportExport/Colours.exp");
    ModalDriver import;
    import.when<ImportSetPanel>(
        [this](ImportSetPanel& p) {
            // Such a name would lead out of the game's own folder.
            p.mSetNameEdit->setText("../Mine");
            p.OKButton();
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(alerts.lastText(), error("InvalidSetName"));
            p.mSetNameEdit->setText("Mine");
            p.OKButton();
        },
        "import as Mine");
    import.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kImport)));
    EXPECT_TRUE(import.finished());
    // The stored text equals the original, so the export header was taken off on the way in.
    EXPECT_EQ(readFile("Library/Game1/Mine"), builtIn);
    EXPECT_EQ(game1(), before + 1);
    shownTexts();

    // Again as "MINE": the name is in use; the dialog comes back with it.
    chooseFile("ImportExport/Colours.exp");
    ModalDriver taken;
    taken.when<ImportSetPanel>(
        [](ImportSetPanel& p) {
            p.mSetNameEdit->setText("MINE");
            p.OKButton();
        },
        "MINE");
    taken.when<ImportSetPanel>(
        [this](ImportSetPanel& p) {
            EXPECT_EQ(p.mSetNameEdit->text(), "MINE");
            EXPECT_EQ(alerts.lastText(), error("GameTextFile"));
            p.CancelButton();
        },
        "cancel");
    taken.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kImport)));
    EXPECT_TRUE(taken.finished()) << taken.pending();
    EXPECT_EQ(game1(), before + 1);
    shownTexts();

    // Removing "Mine" of game 1 removes that file alone.
    writeFile("Library/Game3/Mine", readFile("Library/Game3/# Game Text 1"));
    ModalDriver remove;
    remove.when<DeleteSetPanel>(
        [](DeleteSetPanel& p) {
            p.mSetNameMenu->setCurrentIndex(p.mSetNameMenu->findText("Mine"));
            p.OKButton();
        },
        "remove Mine");
    answer({0});
    remove.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kRemove)));
    EXPECT_TRUE(remove.finished());
    EXPECT_FALSE(exists("Library/Game1/Mine"));
    EXPECT_TRUE(exists("Library/Game3/Mine"));
    // Back to the count before "Mine" was stored: neither the second import nor the removal
    // touched another text.
    EXPECT_EQ(game1(), before);

    // A removal or an export that fails is told.
    writeFile("Library/Game1/Gone", readFile("Library/Game1/# Game Text 1"));
    ModalDriver gone;
    gone.when<DeleteSetPanel>(
        [this](DeleteSetPanel& p) {
            // The name is picked while the menu still has it; only then does the file vanish, so
            // the failure comes from the removal itself.
            p.mSetNameMenu->setCurrentIndex(p.mSetNameMenu->findText("Gone"));
            fs::remove(data() + "Library/Game1/Gone"); // gone meanwhile
            p.OKButton();
        },
        "remove Gone");
    answer({0});
    gone.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kRemove)));
    EXPECT_TRUE(gone.finished());
    // Only the last text is looked at, since the question before the removal is an alert too.
    EXPECT_EQ(alerts.lastText(), adminui::format(error("GameTextRemoveErr"), {"Gone"}));
    // The folder in this path does not exist, so the export file cannot be opened for writing.
    chooseFile("ImportExport/no folder/Colours.exp");
    ModalDriver unwritable;
    unwritable.when<ExportSetPanel>([](ExportSetPanel& p) { p.OKButton(); }, "export");
    unwritable.start();
    EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(1, GameAdminMenu::kExport)));
    EXPECT_TRUE(unwritable.finished());
    EXPECT_EQ(alerts.lastText(), adminui::format(error("GameTextExportWriteErr"), {"# Game Text 1", "Eye-Span"}));
    shownTexts();

    // Each editor command shows its own game and description.
    for (int game = 1; game <= 5; ++game) {
        ModalDriver editor;
        editor.when<EditGameTextPanel>(
            [game](EditGameTextPanel& p) {
                // Shows that each of the five editor codes reaches its own game and that none
                // opens the editor on a neighbour's texts.
                EXPECT_EQ(p.gameNumber(), game);
                EXPECT_TRUE(p.mGameTypeText->text().contains(
                    QString::fromStdString(GameTextFileUtils::getGameNameByNumber(game))));
                EXPECT_FALSE(p.mGameDescriptionText->text().endsWith("Descript"));
                p.DoneButton();
            },
            "editor");
        editor.start();
        EXPECT_TRUE(commands->perform(GameAdminMenu::codeFor(game, GameAdminMenu::kEditor)));
        EXPECT_TRUE(editor.finished()) << game;
    }
}

} // namespace
