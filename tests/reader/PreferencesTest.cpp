/*
 * Drives the preferences window through its own widgets and compares what it shows with the
 * singletons that hold the user, the settings and the key map. The fixture builds the program and
 * logs Ann on before each test. A test changes that shared state or clicks a control, then reads
 * the table, the singletons or the stored prefs file. Asking for the window also shows it again,
 * so the moment a test asks for it matters.
 */
#include "ShellTest.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>

#include "reader/panels/ChangeKeyMapPanel.h"
#include "reader/app/PreferenceWinController.h"

// The preferences window: the keyboard map table, its key sheet and reset,
// and the tool-tip and wizard-sound switches of the user logged on.

namespace {

using platform::NoteObject;

class PreferencesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        makeProgram();
        ASSERT_TRUE(control->awakeFromNib());
        logOn("Ann");
    }
    // Loads settings and key map for the same name, since each is a separate singleton. It calls
    // nothing on control, unlike the initUserPrefs call in the last test.
    void logOn(const std::string& name)
    {
        ASSERT_TRUE(LeafAdmin::instance().setTheUser(name));
        CurrentPrefs::instance().loadPrefsFileForUser(name);
        KeyMapping::instance().loadPrefsFileForUser(name);
    }
    // Not a plain getter: each call runs control->preferences(), which shows a closed window again
    // and returns to the first tab. EXPECT is used because gtest's ASSERT macros need a function
    // returning void.
    PreferenceWinController& prefs()
    {
        control->preferences();
        PreferenceWinController* window = control->preferenceWinController();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Goes through prefs(), so reading a cell also asks for the window again. Column 0 holds the
    // function name, column 1 its key.
    QString cell(int row, int column) { return prefs().mFunctionKeyTable->item(row, column)->text(); }
    // Table rows follow the order of function indexes, so the index found is also the row. An
    // unknown name gives -1.
    static int row(const char* function)
    {
        for (int i = 0; i < KeyMapping::functionCount(); ++i)
            if (KeyMapping::functionByIndex(i) == function)
                return i;
        return -1;
    }
};

TEST_F(PreferencesTest, TheWindowIsMadeOnceAndShowsEveryFunctionWithItsKey)
{
    PreferenceWinController& window = prefs();
    EXPECT_TRUE(window.isVisible());
    // Leaves the first tab so that the index 0 expected below can only come from the second
    // request.
    window.mTabView->setCurrentIndex(1);
    control->preferences();
    EXPECT_EQ(control->preferenceWinController(), &window);
    EXPECT_EQ(window.mTabView->currentIndex(), 0);
    ASSERT_EQ(window.mFunctionKeyTable->rowCount(), 18);
    EXPECT_EQ(cell(row("Stop/Play Toggle"), 1), "SpaceBar");
    EXPECT_EQ(cell(row("Hide/Show Button Controls Toggle"), 1), "Shift Control D");
    EXPECT_EQ(cell(0, 0), QString::fromStdString(KeyMapping::functionByIndex(0)));
}

