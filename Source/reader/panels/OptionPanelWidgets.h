#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

class QHBoxLayout;
class QToolButton;

// What the reading-option panels share.

// A modal panel: the caller sends initialize and runs it (exec); OK stores
// and accepts, Cancel, Escape and the close box end it as cancelled.
class ModalPanel : public QDialog {
    Q_OBJECT
public:
    explicit ModalPanel(QWidget* parent) : QDialog(parent) { setModal(true); }
    // Children (a field losing focus as it goes) may still signal while the
    // widgets are torn down; by then no handler of the panel may run.
    ~ModalPanel() override;

    bool canceled() const { return m_bCanceled; }
    void CancelButton() { reject(); }
    void reject() override;

protected:
    bool m_bCanceled = true;
};

// An integer field that takes decimal digits only, at most `digits` of them.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    NumberField(int digits, QWidget* parent);
    // The number shown; 0 for an empty field.
    int64_t value() const;
    void setValue(int64_t v);
    // Brings the number into lo..hi and returns it.
    int32_t clampTo(int32_t lo, int32_t hi);
};

// Up and down arrows. A click adds its increment to value() (or takes it off)
// and emits stepped(); the panel adds value() to its field and resets it to 0.
class Stepper : public QWidget {
    Q_OBJECT
public:
    Stepper(int increment, QWidget* parent);
    int value() const { return m_value; }
    void setValue(int v) { m_value = v; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    // field := clamp(field + value(), lo, hi); value() := 0.
    void applyTo(NumberField* field, int32_t lo, int32_t hi);

signals:
    void stepped();

private:
    void step(int delta);

    int m_increment;
    int m_value = 0;
    QToolButton* m_up;
    QToolButton* m_down;
};

// The Cancel and OK buttons of a panel (titles from the "Error" table), OK the
// default; a leading widget (a Defaults button) goes to the left.
QHBoxLayout* okCancelButtons(QDialog* panel, QPushButton** ok, QPushButton** cancel, QWidget* leading = nullptr);

// The same, the buttons sending the panel's OKButton and CancelButton.
template <class Panel>
QHBoxLayout* okCancelRow(Panel* panel, QWidget* leading = nullptr)
{
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row = okCancelButtons(panel, &ok, &cancel, leading);
    QObject::connect(ok, &QPushButton::clicked, panel, &Panel::OKButton);
    QObject::connect(cancel, &QPushButton::clicked, panel, &Panel::CancelButton);
    return row;
}
