/*
 * Compares the log files of CourseLog byte for byte with records built here. A test selects a
 * course by set and name, marks activities as done and then reads the file back. Progress is
 * written by saveChanges(), and also when another course is selected or the log is destroyed, so
 * the block scopes in these tests decide when the file changes. A log belongs to the user it was
 * loaded for and refuses to save once somebody else is logged on.
 */
#include "foundation/stores/CourseActivityLog.h"

#include "platform/AtomicFile.h"
#include "UserStoreTest.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One record at its offsets: set 0, course 80, done bytes 160, count 260 (LE).
std::string record(const std::string& set, const std::string& course, const std::vector<int>& done, int32_t count)
{
    // Starting from zeros ends both names with a NUL and leaves the activities not listed as not
    // done. The 100 done bytes run from 160 to 259, and the count fills the last four of the 264.
    std::string r(264, '\0');
    // The text replaces as many bytes as it has, so the length stays 264. A name of more than 79
    // bytes would leave no NUL in its field.
    r.replace(0, set.size(), set);
    r.replace(80, course.size(), course);
    for (int i : done)
        r[size_t(160 + i)] = 1;
    // Shifting an unsigned value keeps negative counts well defined: -3 is stored as FD FF FF FF.
    const auto u = static_cast<uint32_t>(count);
    for (int b = 0; b < 4; ++b)
        r[size_t(260 + b)] = static_cast<char>(u >> (8 * b));
    return r;
}

class CourseLogTest : public UserStoreTest {
protected:
    std::string logFile(const std::string& user = "Ann") const { return "Users/" + user + "/CourseActivityLog"; }
};

TEST_F(CourseLogTest, ReadsAndWritesRecordsByteForByteAtTheirOffsets)
{
    const std::string set78(78, 's');
    // 78 bytes is the longest name a caller can store, and the four different bytes of the count
    // would show a wrong byte order.
    const std::string first = record(set78, "Level 1", {0, 1, 99}, 0x01020304);
    const std::string second = record("# Double Reading Speed", "Text Level 03", {0}, 8);
    writeFile(logFile(), first + second);
    {
        CourseLog log;
        ASSERT_TRUE(log.addActivityCourseAndSetNameAndSize("Text Level 03", "# Double Reading Speed", 50));
        EXPECT_EQ(log.activities(), 1);
        // One activity of 8 is done: 1 * 100 / 8 is 12 in whole numbers.
        EXPECT_FLOAT_EQ(log.percent(), 12.0f); // the stored count 8 holds, not the 50 given
        log.setActivityAtIndex(1);
        log.setActivityAtIndex(2);
        ASSERT_TRUE(log.addActivityCourseAndSetNameAndSize("Level 1", QString::fromStdString(set78), 3));
        EXPECT_EQ(log.getActivityAtIndex(99), 1);
        EXPECT_EQ(log.getActivityAtIndex(2), 0);
        // Activities 0 and 1 are done, so the first one still open is 2; the done activity 99 does
        // not matter.
        EXPECT_EQ(log.currentActivity(), 2);
    }
    // Making the first course current saved the second's progress; the first is unchanged.
    EXPECT_EQ(readFile(logFile()), first + record("# Double Reading Speed", "Text Level 03", {0, 1, 2}, 8));
}

TEST_F(CourseLogTest, ACourseIsWrittenOnlyOnceAnActivityIsDone)
{
    CourseLog log;
    ASSERT_TRUE(exists(logFile())); // created empty at the first load
    EXPECT_EQ(readFile(logFile()), "");
    // Selecting an unknown course makes a record in memory. As nothing is done in it, the save
    // below succeeds and leaves the file empty.
    log.addActivityCourseAndSetNameAndSize("Course", "Set", 5);
    ASSERT_TRUE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), "");
    log.setActivityAtIndex(3);
    ASSERT_TRUE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), record("Set", "Course", {3}, 5));
}

TEST_F(CourseLogTest, ResettingTheThirdOfThreeCoursesLeavesTheFirstTwo)
{
    const std::string a = record("S", "A", {0}, 2), b = record("S", "B", {1}, 2), c = record("S", "C", {0, 1}, 2);
    writeFile(logFile(), a + b + c);
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize("C", "S", 2);
    EXPECT_EQ(log.activities(), 2);
    // reset() takes the record out of the file at once, without a call to saveChanges().
    log.reset();
    EXPECT_EQ(log.activities(), 0);
    EXPECT_EQ(readFile(logFile()), a + b);

    // Started again after a fresh load, the course is new, with the count given then.
    CourseLog again;
    again.addActivityCourseAndSetNameAndSize("C", "S", 4);
    again.setActivityAtIndex(0);
    ASSERT_TRUE(again.saveChanges());
    EXPECT_EQ(readFile(logFile()), a + b + record("S", "C", {0}, 4));
}

