/*
 * Builds the panel shown before a drill session and its two sheets, one with the session's details
 * and one to edit the manual speed. The session panel keeps the drill as a plain pointer with a
 * session number counted from 1, and subtracts 1 wherever an index is needed. The manual speed
 * travels through the preferences: the override sheet stores it on OK, and the session panel reads
 * it back for its text and its check. Each panel must be initialized before exec. Speeds and their
 * wording come from SessionSpeedRule and ForcedSpeedRule.
 */
#include "training/panels/DrillSessionPanels.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "foundation/base/LeafAlert.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillSessionRec.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/drills/SessionSpeedRule.h"
#include "training/tests/ForcedSpeedRule.h"

namespace {

QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

// A name that fills its whole field has no closing NUL, so strnlen stops at the field's end.
// Taking the array by reference lets the compiler reject a field of another size.
QString name(const char (&field)[drillrecords::kNameField])
{
    return platform::MacRoman::toQString(std::string_view(field, strnlen(field, drillrecords::kNameField)));
}

// index counts from 0. The result points into the drill's own vector, so it holds only while the
// drill lives and its sessions are not changed. A session number of 0 arrives here as -1 and gives
// nullptr, like a null drill.
const DrillSessionRec* sessionAt(const DrillRec* drill, int index)
{
    if (!drill || index < 0 || size_t(index) >= drill->sessions.size())
        return nullptr;
    return &drill->sessions[size_t(index)];
}

// Shows the speed refused, and whether it was.
bool refusedAsTooSlow(const SessionSpeedRule::Speed& speed)
{
    if (speed.runnable())
        return false;
    // The user is told here, so a caller only has to return and leave its panel open.
    LeafAlert::messageWithTypeAndSeverity(SessionSpeedRule::tooSlowMessage(speed.speed), 0, 1);
    return true;
}

QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Names from the drill record are shown letter for letter; with Qt's automatic format, one
    // that looks like HTML would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// ---------------------------------------------------------------- details

DrillSessionInfoDetailPanel::DrillSessionInfoDetailPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text("DrillDetailTitle"));
    setWindowModality(Qt::WindowModal);
    auto* form = new QFormLayout;
    // Makes a value label, adds it to the form beside its caption and returns it. The rows appear
    // in the order of the calls below.
    auto add = [&](const char* key) {
        QLabel* value = valueLabel(this);
        form->addRow(text(key), value);
        return value;
    };
    mDrillSetTxt = add("DrillDetailSet");
    mDrillNameTxt = add("DrillDetailName");
    mSessionTxt = add("DrillDetailSession");
    mReadingMaterialSetTxt = add("DrillDetailMaterialSet");
    mReadingMaterialTxt = add("DrillDetailMaterial");
    mPresetOptionsSetTxt = add("DrillDetailOptionsSet");
    mPresetOptionsTxt = add("DrillDetailOptions");
    mSpeedTxt = add("DrillDetailSpeed");
    auto* ok = new QPushButton(text("DrillDetailOK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DrillSessionInfoDetailPanel::OKButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
}

void DrillSessionInfoDetailPanel::initializeForSessionAndSet(const DrillRec* drill, int sessionIndex,
                                                             const std::string& setName, int32_t brs)
{
    mDrillSetTxt->setText(platform::MacRoman::toQString(setName));
    const DrillSessionRec* session = sessionAt(drill, sessionIndex);
    // Everything but the set name is cleared before the session is tested, so an index out of
    // range leaves empty fields and not the values of the session shown before.
    for (QLabel* field : {mDrillNameTxt, mSessionTxt, mReadingMaterialSetTxt, mReadingMaterialTxt,
                          mPresetOptionsSetTxt, mPresetOptionsTxt, mSpeedTxt})
        field->clear();
    if (!session)
        return;
    mDrillNameTxt->setText(name(drill->header.name));
    // The index counts from 0 and the text from 1: index 2 in a drill of 10 sessions reads "3 of
    // 10".
    mSessionTxt->setText(QStringLiteral("%1 of %2").arg(sessionIndex + 1).arg(drill->sessions.size()));
    mReadingMaterialSetTxt->setText(name(session->readingMaterialSet));
    mReadingMaterialTxt->setText(name(session->readingMaterial));
    mPresetOptionsSetTxt->setText(name(session->presetOptionsSet));
    mPresetOptionsTxt->setText(name(session->presetOption));
    mSpeedTxt->setText(SessionSpeedRule::detailText(*session, brs));
}

// ---------------------------------------------------------------- the manual speed

DrillSessionSpeedOverridePanel::DrillSessionSpeedOverridePanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text("DrillOverrideTitle"));
    setWindowModality(Qt::WindowModal);
    mTargetSpeedRadio = new QButtonGroup(this);
    mRelativeRow = new QRadioButton(text("DrillOverrideRelativeRow"), this);
    mExplicitRow = new QRadioButton(text("DrillOverrideExplicitRow"), this);
    // These ids are what checkedId returns, which lets selectedRow be compared with kRelative and
    // kExplicit.
    mTargetSpeedRadio->addButton(mRelativeRow, kRelative);
    mTargetSpeedRadio->addButton(mExplicitRow, kExplicit);
    mRelativeTimeTxt = new QLabel(text("DrillOverrideFactorLabel"), this);
    mRelativeTimeEdit = new QLineEdit(this);
    // Accepts 0 to 100 with up to two decimals. The C locale makes the point the decimal sign
    // whatever the system language; factor and initialize read and write the field in the same
    // locale, and the three have to agree.
    auto* factorValidator = new QDoubleValidator(0.0, 100.0, 2, mRelativeTimeEdit);
    factorValidator->setLocale(QLocale::c());
    factorValidator->setNotation(QDoubleValidator::StandardNotation);
    mRelativeTimeEdit->setValidator(factorValidator);
    mRelativeTimeEdit->setFixedWidth(70);
    mForceToCharacterCheck = new QCheckBox(text("DrillOverrideForceToChar"), this);
    mSpeedInCPMTxt = new QLabel(this);
    mSpeedTxt = new NumberField(6, this);
    mSpeedTxt->setFixedWidth(70);
    mSpeedTypeMenu = new QComboBox(this);
    // The order of the entries is the unit number, 0 WPM, 1 CPS and 2 CPM, because the menu's
    // index is stored as speedType without translation.
    mSpeedTypeMenu->addItems(
        {text("DrillOverrideUnitWPM"), text("DrillOverrideUnitCPS"), text("DrillOverrideUnitCPM")});
    mApproximateWPMTxt = new QLabel(this);
    mIgnoreFineTuneCheck = new QCheckBox(text("DrillOverrideIgnoreFineTune"), this);

    // Each row's own controls sit indented under it; the other row's are hidden.
    auto indented = [](QBoxLayout* row) {
        row->setContentsMargins(24, 0, 0, 0);
        return row;
    };
    auto* relative = indented(new QHBoxLayout);
    relative->addWidget(mRelativeTimeTxt);
    relative->addWidget(mRelativeTimeEdit);
    relative->addWidget(mSpeedInCPMTxt);
    relative->addStretch(1);
    auto* force = indented(new QHBoxLayout);
    force->addWidget(mForceToCharacterCheck);
    auto* explicitRow = indented(new QHBoxLayout);
    explicitRow->addWidget(mSpeedTxt);
    explicitRow->addWidget(mSpeedTypeMenu);
    explicitRow->addWidget(mApproximateWPMTxt);
    explicitRow->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mRelativeRow);
    column->addLayout(relative);
    column->addLayout(force);
    column->addWidget(mExplicitRow);
    column->addLayout(explicitRow);
    column->addSpacing(6);
    column->addWidget(mIgnoreFineTuneCheck);
    column->addStretch(1);
    column->addLayout(okCancelRow(this));
    // Wide enough for the longest speed text, so nothing moves as the rows change.
    setMinimumWidth(560);
    resize(560, 200);

    // These signals report only what the user does, not changes made by code. initialize can
    // therefore set buttons, fields and boxes without running the handlers, and has to refresh the
    // texts itself.
    connect(mTargetSpeedRadio, &QButtonGroup::idClicked, this, [this](int row) { TargetSpeedButton(row); });
    connect(mSpeedTypeMenu, &QComboBox::activated, this, [this] { SpeedTypeMenu(); });
    connect(mSpeedTxt, &QLineEdit::textEdited, this, [this] { setApproxWPM(); });
    connect(mForceToCharacterCheck, &QCheckBox::clicked, this, [this] { ForceToCharacterCheck(); });
    connect(mRelativeTimeEdit, &QLineEdit::textEdited, this, [this] { RelativeTimeEdit(); });
}

