/*
 * Drives the logon dialog through its widgets and checks the alerts it raises, whether it stays
 * open, who is logged on and what lies in the users folder. The fixture starts from a fresh data
 * folder and reset singletons, and builds the panel after the users directory exists. A test
 * usually creates accounts, sets the logon rules, opens the panel, fills in name and passwords and
 * presses Start. Accounts and rules must be in place before initialize() runs, since the tests
 * expect the panel to open according to them. Alerts gather in a shared list, so tests clear it
 * between rounds.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/LeafEncryption.h"
#include "reader/app/LoginPanel.h"
#include "platform/AtomicFile.h"
#include "platform/StringTables.h"
#include "TestSupport.h"
#include "foundation/base/ObjUtils.h"

using platform::AlertRequest;
using platform::StringTables;

namespace {

// Tests name an alert by its key and compare with the same string table, so rewording a message
// does not break them.
QString errorText(const char* key) { return StringTables::text("Error", key); }

class LoginPanelTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // LeafAdmin and GlobalOptions outlive a test, so a user or rule left by the previous one
        // has to be dropped before the new users directory is made.
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        // Built once the resources are in place, as the program builds it.
        panelHolder = std::make_unique<LoginPanel>();
        panel = panelHolder.get();
    }
    void TearDown() override
    {
        // The hook is static and would make later tests fail to write if a test stopped before
        // clearing it. It goes first, ahead of the panel and the singletons.
        platform::AtomicFile::setFailureHook({});
        panelHolder.reset();
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    // A user folder; nullopt: no password file. Not logged on, no lock file.
    void makeUser(const std::string& name, std::optional<std::string> password, bool locked = false)
    {
        LeafAdmin& admin = LeafAdmin::instance();
        ASSERT_TRUE(admin.createDirectoryForUser(name));
        // No password and an empty password are different accounts: nullopt skips this block and
        // leaves no file, while an empty string would still be hashed and stored.
        if (password) {
            const auto hashed = LeafEncryption::encryptPassword(*password);
            ASSERT_TRUE(hashed);
            ASSERT_TRUE(admin.setPasswordForUser(hashed->c_str(), name));
        }
        if (locked) {
            ASSERT_TRUE(admin.setLockForUser(name));
        }
    }
    static void setRules(uint32_t force, uint32_t add)
    {
        MiscRec misc;
        // Reads the whole record first, so that saving it changes the two rules and leaves the
        // other options as they were.
        GlobalOptions::instance().getMiscValues(&misc);
        misc.forceUsersToLogon = force;
        misc.addUserFromLogonScreen = add;
        ASSERT_TRUE(GlobalOptions::instance().saveMiscValues(&misc));
    }
    // The rules as "globalConfig" holds them now.
    static MiscRec storedRules()
    {
        // Drops the loaded options so that the next call has to read them again; otherwise the
        // check could be met by values still in memory.
        GlobalOptions::instance().resetForTesting();
        MiscRec misc;
        GlobalOptions::instance().getMiscValues(&misc);
        return misc;
    }
    bool passwordIs(const std::string& user, const std::string& password)
    {
        char stored[LeafAdmin::kPasswordBufferSize];
        // The buffer is not initialized, so the order matters: when no password can be read, &&
        // stops before verifyPassword looks at it.
        return LeafAdmin::instance().getPasswordForUser(stored, user) &&
               LeafEncryption::verifyPassword(password, stored);
    }

    // Opens the panel for a run (shown, not modal, so each step can be checked).
    void open()
    {
        // Calling open() again on the same panel begins a new round, which the loops below rely
        // on.
        panel->initialize();
        panel->show();
    }
    static QPushButton* button(QWidget& w, const QString& title)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == title)
                return b;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }
    void typeName(const QString& name)
    {
        // initialize() can leave a name such as "Admin" in the field, and typed keys would be
        // added to it. Typing does not end the editing either; a test that wants that calls
        // endNameEditing().
        panel->mUserNameText->clear();
        QTest::keyClicks(panel->mUserNameText, name);
    }
    // The name field's editing ends (as when the focus leaves it).
    void endNameEditing() { emit panel->mUserNameText->editingFinished(); }
    void typePasswords(const QString& first, const QString& second)
    {
        // setText emits no editingFinished and works on a hidden field, so both texts can be set
        // whether or not the second field is shown.
        panel->mPasswordText->setText(first);
        panel->mPasswordAgainEdit->setText(second);
    }
    void start() { QTest::mouseClick(button(*panel, "Start"), Qt::LeftButton); }
    bool stillOpen() const { return panel->isVisible(); }
    bool secondFieldShown() const
    {
        // isVisibleTo(panel) tells whether a widget would be seen if the panel were, so the answer
        // does not depend on the panel being open.
        EXPECT_EQ(panel->mPasswordAgainText->isVisibleTo(panel), panel->mPasswordAgainEdit->isVisibleTo(panel))
            << "the second password field and its label show together";
        return panel->mPasswordAgainEdit->isVisibleTo(panel);
    }
    void expectAlerts(std::initializer_list<const char*> keys)
    {
        // Compares everything since the last clear(), in order: an empty list asserts that nothing
        // was shown. The size is asserted first so that the index below stays in range.
        ASSERT_EQ(alerts.shown.size(), keys.size());
        size_t i = 0;
        for (const char* key : keys)
            EXPECT_EQ(alerts.shown[i++].text, errorText(key));
    }

    std::unique_ptr<LoginPanel> panelHolder;
    // A plain pointer to what panelHolder owns, for use in tests and timers; it is not valid after
    // TearDown.
    LoginPanel* panel = nullptr;
};

TEST_F(LoginPanelTest, OpensCentredOnTheScreen)
{
    panel->initialize();
    panel->show();
    const QPoint centre = ObjUtils::visibleRect().center();
    // The distance is horizontal plus vertical pixels. Up to 2 is allowed because the centre of a
    // rectangle is rounded to whole pixels.
    EXPECT_LE((panel->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(LoginPanelTest, FirstRunCreatesTheAdministratorWithAPasswordTypedTwice)
{
    open();
    EXPECT_EQ(storedRules().forceUsersToLogon, 1u);
    EXPECT_EQ(storedRules().addUserFromLogonScreen, 1u);
    EXPECT_TRUE(panel->mUserNameText->isVisibleTo(panel));
    EXPECT_FALSE(panel->mUserNameMenu->isVisibleTo(panel));
    EXPECT_EQ(panel->mUserNameText->text(), "Admin");
    EXPECT_TRUE(secondFieldShown());
    // The name is already filled in, so typing can start at the password.
    EXPECT_EQ(panel->focusWidget(), panel->mPasswordText);
    EXPECT_EQ(panel->mUserMessageText->text(), StringTables::text("Display", "LogonMessageNewUser"));
    EXPECT_TRUE(panel->mVersionText->text().startsWith("Version "));
    EXPECT_FALSE(panel->mLogoView->pixmap().isNull());
    // Renders the panel into a picture for the output folder; the test checks that it could be
    // drawn and saved, not how it looks.
    const QPixmap picture = panel->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(testsupport::outputDir()) + "logon-panel.png"));

    typePasswords("secret", "secrets");
    start();
    expectAlerts({"PasswordsSame"});
    EXPECT_TRUE(stillOpen());
    // A mismatch must be found before the account is made, or a folder without a password would
    // remain.
    EXPECT_FALSE(exists("Users/Admin"));

    // Only the second field is corrected: the first keeps its text after the refusal, and the
    // second Start succeeds with it.
    panel->mPasswordAgainEdit->setText("secret");
    start();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    EXPECT_FALSE(panel->quit());
    EXPECT_EQ(LeafAdmin::instance().userName(), "Admin");
    EXPECT_TRUE(exists("Users/Admin/LockFile"));
    EXPECT_TRUE(passwordIs("Admin", "secret"));
    // Searches the raw bytes of the file, so that this does not depend on the code that hashes and
    // verifies.
    EXPECT_EQ(readFile("Users/Admin/.PSWD").find("secret"), std::string::npos) << "never stored in the clear";
}

TEST_F(LoginPanelTest, APasswordThatCannotBeSavedLeavesNoAccountToClaim)
{
    // A full disk at the first start: Admin is not created, nobody logs on.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string& path) {
        // Fails only the write of password files, so folders and other files can still be made.
        // The length test comes first because size() - 5 is unsigned: for a path of 4 characters
        // it would wrap to a huge position and substr would throw.
        return s == platform::AtomicFile::Stage::Write && path.size() >= 5 && path.substr(path.size() - 5) == ".PSWD";
    });
    open();
    typePasswords("secret", "secret");
    start();
    expectAlerts({"PasswordNotSaved"});
    EXPECT_TRUE(stillOpen());
    // Checked on disk as well as through the alert: a leftover folder without a password would let
    // the next person at the panel choose one.
    EXPECT_FALSE(exists("Users/Admin"));
    EXPECT_FALSE(LeafAdmin::instance().validUser());

    // An existing user without a password keeps the folder and is not logged on either.
    makeUser("Ann", std::nullopt);
    // A file of the user's own shows whether the clean-up after the failed save spares a folder
    // that was there before.
    writeFile("Users/Ann/prefs", "kept");
    alerts.shown.clear();
    typeName("Ann");
    endNameEditing();
    typePasswords("pw", "pw");
    start();
    expectAlerts({"PasswordNotSaved"});
    EXPECT_EQ(readFile("Users/Ann/prefs"), "kept");
    EXPECT_FALSE(exists("Users/Ann/.PSWD"));
    EXPECT_FALSE(LeafAdmin::instance().validUser());

    // Once there is room, the next start makes the administrator as before.
    platform::AtomicFile::setFailureHook({});
    alerts.shown.clear();
    // Opened anew, because the panel has to offer the first administrator again after the failed
    // attempt.
    open();
    typePasswords("secret", "secret");
    start();
    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(passwordIs("Admin", "secret"));
}

TEST_F(LoginPanelTest, ADamagedPasswordFileIsSaidToBeDamagedAndNeverComputed)
{
    makeUser("Admin", std::string("admin"));
    makeUser("Ann", std::string("pw"));
    // A real password file, including its closing NUL, so that most cases below differ from a
    // valid one in a single detail.
    const std::string good = readFile("Users/Ann/.PSWD");
    auto withCost = [&](const std::string& from, const std::string& to) {
        // The text to replace must occur in the file: if the hash were made with other costs, find
        // would return npos and replace would throw, so changed costs need changes here.
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The explicit length 6 keeps the NUL inside "plain\0"; built from the plain literal the
    // string would stop after 5 characters. The value 4294967295 is the largest that fits 32 bits.
    const std::string damaged[] = {
        "",                                  // an empty file
        std::string(200, 'z'),               // too long, no end
        good.substr(0, good.size() - 1),     // no NUL at its end
        std::string("plain\0", 6),           // no hash
        withCost(",t=2,", ",t=4294967295,"), // would hang the logon
        withCost("m=65536,", "m=4294967295,"),
        withCost(",p=1$", ",p=64$"),
    };
    for (const std::string& bytes : damaged) {
        writeFile("Users/Ann/.PSWD", bytes);
        alerts.shown.clear();
        open();
        typeName("Ann");
        endNameEditing();
        // This is the right password for the undamaged file, so the refusal can only come from the
        // state of the file.
        typePasswords("pw", "pw");
        start();
        ASSERT_EQ(alerts.shown.size(), 1u) << bytes;
        EXPECT_EQ(alerts.lastText(), errorText("PasswordFileDamaged").arg("Ann"));
        EXPECT_TRUE(stillOpen());
        EXPECT_FALSE(LeafAdmin::instance().validUser());
        // Otherwise damaging the file would be enough to be asked for a new password.
        EXPECT_EQ(readFile("Users/Ann/.PSWD"), bytes) << "a damaged file is not replaced from the panel";
    }
}

TEST_F(LoginPanelTest, NamesThatOnlyLookLikeAdminAreRefused)
{
    makeUser("Admin", std::string("admin"));
    for (const QString& name : {QStringLiteral("Admin "), QString::fromUtf8("Admin\xC2\xA0"),
                                QString::fromUtf8("Adm\xC4\xB1n"), QStringLiteral("ADMIN")}) {
        alerts.shown.clear();
        open();
        panel->mUserNameText->setText(name); // typed: the test's keyboard has no such letters
        typePasswords("pw", "pw");
        // Start is pressed twice because each press must give the refusal again; compare the blank
        // name, which is reported once for the field and the Start after it.
        start();
        start();
        expectAlerts({"InvalidUserName", "InvalidUserName"});
        EXPECT_TRUE(stillOpen());
        EXPECT_FALSE(LeafAdmin::instance().validUser()) << name.toStdString();
    }
    // Counts the entries in the users folder: only "Admin" may be there, so none of the four names
    // has left a folder under any spelling.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data() + "Users"), std::filesystem::directory_iterator()), 1);
}

TEST_F(LoginPanelTest, ExistingUserWithAPassword)
{
    makeUser("Admin", "root pw");
    makeUser("Ann", "tulip");
    setRules(1, 0);
    struct Case {
        QString typed;
        const char* refusal; // nullptr: logs on
    };
    // "Tulip" shows that passwords, unlike names, depend on case. The accepted one has to stay
    // last, because after it Ann is logged on and the checks for no valid user would fail.
    const Case cases[] = {{"tulip!", "IncorrectPassword"}, {"", "IncorrectPassword"}, {"Tulip", "IncorrectPassword"},
                          {"tulip", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        alerts.shown.clear();
        open();
        EXPECT_EQ(panel->mUserMessageText->text(), StringTables::text("Display", "LogonMessageNoNewUserForce"));
        typeName("ann"); // a user's name in any case names that user
        endNameEditing();
        // Ann has a password file, so there is nothing to type twice.
        EXPECT_FALSE(secondFieldShown());
        panel->mPasswordText->setText(c.typed);
        start();
        if (c.refusal) {
            expectAlerts({c.refusal});
            EXPECT_TRUE(stillOpen());
            EXPECT_FALSE(LeafAdmin::instance().validUser());
            EXPECT_EQ(panel->mPasswordText->text(), c.typed) << "a refusal leaves the fields as they were";
        } else {
            expectAlerts({});
            EXPECT_FALSE(stillOpen());
            EXPECT_EQ(LeafAdmin::instance().userName(), "Ann") << "the folder's spelling";
            EXPECT_TRUE(exists("Users/Ann/LockFile"));
        }
    }
}

TEST_F(LoginPanelTest, ChoosingFromTheUserList)
{
    makeUser("Admin", "root pw");
    makeUser("bob", std::nullopt);
    makeUser("Ann", "tulip");
    // With no forced logon the panel offers a list of users in place of the name field.
    setRules(0, 0);
    open();
    EXPECT_FALSE(panel->mUserNameText->isVisibleTo(panel));
    ASSERT_TRUE(panel->mUserNameMenu->isVisibleTo(panel));
    ASSERT_EQ(panel->mUserNameMenu->count(), 3);
    // The accounts were made as Admin, bob, Ann, so this order shows that the list is sorted and
    // does not follow creation.
    EXPECT_EQ(panel->mUserNameMenu->itemText(0), "Admin");
    EXPECT_EQ(panel->mUserNameMenu->itemText(1), "Ann");
    EXPECT_EQ(panel->mUserNameMenu->itemText(2), "bob");
    EXPECT_EQ(panel->mUserMessageText->text(), StringTables::text("Display", "LogonMessageNoNewUser"));

    // Setting the index alone emits no activated signal, so the panel would not update the second
    // password field without the line after it.
    panel->mUserNameMenu->setCurrentIndex(2);
    emit panel->mUserNameMenu->activated(2);
    EXPECT_TRUE(secondFieldShown()) << "bob has no password yet";
    panel->mUserNameMenu->setCurrentIndex(1);
    emit panel->mUserNameMenu->activated(1);
    EXPECT_FALSE(secondFieldShown());

    panel->mUserNameText->setText("bob"); // hidden: the list decides
    panel->mPasswordText->setText("tulip");
    start();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(LeafAdmin::instance().userName(), "Ann");
}

// A user without a password file is asked for a new one, typed twice.
TEST_F(LoginPanelTest, ExistingUserWithoutAPasswordSetsOneOnFirstLogon)
{
    makeUser("Admin", "root pw");
    makeUser("Ann", std::nullopt);
    setRules(1, 0);
    open();
    typeName("Ann");
    start(); // the name field did not report its end: the second field is not shown yet
    // Start turns into a request for the second password: no alert, no logon, and the focus moves
    // to where typing should begin.
    expectAlerts({});
    EXPECT_TRUE(stillOpen());
    EXPECT_TRUE(secondFieldShown());
    EXPECT_EQ(panel->focusWidget(), panel->mPasswordText);

    typePasswords("lily", "lily");
    start();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(LeafAdmin::instance().userName(), "Ann");
    EXPECT_TRUE(passwordIs("Ann", "lily"));
}

// The password field reported its end before Start: the second field is still
// asked for instead of comparing the password with a field nobody saw.
TEST_F(LoginPanelTest, PasswordTypedOnceIsNotComparedWithAHiddenField)
{
    // No name is typed in this test; the panel opens with "Admin", and it is this account that
    // gets the password.
    makeUser("Admin", std::nullopt);
    setRules(1, 0);
    open();
    EXPECT_FALSE(secondFieldShown());
    panel->mPasswordText->setText("first");
    emit panel->mPasswordText->editingFinished();
    start();
    expectAlerts({});
    EXPECT_TRUE(secondFieldShown());
    // The first field is not filled again, so the logon also shows that the panel kept the
    // password while it revealed the second field.
    panel->mPasswordAgainEdit->setText("first");
    start();
    EXPECT_FALSE(stillOpen());
    EXPECT_TRUE(passwordIs("Admin", "first"));
}

TEST_F(LoginPanelTest, NewUsers)
{
    makeUser("Admin", "root pw");
    // Forces users to log on and lets new ones be added, which is what makes an unknown name
    // acceptable here.
    setRules(1, 1);
    open();
    typeName("Carol");
    endNameEditing();
    EXPECT_TRUE(secondFieldShown());

    typePasswords("", "");
    // An answer is the index of a button in the order shown, so 1 picks the second. It must be set
    // before Start, which raises the question.
    alerts.answers = {1}; // "No": not without a password
    start();
    expectAlerts({"PasswordEmptyQuestion"});
    EXPECT_EQ(alerts.shown[0].buttons, QStringList({"Yes", "No"}));
    EXPECT_TRUE(stillOpen());
    EXPECT_FALSE(exists("Users/Carol"));

    alerts.shown.clear();
    alerts.answers = {0}; // "Yes"
    // The name and the blank passwords are still in the fields after "No", so pressing Start again
    // is enough to repeat the question.
    start();
    expectAlerts({"PasswordEmptyQuestion"});
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(LeafAdmin::instance().userName(), "Carol");
    EXPECT_EQ(readFile("Users/Carol/.PSWD"), std::string(1, '\0')) << "an empty password is one NUL byte";
    EXPECT_TRUE(passwordIs("Carol", ""));
    // Makes sure the one-byte file stands for the empty password and does not let just any
    // password in.
    EXPECT_FALSE(passwordIs("Carol", "x"));
}

TEST_F(LoginPanelTest, NewNameRefusedWhileUsersCannotBeAdded)
{
    makeUser("Admin", "root pw");
    // The second value forbids adding users from this panel, the only difference from the rules in
    // NewUsers.
    setRules(1, 0);
    open();
    typeName("Dave");
    endNameEditing();
    EXPECT_FALSE(secondFieldShown()) << "nothing changes for a new name";
    typePasswords("pw", "pw");
    start();
    expectAlerts({"UserDoesNotExist"});
    EXPECT_TRUE(stillOpen());
    // The two passwords match, so the missing folder is due to the rule and not to a mismatch.
    EXPECT_FALSE(exists("Users/Dave"));
}

// Names that cannot name a user's folder, and other spellings of "Admin", are
// refused before anything is asked or created.
TEST_F(LoginPanelTest, RefusedNamesAndPasswords)
{
    makeUser("Admin", "root pw");
    setRules(1, 1);
    struct Case {
        QString name, password;
        const char* key;
        int icon;
    };
    // Each row breaks one rule, so the key tells which check refused it. The leading space has a
    // message of its own with the warning icon, and the last row has a valid name so that the
    // password check is reached.
    const Case cases[] = {
        {"admin", "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {"ADMIN", "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {"../evil", "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {"a/b", "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {".hidden", "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {QString::fromUtf8("\xe7\x8e\x8b"), "pw", "InvalidUserName", int(AlertRequest::Icon::Information)},
        {" Eve", "pw", "UserNameSpace", int(AlertRequest::Icon::Warning)},
        {"Admin", QString::fromUtf8("\xe5\xaf\x86\xe7\xa0\x81"), "PasswordCharacters",
         int(AlertRequest::Icon::Information)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        alerts.shown.clear();
        open();
        // Set directly, since several of these names and the last password have characters that
        // simulated keys cannot type.
        panel->mUserNameText->setText(c.name);
        typePasswords(c.password, c.password);
        start();
        expectAlerts({c.key});
        EXPECT_EQ(int(alerts.shown.at(0).icon), c.icon);
        EXPECT_TRUE(stillOpen());
        EXPECT_FALSE(LeafAdmin::instance().validUser());
    }
    // Joined to the users folder, "../evil" would end up one level above it, so this looks in the
    // data folder itself.
    EXPECT_FALSE(exists("evil"));
    EXPECT_FALSE(exists("Users/Eve"));
    // "a/b" would need a folder "a" first, which would remain even if creating "b" failed.
    EXPECT_FALSE(exists("Users/a"));
}

// An empty name confirmed in the name field is reported once, not again by
// the Start that follows; a further Start reports it again.
TEST_F(LoginPanelTest, BlankNameIsReportedOnce)
{
    makeUser("Admin", "root pw");
    setRules(1, 1);
    open();
    panel->mUserNameText->clear();
    endNameEditing();
    expectAlerts({"UserNameBlank"});
    EXPECT_EQ(alerts.shown[0].icon, AlertRequest::Icon::Information);
    EXPECT_EQ(panel->focusWidget(), panel->mUserNameText);
    // This Start is swallowed because the field has just reported the same problem; the count
    // stays at 1. The next Start has nothing before it and brings the count to 2.
    start();
    expectAlerts({"UserNameBlank"});
    start();
    expectAlerts({"UserNameBlank", "UserNameBlank"});
    EXPECT_TRUE(stillOpen());

    // Return ends the editing and presses Start: one message as well.
    panel->mUserNameText->setFocus();
    QTest::keyClick(panel->mUserNameText, Qt::Key_Return);
    expectAlerts({"UserNameBlank", "UserNameBlank", "UserNameBlank"});
    // The message from Return has used up the one silent Start, so this press reports again and
    // makes 4.
    start();
    EXPECT_EQ(alerts.shown.size(), 4u);
}

TEST_F(LoginPanelTest, UserLoggedOnElsewhere)
{
    makeUser("Admin", "root pw");
    makeUser("Ann", "tulip", true);
    setRules(1, 0);
    // "No" must come first: it leaves the lock in place for the second round, whereas "Yes" ends
    // with Ann logged on and the check for no valid user would fail.
    for (const int answer : {1, 0}) { // "No", then "Yes"
        SCOPED_TRACE(answer);
        alerts.shown.clear();
        alerts.answers = {answer};
        open();
        typeName("Ann");
        endNameEditing();
        panel->mPasswordText->setText("tulip");
        start();
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].text.count("\"Ann\""), 2);
        EXPECT_TRUE(alerts.shown[0].text.endsWith("Do you want to proceed?"));
        EXPECT_EQ(alerts.shown[0].buttons, QStringList({"Yes", "No"}));
        // Holds for both answers: declining must not remove the lock of the other session, and
        // going on leaves Ann locked by this one.
        EXPECT_TRUE(exists("Users/Ann/LockFile"));
        if (answer == 1) {
            EXPECT_TRUE(stillOpen());
            EXPECT_FALSE(LeafAdmin::instance().validUser());
        } else {
            EXPECT_FALSE(stillOpen());
            EXPECT_EQ(LeafAdmin::instance().userName(), "Ann");
        }
    }
}

// Through a real modal run: Start ends it with a user, Quit and the close box
// end it asking to quit; Escape does not end it.
TEST_F(LoginPanelTest, ModalRunEndsWithALogonOrQuit)
{
    makeUser("Admin", "root pw");
    setRules(1, 0);

    panel->initialize();
    panel->mPasswordText->setText("root pw");
    // Queued before exec(), which blocks; the steps run once its event loop has started. Using the
    // panel as context drops the call if the panel is destroyed first.
    QTimer::singleShot(0, panel, [this] {
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_TRUE(panel->isVisible());
        start();
    });
    EXPECT_EQ(panel->exec(), QDialog::Accepted);
    EXPECT_FALSE(panel->quit());
    // No name was typed, so this also confirms that the panel opened with the administrator's
    // name.
    EXPECT_TRUE(LeafAdmin::instance().isAdmin());

    panel->initialize();
    // The same panel is run again after a logon, so its earlier accepted result must not carry
    // over into this run.
    QTimer::singleShot(0, panel, [this] { QTest::mouseClick(button(*panel, "Quit"), Qt::LeftButton); });
    EXPECT_EQ(panel->exec(), QDialog::Rejected);
    EXPECT_TRUE(panel->quit());

    panel->initialize();
    EXPECT_FALSE(panel->quit()) << "initialize clears the flag";
    QTimer::singleShot(0, panel, [this] { panel->close(); });
    // The return value is left unchecked here, since callers have quit() to tell a closed panel
    // from a logon.
    panel->exec();
    EXPECT_TRUE(panel->quit());
}

} // namespace
