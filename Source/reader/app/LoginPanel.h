#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// What the logon panel decides, apart from its widgets: which fields show,
// which one has the focus, and whether a user logs on. Messages go through
// LeafAlert; users, passwords and lock files through LeafAdmin.
class LogonFlow {
public:
    enum class Focus { Unchanged, UserName, Password };

    // Prepares a run: creates the logon rules on the first run (no "Admin"),
    // clears the flags and decides the fields.
    void prepare();
    // A user chosen from the pop-up list.
    void userChosen(const QString& name);
    // The name field's editing ended.
    void nameEdited(const QString& name);
    void passwordEdited() { m_bPasswordEditEntered = true; }
    // YES when the user is now logged on (LeafAdmin holds them).
    bool start(const QString& name, const QString& password, const QString& passwordAgain);
    void quitChosen() { m_bQuit = true; }
    bool quit() const { return m_bQuit; }

    // The fields, as the panel should show them.
    bool showUserMenu = false; // else the name field
    bool showPasswordAgain = false;
    Focus focus = Focus::Unchanged;
    QStringList users;       // the pop-up's items
    QString prefilledName;   // the name field's text after prepare
    QString message;         // the instruction text

private:
    void showSecondPasswordFor(const QString& name);
    bool createUser(const std::string& name, const std::string& password);

    bool m_bQuit = false;
    bool m_bPasswordEditEntered = false;
    bool m_bDisplayedBlank = false;
};

// The modal logon panel. The caller sends initialize, runs it (exec) and
// reads quit: YES ends the program, NO means LeafAdmin holds the user who
// logged on. Closing the window counts as Quit; Escape does nothing.
class LoginPanel : public QDialog {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget* parent = nullptr);

    void initialize();
    bool quit() const { return m_flow.quit(); }

    void UserNameMenu();
    void UserNameEdit();
    void PasswordEdit();
    void StartButton();
    void QuitButton();

    void reject() override;

    QLineEdit* mUserNameText;
    QLineEdit* mPasswordText;
    QLabel* mPasswordAgainText;
    QLineEdit* mPasswordAgainEdit;
    QComboBox* mUserNameMenu;
    QLabel* mLogoView;
    QLabel* mVersionText;
    QLabel* mUserMessageText;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sync();

    LogonFlow m_flow;
    bool m_checkingName = false;

protected:
    void showEvent(QShowEvent* event) override;
};
