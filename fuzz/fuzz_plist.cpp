// Feeds arbitrary bytes to the property-list reader, XML and binary alike
// (seeds: every settings file and store the program keeps as a property list,
// in both forms). Whatever the bytes, reading ends in a value or a refusal,
// never an abort, a stack overflow or undefined behaviour; a value read is
// taken apart by every accessor, written back as XML and read again.
#include "platform/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using platform::PlistValue;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Every accessor on every value, as the settings holders use them.
size_t walk(const PlistValue& v, int depth = 0)
{
    size_t n = 1;
    volatile int64_t i = v.toInt();
    volatile double r = v.toReal();
    volatile bool b = v.toBool();
    (void)i;
    (void)r;
    (void)b;
    check(v.toString().size() < (size_t(1) << 31));
    check(depth <= 70);
    if (v.isArray())
        for (size_t k = 0; k < v.size(); ++k)
            n += walk(v.at(k), depth + 1);
    if (v.isDict())
        for (const auto& [key, value] : v.items()) {
            check(key.find('\0') == std::string::npos);
            check(v.find(key) != nullptr);
            n += walk(value, depth + 1);
        }
    if (v.type() == PlistValue::Type::String)
        check(v.toString().find('\0') == std::string::npos);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PlistValue value = PlistValue::string("untouched");
    std::string error;
    if (!platform::Plist::parse(bytes, value, &error)) {
        check(!error.empty());
        check(value.toString() == "untouched");
        return 0;
    }
    walk(value);
    // What was read can be written; reading the XML back may refuse it (a
    // control character has no XML form) but must not fail any other way.
    PlistValue again;
    if (platform::Plist::parse(platform::Plist::toXml(value), again))
        walk(again);
    return 0;
}
