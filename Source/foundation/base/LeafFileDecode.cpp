#include "foundation/base/LeafFileDecode.h"

#include "platform/MacRoman.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace leaffile {
namespace {

constexpr size_t kProgressStep = 8u << 20;
constexpr size_t kSample = 64u << 10;

// The Mac Roman byte of every code point of the basic plane, 0 for none.
const std::array<unsigned char, 0x10000>& macRomanOfBmp()
{
    static const auto table = [] {
        std::array<unsigned char, 0x10000> t{};
        for (char32_t cp = 0x80; cp < 0x10000; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF)
                platform::MacRoman::fromUnicode(cp, t[cp]);
        return t;
    }();
    return table;
}

unsigned char mapped(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    return cp < 0x10000 ? macRomanOfBmp()[cp] : 0;
}

// The code points Windows-1252 gives bytes 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char32_t windows1252(unsigned char b)
{
    if (b < 0x80 || b >= 0xA0)
        return b;
    return kWindows1252High[b - 0x80];
}

// Where decoded text goes: into the buffer being read, behind the read
// position, until a piece would overtake it; from then on into a copy.
class Sink {
public:
    Sink(unsigned char* base) : m_base(base) {}
    size_t size() const { return m_spilled ? m_spill.size() : m_n; }
    // readPos: the input bytes consumed once these are written.
    void put(unsigned char c, size_t readPos)
    {
        if (!m_spilled && m_n < readPos) {
            m_base[m_n++] = c;
            return;
        }
        spill();
        m_spill.push_back(static_cast<char>(c));
    }
    // One byte for at least one read: never overtakes the read position.
    void putFast(unsigned char c) { m_base[m_n++] = c; }
    void put(std::string_view s, size_t readPos)
    {
        if (!m_spilled && m_n + s.size() <= readPos) {
            std::memcpy(m_base + m_n, s.data(), s.size());
            m_n += s.size();
            return;
        }
        spill();
        m_spill.append(s);
    }
    // Bytes that stand where they are when nothing was taken out yet.
    void putRun(const unsigned char* from, size_t length)
    {
        if (m_spilled) {
            m_spill.append(reinterpret_cast<const char*>(from), length);
            return;
        }
        if (m_base + m_n != from)
            std::memmove(m_base + m_n, from, length);
        m_n += length;
    }
    void truncate(size_t n)
    {
        if (m_spilled)
            m_spill.resize(n);
        else
            m_n = n;
    }
    unsigned char byteAt(size_t i) const
    {
        return m_spilled ? static_cast<unsigned char>(m_spill[i]) : m_base[i];
    }
    bool spilled() const { return m_spilled; }
    const std::string& spillText() const { return m_spill; }

private:
    void spill()
    {
        if (m_spilled)
            return;
        m_spill.assign(reinterpret_cast<const char*>(m_base), m_n);
        m_spilled = true;
    }
    unsigned char* m_base;
    size_t m_n = 0;
    bool m_spilled = false;
    std::string m_spill;
};

// The character a Mac Roman byte stands for.
struct MacRomanPrevious {
    unsigned char byte;
    char32_t cp() const { return platform::MacRoman::toUnicode(byte); }
};

// One code point and where it came from.
struct Char {
    char32_t cp = 0;
    size_t inEnd = 0; // input index after it
    bool malformed = false;
};

// Reads code points from UTF-8 bytes; a byte that starts no well-formed
// sequence is malformed by itself.
struct Utf8Reader {
    const unsigned char* b;
    size_t size;
    size_t pos = 0;

    // A two-byte character that maps (the accented letters of Western
    // texts), read; 0 and nothing read for anything else.
    unsigned char fastMapped()
    {
        if (pos + 1 >= size)
            return 0;
        const unsigned char b0 = b[pos], b1 = b[pos + 1];
        if (b0 < 0xC2 || b0 > 0xDF || (b1 & 0xC0) != 0x80)
            return 0;
        const unsigned char m = macRomanOfBmp()[((b0 & 0x1F) << 6) | (b1 & 0x3F)];
        if (m)
            pos += 2;
        return m;
    }

    bool next(Char& c)
    {
        if (pos >= size)
            return false;
        const unsigned char b0 = b[pos];
        if (b0 < 0x80) {
            c = {b0, ++pos, false};
            return true;
        }
        int length = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        }
        bool ok = length > 0 && pos + static_cast<size_t>(length) <= size;
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char x = b[pos + static_cast<size_t>(k)];
            if (x < (k == 1 ? lo : 0x80) || x > (k == 1 ? hi : 0xBF))
                ok = false;
            cp = (cp << 6) | (x & 0x3F);
        }
        if (!ok) {
            c = {'?', ++pos, true};
            return true;
        }
        pos += static_cast<size_t>(length);
        c = {cp, pos, false};
        return true;
    }
};

