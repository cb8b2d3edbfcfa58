#pragma once
#include <cstdint>
#include <string>

#include "foundation/stores/FilterOptions.h"

// The view filter panel's controls as values, and how they map to the
// stored view records (BrsRec and FilterRec of the user's "filter" file).
struct ViewFilterState {
    int row = -1; // 0 all results, 1 self-paced, 2 forced-speed; -1 none selected
    // Self-paced group.
    bool excludeRepeatedCanceled = false;
    bool excludeLow = false;
    bool excludeHigh = false;
    bool requirePercent = false;
    int64_t low = 0;
    int64_t high = 0;
    int64_t percent = 0;
    bool usePartialNameSP = false;
    std::string partialNameSP; // Mac Roman
    bool alwaysMatchBRS = false;
    // Forced-speed group.
    bool excludeRepeatedCanceledFS = false;
    bool usePartialNameFS = false;
    std::string partialNameFS; // Mac Roman
};

class ViewFilterRules {
public:
    static constexpr int64_t kLowestSpeed = 1;
    static constexpr int64_t kHighestSpeed = 20000;
    static constexpr int64_t kLowestPercent = 10;
    static constexpr int64_t kHighestPercent = 100;
    static constexpr size_t kMostNameBytes = 254;

    // viewOption 1, 2, 3 for rows 0, 1 and any other (none selected included).
    static int32_t viewOptionForRow(int row);
    // Row 0, 1, 2 for viewOption 1, 2, 3; -1 for any other value.
    static int rowForViewOption(int32_t viewOption);

    // The self-paced group from a BrsRec, the rest from a FilterRec. The row
    // is left for the panel to choose (it depends on always-match).
    static void fillSelfPaced(ViewFilterState& state, const BrsRec& brs, const FilterRec& filter);
    static void fillForcedSpeed(ViewFilterState& state, const FilterRec& filter);
    static ViewFilterState fromRecords(const BrsRec& brs, const FilterRec& filter);
    // Speeds held to 1..20000, the percent to 10..100.
    static void validate(ViewFilterState& state);
    static int64_t clampSpeed(int64_t v);
    static int64_t clampPercent(int64_t v);
    // Every field of the mapping overwritten from the state; the rest of the
    // records (reserved words) kept as given.
    static void toRecords(const ViewFilterState& state, BrsRec& brs, FilterRec& filter);
};
