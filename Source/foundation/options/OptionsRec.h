#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The reading options of one user and the records that carry them on disk.
//
// In memory these are plain value records; on disk they are written and read
// field by field, little-endian, at the offsets below, never by copying a
// struct. Every record here is zero when default-constructed, as a fresh holder
// must be; the defaults are installed by StandardOptions::defaultWindowOptions.

// One colour; each component 0 to 65535 (a 65535 is opaque).
struct ColorRec {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 0;
};

// What ends a burst.
struct BurstRec {
    int32_t burstType = 0; // 0 sentences, 1 words, 2 lines, 3 punctuation marks, 4 screens
    int32_t burstNum = 0;  // how many of them make one burst
};

// Extra pauses (milliseconds) and the switches that turn them on (0 off, 1 on).
struct DelayRec {
    int32_t longWordDelay = 0;
    int32_t wordLength = 0; // characters from which a word counts as long
    int32_t sentenceDelay = 0;
    int32_t punctuationDelay = 0;
    int32_t beginningOfLineDelay = 0;
    int32_t beginningOfPageDelay = 0;
    int32_t minimumDelay = 0;
    uint8_t bFixed = 0;
    uint8_t bLongWordDelay = 0;
    uint8_t bSentenceDelay = 0;
    uint8_t bPuctuationDelay = 0;
    uint8_t bBeginningOfLineDelay = 0;
    uint8_t bBeginningOfPageDelay = 0;
    uint8_t bMinimumDelay = 0;
};

// Font, colours and the width of the text column.
struct FontAttribRec {
    static constexpr size_t kFontNameSize = 256;

    ColorRec fontColor;
    ColorRec backgroundColor;
    ColorRec highlightBackgroundColor;
    ColorRec highlightFontColor;
    int32_t margin = 0; // width of the text column in points
    int32_t style = 0;  // 1 bold; 2, 4 and 8 further flags
    int32_t size = 0;   // points
    char fontName[kFontNameSize] = {}; // PostScript name, Mac Roman, NUL-terminated
};

// How blocks are laid out.
struct DisplayModeRec {
    int32_t mode = 0;       // 0 Center Text, 1 Upper Left, 2 Eye Trainer, 3 Unformatted Page, 4 Formatted Page
    int32_t modeOpt = 0;    // 0 to 9, meaning depends on the mode
    int32_t modeOptNum = 0; // words, lines, sentences or fixations per block
    bool modeOptCombineRes = false; // a short remainder joins the block before it
};

struct OptionsRec {
    int32_t lowSpeed = 0;
    int32_t highSpeed = 0;
    int32_t speed = 0; // 0: no options were set yet
    int32_t speechSpeed = 0;
    uint32_t timer = 0; // seconds
    uint16_t unit = 0;  // 0 words per minute, 1 characters per second, 2 characters per minute
    int32_t windowX = 0; // left edge; -1 when none is stored
    int32_t windowY = 0; // bottom edge (origin at the bottom of the screen); -1 when none is stored
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    BurstRec burst;
    DelayRec delay;
    FontAttribRec font;
    DisplayModeRec displayMode;
    uint8_t hideProgress = 0; // 1 hides the top control strip
    uint8_t hideControls = 0; // 1 hides the bottom control strip
    int8_t jnk1 = 0;          // spare, always written as found
};

// The defaults (StandardOptions::defaultWindowOptions writes them).
namespace optiondefaults {
constexpr int32_t kLowSpeed = 100;
constexpr int32_t kHighSpeed = 2000;
constexpr int32_t kSpeed = 250;
constexpr int32_t kSpeechSpeed = 11;
constexpr uint32_t kTimer = 60;
constexpr uint16_t kUnit = 0;
constexpr int32_t kWindowX = -1;
constexpr int32_t kWindowY = -1;
constexpr int32_t kWindowWidth = 640;
constexpr int32_t kWindowHeight = 480;
constexpr int32_t kBurstType = 0;
constexpr int32_t kBurstNum = 3;
constexpr int32_t kDelay = 400; // every pause of DelayRec
constexpr int32_t kWordLength = 8;
constexpr ColorRec kFontColor{65535, 65535, 0, 65535};            // yellow
constexpr ColorRec kBackgroundColor{0, 0, 0, 65535};              // black
constexpr ColorRec kHighlightBackgroundColor{32768, 32768, 0, 65535}; // olive
constexpr ColorRec kHighlightFontColor{65535, 65535, 0, 65535};   // yellow
constexpr int32_t kMargin = 553;
constexpr int32_t kStyle = 0;
constexpr int32_t kSize = 48;
constexpr const char* kFontName = "ArialMT";
constexpr int32_t kMode = 0;
constexpr int32_t kModeOpt = 0;
constexpr int32_t kModeOptNum = 1;
} // namespace optiondefaults

