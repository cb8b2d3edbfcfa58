/*
 * Checks the dialogs that create, duplicate, remove, import and export sets, and the naming rules
 * behind them. The rules are tested as plain functions that return an error key or an empty text;
 * the dialogs are then run modally with scripted input to see that a refusal shows the matching
 * alert and leaves the dialog open. A dialog's set name counts after an accepted OK and is empty
 * after a cancel. Message answers and file choices are queued before the OK that needs them. The
 * last test follows the whole way from a dialog to a stored set.
 */
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "AdminFixture.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/sets/SetNameRules.h"
#include "foundation/base/LeafCat.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/stores/TestSets.h"

namespace {

class SetNameTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Each set is a folder with one text in it. The leading # makes "# Warm-up" a read-only
        // set, which the rules refuse to remove.
        for (const char* set : {"# Warm-up", "Level 1", "Speed"})
            writeFile(std::string("DrillText/") + set + "/a.txt", "text");
        writeFile("ImportExport/.keep", "");
    }
};

TEST_F(SetNameTest, EachDialogRefusesInItsOrder)
{
    const DrillTextSets sets;
    // One name and the error key expected from each rule; an empty key means the name is accepted.
    struct Case {
        QString name;
        const char* create;
        const char* duplicate;
        const char* importSet;
        const char* importGame;
    };
    // The first matching rule decides: "# Warm-up" is also taken, yet the duplicate rule reports
    // SetCreate because the # is looked at first. Case is ignored when looking for a taken name,
    // so "speed" hits Speed; a trailing blank passes; 80 characters pass and 81 do not.
    const Case cases[] = {
        {"", "BlankName", "BlankName", "BlankName", "BlankName"},
        {"#Mine", "SetCreate", "SetCreate", "SetImport", "GameImport"},
        {"# Warm-up", "SetCreate", "SetCreate", "SetImport", "GameImport"},
        {" Mine", "StartWithBlank2", "StartWithBlank2", "StartWithBlank1", "StartWithBlank1"},
        // Taken: only the duplicate dialog looks at the catalog (the callers check the rest).
        {"speed", "", "DuplicateSetName", "", ""},
        {"Mine ", "", "", "", ""},
        {"Level3.exp", "", "", "", ""},
        // Names that would leave the store's folder, or could not be a file name.
        {"../Users", "InvalidSetName", "InvalidSetName", "InvalidSetName", "InvalidSetName"},
        {"a/b", "InvalidSetName", "InvalidSetName", "InvalidSetName", "InvalidSetName"},
        {".hidden", "InvalidSetName", "InvalidSetName", "InvalidSetName", "InvalidSetName"},
        {QString(81, u'x'), "InvalidSetName", "InvalidSetName", "InvalidSetName", "InvalidSetName"},
        {QString(80, u'x'), "", "", "", ""},
        {QStringLiteral("Ω\u4E00"), "InvalidSetName", "InvalidSetName", "InvalidSetName", "InvalidSetName"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetNameRules::createRefusal(c.name), QLatin1String(c.create)) << c.name.toStdString();
        EXPECT_EQ(SetNameRules::duplicateRefusal(c.name, sets), QLatin1String(c.duplicate)) << c.name.toStdString();
        // The flag tells a set from game text and changes just the key for a leading #.
        EXPECT_EQ(SetNameRules::importRefusal(c.name, true), QLatin1String(c.importSet)) << c.name.toStdString();
        EXPECT_EQ(SetNameRules::importRefusal(c.name, false), QLatin1String(c.importGame)) << c.name.toStdString();
    }
    EXPECT_EQ(SetNameRules::removeRefusal("# Warm-up", true), "RemoveReadOnlySet");
    EXPECT_EQ(SetNameRules::removeRefusal("# Warm-up", false), "RemoveReadOnlyGameText");
    EXPECT_EQ(SetNameRules::removeRefusal("Speed", true), "");

    // Of the data folder, ImportExport may receive files and Users may not; a path outside it is
    // allowed.
    EXPECT_TRUE(SetNameRules::exportPathAllowed(QString::fromStdString(data() + "ImportExport/x.exp")));
    EXPECT_FALSE(SetNameRules::exportPathAllowed(QString::fromStdString(data() + "Users/x.exp")));
    // The path is resolved before it is judged: this one ends up in Users although it starts with
    // ImportExport.
    EXPECT_FALSE(SetNameRules::exportPathAllowed(QString::fromStdString(data() + "ImportExport/../Users/x.exp")));
    // A folder whose name merely begins with ImportExport must not pass, so a plain prefix
    // comparison is not enough.
    EXPECT_FALSE(SetNameRules::exportPathAllowed(QString::fromStdString(data() + "ImportExportFoo/x.exp")));
    EXPECT_TRUE(SetNameRules::exportPathAllowed(QDir::tempPath() + "/elsewhere.exp"));
}

