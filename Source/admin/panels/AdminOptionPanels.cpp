/*
 * Runs four administrator dialogs: the reading-speed limits, the miscellaneous options, and two
 * that add options to custom option sets or remove them. The constructors only build widgets and
 * connect signals, so initialize has to fill a panel before it is used. The first two panels keep
 * edits in their widgets and members until OK, which reads the stored record again, applies the
 * edits and saves it. The other two hold a list of sets and a list of the chosen set's options,
 * and choosing another set reloads the second list. A panel that finishes its OK clears
 * m_bCanceled just before accept().
 */
#include "admin/panels/AdminOptionPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

#include "admin/panels/SetNamePanels.h"
#include "admin/sets/CustomOptionStore.h"
#include "admin/sets/SetNameRules.h"
#include "admin/users/AdminOptionRules.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "reader/panels/OptionPanelRules.h"

using adminui::button;
using adminui::displayText;
using adminui::errorText;
using adminui::refuse;

namespace {

// The parent owns the box, so nobody deletes it by hand.
QCheckBox* box(QWidget* parent, const char* key) { return new QCheckBox(displayText(key), parent); }

QString pref(const char* key) { return CurrentPrefs::instance().stringValue(key); }

} // namespace

// ---------------------------------------------------------------- BaseReadingSpeedPanel

BaseReadingSpeedPanel::BaseReadingSpeedPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("BRSOptionsTitle"));
    mExcludeRepeatedCanceledTests = box(this, "BRSExcludeRepeatCancelled");
    mExcludeLowSpeeds = box(this, "BRSExcludeLow");
    mExcludeHighSpeeds = box(this, "BRSExcludeHigh");
    mRequireScorePercent = box(this, "BRSRequirePercent");
    mLowWordsPerMinute = new NumberField(6, this);
    mHighWordsPerMinute = new NumberField(6, this);
    mRequiredPercent = new NumberField(3, this);

    auto* explain = new QLabel(displayText("BRSOptionsText"), this);
    explain->setWordWrap(true);
    auto* grid = new QGridLayout;
    // Spans all three columns, as this box has no number field or unit beside it.
    grid->addWidget(mExcludeRepeatedCanceledTests, 0, 0, 1, 3);
    const auto row = [&](int r, QCheckBox* check, NumberField* field, const char* unit) {
        grid->addWidget(check, r, 0);
        grid->addWidget(field, r, 1);
        grid->addWidget(new QLabel(displayText(unit), this), r, 2);
    };
    row(1, mExcludeLowSpeeds, mLowWordsPerMinute, "BRSWordsPerMinute");
    row(2, mExcludeHighSpeeds, mHighWordsPerMinute, "BRSWordsPerMinute");
    row(3, mRequireScorePercent, mRequiredPercent, "BRSPercent");
    grid->setColumnStretch(2, 1);
    auto* defaults = button(this, "SetDefaultsButton");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this, defaults));
    setMinimumWidth(440);

    connect(defaults, &QPushButton::clicked, this, &BaseReadingSpeedPanel::SetDefaultsButton);
    // clicked comes from the user and not from setChecked, so fill has to set the state of the
    // number fields itself.
    connect(mExcludeLowSpeeds, &QCheckBox::clicked, this, &BaseReadingSpeedPanel::ExcludeLowWordsPerMinuteButton);
    connect(mExcludeHighSpeeds, &QCheckBox::clicked, this, &BaseReadingSpeedPanel::ExcludeHighWordsPerMinuteButton);
    connect(mRequireScorePercent, &QCheckBox::clicked, this, &BaseReadingSpeedPanel::RequirePercentButton);
}

