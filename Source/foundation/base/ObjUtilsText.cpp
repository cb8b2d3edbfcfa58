// Characters, trims, speeds, numbers, colours, fonts, dates, screen, clipboard.
#include "foundation/base/ObjUtils.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QRawFont>
#include <QScreen>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>

// ---------------------------------------------------------------- character classes

bool ObjUtils::validAlphaChar(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Covers ASCII only; accented Mac Roman letters lie above 127 and are not counted.
bool ObjUtils::validAlphaNumericChar(unsigned char c) { return validAlphaChar(c) || (c >= '0' && c <= '9'); }
bool ObjUtils::punctuation(unsigned char c) { return c == ',' || c == ':' || c == ';'; }
bool ObjUtils::sentence(unsigned char c) { return c == '.' || c == '!' || c == '?'; }

bool ObjUtils::hasSentence(const char* s)
{
    // Just the last character decides: "Stop." is true, "Stop. " with a trailing blank is false.
    // Null and "" are false too.
    const size_t n = s ? std::strlen(s) : 0;
    return n > 0 && sentence(static_cast<unsigned char>(s[n - 1]));
}

bool ObjUtils::hasPunctuation(const char* s)
{
    // Same rule as hasSentence, for a comma, colon or semicolon at the very end.
    const size_t n = s ? std::strlen(s) : 0;
    return n > 0 && punctuation(static_cast<unsigned char>(s[n - 1]));
}

// ---------------------------------------------------------------- trims

int16_t ObjUtils::removeCharFromBeginningOfString(char c, char* s)
{
    // NUL is refused because it would match the terminator, and the loop below would run on past
    // the end of the string.
    if (!s || c == '\0')
        return 0;
    size_t run = 0;
    while (s[run] == c)
        ++run;
    // memmove, because source and target overlap; the extra byte moves the terminator along. For "
    // ab" and a blank, run is 2, three bytes move, and "ab" remains.
    if (run > 0)
        std::memmove(s, s + run, std::strlen(s + run) + 1);
    // Counted in size_t so long strings cannot overflow; the count is capped.
    return static_cast<int16_t>(run > INT16_MAX ? INT16_MAX : run);
}

void ObjUtils::removeCharFromEndOfString(char c, char* s)
{
    if (!s || c == '\0')
        return;
    size_t n = std::strlen(s);
    // The test of n comes first, so a string made up wholly of c ends as "" without a read before
    // its start.
    while (n > 0 && s[n - 1] == c)
        --n;
    s[n] = '\0';
}

// Works on a counted buffer, not a C string: no terminator is added, and the caller must use the
// returned length. "a-b-c" with size 5 and '-' gives "abc" and 3.
int ObjUtils::removeCharFromBufferWithSize(char c, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int out = 0;
    // The write position never overtakes the read position, so one buffer is enough.
    for (int i = 0; i < size; ++i)
        if (buffer[i] != c)
            buffer[out++] = buffer[i];
    return out;
}

// ---------------------------------------------------------------- speeds and numbers

namespace {
int clampToInt(int64_t v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
} // namespace

// One unit of kind 1 equals 12 of kind 0 and 60 of kind 2. So 60 of kind 0 becomes 5 of kind 1 or
// 300 of kind 2.
int ObjUtils::speedConversionFromTo(int value, int from, int to)
{
    if (from != 1 && from != 2)
        from = 0; // the speech pace counts as words per minute
    // An unknown target, or the same unit on both sides, returns the value unchanged.
    if (to < 0 || to > 2 || from == to)
        return value;
    // 64 bits hold the product even for the largest int times 60, so clampToInt sees the true
    // value.
    const int64_t v = value;
    switch (from) {
    // Division drops the fraction, so a round trip may lose a little: 65 becomes 5 in kind 1, and
    // that turns back into 60.
    case 0: return to == 1 ? clampToInt(v / 12) : clampToInt(v * 5);
    case 1: return to == 0 ? clampToInt(v * 12) : clampToInt(v * 60);
    default: return to == 0 ? clampToInt(v / 5) : clampToInt(v / 60);
    }
}

int32_t ObjUtils::minValue(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t ObjUtils::maxValue(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t ObjUtils::roundDivNomDenom(int32_t nom, int32_t denom)
{
    if (denom == 0)
        return 0; // guarded rather than trapping
    const int64_t q = int64_t(nom) / denom;
    // t is the quotient in tenths, so t - 10 * q is its first decimal digit. For 7 / 4, q is 1 and
    // t is 17; the digit 7 rounds up to 2. For 5 / 4, t is 12 and the result stays 1.
    const int64_t t = int64_t(nom) * 10 / denom;
    // The clamp matters for INT32_MIN / -1, whose quotient is one more than an int can hold.
    return clampToInt(t - 10 * q >= 5 ? q + 1 : q);
}

// ---------------------------------------------------------------- colours

int32_t ObjUtils::colorFloatToInt(float component)
{
    if (!(component > 0.0f))
        return 0; // NaN included
    // Caps the result, so larger components cannot exceed 65535. Below that the fraction is
    // dropped: 0.5 gives 32767.
    if (component >= 1.0f)
        return 65535;
    // In single precision, as the component is: a component made by
    // colorIntToFloat then comes back as the same integer.
    return static_cast<int32_t>(component * 65535.0f);
}

// Divides in double and rounds to float once. There is no clamp: input outside 0 to 65535 gives a
// component outside 0 to 1.
float ObjUtils::colorIntToFloat(int32_t component) { return static_cast<float>(component / 65535.0); }

// ---------------------------------------------------------------- fonts

namespace {

// A family and style pair, spelled as QFontDatabase lists them, so it can be handed straight back
// to it.
struct Face {
    QString family;
    QString style;
};

// The PostScript name (name ID 6) of an sfnt 'name' table.
QString postScriptName(const QByteArray& table)
{
    const auto* d = reinterpret_cast<const uchar*>(table.constData());
    const qsizetype size = table.size();
    // The header takes 6 bytes: version, record count and the start of the string storage. Numbers
    // in the table are big-endian.
    if (size < 6)
        return {};
    const int count = qFromBigEndian<quint16>(d + 2);
    const int strings = qFromBigEndian<quint16>(d + 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        // Each record is 12 bytes long, holding platform, encoding, language, name ID, length and
        // offset as 16-bit values; hence the steps of 6, 8 and 10 below.
        const qsizetype rec = 6 + qsizetype(i) * 12;
        // A damaged table may claim more records than it has room for.
        if (rec + 12 > size)
            break;
        const int platformId = qFromBigEndian<quint16>(d + rec);
        const int nameId = qFromBigEndian<quint16>(d + rec + 6);
        const int len = qFromBigEndian<quint16>(d + rec + 8);
        // The offset in a record counts from the string storage, not from the start of the table.
        const qsizetype off = strings + qFromBigEndian<quint16>(d + rec + 10);
        // Besides skipping other names, this keeps a wrong length or offset from reading beyond
        // the table.
        if (nameId != 6 || off + len > size)
            continue;
        // Windows (3) and Unicode (0) entries hold UTF-16, two bytes per character; an odd last
        // byte is ignored. They win at once over a Macintosh entry seen earlier.
        if (platformId == 3 || platformId == 0) {
            QString s;
            for (int k = 0; k + 1 < len; k += 2)
                s += QChar(qFromBigEndian<quint16>(d + off + k));
            return s;
        }
        // Macintosh entries hold one byte per character. The first is kept back for the case that
        // no Unicode entry follows.
        if (platformId == 1 && mac.isEmpty())
            mac = QString::fromLatin1(table.constData() + off, len);
    }
    return mac;
}

// The face whose PostScript name this is. Only families whose name without
// blanks begins the PostScript name are opened ("DejaVuSans-Bold" -> "DejaVu
// Sans"), so a lookup stays cheap on machines with many fonts. Answers are kept.
std::optional<Face> postScriptFace(const QString& name)
{
    // Misses are stored as well, so a font installed after a failed lookup is not noticed until
    // the program restarts. The hash has no lock: keep calls on one thread.
    static QHash<QString, std::optional<Face>> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    std::optional<Face> found;
    for (const QString& family : QFontDatabase::families()) {
        QString compact = family;
        compact.remove(u' ');
        // An empty family name would be a prefix of whatever name is asked for, so it is skipped.
        // The prefix test ignores case, the final comparison with the PostScript name does not.
        if (compact.isEmpty() || !name.startsWith(compact, Qt::CaseInsensitive))
            continue;
        for (const QString& style : QFontDatabase::styles(family)) {
            // The size of 12 has no influence; the raw font is needed just to reach the name
            // table.
            const QRawFont raw = QRawFont::fromFont(QFontDatabase::font(family, style, 12));
            if (raw.isValid() && postScriptName(raw.fontTable("name")) == name) {
                found = Face{family, style};
                break;
            }
        }
        if (found)
            break;
    }
    cache.insert(name, found);
    return found;
}

// Writes the database's own spelling to spelled on a match and leaves it alone otherwise.
bool hasFamily(const QString& name, QString* spelled = nullptr)
{
    for (const QString& f : QFontDatabase::families()) {
        if (f.compare(name, Qt::CaseInsensitive) == 0) {
            if (spelled)
                *spelled = f;
            return true;
        }
    }
    return false;
}

// Sizes are pixels: the layout counts one point as one pixel.
void setSize(QFont& f, double size) { f.setPixelSize(std::max(1, static_cast<int>(std::lround(size)))); }

// A font by PostScript name, family name or "Family Bold"; nullopt when missing.
std::optional<QFont> lookUp(const QString& name, double size)
{
    if (name.isEmpty())
        return std::nullopt;
    // The font database needs a GUI application, so without one each font is reported as missing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QString family;
    // The order matters: a family name is matched first, then "Family Bold", and the search that
    // opens font files comes last, as it costs the most.
    if (hasFamily(name, &family)) {
        QFont f(family);
        setSize(f, size);
        return f;
    }
    static const QString kBold = QStringLiteral(" Bold");
    // "Arial Bold" is chopped to "Arial", and the weight is then set on that family.
    if (name.endsWith(kBold) && hasFamily(name.chopped(kBold.size()), &family)) {
        QFont f(family);
        f.setBold(true);
        setSize(f, size);
        return f;
    }
    if (const auto face = postScriptFace(name)) {
        QFont f = QFontDatabase::font(face->family, face->style, 12);
        setSize(f, size);
        return f;
    }
    return std::nullopt;
}

// The faces that stand in for the names the options use when the fonts of
// those names are not installed: Liberation's are metric-compatible with
// Arial (and so Helvetica), Times New Roman and Courier New, so lines keep
// their widths; DejaVu's are the fall-back of each kind.
enum class Kind { Sans, Serif, Mono };

struct StandIn {
    Kind kind;
    bool bold;
    bool italic;
};

std::optional<StandIn> standInFor(const QString& name)
{
    const QString n = name.toLower();
    // Weight and slant are read from the name itself: "Arial-BoldMT" gives Sans, bold and not
    // italic. For an unknown beginning they are dropped along with the nullopt.
    StandIn s{Kind::Sans, n.contains(u"bold"), n.contains(u"italic") || n.contains(u"oblique")};
    if (n.startsWith(u"arial") || n.startsWith(u"helvetica"))
        s.kind = Kind::Sans;
    else if (n.startsWith(u"times"))
        s.kind = Kind::Serif;
    else if (n.startsWith(u"courier"))
        s.kind = Kind::Mono;
    else
        return std::nullopt;
    return s;
}

QFont standInFont(const StandIn& s, double size)
{
    static const char* const kFamilies[][2] = {
        {"Liberation Sans", "DejaVu Sans"},
        {"Liberation Serif", "DejaVu Serif"},
        {"Liberation Mono", "DejaVu Sans Mono"},
    };
    static const QFont::StyleHint kHints[] = {QFont::SansSerif, QFont::Serif, QFont::Monospace};
    // Kind serves as the index, so its order must match the rows of kFamilies and the entries of
    // kHints.
    const int k = static_cast<int>(s.kind);
    QString family = QString::fromLatin1(kFamilies[k][0]);
    // family is both input and output here. hasFamily writes it after its last comparison, and the
    // second choice is looked up only when the first is missing.
    if (!hasFamily(family, &family) && !hasFamily(QString::fromLatin1(kFamilies[k][1]), &family))
        family = QString::fromLatin1(kFamilies[k][0]); // neither: fontconfig picks one of the kind
    QFont f(family);
    f.setStyleHint(kHints[k]);
    f.setWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setItalic(s.italic);
    setSize(f, size);
    return f;
}

} // namespace

bool ObjUtils::fontExists(const QString& name) { return lookUp(name, 12).has_value(); }

QString ObjUtils::postScriptNameOfFont(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() ? postScriptName(raw.fontTable("name")) : QString();
}

QFont ObjUtils::fontWithNameSize(const QString& postScriptName, double size)
{
    // The negated form also catches NaN and negative sizes.
    if (!(size > 0))
        size = 12; // as the platform does for a size of 0
    if (auto f = lookUp(postScriptName, size))
        return *f;
    // Maps PostScript names to forms that lookUp resolves by family. "Arial-BoldMT" becomes "Arial
    // Bold", which is Arial set to bold.
    static const QHash<QString, QString> kFallBacks = {
        {QStringLiteral("ArialMT"), QStringLiteral("Arial")},
        {QStringLiteral("Arial-BoldMT"), QStringLiteral("Arial Bold")},
        {QStringLiteral("CourierNewPSMT"), QStringLiteral("Courier")},
        {QStringLiteral("CourierNewPS-BoldMT"), QStringLiteral("Courier Bold")},
        {QStringLiteral("TimesNewRomanPSMT"), QStringLiteral("Times")},
        {QStringLiteral("TimesNewRomanPS-BoldMT"), QStringLiteral("Times Bold")},
    };
    if (auto it = kFallBacks.find(postScriptName); it != kFallBacks.end())
        if (auto f = lookUp(*it, size))
            return *f;
    // Not installed under that name: the face of its kind, with the weight
    // and slant the name carries; any other name gets Helvetica's.
    return standInFont(standInFor(postScriptName).value_or(StandIn{Kind::Sans, false, false}), size);
}

QFont ObjUtils::fontWithNameSize(const char* macRomanName, double size)
{
    return fontWithNameSize(platform::MacRoman::toQString(macRomanName ? macRomanName : ""), size);
}

// ---------------------------------------------------------------- dates and times

namespace {
bool localTime(double seconds, std::tm& out)
{
    std::memset(&out, 0, sizeof out);
    // The limit keeps the conversion to time_t within range; a double that does not fit has no
    // defined result.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return false;
    // floor sends -0.5 to the second before the epoch, where a plain cast would give 0. The offset
    // moves the count from the platform's epoch to the one time_t uses.
    const time_t t = static_cast<time_t>(std::floor(seconds)) + platform::kAbsoluteTimeEpochOffset;
    return ::localtime_r(&t, &out) != nullptr;
}
} // namespace

const char* ObjUtils::formatDateDT(double seconds)
{
    // The result points to this one buffer and is overwritten by the next call, so copy it before
    // calling again.
    static char buffer[32];
    std::tm tm;
    if (!localTime(seconds, tm))
        std::snprintf(buffer, sizeof buffer, "00/00/0000");
    else
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buffer;
}

const char* ObjUtils::formatTimeDT(double seconds)
{
    // Separate from the buffer of formatDateDT, so a date and a time can be used together in one
    // expression.
    static char buffer[16];
    std::tm tm;
    if (!localTime(seconds, tm))
        std::snprintf(buffer, sizeof buffer, "00:00");
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buffer;
}

// ---------------------------------------------------------------- screen and clipboard

namespace {
QClipboard* clipboard()
{
    // Null without a GUI application; both callers below test for it.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

QRect ObjUtils::visibleRect()
{
    // Without a GUI application or a screen the rectangle is empty, so callers must expect a width
    // and height of 0.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QRect(0, 0, 0, 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
}

bool ObjUtils::validPasteBoardData()
{
    const QClipboard* cb = clipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    // Asks for the format only. Text that is not valid UTF-8 still counts here, though
    // clipboardString then returns nothing.
    return md && md->hasText();
}

QString ObjUtils::clipboardString()
{
    const QClipboard* cb = clipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    if (!md || !md->hasText())
        return {};
    // The raw bytes are checked because decoding would hide broken UTF-8 behind replacement
    // characters. If there are no raw bytes, text() decides.
    const QByteArray raw = md->data(QStringLiteral("text/plain"));
    if (!raw.isEmpty() && !platform::MacRoman::isValidUtf8(std::string_view(raw.constData(), raw.size())))
        return {};
    const QString text = md->text();
    // A null string means no usable text, an empty one means that the text is empty; this keeps
    // the two apart.
    return text.isNull() ? QStringLiteral("") : text;
}

// ---------------------------------------------------------------- image drill texts

bool ObjUtils::isGraphicsFileFromSetAndFile(const char* set, const char* name)
{
    if (!set || !name)
        return false;
    const std::string setName(set), textName = std::string(name) + ".txt";
    // 251 leaves room for the four characters of ".txt" within 255. As isValidName refuses
    // separators and a leading dot, the lookup stays below DrillText.
    if (!isValidName(setName, 255) || !isValidName(name, 251))
        return false;
    const std::string drillText = externalPath() + "DrillText/";
    const auto folder = findEntryIgnoringCase(drillText, setName);
    if (!folder)
        return false;
    // The spelling found on disk is used, not the one passed in, as the file system may tell upper
    // from lower case.
    const std::string folderPath = drillText + platform::MacRoman::toUtf8(*folder) + "/";
    const auto file = findEntryIgnoringCase(folderPath, textName);
    if (!file)
        return false;
    std::FILE* f = std::fopen((folderPath + platform::MacRoman::toUtf8(*file)).c_str(), "rb");
    if (!f)
        return false;
    // 300 characters plus the terminator that forkGetSLengthRefNum adds.
    char line[301];
    bool image = false;
    // The second read overwrites the first, so the marker is looked for in the second line. A file
    // with a single short line fails the second read and is no image. A first line of more than
    // 300 characters would use up both reads.
    if (forkGetSLengthRefNum(line, 300, f) && forkGetSLengthRefNum(line, 300, f))
        image = std::strstr(line, "QUICKLEAF IMAGE FILE") != nullptr;
    std::fclose(f);
    return image;
}
