// The drill panels offscreen: the two selection panels, the session panel
// with its manual speed and details sheets.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>

#include "TrainingUserTest.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/StringTables.h"
#include "training/drills/SessionSpeedRule.h"
#include "training/panels/DrillSessionPanels.h"
#include "training/panels/SelectDrillPanels.h"

namespace {

// Converts to std::string so that a failed comparison prints readable characters.
std::string text(const QString& s) { return s.toStdString(); }
// Looks the message up in the "Error" table under its key, so the tests stay valid when the
// wording of a message changes.
QString errorText(const char* key) { return platform::StringTables::text("Error", key); }

// Builds one session record in memory. As the speed texts expected below show, unit 0 is words per
// minute, 1 characters per second and 2 characters per minute. With isExplicit 0 the multiplier
// sets the speed and the speed argument has no effect: 1.25 with 250 runs at 375 for a base
// reading speed of 300.
DrillSessionRec session(const char* material, int32_t isExplicit, double multiplier, int32_t speed, int32_t unit)
{
    DrillSessionRec s;
    std::strcpy(s.readingMaterialSet, "Texts");
    // strcpy checks no length, so a material name passed in here has to fit the record's field
    // together with its terminating zero.
    std::strcpy(s.readingMaterial, material);
    std::strcpy(s.presetOptionsSet, "# Standard Options");
    std::strcpy(s.presetOption, "04 - Whole Lines, Centered");
    s.bExplicit = isExplicit;
    s.relativeMultiplier = multiplier;
    s.explicitSpeed = speed;
    s.explicitSpeedType = unit;
    return s;
}

// Drill sets "# Warm-up" (Easy, Harder, Hardest), "Speed" (Alpha, Beta,
// Gamma) and "Other" (Only); "Hollow" in "Speed" has no sessions.
class DrillPanelsTest : public TrainingUserTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because data() is used right after it, and the Drills
        // directory has to exist before makeSet puts files into it.
        TrainingUserTest::SetUp();
        std::filesystem::create_directories(data() + "Drills");
        makeSet("# Warm-up", {"Easy", "Harder", "Hardest"});
        makeSet("Speed", {"Alpha", "Beta", "Gamma", "Hollow"});
        makeSet("Other", {"Only"});
    }
    // Written as the files ship: the store writes no built-in set.
    void makeSet(const std::string& set, std::initializer_list<const char*> drills)
    {
        // Collects the whole file in memory: for each drill its encoded header, directly followed
        // by its session records. The string holds binary data, so the appends pass a length and
        // don't rely on a terminating zero.
        std::string bytes;
        for (const char* name : drills) {
            DrillHeader header;
            drillrecords::setName(header.name, name, drillrecords::kMaxDrillName);
            // The count has to agree with the number of session records that follow the header.
            // "Hollow" gets 0 and no record, the others get 1 and one record.
            header.sessionCount = std::strcmp(name, "Hollow") == 0 ? 0 : 1;
            const auto h = drillrecords::encodeHeader(header);
            bytes.append(reinterpret_cast<const char*>(h.data()), h.size());
            if (header.sessionCount == 0)
                continue;
            const auto s = drillrecords::encodeSession(session("One", 0, 1.0, 250, 0));
            bytes.append(reinterpret_cast<const char*>(s.data()), s.size());
        }
        writeFile("Drills/" + set + ".db", bytes);
    }
    static QString selected(DrillTablePanel& panel)
    {
        // A negative row means that nothing is selected. The empty string returned then lets a
        // comparison with a drill name fail cleanly, where item(-1) would give a null pointer to
        // dereference.
        const int row = panel.selectedRow();
        return row < 0 ? QString() : panel.mDrillTextList->item(row)->text();
    }
    static std::string chosenSet(DrillTablePanel& panel)
    {
        // Stays empty if the panel writes no name, so a comparison with a set name fails in that
        // case too.
        std::string set;
        panel.getDrillRecAndSetName(&set);
        return set;
    }
    static QString pref(const char* key) { return CurrentPrefs::instance().stringValue(key); }
};

