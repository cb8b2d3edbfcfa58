/*
 * Holds the rules behind the option panels as functions without widgets: which options a display
 * mode offers, how speeds are converted and checked, which burst rows are open, whether a delay is
 * on, and how fonts and colours are turned into their stored form. The functions keep no state
 * between calls; they work on the records and numbers passed in. Title and option look-ups answer
 * a row outside their table with an empty string or 0, so callers can pass a row of -1.
 */
#include "reader/panels/OptionPanelRules.h"

#include <QFontInfo>
#include <QRawFont>
#include <algorithm>
#include <cstring>

#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

namespace panelrules {

// The comparison is done in 64 bits, so the cast cannot overflow: 3000000000 with INT32_MAX as hi
// gives 2147483647. lo must not exceed hi.
int32_t clampValue(int64_t v, int32_t lo, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi)); }

// ---------------------------------------------------------------- display mode
namespace displaymode {
namespace {

// The position in a table is the row on show, while code is the option number. They differ: row 1
// is code 2 in kLineRows but code 1 in kEyeTrainerRows.
struct OptionRow {
    const char* title;
    int code;
};

constexpr OptionRow kLineRows[] = {{"Words on Single Line", 0},
                                   {"Whole Line", 2},
                                   {"Sentence", 3},
                                   {"Phrases (defined by newlines)", 4},
                                   {"Phrases (defined by punctuation)", 5}};
constexpr OptionRow kEyeTrainerRows[] = {
    {"Words on Single Line", 0}, {"Eye Fixations on Single Line", 1}, {"Whole Line", 2}};
constexpr OptionRow kPageRows[] = {{"No Highlighting", 6},
                                   {"Highlight Words on Single Line", 7},
                                   {"Highlight Eye Fixations on Single Line", 8},
                                   {"Highlight Whole Lines", 9}};

struct Rows {
    const OptionRow* rows;
    int count;
};

// Modes 0 and 1 share one table, as do 3 and 4. An unknown mode gives a count of 0, so the loops
// and range checks below never touch the null pointer.
Rows rowsOf(int modeRow)
{
    switch (modeRow) {
    case 0:
    case 1: return {kLineRows, int(std::size(kLineRows))};
    case 2: return {kEyeTrainerRows, int(std::size(kEyeTrainerRows))};
    case 3:
    case 4: return {kPageRows, int(std::size(kPageRows))};
    default: return {nullptr, 0};
    }
}

struct Mode {
    const char* title;
    const char* descriptionKey;
};
constexpr Mode kModes[kModeCount] = {{"Center Text", "CenterText"},
                                     {"Upper Left", "UpperLeft"},
                                     {"Eye Trainer", "EyeTrainer"},
                                     {"Unformatted Page", "UnformattedPage"},
                                     {"Formatted Page", "FormattedPage"}};

bool validMode(int mode) { return mode >= 0 && mode < kModeCount; }

} // namespace

int optionRowCount(int modeRow) { return rowsOf(modeRow).count; }

int optionFromModeIndexAndOptionIndex(int modeRow, int optionRow)
{
    const Rows r = rowsOf(modeRow);
    return optionRow >= 0 && optionRow < r.count ? r.rows[optionRow].code : 0;
}

// The inverse of the function above. Option 5 is row 4 in mode 0, but mode 3 does not offer it, so
// there the result is row 0, the first one.
int rowFromModeAndFromOption(int mode, int option)
{
    const Rows r = rowsOf(mode);
    for (int i = 0; i < r.count; ++i)
        if (r.rows[i].code == option)
            return i;
    return 0;
}

QString modeTitle(int modeRow) { return validMode(modeRow) ? QString::fromLatin1(kModes[modeRow].title) : QString(); }

QString optionTitle(int modeRow, int optionRow)
{
    const Rows r = rowsOf(modeRow);
    return optionRow >= 0 && optionRow < r.count ? QString::fromLatin1(r.rows[optionRow].title) : QString();
}

QString modeDescriptionKey(int mode)
{
    return validMode(mode) ? QString::fromLatin1(kModes[mode].descriptionKey) : QString();
}

// Chosen by option code, not by row. A highlighting code shares the range of its single-line
// counterpart: 8 gives 2 to 4, just as 1 does. Code 6, without highlighting, takes the default
// with its empty label.
NumberRange rangeForOption(int modeOpt)
{
    switch (modeOpt) {
    case 0:
    case 7: return {1, 20, QStringLiteral("Words"), true};
    case 1:
    case 8: return {2, 4, QStringLiteral("Eye Fixations (per margin width)"), true};
    case 2:
    case 9: return {1, 20, QStringLiteral("Whole Lines"), true};
    case 3: return {1, 5, QStringLiteral("Sentences"), true};
    case 4:
    case 5: return {1, 5, QStringLiteral("Phrases"), true};
    default: return {0, 100, QString(), false};
    }
}

// Takes rows, not codes. In mode 2 rows 0 and 2 are words and whole lines, and in the page modes
// rows 1 and 3 are the same two, so eye fixations give false. A number below 2 gives false in
// every mode.
bool displayResidual(int number, int modeRow, int optionRow)
{
    if (number < 2)
        return false;
    if (modeRow == 2)
        return optionRow == 0 || optionRow == 2;
    if (modeRow == 3 || modeRow == 4)
        return optionRow == 1 || optionRow == 3;
    return false;
}

} // namespace displaymode