// Shared by initialize and SetDefaultsButton. It changes widgets only and stores nothing.
void BaseReadingSpeedPanel::fill(const BrsRec& rec)
{
    // Any value but 0 ticks a box, while AdminOptionRules decides below whether its field opens,
    // so the two can differ for an unusual stored value.
    mExcludeRepeatedCanceledTests->setChecked(rec.bExcludeRepeatCancelled != 0);
    mExcludeLowSpeeds->setChecked(rec.bExcludeLowSpeed != 0);
    mExcludeHighSpeeds->setChecked(rec.bExcludeHighSpeed != 0);
    mRequireScorePercent->setChecked(rec.bRequirePercent != 0);
    mLowWordsPerMinute->setValue(rec.lowSpeed);
    mHighWordsPerMinute->setValue(rec.highSpeed);
    mRequiredPercent->setValue(rec.requiredPercent);
    // Only a box stored as exactly 1 opens its field.
    mLowWordsPerMinute->setEnabled(AdminOptionRules::fieldEnabled(rec.bExcludeLowSpeed));
    mHighWordsPerMinute->setEnabled(AdminOptionRules::fieldEnabled(rec.bExcludeHighSpeed));
    mRequiredPercent->setEnabled(AdminOptionRules::fieldEnabled(rec.bRequirePercent));
}

void BaseReadingSpeedPanel::initialize()
{
    BrsRec rec;
    GlobalOptions::instance().getBRSValues(&rec);
    fill(rec);
}

// The defaults go into the widgets only. They are stored by a later OK, and Cancel drops them.
void BaseReadingSpeedPanel::SetDefaultsButton()
{
    BrsRec rec;
    GlobalOptions::getBRSDefaults(&rec);
    fill(rec);
}

// A closed field keeps its number, and OKButton reads it whether the field is open or not.
void BaseReadingSpeedPanel::ExcludeLowWordsPerMinuteButton()
{
    mLowWordsPerMinute->setEnabled(mExcludeLowSpeeds->isChecked());
}

void BaseReadingSpeedPanel::ExcludeHighWordsPerMinuteButton()
{
    mHighWordsPerMinute->setEnabled(mExcludeHighSpeeds->isChecked());
}

void BaseReadingSpeedPanel::RequirePercentButton() { mRequiredPercent->setEnabled(mRequireScorePercent->isChecked()); }

// The order matters: the fields are checked before the store is touched, and the panel closes only
// after the save has succeeded.
void BaseReadingSpeedPanel::OKButton()
{
    BrsFields fields;
    fields.excludeRepeatCancelled = mExcludeRepeatedCanceledTests->isChecked();
    fields.excludeLow = mExcludeLowSpeeds->isChecked();
    fields.excludeHigh = mExcludeHighSpeeds->isChecked();
    fields.requirePercent = mRequireScorePercent->isChecked();
    fields.low = mLowWordsPerMinute->value();
    fields.high = mHighWordsPerMinute->value();
    fields.percent = mRequiredPercent->value();
    // refusal gives the key of a message, or an empty string when the fields may be stored. The
    // same key picks the field that gets the focus.
    if (const QString refusal = AdminOptionRules::refusal(fields); !refusal.isEmpty()) {
        refuse(refusal);
        (refusal == QStringLiteral("BRSLowAboveHighErr") ? mLowWordsPerMinute : mHighWordsPerMinute)->setFocus();
        return;
    }
    GlobalOptions& options = GlobalOptions::instance();
    // Read again at this point, so recordOf works from the record as it is stored now and not as
    // it was when the panel opened.
    BrsRec stored;
    options.getBRSValues(&stored);
    const BrsRec rec = AdminOptionRules::recordOf(fields, stored);
    if (!options.saveBRSValues(&rec))
        return; // told by the store; the old file stays whole
    // Reached only after a successful save; the early returns above leave the flag as it was.
    m_bCanceled = false;
    accept();
}

// ---------------------------------------------------------------- MiscellaneousOptionsPanel

