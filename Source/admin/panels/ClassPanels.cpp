/*
 * Lets the administrator log users off and edit the classes and their members. AddToClassesPanel
 * keeps its edits in a ClassWorkingCopy: initialize reloads it, the buttons change it,
 * reloadClasses and reloadUsersInClass redraw the tables from it, and OKButton writes it.
 * CreateClassPanel is a child panel that is reused for each new class, and its className is the
 * answer, empty meaning cancelled. ViewLogonsPanel only supplies its texts, the kind of users and
 * the LeafAdmin action to UserActionPanel.
 */
#include "admin/panels/ClassPanels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/users/ClassWorkingCopy.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/UsersUtils.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

using adminui::askYesNo;
using adminui::displayText;
using adminui::errorText;
using adminui::refuse;

using adminui::button;
using adminui::titledTable;

// ---------------------------------------------------------------- ViewLogonsPanel

ViewLogonsPanel::ViewLogonsPanel(QWidget* parent)
    : UserActionPanel(parent, UsersUtils::kLoggedOn,
                      {"ViewLogonsTitle", "LoggedOnUsersLabel", "LogoffButton", "LogoffUser"},
                      &LeafAdmin::deleteLockFile)
{
}

// ---------------------------------------------------------------- AddToClassesPanel

AddToClassesPanel::AddToClassesPanel(QWidget* parent)
    : AdminPanel(parent), m_pClassList(std::make_unique<ClassWorkingCopy>())
{
    setWindowTitle(displayText("ClassesTitle"));
    mUserTableView = new adminui::NameTable(this);
    mClassTableView = new adminui::NameTable(this);
    mUsersInClassTableView = new adminui::NameTable(this);
    mAddClassButton = button(this, "CreateClassButton");
    mDeleteClassButton = button(this, "DeleteClassButton");
    mAssignUserToClassButton = button(this, "AssignUserButton");
    mDeleteUserInClassButton = button(this, "TakeUserOutButton");
    // Built once with this panel as its parent and shown again for every new class, which is why
    // its initialize has to clear the last name.
    mCreateClassPanel = new CreateClassPanel(this);
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* okRow = okCancelButtons(this, &ok, &cancel);

    // Three tables side by side, each column's buttons under its table.
    auto* tables = new QGridLayout;
    adminui::NameTable* columns[] = {mUserTableView, mClassTableView, mUsersInClassTableView};
    // Runs parallel to the array of tables: the same index gives a table, its label and its grid
    // column, so both must change together.
    const char* labels[] = {"UsersLabel", "ClassesLabel", "UsersInClassLabel"};
    for (int c = 0; c < 3; ++c)
        tables->addLayout(titledTable(this, labels[c], columns[c]), 0, c);
    tables->addWidget(mAssignUserToClassButton, 1, 0);
    tables->addWidget(mDeleteUserInClassButton, 2, 0);
    tables->addWidget(mAddClassButton, 1, 1);
    tables->addWidget(mDeleteClassButton, 2, 1);
    // The row of tables takes the spare height and the button rows keep theirs.
    tables->setRowStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tables, 1);
    layout->addSpacing(6);
    layout->addLayout(okRow);

    connect(mAddClassButton, &QPushButton::clicked, this, &AddToClassesPanel::AddClassButton);
    connect(mDeleteClassButton, &QPushButton::clicked, this, &AddToClassesPanel::DeleteClassButton);
    connect(mAssignUserToClassButton, &QPushButton::clicked, this, &AddToClassesPanel::AssignUserToClassButton);
    connect(mDeleteUserInClassButton, &QPushButton::clicked, this, &AddToClassesPanel::DeleteUserFromClassButton);
    connect(ok, &QPushButton::clicked, this, &AddToClassesPanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &AddToClassesPanel::CancelButton);
    // The class's users follow the class selection.
    connect(mClassTableView, &QListWidget::itemSelectionChanged, this, &AddToClassesPanel::reloadUsersInClass);
}

// Defined here, where LeafStringList and ClassWorkingCopy are complete types that the unique_ptrs
// can delete.
AddToClassesPanel::~AddToClassesPanel() = default;

void AddToClassesPanel::initialize()
{
    m_pUserList = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, false);
    mUserTableView->setNames(m_pUserList->stringList());
    mUserTableView->selectRow(0);
    // Depends on the users alone; a missing class selection is left to the working copy, which
    // gets the row as it is.
    mAssignUserToClassButton->setEnabled(m_pUserList->count() > 0);
    // Must come before reloadClasses, which reads nothing but the working copy.
    m_pClassList->reload();
    reloadClasses(0);
}

void AddToClassesPanel::reloadClasses(int select)
{
    const Classes& classes = m_pClassList->classes();
    QStringList names;
    for (int i = 0; i < classes.count(); ++i)
        names.append(classes.getClassNameAtIndex(i));
    {
        // Filling and selecting would otherwise fire itemSelectionChanged and run
        // reloadUsersInClass while the table is half updated. The blocker ends with this scope,
        // and the explicit call below then refreshes the members once.
        const QSignalBlocker quiet(mClassTableView);
        mClassTableView->setNames(names);
        // After the last of three classes is deleted, select is 2 and two classes are left, so
        // min(2, 1) selects the new last row. With no classes left the value is -1, which
        // selectRow ignores.
        mClassTableView->selectRow(std::min(select, classes.count() - 1));
    }
    mDeleteClassButton->setEnabled(classes.count() > 0);
    reloadUsersInClass();
}