TEST_F(CourseLogTest, ProgressFigures)
{
    // The current activity is the first one not done, and the percentage is done * 100 / count.
    // With 0, 1, 3 and 4 done of 5 that gives 2 and 80. Four done of 2 would give 200 and is held
    // at 100.
    struct Case {
        int32_t count;
        std::vector<int> done;
        int current;
        float percent;
    } cases[] = {
        {5, {0, 1, 2, 3, 4}, 5, 100.0f},
        {5, {0, 1, 3, 4}, 2, 80.0f},
        {8, {0, 1, 2}, 3, 37.0f}, // integer division before the conversion
        {0, {}, 0, 0.0f},        // a course without activities: no division by zero
        {0, {0}, 1, 0.0f},
        {-3, {0}, 1, 0.0f},
        {2, {0, 1, 2, 5}, 3, 100.0f}, // done bytes beyond the count do not pass 100
        {3, {}, 0, 0.0f},
    };
    std::vector<int> all(100);
    for (int i = 0; i < 100; ++i)
        all[size_t(i)] = i;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " activities, " << c.done.size() << " done");
        // The log of the previous round is already destroyed here, so its own saving cannot
        // overwrite this record.
        writeFile(logFile(), record("S", "C", c.done, c.count));
        CourseLog log;
        // The 99 has no effect, because the record in the file brings its own count.
        log.addActivityCourseAndSetNameAndSize("C", "S", 99);
        EXPECT_EQ(log.currentActivity(), c.current);
        EXPECT_FLOAT_EQ(log.percent(), c.percent);
        EXPECT_EQ(log.activities(), int(c.done.size()));
    }
    // All 100 done reads as past the last activity, so a course of 100 is complete.
    writeFile(logFile(), record("S", "C", all, 100));
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize("C", "S", 100);
    EXPECT_EQ(log.currentActivity(), 100);
    EXPECT_FLOAT_EQ(log.percent(), 100.0f);
    // Valid indexes are 0 to 99; others are ignored when set and read as not done.
    for (int bad : {-1, 100, 1000}) {
        log.setActivityAtIndex(bad);
        EXPECT_EQ(log.getActivityAtIndex(bad), 0);
    }
}

TEST_F(CourseLogTest, ADamagedFileLosesOnlyItsBrokenTail)
{
    std::string noNul = record("S", "C", {0}, 4);
    std::memset(noNul.data(), 'x', 160); // names without their NUL
    const std::string whole = record("S", "D", {1}, 4);
    // The last 100 bytes are less than a record of 264, so loading drops them and the next save
    // leaves them out.
    writeFile(logFile(), noNul + whole + std::string(100, '\x01'));
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize(QString(79, 'x'), QString(79, 'x'), 4);
    // A 79-byte name never comes from a caller (at most 78), so this is a new record.
    EXPECT_EQ(log.activities(), 0);
    log.addActivityCourseAndSetNameAndSize("D", "S", 4);
    EXPECT_EQ(log.getActivityAtIndex(1), 1);
    ASSERT_TRUE(log.saveChanges());
    std::string mended = noNul;
    // Loading puts a NUL into the last byte of each name field, which cuts both names to 79
    // characters. The save then writes the mended record back.
    mended[79] = mended[159] = '\0';
    EXPECT_EQ(readFile(logFile()), mended + whole);
}

TEST_F(CourseLogTest, NamesAreCutToTheRecordsLimit)
{
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize(QString(90, 'c'), QString(90, 's'), 1);
    log.setActivityAtIndex(0);
    ASSERT_TRUE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), record(std::string(78, 's'), std::string(78, 'c'), {0}, 1));
}

TEST_F(CourseLogTest, EachUserKeepsTheirOwnLog)
{
    {
        CourseLog ann;
        ann.addActivityCourseAndSetNameAndSize("C", "S", 3);
        // Leaving the block destroys the log, which saves this activity in Ann's file before Bob
        // logs on.
        ann.setActivityAtIndex(0);
    }
    logOn("Bob");
    {
        CourseLog bob;
        ASSERT_TRUE(exists(logFile("Bob")));
        bob.addActivityCourseAndSetNameAndSize("C", "S", 3);
        EXPECT_EQ(bob.activities(), 0);
        bob.setActivityAtIndex(2);
    }
    EXPECT_EQ(readFile(logFile("Ann")), record("S", "C", {0}, 3));
    EXPECT_EQ(readFile(logFile("Bob")), record("S", "C", {2}, 3));

    // A log never writes its progress into the next user's file.
    CourseLog bobs;
    bobs.addActivityCourseAndSetNameAndSize("C", "S", 3);
    bobs.setActivityAtIndex(1);
    logOn("Ann");
    // The log was loaded for Bob and holds unsaved progress. Saving now would put it into Ann's
    // file, so it is refused.
    EXPECT_FALSE(bobs.saveChanges());
    EXPECT_EQ(readFile(logFile("Ann")), record("S", "C", {0}, 3));
}

TEST_F(CourseLogTest, WithoutAUserNothingIsReadOrWritten)
{
    // Undoes the fixture's logon, so the log is constructed without a user.
    LeafAdmin::instance().resetForTesting();
    CourseLog log;
    EXPECT_FALSE(log.loadLog());
    log.addActivityCourseAndSetNameAndSize("C", "S", 3);
    log.setActivityAtIndex(0);
    EXPECT_FALSE(log.saveChanges());
    // A user who logs on later is not written with a log that never read their file.
    logOn("Ann");
    writeFile(logFile(), record("S", "Old", {0}, 1));
    EXPECT_FALSE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), record("S", "Old", {0}, 1));
}

TEST_F(CourseLogTest, AFailedWriteIsReportedAndLeavesTheFile)
{
    const std::string old = record("S", "C", {0}, 3);
    writeFile(logFile(), old);
    CourseLog log;
    log.addActivityCourseAndSetNameAndSize("C", "S", 3);
    log.setActivityAtIndex(1);
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    EXPECT_FALSE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), old);
    platform::AtomicFile::setFailureHook({});
    // The failed save did not discard the progress: once the hook is gone, the same call writes
    // activity 1 as well.
    EXPECT_TRUE(log.saveChanges());
    EXPECT_EQ(readFile(logFile()), record("S", "C", {0, 1}, 3));
}

} // namespace
