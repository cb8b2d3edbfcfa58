/*
 * Checks that per-user preferences survive loading, changing and failing writes, using the plist
 * stored at Users/Ann/prefs in a data folder. The tests share one CurrentPrefs instance, so the
 * fixture resets it on both sides of a test. Most tests load a user first, then compare the
 * lookups with the plist read back from disk by a separate path, so a fault in memory and a fault
 * in the file show up apart. Write failures are simulated by a hook in AtomicFile, and user
 * messages are counted through the alerts recorder.
 */
#include "foundation/users/CurrentPrefs.h"

#include "platform/AtomicFile.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/Plist.h"
#include "TestSupport.h"

namespace {

using platform::PlistValue;

class CurrentPrefsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the data folder exists for as
        // long as this class uses it.
        DataFolderTest::SetUp();
        prefs().resetForTesting();
        // Gives Ann a folder before the first logon. Without a folder a user can neither read nor
        // write preferences, as the "Nobody" case below shows.
        writeFile("Users/Ann/options", "");
    }
    void TearDown() override
    {
        // The hook is static and outlives a test; the failed-write test ends with one still
        // installed. Left in place it would make writes in later tests fail.
        platform::AtomicFile::setFailureHook({});
        prefs().resetForTesting();
        DataFolderTest::TearDown();
    }
    static CurrentPrefs& prefs() { return CurrentPrefs::instance(); }

    // Reads the file directly rather than through CurrentPrefs, so a value held only in memory
    // cannot pass as saved. The check is an EXPECT because a fatal gtest assertion cannot be used
    // in a function that returns a value; after a failed read the caller goes on with whatever
    // root holds.
    PlistValue stored() const
    {
        PlistValue root;
        EXPECT_TRUE(platform::Plist::readFile(data() + "Users/Ann/prefs", root));
        return root;
    }
    // Wraps key and value lines into a complete plist whose root is a dictionary. The body is
    // pasted in unescaped, so it has to be valid XML already.
    static std::string xml(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
               "</dict>\n</plist>\n";
    }
};

// The defaults as a new file lists them.
PlistValue expectedDefaults()
{
    // Each helper fixes the plist type of its entry, so 0 as an integer and false as a boolean
    // stay different defaults.
    const auto I = [](int64_t v) { return PlistValue::integer(v); };
    const auto B = [](bool v) { return PlistValue::boolean(v); };
    const auto S = [](const char* v) { return PlistValue::string(v); };
    const auto R = [](double v) { return PlistValue::real(v); };
    // The order of the rows matters: the first test compares them with the file position by
    // position. A new default has to be inserted at the place where the file lists it, and the
    // counts of 53 in this file change with it.
    const std::vector<std::pair<const char*, PlistValue>> table = {
        {"TipNumber", I(1)}, {"TipStartup", B(true)}, {"Tooltips", B(true)}, {"MenuSound", B(true)},
        {"AveTotalWords", I(0)}, {"AveTotalTime", I(0)}, {"ReadTime", I(0)}, {"WizardScreen", B(true)},
        {"TabLabel", S("Course Mode")}, {"LastAdminMode", I(0)},
        {"LastTestSetSavedInEditor", S("")}, {"LastTestSavedInEditor", S("")}, {"LastDrillTextInEditor", S("")},
        {"LastDrillSetInEditor", S("")}, {"LastDrillInEditor", S("")}, {"LastDrillTextSet", S("")},
        {"LastDrillText", S("")}, {"LastDrillTextSetForLoading", S("")}, {"LastDrillTextForLoading", S("")},
        {"LastDrillSet", S("")}, {"LastDrill", S("")}, {"LastWarmupDrill", S("")}, {"LastCompTestSet", S("")},
        {"LastCompTest", S("")}, {"LastCompTestSetForLoading", S("")}, {"LastCompTestForLoading", S("")},
        {"LastCustOptSet", S("")}, {"LastCustOption", S("")}, {"LastForcedOptionSet", S("")},
        {"LastCourseSet", S("")}, {"LastCourse", S("")}, {"CurActivity", I(0)}, {"LastCompSpeed", I(400)},
        {"ScreenX", I(-1)}, {"ScreenY", I(-1)}, {"SpeakingOn", B(false)}, {"VoiceCreator", I(1835364215)},
        {"VoiceID", I(201)}, {"BackgroundColorR", I(15073)}, {"BackgroundColorG", I(21626)},
        {"BackgroundColorB", I(22282)}, {"OverrideRelativeType", B(false)}, {"OverrideSpeedFactor", R(1.5)},
        {"OverrideForceToChar", B(true)}, {"OverrideCustomSpeed", I(200)}, {"OverrideSpeedType", I(0)},
        {"OverrideIgnoreFineTune", B(false)}, {"ForcedSpeedRelativeType", B(false)},
        {"ForcedSpeedSpeedFactor", R(1.5)}, {"ForcedSpeedForceToChar", B(true)},
        {"ForcedSpeedCustomSpeed", I(200)}, {"ForcedSpeedSpeedType", I(0)},
        {"ForcedSpeedIgnoreFineTune", B(false)},
    };
    PlistValue d = PlistValue::dict();
    for (const auto& [k, v] : table)
        d.set(k, v);
    return d;
}

