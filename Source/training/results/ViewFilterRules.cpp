/*
 * Carries the view filter settings between the two stored records and one plain state. fromRecords
 * builds a whole state and toRecords writes it back. Neither of them calls validate, so the caller
 * runs it on the state before storing if the speed and percent limits are to hold.
 */
#include "training/results/ViewFilterRules.h"

#include <algorithm>
#include <cstring>

namespace {
void copyName(char (&field)[FilterRec::kNameSize], const std::string& name)
{
    // Clearing the whole field first keeps the tail of a longer earlier name from staying behind a
    // shorter one. The field must hold at least kMostNameBytes.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), ViewFilterRules::kMostNameBytes));
}
} // namespace

int32_t ViewFilterRules::viewOptionForRow(int row)
{
    switch (row) {
    case 0:
        return 1;
    case 1:
        return 2;
    // A row of -1 is stored as 3 too, so it reads back as row 2 and not as no selection.
    default:
        return 3;
    }
}

int ViewFilterRules::rowForViewOption(int32_t viewOption)
{
    return viewOption >= 1 && viewOption <= 3 ? viewOption - 1 : -1;
}

void ViewFilterRules::fillSelfPaced(ViewFilterState& s, const BrsRec& brs, const FilterRec& filter)
{
    s.excludeRepeatedCanceled = brs.bExcludeRepeatCancelled != 0;
    s.excludeLow = brs.bExcludeLowSpeed != 0;
    s.excludeHigh = brs.bExcludeHighSpeed != 0;
    s.requirePercent = brs.bRequirePercent != 0;
    s.low = brs.lowSpeed;
    s.high = brs.highSpeed;
    s.percent = brs.requiredPercent;
    // The length stops at the first zero byte or at the field's end, so a name that fills the
    // field needs no terminator.
    s.partialNameSP.assign(filter.partialNameSP, strnlen(filter.partialNameSP, FilterRec::kNameSize));
}

void ViewFilterRules::fillForcedSpeed(ViewFilterState& s, const FilterRec& filter)
{
    s.excludeRepeatedCanceledFS = filter.excludeRepeatedCanceledFS != 0;
    s.partialNameFS.assign(filter.partialNameFS, strnlen(filter.partialNameFS, FilterRec::kNameSize));
}

ViewFilterState ViewFilterRules::fromRecords(const BrsRec& brs, const FilterRec& filter)
{
    ViewFilterState s;
    fillSelfPaced(s, brs, filter);
    fillForcedSpeed(s, filter);
    // These three flags and the row are set here and not by the fill functions, which leave them
    // as they were when called alone.
    s.alwaysMatchBRS = filter.alwaysMatchBRS != 0;
    s.usePartialNameSP = filter.bUsePartialNameSP != 0;
    s.usePartialNameFS = filter.bUsePartialNameFS != 0;
    s.row = rowForViewOption(filter.viewOption);
    return s;
}

int64_t ViewFilterRules::clampSpeed(int64_t v) { return std::clamp(v, kLowestSpeed, kHighestSpeed); }

int64_t ViewFilterRules::clampPercent(int64_t v) { return std::clamp(v, kLowestPercent, kHighestPercent); }

void ViewFilterRules::validate(ViewFilterState& s)
{
    // Each speed is clamped by itself, whether or not its exclude flag is set: 0 becomes 1 and
    // 25000 becomes 20000. The two are not compared with each other.
    s.low = clampSpeed(s.low);
    s.high = clampSpeed(s.high);
    s.percent = clampPercent(s.percent);
}

void ViewFilterRules::toRecords(const ViewFilterState& s, BrsRec& brs, FilterRec& filter)
{
    brs.bExcludeRepeatCancelled = s.excludeRepeatedCanceled;
    brs.bExcludeLowSpeed = s.excludeLow;
    brs.bExcludeHighSpeed = s.excludeHigh;
    brs.bRequirePercent = s.requirePercent;
    // A negative value must be raised to 0 before the unsigned cast, which would turn -5 into
    // 4294967291. The upper end is left to validate.
    brs.lowSpeed = static_cast<uint32_t>(std::max<int64_t>(0, s.low));
    brs.highSpeed = static_cast<uint32_t>(std::max<int64_t>(0, s.high));
    brs.requiredPercent = static_cast<uint32_t>(std::max<int64_t>(0, s.percent));
    filter.viewOption = viewOptionForRow(s.row);
    filter.alwaysMatchBRS = s.alwaysMatchBRS;
    filter.excludeRepeatedCanceledFS = s.excludeRepeatedCanceledFS;
    filter.bUsePartialNameSP = s.usePartialNameSP;
    filter.bUsePartialNameFS = s.usePartialNameFS;
    copyName(filter.partialNameSP, s.partialNameSP);
    copyName(filter.partialNameFS, s.partialNameFS);
}