TEST_F(DrillPanelsTest, WarmupPanelStepsThroughTheSet)
{
    // No warm-up drill has been stored for the user yet, so the first row is offered.
    SelectWarmupDrillPanel panel;
    panel.initialize();
    EXPECT_EQ(selected(panel), "Easy");
    panel.show();
    panel.BeginDrillButton();
    // Begin hides the panel but leaves done() false. That is how a caller tells a drill about to
    // run from the end of the command, which reject() signals further down.
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.done());
    EXPECT_EQ(pref("LastWarmupDrill"), "Easy");
    std::string set;
    const DrillRec* drill = panel.getDrillRecAndSetName(&set);
    ASSERT_NE(drill, nullptr);
    EXPECT_STREQ(drill->header.name, "Easy");
    EXPECT_EQ(set, "# Warm-up");

    // The one after; the last is offered again; a drill gone: the first.
    panel.initialize();
    // Begin stored "Easy", which is row 0, so row 1 is offered now. The row comes from the stored
    // name and not from what was selected in the panel before.
    EXPECT_EQ(selected(panel), "Harder");
    CurrentPrefs::instance().setStringValueForKey("Hardest", "LastWarmupDrill");
    panel.initialize();
    EXPECT_EQ(selected(panel), "Hardest");
    CurrentPrefs::instance().setStringValueForKey("Gone", "LastWarmupDrill");
    panel.initialize();
    EXPECT_EQ(selected(panel), "Easy");

    // Done, Escape and the close box end the command.
    panel.show();
    // Qt's dialogs route both Escape and the close box through reject(), so this one call stands
    // for both.
    panel.reject();
    EXPECT_TRUE(panel.done());
}

TEST_F(DrillPanelsTest, BeginWithoutADrillDoesNothingAndADrillWithoutSessionsIsRefused)
{
    SelectDrillPanel panel;
    // Picks the set that holds "Hollow". Without this preference the menu would start at its first
    // set, "Other".
    CurrentPrefs::instance().setStringValueForKey("Speed", "LastDrillSet");
    panel.initialize();
    panel.show();
    // clearSelection() removes the selection but leaves the list's current item as it is. The
    // panel therefore has to go by the selection and not by the current row.
    panel.mDrillTextList->clearSelection();
    EXPECT_FALSE(panel.mBeginDrillButton->isEnabled());
    // Calling the handler directly gets past the disabled button, so this checks that the handler
    // itself does nothing without a drill.
    panel.BeginDrillButton();
    EXPECT_TRUE(panel.isVisible());
    // A null set name pointer is accepted here, and the null record returned says that no drill is
    // chosen.
    EXPECT_EQ(panel.getDrillRecAndSetName(nullptr), nullptr);

    // front() on an empty list is undefined, so the single match is asserted before the next line
    // uses it.
    ASSERT_EQ(panel.mDrillTextList->findItems("Hollow", Qt::MatchExactly).size(), 1);
    panel.mDrillTextList->setCurrentItem(panel.mDrillTextList->findItems("Hollow", Qt::MatchExactly).front());
    panel.BeginDrillButton();
    EXPECT_TRUE(panel.isVisible());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), errorText("DrillNoSessionsErr"));
    // A refused drill isn't remembered. Otherwise the next initialize() would move on from a drill
    // that never ran.
    EXPECT_TRUE(pref("LastDrill").isEmpty());

    // No drill set at all: an empty table, and Begin stays off.
    std::filesystem::remove_all(data() + "Drills");
    // initialize() reads the sets from disk again, so the sets loaded earlier must not linger in
    // the menu or the table.
    panel.initialize();
    EXPECT_EQ(panel.mDrillSetMenu->count(), 0);
    EXPECT_EQ(panel.mDrillTextList->count(), 0);
    EXPECT_FALSE(panel.mBeginDrillButton->isEnabled());
    panel.BeginDrillButton();
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(DrillPanelsTest, DrillPanelOffersTheOtherSets)
{
    SelectDrillPanel panel;
    CurrentPrefs::instance().setStringValueForKey("SPEED", "LastDrillSet"); // without regard to case
    CurrentPrefs::instance().setStringValueForKey("Alpha", "LastDrill");
    panel.initialize();
    // Three set files exist, but "# Warm-up" is left out of this menu. The other two come in
    // alphabetical order, whatever the order they were written in.
    ASSERT_EQ(panel.mDrillSetMenu->count(), 2);
    EXPECT_EQ(panel.mDrillSetMenu->itemText(0), "Other");
    EXPECT_EQ(panel.mDrillSetMenu->itemText(1), "Speed");
    EXPECT_EQ(panel.mDrillSetMenu->currentIndex(), 1);
    // "Alpha" is row 0 of "Speed", so the drill after it, row 1, is offered.
    EXPECT_EQ(selected(panel), "Beta");

    // Another set shows its first drill, whatever "LastDrill" says.
    CurrentPrefs::instance().setStringValueForKey("Only", "LastDrill");
    panel.mDrillSetMenu->setCurrentIndex(0);
    // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so the
    // test calls the handler itself.
    panel.DrillSetMenu();
    EXPECT_EQ(selected(panel), "Only");
    panel.mDrillSetMenu->setCurrentIndex(1);
    panel.DrillSetMenu();
    EXPECT_EQ(selected(panel), "Alpha");

    // "LastDrill" is matched with case.
    CurrentPrefs::instance().setStringValueForKey("beta", "LastDrill");
    panel.initialize();
    // "beta" matches no drill, and the first row is offered. A match without regard to case would
    // have found row 1 and offered "Gamma".
    EXPECT_EQ(selected(panel), "Alpha");

    panel.mDrillTextList->setCurrentRow(2);
    panel.show();
    panel.BeginDrillButton();
    // The preference held "SPEED" until now. Begin replaces it with the set's name as the menu
    // shows it.
    EXPECT_EQ(pref("LastDrillSet"), "Speed");
    EXPECT_EQ(pref("LastDrill"), "Gamma");
    EXPECT_EQ(chosenSet(panel), "Speed");
}

