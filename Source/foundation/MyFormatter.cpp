#include "MyFormatter.h"

MyFormatter::MyFormatter(int maxDigits, QObject* parent) : QValidator(parent), m_MaxDigits(maxDigits) {}
bool MyFormatter::isPartialStringValid(const QString&) const { return true; }
QValidator::State MyFormatter::validate(QString&, int&) const { return Acceptable; }
