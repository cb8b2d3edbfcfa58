/*
 * Reads an image drill from text into a list of pictures with their positions, times and colour,
 * then steps through that list. The text is cut into lines; the first one that is neither empty
 * nor a comment must give the colour, and each later one describes a picture. A bad colour line
 * ends the load, while a bad picture line is skipped. After loading, a current index that moves
 * forward one at a time selects the entry that the position is worked out for.
 */
#include "reader/layout/DispImg.h"

#include "platform/AtomicFile.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/base/LeafFile.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"

#include <QString>
#include <algorithm>
#include <limits>

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Leading blanks, an optional sign and digits; anything else ends the number,
// and no digits give 0. Saturates instead of overflowing.
int32_t leadingInteger(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t value = 0;
    // One more than the largest 32-bit value, so that -2147483648 can still be reached. Capping at
    // every digit also keeps the multiplication by ten far inside 64 bits.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < '0' || c > '9')
            break;
        value = std::min(kLimit, value * 10 + (c - '0'));
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// The line cut at its first `commas` commas: commas + 1 fields, the last one
// the rest of the line. Each comma must be followed by at least one character
// that does not end the line.
std::optional<std::vector<std::string_view>> splitFields(std::string_view line, int commas)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (int i = 0; i < commas; ++i) {
        // With two commas wanted, "1,2,3,4" gives "1", "2" and "3,4", and leadingInteger later
        // reads the last as 3. "1,2," is refused because nothing follows its second comma.
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos || comma + 1 >= line.size() || line[comma + 1] == '\r' ||
            line[comma + 1] == '\n')
            return std::nullopt;
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Multiplying by 257 repeats the byte in both halves of the 16 bits, so the ends of the range
// meet: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
uint16_t colour16(int32_t component)
{
    // Values outside 0-255 would wrap round in 16 bits.
    return static_cast<uint16_t>(std::clamp<int32_t>(component, 0, 255) * 257);
}

int32_t truncatedExtent(double v)
{
    // Written as a negation so that NaN gives 0 as well. The cap comes before the cast, because
    // casting a double that does not fit is undefined.
    if (!(v > 0))
        return 0;
    return static_cast<int32_t>(std::min<double>(v, std::numeric_limits<int32_t>::max()));
}

} // namespace

std::optional<DispImg::ColorLine> DispImg::parseColorLine(std::string_view line)
{
    const auto fields = splitFields(line, 2);
    if (!fields)
        return std::nullopt;
    return ColorLine{leadingInteger((*fields)[0]), leadingInteger((*fields)[1]), leadingInteger((*fields)[2])};
}

std::optional<DispImg::ImageLine> DispImg::parseImageLine(std::string_view line)
{
    size_t start = 0;
    while (start < line.size() && isBlank(static_cast<unsigned char>(line[start])))
        ++start;
    // Blanks are cut first or they would become part of the name. " pics/cat.jpg,0,5,10,3,0" gives
    // the name "pics/cat.jpg", hPos 5, vPos 10 and 3 seconds. A name cannot hold a comma.
    const auto fields = splitFields(line.substr(start), 5);
    if (!fields)
        return std::nullopt;
    ImageLine out;
    out.name = std::string((*fields)[0]);
    ObjUtils::cleanMicrosoftPath(out.name);
    out.a = leadingInteger((*fields)[1]);
    out.hPos = leadingInteger((*fields)[2]);
    out.vPos = leadingInteger((*fields)[3]);
    out.displaySeconds = leadingInteger((*fields)[4]);
    out.e = leadingInteger((*fields)[5]);
    return out;
}

// Walks the name one component at a time, because each folder must be found under its real
// spelling before the next can be looked up in it. A component with no match keeps the spelling
// given. An empty result means no picture.
std::string DispImg::picturePath(const std::string& name)
{
    const std::string root = ObjUtils::sharedSupport();
    if (root.empty() || name.empty())
        return {};
    std::string path = root;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string component = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!ObjUtils::isValidName(component, 255))
            return {};
        path += platform::MacRoman::toUtf8(ObjUtils::findEntryIgnoringCase(path, component).value_or(component));
        if (slash == std::string::npos)
            break;
        path += '/';
        start = slash + 1;
    }
    return ObjUtils::isInsideFolder(path, root) ? path : std::string();
}

