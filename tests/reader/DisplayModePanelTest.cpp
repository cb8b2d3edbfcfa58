/*
 * Checks the choice of display mode at two levels: the rule functions that turn table rows into
 * stored option codes and back, and the panel built on them. Rows and codes are different numbers,
 * and much of what is tested hangs on not mixing them. The panel tests store a mode, call
 * initialize to load it, work the widgets, and compare either what the panel shows or what reached
 * the options file. Storing must therefore come before initialize, and a reused panel is
 * initialized again before each round.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "reader/panels/OptionPanelRules.h"
#include "OptionPanelTest.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "reader/panels/SetDisplayModePanel.h"
#include "platform/StringTables.h"

namespace {

namespace dm = panelrules::displaymode;

TEST(DisplayModeRules, RowsAndOptionCodesMapBothWays)
{
    // Indexed by mode, then by row. The first two modes skip code 1, so their row 1 is code 2, and
    // the last two start at code 6.
    const std::vector<std::vector<int>> codes = {
        {0, 2, 3, 4, 5}, {0, 2, 3, 4, 5}, {0, 1, 2}, {6, 7, 8, 9}, {6, 7, 8, 9}};
    // codes is indexed without a check, so a higher kModeCount needs another list above.
    for (int mode = 0; mode < dm::kModeCount; ++mode) {
        // An ASSERT, because the inner loop indexes codes by this row count.
        ASSERT_EQ(dm::optionRowCount(mode), int(codes[mode].size()));
        for (int row = 0; row < dm::optionRowCount(mode); ++row) {
            EXPECT_EQ(dm::optionFromModeIndexAndOptionIndex(mode, row), codes[mode][row]) << mode << "/" << row;
            EXPECT_EQ(dm::rowFromModeAndFromOption(mode, codes[mode][row]), row);
            EXPECT_FALSE(dm::optionTitle(mode, row).isEmpty());
        }
    }
    // Pairs the tables do not list.
    EXPECT_EQ(dm::rowFromModeAndFromOption(0, 1), 0);
    EXPECT_EQ(dm::rowFromModeAndFromOption(2, 9), 0);
    EXPECT_EQ(dm::rowFromModeAndFromOption(7, 2), 0);
    // The fallback 0 is also the real code of row 0 in modes 0 to 2, so the result alone does not
    // tell a caller whether the pair was listed.
    EXPECT_EQ(dm::optionFromModeIndexAndOptionIndex(2, 3), 0);
    EXPECT_EQ(dm::optionFromModeIndexAndOptionIndex(0, -1), 0);
    EXPECT_EQ(dm::optionFromModeIndexAndOptionIndex(5, 0), 0);
    EXPECT_EQ(dm::optionRowCount(-1), 0);
    EXPECT_EQ(dm::optionTitle(3, 2), "Highlight Eye Fixations on Single Line");

    // These are rows, not codes: 3, 3, 1 is mode 3 with code 7. The remainder box needs a number
    // above 1, one of the modes 2 to 4, and an option that counts words or whole lines; fixations,
    // no highlighting and modes 0 and 1 never show it here.
    struct Residual {
        int number, modeRow, optionRow;
        bool shown;
    } const residuals[] = {
        {2, 2, 0, true},  {2, 2, 2, true},  {2, 2, 1, false}, {1, 2, 0, false}, {3, 3, 1, true}, {3, 4, 3, true},
        {3, 4, 2, false}, {3, 3, 0, false}, {5, 0, 0, false}, {5, 1, 1, false}, {20, 1, 0, false},
    };
    for (const Residual& r : residuals)
        EXPECT_EQ(dm::displayResidual(r.number, r.modeRow, r.optionRow), r.shown)
            << r.number << " " << r.modeRow << "/" << r.optionRow;
}

class DisplayModePanelTest : public OptionPanelTest {
protected:
    // modeOpt is an option code, not a row: storeMode(4, 8, 3) makes the panel open on option row
    // 2.
    static void storeMode(int mode, int modeOpt, int number, bool combine = false)
    {
        store([&](OptionsRec& r) { r.displayMode = DisplayModeRec{mode, modeOpt, number, combine}; });
    }
    // Reads the options file rather than the panel. The combine flag is not compared, so a test
    // that changes it checks it separately.
    void expectStored(int mode, int modeOpt, int number) const
    {
        const DisplayModeRec d = fileOptions().displayMode;
        EXPECT_EQ(d.mode, mode);
        EXPECT_EQ(d.modeOpt, modeOpt);
        EXPECT_EQ(d.modeOptNum, number);
    }
    // Gives the row of the first selected item, or -1 when nothing is selected.
    static int selected(const QListWidget* table)
    {
        const auto items = table->selectedItems();
        return items.isEmpty() ? -1 : table->row(items.first());
    }
    static QStringList rows(const QListWidget* table)
    {
        QStringList out;
        for (int i = 0; i < table->count(); ++i)
            out << table->item(i)->text();
        return out;
    }
};

TEST_F(DisplayModePanelTest, InitializeShowsTheStoredModeOptionAndNumber)
{
    storeMode(4, 8, 3, true);
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    EXPECT_FALSE(panel.canceled());
    EXPECT_EQ(rows(panel.mDisplayModeTableView),
              (QStringList{"Center Text", "Upper Left", "Eye Trainer", "Unformatted Page", "Formatted Page"}));
    EXPECT_EQ(selected(panel.mDisplayModeTableView), 4);
    EXPECT_EQ(rows(panel.mDisplayModeOptionsTableView),
              (QStringList{"No Highlighting", "Highlight Words on Single Line", "Highlight Eye Fixations on Single Line",
                           "Highlight Whole Lines"}));
    EXPECT_EQ(selected(panel.mDisplayModeOptionsTableView), 2);
    EXPECT_EQ(panel.mDisplayModeText->text(), platform::StringTables::text("Display", "FormattedPage"));
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 3);
    EXPECT_EQ(panel.mDisplayModeOptionsCountText->text(), "Eye Fixations (per margin width)");
    // The stored flag is loaded into the box even while the option hides it.
    EXPECT_TRUE(panel.mDisplayModeOptionsResidualCheck->isChecked());
    // isHidden asks for the widget's own state; isVisible would also be false whenever the panel
    // itself is not shown.
    EXPECT_TRUE(panel.mDisplayModeOptionsResidualCheck->isHidden()) << "fixations offer no remainder";
    EXPECT_TRUE(panel.mDisplayModeTableView->hasFocus());
}

TEST_F(DisplayModePanelTest, AnOptionTheModeDoesNotOfferOpensOnTheFirstRowAndOKStoresIt)
{
    storeMode(0, 1, 1);
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    EXPECT_EQ(selected(panel.mDisplayModeOptionsTableView), 0);
    EXPECT_EQ(panel.mDisplayModeOptionsCountText->text(), "Words") << "the range of the row shown";
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 1);
    click(button(panel, "OK"));
    // The stored code 1 is not in mode 0's list, so the panel fell back to row 0, and OK writes
    // that row's code, 0.
    expectStored(0, 0, 1);
}

TEST_F(DisplayModePanelTest, ChoosingAModeResetsTheOptionRowAndTheRange)
{
    storeMode(4, 8, 3);
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    clickRow(panel.mDisplayModeTableView, 2);
    EXPECT_EQ(rows(panel.mDisplayModeOptionsTableView),
              (QStringList{"Words on Single Line", "Eye Fixations on Single Line", "Whole Line"}));
    EXPECT_EQ(selected(panel.mDisplayModeOptionsTableView), 0);
    EXPECT_EQ(panel.mDisplayModeText->text(), platform::StringTables::text("Display", "EyeTrainer"));
    EXPECT_EQ(panel.mDisplayModeOptionsCountText->text(), "Words");
    EXPECT_FALSE(panel.mDisplayModeOptionsResidualCheck->isHidden()) << "Eye Trainer, words, 3";

    // One step reaches 20 and the second has no effect, which shows the upper limit holding for
    // the stepper.
    typeInto(panel.mDisplayModeOptionsCountEdit, "19");
    click(panel.mDisplayModeOptionsCountStepper->upButton());
    click(panel.mDisplayModeOptionsCountStepper->upButton());
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 20) << "1-20 for words";
    typeInto(panel.mDisplayModeOptionsCountEdit, "1");
    EXPECT_TRUE(panel.mDisplayModeOptionsResidualCheck->isHidden()) << "a number of 1 has no remainder";

    // A row of the options table keeps the mode and sets the range.
    clickRow(panel.mDisplayModeOptionsTableView, 1);
    // The number was 1 from the words option; changing the option raises it to the new range's
    // lower limit.
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 2) << "fixations start at 2";
    // Typing is held to the range as well: 7 becomes 4, the most fixations allowed.
    typeInto(panel.mDisplayModeOptionsCountEdit, "7");
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 4);
    EXPECT_TRUE(panel.mDisplayModeOptionsResidualCheck->isHidden());
    click(panel.mDisplayModeOptionsCountStepper->downButton());
    EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), 3);
    EXPECT_EQ(selected(panel.mDisplayModeTableView), 2);

    // Control-click on the selected row leaves it selected.
    const QPoint at = panel.mDisplayModeTableView->visualItemRect(panel.mDisplayModeTableView->item(2)).center();
    // The click goes to the viewport because visualItemRect gives its coordinates in the viewport,
    // not in the table widget.
    QTest::mouseClick(panel.mDisplayModeTableView->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(selected(panel.mDisplayModeTableView), 2);
    // Still row 1: choosing a mode would have put the options back on row 0.
    EXPECT_EQ(selected(panel.mDisplayModeOptionsTableView), 1);
}

TEST_F(DisplayModePanelTest, TheTablesStayWhereTheyAreWhateverTheOptionHides)
{
    storeMode(2, 0, 3); // number, stepper and remainder box shown
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    // Pending events are handled first, since Qt lays widgets out again only after a show or hide
    // has been processed. Positions read earlier could be the old ones and match by mistake.
    const auto where = [&] {
        QApplication::processEvents();
        return std::pair{panel.mDisplayModeTableView->mapToGlobal(QPoint()),
                         panel.mDisplayModeOptionsTableView->mapToGlobal(QPoint())};
    };
    const auto before = where();
    const QSize size = panel.size();
    clickRow(panel.mDisplayModeTableView, 4); // Formatted Page, "No Highlighting": the number row hides
    // Makes sure the number row really went away; otherwise equal positions would prove nothing.
    ASSERT_TRUE(panel.mDisplayModeOptionsCountEdit->isHidden());
    EXPECT_EQ(where(), before);
    clickRow(panel.mDisplayModeOptionsTableView, 2); // fixations: the number shows, the box stays hidden
    EXPECT_EQ(where(), before);
    clickRow(panel.mDisplayModeTableView, 2);
    EXPECT_FALSE(panel.mDisplayModeOptionsResidualCheck->isHidden());
    EXPECT_EQ(where(), before);
    EXPECT_EQ(panel.size(), size);
}

TEST_F(DisplayModePanelTest, WhatEachOptionShows)
{
    // The word and range follow the option: words stop at 20, sentences at 5, and phrases start at
    // 1, so 25, 9 and 0 become 20, 5 and 1. The number is held to its range even when its field is
    // hidden.
    struct Case {
        int mode, modeOpt, number;
        bool numberShown;
        const char* word;
        int numberAfter;
        bool residualShown;
    } const cases[] = {
        {4, 6, 3, false, "", 3, false},       // formatted page without highlighting: nothing to count
        {3, 6, 150, false, "", 100, false},   // still kept within 0-100
        {1, 0, 5, true, "Words", 5, false},   // the line modes never join a remainder
        {1, 3, 9, true, "Sentences", 5, false},
        {0, 5, 0, true, "Phrases", 1, false},
        {3, 9, 2, true, "Whole Lines", 2, true},
        {3, 7, 25, true, "Words", 20, true},
        {2, 2, 2, true, "Whole Lines", 2, true},
    };
    SetDisplayModePanel panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.modeOpt);
        // Stored before initialize, which is what carries each case into the one panel used
        // throughout.
        storeMode(c.mode, c.modeOpt, c.number);
        panel.initialize();
        showPanel(panel);
        EXPECT_EQ(!panel.mDisplayModeOptionsCountEdit->isHidden(), c.numberShown);
        EXPECT_EQ(!panel.mDisplayModeOptionsCountStepper->isHidden(), c.numberShown);
        EXPECT_EQ(panel.mDisplayModeOptionsCountText->text(), c.word);
        EXPECT_EQ(panel.mDisplayModeOptionsCountEdit->value(), c.numberAfter);
        EXPECT_EQ(!panel.mDisplayModeOptionsResidualCheck->isHidden(), c.residualShown);
        // Hidden again so that the next case is shown afresh.
        panel.hide();
    }
}

TEST_F(DisplayModePanelTest, OKStoresTheSelectionAndPostsNothing)
{
    storeMode(4, 6, 3);
    SetDisplayModePanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        // The hidden number field still supplies its value, so the 3 survives in the file.
        click(button(panel, "OK")); // formatted page, no highlighting, the number unchanged
    });
    EXPECT_EQ(result, QDialog::Accepted);
    expectStored(4, 6, 3);

    panel.initialize();
    EXPECT_EQ(runModal(panel,
                       [&] {
                           // The mode comes first because choosing it refills the options table
                           // and resets its row. Row 3 of mode 3 is then code 9, as expected
                           // below.
                           clickRow(panel.mDisplayModeTableView, 3);
                           clickRow(panel.mDisplayModeOptionsTableView, 3);
                           typeInto(panel.mDisplayModeOptionsCountEdit, "6");
                           // Reachable because whole lines with the number 6 leave the box shown.
                           // It starts clear, so one click sets it.
                           click(panel.mDisplayModeOptionsResidualCheck);
                           click(button(panel, "OK"));
                       }),
              QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());
    expectStored(3, 9, 6);
    EXPECT_TRUE(fileOptions().displayMode.modeOptCombineRes);
    EXPECT_TRUE(posts.empty()) << "the Options menu posts after the panel";
}

TEST_F(DisplayModePanelTest, CancelStoresNothing)
{
    storeMode(2, 1, 3);
    // Taken after the mode is stored and before the panel opens, so a difference later can only
    // come from the panel's session.
    const std::string before = fileBytes();
    SetDisplayModePanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        // Each step moves away from what was stored, so a write that slipped through would change
        // the bytes.
        clickRow(panel.mDisplayModeTableView, 0);
        clickRow(panel.mDisplayModeOptionsTableView, 4);
        typeInto(panel.mDisplayModeOptionsCountEdit, "2");
        click(button(panel, "Cancel"));
    });
    expectCanceledAndNothingStored(result, panel, before);
}

TEST_F(DisplayModePanelTest, AStoredModeOutsideTheTableSelectsNothingAndOKKeepsIt)
{
    storeMode(7, 2, 4);
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    EXPECT_EQ(selected(panel.mDisplayModeTableView), -1);
    EXPECT_EQ(panel.mDisplayModeOptionsTableView->count(), 0);
    EXPECT_TRUE(panel.mDisplayModeText->text().isEmpty());
    click(button(panel, "OK"));
    // With no row selected there is nothing to translate, and the stored 2 stays. Going through
    // the rule functions would have given 0, their answer for unlisted pairs.
    expectStored(7, 2, 4);
}

TEST_F(DisplayModePanelTest, Picture)
{
    // Eye Trainer with three words and the flag set shows the number, the stepper and a ticked
    // remainder box, so the picture takes in all of them.
    storeMode(2, 0, 3, true);
    SetDisplayModePanel panel;
    panel.initialize();
    showPanel(panel);
    picture(panel, "SetDisplayModePanel");
}

} // namespace
