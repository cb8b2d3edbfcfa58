#pragma once
#include <QLineEdit>
#include <QWidget>
#include <cstdint>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;

// Small controls the reading-option panels share.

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
QHBoxLayout* okCancelRow(QDialog* panel, QPushButton** ok, QPushButton** cancel, QWidget* leading = nullptr);
