/*
 * Runs the dialogs for choosing or creating a drill set, naming a drill, showing an import report
 * and editing the drills and sessions of a set. The editor works on a DrillSessionFilesList held
 * in memory: updateSessionSettings copies the selected session into the controls, and
 * sessionChanged reads them back through controls() and DrillSessionRebuild into that list.
 * initializeName must run before anything else in the editor, because it creates the catalogs that
 * the other methods dereference. m_bUpdating is raised while code fills widgets, so that the
 * selection signals this causes are not taken for edits. OKButton has the list written to disk;
 * CancelButton closes without that call.
 */
#include "admin/panels/DrillEditorPanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/content/DrillSessionRebuild.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/sets/SetNameRules.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillFilesList.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionSets.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/MacRoman.h"

using adminui::displayText;

namespace {

// Preference key for the set last confirmed: SelectDrillSetPanel::OKButton writes it and
// initialize reads it to preselect a row.
constexpr const char* kLastDrillSet = "LastDrillInEditor";
// Option sets that switch the editor from target speeds to the speech pace. checkForVoice compares
// the whole name exactly, so the leading "# " and the letter case matter.
const char* const kVoiceSets[] = {"# Standard Voice Options", "# Fluency Voice Drill Options"};

// Keeps the catalog's order, which the callers rely on: a table row or menu index is later used
// directly as the catalog index.
QStringList namesOf(const LeafCat& catalog)
{
    QStringList names;
    for (int i = 0; i < catalog.count(); ++i)
        names << catalog.getStringAtIndex(i);
    return names;
}

// The row of a name in a table (exact), or 0.
int rowOf(const adminui::NameTable* table, const QString& name)
{
    for (int i = 0; i < table->count(); ++i)
        if (table->item(i)->text() == name)
            return i;
    // An absent name gives the same answer as a match in the first row, so a caller cannot tell
    // the two apart.
    return 0;
}

} // namespace

// ---------------------------------------------------------------- SelectDrillSetPanel

SelectDrillSetPanel::SelectDrillSetPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("SelectDrillSetTitle"));
    mDrillSetTableView = new adminui::NameTable(this);
    mDrillSetTableView->setMinimumSize(320, 260);
    QPushButton* create = adminui::button(this, "CreateNewSetButton");
    // In a dialog, Qt lets a focused auto-default button answer Return; without this, Return could
    // open the creation dialog instead of confirming the selected set.
    create->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(displayText("DrillSetsLabel"), this));
    layout->addWidget(mDrillSetTableView, 1);
    layout->addLayout(okCancelRow(this, create));
    connect(create, &QPushButton::clicked, this, &SelectDrillSetPanel::CreateNewSetButton);
    connect(mDrillSetTableView, &QListWidget::doubleClicked, this, &SelectDrillSetPanel::doubleAction);
}

// Defaulted here, where DrillSessionSets is a complete type, as a unique_ptr needs when it deletes
// its object.
SelectDrillSetPanel::~SelectDrillSetPanel() = default;

// Builds the catalog afresh, so a set created a moment ago appears. A negative select, as from a
// name that was not found, becomes row 0.
void SelectDrillSetPanel::listSets(int select)
{
    m_pDrillSessionSets = std::make_unique<DrillSessionSets>();
    mDrillSetTableView->setNames(namesOf(*m_pDrillSessionSets));
    mDrillSetTableView->selectRow(std::max(select, 0));
}

void SelectDrillSetPanel::initialize()
{
    m_bCancel = false;
    // The lookup in the last line runs before listSets builds its own catalog, so one must exist
    // by then; on the first call the pointer would still be null.
    m_pDrillSessionSets = std::make_unique<DrillSessionSets>();
    const QString last = CurrentPrefs::instance().stringValue(kLastDrillSet);
    // With no stored name, or one whose set is gone, the first row is selected.
    listSets(last.isEmpty() ? 0 : m_pDrillSessionSets->indexOfEqualString(last));
}

void SelectDrillSetPanel::OKButton()
{
    const QString name = getDrillSetName();
    if (name.isEmpty())
        return; // no set to edit
    // Remembered only on OK, so cancelling leaves the earlier preference in place.
    CurrentPrefs::instance().setStringValueForKey(name, kLastDrillSet);
    m_bCancel = false;
    m_bCanceled = false;
    accept();
}

void SelectDrillSetPanel::CancelButton()
{
    m_bCancel = true;
    ModalPanel::reject();
}

