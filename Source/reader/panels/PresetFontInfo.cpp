/*
 * Holds a fixed table of colour schemes and copies one of them into a font record on request. The
 * schemes differ in their title and four colours; margin, style, size and font name are shared
 * constants. Both lookups go through the same index check, so a bad index gives false or nullptr
 * and touches nothing.
 */
#include "reader/panels/PresetFontInfo.h"

#include <cstring>

namespace {

constexpr ColorRec kBlack{0, 0, 0, 65535};
constexpr ColorRec kWhite{65535, 65535, 65535, 65535};
constexpr ColorRec kYellow{65535, 65535, 0, 65535};
constexpr ColorRec kOlive{32768, 32768, 0, 65535};
constexpr ColorRec kDarkGray{32768, 32768, 32768, 65535};
constexpr ColorRec kLightGray{57671, 57671, 57671, 65535};
constexpr ColorRec kRed{65535, 0, 0, 65535};
constexpr ColorRec kBlue{0, 0, 65535, 65535};

// One scheme. The colour fields follow the order in which panelrules numbers them: text 0,
// background 1, highlighted text 2, highlight background 3.
struct Preset {
    const char* name;
    ColorRec text;
    ColorRec background;
    ColorRec highlightText;
    ColorRec highlightBackground;
};

// A title is display text and is not parsed; the colours applied are the four values after it. A
// change to a scheme therefore has to be made in both places, and a change of font or size in the
// titles as well as in the constants below.
constexpr Preset kPresets[] = {
    {"01 - Arial, 20, Bold, Yellow,     BC:Black, HFC:Yellow,HBC:Olive", kYellow, kBlack, kYellow, kOlive},
    {"02 - Arial, 20, Bold, Black,      BC:White, HFC:Black, HBC:Yellow", kBlack, kWhite, kBlack, kYellow},
    {"03 - Arial, 20, Bold, Dark-Gray,  BC:Black, HFC:Yellow, HBC:Black", kDarkGray, kBlack, kYellow, kBlack},
    {"04 - Arial, 20, Bold, Dark-Gray,  BC:Black, HFC:Yellow, HBC:Olive", kDarkGray, kBlack, kYellow, kOlive},
    {"05 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Black, HBC:White", kLightGray, kWhite, kBlack, kWhite},
    {"06 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Red,  HBC:White", kLightGray, kWhite, kRed, kWhite},
    {"07 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Blue,  HBC:White", kLightGray, kWhite, kBlue, kWhite},
    {"08 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Black,  HBC:Yellow", kLightGray, kWhite, kBlack, kYellow},
    {"09 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Red,  HBC:Yellow", kLightGray, kWhite, kRed, kYellow},
    {"10 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Blue,  HBC:Yellow", kLightGray, kWhite, kBlue, kYellow},
};

constexpr int kCount = int(sizeof(kPresets) / sizeof(kPresets[0]));
static_assert(kCount == 10);

constexpr int32_t kMargin = 40;
constexpr int32_t kStyle = 1;
constexpr int32_t kSize = 20;
constexpr const char* kFontName = "Arial-BoldMT";

bool valid(int index) { return index >= 0 && index < kCount; }

} // namespace

int PresetFontInfo::count() { return kCount; }

bool PresetFontInfo::traitsAtIndex(FontAttribRec* rec, int index)
{
    // Tested before the first write, so a refused call leaves the record as it was.
    if (!rec || !valid(index))
        return false;
    const Preset& p = kPresets[index];
    rec->fontColor = p.text;
    rec->backgroundColor = p.background;
    rec->highlightFontColor = p.highlightText;
    rec->highlightBackgroundColor = p.highlightBackground;
    rec->margin = kMargin;
    rec->style = kStyle;
    rec->size = kSize;
    // The copy below takes the 12 characters of the name without a terminator. Zeroing the whole
    // array first supplies it and also removes the tail of a longer name stored before.
    std::memset(rec->fontName, 0, sizeof(rec->fontName));
    std::memcpy(rec->fontName, kFontName, std::strlen(kFontName));
    return true;
}

const char* PresetFontInfo::nameAtIndex(int index) { return valid(index) ? kPresets[index].name : nullptr; }