TEST_F(SetNameTest, CreateAndImportStayOpenOnARefusalAndKeepTheInput)
{
    CreateSetPanel create;
    create.initializeName("Drill Text");
    EXPECT_EQ(create.windowTitle(), "Create Drill Text Set");
    EXPECT_EQ(create.mDescriptionText->text(), "Enter new Drill Text set name.");
    EXPECT_EQ(create.mSetText->text(), "New Drill Text set name:");
    // True until an OK is accepted, so closing the dialog without one counts as a cancel.
    EXPECT_TRUE(create.canceled());
    const int result = runModal(create, [&] {
        for (const char* typed : {"", "#x", " x"}) {
            create.mSetNameEdit->setText(typed);
            create.OKButton();
            EXPECT_TRUE(create.isVisible()) << typed;
            EXPECT_EQ(create.mSetNameEdit->text(), typed);
        }
        // A trailing blank is accepted, and the name comes back untrimmed.
        create.mSetNameEdit->setText("x ");
        create.OKButton();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("BlankName"), error("SetCreate"), error("StartWithBlank2")}));
    EXPECT_FALSE(create.canceled());
    EXPECT_EQ(create.setName(), "x ");

    ImportSetPanel import;
    import.initializeWithNameIsSet("Comprehension Test", "Level3.exp", true);
    EXPECT_EQ(import.windowTitle(), "Import Comprehension Test Set");
    EXPECT_EQ(import.mSetNameEdit->text(), "Level3.exp");
    runModal(import, [&] {
        import.mSetNameEdit->setText(" Level3");
        import.OKButton();
        EXPECT_TRUE(import.isVisible());
        // The refused OK left the dialog open, so something has to close it or runModal() would
        // not return.
        QTest::keyClick(&import, Qt::Key_Escape);
    });
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("StartWithBlank1")}));
    EXPECT_TRUE(import.canceled());
    EXPECT_EQ(import.setName(), "");
    import.initializeWithNameIsSet("Eye-Span", "Words", false);
    EXPECT_EQ(import.windowTitle(), "Import Game Text");
    EXPECT_EQ(import.mDescriptionText->text(), "Import Eye-Span Game Text");
}

TEST_F(SetNameTest, DuplicateRefusesATakenNameLast)
{
    const DrillTextSets sets;
    DuplicateSetPanel dup;
    dup.initializeListAndName(&sets, "Drill Text");
    EXPECT_EQ(dup.mSetNameMenu->count(), 3);
    dup.mSetNameMenu->setCurrentIndex(2);
    runModal(dup, [&] {
        // SPEED differs from the existing Speed in case alone, and passes the other three checks
        // before the catalog refuses it.
        for (const char* typed : {"", "#x", " x", "SPEED"}) {
            dup.mNewSetNameEdit->setText(typed);
            dup.OKButton();
        }
        dup.mNewSetNameEdit->setText("Speed 2");
        dup.OKButton();
    });
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("BlankName"), error("SetCreate"), error("StartWithBlank2"),
                                                  error("DuplicateSetName")}));
    EXPECT_EQ(dup.fromSetName(), "Speed");
    EXPECT_EQ(dup.toSetName(), "Speed 2");
}

TEST_F(SetNameTest, RemoveRefusesBuiltInSetsAndAsksForTheRest)
{
    const DrillTextSets sets;
    DeleteSetPanel remove;
    remove.initializeListAndNameIsSet(&sets, "Drill Text", true);
    EXPECT_EQ(remove.windowTitle(), adminui::format(display("RemoveTheSet"), {"Drill Text"}));
    runModal(remove, [&] {
        remove.mSetNameMenu->setCurrentIndex(0); // "# Warm-up"
        remove.OKButton();
        EXPECT_TRUE(remove.isVisible());
        remove.mSetNameMenu->setCurrentIndex(1);
        answer({1}); // No: the dialog stays with the same choice
        remove.OKButton();
        EXPECT_TRUE(remove.isVisible());
        EXPECT_EQ(remove.mSetNameMenu->currentIndex(), 1);
        answer({0});
        remove.OKButton();
    });
    // The same question twice, once refused and once agreed to. The read-only set got its alert
    // without being asked about.
    const QString ask = adminui::format(display("RemoveSetProceed"), {"Level 1", "Drill Text"});
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("RemoveReadOnlySet"), ask, ask}));
    EXPECT_EQ(remove.setName(), "Level 1");

    remove.initializeListAndNameIsSet(&sets, "Flash Card", false);
    EXPECT_EQ(remove.mDescriptionText->text(), adminui::format(display("RemoveTheGameText"), {"Flash Card"}));
    runModal(remove, [&] {
        remove.mSetNameMenu->setCurrentIndex(0);
        remove.OKButton();
        QTest::keyClick(&remove, Qt::Key_Escape);
    });
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("RemoveReadOnlyGameText")}));
    // The panel was used before; Level 1 from that run must not remain.
    EXPECT_EQ(remove.setName(), "");

    // An empty catalog: OK does nothing, and nothing crashes.
    const LeafCat empty;
    remove.initializeListAndNameIsSet(&empty, "Drill", true);
    remove.OKButton();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(remove.setName(), "");
}

