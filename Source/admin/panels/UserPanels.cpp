#include "admin/panels/UserPanels.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include "admin/users/AddUserRules.h"
#include "admin/users/UserListImport.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/UsersUtils.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"

using adminui::askYesNo;
using adminui::button;
using adminui::displayText;
using adminui::errorText;
using adminui::refuse;

namespace {

QStringList allUsers()
{
    return UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, false)->stringList();
}

std::vector<QString> asVector(const QStringList& list) { return {list.begin(), list.end()}; }

} // namespace

// ---------------------------------------------------------------- AddUserPanel

AddUserPanel::AddUserPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("AddUserTitle"));
    mUserListTableView = new adminui::NameTable(this);
    mUserListTableView->setMinimumSize(200, 260);
    mUserName = new QLineEdit(this);
    mPassword1 = new QLineEdit(this);
    mPassword2 = new QLineEdit(this);
    for (QLineEdit* f : {mPassword1, mPassword2})
        f->setEchoMode(QLineEdit::Password);
    mAdminCreatePassword = new QRadioButton(displayText("AdminCreatePassword"), this);
    mUserCreatePassword = new QRadioButton(displayText("UserCreatePassword"), this);
    auto* choice = new QButtonGroup(this);
    choice->addButton(mAdminCreatePassword);
    choice->addButton(mUserCreatePassword);
    mAddUserButton = button(this, "AddUserButton");
    mImportButton = button(this, "ImportUserListButton");
    mDoneButton = button(this, "DoneButton");
    mImportUserListPanel = new ImportUserListPanel(this);

    auto* users = new QLabel(displayText("UsersLabel"), this);
    users->setBuddy(mUserListTableView);
    auto* left = new QVBoxLayout;
    left->addWidget(users);
    left->addWidget(mUserListTableView, 1);

    auto* form = new QFormLayout;
    form->addRow(displayText("UserNameLabel"), mUserName);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addSpacing(6);
    right->addWidget(mAdminCreatePassword);
    auto* passwords = new QFormLayout;
    passwords->setContentsMargins(20, 0, 0, 0);
    passwords->addRow(displayText("PasswordLabel"), mPassword1);
    passwords->addRow(displayText("PasswordAgainLabel"), mPassword2);
    right->addLayout(passwords);
    right->addWidget(mUserCreatePassword);
    right->addSpacing(8);
    auto* add = new QHBoxLayout;
    add->addStretch(1);
    add->addWidget(mAddUserButton);
    right->addLayout(add);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(12);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mImportButton);
    bottom->addStretch(1);
    bottom->addWidget(mDoneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addSpacing(8);
    layout->addLayout(bottom);

    mAddUserButton->setDefault(true);
    connect(mAdminCreatePassword, &QRadioButton::clicked, this, &AddUserPanel::AdminCreateButton);
    connect(mUserCreatePassword, &QRadioButton::clicked, this, &AddUserPanel::UserCreateButton);
    connect(mAddUserButton, &QPushButton::clicked, this, &AddUserPanel::AddUserButton);
    connect(mImportButton, &QPushButton::clicked, this, &AddUserPanel::ImportButton);
    connect(mDoneButton, &QPushButton::clicked, this, &AddUserPanel::DoneButton);
}

AddUserPanel::~AddUserPanel() = default;

void AddUserPanel::setPasswordFieldsEnabled(bool on)
{
    mPassword1->setEnabled(on);
    mPassword2->setEnabled(on);
}

void AddUserPanel::initialize()
{
    for (QLineEdit* f : {mUserName, mPassword1, mPassword2})
        f->clear();
    mUserCreatePassword->setChecked(true);
    setPasswordFieldsEnabled(false);
    mUserName->setFocus();
    updateUserList();
}

void AddUserPanel::updateUserList()
{
    m_pUserList = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, false);
    mUserListTableView->setNames(m_pUserList->stringList());
}

void AddUserPanel::AdminCreateButton() { setPasswordFieldsEnabled(true); }

void AddUserPanel::UserCreateButton() { setPasswordFieldsEnabled(false); }

void AddUserPanel::AddUserButton()
{
    const QString name = mUserName->text();
    const auto refuseHere = [this](const QString& key, QLineEdit* focus) {
        refuse(key, 0);
        focus->setFocus();
    };
    if (const QString refusal = AddUserRules::nameRefusal(name, *m_pUserList); !refusal.isEmpty())
        return refuseHere(refusal, mUserName);
    std::optional<std::string> password;
    if (mAdminCreatePassword->isChecked()) {
        std::string typed;
        if (const QString refusal = AddUserRules::passwordRefusal(mPassword1->text(), mPassword2->text(), typed);
            !refusal.isEmpty())
            return refuseHere(refusal, mPassword1);
        password = typed;
    }
    std::string mac;
    platform::MacRoman::fromQStringStrict(name, mac);
    if (!AddUserRules::createUser(mac, password))
        return;
    m_pUserList->addString(name);
    mUserListTableView->setNames(m_pUserList->stringList());
    for (QLineEdit* f : {mUserName, mPassword1, mPassword2})
        f->clear();
    mUserName->setFocus();
}

void AddUserPanel::ImportButton()
{
    mImportUserListPanel->initialize();
    mImportUserListPanel->exec();
    mImportUserListPanel->hide();
    updateUserList();
}

// ---------------------------------------------------------------- ImportUserListPanel

