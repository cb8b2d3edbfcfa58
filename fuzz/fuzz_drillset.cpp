// Feeds arbitrary bytes to the drill set loader as a set file, then writes
// what it read back with the record codec, reads that again, and sorts it.
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionRec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names the failed check's line: the fuzzer's own stack has it inlined away.
void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        // The default argument is evaluated where check is called, so line is the caller's line
        // and not one in here.
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

void checkName(const char (&field)[drillrecords::kNameField])
{
    // With no zero byte in the field strnlen returns kNameField, so the next check fails instead
    // of the read running on past the field.
    const size_t n = strnlen(field, drillrecords::kNameField);
    check(n < drillrecords::kNameField);
    // The fill after the name must be zero too, because names are later compared with memcmp over
    // the whole field, where leftover bytes would count as a difference.
    for (size_t i = n; i < drillrecords::kNameField; ++i)
        check(field[i] == 0);
}

bool sameSession(const DrillSessionRec& a, const DrillSessionRec& b)
{
    // The multiplier is compared by its bytes: with == a NaN from the input would differ from
    // itself, and 0.0 would match -0.0.
    return std::memcmp(a.readingMaterialSet, b.readingMaterialSet, drillrecords::kNameField) == 0 &&
           std::memcmp(a.readingMaterial, b.readingMaterial, drillrecords::kNameField) == 0 &&
           std::memcmp(a.presetOptionsSet, b.presetOptionsSet, drillrecords::kNameField) == 0 &&
           std::memcmp(a.presetOption, b.presetOption, drillrecords::kNameField) == 0 &&
           a.bExplicit == b.bExplicit &&
           std::memcmp(&a.relativeMultiplier, &b.relativeMultiplier, sizeof(double)) == 0 &&
           a.bRelativeForceToChar == b.bRelativeForceToChar && a.explicitSpeed == b.explicitSpeed &&
           a.explicitSpeedType == b.explicitSpeedType && a.speechMarker == b.speechMarker &&
           a.textToSpeechSpeed == b.textToSpeechSpeed;
}

// Writes each header followed by its sessions, the order parseDrills reads. The header goes out
// with its stored sessionCount, so that must already equal the number of sessions, as the caller
// checks first.
std::string encode(const std::vector<std::unique_ptr<DrillRec>>& drills)
{
    std::string bytes;
    for (const auto& d : drills) {
        const auto h = drillrecords::encodeHeader(d->header);
        bytes.append(reinterpret_cast<const char*>(h.data()), h.size());
        for (const DrillSessionRec& s : d->sessions) {
            const auto b = drillrecords::encodeSession(s);
            bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::unique_ptr<DrillRec>> drills;
    // On damaged input this is false, but drills may still hold the ones read before the damage,
    // and all the checks below run on those as well.
    const bool whole = DrillSessionFilesList::parseDrills(bytes, drills);

    size_t used = 0;
    for (const auto& d : drills) {
        check(d->header.sessionCount >= 0 && size_t(d->header.sessionCount) == d->sessions.size());
        checkName(d->header.name);
        for (const DrillSessionRec& s : d->sessions) {
            checkName(s.readingMaterialSet);
            checkName(s.readingMaterial);
            checkName(s.presetOptionsSet);
            checkName(s.presetOption);
            check(s.speechMarker == drillrecords::kSpeechMarkerValid ||
                  s.textToSpeechSpeed == drillrecords::kDefaultSpeechPace);
        }
        // Records have fixed sizes, so two drills with 3 and 0 sessions account for 2 *
        // kHeaderSize + 3 * kSessionSize bytes.
        used += drillrecords::kHeaderSize + d->sessions.size() * drillrecords::kSessionSize;
    }
    // Whole: every byte belongs to a drill; damaged: the drills read lie
    // before the damage.
    check(whole ? used == size : used < size);

    // What was read writes back into a set that reads the same.
    const std::string again = encode(drills);
    check(again.size() == used);
    std::vector<std::unique_ptr<DrillRec>> reread;
    // This must succeed even when the input was damaged, since only completely read drills were
    // encoded; with none, it parses an empty string.
    check(DrillSessionFilesList::parseDrills(again, reread));
    check(reread.size() == drills.size());
    for (size_t i = 0; i < drills.size(); ++i) {
        check(std::memcmp(reread[i]->header.name, drills[i]->header.name, drillrecords::kNameField) == 0);
        check(reread[i]->sessions.size() == drills[i]->sessions.size());
        for (size_t k = 0; k < drills[i]->sessions.size(); ++k)
            check(sameSession(reread[i]->sessions[k], drills[i]->sessions[k]));
    }

    // The name order is total: antisymmetric, 0 only for equal names, transitive.
    for (size_t i = 0; i < drills.size() && i < 16; ++i)
        for (size_t k = 0; k < drills.size() && k < 16; ++k) {
            // The cap of 16 drills per loop keeps the three nested loops to at most 4096 rounds
            // for one input.
            const int c = compareDrillNames(*drills[i], *drills[k]);
            // i and k may be the same drill; c must then equal its own negation, which leaves only
            // 0.
            check(c == -compareDrillNames(*drills[k], *drills[i]));
            check((c == 0) == (std::strcmp(drills[i]->header.name, drills[k]->header.name) == 0));
            for (size_t j = 0; j < drills.size() && j < 16; ++j)
                if (c < 0 && compareDrillNames(*drills[k], *drills[j]) < 0)
                    check(compareDrillNames(*drills[i], *drills[j]) < 0);
        }
    // Sorting comes last because the comparison with reread above pairs the drills by index, and
    // this changes their places.
    std::stable_sort(drills.begin(), drills.end(),
                     [](const auto& a, const auto& b) { return compareDrillNames(*a, *b) < 0; });
    // Starting at 1 skips sets of no or one drill, and <= lets drills with equal names stand side
    // by side.
    for (size_t i = 1; i < drills.size(); ++i)
        check(compareDrillNames(*drills[i - 1], *drills[i]) <= 0);
    return 0;
}
