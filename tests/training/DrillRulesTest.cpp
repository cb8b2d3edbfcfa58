// The drills without their panels: the session speed rule and its texts,
// the manual speed in the preferences, which drill is offered first, and the
// order of a drill run through a scripted host.

#include "training/drills/DrillChoice.h"
#include "training/drills/DrillRun.h"
#include "training/drills/SessionSpeedRule.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TrainingUserTest.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/users/CurrentPrefs.h"

namespace {

// A session paced by a multiple of the base reading speed. labelUnit affects how the speed is
// shown and not how it runs, as the case "relative labelled cps" checks.
DrillSessionRec relative(double multiplier, bool forceToChar, int32_t labelUnit = 0)
{
    DrillSessionRec s;
    s.bExplicit = 0;
    s.relativeMultiplier = multiplier;
    s.bRelativeForceToChar = forceToChar ? 1 : 0;
    s.explicitSpeed = 250; // what the editor leaves in a relative session
    s.explicitSpeedType = labelUnit;
    return s;
}

// A session with a fixed speed in its own unit. The multiplier keeps its default, since it has no
// part in the result.
DrillSessionRec explicitSpeed(int32_t speed, int32_t unit)
{
    DrillSessionRec s;
    s.bExplicit = 1;
    s.explicitSpeed = speed;
    s.explicitSpeedType = unit;
    return s;
}

// The manual counterpart of relative(). The explicit speed and unit keep their defaults, and so
// does the switch for the fine-tune pauses.
DrillOverride manualRelative(double factor, bool forceToChar)
{
    DrillOverride o;
    o.relativeType = true;
    o.speedFactor = factor;
    o.forceToChar = forceToChar;
    return o;
}

DrillOverride manualExplicit(int32_t speed, int32_t unit)
{
    DrillOverride o;
    o.relativeType = false;
    o.customSpeed = speed;
    o.speedType = unit;
    return o;
}

// Ending shared by the relative speed texts. A manual speed forced to characters ends in the
// shorter "BRS" form, which its case therefore spells out.
const std::string kRelativeSuffix = " (speed relative to your personal Base Reading Speed)";

// ---------------------------------------------------------------- the speed rule

struct RuleCase {
    const char* what;
    DrillSessionRec session;
    // Selects the manual speed over the session's own, and with it which of the two text functions
    // is checked.
    bool manual;
    DrillOverride manualSpeed;
    // The unit already in the options before the rule runs. An unforced relative speed keeps it; a
    // forced or explicit one replaces it.
    uint16_t optionsUnit;
    // Speed and unit are expected both in the returned value and in the options, which the rule
    // changes in place.
    int32_t speed;
    uint16_t unit;
    std::string text; // the info panel's text for the row chosen
};

// Relative speeds are the base reading speed times the factor: 300 * 1.25 = 375. Forcing
// characters multiplies by five and sets unit 2, giving 1875. A label of characters per second
// changes the text alone: 300 * 1.2 = 360 still runs as 360, shown as 360 * 5 / 60 = 30 CPS. An
// unknown unit such as 7 falls back to 0, and a factor that is no number gives speed 0.
TEST(SessionSpeedRule, SpeedUnitAndTextOfEachKindOfSession)
{
    // With this base the factor 1e12 gives 3e14 words per minute, so both numbers in that case's
    // text reach the 32-bit limit separately. The words per minute aren't derived from the capped
    // character speed, which would give a fifth of it.
    const int32_t brs = 300;
    const std::vector<RuleCase> cases = {
        {"relative", relative(1.25, false), false, {}, 0, 375, 0, "375 WPM" + kRelativeSuffix},
        {"relative, options in cpm", relative(1.25, false), false, {}, 2, 375, 2, "375 WPM" + kRelativeSuffix},
        {"relative forced", relative(1.25, true), false, {}, 0, 1875, 2, "1875 CPM (375 WPM)" + kRelativeSuffix},
        {"relative labelled cps", relative(1.2, false, 1), false, {}, 0, 360, 0, "30 CPS (360 WPM)" + kRelativeSuffix},
        // Explicit sessions run in the unit they are labelled with.
        {"explicit wpm", explicitSpeed(400, 0), false, {}, 2, 400, 0, "400 WPM (explicit speed)"},
        {"explicit cps", explicitSpeed(30, 1), false, {}, 0, 30, 1, "30 CPS (360 WPM) (explicit speed)"},
        {"explicit cpm", explicitSpeed(1750, 2), false, {}, 0, 1750, 2, "1750 CPM (350 WPM) (explicit speed)"},
        {"explicit, no such unit", explicitSpeed(300, 7), false, {}, 2, 300, 0, "300 WPM (explicit speed)"},
        {"manual relative forced", relative(1.0, false), true, manualRelative(1.5, true), 0, 2250, 2,
         "2250 CPM (450 WPM) (speed relative to your personal BRS)"},
        {"manual relative", explicitSpeed(400, 0), true, manualRelative(1.5, false), 1, 450, 1,
         "450 WPM" + kRelativeSuffix},
        {"manual explicit cps", relative(1.0, false), true, manualExplicit(30, 1), 0, 30, 1,
         "30 CPS (360 WPM) (explicit speed)"},
        {"manual explicit cpm", relative(1.0, false), true, manualExplicit(900, 2), 0, 900, 2,
         "900 CPM (180 WPM) (explicit speed)"},
        // Speeds that cannot pace a session are worked out, never divided by.
        {"multiplier 0", relative(0.0, false), false, {}, 0, 0, 0, "0 WPM" + kRelativeSuffix},
        {"negative factor", relative(1.0, false), true, manualRelative(-1.0, false), 0, -300, 0,
         "-300 WPM" + kRelativeSuffix},
        {"factor no number", relative(std::nan(""), true), false, {}, 0, 0, 2, "0 CPM (0 WPM)" + kRelativeSuffix},
        {"explicit 0", explicitSpeed(0, 1), false, {}, 0, 0, 1, "0 CPS (0 WPM) (explicit speed)"},
        // No upper limit, but the result holds in 32 bits.
        {"huge factor", relative(1e12, true), false, {}, 0, std::numeric_limits<int32_t>::max(), 2,
         std::to_string(std::numeric_limits<int32_t>::max()) + " CPM (" +
             std::to_string(std::numeric_limits<int32_t>::max()) + " WPM)" + kRelativeSuffix},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRec options;
        options.unit = c.optionsUnit;
        // A value that no case expects, so a rule that left the speed unwritten would be noticed.
        options.speed = 123;
        const SessionSpeedRule::Speed speed =
            SessionSpeedRule::applyToOptions(c.session, c.manual, brs, c.manualSpeed, options);
        EXPECT_EQ(speed.speed, c.speed);
        EXPECT_EQ(speed.unit, c.unit);
        EXPECT_EQ(options.speed, c.speed);
        EXPECT_EQ(options.unit, c.unit);
        // A speed can pace a session from 1 upward; 0 and -300 are reported as they are but aren't
        // runnable.
        EXPECT_EQ(speed.runnable(), c.speed >= 1);
        // The manual text needs no session. For the suggested text, false means that nothing is
        // being spoken, so the speech setting 0 after it isn't shown.
        const QString shown = c.manual ? SessionSpeedRule::manualText(c.manualSpeed, brs)
                                       : SessionSpeedRule::suggestedText(c.session, brs, false, 0);
        EXPECT_EQ(shown.toStdString(), c.text);
    }
}

TEST(SessionSpeedRule, OnlyTheManualSpeedIgnoresTheFineTunePauses)
{
    OptionsRec options;
    // The pause settings start out different from zero, so clearing them can be told apart from
    // leaving them alone.
    options.delay.bFixed = 1;
    options.delay.bSentenceDelay = 1;
    options.delay.sentenceDelay = 250;
    options.delay.wordLength = 9;
    DrillOverride ignore = manualExplicit(300, 0);
    ignore.ignoreFineTune = true;

    // applyToOptions() writes into the record it is given, so each of the three checks works on a
    // fresh copy.
    OptionsRec own = options;
    // The switch is on in the manual speed, but the session runs at its own speed, so its pauses
    // have to survive.
    SessionSpeedRule::applyToOptions(relative(1.0, false), false, 300, ignore, own);
    EXPECT_EQ(own.delay.bFixed, 1);
    EXPECT_EQ(own.delay.sentenceDelay, 250);

    OptionsRec manual = options;
    SessionSpeedRule::applyToOptions(relative(1.0, false), true, 300, ignore, manual);
    EXPECT_EQ(manual.delay.bFixed, 0);
    EXPECT_EQ(manual.delay.bSentenceDelay, 0);
    EXPECT_EQ(manual.delay.sentenceDelay, 0);
    // The whole group of pauses goes, including the word length of 9, and not just the two
    // switches that turn pauses on.
    EXPECT_EQ(manual.delay.wordLength, 0);

    ignore.ignoreFineTune = false;
    OptionsRec kept = options;
    SessionSpeedRule::applyToOptions(relative(1.0, false), true, 300, ignore, kept);
    EXPECT_EQ(kept.delay.sentenceDelay, 250);
}

TEST(SessionSpeedRule, DetailAndSpokenTexts)
{
    EXPECT_EQ(SessionSpeedRule::detailText(relative(1.25, false), 300).toStdString(), "375 WPM" + kRelativeSuffix);
    EXPECT_EQ(SessionSpeedRule::detailText(explicitSpeed(30, 1), 300).toStdString(), "30 CPS (explicit speed)");
    // A base reading speed of 0 does no harm here, because an explicit speed is shown without a
    // conversion.
    EXPECT_EQ(SessionSpeedRule::detailText(explicitSpeed(1750, 2), 0).toStdString(), "1750 CPM (explicit speed)");
    // While text is being spoken, the speech setting 11 replaces the session's speed in the text
    // altogether.
    EXPECT_EQ(SessionSpeedRule::suggestedText(explicitSpeed(30, 1), 300, true, 11).toStdString(),
              "11 (Text-To-Speech Speed Setting)");
}

// ---------------------------------------------------------------- preferences and choices

class DrillPrefsTest : public TrainingUserTest {};

TEST_F(DrillPrefsTest, TheManualSpeedStartsAtItsDefaultsAndIsKept)
{
    // Nothing has been stored for this user yet, so these are the values that a reader of the
    // preferences gets when the keys are absent.
    const DrillOverride fresh = DrillOverride::fromPreferences();
    EXPECT_FALSE(fresh.relativeType);
    EXPECT_DOUBLE_EQ(fresh.speedFactor, 1.5);
    EXPECT_TRUE(fresh.forceToChar);
    EXPECT_EQ(fresh.customSpeed, 200);
    EXPECT_EQ(fresh.speedType, 0);
    EXPECT_FALSE(fresh.ignoreFineTune);

    // The values are given in the order the fields are declared: relativeType, speedFactor,
    // forceToChar, customSpeed, speedType, ignoreFineTune. Each differs from its default, so a
    // field that isn't stored or read back shows up.
    DrillOverride set{true, 0.75, false, 42, 2, true};
    set.store();
    // Loading again discards what is held in memory, so the checks below pass only if store() got
    // the values as far as the file.
    CurrentPrefs::instance().loadPrefsFileForUser("Ann"); // from the file
    const DrillOverride back = DrillOverride::fromPreferences();
    EXPECT_TRUE(back.relativeType);
    EXPECT_DOUBLE_EQ(back.speedFactor, 0.75);
    EXPECT_FALSE(back.forceToChar);
    EXPECT_EQ(back.customSpeed, 42);
    EXPECT_EQ(back.speedType, 2);
    EXPECT_TRUE(back.ignoreFineTune);
}

// Drills named Alpha, Beta, Gamma in set "Speed", one session each.
class DrillChoiceTest : public TrainingUserTest {
protected:
    void SetUp() override
    {
        TrainingUserTest::SetUp();
        std::filesystem::create_directories(data() + "Drills");
        ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Speed"));
        // The set's file has to exist before the list opens it. The drills are added out of order
        // on purpose: the tests below expect them sorted, with Alpha at row 0.
        DrillSessionFilesList list("Speed");
        for (const char* name : {"Gamma", "Alpha", "Beta"})
            list.addNewDrillFromSessionWithName(relative(1.0, false), name);
        // Additions stay in this list object until it is saved; the tests open lists of their own
        // and read the file.
        ASSERT_TRUE(list.saveToFile());
    }
};

TEST_F(DrillChoiceTest, TheDrillAfterTheOneRunLastIsOfferedFirst)
{
    DrillSessionFilesList list("Speed");
    ASSERT_EQ(list.count(), 3);
    // The row is one past the drill named, held at the last row: "Beta" is row 1 and gives 2,
    // "Gamma" is row 2 and stays at 2. An empty name, an unknown one and one in the wrong case all
    // give 0.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 0}, {"Alpha", 1}, {"Beta", 2}, {"Gamma", 2}, {"Delta", 0}, {"alpha", 0},
    };
    for (const auto& [name, row] : cases)
        EXPECT_EQ(DrillChoice::preselectRow(list, name), row) << name.toStdString();
    DrillSessionFilesList none("Missing");
    // An empty list has no row to offer, so the answer is -1 and not 0; callers must not use it as
    // an index unchecked.
    EXPECT_EQ(DrillChoice::preselectRow(none, "Alpha"), -1);
}