// An empty or unreadable field gives 0. The relative speed is then 0 as well, which OKButton
// refuses.
double DrillSessionSpeedOverridePanel::factor() const { return QLocale::c().toDouble(mRelativeTimeEdit->text()); }

int DrillSessionSpeedOverridePanel::selectedRow() const { return mTargetSpeedRadio->checkedId(); }

void DrillSessionSpeedOverridePanel::initialize(int32_t brs)
{
    m_BRS = brs;
    // The sheet counts as cancelled from the start; OKButton clears this only once the speed has
    // been accepted and stored.
    m_bCanceled = true;
    const DrillOverride o = DrillOverride::fromPreferences();
    mForceToCharacterCheck->setChecked(o.forceToChar);
    mRelativeTimeEdit->setText(QLocale::c().toString(o.speedFactor, 'g', 6));
    mIgnoreFineTuneCheck->setChecked(o.ignoreFineTune);
    mSpeedTxt->setValue(o.customSpeed);
    // A stored unit outside the menu is moved to the nearest entry, so 7 selects entry 2. The menu
    // then has a selection, and its index remains a valid unit.
    mSpeedTypeMenu->setCurrentIndex(std::clamp(o.speedType, 0, 2));
    // The row is set after the fields are filled, since updateDisplayWithRow works out the
    // approximate speed from the speed field and the unit menu. The relative text likewise needs
    // m_BRS and the factor to be in place.
    updateDisplayWithRow(o.relativeType ? kRelative : kExplicit);
    setRelApproxSpeed(o.forceToChar);
}

