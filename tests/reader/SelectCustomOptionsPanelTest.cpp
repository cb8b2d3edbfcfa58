/*
 * Drives the panel that applies a stored option set to a user's current options, against real
 * files in a test data folder. The fixture logs a user in, records the notifications the panel
 * posts and builds two sets, one with two options and one empty. Tests fill the panel with
 * initialize(), pick a row, then press a button through the modal loop or call its handler
 * directly. Results are read back from the current options, the user's prefs and the recorded
 * notes, so the fixture has to start each test with emptied singletons.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "reader/panels/SelectCustomOptionsPanel.h"
#include "TestSupport.h"

namespace {

class SelectCustomOptionsPanelTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the singletons are emptied next, so nothing loaded by an
        // earlier test reaches this one. The user has to be set before the options and prefs are
        // loaded.
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        auto& center = platform::NotificationCenter::instance();
        for (const char* name : {"ScreenSizeUpdateNotification", "TargetSpeedUnitNotification",
                                 "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification",
                                 "OptionsUpdateNotification"})
            center.addObserver(name, [this, name](const platform::NoteObject& o) {
                // A note without an object is recorded by its bare name, one with a number as
                // name=number, so unit 2 gives "TargetSpeedUnitNotification=2". One vector serves
                // all five names, which keeps the order across them.
                posted.push_back(o.isNone() ? std::string(name) : std::string(name) + "=" + std::to_string(o.intValue()));
            });
        panel = std::make_unique<SelectCustomOptionsPanel>();
    }
    void TearDown() override
    {
        // The panel is destroyed before the singletons are emptied, the reverse of the order in
        // SetUp.
        panel.reset();
        CurrentPrefs::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    static OptionsRec current()
    {
        OptionsRec rec;
        CurrentOptions::instance().getOptions(&rec);
        return rec;
    }
    // Stores the options, changed by edit, as an option of a set.
    static void addOption(const std::string& set, const std::string& name, void (*edit)(OptionsRec&))
    {
        // Starts from whatever options are current and leaves the edited record current, so
        // successive calls build on each other. A caller that wants the old options back has to
        // restore them.
        OptionsRec rec = current();
        edit(rec);
        CurrentOptions::instance().setOptions(&rec);
        ASSERT_TRUE(CustomOptionsFiles::addOptionToSet(name, set));
    }
    // The two sets of the tests and the options the user has before choosing.
    void makeSets()
    {
        std::filesystem::create_directories(data() + CustomOptionsFiles::kFolderName);
        ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Drills"));
        ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Empty"));
        // Kept because both addOption calls overwrite the current options. Without the restore at
        // the end, the user would already have the last option's values before choosing anything.
        const OptionsRec before = current();
        // Touches fields in many parts of the record, so that a field missed when the option is
        // applied shows up in the comparison of whole records.
        addOption("Drills", "Sprint", [](OptionsRec& r) {
            r.speed = 900;
            r.lowSpeed = 300;
            r.highSpeed = 1500;
            r.unit = 2;
            r.windowX = 12;
            r.windowY = 34;
            r.windowWidth = 800;
            r.windowHeight = 500;
            r.burst = {1, 7};
            r.delay.bSentenceDelay = 1;
            r.delay.sentenceDelay = 250;
            r.font.size = 30;
            std::strcpy(r.font.fontName, "CourierNewPSMT");
            r.displayMode = {2, 9, 3, true};
            r.hideProgress = 1;
            r.hideControls = 1;
        });
        // Built on top of Sprint: it keeps the limits 300 and 1500 and the 800 by 500 window, and
        // differs only in speed 400 and unit 1.
        addOption("Drills", "Steady", [](OptionsRec& r) { r.speed = 400; r.unit = 1; });
        CurrentOptions::instance().setOptions(&before);
    }
    static std::pair<QString, QString> storedChoice()
    {
        // Reloads the prefs first, so the pair returned is what was saved and not what is merely
        // held in memory.
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        return {CurrentPrefs::instance().stringValue("LastCustOptSet"),
                CurrentPrefs::instance().stringValue("LastCustOption")};
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < panel->mOptionsView->count(); ++i)
            out << panel->mOptionsView->item(i)->text();
        return out;
    }
    int selectedRow() const
    {
        const auto selected = panel->mOptionsView->selectedItems();
        // Gives -1 both for no selection and for more than one selected row.
        return selected.size() == 1 ? panel->mOptionsView->row(selected[0]) : -1;
    }
    QPushButton* button(const QString& title) const
    {
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            if (b->text() == title)
                return b;
        // ADD_FAILURE and not an ASSERT macro, since those return without a value and cannot be
        // used in a function that returns one.
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }
    int runAndClick(const QString& title)
    {
        QPushButton* b = button(title);
        // The click is queued before exec() blocks and is delivered by the dialog's own event
        // loop. The button must be enabled and close the dialog, or exec() would not return.
        QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
        return panel->exec();
    }

    std::unique_ptr<SelectCustomOptionsPanel> panel;
    std::vector<std::string> posted;
};

TEST_F(SelectCustomOptionsPanelTest, OKStoresTheWholeRecordAndPostsInOrder)
{
    makeSets();
    // Encoding turns the whole record into a string, so one comparison covers all the encoded
    // fields.
    const std::string before = encodeOptionsRec(current());
    panel->initialize();
    EXPECT_TRUE(panel->canceled());
    ASSERT_EQ(panel->mOptionsSetMenu->count(), 2);
    EXPECT_EQ(panel->mOptionsSetMenu->currentText(), "Drills");
    EXPECT_EQ(rows(), QStringList({"Sprint", "Steady"}));
    EXPECT_EQ(selectedRow(), 0);
    panel->mOptionsView->setCurrentRow(0);

    EXPECT_EQ(runAndClick("OK"), QDialog::Accepted);
    EXPECT_FALSE(panel->canceled());
    CustomOptionsFilesList set("Drills");
    // A reference into the list held by set, so set must stay alive as long as sprint is used.
    const OptionsRec& sprint = set.optionFileRecFromIndex(0)->options;
    // Guards the next check: if Sprint equalled the starting options, the match would prove
    // nothing.
    EXPECT_NE(encodeOptionsRec(sprint), before);
    EXPECT_EQ(encodeOptionsRec(current()), encodeOptionsRec(sprint)) << "every field comes from the record";
    EXPECT_EQ(current().windowWidth, 800);
    EXPECT_EQ(current().hideControls, 1);
    EXPECT_STREQ(current().font.fontName, "CourierNewPSMT");
    // Dropping the options in memory and loading them again shows that OK wrote them to the file.
    CurrentOptions::instance().resetForTesting();
    ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
    EXPECT_EQ(encodeOptionsRec(current()), encodeOptionsRec(sprint)) << "saved";

    // Compares the complete list, so an extra note, even one posted by makeSets() or initialize(),
    // fails as well as a wrong order.
    EXPECT_EQ(posted, (std::vector<std::string>{"ScreenSizeUpdateNotification", "TargetSpeedUnitNotification=2",
                                                "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification",
                                                "OptionsUpdateNotification"}));
    EXPECT_EQ(storedChoice(), std::make_pair(QString("Drills"), QString("Sprint")));
}

TEST_F(SelectCustomOptionsPanelTest, TheChoiceSurvivesReopeningAndADeletedSetFallsBack)
{
    makeSets();
    panel->initialize();
    panel->mOptionsView->setCurrentRow(1);
    // Calls the handler without exec(), so no modal loop is needed.
    panel->OKButton();
    EXPECT_EQ(posted.at(1), "TargetSpeedUnitNotification=1");
    EXPECT_EQ(current().speed, 400);

    // Filling the same panel again sets canceled() back to true after the earlier OK and brings
    // back the remembered row, here 1.
    panel->initialize();
    EXPECT_TRUE(panel->canceled());
    EXPECT_EQ(panel->mOptionsSetMenu->currentText(), "Drills");
    EXPECT_EQ(selectedRow(), 1);

    // The value comes first and the key second. Neither name exists, so both the menu and the list
    // must fall back to index 0.
    CurrentPrefs::instance().setStringValueForKey("Gone", "LastCustOptSet");
    CurrentPrefs::instance().setStringValueForKey("Missing", "LastCustOption");
    panel->initialize();
    EXPECT_EQ(panel->mOptionsSetMenu->currentIndex(), 0);
    EXPECT_EQ(selectedRow(), 0);
}

TEST_F(SelectCustomOptionsPanelTest, CancelChangesNothing)
{
    makeSets();
    const std::string before = encodeOptionsRec(current());
    panel->initialize();
    panel->mOptionsView->setCurrentRow(1);
    EXPECT_EQ(runAndClick("Cancel"), QDialog::Rejected);
    EXPECT_TRUE(panel->canceled());
    EXPECT_EQ(encodeOptionsRec(current()), before);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(storedChoice(), std::make_pair(QString(""), QString("")));
}

// A set without options, or no sets at all: OK cannot apply anything.
TEST_F(SelectCustomOptionsPanelTest, NothingToChoose)
{
    panel->initialize();
    EXPECT_EQ(panel->mOptionsSetMenu->count(), 0);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(panel->mOKButton->isEnabled());

    makeSets();
    panel->initialize();
    EXPECT_EQ(rows().size(), 2);
    panel->mOptionsSetMenu->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it to have the list refilled.
    emit panel->mOptionsSetMenu->activated(1);
    EXPECT_EQ(panel->mOptionsSetMenu->currentText(), "Empty");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(panel->mOKButton->isEnabled());
    const std::string before = encodeOptionsRec(current());
    // Shown so that isVisible() means something below: an OK that went through would close the
    // panel.
    panel->show();
    panel->doubleAction();
    panel->OKButton();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->canceled());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(encodeOptionsRec(current()), before);

    // Nothing selected in a set that has options: OK does nothing either.
    panel->mOptionsSetMenu->setCurrentIndex(0);
    emit panel->mOptionsSetMenu->activated(0);
    // Clearing the selection leaves the list's current item alone, so this checks that OK goes by
    // the selection.
    panel->mOptionsView->clearSelection();
    panel->OKButton();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(alerts.shown.empty()) << "an empty set is no error";
}

} // namespace
