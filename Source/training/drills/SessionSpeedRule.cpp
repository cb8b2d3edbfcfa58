/*
 * Works out the number and unit a drill session runs at, and words the same choice for the panels.
 * The running speed is decided in sessionSpeed: the manual override when it is on, else the
 * session's explicit speed, else a multiple of the base reading speed. applyToOptions takes that
 * answer and writes it into an option record. The text functions read the same records but test
 * the flags themselves, so a change to the choice has to be made in them too. Stored state is
 * touched only by DrillOverride, through the current user's preferences.
 */
#include "training/drills/SessionSpeedRule.h"

#include <algorithm>
#include <climits>

#include "foundation/base/ObjUtils.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/StringTables.h"
#include "training/tests/ForcedSpeedRule.h"

namespace {

// Both suffixes begin with a space because they are appended directly to a finished speed text, as
// in "300 WPM (explicit speed)".
const QString kExplicitSuffix = QStringLiteral(" (explicit speed)");
const QString kRelativeSuffix = QStringLiteral(" (speed relative to your personal Base Reading Speed)");

// A speed in words per minute, said in the unit a session shows it in.
QString wpmInUnit(int32_t wpm, int32_t unit)
{
    // The input is in words per minute whatever the unit, and only the leading figure is
    // converted: 300 with unit 2 reads "1500 CPM (300 WPM)". withWpm goes the other way.
    switch (unit) {
    case 2: return QStringLiteral("%1 CPM (%2 WPM)").arg(ObjUtils::speedConversionFromTo(wpm, 0, 2)).arg(wpm);
    case 1: return QStringLiteral("%1 CPS (%2 WPM)").arg(ObjUtils::speedConversionFromTo(wpm, 0, 1)).arg(wpm);
    default: return QStringLiteral("%1 WPM").arg(wpm);
    }
}

} // namespace

// ---------------------------------------------------------------- the manual speed

DrillOverride DrillOverride::fromPreferences()
{
    const CurrentPrefs& prefs = CurrentPrefs::instance();
    DrillOverride o;
    o.relativeType = prefs.boolValue("OverrideRelativeType");
    o.speedFactor = prefs.doubleValue("OverrideSpeedFactor");
    o.forceToChar = prefs.boolValue("OverrideForceToChar");
    // Clamped before narrowing, so a stored 3000000000 becomes 2147483647 and does not wrap to a
    // negative number. A unit outside 0 to 2 still passes through and is left to the readers.
    o.customSpeed = static_cast<int32_t>(std::clamp<int64_t>(prefs.intValue("OverrideCustomSpeed"), INT32_MIN, INT32_MAX));
    o.speedType = static_cast<int32_t>(std::clamp<int64_t>(prefs.intValue("OverrideSpeedType"), INT32_MIN, INT32_MAX));
    o.ignoreFineTune = prefs.boolValue("OverrideIgnoreFineTune");
    return o;
}

// The six key names must match those in fromPreferences, or a value saved here is not read back.
void DrillOverride::store() const
{
    CurrentPrefs& prefs = CurrentPrefs::instance();
    prefs.setBOOLValueForKey(forceToChar, "OverrideForceToChar");
    prefs.setDoubleValueForKey(speedFactor, "OverrideSpeedFactor");
    prefs.setBOOLValueForKey(ignoreFineTune, "OverrideIgnoreFineTune");
    prefs.setIntValueForKey(customSpeed, "OverrideCustomSpeed");
    prefs.setIntValueForKey(speedType, "OverrideSpeedType");
    prefs.setBOOLValueForKey(relativeType, "OverrideRelativeType");
}

// ---------------------------------------------------------------- the rule

int32_t SessionSpeedRule::relativeSpeed(int32_t brs, double factor) { return ForcedSpeedRule::relativeWpm(brs, factor); }

// The range is tested before the cast, as -1 turned into uint16_t would be 65535.
uint16_t SessionSpeedRule::runUnit(int32_t unit) { return unit >= 0 && unit <= 2 ? static_cast<uint16_t>(unit) : 0; }