void SelectDrillSetPanel::CreateNewSetButton()
{
    if (!mCreateSetPanel)
        mCreateSetPanel = new CreateSetPanel(this);
    CreateSetPanel& dialog = *mCreateSetPanel;
    // Called once, before the loop, so a refused name is not reset to "Drill" between attempts.
    dialog.initializeName(QStringLiteral("Drill"));
    bool created = false;
    // Repeats until a set is created or the dialog is cancelled; each refusal shows its message
    // and opens the dialog again.
    while (!created && dialog.exec() == QDialog::Accepted && !dialog.canceled()) {
        const QString name = dialog.setName();
        std::string mac;
        // The tests run in order and the first that applies picks the message. validSetName fills
        // mac, and the && makes sure createDrillSessionSet is reached only with a name that
        // passed.
        if (m_pDrillSessionSets->isDuplicate(name))
            adminui::refuse(QStringLiteral("DrillSetExists"));
        else if (ObjUtils::readOnlyName(name))
            adminui::refuse(QStringLiteral("SetCreate"));
        else if (SetNameRules::validSetName(name, &mac) && DrillSessionFiles::createDrillSessionSet(mac))
            created = true;
        else
            adminui::refuse(QStringLiteral("SetNotCreated"), 2);
    }
    dialog.hide();
    // The list is read again only after a creation; a cancelled dialog leaves the table and its
    // selection alone.
    if (created)
        listSets(0);
}

// ---------------------------------------------------------------- NewDrillNamePanel

NewDrillNamePanel::NewDrillNamePanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("NewDrillNameTitle"));
    mSetNameEdit = new QLineEdit(this);
    auto* label = new QLabel(displayText("NewDrillNameLabel"), this);
    label->setBuddy(mSetNameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mSetNameEdit);
    layout->addLayout(okCancelRow(this));
    setMinimumWidth(360);
}

// Must be called before each exec. The list is kept as a plain pointer and not owned, so it has to
// stay alive while the dialog is open. m_bCanceled starts true, so a dialog closed in some way
// other than an accepted OK counts as cancelled.
void NewDrillNamePanel::initializeNameWithList(const QString& name, const DrillSessionFilesList* drills)
{
    m_drillList = drills;
    m_bCanceled = true;
    mSetNameEdit->setText(name);
    mSetNameEdit->selectAll();
    mSetNameEdit->setFocus();
}

void NewDrillNamePanel::OKButton()
{
    // The result is a message key, and an empty string means the name is accepted. Without a list
    // there is nothing to check against, and OK is refused with "BlankName".
    const char* refusal =
        m_drillList ? DrillSessionRebuild::drillNameRefusal(mSetNameEdit->text(), *m_drillList) : "BlankName";
    if (*refusal) {
        adminui::refuse(QString::fromLatin1(refusal));
        mSetNameEdit->setFocus();
        return;
    }
    m_bCanceled = false;
    accept();
}

// Empty after a cancel, so the typed text cannot be picked up by mistake.
QString NewDrillNamePanel::setName() const { return m_bCanceled ? QString() : mSetNameEdit->text(); }

// ---------------------------------------------------------------- DrillSetImportConflictPanel

DrillSetImportConflictPanel::DrillSetImportConflictPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("DrillImportConflictTitle"));
    auto* intro = new QLabel(displayText("DrillImportConflictText"), this);
    intro->setWordWrap(true);
    mTextView = new QPlainTextEdit(this);
    mTextView->setReadOnly(true);
    mTextView->setMinimumSize(460, 280);
    QPushButton* done = adminui::button(this, "ImportButton");
    QPushButton* cancel = new QPushButton(adminui::errorText("Cancel"), this);
    done->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(mTextView, 1);
    layout->addLayout(adminui::buttonRow({cancel, done}));
    connect(done, &QPushButton::clicked, this, &DrillSetImportConflictPanel::DoneButton);
    connect(cancel, &QPushButton::clicked, this, &DrillSetImportConflictPanel::CancelButton);
}

void DrillSetImportConflictPanel::initializeBuf(const std::string& report)
{
    m_bCanceled = false;
    mTextView->setFont(ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 16));
    // The report comes as Mac Roman bytes whose lines may end in CR; they become LF so that the
    // text view gets ordinary line breaks.
    QString text = platform::MacRoman::toQString(report);
    text.replace(u'\r', u'\n');
    mTextView->setPlainText(text);
}

void DrillSetImportConflictPanel::DoneButton()
{
    m_bCanceled = false;
    accept();
}

void DrillSetImportConflictPanel::CancelButton()
{
    m_bCanceled = true;
    QDialog::reject();
}

// ---------------------------------------------------------------- DrillEditorPanel

