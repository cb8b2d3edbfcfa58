/*
 * Drives the four user administration panels as a person would, by filling fields and calling the
 * button methods, then checks what reached the data folder, the class list and the alerts. The
 * fixture makes three users and two classes before each test. Alerts are answered from a queue set
 * by answer(), and what they said is read back through shownTexts(), which also empties the
 * record. A check on messages therefore covers only those shown since the last such call, so the
 * order of calls matters.
 */
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "AdminFixture.h"
#include "admin/panels/UserPanels.h"
#include "admin/users/UserListImport.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafEncryption.h"
#include "foundation/users/UsersUtils.h"

namespace {

class UserPanelsTest : public AdminTest {
protected:
    // Lower-case bob sits between two capitalised names, so the row checks tell the expected order
    // Ann, bob, Cy from plain byte order, which would put bob last.
    std::vector<std::string> users() const override { return {"Ann", "bob", "Cy"}; }
    void SetUp() override
    {
        // The base set-up comes first, since the classes refer to the users it prepares. Admin
        // joins Morning so that removing a class's users has an administrator to spare, and bob
        // stays in no class. A failed ASSERT here keeps the test body from running.
        AdminTest::SetUp();
        Classes classes;
        classes.addClass("Morning");
        classes.addUserToClass("Ann", "Morning");
        classes.addUserToClass("Admin", "Morning");
        classes.addClass("Evening");
        classes.addUserToClass("Cy", "Evening");
        ASSERT_TRUE(classes.updateClasses());
    }
    static QStringList all() { return UsersUtils::getUserListFromTypeIncludeAdmin(0, true)->stringList(); }
    bool passwordIs(const std::string& user, const std::string& typed)
    {
        std::string stored = readFile("Users/" + user + "/.PSWD");
        // A stored password ends in one NUL, which is taken off before verifying. An empty file,
        // or one without that last byte, counts as no match whatever was typed.
        if (stored.empty() || stored.back() != '\0')
            return false;
        stored.pop_back();
        return LeafEncryption::verifyPassword(typed, stored);
    }
};

TEST_F(UserPanelsTest, AddUserRefusesInOrderAndNeverTheAdministrator)
{
    AddUserPanel panel;
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Ann", "bob", "Cy"}));
    EXPECT_FALSE(panel.mPassword1->isEnabled());
    // Each name is paired with the one error it must raise, which fixes the order of the checks.
    // "Admin " reports UserNameExists and not a space error, so a trailing blank does not get past
    // the name comparison, while the leading blank of " Dee" is an error of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"", "UserNameBlank"},        {" Dee", "UserNameSpace"},   {"ANN", "UserNameExists"},
        {"Admin", "UserNameExists"},  {"aDMIN", "UserNameExists"}, {"Admin ", "UserNameExists"},
        {"a/b", "InvalidUserName"},   {".Dee", "InvalidUserName"}, {"\u4E00", "InvalidUserName"},
    };
    for (const auto& [name, key] : cases) {
        panel.mUserName->setText(QString::fromUtf8(name));
        panel.AddUserButton();
        // ASSERT rather than EXPECT, because the next lines read element 0.
        ASSERT_EQ(alerts.shown.size(), 1u) << name;
        EXPECT_EQ(alerts.shown[0].text, error(key)) << name;
        EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Warning);
        // Emptied for each case, or the count of 1 would fail from the second name on.
        alerts.shown.clear();
    }
    EXPECT_EQ(all(), (QStringList{"Admin", "Ann", "bob", "Cy"})) << "nothing was made";
    EXPECT_FALSE(exists("Users/Admin/.PSWD"));
}

