/*
 * Keeps a user's record of which course activities are done, in a file of fixed-size binary
 * records. loadLog fills m_courseLogArray; addActivityCourseAndSetNameAndSize finds or makes the
 * record of a course and copies it to m_currentCourse, on which the marking and progress methods
 * work. saveChanges carries that copy back into the array and rewrites the whole file, so marks
 * reach the disk only then. An empty m_userName means that nothing may be saved.
 */
#include "foundation/stores/CourseActivityLog.h"

#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SettingsFile.h"
#include "foundation/base/UserStorePath.h"

#include <cstring>
#include <filesystem>

namespace {

// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void putInt32(unsigned char* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

int32_t getInt32(const unsigned char* p)
{
    // Each byte is widened to uint32_t before its shift; as an int, a top byte of 128 or more
    // would run into the sign bit.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The name as Mac Roman, cut to the record's limit, NUL-filled.
void setName(char (&field)[CourseActivitiesInfo::kNameSize], const QString& name)
{
    std::string mac = platform::MacRoman::fromQString(name);
    // Names are cut alike when stored and when looked up, so two that differ only past the limit
    // share one record.
    if (mac.size() > CourseActivitiesInfo::kMaxNameText)
        mac.resize(CourseActivitiesInfo::kMaxNameText);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, mac.data(), mac.size());
}

bool sameNames(const CourseActivitiesInfo& a, const CourseActivitiesInfo& b)
{
    return std::strncmp(a.courseSet, b.courseSet, CourseActivitiesInfo::kNameSize) == 0 &&
           std::strncmp(a.course, b.course, CourseActivitiesInfo::kNameSize) == 0;
}

} // namespace

// The offsets are the file format and must match those in decode. The last number ends at byte
// 264, so out needs that much room.
void CourseActivitiesInfo::encode(unsigned char* out) const
{
    std::memcpy(out, courseSet, kNameSize);
    std::memcpy(out + 80, course, kNameSize);
    std::memcpy(out + 160, activitiesDone, kMaxActivities);
    putInt32(out + 260, numActivites);
}

CourseActivitiesInfo CourseActivitiesInfo::decode(const unsigned char* in)
{
    CourseActivitiesInfo r;
    std::memcpy(r.courseSet, in, kNameSize);
    std::memcpy(r.course, in + 80, kNameSize);
    std::memcpy(r.activitiesDone, in + 160, kMaxActivities);
    r.numActivites = getInt32(in + 260);
    // The bytes come from a file and may lack a NUL; this keeps both names usable as C strings.
    r.courseSet[kNameSize - 1] = '\0';
    r.course[kNameSize - 1] = '\0';
    return r;
}

CourseLog::CourseLog() { loadLog(); }

CourseLog::~CourseLog() { saveChanges(); }

std::string CourseLog::logPath() const { return userstore::filePath(m_userName, kFileName); }

