/*
 * Gives the content editors a text view that marks misspellings, and two dialog bases for saving
 * and for removing an item of a content set. Each dialog keeps two lists, the sets and the chosen
 * set's items, and fills its pop-up and table from them in list order, so a row in a widget is
 * also an index into the list. Subclasses supply the lists through virtual calls, so a dialog must
 * be initialized after construction and before use. After a set is made or an item removed, the
 * affected lists are read again rather than patched.
 */
#include "admin/panels/EditorWidgets.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QVBoxLayout>

#include "admin/content/EditorText.h"
#include "admin/content/SpellChecker.h"
#include "admin/panels/ReadabilityStatisticsPanel.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/ObjUtils.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

// Misspelled words underlined in red, block by block as the view shows them.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    explicit SpellHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(Qt::red);
    }
    // Also read by the context menu. Change it through setSpelling, which redraws; a bare
    // assignment leaves the old underlines standing.
    bool on = true;

protected:
    void highlightBlock(const QString& text) override
    {
        // The highlighter drops a block's formats before this call, so returning early is what
        // removes the underlines.
        if (!on)
            return;
        for (const auto& [start, length] : SpellChecker::instance().misspelled(text))
            setFormat(start, length, m_format);
    }

private:
    QTextCharFormat m_format;
};

} // namespace

// ---------------------------------------------------------------- EditorTextView

EditorTextView::EditorTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 12));
    setTabChangesFocus(false);
    m_spelling = new SpellHighlighter(document());
    // setPlainText raises this signal too, before it returns, so m_loading tells a loaded text
    // from a typed change. A signal with nothing removed and nothing added is no edit.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!m_loading && (removed || added))
            emit edited();
    });
}

void EditorTextView::setText(const QString& text)
{
    m_loading = true;
    setFont(ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 12));
    setPlainText(text);
    m_loading = false;
}

QString EditorTextView::text() const
{
    // Raw text holds Qt's own separators: U+2029 between blocks, U+2028 for a soft line break, and
    // two frame marks. Each is replaced one for one by a line feed, so the length stays the same.
    QString text = document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xfdd0 ||
            c.unicode() == 0xfdd1)
            c = u'\n';
    return text;
}

void EditorTextView::setSpelling(bool on)
{
    // The cast holds because the constructor stores a SpellHighlighter here and nothing replaces
    // it.
    auto* h = static_cast<SpellHighlighter*>(m_spelling);
    if (h->on == on)
        return;
    // The flag must change first, as rehighlight runs highlightBlock again over the document.
    h->on = on;
    h->rehighlight();
}

void EditorTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // createStandardContextMenu hands the menu to its caller. The unique_ptr frees it, with the
    // actions parented to it, once exec has returned.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    QTextCursor word = cursorForPosition(event->pos());
    word.select(QTextCursor::WordUnderCursor);
    const QString text = word.selectedText();
    SpellChecker& spelling = SpellChecker::instance();
    if (static_cast<SpellHighlighter*>(m_spelling)->on && !text.isEmpty() && !isReadOnly() &&
        !spelling.spell(text)) {
        // New entries go in before the first standard action. As each is put before the same one,
        // suggestions x and y end up as x, y, then the standard actions. In an empty menu the null
        // makes insertAction append.
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
        const QStringList suggestions = spelling.suggest(text);
        for (const QString& s : suggestions) {
            QAction* a = new QAction(s, menu.get());
            // The lambda keeps its own copy of the cursor with the word still selected, so
            // insertText replaces the word; mutable lets it change that copy. m_loading is false
            // here, so the replacement is reported through edited, like typing.
            connect(a, &QAction::triggered, this, [this, word, s]() mutable {
                word.insertText(s);
                setTextCursor(word);
            });
            menu->insertAction(first, a);
        }
        if (suggestions.isEmpty()) {
            QAction* none = new QAction(platform::StringTables::text("Display", "NoSpellingSuggestions"), menu.get());
            none->setEnabled(false);
            menu->insertAction(first, none);
        }
        menu->insertSeparator(first);
    }
    menu->exec(event->globalPos());
}

// ---------------------------------------------------------------- SetItemSavePanel

SetItemSavePanel::~SetItemSavePanel() = default;