ImportUserListPanel::ImportUserListPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("ImportUserListTitle"));
    mDelimeterRadio = new QButtonGroup(this);
    mSemicolonRow = new QRadioButton(displayText("SemicolonDelimiter"), this);
    mTabRow = new QRadioButton(displayText("TabDelimiter"), this);
    mDelimeterRadio->addButton(mSemicolonRow, 0);
    mDelimeterRadio->addButton(mTabRow, 1);
    mSemicolonRow->setChecked(true);
    mBrowseButton = button(this, "BrowseButton");
    auto* ok = new QPushButton(errorText("OK"), this);
    auto* cancel = new QPushButton(errorText("Cancel"), this);

    auto* explain = new QLabel(displayText("ImportUserListText"), this);
    explain->setWordWrap(true);
    auto* group = new QGroupBox(displayText("DelimiterLabel"), this);
    auto* rows = new QVBoxLayout(group);
    rows->addWidget(mSemicolonRow);
    rows->addWidget(mTabRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mBrowseButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    mBrowseButton->setDefault(true);
    connect(mBrowseButton, &QPushButton::clicked, this, &ImportUserListPanel::BrowseButton);
    connect(ok, &QPushButton::clicked, this, &ImportUserListPanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &ImportUserListPanel::CancelButton);
}

void ImportUserListPanel::initialize() {}

void ImportUserListPanel::BrowseButton()
{
    adminui::FileRequest request;
    request.folder = QString::fromStdString(ObjUtils::externalPath());
    request.suffix = QStringLiteral("txt");
    const QString path = adminui::chooseFile(this, request);
    if (!path.isEmpty())
        importFile(path);
}

bool ImportUserListPanel::importFile(const QString& path)
{
    std::string bytes;
    if (!platform::AtomicFile::read(path.toStdString(), bytes)) {
        LeafAlert::displayNSErrorCode(errno == EACCES ? 257 : errno == ENOENT ? 260 : 256);
        return false;
    }
    const char delimiter = UserListParser::delimiterForRow(mDelimeterRadio->checkedId() == 1 ? 1 : 0);
    const UserListParse parsed = UserListParser::parse(bytes, delimiter);
    if (!parsed.ok()) {
        LeafAlert::messageWithTypeAndSeverity(parsed.message(), 0, 2);
        return false;
    }
    const std::vector<PlannedUser> plan =
        UserImportPlan::plan(parsed.records, asVector(allUsers()), [](const ImportUserRec& rec) {
            return LeafAlert::messageWithTypeAndSeverity(UserImportPlan::replaceQuestion(rec.name), 3, 0);
        });
    if (plan.empty())
        return false;

    // Each password takes a moment to hash: a long list shows its progress
    // and may be stopped before anything is written.
    QProgressDialog progress(displayText("ImportingUsers"), errorText("Cancel"), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const ImportOutcome outcome = UserImport::apply(plan, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.hide();
    if (outcome.canceled)
        return false;
    if (!outcome.failed.empty()) {
        QStringList names;
        for (const std::string& name : outcome.failed)
            names.append(platform::MacRoman::toQString(name));
        LeafAlert::messageWithTypeAndSeverity(
            adminui::format(errorText("ImportUsersFailed"), {names.join(QStringLiteral(", "))}), 0, 2);
    }
    return outcome.added + outcome.replaced > 0;
}

// ---------------------------------------------------------------- RemoveUserPanel

RemoveUserPanel::RemoveUserPanel(QWidget* parent)
    : UsersAndClassesPanel(parent, "RemoveUserTitle",
                           {"RemoveSelectedUserRow", "RemoveClassUsersRow", "RemoveAllUsersRow"}, false)
{
    finishLayout("RemoveButton");
    connect(mRadioButton, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 0)
            RemoveSelectUserButton();
        else if (id == 1)
            RemoveSelectClassButton();
    });
    connect(mActionButton, &QPushButton::clicked, this, &RemoveUserPanel::PerformRemoveButton);
}

void RemoveUserPanel::initialize()
{
    UsersAndClassesPanel::initialize();
    mUserListTableView->setFocus();
}

void RemoveUserPanel::RemoveSelectUserButton() { mUserListTableView->setFocus(); }

void RemoveUserPanel::RemoveSelectClassButton() { mClassesListTableView->setFocus(); }

void RemoveUserPanel::PerformRemoveButton()
{
    switch (mRemoveTypeRadioButton->checkedId()) {
    case 0: {
        const QString user = mUserListTableView->selectedName();
        if (user.isEmpty())
            return refuse(QStringLiteral("NoUsersToRemoveErr"));
        if (!askYesNo("Display", "RemoveUser", {user}))
            return;
        m_pClassesList->removeUserFromDisk(user);
        break;
    }
    case 1: {
        const QString className = mClassesListTableView->selectedName();
        if (mClassesListTableView->selectedRow() < 0)
            return refuse(QStringLiteral("NoClassesErr"));
        if (!askYesNo("Display", "RemoveUsersInClass", {className}))
            return;
        m_pClassesList->removeUsersInClassFromDisk(className);
        break;
    }
    case 2:
        if (allListedUsers().isEmpty())
            return refuse(QStringLiteral("NoUsersToRemoveErr"));
        if (!askYesNo("Display", "RemoveAllUsers"))
            return;
        // The administrator stays, whatever the lists hold.
        m_pClassesList->removeAllUsersFromDisk();
        break;
    default:
        return;
    }
    m_pClassesList->updateClasses();
    reloadUsers();
}

// ---------------------------------------------------------------- RemoveUserPasswordPanel

RemoveUserPasswordPanel::RemoveUserPasswordPanel(QWidget* parent)
    : UserActionPanel(parent, UsersUtils::kWithPassword,
                      {"RemovePasswordTitle", "UsersWithPasswordLabel", "RemovePasswordButton", "RemoveUserPassword"},
                      &LeafAdmin::deletePasswordFile)
{
}