bool CourseLog::loadLog()
{
    m_courseLogArray.clear();
    // Set before logPath(), which builds the path from it. Each failure below clears it again, and
    // that keeps saveChanges from writing over a file that was not loaded.
    m_userName = userstore::currentUserName();
    const std::string path = logPath();
    if (path.empty()) {
        m_userName.clear();
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string bytes;
        if (!platform::AtomicFile::read(path, bytes)) {
            // Saving now would drop the records we could not read.
            filenotices::unreadable(path);
            m_userName.clear();
            return false;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        // A short record at the end (a damaged file) is left out.
        for (size_t off = 0; off + CourseActivitiesInfo::kSize <= bytes.size(); off += CourseActivitiesInfo::kSize) {
            CourseActivitiesInfo r;
            swapValuesFromTo(CourseActivitiesInfo::decode(p + off), r);
            m_courseLogArray.push_back(r);
        }
        // A file that ends inside a record is damaged: kept aside, and the
        // whole records read from it written in its place.
        if (bytes.size() % CourseActivitiesInfo::kSize != 0 && settingsfile::setAside(path))
            saveChanges();
        return true;
    }
    if (!platform::AtomicFile::write(path, std::string_view())) {
        m_userName.clear();
        return false;
    }
    return true;
}

bool CourseLog::addActivityCourseAndSetNameAndSize(const QString& course, const QString& set, int32_t size)
{
    // Must come before m_currentCourse is replaced: this is what carries the marks of the course
    // left behind into the array.
    saveChanges();
    CourseActivitiesInfo wanted;
    setName(wanted.courseSet, set);
    setName(wanted.course, course);
    m_bHasCurrent = true;
    for (const CourseActivitiesInfo& r : m_courseLogArray)
        if (sameNames(r, wanted)) {
            // A known course keeps its stored count; size is used only for a new record.
            m_currentCourse = r;
            return true;
        }
    wanted.numActivites = size;
    m_courseLogArray.push_back(wanted);
    m_currentCourse = wanted;
    return true;
}

// Changes the copy in memory only; the mark is stored by the next saveChanges. An index outside
// the array is ignored.
void CourseLog::setActivityAtIndex(int index)
{
    if (index >= 0 && index < CourseActivitiesInfo::kMaxActivities)
        m_currentCourse.activitiesDone[index] = 1;
}

int CourseLog::getActivityAtIndex(int index) const
{
    return index >= 0 && index < CourseActivitiesInfo::kMaxActivities ? m_currentCourse.activitiesDone[index] : 0;
}

// The first gap, not the number done: with 0, 1 and 3 done it gives 2. numActivites is not
// consulted.
int CourseLog::currentActivity() const
{
    for (int i = 0; i < CourseActivitiesInfo::kMaxActivities; ++i)
        if (!m_currentCourse.activitiesDone[i])
            return i;
    // All done: past the last, so a course of 100 activities reads as complete.
    return CourseActivitiesInfo::kMaxActivities;
}

int CourseLog::activities() const
{
    int n = 0;
    for (const uint8_t done : m_currentCourse.activitiesDone)
        n += done ? 1 : 0;
    return n;
}

bool CourseLog::isEmpty(const CourseActivitiesInfo& record) const
{
    for (const uint8_t done : record.activitiesDone)
        if (done)
            return false;
    return true;
}

float CourseLog::percent() const
{
    if (m_currentCourse.numActivites <= 0)
        return 0.0f;
    // Whole percents, rounded down: 1 of 3 gives 33. More marks than the count, such as 6 of 5,
    // would give 120 and are held at 100.
    const int p = activities() * 100 / m_currentCourse.numActivites;
    return static_cast<float>(p > 100 ? 100 : p);
}

// saveChanges leaves out records with nothing done, so a reset course vanishes from the file but
// stays in the array and can be marked again.
void CourseLog::reset()
{
    std::memset(m_currentCourse.activitiesDone, 0, sizeof m_currentCourse.activitiesDone);
    saveChanges();
}

bool CourseLog::saveChanges()
{
    // Only into the file of the user the log was loaded for.
    if (m_userName.empty() || userstore::currentUserName() != m_userName)
        return false;
    const std::string path = logPath();
    if (path.empty())
        return false;
    // Until a course was chosen m_currentCourse stands for none and must not be matched. Only the
    // first match is updated, the same one that addActivityCourseAndSetNameAndSize finds.
    if (m_bHasCurrent)
        for (CourseActivitiesInfo& r : m_courseLogArray)
            if (sameNames(r, m_currentCourse)) {
                r = m_currentCourse;
                break;
            }
    std::string bytes;
    unsigned char buf[CourseActivitiesInfo::kSize];
    for (const CourseActivitiesInfo& r : m_courseLogArray) {
        if (isEmpty(r))
            continue;
        CourseActivitiesInfo out;
        swapValuesFromTo(r, out);
        out.encode(buf);
        bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    std::string error;
    // Also written when no record is left, which makes the file empty.
    if (!platform::AtomicFile::write(path, bytes, 0666, &error)) {
        filenotices::saveFailed(path, error);
        return false;
    }
    filenotices::saveSucceeded(path);
    return true;
}

// Applied once on loading and once on saving, so swap32bits has to undo itself for the count to
// survive. The array holds the count in the form used for reckoning, the file the swapped one.
void CourseLog::swapValuesFromTo(const CourseActivitiesInfo& from, CourseActivitiesInfo& to) const
{
    to = from;
    to.numActivites = ObjUtils::swap32bits(from.numActivites);
}
