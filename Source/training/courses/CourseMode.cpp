/*
 * Takes the user through a course: it opens the course and its log, runs the chosen activity and
 * records the result. beginActivityButton applies the order and completion rules, and
 * beginActivity picks a method by activity type and returns an ActivityOutcome that decides
 * whether the log is marked and the current activity moves on. Windows, tests, drill sessions and
 * games are reached through the host. The position is held in m_nCurActivity and the "CurActivity"
 * preference, the done marks in the log. start() has to run first, since the log does not exist
 * before it; cleanup() stores the position and closes the log.
 */
#include "training/courses/CourseMode.h"

#include <cstring>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionRec.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestFilesList.h"
#include "foundation/stores/TestSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/courses/WizardRules.h"

namespace {

constexpr const char* kCoursesFolder = "Courses";
constexpr size_t kTipsFileLimit = 32;   // what the activity's field holds
constexpr size_t kStoryNameLimit = 254; // a story name is compared on this much

QString text(const char* table, const char* key)
{
    return platform::StringTables::text(QString::fromLatin1(table), QString::fromLatin1(key));
}

void message(const char* key) { LeafAlert::messageWithTypeAndSeverity(text("Error", key), 0, 1); }

// Yes / No; YES for the first button.
bool ask(const QString& question) { return LeafAlert::questionAndType(question, 1) == 1; }

// The names into the "%@" of a text, in order.
QString withNames(QString format, std::initializer_list<QString> names)
{
    // The search goes on behind the name just inserted, so a "%@" inside a name is not taken for
    // the next placeholder. With "%@ in %@" and the names A and B, the first pass gives "A in %@"
    // and from = 1, the second finds 5 and gives "A in B".
    qsizetype from = 0;
    for (const QString& name : names) {
        const qsizetype at = format.indexOf(QStringLiteral("%@"), from);
        // Surplus names are dropped; surplus placeholders stay in the text.
        if (at < 0)
            break;
        format.replace(at, 2, name);
        from = at + name.size();
    }
    return format;
}

// Names in the course records are Mac Roman, while preferences, messages and the log's course
// names take QString.
QString fromMac(const std::string& s) { return platform::MacRoman::toQString(s); }

// A fixed text field of a record, up to its NUL or its end.
template <size_t N>
std::string field(const char (&f)[N])
{
    // A field filled to its last byte has no NUL, so the length is bounded by N: four bytes "abcd"
    // give all four characters.
    return std::string(f, strnlen(f, N));
}

MiscRec misc()
{
    MiscRec rec;
    GlobalOptions::instance().getMiscValues(&rec);
    return rec;
}

} // namespace

CourseMode::CourseMode(CourseModeHost& host) : m_host(host) {}

CourseMode::~CourseMode() = default;

// ---------------------------------------------------------------- the course and its log

void CourseMode::start()
{
    CurrentPrefs& prefs = CurrentPrefs::instance();
    // Read as it stands and checked further down, once the course is open and its size is known.
    const int64_t stored = prefs.intValue("CurActivity");
    QString set = prefs.stringValue("LastCourseSet");
    // The default is written back, so the preferences name the course that is really opened.
    if (set.isEmpty()) {
        set = QString::fromLatin1(kDefaultCourseSet);
        prefs.setStringValueForKey(set, "LastCourseSet");
    }
    QString course = prefs.stringValue("LastCourse");
    if (course.isEmpty()) {
        course = QString::fromLatin1(kDefaultCourse);
        prefs.setStringValueForKey(course, "LastCourse");
    }
    // Must exist before openCourse, which registers the course in it.
    m_pCourseLog = std::make_unique<CourseLog>();
    openCourse(platform::MacRoman::fromQString(set), platform::MacRoman::fromQString(course));
    // A stored index the course does not have is never used: the log says
    // where the user is.
    if (m_pCourseLog->activities() == 0)
        m_nCurActivity = 0;
    else if (stored < 0 || stored > activityCount())
        m_nCurActivity = wizard::clampIndex(m_pCourseLog->currentActivity(), activityCount());
    else
        m_nCurActivity = static_cast<int>(stored);
}