TEST_F(UserPanelsTest, AddUserWithAndWithoutAPassword)
{
    AddUserPanel panel;
    panel.initialize();
    // The user sets the password: typed passwords are ignored.
    panel.mUserName->setText("Dee");
    // setText also works on a disabled field, so the text really is in the panel when the button
    // runs and must be passed over.
    panel.mPassword1->setText("ignored");
    panel.AddUserButton();
    EXPECT_TRUE(exists("Users/Dee"));
    EXPECT_FALSE(exists("Users/Dee/.PSWD"));
    EXPECT_EQ(panel.mUserName->text(), "");
    EXPECT_EQ(rows(panel.mUserListTableView).last(), "Dee");

    panel.mAdminCreatePassword->click();
    EXPECT_TRUE(panel.mPassword1->isEnabled());
    panel.mUserName->setText("Ed");
    panel.mPassword1->setText("one");
    panel.mPassword2->setText("two");
    panel.AddUserButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("PasswordsSame")}));
    EXPECT_FALSE(exists("Users/Ed"));
    // Only the second field is corrected: after a mismatch the panel keeps the name Ed and the
    // first password, so pressing the button again is enough.
    panel.mPassword2->setText("one");
    panel.AddUserButton();
    EXPECT_TRUE(passwordIs("Ed", "one"));
    EXPECT_FALSE(passwordIs("Ed", "two"));
    // Two empty fields: an empty password.
    panel.mUserName->setText("Flo");
    panel.AddUserButton();
    // The password fields were not touched after Ed, so this also shows that a successful add
    // empties them. An empty password is still a file, holding just the closing NUL, unlike Dee,
    // who has no file.
    EXPECT_EQ(readFile("Users/Flo/.PSWD"), std::string(1, '\0'));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(UserPanelsTest, ImportAsksAboutExistingUsersAndReplaceAllCoversOneImport)
{
    // The names differ in case from the stored Ann, yet "ann" must be matched to her. Dee is new,
    // so the first import has two questions to ask and not three.
    writeFile("list.txt", "ann;annpw;Evening\r\nbob;bobpw;none\r\nDee;deepw;Evening\r\n");
    const QString list = QString::fromStdString(data() + "list.txt");
    ImportUserListPanel panel;
    panel.initialize();
    // Takes the place of the file dialog: BrowseButton receives this path and goes straight on to
    // the import.
    adminui::setFileScript([&](const adminui::FileRequest& r) {
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.suffix, "txt");
        return list;
    });
    answer({1, 1}); // Do Not Replace ann, Do Not Replace bob
    panel.BrowseButton();
    const QString askAnn = UserImportPlan::replaceQuestion("ann");
    EXPECT_EQ(shownTexts(), (std::vector<QString>{askAnn, UserImportPlan::replaceQuestion("bob")}));
    EXPECT_FALSE(exists("Users/Ann/.PSWD"));
    EXPECT_TRUE(passwordIs("Dee", "deepw"));
    // Ann was not replaced, so she keeps Morning although her line says Evening. Only Dee is added
    // there.
    EXPECT_EQ(classShape(), "Morning:Ann,Admin|Evening:Cy,Dee");

    answer({2}); // Replace All at the first question: no more asked in this import
    EXPECT_TRUE(panel.importFile(list));
    EXPECT_EQ(shownTexts(), (std::vector<QString>{askAnn}));
    EXPECT_TRUE(passwordIs("Ann", "annpw"));
    EXPECT_TRUE(passwordIs("bob", "bobpw"));
    // Replacing Ann moves her: she leaves Morning and is appended to Evening behind Dee, who was
    // already in it.
    EXPECT_EQ(classShape(), "Morning:Admin|Evening:Cy,Dee,Ann") << "the class names Ann as the users' lists do";

    // Dee now exists as well, which makes three questions. Answer 0 replaces ann alone, so bob and
    // Dee are still asked about; Replace All from the previous import has no effect here.
    answer({0, 1, 1}); // a new import asks again
    panel.importFile(list);
    EXPECT_EQ(shownTexts().size(), 3u);
}

TEST_F(UserPanelsTest, ABadLineStopsTheImportBeforeAnyoneIsMade)
{
    writeFile("list.txt", "Dee\tpw\tnone\nEd\tpw\n");
    ImportUserListPanel panel;
    panel.initialize();
    panel.mTabRow->click();
    EXPECT_FALSE(panel.importFile(QString::fromStdString(data() + "list.txt")));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Critical);
    // Lines are counted from 1, so the second line is reported as 2.
    EXPECT_TRUE(alerts.shown[0].text.startsWith(error("ImportLineNumber").arg(2)));
    EXPECT_TRUE(alerts.shown[0].text.endsWith("missing the Tab delimiter after the user name."));
    EXPECT_FALSE(exists("Users/Dee"));
    alerts.shown.clear();

    EXPECT_FALSE(panel.importFile(QString::fromStdString(data() + "missing.txt")));
    EXPECT_EQ(shownTexts().size(), 1u);
}

