/*
 * Opens the panels that view, clear and filter test results, and checks what they show, ask and
 * leave on disk. Viewing and filtering open a nested modal panel, so a zero-delay timer inspects
 * that panel and closes it from inside its own event loop. Clearing asks a question first; the
 * tests queue the answer and then look at the stored files or a newly loaded score list. They rely
 * on the order of the fixture's users and classes, and on shownTexts() emptying the alert record
 * as it returns it.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ResultsFixture.h"
#include "admin/panels/ResultsPanels.h"
#include "foundation/stores/ScoresList.h"
#include "platform/MacRoman.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/ViewTestResultsPanel.h"
#include "training/results/ResultsReport.h"

namespace {

class ResultsPanelsTest : public ResultsTest {
protected:
    // Loads a new list on each call, so the tests count what was saved and not what a panel holds.
    // The store takes Mac Roman names, hence the conversion.
    static int count(const std::string& user)
    {
        ScoresList list;
        list.initWithUser(platform::MacRoman::fromQString(QString::fromStdString(user)));
        return list.count();
    }
    // Runs the chooser's action; the panel it opens is handed to look at and closed.
    template <class Panel>
    static bool opens(const std::function<void()>& action, const std::function<void(Panel&)>& look)
    {
        bool opened = false;
        // Gone with this call, so an action that opens nothing leaves nothing behind.
        QTimer up;
        up.setSingleShot(true);
        QObject::connect(&up, &QTimer::timeout, [&] {
            Panel* panel = modal<Panel>();
            // Null when the action opened no panel of this type; opened then stays false.
            if (!panel)
                return;
            opened = true;
            look(*panel);
            // Ends the panel's modal loop, without which action() below would not return.
            panel->reject();
        });
        // Armed before the action, because a modal panel blocks inside action() and the timer has
        // to fire in that panel's loop.
        up.start(0);
        action();
        return opened;
    }
};

TEST_F(ResultsPanelsTest, ViewingAUserAClassAndEveryone)
{
    ViewUserTestResultsPanel panel;
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Admin", "Ann", "Bob", "Zoë"})) << "Admin is listed";
    const auto view = [&] { panel.ViewTestResultsButton(); };

    panel.mUserListTableView->selectRow(1);
    EXPECT_TRUE(opens<ViewTestResultsPanel>(view, [](ViewTestResultsPanel& p) {
        EXPECT_EQ(p.mTitleTxt->text(), "Test Results For: Ann");
    }));
    panel.mUserListTableView->clearSelection();
    EXPECT_FALSE(opens<ViewTestResultsPanel>(view, [](ViewTestResultsPanel&) {}));
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoUserSelectedErr")}));

    panel.mViewTypeRadioButton->button(1)->setChecked(true);
    EXPECT_TRUE(opens<ViewTestResultsOnlyPanel>(view, [](ViewTestResultsOnlyPanel& p) {
        EXPECT_EQ(p.mTitleTxt->text(), "Test Results for: Morning");
        // The class keeps its own order, Zoë before Ann, and not the order of the user list.
        EXPECT_TRUE(p.reportText().startsWith("User:  Zoë")) << p.reportText().toStdString();
    }));
    panel.mClassesListTableView->selectRow(1); // a class without users: an empty listing
    EXPECT_TRUE(opens<ViewTestResultsOnlyPanel>(view, [](ViewTestResultsOnlyPanel& p) {
        EXPECT_EQ(p.reportText(), "");
    }));
    panel.mViewTypeRadioButton->button(2)->setChecked(true);
    EXPECT_TRUE(opens<ViewTestResultsOnlyPanel>(view, [](ViewTestResultsOnlyPanel& p) {
        EXPECT_EQ(p.mTitleTxt->text(), "Test Results for ALL users");
        // Bob has no results but still gets a heading, so all four users count.
        EXPECT_EQ(p.reportText().count("User:  "), 4);
    }));

    panel.mViewTypeRadioButton->button(3)->setChecked(true);
    // An empty class is refused for the graph, whereas the listing above opened with no text.
    EXPECT_FALSE(opens<TestResultsGraphPanel>(view, [](TestResultsGraphPanel&) {}));
    // Read from the record itself because the icon matters too; it then has to be cleared by hand.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, error("NoUsersInClass"));
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Critical);
    alerts.shown.clear();
    panel.mClassesListTableView->selectRow(0);
    EXPECT_TRUE(opens<TestResultsGraphPanel>(view, [](TestResultsGraphPanel& p) {
        EXPECT_EQ(p.currentIndex(), 0);
        EXPECT_TRUE(p.mTitleTxt->text().endsWith("Zoë"));
    }));
    panel.mViewTypeRadioButton->button(4)->setChecked(true);
    EXPECT_TRUE(opens<TestResultsGraphPanel>(view, [](TestResultsGraphPanel& p) {
        EXPECT_TRUE(p.mTitleTxt->text().endsWith("Admin"));
    }));
    EXPECT_TRUE(alerts.shown.empty());

    // No classes at all: rows 1 and 3 say so.
    std::filesystem::remove(data() + "classes");
    // Filling the panel again makes it notice that the classes are gone.
    panel.initialize();
    for (int row : {1, 3}) {
        panel.mViewTypeRadioButton->button(row)->setChecked(true);
        panel.ViewTestResultsButton();
    }
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoClasses"), error("NoClasses")}));
}

TEST_F(ResultsPanelsTest, ClearingOneResultAndAllOfAUser)
{
    ClearTestResultsPanel clear;
    clear.initializeWithUser("Zoë");
    ScoresList zoe;
    zoe.initWithUser("Zo\x91");
    ASSERT_EQ(rows(clear.mTextView).size(), 2);
    // Zoë's first line, formatted before anything is removed, so that it can also identify the row
    // that survives.
    std::string first = ResultsReport::line(zoe.scores()[0]);
    first.pop_back(); // without its carriage return
    EXPECT_EQ(rows(clear.mTextView)[0], platform::MacRoman::toQString(first));
    EXPECT_EQ(clear.mTextView->selectedRow(), 0);
    EXPECT_GE(clear.mTextView->minimumWidth(), ClearTestResultsPanel::kColumnWidth);

    clear.mTextView->selectRow(1);
    // Button 1 is No and answers one question. The removal that follows has no queued answer and
    // goes through, as an unscripted question counts as agreed.
    answer({1});
    clear.RemoveSelectedTestButton();
    EXPECT_EQ(count("Zoë"), 2) << "No removes nothing";
    clear.RemoveSelectedTestButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{display("RemoveSelectedTest"), display("RemoveSelectedTest")}));
    EXPECT_EQ(count("Zoë"), 1);
    EXPECT_EQ(rows(clear.mTextView), (QStringList{platform::MacRoman::toQString(first)})) << "the other one stays";
    // Row 1 was selected and is gone; the selection moves to the row that is left.
    EXPECT_EQ(clear.mTextView->selectedRow(), 0);
    clear.mTextView->clearSelection();
    clear.RemoveSelectedTestButton();
    EXPECT_TRUE(alerts.shown.empty()) << "no row: nothing asked, nothing removed";
    clear.mTextView->selectRow(0);
    clear.RemoveSelectedTestButton();
    EXPECT_EQ(count("Zoë"), 0);
    EXPECT_FALSE(clear.mRemoveAllButton->isEnabled());
    EXPECT_FALSE(clear.mRemoveItemButton->isEnabled());

    // Remove All, and a list that cannot be saved: told, and the file still holds it.
    clear.initializeWithUser("Ann");
    const std::string before = readFile("Users/Ann/Testres3m.db");
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string& path) {
        return s == platform::AtomicFile::Stage::Write && path.ends_with("Testres3m.db");
    });
    // Drops the question left over from the last removal, so the two texts counted below belong to
    // Remove All.
    shownTexts();
    clear.RemoveAllButton();
    platform::AtomicFile::setFailureHook(nullptr);
    EXPECT_EQ(shownTexts().size(), 2u) << "the question, then the failed save";
    EXPECT_EQ(readFile("Users/Ann/Testres3m.db"), before);
    // The failed save must not leave an empty list on screen while both results are still stored.
    EXPECT_EQ(rows(clear.mTextView).size(), 2) << "what the file holds";
    clear.RemoveAllButton();
    EXPECT_EQ(count("Ann"), 0);
    EXPECT_TRUE(rows(clear.mTextView).isEmpty());
}

TEST_F(ResultsPanelsTest, ClearingAClassAndEveryoneAdminIncluded)
{
    ClearUserTestResultsPanel panel;
    panel.initialize();
    panel.mClearTypeRadioButton->button(1)->setChecked(true);
    answer({1});
    panel.ClearTestResultsButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{adminui::format(display("RemoveAllTestsInClass"), {"Morning"})}));
    EXPECT_TRUE(exists("Users/Ann/Testres3m.db"));
    // Agreed to this time: the class members Ann and Zoë lose their files, and Admin, who is not
    // in Morning, keeps its own.
    panel.ClearTestResultsButton();
    EXPECT_FALSE(exists("Users/Ann/Testres3m.db"));
    EXPECT_FALSE(exists("Users/Zoë/Testres3m.db"));
    EXPECT_TRUE(exists("Users/Admin/Testres3m.db"));
    panel.mClassesListTableView->clearSelection();
    shownTexts();
    panel.ClearTestResultsButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoClassesErr")}));

    // Bob has no results in the fixture, so he borrows Admin's file; otherwise its removal could
    // not be seen.
    writeFile("Users/Bob/Testres3m.db", readFile("Users/Admin/Testres3m.db"));
    panel.mClearTypeRadioButton->button(2)->setChecked(true);
    answer({1});
    panel.ClearTestResultsButton();
    EXPECT_TRUE(exists("Users/Bob/Testres3m.db"));
    panel.ClearTestResultsButton();
    // Kept in a variable because a second call would find the record empty. It holds two
    // questions, one refused and one accepted.
    const std::vector<QString> asked = shownTexts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].contains("Admin")) << "the question says the administrator's go too";
    EXPECT_FALSE(exists("Users/Bob/Testres3m.db"));
    EXPECT_FALSE(exists("Users/Admin/Testres3m.db"));

    panel.mClearTypeRadioButton->button(0)->setChecked(true);
    panel.mUserListTableView->clearSelection();
    panel.ClearTestResultsButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoUserSelectedErr")}));
}

TEST_F(ResultsPanelsTest, TheExportFilterIsTheViewFiltersControlsOverTheExportPair)
{
    FilterRec own;
    FilterOptions::instance().getExportFilterValues(&own);
    own.alwaysMatchBRS = 0; // the rows open to choose
    ASSERT_TRUE(FilterOptions::instance().saveExportFilterValues(&own));
    ExportUserTestResultsPanel panel;
    panel.initialize();
    FilterRec viewBefore, exportBefore;
    FilterOptions::instance().getViewFilterValues(&viewBefore);
    FilterOptions::instance().getExportFilterValues(&exportBefore);
    ASSERT_EQ(exportBefore.viewOption, 1);
    // The view filter must not already hold 3, or the last check could not tell a stray write of
    // the export choice from an untouched value.
    ASSERT_NE(viewBefore.viewOption, 3);

    const auto filter = [&] { panel.FilterOptionsButton(); };
    EXPECT_TRUE(opens<ExportFilterOptionsPanel>(filter, [](ExportFilterOptionsPanel& p) {
        EXPECT_EQ(p.windowTitle(), AdminTest::display("ExportFilterTitle"));
        // Rows count from 0 and stored options from 1: option 1 shows as row 0, and clicking row 2
        // below stores 3.
        EXPECT_EQ(p.selectedRow(), 0) << "the export pair's all-results row";
        p.Radio1Button(2);
        p.CancelButton();
    }));
    FilterRec after;
    FilterOptions::instance().getExportFilterValues(&after);
    EXPECT_EQ(after.viewOption, 1) << "Cancel stores nothing";

    EXPECT_TRUE(opens<ExportFilterOptionsPanel>(filter, [](ExportFilterOptionsPanel& p) {
        p.mRows[2]->click();
        p.OKButton();
    }));
    FilterOptions::instance().getExportFilterValues(&after);
    EXPECT_EQ(after.viewOption, 3);
    FilterRec view;
    FilterOptions::instance().getViewFilterValues(&view);
    EXPECT_EQ(view.viewOption, viewBefore.viewOption) << "the view filter is not touched";
}

} // namespace
