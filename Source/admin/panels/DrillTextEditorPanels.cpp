/*
 * Lets the user write, open and save drill texts in an editor panel, with two smaller dialogs that
 * save a text into a set or remove one from it. The editor holds one text along with its line
 * ends, its set and text names, and a changed flag. New, Open and Done first go through the same
 * question about unsaved changes and stop when it returns 3. Saving, whether from a button or from
 * that question, ends in one method that encodes the text, writes it, and only then updates the
 * names and clears the flag.
 */
#include "admin/panels/DrillTextEditorPanels.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "admin/panels/ReadabilityStatisticsPanel.h"
#include "admin/panels/SetNamePanels.h"
#include "foundation/base/FileRef.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillFilesList.h"
#include "foundation/stores/DrillTextSets.h"
#include "platform/MacRoman.h"
#include "reader/panels/LoadDrillTextPanel.h"

using adminui::displayText;
using adminui::refuse;

// ---------------------------------------------------------------- SaveDrillTextPanel

SaveDrillTextPanel::SaveDrillTextPanel(QWidget* parent)
    : SetItemSavePanel(parent, displayText("SaveDrillTextTitle"), displayText("DrillTextSetLabel"),
                       displayText("DrillTextNameLabel"))
{
}

std::unique_ptr<LeafCat> SaveDrillTextPanel::makeSets() const { return std::make_unique<DrillTextSets>(); }

// Builds a new list on each call, which the caller owns, so the result reflects the set named in
// this call and not an earlier choice.
std::unique_ptr<LeafCat> SaveDrillTextPanel::makeItems(const std::string& setName) const
{
    return std::make_unique<DrillFilesList>(setName);
}

QString SaveDrillTextPanel::createNewSet() { return LeafPanels::instance().createNewDrillTextSet(this); }

// ---------------------------------------------------------------- RemoveDrillTextPanel

RemoveDrillTextPanel::RemoveDrillTextPanel(QWidget* parent)
    : SetItemRemovePanel(parent, displayText("RemoveDrillTextTitle"), displayText("DrillTextSetLabel"))
{
}

std::unique_ptr<LeafCat> RemoveDrillTextPanel::makeSets() const { return std::make_unique<DrillTextSets>(); }

std::unique_ptr<LeafCat> RemoveDrillTextPanel::makeItems(const std::string& setName) const
{
    return std::make_unique<DrillFilesList>(setName);
}

// The file comes from the row alone, so row must be an index into the very list passed as items; a
// list rebuilt in between could point at another file.
void RemoveDrillTextPanel::removeItem(const std::string&, int row, const LeafCat& items)
{
    ObjUtils::removeFileWithPath(items.getFSRefAtIndex(row).path);
}

// ---------------------------------------------------------------- CreateEditDrillTextPanel

CreateEditDrillTextPanel::CreateEditDrillTextPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("DrillTextEditorTitle"));
    mTitleText = new QLabel(this);
    mTextView = new EditorTextView(this);
    mTextView->setMinimumSize(560, 400);

    QPushButton* newButton = adminui::button(this, "NewButton");
    QPushButton* open = adminui::button(this, "OpenButton");
    QPushButton* save = adminui::button(this, "SaveButton");
    QPushButton* saveAs = adminui::button(this, "SaveAsButton");
    QPushButton* readability = adminui::button(this, "ReadabilityButton");
    QPushButton* done = adminui::button(this, "DoneButton");
    auto* buttons = new QHBoxLayout;
    // With auto-default off, pressing Enter in the dialog does not trigger one of these buttons.
    // Done gets the same treatment below.
    for (QPushButton* b : {newButton, open, save, saveAs, readability}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    done->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTitleText);
    layout->addWidget(mTextView, 1);
    layout->addLayout(buttons);

    // Marks the text as changed on each edit. Code that replaces the text itself has to clear the
    // flag afterwards.
    connect(mTextView, &EditorTextView::edited, this, [this] { m_bTextChanged = true; });
    connect(newButton, &QPushButton::clicked, this, &CreateEditDrillTextPanel::NewButton);
    connect(open, &QPushButton::clicked, this, &CreateEditDrillTextPanel::OpenButton);
    connect(save, &QPushButton::clicked, this, &CreateEditDrillTextPanel::SaveButton);
    connect(saveAs, &QPushButton::clicked, this, &CreateEditDrillTextPanel::SaveAsButton);
    connect(readability, &QPushButton::clicked, this, &CreateEditDrillTextPanel::ReadabilityButton);
    connect(done, &QPushButton::clicked, this, &CreateEditDrillTextPanel::DoneButton);
    resize(720, 560);
    // Must come after the title label and text view are created, because it writes to both.
    initialize();
}

