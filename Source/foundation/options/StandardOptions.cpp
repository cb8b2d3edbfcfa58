/*
 * Fills an OptionsRec with the default reading options, or with those defaults as changed by one
 * built-in set. Two constant tables drive it: colour schemes, and one row per set that names its
 * scheme by index. getStandardOptionByCode runs defaultWindowOptions first and then overwrites the
 * fields a row carries, so burst, pause lengths and window position always come from the defaults.
 * Both methods write into the caller's record and do nothing when it is null.
 */
#include "foundation/options/StandardOptions.h"

#include <cstring>
#include <iterator>

namespace {

// Sets the font name up to its NUL; the bytes after it keep what they held.
void setFontName(FontAttribRec& font, const char* name)
{
    // n leaves out the NUL, so n + 1 bytes are copied. The name must fit fontName with its NUL,
    // 255 characters at most; nothing here checks that, and the names passed in this file are
    // short constants.
    const size_t n = std::strlen(name);
    std::memcpy(font.fontName, name, n + 1);
}

struct Scheme {
    ColorRec fontColor, backgroundColor, highlightBackgroundColor, highlightFontColor;
};

// Scheme colours are always opaque, so the tables list only red, green and blue.
constexpr ColorRec rgb(int32_t r, int32_t g, int32_t b) { return {r, g, b, 65535}; }

// kGrey is about 88 percent of full intensity (57671 of 65535).
constexpr int32_t kFull = 65535, kHalf = 32768, kGrey = 57671;

// StandardSet::scheme is an index into this table and defaultWindowOptions uses entry 0, so a new
// scheme belongs at the end; inserting one earlier would recolour existing sets.
constexpr Scheme kSchemes[] = {
    // S0: the defaults
    {optiondefaults::kFontColor, optiondefaults::kBackgroundColor, optiondefaults::kHighlightBackgroundColor,
     optiondefaults::kHighlightFontColor},
    // S1
    {rgb(kHalf, kHalf, kHalf), rgb(0, 0, 0), rgb(0, 0, 0), rgb(kFull, kFull, 0)},
    // S2
    {rgb(kGrey, kGrey, kGrey), rgb(kFull, kFull, kFull), rgb(kFull, kFull, kFull), rgb(0, 0, kFull)},
    // S3
    {rgb(kGrey, kGrey, kGrey), rgb(kFull, kFull, kFull), rgb(kFull, kFull, 0), rgb(0, 0, 0)},
    // S4
    {rgb(kGrey, kGrey, kGrey), rgb(kFull, kFull, kFull), rgb(kFull, kFull, kFull), rgb(0, 0, 0)},
    // S5
    {rgb(0, 0, 0), rgb(kFull, kFull, kFull), rgb(kHalf, kHalf, 0), rgb(kFull, kFull, 0)},
};

// Touches the four colours only; margin, style, size and name stay as they are, so it may run
// before or after those are set.
void applyScheme(FontAttribRec& font, const Scheme& c)
{
    font.fontColor = c.fontColor;
    font.backgroundColor = c.backgroundColor;
    font.highlightBackgroundColor = c.highlightBackgroundColor;
    font.highlightFontColor = c.highlightFontColor;
}

constexpr const char* kArial = "ArialMT";
constexpr const char* kArialBold = "Arial-BoldMT";
constexpr const char* kTimesBold = "TimesNewRomanPS-BoldMT";

// The rows below are initialised by position, so the order of these fields must match them. Code
// 4009, for example, reads as mode 3, modeOpt 8, modeOptNum 2, size 16, margin 360, bold Arial
// with style 1, scheme 1, a 640 by 738 window, speed 250 and bFixed 1.
struct StandardSet {
    int code;
    int32_t mode, modeOpt, modeOptNum;
    int32_t size, margin;
    const char* fontName;
    int32_t style;
    int scheme;
    int32_t windowWidth, windowHeight;
    int32_t speed;
    uint8_t bFixed;
};

// The changes each built-in set makes to the defaults.
constexpr StandardSet kSets[] = {
    {4001, 0, 0, 1, 48, 553, kArial, 0, 0, 640, 480, 400, 0},
    {4002, 0, 3, 1, 22, 416, kArial, 0, 0, 640, 738, 400, 0},
    {4003, 0, 5, 1, 22, 300, kArial, 0, 0, 640, 738, 400, 0},
    {4004, 1, 3, 1, 22, 416, kArial, 0, 0, 640, 738, 400, 0},
    {4005, 1, 5, 1, 22, 300, kArial, 0, 0, 640, 738, 400, 0},
    {4006, 0, 2, 2, 48, 200, kArial, 0, 0, 640, 480, 250, 0},
    {4007, 0, 2, 2, 36, 200, kArial, 0, 0, 640, 480, 250, 0},
    {4008, 0, 2, 4, 72, 580, kArialBold, 0, 0, 1024, 738, 250, 0},
    {4009, 3, 8, 2, 16, 360, kArialBold, 1, 1, 640, 738, 250, 1},
    {4010, 3, 8, 2, 16, 360, kArialBold, 1, 2, 640, 738, 250, 1},
    {4011, 3, 8, 2, 16, 360, kArialBold, 1, 3, 640, 738, 250, 1},
    {4012, 4, 8, 3, 18, 360, kArialBold, 1, 1, 1024, 738, 250, 1},
    {4013, 3, 9, 1, 16, 253, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4014, 3, 9, 2, 16, 253, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4015, 3, 9, 3, 16, 253, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4016, 3, 9, 1, 14, 360, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4017, 3, 9, 2, 14, 360, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4018, 3, 9, 3, 14, 253, kTimesBold, 1, 4, 640, 738, 250, 0},
    {4019, 2, 0, 2, 22, 947, kArial, 0, 0, 1024, 738, 250, 0},
    {4020, 2, 0, 3, 22, 947, kArial, 0, 0, 1024, 738, 250, 0},
    {4021, 2, 1, 2, 18, 553, kArial, 0, 0, 640, 738, 250, 1},
    {4022, 2, 1, 3, 18, 553, kArial, 0, 0, 640, 738, 250, 1},
    {4023, 2, 0, 3, 22, 110, kArial, 0, 0, 640, 738, 250, 0},
    {4024, 2, 0, 3, 16, 253, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4025, 2, 0, 2, 16, 253, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4026, 2, 0, 3, 16, 253, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4027, 2, 2, 1, 14, 360, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4028, 2, 2, 2, 14, 360, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4029, 2, 2, 3, 14, 360, kTimesBold, 1, 5, 640, 738, 250, 0},
    {4030, 4, 7, 1, 18, 360, kArialBold, 1, 1, 1024, 738, 250, 1},
    {4031, 2, 0, 1, 22, 947, kArial, 0, 0, 1024, 738, 250, 0},
};

// The lookup by code is a plain subtraction, which is right only while row i holds code kFirstCode
// + i. This checks it at compile time.
constexpr bool rowsInCodeOrder()
{
    for (size_t i = 0; i < std::size(kSets); ++i)
        if (kSets[i].code != StandardOptions::kFirstCode + static_cast<int>(i))
            return false;
    // The loop alone would accept a table that stops early; the count, 4031 - 4001 + 1 = 31,
    // catches missing rows at the end.
    return std::size(kSets) == StandardOptions::kLastCode - StandardOptions::kFirstCode + 1;
}
static_assert(rowsInCodeOrder(), "one row per code, in code order");

} // namespace