TEST_F(DrillChoiceTest, WarmupSetAndTheOthers)
{
    // An empty file is a valid set without drills. It is found and loaded without a message, and
    // the count is 0.
    writeFile("Drills/# WARM-UP.db", ""); // built in: the store makes no such set
    ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Another"));
    DrillChoice choice;
    choice.loadWarmup();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(choice.setName(), "# WARM-UP"); // found without regard to case
    EXPECT_EQ(choice.drillCount(), 0);

    // The warm-up set is left out of this list, and the sets are sorted by name, which fixes the
    // indexes used below.
    EXPECT_EQ(choice.loadOtherSets(), (QStringList{"Another", "Speed"}));
    // No set has been remembered yet, so the first one is the answer.
    EXPECT_EQ(choice.lastSetIndex(), 0);
    CurrentPrefs::instance().setStringValueForKey("speed", DrillChoice::kLastDrillSet);
    EXPECT_EQ(choice.lastSetIndex(), 1);
    choice.loadSet(1);
    EXPECT_EQ(choice.drillNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    // Rows run from 0 to 2, so 3 is just past the end; a null pointer comes back for it.
    EXPECT_EQ(choice.drillAt(3), nullptr);
    // An index outside the list empties the choice. The drills of "Speed" loaded before must not
    // remain, or they would be offered under no set.
    choice.loadSet(5);
    EXPECT_EQ(choice.drillCount(), 0);
}

TEST_F(DrillChoiceTest, AMissingWarmupSetIsSaidAndTheFirstSetOffered)
{
    DrillChoice choice;
    choice.loadWarmup();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Warning);
    // The fixture made no warm-up set, so after the warning the first set there is takes its
    // place, with its three drills.
    EXPECT_EQ(choice.setName(), "Speed");
    EXPECT_EQ(choice.drillCount(), 3);

    std::filesystem::remove_all(data() + "Drills");
    // With the directory gone there is no set to fall back on either. The choice ends up empty,
    // dropping what the earlier call loaded.
    choice.loadWarmup();
    EXPECT_EQ(choice.drillCount(), 0);
    EXPECT_EQ(choice.drillAt(0), nullptr);
}

