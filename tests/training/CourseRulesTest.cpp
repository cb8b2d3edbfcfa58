// The rules of the wizard's Course Mode without windows: Begin Activity under
// the administrator's order and completion rules, what each kind of activity
// counts for, the story a test activity takes, Change Course, and the
// progress on disk after each activity.

#include "training/courses/CourseMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TrainingUserTest.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionRec.h"
#include "platform/AtomicFile.h"
#include "platform/StringTables.h"

namespace {

namespace fs = std::filesystem;
using End = CourseModeHost::SessionEnd;
using TestEnd = CourseModeHost::TestEnd;

// The set is a folder under Courses/ and the course a .crs file in it. Both names are also stored
// as the last course used, which is how start() finds the course a test has written.
constexpr const char* kSet = "Mine";
constexpr const char* kCourse = "Short";
constexpr const char* kTests = "# Comprehension Test Set 1";

// Builds one activity as a course file holds it: the keyword on a line, then each value in quotes
// on its own line. Joining several results gives a whole course, with row indexes in the order of
// joining. Values are written as they are, with no escaping.
std::string activity(const char* keyword, std::initializer_list<std::string> values)
{
    std::string text = std::string(keyword) + "\n";
    for (const std::string& v : values)
        text += "\"" + v + "\"\n";
    return text;
}
std::string tips(const std::string& file) { return activity("READING_TIPS", {"Tips", "Read them.", file}); }
// The level is fixed at 2, so the scripted host records game(1) as 102 and game(3) as 302.
std::string game(int n) { return activity(("GAME" + std::to_string(n)).c_str(), {"Game", "Play.", "Words", "BLACK_ON_WHITE", "2"}); }
// Names a level and not a story, so the story has to be picked from those whose names begin with
// it.
std::string determineBRS() { return activity("DETERMINE_BRS", {"BRS", "Find it.", kTests, "Level 03"}); }
std::string selfPaced(const char* part = "Level 03") { return activity("SELF_PACED_TEST", {"Test", "Read.", kTests, part}); }
std::string warmUp(const char* drill) { return activity("WARM_UP_DRILL", {"Warm", "Warm up.", drill}); }
std::string normalDrill(const char* set, const char* drill)
{
    return activity("NORMAL_DRILL", {"Drill", "Drill.", set, drill});
}

// Looks the text up by its key in the same table as the program, so the tests compare which
// message came up and do not depend on its wording.
std::string message(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)).toStdString();
}

// The panels, scripted: what each activity came to, and what was shown.
class ScriptedHost : public CourseModeHost {
public:
    // The two counters are compared at the end of tests: each time the wizard is hidden it must be
    // brought back.
    void orderOut() override { ++out; }
    void orderIn() override { ++in; }
    void activityChanged(int index) override { shown.push_back(index); }
    void selectRow(int index) override { selected = index; }
    void updatedPersonalBRS() override { ++brsRefreshed; }
    void showReadingTips(const char* text) override { tips.push_back(text); }
    TestEnd takeSelfPacedTest(const CourseStory& story) override
    {
        stories.push_back(story.storyName);
        // Scripted ends are used up from the front, one for each test. With none left the test
        // counts as taken, so a test scripts only what departs from that.
        const TestEnd end = testEnds.empty() ? TestEnd::Taken : testEnds.front();
        if (!testEnds.empty())
            testEnds.erase(testEnds.begin());
        // A taken test is logged as a real one would be, at 300 words per minute. The base speed
        // and the choice of the next untaken story both come from that log, while a cancelled test
        // leaves no trace here.
        if (end == TestEnd::Taken)
            EXPECT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(score, 300, story.setName,
                                                                                       story.storyName));
        return end;
    }
    SessionEnd runDrillSession(const DrillRec& drill, int session, const std::string& setName, bool images) override
    {
        // Records set, drill and session as one string, for example "Speed/Warm-up 1 - Gentle
        // Start#0".
        sessions.push_back(setName + "/" + std::string(drill.header.name) + "#" + std::to_string(session) +
                           (images ? " images" : ""));
        // Same scheme as for the tests: an empty script means that the session was read.
        const SessionEnd end = sessionEnds.empty() ? SessionEnd::Read : sessionEnds.front();
        if (!sessionEnds.empty())
            sessionEnds.erase(sessionEnds.begin());
        return end;
    }
    bool playGame(int game, const GAME_Activity& a) override
    {
        // Packs the game number and the level into one integer: game 3 at level 2 becomes 302.
        games.push_back(game * 100 + a.level);
        // An empty script means that the game was won.
        const bool won = gameResults.empty() || gameResults.front();
        if (!gameResults.empty())
            gameResults.erase(gameResults.begin());
        return won;
    }
    bool chooseCourse(std::string& setName, std::string& courseName) override
    {
        ++choices;
        // The names are handed over whether or not the choice is confirmed. They are empty by
        // default, which lets a test confirm without having picked a course.
        setName = chosenSet;
        courseName = chosenCourse;
        return chosen;
    }

    // selected starts at -2, which is no row and not -1 either, so a missing selectRow call cannot
    // pass for one.
    int out = 0, in = 0, selected = -2, brsRefreshed = 0, choices = 0;
    // High enough to set a base speed; one test lowers it to 10 to fall short.
    int32_t score = 80;
    std::vector<int> shown, games;
    std::vector<std::string> tips, stories, sessions;
    std::vector<TestEnd> testEnds;
    std::vector<SessionEnd> sessionEnds;
    std::vector<bool> gameResults;
    bool chosen = false;
    std::string chosenSet, chosenCourse;
};