void DrillSessionSpeedOverridePanel::updateDisplayWithRow(int row)
{
    // Any row other than kRelative counts as explicit. The button is checked here as well because
    // initialize gets here without a click.
    mTargetSpeedRadio->button(row == kRelative ? kRelative : kExplicit)->setChecked(true);
    const bool relative = row == kRelative;
    for (QWidget* w : {static_cast<QWidget*>(mSpeedTxt), static_cast<QWidget*>(mSpeedTypeMenu),
                       static_cast<QWidget*>(mApproximateWPMTxt)})
        w->setVisible(!relative);
    for (QWidget* w : {static_cast<QWidget*>(mForceToCharacterCheck), static_cast<QWidget*>(mSpeedInCPMTxt),
                       static_cast<QWidget*>(mRelativeTimeTxt), static_cast<QWidget*>(mRelativeTimeEdit)})
        w->setVisible(relative);
    // Has to follow the loops above: they show the approximate text with the explicit row, and
    // setApproxWPM hides it again when there is nothing to say.
    setApproxWPM();
}

void DrillSessionSpeedOverridePanel::setApproxWPM()
{
    const int unit = mSpeedTypeMenu->currentIndex();
    // The relative row gets an empty text, so the label is hidden there whatever the speed field
    // still holds.
    const QString approximate =
        selectedRow() == kExplicit ? ForcedSpeedRule::approximateText(mSpeedTxt->value(), uint32_t(unit)) : QString();
    mApproximateWPMTxt->setText(approximate);
    mApproximateWPMTxt->setVisible(!approximate.isEmpty());
}

// Works from the factor as typed and the BRS given to initialize; nothing reaches the preferences
// until OKButton.
void DrillSessionSpeedOverridePanel::setRelApproxSpeed(bool forceToChar)
{
    mSpeedInCPMTxt->setText(ForcedSpeedRule::relativeText(m_BRS, factor(), forceToChar));
}

void DrillSessionSpeedOverridePanel::ForceToCharacterCheck() { setRelApproxSpeed(mForceToCharacterCheck->isChecked()); }

void DrillSessionSpeedOverridePanel::RelativeTimeEdit() { setRelApproxSpeed(mForceToCharacterCheck->isChecked()); }

// Refuses a choice that comes out below 1: a factor of 0.01 on a BRS of 50 gives 0.5, cut to 0.
// The check asks for the manual speed, so the empty session record is not read, and the unit 0
// handed over does not affect the number.
void DrillSessionSpeedOverridePanel::OKButton()
{
    DrillOverride o;
    o.relativeType = selectedRow() == kRelative;
    o.speedFactor = factor();
    o.forceToChar = mForceToCharacterCheck->isChecked();
    // Held to 0 and above before narrowing. With the explicit row selected a 0 is refused below;
    // with the relative row it is stored unchecked, as only the selected row's speed is tested.
    o.customSpeed = static_cast<int32_t>(std::clamp<int64_t>(mSpeedTxt->value(), 0, INT32_MAX));
    o.speedType = mSpeedTypeMenu->currentIndex();
    o.ignoreFineTune = mIgnoreFineTuneCheck->isChecked();
    // The speed chosen must be able to pace a session.
    if (refusedAsTooSlow(SessionSpeedRule::sessionSpeed(DrillSessionRec{}, true, m_BRS, o, 0)))
        return;
    // Storing comes after the check, so a refused speed leaves the preferences untouched and the
    // sheet open. The values of the hidden row are saved too and are there again when the user
    // switches rows.
    o.store();
    m_bCanceled = false;
    accept();
}