DrillEditorPanel::DrillEditorPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("DrillEditorTitle"));
    mDescriptionText = new QLabel(this);
    QFont heading = mDescriptionText->font();
    heading.setBold(true);
    mDescriptionText->setFont(heading);
    mReadOnlyTxt = new QLabel(displayText("DrillSetReadOnly"), this);
    mReadOnlyTxt->setStyleSheet(QStringLiteral("color: #a00000;"));

    mDrillTableView = new adminui::NameTable(this);
    mSessionTableView = new adminui::NameTable(this);
    mDrillTextTableView = new adminui::NameTable(this);
    mPresetOptionsTableView = new adminui::NameTable(this);
    mDrillTableView->setMinimumSize(220, 200);
    mSessionTableView->setMinimumSize(70, 200);
    mSessionTableView->setMaximumWidth(90);
    mDrillTextTableView->setMinimumSize(260, 150);
    mPresetOptionsTableView->setMinimumSize(260, 150);
    mDrillTextSetMenu = new QComboBox(this);
    mPresetOptionsSetMenu = new QComboBox(this);

    mDrillAddButton = adminui::button(this, "AddDrillButton");
    mDrillDuplicateButton = adminui::button(this, "DuplicateDrillButton");
    mDrillRemoveButton = adminui::button(this, "RemoveDrillButton");
    mSessionAddButton = adminui::button(this, "AddSessionButton");
    mSessionRemoveButton = adminui::button(this, "RemoveSessionButton");

    mTargetSpeedMatrix = new QButtonGroup(this);
    mRelativeRadio = new QRadioButton(displayText("RelativeSpeedRadio"), this);
    mExplicitRadio = new QRadioButton(displayText("ExplicitSpeedRadio"), this);
    // The ids carry meaning: 0 is relative and 1 is explicit. controls(), TargetSpeedMatrix and
    // enableTextToSpeech all test them.
    mTargetSpeedMatrix->addButton(mRelativeRadio, 0);
    mTargetSpeedMatrix->addButton(mExplicitRadio, 1);
    mRelativeTimeTxt = new QLabel(displayText("RelativeTimesLabel"), this);
    mRelativeMultiplierEdit = new QLineEdit(this);
    mRelativeMultiplierEdit->setMaximumWidth(70);
    mRelativeForceToCharChk = new QCheckBox(displayText("ForceToCharCheck"), this);
    mExplicitSpeedEdit = new NumberField(5, this);
    mExplicitSpeedEdit->setMaximumWidth(80);
    mExplicitSpeedMenu = new QComboBox(this);
    // The position in this list is the speed type: controls() passes on the index and
    // updateSessionSettings sets it from the record. A stored 1 therefore shows characters per
    // second, and reordering the items would change what existing sessions show.
    for (const char* key : {"UnitWordsPerMinute", "UnitCharsPerSecond", "UnitCharsPerMinute"})
        mExplicitSpeedMenu->addItem(displayText(key));
    mTextToSpeechTxt = new QLabel(displayText("SpeechPaceLabel"), this);
    mTextToSpeechEdt = new NumberField(2, this);
    mTextToSpeechEdt->setMaximumWidth(50);
    mTextToSpeechStepper = new Stepper(1, this);
    mTextToSpeechDescTxt = new QLabel(displayText("SpeechPaceText"), this);

    // Drills and their sessions.
    auto* drillButtons = new QHBoxLayout;
    for (QPushButton* b : {mDrillAddButton, mDrillDuplicateButton, mDrillRemoveButton})
        drillButtons->addWidget(b);
    drillButtons->addStretch(1);
    auto* drills = new QVBoxLayout;
    drills->addWidget(new QLabel(displayText("DrillsLabel"), this));
    drills->addWidget(mDrillTableView, 1);
    drills->addLayout(drillButtons);
    auto* sessions = new QVBoxLayout;
    sessions->addWidget(new QLabel(displayText("SessionsLabel"), this));
    sessions->addWidget(mSessionTableView, 1);
    sessions->addWidget(mSessionAddButton);
    sessions->addWidget(mSessionRemoveButton);
    auto* left = new QHBoxLayout;
    left->addLayout(drills, 3);
    left->addLayout(sessions, 1);

    // What the selected session reads, and how fast.
    auto* material = new QGroupBox(displayText("SessionGroupTitle"), this);
    auto* grid = new QGridLayout(material);
    grid->addWidget(new QLabel(displayText("DrillTextSetLabel"), material), 0, 0);
    grid->addWidget(mDrillTextSetMenu, 1, 0);
    grid->addWidget(mDrillTextTableView, 2, 0);
    grid->addWidget(new QLabel(displayText("OptionSetLabel"), material), 0, 1);
    grid->addWidget(mPresetOptionsSetMenu, 1, 1);
    grid->addWidget(mPresetOptionsTableView, 2, 1);
    auto* relativeRow = new QHBoxLayout;
    relativeRow->addWidget(mRelativeRadio);
    relativeRow->addWidget(mRelativeMultiplierEdit);
    relativeRow->addWidget(mRelativeTimeTxt);
    relativeRow->addWidget(mRelativeForceToCharChk);
    relativeRow->addStretch(1);
    auto* explicitRow = new QHBoxLayout;
    explicitRow->addWidget(mExplicitRadio);
    explicitRow->addWidget(mExplicitSpeedEdit);
    explicitRow->addWidget(mExplicitSpeedMenu);
    explicitRow->addStretch(1);
    auto* speechRow = new QHBoxLayout;
    speechRow->addWidget(mTextToSpeechTxt);
    speechRow->addWidget(mTextToSpeechEdt);
    speechRow->addWidget(mTextToSpeechStepper);
    speechRow->addWidget(mTextToSpeechDescTxt, 1);
    auto* speed = new QVBoxLayout;
    speed->addWidget(new QLabel(displayText("TargetSpeedLabel"), material));
    speed->addLayout(relativeRow);
    speed->addLayout(explicitRow);
    speed->addLayout(speechRow);
    grid->addLayout(speed, 3, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(mDescriptionText);
    top->addStretch(1);
    top->addWidget(mReadOnlyTxt);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 2);
    middle->addWidget(material, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(okCancelRow(this));

    connect(mDrillAddButton, &QPushButton::clicked, this, &DrillEditorPanel::AddDrillButton);
    connect(mDrillDuplicateButton, &QPushButton::clicked, this, &DrillEditorPanel::DuplicateDrillButton);
    connect(mDrillRemoveButton, &QPushButton::clicked, this, &DrillEditorPanel::RemoveDrillButton);
    connect(mSessionAddButton, &QPushButton::clicked, this, &DrillEditorPanel::AddSessionButton);
    connect(mSessionRemoveButton, &QPushButton::clicked, this, &DrillEditorPanel::RemoveSessionButton);
    // QComboBox::activated reports only the user's choice, so setCurrentIndex in
    // updateSessionSettings does not come back here as an edit. The idClicked and clicked signals
    // below are likewise not raised by setChecked.
    connect(mDrillTextSetMenu, &QComboBox::activated, this, &DrillEditorPanel::DrillTextSetMenu);
    connect(mPresetOptionsSetMenu, &QComboBox::activated, this, &DrillEditorPanel::PresetOptionsSetMenu);
    connect(mTargetSpeedMatrix, &QButtonGroup::idClicked, this, &DrillEditorPanel::TargetSpeedMatrix);
    connect(mExplicitSpeedEdit, &QLineEdit::editingFinished, this, &DrillEditorPanel::ExplicitSpeedEdit);
    connect(mExplicitSpeedMenu, &QComboBox::activated, this, &DrillEditorPanel::ExplicitSpeedMenu);
    connect(mRelativeMultiplierEdit, &QLineEdit::editingFinished, this, &DrillEditorPanel::RelativeMultiplierEdit);
    connect(mRelativeForceToCharChk, &QCheckBox::clicked, this, &DrillEditorPanel::RelativeForceToCharChk);
    connect(mTextToSpeechStepper, &Stepper::stepped, this, &DrillEditorPanel::TextToSpeechStepper);
    connect(mTextToSpeechEdt, &QLineEdit::editingFinished, this, [this] { sessionChanged(); });
    // itemSelectionChanged is also raised when code changes the selection, hence the test of
    // m_bUpdating. Code that selects a row under the flag must refresh the dependent controls
    // itself.
    connect(mDrillTableView, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_bUpdating)
            updateDrillSettings();
    });
    connect(mSessionTableView, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_bUpdating)
            updateSessionSettings();
    });
    // A click on a text or option row is an edit of the session, unlike a click in the drill or
    // session table, which only moves to another record.
    for (adminui::NameTable* t : {mDrillTextTableView, mPresetOptionsTableView})
        connect(t, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_bUpdating)
                return;
            if (m_bReadonly)
                updateSessionSettings(); // the session's own rows again
            else
                sessionChanged();
        });
    resize(1040, 640);
}

