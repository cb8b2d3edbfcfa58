/*
 * Gives the administrator's panels a common gate, two ready-made panel layouts and a set of
 * helpers. AdminPanel checks with LeafAdmin before it shows itself, and UserActionPanel and
 * UsersAndClassesPanel build on that check. Both construct their widgets empty, so initialize has
 * to run before the panel is shown, and a UsersAndClassesPanel also needs one finishLayout call
 * for its action button. The adminui functions look up texts, report refusals, ask questions and
 * choose files. A file script set through setFileScript is shared by the whole process and takes
 * the place of the file dialog.
 */
#include "admin/panels/AdminPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QButtonGroup>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/UsersUtils.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

AdminPanel::AdminPanel(QWidget* parent) : ModalPanel(parent) {}

bool AdminPanel::adminCheckOK()
{
    if (LeafAdmin::instance().isAdmin())
        return true;
    adminui::refuse(QStringLiteral("AdminOnly"), 1);
    return false;
}

int AdminPanel::exec()
{
    // Set before the check, so that a refused opening reads as cancelled whatever an earlier run
    // left in the flag.
    m_bCanceled = true;
    if (!adminCheckOK())
        return QDialog::Rejected;
    return ModalPanel::exec();
}

// Hiding the panel, or showing one that is already visible, skips the check, so an open panel can
// still be closed once the administrator is no longer logged on.
void AdminPanel::setVisible(bool visible)
{
    // Shown by any other way than exec: the same check.
    if (visible && !isVisible() && !LeafAdmin::instance().isAdmin()) {
        // Called for its message; returning without the base call is what keeps the panel hidden.
        adminCheckOK();
        return;
    }
    ModalPanel::setVisible(visible);
}

// The struct of texts is copied but its strings are not: performAction reads the question pointer
// later, so the strings must outlive the panel, as literals do.
UserActionPanel::UserActionPanel(QWidget* parent, int kind, Texts texts, Action action)
    : AdminPanel(parent), m_kind(kind), m_texts(texts), m_action(action)
{
    setWindowTitle(adminui::displayText(texts.title));
    mUserListTableView = new adminui::NameTable(this);
    mActionButton = adminui::button(this, texts.button);
    QPushButton* done = adminui::button(this, "DoneButton");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(adminui::titledTable(this, texts.label, mUserListTableView), 1);
    layout->addLayout(adminui::buttonRow({mActionButton, done}));
    connect(mActionButton, &QPushButton::clicked, this, &UserActionPanel::performAction);
    connect(done, &QPushButton::clicked, this, &UserActionPanel::DoneButton);
}

// Defined here because the header only declares LeafStringList, and the unique_ptr needs the full
// type to delete it.
UserActionPanel::~UserActionPanel() = default;

void UserActionPanel::initialize()
{
    m_pUserList = UsersUtils::getUserListFromTypeIncludeAdmin(m_kind, false);
    // Refilling the table drops the selection, so after each action the next user has to be picked
    // anew.
    mUserListTableView->setNames(m_pUserList->stringList());
}

void UserActionPanel::performAction()
{
    const QString user = mUserListTableView->selectedName();
    if (user.isEmpty())
        return adminui::refuse(QStringLiteral("UserNotSelectedErr"));
    if (!adminui::askYesNo("Display", m_texts.question, {user}))
        return;
    // The action takes the name as MacRoman bytes. When the strict conversion fails the action is
    // skipped and only the list is read again.
    std::string mac;
    if (platform::MacRoman::fromQStringStrict(user, mac))
        (LeafAdmin::instance().*m_action)(mac);
    initialize();
}

// ---------------------------------------------------------------- UsersAndClassesPanel

UsersAndClassesPanel::UsersAndClassesPanel(QWidget* parent, const char* title, std::initializer_list<const char*> rows,
                                         bool includeAdmin)
    : AdminPanel(parent), m_includeAdmin(includeAdmin)
{
    setWindowTitle(adminui::displayText(title));
    mUserListTableView = new adminui::NameTable(this);
    mClassesListTableView = new adminui::NameTable(this);
    mRadioButton = new QButtonGroup(this);
    // Button ids count from 0 in the order of the keys, so three keys get the ids 0, 1 and 2,
    // which selectedRow later returns.
    int id = 0;
    for (const char* key : rows)
        mRadioButton->addButton(new QRadioButton(adminui::displayText(key), this), id++);
    // Stays null until finishLayout makes the button, so a derived constructor must not connect it
    // before that call.
    mActionButton = nullptr;
}

UsersAndClassesPanel::~UsersAndClassesPanel() = default;

// Meant to be called once, from the derived constructor, because it installs the panel's layout
// and Qt refuses a second one. Only Done is connected here; the derived panel connects the action
// button and the extras itself.
void UsersAndClassesPanel::finishLayout(const char* actionKey, std::initializer_list<QPushButton*> extras)
{
    mActionButton = adminui::button(this, actionKey);
    mActionButton->setDefault(true);
    QPushButton* done = adminui::button(this, "DoneButton");
    auto* tables = new QHBoxLayout;
    tables->addLayout(adminui::titledTable(this, "UsersLabel", mUserListTableView));
    tables->addLayout(adminui::titledTable(this, "ClassesLabel", mClassesListTableView));
    auto* choice = new QVBoxLayout;
    for (QAbstractButton* b : mRadioButton->buttons())
        choice->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(choice);
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* extra : extras)
        buttons->addWidget(extra, 0, Qt::AlignRight);
    buttons->addLayout(adminui::buttonRow({mActionButton, done}));
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tables, 1);
    layout->addLayout(bottom);
    connect(done, &QPushButton::clicked, this, &UsersAndClassesPanel::DoneButton);
}

