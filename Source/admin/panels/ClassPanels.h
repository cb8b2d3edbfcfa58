#pragma once
#include <memory>

#include "admin/panels/AdminPanel.h"

class ClassWorkingCopy;
class CreateClassPanel;
class LeafStringList;
class QLabel;
class QLineEdit;
class QPushButton;

// The users marked as logged on (a lock file in their folder), the
// administrator never among them; Log Off deletes the selected user's lock
// file and nothing else.
class ViewLogonsPanel : public UserActionPanel {
    Q_OBJECT
public:
    explicit ViewLogonsPanel(QWidget* parent = nullptr);
    void LogoffButton() { performAction(); }
    QPushButton*& mLogoffButton = mActionButton;
};

// Creates and deletes classes and puts users into them. The panel works on
// a copy of the classes that OK writes; creating a class writes the copy at
// once, with every change made so far. A button that needs a selected row
// does nothing without one.
class AddToClassesPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit AddToClassesPanel(QWidget* parent = nullptr);
    ~AddToClassesPanel() override;

    void initialize();
    void AddClassButton();
    void DeleteClassButton();
    void AssignUserToClassButton();
    void DeleteUserFromClassButton();
    // Writes the classes; the panel stays open when they could not be written.
    void OKButton();

    const ClassWorkingCopy& workingCopy() const { return *m_pClassList; }

    adminui::NameTable* mUserTableView;
    adminui::NameTable* mClassTableView;
    adminui::NameTable* mUsersInClassTableView;
    QPushButton* mAddClassButton;
    QPushButton* mDeleteClassButton;
    QPushButton* mDeleteUserInClassButton;
    QPushButton* mAssignUserToClassButton;
    CreateClassPanel* mCreateClassPanel;

private:
    void reloadClasses(int select);
    void reloadUsersInClass();
    std::unique_ptr<LeafStringList> m_pUserList;
    std::unique_ptr<ClassWorkingCopy> m_pClassList;
};

// Asks for a new class name; a refused name is said in the sheet itself,
// and typing hides it again.
class CreateClassPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit CreateClassPanel(QWidget* parent = nullptr);

    void initialize();
    void CreateButton();
    void CancelButton();
    void reject() override { CancelButton(); }
    void textDidChange();
    // The typed name; empty after Cancel.
    QString className() const;

    QLineEdit* mClassNameText;
    QLabel* mErrorMessageText;
};
