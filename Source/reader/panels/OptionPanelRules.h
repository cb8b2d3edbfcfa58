#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/options/OptionsRec.h"

// The rules of the reading-option panels, kept free of widgets so they can be
// tested on their own: ranges and clamping, which display mode offers which
// option, the speed checks and conversions, the burst choices a page mode
// allows, and how fonts and colours are held in a FontAttribRec.
namespace panelrules {

// v brought into lo..hi.
int32_t clampValue(int64_t v, int32_t lo, int32_t hi);

// ---------------------------------------------------------------- display mode
namespace displaymode {

constexpr int kModeCount = 5;

// Rows of the options table for a mode row: 5, 3 or 4; 0 outside 0-4.
int optionRowCount(int modeRow);
// The mode option of a (mode row, option row); 0 for a pair not listed.
int optionFromModeIndexAndOptionIndex(int modeRow, int optionRow);
// The option row of a (mode, mode option); 0 for a pair not listed.
int rowFromModeAndFromOption(int mode, int option);

// Row titles; empty outside the tables.
QString modeTitle(int modeRow);
QString optionTitle(int modeRow, int optionRow);
// The "Display" key of a mode's description; empty outside 0-4.
QString modeDescriptionKey(int mode);

// The number that goes with a mode option: its range, the word after it, and
// whether the field is shown at all (not for option 6 and unknown options).
struct NumberRange {
    int min;
    int max;
    QString word;
    bool shown;
};
NumberRange rangeForOption(int modeOpt);

// YES when the remainder check box applies: a number of at least 2 and Eye
// Trainer with words or whole lines, or a page mode highlighting words or
// whole lines. Works on rows, not codes.
bool displayResidual(int number, int modeRow, int optionRow);

} // namespace displaymode

// ---------------------------------------------------------------- speed
namespace speed {

constexpr int kUnitCount = 3;
constexpr int kDefaultLow = 100;
constexpr int kDefaultHigh = 2000;
constexpr int kDefaultTarget = 250;
// The speed bar divides the distance between the limits by 19.
constexpr int kMinimumSpan = 19;

struct Speeds {
    int64_t low = 0;
    int64_t high = 0;
    int64_t target = 0;
};

// Converts the three values from one unit to another (low, high, target).
void convert(Speeds& s, int fromUnit, int toUnit);
// Each value below 1 becomes 1, each of 1,000,000 or more 999999.
void validate(Speeds& s);
// The "Error" key of the first check that fails, in the order lower than
// higher, at least 19 apart, target between; empty when all pass.
QString checkLimits(const Speeds& s);

QString unitLabel(int unit);          // "WPM", "CPS", "CPM"
QString unitDescriptionKey(int unit); // "WPM Desc", "CPS Desc", "CPM Desc"
// "= Approx. %d WPM" for a value in the unit given.
QString approxWordsPerMinute(int64_t value, int unit);

} // namespace speed

// ---------------------------------------------------------------- burst
namespace burst {

constexpr int kRowCount = 5;
constexpr int kMinAmount = 1;
constexpr int kMaxAmount = 999;

// The word after the amount for a row; empty outside 0-4.
QString rowWord(int row);

// What the panel offers for the options it opens with.
struct Choice {
    std::array<bool, kRowCount> enabled{true, true, true, true, true};
    int row = 0;          // the row to select (burstType unless a page mode forces one)
    bool warning = false; // shown exactly when some row is disabled
};
Choice choiceFor(const OptionsRec& rec);

} // namespace burst

// ---------------------------------------------------------------- fine tune
namespace finetune {

constexpr int kMinDelay = 100;
constexpr int kMaxDelay = 32000;
constexpr int kMinWordLength = 5;
constexpr int kMaxWordLength = 80;

// YES when any of the seven switches (fixed pace included) is on.
bool anyOn(const DelayRec& d);

} // namespace finetune

// ---------------------------------------------------------------- fonts and colours
namespace fontcolors {

// The 16-bit components are taken as they are, so a colour survives any number
// of trips through the colour panel unchanged.
ColorRec colorFromQColor(const QColor& c);
QColor qcolorFromColorRec(const ColorRec& c);

// Colour n of the record: 0 text, 1 background, 2 highlighted text,
// 3 highlight background; nullptr outside 0-3.
ColorRec* colorByNumber(FontAttribRec& f, int n);
// The colour panel's title for colour n; empty outside 0-3.
QString colorPanelTitle(int n);

// The name stored for a font: a PostScript-style name ("DejaVuSans-Bold") when
// ObjUtils::fontWithNameSize finds that face again by it, else the family with
// " Bold" for a bold face, else the family. Mac Roman, at most 127 bytes;
// nullopt when the family has no Mac Roman form.
std::optional<std::string> storedFontName(const QFont& font);
// Puts a Mac Roman name (cut to 127 bytes) into the record, NUL-terminated.
void setFontName(FontAttribRec& f, const std::string& macRomanName);

} // namespace fontcolors

} // namespace panelrules
