/*
 * Checks the speed and burst option panels, and first, without any widget, the rules for
 * converting and limiting speeds. In the panel tests store() puts values into the options,
 * initialize() loads them into the widgets, and simulated clicks and typing change them. Only OK
 * may write: fileOptions() and fileBytes() show what was stored, posts what was announced and
 * alerts what was refused. Unit 0 is words per minute, 1 characters per second and 2 characters
 * per minute, with five characters to a word.
 */
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "reader/panels/BurstOptionsPanel.h"
#include "reader/panels/OptionPanelRules.h"
#include "OptionPanelTest.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "reader/panels/SpeedOptionsPanel.h"
#include "platform/StringTables.h"

namespace {

using panelrules::speed::Speeds;
using platform::StringTables;

class SpeedOptionsPanelTest : public OptionPanelTest {
protected:
    // Picks a unit from the open pop-up, as a user does.
    static void chooseUnit(SpeedOptionsPanel& panel, int unit)
    {
        // A real click in the open list is needed because QComboBox emits activated for a user's
        // choice but not for setCurrentIndex(). The panel has to be on screen for this. The ASSERT
        // leaves this helper, not the test that called it.
        QComboBox* menu = panel.mModeMenu;
        menu->showPopup();
        QAbstractItemView* list = menu->view();
        const QRect item = list->visualRect(list->model()->index(unit, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        ASSERT_EQ(menu->currentIndex(), unit);
    }
    static void typeSpeeds(SpeedOptionsPanel& panel, const char* low, const char* high, const char* target)
    {
        typeInto(panel.mLowSpeedEdit, low);
        typeInto(panel.mHighSpeedEdit, high);
        typeInto(panel.mSpeedEdit, target);
    }
    static Speeds shown(const SpeedOptionsPanel& panel)
    {
        return {panel.mLowSpeedEdit->value(), panel.mHighSpeedEdit->value(), panel.mSpeedEdit->value()};
    }
    static void expectSpeeds(const SpeedOptionsPanel& panel, int64_t low, int64_t high, int64_t target)
    {
        const Speeds s = shown(panel);
        EXPECT_EQ(s.low, low);
        EXPECT_EQ(s.high, high);
        EXPECT_EQ(s.target, target);
    }
};

TEST(SpeedRules, ConversionsValidationAndChecks)
{
    // Words to characters per minute is times 5, so 250 becomes 1250. Per second that is 1250 / 60
    // = 20.83, cut to 20, and back in words 20 * 60 / 5 = 240, not 250.
    Speeds s{100, 2000, 250};
    panelrules::speed::convert(s, 0, 2);
    EXPECT_EQ(s.low, 500);
    EXPECT_EQ(s.high, 10000);
    EXPECT_EQ(s.target, 1250);
    panelrules::speed::convert(s, 2, 1);
    EXPECT_EQ(s.target, 20);
    panelrules::speed::convert(s, 1, 0);
    EXPECT_EQ(s.target, 240) << "the conversion truncates";

    // convert() does not limit its result: 999999 * 60 = 59999940. validate() then brings the
    // fields into 1 to 999999, so 0 and -300 become 1.
    Speeds big{0, -5, 999999};
    panelrules::speed::convert(big, 1, 2);
    EXPECT_EQ(big.target, 59999940);
    panelrules::speed::validate(big);
    EXPECT_EQ(big.low, 1);
    EXPECT_EQ(big.high, 1);
    EXPECT_EQ(big.target, 999999);

    // The low speed must be under the high one, they must lie at least 19 apart, and the target
    // must lie between them, ends included. 100 and 118 are 18 apart and refused; 100 and 119 pass
    // with a target of either 100 or 119. The key names the first rule broken, and an empty key
    // means the speeds fit.
    struct Case {
        Speeds s;
        const char* key;
    } const cases[] = {
        {{100, 100, 100}, "LowerThanHigherErr"},    {{500, 400, 450}, "LowerThanHigherErr"},
        {{100, 118, 110}, "LowerHigherDifferErr"},  {{100, 119, 100}, ""},
        {{100, 119, 119}, ""},                      {{100, 2000, 99}, "BetweenLowerHigherErr"},
        {{100, 2000, 2001}, "BetweenLowerHigherErr"}, {{8, 26, 20}, "LowerHigherDifferErr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelrules::speed::checkLimits(c.s), QString::fromLatin1(c.key)) << c.s.low << "/" << c.s.high;
    EXPECT_EQ(panelrules::speed::approxWordsPerMinute(1250, 2), "= Approx. 250 WPM");
    EXPECT_EQ(panelrules::speed::approxWordsPerMinute(20, 1), "= Approx. 240 WPM");
}

TEST_F(SpeedOptionsPanelTest, ChangingTheUnitConvertsTheFieldsAndShowsWordsPerMinute)
{
    SpeedOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    EXPECT_TRUE(panel.canceled());
    expectSpeeds(panel, 100, 2000, 250);
    EXPECT_EQ(panel.mSpeedUnitText->text(), "WPM");
    EXPECT_EQ(panel.mModeDescrText->text(), StringTables::text("Display", "WPM Desc"));
    // isHidden() tells whether the label itself was hidden, whatever the state of its parents.
    for (QLabel* d : {panel.mLowSpeedDescrText, panel.mHighSpeedDescrText, panel.mSpeedUnitDescrText})
        EXPECT_TRUE(d->isHidden());

    chooseUnit(panel, 2);
    expectSpeeds(panel, 500, 10000, 1250);
    EXPECT_EQ(panel.mLowSpeedUnitText->text(), "CPM");
    EXPECT_EQ(panel.mSpeedUnitText->text(), "CPM");
    EXPECT_EQ(panel.mModeDescrText->text(), StringTables::text("Display", "CPM Desc"));
    EXPECT_FALSE(panel.mSpeedUnitDescrText->isHidden());
    EXPECT_EQ(panel.mSpeedUnitDescrText->text(), "= Approx. 250 WPM");
    EXPECT_EQ(panel.mHighSpeedDescrText->text(), "= Approx. 2000 WPM");

    // The read-out follows typing.
    panel.mSpeedEdit->setFocus();
    // 1250 becomes 125 characters per minute, which is 25 words. The 0 typed below restores 1250,
    // so the next conversion starts from a known value.
    QTest::keyClick(panel.mSpeedEdit, Qt::Key_Backspace);
    EXPECT_EQ(panel.mSpeedUnitDescrText->text(), "= Approx. 25 WPM");
    QTest::keyClick(panel.mSpeedEdit, Qt::Key_0);

    // The fields are converted from what they show, so losses stay: 500 / 60 is cut to 8 and 10000
    // / 60 to 166, which come back as 96 and 1992 words.
    chooseUnit(panel, 1);
    expectSpeeds(panel, 8, 166, 20);
    EXPECT_EQ(panel.mSpeedUnitDescrText->text(), "= Approx. 240 WPM");
    chooseUnit(panel, 0);
    expectSpeeds(panel, 96, 1992, 240);
    EXPECT_TRUE(panel.mSpeedUnitDescrText->isHidden());
    EXPECT_TRUE(posts.empty());
}

TEST_F(SpeedOptionsPanelTest, OKStoresTheSpeedsInTheChosenUnitAndPostsThreeNotifications)
{
    const OptionsRec before = fileOptions();
    SpeedOptionsPanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        // The unit is chosen before the typing, so the typed figures are already in characters per
        // minute and are stored as they stand.
        chooseUnit(panel, 2);
        typeSpeeds(panel, "600", "9000", "1500");
        click(button(panel, "OK"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());
    EXPECT_TRUE(alerts.shown.empty());

    const OptionsRec rec = fileOptions();
    EXPECT_EQ(rec.lowSpeed, 600);
    EXPECT_EQ(rec.highSpeed, 9000);
    EXPECT_EQ(rec.speed, 1500);
    EXPECT_EQ(rec.unit, 2);
    // Fields that this panel does not show must survive the write.
    EXPECT_EQ(rec.burst.burstNum, before.burst.burstNum);
    EXPECT_EQ(rec.font.size, before.font.size);

    ASSERT_EQ(postNames(), (std::vector<std::string>{"TargetSpeedUnitNotification", "TargetSpeedLimitsNotification",
                                                     "UpdateTargetSpeedNotification"}));
    // The unit travels with the first note; the other two carry no object.
    EXPECT_EQ(posts[0].object.kind, platform::NoteObject::Kind::Integer);
    EXPECT_EQ(posts[0].object.integer, 2);
    EXPECT_TRUE(posts[1].object.isNone());
    EXPECT_TRUE(posts[2].object.isNone());
}

TEST_F(SpeedOptionsPanelTest, LimitsThatDoNotFitAreRefusedAndThePanelStaysOpen)
{
    // Speeds are typed in words per minute and converted when the unit is chosen. In the last case
    // 100, 320 and 200 become 8, 26 and 16, cut from 8.33, 26.67 and 16.67; the limits are then 18
    // apart, one too few, although 220 apart as typed.
    struct Case {
        int unit;
        const char* low;
        const char* high;
        const char* target;
        const char* key;
        int64_t targetShown;
    } const cases[] = {
        {0, "100", "100", "100", "LowerThanHigherErr", 100},
        {0, "500", "400", "450", "LowerThanHigherErr", 450},
        {0, "100", "118", "110", "LowerHigherDifferErr", 110},
        {0, "100", "2000", "0", "BetweenLowerHigherErr", 1}, // 0 is corrected to 1 first
        {0, "100", "2000", "2001", "BetweenLowerHigherErr", 2001},
        {1, "100", "320", "200", "LowerHigherDifferErr", 16}, // 19 apart in words, not in characters per second
    };
    // Taken once for all the cases, so what a case stores must be undone before the next one
    // compares.
    const std::string before = fileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        alerts.shown.clear();
        SpeedOptionsPanel panel;
        panel.initialize();
        showPanel(panel);
        typeSpeeds(panel, c.low, c.high, c.target);
        chooseUnit(panel, c.unit);
        click(button(panel, "OK"));

        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.lastText(), StringTables::text("Error", c.key));
        EXPECT_NE(alerts.lastText(), QString::fromLatin1(c.key)) << "the table has the text";
        EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});
        EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Information);
        EXPECT_TRUE(panel.isVisible()) << "the panel stays open for a correction";
        EXPECT_TRUE(panel.canceled());
        EXPECT_EQ(panel.mSpeedEdit->value(), c.targetShown) << "the input is kept";
        EXPECT_EQ(fileBytes(), before);
        EXPECT_TRUE(posts.empty());

        // Corrected, the same panel stores.
        chooseUnit(panel, 0);
        typeSpeeds(panel, "100", "119", "119");
        click(button(panel, "OK"));
        // Still the one alert from the refused attempt: the corrected values raise no other.
        EXPECT_EQ(alerts.shown.size(), 1u);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.result(), QDialog::Accepted);
        EXPECT_EQ(fileOptions().highSpeed, 119);
        EXPECT_EQ(posts.size(), 3u);
        // Puts back the speeds that the corrected panel replaced, so that the file again equals
        // the bytes taken before the loop.
        store([](OptionsRec& r) { r.lowSpeed = 100; r.highSpeed = 2000; r.speed = 250; });
        posts.clear();
    }
}