struct Utf16Reader {
    const unsigned char* b;
    size_t size;
    bool bigEndian;
    size_t pos = 2; // after the byte-order mark

    unsigned char fastMapped() { return 0; }

    char16_t unitAt(size_t i) const
    {
        return bigEndian ? static_cast<char16_t>((b[i] << 8) | b[i + 1])
                         : static_cast<char16_t>(b[i] | (b[i + 1] << 8));
    }
    bool next(Char& c)
    {
        if (pos + 1 >= size) {
            if (pos < size) { // half a unit at the end
                c = {'?', size, true};
                pos = size;
                return true;
            }
            return false;
        }
        const char16_t u = unitAt(pos);
        pos += 2;
        if (QChar::isHighSurrogate(u) && pos + 1 < size && QChar::isLowSurrogate(unitAt(pos))) {
            const char16_t low = unitAt(pos);
            pos += 2;
            c = {QChar::surrogateToUcs4(u, low), pos, false};
            return true;
        }
        if (QChar::isSurrogate(u)) {
            c = {'?', pos, true};
            return true;
        }
        c = {u, pos, false};
        return true;
    }
};

struct Windows1252Reader {
    const unsigned char* b;
    size_t size;
    size_t pos = 0;

    unsigned char fastMapped()
    {
        static const auto table = [] {
            std::array<unsigned char, 256> t{};
            for (int i = 0x80; i < 256; ++i)
                t[i] = mapped(windows1252(static_cast<unsigned char>(i)));
            return t;
        }();
        if (pos >= size)
            return 0;
        const unsigned char m = table[b[pos]];
        if (m)
            ++pos;
        return m;
    }

    bool next(Char& c)
    {
        if (pos >= size)
            return false;
        const char32_t cp = windows1252(b[pos++]);
        c = {cp ? cp : U'?', pos, cp == 0};
        return true;
    }
};

// The first byte from j on that is not ASCII (or size), eight at a time.
size_t asciiEnd(const unsigned char* b, size_t j, size_t size)
{
    while (j + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, b + j, 8);
        if (const uint64_t high = word & 0x8080808080808080ull)
            return j + static_cast<size_t>(__builtin_ctzll(high) / 8); // little-endian
        j += 8;
    }
    while (j < size && b[j] < 0x80)
        ++j;
    return j;
}

// The Mac Roman form of one character Mac Roman lacks: a close form, else "?".
std::string closeForm(char32_t cp)
{
    char32_t one[1] = {cp};
    return platform::MacRoman::fromQString(QString::fromUcs4(one, 1));
}

// Decodes every character the reader gives into the sink. A character Mac
// Roman lacks is taken with the character before it and the non-ASCII
// characters after it that it lacks as well, or that are marks, and that
// stretch is composed (NFC) before each of its characters is mapped.
template <class Reader>
bool decodeAll(Reader& reader, Sink& sink, bool asciiRuns, DecodeReport& report, const Progress& progress)
{
    const unsigned char* const b = reader.b;
    const size_t size = reader.size;
    size_t nextReport = kProgressStep;
    // The character before: where its input starts, its output starts, and itself.
    bool havePrevious = false;
    char32_t previous = 0;
    size_t previousOut = 0;
    Char c;
    for (;;) {
        if (asciiRuns) {
            const size_t j = asciiEnd(b, reader.pos, size);
            if (j > reader.pos) {
                sink.putRun(b + reader.pos, j - reader.pos);
                havePrevious = true;
                previous = b[j - 1];
                previousOut = sink.size() - 1;
                reader.pos = j;
            }
        }
        if (reader.pos >= nextReport) {
            nextReport = reader.pos + kProgressStep;
            if (progress && !progress(static_cast<int64_t>(reader.pos), static_cast<int64_t>(size)))
                return false;
        }
        // The common case first: a character that maps, written straight.
        if (const unsigned char m = reader.fastMapped()) {
            havePrevious = true;
            previous = MacRomanPrevious{m}.cp();
            previousOut = sink.size();
            if (sink.spilled())
                sink.put(m, reader.pos);
            else
                sink.putFast(m);
            continue;
        }
        if (!reader.next(c))
            break;
        if (c.malformed) {
            ++report.lostCharacters;
            sink.put('?', c.inEnd);
            havePrevious = false;
            continue;
        }
        if (const unsigned char m = mapped(c.cp); m || c.cp == 0) {
            havePrevious = true;
            previous = c.cp;
            previousOut = sink.size();
            sink.put(m, c.inEnd);
            continue;
        }
        // A stretch to compose.
        std::u32string stretch;
        size_t outStart = sink.size();
        if (havePrevious) {
            stretch.push_back(previous);
            outStart = previousOut;
        }
        stretch.push_back(c.cp);
        size_t inEnd = c.inEnd;
        for (;;) {
            const size_t at = reader.pos;
            Char more;
            if (!reader.next(more) || more.malformed || more.cp < 0x80 ||
                (mapped(more.cp) && !QChar::isMark(more.cp))) {
                reader.pos = at;
                break;
            }
            stretch.push_back(more.cp);
            inEnd = more.inEnd;
        }
        const QString composed =
            QString::fromUcs4(stretch.data(), static_cast<qsizetype>(stretch.size())).normalized(QString::NormalizationForm_C);
        sink.truncate(outStart);
        const std::u32string points = composed.toStdU32String();
        for (const char32_t p : points) {
            if (const unsigned char m = mapped(p)) {
                sink.put(m, inEnd);
            } else {
                ++report.lostCharacters;
                sink.put(closeForm(p), inEnd);
            }
        }
        havePrevious = false;
    }
    return true;
}

