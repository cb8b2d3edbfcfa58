#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The stored form of comprehension-test stories and quizzes: a fixed marker,
// then every text byte plus a fixed shift (mod 256). The same constants serve
// the test store, the packed built-in sets and the export files, so they must
// never change: every stored test and every export depends on them. This only
// keeps answers from being read at a glance; it is not protection.
//
// The shift is 253 (-3): a carriage return (13) is stored as a line feed, so a
// stored text splits into one line per paragraph, which is what the packed
// sets need. The marker is printable ASCII, has no "#" (export markers) and
// does not begin with "!!!" (packed name lines).
namespace scramble {

inline constexpr std::string_view kMarker = "QuickleafTestFile-01";
inline constexpr size_t kMarkerLength = 20;
inline constexpr unsigned char kShift = 253;
static_assert(kMarker.size() == kMarkerLength);

// YES when the bytes begin with the marker.
bool hasMarker(const void* data, size_t size);
// The marker followed by the shifted text.
std::string storedForm(std::string_view text);
// A stored form becomes its text in place (the bytes after the marker move to
// the front, each less the shift); the new length. Anything without the
// marker is plain text and stays as it is.
size_t decodeInPlace(char* buffer, size_t size);

} // namespace scramble