TEST_F(SpeedOptionsPanelTest, CancelStoresAndPostsNothing)
{
    store([](OptionsRec& r) { r.unit = 1; r.lowSpeed = 10; r.highSpeed = 200; r.speed = 30; });
    const std::string before = fileBytes();
    SpeedOptionsPanel panel;
    panel.initialize();
    // Stored speeds are already in the stored unit and are shown without conversion.
    EXPECT_EQ(panel.mModeMenu->currentIndex(), 1);
    expectSpeeds(panel, 10, 200, 30);
    const int result = runModal(panel, [&] {
        chooseUnit(panel, 0);
        typeInto(panel.mSpeedEdit, "700");
        click(button(panel, "Cancel"));
    });
    expectCanceledAndNothingStored(result, panel, before);
}

TEST_F(SpeedOptionsPanelTest, DefaultsSwitchToWordsPerMinuteAndWaitForOK)
{
    store([](OptionsRec& r) { r.unit = 1; r.lowSpeed = 10; r.highSpeed = 200; r.speed = 30; });
    const std::string before = fileBytes();
    SpeedOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    click(button(panel, StringTables::text("Display", "SpeedDefaults")));
    EXPECT_EQ(panel.mModeMenu->currentIndex(), 0);
    expectSpeeds(panel, 100, 2000, 250);
    EXPECT_EQ(panel.mSpeedUnitText->text(), "WPM");
    EXPECT_TRUE(panel.mSpeedUnitDescrText->isHidden());
    EXPECT_EQ(fileBytes(), before) << "nothing is stored until OK";

    // Choosing characters per second again converts the defaults, not the old values.
    chooseUnit(panel, 1);
    expectSpeeds(panel, 8, 166, 20);
    // The round trip leaves 96, 1992 and 240 in the fields, so Defaults is pressed once more to
    // bring back the exact figures before OK stores them.
    chooseUnit(panel, 0);
    click(button(panel, StringTables::text("Display", "SpeedDefaults")));
    click(button(panel, "OK"));
    const OptionsRec rec = fileOptions();
    EXPECT_EQ(rec.unit, 0);
    EXPECT_EQ(rec.lowSpeed, 100);
    EXPECT_EQ(rec.highSpeed, 2000);
    EXPECT_EQ(rec.speed, 250);
}

