/*
 * Checks the stateless helpers of ObjUtils against literal expected values: character tests,
 * trimming, speed and number arithmetic, colours, fonts, dates, the clipboard and the marker line
 * of a drill file. Most tests stand alone and call one helper with a table or a few edge cases.
 * The font and clipboard tests need a QGuiApplication that exists before they run, and the font
 * tests also need the DejaVu and Liberation fonts installed. LocalZone changes the process-wide TZ
 * variable and puts it back, and ImageDrill writes its drill files through the data folder
 * fixture.
 */
#include "foundation/base/ObjUtils.h"

#include "TestSupport.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRawFont>
#include <cstring>
#include <cstdlib>
#include <ctime>

namespace {

// Runs through all 256 byte values, so a helper that follows the locale and takes an accented Mac
// Roman byte for a letter fails here. The streamed c names the byte that differs.
TEST(ObjUtilsText, CharacterClassesAreAsciiOnly)
{
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(ObjUtils::validAlphaChar(u), alpha) << c;
        EXPECT_EQ(ObjUtils::validAlphaNumericChar(u), alpha || (c >= '0' && c <= '9')) << c;
        EXPECT_EQ(ObjUtils::punctuation(u), c == ',' || c == ':' || c == ';') << c;
        EXPECT_EQ(ObjUtils::sentence(u), c == '.' || c == '!' || c == '?') << c;
    }
}

// The last byte alone decides. "end.)" ends in a bracket and "a; " in a blank, so both are refused
// although the mark stands one byte earlier. Null and empty strings give false and must not be
// read.
TEST(ObjUtilsText, LastCharacterTests)
{
    EXPECT_TRUE(ObjUtils::hasSentence("End."));
    EXPECT_TRUE(ObjUtils::hasSentence("Why?"));
    EXPECT_FALSE(ObjUtils::hasSentence("end.)"));
    EXPECT_FALSE(ObjUtils::hasSentence(""));
    EXPECT_FALSE(ObjUtils::hasSentence(nullptr));
    EXPECT_TRUE(ObjUtils::hasPunctuation("a;"));
    EXPECT_FALSE(ObjUtils::hasPunctuation("a; "));
    EXPECT_FALSE(ObjUtils::hasPunctuation("\xD5")); // Mac Roman quote above 127
}

TEST(ObjUtilsText, Trims)
{
    char s[] = "   abc";
    // The result is the number of characters taken away, and the rest moves to the front of the
    // same array. A second call finds no leading blank, returns 0 and leaves the text alone.
    EXPECT_EQ(ObjUtils::removeCharFromBeginningOfString(' ', s), 3);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(ObjUtils::removeCharFromBeginningOfString(' ', s), 0);
    EXPECT_STREQ(s, "abc");

    // 0xCA is negative where char is signed, so the argument and the string bytes have to be
    // compared with the same signedness. The trim at the front leaves the last 0xCA for the trim
    // at the end.
    char hi[] = "\xCA\xCA" "x\xCA";
    EXPECT_EQ(ObjUtils::removeCharFromBeginningOfString('\xCA', hi), 2);
    EXPECT_STREQ(hi, "x\xCA");
    ObjUtils::removeCharFromEndOfString('\xCA', hi);
    EXPECT_STREQ(hi, "x");

    // Here the scan from the end meets no other character, so it has to stop at the start of the
    // string and leave it empty.
    char all[] = "xxx";
    ObjUtils::removeCharFromEndOfString('x', all);
    EXPECT_STREQ(all, "");

    // This array has no NUL, so the size is the one limit the helper has. Of the first 7 bytes 4
    // are dashes, and the 3 kept ones move to the front. The result is the number left, unlike
    // removeCharFromBeginningOfString, which returns the number removed.
    char buf[] = {'a', '-', 'b', '-', '-', 'c', '-', 'Z'};
    EXPECT_EQ(ObjUtils::removeCharFromBufferWithSize('-', buf, 7), 3);
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0);
    EXPECT_EQ(buf[7], 'Z'); // beyond the size: untouched, no terminator written
    EXPECT_EQ(ObjUtils::removeCharFromBufferWithSize('-', buf, 0), 0);

    // Longer than 32767: removes everything, the count is capped.
    std::string big(40000, ' ');
    // The helper shifts the characters inside the string's own storage, so big still has a size()
    // of 40001 afterwards. That is why the result is read through c_str(), up to the moved NUL.
    big += "x";
    EXPECT_EQ(ObjUtils::removeCharFromBeginningOfString(' ', big.data()), 32767);
    EXPECT_STREQ(big.c_str(), "x");
}