// Defaulted here because the unique_ptr members need the complete catalog types to delete them.
DrillEditorPanel::~DrillEditorPanel() = default;

// Created on first use as a child of this panel, then reused; both callers set the name and list
// again before each exec.
NewDrillNamePanel& DrillEditorPanel::newDrillNamePanel()
{
    if (!mNewDrillNamePanel)
        mNewDrillNamePanel = new NewDrillNamePanel(this);
    return *mNewDrillNamePanel;
}

int DrillEditorPanel::selectedDrill() const { return mDrillTableView->selectedRow(); }

// Gives -1 unless the row exists in the selected drill. The session table can still show the rows
// of another drill until showSessions runs: row 4 with a drill of 3 sessions gives -1, not an
// index past the end. A result of 0 or more also proves that the list and the drill exist, which
// callers use without testing again.
int DrillEditorPanel::selectedSession() const
{
    const DrillRec* drill = m_pDrillSessionFiles ? m_pDrillSessionFiles->drillAtIndex(selectedDrill()) : nullptr;
    const int s = mSessionTableView->selectedRow();
    return drill && s >= 0 && s < int(drill->sessions.size()) ? s : -1;
}

// Loads a set for editing and must precede exec. The menus are filled first, then the tables of
// their first entries, then checkForVoice, which reads the option menu's current text. The drills
// come last, because showing a session searches those menus and tables.
void DrillEditorPanel::initializeName(const QString& setName)
{
    // Stays true until OKButton succeeds.
    m_bCanceled = true;
    m_bUpdating = true;
    mDescriptionText->setText(adminui::format(QStringLiteral("Drill Set: %@"), {setName}));
    readonlyFile(ObjUtils::readOnlyName(setName));
    m_bTextToSpeech = false;

    std::string mac;
    platform::MacRoman::fromQStringStrict(setName, mac);
    m_pDrillSessionFiles = std::make_unique<DrillSessionFilesList>(mac);
    m_pDrillTextSets = std::make_unique<DrillTextSets>();
    m_pOptionsSets = std::make_unique<CustomOptionsSets>();
    mDrillTextSetMenu->clear();
    mDrillTextSetMenu->addItems(namesOf(*m_pDrillTextSets));
    mPresetOptionsSetMenu->clear();
    mPresetOptionsSetMenu->addItems(namesOf(*m_pOptionsSets));
    loadDrillsByIndex(0);
    loadOptionsByIndex(0);
    checkForVoice();
    m_bUpdating = false;
    // showDrills selects its row with the signal handler muted, so updateDrillSettings has to be
    // called explicitly to fill the sessions and controls.
    showDrills(0);
    updateDrillSettings();
}