TEST_F(SpeedOptionsPanelTest, Picture)
{
    SpeedOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    // In this unit the approximate words per minute, hidden in unit 0, are part of the picture.
    chooseUnit(panel, 2);
    picture(panel, "SpeedOptionsPanel");
}

// ---------------------------------------------------------------- bursts

class BurstOptionsPanelTest : public OptionPanelTest {
protected:
    // One digit for each row in order, 1 for enabled, so "00100" means that row 2 alone can be
    // chosen.
    static std::string enabledRows(const BurstOptionsPanel& panel)
    {
        std::string s;
        for (QRadioButton* b : panel.mBurstOptionsRows)
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
};

TEST_F(BurstOptionsPanelTest, ThePageModesRestrictTheRows)
{
    // Mode and option restrict the rows together: option 8 leaves row 2 alone in mode 3 but frees
    // all rows in mode 2, and option 6 leaves row 4 alone in mode 4 but not in mode 1. Where rows
    // are restricted, the permitted row replaces the stored type and the warning appears;
    // otherwise the stored type is the row.
    struct Case {
        int mode;
        int modeOpt;
        int burstType;
        const char* enabled;
        int row;
        bool warning;
        const char* word;
    } const cases[] = {
        {0, 0, 1, "11111", 1, false, "Words"},  {4, 6, 0, "00001", 4, true, "Flashes"},
        {3, 9, 2, "00001", 4, true, "Flashes"}, {3, 8, 0, "00100", 2, true, "Phrases"},
        {4, 7, 3, "11111", 3, false, "Phrases"}, {2, 8, 0, "11111", 0, false, "Sentences"},
        {1, 6, 4, "11111", 4, false, "Flashes"},
    };
    BurstOptionsPanel panel; // one instance, reopened, as the controller keeps it
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " option " << c.modeOpt);
        store([&](OptionsRec& r) {
            r.displayMode.mode = c.mode;
            r.displayMode.modeOpt = c.modeOpt;
            r.burst.burstType = c.burstType;
        });
        // Must undo the previous case as well: the fifth case follows a restricted one and expects
        // all rows enabled and no warning.
        panel.initialize();
        showPanel(panel);
        EXPECT_EQ(enabledRows(panel), c.enabled);
        EXPECT_EQ(panel.mBurstOptionsRadio->checkedId(), c.row);
        EXPECT_EQ(!panel.mWarningText->isHidden(), c.warning);
        EXPECT_EQ(panel.mAmountDescrText->text(), c.word);
        panel.hide();
    }
}