MiscellaneousOptionsPanel::MiscellaneousOptionsPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("MiscOptionsTitle"));
    mLockoutTestStories = box(this, "MiscLockoutTestStories");
    mForceStartupWizard = box(this, "MiscForceStartupWizard");
    mAllowManualOverride = box(this, "MiscAllowManualOverride");
    mForceUsersToLogon = box(this, "MiscForceUsersToLogon");
    mAllowNewUsersToCreated = box(this, "MiscAllowNewUsers");
    mLockoutMenuMode = box(this, "MiscLockoutMenuMode");
    mLockoutExpertMode = box(this, "MiscLockoutExpertMode");
    mForceCourseInOrder = box(this, "MiscForceCourseInOrder");
    mForceCourseCompletion = box(this, "MiscForceCourseCompletion");
    mHideBackToQuizButton = box(this, "MiscHideBackToQuiz");
    mFontText = new QLabel(this);
    auto* setFont = button(this, "SetFontButton");

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* b : {mLockoutTestStories, mForceStartupWizard, mAllowManualOverride, mForceUsersToLogon})
        layout->addWidget(b);
    // The indent shows that this box depends on mForceUsersToLogon above it; initialize and
    // ForceUsersToLogin enforce that.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(mAllowNewUsersToCreated);
    layout->addLayout(indented);
    for (QCheckBox* b : {mLockoutMenuMode, mLockoutExpertMode, mForceCourseInOrder, mForceCourseCompletion,
                         mHideBackToQuizButton})
        layout->addWidget(b);
    layout->addSpacing(6);
    auto* font = new QHBoxLayout;
    font->addWidget(new QLabel(displayText("MiscFontLabel"), this));
    font->addWidget(mFontText, 1);
    font->addWidget(setFont);
    layout->addLayout(font);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));

    connect(mForceUsersToLogon, &QCheckBox::clicked, this, &MiscellaneousOptionsPanel::ForceUsersToLogin);
    connect(setFont, &QPushButton::clicked, this, &MiscellaneousOptionsPanel::SetFontButton);
}

// Shows the name and size that OK would store, for example "Geneva 12". m_fontName holds Mac Roman
// bytes and has to be converted for display.
void MiscellaneousOptionsPanel::showFont()
{
    mFontText->setText(QStringLiteral("%1 %2").arg(platform::MacRoman::toQString(m_fontName)).arg(m_fontSize));
}

void MiscellaneousOptionsPanel::initialize()
{
    MiscRec rec;
    GlobalOptions::instance().getMiscValues(&rec);
    // OKButton has to use the same pairs when it writes. The names do not always match:
    // mForceStartupWizard goes with lockoutWizardScreen, and mAllowNewUsersToCreated with
    // addUserFromLogonScreen. No value is inverted on the way.
    const std::pair<QCheckBox*, uint32_t> boxes[] = {
        {mLockoutTestStories, rec.lockoutCompStories},   {mForceStartupWizard, rec.lockoutWizardScreen},
        {mAllowManualOverride, rec.allowManualOverride}, {mForceUsersToLogon, rec.forceUsersToLogon},
        {mAllowNewUsersToCreated, rec.addUserFromLogonScreen}, {mLockoutMenuMode, rec.lockoutMenuMode},
        {mLockoutExpertMode, rec.lockoutExpertMode},     {mForceCourseInOrder, rec.forceCourseInOrder},
        {mForceCourseCompletion, rec.forceCourseCompletion}, {mHideBackToQuizButton, rec.hideBackToQuizButton}};
    for (const auto& [b, value] : boxes)
        b->setChecked(value != 0);
    // New users can be allowed only when logging on is forced. A record with
    // addUserFromLogonScreen 1 and forceUsersToLogon 0 shows the box unticked, and the next OK
    // stores 0.
    if (!rec.forceUsersToLogon)
        mAllowNewUsersToCreated->setChecked(false);
    mAllowNewUsersToCreated->setEnabled(rec.forceUsersToLogon != 0);
    m_fontSize = rec.fontSize;
    // Copies all 64 bytes, so the record's array must be at least that long. The last byte is then
    // set to zero because the name is read as a C string.
    std::memcpy(m_fontName, rec.fontName, sizeof m_fontName);
    m_fontName[sizeof m_fontName - 1] = '\0';
    showFont();
}

// Applies the rule of initialize to a click. Unticking also clears the dependent box; ticking
// again only opens it and does not bring the old tick back.
void MiscellaneousOptionsPanel::ForceUsersToLogin()
{
    if (!mForceUsersToLogon->isChecked())
        mAllowNewUsersToCreated->setChecked(false);
    mAllowNewUsersToCreated->setEnabled(mForceUsersToLogon->isChecked());
}