// A second call finds no log and does nothing.
void CourseMode::cleanup()
{
    if (!m_pCourseLog)
        return;
    // Has to come before the resets: the position is read from the log and clamped to the size of
    // the course, and both are about to go.
    setCurrentActivity(m_pCourseLog->currentActivity());
    m_pCourseLog.reset(); // saves
    m_CurCourse.reset();
    // The definition was looked up in the course just released, so the pointer is cleared with it.
    m_pCourseDef = nullptr;
}

// Replaces the open course but keeps the log object, which must already exist.
void CourseMode::openCourse(const std::string& setName, const std::string& courseName)
{
    m_setName = setName;
    m_courseName = courseName;
    m_CurCourse = std::make_unique<Course>();
    m_CurCourse->initFromSetName(setName);
    // Starts as null, so a lookup that sets nothing leaves no pointer to the previous course's
    // definition.
    CourseDef* def = nullptr;
    m_CurCourse->getCourseDefFromSetNameAndName(def, setName, courseName);
    m_pCourseDef = def;
    // activityCount() must describe the new course here, so m_pCourseDef is assigned first.
    m_pCourseLog->addActivityCourseAndSetNameAndSize(fromMac(courseName), fromMac(setName), activityCount());
}

const Activity* CourseMode::activityAt(int index) const
{
    // The bounds are tested before the definition is touched; callers get nullptr for a row
    // outside the course.
    return index >= 0 && index < activityCount() ? &m_pCourseDef->activities[index] : nullptr;
}

// A missing log or a row outside the course counts as not done.
bool CourseMode::isDone(int index) const
{
    return m_pCourseLog && index >= 0 && index < activityCount() && m_pCourseLog->getActivityAtIndex(index) != 0;
}

float CourseMode::percent() const { return m_pCourseLog ? m_pCourseLog->percent() : 0.0f; }

void CourseMode::setCurrentActivity(int index)
{
    // Clamped before it is stored, so the member and the preference hold the same index.
    m_nCurActivity = wizard::clampIndex(index, activityCount());
    CurrentPrefs::instance().setIntValueForKey(m_nCurActivity, "CurActivity");
}

void CourseMode::markDone(int index)
{
    if (!m_pCourseLog)
        return;
    m_pCourseLog->setActivityAtIndex(index);
    // Saved at once, so the mark does not wait for cleanup().
    m_pCourseLog->saveChanges();
}

// ---------------------------------------------------------------- Begin Activity

void CourseMode::beginActivityButton(int selectedRow)
{
    if (!m_pCourseLog)
        return;
    // Read once, so the same rules hold for the whole press even if the options change while an
    // activity runs.
    const MiscRec rules = misc();
    const int count = activityCount();
    // With a forced order a press on another row runs nothing, and the selection jumps back to the
    // current activity.
    if (rules.forceCourseInOrder && selectedRow != m_nCurActivity) {
        message("ActivityOutOfOrder");
        m_host.selectRow(m_nCurActivity);
        return;
    }
    // Where the log already points at the selected row, the current activity follows it first.
    // With the current activity at 2 and the log at 5, choosing 5 makes it current and avoids the
    // question below.
    if (selectedRow >= 0 && m_pCourseLog->currentActivity() == selectedRow)
        setCurrentActivity(selectedRow);

    // An index equal to count means the course is finished, so it is not a current activity that
    // can be run. A selected row of -1 runs nothing either.
    const bool current = selectedRow == m_nCurActivity && m_nCurActivity < count;
    if (current || (selectedRow >= 0 && selectedRow < count)) {
        if (!current && !ask(text("Error", "CourseActivityRecommenation")))
            return;
        const int index = current ? m_nCurActivity : selectedRow;
        const ActivityOutcome outcome = beginActivity(index);
        // Under forced completion an unfinished activity ends here: it is not marked, and the user
        // is not offered to count it anyway.
        if (outcome == ActivityOutcome::NotCompleted && rules.forceCourseCompletion) {
            message("CourseNotCompleted");
            return;
        }
        if (outcome == ActivityOutcome::NoTestLeft) {
            message("OutOfTestsForLevel");
            return;
        }
        // Done out of order: the current activity stays where it is.
        if (outcome == ActivityOutcome::Done ||
            (outcome == ActivityOutcome::NotCompleted && (current || !isDone(index)) &&
             ask(text("Error", "CanceledActivity")))) {
            // Reached when the activity is done, or was not completed and the user agreed to count
            // it. An out-of-order activity that already has its mark is not asked about again, and
            // NothingToCount passes by without a question.
            markDone(index);
            // With the current activity at 3, running 3 moves on to 4; running 6 marks 6, leaves
            // the current one at 3 and reports row 6 to the host.
            if (current)
                setCurrentActivity(index + 1);
            m_host.activityChanged(current ? m_nCurActivity : index);
        }
    }

    // Also reached when nothing was run, so a press in a finished course leads straight to the
    // offer of another one.
    if (count > 0 && m_nCurActivity >= count && ask(text("Error", "CourseCompleted")))
        changeCourseButton();
}