// ---------------------------------------------------------------------------
// The "options" file: the record as 436 bytes, no header.
namespace optionsfile {
constexpr size_t kLowSpeed = 0;
constexpr size_t kHighSpeed = 4;
constexpr size_t kSpeed = 8;
constexpr size_t kSpeechSpeed = 12;
constexpr size_t kTimer = 16;
constexpr size_t kUnit = 20; // 2 bytes, then 2 fill
constexpr size_t kWindowX = 24;
constexpr size_t kWindowY = 28;
constexpr size_t kWindowWidth = 32;
constexpr size_t kWindowHeight = 36;
constexpr size_t kBurstType = 40;
constexpr size_t kBurstNum = 44;
constexpr size_t kLongWordDelay = 48;
constexpr size_t kWordLength = 52;
constexpr size_t kSentenceDelay = 56;
constexpr size_t kPunctuationDelay = 60;
constexpr size_t kBeginningOfLineDelay = 64;
constexpr size_t kBeginningOfPageDelay = 68;
constexpr size_t kMinimumDelay = 72;
constexpr size_t kBFixed = 76; // seven flag bytes 76..82, then 1 fill
constexpr size_t kBLongWordDelay = 77;
constexpr size_t kBSentenceDelay = 78;
constexpr size_t kBPuctuationDelay = 79;
constexpr size_t kBBeginningOfLineDelay = 80;
constexpr size_t kBBeginningOfPageDelay = 81;
constexpr size_t kBMinimumDelay = 82;
constexpr size_t kColorSize = 16; // r, g, b, a
constexpr size_t kFontColor = 84;
constexpr size_t kBackgroundColor = 100;
constexpr size_t kHighlightBackgroundColor = 116;
constexpr size_t kHighlightFontColor = 132;
constexpr size_t kMargin = 148;
constexpr size_t kStyle = 152;
constexpr size_t kFontSize = 156;
constexpr size_t kFontName = 160; // 256 bytes
constexpr size_t kMode = 416;
constexpr size_t kModeOpt = 420;
constexpr size_t kModeOptNum = 424;
constexpr size_t kModeOptCombineRes = 428; // then 3 fill
constexpr size_t kHideProgress = 432;
constexpr size_t kHideControls = 433;
constexpr size_t kJnk1 = 434; // then 1 fill
constexpr size_t kSize = 436;

static_assert(kUnit + 2 + 2 == kWindowX);
static_assert(kHighlightFontColor + kColorSize == kMargin);
static_assert(kFontName + FontAttribRec::kFontNameSize == kMode);
static_assert(kJnk1 + 1 + 1 == kSize, "the options record is 436 bytes");
} // namespace optionsfile

// Writes the 436 bytes of the record to out; fill bytes are 0, the whole
// 256-byte fontName (tail included) and jnk1 are written as held.
void encodeOptionsRec(const OptionsRec& rec, unsigned char* out);
std::string encodeOptionsRec(const OptionsRec& rec);
// Reads every field that lies wholly inside the size bytes given; the fields
// beyond keep what rec holds (callers put the defaults there first). fontName
// is always NUL-terminated afterwards. True when all 436 bytes were there.
bool decodeOptionsRec(const unsigned char* data, size_t size, OptionsRec& rec);

// ---------------------------------------------------------------------------
// One named option of a custom option set, in memory.
struct OptionFileRec {
    static constexpr size_t kNameSize = 64;

    char name[kNameSize] = {}; // Mac Roman, NUL-terminated
    OptionsRec options;
};

// One record of a custom option set file, as its fields. Converted to and
// from OptionFileRec by CustomOptionsFiles; coded here at its offsets.
struct OptionsPCRec {
    static constexpr size_t kNameSize = 81;
    static constexpr size_t kFontNameSize = 80;

    struct Rgb {
        int32_t r = 0;
        int32_t g = 0;
        int32_t b = 0;
    };

