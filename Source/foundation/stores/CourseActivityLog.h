#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One course a user has started and which of its activities are done. On disk
// 264 bytes, little-endian, written field by field:
//   0 courseSet[80]  80 course[80]  160 activitiesDone[100]  260 numActivites (i32)
struct CourseActivitiesInfo {
    static constexpr size_t kSize = 264;
    static constexpr size_t kNameSize = 80;
    static constexpr size_t kMaxNameText = 78;
    static constexpr int kMaxActivities = 100;

    char courseSet[kNameSize] = {};
    char course[kNameSize] = {};
    uint8_t activitiesDone[kMaxActivities] = {};
    int32_t numActivites = 0;

    void encode(unsigned char* out) const;
    // The names always end in a NUL within their fields.
    static CourseActivitiesInfo decode(const unsigned char* in);
};

// The current user's progress through courses: the file "CourseActivityLog"
// of the user's folder, a series of records with nothing between them. The log
// belongs to the user it was loaded for; it never writes another user's file.
class CourseLog {
public:
    static constexpr const char* kFileName = "CourseActivityLog";

    CourseLog();
    ~CourseLog(); // saves
    CourseLog(const CourseLog&) = delete;
    CourseLog& operator=(const CourseLog&) = delete;

    // Reads the current user's file; a missing file is created empty. NO
    // without a valid current user or when the file can neither be read nor
    // created; the log then saves nothing.
    bool loadLog();
    // Saves, then makes that course current: its record when there is one
    // (with the count it was made with), else a new record with this count.
    bool addActivityCourseAndSetNameAndSize(const QString& course, const QString& set, int32_t size);
    // Indexes 0 to 99; others are ignored (set) or read as not done (get).
    void setActivityAtIndex(int index);
    int getActivityAtIndex(int index) const;
    // The first activity not done; 100 when all 100 are.
    int currentActivity() const;
    // Activities done, among the 100.
    int activities() const;
    bool isEmpty(const CourseActivitiesInfo& record) const;
    // Done activities x 100 / the course's activity count (integer division),
    // at most 100; 0 for a course without activities.
    float percent() const;
    // Clears the current course's progress and saves.
    void reset();
    // Writes every record with progress; NO when nothing could be written.
    bool saveChanges();
    void swapValuesFromTo(const CourseActivitiesInfo& from, CourseActivitiesInfo& to) const;

private:
    std::string logPath() const;

    std::vector<CourseActivitiesInfo> m_courseLogArray;
    CourseActivitiesInfo m_currentCourse;
    bool m_bHasCurrent = false;
    std::string m_userName; // the user loaded for; empty when nothing was loaded
};
