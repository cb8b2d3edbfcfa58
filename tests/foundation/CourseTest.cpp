/*
 * Tests course definitions in two layers. The CourseParse tests hand text straight to
 * Course::parseCourseDef and inspect the CourseDef it fills: a line with a keyword starts an
 * activity, and a fixed number of quoted value lines follows. The CourseStore tests put .crs files
 * into set folders under Courses and go through Course, which lists a set, finds a course by name,
 * parses it into a record it holds and shows an alert on failure. In both layers a failure leaves
 * a record with a count of 0.
 */
#include "foundation/stores/Course.h"

#include "platform/AtomicFile.h"
#include "platform/StringTables.h"
#include "TestSupport.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The test owns the record and parseCourseDef merely fills it, so one record can serve many parses
// in a row.
std::unique_ptr<CourseDef> newDef() { return std::make_unique<CourseDef>(); }

std::string fixture()
{
    std::string bytes;
    // The result of the read is not checked here; the calling test asserts that the text is not
    // empty before it parses.
    platform::AtomicFile::read(testsupport::sourceDir() + "/tests/data/stores1/Sample.crs", bytes);
    return bytes;
}

// A warm-up activity: its keyword line and three value lines.
std::string warmUp(const std::string& name = "W")
{
    // The block is exactly four lines long, and the expected line numbers below count on that.
    return "WARM_UP_DRILL\n\"" + name + "\"\n\"desc\"\n\"Columns\"\n";
}

TEST(CourseParse, ReadsEveryKindOfTheSampleCourse)
{
    auto def = newDef();
    const std::string text = fixture();
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(Course::parseCourseDef(text, *def).ok());
    // Fatal on purpose: the checks below index nine activities and mean nothing with another
    // count.
    ASSERT_EQ(def->count, 9);
    const int types[] = {READING_TIPS, DETERMINE_BRS, SELF_PACED_TEST, FORCE_SPEED_TEST, WARM_UP_DRILL,
                         NORMAL_DRILL, GAME1, GAME3, GAME5};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(def->activities[i].type, types[i]) << i;

    // The values of an activity are read through the member that belongs to its type, so the types
    // are compared first.
    const Activity* a = def->activities;
    EXPECT_STREQ(a[0].readingTips.name, "Getting started");
    EXPECT_STREQ(a[0].readingTips.tipsFile, "tips1.txt");
    // A keyword with other words around it starts its activity.
    EXPECT_STREQ(a[1].determineBRS.testSet, "# Comprehension Test Set 1");
    EXPECT_STREQ(a[1].determineBRS.storyPart, "Level 1");
    EXPECT_STREQ(a[2].selfPacedTest.storyPart, "Level 2");

    const FORCE_SPEED_TEST_Activity& f = a[3].forceSpeedTest;
    EXPECT_STREQ(f.text4, "d");
    EXPECT_EQ(f.speedMode, 0);
    EXPECT_FLOAT_EQ(f.factor, 1.5f);
    EXPECT_EQ(f.flag, 1);
    EXPECT_EQ(f.number1, -12);
    EXPECT_EQ(f.unit, 1);
    EXPECT_EQ(f.number2, 300);

    EXPECT_STREQ(a[4].warmUpDrill.drill, "Columns");
    EXPECT_STREQ(a[5].normalDrill.drillSet, "# Drills");
    EXPECT_STREQ(a[5].normalDrill.drill, "Speed Drill");

    EXPECT_STREQ(a[6].game1.textFile, "Words");
    EXPECT_EQ(a[6].game1.colour, 1);
    EXPECT_EQ(a[6].game1.level, 3);
    // Small letters are not BLACK_ON_WHITE; a level beyond 16 bits is held at the limit.
    EXPECT_EQ(a[7].game3.colour, 2);
    // The limit is 32767, the largest value of the 16-bit field; the number does not wrap round to
    // a negative level.
    EXPECT_EQ(a[7].game3.level, INT16_MAX);
    // A value line that begins with a slash is still a value line.
    EXPECT_STREQ(a[8].game5.name, "/Search");
    EXPECT_STREQ(a[8].game5.description, "Find the word.");
    EXPECT_EQ(a[8].game5.level, -7);
    EXPECT_STREQ(a[8].activityName(), "/Search");
    // game() gives the game's own part of the activity and null for a type that is not a game,
    // such as the warm-up below.
    EXPECT_EQ(a[8].game(), &a[8].game5);
    EXPECT_EQ(a[4].game(), nullptr);
}