// The manual choice is tested first, so with manual set nothing in the session record is read. The
// override sheet relies on this when it checks a speed with an empty record.
SessionSpeedRule::Speed SessionSpeedRule::sessionSpeed(const DrillSessionRec& session, bool manual, int32_t brs,
                                                       const DrillOverride& manualSpeed, uint16_t optionsUnit)
{
    // A relative speed forced to characters runs at five times its words per minute.
    auto relative = [&](double factor, bool forceToChar) {
        // Truncation comes before the conversion to characters: a BRS of 255 at 1.5 gives 382.5,
        // cut to 382, then 1910 CPM and not 1912.
        const int32_t wpm = relativeSpeed(brs, factor);
        if (forceToChar)
            return Speed{ObjUtils::speedConversionFromTo(wpm, 0, 2), 2};
        return Speed{wpm, optionsUnit};
    };
    if (manual) {
        if (manualSpeed.relativeType)
            return relative(manualSpeed.speedFactor, manualSpeed.forceToChar);
        return {manualSpeed.customSpeed, runUnit(manualSpeed.speedType)};
    }
    if (session.bExplicit == 1)
        return {session.explicitSpeed, runUnit(session.explicitSpeedType)};
    return relative(session.relativeMultiplier, session.bRelativeForceToChar == 1);
}

SessionSpeedRule::Speed SessionSpeedRule::applyToOptions(const DrillSessionRec& session, bool manual, int32_t brs,
                                                         const DrillOverride& manualSpeed, OptionsRec& options)
{
    // The record's own unit has to be read before it is overwritten below, since a relative speed
    // not forced to characters hands it back.
    const Speed speed = sessionSpeed(session, manual, brs, manualSpeed, options.unit);
    options.speed = speed.speed;
    options.unit = speed.unit;
    // The switch counts only together with the manual speed, so a stored ignoreFineTune leaves the
    // delays of a suggested run alone.
    if (manual && manualSpeed.ignoreFineTune)
        options.delay = DelayRec{};
    return speed;
}

// ---------------------------------------------------------------- texts

QString SessionSpeedRule::unitName(int32_t unit)
{
    switch (unit) {
    case 1: return QStringLiteral("CPS");
    case 2: return QStringLiteral("CPM");
    default: return QStringLiteral("WPM");
    }
}

QString SessionSpeedRule::withWpm(int32_t speed, int32_t unit)
{
    // Here the speed is already in the given unit and the words per minute are derived: 1500 with
    // unit 2 reads "1500 CPM (300 WPM)".
    switch (unit) {
    case 1: return QStringLiteral("%1 CPS (%2 WPM)").arg(speed).arg(ObjUtils::speedConversionFromTo(speed, 1, 0));
    case 2: return QStringLiteral("%1 CPM (%2 WPM)").arg(speed).arg(ObjUtils::speedConversionFromTo(speed, 2, 0));
    default: return QStringLiteral("%1 WPM").arg(speed);
    }
}

QString SessionSpeedRule::suggestedText(const DrillSessionRec& session, int32_t brs, bool speaking, int32_t speechSpeed)
{
    // Speech is tested first: a spoken session shows its speech setting, without a unit, in place
    // of both the explicit and the relative speed.
    if (speaking)
        return QStringLiteral("%1 (Text-To-Speech Speed Setting)").arg(speechSpeed);
    if (session.bExplicit == 1)
        return withWpm(session.explicitSpeed, runUnit(session.explicitSpeedType)) + kExplicitSuffix;
    const int32_t wpm = relativeSpeed(brs, session.relativeMultiplier);
    const int32_t unit = session.bRelativeForceToChar == 1 ? 2 : session.explicitSpeedType;
    return wpmInUnit(wpm, unit) + kRelativeSuffix;
}

QString SessionSpeedRule::manualText(const DrillOverride& manualSpeed, int32_t brs)
{
    // speedType belongs to the explicit speed alone, so a relative one that is not forced to
    // characters is shown in plain words per minute.
    if (manualSpeed.relativeType) {
        const int32_t wpm = relativeSpeed(brs, manualSpeed.speedFactor);
        if (manualSpeed.forceToChar)
            return wpmInUnit(wpm, 2) + QStringLiteral(" (speed relative to your personal BRS)");
        return QStringLiteral("%1 WPM").arg(wpm) + kRelativeSuffix;
    }
    return withWpm(manualSpeed.customSpeed, runUnit(manualSpeed.speedType)) + kExplicitSuffix;
}

QString SessionSpeedRule::detailText(const DrillSessionRec& session, int32_t brs)
{
    const bool isExplicit = session.bExplicit == 1;
    const int32_t speed = isExplicit ? session.explicitSpeed : relativeSpeed(brs, session.relativeMultiplier);
    return QStringLiteral("%1 ").arg(speed) + unitName(session.explicitSpeedType) +
           (isExplicit ? kExplicitSuffix : kRelativeSuffix);
}

QString SessionSpeedRule::tooSlowMessage(int32_t speed)
{
    // The table text needs a %1 for the refused speed; QString::arg leaves a text without a place
    // marker unchanged.
    return platform::StringTables::text(QStringLiteral("Error"), QLatin1String(kTooSlowKey)).arg(speed);
}
