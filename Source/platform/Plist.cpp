/*
 * Converts between property lists on disk and trees of PlistValue. Reading tells the formats apart
 * by their first eight bytes: binary files go through BinaryReader, which follows object
 * references itself, while XML is screened for NUL bytes and nesting before libplist builds a tree
 * that fromNode copies. Writing runs the other way, toNode building a libplist tree that is
 * serialised as XML. A caller's output value is assigned only after the whole input has been
 * decoded, so a failed parse leaves it as it was.
 */
#include "platform/Plist.h"

#include "platform/AtomicFile.h"

#include <plist/plist.h>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

// The factories set the type and at most the one field that belongs to it; the other fields keep
// their defaults. Readers therefore have to look at m_type before trusting a field.
PlistValue PlistValue::boolean(bool v) { PlistValue p; p.m_type = Type::Bool; p.m_bool = v; return p; }
PlistValue PlistValue::integer(int64_t v) { PlistValue p; p.m_type = Type::Integer; p.m_int = v; return p; }
PlistValue PlistValue::real(double v) { PlistValue p; p.m_type = Type::Real; p.m_real = v; return p; }
PlistValue PlistValue::string(std::string s) { PlistValue p; p.m_type = Type::String; p.m_string = std::move(s); return p; }
// Data shares m_string with String, so only the type tells bytes from text, and equal contents of
// the two types still compare unequal.
PlistValue PlistValue::data(std::string s) { PlistValue p; p.m_type = Type::Data; p.m_string = std::move(s); return p; }
PlistValue PlistValue::array() { PlistValue p; p.m_type = Type::Array; return p; }
PlistValue PlistValue::dict() { PlistValue p; p.m_type = Type::Dict; return p; }

// A real is truncated toward zero, so -2.7 gives -2.
int64_t PlistValue::toInt() const
{
    switch (m_type) {
    case Type::Integer: return m_int;
    case Type::Real: {
        // Converting a real outside the 64-bit range is undefined: clamp it.
        if (std::isnan(m_real))
            return 0;
        // The literal rounds up to 2^63 as a double, one more than the largest int64_t. The test
        // must be >= because 2^63 itself does not fit; the next double below it does.
        if (m_real >= 9223372036854775807.0)
            return std::numeric_limits<int64_t>::max();
        if (m_real <= -9223372036854775808.0)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(m_real);
    }
    case Type::Bool: return m_bool ? 1 : 0;
    default: return 0;
    }
}

// Any nonzero number is true, and so is a NaN, since it compares unequal to 0. Strings are not
// interpreted: one holding "true" or "1" gives false.
bool PlistValue::toBool() const
{
    switch (m_type) {
    case Type::Bool: return m_bool;
    case Type::Integer: return m_int != 0;
    case Type::Real: return m_real != 0;
    default: return false;
    }
}

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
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
    // Static, so that the reference returned for other types stays valid. A reference to m_string
    // lasts only as long as this value is neither changed nor destroyed.
    static const std::string empty;
    return (m_type == Type::String || m_type == Type::Data) ? m_string : empty;
}

// A linear search in insertion order. The pointer goes into m_dict's storage, so a later set or
// remove on this dictionary can leave it dangling.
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
    // Setting a key on a value of another type discards what it held and starts an empty
    // dictionary.
    if (m_type != Type::Dict) {
        *this = dict();
    }
    for (auto& [k, v] : m_dict)
        if (k == key) {
            // An existing key keeps its place: setting "a" again in {a, b} leaves the order a, b.
            // This also keeps keys unique, which find relies on when it stops at the first match.
            v = std::move(value);
            return;
        }
    m_dict.emplace_back(key, std::move(value));
}

// Does nothing for an absent key, or for a value that is not a dictionary, as its m_dict is empty.
void PlistValue::remove(const std::string& key)
{
    std::erase_if(m_dict, [&](const auto& kv) { return kv.first == key; });
}

// Types must match exactly, so integer 1 differs from real 1.0. Dictionaries compare as ordered
// lists: {a, b} and {b, a} are unequal even with the same values. A NaN makes any tree that holds
// it unequal to itself.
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