TEST(CourseParse, CommentsBlankLinesAndLineEnds)
{
    auto def = newDef();
    // A slash at the start hides the whole line, including a keyword in it. Empty lines between
    // activities are skipped, with either kind of line end.
    EXPECT_TRUE(Course::parseCourseDef("/ READING_TIPS in a comment\n\n\r\n/GAME1\n", *def).ok());
    EXPECT_EQ(def->count, 0);
    EXPECT_TRUE(Course::parseCourseDef("", *def).ok());
    EXPECT_EQ(def->count, 0);

    // CR LF line ends; the keywords are looked for in their order, not by place.
    ASSERT_TRUE(Course::parseCourseDef("GAME5 or READING_TIPS\r\n\"n\"\r\n\"d\"\r\n\"t\"\r\n", *def).ok());
    ASSERT_EQ(def->count, 1);
    // The line names GAME5 first, yet READING_TIPS wins because the parser looks for that keyword
    // earlier.
    EXPECT_EQ(def->activities[0].type, READING_TIPS);
    // The value is exactly "t": the CR before the line end does not become part of it.
    EXPECT_STREQ(def->activities[0].readingTips.tipsFile, "t");

    // The last line needs no line end.
    ASSERT_TRUE(Course::parseCourseDef("WARM_UP_DRILL\n\"a\"\n\"b\"\n\"c\"", *def).ok());
    EXPECT_STREQ(def->activities[0].warmUpDrill.drill, "c");
}

TEST(CourseParse, NumbersAreDecimalTextWithinTheirFields)
{
    // Each text is tried in a 32-bit and a 16-bit field. Reading stops at the first character that
    // is not a digit, so "12abc" gives 12, and a text without a leading number gives 0. Values
    // that are too large stop at the field's own limit: 99999999999 becomes 2147483647 in one and
    // 32767 in the other.
    struct Case {
        const char* text;
        int32_t number;
        int16_t level;
    } cases[] = {
        {"42", 42, 42},   {"  +7", 7, 7},       {"-0", 0, 0},
        {"abc", 0, 0},    {"12abc", 12, 12},    {"", 0, 0},
        {"99999999999", INT32_MAX, INT16_MAX},  {"-99999999999", INT32_MIN, INT16_MIN},
    };
    auto def = newDef();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string v = std::string("\"") + c.text + "\"\n";
        std::string text = "FORCE_SPEED_TEST\n";
        // number1, the unit and number2 are the tenth to twelfth values, so nine fillers come
        // before them.
        for (int i = 0; i < 9; ++i)
            text += "\"x\"\n";
        text += v + "\"WPM\"\n" + v;
        text += "GAME4\n\"n\"\n\"d\"\n\"t\"\n\"c\"\n" + v;
        ASSERT_TRUE(Course::parseCourseDef(text, *def).ok());
        EXPECT_EQ(def->activities[0].forceSpeedTest.number1, c.number);
        EXPECT_EQ(def->activities[0].forceSpeedTest.number2, c.number);
        EXPECT_EQ(def->activities[0].forceSpeedTest.unit, 0);
        EXPECT_EQ(def->activities[1].game4.level, c.level);
    }
    // Pairs of input and expected value. The decimal sign is a point, so "1,5" ends at the comma
    // and gives 1, and the word "inf" gives 0 instead of infinity.
    const char* factors[][2] = {{"1.5", "1.5"}, {" -2.25x", "-2.25"}, {"1,5", "1"}, {"inf", "0"}, {"", "0"}};
    for (const auto& f : factors) {
        std::string text = "FORCE_SPEED_TEST\n";
        // The factor is the eighth value. The four after it complete the activity, which would
        // otherwise be cut short and fail.
        for (int i = 0; i < 7; ++i)
            text += "\"x\"\n";
        text += std::string("\"") + f[0] + "\"\n\"x\"\n\"1\"\n\"x\"\n\"1\"\n";
        ASSERT_TRUE(Course::parseCourseDef(text, *def).ok());
        EXPECT_FLOAT_EQ(def->activities[0].forceSpeedTest.factor, std::stof(f[1])) << f[0];
    }
}

