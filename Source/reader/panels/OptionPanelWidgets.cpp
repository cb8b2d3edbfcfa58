/*
 * Provides the parts the option panels share: a dialog base that records cancelling, a digit
 * field, a pair of arrows and the Cancel/OK row. A click on an arrow adds to the stepper's pending
 * value and emits stepped(); the panel answers with applyTo, which moves the field by that amount.
 * The limits stay with the panel and are passed in on each call, so neither field nor stepper
 * holds a range.
 */
#include "reader/panels/OptionPanelWidgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/base/MyFormatter.h"
#include "reader/panels/OptionPanelRules.h"
#include "platform/StringTables.h"

ModalPanel::~ModalPanel()
{
    // The search covers the whole child tree, so widgets nested in other widgets are cut off too.
    // ~QWidget deletes the children after this body, when the panel's own part is already gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void ModalPanel::reject()
{
    m_bCanceled = true;
    QDialog::reject();
}

NumberField::NumberField(int digits, QWidget* parent) : QLineEdit(parent)
{
    setValidator(new MyFormatter(digits, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedWidth(fontMetrics().horizontalAdvance(QString(digits + 2, u'0')) + 8);
}

int64_t NumberField::value() const { return text().toLongLong(); }

void NumberField::setValue(int64_t v) { setText(QString::number(v)); }

int32_t NumberField::clampTo(int32_t lo, int32_t hi)
{
    const int32_t v = panelrules::clampValue(value(), lo, hi);
    // Texts are compared, not numbers, so "007" is rewritten as "7" and an empty field, which
    // reads as 0, receives a digit.
    if (text() != QString::number(v))
        setValue(v);
    return v;
}

Stepper::Stepper(int increment, QWidget* parent) : QWidget(parent), m_increment(increment)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { step(m_increment); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-m_increment); });
}

void Stepper::step(int delta)
{
    m_value += delta;
    emit stepped();
}

void Stepper::applyTo(NumberField* field, int32_t lo, int32_t hi)
{
    field->setValue(panelrules::clampValue(field->value() + m_value, lo, hi));
    // Left in place, the amount would count again: two clicks with a step of 1 would move the
    // field by 1 and then by 2.
    m_value = 0;
}

QHBoxLayout* okCancelButtons(QDialog* panel, QPushButton** ok, QPushButton** cancel, QWidget* leading)
{
    using platform::StringTables;
    *cancel = new QPushButton(StringTables::text(QStringLiteral("Error"), QStringLiteral("Cancel")), panel);
    *ok = new QPushButton(StringTables::text(QStringLiteral("Error"), QStringLiteral("OK")), panel);
    (*ok)->setDefault(true);
    auto* row = new QHBoxLayout;
    if (leading)
        row->addWidget(leading);
    row->addStretch(1);
    row->addWidget(*cancel);
    row->addWidget(*ok);
    return row;
}