ActivityOutcome CourseMode::beginActivity(int index)
{
    const Activity* a = activityAt(index);
    // Checked before orderOut(), so this return leaves no window to bring back.
    if (!a)
        return ActivityOutcome::NotCompleted;
    const auto flag = [](bool done) { return done ? ActivityOutcome::Done : ActivityOutcome::NotCompleted; };
    m_host.orderOut();
    ActivityOutcome outcome = ActivityOutcome::NotCompleted;
    // The cases break instead of returning, so that orderIn() follows orderOut() for each type, an
    // unknown one included.
    switch (a->type) {
    case READING_TIPS:
        outcome = flag(doReadingTips(index));
        break;
    case DETERMINE_BRS:
        outcome = doDetermineBRS(index);
        break;
    case SELF_PACED_TEST:
        outcome = doSelfPaced(index);
        break;
    case FORCE_SPEED_TEST:
        outcome = flag(doForceSpeed(index));
        break;
    case WARM_UP_DRILL:
        outcome = doWarmupDrill(index);
        break;
    case NORMAL_DRILL:
        outcome = doNormalDrill(index);
        break;
    case GAME1:
    case GAME2:
    case GAME3:
    case GAME4:
    case GAME5:
        outcome = flag(doGame(index));
        break;
    default:
        break;
    }
    m_host.orderIn();
    return outcome;
}

// ---------------------------------------------------------------- the kinds of activity

bool CourseMode::doReadingTips(int index)
{
    const Activity* a = activityAt(index);
    if (!a)
        return false;
    // Only a file of the course's own set folder.
    const std::string name = field(a->readingTips.tipsFile);
    // The name is checked before it becomes part of a path; a rejected name leaves the path empty
    // and ends in the same message as an unreadable file.
    const std::string path =
        ObjUtils::isValidName(name, kTipsFileLimit) ? setfolders::filePath(kCoursesFolder, m_setName, name) : "";
    std::string bytes;
    if (path.empty() || !platform::AtomicFile::read(path, bytes)) {
        message("CourseFileError");
        return true; // a missing tips file counts as read
    }
    // Passed as a C string, so the text ends at the first NUL in the file; the pointer is valid
    // until this method returns.
    m_host.showReadingTips(bytes.c_str());
    return true;
}

// Finds the first story in the set's order whose name contains storyPart and which the user's
// results do not rule out. Callers tell two failures apart: an empty set name means the set was
// not found, a set name without a story means none is left.
CourseStory CourseMode::chooseStory(const std::string& testSet, const std::string& storyPart)
{
    CourseStory story;
    const TestSets sets;
    const int set = sets.indexOfEqualString(fromMac(testSet));
    if (set < 0)
        return story;
    story.setName = sets.macRomanAtIndex(set);
    // The user's results, read once for the whole set.
    ScoresList results;
    if (LeafAdmin::instance().validUser())
        results.initWithUser(LeafAdmin::instance().getCstrUserName());
    const TestFilesList stories(story.setName);
    for (int i = 0; i < stories.count(); ++i) {
        std::string name = stories.macRomanAtIndex(i);
        // Shortens the name for comparison and for the result; the path is fetched by index, so it
        // still leads to the right file.
        if (name.size() > kStoryNameLimit)
            name.resize(kStoryNameLimit);
        // The part may stand anywhere in the name, and an empty part matches any name.
        if (name.find(storyPart) == std::string::npos || results.isValidStoryForSet(name, story.setName))
            continue;
        story.storyName = name;
        story.path = stories.getFSRefAtIndex(i).path;
        break;
    }
    return story;
}