TEST_F(BurstOptionsPanelTest, TheAmountStaysWithinOneTo999)
{
    store([](OptionsRec& r) { r.burst.burstNum = 998; });
    BurstOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    // The first click reaches 999 and the second must leave it there, neither passing the limit
    // nor wrapping round.
    click(panel.mAmountStepper->upButton());
    click(panel.mAmountStepper->upButton());
    EXPECT_EQ(panel.mAmountEdit->value(), 999);
    click(panel.mAmountStepper->downButton());
    EXPECT_EQ(panel.mAmountEdit->value(), 998);
    // The first entry spells out std::pair so that the braces after it have a type to take. Both 0
    // and an empty field become 1.
    for (const auto& [typed, shown] : {std::pair{"0", 1}, {"", 1}, {"42", 42}, {"999", 999}}) {
        typeInto(panel.mAmountEdit, typed);
        EXPECT_EQ(panel.mAmountEdit->value(), shown) << typed;
    }
    typeInto(panel.mAmountEdit, "1");
    click(panel.mAmountStepper->downButton());
    EXPECT_EQ(panel.mAmountEdit->value(), 1);
}

TEST_F(BurstOptionsPanelTest, OKStoresTheRowAndAmountAndPostsOptionsUpdate)
{
    store([](OptionsRec& r) { r.burst = BurstRec{0, 3}; });
    BurstOptionsPanel panel;
    panel.initialize();
    EXPECT_TRUE(panel.canceled());
    const int result = runModal(panel, [&] {
        click(panel.mBurstOptionsRows[3]);
        EXPECT_EQ(panel.mAmountDescrText->text(), "Phrases");
        click(panel.mBurstOptionsRows[1]);
        EXPECT_EQ(panel.mAmountDescrText->text(), "Words");
        // Set directly, so the field has not yet corrected it. OK has to apply the range itself,
        // or 0 would be stored.
        panel.mAmountEdit->setText("0"); // not confirmed: OK still brings it into range
        click(button(panel, "OK"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());
    const BurstRec b = fileOptions().burst;
    EXPECT_EQ(b.burstType, 1);
    EXPECT_EQ(b.burstNum, 1);
    ASSERT_EQ(postNames(), std::vector<std::string>{"OptionsUpdateNotification"});
    EXPECT_TRUE(posts[0].object.isNone());
}

TEST_F(BurstOptionsPanelTest, AStoredTypeOutsideTheRowsSelectsNoneAndOKKeepsIt)
{
    store([](OptionsRec& r) { r.burst = BurstRec{9, 3}; });
    BurstOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    // QButtonGroup gives -1 when no button is checked. OK must not store that as the type: it
    // keeps 9 and changes just the amount.
    EXPECT_EQ(panel.mBurstOptionsRadio->checkedId(), -1);
    typeInto(panel.mAmountEdit, "5");
    click(button(panel, "OK"));
    EXPECT_EQ(fileOptions().burst.burstType, 9);
    EXPECT_EQ(fileOptions().burst.burstNum, 5);
}

TEST_F(BurstOptionsPanelTest, CancelStoresAndPostsNothing)
{
    const std::string before = fileBytes();
    BurstOptionsPanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        // Row and amount are both changed, so that a write of either would show in the file.
        click(panel.mBurstOptionsRows[4]);
        click(panel.mAmountStepper->upButton());
        click(button(panel, "Cancel"));
    });
    expectCanceledAndNothingStored(result, panel, before);
}

TEST_F(BurstOptionsPanelTest, Picture)
{
    store([](OptionsRec& r) { r.displayMode.mode = 4; r.displayMode.modeOpt = 8; });
    BurstOptionsPanel panel;
    panel.initialize();
    showPanel(panel);
    picture(panel, "BurstOptionsPanel");
}

} // namespace
