/*
 * Edits the text files of one game in a window with two modal helpers, one to pick a text to open
 * and one to ask for a name to save under. New, Open and Done first pass through settleChanges,
 * which may call saveTheGame; that checks the text, gets a name if needed and hands the write to
 * saveBuffer. The editor fills a helper, runs it, then reads its result and name. The current name
 * and the changed flag tie the steps together, and the game number, 1 until it is set, picks both
 * the files and the check.
 */
#include "admin/panels/GameTextEditorPanels.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cstdlib>

#include "admin/content/EditorText.h"
#include "admin/content/GameTextChecks.h"
#include "foundation/base/FileRef.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "games/core/GameTextStore.h"
#include "platform/MacRoman.h"

using adminui::displayText;
using adminui::refuse;

namespace {

// A new GameTextFileList is built on each call, so no names are carried over from one opening of a
// dialog to the next.
QStringList gameTexts(int game)
{
    GameTextFileList list(game);
    QStringList names;
    for (int i = 0; i < list.getListCount(); ++i)
        names << list.fileNameAtIndex(i);
    return names;
}

} // namespace

// ---------------------------------------------------------------- OpenGameTextPanel

OpenGameTextPanel::OpenGameTextPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("OpenGameTextTitle"));
    mGameTextList = new adminui::NameTable(this);
    mGameTextList->setMinimumSize(320, 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(displayText("GameTextsLabel"), this));
    layout->addWidget(mGameTextList, 1);
    layout->addLayout(okCancelRow(this));
    // The signal's index is dropped: the double click has already selected its row, and the name
    // is read from the selection.
    connect(mGameTextList, &QListWidget::doubleClicked, this, &OpenGameTextPanel::OKButton);
}

void OpenGameTextPanel::initializeWithGameNumber(int game)
{
    // The panel is reused, so the result of the last run has to be cleared before the next one, or
    // an old OK could be read as a new one.
    m_bResult = false;
    mGameTextList->setNames(gameTexts(game));
    mGameTextList->selectRow(0);
}

// OK counts even when no row is selected; the editor's OpenButton catches that case by testing the
// name for empty.
void OpenGameTextPanel::OKButton()
{
    m_bResult = true;
    m_bCanceled = false;
    accept();
}

void OpenGameTextPanel::CancelButton()
{
    m_bResult = false;
    reject();
}

// ---------------------------------------------------------------- SaveGameTextPanel

SaveGameTextPanel::SaveGameTextPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("SaveGameTextTitle"));
    mGameTextList = new adminui::NameTable(this);
    mGameTextList->setMinimumSize(320, 220);
    mGameTextEdit = new QLineEdit(this);
    auto* nameText = new QLabel(displayText("GameTextNameLabel"), this);
    nameText->setBuddy(mGameTextEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(displayText("GameTextsLabel"), this));
    layout->addWidget(mGameTextList, 1);
    layout->addWidget(nameText);
    layout->addWidget(mGameTextEdit);
    layout->addLayout(okCancelRow(this));
    // Only a row the user picks fills the name: a new text is never given
    // another text's name unasked.
    connect(mGameTextList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { mGameTextEdit->setText(item->text()); });
}

void SaveGameTextPanel::initializeWithGameNumberAndTextFileName(int game, const QString& name)
{
    m_bResult = false;
    mGameTextEdit->setText(name);
    const QStringList names = gameTexts(game);
    mGameTextList->setNames(names);
    // The row is only a highlight, since the field holds the name that is saved. With names A, B,
    // C and the name C this gives row 2; an unnamed text or a name not in the list gives -1 and
    // falls back to row 0. Selecting by code sends no itemClicked, so the field keeps its text.
    const qsizetype row = name.isEmpty() ? -1 : names.indexOf(name);
    mGameTextList->selectRow(row < 0 ? 0 : int(row));
    mGameTextEdit->setFocus();
    // With the whole name selected, typing replaces it at once.
    mGameTextEdit->selectAll();
}

// Both tests come before the result is set, so a refused name leaves the panel open with a result
// of false and the user can try another.
void SaveGameTextPanel::OKButton()
{
    const QString name = gameTextFileName();
    if (ObjUtils::readOnlyName(name))
        return refuse(QStringLiteral("ReadOnlySet"));
    // The refusal is the key of a message; an empty string, not null, means that the name is
    // accepted.
    const char* refusal = EditorText::itemNameRefusal(name);
    if (*refusal) {
        refuse(QString::fromLatin1(refusal));
        mGameTextEdit->setFocus();
        return;
    }
    m_bResult = true;
    m_bCanceled = false;
    accept();
}

void SaveGameTextPanel::CancelButton()
{
    m_bResult = false;
    reject();
}

QString SaveGameTextPanel::gameTextFileName() const { return mGameTextEdit->text(); }

// ---------------------------------------------------------------- EditGameTextPanel