CourseModeHost::TestEnd CourseMode::takeTest(const CourseStory& story)
{
    const CourseModeHost::TestEnd end = m_host.takeSelfPacedTest(story);
    // Called however the test ended, a cancelled one included.
    m_host.updatedPersonalBRS();
    return end;
}

ActivityOutcome CourseMode::doDetermineBRS(int index)
{
    const Activity* a = activityAt(index);
    // NothingToCount, unlike NotCompleted, keeps beginActivityButton from offering to count the
    // activity anyway.
    if (!a)
        return ActivityOutcome::NothingToCount;
    const std::string storyPart = field(a->determineBRS.storyPart);
    const CourseStory story = chooseStory(field(a->determineBRS.testSet), storyPart);
    if (story.setName.empty())
        return ActivityOutcome::NothingToCount;
    LeafAdmin& admin = LeafAdmin::instance();
    // Tested before story.valid(), so a user whose speed is already set gets Done even when the
    // set has no story left.
    if (admin.isValidFromPartialSetName(storyPart, story.setName)) {
        LeafAlert::messageWithTypeAndSeverity(text("Display", "BRSIsSet"), 0, 1);
        return ActivityOutcome::Done;
    }
    if (!story.valid())
        return ActivityOutcome::NothingToCount;
    const CourseModeHost::TestEnd end = takeTest(story);
    // A test taken to its end is not enough here; its score has to be valid as well.
    if (end == CourseModeHost::TestEnd::Taken && admin.lastScoreValid())
        return ActivityOutcome::Done;
    // The score did not qualify, but a speed is already known, so the user's Yes counts the
    // activity as done.
    if (admin.getCurrentBRS() > 0)
        return ask(text("Error", "DoesNotMeetRequirementsRetake")) ? ActivityOutcome::Done
                                                                    : ActivityOutcome::NothingToCount;
    message("DoesNotMeetRequirements");
    return ActivityOutcome::NothingToCount;
}

ActivityOutcome CourseMode::doSelfPaced(int index)
{
    const Activity* a = activityAt(index);
    if (!a)
        return ActivityOutcome::NotCompleted;
    const CourseStory story = chooseStory(field(a->selfPacedTest.testSet), field(a->selfPacedTest.storyPart));
    if (story.setName.empty())
        return ActivityOutcome::NotCompleted;
    // The set exists but offers no further story; beginActivityButton has its own message for
    // this.
    if (!story.valid())
        return ActivityOutcome::NoTestLeft;
    // Unlike the base-reading-speed activity, a test that was taken counts whatever its score.
    return takeTest(story) == CourseModeHost::TestEnd::Taken ? ActivityOutcome::Done : ActivityOutcome::NotCompleted;
}

bool CourseMode::doForceSpeed(int)
{
    message("CourseNotImplemented");
    return false;
}

ActivityOutcome CourseMode::baseReadingSpeedFirst()
{
    message("SetBRSFirst");
    // To the course's own base-reading-speed activity, wherever it stands;
    // nothing is marked done on the way.
    for (int i = 0; i < activityCount(); ++i)
        if (m_pCourseDef->activities[i].type == DETERMINE_BRS) {
            // Moves to the first such activity. If the course has none, the current activity stays
            // where it was.
            setCurrentActivity(i);
            m_host.activityChanged(i);
            break;
        }
    return ActivityOutcome::NothingToCount;
}