// ---------------------------------------------------------------- speed
namespace speed {

// Converts all three speeds in place, so a second call with the same units converts them again.
// Each is clamped first, so a large 64-bit number becomes the 32-bit limit instead of being cut to
// its low bits.
void convert(Speeds& s, int fromUnit, int toUnit)
{
    for (int64_t* v : {&s.low, &s.high, &s.target})
        *v = ObjUtils::speedConversionFromTo(clampValue(*v, INT32_MIN, INT32_MAX), fromUnit, toUnit);
}

// Brings each speed into 1 to 999999 on its own: 0 becomes 1 and 1000000 becomes 999999. How the
// three relate is left to checkLimits.
void validate(Speeds& s)
{
    for (int64_t* v : {&s.low, &s.high, &s.target}) {
        if (*v < 1)
            *v = 1;
        else if (*v >= 1000000)
            *v = 999999;
    }
}

// Returns the key of the first rule broken, or an empty string. The order matters: equal limits
// also break the minimum span, but are reported as LowerThanHigherErr. The target may equal either
// limit.
QString checkLimits(const Speeds& s)
{
    if (!(s.low < s.high))
        return QStringLiteral("LowerThanHigherErr");
    if (!(s.low + kMinimumSpan <= s.high))
        return QStringLiteral("LowerHigherDifferErr");
    if (!(s.low <= s.target && s.target <= s.high))
        return QStringLiteral("BetweenLowerHigherErr");
    return {};
}

QString unitLabel(int unit)
{
    switch (unit) {
    case 1: return QStringLiteral("CPS");
    case 2: return QStringLiteral("CPM");
    default: return QStringLiteral("WPM");
    }
}

QString unitDescriptionKey(int unit)
{
    switch (unit) {
    case 1: return QStringLiteral("CPS Desc");
    case 2: return QStringLiteral("CPM Desc");
    default: return QStringLiteral("WPM Desc");
    }
}

QString approxWordsPerMinute(int64_t value, int unit)
{
    // Unit 0 is words per minute, which unitLabel reaches through its default.
    const int wpm = ObjUtils::speedConversionFromTo(clampValue(value, INT32_MIN, INT32_MAX), unit, 0);
    return QString::asprintf("= Approx. %d WPM", wpm);
}

} // namespace speed

// ---------------------------------------------------------------- burst
namespace burst {

QString rowWord(int row)
{
    static const char* const kWords[kRowCount] = {"Sentences", "Words", "Phrases", "Phrases", "Flashes"};
    return row >= 0 && row < kRowCount ? QString::fromLatin1(kWords[row]) : QString();
}

// Starts from the stored burst type and overrides it only in the page modes. Mode 3 with option 6
// leaves just row 4, Flashes, and with option 8 just row 2, Phrases; option 7 keeps the stored
// row.
Choice choiceFor(const OptionsRec& rec)
{
    Choice c;
    c.row = rec.burst.burstType;
    const int mode = rec.displayMode.mode;
    const int opt = rec.displayMode.modeOpt;
    if (mode == 3 || mode == 4) {
        if (opt == 6 || opt == 9) {
            c.enabled = {false, false, false, false, true};
            c.row = 4;
        } else if (opt == 8) {
            c.enabled = {false, false, true, false, false};
            c.row = 2;
        }
    }
    // One disabled row is enough for the warning.
    c.warning = std::find(c.enabled.begin(), c.enabled.end(), false) != c.enabled.end();
    return c;
}

} // namespace burst

