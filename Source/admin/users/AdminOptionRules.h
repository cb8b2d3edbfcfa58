#pragma once
#include <QString>
#include <cstdint>
#include <string>

struct BrsRec;
struct MiscRec;

// The base-reading-speed panel's seven controls as values.
struct BrsFields {
    bool excludeRepeatCancelled = false;
    bool excludeLow = false;
    bool excludeHigh = false;
    bool requirePercent = false;
    int64_t low = 0;
    int64_t high = 0;
    int64_t percent = 0;
};

// What the administrator option panels check and store.
class AdminOptionRules {
public:
    // The longest font name the miscellaneous options keep (Mac Roman bytes).
    static constexpr size_t kMaxFontNameLength = 62;

    static BrsFields fieldsOf(const BrsRec& rec);
    // The stored record with the seven fields replaced (the reserved words kept).
    static BrsRec recordOf(const BrsFields& fields, const BrsRec& stored);
    // A number field is open for typing only when its box is stored as exactly 1.
    static bool fieldEnabled(uint32_t storedFlag) { return storedFlag == 1; }
    // "BRSNegativeErr" for a value below 0 or beyond what the record holds;
    // "BRSLowAboveHighErr" when both limits are in use and the low one lies
    // above the high one; empty when the values may be stored.
    static QString refusal(const BrsFields& fields);
    // The record's font name with the given one, cut to 62 bytes.
    static void setFontName(MiscRec& rec, const std::string& macRomanName);
};
