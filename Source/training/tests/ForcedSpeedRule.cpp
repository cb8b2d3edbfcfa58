/*
 * Works out the speed and unit of a forced-speed test and words the labels for them. The relative
 * speed and its label both start from relativeWpm, so they share one truncation. Results are held
 * to 32 bits but may be zero or negative, which is what acceptable() tests for.
 */
#include "training/tests/ForcedSpeedRule.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/base/ObjUtils.h"

namespace {
// Casting an out-of-range double to an integer is undefined, so the value is clamped first; NaN
// would pass through the clamp and is caught before it.
int32_t clamp32(double v)
{
    if (!(v == v)) // NaN
        return 0;
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}
} // namespace

// The fraction is dropped, not rounded: 250 x 0.75 = 187.5 gives 187.
int32_t ForcedSpeedRule::relativeWpm(int32_t brs, double factor) { return clamp32(std::trunc(double(brs) * factor)); }

ForcedSpeedRule::Speed ForcedSpeedRule::selectedSpeed(const Choice& choice)
{
    if (choice.row == kRelative) {
        const int32_t wpm = relativeWpm(choice.brs, choice.factor);
        // The product is taken as a double so that a large speed is clamped and does not overflow:
        // 187 words become 935 in unit 2.
        if (choice.forceToChar)
            return {clamp32(double(wpm) * 5), 2};
        return {wpm, 0};
    }
    // A unit above 2 becomes 0 while the number stays as entered.
    return {clamp32(double(choice.explicitSpeed)), choice.explicitUnit <= 2 ? choice.explicitUnit : 0};
}

QString ForcedSpeedRule::relativeText(int32_t brs, double factor, bool forceToChar)
{
    const int32_t w = relativeWpm(brs, factor);
    if (!forceToChar)
        return QStringLiteral("%1 Words Per Minute").arg(w);
    // The character figure comes from speedConversionFromTo, not from the factor of five in
    // selectedSpeed; label and test agree only while those two do.
    return QStringLiteral("%1 CPM (Approximately %2 WPM)").arg(ObjUtils::speedConversionFromTo(w, 0, 2)).arg(w);
}

QString ForcedSpeedRule::approximateText(int64_t speed, uint32_t unit)
{
    if (unit == 0)
        return {};
    const int s = static_cast<int>(std::clamp<int64_t>(speed, INT_MIN, INT_MAX));
    return QStringLiteral("Approximately %1 Words Per Minute")
        .arg(ObjUtils::speedConversionFromTo(s, static_cast<int>(unit), 0));
}

bool ForcedSpeedRule::isVoiceSet(const QString& setName)
{
    return setName == QLatin1String(kStandardVoiceSet) || setName == QLatin1String(kFluencyVoiceSet);
}

int32_t ForcedSpeedRule::steppedSpeechRate(int32_t rate, int32_t step)
{
    // The sum is made in 64 bits, so an extreme step cannot overflow before the clamp.
    return std::clamp<int64_t>(int64_t(rate) + step, kLowestSpeechRate, kHighestSpeechRate);
}
