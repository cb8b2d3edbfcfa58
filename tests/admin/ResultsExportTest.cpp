/*
 * Drives the results export through its panel and compares the bytes it writes with the fixture
 * files. The checked row chooses one user, one class or everyone, a scripted answer takes the
 * place of the file chooser, and alerts are read back afterwards. The export filter is a stored
 * setting that the base class opens to all results, so a test that narrows it saves its own values
 * first. The last test calls the cell and line formatters directly.
 */
#include "admin/users/ResultsExport.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "foundation/base/LeafAlert.h"
#include "platform/AtomicFile.h"

#include "ResultsFixture.h"
#include "admin/panels/ResultsPanels.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"

namespace {


class ResultsExportTest : public ResultsTest {
protected:
    // Exports by the panel's row, the chooser answering with out.
    void exportRow(ExportUserTestResultsPanel& panel, int row, const QString& out)
    {
        // Runs on every call, also for a panel already used. The one-user export makes no
        // selection of its own and still gets Ann, the first row this leaves selected.
        panel.initialize();
        panel.mExportTypeRadioButton->button(row)->setChecked(true);
        adminui::setFileScript([out](const adminui::FileRequest& r) {
            EXPECT_EQ(r.proposedName, "Untitled.txt");
            return out;
        });
        panel.ExportTestResultsButton();
    }
};

TEST_F(ResultsExportTest, TheFileIsTheFormatByteForByte)
{
    ExportUserTestResultsPanel panel;
    const QString all = QString::fromStdString(data() + "Saved/all");
    exportRow(panel, 2, all);
    // The chooser answered "all" with no extension, and the export adds .txt; class.txt below
    // already has it and keeps its name.
    EXPECT_EQ(readFile("Saved/all.txt"), fixtureFile("export-all.txt"));

    panel.mClassesListTableView->selectRow(0);
    exportRow(panel, 1, QString::fromStdString(data() + "Saved/class.txt"));
    EXPECT_EQ(readFile("Saved/class.txt"), fixtureFile("export-class.txt"));
    EXPECT_TRUE(alerts.shown.empty());

    // One user: the header and that user's lines, split by ";".
    exportRow(panel, 0, QString::fromStdString(data() + "Saved/ann.txt"));
    const std::string one = readFile("Saved/ann.txt");
    const std::string expected = fixtureFile("export-all.txt");
    // 0x91 is ë in Mac Roman, so the cut falls at Zoë's first line and leaves the header with
    // Ann's lines before it.
    EXPECT_EQ(one, expected.substr(0, expected.find("Zo\x91")));
    // One for the header and one for each of Ann's two results; lines end in a bare carriage
    // return.
    EXPECT_EQ(std::count(one.begin(), one.end(), '\r'), 3);
    EXPECT_EQ(one.find('\n'), std::string::npos);
}

TEST_F(ResultsExportTest, NothingToExportIsSaidAndNothingIsWritten)
{
    ExportUserTestResultsPanel panel;
    panel.initialize();
    panel.mUserListTableView->selectRow(1); // Bob: no results
    int asked = 0;
    adminui::setFileScript([&](const adminui::FileRequest&) {
        ++asked;
        return QString::fromStdString(data() + "Saved/bob.txt");
    });
    panel.ExportTestResultsButton();
    EXPECT_EQ(asked, 1) << "after the chooser";
    // Taking the texts also empties the record, so the next check sees just the two later alerts.
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoTestResultsToExportErr")}));
    EXPECT_FALSE(exists("Saved/bob.txt"));

    // A class without users, or no user selected: said before any chooser.
    panel.mExportTypeRadioButton->button(1)->setChecked(true);
    panel.mClassesListTableView->selectRow(1);
    panel.ExportTestResultsButton();
    panel.mExportTypeRadioButton->button(0)->setChecked(true);
    panel.mUserListTableView->clearSelection();
    panel.ExportTestResultsButton();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shownTexts(),
              (std::vector<QString>{error("NoUsersToExportErr"), error("NoUsersToExportErr")}));

    // The chooser cancelled: the panel stays, nothing is written.
    panel.show();
    panel.mExportTypeRadioButton->button(2)->setChecked(true);
    adminui::setFileScript([](const adminui::FileRequest&) { return QString(); });
    panel.ExportTestResultsButton();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(alerts.shown.empty());

    // Results that the filter leaves out: the header alone.
    FilterRec forcedOnly;
    FilterOptions::instance().getExportFilterValues(&forcedOnly);
    forcedOnly.viewOption = 3;
    forcedOnly.bUsePartialNameFS = 1;
    std::strcpy(forcedOnly.partialNameFS, "no such story");
    ASSERT_TRUE(FilterOptions::instance().saveExportFilterValues(&forcedOnly));
    exportRow(panel, 2, QString::fromStdString(data() + "Saved/none.txt"));
    // Unlike Bob, who has no results at all and gets an alert, users whose results are all
    // filtered out still produce a file.
    EXPECT_EQ(readFile("Saved/none.txt"), ResultsExport::header(';'));
    EXPECT_FALSE(panel.isVisible()) << "a finished export closes the panel";
}

TEST_F(ResultsExportTest, AFailedWriteIsToldAndTheOldFileStays)
{
    writeFile("Saved/old.txt", "old");
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string& path) {
        return s == platform::AtomicFile::Stage::Write && path.ends_with("/old.txt");
    });
    ExportUserTestResultsPanel panel;
    exportRow(panel, 2, QString::fromStdString(data() + "Saved/old.txt"));
    // Taken out before the assertions, since a failing ASSERT returns at once and could leave the
    // hook in place for later tests.
    platform::AtomicFile::setFailureHook(nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.shown[0].text.startsWith(LeafError::fromCode(512).description));
    EXPECT_EQ(readFile("Saved/old.txt"), "old");
}

TEST_F(ResultsExportTest, CellsNeverSplitOrBecomeFormulas)
{
    // With ";" as separator, a ";", carriage return or line feed turns into a space, while a tab
    // stays. A leading =, +, - or @ gets an apostrophe in front; the = inside x=1 does not.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},   {"a;b", "a b"},     {"a\tb", "a\tb"},     {"line\rend\n", "line end "},
        {"=1+1", "'=1+1"},    {"+1", "'+1"},      {"-1", "'-1"},        {"@x", "'@x"},
        {"x=1", "x=1"},       {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ResultsExport::cell(in, ';'), out) << in;
    EXPECT_EQ(ResultsExport::cell("a\tb;c", '\t'), "a b;c");
    ScoreRec rec;
    rec.speed = 300;
    rec.percent = 80;
    ScoreRec::copyName(rec.storyName, "S");
    ScoreRec::copyName(rec.setName, "T");
    rec.normalMode = 1;
    // The 300-character name is cut to 254, and 80 is padded to three places. The date was never
    // set on rec, so its initial value shows.
    EXPECT_EQ(ResultsExport::line(std::string(300, 'u'), rec, ';'),
              std::string(254, 'u') + ";300; 80;01/01/2001;00:00;Self-Paced (Non-Flashing);T;S\r");
}

} // namespace