    char name[kNameSize] = {};
    int32_t speed = 0;
    Rgb backgroundColor;
    int32_t modeCopy = 0;         // mode again; written, never read
    int32_t modeOptNumCopy1 = 0;  // modeOptNum again; written, never read
    int32_t modeOptNumCopy2 = 0;
    int32_t burstType = 0;
    int32_t lowSpeed = 0;
    int32_t highSpeed = 0;
    int32_t unit = 0;
    int32_t bLongWordDelay = 0;
    int32_t longWordDelay = 0;
    int32_t wordLength = 0;
    int32_t bSentenceDelay = 0;
    int32_t sentenceDelay = 0;
    int32_t bPuctuationDelay = 0;
    int32_t punctuationDelay = 0;
    int32_t bFixed = 0;
    char fontName[kFontNameSize] = {};
    Rgb fontColor;
    int32_t bold = 0;    // 3 when the style is bold, else 0
    int32_t style4 = 0;  // 1 when style has bit 4
    int32_t style8 = 0;  // 1 when style has bit 8
    int32_t size = 0;
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t margin = 0;
    uint8_t showProgress = 0; // negation of hideProgress
    uint8_t showControls = 0; // negation of hideControls
    int16_t timerMinutes = 0;
    int16_t timerSeconds = 0;
    uint8_t style2 = 0; // 1 when style has bit 2
    int32_t mode = 0;
    int32_t modeOpt = 0;
    int32_t modeOptNum = 0;
    uint8_t modeOptCombineRes = 0;
    Rgb highlightBackgroundColor;
    Rgb highlightFontColor;
    int32_t bBeginningOfLineDelay = 0;
    int32_t beginningOfLineDelay = 0;
    int32_t bBeginningOfPageDelay = 0;
    int32_t beginningOfPageDelay = 0;
    int32_t bMinimumDelay = 0;
    int32_t minimumDelay = 0;
    int32_t burstNum = 0;
    int32_t speechSpeed = 0;
};

namespace optionspcfile {
constexpr size_t kName = 0; // 81 bytes
constexpr size_t kSpeed = 84;
constexpr size_t kBackgroundColor = 92; // r, g, b
constexpr size_t kModeCopy = 108;
constexpr size_t kModeOptNumCopy1 = 112;
constexpr size_t kModeOptNumCopy2 = 116;
constexpr size_t kBurstType = 120;
constexpr size_t kLowSpeed = 132;
constexpr size_t kHighSpeed = 136;
constexpr size_t kUnit = 140;
constexpr size_t kBLongWordDelay = 144;
constexpr size_t kLongWordDelay = 148;
constexpr size_t kWordLength = 152;
constexpr size_t kBSentenceDelay = 156;
constexpr size_t kSentenceDelay = 160;
constexpr size_t kBPuctuationDelay = 164;
constexpr size_t kPunctuationDelay = 168;
constexpr size_t kBFixed = 172;
constexpr size_t kFontName = 176; // 80 bytes
constexpr size_t kFontColor = 260; // r, g, b
constexpr size_t kBold = 288;
constexpr size_t kStyle4 = 292;
constexpr size_t kStyle8 = 296;
constexpr size_t kSize = 300;
constexpr size_t kWindowX = 308;
constexpr size_t kWindowY = 312;
constexpr size_t kWindowWidth = 316;
constexpr size_t kWindowHeight = 320;
constexpr size_t kMargin = 324;
constexpr size_t kShowProgress = 328;
constexpr size_t kShowControls = 329;
constexpr size_t kTimerMinutes = 330;
constexpr size_t kTimerSeconds = 332;
constexpr size_t kStyle2 = 414;
constexpr size_t kMode = 416;
constexpr size_t kModeOpt = 420;
constexpr size_t kModeOptNum = 424;
constexpr size_t kModeOptCombineRes = 428;
constexpr size_t kHighlightBackgroundColor = 436; // r, g, b
constexpr size_t kHighlightFontColor = 452;       // r, g, b
constexpr size_t kBBeginningOfLineDelay = 464;
constexpr size_t kBeginningOfLineDelay = 468;
constexpr size_t kBBeginningOfPageDelay = 472;
constexpr size_t kBeginningOfPageDelay = 476;
constexpr size_t kBMinimumDelay = 480;
constexpr size_t kMinimumDelay = 484;
constexpr size_t kBurstNum = 488;
constexpr size_t kSpeechSpeed = 552;
constexpr size_t kRecordSize = 692;

static_assert(kName + OptionsPCRec::kNameSize <= kSpeed);
static_assert(kBackgroundColor + 12 <= kModeCopy);
static_assert(kFontName + OptionsPCRec::kFontNameSize <= kFontColor);
static_assert(kFontColor + 12 <= kBold);
static_assert(kTimerSeconds + 2 <= kStyle2);
static_assert(kHighlightBackgroundColor + 12 <= kHighlightFontColor);
static_assert(kHighlightFontColor + 12 <= kBBeginningOfLineDelay);
static_assert(kSpeechSpeed + 4 <= kRecordSize, "a custom option record is 692 bytes");
} // namespace optionspcfile

// Writes the 692 bytes; every byte without a field is 0.
void encodeOptionsPCRec(const OptionsPCRec& rec, unsigned char* out);
// Reads the 692 bytes (bytes without a field are ignored); name and fontName
// are always NUL-terminated afterwards. False, with rec cleared, when fewer
// than 692 bytes are given.
bool decodeOptionsPCRec(const unsigned char* data, size_t size, OptionsPCRec& rec);