// Builds the widgets and connections but fills nothing: makeSets and makeItems are pure virtual
// and cannot be called from a base constructor. initializeSetNameAndTextFileName does the filling.
SetItemSavePanel::SetItemSavePanel(QWidget* parent, const QString& title, const QString& setLabel,
                                   const QString& nameLabel)
    : AdminPanel(parent)
{
    setWindowTitle(title);
    mSetMenu = new QComboBox(this);
    mItemList = new adminui::NameTable(this);
    mItemList->setMinimumSize(320, 220);
    mItemEdit = new QLineEdit(this);
    QPushButton* create = adminui::button(this, "CreateNewSetButton");
    // Without this, Return in the name field could press this button instead of OK.
    create->setAutoDefault(false);
    QPushButton* ok;
    QPushButton* cancel;
    auto* setRow = new QHBoxLayout;
    auto* setText = new QLabel(setLabel, this);
    setText->setBuddy(mSetMenu);
    setRow->addWidget(setText);
    setRow->addWidget(mSetMenu, 1);
    setRow->addWidget(create);
    auto* nameText = new QLabel(nameLabel, this);
    nameText->setBuddy(mItemEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(setRow);
    layout->addWidget(mItemList, 1);
    layout->addWidget(nameText);
    layout->addWidget(mItemEdit);
    layout->addLayout(okCancelButtons(this, &ok, &cancel));
    // activated comes from the user's choice alone. setCurrentIndex in loadBySetNameAndFileName
    // does not raise it, so loading cannot call itself.
    connect(mSetMenu, &QComboBox::activated, this, &SetItemSavePanel::SetMenu);
    connect(mItemList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { mItemEdit->setText(item->text()); });
    connect(create, &QPushButton::clicked, this, &SetItemSavePanel::CreateNewSetButton);
    connect(ok, &QPushButton::clicked, this, &SetItemSavePanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &SetItemSavePanel::CancelButton);
}

// Clears the result of an earlier run. m_sets must be read before loadBySetNameAndFileName looks a
// name up in it. The name is left selected so that typing replaces it.
void SetItemSavePanel::initializeSetNameAndTextFileName(const QString& setName, const QString& itemName)
{
    m_bResult = false;
    m_sets = makeSets();
    mSetMenu->clear();
    for (int i = 0; i < m_sets->count(); ++i)
        mSetMenu->addItem(m_sets->getStringAtIndex(i));
    loadBySetNameAndFileName(setName, itemName);
    if (m_items && m_items->count() > 0)
        mItemEdit->setText(itemName.isEmpty() ? m_items->getStringAtIndex(0) : itemName);
    mItemEdit->setFocus();
    mItemEdit->selectAll();
}

void SetItemSavePanel::loadBySetNameAndFileName(const QString& setName, const QString& itemName)
{
    // A negative index becomes 0, the first set. With no sets at all, 0 < 0 fails below and the
    // pop-up is set to -1, no choice.
    int set = setName.isEmpty() ? -1 : m_sets->indexOfEqualString(setName);
    if (set < 0)
        set = 0;
    mSetMenu->setCurrentIndex(set < m_sets->count() ? set : -1);
    m_items = makeItems(m_sets->macRomanAtIndex(set));
    QStringList names;
    for (int i = 0; i < m_items->count(); ++i)
        names << m_items->getStringAtIndex(i);
    mItemList->setNames(names);
    const int row = itemName.isEmpty() ? -1 : m_items->indexOfEqualString(itemName);
    mItemList->selectRow(row < 0 ? 0 : row);
}

// Leaves mItemEdit alone, so a name already typed survives a change of set.
void SetItemSavePanel::SetMenu() { loadBySetNameAndFileName(mSetMenu->currentText(), QString()); }

void SetItemSavePanel::OKButton()
{
    if (ObjUtils::readOnlyName(itemSetName()))
        return adminui::refuse(QStringLiteral("ReadOnlySet"));
    if (itemSetName().isEmpty())
        return adminui::refuse(QStringLiteral("NoSetToSaveIn"));
    // The refusal is the key of a message; one without characters means the name may be used.
    const char* refusal = EditorText::itemNameRefusal(itemFileName());
    if (*refusal) {
        adminui::refuse(QString::fromLatin1(refusal));
        mItemEdit->setFocus();
        return;
    }
    // Both flags are set before accept closes the dialog, so they already stand when the caller
    // looks at them.
    m_bResult = true;
    m_bCanceled = false;
    accept();
}

void SetItemSavePanel::CancelButton()
{
    m_bResult = false;
    reject();
}

// Rereads the sets whether or not one was made. An empty name then selects the first set, not the
// one shown before.
void SetItemSavePanel::CreateNewSetButton()
{
    const QString created = createNewSet();
    m_sets = makeSets();
    mSetMenu->clear();
    for (int i = 0; i < m_sets->count(); ++i)
        mSetMenu->addItem(m_sets->getStringAtIndex(i));
    loadBySetNameAndFileName(created, QString());
}

QString SetItemSavePanel::itemFileName() const { return mItemEdit->text(); }

QString SetItemSavePanel::itemSetName() const { return mSetMenu->currentText(); }

// ---------------------------------------------------------------- SetItemRemovePanel

SetItemRemovePanel::~SetItemRemovePanel() = default;

SetItemRemovePanel::SetItemRemovePanel(QWidget* parent, const QString& title, const QString& setLabel)
    : AdminPanel(parent)
{
    setWindowTitle(title);
    mSetMenu = new QComboBox(this);
    mItemList = new adminui::NameTable(this);
    mItemList->setMinimumSize(340, 260);
    mRemoveButton = adminui::button(this, "RemoveButton");
    QPushButton* done = adminui::button(this, "DoneButton");
    // Return closes the panel rather than removing the selected item.
    done->setDefault(true);
    auto* setRow = new QHBoxLayout;
    auto* setText = new QLabel(setLabel, this);
    setText->setBuddy(mSetMenu);
    setRow->addWidget(setText);
    setRow->addWidget(mSetMenu, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(setRow);
    layout->addWidget(mItemList, 1);
    layout->addLayout(adminui::buttonRow({mRemoveButton, done}));
    connect(mSetMenu, &QComboBox::activated, this, &SetItemRemovePanel::SetMenu);
    connect(mRemoveButton, &QPushButton::clicked, this, &SetItemRemovePanel::RemoveButton);
    connect(done, &QPushButton::clicked, this, &SetItemRemovePanel::DoneButton);
}

void SetItemRemovePanel::initialize()
{
    m_sets = makeSets();
    mSetMenu->clear();
    for (int i = 0; i < m_sets->count(); ++i)
        mSetMenu->addItem(m_sets->getStringAtIndex(i));
    loadByIndex(0);
}

// Needs m_sets, so initialize comes first. Each load selects the first row again.
void SetItemRemovePanel::loadByIndex(int index)
{
    mSetMenu->setCurrentIndex(index < m_sets->count() ? index : -1);
    m_items = makeItems(m_sets->macRomanAtIndex(index));
    QStringList names;
    for (int i = 0; i < m_items->count(); ++i)
        names << m_items->getStringAtIndex(i);
    mItemList->setNames(names);
    mItemList->selectRow(0);
    mRemoveButton->setEnabled(m_items->count() >= 1);
}

void SetItemRemovePanel::SetMenu() { loadByIndex(mSetMenu->currentIndex()); }

void SetItemRemovePanel::RemoveButton()
{
    const int row = mItemList->selectedRow();
    const int set = mSetMenu->currentIndex();
    if (row < 0 || set < 0)
        return;
    // Refused before the question, so nobody confirms a removal that will not happen.
    if (ObjUtils::readOnlyName(m_sets->getStringAtIndex(set)))
        return adminui::refuse(QStringLiteral("ReadOnlySet"));
    if (!adminui::askYesNo("Error", "RemoveCompTest", {m_items->getStringAtIndex(row)}))
        return;
    removeItem(m_sets->macRomanAtIndex(set), row, *m_items);
    // m_items is out of date after the removal: with row 1 of three gone, the former row 2 is row
    // 1. Reading it again keeps list, table and button in step.
    loadByIndex(set);
}

// ---------------------------------------------------------------- shared

namespace adminui {

int askSaveChanges() { return LeafAlert::questionAndType(displayText("SaveChanges"), 2); }

void tellNotSaved() { refuse(QStringLiteral("ChangesNotSaved"), 0); }

void tellCharactersReplaced() { refuse(QStringLiteral("CharactersNotStored"), 0); }

void showReadability(ReadabilityStatisticsPanel& panel, const EditorTextView& view)
{
    if (view.isEmpty())
        return refuse(QStringLiteral("NoText"));
    // The panel gets a pointer into this string, which therefore has to live until exec returns.
    const std::string text = platform::MacRoman::fromQString(view.toPlainText());
    panel.initializeSize(text.c_str(), int32_t(text.size()));
    panel.exec();
    panel.hide();
}

// Cuts at the last dot only: /a/Unit 1.2.txt gives Unit 1.2, where baseName would give Unit 1.
QString fileStem(const QString& path) { return QFileInfo(path).completeBaseName(); }

} // namespace adminui
