#pragma once
// Fixtures of the option files, laid out by the tests at the documented
// offsets, independently of the codecs' own constants.
#include <cstdint>
#include <cstring>
#include <string>

namespace optionstest {

// Little-endian values put at given offsets; each call returns the builder.
struct Bytes {
    std::string b;
    explicit Bytes(size_t n) : b(n, '\0') {}
    Bytes& i32(size_t at, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& i16(size_t at, int16_t v)
    {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
        return *this;
    }
    Bytes& u8(size_t at, uint8_t v)
    {
        b[at] = static_cast<char>(v);
        return *this;
    }
    Bytes& str(size_t at, const char* s)
    {
        std::memcpy(&b[at], s, std::strlen(s));
        return *this;
    }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(b.data()); }
};

// One custom option record with its name.
inline Bytes pcRecord(const char* name) { return Bytes(692).str(0, name); }

inline int32_t le32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
}

} // namespace optionstest
