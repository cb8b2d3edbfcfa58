/*
 * Drives the fine-tune panel through its own widgets and checks what reaches the stored options
 * and the posted notifications. Each test stores a delay record first and only then builds a panel
 * and calls initialize(), because that call fills the fields from the stored options. Clicks and
 * typed text then change the panel alone; OK writes the result and posts, while Cancel and Escape
 * leave both the file and the posts as they were. Rows are reached through the Row index, each
 * with a box, a number field and a stepper.
 */
#include <QCheckBox>
#include <QToolButton>

#include "reader/panels/FineTunePanel.h"
#include "OptionPanelTest.h"
#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"

namespace {

using Row = FineTunePanel::Row;

class FineTunePanelTest : public OptionPanelTest {
protected:
    // Long word and minimum on, the rest off, distinct values everywhere.
    void storeMixed()
    {
        store([](OptionsRec& r) {
            // Clears the whole record first, so that only the two switches set below are on,
            // whatever the stored options held before.
            r.delay = DelayRec{};
            r.delay.longWordDelay = 500;
            r.delay.wordLength = 9;
            r.delay.sentenceDelay = 600;
            r.delay.punctuationDelay = 700;
            r.delay.beginningOfLineDelay = 800;
            r.delay.beginningOfPageDelay = 900;
            r.delay.minimumDelay = 1000;
            r.delay.bLongWordDelay = 1;
            r.delay.bMinimumDelay = 1;
        });
    }
};

TEST_F(FineTunePanelTest, InitializeShowsTheDelaysAndEnablesEachRowByItsBox)
{
    storeMixed();
    FineTunePanel panel;
    panel.initialize();
    showPanel(panel);
    // A panel counts as canceled from the start; pressing OK is what turns this to false.
    EXPECT_TRUE(panel.canceled());

    // Both arrays are indexed by Row, so their order must follow that enum. The six delays all
    // differ, so a field wired to the wrong row shows a wrong number.
    const int values[] = {500, 600, 700, 800, 900, 1000};
    const bool on[] = {true, false, false, false, false, true};
    for (int r = 0; r < FineTunePanel::kRowCount; ++r) {
        SCOPED_TRACE(r);
        const auto& c = panel.row(Row(r));
        EXPECT_EQ(c.edit->value(), values[r]);
        EXPECT_EQ(c.check->isChecked(), on[r]);
        EXPECT_EQ(c.edit->isEnabled(), on[r]);
        EXPECT_EQ(c.stepper->isEnabled(), on[r]);
    }
    EXPECT_EQ(panel.mWordLengthEdit->value(), 9);
    EXPECT_FALSE(panel.mFixedRateCheck->isChecked());

    // The long-word box governs four controls; another box only its own two.
    click(panel.row(Row::LongWord).check);
    for (QWidget* w : std::initializer_list<QWidget*>{panel.row(Row::LongWord).edit, panel.row(Row::LongWord).stepper,
                                                      panel.mWordLengthEdit, panel.mWordLengthStepper})
        EXPECT_FALSE(w->isEnabled());
    // Long word is off by now, so this also shows that switching on another row does not bring the
    // word length back.
    click(panel.row(Row::Punctuation).check);
    EXPECT_TRUE(panel.row(Row::Punctuation).edit->isEnabled());
    EXPECT_TRUE(panel.row(Row::Punctuation).stepper->isEnabled());
    EXPECT_FALSE(panel.mWordLengthEdit->isEnabled());
}

TEST_F(FineTunePanelTest, TypedNumbersAreBroughtIntoTheirRanges)
{
    // A field takes typing only while its row is on, so both rows used below are switched on
    // first.
    store([](OptionsRec& r) { r.delay.bSentenceDelay = 1; r.delay.bLongWordDelay = 1; });
    FineTunePanel panel;
    panel.initialize();
    showPanel(panel);
    // Delays are held to 100 to 32000 and the word length to 5 to 80. One panel serves all the
    // cases, so each starts from the number the last one left: the empty text follows 32000 and
    // still gives 100, not the old number.
    struct Case {
        bool wordLength;
        const char* typed;
        int64_t shown;
    } const cases[] = {
        {false, "50", 100},      {false, "40000", 32000}, {false, "", 100}, {false, "32000", 32000},
        {false, "1234", 1234},   {true, "3", 5},          {true, "99", 80}, {true, "12", 12},
        {false, "abc7", 100}, // letters are refused as typed, and 7 is below the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NumberField* field = c.wordLength ? panel.mWordLengthEdit : panel.row(Row::SentenceEnding).edit;
        typeInto(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->value(), c.shown);
    }
}

TEST_F(FineTunePanelTest, SteppersMoveByTheirIncrementAndStopAtTheBounds)
{
    // Each number starts less than one step from a bound, or exactly one: delays move by 10 and
    // the word length by 1.
    store([](OptionsRec& r) {
        r.delay.bLongWordDelay = 1;
        r.delay.bMinimumDelay = 1;
        r.delay.minimumDelay = 31995;
        r.delay.longWordDelay = 105;
        r.delay.wordLength = 79;
    });
    FineTunePanel panel;
    panel.initialize();
    showPanel(panel);

    Stepper* wl = panel.mWordLengthStepper;
    click(wl->upButton());
    EXPECT_EQ(panel.mWordLengthEdit->value(), 80);
    click(wl->upButton());
    EXPECT_EQ(panel.mWordLengthEdit->value(), 80);
    // The stepper is back at 0 after two clicks, so the running number lives in the edit field and
    // not in the stepper.
    EXPECT_EQ(wl->value(), 0) << "each click moves by one increment";
    // From 6 the three clicks give 5, 5 and 5.
    panel.mWordLengthEdit->setValue(6);
    click(wl->downButton());
    click(wl->downButton());
    click(wl->downButton());
    EXPECT_EQ(panel.mWordLengthEdit->value(), 5);

    const auto& minimum = panel.row(Row::Minimum);
    click(minimum.stepper->upButton());
    // 31995 plus 10 would be 32005, which is cut to the upper bound.
    EXPECT_EQ(minimum.edit->value(), 32000);
    const auto& longWord = panel.row(Row::LongWord);
    // 105 less 10 would be 95, so it stops at 100. The next click counts from that 100 and gives
    // 110.
    click(longWord.stepper->downButton());
    EXPECT_EQ(longWord.edit->value(), 100);
    click(longWord.stepper->upButton());
    EXPECT_EQ(longWord.edit->value(), 110);
}

TEST_F(FineTunePanelTest, OKStoresTheFieldsAndSwitchesAndPostsTwice)
{
    // Filled by position: the second number is the word length, the others are delays. The
    // switches are left out and so start at zero.
    store([](OptionsRec& r) { r.delay = DelayRec{400, 8, 400, 400, 400, 400, 400}; });
    FineTunePanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        click(panel.row(Row::LongWord).check);
        typeInto(panel.row(Row::LongWord).edit, "2500");
        typeInto(panel.mWordLengthEdit, "12");
        click(panel.mFixedRateCheck);
        click(panel.row(Row::Punctuation).check);
        click(panel.row(Row::Punctuation).stepper->upButton());
        click(panel.row(Row::Punctuation).check); // on and off again: the stepped value stays
        click(button(panel, "OK"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());

    const DelayRec d = fileOptions().delay;
    EXPECT_EQ(d.longWordDelay, 2500);
    EXPECT_EQ(d.wordLength, 12);
    // One step above 400. Its switch is stored as 0 below, so number and switch are kept
    // independently.
    EXPECT_EQ(d.punctuationDelay, 410);
    EXPECT_EQ(d.sentenceDelay, 400);
    EXPECT_EQ(d.minimumDelay, 400);
    EXPECT_EQ(d.bLongWordDelay, 1);
    EXPECT_EQ(d.bFixed, 1);
    EXPECT_EQ(d.bPuctuationDelay, 0);
    EXPECT_EQ(d.bSentenceDelay, 0);
    // The order matters: the options are announced first, and the flag is read from the second
    // post by its index.
    ASSERT_EQ(postNames(), (std::vector<std::string>{"OptionsUpdateNotification", "FineTuneOnNotification"}));
    EXPECT_EQ(posts[1].object.kind, platform::NoteObject::Kind::Flag);
    EXPECT_TRUE(posts[1].object.flag);
}

TEST_F(FineTunePanelTest, FineTuneOnTellsWhetherAnyOfTheSevenSwitchesIsOn)
{
    struct Case {
        const char* name;
        std::function<void(FineTunePanel&)> change;
        bool anyOn;
    } const cases[] = {
        {"all off", [](FineTunePanel&) {}, false},
        {"only fixed pace", [](FineTunePanel& p) { click(p.mFixedRateCheck); }, true},
        {"only page start", [](FineTunePanel& p) { click(p.row(Row::BeginningOfPage).check); }, true},
        {"long word on and off", [](FineTunePanel& p) { click(p.row(Row::LongWord).check); click(p.row(Row::LongWord).check); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK of the round before left its switches in the file and its posts in the list, so
        // both are reset for every case.
        store([](OptionsRec& r) { r.delay = DelayRec{400, 8, 400, 400, 400, 400, 400}; });
        posts.clear();
        FineTunePanel panel;
        panel.initialize();
        showPanel(panel);
        c.change(panel);
        click(button(panel, "OK"));
        // The rule applied to the stored record must give the same answer as the flag that was
        // posted.
        EXPECT_EQ(panelrules::finetune::anyOn(fileOptions().delay), c.anyOn);
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[1].object.flag, c.anyOn);
    }
}

TEST_F(FineTunePanelTest, AnUnconfirmedNumberOfARowThatIsOnIsStoredInRange)
{
    // The minimum delay of 7 is below the range on purpose, and its row stays off.
    store([](OptionsRec& r) { r.delay.bSentenceDelay = 1; r.delay.bLongWordDelay = 1; r.delay.minimumDelay = 7; });
    FineTunePanel panel;
    panel.initialize();
    showPanel(panel);
    // Text put in without the field's action (as a shortcut press of OK would leave it).
    panel.row(Row::SentenceEnding).edit->setText("99999");
    panel.mWordLengthEdit->setText("0");
    // No field action has run, so OK itself has to bring the two texts into range.
    click(button(panel, "OK"));
    const DelayRec d = fileOptions().delay;
    EXPECT_EQ(d.sentenceDelay, 32000);
    EXPECT_EQ(d.wordLength, 5);
    EXPECT_EQ(d.minimumDelay, 7) << "a row that is off keeps its stored value";
}

TEST_F(FineTunePanelTest, CancelAndEscapeStoreAndPostNothing)
{
    storeMixed();
    // One snapshot serves both rounds, since neither may change the file.
    const std::string before = fileBytes();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        FineTunePanel panel;
        panel.initialize();
        const int result = runModal(panel, [&] {
            click(panel.mFixedRateCheck);
            click(panel.row(Row::Punctuation).check);
            typeInto(panel.row(Row::LongWord).edit, "3000");
            if (escape)
                QTest::keyClick(&panel, Qt::Key_Escape);
            else
                click(button(panel, "Cancel"));
        });
        expectCanceledAndNothingStored(result, panel, before);
    }
}

TEST_F(FineTunePanelTest, Picture)
{
    // The mixed record puts rows that are on and rows that are off into one picture.
    storeMixed();
    FineTunePanel panel;
    panel.initialize();
    showPanel(panel);
    picture(panel, "FineTunePanel");
}

} // namespace