bool DispImg::addLine(std::string_view line, LoadState& state)
{
    if (line.empty() || line[0] == '\r' || line[0] == '/')
        return true; // the LF was the line's first byte, or a comment
    // False from this method stops the whole load; true means go on, whether or not the line added
    // an entry.
    if (!state.haveColour) {
        const std::optional<ColorLine> colour = parseColorLine(line);
        if (!colour)
            return false; // without its colour the file is not an image drill
        state.red = colour16(colour->red);
        state.green = colour16(colour->green);
        state.blue = colour16(colour->blue);
        state.haveColour = true;
        return true;
    }
    const std::optional<ImageLine> parsed = parseImageLine(line);
    if (!parsed)
        return true; // a malformed line shows nothing; the others still run
    // The entry is added even when no picture could be loaded, so its time and place in the
    // sequence are kept.
    DispImgEntry entry;
    const std::string path = picturePath(parsed->name);
    if (!path.empty())
        entry.image = QImage(QString::fromStdString(path));
    if (entry.hasImage()) {
        entry.width = entry.image.width();
        entry.height = entry.image.height();
    }
    entry.a = parsed->a;
    entry.hPos = parsed->hPos;
    entry.vPos = parsed->vPos;
    entry.displaySeconds = parsed->displaySeconds;
    entry.e = parsed->e;
    entry.red = state.red;
    entry.green = state.green;
    entry.blue = state.blue;
    m_ImgDefList.push_back(std::move(entry));
    return true;
}

void DispImg::loadImgFromBytes(std::string_view bytes)
{
    // The colour lasts for one load, so it is copied into each entry. The list is not emptied
    // here: a second load adds to it.
    LoadState state;
    size_t at = 0;
    while (at < bytes.size()) {
        // Up to and including a LF, or kMaxLine bytes.
        size_t n = std::min<size_t>(kMaxLine, bytes.size() - at);
        // The search stays inside the window of n bytes, so the rest of an overlong line is read
        // as the next line. n is at least 1, which line.back() below needs.
        const size_t lf = bytes.substr(at, n).find('\n');
        if (lf != std::string_view::npos)
            n = lf + 1;
        std::string_view line = bytes.substr(at, n);
        at += n;
        if (line.back() == '\n')
            line.remove_suffix(1);
        if (!addLine(line, state))
            return;
    }
}

void DispImg::loadImgFromSetAndFile(const std::string& setName, const std::string& fileName)
{
    const std::string path = setfolders::filePath(DrillFiles::kFolderName, setName, fileName + DrillFiles::kSuffix);
    std::string bytes;
    // Typed in UTF-8 or not, its names are read as reading material is.
    if (!path.empty() && platform::AtomicFile::read(path, bytes))
        loadImgFromBytes(LeafFile::textAsMacRoman(bytes));
}

const DispImgEntry* DispImg::getCurrentImage() const
{
    if (m_ImgDefList.empty())
        return nullptr;
    // The index stays in range because incrementImage stops at the last entry.
    return &m_ImgDefList[static_cast<size_t>(m_currentImage)];
}

bool DispImg::incrementImage()
{
    // At the end the index stays on the last image and false reports it; an empty list gives false
    // at once.
    if (m_currentImage + 1 >= count())
        return false;
    ++m_currentImage;
    return true;
}

// Codes 1, 5 and 10 mean start, centre and end; the others count tenths of the area, from one
// lower below 5. For area 1000 and size 200, code 3 gives 200, 5 gives 400 and 7 gives 700, while
// 9 gives 900 and is pulled back to 800.
int32_t DispImg::placement(int32_t code, int32_t area, int32_t size)
{
    const int64_t w = area, h = size, tenth = w / 10;
    int64_t x;
    if (code == 1)
        x = 0;
    else if (code == 5)
        x = w / 2 - h / 2;
    else if (code == 10)
        x = w - h;
    else if (code < 5)
        x = (int64_t(code) - 1) * tenth;
    else
        x = int64_t(code) * tenth;
    if (x + h > w)
        x = w - h;
    // Has to come after the far-edge limit, which goes negative for a picture larger than the
    // area: area 100 and size 300 give -200, then 0.
    if (x < 0)
        x = 0;
    return static_cast<int32_t>(x);
}

QPoint DispImg::getPtFromSize(const QSizeF& area) const
{
    const DispImgEntry* entry = getCurrentImage();
    if (!entry)
        return {};
    // Both axes use the same rule, each with its own code and extent.
    return {placement(entry->hPos, truncatedExtent(area.width()), entry->width),
            placement(entry->vPos, truncatedExtent(area.height()), entry->height)};
}
