#pragma once
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <string>

#include "reader/panels/OptionPanelWidgets.h"

class Classes;
class LeafAdmin;
class LeafStringList;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// A panel of the administrator: it opens for the administrator alone (the
// user named exactly "Admin"), whoever opens it; anyone else is told
// "AdminOnly" and the panel stays shut, as cancelled. The commands send
// the panel its initialize, run it (exec) and read its results.
class AdminPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit AdminPanel(QWidget* parent);
    int exec() override;
    void setVisible(bool visible) override;

    // YES for the administrator; otherwise "AdminOnly" is shown and NO.
    static bool adminCheckOK();
};

namespace adminui {

QString errorText(const char* key);
QString displayText(const char* key);
// An "Error"-table message with one OK button.
void refuse(const QString& key, int severity = 1);
// A Yes/No question from a table, the text a format of the arguments
// (%@ and %1.. both fill in order). YES for Yes.
bool askYesNo(const char* table, const char* key, const QStringList& args = {});
// A text whose %@ marks are filled in order with args.
QString format(QString text, const QStringList& args);

// A one-column list of names that the panel fills; nothing selected reads -1.
class NameTable : public QListWidget {
    Q_OBJECT
public:
    explicit NameTable(QWidget* parent);
    void setNames(const QStringList& names);
    int selectedRow() const;
    // The name of the selected row; empty without one.
    QString selectedName() const;
    // Selects and scrolls to the row (nothing for a row outside the list).
    void selectRow(int row);
};

// The users of a list as a QStringList.
QStringList namesOf(const LeafStringList& list);
// The members of the class at the row (none for a row without a class).
QStringList usersOfClassAtRow(const Classes& classes, int row);

// A push button titled from the "Display" table.
QPushButton* button(QWidget* parent, const char* displayKey);
// A table under its label (from the "Display" table).
QVBoxLayout* titledTable(QWidget* parent, const char* displayKey, NameTable* table);
// Buttons at the right end of a row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

} // namespace adminui

// A table of the users and one of the classes, and radio rows that choose
// among them (the user, the users of the class, everyone): the panels that
// remove users and that view, clear and export results.
class UsersAndClassesPanel : public AdminPanel {
    Q_OBJECT
public:
    // rows: the "Display"-table keys of the radio rows.
    UsersAndClassesPanel(QWidget* parent, const char* title, std::initializer_list<const char*> rows,
                        bool includeAdmin);
    ~UsersAndClassesPanel() override;

    // Row 0; the users and classes read afresh, the first of each selected.
    void initialize();
    void DoneButton() { accept(); }
    int selectedRow() const;

    adminui::NameTable* mUserListTableView;
    adminui::NameTable* mClassesListTableView;
    QButtonGroup* mRadioButton;
    QPushButton* mActionButton;

protected:
    // The user selected (none: empty), the users of the selected class, everyone listed.
    QStringList selectedUser() const;
    QStringList usersOfSelectedClass() const;
    QStringList allListedUsers() const { return m_users; }
    // The users read afresh, the first selected.
    void reloadUsers();
    bool hasClasses() const;
    // The tables, the rows, the action button and any others above it, and Done.
    void finishLayout(const char* actionKey, std::initializer_list<QPushButton*> extras = {});

    std::unique_ptr<Classes> m_pClassesList;

private:
    bool m_includeAdmin;
    QStringList m_users;
};

// A list of the users of one kind (UsersUtils, "Admin" left out) and a
// button that does something to the selected user once a "Display"-table
// question (with the user's name) is answered Yes; the list is then read again.
class UserActionPanel : public AdminPanel {
    Q_OBJECT
public:
    using Action = void (LeafAdmin::*)(const std::string& name);
    struct Texts {
        const char* title;
        const char* label;
        const char* button;
        const char* question;
    };
    UserActionPanel(QWidget* parent, int kind, Texts texts, Action action);
    ~UserActionPanel() override;

    void initialize();
    // Nothing selected: "UserNotSelectedErr".
    void performAction();
    void DoneButton() { accept(); }

    adminui::NameTable* mUserListTableView;
    QPushButton* mActionButton;

private:
    int m_kind;
    Texts m_texts;
    Action m_action;
    std::unique_ptr<LeafStringList> m_pUserList;
};

namespace adminui {

// The open and save choosers of the panels. Tests answer them with a
// script (the chosen path, or empty for Cancel) instead of a dialog.
struct FileRequest {
    bool save = false;
    QString folder;       // where the chooser starts
    QString proposedName; // save: the file name offered
    QString suffix;       // without the dot: "txt", "exp"
};
using FileScript = std::function<QString(const FileRequest&)>;
void setFileScript(FileScript script);
// The chosen file (a save gets the suffix when it has none); empty when cancelled.
QString chooseFile(QWidget* parent, const FileRequest& request);

} // namespace adminui