TEST_F(PreferencesTest, EscapeAndItsCloseButtonCloseIt)
{
    PreferenceWinController& window = prefs();
    ASSERT_TRUE(window.isVisible());
    window.mFunctionKeyTable->setFocus();
    QTest::keyClick(window.mFunctionKeyTable, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "from the table too";
    control->preferences();
    ASSERT_TRUE(window.isVisible());
    auto* close = window.findChild<QPushButton*>("closeButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    close->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreferencesTest, DoubleClickingARowOpensTheKeySheetOnItsKey)
{
    PreferenceWinController& window = prefs();
    const int stopPlay = row("Stop/Play Toggle");
    window.mFunctionKeyTable->selectRow(stopPlay);
    QString selectedKey;
    // Both start as true, so the false values expected later prove that the handler ran and read
    // the boxes.
    bool shift = true, controlKey = true;
    // Must be registered before the double click, because the handler works on the sheet while it
    // is open.
    whenModal<ChangeKeyMapPanel>([&](ChangeKeyMapPanel& sheet) {
        selectedKey = sheet.findChild<QListWidget*>("mKeysView")->currentItem()->text();
        shift = sheet.findChild<QCheckBox*>("mShiftButton")->isChecked();
        controlKey = sheet.findChild<QCheckBox*>("mControlButton")->isChecked();
        // Control S is free: the new key is kept and shown.
        auto* keys = sheet.findChild<QListWidget*>("mKeysView");
        // The match has to be exact: a search by prefix or substring for "S" would also find
        // "SpaceBar".
        keys->setCurrentItem(keys->findItems("S", Qt::MatchExactly).value(0));
        sheet.findChild<QCheckBox*>("mControlButton")->setChecked(true);
        sheet.OKButton();
    });
    emit window.mFunctionKeyTable->cellDoubleClicked(stopPlay, 0);
    EXPECT_EQ(selectedKey, "SpaceBar");
    EXPECT_FALSE(shift);
    EXPECT_FALSE(controlKey);
    EXPECT_EQ(cell(stopPlay, 1), "Control S");
}

TEST_F(PreferencesTest, ResetPutsEveryKeyBackAndKeepsIt)
{
    // Changed before the window is requested. Key value 0 with both modifiers makes row 0 read
    // "Shift Control A".
    for (int i = 0; i < 5; ++i)
        KeyMapping::instance().setKeyShiftKeyControlKeyAtIndex(static_cast<uint16_t>(i), true, true, i);
    PreferenceWinController& window = prefs();
    EXPECT_EQ(cell(0, 1), "Shift Control A");
    window.resetAllButton();
    // Loads Ann's map again, so the loop compares the table with the reloaded keys.
    KeyMapping::instance().loadPrefsFileForUser("Ann");
    for (int i = 0; i < KeyMapping::functionCount(); ++i) {
        const std::string expected = KeyMapping::instance().keyStrokeByIndex(i);
        EXPECT_EQ(cell(i, 1).toStdString(), expected);
        // Looks up the other way, from keystroke to notification; two functions sharing a
        // keystroke would fail here.
        EXPECT_EQ(KeyMapping::instance().notificationFromKeyShiftKeyControlKey(
                      static_cast<uint16_t>(KeyMapping::valueByIndex(i)), KeyMapping::shiftByIndex(i),
                      KeyMapping::controlByIndex(i)),
                  KeyMapping::notificationByIndex(i));
    }
}

TEST_F(PreferencesTest, TheSwitchesAreStoredAndToolTipsAreToldAtOnce)
{
    PreferenceWinController& window = prefs();
    EXPECT_TRUE(window.mShowTooltipsCheck->isChecked());
    EXPECT_TRUE(window.mEnableWizardSoundCheck->isChecked());
    std::vector<NoteObject> told;
    platform::NotificationCenter::instance().addObserver(
        "TurnOnToolTipsNotification", [&](const NoteObject& o) { told.push_back(o); }, this);

    window.mShowTooltipsCheck->click();
    window.mEnableWizardSoundCheck->click();
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("Tooltips"));
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("MenuSound"));
    // Two switches were clicked but one note arrived: the sound switch posts nothing under this
    // name.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, NoteObject::Kind::Flag);
    EXPECT_FALSE(told[0].flag);
    // The window is still open, so the click itself has to write the file.
    EXPECT_NE(readFile(userFile("Ann", "prefs")).find("<key>Tooltips</key>\n\t<false/>"), std::string::npos);
}

TEST_F(PreferencesTest, AfterAnotherUserLogsOnTheWindowShowsTheirSettings)
{
    PreferenceWinController& window = prefs();
    window.mShowTooltipsCheck->click(); // Ann: off
    window.close();
    logOn("Bob");
    // Key value 1 with Control alone on row 0 gives the "Control S" expected below.
    KeyMapping::instance().setKeyShiftKeyControlKeyAtIndex(1, false, true, 0);
    prefs();
    EXPECT_TRUE(window.mShowTooltipsCheck->isChecked()) << "Bob's own setting";
    EXPECT_EQ(cell(0, 1), "Control S");
}

TEST_F(PreferencesTest, AWindowLeftOpenAcrossLogOnAsShowsTheNewUsersSettings)
{
    CurrentPrefs::instance().setBOOLValueForKey(false, "TipStartup");
    PreferenceWinController& window = prefs();
    window.mShowTooltipsCheck->click(); // Ann: off
    window.mEnableWizardSoundCheck->click();
    ASSERT_FALSE(window.mShowTooltipsCheck->isChecked());
    const bool annSound = window.mEnableWizardSoundCheck->isChecked();

    // Bob has a key of his own; he logs on while the window stays open.
    logOn("Bob");
    CurrentPrefs::instance().setBOOLValueForKey(false, "TipStartup");
    KeyMapping::instance().setKeyShiftKeyControlKeyAtIndex(1, false, true, 0);
    // Puts Ann's settings back in the singletons, so that Bob's have to arrive through
    // initUserPrefs.
    logOn("Ann");
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Bob"));
    control->initUserPrefs("Bob");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.mShowTooltipsCheck->isChecked()) << "Bob's own setting";
    EXPECT_NE(window.mEnableWizardSoundCheck->isChecked(), annSound);
    // Reads the item directly, because cell() would request the window again and could hide a
    // missing refresh.
    EXPECT_EQ(window.mFunctionKeyTable->item(0, 1)->text(), "Control S");

    // A change made now is Bob's.
    window.mShowTooltipsCheck->click();
    EXPECT_NE(readFile(userFile("Bob", "prefs")).find("<key>Tooltips</key>\n\t<false/>"), std::string::npos);
}

} // namespace
