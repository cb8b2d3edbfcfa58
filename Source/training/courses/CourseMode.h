#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/stores/Course.h"

class CourseLog;
struct DrillRec;

// What an activity came to, as Begin Activity reads it.
enum class ActivityOutcome : int {
    Done = 0,           // marked done, and the course moves on
    NotCompleted = 1,   // cancelled or not finished
    NothingToCount = 2, // nothing happened that counts
    NoTestLeft = 3,     // no untaken story for the level
};

// The story a test activity takes: the first of its set, in the set's order,
// whose name holds the activity's piece of text and that the user has not
// taken. Names Mac Roman; path the story file.
struct CourseStory {
    std::string setName;
    std::string storyName;
    std::string path;
    bool valid() const { return !path.empty(); }
};

// The panels and the wizard's own read-outs, which the course rules drive.
class CourseModeHost {
public:
    enum class TestEnd { NoText, Canceled, Taken };
    enum class SessionEnd {
        Aborted,  // left the drill at the session panel
        NoText,   // the session's text could not be read (said why)
        Canceled, // the reading was cancelled
        Read,     // read to its end
    };

    virtual ~CourseModeHost() = default;
    // The wizard leaves the screen while an activity runs and comes back,
    // as the key window, after it.
    virtual void orderOut() = 0;
    virtual void orderIn() = 0;
    // Shows activity index as the current one: the table reloaded, that row
    // selected, the percent and the teacher text.
    virtual void activityChanged(int index) = 0;
    // Selects the row again and scrolls it into view.
    virtual void selectRow(int index) = 0;
    virtual void updatedPersonalBRS() = 0;

    // The reading tips panel with the text (Mac Roman, NUL-terminated), until Done.
    virtual void showReadingTips(const char* text) = 0;
    // A self-paced test on the story; the reading panel logs its result.
    virtual TestEnd takeSelfPacedTest(const CourseStory& story) = 0;
    // Session (0-based) of the drill, of the set setName, as a session of the
    // drill commands; images: it shows an image drill's pictures.
    virtual SessionEnd runDrillSession(const DrillRec& drill, int session, const std::string& setName,
                                       bool images) = 0;
    // Game 1 to 5 with the activity's text, level and colours; YES when the
    // game was completed (won), NO when it was not or could not start.
    virtual bool playGame(int game, const GAME_Activity& activity) = 0;
    // The course choice panel; YES with a set and a course chosen (Mac Roman).
    virtual bool chooseCourse(std::string& setName, std::string& courseName) = 0;
};

// The rules of the wizard's Course Mode: the course and the user's progress
// through it, Begin Activity with the administrator's order and completion
// rules, each kind of activity and what it counts for, and Change Course.
// Progress is saved whenever an activity is marked done, and the current
// activity whenever it moves, so nothing is lost when the wizard does not
// close normally. Messages and questions go through LeafAlert.
class CourseMode {
public:
    static constexpr const char* kDefaultCourseSet = "# Double Reading Speed";
    static constexpr const char* kDefaultCourse = "Text Level 03";
    static constexpr const char* kWarmupSet = "# Warm-up";

    explicit CourseMode(CourseModeHost& host);
    ~CourseMode();

    // The wizard opens: the current activity from "CurActivity", the course
    // of "LastCourseSet" / "LastCourse" (the default course when they are
    // empty, stored), the user's log made current for it.
    void start();
    // The wizard closes: the current activity becomes the log's first not
    // done, stored as "CurActivity"; the log and the course are released.
    void cleanup();
    bool started() const { return m_pCourseLog != nullptr; }

    // Begin the selected row (-1 for none).
    void beginActivityButton(int selectedRow);
    // Runs activity index by its kind, with the wizard out of the way.
    ActivityOutcome beginActivity(int index);
    void changeCourseButton();

    bool doReadingTips(int index);
    ActivityOutcome doDetermineBRS(int index);
    ActivityOutcome doSelfPaced(int index);
    bool doForceSpeed(int index);
    ActivityOutcome doWarmupDrill(int index);
    ActivityOutcome doNormalDrill(int index);
    bool doGame(int index);

    // The test a test activity takes (none: setName empty when the set is missing).
    static CourseStory chooseStory(const std::string& testSet, const std::string& storyPart);

    // The course shown (count 0 while none could be read).
    const CourseDef* courseDef() const { return m_pCourseDef; }
    int activityCount() const { return m_pCourseDef ? m_pCourseDef->count : 0; }
    const std::string& courseSetName() const { return m_setName; }
    const std::string& courseName() const { return m_courseName; }
    // 0 to the activity count (one past the last: the course is complete).
    int currentActivity() const { return m_nCurActivity; }
    bool isDone(int index) const;
    float percent() const;
    const CourseLog* courseLog() const { return m_pCourseLog.get(); }

private:
    // Reads the course and makes it the log's current one.
    void openCourse(const std::string& setName, const std::string& courseName);
    const Activity* activityAt(int index) const;
    void setCurrentActivity(int index);
    // Marked done and saved at once.
    void markDone(int index);
    // A drill activity met a user without a base reading speed.
    ActivityOutcome baseReadingSpeedFirst();
    CourseModeHost::TestEnd takeTest(const CourseStory& story);

    CourseModeHost& m_host;
    std::unique_ptr<Course> m_CurCourse;
    CourseDef* m_pCourseDef = nullptr;
    std::unique_ptr<CourseLog> m_pCourseLog;
    int m_nCurActivity = 0;
    std::string m_setName;    // Mac Roman
    std::string m_courseName; // Mac Roman
};