void StandardOptions::defaultWindowOptions(OptionsRec* rec)
{
    if (!rec)
        return;
    using namespace optiondefaults;
    rec->lowSpeed = kLowSpeed;
    rec->highSpeed = kHighSpeed;
    rec->speed = kSpeed;
    rec->speechSpeed = kSpeechSpeed;
    rec->timer = kTimer;
    rec->unit = kUnit;
    rec->windowX = kWindowX;
    rec->windowY = kWindowY;
    rec->windowWidth = kWindowWidth;
    rec->windowHeight = kWindowHeight;
    rec->burst.burstType = kBurstType;
    rec->burst.burstNum = kBurstNum;

    // Each pause gets a length although all its switches are off, so a switch turned on later
    // finds 400 ms in place.
    DelayRec& d = rec->delay;
    d.longWordDelay = kDelay;
    d.wordLength = kWordLength;
    d.sentenceDelay = kDelay;
    d.punctuationDelay = kDelay;
    d.beginningOfLineDelay = kDelay;
    d.beginningOfPageDelay = kDelay;
    d.minimumDelay = kDelay;
    d.bFixed = 0;
    d.bLongWordDelay = 0;
    d.bSentenceDelay = 0;
    d.bPuctuationDelay = 0;
    d.bBeginningOfLineDelay = 0;
    d.bBeginningOfPageDelay = 0;
    d.bMinimumDelay = 0;

    FontAttribRec& f = rec->font;
    applyScheme(f, kSchemes[0]);
    f.margin = kMargin;
    f.style = kStyle;
    f.size = kSize;
    setFontName(f, kFontName);

    rec->displayMode.mode = kMode;
    rec->displayMode.modeOpt = kModeOpt;
    rec->displayMode.modeOptNum = kModeOptNum;
    rec->hideProgress = 0;
    rec->hideControls = 0;
}

void StandardOptions::getStandardOptionByCode(OptionsRec* rec, int code)
{
    if (!rec)
        return;
    // Runs before the range check, so an unknown code still leaves a full set of defaults.
    defaultWindowOptions(rec);
    if (code < kFirstCode || code > kLastCode)
        return;
    // Code 4009 gives index 8, the ninth row. For 4001 the row repeats the defaults except for the
    // speed, 400 instead of 250.
    const StandardSet& s = kSets[code - kFirstCode];
    rec->displayMode.mode = s.mode;
    rec->displayMode.modeOpt = s.modeOpt;
    rec->displayMode.modeOptNum = s.modeOptNum;
    rec->font.size = s.size;
    rec->font.margin = s.margin;
    setFontName(rec->font, s.fontName);
    rec->font.style = s.style;
    applyScheme(rec->font, kSchemes[s.scheme]);
    rec->windowWidth = s.windowWidth;
    rec->windowHeight = s.windowHeight;
    rec->speed = s.speed;
    rec->delay.bFixed = s.bFixed;
}
