/*
 * Turns text into a marked, byte-shifted form and back. Decoding leaves bytes without the marker
 * alone, so readers can pass in either kind.
 */
#include "foundation/stores/Scramble.h"

#include <cstring>

namespace scramble {

bool hasMarker(const void* data, size_t size)
{
    return data && size >= kMarkerLength && std::memcmp(data, kMarker.data(), kMarkerLength) == 0;
}

std::string storedForm(std::string_view text)
{
    std::string out;
    out.reserve(kMarkerLength + text.size());
    out.append(kMarker);
    for (const unsigned char c : text)
        out.push_back(static_cast<char>(static_cast<unsigned char>(c + kShift)));
    return out;
}

size_t decodeInPlace(char* buffer, size_t size)
{
    if (!hasMarker(buffer, size))
        return size;
    const size_t n = size - kMarkerLength;
    std::memmove(buffer, buffer + kMarkerLength, n);
    // The subtraction wraps at 256 just as the addition did: 'A' (65) is stored as 62, and 62 -
    // 253 gives 65 again.
    for (size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(buffer[i]) - kShift));
    return n;
}

} // namespace scramble
