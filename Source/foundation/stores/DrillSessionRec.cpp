/*
 * Converts drill headers and sessions between structs and fixed-size file records, and orders
 * drills by name. Numbers are stored byte by byte, lowest first, at the offsets listed in the
 * header and session namespaces, so the format depends on neither the machine's byte order nor
 * struct padding. Encoding and decoding share these offsets; changing one makes existing files
 * unreadable.
 */
#include "foundation/stores/DrillSessionRec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace drillrecords {
namespace {

void putU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void putU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void putU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint16_t getU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t getU32(const unsigned char* p)
{
    uint32_t v = 0;
    // Begins with the highest byte and shifts it up: the bytes 78 56 34 12 (hex) give 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t getU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void putName(unsigned char* p, const char (&field)[kNameField])
{
    // Stops one byte short of the field, so the stored name always ends in a NUL. The target must
    // already be zeroed, because the remaining bytes aren't written.
    const size_t n = strnlen(field, kNameField - 1);
    std::memcpy(p, field, n); // the rest of the field stays 0
}

// A stored name may lack its NUL; the last byte of the field is forced to 0.
void getName(char (&field)[kNameField], const unsigned char* p)
{
    std::memcpy(field, p, kNameField);
    field[kNameField - 1] = '\0';
    // Clears leftover bytes behind the NUL, so they don't linger in the struct.
    const size_t n = strnlen(field, kNameField);
    std::memset(field + n, 0, kNameField - n);
}

namespace header {
constexpr size_t name = 0, sessionCount = 82;
}
namespace session {
// The names lie 81 bytes apart, which puts bExplicit at 4 x 81 = 324. The flag at 336 takes one
// byte; the three up to 340 stay 0 when encoding.
constexpr size_t readingMaterialSet = 0, readingMaterial = 81, presetOptionsSet = 162, presetOption = 243,
                 bExplicit = 324, relativeMultiplier = 328, bRelativeForceToChar = 336, explicitSpeed = 340,
                 explicitSpeedType = 344, speechMarker = 348, textToSpeechSpeed = 352;
}

} // namespace

HeaderBytes encodeHeader(const DrillHeader& h)
{
    HeaderBytes out{};
    putName(out.data() + header::name, h.name);
    putU16(out.data() + header::sessionCount, static_cast<uint16_t>(h.sessionCount));
    return out;
}

DrillHeader decodeHeader(const unsigned char* p)
{
    DrillHeader h;
    getName(h.name, p + header::name);
    // The cast restores the sign: the bytes FF FF give -1, which parseDrills rejects as damage.
    h.sessionCount = static_cast<int16_t>(getU16(p + header::sessionCount));
    return h;
}

SessionBytes encodeSession(const DrillSessionRec& s)
{
    SessionBytes out{};
    unsigned char* p = out.data();
    putName(p + session::readingMaterialSet, s.readingMaterialSet);
    putName(p + session::readingMaterial, s.readingMaterial);
    putName(p + session::presetOptionsSet, s.presetOptionsSet);
    putName(p + session::presetOption, s.presetOption);
    putU32(p + session::bExplicit, static_cast<uint32_t>(s.bExplicit));
    // Stores the double's bit pattern, so fractions survive; a plain cast to an integer would cut
    // them off.
    putU64(p + session::relativeMultiplier, std::bit_cast<uint64_t>(s.relativeMultiplier));
    p[session::bRelativeForceToChar] = s.bRelativeForceToChar;
    putU32(p + session::explicitSpeed, static_cast<uint32_t>(s.explicitSpeed));
    putU32(p + session::explicitSpeedType, static_cast<uint32_t>(s.explicitSpeedType));
    putU32(p + session::speechMarker, static_cast<uint32_t>(s.speechMarker));
    putU32(p + session::textToSpeechSpeed, static_cast<uint32_t>(s.textToSpeechSpeed));
    return out;
}

DrillSessionRec decodeSession(const unsigned char* p)
{
    DrillSessionRec s;
    getName(s.readingMaterialSet, p + session::readingMaterialSet);
    getName(s.readingMaterial, p + session::readingMaterial);
    getName(s.presetOptionsSet, p + session::presetOptionsSet);
    getName(s.presetOption, p + session::presetOption);
    s.bExplicit = static_cast<int32_t>(getU32(p + session::bExplicit));
    s.relativeMultiplier = std::bit_cast<double>(getU64(p + session::relativeMultiplier));
    s.bRelativeForceToChar = p[session::bRelativeForceToChar];
    s.explicitSpeed = static_cast<int32_t>(getU32(p + session::explicitSpeed));
    s.explicitSpeedType = static_cast<int32_t>(getU32(p + session::explicitSpeedType));
    s.speechMarker = static_cast<int32_t>(getU32(p + session::speechMarker));
    s.textToSpeechSpeed = static_cast<int32_t>(getU32(p + session::textToSpeechSpeed));
    return s;
}

void setName(char (&field)[kNameField], std::string_view name, size_t maxText)
{
    // Removes the tail of a longer former name. For this reason, name must not point into the
    // field itself.
    std::memset(field, 0, kNameField);
    // The smallest limit wins: a 100-byte name with a maxText of 79 is cut to 79 bytes.
    const size_t n = std::min({name.size(), maxText, kNameField - 1});
    std::memcpy(field, name.data(), n);
}

} // namespace drillrecords

int compareDrillNames(const DrillRec& a, const DrillRec& b)
{
    // Read as unsigned, so that Mac Roman bytes from 128 up sort after ASCII even where char is
    // signed. Only A to Z are folded.
    const auto* x = reinterpret_cast<const unsigned char*>(a.header.name);
    const auto* y = reinterpret_cast<const unsigned char*>(b.header.name);
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    size_t i = 0;
    for (; i < drillrecords::kNameField && x[i] && y[i]; ++i)
        if (lower(x[i]) != lower(y[i]))
            return lower(x[i]) < lower(y[i]) ? -1 : 1;
    // At least one name has ended here, and the shorter comes first: "Run" and "Runs" stop at i =
    // 3, where 0 against 's' gives -1.
    const unsigned char xe = i < drillrecords::kNameField ? x[i] : 0;
    const unsigned char ye = i < drillrecords::kNameField ? y[i] : 0;
    if (xe != ye)
        return xe < ye ? -1 : 1;
    // Names that differ only in case get a fixed order: "ABC" comes before "abc", as 'A' is 65 and
    // 'a' is 97. The result is 0 only for identical names.
    const int c = std::strncmp(a.header.name, b.header.name, drillrecords::kNameField);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