// ---------------------------------------------------------------- the run's order

// Answers for the run: a list of choices to make, and what happened.
class ScriptedHost : public DrillRunHost {
public:
    std::vector<Choice> choices;           // taken in order; none left: Done
    std::vector<Start> starts;             // the info panels' answers in order; none left: Begin
    std::vector<std::string> log;          // what the run asked for
    std::vector<DrillSession> shown;       // what reached the screen
    std::function<void(int)> beforeSession; // called with each info panel's number
    int32_t brs = 300;
    // The answer to the offer of a reading speed test; false turns it down.
    bool takeTest = false;

    bool selectDrill(bool warmup, Choice& choice) override
    {
        // Logged before the script is checked, so the last selection, the one that ends the run,
        // is in the log too. The false returned for an empty script is what lets the run's loop
        // end.
        log.push_back(warmup ? "select warm-up" : "select drill");
        if (choices.empty())
            return false;
        // Copied before the erase, which would leave a reference to the first element dangling.
        choice = choices.front();
        choices.erase(choices.begin());
        return true;
    }
    Start sessionInfo(const DrillRec&, int session, const std::string&, int32_t b) override
    {
        log.push_back("info " + std::to_string(session) + " brs " + std::to_string(b));
        // Runs while the info panel would be on the screen, before the run goes on to read the
        // session's text. The clipboard test uses this moment to change the text between sessions.
        if (beforeSession)
            beforeSession(session);
        if (starts.empty())
            return {true, false};
        const Start s = starts.front();
        starts.erase(starts.begin());
        return s;
    }
    bool askTakeTest() override
    {
        log.push_back("ask test");
        return takeTest;
    }
    void selfPacedTest() override { log.push_back("self-paced test"); }
    void showSession(DrillSession& session) override
    {
        log.push_back("show " + session.material);
        // The session owns its text, so it is moved into the list for later checks. The log line
        // comes first because the material's name can't be relied on after the move.
        shown.push_back(std::move(session));
    }
    int32_t baseReadingSpeed() override { return brs; }
};

