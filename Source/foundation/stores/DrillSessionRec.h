#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A drill set file ("Drills/<set>.db") is a run of drills to its end: each is
// a 284-byte DrillHeader followed by sessionCount 548-byte DrillSessionRec
// records. Records are coded field by field, little-endian, at fixed offsets.
// Names are NUL-terminated Mac Roman.

struct DrillHeader {
    char name[81] = {};       // at most 79 bytes of text when made here
    int16_t sessionCount = 0; // always the number of sessions in memory
};

struct DrillSessionRec {
    char readingMaterialSet[81] = {}; // drill-text set
    char readingMaterial[81] = {};    // drill text, without ".txt"
    char presetOptionsSet[81] = {};   // custom option set
    char presetOption[81] = {};       // option of that set
    int32_t bExplicit = 0;            // 1 explicit speed, 0 relative to the base reading speed
    double relativeMultiplier = 0;    // factor on the base reading speed
    uint8_t bRelativeForceToChar = 0; // 1: the relative speed runs in characters per minute
    int32_t explicitSpeed = 0;
    int32_t explicitSpeedType = 0;    // 0 words/min, 1 chars/s, 2 chars/min
    int32_t speechMarker = 0;         // 99: textToSpeechSpeed is valid
    int32_t textToSpeechSpeed = 0;    // speech pace step, 1 to 20
};

// In memory only: a drill owns its sessions; header.sessionCount equals
// sessions.size().
struct DrillRec {
    DrillHeader header;
    std::vector<DrillSessionRec> sessions;
};

namespace drillrecords {

constexpr size_t kHeaderSize = 284;
constexpr size_t kSessionSize = 548;
constexpr size_t kNameField = 81;
constexpr size_t kMaxDrillName = 79;   // text bytes of a drill name made here
// Names of a session: the field holds every set or text name that can be
// saved (80 bytes), so a session never names a text cut short.
constexpr size_t kMaxSessionName = 80;
constexpr int32_t kSpeechMarkerValid = 99;
constexpr int32_t kDefaultSpeechPace = 8; // the pace of sessions stored without the marker
constexpr int16_t kMaxSessions = 32767;

using HeaderBytes = std::array<unsigned char, kHeaderSize>;
using SessionBytes = std::array<unsigned char, kSessionSize>;

HeaderBytes encodeHeader(const DrillHeader& header);
DrillHeader decodeHeader(const unsigned char* bytes); // kHeaderSize bytes
SessionBytes encodeSession(const DrillSessionRec& session);
DrillSessionRec decodeSession(const unsigned char* bytes); // kSessionSize bytes

// Copies at most maxText bytes of the name and clears the rest of the field.
void setName(char (&field)[kNameField], std::string_view name, size_t maxText);

} // namespace drillrecords

// Orders drills by name without regard to ASCII case; names equal in that
// sense are ordered by their bytes, so the order is total (0 only for equal
// names).
int compareDrillNames(const DrillRec& a, const DrillRec& b);
