#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

// A property-list value held in memory. Dictionaries keep their keys in the
// order they were set, so files are written in a stable order. Strings are UTF-8.
class PlistValue {
public:
    enum class Type { None, Bool, Integer, Real, String, Data, Array, Dict };

    PlistValue() = default;
    static PlistValue boolean(bool v);
    static PlistValue integer(int64_t v);
    static PlistValue real(double v);
    static PlistValue string(std::string utf8);
    static PlistValue data(std::string bytes);
    static PlistValue array();
    static PlistValue dict();

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Conversions read a missing or mismatched value as 0, NO or "".
    int64_t toInt() const;
    bool toBool() const;
    double toReal() const;
    const std::string& toString() const; // string or data bytes

    // Dictionary access.
    const PlistValue* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    void set(const std::string& key, PlistValue value);
    void remove(const std::string& key);
    const std::vector<std::pair<std::string, PlistValue>>& items() const { return m_dict; }

    // Array access.
    size_t size() const { return m_type == Type::Array ? m_array.size() : m_dict.size(); }
    const PlistValue& at(size_t i) const { return m_array.at(i); }
    PlistValue& at(size_t i) { return m_array.at(i); }
    void append(PlistValue value) { m_array.push_back(std::move(value)); }
    void eraseAt(size_t i) { m_array.erase(m_array.begin() + static_cast<std::ptrdiff_t>(i)); }
    const std::vector<PlistValue>& elements() const { return m_array; }

    bool operator==(const PlistValue& o) const;

private:
    Type m_type = Type::None;
    int64_t m_int = 0;
    double m_real = 0;
    bool m_bool = false;
    std::string m_string;
    std::vector<PlistValue> m_array;
    std::vector<std::pair<std::string, PlistValue>> m_dict;
};

// XML (and binary, for reading) property lists through libplist.
namespace Plist {
bool parse(std::string_view bytes, PlistValue& out, std::string* error = nullptr);
bool readFile(const std::string& path, PlistValue& out, std::string* error = nullptr);
std::string toXml(const PlistValue& value);
// Written whole through AtomicFile.
bool writeFile(const std::string& path, const PlistValue& value, mode_t mode = 0666,
               std::string* error = nullptr);
} // namespace Plist

} // namespace platform