TEST_F(DrillPanelsTest, TheClipboardBoxNeedsTextOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole process, so text left by another test would otherwise
    // decide the outcome.
    clipboard->clear();
    SelectDrillPanel panel;
    panel.initialize();
    panel.show();
    // The click checks the box first; the panel then finds no text, shows the message and takes
    // the check mark back.
    panel.mUseClipboardCheck->click();
    EXPECT_FALSE(panel.useClipboardText());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), errorText("ClipboardEmpty"));

    clipboard->setText("Some words");
    panel.mUseClipboardCheck->click();
    EXPECT_TRUE(panel.useClipboardText());
    EXPECT_EQ(alerts.shown.size(), 1u);
    // The choice doesn't outlast initialize(): the box starts unchecked again although there is
    // still text on the clipboard.
    panel.initialize();
    EXPECT_FALSE(panel.useClipboardText());
}

// ---------------------------------------------------------------- the session panel

class DrillSessionPanelTest : public DrillPanelsTest {
protected:
    void SetUp() override
    {
        DrillPanelsTest::SetUp();
        std::strcpy(drill.header.name, "Mixed");
        // One session for each kind of speed: relative at 1.25, explicit at 30 characters per
        // second, and relative at 0, which can't run. The session panel takes the record by
        // pointer, so these drills need no file, but sessionCount has to be set by hand to match.
        drill.sessions = {session("One", 0, 1.25, 250, 0), session("Two", 1, 1.0, 30, 1), session("Three", 0, 0.0, 0, 0)};
        drill.header.sessionCount = 3;
    }
    // Runs the sheet the panel opens next and acts on it.
    template <class Sheet>
    void onSheet(std::function<void(Sheet&)> act)
    {
        // A modal sheet holds up the caller until it closes, so the action is queued before the
        // sheet opens and runs from the sheet's own event loop. The call that opens the sheet must
        // follow onSheet(), and the action has to end by closing the sheet, or that call never
        // returns.
        QTimer::singleShot(0, [this, act] {
            auto* sheet = qobject_cast<Sheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            act(*sheet);
        });
    }
    // The panels get a pointer to this record, which lives in the fixture and so outlasts the
    // panel declared in a test body.
    DrillRec drill;
};

