#include "platform/Plist.h"

#include "platform/AtomicFile.h"

#include <plist/plist.h>
#include <cctype>
#include <cstdlib>

namespace platform {

PlistValue PlistValue::boolean(bool v) { PlistValue p; p.m_type = Type::Bool; p.m_bool = v; return p; }
PlistValue PlistValue::integer(int64_t v) { PlistValue p; p.m_type = Type::Integer; p.m_int = v; return p; }
PlistValue PlistValue::real(double v) { PlistValue p; p.m_type = Type::Real; p.m_real = v; return p; }
PlistValue PlistValue::string(std::string s) { PlistValue p; p.m_type = Type::String; p.m_string = std::move(s); return p; }
PlistValue PlistValue::data(std::string s) { PlistValue p; p.m_type = Type::Data; p.m_string = std::move(s); return p; }
PlistValue PlistValue::array() { PlistValue p; p.m_type = Type::Array; return p; }
PlistValue PlistValue::dict() { PlistValue p; p.m_type = Type::Dict; return p; }

int64_t PlistValue::toInt() const
{
    switch (m_type) {
    case Type::Integer: return m_int;
    case Type::Real: return static_cast<int64_t>(m_real);
    case Type::Bool: return m_bool ? 1 : 0;
    default: return 0;
    }
}

bool PlistValue::toBool() const
{
    switch (m_type) {
    case Type::Bool: return m_bool;
    case Type::Integer: return m_int != 0;
    case Type::Real: return m_real != 0;
    default: return false;
    }
}

double PlistValue::toReal() const
{
    switch (m_type) {
    case Type::Real: return m_real;
    case Type::Integer: return static_cast<double>(m_int);
    case Type::Bool: return m_bool ? 1 : 0;
    default: return 0;
    }
}

const std::string& PlistValue::toString() const
{
    static const std::string empty;
    return (m_type == Type::String || m_type == Type::Data) ? m_string : empty;
}

const PlistValue* PlistValue::find(const std::string& key) const
{
    if (m_type != Type::Dict)
        return nullptr;
    for (const auto& [k, v] : m_dict)
        if (k == key)
            return &v;
    return nullptr;
}

void PlistValue::set(const std::string& key, PlistValue value)
{
    if (m_type != Type::Dict) {
        *this = dict();
    }
    for (auto& [k, v] : m_dict)
        if (k == key) {
            v = std::move(value);
            return;
        }
    m_dict.emplace_back(key, std::move(value));
}

void PlistValue::remove(const std::string& key)
{
    std::erase_if(m_dict, [&](const auto& kv) { return kv.first == key; });
}

bool PlistValue::operator==(const PlistValue& o) const
{
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::None: return true;
    case Type::Bool: return m_bool == o.m_bool;
    case Type::Integer: return m_int == o.m_int;
    case Type::Real: return m_real == o.m_real;
    case Type::String:
    case Type::Data: return m_string == o.m_string;
    case Type::Array: return m_array == o.m_array;
    case Type::Dict: return m_dict == o.m_dict;
    }
    return false;
}

namespace {

plist_t toNode(const PlistValue& v)
{
    switch (v.type()) {
    case PlistValue::Type::None: return plist_new_string("");
    case PlistValue::Type::Bool: return plist_new_bool(v.toBool() ? 1 : 0);
    // libplist 2.2 keeps integers as 64-bit words and writes them signed.
    case PlistValue::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.toInt()));
    case PlistValue::Type::Real: return plist_new_real(v.toReal());
    case PlistValue::Type::String: return plist_new_string(v.toString().c_str());
    case PlistValue::Type::Data: return plist_new_data(v.toString().data(), v.toString().size());
    case PlistValue::Type::Array: {
        plist_t a = plist_new_array();
        for (const auto& e : v.elements())
            plist_array_append_item(a, toNode(e));
        return a;
    }
    case PlistValue::Type::Dict: {
        plist_t d = plist_new_dict();
        for (const auto& [k, e] : v.items())
            plist_dict_set_item(d, k.c_str(), toNode(e));
        return d;
    }
    }
    return plist_new_string("");
}

