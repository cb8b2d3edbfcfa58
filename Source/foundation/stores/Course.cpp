/*
 * Finds course files on disk and parses their line-based text into fixed-size records. A lookup by
 * set and course name resolves folder and file without regard to case, reads and decodes the bytes
 * and hands the text to parseCourseDef. There a LineReader cuts the text into lines; a line
 * holding a keyword starts an activity, and an ActivityReader takes the value lines after it from
 * that same LineReader, so the parser goes on where the activity ended. The first fault ends the
 * parse and empties the whole definition. Each Course object holds one definition and reuses it
 * while the same course is asked for.
 */
#include "foundation/stores/Course.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "foundation/base/LeafFileDecode.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kMaxNameBytes = 255;

// Zero bytes make each text an empty string and count 0. This relies on CourseDef staying a plain
// struct: memset would wreck a member such as a std::string.
void clearDef(CourseDef& def) { std::memset(&def, 0, sizeof def); }

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Decimal integer text: leading blanks, an optional sign, digits up to the
// first other character; no digits give 0. Out-of-range values are clamped.
// Skips leading blanks and a sign; YES for a minus.
bool skipBlanksAndSign(std::string_view v, size_t& i)
{
    i = 0;
    while (i < v.size() && isBlank(static_cast<unsigned char>(v[i])))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        negative = v[i++] == '-';
    return negative;
}

// The digits are gathered without their sign in 64 bits and clamped at the end. For the int16_t
// range "40000" gives 32767, "-40000" gives -32768 and "12abc" gives 12.
int64_t readInteger(std::string_view v, int64_t lo, int64_t hi)
{
    size_t i = 0;
    const bool negative = skipBlanksAndSign(v, i);
    int64_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        // For the ranges used here hi - lo exceeds the size of either bound, so stopping early
        // cannot change the clamped result: for int16_t "7000000" stops at 70000, above 65535, and
        // still becomes 32767.
        if (n > hi - lo) // far enough out of range either way; stop before overflowing
            break;
    }
    if (negative)
        n = -n;
    return n < lo ? lo : n > hi ? hi : n;
}

// A decimal number, read the same whatever the locale; no number or one out of
// range gives 0.
float readFloat(std::string_view v)
{
    size_t i = 0;
    const bool negative = skipBlanksAndSign(v, i);
    // from_chars would itself accept a minus, "inf" or "nan". Demanding a digit or a point here
    // turns "--5" and "inf" into 0.
    if (i == v.size() || !((v[i] >= '0' && v[i] <= '9') || v[i] == '.'))
        return 0.0f;
    float f = 0.0f;
    const auto r = std::from_chars(v.data() + i, v.data() + v.size(), f, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(f))
        return 0.0f;
    return negative ? -f : f;
}

// One byte is kept for the NUL: a char[81] takes 80 bytes and refuses 81. A value that does not
// fit leaves the field as it was instead of being cut.
template <size_t N>
bool copyValue(char (&field)[N], std::string_view value)
{
    if (value.size() > N - 1)
        return false;
    std::memcpy(field, value.data(), value.size());
    field[value.size()] = '\0';
    return true;
}

// The keywords in the order they are looked for, with their types.
struct Keyword {
    std::string_view word;
    int32_t type;
};
// The parser takes the first entry found anywhere in a line, so the order of this table decides,
// not the place in the line: a line with GAME1 before NORMAL_DRILL is a NORMAL_DRILL. A keyword
// that contains another has to stand before it.
constexpr Keyword kKeywords[] = {
    {"READING_TIPS", READING_TIPS},   {"DETERMINE_BRS", DETERMINE_BRS}, {"SELF_PACED_TEST", SELF_PACED_TEST},
    {"FORCE_SPEED_TEST", FORCE_SPEED_TEST}, {"WARM_UP_DRILL", WARM_UP_DRILL}, {"NORMAL_DRILL", NORMAL_DRILL},
    {"GAME1", GAME1}, {"GAME2", GAME2}, {"GAME3", GAME3}, {"GAME4", GAME4}, {"GAME5", GAME5},
};