TEST_F(DrillSessionPanelTest, ShowsTheSessionsSpeedAndRefusesOneBelowOne)
{
    DrillSessionInfoPanel panel;
    // Sessions count from 1 here. The last argument is the base reading speed in words per minute,
    // so session 1 gives 300 * 1.25 = 375.
    panel.initializeForSessionAndSetIsSpeaking(&drill, 1, "Speed", false, 300);
    EXPECT_EQ(text(panel.mDrillSessionTxt->text()), "1 of 3");
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "375 WPM (speed relative to your personal Base Reading Speed)");
    EXPECT_TRUE(panel.mSpeedTypeMatrix->isEnabled());
    EXPECT_TRUE(panel.mSpeedTypeMatrix->toolTip().isEmpty());
    panel.show();
    panel.BeginDrillButton();
    EXPECT_FALSE(panel.aborted());
    EXPECT_FALSE(panel.override());

    panel.initializeForSessionAndSetIsSpeaking(&drill, 2, "Speed", false, 300);
    // A word counts as five characters: 30 characters per second are 1800 per minute, and 1800 / 5
    // = 360 words per minute.
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "30 CPS (360 WPM) (explicit speed)");
    // The manual row shows the manual speed (the defaults: 200 wpm, explicit).
    panel.mSpeedTypeGroup->button(DrillSessionInfoPanel::kManual)->click();
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "200 WPM (explicit speed)");
    EXPECT_TRUE(panel.override());
    panel.mSpeedTypeGroup->button(DrillSessionInfoPanel::kSuggested)->click();
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "30 CPS (360 WPM) (explicit speed)");

    // A multiplier of 0: refused at Begin, the panel stays; the manual speed may go.
    panel.initializeForSessionAndSetIsSpeaking(&drill, 3, "Speed", false, 300);
    EXPECT_FALSE(panel.override()); // each session starts on its own speed
    panel.show();
    panel.BeginDrillButton();
    EXPECT_TRUE(panel.isVisible());
    ASSERT_EQ(alerts.shown.size(), 1u);
    // The message is built from the speed that was worked out, here 300 * 0.0 = 0.
    EXPECT_EQ(alerts.lastText(), SessionSpeedRule::tooSlowMessage(0));
    panel.mSpeedTypeGroup->button(DrillSessionInfoPanel::kManual)->click();
    // Begin judges the speed of the row chosen. The manual 200 words per minute pass, although the
    // session's own speed is still 0.
    panel.BeginDrillButton();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.override());

    panel.show();
    panel.reject();
    // The panel was begun just before, so reject() has to set the aborted state whatever the last
    // outcome was.
    EXPECT_TRUE(panel.aborted());
}

// A speed text too long for one line wraps, and the panel grows to show it
// whole, above the rows and clear of them.
TEST_F(DrillSessionPanelTest, ALongSpeedTextIsShownWhole)
{
    // 300 * 1.1 = 330 words per minute, labelled with unit 2 and so shown as 330 * 5 = 1650
    // characters per minute. The two numbers together make the text long enough to wrap.
    drill.sessions.push_back(session("Four", 0, 1.1, 0, 2));
    DrillSessionInfoPanel panel;
    // Short, long, short again: the third pass shows that the panel shrinks back after it has
    // grown for the long text.
    for (int session : {1, 4, 1}) {
        SCOPED_TRACE(session);
        panel.initializeForSessionAndSetIsSpeaking(&drill, session, "Speed", false, 300);
        panel.show();
        // Layout changes wait in the event queue, so sizes read before this call could be those of
        // the previous text.
        QApplication::processEvents();
        if (session == 4)
            EXPECT_EQ(text(panel.mSpeedTxt->text()),
                      "1650 CPM (330 WPM) (speed relative to your personal Base Reading Speed)");
        // heightForWidth() is the height the wrapped text needs at the label's present width. A
        // smaller label would cut off its last line.
        EXPECT_GE(panel.mSpeedTxt->height(), panel.mSpeedTxt->heightForWidth(panel.mSpeedTxt->width()));
        EXPECT_LE(panel.mSpeedTxt->geometry().bottom(), panel.mSpeedTypeMatrix->geometry().top());
        EXPECT_LE(panel.height(), panel.sizeHint().height() + 1) << "a short text leaves no gap";
    }
}