// ---------------------------------------------------------------- the session panel

DrillSessionInfoPanel::DrillSessionInfoPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text("DrillSessionTitle"));
    mDrillSessionTxt = valueLabel(this);
    mSpeedTxt = valueLabel(this);
    mSpeedTxt->setWordWrap(true);
    mSpeedTypeMatrix = new QWidget(this);
    mSpeedTypeGroup = new QButtonGroup(this);
    auto* suggested = new QRadioButton(text("DrillSuggestedRow"), mSpeedTypeMatrix);
    auto* manual = new QRadioButton(text("DrillManualRow"), mSpeedTypeMatrix);
    mSpeedTypeGroup->addButton(suggested, kSuggested);
    mSpeedTypeGroup->addButton(manual, kManual);
    auto* rows = new QVBoxLayout(mSpeedTypeMatrix);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(suggested);
    rows->addWidget(manual);
    // Both sheets are children of this panel and are made once; each opening initializes them
    // again.
    mDrillSessionInfoDetailPanel = new DrillSessionInfoDetailPanel(this);
    mDrillSessionSpeedOverridePanel = new DrillSessionSpeedOverridePanel(this);
    mAbortButton = new QPushButton(text("DrillAbort"), this);
    mBeginDrillButton = new QPushButton(text("DrillBegin"), this);
    mSetManualSpeedButton = new QPushButton(text("DrillSetManualSpeed"), this);
    mSessionDetailButton = new QPushButton(text("DrillSessionDetails"), this);
    mBeginDrillButton->setDefault(true);
    // Push buttons in a QDialog are auto-default, so Enter would press whichever of these has the
    // focus. Switching that off leaves Enter to Begin.
    for (QPushButton* b : {mAbortButton, mSetManualSpeedButton, mSessionDetailButton})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(text("DrillSessionLabel"), mDrillSessionTxt);
    form->addRow(text("DrillSpeedLabel"), mSpeedTxt);
    auto* sheets = new QHBoxLayout;
    sheets->addWidget(mSetManualSpeedButton);
    sheets->addWidget(mSessionDetailButton);
    sheets->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mAbortButton);
    buttons->addWidget(mBeginDrillButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(mSpeedTypeMatrix);
    column->addLayout(sheets);
    column->addSpacing(8);
    column->addLayout(buttons);
    resize(520, sizeHint().height());

    connect(mSpeedTypeGroup, &QButtonGroup::idClicked, this, [this] { SpeedTypeMatrix(); });
    connect(mAbortButton, &QPushButton::clicked, this, &DrillSessionInfoPanel::AbortDrillButton);
    connect(mBeginDrillButton, &QPushButton::clicked, this, &DrillSessionInfoPanel::BeginDrillButton);
    connect(mSetManualSpeedButton, &QPushButton::clicked, this, &DrillSessionInfoPanel::SetManualSpeedButton);
    connect(mSessionDetailButton, &QPushButton::clicked, this, &DrillSessionInfoPanel::SessionDetailsButton);
}

// session counts from 1, unlike the index the detail sheet takes. The drill is not copied, so it
// must stay alive and unchanged while the panel is in use.
void DrillSessionInfoPanel::initializeForSessionAndSetIsSpeaking(const DrillRec* drill, int session,
                                                                 const std::string& setName, bool speaking,
                                                                 int32_t brs)
{
    // The members are set before any text, because setSpeedTextSuggested reads the drill, session,
    // BRS and speech flag from them.
    m_bSpeaking = speaking;
    m_nsSetName = setName;
    m_pDrillRec = drill;
    m_nSession = session;
    m_BRS = brs;
    m_bAbort = false;
    mDrillSessionTxt->clear();
    mSpeedTxt->clear();
    setWindowTitle(drill ? text("DrillSessionTitle") + QStringLiteral(": ") + name(drill->header.name)
                         : text("DrillSessionTitle"));
    // Without a drill, or with one that has no sessions, both texts stay empty, and
    // BeginDrillButton finds no session to start.
    if (drill && !drill->sessions.empty()) {
        mDrillSessionTxt->setText(QStringLiteral("%1 of %2").arg(session).arg(drill->sessions.size()));
        setSpeedTextSuggested(true);
    }
    // Each session opens on the suggested row, whatever was chosen for the last one. Checking the
    // button by code does not send idClicked, which is why the suggested text is set separately
    // above.
    mSpeedTypeGroup->button(kSuggested)->setChecked(true);
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    // Where the manual speed is not allowed, both rows are disabled and the tooltip gives the
    // reason. The suggested row has just been selected, so it stays in force.
    mSpeedTypeMatrix->setEnabled(misc.allowManualOverride != 0);
    mSpeedTypeMatrix->setToolTip(misc.allowManualOverride
                                     ? QString()
                                     : platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("NoDrillOverride")));
}

