/*
 * Runs the logon: it decides which fields show, checks the typed name and password, and logs a
 * user on or creates one. LogonFlow holds the decisions and the field state; LoginPanel hands it
 * the widgets' text and copies the state back to the widgets in sync. prepare has to run before
 * the panel is shown, since it resets the flags and sets up what initialize puts in the widgets. A
 * user is logged on only through start, and only a true result from it makes the panel accept. For
 * a user without a password, start may just show the second password field and return false, so
 * Start can be needed twice.
 */
#include "reader/app/LoginPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/users/LeafEncryption.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/LeafVersion.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"
#include "foundation/users/UsersUtils.h"

using platform::StringTables;

namespace {

constexpr const char* kAdmin = "Admin";

// Shows the alert and nothing more: the caller still has to set the focus and return its own
// refusal.
void refuse(const char* key, int severity)
{
    LeafAlert::messageWithTypeAndSeverity(StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)), 0,
                                          severity);
}

// Gives a copy read at the time of the call. A change to it counts only after saveMiscValues, as
// in prepare.
MiscRec miscValues()
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    return misc;
}

// The same list fills the pop-up and tells nameEdited whether a typed name is already known.
QStringList allUsers()
{
    const auto list = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, true);
    return list->stringList();
}

// The Mac Roman form of a typed name (nullopt when it has none).
std::optional<std::string> macRoman(const QString& s)
{
    std::string out;
    if (!platform::MacRoman::fromQStringStrict(s, out))
        return std::nullopt;
    return out;
}

} // namespace

// ---------------------------------------------------------------- LogonFlow