class CourseRulesTest : public TrainingUserTest {
protected:
    void SetUp() override
    {
        TrainingUserTest::SetUp();
        // Each folder is removed first because the copy does not overwrite and throws on a file
        // that exists.
        for (const char* folder : {"Drills", "DrillText", "CustomOptions3"}) {
            fs::remove_all(data() + folder);
            fs::copy(testsupport::sourceDir() + "/data/" + folder, data() + folder, fs::copy_options::recursive);
        }
        // A normal drill set holding the same drills.
        fs::copy_file(data() + "Drills/# Warm-up.db", data() + "Drills/Speed.db");
        // Two stories of level 3 and one of level 2. The first lets a test use up a level, the
        // second shows that other levels are passed over.
        for (const char* story : {"Level 02 - Early", "Level 03 - First", "Level 03 - Second"}) {
            writeFile(std::string("Tests/") + kTests + "/" + story + ".sty", "A story.\r");
            writeFile(std::string("Tests/") + kTests + "/" + story + ".tst", "1. Q\r*a\rb\r");
        }
        // Stored before any CourseMode exists, since it is read when the mode starts.
        CurrentPrefs::instance().setStringValueForKey(kSet, "LastCourseSet");
        CurrentPrefs::instance().setStringValueForKey(kCourse, "LastCourse");
        setRules(false, false);
    }
    void TearDown() override
    {
        // The mode works through a reference to the host and with the user's data, so it goes
        // before the base class clears up.
        mode.reset();
        TrainingUserTest::TearDown();
    }

    void writeCourse(const std::string& text, const char* set = kSet, const char* course = kCourse)
    {
        writeFile(std::string("Courses/") + set + "/" + course + ".crs", text);
    }
    // Reads the whole record, changes the two rules and writes it back, so the other values in it
    // are kept.
    void setRules(bool inOrder, bool completion)
    {
        MiscRec misc;
        GlobalOptions::instance().getMiscValues(&misc);
        misc.forceCourseInOrder = inOrder;
        misc.forceCourseCompletion = completion;
        GlobalOptions::instance().saveMiscValues(&misc);
    }
    // Called by the tests and not by SetUp, because the course has to be on disk first. The new
    // mode is built before the assignment destroys an old one, so tests that start again reset
    // mode themselves.
    CourseMode& start()
    {
        mode = std::make_unique<CourseMode>(host);
        mode->start();
        return *mode;
    }
    // Closes the wizard in the regular way and opens it again, so what is seen afterwards has come
    // from storage and not from memory.
    void restart()
    {
        mode->cleanup();
        mode.reset();
        start();
    }
    // What the user's log file holds for the course: done flags, as on disk now.
    std::vector<int> doneOnDisk(int count, const char* set = kSet, const char* course = kCourse)
    {
        std::string bytes;
        platform::AtomicFile::read(data() + "Users/Ann/" + CourseLog::kFileName, bytes);
        // The log is a row of records of fixed size. The condition admits whole records only, so a
        // cut-off tail is not decoded.
        for (size_t at = 0; at + CourseActivitiesInfo::kSize <= bytes.size(); at += CourseActivitiesInfo::kSize) {
            const CourseActivitiesInfo r =
                CourseActivitiesInfo::decode(reinterpret_cast<const unsigned char*>(bytes.data() + at));
            // Set and course must both match, as the same course name may occur in two sets.
            if (std::strcmp(r.courseSet, set) == 0 && std::strcmp(r.course, course) == 0)
                return std::vector<int>(r.activitiesDone, r.activitiesDone + count);
        }
        // Without a log file or a record for the course, all zeros come back: nothing logged and
        // nothing done look the same here.
        return std::vector<int>(count, 0);
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& a : alerts.shown)
            texts.push_back(a.text.toStdString());
        return texts;
    }

    ScriptedHost host;
    std::unique_ptr<CourseMode> mode;
};