void MiscellaneousOptionsPanel::SetFontButton()
{
    m_nsFont = ObjUtils::fontWithNameSize(m_fontName, m_fontSize);
    // Made on first use and then kept: closing it only hides it, so later clicks show the same
    // dialog. The QPointer turns null if the dialog is deleted.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        // With no buttons there is no OK to wait for; changeFont takes over each selection as it
        // is made.
        m_fontPanel->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
        // It floats above this modal panel, a child of it, so the modal run leaves it usable.
        m_fontPanel->setModal(false);
        m_fontPanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, &MiscellaneousOptionsPanel::changeFont);
    }
    {
        // setCurrentFont may emit currentFontChanged, and changeFont would then overwrite the
        // stored name or size though the user picked nothing. The block ends before show(), so
        // real choices get through.
        const QSignalBlocker quiet(m_fontPanel);
        QFont shown = m_nsFont;
        // Qt accepts only point sizes above 0. The 12 is for the dialog alone; m_fontSize stays as
        // it is.
        shown.setPointSize(m_fontSize > 0 ? m_fontSize : 12);
        m_fontPanel->setCurrentFont(shown);
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

void MiscellaneousOptionsPanel::changeFont(const QFont& font)
{
    // A font sized in pixels reports -1 here, and the old size then stays. Fractions are cut, so
    // 12.5 becomes 12.
    if (font.pointSizeF() > 0)
        m_fontSize = static_cast<int32_t>(std::trunc(font.pointSizeF()));
    // A family without a Mac Roman name cannot be stored: the name stays.
    if (const auto name = panelrules::fontcolors::storedFontName(font)) {
        // This record is only a buffer: the name passes through the same setFontName that OKButton
        // uses, so the member holds it in the form that will be stored.
        MiscRec rec;
        AdminOptionRules::setFontName(rec, *name);
        std::memcpy(m_fontName, rec.fontName, sizeof m_fontName);
    }
    // m_nsFont takes the font even when its name was not accepted. showFont works from the other
    // two members, so picking such a family at 14 shows the old name with 14.
    m_nsFont = font;
    showFont();
}

void MiscellaneousOptionsPanel::OKButton()
{
    GlobalOptions& options = GlobalOptions::instance();
    MiscRec rec;
    // Starts from the stored record, so whatever has no control on this panel is written back
    // unchanged.
    options.getMiscValues(&rec);
    // Writes exactly 1 or 0, whatever non-zero number was stored before.
    const auto on = [](QCheckBox* b) { return uint32_t(b->isChecked() ? 1 : 0); };
    rec.lockoutCompStories = on(mLockoutTestStories);
    rec.lockoutWizardScreen = on(mForceStartupWizard);
    rec.allowManualOverride = on(mAllowManualOverride);
    rec.forceUsersToLogon = on(mForceUsersToLogon);
    rec.addUserFromLogonScreen = on(mAllowNewUsersToCreated);
    rec.lockoutMenuMode = on(mLockoutMenuMode);
    rec.lockoutExpertMode = on(mLockoutExpertMode);
    rec.forceCourseInOrder = on(mForceCourseInOrder);
    rec.forceCourseCompletion = on(mForceCourseCompletion);
    rec.hideBackToQuizButton = on(mHideBackToQuizButton);
    rec.fontSize = m_fontSize;
    AdminOptionRules::setFontName(rec, m_fontName);
    // After a failed save this panel and the font dialog both stay open with the edits in place.
    if (!options.saveMiscValues(&rec))
        return; // told by the store; the old file stays whole
    // The font dialog is a window of its own and is closed along with this panel. The pointer is
    // null if the dialog was never opened.
    if (m_fontPanel)
        m_fontPanel->close();
    m_bCanceled = false;
    accept();
}

// Nothing has to be undone, since edits reach the store only through OKButton; the next initialize
// reads the stored values again.
void MiscellaneousOptionsPanel::CancelButton()
{
    if (m_fontPanel)
        m_fontPanel->close();
    // Has to name the base class: the header overrides reject() to call CancelButton, so a plain
    // reject() here would recurse without end.
    ModalPanel::reject();
}

// ---------------------------------------------------------------- AddOrReplaceCustomOptionsPanel

AddOrReplaceCustomOptionsPanel::AddOrReplaceCustomOptionsPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("AddCustomOptionTitle"));
    mOptionsSetMenu = new QComboBox(this);
    mOptionsComboBox = new QComboBox(this);
    // Editable, so that a new name can be typed. NoInsert keeps Enter from adding the typed text
    // to the list, which shows stored options only.
    mOptionsComboBox->setEditable(true);
    mOptionsComboBox->setInsertPolicy(QComboBox::NoInsert);
    mCreateOptionSet = button(this, "CreateOptionSetButton");
    mCreateSetPanel = new CreateSetPanel(this);

    auto* explain = new QLabel(displayText("AddCustomOptionText"), this);
    explain->setWordWrap(true);
    auto* grid = new QGridLayout;
    auto* setLabel = new QLabel(displayText("CustomOptionSetLabel"), this);
    setLabel->setBuddy(mOptionsSetMenu);
    auto* nameLabel = new QLabel(displayText("CustomOptionNameLabel"), this);
    nameLabel->setBuddy(mOptionsComboBox);
    grid->addWidget(setLabel, 0, 0);
    grid->addWidget(mOptionsSetMenu, 0, 1);
    grid->addWidget(mCreateOptionSet, 0, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(mOptionsComboBox, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));
    setMinimumWidth(460);

    // activated fires for a choice by the user and not for setCurrentIndex, so code that selects a
    // set must call loadOptionsByIndex itself.
    connect(mOptionsSetMenu, &QComboBox::activated, this, &AddOrReplaceCustomOptionsPanel::OptionsSetMenu);
    connect(mCreateOptionSet, &QPushButton::clicked, this, &AddOrReplaceCustomOptionsPanel::CreateOptionSetButton);
}

