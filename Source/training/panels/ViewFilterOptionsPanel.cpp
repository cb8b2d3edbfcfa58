/*
 * Shows a stored pair of records, a BrsRec and a FilterRec, as controls and writes them back on
 * OK. initialize() loads the pair chosen by m_pair and sets which groups are visible and which
 * fields are enabled; clicks then adjust only the controls. OKButton() clamps the numbers, gathers
 * the controls through state() and merges them into a freshly loaded pair. While
 * mAlwaysMatchBRSButtonChk is checked, the self-paced group shows the administrator's values and
 * is locked. Programmatic changes do not raise the click signals, so the code that makes them must
 * also update visibility and enabling.
 */
#include "training/panels/ViewFilterOptionsPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
} // namespace

ViewFilterOptionsPanel::ViewFilterOptionsPanel(QWidget* parent, FilterPair pair) : ModalPanel(parent), m_pair(pair)
{
    setWindowTitle(text("FilterTitle"));
    mRadio1Button = new QButtonGroup(this);
    const char* rowKeys[3] = {"FilterAll", "FilterSelfPaced", "FilterForcedSpeed"};
    auto* rows = new QVBoxLayout;
    // The button ids equal the index in mRows, so checkedId() can serve directly as the row: 0
    // all, 1 self-paced, 2 forced-speed.
    for (int i = 0; i < 3; ++i) {
        mRows[i] = new QRadioButton(text(rowKeys[i]), this);
        mRadio1Button->addButton(mRows[i], i);
        rows->addWidget(mRows[i]);
    }
    mAlwaysMatchBRSButtonChk = new QCheckBox(text("FilterAlwaysMatchBRS"), this);

    // Every control of this group takes the group as its parent, because setSelfPacedEnabled()
    // finds them that way. A new self-paced control parented elsewhere would be neither locked nor
    // hidden with the rest.
    mSelfPacedGroup = new QGroupBox(text("FilterSelfPaced"), this);
    mExcludeRepeatedCanceledTestsChk = new QCheckBox(text("FilterExcludeRepeated"), mSelfPacedGroup);
    mExcludeLowSpeedsChk = new QCheckBox(text("FilterExcludeLow"), mSelfPacedGroup);
    mExcludeHighSpeedsChk = new QCheckBox(text("FilterExcludeHigh"), mSelfPacedGroup);
    mRequireScorePercentChk = new QCheckBox(text("FilterRequirePercent"), mSelfPacedGroup);
    mLowWordsPerMinuteEdt = new NumberField(5, mSelfPacedGroup);
    mHighWordsPerMinuteEdt = new NumberField(5, mSelfPacedGroup);
    mRequiredPercentEdt = new NumberField(3, mSelfPacedGroup);
    mLowWordsEndTxt = new QLabel(text("FilterWordsPerMinute"), mSelfPacedGroup);
    mHighWordsEndTxt = new QLabel(text("FilterWordsPerMinute"), mSelfPacedGroup);
    mPercentEndTxt = new QLabel(text("FilterPercent"), mSelfPacedGroup);
    mPartialNameSPTxt = new QCheckBox(text("FilterPartialNameSP"), mSelfPacedGroup);
    mPartialNameSPEdt = new QLineEdit(mSelfPacedGroup);
    auto* sp = new QGridLayout(mSelfPacedGroup);
    sp->addWidget(mExcludeRepeatedCanceledTestsChk, 0, 0, 1, 3);
    sp->addWidget(mExcludeLowSpeedsChk, 1, 0);
    sp->addWidget(mLowWordsPerMinuteEdt, 1, 1);
    sp->addWidget(mLowWordsEndTxt, 1, 2);
    sp->addWidget(mExcludeHighSpeedsChk, 2, 0);
    sp->addWidget(mHighWordsPerMinuteEdt, 2, 1);
    sp->addWidget(mHighWordsEndTxt, 2, 2);
    sp->addWidget(mRequireScorePercentChk, 3, 0);
    sp->addWidget(mRequiredPercentEdt, 3, 1);
    sp->addWidget(mPercentEndTxt, 3, 2);
    sp->addWidget(mPartialNameSPTxt, 4, 0);
    sp->addWidget(mPartialNameSPEdt, 4, 1, 1, 2);

    mForcedSpeedGroup = new QGroupBox(text("FilterForcedSpeed"), this);
    mExcludeResultsFSChk = new QCheckBox(text("FilterExcludeRepeatedFS"), mForcedSpeedGroup);
    mPartialNameFSTxt = new QCheckBox(text("FilterPartialNameFS"), mForcedSpeedGroup);
    mPartialNameFSEdt = new QLineEdit(mForcedSpeedGroup);
    auto* fs = new QGridLayout(mForcedSpeedGroup);
    fs->addWidget(mExcludeResultsFSChk, 0, 0, 1, 2);
    fs->addWidget(mPartialNameFSTxt, 1, 0);
    fs->addWidget(mPartialNameFSEdt, 1, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(rows);
    column->addWidget(mAlwaysMatchBRSButtonChk);
    column->addWidget(mSelfPacedGroup);
    column->addWidget(mForcedSpeedGroup);
    column->addStretch(1);
    column->addLayout(okCancelRow(this));
    resize(520, 420);

    // idClicked comes from user clicks, not from setChecked(), so selectRow() does not reach
    // Radio1Button() and its callers show or hide the groups themselves.
    connect(mRadio1Button, &QButtonGroup::idClicked, this, [this](int row) { Radio1Button(row); });
    connect(mExcludeLowSpeedsChk, &QCheckBox::clicked, this, [this] { ExcludeLowWordsPerMinuteButton(); });
    connect(mExcludeHighSpeedsChk, &QCheckBox::clicked, this, [this] { ExcludeHighWordsPerMinuteButton(); });
    connect(mRequireScorePercentChk, &QCheckBox::clicked, this, [this] { RequirePercentButton(); });
    connect(mPartialNameSPTxt, &QCheckBox::clicked, this, [this] { PartialTextSPButton(); });
    connect(mPartialNameFSTxt, &QCheckBox::clicked, this, [this] { PartialTextFSButton(); });
    connect(mAlwaysMatchBRSButtonChk, &QCheckBox::clicked, this, [this] { AlwaysMatchBRSButton(); });
    // editingFinished also fires when a field loses focus, which can happen while the dialog is
    // closing. m_observing limits the clamping to the time between initialize() and OK or Cancel.
    for (NumberField* f : {mLowWordsPerMinuteEdt, mHighWordsPerMinuteEdt, mRequiredPercentEdt})
        connect(f, &QLineEdit::editingFinished, this, [this] {
            if (m_observing)
                textDidEnd();
        });
}

// Gives -1 when no row is checked.
int ViewFilterOptionsPanel::selectedRow() const { return mRadio1Button->checkedId(); }

// A row outside 0 to 2 clears the choice, as selectRow(-1) does in initialize().
void ViewFilterOptionsPanel::selectRow(int row)
{
    if (row >= 0 && row < 3) {
        mRows[row]->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the rows are cleared.
    mRadio1Button->setExclusive(false);
    for (QRadioButton* r : mRows)
        r->setChecked(false);
    mRadio1Button->setExclusive(true);
}

// The panel object is reused, so each opening must undo what the last one left: the chosen row,
// disabled rows and a locked self-paced group. The order matters, because filling the fields and
// enabling the group both change the enabled state that the last steps settle.
void ViewFilterOptionsPanel::initialize()
{
    BrsRec brs;
    FilterRec filter;
    loadPair(&brs, &filter);
    setSelfPacedValuesAndFilters(brs, filter);
    setForcedSpeedValues(filter);
    mAlwaysMatchBRSButtonChk->setChecked(filter.alwaysMatchBRS != 0);
    mPartialNameSPTxt->setChecked(filter.bUsePartialNameSP != 0);
    mPartialNameFSTxt->setChecked(filter.bUsePartialNameFS != 0);
    selectRow(-1);
    for (QRadioButton* r : mRows)
        r->setEnabled(true);
    // Enables the whole group, including number fields whose check box is off;
    // checkEnabledFields() or the lock below corrects that.
    enableSelfPacedValues();
    if (filter.alwaysMatchBRS) {
        selectRow(1);
        // Locking has to come after the fill, since the fill sets the enabled state of the three
        // number fields again.
        fillFromAdministrator();
        disableSelfPacedValues();
        hideSelfPacedValues(false);
        hideForcedSpeedValues(true);
        for (QRadioButton* r : mRows)
            r->setEnabled(false);
        mPartialNameSPTxt->setChecked(false);
    } else {
        // The stored option counts from 1 and the rows from 0: viewOption 3 selects row 2 and
        // shows only the forced-speed group. Any other value leaves no row chosen.
        switch (filter.viewOption) {
        case 1:
            selectRow(0);
            hideSelfPacedValues(true);
            hideForcedSpeedValues(true);
            break;
        case 2:
            selectRow(1);
            hideSelfPacedValues(false);
            hideForcedSpeedValues(true);
            break;
        case 3:
            selectRow(2);
            hideSelfPacedValues(true);
            hideForcedSpeedValues(false);
            break;
        default:
            break;
        }
        checkEnabledFields();
    }
    m_observing = true;
}

// Combines the administrator's BrsRec with the stored FilterRec of this pair. The BrsRec named
// unused is there only because loadPair() reads both records. Self-paced edits not yet saved are
// overwritten in the controls.
void ViewFilterOptionsPanel::fillFromAdministrator()
{
    BrsRec admin;
    GlobalOptions::instance().getBRSValues(&admin);
    BrsRec unused;
    FilterRec stored;
    loadPair(&unused, &stored);
    setSelfPacedValuesAndFilters(admin, stored);
}

// The rules turn the records into plain values in a temporary ViewFilterState, of which only the
// self-paced part is used here. The check box for the partial name is not set here; initialize()
// takes it from the filter record.
void ViewFilterOptionsPanel::setSelfPacedValuesAndFilters(const BrsRec& brs, const FilterRec& filter)
{
    ViewFilterState s;
    ViewFilterRules::fillSelfPaced(s, brs, filter);
    mExcludeRepeatedCanceledTestsChk->setChecked(s.excludeRepeatedCanceled);
    mExcludeLowSpeedsChk->setChecked(s.excludeLow);
    mExcludeHighSpeedsChk->setChecked(s.excludeHigh);
    mRequireScorePercentChk->setChecked(s.requirePercent);
    mLowWordsPerMinuteEdt->setValue(s.low);
    mHighWordsPerMinuteEdt->setValue(s.high);
    mRequiredPercentEdt->setValue(s.percent);
    mLowWordsPerMinuteEdt->setEnabled(s.excludeLow);
    mHighWordsPerMinuteEdt->setEnabled(s.excludeHigh);
    mRequiredPercentEdt->setEnabled(s.requirePercent);
    mPartialNameSPEdt->setText(platform::MacRoman::toQString(s.partialNameSP));
}

void ViewFilterOptionsPanel::setForcedSpeedValues(const FilterRec& filter)
{
    ViewFilterState s;
    ViewFilterRules::fillForcedSpeed(s, filter);
    mExcludeResultsFSChk->setChecked(s.excludeRepeatedCanceledFS);
    mPartialNameFSEdt->setText(platform::MacRoman::toQString(s.partialNameFS));
}

// Ties each edit field to its own check box. It takes no account of the administrator lock, so
// calling it while the group is locked would reopen the number field of any checked box.
void ViewFilterOptionsPanel::checkEnabledFields()
{
    mLowWordsPerMinuteEdt->setEnabled(mExcludeLowSpeedsChk->isChecked());
    mHighWordsPerMinuteEdt->setEnabled(mExcludeHighSpeedsChk->isChecked());
    mRequiredPercentEdt->setEnabled(mRequireScorePercentChk->isChecked());
    mPartialNameSPEdt->setEnabled(mPartialNameSPTxt->isChecked());
    mPartialNameFSEdt->setEnabled(mPartialNameFSTxt->isChecked());
}

// Sets each child by itself and leaves the group box enabled. Enabling therefore also opens fields
// whose box is unchecked, so checkEnabledFields() has to follow.
void ViewFilterOptionsPanel::setSelfPacedEnabled(bool enabled)
{
    for (QWidget* w : mSelfPacedGroup->findChildren<QWidget*>())
        w->setEnabled(enabled);
}

void ViewFilterOptionsPanel::enableSelfPacedValues() { setSelfPacedEnabled(true); }

void ViewFilterOptionsPanel::disableSelfPacedValues() { setSelfPacedEnabled(false); }

void ViewFilterOptionsPanel::hideSelfPacedValues(bool hide) { mSelfPacedGroup->setVisible(!hide); }

void ViewFilterOptionsPanel::hideForcedSpeedValues(bool hide) { mForcedSpeedGroup->setVisible(!hide); }

// Row 0 hides both groups, row 1 shows the self-paced one and row 2 the forced-speed one.
void ViewFilterOptionsPanel::Radio1Button(int row)
{
    hideSelfPacedValues(row != 1);
    hideForcedSpeedValues(row != 2);
}

// Checking does the same fill, lock and row change as initialize() does for a stored match.
void ViewFilterOptionsPanel::AlwaysMatchBRSButton()
{
    if (mAlwaysMatchBRSButtonChk->isChecked()) {
        selectRow(1);
        fillFromAdministrator();
        disableSelfPacedValues();
        hideSelfPacedValues(false);
        hideForcedSpeedValues(true);
        for (QRadioButton* r : mRows)
            r->setEnabled(false);
        return;
    }
    // Unchecking leaves row 1 selected and the administrator's numbers in the fields, now open to
    // editing; the user's stored values are not loaded again.
    enableSelfPacedValues();
    hideForcedSpeedValues(true);
    for (QRadioButton* r : mRows)
        r->setEnabled(true);
    checkEnabledFields();
}

// Each number is clamped by itself, whether or not its check box is on, and the result is written
// back so that the user sees what will be saved.
void ViewFilterOptionsPanel::validateValues()
{
    mLowWordsPerMinuteEdt->setValue(ViewFilterRules::clampSpeed(mLowWordsPerMinuteEdt->value()));
    mHighWordsPerMinuteEdt->setValue(ViewFilterRules::clampSpeed(mHighWordsPerMinuteEdt->value()));
    mRequiredPercentEdt->setValue(ViewFilterRules::clampPercent(mRequiredPercentEdt->value()));
}

// Reads the controls as they stand, without clamping, so validateValues() must run first when the
// result is to be stored. The partial names are converted back to Mac Roman, the reverse of the
// conversion made when they were filled in.
ViewFilterState ViewFilterOptionsPanel::state() const
{
    ViewFilterState s;
    s.row = selectedRow();
    s.excludeRepeatedCanceled = mExcludeRepeatedCanceledTestsChk->isChecked();
    s.excludeLow = mExcludeLowSpeedsChk->isChecked();
    s.excludeHigh = mExcludeHighSpeedsChk->isChecked();
    s.requirePercent = mRequireScorePercentChk->isChecked();
    s.low = mLowWordsPerMinuteEdt->value();
    s.high = mHighWordsPerMinuteEdt->value();
    s.percent = mRequiredPercentEdt->value();
    s.usePartialNameSP = mPartialNameSPTxt->isChecked();
    s.partialNameSP = platform::MacRoman::fromQString(mPartialNameSPEdt->text());
    s.alwaysMatchBRS = mAlwaysMatchBRSButtonChk->isChecked();
    s.excludeRepeatedCanceledFS = mExcludeResultsFSChk->isChecked();
    s.usePartialNameFS = mPartialNameFSTxt->isChecked();
    s.partialNameFS = platform::MacRoman::fromQString(mPartialNameFSEdt->text());
    return s;
}

void ViewFilterOptionsPanel::saveSettings()
{
    FilterOptions& options = FilterOptions::instance();
    // Every field the panel shows is overwritten; the rest of the stored pair stays.
    BrsRec brs;
    FilterRec filter;
    loadPair(&brs, &filter);
    ViewFilterRules::toRecords(state(), brs, filter);
    // This choice must match the one in loadPair(), or one pair would be merged into the other.
    if (m_pair == FilterPair::Export) {
        options.saveExportFilterValues(&filter);
        options.saveExportSelfPacedValues(&brs);
    } else {
        options.saveViewFilterValues(&filter);
        options.saveViewSelfPacedValues(&brs);
    }
}

void ViewFilterOptionsPanel::loadPair(BrsRec* brs, FilterRec* filter) const
{
    FilterOptions& options = FilterOptions::instance();
    if (m_pair == FilterPair::Export) {
        options.getExportSelfPacedValues(brs);
        options.getExportFilterValues(filter);
    } else {
        options.getViewSelfPacedValues(brs);
        options.getViewFilterValues(filter);
    }
}

// Observing ends first, so a focus change during closing does not start another validation. The
// explicit validation covers a field still being edited, and it precedes saveSettings(), which
// reads the fields.
void ViewFilterOptionsPanel::OKButton()
{
    m_observing = false;
    m_bCanceled = false;
    validateValues();
    saveSettings();
    accept();
}

// The clamping here touches only the fields, as nothing is saved. ModalPanel::reject() is named in
// full because this class's reject() leads back here.
void ViewFilterOptionsPanel::CancelButton()
{
    m_observing = false;
    validateValues();
    ModalPanel::reject();
}