TEST_F(DrillSessionPanelTest, TheAdministratorCanLockTheManualSpeed)
{
    MiscRec misc;
    // The record is read in full before one field changes, so that saving it leaves the other
    // settings as they were. Both happen before the panel exists, because the panel takes the lock
    // from these options.
    GlobalOptions::instance().getMiscValues(&misc);
    misc.allowManualOverride = 0;
    GlobalOptions::instance().saveMiscValues(&misc);
    DrillSessionInfoPanel panel;
    panel.initializeForSessionAndSetIsSpeaking(&drill, 1, "Speed", false, 300);
    EXPECT_FALSE(panel.mSpeedTypeMatrix->isEnabled());
    // The tool tip tells the user why the rows are disabled; the unlocked panel has none.
    EXPECT_EQ(panel.mSpeedTypeMatrix->toolTip(), errorText("NoDrillOverride"));
    EXPECT_FALSE(panel.override());
}

TEST_F(DrillSessionPanelTest, TheManualSpeedSheetStoresOnOKAndRefusesASpeedBelowOne)
{
    DrillSessionInfoPanel panel;
    panel.initializeForSessionAndSetIsSpeaking(&drill, 1, "Speed", false, 300);
    panel.show();
    // The manual row has to be chosen so that the panel's text, checked after the sheet closes, is
    // that of the manual speed.
    panel.mSpeedTypeGroup->button(DrillSessionInfoPanel::kManual)->click();

    // Relative, 1.5 times, forced to characters.
    onSheet<DrillSessionSpeedOverridePanel>([](DrillSessionSpeedOverridePanel& sheet) {
        EXPECT_EQ(sheet.selectedRow(), DrillSessionSpeedOverridePanel::kExplicit);
        // isHidden() reports the state set on the widget itself, whether or not its parents are on
        // the screen. The two rows swap their fields: the explicit one shows the speed box, the
        // relative one the factor.
        EXPECT_FALSE(sheet.mSpeedTxt->isHidden());
        EXPECT_TRUE(sheet.mRelativeTimeEdit->isHidden());
        EXPECT_EQ(sheet.mSpeedTxt->value(), 200);
        EXPECT_TRUE(sheet.mApproximateWPMTxt->isHidden()); // words per minute need no approximation
        sheet.mSpeedTypeMenu->setCurrentIndex(1);
        // Entry 1 is characters per second, so 200 is now read as 200 * 60 / 5 = 2400 words per
        // minute. The number itself isn't converted when the unit changes.
        sheet.SpeedTypeMenu();
        EXPECT_EQ(text(sheet.mApproximateWPMTxt->text()), "Approximately 2400 Words Per Minute");
        sheet.mRelativeRow->click();
        EXPECT_TRUE(sheet.mSpeedTxt->isHidden());
        EXPECT_FALSE(sheet.mRelativeTimeEdit->isHidden());
        // The default factor 1.5 gives 300 * 1.5 = 450 words per minute. Characters are forced by
        // default, hence 450 * 5 = 2250.
        EXPECT_EQ(text(sheet.mSpeedInCPMTxt->text()), "2250 CPM (Approximately 450 WPM)");
        sheet.OKButton();
    });
    panel.SetManualSpeedButton();
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "2250 CPM (450 WPM) (speed relative to your personal BRS)");
    EXPECT_TRUE(CurrentPrefs::instance().boolValue("OverrideRelativeType"));
    // OK stores the unit picked in the explicit row as well, although the relative row was the one
    // chosen.
    EXPECT_EQ(CurrentPrefs::instance().intValue("OverrideSpeedType"), 1);

    // A factor that gives 0, then an explicit speed of 0: refused, the sheet stays; Cancel stores nothing.
    onSheet<DrillSessionSpeedOverridePanel>([this](DrillSessionSpeedOverridePanel& sheet) {
        sheet.mRelativeTimeEdit->setText("0");
        // setText() doesn't count as finished editing in Qt, so the handler that recalculates the
        // text is called here.
        sheet.RelativeTimeEdit();
        EXPECT_EQ(text(sheet.mSpeedInCPMTxt->text()), "0 CPM (Approximately 0 WPM)");
        sheet.OKButton();
        EXPECT_TRUE(sheet.isVisible());
        sheet.mExplicitRow->click();
        sheet.mSpeedTxt->setValue(0);
        sheet.OKButton();
        EXPECT_TRUE(sheet.isVisible());
        // One message for each refused OK. The first sheet caused none.
        EXPECT_EQ(alerts.shown.size(), 2u);
        sheet.CancelButton();
    });
    panel.SetManualSpeedButton();
    EXPECT_TRUE(CurrentPrefs::instance().boolValue("OverrideRelativeType"));
    // The rejected entries 0 and 0 left no trace: the factor is still 1.5 and the explicit speed
    // still 200, both from the first sheet.
    EXPECT_DOUBLE_EQ(CurrentPrefs::instance().doubleValue("OverrideSpeedFactor"), 1.5);
    EXPECT_EQ(CurrentPrefs::instance().intValue("OverrideCustomSpeed"), 200);
    EXPECT_EQ(text(panel.mSpeedTxt->text()), "2250 CPM (450 WPM) (speed relative to your personal BRS)");
}