// Lines end after a line feed or after kLineLimit bytes; as C strings, each
// ends at its first NUL.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // NO at the end of the text. tooLong: kLineLimit bytes without a line feed
    // and more text after them.
    bool next(std::string_view& line, bool& tooLong)
    {
        if (m_pos >= m_text.size())
            return false;
        ++m_line;
        const size_t left = m_text.size() - m_pos;
        const size_t limit = left < size_t(Course::kLineLimit) ? left : size_t(Course::kLineLimit);
        std::string_view chunk = m_text.substr(m_pos, limit);
        const size_t lf = chunk.find('\n');
        if (lf != std::string_view::npos)
            chunk = chunk.substr(0, lf + 1);
        m_pos += chunk.size();
        // 999 bytes and a line feed fit; 1000 bytes and a line feed do not, as the line feed is
        // byte 1001. The last 1000 bytes of the text may go without one.
        tooLong = lf == std::string_view::npos && chunk.size() == size_t(Course::kLineLimit) &&
                  m_pos < m_text.size();
        // Only the line handed out is cut at the NUL. m_pos has already passed the whole chunk, so
        // the bytes behind the NUL are skipped, not read as a new line.
        const size_t nul = chunk.find('\0');
        line = nul == std::string_view::npos ? chunk : chunk.substr(0, nul);
        return true;
    }
    int lineNumber() const { return m_line; }
    // Passes over what is left of the line just read, up to its line feed.
    void skipRestOfLine()
    {
        // m_line stays as it is: the rest belongs to a line already counted, so the line numbers
        // of later faults still match the file.
        const size_t lf = m_text.find('\n', m_pos);
        m_pos = lf == std::string_view::npos ? m_text.size() : lf + 1;
    }

private:
    // Only a view: the text must outlive the reader and the lines it hands out.
    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 0;
};

// Reads the value lines of one activity into its record. After the first
// fault nothing more is read; the caller then drops the whole definition.
class ActivityReader {
public:
    explicit ActivityReader(LineReader& lines) : m_lines(lines) {}

    // The type must be set before. Each value or text takes one line, so the order of the
    // statements in a case is the order of the lines in the file. After a fault the remaining
    // calls take no lines and leave fillers such as speedMode 1, which parseCourseDef then clears
    // away.
    CourseReadResult read(Activity& a)
    {
        switch (a.type) {
        case READING_TIPS:
            texts(a.readingTips.name, a.readingTips.description, a.readingTips.tipsFile);
            break;
        case DETERMINE_BRS:
            texts(a.determineBRS.name, a.determineBRS.description, a.determineBRS.testSet, a.determineBRS.storyPart);
            break;
        case SELF_PACED_TEST:
            texts(a.selfPacedTest.name, a.selfPacedTest.description, a.selfPacedTest.testSet,
                  a.selfPacedTest.storyPart);
            break;
        case FORCE_SPEED_TEST: {
            auto& r = a.forceSpeedTest;
            texts(r.name, r.description, r.text1, r.text2, r.text3, r.text4);
            r.speedMode = value() == "RELATIVE_SPEED" ? 0 : 1;
            r.factor = readFloat(value());
            r.flag = value() == "TRUE" ? 1 : 0;
            r.number1 = static_cast<int32_t>(readInteger(value(), INT32_MIN, INT32_MAX));
            const std::string_view unit = value();
            r.unit = unit == "WPM" ? 0 : unit == "CPS" ? 1 : 2;
            r.number2 = static_cast<int32_t>(readInteger(value(), INT32_MIN, INT32_MAX));
            break;
        }
        case WARM_UP_DRILL:
            texts(a.warmUpDrill.name, a.warmUpDrill.description, a.warmUpDrill.drill);
            break;
        case NORMAL_DRILL:
            texts(a.normalDrill.name, a.normalDrill.description, a.normalDrill.drillSet, a.normalDrill.drill);
            break;
        default: {
            // Not nullptr here: the type comes from kKeywords, and those without a case above are
            // GAME1 to GAME5. A new kind of keyword needs its own case.
            GAME_Activity* g = a.game();
            texts(g->name, g->description, g->textFile);
            g->colour = value() == "BLACK_ON_WHITE" ? 1 : 2;
            g->level = static_cast<int16_t>(readInteger(value(), INT16_MIN, INT16_MAX));
            break;
        }
        }
        return m_result;
    }

private:
    // The next value line's text between its first two double quotes; "" once
    // a fault was met.
    std::string_view value()
    {
        std::string_view line;
        bool tooLong = false;
        if (!m_result.ok())
            return {};
        // Lines are taken as they come: inside an activity neither blank lines nor lines beginning
        // with a slash are passed over, so a blank one ends in MissingQuotes.
        if (!m_lines.next(line, tooLong))
            return fail(CourseError::Truncated);
        if (tooLong)
            return fail(CourseError::LineTooLong);
        const size_t open = line.find('"');
        const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close == std::string_view::npos)
            return fail(CourseError::MissingQuotes);
        // In the line x "ab" y, open is 2 and close is 5, so substr(3, 2) gives ab. Text outside
        // the quotes is ignored, and a value cannot itself contain a double quote.
        return line.substr(open + 1, close - open - 1);
    }

    // The comma fold runs from left to right, so the fields take their lines in the order of the
    // arguments.
    template <class... Fields>
    void texts(Fields&... fields)
    {
        (text(fields), ...);
    }

    template <size_t N>
    void text(char (&field)[N])
    {
        const std::string_view v = value();
        if (m_result.ok() && !copyValue(field, v))
            fail(CourseError::ValueTooLong);
    }

    std::string_view fail(CourseError e)
    {
        m_result = {e, m_lines.lineNumber() + (e == CourseError::Truncated ? 1 : 0)};
        return {};
    }

    LineReader& m_lines;
    CourseReadResult m_result;
};