void DrillEditorPanel::loadDrillsByIndex(int index)
{
    // An empty menu has the current index -1; the list is then dropped and the table emptied.
    const bool valid = index >= 0 && index < m_pDrillTextSets->count();
    m_pDrillFiles = valid ? std::make_unique<DrillFilesList>(m_pDrillTextSets->macRomanAtIndex(index)) : nullptr;
    // The previous value is put back rather than false, because initializeName and
    // updateSessionSettings call this with the flag already raised and go on filling widgets.
    const bool was = m_bUpdating;
    m_bUpdating = true;
    mDrillTextTableView->setNames(m_pDrillFiles ? namesOf(*m_pDrillFiles) : QStringList());
    mDrillTextTableView->selectRow(0);
    m_bUpdating = was;
}

void DrillEditorPanel::loadOptionsByIndex(int index)
{
    const bool valid = index >= 0 && index < m_pOptionsSets->count();
    m_pOptionsFiles =
        valid ? std::make_unique<CustomOptionsFilesList>(m_pOptionsSets->macRomanAtIndex(index)) : nullptr;
    QStringList names;
    for (int i = 0; m_pOptionsFiles && i < m_pOptionsFiles->count(); ++i)
        names << m_pOptionsFiles->stringAtIndex(i);
    // Restored afterwards for the same reason as in loadDrillsByIndex.
    const bool was = m_bUpdating;
    m_bUpdating = true;
    mPresetOptionsTableView->setNames(names);
    mPresetOptionsTableView->selectRow(0);
    m_bUpdating = was;
}

void DrillEditorPanel::showDrills(int select)
{
    m_bUpdating = true;
    QStringList names;
    for (int i = 0; i < m_pDrillSessionFiles->count(); ++i)
        names << m_pDrillSessionFiles->stringAtIndex(i);
    mDrillTableView->setNames(names);
    // Brings any request into the table: with 3 drills, 5 becomes 2 and -1 becomes 0. The inner
    // max keeps the upper bound at 0 for an empty set, since std::clamp requires that it is not
    // below the lower one.
    mDrillTableView->selectRow(std::clamp(select, 0, std::max(0, int(names.size()) - 1)));
    // Set to false, not restored, so a caller cannot count on its own guard after this call. Line
    // up further guarded work before it or raise the flag again.
    m_bUpdating = false;
    updateButtons();
}

void DrillEditorPanel::showSessions(int select)
{
    m_bUpdating = true;
    const DrillRec* drill = m_pDrillSessionFiles->drillAtIndex(selectedDrill());
    QStringList rows;
    // Rows are labelled from 1 while the indices used everywhere else start at 0. Without a drill
    // the table is simply emptied.
    for (size_t i = 0; drill && i < drill->sessions.size(); ++i)
        rows << QString::number(i + 1);
    mSessionTableView->setNames(rows);
    mSessionTableView->selectRow(std::clamp(select, 0, std::max(0, int(rows.size()) - 1)));
    m_bUpdating = false;
}

void DrillEditorPanel::updateButtons()
{
    const bool writable = !m_bReadonly;
    // The pointer is tested because initializeName reaches this through readonlyFile before the
    // first list exists. An empty set still allows Add, while the other four buttons need a drill
    // to act on.
    const bool drills = writable && m_pDrillSessionFiles && m_pDrillSessionFiles->count() > 0;
    mDrillAddButton->setEnabled(writable);
    for (QPushButton* b : {mDrillDuplicateButton, mDrillRemoveButton, mSessionAddButton, mSessionRemoveButton})
        b->setEnabled(drills);
}

void DrillEditorPanel::readonlyFile(bool readonly)
{
    m_bReadonly = readonly;
    mReadOnlyTxt->setVisible(readonly);
    // The drill and session tables are left out, so a read-only set can still be browsed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             mRelativeRadio, mExplicitRadio, mRelativeTimeTxt, mRelativeMultiplierEdit, mRelativeForceToCharChk,
             mExplicitSpeedEdit, mExplicitSpeedMenu, mDrillTextSetMenu, mPresetOptionsSetMenu, mDrillTextTableView,
             mPresetOptionsTableView, mTextToSpeechEdt, mTextToSpeechStepper})
        w->setEnabled(!readonly);
    updateButtons();
}

// Moving to another drill starts at its first session; the old session row has no meaning there.
void DrillEditorPanel::updateDrillSettings()
{
    showSessions(0);
    updateSessionSettings();
}