// Defined here, where the list classes held by unique_ptr are complete; the header only declares
// them.
AddOrReplaceCustomOptionsPanel::~AddOrReplaceCustomOptionsPanel() = default;

void AddOrReplaceCustomOptionsPanel::initialize(const QString& setName)
{
    // Forgets an earlier OK, so storeCurrentOptions does nothing until this run is confirmed too.
    m_bResult = false;
    setOptionByName(setName);
    mOptionsComboBox->setFocus();
}

void AddOrReplaceCustomOptionsPanel::setOptionByName(const QString& setName)
{
    // The catalog is read anew because CreateOptionSetButton comes here right after adding a set.
    m_pOptionsSets = std::make_unique<CustomOptionsSets>();
    m_setNames.clear();
    // With read-only sets left out, menu rows count in m_setNames and not in the catalog. If the
    // catalog is a read-only set followed by "Mine", row 0 is "Mine", which has catalog index 1.
    for (int i = 0; i < m_pOptionsSets->count(); ++i)
        if (!ObjUtils::readOnlyName(m_pOptionsSets->getStringAtIndex(i)))
            m_setNames.append(m_pOptionsSets->getStringAtIndex(i));
    mOptionsSetMenu->clear();
    mOptionsSetMenu->addItems(m_setNames);
    // Stays 0, the first set offered, when setName is empty or matches none.
    int index = 0;
    for (int i = 0; i < m_setNames.size(); ++i)
        if (m_setNames.at(i).compare(setName, Qt::CaseInsensitive) == 0)
            index = i; // the last that matches
    // With no set to offer, both menus end up empty, optionsSetName() gives an empty string and
    // OKButton refuses.
    if (m_setNames.isEmpty()) {
        m_pOptionsFiles.reset();
        mOptionsComboBox->clear();
        return;
    }
    mOptionsSetMenu->setCurrentIndex(index);
    loadOptionsByIndex(index);
}

void AddOrReplaceCustomOptionsPanel::loadOptionsByIndex(int setIndex)
{
    // Cleared before the checks, so every early return leaves an empty menu and not the options of
    // the previous set.
    mOptionsComboBox->clear();
    m_pOptionsFiles.reset();
    std::string set;
    // The range test also catches -1, the current index of an empty menu. A set name that has no
    // exact Mac Roman form cannot be looked up.
    if (setIndex < 0 || setIndex >= m_setNames.size() ||
        !platform::MacRoman::fromQStringStrict(m_setNames.at(setIndex), set))
        return;
    m_pOptionsFiles = std::make_unique<CustomOptionsFilesList>(set);
    for (int i = 0; i < m_pOptionsFiles->count(); ++i)
        mOptionsComboBox->addItem(m_pOptionsFiles->stringAtIndex(i));
    // The name field is left blank here, and the user has to type a name.
    if (m_pOptionsFiles->count() == 0)
        return;
    // Offers the option named by the LastCustOption preference if this set has it, otherwise the
    // first.
    const int last = m_pOptionsFiles->indexOfEqualString(pref("LastCustOption"));
    mOptionsComboBox->setCurrentIndex(last >= 0 ? last : 0);
}

