/*
 * Converts between Mac Roman bytes and Unicode with one table for the upper 128 bytes and a
 * reverse map built from it; ASCII passes through unchanged. Towards Unicode each byte is looked
 * up alone. Towards Mac Roman, the strict path validates the whole input first, while the lossy
 * path cuts it into well-formed runs and malformed bytes. Both hand valid text to appendValid,
 * which tries a direct mapping, then a composed one, and on the lossy path falls back to
 * transliteration.
 */
#include "platform/MacRoman.h"

#include <QString>
#include <array>
#include <iconv.h>
#include <locale.h>
#include <mutex>
#include <unordered_map>

namespace platform::MacRoman {
namespace {

// Indexed by the byte minus 0x80: 0xDB is entry 91, 0x20AC. Each entry fits one UTF-16 unit, which
// toQString relies on.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Built from kHigh on the first call; the static's initialization is thread-safe, and the map is
// only read afterwards.
const std::unordered_map<char32_t, unsigned char>& reverseMap()
{
    static const auto map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int i = 0; i < 128; ++i)
            m[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
        return m;
    }();
    return map;
}

// Decodes one UTF-8 sequence at s[i]; returns false on a malformed one.
bool decodeOne(std::string_view s, size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int len;
    char32_t min;
    // min is the smallest code point that needs this length, so overlong forms are refused below:
    // C0 80 gives 0, under 0x80.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return false;
    // Checked before the continuation bytes are read, so a sequence cut off at the end fails.
    if (i + len > s.size())
        return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return false;
        // C3 A9 starts as 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // i moves only on success; after a failure it still points at the lead byte, though cp may
    // hold a partial value.
    i += len;
    return true;
}

// Expects a valid code point; neither surrogates nor values above 0x10FFFF are caught here.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// iconv's transliteration to ASCII for a code point Mac Roman lacks; "?" when none.
// glibc takes its transliteration rules from the LC_CTYPE locale, and the "C"
// locale has none, so the conversion runs under C.UTF-8 whatever the user's locale.
std::string transliterate(char32_t cp)
{
    // The descriptor carries conversion state and is shared by all callers, so one conversion runs
    // at a time.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static iconv_t cd = iconv_open("ASCII//TRANSLIT", "UTF-32LE");
    static locale_t rules = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "?";
    // Lowest byte first, to match UTF-32LE on any host.
    char in[4] = {char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), char((cp >> 24) & 0xFF)};
    char out[64];
    char* ip = in;
    char* op = out;
    size_t il = 4, ol = sizeof out;
    // uselocale changes the calling thread only; its previous locale is put back right after the
    // conversion.
    const locale_t previous = rules ? uselocale(rules) : static_cast<locale_t>(nullptr);
    // Returns the descriptor to its initial state, whatever an earlier call left in it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(cd, &ip, &il, &op, &ol);
    if (rules)
        uselocale(previous);
    if (done == static_cast<size_t>(-1) || op == out)
        return "?";
    std::string r(out, op);
    // Only printable ASCII gets through, which has the same bytes in Mac Roman, so the caller can
    // append the result as it is.
    for (char c : r)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            return "?";
    return r;
}

// Appends the Mac Roman form of valid UTF-8; a character Mac Roman lacks is
// transliterated when lossy, else the call fails. Tells whether every character mapped.
bool appendMapped(std::string_view utf8, std::string& out, bool lossy)
{
    bool exact = true;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        unsigned char b = 0;
        // The result can be ignored only because the input is valid: on a malformed sequence i
        // would stay put and the loop could run for ever.
        decodeOne(utf8, i, cp);
        if (fromUnicode(cp, b)) {
            out.push_back(static_cast<char>(b));
        } else if (!lossy) {
            return false;
        } else {
            out += transliterate(cp);
            exact = false;
        }
    }
    return exact;
}

// Text from macOS often spells an accented letter as the base letter and a
// combining mark, so a run that does not map as it stands is composed (NFC) first.
bool appendValid(std::string_view utf8, std::string& out, bool lossy)
{
    const size_t start = out.size();
    if (appendMapped(utf8, out, false))
        return true;
    // The failed attempt may have appended the characters before the one that did not map.
    out.resize(start);
    const QByteArray composed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                    .normalized(QString::NormalizationForm_C)
                                    .toUtf8();
    // Composition alone does not count as a loss: this returns true if every composed character
    // maps.
    return appendMapped(std::string_view(composed.constData(), static_cast<size_t>(composed.size())), out, lossy);
}

} // namespace

char32_t toUnicode(unsigned char c) { return c < 0x80 ? c : kHigh[c - 0x80]; }

bool fromUnicode(char32_t cp, unsigned char& out)
{
    if (cp < 0x80) {
        out = static_cast<unsigned char>(cp);
        return true;
    }
    const auto& m = reverseMap();
    auto it = m.find(cp);
    if (it == m.end())
        return false;
    out = it->second;
    return true;
}

std::string toUtf8(std::string_view macRoman)
{
    std::string out;
    out.reserve(macRoman.size() + macRoman.size() / 8);
    for (char ch : macRoman)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(ch)));
    return out;
}

QString toQString(std::string_view macRoman)
{
    QString s;
    s.reserve(static_cast<qsizetype>(macRoman.size()));
    for (char ch : macRoman)
        s.append(QChar(static_cast<char16_t>(toUnicode(static_cast<unsigned char>(ch)))));
    return s;
}

bool fromUtf8Strict(std::string_view utf8, std::string& out)
{
    if (!isValidUtf8(utf8))
        return false;
    // Filled apart from out, which is thus replaced only on success.
    std::string r;
    r.reserve(utf8.size());
    if (!appendValid(utf8, r, false))
        return false;
    out = std::move(r);
    return true;
}

std::string fromUtf8(std::string_view utf8, bool* lossless)
{
    std::string r;
    r.reserve(utf8.size());
    bool exact = true;
    size_t i = 0;
    while (i < utf8.size()) {
        // The longest well-formed run from i, then one malformed byte as "?".
        size_t end = i;
        // For the bytes 61 FF 62 the runs are "a" and "b", giving "a?b" and an inexact result.
        while (end < utf8.size()) {
            size_t next = end;
            char32_t cp;
            if (!decodeOne(utf8, next, cp))
                break;
            end = next;
        }
        if (end > i && !appendValid(utf8.substr(i, end - i), r, true))
            exact = false;
        if (end < utf8.size()) {
            r.push_back('?');
            exact = false;
            ++end;
        }
        i = end;
    }
    if (lossless)
        *lossless = exact;
    return r;
}

bool fromQStringStrict(const QString& s, std::string& out)
{
    return fromUtf8Strict(s.toUtf8().toStdString(), out);
}

std::string fromQString(const QString& s, bool* lossless)
{
    const QByteArray u = s.toUtf8();
    return fromUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())), lossless);
}

bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    char32_t cp;
    while (i < bytes.size())
        if (!decodeOne(bytes, i, cp))
            return false;
    return true;
}

} // namespace platform::MacRoman
