/*
 * Turns the drill editor's controls into session records and judges the names typed for drills.
 * Both session builders fill a local record and copy it out after the last check, so a refusal
 * leaves the caller's record untouched, and refusalKey maps that refusal to its message key. Which
 * typed numbers must be valid depends on the speed rule in use.
 */
#include "admin/content/DrillSessionRebuild.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>

#include "foundation/stores/DrillSessionFilesList.h"
#include "platform/MacRoman.h"

namespace {

// The array reference takes only fields of exactly kNameField bytes, so a buffer of another size
// does not compile.
void setName(char (&field)[drillrecords::kNameField], const std::string& name)
{
    drillrecords::setName(field, name, drillrecords::kMaxSessionName);
}

// A number as typed in the user's format, or in the C format.
std::optional<double> number(const QString& typed)
{
    bool ok = false;
    const QString t = typed.trimmed();
    // The user's locale goes first: where the comma is the decimal sign, "1,5" gives 1.5. The C
    // locale is tried only when that fails, and text that neither accepts gives nullopt rather
    // than 0.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

const char* DrillSessionRebuild::refusalKey(DrillSessionRefusal refusal)
{
    switch (refusal) {
    case DrillSessionRefusal::NoText:
        return "DrillSessionNoTextErr";
    case DrillSessionRefusal::NoOption:
        return "DrillSessionNoOptionErr";
    case DrillSessionRefusal::SpeedTooLow:
        return "DrillSpeedErr";
    case DrillSessionRefusal::BadFactor:
        return "DrillFactorErr";
    case DrillSessionRefusal::None:
        break;
    }
    return "";
}

DrillSessionRefusal DrillSessionRebuild::currentSession(const DrillSessionControls& c, const DrillSessionRec& previous,
                                                        DrillSessionRec& out)
{
    if (!c.text)
        return DrillSessionRefusal::NoText;
    if (!c.option)
        return DrillSessionRefusal::NoOption;
    DrillSessionRec s;
    setName(s.readingMaterialSet, c.textSet);
    setName(s.readingMaterial, *c.text);
    setName(s.presetOptionsSet, c.optionSet);
    setName(s.presetOption, *c.option);
    s.bExplicit = c.explicitSpeed ? 1 : 0;

    const bool ruleInUse = !c.spoken;
    // The factor is held in single precision by the field, then stored wide.
    const std::optional<double> factor = number(c.multiplier);
    // A factor that is no number, or not above 0, is refused only when the relative rule is in
    // use. With an explicit speed of 300 and an empty factor field the session is still made and
    // takes the factor of previous.
    if (factor && *factor > 0)
        s.relativeMultiplier = static_cast<double>(static_cast<float>(*factor));
    else if (ruleInUse && !c.explicitSpeed)
        return DrillSessionRefusal::BadFactor;
    else
        s.relativeMultiplier = previous.relativeMultiplier;
    s.bRelativeForceToChar = c.forceToChar ? 1 : 0;

    bool ok = false;
    const qlonglong speed = c.speed.trimmed().toLongLong(&ok);
    // The range is tested on the 64-bit value before it is narrowed, so 3000000000 does not wrap:
    // it is treated like text that is no number, refused under the explicit rule and otherwise
    // replaced by the speed of previous.
    if (ok && speed >= 1 && speed <= INT32_MAX)
        s.explicitSpeed = static_cast<int32_t>(speed);
    else if (ruleInUse && c.explicitSpeed)
        return DrillSessionRefusal::SpeedTooLow;
    else
        s.explicitSpeed = previous.explicitSpeed;
    s.explicitSpeedType = std::clamp(c.speedType, 0, 2);
    s.speechMarker = drillrecords::kSpeechMarkerValid;
    s.textToSpeechSpeed = std::clamp(c.speechPace, kMinSpeechPace, kMaxSpeechPace);
    // previous is not read after this point, so out may be the same record as previous.
    out = s;
    return DrillSessionRefusal::None;
}

DrillSessionRefusal DrillSessionRebuild::newSession(const std::string& textSet, const std::optional<std::string>& text,
                                                    const std::string& optionSet,
                                                    const std::optional<std::string>& option, DrillSessionRec& out)
{
    if (!text)
        return DrillSessionRefusal::NoText;
    if (!option)
        return DrillSessionRefusal::NoOption;
    DrillSessionRec s;
    setName(s.readingMaterialSet, textSet);
    setName(s.readingMaterial, *text);
    setName(s.presetOptionsSet, optionSet);
    setName(s.presetOption, *option);
    s.bExplicit = 1;
    s.relativeMultiplier = 1.0;
    s.bRelativeForceToChar = 0;
    s.explicitSpeed = 250;
    s.explicitSpeedType = 0;
    s.speechMarker = drillrecords::kSpeechMarkerValid;
    s.textToSpeechSpeed = 11;
    out = s;
    return DrillSessionRefusal::None;
}

QString DrillSessionRebuild::factorText(double factor) { return QLocale().toString(factor, 'f', 1); }

const char* DrillSessionRebuild::drillNameRefusal(const QString& name, const DrillSessionFilesList& drills,
                                                  std::string* macRoman)
{
    if (name.isEmpty())
        return "BlankName";
    std::string mac;
    // The conversion comes first because the length limit counts Mac Roman bytes and the search
    // for an equal name below compares them.
    if (!platform::MacRoman::fromQStringStrict(name, mac) || mac.size() > drillrecords::kMaxDrillName ||
        mac.find('\0') != std::string::npos)
        return "DrillNameTooLongErr";
    if (drills.indexOfEqualString(mac) >= 0)
        return "UniqueName";
    if (macRoman)
        *macRoman = mac;
    return "";
}