void DrillEditorPanel::updateSessionSettings()
{
    const int d = selectedDrill();
    const int s = selectedSession();
    // With no session selected, the controls keep what they last showed.
    if (d < 0 || s < 0)
        return;
    const DrillSessionRec session = m_pDrillSessionFiles->drillAtIndex(d)->sessions[size_t(s)];
    m_bUpdating = true;
    const QString textSet = platform::MacRoman::toQString(session.readingMaterialSet);
    // The text table is reloaded only when the set differs, and before the row is searched, since
    // rowOf looks only at the names now in the table. A set name the catalog lacks leaves the menu
    // and table as they were.
    if (mDrillTextSetMenu->currentText() != textSet) {
        const int i = m_pDrillTextSets->indexOfEqualString(textSet);
        if (i >= 0) {
            mDrillTextSetMenu->setCurrentIndex(i);
            loadDrillsByIndex(i);
        }
    }
    mDrillTextTableView->selectRow(rowOf(mDrillTextTableView, platform::MacRoman::toQString(session.readingMaterial)));
    const QString optionSet = platform::MacRoman::toQString(session.presetOptionsSet);
    if (mPresetOptionsSetMenu->currentText() != optionSet) {
        const int i = m_pOptionsSets->indexOfEqualString(optionSet);
        if (i >= 0) {
            mPresetOptionsSetMenu->setCurrentIndex(i);
            loadOptionsByIndex(i);
        }
    }
    // Whichever set shows, the controls are those of its kind.
    checkForVoice();
    mPresetOptionsTableView->selectRow(
        rowOf(mPresetOptionsTableView, platform::MacRoman::toQString(session.presetOption)));
    if (session.bExplicit)
        mExplicitRadio->setChecked(true);
    else
        mRelativeRadio->setChecked(true);
    // Needed after checkForVoice, which shows the fields according to the radio button left from
    // the previous session. For a voice set this call does nothing and the speed fields stay
    // hidden, but the radio button is already set, so controls() reads the record's own choice.
    setRelative(session.bExplicit == 0);
    mRelativeMultiplierEdit->setText(DrillSessionRebuild::factorText(session.relativeMultiplier));
    mRelativeForceToCharChk->setChecked(session.bRelativeForceToChar != 0);
    mExplicitSpeedEdit->setValue(session.explicitSpeed);
    // A stored type outside the menu shows the nearest entry: 7 becomes 2 and -1 becomes 0.
    mExplicitSpeedMenu->setCurrentIndex(std::clamp(session.explicitSpeedType, 0, 2));
    mTextToSpeechEdt->setValue(session.textToSpeechSpeed);
    m_bUpdating = false;
}

// Collects the controls as they stand, without judging them; DrillSessionRebuild does that. The
// text and option stay unset when no row is selected, and the multiplier and speed go along as
// typed text. Both set catalogs must be loaded.
DrillSessionControls DrillEditorPanel::controls() const
{
    DrillSessionControls c;
    c.textSet = m_pDrillTextSets->macRomanAtIndex(mDrillTextSetMenu->currentIndex());
    const int text = mDrillTextTableView->selectedRow();
    if (text >= 0 && m_pDrillFiles)
        c.text = m_pDrillFiles->macRomanAtIndex(text);
    c.optionSet = m_pOptionsSets->macRomanAtIndex(mPresetOptionsSetMenu->currentIndex());
    const int option = mPresetOptionsTableView->selectedRow();
    if (option >= 0 && m_pOptionsFiles)
        c.option = m_pOptionsFiles->nameAtIndex(option);
    // Anything but id 1 counts as relative, including -1, which QButtonGroup gives when nothing is
    // checked.
    c.explicitSpeed = mTargetSpeedMatrix->checkedId() == 1;
    c.multiplier = mRelativeMultiplierEdit->text();
    c.forceToChar = mRelativeForceToCharChk->isChecked();
    c.speed = mExplicitSpeedEdit->text();
    c.speedType = mExplicitSpeedMenu->currentIndex();
    c.speechPace = int(mTextToSpeechEdt->value());
    // Tells the rebuild whether the pace controls are the ones in use, so m_bTextToSpeech must
    // match the option menu before this is called.
    c.spoken = m_bTextToSpeech;
    return c;
}

// The number is a DrillSessionRefusal. The message takes one set name: the text set for NoText,
// the option set for every other refusal.
void DrillEditorPanel::refuse(int refusal)
{
    const auto r = static_cast<DrillSessionRefusal>(refusal);
    const QString set = r == DrillSessionRefusal::NoText ? mDrillTextSetMenu->currentText()
                                                         : mPresetOptionsSetMenu->currentText();
    LeafAlert::messageWithTypeAndSeverity(
        adminui::format(adminui::errorText(DrillSessionRebuild::refusalKey(r)), {set}), 0, 1);
}