TEST_F(SetNameTest, ExportAsksWhereAndRefusesThePlacesOfTheDataFolder)
{
    const DrillTextSets sets;
    ExportSetPanel exportPanel;
    exportPanel.initializeListAndNameIsSet(&sets, "Drill Text", true);
    EXPECT_EQ(exportPanel.windowTitle(), "Export Drill Text Set");
    std::vector<adminui::FileRequest> asked;
    std::vector<QString> replies = {QString(),                                          // chooser cancelled
                                    QString::fromStdString(data() + "Users/Speed.exp"), // refused
                                    QString::fromStdString(data() + "ImportExport/Speed")};
    adminui::setFileScript([&](const adminui::FileRequest& r) {
        asked.push_back(r);
        QString reply = replies.front();
        // Each chooser takes the next reply, so there must be as many as the three presses of OK
        // below; front() on an empty vector is undefined.
        replies.erase(replies.begin());
        return reply;
    });
    runModal(exportPanel, [&] {
        exportPanel.mSetNameMenu->setCurrentIndex(2);
        // The first two presses leave the dialog open, after a cancelled chooser and a refused
        // folder; the third closes it.
        for (int i = 0; i < 3; ++i)
            exportPanel.OKButton();
    });
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].proposedName, "Speed.exp");
    EXPECT_EQ(asked[0].folder, QString::fromStdString(data() + "ImportExport"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, error("InvalidExport"));
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Warning);
    EXPECT_FALSE(exportPanel.canceled());
    EXPECT_EQ(exportPanel.setName(), "Speed");
    // The reply was ImportExport/Speed, and .exp was added to it.
    EXPECT_EQ(exportPanel.fileName(), QString::fromStdString(data() + "ImportExport/Speed.exp"));

    // Closed by Escape after a chooser was cancelled: Cancel, no path.
    exportPanel.initializeListAndNameIsSet(&sets, "Drill Text", true);
    adminui::setFileScript([](const adminui::FileRequest&) { return QString(); });
    runModal(exportPanel, [&] {
        exportPanel.OKButton();
        exportPanel.close();
    });
    EXPECT_TRUE(exportPanel.canceled());
    // The path of the earlier export must be gone, since this run chose none.
    EXPECT_EQ(exportPanel.fileName(), "");
}

TEST_F(SetNameTest, NewSetFromAnEditorAsksAgainForATakenName)
{
    LeafPanels& panels = LeafPanels::instance();
    // A taken name, then Cancel: nothing.
    QTimer::singleShot(0, [&] {
        // createNewDrillTextSet() blocks in the dialog, so the input comes from a timer that fires
        // inside the dialog's loop.
        CreateSetPanel* p = modal<CreateSetPanel>();
        ASSERT_NE(p, nullptr);
        p->mSetNameEdit->setText("level 1");
        // Queued before the OK, because the taken name brings up a second dialog that blocks in
        // its turn.
        QTimer::singleShot(0, [] {
            CreateSetPanel* again = modal<CreateSetPanel>();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->mSetNameEdit->text(), "level 1") << "as the user left it";
            again->CancelButton();
        });
        p->OKButton();
    });
    EXPECT_EQ(panels.createNewDrillTextSet(), "");
    // The dialog itself accepts a taken name; the refusal comes from the caller, which looks it up
    // without regard to case.
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("DuplicateDrillTextSet")}));

    // A store that cannot make the set: said, and no name comes back.
    QTimer::singleShot(0, [&] {
        modal<CreateSetPanel>()->mSetNameEdit->setText("Mine");
        modal<CreateSetPanel>()->OKButton();
    });
    // No Tests folder exists yet, so the store has nowhere to make the set.
    EXPECT_EQ(panels.createNewCompTestSet(), "");
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("SetNotCreated")}));

    // Writing this file creates the Tests folder, which lets the same call succeed below.
    writeFile("Tests/.keep", "");
    QTimer::singleShot(0, [&] {
        CreateSetPanel* p = modal<CreateSetPanel>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle(), "Create Comprehension Test Set");
        p->mSetNameEdit->setText("Mine");
        p->OKButton();
    });
    EXPECT_EQ(panels.createNewCompTestSet(), "Mine");
    EXPECT_TRUE(exists("Tests/Mine"));
    // A newly built catalog finds the set, so it was really stored and not just reported.
    EXPECT_TRUE(TestSets().isDuplicate("Mine"));
    EXPECT_TRUE(alerts.shown.empty());
}

} // namespace