void LogonFlow::prepare()
{
    LeafAdmin& admin = LeafAdmin::instance();
    const bool firstRun = !admin.doesUserExist(kAdmin);
    if (firstRun) {
        MiscRec misc = miscValues();
        // Until someone logs on this runs at every start: the file is
        // written only when it does not say so already.
        if (misc.forceUsersToLogon != 1 || misc.addUserFromLogonScreen != 1) {
            misc.forceUsersToLogon = 1;
            misc.addUserFromLogonScreen = 1;
            GlobalOptions::instance().saveMiscValues(&misc);
        }
    }
    // A quit flag left over from an earlier run would make quit() report Quit even after a
    // successful logon.
    m_bQuit = false;
    m_bPasswordEditEntered = false;
    m_bDisplayedBlank = false;

    focus = Focus::UserName;
    showPasswordAgain = false;
    prefilledName = QString::fromLatin1(kAdmin);
    // Emptied here because only the pop-up case below fills it; otherwise names of an earlier run
    // would stay.
    users.clear();

    // Read again after the possible save above, so the message below follows the rules just
    // written.
    const MiscRec misc = miscValues();
    if (!firstRun) {
        // The pop-up is offered only when logon is not forced. With forceUsersToLogon set, the
        // name has to be typed and the user list stays empty.
        showUserMenu = misc.forceUsersToLogon == 0;
        if (showUserMenu)
            users = allUsers();
    } else {
        // The first user to start is the administrator, with a password typed twice.
        showUserMenu = false;
        showPasswordAgain = true;
        focus = Focus::Password;
    }
    // addUserFromLogonScreen is looked at first. On the first run both rules are 1, which gives
    // LogonMessageNewUser; with adding off and forcing on it is LogonMessageNoNewUserForce.
    const char* key = misc.addUserFromLogonScreen ? "LogonMessageNewUser"
                      : misc.forceUsersToLogon    ? "LogonMessageNoNewUserForce"
                                                  : "LogonMessageNoNewUser";
    message = StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

// The second field shows when there is no password yet to check against. A name without a Mac
// Roman form counts as having none; start refuses such a name later.
void LogonFlow::showSecondPasswordFor(const QString& name)
{
    const std::optional<std::string> mac = macRoman(name);
    showPasswordAgain = !(mac && LeafAdmin::instance().doesPasswordExistForUser(*mac));
}

void LogonFlow::userChosen(const QString& name)
{
    // Keeps the sync that follows from moving the focus away from where the user is.
    focus = Focus::Unchanged;
    showSecondPasswordFor(name);
}

// Known names are handled first, in any letter case, then empty ones, then those with a leading
// blank. A new name gets the second password field only when adding users is allowed; when it is
// not, nothing is said here and start gives the refusal.
void LogonFlow::nameEdited(const QString& name)
{
    focus = Focus::Unchanged;
    if (allUsers().contains(name, Qt::CaseInsensitive)) {
        showSecondPasswordFor(name);
    } else if (name.isEmpty()) {
        focus = Focus::UserName;
        refuse("UserNameBlank", 1);
        // Tells start that the user has already seen this alert, so a press of Start that follows
        // does not show it a second time.
        m_bDisplayedBlank = true;
    } else if (ObjUtils::startsWithBlank(name)) {
        refuse("UserNameSpace", 0);
        m_bDisplayedBlank = true;
        focus = Focus::UserName;
    } else if (miscValues().addUserFromLogonScreen) {
        showPasswordAgain = true;
    }
}

// Checks run from cheap to final: the name, the state of the stored password, the right to add a
// user, then the password itself. False means either a refusal or a wait for more input; the
// caller cannot tell which, but the alert or the changed fields show the user.
bool LogonFlow::start(const QString& name, const QString& password, const QString& passwordAgain)
{
    focus = Focus::Unchanged;
    if (name.isEmpty() || ObjUtils::startsWithBlank(name)) {
        const bool blank = name.isEmpty();
        if (!m_bDisplayedBlank)
            refuse(blank ? "UserNameBlank" : "UserNameSpace", blank ? 1 : 0);
        // The alert is skipped once only. After leaving an empty name field, the first Start is
        // silent and the next one alerts, unless nameEdited has set the flag again.
        m_bDisplayedBlank = false;
        return false;
    }
    // The name becomes a folder: refuse what cannot name one (and other
    // spellings of "Admin") before anything is asked or written.
    const std::optional<std::string> user = macRoman(name);
    if (!user || !LeafAdmin::isValidUserName(*user)) {
        refuse("InvalidUserName", 1);
        return false;
    }
    LeafAdmin& admin = LeafAdmin::instance();
    const bool exists = admin.doesUserExist(*user);
    const LeafAdmin::PasswordState state =
        exists ? admin.passwordStateForUser(*user) : LeafAdmin::PasswordState::None;
    if (state == LeafAdmin::PasswordState::Damaged) {
        // Not "incorrect": no password can match, and none may be set over it here.
        LeafAlert::messageWithTypeAndSeverity(
            StringTables::text(QStringLiteral("Error"), QStringLiteral("PasswordFileDamaged")).arg(name), 0, 1);
        return false;
    }
    // Holds a password only when hasPassword is true, so nothing below may read it in the other
    // case. For a user who does not exist, getPasswordForUser is not called at all.
    char stored[LeafAdmin::kPasswordBufferSize];
    const bool hasPassword = exists && admin.getPasswordForUser(stored, *user);
    const MiscRec misc = miscValues();

    if (!exists && !misc.addUserFromLogonScreen) {
        refuse("UserDoesNotExist", 1);
        return false;
    }
    // Reached for a new user, or an existing one without a password, when neither the password
    // field has been left nor the second field shown. The press only asks for the password twice;
    // both flags are then set, so the next press goes on.
    if (!hasPassword && !m_bPasswordEditEntered && !showPasswordAgain) {
        showPasswordAgain = true;
        focus = Focus::Password;
        m_bPasswordEditEntered = true;
        return false;
    }
    const std::optional<std::string> typed = macRoman(password);
    if (!typed) {
        // A lossy form would let other passwords match.
        refuse("PasswordCharacters", 1);
        return false;
    }
    if (hasPassword) {
        // With a stored password, passwordAgain plays no part, whatever the hidden field still
        // contains.
        if (!LeafEncryption::verifyPassword(*typed, stored)) {
            refuse("IncorrectPassword", 1);
            return false;
        }
        // Asked only after the password matched, so a wrong password never gets as far as deleting
        // the user's lock file.
        if (admin.isLockedUser(*user)) {
            const QString question =
                QStringLiteral("The user \"%1\" appears to be logged on. Each user should only be logged on once at "
                               "any point in time. It is ok to proceed with logon if you are sure \"%1\" is not "
                               "already logged on.\n\nDo you want to proceed?")
                    .arg(name);
            // Only answer 1 goes on; any other leaves the lock file in place.
            if (LeafAlert::questionAndType(question, 1) != 1)
                return false;
            admin.deleteLockFile(*user);
        }
        return admin.setTheUser(*user);
    }
    // Happens when the password field was left but no name edit or pop-up choice had shown the
    // second field, for example with the prefilled name kept as it was.
    if (!showPasswordAgain) {
        // The password was typed once only; there is nothing to compare it with.
        showPasswordAgain = true;
        focus = Focus::Password;
        return false;
    }
    if (password != passwordAgain) {
        refuse("PasswordsSame", 1);
        return false;
    }
    // Two empty fields pass the comparison above, so an empty password is confirmed here. Answer 2
    // stops; the question is not asked for any other password.
    if (typed->empty() &&
        LeafAlert::questionAndType(StringTables::text(QStringLiteral("Error"), QStringLiteral("PasswordEmptyQuestion")),
                                   1) == 2)
        return false;
    return createUser(*user, *typed);
}

bool LogonFlow::createUser(const std::string& name, const std::string& password)
{
    // Hashed before the user is logged on, so a failure leaves nothing half done.
    const std::optional<std::string> hashed = LeafEncryption::encryptPassword(password);
    if (!hashed) {
        refuse("PasswordNotSaved", 2);
        return false;
    }
    // The password is stored before anyone logs on: a user whose password
    // could not be saved (a full disk) would be left for the next person to
    // claim, so a folder made for it now is removed again.
    LeafAdmin& admin = LeafAdmin::instance();
    // An existing user without a password also comes through here. Remembering that keeps the
    // clean-up below from deleting a folder that was there before this call.
    const bool existed = admin.doesUserExist(name);
    if (!existed && !admin.createUserDirectory(name))
        return false;
    if (!admin.setPasswordForUser(hashed->c_str(), name)) {
        if (!existed)
            admin.deleteTheUser(name);
        refuse("PasswordNotSaved", 2);
        return false;
    }
    return admin.setTheUser(name);
}

// ---------------------------------------------------------------- LoginPanel

LoginPanel::LoginPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(StringTables::text("Display", "LogonTitle"));
    setModal(true);

    mLogoView = new QLabel(this);
    mLogoView->setPixmap(LeafVersion::logo());
    mLogoView->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(LeafVersion::leafVersionString(), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    name->setFont(nameFont);
    mVersionText = new QLabel(this);
    mUserMessageText = new QLabel(this);
    mUserMessageText->setWordWrap(true);
    mUserMessageText->setMinimumWidth(320);

    auto* userNameLabel = new QLabel(StringTables::text("Display", "LogonUserName"), this);
    mUserNameText = new QLineEdit(this);
    mUserNameText->setMaxLength(int(LeafAdmin::kMaxUserNameLength));
    mUserNameMenu = new QComboBox(this);
    mPasswordText = new QLineEdit(this);
    mPasswordText->setEchoMode(QLineEdit::Password);
    // The field counts characters while the limit is in bytes; Mac Roman takes one byte for each
    // character, so the two agree.
    mPasswordText->setMaxLength(int(LeafEncryption::kMaxPasswordBytes));
    mPasswordAgainText = new QLabel(StringTables::text("Display", "LogonPasswordAgain"), this);
    mPasswordAgainEdit = new QLineEdit(this);
    mPasswordAgainEdit->setEchoMode(QLineEdit::Password);
    mPasswordAgainEdit->setMaxLength(int(LeafEncryption::kMaxPasswordBytes));

    auto* quit = new QPushButton(StringTables::text("Display", "LogonQuit"), this);
    // In a dialog a push button is auto-default, so Return would press Quit while it has the
    // focus. With this off, Return goes to Start.
    quit->setAutoDefault(false);
    auto* start = new QPushButton(StringTables::text("Display", "LogonStart"), this);
    start->setDefault(true);

    auto* heading = new QVBoxLayout;
    heading->addWidget(name);
    heading->addWidget(mVersionText);
    heading->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(mLogoView);
    top->addSpacing(12);
    top->addLayout(heading, 1);

    auto* fields = new QGridLayout;
    fields->addWidget(userNameLabel, 0, 0);
    // The name field and the pop-up share a place: one of them shows.
    fields->addWidget(mUserNameText, 0, 1);
    fields->addWidget(mUserNameMenu, 0, 1);
    fields->addWidget(new QLabel(StringTables::text("Display", "LogonPassword"), this), 1, 0);
    fields->addWidget(mPasswordText, 1, 1);
    fields->addWidget(mPasswordAgainText, 2, 0);
    fields->addWidget(mPasswordAgainEdit, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(quit);
    buttons->addWidget(start);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mUserMessageText);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The panel follows its layout's size hint, so it grows and shrinks as sync shows or hides the
    // second password row, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated comes only from a choice by the user, so filling the pop-up in initialize does not
    // run userChosen.
    connect(mUserNameMenu, &QComboBox::activated, this, &LoginPanel::UserNameMenu);
    // Sent on Return or when the field loses the focus, not by setText, so the prefilled name is
    // not checked as if it had been typed.
    connect(mUserNameText, &QLineEdit::editingFinished, this, &LoginPanel::UserNameEdit);
    connect(mPasswordText, &QLineEdit::editingFinished, this, &LoginPanel::PasswordEdit);
    connect(start, &QPushButton::clicked, this, &LoginPanel::StartButton);
    connect(quit, &QPushButton::clicked, this, &LoginPanel::QuitButton);
}

void LoginPanel::initialize()
{
    // Has to come first: the name, list and message set below are its results.
    m_flow.prepare();
    mVersionText->setText(QStringLiteral("Version %1 for Linux").arg(ObjUtils::version()));
    mUserNameText->setText(m_flow.prefilledName);
    mPasswordText->clear();
    mPasswordAgainEdit->clear();
    mUserNameMenu->clear();
    mUserNameMenu->addItems(m_flow.users);
    mUserMessageText->setText(m_flow.message);
    sync();
}

void LoginPanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, at its shown size: at logon no main window is
    // there to centre on.
    if (const QRect screen = ObjUtils::visibleRect(); !screen.isEmpty()) {
        // Measured after the base class call, with the window frame included. A 400 by 300 frame
        // on a 1920 by 1080 screen at 0, 0 has its top left moved to 760, 390.
        QRect frame = frameGeometry();
        frame.moveCenter(screen.center());
        move(frame.topLeft());
    }
}