TEST_F(UserPanelsTest, RemoveByRowKeepsTheAdministrator)
{
    writeFile("Users/Admin/Testres3m.db", "results");
    RemoveUserPanel panel;
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"Ann", "bob", "Cy"}));
    EXPECT_EQ(panel.mUserListTableView->selectedRow(), 0);
    EXPECT_EQ(rows(panel.mClassesListTableView), (QStringList{"Morning", "Evening"}));

    // Row 0: the selected user, after Yes only.
    answer({1});
    // Answer 1 declines, so the question appears and Ann stays.
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{adminui::format(display("RemoveUser"), {"Ann"})}));
    EXPECT_TRUE(exists("Users/Ann"));
    // No answer is queued for this call and the removal goes through: an alert beyond the end of
    // the queue is accepted.
    panel.PerformRemoveButton();
    EXPECT_FALSE(exists("Users/Ann"));
    EXPECT_EQ(classShape(), "Morning:Admin|Evening:Cy");
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"bob", "Cy"}));
    // Throws away the question from the accepted removal, so that the next check sees one text
    // only.
    shownTexts();

    // Row 1: the users of a class; the administrator in it and the class stay.
    panel.mRemoveTypeRadioButton->button(1)->click();
    panel.mClassesListTableView->selectRow(0);
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{adminui::format(display("RemoveUsersInClass"), {"Morning"})}));
    EXPECT_EQ(readFile("Users/Admin/Testres3m.db"), "results");
    // Admin was the last member of Morning. The membership goes, but the user's files and the
    // emptied class remain.
    EXPECT_EQ(classShape(), "Morning:|Evening:Cy");
    panel.mClassesListTableView->clearSelection();
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoClassesErr")}));

    // Row 2: everyone but the administrator.
    panel.mRemoveTypeRadioButton->button(2)->click();
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{display("RemoveAllUsers")}));
    EXPECT_EQ(all(), (QStringList{"Admin"}));
    EXPECT_EQ(readFile("Users/Admin/Testres3m.db"), "results");
    EXPECT_EQ(classShape(), "Morning:|Evening:");
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoUsersToRemoveErr")}));
    // With nobody left to list, the single-user choice gives the same error as the choice of
    // everyone.
    panel.mRemoveTypeRadioButton->button(0)->click();
    panel.PerformRemoveButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("NoUsersToRemoveErr")}));
}

TEST_F(UserPanelsTest, RemovingAPasswordTakesTheUserOffTheList)
{
    // A lone NUL is an empty password and still puts a user on this list. Ann has no file and is
    // left off, as is Admin in spite of having one.
    writeFile("Users/bob/.PSWD", std::string(1, '\0'));
    writeFile("Users/Cy/.PSWD", std::string(1, '\0'));
    writeFile("Users/Admin/.PSWD", std::string(1, '\0'));
    RemoveUserPasswordPanel panel;
    panel.initialize();
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"bob", "Cy"}));
    // Unlike the remove panel, this one starts with no row selected, so the first press is an
    // error.
    panel.RemovePasswordButton();
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("UserNotSelectedErr")}));
    panel.mUserListTableView->selectRow(1);
    answer({1});
    panel.RemovePasswordButton();
    EXPECT_TRUE(exists("Users/Cy/.PSWD"));
    panel.RemovePasswordButton();
    // Both the declined and the accepted press asked, so two texts are waiting and the last one is
    // checked.
    EXPECT_EQ(shownTexts().back(), adminui::format(display("RemoveUserPassword"), {"Cy"}));
    EXPECT_FALSE(exists("Users/Cy/.PSWD"));
    EXPECT_EQ(rows(panel.mUserListTableView), (QStringList{"bob"}));
    EXPECT_TRUE(exists("Users/Admin/.PSWD"));
}

} // namespace