std::string coursesFolder() { return platform::AppPaths::dataDir() + "Courses/"; }

// The UTF-8 path of the set's folder (found without regard to case), or "".
std::string setFolder(const std::string& setName)
{
    // The name is checked before it becomes part of a path.
    if (!ObjUtils::isValidName(setName, kMaxNameBytes))
        return {};
    if (!ObjUtils::findEntryIgnoringCase(coursesFolder(), setName))
        return {};
    return coursesFolder() + ObjUtils::diskNameIgnoringCase(coursesFolder(), setName) + "/";
}

void showCourseFileError()
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "CourseFileError"), 0, 2);
}

} // namespace

// Gives the five game types one shared route for reading and for titles, though each has its own
// record.
const GAME_Activity* Activity::game() const
{
    switch (type) {
    case GAME1:
        return &game1;
    case GAME2:
        return &game2;
    case GAME3:
        return &game3;
    case GAME4:
        return &game4;
    case GAME5:
        return &game5;
    default:
        return nullptr;
    }
}

namespace {
// Every record begins with its title and text.
template <class Record>
std::pair<const char*, const char*> titleAndText(const Record& r)
{
    return {r.name, r.description};
}

// For an Activity this overload is preferred to the template, which serves the records. The
// pointers lead into the activity and last only as long as it does. A zeroed activity has type 0,
// READING_TIPS, and gives two empty strings.
std::pair<const char*, const char*> titleAndText(const Activity& a)
{
    switch (a.type) {
    case READING_TIPS:
        return titleAndText(a.readingTips);
    case DETERMINE_BRS:
        return titleAndText(a.determineBRS);
    case SELF_PACED_TEST:
        return titleAndText(a.selfPacedTest);
    case FORCE_SPEED_TEST:
        return titleAndText(a.forceSpeedTest);
    case WARM_UP_DRILL:
        return titleAndText(a.warmUpDrill);
    case NORMAL_DRILL:
        return titleAndText(a.normalDrill);
    default:
        return a.game() ? titleAndText(*a.game()) : std::pair<const char*, const char*>{"", ""};
    }
}
} // namespace

const char* Activity::activityName() const { return titleAndText(*this).first; }

const char* Activity::activityDescription() const { return titleAndText(*this).second; }

// Lines without a keyword are skipped between activities, so a text with no keyword at all
// succeeds with a count of 0.
CourseReadResult Course::parseCourseDef(std::string_view text, CourseDef& def)
{
    clearDef(def);
    LineReader lines(text);
    std::string_view line;
    bool tooLong = false;
    int32_t counter = 0;
    CourseReadResult result;
    while (result.ok() && lines.next(line, tooLong)) {
        // A comment may run on as long as it likes.
        if (!line.empty() && line[0] == '/') {
            // next() stopped after 1000 bytes. Without this the rest of the comment would come
            // back as a new line and could match a keyword.
            if (tooLong)
                lines.skipRestOfLine();
            continue;
        }
        if (tooLong) {
            result = {CourseError::LineTooLong, lines.lineNumber()};
            break;
        }
        if (!line.empty() && line[0] == '/')
            continue;
        const Keyword* kw = nullptr;
        for (const Keyword& k : kKeywords)
            if (line.find(k.word) != std::string_view::npos) {
                kw = &k;
                break;
            }
        if (!kw)
            continue;
        // Checked before a record is touched: the 101st keyword line fails here, as
        // activities[100] would lie past the array.
        if (counter == CourseDef::kMaxActivities) {
            result = {CourseError::TooManyActivities, lines.lineNumber()};
            break;
        }
        Activity& a = def.activities[counter];
        a.type = kw->type;
        result = ActivityReader(lines).read(a);
        ++counter;
    }
    if (!result.ok()) {
        // Activities read before the fault go too, so no half-read course is left in def.
        clearDef(def);
        return result;
    }
    def.count = counter;
    return result;
}

