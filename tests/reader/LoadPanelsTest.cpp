/*
 * Runs the same tests against two file-choosing dialogs through a fixture templated on a small
 * traits struct. The struct supplies the panel type, the folder and suffix, the preference keys,
 * the expected names and the accessors, so that a test body can stay free of either panel's
 * details. Before a test the fixture fills the data folder, makes "Ann" the user, loads her
 * preferences and then builds the panel. A test sets preferences, initializes the panel with a
 * pair of keys, works its widgets and compares the outcome with a fresh read of the preferences.
 * LeafAdmin and CurrentPrefs are shared singletons, so they are reset on both sides of a test.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "reader/panels/LoadCompTestStory.h"
#include "reader/panels/LoadDrillTextPanel.h"
#include "TestSupport.h"

namespace {

// What differs between the two panels, for tests that run on both.
struct DrillTextKind {
    using Panel = LoadDrillTextPanel;
    static constexpr const char* kStore = "DrillText/";
    static constexpr const char* kSuffix = ".txt";
    static constexpr const char* kSetKey = "LastDrillTextSetForLoading";
    static constexpr const char* kFileKey = "LastDrillTextForLoading";
    static constexpr const char* kEditorSetKey = "LastDrillSetInEditor";
    static constexpr const char* kEditorFileKey = "LastDrillTextInEditor";
    // Read by EmptiedSelection: true means a cleared selection comes back, so selectedRow() still
    // gives 0; with false it gives -1.
    static constexpr bool kKeepsSelection = true;
    // In the order the menu must show them. The full set has to come first, because the fallback
    // test expects index 0 to offer files().
    static QStringList sets() { return {"Basics", "Empty", "Images"}; }
    static QString fullSet() { return "Basics"; }
    static QString emptySet() { return "Empty"; }
    // Rows 0 and 1 of the full set, without the suffix. Two are needed, since tests preselect one
    // row and click the other.
    static QStringList files() { return {"Alpha", "beta"}; }
    static QString file(const Panel& p) { return p.drillTextFileName(); }
    static QString set(const Panel& p) { return p.drillSetName(); }
    static QComboBox* menu(const Panel& p) { return p.mDrillTextSetMenu; }
    static QListWidget* list(const Panel& p) { return p.mDrillTextList; }
};

// Must offer the same member names as DrillTextKind, because the tests reach both only through
// their type parameter.
struct TestStoryKind {
    using Panel = LoadCompTestStory;
    static constexpr const char* kStore = "Tests/";
    static constexpr const char* kSuffix = ".sty";
    static constexpr const char* kSetKey = "LastCompTestSetForLoading";
    static constexpr const char* kFileKey = "LastCompTestForLoading";
    static constexpr const char* kEditorSetKey = "LastTestSetSavedInEditor";
    static constexpr const char* kEditorFileKey = "LastTestSavedInEditor";
    static constexpr bool kKeepsSelection = false;
    static QStringList sets() { return {"Set A", "Set B", "Set C"}; }
    static QString fullSet() { return "Set A"; }
    static QString emptySet() { return "Set C"; }
    static QStringList files() { return {"One", "Two"}; } // "Orphan" has no quiz
    static QString file(const Panel& p) { return p.testStoryFileName(); }
    static QString set(const Panel& p) { return p.testStorySetName(); }
    static QComboBox* menu(const Panel& p) { return p.mCompTestStoryMenu; }
    static QListWidget* list(const Panel& p) { return p.mCompTestStoryList; }
};

// The base class depends on Kind, so test bodies must write this-> before fixture members; without
// it the compiler does not look them up there.
template <class Kind>
class LoadPanelsTest : public testsupport::DataFolderTest {
protected:
    using Panel = typename Kind::Panel;

    void SetUp() override
    {
        // The base comes first because the copy below needs data(). That string is joined to names
        // without a separator, so it has to end in one.
        DataFolderTest::SetUp();
        std::filesystem::copy(testsupport::sourceDir() + "/tests/data/shellpanels", data(),
                              std::filesystem::copy_options::recursive);
        // Makes the set without files, for instance "DrillText/Empty". An existing folder is no
        // error for create_directories, so this works whether or not the copied data has it.
        std::filesystem::create_directories(data() + Kind::kStore + Kind::emptySet().toStdString());
        // Both singletons may hold state from an earlier test, so they are reset before the user
        // folder is made and "Ann" is set. The panel is built last, when user and preferences are
        // in place.
        LeafAdmin::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        panel = std::make_unique<Panel>();
    }
    void TearDown() override
    {
        // The panel goes first, while the singletons and the data folder it was built on are still
        // there; the base's own clean-up comes last.
        panel.reset();
        CurrentPrefs::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    static void setPrefs(const char* setKey, const QString& set, const char* fileKey, const QString& file)
    {
        // CurrentPrefs takes the value before the key, the reverse of this helper's parameter
        // order.
        CurrentPrefs::instance().setStringValueForKey(set, setKey);
        CurrentPrefs::instance().setStringValueForKey(file, fileKey);
    }
    // The pair the prefs file holds, read afresh.
    static std::pair<QString, QString> stored(const char* setKey, const char* fileKey)
    {
        // Reloading replaces what is in memory, so a value that never reached the file cannot
        // satisfy a test. Later steps of the test work with the reloaded values too.
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        return {CurrentPrefs::instance().stringValue(setKey), CurrentPrefs::instance().stringValue(fileKey)};
    }
    QStringList menuItems() const
    {
        QStringList out;
        for (int i = 0; i < Kind::menu(*panel)->count(); ++i)
            out << Kind::menu(*panel)->itemText(i);
        return out;
    }
    QStringList listItems() const
    {
        QStringList out;
        for (int i = 0; i < Kind::list(*panel)->count(); ++i)
            out << Kind::list(*panel)->item(i)->text();
        return out;
    }
    // Gives -1 both for no selection and for several selected rows, so a test expecting a row
    // number also checks that exactly one is selected.
    int selectedRow() const
    {
        const auto selected = Kind::list(*panel)->selectedItems();
        return selected.size() == 1 ? Kind::list(*panel)->row(selected[0]) : -1;
    }
    void chooseSet(const QString& name)
    {
        const int i = Kind::menu(*panel)->findText(name);
        // ASSERT_GE leaves only this helper when the name is missing; the calling test goes on
        // with the failure recorded.
        ASSERT_GE(i, 0);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand for the panel to react as to a real pick.
        Kind::menu(*panel)->setCurrentIndex(i);
        emit Kind::menu(*panel)->activated(i);
    }
    void clickRow(int row, bool twice = false)
    {
        QListWidget* list = Kind::list(*panel);
        // The rectangle is in viewport coordinates, hence the clicks go to the viewport and not to
        // the list. The row must exist, and the panel should be shown so that the items are laid
        // out.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QPushButton* button(const QString& title) const
    {
        // The word template is needed because the type of panel depends on Kind; otherwise the <
        // would be parsed as a comparison.
        for (QPushButton* b : panel->template findChildren<QPushButton*>())
            if (b->text() == title)
                return b;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }
    // Runs the panel modally; steps run once it is up.
    int run(std::function<void()> steps)
    {
        // A zero timer fires once an event loop runs, which is inside exec() below. The steps
        // therefore have to be queued before that call, which blocks until the panel closes.
        QTimer::singleShot(0, panel.get(), steps);
        // A run the steps do not end fails instead of hanging.
        QTimer guard;
        // The guard lives on the stack, so a run that ends in time destroys it and it cannot fire
        // later. When it does fire, done(-1) makes exec() return a value that is neither Accepted
        // nor Rejected.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, panel.get(), [this] {
            ADD_FAILURE() << "the panel is still open";
            panel->done(-1);
        });
        guard.start(5000);
        return panel->exec();
    }
    std::string pathOf(const QString& set, const QString& file) const
    {
        // For the drill-text kind, set "Basics" and file "Alpha" give data() followed by
        // "DrillText/Basics/Alpha.txt".
        return data() + Kind::kStore + set.toStdString() + "/" + file.toStdString() + Kind::kSuffix;
    }

    std::unique_ptr<Panel> panel;
};

using Kinds = testing::Types<DrillTextKind, TestStoryKind>;
// Each TYPED_TEST below is instantiated once per kind, so a change to a test has to hold for both
// panels.
TYPED_TEST_SUITE(LoadPanelsTest, Kinds);

// The File menu's keys preselect the set and the file; OK returns the chosen
// file and set and writes them back to those keys only.
TYPED_TEST(LoadPanelsTest, ListsSetsAndFilesAndReturnsTheChosenOne)
{
    using K = TypeParam;
    const QString second = K::files()[1];
    // The case is altered on purpose: "basics" and "BETA" must still find "Basics" and "beta",
    // which puts the selection on row 1.
    this->setPrefs(K::kSetKey, K::fullSet().toLower(), K::kFileKey, second.toUpper());
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    EXPECT_EQ(this->menuItems(), K::sets());
    EXPECT_EQ(K::menu(*this->panel)->currentText(), K::fullSet());
    EXPECT_EQ(this->listItems(), K::files());
    EXPECT_EQ(this->selectedRow(), 1);
    EXPECT_TRUE(this->panel->mOKButton->isEnabled());

    // Shown before the click so that row 0 has a place on screen; the modal run then starts with
    // the panel already visible.
    this->panel->show();
    this->clickRow(0);
    EXPECT_EQ(this->selectedRow(), 0);
    EXPECT_EQ(this->run([this] { QTest::mouseClick(this->button("OK"), Qt::LeftButton); }), QDialog::Accepted);
    EXPECT_TRUE(this->panel->result());
    EXPECT_EQ(K::file(*this->panel).toStdString(), this->pathOf(K::fullSet(), K::files()[0]));
    EXPECT_TRUE(std::filesystem::exists(K::file(*this->panel).toStdString()));
    EXPECT_EQ(K::set(*this->panel), K::fullSet());
    // The names come back as the folder spells them, not as the altered "basics" that was stored
    // before.
    EXPECT_EQ(this->stored(K::kSetKey, K::kFileKey), std::make_pair(K::fullSet(), K::files()[0]));
    EXPECT_EQ(this->stored(K::kEditorSetKey, K::kEditorFileKey), std::make_pair(QString(""), QString("")))
        << "the editor's keys are their own";

    // The editor's keys work the same way and leave the File menu's alone.
    this->setPrefs(K::kEditorSetKey, K::fullSet(), K::kEditorFileKey, second);
    this->panel->initializeWithSetPrefAndTextPref(K::kEditorSetKey, K::kEditorFileKey);
    // Initializing again also clears the result left by the accepted run above.
    EXPECT_FALSE(this->panel->result());
    EXPECT_EQ(this->selectedRow(), 1);
    this->panel->OKButton();
    EXPECT_EQ(this->stored(K::kEditorSetKey, K::kEditorFileKey), std::make_pair(K::fullSet(), second));
    EXPECT_EQ(this->stored(K::kSetKey, K::kFileKey), std::make_pair(K::fullSet(), K::files()[0]));
}

TYPED_TEST(LoadPanelsTest, UnknownNamesFallBackToTheFirstSetAndFile)
{
    using K = TypeParam;
    // The first set is the full one for both kinds, so the second file's name is found there
    // although the stored set is gone.
    this->setPrefs(K::kSetKey, "Deleted set", K::kFileKey, K::files()[1]);
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    EXPECT_EQ(K::menu(*this->panel)->currentIndex(), 0);
    EXPECT_EQ(this->selectedRow(), 1) << "the file key still counts in the first set";

    this->setPrefs(K::kSetKey, K::fullSet(), K::kFileKey, "Deleted file");
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    EXPECT_EQ(this->selectedRow(), 0);
}

TYPED_TEST(LoadPanelsTest, SetWithoutFilesDisablesOK)
{
    using K = TypeParam;
    // No preferences are set in this test, so the stored pair can be compared with blanks further
    // down.
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    this->chooseSet(K::emptySet());
    EXPECT_TRUE(this->listItems().isEmpty());
    EXPECT_FALSE(this->panel->mOKButton->isEnabled());
    this->panel->show();
    // Called directly because a disabled button would swallow a click: the handlers themselves
    // must refuse when there is no file.
    this->panel->doubleAction();
    this->panel->OKButton();
    EXPECT_TRUE(this->panel->isVisible());
    EXPECT_FALSE(this->panel->result());
    EXPECT_EQ(K::file(*this->panel), "");
    // Choosing a set in the menu must not write it to the preferences; that is left to an accepted
    // OK.
    EXPECT_EQ(this->stored(K::kSetKey, K::kFileKey), std::make_pair(QString(""), QString("")));

    this->chooseSet(K::fullSet());
    EXPECT_TRUE(this->panel->mOKButton->isEnabled());
}

TYPED_TEST(LoadPanelsTest, CancelKeepsThePrefsAfterBrowsing)
{
    using K = TypeParam;
    this->setPrefs(K::kSetKey, K::fullSet(), K::kFileKey, K::files()[1]);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
        const int ran = this->run([this, escape] {
            // Passes through the set without files and back, then picks row 0, so that set, list
            // and selection have all changed before the panel is dismissed.
            this->chooseSet(K::emptySet());
            this->chooseSet(K::fullSet());
            this->clickRow(0);
            if (escape)
                QTest::keyClick(this->panel.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(this->button("Cancel"), Qt::LeftButton);
        });
        EXPECT_EQ(ran, QDialog::Rejected);
        EXPECT_FALSE(this->panel->result());
        // Still the second file, although row 0 was clicked last.
        EXPECT_EQ(this->stored(K::kSetKey, K::kFileKey), std::make_pair(K::fullSet(), K::files()[1]));
    }
}

TYPED_TEST(LoadPanelsTest, DoubleClickActsAsOK)
{
    using K = TypeParam;
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    // With no preferences row 0 is preselected, so the path checked below proves that the double
    // click also moved the selection to row 1.
    EXPECT_EQ(this->run([this] { this->clickRow(1, true); }), QDialog::Accepted);
    EXPECT_TRUE(this->panel->result());
    EXPECT_EQ(K::file(*this->panel).toStdString(), this->pathOf(K::fullSet(), K::files()[1]));
}

// Only the drill-text panel keeps a selection; the story panel's OK then does
// nothing rather than read a row that is not there.
TYPED_TEST(LoadPanelsTest, EmptiedSelection)
{
    using K = TypeParam;
    this->panel->initializeWithSetPrefAndTextPref(K::kSetKey, K::kFileKey);
    this->panel->show();
    K::list(*this->panel)->clearSelection();
    // The flag is a constant of the kind: the drill-text run ends inside this block, and the lines
    // after it run for the story panel.
    if (K::kKeepsSelection) {
        EXPECT_EQ(this->selectedRow(), 0);
        return;
    }
    EXPECT_EQ(this->selectedRow(), -1);
    EXPECT_EQ(K::file(*this->panel), "");
    this->panel->OKButton();
    EXPECT_TRUE(this->panel->isVisible());
    EXPECT_FALSE(this->panel->result());
}

} // namespace
