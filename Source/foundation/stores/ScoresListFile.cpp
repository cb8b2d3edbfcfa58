/*
 * Converts a user's test results to property-list XML and back, and keeps recently seen versions
 * of files in memory. There are two ways in: a strict one-pass scanner that accepts a single
 * layout, and decode(), which takes an already parsed dictionary and tolerates absent values. A
 * result travels as a fixed-size record, paired by index with its original dictionary when the
 * record cannot reproduce it, and toXml() then writes that dictionary instead of the record. Key
 * names, key order and value kinds are repeated in encode(), saysAll(), appendResult() and the
 * scanner, so they must change together. The remembered files and the read counter are
 * process-wide and have no lock.
 */
#include "foundation/stores/ScoresListFile.h"

#include "foundation/stores/ScoresList.h"
#include "platform/MacRoman.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <sys/stat.h>

using platform::PlistValue;

namespace scoresfile {
namespace {

// These strings are the file format. With one of them changed, decode() would no longer find that
// value in stored files and would give 0 or an empty name.
constexpr const char* kSpeedKey = "SpeedValue";
constexpr const char* kPercentKey = "PercentComp";
constexpr const char* kSecondsKey = "Seconds";
constexpr const char* kNameKey = "Name";
constexpr const char* kSetNameKey = "SetName";
constexpr const char* kOptionSetKey = "PreSetOptionSet";
constexpr const char* kOptionKey = "PreSetOption";
constexpr const char* kNormalModeKey = "NormalMode";

// Enough for the files a session works with: the user's own and a few the
// administrator looks through.
constexpr size_t kFilesKept = 8;

uint64_t g_filesRead = 0;

// The length is bounded by the field, so a field without a NUL gives 81 bytes instead of running
// into the next member. The view borrows the field and must not outlive it.
std::string_view fieldText(const char* field) { return {field, strnlen(field, ScoreRec::kNameSize)}; }

// A name of the file as Mac Roman; one that has no Mac Roman form or does not
// fit the field reads as empty.
void readName(const PlistValue& dict, const char* key, char (&field)[ScoreRec::kNameSize])
{
    // Clearing first supplies both the empty result and the terminator: at most 80 of the 81 bytes
    // are filled below.
    std::memset(field, 0, sizeof field);
    const PlistValue* v = dict.find(key);
    std::string mac;
    // A name that is too long is not cut: 81 bytes read as empty. saysAll() then sees the
    // difference, so the original dictionary is kept and the name survives a save. An embedded NUL
    // is refused because fieldText() would stop at it.
    if (v && platform::MacRoman::fromUtf8Strict(v->toString(), mac) && mac.size() <= ScoreRec::kMaxNameLength &&
        mac.find('\0') == std::string::npos)
        std::memcpy(field, mac.data(), mac.size());
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// ---------------------------------------------------------------- writing

// What the property-list writer escapes in keys and strings.
void appendEscaped(std::string& out, std::string_view text)
{
    // Start of the run not copied yet. For "a<b" the loop appends "a" and "&lt;" at i = 1 and sets
    // this to 2; the "b" is added after the loop. Going byte by byte is fine for UTF-8, whose
    // multi-byte characters never contain these ASCII values.
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
        out.append(text.substr(from, i - from));
        out.append(entity);
        from = i + 1;
    }
    out.append(text.substr(from));
}

void appendInteger(std::string& out, int64_t v)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. to_chars writes no terminator; r.ptr marks the end.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// As the writer formats reals: 17 significant digits, and its own words for
// zero, infinities and not-a-number.
void appendReal(std::string& out, double v)
{
    if (std::isnan(v)) {
        out.append("nan");
    } else if (std::isinf(v)) {
        out.append(v > 0 ? "+infinity" : "-infinity");
    } else if (v == 0.0) {
        out.append("0.0");
    } else {
        char buf[40];
        // 17 significant digits bring any double back exactly: 0.1 is written as
        // 0.10000000000000001. The general format drops trailing zeros, so a whole number of
        // seconds has no decimal point, which PlainReader::real() accepts.
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
        out.append(buf, r.ptr);
    }
}

void appendTabs(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

void appendKey(std::string& out, int depth, std::string_view key)
{
    appendTabs(out, depth);
    out.append("<key>");
    appendEscaped(out, key);
    out.append("</key>\n");
}

void appendString(std::string& out, int depth, std::string_view text)
{
    appendTabs(out, depth);
    out.append("<string>");
    appendEscaped(out, text);
    out.append("</string>\n");
}

// Values this writer makes exactly as the library would; data and values
// without a type (dates and the like, as read) are left to the library.
bool writable(const PlistValue& v)
{
    // Containers are searched to any depth, so one data value deep inside makes the whole entry
    // unwritable. Empty containers count as writable.
    switch (v.type()) {
    case PlistValue::Type::Array:
        return std::all_of(v.elements().begin(), v.elements().end(), writable);
    case PlistValue::Type::Dict:
        return std::all_of(v.items().begin(), v.items().end(), [](const auto& kv) { return writable(kv.second); });
    case PlistValue::Type::Data:
    case PlistValue::Type::None:
        return false;
    default:
        return true;
    }
}

void appendValue(std::string& out, int depth, const PlistValue& v)
{
    // depth is the number of tabs before the value's own line. Keys and values inside a dictionary
    // both stand one level deeper, and the closing tag returns to depth.
    switch (v.type()) {
    case PlistValue::Type::Bool:
        appendTabs(out, depth);
        out.append(v.toBool() ? "<true/>\n" : "<false/>\n");
        break;
    case PlistValue::Type::Integer:
        appendTabs(out, depth);
        out.append("<integer>");
        appendInteger(out, v.toInt());
        out.append("</integer>\n");
        break;
    case PlistValue::Type::Real:
        appendTabs(out, depth);
        out.append("<real>");
        appendReal(out, v.toReal());
        out.append("</real>\n");
        break;
    case PlistValue::Type::String:
        appendString(out, depth, v.toString());
        break;
    case PlistValue::Type::Array:
        appendTabs(out, depth);
        if (v.elements().empty()) {
            out.append("<array/>\n");
            break;
        }
        out.append("<array>\n");
        for (const PlistValue& e : v.elements())
            appendValue(out, depth + 1, e);
        appendTabs(out, depth);
        out.append("</array>\n");
        break;
    case PlistValue::Type::Dict:
        appendTabs(out, depth);
        if (v.items().empty()) {
            out.append("<dict/>\n");
            break;
        }
        out.append("<dict>\n");
        for (const auto& [key, e] : v.items()) {
            appendKey(out, depth + 1, key);
            appendValue(out, depth + 1, e);
        }
        appendTabs(out, depth);
        out.append("</dict>\n");
        break;
    // Writes nothing for the types writable() refuses. Inside a dictionary that would leave a key
    // without a value, so toXml() checks every kept entry before it comes here.
    default:
        break;
    }
}

// A result that its record says all of, as encode() would lay it out.
void appendResult(std::string& out, const ScoreRec& r)
{
    // The array is indented by one tab, each result by two and its members by three. toXml()
    // passes depth 2 to appendValue() for kept entries, which gives the same layout.
    constexpr int kDepth = 3;
    out.append("\t\t<dict>\n");
    appendKey(out, kDepth, kSpeedKey);
    appendValue(out, kDepth, PlistValue::integer(r.speed));
    appendKey(out, kDepth, kPercentKey);
    appendValue(out, kDepth, PlistValue::integer(r.percent));
    appendKey(out, kDepth, kSecondsKey);
    appendValue(out, kDepth, PlistValue::real(r.time));
    const std::pair<const char*, const char*> names[] = {
        {kNameKey, r.storyName}, {kSetNameKey, r.setName}, {kOptionSetKey, r.optionSet}, {kOptionKey, r.option}};
    for (const auto& [key, field] : names) {
        appendKey(out, kDepth, key);
        appendString(out, kDepth, platform::MacRoman::toUtf8(fieldText(field)));
    }
    appendKey(out, kDepth, kNormalModeKey);
    appendTabs(out, kDepth);
    out.append(r.normalMode ? "<true/>\n" : "<false/>\n");
    out.append("\t\t</dict>\n");
}

constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\">\n"
                                   "<dict>\n"
                                   "\t<key>Scores</key>\n";
constexpr std::string_view kTail = "</dict>\n</plist>\n";

// ---------------------------------------------------------------- reading

class PlainReader {
public:
    // Keeps only a view, so the XML must outlive the reader. The position only moves forward and
    // is never reset, so a reader is good for one read().
    explicit PlainReader(std::string_view xml) : m_s(xml) {}

    // Walks the expected layout from front to back and gives up at the first difference. On
    // failure out may hold the results read up to that point; readPlain() clears them.
    bool read(std::vector<ScoreRec>& out)
    {
        // A NUL is damage the full reader reports.
        if (m_s.find('\0') != std::string_view::npos)
            return false;
        // The declarations as the writers write them, or none.
        tag(R"(<?xml version="1.0" encoding="UTF-8"?>)");
        // The result is ignored because the line is optional: a tag() that does not match has
        // skipped blanks at most, and the next test starts from there.
        tag(R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)");
        if (!tag(R"(<plist version="1.0">)") || !tag("<dict>") || !tag("<key>Scores</key>"))
            return false;
        if (!tag("<array/>")) {
            if (!tag("<array>"))
                return false;
            // Only a capacity guess: 40,000 bytes of remaining text reserve room for 100 results,
            // and the vector grows if there are more.
            out.reserve(m_s.size() / 400);
            // A failed match leaves the position at the next result's opening tag. In a truncated
            // file neither this tag nor a result matches, so the loop ends with a refusal.
            while (!tag("</array>")) {
                ScoreRec rec;
                if (!result(rec))
                    return false;
                out.push_back(rec);
            }
        }
        if (!tag("</dict>") || !tag("</plist>"))
            return false;
        // A line end after the last tag is accepted; anything else there refuses the file.
        blanks();
        return m_at == m_s.size();
    }

private:
    void blanks()
    {
        while (m_at < m_s.size() &&
               (m_s[m_at] == ' ' || m_s[m_at] == '\t' || m_s[m_at] == '\n' || m_s[m_at] == '\r'))
            ++m_at;
    }
    bool tag(std::string_view t)
    {
        // Blanks are skipped before a tag, so indentation does not matter. Blanks inside character
        // data are kept, because text() starts right at the current position.
        blanks();
        if (m_s.substr(m_at, t.size()) != t)
            return false;
        m_at += t.size();
        return true;
    }
    // Character data up to the next "<", with the five named entities.
    bool text(std::string& out)
    {
        out.clear();
        while (m_at < m_s.size() && m_s[m_at] != '<') {
            const char c = m_s[m_at];
            // A reader may make one line end of a carriage return and a line feed.
            if (c == '\r')
                return false;
            if (c != '&') {
                // Copies a whole run up to the next character that needs a decision. With none
                // left, find_first_of returns npos, the largest value, and min turns it into the
                // end of the text.
                const size_t next = std::min(m_s.find_first_of("<&\r", m_at), m_s.size());
                out.append(m_s.substr(m_at, next - m_at));
                m_at = next;
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto& [entity, character] : kEntities) {
                if (m_s.substr(m_at, entity.size()) == entity) {
                    out.push_back(character);
                    m_at += entity.size();
                    known = true;
                    break;
                }
            }
            // Numeric references such as &#38; end up here, as does a bare ampersand.
            if (!known)
                return false;
        }
        // Text that ends before a "<" has no closing tag and is refused.
        return m_at < m_s.size();
    }
    bool key(std::string_view name)
    {
        return tag("<key>") && text(m_text) && m_text == name && tag("</key>");
    }
    bool integer(int32_t& value)
    {
        if (!tag("<integer>") || !text(m_text))
            return false;
        // This views m_text, so it is used up before another call to text() can overwrite it.
        std::string_view digits = m_text;
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        // No leading zero: a reader may take such a number for octal.
        if (digits.empty() || digits.size() > 10 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos ||
            (digits.size() > 1 && digits.front() == '0'))
            return false;
        // Ten digits at most cannot overflow 64 bits, so the range is checked afterwards.
        // 2147483648 passes the digit test and fails the range, while -2147483648 is accepted.
        int64_t v = 0;
        for (char d : digits)
            v = v * 10 + (d - '0');
        v = negative ? -v : v;
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        value = static_cast<int32_t>(v);
        return tag("</integer>");
    }
    bool real(double& value)
    {
        if (!tag("<real>") || !text(m_text))
            return false;
        // Digits, a point, an exponent: nothing a reader might take otherwise.
        const std::string_view t = m_text;
        size_t i = t.empty() || t.front() != '-' ? 0 : 1;
        // Moves i past a run of digits and tells whether there was at least one. So "1.5e+3"
        // passes, while ".5", "1." and "+1" do not. Neither do "nan" and "+infinity", which
        // appendReal() can write; a file with such a time goes to the full reader.
        const auto digits = [&] {
            const size_t from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9')
                ++i;
            return i > from;
        };
        if (!digits())
            return false;
        if (i < t.size() && t[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        if (i != t.size())
            return false;
        // from_chars ignores the locale, so the point is always the decimal sign. A number beyond
        // a double's range, such as 1e999, sets an error and is refused.
        const auto r = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
        return r.ec == std::errc() && r.ptr == t.data() + t.size() && tag("</real>");
    }
    bool name(char (&field)[ScoreRec::kNameSize])
    {
        if (tag("<string/>")) {
            // m_text still holds the key that key() just read; without this the key would be taken
            // for the name.
            m_text.clear();
        } else if (!tag("<string>") || !text(m_text) || !tag("</string>")) {
            return false;
        }
        // A name the record holds as it is in the file, or the file is read in full.
        std::string mac;
        // Unlike readName(), a name that does not fit refuses the whole file, since the fast path
        // keeps no dictionary to preserve it. Converting back catches text that would be saved
        // with other bytes. NULs need no test here: read() has already refused them.
        if (!platform::MacRoman::fromUtf8Strict(m_text, mac) || mac.size() > ScoreRec::kMaxNameLength ||
            platform::MacRoman::toUtf8(mac) != m_text)
            return false;
        std::memset(field, 0, sizeof field);
        std::memcpy(field, mac.data(), mac.size());
        return true;
    }
    bool result(ScoreRec& r)
    {
        if (!tag("<dict>"))
            return false;
        // The conditions run from left to right and stop at the first failure, so this chain is
        // also the required key order. A missing, extra or moved key refuses the file.
        if (!key(kSpeedKey) || !integer(r.speed) || !key(kPercentKey) || !integer(r.percent) ||
            !key(kSecondsKey) || !real(r.time) || !key(kNameKey) || !name(r.storyName) || !key(kSetNameKey) ||
            !name(r.setName) || !key(kOptionSetKey) || !name(r.optionSet) || !key(kOptionKey) ||
            !name(r.option) || !key(kNormalModeKey))
            return false;
        if (tag("<true/>"))
            r.normalMode = 1;
        else if (tag("<false/>"))
            r.normalMode = 0;
        else
            return false;
        return tag("</dict>");
    }

    std::string_view m_s;
    size_t m_at = 0;
    // Scratch text shared by key(), integer(), real() and name(); each overwrites what the one
    // before left.
    std::string m_text;
};

// ---------------------------------------------------------------- memory

struct Remembered {
    std::string path;
    Stamp stamp;
    Contents contents;
};

std::list<Remembered>& remembered()
{
    // A list lets recall() move an entry to the front without copying its results.
    static std::list<Remembered> files; // most recently used first
    return files;
}

} // namespace

bool Stamp::operator==(const Stamp& o) const
{
    // The change time is compared as well because a program can set the modification time back to
    // an earlier value.
    return device == o.device && inode == o.inode && size == o.size && sameTime(modified, o.modified) &&
           sameTime(changed, o.changed);
}

std::optional<Stamp> stampOf(const std::string& path)
{
    struct stat st;
    // lstat also fails for other reasons than a missing file, such as a folder that may not be
    // searched, and those give no stamp either.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    Stamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

void Contents::clear()
{
    results.clear();
    kept.clear();
}

void Contents::append(const PlistValue& entry, ScoreRec decoded)
{
    // The dictionary is shared and const, so copies of Contents made by remember() and recall()
    // can point to the same one without one copy altering another.
    kept.push_back(saysAll(entry, decoded) ? nullptr : std::make_shared<const PlistValue>(entry));
    results.push_back(decoded);
}

void Contents::assign(std::vector<ScoreRec>&& plain)
{
    results = std::move(plain);
    // Sized from results after the move, so both vectors have the same length; plain no longer
    // holds the list by now.
    kept.assign(results.size(), nullptr);
}

void Contents::append(const ScoreRec& rec)
{
    results.push_back(rec);
    kept.push_back(nullptr);
}

void Contents::erase(size_t index)
{
    // index must be less than the number of results. Both vectors lose the same position,
    // otherwise later results would be saved with a neighbour's dictionary.
    results.erase(results.begin() + static_cast<std::ptrdiff_t>(index));
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index));
}

ScoreRec decode(const PlistValue& dict)
{
    ScoreRec rec;
    auto number = [&](const char* key) {
        const PlistValue* v = dict.find(key);
        return v ? v->toInt() : 0;
    };
    // If the cast to 32 bits changes the number, saysAll() finds it unequal to the record and the
    // original dictionary is kept.
    rec.speed = static_cast<int32_t>(number(kSpeedKey));
    rec.percent = static_cast<int32_t>(number(kPercentKey));
    const PlistValue* seconds = dict.find(kSecondsKey);
    rec.time = seconds ? seconds->toReal() : 0;
    readName(dict, kNameKey, rec.storyName);
    readName(dict, kSetNameKey, rec.setName);
    readName(dict, kOptionSetKey, rec.optionSet);
    readName(dict, kOptionKey, rec.option);
    const PlistValue* mode = dict.find(kNormalModeKey);
    rec.normalMode = mode && mode->toBool() ? 1 : 0;
    return rec;
}

PlistValue encode(const ScoreRec& rec)
{
    auto name = [](const char* field) { return PlistValue::string(platform::MacRoman::toUtf8(fieldText(field))); };
    PlistValue d = PlistValue::dict();
    // The order of these calls matters: saysAll() checks each key at its position, from 0 for the
    // speed to 7 for the mode.
    d.set(kSpeedKey, PlistValue::integer(rec.speed));
    d.set(kPercentKey, PlistValue::integer(rec.percent));
    d.set(kSecondsKey, PlistValue::real(rec.time));
    d.set(kNameKey, name(rec.storyName));
    d.set(kSetNameKey, name(rec.setName));
    d.set(kOptionSetKey, name(rec.optionSet));
    d.set(kOptionKey, name(rec.option));
    d.set(kNormalModeKey, PlistValue::boolean(rec.normalMode != 0));
    return d;
}

bool saysAll(const PlistValue& entry, const ScoreRec& r)
{
    // encode()'s keys, in its order, each holding what the record holds.
    const auto& items = entry.items();
    // The count is tested before any item is indexed. With eight items and eight different keys
    // required at fixed places, there is no room for an extra or repeated key.
    if (!entry.isDict() || items.size() != 8)
        return false;
    auto is = [&](size_t i, const char* key, PlistValue::Type type) {
        return items[i].first == key && items[i].second.type() == type;
    };
    auto name = [&](size_t i, const char* key, const char* field) {
        return is(i, key, PlistValue::Type::String) &&
               items[i].second.toString() == platform::MacRoman::toUtf8(fieldText(field));
    };
    using T = PlistValue::Type;
    // The time is compared by its bits, since == would call 0.0 and -0.0 equal and a NaN unequal
    // to itself. The mode needs only its type checked, as decode() derives the record's value from
    // that same boolean.
    return is(0, kSpeedKey, T::Integer) && items[0].second.toInt() == r.speed && is(1, kPercentKey, T::Integer) &&
           items[1].second.toInt() == r.percent && is(2, kSecondsKey, T::Real) &&
           std::bit_cast<uint64_t>(items[2].second.toReal()) == std::bit_cast<uint64_t>(r.time) &&
           name(3, kNameKey, r.storyName) && name(4, kSetNameKey, r.setName) &&
           name(5, kOptionSetKey, r.optionSet) && name(6, kOptionKey, r.option) && is(7, kNormalModeKey, T::Bool);
}

std::string toXml(const Contents& contents)
{
    // One entry that needs the library sends the whole list through it. Kept dictionaries still
    // take precedence over their records there.
    for (const auto& entry : contents.kept) {
        if (entry && !writable(*entry)) {
            // Rare (data or dates inside a result): the library writes it all.
            PlistValue list = PlistValue::array();
            for (size_t i = 0; i < contents.results.size(); ++i)
                list.append(contents.kept[i] ? *contents.kept[i] : encode(contents.results[i]));
            PlistValue root = PlistValue::dict();
            root.set("Scores", std::move(list));
            return platform::Plist::toXml(root);
        }
    }
    std::string out;
    // About what a result takes, so the buffer grows once or twice at most.
    out.reserve(kHead.size() + kTail.size() + 32 + contents.results.size() * 420);
    out.append(kHead);
    // An emptied list still has its "Scores" key, so the scanner reads the file back as an empty
    // list.
    if (contents.results.empty()) {
        out.append("\t<array/>\n");
    } else {
        out.append("\t<array>\n");
        for (size_t i = 0; i < contents.results.size(); ++i) {
            if (contents.kept[i])
                appendValue(out, 2, *contents.kept[i]);
            else
                appendResult(out, contents.results[i]);
        }
        out.append("\t</array>\n");
    }
    out.append(kTail);
    return out;
}

bool readPlain(std::string_view xml, std::vector<ScoreRec>& out)
{
    out.clear();
    if (PlainReader(xml).read(out))
        return true;
    // Drops the results read before the failure: if the third of five is malformed, two are
    // already in out.
    out.clear();
    return false;
}

bool recall(const std::string& path, const Stamp& stamp, Contents& out)
{
    auto& files = remembered();
    const auto it = std::find_if(files.begin(), files.end(), [&](const Remembered& r) { return r.path == path; });
    // An outdated entry stays in the list until remember() replaces it, and out is left untouched.
    if (it == files.end() || !(it->stamp == stamp))
        return false;
    // Splicing relinks the node without invalidating it, so it can still be read on the next line.
    files.splice(files.begin(), files, it);
    out = it->contents;
    return true;
}

void remember(const std::string& path, const Stamp& stamp, const Contents& contents)
{
    auto& files = remembered();
    // Removing the older version first keeps one entry per path, which recall() relies on when it
    // looks only at the first match.
    std::erase_if(files, [&](const Remembered& r) { return r.path == path; });
    files.push_front(Remembered{path, stamp, contents});
    // A call adds one entry at most, so dropping one is enough: a ninth path pushes out the last
    // in the list.
    if (files.size() > kFilesKept)
        files.pop_back();
}

// The read counter is not reset, and files on disk are not touched; the next recall() of any path
// fails.
void forgetAll() { remembered().clear(); }

uint64_t filesRead() { return g_filesRead; }

// recall() and readPlain() do not count anything themselves; whoever reads the bytes from disk has
// to call this.
void noteFileRead() { ++g_filesRead; }

} // namespace scoresfile