// The set "Texts" with three texts; the drill "Three" reads them in order,
// "Pictures" starts with an image drill.
class DrillRunTest : public TrainingUserTest {
protected:
    void SetUp() override
    {
        TrainingUserTest::SetUp();
        // The sessions below name their presets from these option sets, so the files have to be in
        // the user's data before a run starts.
        std::filesystem::copy(testsupport::sourceDir() + "/data/CustomOptions3", data() + "CustomOptions3");
        for (const char* t : {"One", "Two", "Three"})
            writeFile(std::string("DrillText/Texts/") + t + ".txt", std::string("Text ") + t + " to read.\n");
        writeFile("DrillText/Texts/Shapes.txt", "/ Shapes\n/QUICKLEAF IMAGE FILE\n0, 0, 0\nImageDrills/dot.png, 0, 5, 5, 1, 0\n");
        three.header.sessionCount = 3;
        // One session for each way to set a speed: 300 * 1.0 as it is, 25 characters per second,
        // and 300 * 2.0 forced to characters.
        three.sessions = {session("One", relative(1.0, false)), session("Two", explicitSpeed(25, 1)),
                          session("Three", relative(2.0, true))};
        // The image session comes first, which makes a warm-up run treat the whole drill as
        // images. The explicit speeds of 0 would be refused in a text drill but play no part here.
        pictures.sessions = {session("Shapes", explicitSpeed(0, 0)), session("One", explicitSpeed(0, 0))};
    }
    // Takes the record by value, so a speed made by relative() or explicitSpeed() can be passed
    // straight in and comes back with its text and preset filled in.
    static DrillSessionRec session(const char* text, DrillSessionRec s)
    {
        std::strcpy(s.readingMaterialSet, "Texts");
        std::strcpy(s.readingMaterial, text);
        std::strcpy(s.presetOptionsSet, "# Standard Options");
        std::strcpy(s.presetOption, "04 - Whole Lines, Centered");
        return s;
    }
    DrillRunHost::Choice choose(const DrillRec& drill, bool clipboard = false)
    {
        // The choice keeps a pointer to the drill, so the drill has to live until the run is over.
        return {&drill, "Set", clipboard};
    }
    // Goes by the stored size and not by a terminating zero. It suits text sessions; an image
    // session has a null text.
    static std::string textOf(const DrillSession& s) { return std::string(s.text.get(), size_t(s.size)); }

