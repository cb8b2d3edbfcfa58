/*
 * Shows the delay settings of the current options as rows of check box, field and stepper, and
 * writes them back on OK. The constructor builds the widgets and connects each row to DoCheck,
 * DoStepper and DoEdit, initialize fills the rows from the options, and OKButton copies them back.
 * A table of member pointers ties a row to its value and flag in DelayRec, so loading and storing
 * walk the same rows in the same way. The constructor loads no settings, so initialize has to run
 * before the panel is shown.
 */
#include "reader/panels/FineTunePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"
#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "platform/StringTables.h"

using namespace panelrules::finetune;

namespace {

QString display(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QLatin1String(key)); }

constexpr int kDelayStep = 10;
constexpr int kWordLengthStep = 1;

} // namespace

// Indexed by Row, so the entries must stand in the order of the enum. A new row needs an enum
// value before kRowCount and an entry at the same position here; a missing last entry would
// compile and leave null member pointers.
const FineTunePanel::RowFields FineTunePanel::kRowFields[kRowCount] = {
    {&DelayRec::longWordDelay, &DelayRec::bLongWordDelay, "FineTuneLongWord"},
    {&DelayRec::sentenceDelay, &DelayRec::bSentenceDelay, "FineTuneSentenceEnding"},
    {&DelayRec::punctuationDelay, &DelayRec::bPuctuationDelay, "FineTunePunctuation"},
    {&DelayRec::beginningOfLineDelay, &DelayRec::bBeginningOfLineDelay, "FineTuneBeginningOfLine"},
    {&DelayRec::beginningOfPageDelay, &DelayRec::bBeginningOfPageDelay, "FineTuneBeginningOfPage"},
    {&DelayRec::minimumDelay, &DelayRec::bMinimumDelay, "FineTuneMinimum"},
};

FineTunePanel::FineTunePanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(display("FineTuneTitle"));

    auto* grid = new QGridLayout;
    // Column 5 holds nothing and takes the spare width, which keeps columns 0 to 4 together.
    grid->setColumnStretch(5, 1);
    for (int r = 0; r < kRowCount; ++r) {
        RowControls& c = m_rows[r];
        c.check = new QCheckBox(display(kRowFields[r].labelKey), this);
        c.edit = new NumberField(5, this);
        c.stepper = new Stepper(kDelayStep, this);
        grid->addWidget(c.check, r, 0);
        grid->addWidget(c.edit, r, 1);
        grid->addWidget(c.stepper, r, 2);
        grid->addWidget(new QLabel(display("FineTuneMilliseconds"), this), r, 3);
        // A copy for the lambdas to capture by value, since they run long after the loop variable
        // is gone.
        const Row row = Row(r);
        connect(c.check, &QCheckBox::clicked, this, [this, row] { DoCheck(row); });
        connect(c.stepper, &Stepper::stepped, this, [this, row] { DoStepper(row); });
        connect(c.edit, &NumberField::editingFinished, this, [this, row] { DoEdit(row); });
    }
    // The word length belongs to the long-word row.
    mWordLengthEdit = new NumberField(2, this);
    mWordLengthStepper = new Stepper(kWordLengthStep, this);
    auto* wordLength = new QHBoxLayout;
    wordLength->addWidget(new QLabel(display("FineTuneWordLengthFrom"), this));
    wordLength->addWidget(mWordLengthEdit);
    wordLength->addWidget(mWordLengthStepper);
    wordLength->addWidget(new QLabel(display("FineTuneWordLengthLetters"), this));
    // LongWord serves as the grid row too, because the loop above placed each row at its enum
    // value.
    grid->addLayout(wordLength, LongWord, 4);
    connect(mWordLengthStepper, &Stepper::stepped, this, &FineTunePanel::WordLengthStepper);
    connect(mWordLengthEdit, &NumberField::editingFinished, this, &FineTunePanel::WordLengthEdit);

    mFixedRateCheck = new QCheckBox(display("FineTuneFixedRate"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(display("FineTuneHeading"), this));
    layout->addLayout(grid);
    layout->addWidget(mFixedRateCheck);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));
}

void FineTunePanel::initialize()
{
    // Set again on each run, so that a reused panel does not keep the false left by an earlier OK.
    m_bCanceled = true;
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    const DelayRec& d = rec.delay;
    mWordLengthEdit->setValue(d.wordLength);
    for (int r = 0; r < kRowCount; ++r)
        m_rows[r].edit->setValue(d.*kRowFields[r].value);
    mFixedRateCheck->setChecked(d.bFixed != 0);
    for (int r = 0; r < kRowCount; ++r) {
        // setChecked does not emit clicked, so DoCheck is called by hand; otherwise the fields
        // would keep the enabled state of the run before.
        m_rows[r].check->setChecked(d.*kRowFields[r].flag != 0);
        DoCheck(Row(r));
    }
}

void FineTunePanel::DoCheck(Row row)
{
    const bool on = m_rows[row].check->isChecked();
    m_rows[row].edit->setEnabled(on);
    m_rows[row].stepper->setEnabled(on);
    if (row == LongWord) {
        mWordLengthEdit->setEnabled(on);
        mWordLengthStepper->setEnabled(on);
    }
}

void FineTunePanel::DoStepper(Row row) { m_rows[row].stepper->applyTo(m_rows[row].edit, kMinDelay, kMaxDelay); }

void FineTunePanel::DoEdit(Row row) { m_rows[row].edit->clampTo(kMinDelay, kMaxDelay); }

void FineTunePanel::WordLengthStepper() { mWordLengthStepper->applyTo(mWordLengthEdit, kMinWordLength, kMaxWordLength); }

void FineTunePanel::WordLengthEdit() { mWordLengthEdit->clampTo(kMinWordLength, kMaxWordLength); }

void FineTunePanel::OKButton()
{
    // A number typed but not yet confirmed is brought into range like a
    // confirmed one; rows that are off keep what they hold.
    for (int r = 0; r < kRowCount; ++r)
        if (m_rows[r].check->isChecked())
            DoEdit(Row(r));
    if (m_rows[LongWord].check->isChecked())
        WordLengthEdit();

    // The record is read afresh and only its delay part is changed, so the other options go back
    // as they were.
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    DelayRec& d = rec.delay;
    d.wordLength = panelrules::clampValue(mWordLengthEdit->value(), INT32_MIN, INT32_MAX);
    for (int r = 0; r < kRowCount; ++r) {
        // Rows that are off skipped DoEdit above, so here their number is limited only to what 32
        // bits can hold.
        d.*kRowFields[r].value = panelrules::clampValue(m_rows[r].edit->value(), INT32_MIN, INT32_MAX);
        d.*kRowFields[r].flag = m_rows[r].check->isChecked() ? 1 : 0;
    }
    d.bFixed = mFixedRateCheck->isChecked() ? 1 : 0;
    CurrentOptions::instance().setOptions(&rec);

    auto& center = platform::NotificationCenter::instance();
    // Posted after setOptions, so a listener that reads the current options gets the new ones.
    center.post("OptionsUpdateNotification");
    m_bCanceled = false;
    // The flag is true when the fixed rate or at least one row is on; the sentence row alone is
    // enough.
    center.postFlag("FineTuneOnNotification", anyOn(d));
    accept();
}