EditGameTextPanel::EditGameTextPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("GameTextEditorTitle"));
    mGameTypeText = new QLabel(this);
    QFont heading = mGameTypeText->font();
    heading.setBold(true);
    mGameTypeText->setFont(heading);
    mTitleText = new QLabel(this);
    mGameDescriptionText = new QLabel(this);
    mGameDescriptionText->setWordWrap(true);
    mTextView = new EditorTextView(this);
    // Without wrapping, one row on the screen is one line of the text, which is the unit the
    // game's format is built on.
    mTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    mTextView->setMinimumSize(600, 360);

    QPushButton* newButton = adminui::button(this, "NewButton");
    QPushButton* open = adminui::button(this, "OpenButton");
    QPushButton* save = adminui::button(this, "SaveButton");
    QPushButton* saveAs = adminui::button(this, "SaveAsButton");
    QPushButton* done = adminui::button(this, "DoneButton");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {newButton, open, save, saveAs}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return could then
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    done->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mGameTypeText);
    layout->addWidget(mGameDescriptionText);
    layout->addWidget(mTitleText);
    layout->addWidget(mTextView, 1);
    layout->addLayout(buttons);

    connect(mTextView, &EditorTextView::edited, this, [this] { m_bTextChanged = true; });
    connect(newButton, &QPushButton::clicked, this, &EditGameTextPanel::NewButton);
    connect(open, &QPushButton::clicked, this, &EditGameTextPanel::OpenButton);
    connect(save, &QPushButton::clicked, this, &EditGameTextPanel::SaveButton);
    connect(saveAs, &QPushButton::clicked, this, &EditGameTextPanel::SaveAsButton);
    connect(done, &QPushButton::clicked, this, &EditGameTextPanel::DoneButton);
    resize(760, 560);
    // Runs last because it writes to the title label and the text view, which must exist by then.
    initialize();
}

EditGameTextPanel::~EditGameTextPanel() = default;

OpenGameTextPanel& EditGameTextPanel::openGameTextPanel()
{
    // Made on first use and kept as a child of the editor, which deletes it. The QPointer turns
    // null if the panel is destroyed earlier, and the next call then makes a new one.
    if (!mOpenGameTextPanel)
        mOpenGameTextPanel = new OpenGameTextPanel(this);
    return *mOpenGameTextPanel;
}

SaveGameTextPanel& EditGameTextPanel::saveGameTextPanel()
{
    if (!mSaveGameTextPanel)
        mSaveGameTextPanel = new SaveGameTextPanel(this);
    return *mSaveGameTextPanel;
}

void EditGameTextPanel::setGameNameFromNumberAndGameDescription(int game, const QString& description)
{
    m_GameNumber = game;
    mGameTypeText->setText(adminui::format(
        QStringLiteral("Create and Edit %@ Game Text"),
        {platform::MacRoman::toQString(GameTextFileUtils::getGameNameByNumber(game))}));
    mGameDescriptionText->setText(description);
}

void EditGameTextPanel::initialize()
{
    initializeBufWithGameTextName(QString(), QString());
    // Cleared after the view is filled, so that setting the text cannot leave the flag raised.
    m_bTextChanged = false;
}

// Leaves m_bTextChanged alone; callers that load a text clear the flag themselves afterwards.
void EditGameTextPanel::initializeBufWithGameTextName(const QString& text, const QString& name)
{
    setGameName(name);
    mTextView->setText(text);
}

void EditGameTextPanel::setGameName(const QString& name)
{
    // An empty name marks a text that has not been named yet, and makes the next save ask for one.
    m_GameTextName = name;
    mTitleText->setText(name.isEmpty() ? QStringLiteral("Game Text: Not Specified")
                                       : adminui::format(QStringLiteral("Game Text: %@"), {name}));
}

bool EditGameTextPanel::settleChanges()
{
    if (!m_bTextChanged)
        return true;
    // Answer 1 saves, 2 goes on without saving, and anything else stops the command. On 2 the text
    // and its changed flag stay as they are; the caller replaces the text or closes the panel.
    switch (adminui::askSaveChanges()) {
    case 1:
        // Tested here so that the user is told the reason. saveBuffer turns such a name down too,
        // but that ends in the general message that nothing was saved.
        if (ObjUtils::readOnlyName(m_GameTextName)) {
            refuse(QStringLiteral("ReadOnlySet"));
            return false;
        }
        return saveTheGame(false);
    case 2:
        return true;
    default:
        return false;
    }
}

void EditGameTextPanel::DoneButton()
{
    if (!settleChanges())
        return;
    m_bCanceled = false;
    // Has to be accept: reject is overridden to call DoneButton and would come straight back here.
    accept();
}

void EditGameTextPanel::NewButton()
{
    if (!settleChanges())
        return;
    initialize();
}