// Settings nest a few levels; anything deeper is taken as a damaged file.
constexpr int kMaxDepth = 64;

// libplist builds and frees nested nodes recursively, so a file of deeply
// nested arrays could exhaust the stack before the tree reaches us.
bool xmlNestingWithin(std::string_view xml, int limit)
{
    int depth = 0;
    for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i + 1)) {
        const bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
        const size_t at = i + (closing ? 2 : 1);
        auto named = [&](std::string_view name) {
            const size_t after = at + name.size();
            return xml.substr(at, name.size()) == name && after < xml.size()
                && (xml[after] == '>' || xml[after] == '/' || std::isspace(static_cast<unsigned char>(xml[after])));
        };
        if (!named("array") && !named("dict"))
            continue;
        if (closing) {
            --depth;
            continue;
        }
        const size_t end = xml.find('>', at);
        if (end != std::string_view::npos && xml[end - 1] == '/')
            continue; // "<array/>" opens nothing
        if (++depth > limit)
            return false;
    }
    return true;
}

PlistValue fromNode(plist_t n, bool& ok, int depth = 0)
{
    if (depth > kMaxDepth) {
        ok = false;
        return {};
    }
    if (!n)
        return {};
    switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(n, &b);
        return PlistValue::boolean(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(n, &u);
        return PlistValue::integer(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(n, &d);
        return PlistValue::real(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* s = nullptr;
        plist_get_string_val(n, &s);
        PlistValue v = PlistValue::string(s ? s : "");
        std::free(s);
        return v;
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(n, &d, &len);
        PlistValue v = PlistValue::data(std::string(d ? d : "", d ? len : 0));
        std::free(d);
        return v;
    }
    case PLIST_ARRAY: {
        PlistValue a = PlistValue::array();
        const uint32_t size = plist_array_get_size(n);
        for (uint32_t i = 0; i < size; ++i)
            a.append(fromNode(plist_array_get_item(n, i), ok, depth + 1));
        return a;
    }
    case PLIST_DICT: {
        PlistValue d = PlistValue::dict();
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(n, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(n, it, &key, &item);
            if (!key)
                break;
            d.set(key, fromNode(item, ok, depth + 1));
            std::free(key);
        }
        std::free(it);
        return d;
    }
    default:
        return {};
    }
}

} // namespace

namespace Plist {

bool parse(std::string_view bytes, PlistValue& out, std::string* error)
{
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        if (error)
            *error = "empty or oversized property list";
        return false;
    }
    auto malformed = [&] {
        if (error)
            *error = "malformed property list";
        return false;
    };
    plist_t root = nullptr;
    const auto len = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), len)) {
        plist_from_bin(bytes.data(), len, &root);
    } else {
        if (!xmlNestingWithin(bytes, kMaxDepth))
            return malformed();
        plist_from_xml(bytes.data(), len, &root);
    }
    if (!root)
        return malformed();
    bool ok = true;
    PlistValue value = fromNode(root, ok);
    plist_free(root);
    if (!ok)
        return malformed();
    out = std::move(value);
    return true;
}

bool readFile(const std::string& path, PlistValue& out, std::string* error)
{
    std::string bytes;
    if (!AtomicFile::read(path, bytes)) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    return parse(bytes, out, error);
}

std::string toXml(const PlistValue& value)
{
    plist_t root = toNode(value);
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    std::string r(xml ? xml : "", xml ? len : 0);
    std::free(xml);
    plist_free(root);
    return r;
}

bool writeFile(const std::string& path, const PlistValue& value, mode_t mode, std::string* error)
{
    return AtomicFile::write(path, toXml(value), mode, error);
}

} // namespace Plist
} // namespace platform