// ---------------------------------------------------------------- Begin Activity

TEST_F(CourseRulesTest, BeginActivityUnderEachOrderAndCompletionRule)
{
    writeCourse(game(1) + game(2) + game(3));
    // Each case presses Begin on row 2, the last of three, and under the order rule on row 0 after
    // that. Messages, games and done flags are compared in full, so a message too many fails as
    // well as one missing.
    struct Case {
        bool inOrder, completion;
        std::vector<int> answers;  // 0: the first button (Yes)
        std::vector<bool> results; // the games played, in order
        std::vector<std::string> said;
        std::vector<int> done;
        int current;
        std::vector<int> played;
    };
    const std::vector<Case> cases = {
        // In order: row 2 refused without running, the current row reselected;
        // then a cancelled game is refused under completion.
        {true, true, {}, {false}, {message("ActivityOutOfOrder"), message("CourseNotCompleted")}, {0, 0, 0}, 0, {102}},
        // In order, cancelled and counted when asked.
        {true, false, {0}, {false}, {message("ActivityOutOfOrder"), message("CanceledActivity")}, {1, 0, 0}, 1, {102}},
        // Out of order: recommended against, played, done; the current row stays.
        {false, true, {0}, {true}, {message("CourseActivityRecommenation")}, {0, 0, 1}, 0, {302}},
        // Out of order, cancelled: asked, counted, the current row stays.
        {false, false, {0, 0}, {false}, {message("CourseActivityRecommenation"), message("CanceledActivity")},
         {0, 0, 1}, 0, {302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inOrder " << c.inOrder << " completion " << c.completion);
        // The old mode goes before the log is removed and the host is reset, so that it cannot
        // carry progress into the next case.
        mode.reset();
        fs::remove(data() + "Users/Ann/" + CourseLog::kFileName);
        setRules(c.inOrder, c.completion);
        // Assigned in place, so the object keeps its address while its counters and scripts return
        // to their defaults.
        host = ScriptedHost();
        alerts.shown.clear();
        alerts.answers = c.answers;
        host.gameResults = c.results;
        start();
        mode->beginActivityButton(2);
        if (c.inOrder) {
            // The refusal puts the selection back on the current row and starts no game.
            EXPECT_EQ(host.selected, 0);
            EXPECT_TRUE(host.games.empty());
            mode->beginActivityButton(0);
        }
        EXPECT_EQ(messages(), c.said);
        EXPECT_EQ(host.games, c.played);
        EXPECT_EQ(mode->currentActivity(), c.current);
        EXPECT_EQ(doneOnDisk(3), c.done); // saved at once, before the wizard closes
        EXPECT_EQ(host.out, host.in);
        restart();
        // The current row has to survive closing and reopening, also where a later row was done
        // out of order.
        EXPECT_EQ(mode->currentActivity(), c.current);
    }
}

TEST_F(CourseRulesTest, ACompletedCourseOffersTheCourseChoiceAndOKWithoutACourseChangesNothing)
{
    writeCourse(game(1) + game(2));
    writeCourse(game(3) + game(4) + game(5), kSet, "Next");
    start();
    mode->beginActivityButton(0);
    alerts.answers = {0}; // "CourseCompleted": choose another
    host.chosen = true;   // OK, but the set is empty
    // The host confirms with empty names. That has to count as no choice: same course, and the
    // stored name untouched.
    mode->beginActivityButton(1);
    EXPECT_EQ(alerts.lastText().toStdString(), message("CourseCompleted"));
    EXPECT_EQ(host.choices, 1);
    EXPECT_EQ(mode->courseName(), kCourse);
    // One past the last row: with two activities, 2 means that the course is complete.
    EXPECT_EQ(mode->currentActivity(), 2);
    EXPECT_EQ(CurrentPrefs::instance().stringValue("LastCourse"), kCourse);

    // Another course without resetting; then back, keeping what was done.
    host.chosenSet = kSet;
    host.chosenCourse = "Next";
    // The answers are button indexes in the order of the questions: 0 changes the course, 1
    // declines to reset its progress.
    alerts.answers = {0, 1}; // change: yes; reset: no
    mode->changeCourseButton();
    EXPECT_EQ(mode->courseName(), "Next");
    EXPECT_EQ(mode->activityCount(), 3);
    EXPECT_EQ(mode->currentActivity(), 0);
    EXPECT_EQ(CurrentPrefs::instance().stringValue("LastCourse"), "Next");
    host.chosenCourse = kCourse;
    alerts.answers = {0, 1};
    mode->changeCourseButton();
    // The flags of the first course were kept while the other one was open, so it is complete
    // again at once.
    EXPECT_EQ(mode->currentActivity(), 2);
    EXPECT_FLOAT_EQ(mode->percent(), 100.0f);
    // Reset: nothing done.
    alerts.answers = {0, 0};
    mode->changeCourseButton();
    EXPECT_EQ(mode->currentActivity(), 0);
    // The reset has to reach the disk and not just the open course.
    EXPECT_EQ(doneOnDisk(2), (std::vector<int>{0, 0}));
}

// ---------------------------------------------------------------- stored indexes

TEST_F(CourseRulesTest, StoredIndexesOutsideTheCourseAreClampedAndAHundredActivitiesReadBack)
{
    writeCourse(game(1) + game(2) + game(3));
    // One value past the end, one below zero and one that does not fit in 32 bits, which would
    // turn into 0 if it were simply cut down.
    for (int64_t stored : {int64_t(500), int64_t(-3), int64_t(1) << 40}) {
        SCOPED_TRACE(stored);
        mode.reset();
        fs::remove(data() + "Users/Ann/" + CourseLog::kFileName);
        CurrentPrefs::instance().setIntValueForKey(stored, "CurActivity");
        start();
        EXPECT_EQ(mode->currentActivity(), 0); // nothing done yet
        mode->beginActivityButton(0);
        // Stored again because beginning an activity writes this preference itself.
        CurrentPrefs::instance().setIntValueForKey(stored, "CurActivity");
        mode.reset(); // as after a crash: nothing stored on the way out
        start();
        // Where the log says the user is.
        EXPECT_EQ(mode->currentActivity(), 1);
        mode.reset();
    }

    std::string hundred;
    // Runs through GAME1 to GAME5 over and over: i = 7 gives 1 + 7 % 5 = 3.
    for (int i = 0; i < 100; ++i)
        hundred += game(1 + i % 5);
    writeCourse(hundred, kSet, "Hundred");
    CurrentPrefs::instance().setStringValueForKey("Hundred", "LastCourse");
    start();
    ASSERT_EQ(mode->activityCount(), 100);
    // One answer is enough: rows taken in order raise no message until the last one completes the
    // course.
    alerts.answers = {1}; // "CourseCompleted": no
    for (int i = 0; i < 100; ++i)
        mode->beginActivityButton(i);
    // Again one past the last row, here with a hundred activities, so the position must not be
    // clamped to 99.
    EXPECT_EQ(mode->currentActivity(), 100);
    EXPECT_EQ(alerts.lastText().toStdString(), message("CourseCompleted"));
    restart();
    EXPECT_EQ(mode->currentActivity(), 100);
    EXPECT_FLOAT_EQ(mode->percent(), 100.0f);
    EXPECT_TRUE(mode->isDone(99));
}

// ---------------------------------------------------------------- the kinds

TEST_F(CourseRulesTest, ReadingTipsComeFromTheSetFolderOnly)
{
    writeFile(std::string("Courses/") + kSet + "/Tips.txt", "Read fast.\r");
    // This file really exists one folder above the set, so its absence from the tips shown proves
    // that the path was refused and not merely that nothing was found.
    writeFile("Courses/Secret.txt", "not a tip");
    writeCourse(tips("Tips.txt") + tips("Missing.txt") + tips("../Secret.txt") + tips("/etc/passwd"));
    start();
    alerts.answers = {};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(mode->doReadingTips(i)) << i;
    EXPECT_EQ(host.tips, (std::vector<std::string>{"Read fast.\r"}));
    // One message for each of the three names that could not be used.
    EXPECT_EQ(messages(), std::vector<std::string>(3, message("CourseFileError")));
}

TEST_F(CourseRulesTest, TestActivitiesTakeTheFirstUntakenStoryOfTheirLevel)
{
    // Rows: 0 finds the base speed, 1 to 3 read level 3, 4 asks for a level without stories, 5 for
    // a set that does not exist, 6 is a forced-speed test. With two stories of level 3, row 0
    // takes the first and row 1 the second.
    writeCourse(determineBRS() + selfPaced() + selfPaced() + selfPaced() + selfPaced("Level 09") +
                activity("SELF_PACED_TEST", {"Gone", "x", "No Such Set", "Level 03"}) +
                activity("FORCE_SPEED_TEST", {"F", "d", "a", "b", "c", "d", "RELATIVE_SPEED", "1.5", "TRUE", "0", "CPS", "300"}));
    start();
    // The base speed from the first level 3 story.
    EXPECT_EQ(mode->beginActivity(0), ActivityOutcome::Done);
    // It is set: no test; the next story for the next activity.
    EXPECT_EQ(mode->doDetermineBRS(0), ActivityOutcome::Done);
    EXPECT_EQ(alerts.lastText().toStdString(),
              platform::StringTables::text("Display", "BRSIsSet").toStdString());
    // One scripted cancel, used by the next call. The call after it finds the script empty and
    // takes the test.
    host.testEnds = {TestEnd::Canceled};
    EXPECT_EQ(mode->doSelfPaced(1), ActivityOutcome::NotCompleted);
    EXPECT_EQ(mode->doSelfPaced(1), ActivityOutcome::Done);
    // Both stories of the level are in the log by now.
    EXPECT_EQ(mode->doSelfPaced(2), ActivityOutcome::NoTestLeft);
    EXPECT_EQ(mode->doSelfPaced(4), ActivityOutcome::NoTestLeft);
    EXPECT_EQ(mode->doSelfPaced(5), ActivityOutcome::NotCompleted);
    // The second story appears twice because cancelling does not use it up: it is offered again on
    // the next try.
    EXPECT_EQ(host.stories, (std::vector<std::string>{"Level 03 - First", "Level 03 - Second", "Level 03 - Second"}));
    // As many refreshes as stories handed to the host.
    EXPECT_EQ(host.brsRefreshed, 3);
    // An activity of this kind is read from the course file and keeps its row, but running it ends
    // in a message and does not count.
    EXPECT_EQ(mode->beginActivity(6), ActivityOutcome::NotCompleted);
    EXPECT_EQ(alerts.lastText().toStdString(), message("CourseNotImplemented"));
}

TEST_F(CourseRulesTest, ABaseSpeedTestBelowTheRequirementsAsksOrSays)
{
    writeCourse(determineBRS());
    host.score = 10; // too few right answers to set the speed
    start();
    EXPECT_EQ(mode->doDetermineBRS(0), ActivityOutcome::NothingToCount);
    EXPECT_EQ(alerts.lastText().toStdString(), message("DoesNotMeetRequirements"));
    // With a base speed from elsewhere, asked whether to go on all the same.
    ASSERT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 250, "Other", "Story"));
    // Button 0 goes on with the speed there is, so the activity counts although the score is still
    // too low.
    alerts.answers = {0};
    EXPECT_EQ(mode->doDetermineBRS(0), ActivityOutcome::Done);
    EXPECT_EQ(alerts.lastText().toStdString(), message("DoesNotMeetRequirementsRetake"));
    EXPECT_EQ(host.stories.size(), 2u);
}

