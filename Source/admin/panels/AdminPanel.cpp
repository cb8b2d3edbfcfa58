#include "admin/panels/AdminPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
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
    m_bCanceled = true;
    if (!adminCheckOK())
        return QDialog::Rejected;
    return ModalPanel::exec();
}

void AdminPanel::setVisible(bool visible)
{
    // Shown by any other way than exec: the same check.
    if (visible && !isVisible() && !LeafAdmin::instance().isAdmin()) {
        adminCheckOK();
        return;
    }
    ModalPanel::setVisible(visible);
}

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

UserActionPanel::~UserActionPanel() = default;

void UserActionPanel::initialize()
{
    m_pUserList = UsersUtils::getUserListFromTypeIncludeAdmin(m_kind, false);
    mUserListTableView->setNames(m_pUserList->stringList());
}

void UserActionPanel::performAction()
{
    const QString user = mUserListTableView->selectedName();
    if (user.isEmpty())
        return adminui::refuse(QStringLiteral("UserNotSelectedErr"));
    if (!adminui::askYesNo("Display", m_texts.question, {user}))
        return;
    std::string mac;
    if (platform::MacRoman::fromQStringStrict(user, mac))
        (LeafAdmin::instance().*m_action)(mac);
    initialize();
}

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
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"), from);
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
    return LeafAlert::questionAndType(text, 1) == 1;
}

NameTable::NameTable(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void NameTable::setNames(const QStringList& names)
{
    clear();
    addItems(names);
}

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
    if (r < 0 || r >= count())
        return;
    setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(r));
}

QStringList namesOf(const LeafStringList& list) { return list.stringList(); }

QPushButton* button(QWidget* parent, const char* displayKey) { return new QPushButton(displayText(displayKey), parent); }

QVBoxLayout* titledTable(QWidget* parent, const char* displayKey, NameTable* table)
{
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
            dialog.setOption(QFileDialog::ReadOnly, true);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
            return {};
        path = dialog.selectedFiles().first();
    }
    if (!path.isEmpty() && request.save && QFileInfo(path).suffix().isEmpty())
        path += u'.' + request.suffix;
    return path;
}

} // namespace adminui