CreateEditDrillTextPanel::~CreateEditDrillTextPanel() = default;

// Created on first use and then reused, with this panel as its parent, so Qt deletes it together
// with the editor. The two getters below work the same way.
LoadDrillTextPanel& CreateEditDrillTextPanel::loadDrillTextPanel()
{
    if (!mLoadDrillTextPanel)
        mLoadDrillTextPanel = new LoadDrillTextPanel(this);
    return *mLoadDrillTextPanel;
}

SaveDrillTextPanel& CreateEditDrillTextPanel::saveDrillTextPanel()
{
    if (!mSaveDrillTextPanel)
        mSaveDrillTextPanel = new SaveDrillTextPanel(this);
    return *mSaveDrillTextPanel;
}

ReadabilityStatisticsPanel& CreateEditDrillTextPanel::readabilityStatisticsPanel()
{
    if (!mReadabilityStatisticsPanel)
        mReadabilityStatisticsPanel = new ReadabilityStatisticsPanel(this);
    return *mReadabilityStatisticsPanel;
}

void CreateEditDrillTextPanel::initialize()
{
    m_lineEnds = EditorText::LineEnds::LF;
    initializeBufWithSetNameAndDrillTextName(QString(), QString(), QString());
    // Cleared last, so that an edited signal raised while the text is being replaced cannot leave
    // an empty new text marked as changed.
    m_bTextChanged = false;
}

void CreateEditDrillTextPanel::initializeBufWithSetNameAndDrillTextName(const QString& text, const QString& setName,
                                                                         const QString& textName)
{
    setSetNameAndDrillTextName(setName, textName);
    mTextView->setText(text);
}

// Keeps both names or neither: a set "A" with an empty text name clears both members and shows
// "Not Specified". The save methods rely on this to tell whether the text already has a place.
void CreateEditDrillTextPanel::setSetNameAndDrillTextName(const QString& setName, const QString& textName)
{
    if (!setName.isEmpty() && !textName.isEmpty()) {
        m_SetName = setName;
        m_DrillTextName = textName;
        mTitleText->setText(adminui::format(QStringLiteral("Drill Text Set: %@, Drill Text: %@"), {setName, textName}));
    } else {
        m_SetName.clear();
        m_DrillTextName.clear();
        mTitleText->setText(QStringLiteral("Drill Text Set: Not Specified, Drill Text: Not Specified"));
    }
}

// Returns 3 when the caller must stop and leave the text as it is. An answer of 1 means save, and
// becomes 3 if the save is refused, cancelled or fails; other answers are passed back unchanged,
// and unless they are 3 the caller goes on without saving.
int CreateEditDrillTextPanel::checkToSaveBuffer()
{
    const int answer = adminui::askSaveChanges();
    if (answer != 1)
        return answer;
    if (ObjUtils::readOnlyName(m_SetName)) {
        refuse(QStringLiteral("ReadOnlySet"));
        return 3;
    }
    if (mTextView->isEmpty()) {
        refuse(QStringLiteral("NoText"));
        return 3;
    }
    // A text that has its names is written straight back; one without them goes through the save
    // dialog, starting with empty names.
    const bool saved = !m_SetName.isEmpty() && !m_DrillTextName.isEmpty()
                           ? saveBufferWithNameAndSet(m_DrillTextName, m_SetName)
                           : saveAsked(QString(), QString());
    return saved ? 1 : 3;
}

bool CreateEditDrillTextPanel::saveAsked(const QString& setName, const QString& textName)
{
    SaveDrillTextPanel& dialog = saveDrillTextPanel();
    dialog.initializeSetNameAndTextFileName(setName, textName);
    dialog.exec();
    dialog.hide();
    // A cancelled dialog has result 0, so nothing is written and false is returned, just as for a
    // failed write.
    return dialog.result() && saveBufferWithNameAndSet(dialog.drillTextFileName(), dialog.drillSetName());
}