TEST(CourseParse, AFileOutsideTheFormatFailsClearlyWithItsLine)
{
    // 999 characters are the most a line may have outside a comment; adding one "a" gives the line
    // that is refused.
    const std::string line999(999, 'a');
    std::string hundred;
    for (int i = 0; i < 100; ++i)
        hundred += warmUp();
    struct Case {
        std::string text;
        CourseError error;
        int line;
    } cases[] = {
        {warmUp() + "WARM_UP_DRILL\n\"a\"\nno quotes\n\"c\"\n", CourseError::MissingQuotes, 7},
        {"WARM_UP_DRILL\n\"a\"\n\"only one\n\"c\"\n", CourseError::MissingQuotes, 3},
        {warmUp(std::string(81, 'n')), CourseError::ValueTooLong, 2},
        {"READING_TIPS\n\"n\"\n\"d\"\n\"" + std::string(33, 't') + "\"\n", CourseError::ValueTooLong, 4},
        {hundred + warmUp(), CourseError::TooManyActivities, 401},
        {warmUp() + "GAME2\n\"n\"\n\"d\"\n", CourseError::Truncated, 8},
        {line999 + "a\n" + warmUp(), CourseError::LineTooLong, 1},
    };
    auto def = newDef();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const CourseReadResult r = Course::parseCourseDef(c.text, *def);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(def->count, 0); // nothing half read is handed out
        // An error needs a text key of its own, or the user would get an empty message.
        EXPECT_STRNE(Course::errorKey(r.error), "");
    }

    // Just inside every limit.
    const std::string fits[] = {
        warmUp(std::string(80, 'n')),
        "READING_TIPS\n\"n\"\n\"d\"\n\"" + std::string(32, 't') + "\"\n",
        hundred,
        "/" + line999.substr(1) + "\n" + warmUp(),
        // A comment is a comment however long it runs.
        "/" + line999 + "GAME1 " + line999 + line999 + "\n" + warmUp(),
    };
    for (const std::string& t : fits) {
        EXPECT_TRUE(Course::parseCourseDef(t, *def).ok()) << t.substr(0, 60);
        EXPECT_EQ(def->count, t == hundred ? 100 : 1);
    }
    // A failed parse yields -1 here and cannot be mistaken for a count.
    EXPECT_EQ(Course::parseCourseDef(hundred, *def).ok() ? def->count : -1, 100);
}

class CourseStore : public testsupport::DataFolderTest {
protected:
    void writeCourse(const std::string& set, const std::string& name, const std::string& text)
    {
        writeFile("Courses/" + set + "/" + name + ".crs", text);
    }
};

TEST_F(CourseStore, ListsTheCoursesOfASetSortedAndFindsThemWithoutRegardToCase)
{
    writeCourse("Set A", "beta", warmUp());
    writeCourse("Set A", "Alpha", warmUp());
    writeCourse("Set A", ".hidden", warmUp());
    writeFile("Courses/Set A/notes.txt", "x");
    // A folder whose name ends in .crs is not a course and must not be listed, like the hidden
    // file and the text file above.
    std::filesystem::create_directories(data() + "Courses/Set A/Folder.crs");
    writeCourse("Other", "Gamma", warmUp());

    Course course;
    EXPECT_EQ(course.count(), 0);
    EXPECT_EQ(course.getCourseTitleCStringAtIndex(0), nullptr);
    // The folder is "Set A"; the set is found although the case differs.
    ASSERT_TRUE(course.initFromSetName("set a"));
    ASSERT_EQ(course.count(), 2);
    EXPECT_STREQ(course.getCourseTitleCStringAtIndex(0), "Alpha");
    EXPECT_EQ(course.getCourseTitleAtIndex(1), "beta");
    EXPECT_TRUE(course.getCourseTitleAtIndex(2).isNull());
    EXPECT_EQ(course.indexOfEqualString("BETA"), 1);
    // Gamma exists, but in the other set, and the search covers the set that is loaded.
    EXPECT_EQ(course.indexOfEqualString("Gamma"), -1);

    EXPECT_FALSE(course.initFromSetName("Missing"));
    EXPECT_FALSE(course.initFromSetName(".."));
    // The failed calls have emptied the list; the two courses of "Set A" are not kept.
    EXPECT_EQ(course.count(), 0);

    CourseSet sets;
    ASSERT_EQ(sets.count(), 2);
    EXPECT_EQ(sets.getStringAtIndex(0), "Other");
    EXPECT_EQ(sets.getStringAtIndex(1), "Set A");
}