TEST_F(DrillSessionPanelTest, TheDetailSheetNamesTheSession)
{
    DrillSessionInfoPanel panel;
    panel.initializeForSessionAndSetIsSpeaking(&drill, 2, "Speed", false, 300);
    panel.show();
    onSheet<DrillSessionInfoDetailPanel>([](DrillSessionInfoDetailPanel& sheet) {
        EXPECT_EQ(text(sheet.mDrillSetTxt->text()), "Speed");
        EXPECT_EQ(text(sheet.mDrillNameTxt->text()), "Mixed");
        EXPECT_EQ(text(sheet.mSessionTxt->text()), "2 of 3");
        EXPECT_EQ(text(sheet.mReadingMaterialSetTxt->text()), "Texts");
        EXPECT_EQ(text(sheet.mReadingMaterialTxt->text()), "Two");
        EXPECT_EQ(text(sheet.mPresetOptionsSetTxt->text()), "# Standard Options");
        EXPECT_EQ(text(sheet.mPresetOptionsTxt->text()), "04 - Whole Lines, Centered");
        // The details give the speed in the session's own unit and leave out the words per minute
        // that the session panel adds for the same session.
        EXPECT_EQ(text(sheet.mSpeedTxt->text()), "30 CPS (explicit speed)");
        sheet.OKButton();
    });
    panel.SessionDetailsButton();
    EXPECT_TRUE(panel.isVisible());

    // A session outside the drill: only the set.
    DrillSessionInfoDetailPanel sheet;
    // The sheet counts sessions from 0, unlike the panel, which counts from 1. A drill of three
    // has 0 to 2, so 3 is the first number outside it.
    sheet.initializeForSessionAndSet(&drill, 3, "Speed", 300);
    EXPECT_EQ(text(sheet.mDrillSetTxt->text()), "Speed");
    EXPECT_TRUE(sheet.mDrillNameTxt->text().isEmpty());
    EXPECT_TRUE(sheet.mSpeedTxt->text().isEmpty());
}

} // namespace
