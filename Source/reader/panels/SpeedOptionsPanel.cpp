/*
 * Shows three speeds in a chosen unit and stores them on OK. The menu holds the unit that is
 * wanted and m_currentUnit the unit the numbers are in; setModeDescr converts from one to the
 * other and makes them agree again. Typing refreshes the words-per-minute read-outs, and finishing
 * an entry corrects its range. initialize has to run before the panel is shown, because the
 * constructor leaves the fields without the stored speeds.
 */
#include "reader/panels/SpeedOptionsPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/options/CurrentOptions.h"
#include "foundation/base/LeafAlert.h"
#include "platform/NotificationCenter.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "platform/StringTables.h"

using namespace panelrules::speed;
using platform::StringTables;

namespace {

QString display(const QString& key) { return StringTables::text(QStringLiteral("Display"), key); }

} // namespace

SpeedOptionsPanel::SpeedOptionsPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(display(QStringLiteral("SpeedTitle")));

    mModeMenu = new QComboBox(this);
    for (int u = 0; u < kUnitCount; ++u)
        mModeMenu->addItem(display(QStringLiteral("SpeedUnit%1").arg(u)));
    mModeDescrText = new QLabel(this);
    mModeDescrText->setWordWrap(true);
    // Room for three lines is reserved, so the rows below do not jump when a unit has a shorter
    // description.
    mModeDescrText->setMinimumHeight(mModeDescrText->fontMetrics().lineSpacing() * 3);
    mModeDescrText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    // Sized for a long read-out, so the column keeps its width while the numbers change and while
    // the read-outs are hidden.
    grid->setColumnMinimumWidth(3, fontMetrics().horizontalAdvance(QStringLiteral("= Approx. 9999999 WPM")));
    const QString keys[] = {QStringLiteral("SpeedLowest"), QStringLiteral("SpeedHighest"), QStringLiteral("SpeedTarget")};
    // These arrays hold the addresses of the member pointers, so the loop can fill the members
    // themselves. One index means the same row in all four arrays: 0 lowest, 1 highest, 2 target.
    NumberField** edits[] = {&mLowSpeedEdit, &mHighSpeedEdit, &mSpeedEdit};
    QLabel** units[] = {&mLowSpeedUnitText, &mHighSpeedUnitText, &mSpeedUnitText};
    QLabel** descrs[] = {&mLowSpeedDescrText, &mHighSpeedDescrText, &mSpeedUnitDescrText};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new NumberField(6, this);
        *units[i] = new QLabel(this);
        *descrs[i] = new QLabel(this);
        (*descrs[i])->setContentsMargins(8, 0, 0, 0);
        grid->addWidget(new QLabel(display(keys[i]), this), i, 0);
        grid->addWidget(*edits[i], i, 1);
        grid->addWidget(*units[i], i, 2);
        grid->addWidget(*descrs[i], i, 3);
        // Only this panel's own fields run its handlers.
        connect(*edits[i], &NumberField::textChanged, this, &SpeedOptionsPanel::updateUnitDescription);
        // The range is corrected only when editing ends; doing so on textChanged would alter a
        // number while it is still being typed.
        connect(*edits[i], &NumberField::editingFinished, this, &SpeedOptionsPanel::validateValues);
    }

    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(display(QStringLiteral("SpeedUnit")), this));
    unitRow->addWidget(mModeMenu);
    unitRow->addStretch(1);

    auto* defaults = new QPushButton(display(QStringLiteral("SpeedDefaults")), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(unitRow);
    layout->addWidget(mModeDescrText);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this, defaults));

    // activated is sent only for a choice by the user. Code that calls setCurrentIndex must
    // therefore call ModeMenu itself, as initialize and SetDefaultsButton do.
    connect(mModeMenu, &QComboBox::activated, this, &SpeedOptionsPanel::ModeMenu);
    connect(defaults, &QPushButton::clicked, this, &SpeedOptionsPanel::SetDefaultsButton);
}

Speeds SpeedOptionsPanel::fields() const { return {mLowSpeedEdit->value(), mHighSpeedEdit->value(), mSpeedEdit->value()}; }