// getCourseDefFromSetNameAndName fills the text behind the key with the course name and the line
// number, in that order.
const char* Course::errorKey(CourseError error)
{
    switch (error) {
    case CourseError::LineTooLong:
        return "CourseLineTooLongErr";
    case CourseError::MissingQuotes:
        return "CourseMissingQuotesErr";
    case CourseError::ValueTooLong:
        return "CourseValueTooLongErr";
    case CourseError::TooManyActivities:
        return "CourseTooManyActivitiesErr";
    case CourseError::Truncated:
        return "CourseTruncatedErr";
    case CourseError::None:
        break;
    }
    return "";
}

// A CourseDef takes about 670 KB, since each of its 100 activities holds all eleven records; it is
// therefore held on the heap and not inside the Course.
Course::Course() : m_CourseDefPtr(std::make_unique<CourseDef>()) { clearDef(*m_CourseDefPtr); }

Course::~Course() = default;

bool Course::initFromSetName(const std::string& setName)
{
    // Cleared first, so a failure leaves an empty list and not the courses of the set before. The
    // definition held is not touched.
    m_CourseList.clear();
    const std::string folder = setFolder(setName);
    if (folder.empty())
        return false;
    LeafCat cat;
    if (!cat.generateFileListSuffixRemoveSuffix(FileRef(folder), "crs", true))
        return false;
    for (int i = 0; i < cat.count(); ++i) {
        const std::string name = cat.macRomanAtIndex(i);
        // A folder whose name ends in .crs is not a course.
        if (!name.empty() && !cat.getFSRefAtIndex(i).isDirectory())
            m_CourseList.push_back(name);
    }
    return true;
}

// With "intro" and "Intro" in the list, "Intro" gives 1 and "INTRO" gives 0.
int Course::indexOfEqualString(const QString& name) const
{
    int folded = -1;
    for (int i = 0; i < count(); ++i) {
        const QString title = platform::MacRoman::toQString(m_CourseList[i]);
        if (title == name)
            return i;
        if (folded < 0 && title.compare(name, Qt::CaseInsensitive) == 0)
            folded = i;
    }
    return folded;
}

// The pointer leads into the list and is good until initFromSetName runs again.
const char* Course::getCourseTitleCStringAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_CourseList[index].c_str() : nullptr;
}

QString Course::getCourseTitleAtIndex(int index) const
{
    return index >= 0 && index < count() ? platform::MacRoman::toQString(m_CourseList[index]) : QString();
}

bool Course::getCourseDefFromSetNameAndName(CourseDef*& def, const std::string& setName, const std::string& name)
{
    // Set before anything can fail, so def points to the object's one definition even when the
    // answer is false. Reading another course overwrites it in place, also for a caller who kept
    // the pointer.
    def = m_CourseDefPtr.get();
    // The names are compared exactly, so another spelling in case reads the file again. A match
    // does not look at the file, and changes a caller made through def are still there.
    if (!m_LastGetCourseDefName.empty() && setName == m_LastGetCourseDefSetName && name == m_LastGetCourseDefName)
        return true;
    // Forgotten until a read succeeds, so a failed course is tried again.
    m_LastGetCourseDefName.clear();
    m_LastGetCourseDefSetName.clear();
    clearDef(*m_CourseDefPtr);

    const std::string folder = setFolder(setName);
    std::optional<std::string> file;
    // file stays unset for a missing folder, an invalid name or a missing file, so the one test
    // below covers all three.
    if (!folder.empty() && ObjUtils::isValidName(name, kMaxNameBytes))
        file = ObjUtils::findEntryIgnoringCase(folder, name + ".crs");
    std::string bytes;
    if (!file || !platform::AtomicFile::read(folder + ObjUtils::diskNameIgnoringCase(folder, *file), bytes)) {
        showCourseFileError();
        return false;
    }
    // Typed in UTF-8 (or Windows-1252), a course reads as its names are stored.
    const CourseReadResult r = parseCourseDef(leaffile::decodeText(bytes), *m_CourseDefPtr);
    if (!r.ok()) {
        // One arg call: a course named "Fifty%2" stays as it is named.
        const QString text = platform::StringTables::text("Error", errorKey(r.error))
                                 .arg(platform::MacRoman::toQString(name), QString::number(r.line));
        LeafAlert::messageWithTypeAndSeverity(text, 0, 2);
        return false;
    }
    m_LastGetCourseDefSetName = setName;
    m_LastGetCourseDefName = name;
    return true;
}

// 0 before the first read and after a failed one.
int Course::getCurrentNumActivities() const { return m_CourseDefPtr->count; }

CourseSet::CourseSet() { generateDirectoryList(FileRef(coursesFolder())); }