TEST_F(CourseStore, ReadsADefinitionOnceForTheSameSetAndCourse)
{
    writeCourse("Set", "One", warmUp("first"));
    writeCourse("Set", "Two", warmUp("second") + warmUp("third"));
    Course course;
    ASSERT_TRUE(course.initFromSetName("Set"));
    CourseDef* def = nullptr;
    // The pointer leads to a record that the Course object holds, so the test does not free it.
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(def, "Set", "One"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(course.getCurrentNumActivities(), 1);
    EXPECT_STREQ(def->activities[0].warmUpDrill.name, "first");

    // Asked again: the held definition, not the changed file.
    writeCourse("Set", "One", "");
    CourseDef* again = nullptr;
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(again, "Set", "One"));
    EXPECT_EQ(again, def);
    EXPECT_EQ(def->count, 1);

    // Another course refills the same record; names are found without regard to case.
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(again, "set", "TWO"));
    // The record is shared: after this call the older pointer shows the new course too. A caller
    // must not expect a definition to last beyond the next request.
    EXPECT_EQ(again, def);
    EXPECT_EQ(course.getCurrentNumActivities(), 2);
    EXPECT_STREQ(def->activities[1].warmUpDrill.name, "third");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(CourseStore, AMissingOrMalformedCourseIsReportedAndTriedAgainNextTime)
{
    writeCourse("Set", "Good", warmUp());
    Course course;
    CourseDef* def = nullptr;
    // Loads a good course first, so that the record holds an activity which the failure below has
    // to clear.
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(def, "Set", "Good"));

    EXPECT_FALSE(course.getCourseDefFromSetNameAndName(def, "Set", "Missing"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "CourseFileError"));
    EXPECT_EQ(alerts.shown.back().icon, platform::AlertRequest::Icon::Critical);
    EXPECT_EQ(def->count, 0); // the previous course's activities are not handed out

    // The failure is not remembered: once the file is there it is read.
    writeCourse("Set", "Missing", warmUp() + warmUp());
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(def, "Set", "Missing"));
    EXPECT_EQ(def->count, 2);

    writeCourse("Set", "Broken", warmUp() + "GAME1\n\"n\"\n\"d\"\n\"t\"\nBLACK_ON_WHITE\n\"1\"\n");
    EXPECT_FALSE(course.getCourseDefFromSetNameAndName(def, "Set", "Broken"));
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_TRUE(alerts.lastText().contains("\"Broken\"")) << alerts.lastText().toStdString();
    EXPECT_TRUE(alerts.lastText().contains("line 9")) << alerts.lastText().toStdString();
    EXPECT_EQ(course.getCurrentNumActivities(), 0);

    // The name is shown as it is, whatever "%" it holds.
    writeCourse("Set", "Fifty%2", warmUp() + "GAME1\n\"n\"\n\"d\"\n\"t\"\nBLACK_ON_WHITE\n\"1\"\n");
    EXPECT_FALSE(course.getCourseDefFromSetNameAndName(def, "Set", "Fifty%2"));
    EXPECT_TRUE(alerts.lastText().contains("\"Fifty%2\"")) << alerts.lastText().toStdString();
    EXPECT_TRUE(alerts.lastText().contains("line 9")) << alerts.lastText().toStdString();
}

TEST_F(CourseStore, ACourseTypedInUtf8ReadsAsItsNamesAreStored)
{
    // The file holds UTF-8, where é is C3 A9 and è is C3 A8. In memory the names are Mac Roman,
    // with 8E and 8F for the same letters.
    writeCourse("Set", "Caf\xC3\xA9", "// Caf\xC3\xA9 au lait\nWARM_UP_DRILL\n\"Caf\xC3\xA9\"\n\"cr\xC3\xA8me\"\n\"R\xC3\xA9sum\xC3\xA9\"\n");
    Course course;
    ASSERT_TRUE(course.initFromSetName("Set"));
    ASSERT_EQ(course.count(), 1);
    EXPECT_STREQ(course.getCourseTitleCStringAtIndex(0), "Caf\x8E");
    CourseDef* def = nullptr;
    // The title from the list goes back in as it came out, so the lookup has to turn the stored
    // bytes into the file's name again.
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(def, "Set", course.getCourseTitleCStringAtIndex(0)));
    ASSERT_EQ(def->count, 1);
    EXPECT_STREQ(def->activities[0].warmUpDrill.name, "Caf\x8E");
    EXPECT_STREQ(def->activities[0].warmUpDrill.description, "cr\x8Fme");
    EXPECT_STREQ(def->activities[0].warmUpDrill.drill, "R\x8Esum\x8E"); // as the drill is named in its store
}

TEST_F(CourseStore, NamesThatWouldLeaveTheSetFolderAreRefused)
{
    // This file really exists one level above the set, so "../Escape" is refused because of its
    // form and not because nothing is found.
    writeFile("Courses/Escape.crs", warmUp());
    writeCourse("Set", "Good", warmUp());
    Course course;
    CourseDef* def = nullptr;
    for (const auto& [set, name] : {std::pair{"Set", "../Escape"}, {"..", "Escape"}, {"Set", ""}, {"", "Good"},
                                    {"Set/..", "Escape"}}) {
        SCOPED_TRACE(std::string(set) + " | " + name);
        EXPECT_FALSE(course.getCourseDefFromSetNameAndName(def, set, name));
        // The pointer starts as null, so even a refused request must set it to the emptied record,
        // or this line would crash.
        EXPECT_EQ(def->count, 0);
    }
    // Five names are tried, and each refusal shows one alert.
    EXPECT_EQ(alerts.shown.size(), 5u);
}

} // namespace