void SpeedOptionsPanel::setFields(const Speeds& s)
{
    mLowSpeedEdit->setValue(s.low);
    mHighSpeedEdit->setValue(s.high);
    mSpeedEdit->setValue(s.target);
}

void SpeedOptionsPanel::initialize()
{
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    setFields({rec.lowSpeed, rec.highSpeed, rec.speed});
    // A stored unit outside the menu falls back to 0. m_currentUnit and the menu must agree before
    // ModeMenu runs, so that the numbers just loaded are converted from their unit to the same
    // unit.
    m_currentUnit = rec.unit < kUnitCount ? rec.unit : 0;
    mModeMenu->setCurrentIndex(m_currentUnit);
    ModeMenu();
    m_bCanceled = true;
}

void SpeedOptionsPanel::ModeMenu() { setModeDescr(mModeMenu->currentIndex()); }

void SpeedOptionsPanel::setModeDescr(int unit)
{
    // Also catches the -1 that a combo box returns when nothing is selected.
    if (unit < 0 || unit >= kUnitCount)
        return;
    mModeDescrText->setText(display(unitDescriptionKey(unit)));
    Speeds s = fields();
    // Needs the old m_currentUnit, so it comes before the assignment below; the other way round
    // the numbers would keep their values under a new label.
    convert(s, m_currentUnit, unit);
    m_currentUnit = unit;
    setFields(s);
    const QString label = unitLabel(unit);
    for (QLabel* l : {mLowSpeedUnitText, mHighSpeedUnitText, mSpeedUnitText})
        l->setText(label);
    // Called directly because the read-outs depend on the unit as well, and a field whose text
    // stays the same sends no textChanged.
    updateUnitDescription();
}

void SpeedOptionsPanel::updateUnitDescription()
{
    const int unit = mModeMenu->currentIndex();
    const std::pair<NumberField*, QLabel*> rows[] = {
        {mLowSpeedEdit, mLowSpeedDescrText}, {mHighSpeedEdit, mHighSpeedDescrText}, {mSpeedEdit, mSpeedUnitDescrText}};
    for (const auto& [edit, descr] : rows) {
        // Unit 0 is words per minute itself, so a read-out would only repeat the field.
        descr->setVisible(unit != 0);
        if (unit != 0)
            descr->setText(approxWordsPerMinute(edit->value(), unit));
    }
}

void SpeedOptionsPanel::validateValues()
{
    const Speeds before = fields();
    Speeds s = before;
    validate(s);
    // The fields are rewritten only if validate changed a number, so a valid entry stays as it was
    // typed.
    if (s.low != before.low || s.high != before.high || s.target != before.target)
        setFields(s);
}

void SpeedOptionsPanel::OKButton()
{
    // Comes before the fields are read, so the casts below get numbers that are already in range
    // and fit 32 bits.
    validateValues();
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    const Speeds s = fields();
    rec.lowSpeed = static_cast<int32_t>(s.low);
    rec.highSpeed = static_cast<int32_t>(s.high);
    rec.speed = static_cast<int32_t>(s.target);
    rec.unit = static_cast<uint16_t>(m_currentUnit);
    // The new values are so far only in the local record, so returning here leaves the stored
    // options as they were. checkLimits gives the key of a message, or an empty string when the
    // limits fit.
    if (const QString err = checkLimits(s); !err.isEmpty()) {
        LeafAlert::messageWithTypeAndSeverity(StringTables::text(QStringLiteral("Error"), err), 0, 1);
        return;
    }
    CurrentOptions::instance().setOptions(&rec);
    auto& center = platform::NotificationCenter::instance();
    // The notifications follow setOptions, so observers that read the options back see the new
    // speeds and unit.
    center.postInteger("TargetSpeedUnitNotification", rec.unit);
    center.post("TargetSpeedLimitsNotification");
    center.post("UpdateTargetSpeedNotification");
    m_bCanceled = false;
    accept();
}

void SpeedOptionsPanel::SetDefaultsButton()
{
    // The unit changes first, and the defaults then overwrite the converted numbers. If the
    // defaults were set first, ModeMenu would convert them from the old unit.
    mModeMenu->setCurrentIndex(0);
    ModeMenu();
    setFields({kDefaultLow, kDefaultHigh, kDefaultTarget});
}
