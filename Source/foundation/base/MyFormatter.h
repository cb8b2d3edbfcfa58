#pragma once
#include <QValidator>

// Restricts a number field to decimal digits, at most m_MaxDigits of them; the
// empty text is accepted. A refused edit leaves the field's old text.
class MyFormatter : public QValidator {
    Q_OBJECT
public:
    explicit MyFormatter(int maxDigits = 0, QObject* parent = nullptr);

    void setMaxDigits(int count) { m_MaxDigits = count; }
    int maxDigits() const { return m_MaxDigits; }

    bool isPartialStringValid(const QString& proposed) const;
    State validate(QString& input, int& pos) const override;

protected:
    int m_MaxDigits = 0;
};

class TwoDigitFormatter : public MyFormatter {
public:
    explicit TwoDigitFormatter(QObject* parent = nullptr) : MyFormatter(2, parent) {}
};
class ThreeDigitFormatter : public MyFormatter {
public:
    explicit ThreeDigitFormatter(QObject* parent = nullptr) : MyFormatter(3, parent) {}
};
class FourDigitFormatter : public MyFormatter {
public:
    explicit FourDigitFormatter(QObject* parent = nullptr) : MyFormatter(4, parent) {}
};
class FiveDigitFormatter : public MyFormatter {
public:
    explicit FiveDigitFormatter(QObject* parent = nullptr) : MyFormatter(5, parent) {}
};
class SixDigitFormatter : public MyFormatter {
public:
    explicit SixDigitFormatter(QObject* parent = nullptr) : MyFormatter(6, parent) {}
};
