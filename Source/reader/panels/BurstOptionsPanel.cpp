/*
 * Lets the user choose what ends a burst and the amount that goes with it. initialize copies the
 * current options into the controls, and OKButton writes them back and announces the change. In
 * between, the clicks and steps alter the widgets alone, so leaving without OK keeps the stored
 * options. Each radio button's id is its row number, which is also the value stored as the burst
 * type.
 */
#include "reader/panels/BurstOptionsPanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "platform/StringTables.h"

using namespace panelrules::burst;

namespace {

QString display(const QString& key) { return platform::StringTables::text(QStringLiteral("Display"), key); }

} // namespace

BurstOptionsPanel::BurstOptionsPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(display(QStringLiteral("BurstTitle")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(display(QStringLiteral("BurstHeading")), this));
    mBurstOptionsRadio = new QButtonGroup(this);
    for (int r = 0; r < kRowCount; ++r) {
        // The row number completes the string key, so row 0 takes its label from BurstRow0.
        mBurstOptionsRows[r] = new QRadioButton(display(QStringLiteral("BurstRow%1").arg(r)), this);
        mBurstOptionsRadio->addButton(mBurstOptionsRows[r], r);
        layout->addWidget(mBurstOptionsRows[r]);
    }

    mAmountEdit = new NumberField(3, this);
    mAmountStepper = new Stepper(1, this);
    mAmountDescrText = new QLabel(this);
    auto* amount = new QHBoxLayout;
    amount->addWidget(new QLabel(display(QStringLiteral("BurstAmount")), this));
    amount->addWidget(mAmountEdit);
    amount->addWidget(mAmountStepper);
    amount->addWidget(mAmountDescrText, 1);
    layout->addSpacing(6);
    layout->addLayout(amount);

    mWarningText = new QLabel(display(QStringLiteral("BurstWarning")), this);
    mWarningText->setWordWrap(true);
    mWarningText->setStyleSheet(QStringLiteral("color: #a00000;"));
    layout->addWidget(mWarningText);

    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));

    // idClicked reports user clicks but not setChecked, so initialize has to set the amount's word
    // itself.
    connect(mBurstOptionsRadio, &QButtonGroup::idClicked, this, &BurstOptionsPanel::BurstOptionsButton);
    connect(mAmountStepper, &Stepper::stepped, this, &BurstOptionsPanel::AmountStepper);
    connect(mAmountEdit, &NumberField::editingFinished, this, &BurstOptionsPanel::AmountEdit);
}

void BurstOptionsPanel::initialize()
{
    m_bCanceled = true;
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    // The rules decide from the stored options which row is chosen, which rows can be picked and
    // whether the warning shows.
    const Choice choice = choiceFor(rec);
    for (int r = 0; r < kRowCount; ++r)
        mBurstOptionsRows[r]->setEnabled(choice.enabled[r]);
    mWarningText->setVisible(choice.warning);
    mAmountEdit->setValue(rec.burst.burstNum);
    setOptionByIndex(choice.row);
    // A stored type outside the rows selects none.
    mBurstOptionsRadio->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so the rows are set while
    // exclusivity is off; otherwise a row from an earlier run could stay checked.
    for (int r = 0; r < kRowCount; ++r)
        mBurstOptionsRows[r]->setChecked(r == choice.row);
    mBurstOptionsRadio->setExclusive(true);
}

void BurstOptionsPanel::setOptionByIndex(int row)
{
    // A row without a word leaves the label's present text in place.
    const QString word = rowWord(row);
    if (!word.isEmpty())
        mAmountDescrText->setText(word);
}

void BurstOptionsPanel::BurstOptionsButton() { setOptionByIndex(mBurstOptionsRadio->checkedId()); }

// An amount of 0 becomes 1. This runs when editing ends and again on OK, so the stored amount is
// in range even if the field was not left first.
void BurstOptionsPanel::validateValues() { mAmountEdit->clampTo(kMinAmount, kMaxAmount); }

void BurstOptionsPanel::AmountEdit() { validateValues(); }

void BurstOptionsPanel::AmountStepper() { mAmountStepper->applyTo(mAmountEdit, kMinAmount, kMaxAmount); }

void BurstOptionsPanel::OKButton()
{
    OptionsRec rec;
    // The options are read again here so that only the two burst fields change and the other
    // options keep their present values.
    CurrentOptions::instance().getOptions(&rec);
    validateValues();
    // With no row selected (a stored type outside the rows) the type stays.
    if (const int row = mBurstOptionsRadio->checkedId(); row >= 0)
        rec.burst.burstType = row;
    rec.burst.burstNum = static_cast<int32_t>(mAmountEdit->value());
    m_bCanceled = false;
    // Stored before the notification is posted, so that an observer reading the current options
    // finds the new values.
    CurrentOptions::instance().setOptions(&rec);
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");
    accept();
}
