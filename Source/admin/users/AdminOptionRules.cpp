/*
 * Moves the reading-speed options between the stored record and the panel's values, and checks
 * those values. recordOf narrows without checking, so refusal must have accepted the fields first.
 */
#include "admin/users/AdminOptionRules.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/users/GlobalOptions.h"

BrsFields AdminOptionRules::fieldsOf(const BrsRec& r)
{
    return {r.bExcludeRepeatCancelled != 0, r.bExcludeLowSpeed != 0, r.bExcludeHighSpeed != 0, r.bRequirePercent != 0,
            r.lowSpeed, r.highSpeed, r.requiredPercent};
}

BrsRec AdminOptionRules::recordOf(const BrsFields& f, const BrsRec& stored)
{
    BrsRec r = stored;
    // The flags are stored as exactly 0 or 1, the form fieldEnabled tests for.
    r.bExcludeRepeatCancelled = f.excludeRepeatCancelled;
    r.bExcludeLowSpeed = f.excludeLow;
    r.bExcludeHighSpeed = f.excludeHigh;
    r.bRequirePercent = f.requirePercent;
    // Unchecked, a -1 would be stored here as 4294967295.
    r.lowSpeed = static_cast<uint32_t>(f.low);
    r.highSpeed = static_cast<uint32_t>(f.high);
    r.requiredPercent = static_cast<uint32_t>(f.percent);
    return r;
}

QString AdminOptionRules::refusal(const BrsFields& f)
{
    constexpr int64_t kMost = std::numeric_limits<uint32_t>::max();
    for (const int64_t v : {f.low, f.high, f.percent})
        if (v < 0 || v > kMost)
            return QStringLiteral("BRSNegativeErr");
    // Equal limits are accepted, and their order matters only while both are in use.
    if (f.excludeLow && f.excludeHigh && f.low > f.high)
        return QStringLiteral("BRSLowAboveHighErr");
    return {};
}

void AdminOptionRules::setFontName(MiscRec& rec, const std::string& name)
{
    // Clearing the whole field leaves no tail of a longer former name.
    std::memset(rec.fontName, 0, sizeof rec.fontName);
    std::memcpy(rec.fontName, name.data(), std::min({name.size(), kMaxFontNameLength, name.find('\0')}));
}