// Runs both from the selection signal and directly after a change of members. Without a selected
// class the row is -1 and the list is expected to come out empty, which also disables the button
// for taking a user out.
void AddToClassesPanel::reloadUsersInClass()
{
    const Classes& classes = m_pClassList->classes();
    const int row = mClassTableView->selectedRow();
    QStringList members;
    for (int i = 0; i < classes.userCountAtClassIndex(row); ++i)
        members.append(classes.getUserAtIndexForClassAtIndex(i, row));
    mUsersInClassTableView->setNames(members);
    mUsersInClassTableView->selectRow(0);
    mDeleteUserInClassButton->setEnabled(!members.isEmpty());
}

void AddToClassesPanel::AddClassButton()
{
    mCreateClassPanel->initialize();
    mCreateClassPanel->exec();
    // The name decides and not the result of exec: it is empty after Cancel, and also when the
    // panel was refused, because initialize cleared it.
    const QString name = mCreateClassPanel->className();
    mCreateClassPanel->hide();
    if (name.isEmpty())
        return;
    m_pClassList->createClass(name);
    // Selects the last row, where a newly created class is taken to be.
    reloadClasses(m_pClassList->classes().count() - 1);
}

void AddToClassesPanel::DeleteClassButton()
{
    const int row = mClassTableView->selectedRow();
    // When the working copy deletes nothing, the tables keep their contents and selection.
    if (!m_pClassList->deleteClassAtRow(row))
        return;
    // The same row number now points to the class that followed the deleted one; reloadClasses
    // lowers it when the last one went.
    reloadClasses(row);
}

void AddToClassesPanel::AssignUserToClassButton()
{
    // Only the members are redrawn, so the class table keeps its selection for the next
    // assignment.
    if (m_pClassList->assignUserToClassAtRow(mUserTableView->selectedName(), mClassTableView->selectedRow()))
        reloadUsersInClass();
}

void AddToClassesPanel::DeleteUserFromClassButton()
{
    // The user comes from the table of all users, not from the members' table, and no class row is
    // passed.
    if (m_pClassList->takeUserOut(mUserTableView->selectedName()))
        reloadUsersInClass();
}

void AddToClassesPanel::OKButton()
{
    if (!m_pClassList->write())
        return;
    // Cleared only after a successful write, since AdminPanel::exec set it to true and a failed
    // write leaves the panel open.
    m_bCanceled = false;
    accept();
}

// ---------------------------------------------------------------- CreateClassPanel

CreateClassPanel::CreateClassPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("CreateClassTitle"));
    mClassNameText = new QLineEdit(this);
    mErrorMessageText = new QLabel(this);
    mErrorMessageText->setWordWrap(true);
    QPalette warning = mErrorMessageText->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    mErrorMessageText->setPalette(warning);
    auto* create = button(this, "CreateButton");
    auto* cancel = new QPushButton(errorText("Cancel"), this);
    // Return in the name field presses Create.
    create->setDefault(true);
    auto* label = new QLabel(displayText("ClassNameLabel"), this);
    label->setBuddy(mClassNameText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mClassNameText);
    layout->addWidget(mErrorMessageText);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    connect(create, &QPushButton::clicked, this, &CreateClassPanel::CreateButton);
    connect(cancel, &QPushButton::clicked, this, &CreateClassPanel::CancelButton);
    // textEdited fires for typing but not for clear or setText, so the error message goes away
    // only when the user changes the name.
    connect(mClassNameText, &QLineEdit::textEdited, this, &CreateClassPanel::textDidChange);
}

void CreateClassPanel::initialize()
{
    mClassNameText->clear();
    mErrorMessageText->hide();
    mClassNameText->setFocus();
}

void CreateClassPanel::CreateButton()
{
    // The refusal is a key into the "Error" table, and an empty one means that the name is
    // accepted. After a refusal the panel stays open with the typed name in place.
    const QString refusal = ClassWorkingCopy::createRefusal(mClassNameText->text());
    if (!refusal.isEmpty()) {
        mErrorMessageText->setText(platform::StringTables::text(QStringLiteral("Error"), refusal));
        mErrorMessageText->show();
        return;
    }
    m_bCanceled = false;
    accept();
}

void CreateClassPanel::CancelButton()
{
    // The cleared field is how AddClassButton learns of the cancel, so it has to be emptied here.
    mClassNameText->clear();
    // Names the base class on purpose: this class's own reject calls CancelButton, and a plain
    // reject() would recurse without end.
    ModalPanel::reject();
}

void CreateClassPanel::textDidChange() { mErrorMessageText->hide(); }

// Returned as typed, with no trimming here.
QString CreateClassPanel::className() const { return mClassNameText->text(); }