// Builds a new libplist tree recursively. Each child passes to the container it is added to, so
// the caller frees just the root. A None is written as a string node and hence does not read back
// as None.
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
    // Counts the array and dict elements open at this point. For "<array><array/><dict>" it goes
    // 1, stays 1, then 2. With a limit of 64 the 65th open container fails.
    int depth = 0;
    for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i + 1)) {
        const bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
        const size_t at = i + (closing ? 2 : 1);
        // The name must be followed by '>', '/' or white space, so a longer tag name that merely
        // begins with "dict" is not counted.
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

// Copies a libplist node and all below it, so the result stays valid after the tree is freed. ok
// is only ever cleared, never set: the caller starts it as true and checks it once at the end,
// since damage deep down does not stop the siblings from being read.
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
    case PLIST_STRING: {
        // Read with its length: the library's copying accessor aborts on a
        // string that holds a NUL, and such a string is damage anyway.
        uint64_t length = 0;
        // The pointer belongs to the node and must not be freed, unlike the buffer that
        // plist_get_data_val allocates below.
        const char* s = plist_get_string_ptr(n, &length);
        if (s && std::memchr(s, '\0', length)) {
            ok = false;
            return {};
        }
        return PlistValue::string(std::string(s ? s : "", s ? length : 0));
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
            // The key is a copy to be freed here, while the item still belongs to the dictionary.
            // A null key marks the end.
            plist_dict_next_item(n, it, &key, &item);
            if (!key)
                break;
            d.set(key, fromNode(item, ok, depth + 1));
            std::free(key);
        }
        std::free(it);
        return d;
    }
    // Node types without a counterpart in PlistValue, such as dates, read as None and do not count
    // as damage.
    default:
        return {};
    }
}


// Binary property lists are decoded here rather than by the library, which
// recurses without a limit (a list nested 100,000 deep overflows the stack)
// and follows references into cycles. The same nesting limit as for XML
// applies, strings are taken with their length, and the work a file may
// cause is bounded, since objects can be shared many times over.
class BinaryReader {
public:
    // The budget grows with the input: a 100-byte file may spend 100 * 64 + 4096 = 10496 units.
    // The reader keeps only a view, so the bytes must outlive it.
    explicit BinaryReader(std::string_view bytes) : m_b(bytes), m_budget(bytes.size() * 64 + 4096) {}

    bool read(PlistValue& out)
    {
        if (m_b.size() < 8 + 1 + 32 || m_b.substr(0, 6) != "bplist")
            return false;
        // The last 32 bytes are the trailer: the widths of table entries and references at bytes 6
        // and 7, then three 8-byte numbers for the object count, the top object and the start of
        // the offset table.
        const size_t t = m_b.size() - 32;
        m_offSize = static_cast<unsigned char>(m_b[t + 6]);
        m_refSize = static_cast<unsigned char>(m_b[t + 7]);
        uint64_t top = 0;
        if (m_offSize < 1 || m_offSize > 8 || m_refSize < 1 || m_refSize > 8 || !be(t + 8, 8, m_count) ||
            !be(t + 16, 8, top) || !be(t + 24, 8, m_table))
            return false;
        // Dividing the room for the table, rather than multiplying the count by the entry width,
        // keeps a huge count from overflowing. Once this holds, every reference below m_count has
        // its entry before the trailer, which object depends on.
        if (m_count == 0 || top >= m_count || m_table < 8 || m_table > t || (t - m_table) / m_offSize < m_count)
            return false;
        return object(top, 0, out);
    }

private:
    // Reads n bytes, at most 8, as a big-endian unsigned number: 01 2C gives 300. The bounds test
    // subtracts so that at + n cannot wrap, and v is left alone on failure.
    bool be(size_t at, size_t n, uint64_t& v) const
    {
        if (at > m_b.size() || n > m_b.size() - at)
            return false;
        v = 0;
        for (size_t i = 0; i < n; ++i)
            v = (v << 8) | static_cast<unsigned char>(m_b[at + i]);
        return true;
    }

    // Charges n units plus one, so that even empty contents cost something. An object is charged
    // each time it is reached: a 10-byte ASCII string costs 2 for the object and 11 for its bytes,
    // again for every reference to it.
    bool spend(uint64_t n)
    {
        if (n + 1 > m_budget)
            return false;
        m_budget -= n + 1;
        return true;
    }

