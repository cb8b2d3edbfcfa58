/*
 * Judges the whole proposed text, not just the typed character, and answers Acceptable or Invalid,
 * never Intermediate.
 */
#include "foundation/base/MyFormatter.h"

MyFormatter::MyFormatter(int maxDigits, QObject* parent) : QValidator(parent), m_MaxDigits(maxDigits) {}

bool MyFormatter::isPartialStringValid(const QString& proposed) const
{
    // With a limit of 2, "07" passes and "123" fails; a limit of 0 admits only the empty text.
    if (proposed.size() > m_MaxDigits)
        return false;
    for (const QChar c : proposed)
        if (c < u'0' || c > u'9') // ASCII digits only, no signs or other scripts
            return false;
    return true;
}

QValidator::State MyFormatter::validate(QString& input, int&) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