// Copies one way, from the flow to the widgets. The focus wish is not cleared here, so each
// LogonFlow call that is followed by sync sets it anew; Unchanged leaves the focus alone.
void LoginPanel::sync()
{
    mUserNameText->setVisible(!m_flow.showUserMenu);
    mUserNameMenu->setVisible(m_flow.showUserMenu);
    mPasswordAgainText->setVisible(m_flow.showPasswordAgain);
    mPasswordAgainEdit->setVisible(m_flow.showPasswordAgain);
    if (m_flow.focus == LogonFlow::Focus::UserName)
        mUserNameText->setFocus();
    else if (m_flow.focus == LogonFlow::Focus::Password)
        mPasswordText->setFocus();
}

void LoginPanel::UserNameMenu()
{
    m_flow.userChosen(mUserNameMenu->currentText());
    sync();
}

void LoginPanel::UserNameEdit()
{
    // An alert shown from here takes the focus away again, and so does the
    // panel closing: neither is a new edit.
    if (m_checkingName || !isVisible())
        return;
    // Set around the call because the alert opens while nameEdited is still running, and the
    // editing-finished signal it causes arrives before the call returns.
    m_checkingName = true;
    m_flow.nameEdited(mUserNameText->text());
    m_checkingName = false;
    sync();
}

void LoginPanel::PasswordEdit() { m_flow.passwordEdited(); }

void LoginPanel::StartButton()
{
    const QString name = m_flow.showUserMenu ? mUserNameMenu->currentText() : mUserNameText->text();
    const bool loggedOn = m_flow.start(name, mPasswordText->text(), mPasswordAgainEdit->text());
    // Done on failure too, since start may have shown the second password field or asked for the
    // focus.
    sync();
    if (loggedOn)
        accept();
}

void LoginPanel::QuitButton()
{
    m_flow.quitChosen();
    // Calls the base class directly: this class's own reject calls QuitButton, and the two would
    // call each other without end.
    QDialog::reject();
}

// QDialog calls this when the window is closed, so that way out sets the quit flag as the button
// does.
void LoginPanel::reject() { QuitButton(); }

void LoginPanel::keyPressEvent(QKeyEvent* event)
{
    // Escape would end the panel without a user; only Quit and Start end it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling, which is what lets Return press Start.
    QDialog::keyPressEvent(event);
}
