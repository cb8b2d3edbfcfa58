#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/options/OptionsRec.h"
#include "foundation/options/StandardOptions.h"

namespace {

// Starts from a newly constructed record, which matters because defaultWindowOptions leaves some
// fields as it finds them.
OptionsRec defaults()
{
    OptionsRec r;
    StandardOptions::defaultWindowOptions(&r);
    return r;
}

TEST(StandardOptionsTest, DefaultsMatchTheDocumentedTable)
{
    const OptionsRec r = defaults();
    EXPECT_EQ(r.lowSpeed, 100);
    EXPECT_EQ(r.highSpeed, 2000);
    EXPECT_EQ(r.speed, 250);
    EXPECT_EQ(r.speechSpeed, 11);
    EXPECT_EQ(r.timer, 60u);
    EXPECT_EQ(r.unit, 0);
    EXPECT_EQ(r.windowX, -1);
    EXPECT_EQ(r.windowY, -1);
    EXPECT_EQ(r.windowWidth, 640);
    EXPECT_EQ(r.windowHeight, 480);
    EXPECT_EQ(r.burst.burstType, 0);
    EXPECT_EQ(r.burst.burstNum, 3);
    const DelayRec& d = r.delay;
    for (int32_t v : {d.longWordDelay, d.sentenceDelay, d.punctuationDelay, d.beginningOfLineDelay,
                      d.beginningOfPageDelay, d.minimumDelay})
        EXPECT_EQ(v, 400);
    EXPECT_EQ(d.wordLength, 8);
    for (uint8_t f : {d.bFixed, d.bLongWordDelay, d.bSentenceDelay, d.bPuctuationDelay, d.bBeginningOfLineDelay,
                      d.bBeginningOfPageDelay, d.bMinimumDelay})
        EXPECT_EQ(f, 0);
    const FontAttribRec& f = r.font;
    // Joins the four components into one text, so a single comparison covers the colour and a
    // failure shows all of it.
    const auto rgba = [](const ColorRec& c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                                     std::to_string(c.b) + "," + std::to_string(c.a); };
    EXPECT_EQ(rgba(f.fontColor), "65535,65535,0,65535");
    EXPECT_EQ(rgba(f.backgroundColor), "0,0,0,65535");
    EXPECT_EQ(rgba(f.highlightBackgroundColor), "32768,32768,0,65535");
    EXPECT_EQ(rgba(f.highlightFontColor), "65535,65535,0,65535");
    EXPECT_EQ(f.margin, 553);
    EXPECT_EQ(f.style, 0);
    EXPECT_EQ(f.size, 48);
    EXPECT_STREQ(f.fontName, "ArialMT");
    EXPECT_EQ(r.displayMode.mode, 0);
    EXPECT_EQ(r.displayMode.modeOpt, 0);
    EXPECT_EQ(r.displayMode.modeOptNum, 1);
    EXPECT_EQ(r.hideProgress, 0);
    EXPECT_EQ(r.hideControls, 0);
}

TEST(StandardOptionsTest, DefaultsKeepCombineFlagSpareByteAndFontNameTail)
{
    OptionsRec r;
    // Fills everything but the last byte. "ArialMT" and its NUL take indexes 0 to 7, so 8 is the
    // first byte that has to keep its 'q' and 254 the last one filled.
    std::memset(r.font.fontName, 'q', sizeof r.font.fontName - 1);
    r.displayMode.modeOptCombineRes = true;
    r.jnk1 = -9;
    r.hideProgress = 1;
    StandardOptions::defaultWindowOptions(&r);
    EXPECT_STREQ(r.font.fontName, "ArialMT");
    EXPECT_EQ(r.font.fontName[8], 'q');
    EXPECT_EQ(r.font.fontName[254], 'q');
    EXPECT_TRUE(r.displayMode.modeOptCombineRes);
    EXPECT_EQ(r.jnk1, -9);
    // The contrast to the fields above: this one was set to 1 and has to be reset, so the call
    // does not simply leave all flags alone.
    EXPECT_EQ(r.hideProgress, 0);
}

// The built-in sets, transcribed as their changes from the defaults.
struct Row {
    // The set's code; the rows below run from 4001 to 4031 without a gap.
    int code;
    int mode, modeOpt, modeOptNum, size, margin;
    const char* font;
    // The scheme is an index into kSchemes, so it has to stay within 0 to 5. Scheme 0 repeats the
    // default colours.
    int style, scheme, width, height, speed, bFixed;
};

constexpr const char* A = "ArialMT";
constexpr const char* AB = "Arial-BoldMT";
constexpr const char* TB = "TimesNewRomanPS-BoldMT";

// Each row gives its values in full, even where they equal the defaults. Row 4001, for example,
// differs from them just in its speed of 400 instead of 250.
const Row kRows[] = {
    {4001, 0, 0, 1, 48, 553, A, 0, 0, 640, 480, 400, 0},   {4002, 0, 3, 1, 22, 416, A, 0, 0, 640, 738, 400, 0},
    {4003, 0, 5, 1, 22, 300, A, 0, 0, 640, 738, 400, 0},   {4004, 1, 3, 1, 22, 416, A, 0, 0, 640, 738, 400, 0},
    {4005, 1, 5, 1, 22, 300, A, 0, 0, 640, 738, 400, 0},   {4006, 0, 2, 2, 48, 200, A, 0, 0, 640, 480, 250, 0},
    {4007, 0, 2, 2, 36, 200, A, 0, 0, 640, 480, 250, 0},   {4008, 0, 2, 4, 72, 580, AB, 0, 0, 1024, 738, 250, 0},
    {4009, 3, 8, 2, 16, 360, AB, 1, 1, 640, 738, 250, 1},  {4010, 3, 8, 2, 16, 360, AB, 1, 2, 640, 738, 250, 1},
    {4011, 3, 8, 2, 16, 360, AB, 1, 3, 640, 738, 250, 1},  {4012, 4, 8, 3, 18, 360, AB, 1, 1, 1024, 738, 250, 1},
    {4013, 3, 9, 1, 16, 253, TB, 1, 4, 640, 738, 250, 0},  {4014, 3, 9, 2, 16, 253, TB, 1, 4, 640, 738, 250, 0},
    {4015, 3, 9, 3, 16, 253, TB, 1, 4, 640, 738, 250, 0},  {4016, 3, 9, 1, 14, 360, TB, 1, 4, 640, 738, 250, 0},
    {4017, 3, 9, 2, 14, 360, TB, 1, 4, 640, 738, 250, 0},  {4018, 3, 9, 3, 14, 253, TB, 1, 4, 640, 738, 250, 0},
    {4019, 2, 0, 2, 22, 947, A, 0, 0, 1024, 738, 250, 0},  {4020, 2, 0, 3, 22, 947, A, 0, 0, 1024, 738, 250, 0},
    {4021, 2, 1, 2, 18, 553, A, 0, 0, 640, 738, 250, 1},   {4022, 2, 1, 3, 18, 553, A, 0, 0, 640, 738, 250, 1},
    {4023, 2, 0, 3, 22, 110, A, 0, 0, 640, 738, 250, 0},   {4024, 2, 0, 3, 16, 253, TB, 1, 5, 640, 738, 250, 0},
    {4025, 2, 0, 2, 16, 253, TB, 1, 5, 640, 738, 250, 0},  {4026, 2, 0, 3, 16, 253, TB, 1, 5, 640, 738, 250, 0},
    {4027, 2, 2, 1, 14, 360, TB, 1, 5, 640, 738, 250, 0},  {4028, 2, 2, 2, 14, 360, TB, 1, 5, 640, 738, 250, 0},
    {4029, 2, 2, 3, 14, 360, TB, 1, 5, 640, 738, 250, 0},  {4030, 4, 7, 1, 18, 360, AB, 1, 1, 1024, 738, 250, 1},
    {4031, 2, 0, 1, 22, 947, A, 0, 0, 1024, 738, 250, 0},
};

// fontColor, backgroundColor, highlightBackgroundColor, highlightFontColor (r, g, b).
const int32_t kSchemes[6][4][3] = {
    {{65535, 65535, 0}, {0, 0, 0}, {32768, 32768, 0}, {65535, 65535, 0}},
    {{32768, 32768, 32768}, {0, 0, 0}, {0, 0, 0}, {65535, 65535, 0}},
    {{57671, 57671, 57671}, {65535, 65535, 65535}, {65535, 65535, 65535}, {0, 0, 65535}},
    {{57671, 57671, 57671}, {65535, 65535, 65535}, {65535, 65535, 0}, {0, 0, 0}},
    {{57671, 57671, 57671}, {65535, 65535, 65535}, {65535, 65535, 65535}, {0, 0, 0}},
    {{0, 0, 0}, {65535, 65535, 65535}, {32768, 32768, 0}, {65535, 65535, 0}},
};

TEST(StandardOptionsTest, EachBuiltInSetIsTheDefaultsWithItsRowApplied)
{
    for (const Row& row : kRows) {
        // Adds the code to each failure message in this round, since the comparisons themselves
        // don't say which row they belong to.
        SCOPED_TRACE(row.code);
        OptionsRec expected = defaults();
        expected.displayMode.mode = row.mode;
        expected.displayMode.modeOpt = row.modeOpt;
        expected.displayMode.modeOptNum = row.modeOptNum;
        expected.font.size = row.size;
        expected.font.margin = row.margin;
        std::strcpy(expected.font.fontName, row.font);
        expected.font.style = row.style;
        // The order of these pointers has to follow the order of colours in kSchemes, as the loop
        // pairs them by index. The fourth component is not in the table and is 65535 for each of
        // them.
        ColorRec* colors[] = {&expected.font.fontColor, &expected.font.backgroundColor,
                              &expected.font.highlightBackgroundColor, &expected.font.highlightFontColor};
        for (int i = 0; i < 4; ++i)
            *colors[i] = {kSchemes[row.scheme][i][0], kSchemes[row.scheme][i][1], kSchemes[row.scheme][i][2], 65535};
        expected.windowWidth = row.width;
        expected.windowHeight = row.height;
        expected.speed = row.speed;
        expected.delay.bFixed = static_cast<uint8_t>(row.bFixed);

        OptionsRec got;
        StandardOptions::getStandardOptionByCode(&got, row.code);
        // Comparing the encoded bytes takes in each field the record format carries, including the
        // bytes after the font name's NUL, and leaves out any padding of the struct in memory.
        EXPECT_EQ(encodeOptionsRec(got), encodeOptionsRec(expected));
        // What no set changes (also covered by the whole-record comparison).
        EXPECT_EQ(got.unit, 0);
        EXPECT_EQ(got.lowSpeed, 100);
        EXPECT_EQ(got.highSpeed, 2000);
        EXPECT_EQ(got.burst.burstType, 0);
        EXPECT_EQ(got.burst.burstNum, 3);
        EXPECT_EQ(got.delay.minimumDelay, 400);
    }
}

TEST(StandardOptionsTest, NamedCasesAndCodesOutsideTheRange)
{
    OptionsRec r;
    // The record is kept for the loop below, so it enters that loop with a speed of 400.
    StandardOptions::getStandardOptionByCode(&r, 4001);
    OptionsRec fast = defaults();
    fast.speed = 400;
    EXPECT_EQ(encodeOptionsRec(r), encodeOptionsRec(fast));

    // 4000 and 4032 are the nearest codes on either side of the range. The record still holds set
    // 4001 at the first of them, so the speed has to go back to 250: an unknown code gives the
    // defaults and does not leave the record as it was.
    for (int code : {4000, 4032, 0, -1}) {
        StandardOptions::getStandardOptionByCode(&r, code);
        EXPECT_EQ(encodeOptionsRec(r), encodeOptionsRec(defaults())) << code;
    }

    // Two codes with identical rows have to give identical records; 4025 between them differs in
    // modeOptNum, 2 instead of 3.
    OptionsRec a, b;
    StandardOptions::getStandardOptionByCode(&a, 4024);
    StandardOptions::getStandardOptionByCode(&b, 4026);
    EXPECT_EQ(encodeOptionsRec(a), encodeOptionsRec(b));

    // Set 4013 uses scheme 4, and two of the checks single it out: a highlight font blue of 0
    // rules out scheme 2, and a highlight background blue of 65535 rules out scheme 3.
    StandardOptions::getStandardOptionByCode(&r, 4013);
    EXPECT_STREQ(r.font.fontName, "TimesNewRomanPS-BoldMT");
    EXPECT_EQ(r.font.style, 1);
    EXPECT_EQ(r.font.fontColor.r, 57671);
    EXPECT_EQ(r.font.backgroundColor.g, 65535);
    EXPECT_EQ(r.font.highlightFontColor.b, 0);
    EXPECT_EQ(r.font.highlightBackgroundColor.b, 65535);
    EXPECT_EQ(r.font.margin, 253);
    EXPECT_EQ(r.windowHeight, 738);
}

} // namespace
