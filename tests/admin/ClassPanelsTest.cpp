/*
 * Drives the panels for logged-on users and for classes, and compares their tables with the files
 * behind them. The class panel edits a working copy: assigning, taking out and deleting stay in
 * memory until OK, while creating a class writes the whole copy at once. The tests read both sides
 * through classShape(), which without an argument describes the saved classes and with one the
 * working copy. Its text has the form "A:|B:Ann,Cy", with a bar between classes and commas between
 * users.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AdminFixture.h"
#include "admin/panels/ClassPanels.h"
#include "admin/users/ClassWorkingCopy.h"
#include "foundation/users/Classes.h"
#include "platform/AtomicFile.h"

namespace {

class ClassPanelsTest : public AdminTest {
protected:
    // Mixed case on purpose: the tables list Ann, bob, Cy, so names are sorted without regard to
    // case. The row numbers in the tests rely on this order.
    std::vector<std::string> users() const override { return {"Ann", "bob", "Cy"}; }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook(nullptr);
        AdminTest::TearDown();
    }
    // Creates a class through the sheet, typing each name in turn (the last is accepted).
    static void createClass(AddToClassesPanel& panel, const QStringList& typed, std::vector<QString>* inline_ = nullptr)
    {
        // The sheet is modal and AddClassButton() returns only after it closes, so the typing is
        // queued first and runs inside the sheet's event loop.
        QTimer::singleShot(0, [&panel, typed, inline_] {
            CreateClassPanel* sheet = panel.mCreateClassPanel;
            EXPECT_EQ(QApplication::activeModalWidget(), sheet);
            EXPECT_FALSE(sheet->mErrorMessageText->isVisibleTo(sheet));
            for (const QString& name : typed) {
                sheet->mClassNameText->setText(name);
                sheet->CreateButton();
                // A refused name leaves the sheet open with its message showing. An accepted one
                // closes the sheet, and then there is nothing to record.
                if (inline_ && sheet->isVisible() && sheet->mErrorMessageText->isVisibleTo(sheet)) {
                    inline_->push_back(sheet->mErrorMessageText->text());
                    // Typing hides the message again.
                    QTest::keyClick(sheet->mClassNameText, Qt::Key_X);
                    EXPECT_FALSE(sheet->mErrorMessageText->isVisibleTo(sheet));
                }
            }
            // If the last name was refused too, the sheet is closed here. Otherwise
            // AddClassButton() would not return.
            if (sheet->isVisible())
                sheet->CancelButton();
        });
        panel.AddClassButton();
    }
};

TEST_F(ClassPanelsTest, LoggingAUserOffDeletesOnlyTheLockFile)
{
    // A lock file in a user's folder is what makes that user count as logged on. bob gets none and
    // is therefore not listed.
    writeFile("Users/Ann/LockFile", "");
    writeFile("Users/Cy/LockFile", "");
    ViewLogonsPanel panel; // Admin is logged on too, and never listed
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Ann", "Cy"}));
    panel.LogoffButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("UserNotSelectedErr")}));
    panel.mUserListTableView->selectRow(1);
    // Answers No to the first question, so the lock file stays. The second LogoffButton() has no
    // scripted answer and goes ahead.
    answer({1});
    panel.LogoffButton();
    EXPECT_TRUE(exists("Users/Cy/LockFile"));
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Ann", "Cy"}));
    panel.LogoffButton();
    EXPECT_FALSE(exists("Users/Cy/LockFile"));
    EXPECT_TRUE(exists("Users/Cy"));
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Ann"}));
    EXPECT_EQ(shownTexts().back(), adminui::format(display("LogoffUser"), {"Cy"}));
    EXPECT_TRUE(exists("Users/Admin/LockFile"));
}

TEST_F(ClassPanelsTest, ClassesAreCreatedAssignedAndTakenOut)
{
    AddToClassesPanel panel;
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserTableView), (QStringList{"Ann", "bob", "Cy"}));
    EXPECT_FALSE(panel.mDeleteClassButton->isEnabled());
    EXPECT_FALSE(panel.mDeleteUserInClassButton->isEnabled());
    // Nothing to act on: nothing happens, and nothing breaks.
    panel.AssignUserToClassButton();
    panel.DeleteClassButton();
    panel.DeleteUserFromClassButton();

    std::vector<QString> refused;
    // The empty name and the one with a leading blank are refused, and "A" is created. In the next
    // call "a" is refused as a duplicate of "A", so case does not count.
    createClass(panel, {"", " Late", "A"}, &refused);
    createClass(panel, {"a", "B"}, &refused);
    EXPECT_EQ(refused, (std::vector<QString>{error("EmptyName"), error("StartWithBlank2"), error("DuplicateName")}));
    EXPECT_TRUE(alerts.shown.empty()) << "the sheet says it inline";
    EXPECT_EQ(classShape(), "A:|B:") << "each class is written at once";
    EXPECT_EQ(rows(panel.mClassTableView), (QStringList{"A", "B"}));
    EXPECT_EQ(panel.mClassTableView->selectedRow(), 1) << "the new class is selected";
    EXPECT_TRUE(panel.mDeleteClassButton->isEnabled());

    // Ann into A, then into B: only in B.
    panel.mUserTableView->selectRow(0);
    panel.mClassTableView->selectRow(0);
    panel.AssignUserToClassButton();
    EXPECT_EQ(rows(panel.mUsersInClassTableView), (QStringList{"Ann"}));
    EXPECT_TRUE(panel.mDeleteUserInClassButton->isEnabled());
    panel.mClassTableView->selectRow(1);
    EXPECT_TRUE(rows(panel.mUsersInClassTableView).isEmpty()) << "the class's users follow the selection";
    // Ann is still selected in the user table and B in the class table. Assigning her to B also
    // takes her out of A, since a user belongs to one class at a time.
    panel.AssignUserToClassButton();
    panel.mUserTableView->selectRow(2);
    panel.AssignUserToClassButton();
    EXPECT_EQ(classShape(panel.workingCopy().classes()), "A:|B:Ann,Cy");
    // Taking out: the user selected in the user table, from whichever class.
    panel.mUserTableView->selectRow(0);
    panel.mClassTableView->selectRow(0);
    // Class A is selected but Ann is in B, and she is still taken out: only the selected user
    // counts, not the selected class.
    panel.DeleteUserFromClassButton();
    EXPECT_EQ(classShape(panel.workingCopy().classes()), "A:|B:Cy");
    EXPECT_EQ(classShape(), "A:|B:") << "nothing written before OK";
    panel.OKButton();
    EXPECT_EQ(classShape(), "A:|B:Cy");
    EXPECT_FALSE(panel.canceled());
}

TEST_F(ClassPanelsTest, CancelKeepsWhatAClassCreationWrote)
{
    {
        Classes c;
        c.addClass("A");
        c.addClass("B");
        c.updateClasses();
    }
    AddToClassesPanel panel;
    panel.initialize();
    panel.mClassTableView->selectRow(0);
    panel.DeleteClassButton();
    panel.CancelButton();
    EXPECT_EQ(classShape(), "A:|B:") << "a deletion alone is dropped by Cancel";

    panel.initialize();
    panel.mClassTableView->selectRow(0);
    panel.DeleteClassButton();
    // Creating C saves the whole working copy, and with it the pending deletion of A. The Cancel
    // that follows has nothing left to drop.
    createClass(panel, {"C"});
    panel.CancelButton();
    EXPECT_EQ(classShape(), "B:|C:") << "creating a class wrote both changes";
}

TEST_F(ClassPanelsTest, AFailedWriteIsToldAndTheFileAndPanelStay)
{
    {
        Classes c;
        c.addClass("A");
        c.updateClasses();
    }
    const std::string before = readFile("classes");
    AddToClassesPanel panel;
    panel.initialize();
    panel.show();
    panel.mUserTableView->selectRow(0);
    // No class is selected by hand: after initialize() the only class, A, is already the selected
    // one.
    panel.AssignUserToClassButton();
    // Makes the write fail, so that OK has to report it, keep the panel open and leave the old
    // file in place.
    platform::AtomicFile::setFailureHook(
        [](platform::AtomicFile::Stage s, const std::string&) { return s == platform::AtomicFile::Stage::Write; });
    panel.OKButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("ClassesWriteErr")}));
    EXPECT_TRUE(panel.isVisible()) << "the changes are still there to save";
    EXPECT_EQ(readFile("classes"), before);
    // With the hook gone the same OK succeeds without the assignment being made again, so the
    // working copy came through the failed save.
    platform::AtomicFile::setFailureHook(nullptr);
    panel.OKButton();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(classShape(), "A:Ann");
}

} // namespace