    // A length: the marker's low nibble, or an integer object after it.
    bool length(size_t& at, unsigned info, uint64_t& n) const
    {
        // A nibble of 15 says that the length follows. For 5F 10 14 the marker 10 announces a
        // one-byte integer, n becomes 20 and at moves on by 2 to the first content byte.
        if (info != 0xF) {
            n = info;
            return true;
        }
        if (at >= m_b.size())
            return false;
        const auto marker = static_cast<unsigned char>(m_b[at]);
        if ((marker >> 4) != 0x1 || (marker & 0xF) > 3)
            return false;
        const size_t size = size_t(1) << (marker & 0xF);
        if (!be(at + 1, size, n))
            return false;
        at += 1 + size;
        return true;
    }

    // Contents must end before the offset table, a tighter bound than the end of the file that be
    // checks.
    bool bytesAt(size_t at, uint64_t n, std::string_view& out) const
    {
        if (at > m_table || n > m_table - at)
            return false;
        out = m_b.substr(at, static_cast<size_t>(n));
        return true;
    }

    // U+20AC, for example, becomes E2 82 AC. The caller has already joined or replaced surrogates,
    // so none is encoded here.
    static void appendUtf8(std::string& s, uint32_t cp)
    {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Decodes the object that ref names, calling itself for the members of containers. A reference
    // cycle ends in failure at the depth limit or when the budget runs out. On failure out may
    // hold a partial value, which parse drops.
    bool object(uint64_t ref, int depth, PlistValue& out)
    {
        uint64_t offset = 0;
        // The order matters: ref is checked before it is multiplied, and the offset is read before
        // it is compared. With the table at 100 and 2-byte entries, object 3 has its offset at
        // 106.
        if (depth > kMaxDepth || ref >= m_count || !be(static_cast<size_t>(m_table + ref * m_offSize), m_offSize, offset) ||
            offset >= m_table || !spend(1))
            return false;
        size_t at = static_cast<size_t>(offset);
        const auto marker = static_cast<unsigned char>(m_b[at++]);
        const unsigned info = marker & 0xF;
        switch (marker >> 4) {
        case 0x0:
            if (info == 0x8 || info == 0x9) {
                out = PlistValue::boolean(info == 0x9);
                return true;
            }
            out = PlistValue();
            return info == 0x0;
        case 0x1: {
            if (info > 4)
                return false;
            const size_t size = size_t(1) << info;
            uint64_t v = 0;
            // A 16-byte integer keeps its low 64 bits, as the library reads it.
            if (!be(at + (size > 8 ? size - 8 : 0), size > 8 ? 8 : size, v))
                return false;
            // Widths below 8 bytes are not sign-extended, so a one-byte FF is 255; eight bytes of
            // FF give -1.
            out = PlistValue::integer(static_cast<int64_t>(v));
            return true;
        }
        case 0x2:
        case 0x3: {
            uint64_t v = 0;
            // Kind 3 is a date, which must be 8 bytes wide and is returned as a plain real.
            if ((marker >> 4) == 0x3 && info != 3)
                return false;
            if (info == 2 && be(at, 4, v)) {
                const auto bits = static_cast<uint32_t>(v);
                float f;
                // be has already put the bits in host order, so copying them into a float gives
                // the number: 3FC00000 becomes 1.5.
                std::memcpy(&f, &bits, sizeof f);
                out = PlistValue::real(f);
                return true;
            }
            if (info == 3 && be(at, 8, v)) {
                double d;
                std::memcpy(&d, &v, sizeof d);
                out = PlistValue::real(d);
                return true;
            }
            return false;
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            uint64_t n = 0;
            std::string_view raw;
            const uint64_t unit = (marker >> 4) == 0x6 ? 2 : 1;
            // Bounding n by the file size first keeps n * unit from overflowing. For UTF-16 the
            // length counts 2-byte units, so raw.size() is even and raw[i + 1] below stays inside.
            if (!length(at, info, n) || n > m_b.size() || !bytesAt(at, n * unit, raw) || !spend(raw.size()))
                return false;
            if ((marker >> 4) == 0x4) {
                out = PlistValue::data(std::string(raw));
                return true;
            }
            if (raw.find('\0') != std::string_view::npos && unit == 1)
                return false; // a NUL inside a string: damage
            if (unit == 1) {
                out = PlistValue::string(std::string(raw));
                return true;
            }
            std::string s;
            for (size_t i = 0; i < raw.size(); i += 2) {
                uint32_t c = (uint32_t(static_cast<unsigned char>(raw[i])) << 8) | static_cast<unsigned char>(raw[i + 1]);
                if (c == 0)
                    return false;
                if (c >= 0xD800 && c < 0xDC00 && i + 3 < raw.size()) {
                    const uint32_t lo =
                        (uint32_t(static_cast<unsigned char>(raw[i + 2])) << 8) | static_cast<unsigned char>(raw[i + 3]);
                    if (lo >= 0xDC00 && lo < 0xE000) {
                        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step
                        // of i skips the low half.
                        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                        i += 2;
                    }
                }
                if (c >= 0xD800 && c < 0xE000)
                    c = 0xFFFD; // a lone surrogate
                appendUtf8(s, c);
            }
            out = PlistValue::string(std::move(s));
            return true;
        }
        case 0x8:
            // A UID has no counterpart here and reads as None, but its info + 1 bytes must still
            // fit before the table.
            out = PlistValue();
            return info < 8 && at + info + 1 <= m_table;
        case 0xA:
        case 0xC:
        case 0xD: {
            // Kind C, a set, is read as an array.
            const bool isDict = (marker >> 4) == 0xD;
            uint64_t n = 0;
            std::string_view refs;
            if (!length(at, info, n) || n > m_b.size() || !bytesAt(at, n * m_refSize * (isDict ? 2 : 1), refs))
                return false;
            out = isDict ? PlistValue::dict() : PlistValue::array();
            for (uint64_t i = 0; i < n; ++i) {
                uint64_t valueRef = 0;
                // A dictionary stores all n key references first, then the n values. With 3 pairs
                // and 1-byte references, pair 1 has its key at at + 1 and its value at at + 4.
                if (!be(at + (isDict ? (n + i) : i) * m_refSize, m_refSize, valueRef))
                    return false;
                PlistValue value;
                if (!object(valueRef, depth + 1, value))
                    return false;
                if (!isDict) {
                    out.append(std::move(value));
                    continue;
                }
                uint64_t keyRef = 0;
                PlistValue key;
                if (!be(at + i * m_refSize, m_refSize, keyRef) || !object(keyRef, depth + 1, key) ||
                    key.type() != PlistValue::Type::String)
                    return false;
                // Should a key occur twice, the later value wins in the earlier position.
                out.set(key.toString(), std::move(value));
            }
            return true;
        }
        default:
            return false;
        }
    }

    std::string_view m_b;
    uint64_t m_budget;
    // Filled in by read and checked there before object first uses them.
    unsigned m_offSize = 0, m_refSize = 0;
    uint64_t m_count = 0, m_table = 0;
};

} // namespace

namespace Plist {

bool parse(std::string_view bytes, PlistValue& out, std::string* error)
{
    // The upper limit keeps the size within the 32-bit length that plist_from_xml takes.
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
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "bplist00") {
        PlistValue value;
        if (!BinaryReader(bytes).read(value))
            return malformed();
        out = std::move(value);
        return true;
    }
    // XML holds no NUL byte; one there (a zero-filled block of a damaged
    // disk) would reach the library's accessors, which abort on it.
    if (bytes.find('\0') != std::string_view::npos || !xmlNestingWithin(bytes, kMaxDepth))
        return malformed();
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return malformed();
    bool ok = true;
    PlistValue value = fromNode(root, ok);
    // Every path from here on has to come after this call, so the tree is released whether or not
    // it was damaged.
    plist_free(root);
    if (!ok)
        return malformed();
    out = std::move(value);
    return true;
}

// The error text tells an unreadable file from a malformed one; in both cases out keeps its old
// value.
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
    // Copied by length into a string first, because the buffer from libplist must be freed
    // separately from the tree.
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
