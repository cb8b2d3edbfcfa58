#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/base/LeafCat.h"

// Course definitions: hand-written text files <data>/Courses/<set>/<course>.crs,
// read only. Texts are NUL-terminated Mac Roman byte arrays holding at most one
// byte less than their size.

struct READING_TIPS_Activity {
    char name[81];
    char description[401];
    char tipsFile[33];
};

struct DETERMINE_BRS_Activity {
    char name[81];
    char description[401];
    char testSet[81];
    char storyPart[81];
};

struct SELF_PACED_TEST_Activity {
    char name[81];
    char description[401];
    char testSet[81];
    char storyPart[81];
};

struct FORCE_SPEED_TEST_Activity {
    char name[81];
    char description[401];
    char text1[81];
    char text2[81];
    char text3[81];
    char text4[81];
    int32_t speedMode; // 0 "RELATIVE_SPEED", else 1
    float factor;
    uint8_t flag;      // 1 "TRUE", else 0
    int32_t number1;
    int32_t unit;      // 0 "WPM", 1 "CPS", else 2
    int32_t number2;
};

struct WARM_UP_DRILL_Activity {
    char name[81];
    char description[401];
    char drill[81];
};

struct NORMAL_DRILL_Activity {
    char name[81];
    char description[401];
    char drillSet[81];
    char drill[81];
};

struct GAME_Activity {
    char name[81];
    char description[401];
    char textFile[81];
    int32_t colour; // 1 "BLACK_ON_WHITE", else 2
    int16_t level;
};
using GAME1_Activity = GAME_Activity;
using GAME2_Activity = GAME_Activity;
using GAME3_Activity = GAME_Activity;
using GAME4_Activity = GAME_Activity;
using GAME5_Activity = GAME_Activity;

// Activity kinds (the type of an Activity).
enum ActivityType : int32_t {
    READING_TIPS = 0,
    DETERMINE_BRS = 1,
    SELF_PACED_TEST = 2,
    FORCE_SPEED_TEST = 3,
    WARM_UP_DRILL = 4,
    NORMAL_DRILL = 5,
    GAME1 = 6,
    GAME2 = 7,
    GAME3 = 8,
    GAME4 = 9,
    GAME5 = 10,
};

// One activity: its type and all eleven records; only the one the type names
// is filled.
struct Activity {
    int32_t type;
    READING_TIPS_Activity readingTips;
    DETERMINE_BRS_Activity determineBRS;
    SELF_PACED_TEST_Activity selfPacedTest;
    FORCE_SPEED_TEST_Activity forceSpeedTest;
    WARM_UP_DRILL_Activity warmUpDrill;
    NORMAL_DRILL_Activity normalDrill;
    GAME1_Activity game1;
    GAME2_Activity game2;
    GAME3_Activity game3;
    GAME4_Activity game4;
    GAME5_Activity game5;

    // The game record of the types GAME1 to GAME5, else nullptr.
    const GAME_Activity* game() const;
    GAME_Activity* game() { return const_cast<GAME_Activity*>(std::as_const(*this).game()); }
    // The title and the text of the record the type names ("" for an unknown type).
    const char* activityName() const;
    const char* activityDescription() const;
};

struct CourseDef {
    static constexpr int kMaxActivities = 100;
    Activity activities[kMaxActivities];
    int32_t count;
};

// Why a course text could not be read.
enum class CourseError {
    None,
    LineTooLong,       // a line of more than 1000 bytes
    MissingQuotes,     // a value line without its two double quotes
    ValueTooLong,      // a value longer than its field
    TooManyActivities, // more than 100 activities
    Truncated,         // the text ends before the activity's value lines
};

struct CourseReadResult {
    CourseError error = CourseError::None;
    int line = 0; // 1-based line of the fault
    bool ok() const { return error == CourseError::None; }
};

// The courses of one set and the definition of the course last asked for.
class Course {
public:
    static constexpr int kLineLimit = 1000;

    Course();
    ~Course();
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    // Lists the files of <data>/Courses/<set>/ named <course>.crs (set name Mac
    // Roman; the folder is found without regard to case). NO when the set name
    // is not a valid name or its folder cannot be listed.
    bool initFromSetName(const std::string& setName);

    const std::vector<std::string>& getCourseList() const { return m_CourseList; }
    int count() const { return static_cast<int>(m_CourseList.size()); }
    // The course with exactly that name, else the first equal without regard
    // to case, else -1.
    int indexOfEqualString(const QString& name) const;
    // nullptr / a null string for an index outside the list.
    const char* getCourseTitleCStringAtIndex(int index) const;
    QString getCourseTitleAtIndex(int index) const;

    // Hands out the object's definition, filled from <data>/Courses/<set>/<name>.crs
    // (Mac Roman names). The same set and name as the last successful read hand
    // out the definition held without reading again. A missing file shows
    // "CourseFileError", a malformed one names its fault and line; either way
    // the definition is left with no activities and NO is answered.
    bool getCourseDefFromSetNameAndName(CourseDef*& def, const std::string& setName,
                                        const std::string& name);
    int getCurrentNumActivities() const;

    // Reads a course text (what a .crs file holds). On failure def has no
    // activities.
    static CourseReadResult parseCourseDef(std::string_view text, CourseDef& def);
    // The "Error"-table key that explains a fault ("" for None).
    static const char* errorKey(CourseError error);

private:
    std::vector<std::string> m_CourseList;
    std::unique_ptr<CourseDef> m_CourseDefPtr;
    std::string m_LastGetCourseDefName;
    std::string m_LastGetCourseDefSetName;
};

// The course sets: the folders of <data>/Courses.
class CourseSet : public LeafCat {
public:
    CourseSet();
};