ActivityOutcome CourseMode::doWarmupDrill(int index)
{
    const Activity* a = activityAt(index);
    if (!a)
        return ActivityOutcome::NotCompleted;
    // The drill record is looked up in this list, which therefore has to live until the sessions
    // are over.
    const DrillSessionFilesList drills(kWarmupSet);
    const std::string drillName = field(a->warmUpDrill.drill);
    const DrillRec* drill = drills.drillByName(drillName.c_str());
    if (!drill) {
        LeafAlert::messageWithTypeAndSeverity(
            withNames(text("Error", "CourseDrillNotFound"), {fromMac(drillName), fromMac(kWarmupSet)}), 0, 1);
        return ActivityOutcome::NotCompleted;
    }
    // The first session's material decides for the whole drill. The test for an empty list must
    // come first, because front() needs an element.
    const bool images =
        !drill->sessions.empty() && ObjUtils::isGraphicsFileFromSetAndFile(
                                        field(drill->sessions.front().readingMaterialSet).c_str(),
                                        field(drill->sessions.front().readingMaterial).c_str());
    // A drill on images can run without a base reading speed; others send the user to set one
    // first.
    if (!images && LeafAdmin::instance().getCurrentBRS() <= 0)
        return baseReadingSpeedFirst();
    // The last session run counts; leaving keeps the one before.
    ActivityOutcome outcome = ActivityOutcome::NotCompleted;
    // Finished then aborted gives Done; finished, cancelled, then aborted gives NotCompleted. A
    // drill without sessions keeps the initial NotCompleted.
    for (int s = 0; s < static_cast<int>(drill->sessions.size()); ++s) {
        const CourseModeHost::SessionEnd end = m_host.runDrillSession(*drill, s, kWarmupSet, images);
        if (end == CourseModeHost::SessionEnd::Aborted || end == CourseModeHost::SessionEnd::NoText)
            break;
        outcome = end == CourseModeHost::SessionEnd::Canceled ? ActivityOutcome::NotCompleted : ActivityOutcome::Done;
    }
    return outcome;
}

ActivityOutcome CourseMode::doNormalDrill(int index)
{
    const Activity* a = activityAt(index);
    if (!a)
        return ActivityOutcome::NotCompleted;
    // Normal drills need the speed in any case, so it is checked before the drill is even looked
    // up.
    if (LeafAdmin::instance().getCurrentBRS() <= 0)
        return baseReadingSpeedFirst();
    const std::string setName = field(a->normalDrill.drillSet);
    const std::string drillName = field(a->normalDrill.drill);
    const DrillSessionFilesList drills(setName);
    const DrillRec* drill = drills.drillByName(drillName.c_str());
    if (!drill) {
        LeafAlert::messageWithTypeAndSeverity(
            withNames(text("Error", "CourseDrillNotFound"), {fromMac(drillName), fromMac(setName)}), 0, 1);
        return ActivityOutcome::NotCompleted;
    }
    // Without this check the loop would run zero times and an empty drill would count as done.
    if (drill->sessions.empty())
        return ActivityOutcome::NotCompleted;
    // Every session run, cancelled ones too.
    for (int s = 0; s < static_cast<int>(drill->sessions.size()); ++s) {
        const CourseModeHost::SessionEnd end = m_host.runDrillSession(*drill, s, setName, false);
        // Leaving any session fails the whole drill, even after finished ones; a warm-up keeps its
        // earlier result instead.
        if (end == CourseModeHost::SessionEnd::Aborted || end == CourseModeHost::SessionEnd::NoText)
            return ActivityOutcome::NotCompleted;
    }
    return ActivityOutcome::Done;
}

bool CourseMode::doGame(int index)
{
    const Activity* a = activityAt(index);
    const GAME_Activity* game = a ? a->game() : nullptr;
    if (!game)
        return false;
    // Turns the type into a game number from 1: GAME1 gives 1 and GAME3 gives 3, which relies on
    // the game types having consecutive values.
    return m_host.playGame(a->type - GAME1 + 1, *game);
}

// ---------------------------------------------------------------- Change Course

void CourseMode::changeCourseButton()
{
    if (!m_pCourseLog)
        return;
    std::string setName, courseName;
    // OK with no course chosen changes nothing.
    if (!m_host.chooseCourse(setName, courseName) || setName.empty() || courseName.empty())
        return;
    if (!ask(withNames(text("Error", "ChangeCourse"), {fromMac(courseName), fromMac(setName)})))
        return;
    // Asked before anything changes, but carried out after the new course is open.
    const bool reset = ask(text("Error", "ResetCourse"));
    CurrentPrefs& prefs = CurrentPrefs::instance();
    // Stored so that the next start() opens this course.
    prefs.setStringValueForKey(fromMac(setName), "LastCourseSet");
    prefs.setStringValueForKey(fromMac(courseName), "LastCourse");
    openCourse(setName, courseName);
    // This is the log's own reset, called through the pointer; m_pCourseLog.reset() with a dot, as
    // in cleanup(), would destroy the log.
    if (reset)
        m_pCourseLog->reset();
    // The old index belonged to the previous course, so the position is taken from the log, after
    // a possible reset.
    setCurrentActivity(m_pCourseLog->currentActivity());
    m_host.activityChanged(m_nCurActivity);
}