    DrillRec three;
    DrillRec pictures;
    ScriptedHost host;
};

TEST_F(DrillRunTest, EachSessionRunsAtItsSpeedThenTheSelectionComesBack)
{
    host.choices = {choose(three)};
    DrillRun(host).performWarmupDrill();
    // The selection at the end finds the script empty and so closes the run. Every info panel gets
    // the same base reading speed, asked of the host.
    EXPECT_EQ(host.log, (std::vector<std::string>{"select warm-up", "info 1 brs 300", "show One", "info 2 brs 300",
                                                  "show Two", "info 3 brs 300", "show Three", "select warm-up"}));
    ASSERT_EQ(host.shown.size(), 3u);
    // The file ends in a line break, which the text shown no longer has.
    EXPECT_EQ(textOf(host.shown[0]), "Text One to read.");
    EXPECT_EQ(host.shown[0].storyLine, "Drill Text Set: Texts, Drill Text: One");
    EXPECT_EQ(host.shown[0].options.speed, 300);
    EXPECT_EQ(host.shown[1].options.speed, 25);
    EXPECT_EQ(host.shown[1].options.unit, 1);
    // 300 * 2.0 = 600 words per minute, times five characters is 3000, in unit 2.
    EXPECT_EQ(host.shown[2].options.speed, 3000);
    EXPECT_EQ(host.shown[2].options.unit, 2);
    EXPECT_FALSE(host.shown[0].images);
}

TEST_F(DrillRunTest, AbortAMissingTextOrASpeedBelowOneGoBackToTheSelection)
{
    // Abort at the second session.
    host.choices = {choose(three)};
    // The second answer declines to begin. The run leaves the drill there, so the third session
    // gets no info panel, and the selection comes up again.
    host.starts = {{true, false}, {false, false}};
    DrillRun(host).performWarmupDrill();
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.log.back(), "select warm-up");

    // The second text is missing: its read says so.
    std::filesystem::remove(data() + "DrillText/Texts/Two.txt");
    // A new host starts with an empty log and script. The alerts belong to the fixture and carry
    // over, which is why the last part clears them itself.
    host = ScriptedHost{};
    host.choices = {choose(three)};
    DrillRun(host).performWarmupDrill();
    EXPECT_EQ(host.shown.size(), 1u);
    // This one message comes from the text that couldn't be read; the abort before it was silent.
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(host.log.back(), "select warm-up");

    // A multiplier of 0 is refused with its message, never run.
    alerts.shown.clear();
    DrillRec slow;
    slow.sessions = {session("One", relative(0.0, false))};
    host = ScriptedHost{};
    // The same drill is chosen twice. The first try is refused at 300 * 0.0 = 0 and goes back to
    // the selection, the second runs because the manual speed replaces the session's own.
    host.choices = {choose(slow), choose(slow)};
    host.starts = {{true, false}, {true, true}}; // the second time with a manual speed
    DrillRun(host).performDrill();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), SessionSpeedRule::tooSlowMessage(0));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].options.speed, 200); // the default manual speed
}

