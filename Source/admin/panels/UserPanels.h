#pragma once
#include <memory>

#include "admin/panels/AdminPanel.h"

class Classes;
class ImportUserListPanel;
class LeafStringList;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Adds users one at a time, and opens the import of a user list. The
// administrator is never listed, and no spelling of "Admin" may be added.
class AddUserPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit AddUserPanel(QWidget* parent = nullptr);
    ~AddUserPanel() override;

    void initialize();
    void updateUserList();
    void AdminCreateButton();
    void UserCreateButton();
    void AddUserButton();
    void ImportButton();
    void DoneButton() { accept(); }

    adminui::NameTable* mUserListTableView;
    QLineEdit* mUserName;
    QLineEdit* mPassword1;
    QLineEdit* mPassword2;
    QRadioButton* mAdminCreatePassword;
    QRadioButton* mUserCreatePassword;
    QPushButton* mAddUserButton;
    QPushButton* mImportButton;
    QPushButton* mDoneButton;
    ImportUserListPanel* mImportUserListPanel;

private:
    void setPasswordFieldsEnabled(bool on);
    std::unique_ptr<LeafStringList> m_pUserList;
};

// Creates users from a user-list file: the whole file is read first, and a
// line that cannot be used stops the import, with its number and why,
// before anyone is created. Existing users are asked about one by one (or
// all at once); "Replace All" holds for that import only.
class ImportUserListPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit ImportUserListPanel(QWidget* parent = nullptr);

    void initialize();
    // Chooses a file and imports it.
    void BrowseButton();
    // Imports the file at path with the chosen delimiter; NO when nothing was imported.
    bool importFile(const QString& path);
    void OKButton() { accept(); }

    QButtonGroup* mDelimeterRadio;
    QRadioButton* mSemicolonRow;
    QRadioButton* mTabRow;
    QPushButton* mBrowseButton;
};

// Removes the selected user, the users of the selected class, or every
// user but the administrator.
class RemoveUserPanel : public UsersAndClassesPanel {
    Q_OBJECT
public:
    explicit RemoveUserPanel(QWidget* parent = nullptr);

    void initialize();
    void RemoveSelectUserButton();
    void RemoveSelectClassButton();
    void PerformRemoveButton();

    QButtonGroup*& mRemoveTypeRadioButton = mRadioButton;
};

// Removes the password of a user who has one.
class RemoveUserPasswordPanel : public UserActionPanel {
    Q_OBJECT
public:
    explicit RemoveUserPasswordPanel(QWidget* parent = nullptr);
    void RemovePasswordButton() { performAction(); }
    QPushButton*& mRemovePasswordButton = mActionButton;
};