TEST_F(CurrentPrefsTest, ANewUserGetsTheDefaultsInTheirOrder)
{
    prefs().loadPrefsFileForUser("Ann");
    const PlistValue file = stored();
    const PlistValue expected = expectedDefaults();
    // Guards the table itself, so that a row lost here is not mistaken for a matching file.
    ASSERT_EQ(expected.size(), 53u);
    // Has to be fatal, since the loop below indexes the file's items with positions taken from the
    // expected list.
    ASSERT_EQ(file.size(), expected.size());
    for (size_t i = 0; i < expected.items().size(); ++i) {
        EXPECT_EQ(file.items()[i].first, expected.items()[i].first);
        EXPECT_TRUE(file.items()[i].second == expected.items()[i].second) << expected.items()[i].first;
    }
    // Negative integers are written as such.
    EXPECT_NE(readFile("Users/Ann/prefs").find("<integer>-1</integer>"), std::string::npos);

    EXPECT_EQ(prefs().intValue("TipNumber"), 1);
    EXPECT_TRUE(prefs().boolValue("MenuSound"));
    EXPECT_EQ(prefs().stringValue("TabLabel"), "Course Mode");
    EXPECT_EQ(prefs().doubleValue("OverrideSpeedFactor"), 1.5);
    EXPECT_EQ(prefs().intValue("ScreenY"), -1);
    // The voice ID comes back as the return value, equal to the VoiceID default of 201, while the
    // creator is delivered through the first pointer.
    int creator = 0, voice = 0;
    EXPECT_EQ(CurrentPrefs::getDefaultVoiceCreatorAndID(&creator, &voice), 201);
    EXPECT_EQ(creator, 1835364215);
}

TEST_F(CurrentPrefsTest, AnExistingFileIsReadAsItIsWithNoDefaultsMerged)
{
    // Mixes types on purpose: a number beyond 32 bits, an integer read as a boolean, a boolean
    // read as an integer, UTF-8 text, and digits stored as a string. Of these, just the string
    // under CurActivity counts as damage.
    const std::string file = xml("<key>TipNumber</key><integer>7</integer>\n"
                                 "<key>AveTotalTime</key><integer>5000000000</integer>\n"
                                 "<key>Tooltips</key><integer>2</integer>\n"
                                 "<key>ReadTime</key><true/>\n"
                                 "<key>LastCourse</key><string>Caf\xC3\xA9</string>\n"
                                 "<key>CurActivity</key><string>12</string>\n");
    writeFile("Users/Ann/prefs", file);
    prefs().loadPrefsFileForUser("Ann");
    // The text under a number key gets the key's default: the file as it was
    // is kept aside and the rest written back as it was read, with no other
    // default merged in.
    EXPECT_EQ(readFile("Users/Ann/prefs.damaged"), file);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(stored().find("CurActivity")->type() == PlistValue::Type::Integer);
    // The six keys written above and no more: repairing CurActivity replaces its value and adds
    // nothing.
    EXPECT_EQ(stored().size(), 6u);

    EXPECT_EQ(prefs().intValue("TipNumber"), 7);
    EXPECT_EQ(prefs().intValue("AveTotalTime"), 5000000000);
    // The stored 2 reads as true, so a boolean lookup is not limited to 0 and 1.
    EXPECT_TRUE(prefs().boolValue("Tooltips"));
    EXPECT_EQ(prefs().intValue("ReadTime"), 1);
    EXPECT_EQ(prefs().stringValue("LastCourse"), QString::fromUtf8("Caf\xC3\xA9"));
    // Missing keys, and a text under a number key.
    EXPECT_FALSE(prefs().boolValue("MenuSound"));
    // A lookup does not fall back to the default table. LastCompSpeed would be 400 in a new file,
    // but here the missing key gives 0, just as MenuSound gives false instead of true.
    EXPECT_EQ(prefs().intValue("LastCompSpeed"), 0);
    EXPECT_EQ(prefs().doubleValue("OverrideSpeedFactor"), 0.0);
    // A null QString, not merely an empty one, lets a caller tell a missing text from one stored
    // as "".
    EXPECT_TRUE(prefs().stringValue("TabLabel").isNull());
    EXPECT_EQ(prefs().intValue("CurActivity"), 0);
    // The key exists with the integer 7, but a number is not converted to text.
    EXPECT_TRUE(prefs().stringValue("TipNumber").isNull());
}