// Records the controls in the selected session, in memory only. True means the record was stored;
// false covers a refusal as well as cases with nothing to record, so a caller that needs the
// difference must test those conditions itself, as OKButton does.
bool DrillEditorPanel::sessionChanged()
{
    const int d = selectedDrill();
    const int s = selectedSession();
    if (m_bUpdating || m_bReadonly || d < 0 || s < 0)
        return false;
    const DrillSessionRec previous = m_pDrillSessionFiles->drillAtIndex(d)->sessions[size_t(s)];
    DrillSessionRec session;
    const DrillSessionRefusal refusal = DrillSessionRebuild::currentSession(controls(), previous, session);
    if (refusal != DrillSessionRefusal::None) {
        m_bUpdating = true; // the message takes the focus: no second report of the same field
        refuse(int(refusal));
        m_bUpdating = false;
        // Puts the stored values back into the controls, so a refused entry does not linger and
        // get refused again at the next edit.
        updateSessionSettings();
        return false;
    }
    m_pDrillSessionFiles->updateSessionForSessionAtIndex(session, s, d);
    return true;
}

// Shows the fields of one speed kind and hides the other's. In voice mode it returns at once, as
// it would otherwise bring back fields that enableTextToSpeech has hidden.
void DrillEditorPanel::setRelative(bool relative)
{
    if (m_bTextToSpeech)
        return;
    (relative ? mRelativeRadio : mExplicitRadio)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{mRelativeTimeTxt, mRelativeMultiplierEdit, mRelativeForceToCharChk})
        w->setVisible(relative);
    mExplicitSpeedEdit->setVisible(!relative);
    mExplicitSpeedMenu->setVisible(!relative);
}

void DrillEditorPanel::enableTextToSpeech(bool on)
{
    // Set before the rest, because setRelative at the end returns early while this flag is true.
    m_bTextToSpeech = on;
    for (QWidget* w : std::initializer_list<QWidget*>{mTextToSpeechTxt, mTextToSpeechEdt, mTextToSpeechStepper,
                                                     mTextToSpeechDescTxt})
        w->setVisible(on);
    if (on) {
        for (QWidget* w : std::initializer_list<QWidget*>{mRelativeRadio, mExplicitRadio, mRelativeTimeTxt,
                                                         mRelativeMultiplierEdit, mRelativeForceToCharChk,
                                                         mExplicitSpeedEdit, mExplicitSpeedMenu})
            w->setVisible(false);
        return;
    }
    mRelativeRadio->setVisible(true);
    mExplicitRadio->setVisible(true);
    // The hidden radio buttons kept their state, so leaving a voice set returns to the earlier
    // kind. With nothing checked yet, the id is -1 and relative is chosen.
    setRelative(mTargetSpeedMatrix->checkedId() != 1);
}

void DrillEditorPanel::checkForVoice()
{
    const QString set = mPresetOptionsSetMenu->currentText();
    bool voice = false;
    for (const char* v : kVoiceSets)
        voice = voice || set == QString::fromLatin1(v);
    enableTextToSpeech(voice);
}

// loadDrillsByIndex selects the new set's first text with the signals muted, so the session is
// recorded by the explicit call. Choosing a set thus also gives the session that set's first text.
void DrillEditorPanel::DrillTextSetMenu()
{
    loadDrillsByIndex(mDrillTextSetMenu->currentIndex());
    sessionChanged();
}

// Both steps come before sessionChanged because controls() reads their results. Choosing "#
// Fluency Voice Drill Options" sets m_bTextToSpeech, loads that set's options with the first
// selected, and only then records a session that is marked as spoken.
void DrillEditorPanel::PresetOptionsSetMenu()
{
    checkForVoice();
    loadOptionsByIndex(mPresetOptionsSetMenu->currentIndex());
    sessionChanged();
}

void DrillEditorPanel::TargetSpeedMatrix()
{
    setRelative(mTargetSpeedMatrix->checkedId() == 0);
    sessionChanged();
}

void DrillEditorPanel::TextToSpeechStepper()
{
    // Keeps the pace between the two limits. Setting a line edit from code does not raise
    // editingFinished, so the step is recorded by the call that follows.
    mTextToSpeechStepper->applyTo(mTextToSpeechEdt, DrillSessionRebuild::kMinSpeechPace,
                                  DrillSessionRebuild::kMaxSpeechPace);
    sessionChanged();
}