// Counts the well-formed non-ASCII characters and the malformed bytes of
// UTF-8; stops early once the malformed ones can no longer be outnumbered.
bool readsAsUtf8(const unsigned char* b, size_t size, bool& ascii, const Progress& progress)
{
    Utf8Reader reader{b, size};
    int64_t wellFormed = 0;
    int64_t malformed = 0;
    size_t nextReport = kProgressStep;
    Char c;
    for (;;) {
        const size_t j = asciiEnd(b, reader.pos, size);
        reader.pos = j;
        if (j >= nextReport) {
            nextReport = j + kProgressStep;
            if (progress && !progress(static_cast<int64_t>(j), static_cast<int64_t>(size)))
                return false;
        }
        if (j + 1 < size && b[j] >= 0xC2 && b[j] <= 0xDF && (b[j + 1] & 0xC0) == 0x80) {
            reader.pos = j + 2;
            ++wellFormed;
            continue;
        }
        if (!reader.next(c))
            break;
        if (c.malformed)
            ++malformed;
        else
            ++wellFormed;
    }
    ascii = wellFormed == 0 && malformed == 0;
    return wellFormed >= malformed;
}

} // namespace

bool looksBinary(const unsigned char* data, size_t size)
{
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return false;
    const size_t n = std::min(size, kSample);
    size_t nuls = 0;
    size_t controls = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = data[i];
        if (c == 0)
            ++nuls;
        // Tab, line feed, form feed, carriage return, the old end-of-file
        // mark and escape turn up in texts.
        else if (c < 32 && c != 9 && c != 10 && c != 12 && c != 13 && c != 26 && c != 27)
            ++controls;
    }
    // A stray NUL or two is damage in a text; a program or picture has many.
    return nuls > 1 + n / 4096 || controls * 10 > n;
}

bool decodeInPlace(char*& buffer, size_t& size, DecodeReport& report, const Progress& progress)
{
    report = DecodeReport{};
    auto* b = reinterpret_cast<unsigned char*>(buffer);
    Sink sink(b);
    bool done = true;
    if (size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        report.encoding = DecodeReport::Encoding::Utf16;
        Utf16Reader reader{b, size, b[0] == 0xFE};
        done = decodeAll(reader, sink, false, report, progress);
    } else {
        bool ascii = false;
        const size_t mark = size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
        const bool utf8 = readsAsUtf8(b, size, ascii, progress);
        if (ascii) {
            report.encoding = DecodeReport::Encoding::Ascii;
            sink.putRun(b, size);
        } else if (utf8) {
            report.encoding = DecodeReport::Encoding::Utf8;
            Utf8Reader reader{b, size, mark};
            done = decodeAll(reader, sink, true, report, progress);
        } else {
            report.encoding = DecodeReport::Encoding::Windows1252;
            Windows1252Reader reader{b, size};
            done = decodeAll(reader, sink, true, report, progress);
        }
    }
    if (!done)
        return false;
    if (sink.spilled()) {
        const std::string& text = sink.spillText();
        char* grown = static_cast<char*>(std::malloc(text.size() + 1));
        if (!grown)
            return false;
        std::memcpy(grown, text.data(), text.size());
        std::free(buffer);
        buffer = grown;
        size = text.size();
    } else {
        size = sink.size();
    }
    buffer[size] = '\0';
    return true;
}

std::string decodeText(std::string_view bytes, DecodeReport* report)
{
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!buffer)
        return {};
    std::memcpy(buffer, bytes.data(), bytes.size());
    size_t size = bytes.size();
    DecodeReport r;
    std::string text;
    if (decodeInPlace(buffer, size, r))
        text.assign(buffer, size);
    std::free(buffer);
    if (report)
        *report = r;
    return text;
}

} // namespace leaffile
