/*
 * Drives the administrator's option panels by setting their widgets and calling their button
 * handlers, then checks what reached the files. The first fixture reads the reading speed and
 * miscellaneous records back from disk, and the second builds on it with a custom options set
 * holding two options. Messages are recorded instead of waiting for a person, and scripted answers
 * stand in for the replies. A write failure is forced through a hook shared by the whole process,
 * so it has to be cleared after each test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "AdminFixture.h"
#include "admin/panels/AdminOptionPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/sets/CustomOptionStore.h"
#include "admin/users/AdminOptionRules.h"
#include <QTest>
#include <cstring>
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "platform/AtomicFile.h"

namespace {

class AdminOptionsTest : public AdminTest {
protected:
    // The failure hook is static and would outlive the test that set it, making later saves fail.
    // It is cleared before the base class cleans up.
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook(nullptr);
        AdminTest::TearDown();
    }
    // The records as the file holds them, read afresh.
    static BrsRec storedBrs()
    {
        // Dropping the options held in memory forces the next read to come from the file. Without
        // it a test could pass on values that were not saved.
        GlobalOptions::instance().resetForTesting();
        BrsRec r;
        GlobalOptions::instance().getBRSValues(&r);
        return r;
    }
    static MiscRec storedMisc()
    {
        GlobalOptions::instance().resetForTesting();
        MiscRec r;
        GlobalOptions::instance().getMiscValues(&r);
        return r;
    }
    // Flattens the record into a list so that two records compare in one EXPECT_EQ: the four
    // switches first, then low speed, high speed and percent.
    static std::vector<uint32_t> values(const BrsRec& r)
    {
        return {r.bExcludeRepeatCancelled, r.bExcludeLowSpeed, r.bExcludeHighSpeed, r.bRequirePercent,
                r.lowSpeed,                r.highSpeed,        r.requiredPercent};
    }
};

TEST_F(AdminOptionsTest, BaseReadingSpeedStoresWhatIsTypedWithinSoundLimits)
{
    // The low switch is stored as 2 and the high one as 1. Both show as ticked, but only the 1
    // opens its number field.
    BrsRec stored{};
    stored.bExcludeLowSpeed = 2;
    stored.bExcludeHighSpeed = 1;
    stored.lowSpeed = 100;
    stored.highSpeed = 900;
    ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&stored));
    BaseReadingSpeedPanel panel;
    panel.initialize();
    EXPECT_TRUE(panel.mExcludeLowSpeeds->isChecked());
    EXPECT_FALSE(panel.mLowWordsPerMinute->isEnabled()) << "a stored 2 leaves the field shut";
    EXPECT_TRUE(panel.mHighWordsPerMinute->isEnabled());
    // Two clicks leave the box ticked as it was, but the click handling now opens the field that
    // the stored 2 had left shut.
    panel.mExcludeLowSpeeds->click();
    panel.mExcludeLowSpeeds->click();
    EXPECT_TRUE(panel.mLowWordsPerMinute->isEnabled());

    // The defaults only fill the widgets. Cancel drops them, and the same defaults followed by OK
    // are written.
    panel.SetDefaultsButton();
    panel.CancelButton();
    EXPECT_EQ(values(storedBrs()), values(stored));
    panel.initialize();
    panel.SetDefaultsButton();
    panel.OKButton();
    EXPECT_EQ(values(storedBrs()), (std::vector<uint32_t>{1, 1, 1, 1, 20, 1500, 75}));

    // A low limit above the high one is refused while both are in use.
    panel.initialize();
    panel.show();
    // The high limit is still the default 1500 and both limits are in use, so 2000 is refused and
    // the panel stays open.
    panel.mLowWordsPerMinute->setText("2000");
    panel.OKButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("BRSLowAboveHighErr")}));
    EXPECT_TRUE(panel.isVisible());
    // Unticking the high limit ends the conflict: the same 2000 is now accepted, since the two
    // limits are compared only while both are switched on.
    panel.mExcludeHighSpeeds->click();
    panel.OKButton();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(storedBrs().lowSpeed, 2000u);
    EXPECT_EQ(storedBrs().bExcludeHighSpeed, 0u);
    // Low values and high percents are stored as typed; no minus sign can be typed.
    panel.initialize();
    panel.mLowWordsPerMinute->setText("0");
    panel.mRequiredPercent->setText("500");
    panel.mRequiredPercent->setFocus();
    QTest::keyClicks(panel.mHighWordsPerMinute, "-");
    panel.OKButton();
    EXPECT_EQ(storedBrs().lowSpeed, 0u);
    EXPECT_EQ(storedBrs().requiredPercent, 500u);
    // The rule is called directly with a low speed of -1. All four switches are off, which shows
    // that a negative number is refused even when its limit is not in use.
    EXPECT_EQ(AdminOptionRules::refusal({false, false, false, false, -1, 0, 0}), "BRSNegativeErr");
    EXPECT_TRUE(alerts.shown.empty());

    // A failed save is told, the panel stays and the file stays whole.
    const std::string before = readFile("globalConfig");
    panel.initialize();
    panel.show();
    panel.mRequiredPercent->setText("80");
    // Returning true makes that stage fail. Only the Write stage is hit, so the save breaks off
    // before the new contents can take the place of the old file.
    platform::AtomicFile::setFailureHook(
        [](platform::AtomicFile::Stage s, const std::string&) { return s == platform::AtomicFile::Stage::Write; });
    panel.OKButton();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(shownTexts().size(), 1u);
    EXPECT_EQ(readFile("globalConfig"), before);
}

TEST_F(AdminOptionsTest, MiscellaneousOptionsAndTheFont)
{
    MiscellaneousOptionsPanel panel;
    panel.initialize();
    // setChecked() does not emit clicked(), so the test calls the handler itself after each
    // change.
    panel.mForceUsersToLogon->setChecked(true);
    panel.ForceUsersToLogin();
    panel.mAllowNewUsersToCreated->setChecked(true);
    panel.mForceUsersToLogon->setChecked(false);
    // Switching off the forced logon also unticks and disables the box for new users. Switching it
    // on again enables that box but does not bring the tick back.
    panel.ForceUsersToLogin();
    EXPECT_FALSE(panel.mAllowNewUsersToCreated->isChecked());
    EXPECT_FALSE(panel.mAllowNewUsersToCreated->isEnabled());
    panel.mForceUsersToLogon->setChecked(true);
    panel.ForceUsersToLogin();
    EXPECT_TRUE(panel.mAllowNewUsersToCreated->isEnabled());
    EXPECT_FALSE(panel.mAllowNewUsersToCreated->isChecked()) << "off until ticked";
    panel.mLockoutExpertMode->setChecked(true);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(17.8);
    panel.changeFont(font);
    panel.CancelButton();
    EXPECT_EQ(storedMisc().lockoutExpertMode, 0u) << "Cancel stores nothing";

    panel.initialize();
    panel.mLockoutExpertMode->setChecked(true);
    panel.mForceUsersToLogon->setChecked(true);
    panel.changeFont(font);
    panel.OKButton();
    const MiscRec stored = storedMisc();
    EXPECT_EQ(stored.lockoutExpertMode, 1u);
    EXPECT_EQ(stored.forceUsersToLogon, 1u);
    // The size is cut to a whole number, not rounded: 17.8 becomes 17, not 18.
    EXPECT_EQ(stored.fontSize, 17);
    EXPECT_LE(std::strlen(stored.fontName), AdminOptionRules::kMaxFontNameLength);
    EXPECT_TRUE(QString::fromLatin1(stored.fontName).startsWith("DejaVu")) << stored.fontName;

    MiscRec rec;
    // A name that is too long is shortened, not refused: of 70 letters the first 62 are kept.
    AdminOptionRules::setFontName(rec, std::string(70, 'F'));
    EXPECT_EQ(std::string(rec.fontName), std::string(62, 'F'));
}

// Adds a set "Mine" with two options, Slow at 300 and Fast at 400, and an empty built-in set. A
// name that begins with "#" marks a set as built in and read-only.
class CustomOptionsTest : public AdminOptionsTest {
protected:
    void SetUp() override
    {
        AdminOptionsTest::SetUp();
        // Writing this file first makes sure the folder exists before a set is created in it.
        writeFile("CustomOptions3/.keep", "");
        ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Mine"));
        writeFile("CustomOptions3/# Built In.db", "");
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        // addOptionToSet() takes no options as an argument: it stores the current ones. The speed
        // therefore has to be set before each call.
        setSpeed(300);
        ASSERT_TRUE(CustomOptionsFiles::addOptionToSet("Slow", "Mine"));
        setSpeed(400);
        ASSERT_TRUE(CustomOptionsFiles::addOptionToSet("Fast", "Mine"));
    }
    static void setSpeed(int32_t speed)
    {
        // The whole record is read, changed in one field and put back, so the other current
        // options keep their values.
        OptionsRec rec;
        CurrentOptions::instance().getOptions(&rec);
        rec.speed = speed;
        CurrentOptions::instance().setOptions(&rec);
    }
    // Gives each option as "name=speed", in the order of the list. That order is by name, so Fast
    // comes before Slow although Slow was stored first.
    static std::vector<std::string> options(const std::string& set)
    {
        const CustomOptionsFilesList list(set);
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.nameAtIndex(i) + "=" + std::to_string(list.optionFileRecFromIndex(i)->options.speed));
        return out;
    }
};

TEST_F(CustomOptionsTest, StoringAddsANewNameAndReplacesAnExistingOne)
{
    CurrentPrefs::instance().setStringValueForKey("Fast", "LastCustOption");
    AddOrReplaceCustomOptionsPanel panel;
    panel.initialize("mine");
    EXPECT_EQ(panel.mOptionsSetMenu->count(), 1) << "built-in sets are not offered";
    EXPECT_EQ(panel.optionsSetName(), "Mine");
    EXPECT_EQ(panel.mOptionsComboBox->count(), 2);
    EXPECT_EQ(panel.optionsFileName(), "Fast");

    // The speed changes after initialize(), and 500 is what gets stored: the panel uses the
    // options in force when it stores, not those from when it was set up.
    setSpeed(500);
    panel.show();
    panel.OKButton();
    ASSERT_TRUE(panel.result());
    // Storing is a separate step after the panel has closed. OK makes result() true, and
    // storeCurrentOptions() then does the writing; after Cancel it returns false.
    EXPECT_TRUE(panel.storeCurrentOptions());
    EXPECT_EQ(options("Mine"), (std::vector<std::string>{"Fast=500", "Slow=300"})) << "replaced in its place";
    const std::string bytes = readFile("CustomOptions3/Mine.db");
    // Still two records: replacing "Fast" overwrote its record. The new name "Medium" below makes
    // it three, appended to the file although the list shows it between the others.
    EXPECT_EQ(bytes.size(), 2 * optionspcfile::kRecordSize);

    panel.initialize("Mine");
    panel.mOptionsComboBox->setEditText("Medium");
    panel.OKButton();
    EXPECT_TRUE(panel.storeCurrentOptions());
    EXPECT_EQ(readFile("CustomOptions3/Mine.db").size(), 3 * optionspcfile::kRecordSize) << "a new one at the end";
    EXPECT_EQ(options("Mine"), (std::vector<std::string>{"Fast=500", "Medium=500", "Slow=300"}));

    panel.initialize("Mine");
    panel.show();
    panel.mOptionsComboBox->setEditText("");
    panel.OKButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("BlankName")}));
    EXPECT_TRUE(panel.isVisible());
    panel.CancelButton();
    EXPECT_FALSE(panel.result());
    EXPECT_FALSE(panel.storeCurrentOptions());

    // The store makes the same checks itself, so a caller that does not go through the panel
    // cannot write to a built-in set or store an option without a name.
    EXPECT_EQ(CustomOptionStore::addOrReplaceOption("New", "# Built In"), CustomOptionStore::Result::ReadOnlySet);
    EXPECT_EQ(readFile("CustomOptions3/# Built In.db"), "");
    EXPECT_EQ(CustomOptionStore::addOrReplaceOption("", "Mine"), CustomOptionStore::Result::NoName);
}

TEST_F(CustomOptionsTest, ANewSetMadeFromTheStoringPanelIsSelectedAtOnce)
{
    AddOrReplaceCustomOptionsPanel panel;
    panel.initialize("Mine");
    // CreateOptionSetButton() does not return until the sheet closes. The timer is set beforehand
    // and fires inside the sheet's own event loop.
    QTimer::singleShot(0, [&] {
        CreateSetPanel* sheet = panel.mCreateSetPanel;
        ASSERT_EQ(QApplication::activeModalWidget(), sheet);
        EXPECT_EQ(sheet->windowTitle(), "Create Custom Options Set");
        // "MINE" differs from the existing "Mine" only in case and counts as a duplicate.
        sheet->mSetNameEdit->setText("MINE");
        // Queued before OK is pressed, so that the second name is typed once the refusal is over
        // and the event loop runs again.
        QTimer::singleShot(0, [sheet] {
            sheet->mSetNameEdit->setText("Class Set");
            sheet->OKButton();
        });
        sheet->OKButton();
    });
    panel.CreateOptionSetButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("DuplicatOptionSetName")}));
    EXPECT_EQ(panel.optionsSetName(), "Class Set");
    EXPECT_EQ(panel.mOptionsComboBox->count(), 0);
    EXPECT_TRUE(exists("CustomOptions3/Class Set.db"));
}

TEST_F(CustomOptionsTest, RemovingAsksAndLeavesBuiltInSetsAlone)
{
    // The built-in set gets the records of "Mine" so that it has rows and an enabled Remove
    // button. The refusal then comes from the set being read-only, not from it being empty.
    writeFile("CustomOptions3/# Built In.db", readFile("CustomOptions3/Mine.db"));
    CurrentPrefs::instance().setStringValueForKey("# Built In", "LastCustOptSet");
    RemoveCustomOptionsPanel panel;
    panel.initialize();
    EXPECT_EQ(panel.mOptionsSetMenu->currentText(), "# Built In");
    EXPECT_TRUE(panel.mRemoveOptionsButton->isEnabled());
    panel.RemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("ReadOnlySet")}));

    // Entry 1 is "Mine", after the built-in set. The handler is called by hand to load its
    // options, and row 1 of those is "Slow".
    panel.mOptionsSetMenu->setCurrentIndex(1);
    panel.OptionsSetMenu();
    panel.mOptionsView->selectRow(1);
    // Answers are given by button number: 1 is No. It is used up by the next question, so the
    // second RemoveButton() below finds no scripted answer and goes ahead as if Yes had been
    // chosen.
    answer({1});
    panel.RemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{adminui::format(error("RemoveCompTest"), {"Slow"})}));
    EXPECT_EQ(options("Mine").size(), 2u);
    panel.RemoveButton();
    EXPECT_EQ(options("Mine"), (std::vector<std::string>{"Fast=400"}));
    // With no row selected the button neither asks nor removes. The single text found is the
    // question from the removal just before.
    panel.mOptionsView->clearSelection();
    panel.RemoveButton();
    EXPECT_TRUE(shownTexts().size() == 1u) << "only the question before; nothing without a row";
    // Removing the last option leaves nothing to act on, so the button is disabled.
    panel.mOptionsView->selectRow(0);
    panel.RemoveButton();
    EXPECT_FALSE(panel.mRemoveOptionsButton->isEnabled());
}

} // namespace