// ---------------------------------------------------------------- fine tune
namespace finetune {

bool anyOn(const DelayRec& d)
{
    return d.bFixed || d.bLongWordDelay || d.bSentenceDelay || d.bPuctuationDelay || d.bBeginningOfLineDelay ||
           d.bBeginningOfPageDelay || d.bMinimumDelay;
}

} // namespace finetune

// ---------------------------------------------------------------- fonts and colours
namespace fontcolors {

ColorRec colorFromQColor(const QColor& c)
{
    const QRgba64 v = c.rgba64();
    return {v.red(), v.green(), v.blue(), v.alpha()};
}

QColor qcolorFromColorRec(const ColorRec& c)
{
    // Without the clamp the cast would wrap: 65536 would become 0, not 65535.
    auto part = [](int32_t v) { return static_cast<quint16>(clampValue(v, 0, 65535)); };
    return QColor::fromRgba64(part(c.r), part(c.g), part(c.b), part(c.a));
}

// The pointer leads into f, so writing through it changes the record, and it is valid only as long
// as f. The numbers follow the order of kTitles below; another number gives null, which the caller
// must check.
ColorRec* colorByNumber(FontAttribRec& f, int n)
{
    switch (n) {
    case 0: return &f.fontColor;
    case 1: return &f.backgroundColor;
    case 2: return &f.highlightFontColor;
    case 3: return &f.highlightBackgroundColor;
    default: return nullptr;
    }
}

QString colorPanelTitle(int n)
{
    static const char* const kTitles[] = {"Font Color", "Background Color", "Highlight Font Color",
                                          "Highlight Background Color"};
    return n >= 0 && n < 4 ? QString::fromLatin1(kTitles[n]) : QString();
}

namespace {

constexpr size_t kMaxNameBytes = 127; // 128 with the NUL

struct FaceName {
    QString family;
    QString style;
};

FaceName faceOf(const QFont& font)
{
    // The raw font names the face really in use, which can differ from the one requested;
    // QFontInfo is the fallback.
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        return {raw.familyName(), raw.styleName()};
    const QFontInfo info(font);
    return {info.family(), info.styleName()};
}

QString compact(QString s)
{
    s.remove(u' ');
    return s;
}

// These styles add nothing to a font name, so storedFontName leaves them out. Case is ignored.
bool plainStyle(const QString& style)
{
    for (const char* s : {"", "Regular", "Book", "Normal", "Roman", "Plain"})
        if (style.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Tries three names in turn: the PostScript name, one built from family and style, and the bare
// family. The first two count only if looking them up leads back to the same face. Gives nullopt
// when the family is empty or the name cannot be converted to Mac Roman.
std::optional<std::string> storedFontName(const QFont& font)
{
    const FaceName face = faceOf(font);
    if (face.family.isEmpty())
        return std::nullopt;
    // The face's own PostScript name, when the reader finds the same face by
    // it (a condensed oblique face is not named after its family and style).
    QString name = ObjUtils::postScriptNameOfFont(font);
    if (name.isEmpty() || ObjUtils::postScriptNameOfFont(ObjUtils::fontWithNameSize(name, 12)) != name) {
        // Times New Roman in Bold Italic becomes TimesNewRoman-BoldItalic, and in Regular just
        // TimesNewRoman.
        name = compact(face.family);
        if (!plainStyle(face.style))
            name += u'-' + compact(face.style);
        const FaceName again = faceOf(ObjUtils::fontWithNameSize(name, 12));
        if (again.family != face.family || again.style != face.style) {
            // No face answers to that name: keep what the look-up finds by family.
            name = face.family;
            if (QFontInfo(font).bold())
                name += QStringLiteral(" Bold");
        }
    }
    std::string macRoman;
    if (!platform::MacRoman::fromQStringStrict(name, macRoman))
        return std::nullopt;
    // Mac Roman uses one byte per character, so the cut cannot split one.
    if (macRoman.size() > kMaxNameBytes)
        macRoman.resize(kMaxNameBytes);
    return macRoman;
}

void setFontName(FontAttribRec& f, const std::string& macRomanName)
{
    // The smallest of the three limits wins and leaves room for the NUL, so a name of 130 bytes is
    // cut to 127 at most.
    const size_t n = std::min({macRomanName.size(), kMaxNameBytes, FontAttribRec::kFontNameSize - 1});
    std::memcpy(f.fontName, macRomanName.data(), n);
    f.fontName[n] = '\0';
}

} // namespace fontcolors

} // namespace panelrules