void AddOrReplaceCustomOptionsPanel::OptionsSetMenu() { loadOptionsByIndex(mOptionsSetMenu->currentIndex()); }

// Asks again only after a duplicate name. A created set and a failed creation both leave the loop,
// the latter with a message.
void AddOrReplaceCustomOptionsPanel::CreateOptionSetButton()
{
    mCreateSetPanel->initializeName(QStringLiteral("Custom Options"));
    QString created;
    while (mCreateSetPanel->exec() == QDialog::Accepted && !mCreateSetPanel->canceled()) {
        const QString name = mCreateSetPanel->setName();
        // A fresh list of all sets, so a name is also compared with the read-only ones that the
        // menu leaves out.
        if (CustomOptionsSets().isDuplicate(name)) {
            refuse(QStringLiteral("DuplicatOptionSetName"));
            continue;
        }
        std::string mac;
        // validSetName must come first: it fills mac, which createOptionsSet needs.
        if (SetNameRules::validSetName(name, &mac) && CustomOptionsFiles::createOptionsSet(mac))
            created = name;
        else
            refuse(QStringLiteral("SetNotCreated"), 2);
        break;
    }
    mCreateSetPanel->hide();
    // Still empty after Cancel or a failure; the menus then keep their present choice. Otherwise
    // the new set is loaded and selected.
    if (!created.isEmpty())
        setOptionByName(created);
}

// Only checks the names and notes the result. The options themselves are stored when the caller
// runs storeCurrentOptions.
void AddOrReplaceCustomOptionsPanel::OKButton()
{
    if (optionsSetName().isEmpty()) {
        refuse(QStringLiteral("NoCustomOptionSet"));
        return;
    }
    if (optionsFileName().isEmpty()) {
        refuse(QStringLiteral("BlankName"));
        mOptionsComboBox->setFocus();
        return;
    }
    std::string mac;
    // Only the success of the conversion counts here; storeCurrentOptions converts the name again
    // when it stores.
    if (!platform::MacRoman::fromQStringStrict(optionsFileName(), mac)) {
        refuse(QStringLiteral("CustomOptionNameErr"));
        mOptionsComboBox->setFocus();
        return;
    }
    m_bResult = true;
    m_bCanceled = false;
    accept();
}

void AddOrReplaceCustomOptionsPanel::CancelButton()
{
    m_bResult = false;
    // Calls the base class directly because reject() is overridden to come back here.
    ModalPanel::reject();
}

QString AddOrReplaceCustomOptionsPanel::optionsFileName() const { return mOptionsComboBox->currentText(); }

QString AddOrReplaceCustomOptionsPanel::optionsSetName() const { return mOptionsSetMenu->currentText(); }

// Works after the panel has closed, since the names are read from its menus, which still hold
// them. Without a preceding OK it returns NO at once and shows no message.
bool AddOrReplaceCustomOptionsPanel::storeCurrentOptions() const
{
    std::string option, set;
    if (!m_bResult || !platform::MacRoman::fromQStringStrict(optionsFileName(), option) ||
        !platform::MacRoman::fromQStringStrict(optionsSetName(), set))
        return false;
    switch (CustomOptionStore::addOrReplaceOption(option, set)) {
    case CustomOptionStore::Result::Added:
    case CustomOptionStore::Result::Replaced:
        return true;
    case CustomOptionStore::Result::ReadOnlySet:
        refuse(QStringLiteral("ReadOnlySet"));
        return false;
    // Every other result of the store shares this one message.
    default:
        refuse(QStringLiteral("CustomOptionNotSaved"), 2);
        return false;
    }
}

// ---------------------------------------------------------------- RemoveCustomOptionsPanel