TEST_F(CurrentPrefsTest, ASetterRewritesTheFileAtOnceKeepingEveryOtherKey)
{
    prefs().loadPrefsFileForUser("Ann");
    PlistValue expected = stored();
    EXPECT_TRUE(prefs().setStringValueForKey(QString::fromUtf8("Level \xE2\x82\xAC"), "LastCourse"));
    expected.set("LastCourse", PlistValue::string("Level \xE2\x82\xAC"));
    // Comparing the whole dictionary proves both that the new text was stored and that the other
    // 52 entries were left alone.
    EXPECT_TRUE(stored() == expected);

    EXPECT_TRUE(prefs().setIntValueForKey(-7, "ScreenX"));
    EXPECT_TRUE(prefs().setBOOLValueForKey(false, "MenuSound"));
    EXPECT_TRUE(prefs().setDoubleValueForKey(2.25, "ForcedSpeedSpeedFactor"));
    // Above 2147483647, the largest signed 32-bit value, so the setter and the file both have to
    // carry 64 bits.
    EXPECT_TRUE(prefs().setIntValueForKey(3000000000, "AveTotalTime"));

    // The next logon reads back what was set.
    prefs().resetForTesting();
    prefs().loadPrefsFileForUser("Ann");
    EXPECT_EQ(prefs().intValue("ScreenX"), -7);
    EXPECT_FALSE(prefs().boolValue("MenuSound"));
    EXPECT_EQ(prefs().doubleValue("ForcedSpeedSpeedFactor"), 2.25);
    EXPECT_EQ(prefs().intValue("AveTotalTime"), 3000000000);
    EXPECT_EQ(prefs().stringValue("LastCourse"), QString::fromUtf8("Level \xE2\x82\xAC"));
    // Still 53, because the setters replaced existing keys instead of adding second entries.
    EXPECT_EQ(stored().size(), 53u);
}

TEST_F(CurrentPrefsTest, AFailedWriteLeavesThePreviousFileWhole)
{
    prefs().loadPrefsFileForUser("Ann");
    ASSERT_TRUE(prefs().setIntValueForKey(5, "TipNumber"));
    const std::string before = readFile("Users/Ann/prefs");
    for (const auto stage : {platform::AtomicFile::Stage::Open, platform::AtomicFile::Stage::Write,
                             platform::AtomicFile::Stage::Sync, platform::AtomicFile::Stage::Rename}) {
        // Returning true makes that stage fail. Each round replaces the hook, so one stage fails
        // at a time and the earlier ones run normally.
        platform::AtomicFile::setFailureHook([stage](platform::AtomicFile::Stage s, const std::string&) {
            return s == stage;
        });
        EXPECT_FALSE(prefs().setIntValueForKey(9, "TipNumber"));
        // TipNumber is still 5 on disk after each attempt to store 9, whichever stage broke off.
        EXPECT_EQ(readFile("Users/Ann/prefs"), before);
    }
}

TEST_F(CurrentPrefsTest, ADamagedFileIsSetAsideAndReplacedByTheDefaults)
{
    // Each damaged file is kept; none replaces an earlier one.
    const struct {
        std::string bytes, keptAs;
    } cases[] = {{"not a plist", "prefs.damaged"},
                 {"", "prefs.damaged-2"},
                 {"<plist version=\"1.0\"><array/></plist>", "prefs.damaged-3"},
                 {std::string("<string>\0</string>", 18), "prefs.damaged-4"}};
    for (const auto& c : cases) {
        writeFile("Users/Ann/prefs", c.bytes);
        // Emptied in each round so that the count of one below applies to this file alone.
        alerts.shown.clear();
        prefs().loadPrefsFileForUser("Ann");
        EXPECT_EQ(readFile("Users/Ann/" + c.keptAs), c.bytes);
        EXPECT_EQ(stored().size(), 53u);
        EXPECT_TRUE(prefs().boolValue("MenuSound"));
        ASSERT_EQ(alerts.shown.size(), 1u) << "told once";
        EXPECT_TRUE(alerts.lastText().contains(QString::fromStdString(c.keptAs)));
    }
}

TEST_F(CurrentPrefsTest, WithoutADictionaryLookupsAreEmptyAndSettersSaveNothing)
{
    // Before any logon.
    EXPECT_EQ(prefs().intValue("TipNumber"), 0);
    EXPECT_FALSE(prefs().setIntValueForKey(3, "TipNumber"));
    EXPECT_FALSE(prefs().savePrefsFile());

    // A user whose folder is missing: nothing can be read or written.
    prefs().loadPrefsFileForUser("Nobody");
    EXPECT_FALSE(prefs().boolValue("MenuSound"));
    EXPECT_FALSE(prefs().setBOOLValueForKey(true, "MenuSound"));
    EXPECT_FALSE(exists("Users/Nobody"));

    // A file that cannot be written while the defaults are installed.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage, const std::string&) { return true; });
    prefs().loadPrefsFileForUser("Ann");
    EXPECT_FALSE(prefs().boolValue("MenuSound"));
    EXPECT_FALSE(exists("Users/Ann/prefs"));

    // A name that is no folder name reads and writes nothing.
    platform::AtomicFile::setFailureHook({});
    prefs().loadPrefsFileForUser("../Ann");
    EXPECT_FALSE(prefs().setIntValueForKey(1, "TipNumber"));
    EXPECT_FALSE(exists("prefs"));
    EXPECT_FALSE(exists("Users/prefs"));
}

} // namespace