// Both conditions count: a manual row that is checked but disabled does not override the session's
// speed.
bool DrillSessionInfoPanel::override() const
{
    return mSpeedTypeMatrix->isEnabled() && mSpeedTypeGroup->checkedId() == kManual;
}

void DrillSessionInfoPanel::setSpeedTextSuggested(bool suggested)
{
    const auto show = [this](const QString& speed) {
        mSpeedTxt->setText(speed);
        // A text that wraps needs more height than the panel was made with.
        if (QLayout* column = layout()) {
            // The layout has to take in the new text before it is asked for a height. The height
            // of a wrapped label depends on its width, so it is worked out for the current width,
            // which stays as the user left it.
            column->activate();
            resize(width(), column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : sizeHint().height());
        }
    };
    // The override is read from the preferences on each call, so the text shows what the override
    // sheet has just stored.
    if (!suggested) {
        show(SessionSpeedRule::manualText(DrillOverride::fromPreferences(), m_BRS));
        return;
    }
    const DrillSessionRec* session = sessionAt(m_pDrillRec, m_nSession - 1);
    if (!session) {
        show(QString());
        return;
    }
    int32_t speechSpeed = 0;
    // Only a spoken session needs its option file, as the speech speed comes from the session's
    // own preset. The two names are copied up to the field length, since a full field has no
    // closing NUL.
    if (m_bSpeaking) {
        OptionFileRec options;
        CustomOptionsFiles::getOptionsBySetNameAndOptionName(
            &options, std::string(session->presetOptionsSet, strnlen(session->presetOptionsSet, drillrecords::kNameField)),
            std::string(session->presetOption, strnlen(session->presetOption, drillrecords::kNameField)));
        speechSpeed = options.options.speechSpeed;
    }
    show(SessionSpeedRule::suggestedText(*session, m_BRS, m_bSpeaking, speechSpeed));
}

// Anything but the manual row shows the suggested speed.
void DrillSessionInfoPanel::SpeedTypeMatrix() { setSpeedTextSuggested(mSpeedTypeGroup->checkedId() != kManual); }

void DrillSessionInfoPanel::SetManualSpeedButton()
{
    mDrillSessionSpeedOverridePanel->initialize(m_BRS);
    mDrillSessionSpeedOverridePanel->exec();
    mDrillSessionSpeedOverridePanel->hide();
    // Refreshes the text after a cancelled sheet too. The selected row is not changed, so a newly
    // set manual speed takes effect only once the user picks the manual row.
    SpeedTypeMatrix();
}

void DrillSessionInfoPanel::SessionDetailsButton()
{
    // Turns the number counted from 1 into the index the sheet expects.
    mDrillSessionInfoDetailPanel->initializeForSessionAndSet(m_pDrillRec, m_nSession - 1, m_nsSetName, m_BRS);
    mDrillSessionInfoDetailPanel->exec();
    mDrillSessionInfoDetailPanel->hide();
}

// Without a valid session the button does nothing and the panel stays open. The speed is worked
// out afresh from the row selected now and the stored override, so a manual speed changed a moment
// ago is the one checked. The unit 0 passed along has no bearing on whether the speed reaches 1.
void DrillSessionInfoPanel::BeginDrillButton()
{
    const DrillSessionRec* session = sessionAt(m_pDrillRec, m_nSession - 1);
    if (!session)
        return;
    // Only a speed of at least 1 can pace the session; the user may choose another.
    if (refusedAsTooSlow(
            SessionSpeedRule::sessionSpeed(*session, override(), m_BRS, DrillOverride::fromPreferences(), 0)))
        return;
    // Reached only with a speed that can run, so a refused start leaves both flags as they were.
    m_bAbort = false;
    m_bCanceled = false;
    accept();
}

void DrillSessionInfoPanel::AbortDrillButton()
{
    m_bAbort = true;
    // Naming the base class calls its reject directly and bypasses any override of it in this
    // class.
    ModalPanel::reject();
}