void CreateEditDrillTextPanel::DoneButton()
{
    if (m_bTextChanged && checkToSaveBuffer() == 3)
        return;
    m_bCanceled = false;
    accept();
}

void CreateEditDrillTextPanel::NewButton()
{
    if (m_bTextChanged && checkToSaveBuffer() == 3)
        return;
    initialize();
}

void CreateEditDrillTextPanel::OpenButton()
{
    if (m_bTextChanged && checkToSaveBuffer() == 3)
        return;
    LoadDrillTextPanel& load = loadDrillTextPanel();
    load.initializeWithSetPrefAndTextPref("LastDrillSetInEditor", "LastDrillTextInEditor");
    load.exec();
    load.hide();
    // Cancelling here keeps the current text, and the changed flag stays set if the user chose to
    // go on without saving.
    if (!load.result())
        return;
    // Resets the line ends to LF, so it has to run before they are detected from the file. If the
    // file cannot be read, the editor stays empty and unnamed.
    initialize();
    const QString path = load.drillTextFileName();
    const FileRef file(path.toStdString());
    // Read whole as stored (Mac Roman), as the drills read it.
    int32_t size = 0;
    char* text = file.isValid() ? LeafFile::readBufferFromFileWithSize(file, size) : nullptr;
    if (text) {
        const std::string_view bytes(text, size_t(size));
        m_lineEnds = EditorText::lineEndsOf(bytes);
        initializeBufWithSetNameAndDrillTextName(EditorText::shown(bytes), load.drillSetName(),
                                                 adminui::fileStem(path));
        // The buffer is released only after the line ends and the shown text have been taken from
        // it, since bytes merely points into it.
        std::free(text);
    }
    m_bTextChanged = false;
}

void CreateEditDrillTextPanel::SaveButton()
{
    if (mTextView->isEmpty())
        return refuse(QStringLiteral("NoText"));
    if (ObjUtils::readOnlyName(m_SetName))
        return refuse(QStringLiteral("ReadOnlySet"));
    // A text without names falls through to Save As, which asks for them.
    if (!m_SetName.isEmpty() && !m_DrillTextName.isEmpty()) {
        saveBufferWithNameAndSet(m_DrillTextName, m_SetName);
        return;
    }
    SaveAsButton();
}

void CreateEditDrillTextPanel::SaveAsButton()
{
    if (mTextView->isEmpty())
        return refuse(QStringLiteral("NoText"));
    saveAsked(m_SetName, m_DrillTextName);
}

// Returns true once the file is written, even if some characters had to be replaced. On failure
// the names and the changed flag stay as they were, so a failed Save As does not redirect later
// saves.
bool CreateEditDrillTextPanel::saveBufferWithNameAndSet(const QString& textName, const QString& setName)
{
    bool lossless = true;
    const std::string text = EditorText::stored(mTextView->text(), m_lineEnds, &lossless);
    std::string name;
    std::string set;
    const bool named = platform::MacRoman::fromQStringStrict(textName, name) &&
                       platform::MacRoman::fromQStringStrict(setName, set);
    // A name that does not convert strictly to Mac Roman leaves the path empty, which the next
    // test treats as a failed save, so no file is written under an altered name.
    const std::string path = named ? DrillFiles::setFolderPath(set) : std::string();
    if (path.empty() || !DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize(set, name, text.data(),
                                                                                   int32_t(text.size()))) {
        adminui::tellNotSaved();
        return false;
    }
    setSetNameAndDrillTextName(setName, textName);
    m_bTextChanged = false;
    // Replaced characters are reported only after the write succeeded; the editor still shows the
    // text as typed, while the file holds the replacements.
    if (!lossless)
        adminui::tellCharactersReplaced();
    return true;
}

void CreateEditDrillTextPanel::ReadabilityButton() { adminui::showReadability(readabilityStatisticsPanel(), *mTextView); }

void CreateEditDrillTextPanel::closeEvent(QCloseEvent* event)
{
    // The window's own close is refused and handled as Done, so closing it also asks about unsaved
    // changes and the panel stays open if that returns 3.
    event->ignore();
    DoneButton();
}