void DrillEditorPanel::AddDrillButton()
{
    if (m_bReadonly)
        return;
    NewDrillNamePanel& dialog = newDrillNamePanel();
    dialog.initializeNameWithList(QString(), m_pDrillSessionFiles.get());
    dialog.exec();
    dialog.hide();
    if (dialog.canceled())
        return;
    std::string name;
    // The dialog has already applied this check; here it also delivers the accepted name in name,
    // the form the list takes.
    if (const char* refusal = DrillSessionRebuild::drillNameRefusal(dialog.setName(), *m_pDrillSessionFiles, &name);
        *refusal)
        return adminui::refuse(QString::fromLatin1(refusal));
    const DrillSessionControls c = controls();
    // With no row selected, the first text of the loaded set is used, and the first option below.
    // An empty set leaves the value unset for newSession to judge.
    std::optional<std::string> text = c.text;
    if (!text && m_pDrillFiles && m_pDrillFiles->count() > 0)
        text = m_pDrillFiles->macRomanAtIndex(0);
    std::optional<std::string> option = c.option;
    if (!option && m_pOptionsFiles && m_pOptionsFiles->count() > 0)
        option = m_pOptionsFiles->nameAtIndex(0);
    DrillSessionRec session;
    // Only the sets, text and option are passed, so the speeds now in the controls do not carry
    // over to the new drill's first session.
    const DrillSessionRefusal refusal = DrillSessionRebuild::newSession(c.textSet, text, c.optionSet, option, session);
    if (refusal != DrillSessionRefusal::None)
        return refuse(int(refusal));
    m_pDrillSessionFiles->addNewDrillFromSessionWithName(session, name);
    // The drill is looked up by name, so this does not depend on where the list puts it.
    showDrills(m_pDrillSessionFiles->indexOfEqualString(name));
    updateDrillSettings();
}

// Copies the selected drill under a new name, offering its present name as the starting text. The
// index stays valid across the dialog because the list is not changed while it is open.
void DrillEditorPanel::DuplicateDrillButton()
{
    const int d = selectedDrill();
    if (m_bReadonly || d < 0)
        return;
    NewDrillNamePanel& dialog = newDrillNamePanel();
    dialog.initializeNameWithList(m_pDrillSessionFiles->stringAtIndex(d), m_pDrillSessionFiles.get());
    dialog.exec();
    dialog.hide();
    std::string name;
    if (dialog.canceled() || *DrillSessionRebuild::drillNameRefusal(dialog.setName(), *m_pDrillSessionFiles, &name))
        return;
    m_pDrillSessionFiles->duplicateDrillAtIndexWithName(d, name);
    showDrills(m_pDrillSessionFiles->indexOfEqualString(name));
    updateDrillSettings();
}

void DrillEditorPanel::RemoveDrillButton()
{
    const int d = selectedDrill();
    if (m_bReadonly || d < 0)
        return;
    m_pDrillSessionFiles->removeDrillAtIndex(d);
    // Selects the drill that moved into the gap, or the new last one: removing index 3 of 4 gives
    // min(3, 2) = 2. Removing the only drill gives -1, which showDrills turns into 0 for the empty
    // table.
    showDrills(std::min(d, m_pDrillSessionFiles->count() - 1));
    updateDrillSettings();
}

void DrillEditorPanel::AddSessionButton()
{
    const int d = selectedDrill();
    const int s = selectedSession();
    if (m_bReadonly || d < 0)
        return;
    DrillSessionRec session;
    // The selected session is the base the controls are applied to; with none selected, a blank
    // record takes its place.
    const DrillSessionRec previous = s >= 0 ? m_pDrillSessionFiles->drillAtIndex(d)->sessions[size_t(s)]
                                            : DrillSessionRec{};
    const DrillSessionRefusal refusal = DrillSessionRebuild::currentSession(controls(), previous, session);
    if (refusal != DrillSessionRefusal::None)
        return refuse(int(refusal));
    if (!m_pDrillSessionFiles->addSessionAtIndex(session, d))
        return;
    // The added session is shown as the last one, so a drill that now has 3 sessions selects row
    // 2.
    showSessions(int(m_pDrillSessionFiles->drillAtIndex(d)->sessions.size()) - 1);
    updateSessionSettings();
}

void DrillEditorPanel::RemoveSessionButton()
{
    const int d = selectedDrill();
    const int s = selectedSession();
    if (m_bReadonly || d < 0 || s < 0)
        return;
    // A drill keeps at least one session, so the last can only go with the drill itself.
    if (m_pDrillSessionFiles->drillAtIndex(d)->sessions.size() < 2)
        return adminui::refuse(QStringLiteral("DrillSessionErr"), 0);
    m_pDrillSessionFiles->removeSessionIndexAtIndex(s, d);
    // The same row then holds the following session. After removing the last of 3, s is 2 and
    // showSessions clamps it to 1.
    showSessions(s);
    updateSessionSettings();
}

// Accepts only when nothing is left unrecorded or unwritten. A false from sessionChanged counts as
// a refusal only if the set is writable and a session is selected; the user has then seen the
// message and the panel stays open. A read-only set skips the save and just closes.
void DrillEditorPanel::OKButton()
{
    // A field still being typed in is recorded first.
    if (mExplicitSpeedEdit->hasFocus() || mRelativeMultiplierEdit->hasFocus() || mTextToSpeechEdt->hasFocus())
        if (!sessionChanged() && !m_bReadonly && selectedSession() >= 0)
            return;
    // A set that cannot be written stays open with its changes (the store said why).
    if (!m_bReadonly && !m_pDrillSessionFiles->saveToFileAskingForDamaged())
        return;
    m_bCanceled = false;
    accept();
}

// Does not ask the list to save. The next initializeName replaces the list with one newly built
// from the set name, so edits left in the old one do not reappear.
void DrillEditorPanel::CancelButton() { ModalPanel::reject(); }
