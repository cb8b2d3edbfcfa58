#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Maps keyed by text that are looked up with a string_view, without making a
// string for every look-up (they sit on the path of every block shown).
struct StringViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringViewHash, std::equal_to<>>;

} // namespace platform