TEST_F(DrillRunTest, WithoutABaseReadingSpeedTheTestIsOffered)
{
    host.brs = 0;
    host.choices = {choose(three)};
    host.takeTest = true;
    DrillRun(host).performWarmupDrill();
    // A warm-up run selects first, since the drill chosen decides whether a base reading speed is
    // needed. After the test the command is over: no second selection follows.
    EXPECT_EQ(host.log, (std::vector<std::string>{"select warm-up", "ask test", "self-paced test"}));

    // The drill command asks before its selection, in every pass.
    host = ScriptedHost{};
    host.brs = 0;
    DrillRun(host).performDrill();
    // The offer is turned down, so the command ends before a drill could be selected.
    EXPECT_EQ(host.log, (std::vector<std::string>{"ask test"}));

    // An image drill needs none, and shows no info panel.
    host = ScriptedHost{};
    host.brs = 0;
    host.choices = {choose(pictures)};
    DrillRun(host).performWarmupDrill();
    // No offer of a test and no info panels: image sessions aren't paced by the reading speed.
    EXPECT_EQ(host.log, (std::vector<std::string>{"select warm-up", "show Shapes", "show One", "select warm-up"}));
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_TRUE(host.shown[0].images);
    // "One" is a text file, but the drill began with images, so it is handed over as images too
    // and carries no text.
    EXPECT_TRUE(host.shown[1].images);
    EXPECT_EQ(host.shown[1].text, nullptr);

    // The drill command has no image drills: the pictures' file is read as text.
    host = ScriptedHost{};
    DrillRec firstText;
    // The speed has to be a runnable one here, because the session is now paced as text; with 0 it
    // would be refused.
    firstText.sessions = {session("Shapes", explicitSpeed(300, 0))};
    host.choices = {choose(firstText)};
    DrillRun(host).performDrill();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_FALSE(host.shown[0].images);
    EXPECT_EQ(host.log, (std::vector<std::string>{"select drill", "info 1 brs 300", "show Shapes", "select drill"}));
}

TEST_F(DrillRunTest, TheClipboardIsReadAfreshForEachSession)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("First @Name text\n"));
    host.choices = {choose(three, true)};
    // The change is made at the info panel of sessions 2 and 3, so a text read once at the start
    // of the run would show up as a repeat of the first.
    host.beforeSession = [&](int session) {
        if (session == 2)
            clipboard->setText(QStringLiteral("Caf\u00e9 second"));
        if (session == 3)
            clipboard->clear();
    };
    DrillRun(host).performDrill();
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(textOf(host.shown[0]), "First @Name text"); // at-signs kept
    // The accented letter becomes the single byte 0x8e, so the text's size counts it as one
    // character.
    EXPECT_EQ(textOf(host.shown[1]), "Caf\x8e second");     // Mac Roman
    // The story line and the speed still come from the session.
    EXPECT_EQ(host.shown[1].storyLine, "Drill Text Set: Texts, Drill Text: Two");
    // The clipboard replaces the words alone; 25 characters per second is the second session's own
    // setting.
    EXPECT_EQ(host.shown[1].options.speed, 25);
    // Emptied during the run: said, and back to the selection.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(host.log.back(), "select drill");
}

TEST_F(DrillRunTest, ADrillWithoutSessionsRunsNothing)
{
    DrillRec empty;
    // A drill without sessions and a null drill are treated alike: back to the selection with no
    // info panel and no offer of a test. The third selection finds the script empty and ends the
    // run.
    host.choices = {choose(empty), {nullptr, "Set", false}};
    DrillRun(host).performWarmupDrill();
    EXPECT_EQ(host.log, (std::vector<std::string>{"select warm-up", "select warm-up", "select warm-up"}));
}

} // namespace