RemoveCustomOptionsPanel::RemoveCustomOptionsPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("RemoveCustomOptionTitle"));
    mOptionsSetMenu = new QComboBox(this);
    mOptionsView = new adminui::NameTable(this);
    mOptionsView->setMinimumSize(280, 220);
    mRemoveOptionsButton = button(this, "RemoveButton");
    auto* done = button(this, "DoneButton");
    auto* setLabel = new QLabel(displayText("CustomOptionSetLabel"), this);
    setLabel->setBuddy(mOptionsSetMenu);
    auto* top = new QHBoxLayout;
    top->addWidget(setLabel);
    top->addWidget(mOptionsSetMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mRemoveOptionsButton);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mOptionsView, 1);
    layout->addLayout(buttons);
    connect(mOptionsSetMenu, &QComboBox::activated, this, &RemoveCustomOptionsPanel::OptionsSetMenu);
    connect(mRemoveOptionsButton, &QPushButton::clicked, this, &RemoveCustomOptionsPanel::RemoveButton);
    connect(done, &QPushButton::clicked, this, &RemoveCustomOptionsPanel::DoneButton);
}

RemoveCustomOptionsPanel::~RemoveCustomOptionsPanel() = default;

// Read-only sets are listed here too, and RemoveButton turns them down. Menu rows therefore equal
// catalog indexes, which loadOptionsByIndex relies on.
void RemoveCustomOptionsPanel::initialize()
{
    m_pOptionsSets = std::make_unique<CustomOptionsSets>();
    mOptionsSetMenu->clear();
    for (int i = 0; i < m_pOptionsSets->count(); ++i)
        mOptionsSetMenu->addItem(m_pOptionsSets->getStringAtIndex(i));
    const int last = m_pOptionsSets->indexOfEqualString(pref("LastCustOptSet"));
    const int index = last >= 0 ? last : 0;
    if (m_pOptionsSets->count() == 0) {
        // The index -1 empties the table and disables the Remove button.
        loadOptionsByIndex(-1);
        return;
    }
    mOptionsSetMenu->setCurrentIndex(index);
    loadOptionsByIndex(index);
}

void RemoveCustomOptionsPanel::loadOptionsByIndex(int setIndex)
{
    // Stays null for an index out of range. names is then empty as well, so the return below comes
    // before the pointer is used.
    m_pOptionsFiles.reset();
    QStringList names;
    if (m_pOptionsSets && setIndex >= 0 && setIndex < m_pOptionsSets->count()) {
        m_pOptionsFiles = std::make_unique<CustomOptionsFilesList>(m_pOptionsSets->macRomanAtIndex(setIndex));
        for (int i = 0; i < m_pOptionsFiles->count(); ++i)
            names.append(m_pOptionsFiles->stringAtIndex(i));
    }
    mOptionsView->setNames(names);
    mRemoveOptionsButton->setEnabled(!names.isEmpty());
    if (names.isEmpty())
        return;
    const int last = m_pOptionsFiles->indexOfEqualString(pref("LastCustOption"));
    // Some row is always selected when there are options, so the enabled Remove button has
    // something to act on.
    mOptionsView->selectRow(last >= 0 ? last : 0);
}

void RemoveCustomOptionsPanel::OptionsSetMenu() { loadOptionsByIndex(mOptionsSetMenu->currentIndex()); }

void RemoveCustomOptionsPanel::RemoveButton()
{
    const int row = mOptionsView->selectedRow();
    // A negative row means that nothing is selected.
    if (row < 0 || !m_pOptionsFiles)
        return;
    const QString set = mOptionsSetMenu->currentText();
    if (ObjUtils::readOnlyName(set)) {
        refuse(QStringLiteral("ReadOnlySet"));
        return;
    }
    const QString option = mOptionsView->selectedName();
    if (!adminui::askYesNo("Error", "RemoveCompTest", {option}))
        return;
    // The table was filled in the order of m_pOptionsFiles, so its row is an index there. The file
    // and set names come from that list and not from the displayed texts.
    if (!CustomOptionsFiles::removeOptionFromSet(m_pOptionsFiles->nameAtIndex(row), m_pOptionsFiles->getSetName()))
        refuse(QStringLiteral("CustomOptionNotRemoved"), 2);
    // Runs after a failure as well, so the table shows what the set holds now. The selection is
    // worked out afresh.
    loadOptionsByIndex(mOptionsSetMenu->currentIndex());
}
