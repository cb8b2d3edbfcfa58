/*
 * Checks the names typed in the set dialogs and answers the key of the first rule broken.
 * Creating, duplicating and importing share leadingRefusal for the first tests and end with
 * validSetName, so a name that breaks several rules gets the message of the earliest. Removing
 * tests only for a built-in name.
 */
#include "admin/sets/SetNameRules.h"

#include "foundation/base/LeafCat.h"
#include "foundation/base/ObjUtils.h"
#include "platform/MacRoman.h"

bool SetNameRules::validSetName(const QString& name, std::string* macRoman)
{
    std::string bytes;
    // The strict conversion comes first because the length limit counts Mac Roman bytes. On
    // refusal the caller's string is left untouched.
    if (!platform::MacRoman::fromQStringStrict(name, bytes) || !ObjUtils::isValidName(bytes, kMaxSetNameLength))
        return false;
    if (macRoman)
        *macRoman = bytes;
    return true;
}

namespace {

// Empty, built in, then blank-led: the tests every name dialog begins with.
QString leadingRefusal(const QString& name, const char* readOnlyKey, const char* blankKey)
{
    if (name.isEmpty())
        return QStringLiteral("BlankName");
    if (ObjUtils::readOnlyName(name))
        return QString::fromLatin1(readOnlyKey);
    if (ObjUtils::startsWithBlank(name))
        return QString::fromLatin1(blankKey);
    return {};
}

QString validatorRefusal(const QString& name)
{
    return SetNameRules::validSetName(name) ? QString() : QStringLiteral("InvalidSetName");
}

} // namespace

QString SetNameRules::createRefusal(const QString& name)
{
    const QString refusal = leadingRefusal(name, "SetCreate", "StartWithBlank2");
    return refusal.isEmpty() ? validatorRefusal(name) : refusal;
}

QString SetNameRules::duplicateRefusal(const QString& name, const LeafCat& catalog)
{
    QString refusal = leadingRefusal(name, "SetCreate", "StartWithBlank2");
    // The catalog is asked only when no earlier rule refused, so its key cannot replace theirs; a
    // duplicate is reported ahead of "InvalidSetName".
    if (refusal.isEmpty() && catalog.isDuplicate(name))
        refusal = QStringLiteral("DuplicateSetName");
    return refusal.isEmpty() ? validatorRefusal(name) : refusal;
}

QString SetNameRules::importRefusal(const QString& name, bool isSet)
{
    const QString refusal = leadingRefusal(name, isSet ? "SetImport" : "GameImport", "StartWithBlank1");
    return refusal.isEmpty() ? validatorRefusal(name) : refusal;
}

QString SetNameRules::removeRefusal(const QString& name, bool isSet)
{
    if (ObjUtils::readOnlyName(name))
        return isSet ? QStringLiteral("RemoveReadOnlySet") : QStringLiteral("RemoveReadOnlyGameText");
    return {};
}

bool SetNameRules::exportPathAllowed(const QString& path)
{
    // An empty path is refused here and never reaches checkOutSide.
    return !path.isEmpty() && ObjUtils::checkOutSide(path.toStdString());
}