TEST_F(CourseRulesTest, DrillOutcomesAndTheBaseSpeedCase)
{
    const DrillSessionFilesList warmups(CourseMode::kWarmupSet);
    // Points into warmups, which therefore has to stay alive as long as gentle is used.
    const DrillRec* gentle = warmups.drillByName("Warm-up 1 - Gentle Start");
    ASSERT_NE(gentle, nullptr);
    const int n = static_cast<int>(gentle->sessions.size());
    // The cases below script two ends for one drill, which takes at least two sessions.
    ASSERT_GE(n, 2);
    // The base speed activity stands at 3, not 2.
    writeCourse(warmUp("Warm-up 1 - Gentle Start") + normalDrill("Speed", "Warm-up 1 - Gentle Start") + game(1) +
                determineBRS() + warmUp("No Such Drill"));
    start();

    // Without a base speed: to the course's base speed activity, nothing
    // marked, from the current row and from another one.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        host.shown.clear();
        // Row 0 is the current one on the first pass. By the second pass the course stands at 3,
        // so row 1 is begun from elsewhere and has to lead to the same place.
        mode->beginActivityButton(row);
        EXPECT_EQ(alerts.lastText().toStdString(), message("SetBRSFirst"));
        EXPECT_EQ(mode->currentActivity(), 3);
        // Told to the host exactly once on each pass.
        EXPECT_EQ(host.shown, (std::vector<int>{3}));
        EXPECT_EQ(doneOnDisk(5), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(CurrentPrefs::instance().intValue("CurActivity"), 3);
    }
    // Neither kind of drill may run a session before the base speed is known.
    EXPECT_TRUE(host.sessions.empty());
    // From here on there is a base speed, so the same rows run their sessions.
    ASSERT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 250, kTests, "Level 03 - First"));

    // run is the number of sessions started, which shows whether a drill stopped early or went
    // through.
    struct Case {
        int index;
        std::vector<End> ends;
        ActivityOutcome outcome;
        size_t run;
    };
    // The two kinds differ in what an early end means. Read then Aborted counts for a warm-up,
    // since one session was read, but not for a normal drill. A cancelled last session spoils a
    // warm-up even after all the others were read, while a normal drill counts with every session
    // cancelled.
    const std::vector<Case> cases = {
        // Warm-up: the last session run counts; leaving keeps the one before.
        {0, std::vector<End>(n, End::Read), ActivityOutcome::Done, size_t(n)},
        {0, {End::Read, End::Aborted}, ActivityOutcome::Done, 2},
        {0, {End::Read, End::NoText}, ActivityOutcome::Done, 2},
        {0, {End::Aborted}, ActivityOutcome::NotCompleted, 1},
        {0, [&] { std::vector<End> e(n, End::Read); e.back() = End::Canceled; return e; }(), ActivityOutcome::NotCompleted,
         size_t(n)},
        // A normal drill: every session run, cancelled ones too.
        {1, [&] { std::vector<End> e(n, End::Canceled); return e; }(), ActivityOutcome::Done, size_t(n)},
        {1, {End::Read, End::Aborted}, ActivityOutcome::NotCompleted, 2},
        // A drill the set does not hold: nothing runs.
        {4, {}, ActivityOutcome::NotCompleted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        host.sessions.clear();
        host.sessionEnds = c.ends;
        // Calls the activity directly and not through the button, so the outcome comes back as
        // such, without the rules on order and completion.
        EXPECT_EQ(mode->beginActivity(c.index), c.outcome);
        EXPECT_EQ(host.sessions.size(), c.run);
        // Sessions start at index 0, and a warm-up must come from the warm-up set although the
        // Speed set holds a drill of the same name.
        if (!host.sessions.empty())
            EXPECT_EQ(host.sessions.front(),
                      std::string(c.index == 0 ? "# Warm-up" : "Speed") + "/Warm-up 1 - Gentle Start#0");
    }
    // Holds over all the cases, also where a drill was left early or nothing ran.
    EXPECT_EQ(host.out, host.in);
}

} // namespace