// The factors can be read from the rows: unit 0 to 1 divides by 12, 0 to 2 multiplies by 5 and 1
// to 2 multiplies by 60. Division cuts toward zero, so 250 / 12 gives 20, back again gives 240,
// and -7 / 5 gives -1. An unknown target unit returns the value unchanged. 2000000000 * 60 does
// not fit 32 bits and stops at the largest int.
TEST(ObjUtilsText, SpeedConversionTable)
{
    struct Case {
        int value, from, to, expected;
    } cases[] = {
        {250, 0, 0, 250}, {250, 0, 1, 20},   {250, 0, 2, 1250},
        {20, 1, 0, 240},  {20, 1, 1, 20},    {20, 1, 2, 1200},
        {1250, 2, 0, 250}, {1250, 2, 1, 20}, {1250, 2, 2, 1250},
        {59, 2, 1, 0},    {-7, 2, 0, -1},    {-13, 0, 1, -1},
        {250, 3, 1, 20},  {250, 7, 2, 1250}, // other from-units count as words per minute
        {250, 1, 3, 250}, {250, 0, 3, 250},
        {2000000000, 1, 2, 2147483647},      // clamped, not wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjUtils::speedConversionFromTo(c.value, c.from, c.to), c.expected)
            << c.value << " " << c.from << "->" << c.to;
}

TEST(ObjUtilsText, Numbers)
{
    // The results match adding half the denominator and then dividing toward zero: (25 + 5) / 10
    // is 3, (24 + 5) / 10 is 2 and (-7 + 1) / 2 is -3. A denominator of 0 gives 0. In the last row
    // 2147483647 + 5 passes the int range, so the sum needs a wider type.
    struct Case {
        int n, d, expected;
    } cases[] = {{7, 2, 4}, {5, 3, 2}, {149, 100, 1}, {25, 10, 3}, {24, 10, 2}, {0, 7, 0},
                 {-7, 2, -3}, {1, 0, 0}, {2147483647, 10, 214748365}};
    for (const auto& c : cases)
        EXPECT_EQ(ObjUtils::roundDivNomDenom(c.n, c.d), c.expected) << c.n << "/" << c.d;
    EXPECT_EQ(ObjUtils::minValue(-3, 2), -3);
    EXPECT_EQ(ObjUtils::maxValue(-3, 2), 2);
}

// ObjUtils cannot know this local type, so its colour and font helpers have to be templates that
// go by member names. Renaming a member here or in the real records breaks the build of those
// calls.
struct TestColor {
    int32_t r, g, b, a;
};
struct TestFont {
    TestColor fontColor, backgroundColor, highlightBackgroundColor, highlightFontColor;
    int32_t margin, style, size;
    char fontName[256];
};

TEST(ObjUtilsText, ColoursAndFontTraits)
{
    // Conversion to an integer cuts the fraction: 0.5 * 65535 is 32767.5 and gives 32767. The loop
    // below guards the other side, that a float a little under its component still comes back as
    // that component.
    EXPECT_EQ(ObjUtils::colorFloatToInt(1.0f), 65535);
    EXPECT_EQ(ObjUtils::colorFloatToInt(0.5f), 32767);
    EXPECT_EQ(ObjUtils::colorFloatToInt(0.0f), 0);
    EXPECT_FLOAT_EQ(ObjUtils::colorIntToFloat(65535), 1.0f);
    EXPECT_FLOAT_EQ(ObjUtils::colorIntToFloat(32768), float(32768 / 65535.0));
    // Every 16-bit component comes back from its float unchanged.
    int changed = 0;
    for (int32_t c = 0; c <= 65535; ++c)
        changed += ObjUtils::colorFloatToInt(ObjUtils::colorIntToFloat(c)) != c;
    EXPECT_EQ(changed, 0);
    // The fourth component differs, 4 against 65535, and the colours still count as equal: the
    // comparison covers r, g and b.
    EXPECT_TRUE(ObjUtils::equalColorAndColor(TestColor{1, 2, 3, 4}, TestColor{1, 2, 3, 65535}));
    EXPECT_FALSE(ObjUtils::equalColorAndColor(TestColor{1, 2, 3, 4}, TestColor{1, 2, 4, 4}));

    TestFont src{}, dst{};
    src.fontColor = {1, 1, 1, 1};
    src.highlightFontColor = {9, 9, 9, 9};
    src.margin = 100;
    src.style = 1;
    src.size = 36;
    std::strcpy(src.fontName, "Ab");
    // The target starts with a margin and style of its own, so a copy that overwrote them would
    // show. Colours, size and name are taken over, but these two stay.
    dst.margin = 553;
    dst.style = 8;
    // The 'z' filling shows how far the name copy writes. "Ab" and its NUL cover bytes 0 to 2, so
    // byte 3 must still be 'z'.
    std::memset(dst.fontName, 'z', sizeof dst.fontName);
    ObjUtils::copyFontTraitFromTrait(dst, src);
    EXPECT_EQ(dst.margin, 553);
    EXPECT_EQ(dst.style, 8);
    EXPECT_EQ(dst.size, 36);
    EXPECT_EQ(dst.highlightFontColor.b, 9);
    EXPECT_STREQ(dst.fontName, "Ab");
    EXPECT_EQ(dst.fontName[3], 'z'); // after the NUL: kept

    // An unterminated source name stays inside the field.
    std::memset(src.fontName, 'q', sizeof src.fontName);
    ObjUtils::copyFontTraitFromTrait(dst, src);
    // All 256 source bytes are 'q', so 255 are copied and the last byte of the field has to become
    // the NUL.
    EXPECT_EQ(std::strlen(dst.fontName), 255u);
}

TEST(ObjUtilsText, FontsByPostScriptNameWithFallBacks)
{
    // An assertion, because without this family each check below would fail for lack of the font
    // and not because of the name lookup.
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    const QFont sans = ObjUtils::fontWithNameSize("DejaVuSans", 20);
    EXPECT_EQ(sans.family(), "DejaVu Sans");
    EXPECT_EQ(sans.pixelSize(), 20);
    const QFont bold = ObjUtils::fontWithNameSize(QStringLiteral("DejaVuSans-Bold"), 14);
    // QFontInfo reports the font that was really matched, while QFont itself repeats what was
    // asked for.
    EXPECT_EQ(QFontInfo(bold).family(), "DejaVu Sans");
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(ObjUtils::fontWithNameSize("DejaVu Serif", 12).family(), "DejaVu Serif");
    EXPECT_FALSE(ObjUtils::fontExists("NoSuchFont-Regular"));

    // "Family Bold", the form of the mapped names.
    const QFont mapped = ObjUtils::fontWithNameSize("DejaVu Sans Bold", 12);
    EXPECT_EQ(mapped.family(), "DejaVu Sans");
    EXPECT_TRUE(mapped.bold());

    // A size of 0 (a missing setting) gives the default size, not an invalid font.
    EXPECT_EQ(ObjUtils::fontWithNameSize("DejaVuSans", 0).pixelSize(), 12);
}

// Each name the options, presets and panels use is drawn in a face of its
// kind, bold and italic as the name says, at its size in pixels: the layout
// counts one point as one pixel.
TEST(ObjUtilsText, EveryNameTheOptionsUseGetsAFaceOfItsKindAtItsPixelSize)
{
    const bool liberation = QFontDatabase::families().contains("Liberation Sans");
    ASSERT_TRUE(liberation) << "fonts-liberation2 is installed by scripts/install-deps.sh";
    struct Case {
        const char* name;
        const char* family;
        const char* style;
    };
    // Each row gives the requested name and the family and style of the face that must be drawn. A
    // known name carries its style over, so "Times Bold" becomes Liberation Serif Bold. An unknown
    // name gets the regular sans face, even when it ends in -Bold, and so does an empty name.
    const Case cases[] = {
        {"ArialMT", "Liberation Sans", "Regular"},
        {"Arial-BoldMT", "Liberation Sans", "Bold"},
        {"Arial", "Liberation Sans", "Regular"},
        {"Arial Bold", "Liberation Sans", "Bold"},
        {"Arial-ItalicMT", "Liberation Sans", "Italic"},
        {"Arial-BoldItalicMT", "Liberation Sans", "Bold Italic"},
        {"Helvetica", "Liberation Sans", "Regular"},
        {"Helvetica-Bold", "Liberation Sans", "Bold"},
        {"Helvetica-Oblique", "Liberation Sans", "Italic"},
        {"TimesNewRomanPSMT", "Liberation Serif", "Regular"},
        {"TimesNewRomanPS-BoldMT", "Liberation Serif", "Bold"},
        {"TimesNewRomanPS-ItalicMT", "Liberation Serif", "Italic"},
        {"Times", "Liberation Serif", "Regular"},
        {"Times Bold", "Liberation Serif", "Bold"},
        {"Times New Roman", "Liberation Serif", "Regular"},
        {"CourierNewPSMT", "Liberation Mono", "Regular"},
        {"CourierNewPS-BoldMT", "Liberation Mono", "Bold"},
        {"Courier", "Liberation Mono", "Regular"},
        {"Courier Bold", "Liberation Mono", "Bold"},
        {"Courier New", "Liberation Mono", "Regular"},
        // Any other missing name: Helvetica's face.
        {"LucidaGrande", "Liberation Sans", "Regular"},
        {"NoSuchFont-Bold", "Liberation Sans", "Regular"},
        {"", "Liberation Sans", "Regular"},
    };
    for (const Case& c : cases) {
        for (int size : {12, 48}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
            const QFont font = ObjUtils::fontWithNameSize(c.name, size);
            // The raw font is the physical face in use, so its names reveal a substitution that
            // the requested QFont would hide.
            const QRawFont face = QRawFont::fromFont(font);
            ASSERT_TRUE(face.isValid());
            EXPECT_EQ(face.familyName(), c.family);
            EXPECT_EQ(face.styleName(), c.style);
            EXPECT_EQ(QFontInfo(font).pixelSize(), size);
            EXPECT_DOUBLE_EQ(face.pixelSize(), size);
        }
    }
    // Metric-compatible: "W" is as wide in Liberation Sans as in Arial
    // (1933 of 2048 units, as in Helvetica), so a 553-pixel column holds what it should.
    const QRawFont arial = QRawFont::fromFont(ObjUtils::fontWithNameSize("ArialMT", 2048));
    const QList<quint32> w = arial.glyphIndexesForString("W");
    ASSERT_EQ(w.size(), 1);
    // At a size of 2048 pixels one font unit is one pixel, so the advance can be compared with
    // 1933 directly. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(arial.advancesForGlyphIndexes(w).at(0).x(), 1933, 1);
}

// Runs a test in UTC and then puts the zone of the process back. tzset follows each change of TZ
// so that the C library takes up the new value.
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Kept apart from the text because a variable that was unset has to be removed again,
        // while an empty one is set back to empty. The text is copied, since the pointer from
        // getenv may not survive the setenv below.
        m_hadTz = tz != nullptr;
        if (tz)
            m_tz = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            ::setenv("TZ", m_tz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(LocalZone, DateAndTimeUseOneStaticBufferEach)
{
    // 7 March 2009 14:05:09 UTC.
    const double march7 = 1236434709.0 - 978307200.0;
    // The expected text follows from the 978307200 seconds between the start of 1970 and the start
    // of 2001, which march7 subtracts from the Unix time.
    const char* d1 = ObjUtils::formatDateDT(march7);
    EXPECT_STREQ(d1, "03/07/2009");
    const char* t1 = ObjUtils::formatTimeDT(march7);
    EXPECT_STREQ(t1, "14:05");
    const char* d2 = ObjUtils::formatDateDT(0);
    // Both calls return the same buffer, so d1 now shows the second date. A caller that needs two
    // dates at once has to copy the first.
    EXPECT_EQ(d1, d2);
    EXPECT_STREQ(d1, "01/01/2001");
    EXPECT_STREQ(t1, "14:05"); // the time buffer is its own
    // One second before the epoch falls in the last minute of the year 2000, so negative times
    // must go back and not be cut to 0.
    EXPECT_STREQ(ObjUtils::formatTimeDT(-1), "23:59");
    EXPECT_STREQ(ObjUtils::formatDateDT(-1), "12/31/2000");

    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // Daylight saving time began there on 8 March 2009, so on the 7th the offset is still five
    // hours: 14:05 becomes 09:05. The helper must also take up a zone that changed between calls.
    EXPECT_STREQ(ObjUtils::formatTimeDT(march7), "09:05");
}

TEST(ObjUtilsText, ScreenAndClipboard)
{
    const QRect r = ObjUtils::visibleRect();
    // A platform without a real screen may report an empty rectangle, so a width of 0 is accepted.
    EXPECT_GE(r.width(), 0);
    QClipboard* cb = QGuiApplication::clipboard();
    cb->setText(QStringLiteral("caf\u00E9"));
    EXPECT_TRUE(ObjUtils::validPasteBoardData());
    EXPECT_EQ(ObjUtils::clipboardString(), QStringLiteral("caf\u00E9"));

    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto* md = new QMimeData;
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it. Text is present, so
    // validPasteBoardData still says yes, but clipboardString returns a null string. Callers have
    // to check both.
    md->setData("text/plain", QByteArray("bad \xC3\x28 bytes"));
    cb->setMimeData(md);
    EXPECT_TRUE(ObjUtils::validPasteBoardData());
    EXPECT_TRUE(ObjUtils::clipboardString().isNull());

    auto* img = new QMimeData;
    img->setData("image/png", QByteArray("x"));
    cb->setMimeData(img);
    EXPECT_FALSE(ObjUtils::validPasteBoardData());
    EXPECT_TRUE(ObjUtils::clipboardString().isNull());
    cb->clear();
}

class ImageDrill : public testsupport::DataFolderTest {};

TEST_F(ImageDrill, SecondLineHoldsTheMarker)
{
    writeFile("DrillText/Pics/Eyes.txt", "Eyes\nxx QUICKLEAF IMAGE FILE xx\npic.png\n");
    writeFile("DrillText/Pics/First.txt", "QUICKLEAF IMAGE FILE\nplain\n");
    writeFile("DrillText/Pics/One.txt", "only one line QUICKLEAF IMAGE FILE");
    // The first line has 400 bytes, more than one 300-byte read, so its rest takes the place of
    // the second line and the marker is not reached.
    writeFile("DrillText/Pics/Long.txt", std::string(400, 'a') + "\nQUICKLEAF IMAGE FILE\n");
    writeFile("DrillText/Pics/caf\xC3\xA9.txt", "t\nQUICKLEAF IMAGE FILE\n");
    EXPECT_TRUE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "Eyes"));
    EXPECT_TRUE(ObjUtils::isGraphicsFileFromSetAndFile("pics", "EYES")); // names ignore case
    // The argument is Mac Roman, where 0x8E is é, and the file name on disk is UTF-8, so the name
    // has to be converted before the lookup.
    EXPECT_TRUE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "caf\x8E"));
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "First"));
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "One"));
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "Long")); // 300-byte lines
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "Missing"));
    // This path leads to the existing Eyes.txt, so the false result shows that the name itself is
    // refused and not that the file was not found. The next check does the same for the file name.
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("../DrillText/Pics", "Eyes"));
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile("Pics", "../Pics/Eyes"));
    EXPECT_FALSE(ObjUtils::isGraphicsFileFromSetAndFile(nullptr, "Eyes"));
}

} // namespace
