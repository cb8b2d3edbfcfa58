#include "platform/MacRoman.h"

#include <gtest/gtest.h>
#include <clocale>
#include <iconv.h>
#include <set>
#include <string>

namespace MacRoman = platform::MacRoman;

namespace {

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

// glibc's own Mac Roman table, an independent reference for every byte but two
// where Apple's mapping differs: 0xF0 (glibc: a private code of its own, Apple:
// U+F8FF) and 0xC6 (glibc: U+0394 Greek delta, Apple: U+2206 increment).
std::string glibcUtf8(unsigned char b)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char in = static_cast<char>(b);
    char out[8];
    char* ip = &in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return r == static_cast<size_t>(-1) ? std::string() : std::string(out, op);
}

TEST(MacRoman, EveryHighByteRoundTripsThroughUtf8AndQString)
{
    std::set<char32_t> seen;
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string mac = byte(b);
        const std::string utf8 = MacRoman::toUtf8(mac);
        if (b != 0xF0 && b != 0xC6) {
            EXPECT_EQ(utf8, glibcUtf8(static_cast<unsigned char>(b)));
        }
        seen.insert(MacRoman::toUnicode(static_cast<unsigned char>(b)));

        std::string strict;
        ASSERT_TRUE(MacRoman::fromUtf8Strict(utf8, strict));
        EXPECT_EQ(strict, mac);
        bool lossless = false;
        EXPECT_EQ(MacRoman::fromUtf8(utf8, &lossless), mac);
        EXPECT_TRUE(lossless);

        const QString q = MacRoman::toQString(mac);
        EXPECT_EQ(q.toUtf8().toStdString(), utf8);
        std::string fromQ;
        ASSERT_TRUE(MacRoman::fromQStringStrict(q, fromQ));
        EXPECT_EQ(fromQ, mac);
        EXPECT_EQ(MacRoman::fromQString(q), mac);
    }
    EXPECT_EQ(seen.size(), 128u);
    EXPECT_EQ(MacRoman::toUnicode(0xDB), U'\u20AC'); // euro sign
    EXPECT_EQ(MacRoman::toUnicode(0xF0), U'\uF8FF');
    EXPECT_EQ(MacRoman::toUnicode(0xC6), U'\u2206');
    EXPECT_EQ(MacRoman::toUnicode(0xCA), U'\u00A0');
    EXPECT_EQ(MacRoman::toUnicode(0x8E), U'\u00E9');
}

TEST(MacRoman, AsciiAndControlBytesPassUnchanged)
{
    std::string all;
    for (int b = 0; b < 0x80; ++b)
        all += byte(b);
    EXPECT_EQ(MacRoman::toUtf8(all), all);
    std::string back;
    ASSERT_TRUE(MacRoman::fromUtf8Strict(all, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(MacRoman::fromQString(MacRoman::toQString(all)), all);
}

TEST(MacRoman, StrictRefusesWhatHasNoMacRomanFormOrIsMalformed)
{
    const char* cases[] = {
        "caf\xC3\xA9 \xC5\x82", // U+0142 has no Mac Roman form
        "\xE6\xBC\xA2",         // a CJK character
        "\xF0\x9F\x98\x80",     // outside the BMP
        "ok\xFF",               // not UTF-8 at all
        "\xC0\x80",             // overlong NUL
        "\xED\xA0\x80",         // a surrogate
        "\xE2\x82",             // cut short
        "\x8E",                 // a Mac Roman byte is not UTF-8
    };
    for (const char* c : cases) {
        std::string out = "untouched";
        EXPECT_FALSE(MacRoman::fromUtf8Strict(c, out)) << c;
        EXPECT_EQ(out, "untouched");
    }
    std::string out = "untouched";
    EXPECT_FALSE(MacRoman::fromQStringStrict(QString::fromUtf8("\xC5\x82"), out));
    EXPECT_EQ(out, "untouched");
}

struct LossyCase {
    const char* utf8;
    std::string macRoman;
};

TEST(MacRoman, LossyTransliteratesOrGivesQuestionMarkWhateverTheLocale)
{
    // Transliteration rules come from the locale; the plain "C" locale has none.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const LossyCase cases[] = {
        {"\xC5\x82", "l"},                               // U+0142
        {"\xC5\x81\xC3\xB3""d\xC5\xBA", "L\x97" "dz"},   // Polish, with one letter Mac Roman has
        {"\xE6\xBC\xA2", "?"},                           // no transliteration
        {"\xF0\x9F\x98\x80", "?"},                       // outside the BMP
        {"a\xFF" "b", "a?b"},                            // malformed byte
        {"\xE2\x82" "x", "??x"},                         // cut-short sequence, byte by byte
        {"\xED\xA0\x80", "???"},                         // surrogate
        {"\xC3\xA9\xE2\x82\xAC", "\x8E\xDB"},            // all mapped
    };
    for (const auto& c : cases) {
        bool lossless = true;
        EXPECT_EQ(MacRoman::fromUtf8(c.utf8, &lossless), c.macRoman) << c.utf8;
        EXPECT_EQ(lossless, std::string(c.utf8) == "\xC3\xA9\xE2\x82\xAC") << c.utf8;
    }
    EXPECT_EQ(MacRoman::fromQString(QString::fromUtf8("\xC5\x82\xC3\xA9")), "l\x8E");
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(MacRoman, DecomposedLettersAreComposedFirst)
{
    // macOS writes file names with combining accents.
    std::string out;
    ASSERT_TRUE(MacRoman::fromUtf8Strict("Cafe\xCC\x81 A\xCC\x8A", out));
    EXPECT_EQ(out, "Caf\x8E \x81");
    bool lossless = false;
    EXPECT_EQ(MacRoman::fromUtf8("e\xCC\x81 \xE2\x84\xA6", &lossless), "\x8E \xBD"); // and the ohm sign
    EXPECT_TRUE(lossless);
    EXPECT_EQ(MacRoman::fromQString(QString::fromUtf8("o\xCC\x88")), "\x9A");
    // A mark with nothing to compose with still has no Mac Roman form.
    EXPECT_FALSE(MacRoman::fromUtf8Strict("q\xCC\x83", out));
}

TEST(MacRoman, ValidUtf8)
{
    EXPECT_TRUE(MacRoman::isValidUtf8(""));
    EXPECT_TRUE(MacRoman::isValidUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(MacRoman::isValidUtf8("\xC3"));
    EXPECT_FALSE(MacRoman::isValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
}

} // namespace