void UsersAndClassesPanel::initialize()
{
    // Needs at least one radio row: without any, button(0) is null.
    mRadioButton->button(0)->setChecked(true);
    reloadUsers();
    m_pClassesList = std::make_unique<Classes>();
    QStringList classes;
    for (int i = 0; i < m_pClassesList->count(); ++i)
        classes.append(m_pClassesList->getClassNameAtIndex(i));
    mClassesListTableView->setNames(classes);
    mClassesListTableView->selectRow(0);
}

void UsersAndClassesPanel::reloadUsers()
{
    // The returned list object lives only to the end of this statement, so its names are copied
    // into m_users, which also serves allListedUsers.
    m_users = UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, m_includeAdmin)->stringList();
    mUserListTableView->setNames(m_users);
    mUserListTableView->selectRow(0);
}

// Gives -1 when no radio row is checked.
int UsersAndClassesPanel::selectedRow() const { return mRadioButton->checkedId(); }

// A list of one name or none, so that the three choices of the radio rows can be handled in the
// same form.
QStringList UsersAndClassesPanel::selectedUser() const
{
    const QString user = mUserListTableView->selectedName();
    return user.isEmpty() ? QStringList() : QStringList{user};
}

// Before initialize there is no class list yet, and the result is empty.
QStringList UsersAndClassesPanel::usersOfSelectedClass() const
{
    return m_pClassesList ? adminui::usersOfClassAtRow(*m_pClassesList, mClassesListTableView->selectedRow())
                          : QStringList();
}

bool UsersAndClassesPanel::hasClasses() const { return m_pClassesList && m_pClassesList->count() > 0; }

namespace adminui {

QString errorText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
}

QString displayText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

void refuse(const QString& key, int severity)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), key), 0, severity);
}

QString format(QString text, const QStringList& args)
{
    // With the text "%@ in %@" and the names "Ann" and "B", the first mark at 0 becomes "Ann" and
    // the search goes on from 3. It finds the second mark at 7 and the result is "Ann in B".
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"), from);
        // Arguments beyond the last mark are dropped; marks beyond the last argument stay in the
        // text.
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        from = at + arg.size(); // a name holding "%@" stays as it is
    }
    return text;
}

bool askYesNo(const char* table, const char* key, const QStringList& args)
{
    const QString text =
        format(platform::StringTables::text(QString::fromLatin1(table), QString::fromLatin1(key)), args);
    // Only the answer 1 counts as Yes; any other result is taken as No.
    return LeafAlert::questionAndType(text, 1) == 1;
}

NameTable::NameTable(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one item and use its size for the rest, which holds because the rows
    // are single names in one font.
    setUniformItemSizes(true);
}

void NameTable::setNames(const QStringList& names)
{
    clear();
    addItems(names);
}

// Asks for the selection and not the current row, since a list widget can have a current row that
// is not selected.
int NameTable::selectedRow() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

QString NameTable::selectedName() const
{
    const int r = selectedRow();
    return r < 0 ? QString() : item(r)->text();
}

void NameTable::selectRow(int r)
{
    // Callers rely on this test: they ask for row 0 of a list that may be empty, or for count - 1,
    // which is then -1.
    if (r < 0 || r >= count())
        return;
    setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(r));
}

QStringList namesOf(const LeafStringList& list) { return list.stringList(); }

QStringList usersOfClassAtRow(const Classes& classes, int row)
{
    QStringList users;
    // The row is passed on unchecked, so an unselected table's -1 relies on Classes reporting no
    // users for it.
    for (int i = 0; i < classes.userCountAtClassIndex(row); ++i)
        users.append(classes.getUserAtIndexForClassAtIndex(i, row));
    return users;
}

QPushButton* button(QWidget* parent, const char* displayKey) { return new QPushButton(displayText(displayKey), parent); }

QVBoxLayout* titledTable(QWidget* parent, const char* displayKey, NameTable* table)
{
    // The column comes back without a parent, so the caller has to add it to a layout; the label
    // belongs to the parent widget at once.
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(displayText(displayKey), parent);
    label->setBuddy(table);
    table->setMinimumSize(180, 240);
    column->addWidget(label);
    column->addWidget(table, 1);
    return column;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

namespace {
// One script for the process, made on first use. An empty function means that the real dialog is
// shown, so setFileScript with an empty one brings the dialog back.
FileScript& script()
{
    static FileScript s;
    return s;
}
} // namespace

void setFileScript(FileScript s) { script() = std::move(s); }

QString chooseFile(QWidget* parent, const FileRequest& request)
{
    QString path;
    // A scripted path skips the dialog but still goes through the suffix step below.
    if (script()) {
        path = script()(request);
    } else {
        QFileDialog dialog(parent);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setDirectory(request.folder);
        dialog.setNameFilters({QStringLiteral("*.") + request.suffix, QStringLiteral("*")});
        if (request.save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(request.suffix);
            dialog.selectFile(request.proposedName);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
            // Keeps the open chooser from renaming, deleting or creating files and folders.
            dialog.setOption(QFileDialog::ReadOnly, true);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
            return {};
        path = dialog.selectedFiles().first();
    }
    // With the suffix "txt", "report" becomes "report.txt" while "report.dat" stays. A name such
    // as "v1.2" counts as having the suffix "2" and also stays. The empty path of a cancelled
    // choice must not gain a suffix, or it would look like a file.
    if (!path.isEmpty() && request.save && QFileInfo(path).suffix().isEmpty())
        path += u'.' + request.suffix;
    return path;
}

} // namespace adminui