void EditGameTextPanel::OpenButton()
{
    if (!settleChanges())
        return;
    OpenGameTextPanel& dialog = openGameTextPanel();
    dialog.initializeWithGameNumber(m_GameNumber);
    dialog.exec();
    dialog.hide();
    const QString name = dialog.gameTextFileName();
    // Cancelling at this point keeps the old text in the view, still marked as changed if the user
    // chose to go on without saving.
    if (!dialog.result() || name.isEmpty())
        return;
    // The editor is emptied before the file is read. If the name cannot be converted or the file
    // cannot be found or read, an empty unnamed text is left, not the old text under the new name.
    initialize();
    std::string macName;
    FileRef file;
    if (platform::MacRoman::fromQStringStrict(name, macName) &&
        GameTextFileUtils::getFileRefFromGameNameAndGameNumber(&file, macName, m_GameNumber) == 0) {
        int32_t size = 0;
        // The buffer belongs to this function and is released with free. Its length comes from
        // size, so the bytes need no terminator.
        if (char* bytes = LeafFile::readBufferFromFileWithSize(file, size)) {
            initializeBufWithGameTextName(GameTextChecks::shownText(std::string_view(bytes, size_t(size))), name);
            std::free(bytes);
        }
    }
    m_bTextChanged = false;
}

void EditGameTextPanel::SaveButton()
{
    if (ObjUtils::readOnlyName(m_GameTextName))
        return refuse(QStringLiteral("ReadOnlySet"));
    saveTheGame(false);
}

// Needs no read-only test of the current name, because the save panel tests the one the user
// enters. A built-in text can so be saved as a copy under another name.
void EditGameTextPanel::SaveAsButton() { saveTheGame(true); }

// The order is check, name, write, and only then the new title and the cleared flag. Every return
// of false comes before those last two, so a failed or cancelled save changes neither the name nor
// the flag.
bool EditGameTextPanel::saveTheGame(bool saveAs)
{
    if (mTextView->isEmpty()) {
        refuse(QStringLiteral("NoText"));
        return false;
    }
    if (!validateGameData())
        return false;
    QString name = m_GameTextName;
    // An unnamed text takes the Save As path even for a plain Save. The panel opens with the
    // current name filled in.
    if (saveAs || !gameNameSet()) {
        SaveGameTextPanel& dialog = saveGameTextPanel();
        dialog.initializeWithGameNumberAndTextFileName(m_GameNumber, m_GameTextName);
        dialog.exec();
        dialog.hide();
        if (!dialog.result())
            return false;
        name = dialog.gameTextFileName();
    }
    // saveBuffer shows no message of its own, so each of its failures is reported here.
    if (!saveBuffer(name)) {
        adminui::tellNotSaved();
        return false;
    }
    setGameName(name);
    m_bTextChanged = false;
    return true;
}

bool EditGameTextPanel::saveBuffer(const QString& name)
{
    std::string macName;
    if (!platform::MacRoman::fromQStringStrict(name, macName) || ObjUtils::readOnlyName(macName))
        return false;
    const std::string bytes = GameTextChecks::savedBytes(mTextView->text());
    FileRef file;
    // The lookup gives 0 when it succeeds, while the create call gives true. An existing file is
    // reused and overwritten; one is created only when the lookup fails.
    if (GameTextFileUtils::getFileRefFromGameNameAndGameNumber(&file, macName, m_GameNumber) != 0 &&
        !GameTextFileUtils::createFileRefFromGameNameAndGameNumber(&file, macName, m_GameNumber))
        return false;
    return LeafFile::saveFileFromBufferBufferWithSize(file, bytes.data(), int32_t(bytes.size())) == 0;
}

bool EditGameTextPanel::validateGameData()
{
    if (mTextView->isEmpty()) {
        refuse(QStringLiteral("NoText"));
        return false;
    }
    const GameTextCheck check = GameTextChecks::check(m_GameNumber, mTextView->text());
    if (check.ok)
        return true;
    // A key selects a message from the error table and wins over the ready-made text, which is
    // used only when the key is empty.
    if (*check.key)
        LeafAlert::messageWithTypeAndSeverity(adminui::errorText(check.key), 0, check.severity);
    else if (!check.text.empty())
        LeafAlert::messageWithTypeAndSeverity(check.text, 0, check.severity);
    // A negative start means that the check has no place in the text to point at.
    if (check.selectionStart >= 0)
        highlightTextAtEndingAt(check.selectionStart, check.selectionEnd);
    return false;
}

void EditGameTextPanel::highlightTextAtEndingAt(int start, int end)
{
    QTextCursor cursor(mTextView->document());
    // Qt counts the closing paragraph mark as a character, so the last valid position is one less.
    // For "abc" the count is 4 and last is 3; a range of 1 to 10 is then cut to 1 to 3 and selects
    // "bc". An empty text gives last 0.
    const int last = mTextView->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(start, 0, last));
    // The first call moves anchor and cursor together; KeepAnchor then moves the cursor alone, and
    // the stretch between them is the selection.
    cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    mTextView->setTextCursor(cursor);
    mTextView->ensureCursorVisible();
    mTextView->setFocus();
}

void EditGameTextPanel::closeEvent(QCloseEvent* event)
{
    // The close is refused first and left to DoneButton, whose accept closes the panel. If the
    // user cancels or the save fails, the window so stays open.
    event->ignore();
    DoneButton();
}
