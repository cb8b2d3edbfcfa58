/*
 * Checks how the installation's settings travel between the plist "globalConfig" and the two
 * records MiscRec and BrsRec. The fixture empties the GlobalOptions singleton around each test,
 * and the first get or save after that loads the file, or writes one with the defaults when there
 * is none. Later calls work from the loaded values, so a test calls resetForTesting() wherever it
 * needs a new run. Expectations look at both ends: the records handed out, and the file, parsed by
 * stored() or compared as raw bytes.
 */
#include "foundation/users/GlobalOptions.h"

#include "platform/AtomicFile.h"
#include "foundation/base/ObjUtils.h"
#include "platform/Plist.h"
#include "TestSupport.h"

#include <cstring>

namespace {

using platform::PlistValue;

class GlobalOptionsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The singleton outlives a test, so values loaded by the one before would otherwise hide
        // this test's file.
        options().resetForTesting();
    }
    void TearDown() override
    {
        // The hook is static and would go on failing writes in later tests if a test ended before
        // removing it.
        platform::AtomicFile::setFailureHook({});
        options().resetForTesting();
        DataFolderTest::TearDown();
    }
    static GlobalOptions& options() { return GlobalOptions::instance(); }

    // Parses the file anew on each call, so it shows what is on disk and not what the singleton
    // holds.
    PlistValue stored() const
    {
        PlistValue root;
        EXPECT_TRUE(platform::Plist::readFile(data() + "globalConfig", root));
        return root;
    }
    // A "globalConfig" of the given entries, written by the test itself.
    void writeConfig(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        // Each value is a complete XML element, so the caller picks the plist type, as with
        // "<true/>" for a flag. Nothing is escaped.
        for (const auto& [key, value] : entries)
            xml += "\t<key>" + key + "</key>\n\t" + value + "\n";
        writeFile("globalConfig", xml + "</dict>\n</plist>\n");
    }
    static std::string n(long long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
};

// These 18 numbers and FontNameKey, which is a string and checked apart, make up the 19 keys of a
// full file.
const std::vector<std::pair<std::string, int64_t>> kDefaultNumbers = {
    {"ExcludeRepeateCancelledKey", 1}, {"ExcludeLowSpeedKey", 1}, {"ExcludeHighSpeedKey", 1},
    {"RequiredPercentKey", 1}, {"LowSpeedKey", 20}, {"HighSpeedKey", 1500}, {"RequiredPercentValueKey", 75},
    {"LockoutCompStoriesKey", 1}, {"LockoutWizardScreenKey", 1}, {"AllowManualOverrideKey", 1},
    {"ForceUsersToLogonKey", 1}, {"AddUserFromLogonScreenKey", 1}, {"LockoutMenuModeKey", 0},
    {"LockoutExpertModeKey", 0}, {"ForceCourseInOrderKey", 1}, {"ForceCourseCompletionKey", 0},
    {"HideBackToQuizButton", 0}, {"FontSizeKey", 18},
};

TEST_F(GlobalOptionsTest, AMissingFileGivesTheDefaultsAndIsWrittenWith19Keys)
{
    MiscRec misc;
    options().getMiscValues(&misc);
    MiscRec defaults;
    GlobalOptions::getMiscDefaults(&defaults);
    // Compares every byte, reserved fields included, so both calls have to fill the whole record
    // alike.
    EXPECT_EQ(std::memcmp(&misc, &defaults, sizeof misc), 0);
    EXPECT_EQ(misc.forceUsersToLogon, 1u);
    EXPECT_EQ(misc.fontSize, 18);
    EXPECT_STREQ(misc.fontName, "ArialMT");
    BrsRec brs;
    options().getBRSValues(&brs);
    EXPECT_EQ(brs.lowSpeed, 20u);
    EXPECT_EQ(brs.highSpeed, 1500u);
    EXPECT_EQ(brs.requiredPercent, 75u);

    const PlistValue file = stored();
    ASSERT_EQ(file.size(), 19u);
    for (const auto& [key, value] : kDefaultNumbers) {
        const PlistValue* v = file.find(key);
        ASSERT_TRUE(v) << key;
        // Flags are written as integers too, not as plist booleans.
        EXPECT_EQ(v->type(), PlistValue::Type::Integer) << key;
        EXPECT_EQ(v->toInt(), value) << key;
    }
    ASSERT_TRUE(file.find("FontNameKey"));
    EXPECT_EQ(file.find("FontNameKey")->type(), PlistValue::Type::String);
    EXPECT_EQ(file.find("FontNameKey")->toString(), "ArialMT");
}

TEST_F(GlobalOptionsTest, AnExistingFileIsReadAsItIsOnceARun)
{
    // Each entry tries one conversion: a plain number, a flag, a number beyond the signed 32-bit
    // range, a boolean where a number is usual, and a name longer than its field.
    writeConfig({{"LowSpeedKey", n(35)},
                 {"LockoutMenuModeKey", n(1)},
                 {"FontSizeKey", n(4294967295)},
                 {"HideBackToQuizButton", "<true/>"},
                 {"FontNameKey", "<string>" + std::string(70, 'F') + "</string>"}});
    const std::string file = readFile("globalConfig");
    MiscRec misc;
    options().getMiscValues(&misc);
    EXPECT_EQ(misc.forceUsersToLogon, 0u) << "missing keys read 0";
    EXPECT_EQ(misc.lockoutCompStories, 0u);
    EXPECT_EQ(misc.lockoutMenuMode, 1u);
    EXPECT_EQ(misc.hideBackToQuizButton, 1u);
    // 4294967295 is 0xFFFFFFFF, which reads as -1 in a signed 32-bit field.
    EXPECT_EQ(misc.fontSize, -1);
    // Of the 70 characters 62 are kept and the last eight dropped.
    EXPECT_EQ(std::string(misc.fontName), std::string(62, 'F'));
    BrsRec brs;
    options().getBRSValues(&brs);
    EXPECT_EQ(brs.lowSpeed, 35u);
    // A key absent from an existing file reads 0, not the default 1500; defaults are for a file
    // that is absent or damaged.
    EXPECT_EQ(brs.highSpeed, 0u);
    EXPECT_EQ(readFile("globalConfig"), file) << "reading writes nothing";

    // Changes by another computer are not seen until the next run.
    writeConfig({{"LowSpeedKey", n(99)}});
    options().getBRSValues(&brs);
    EXPECT_EQ(brs.lowSpeed, 35u);
    options().resetForTesting();
    options().getBRSValues(&brs);
    EXPECT_EQ(brs.lowSpeed, 99u);
    // A missing font name leaves the field as it was (empty at the first load).
    options().getMiscValues(&misc);
    // The record still held the 62 letters from before, so the empty name was copied over them.
    EXPECT_STREQ(misc.fontName, "");
}

TEST_F(GlobalOptionsTest, SavingClearsTheReservedWordsAndKeepsTheOtherRecord)
{
    writeConfig({{"LockoutExpertModeKey", n(1)}, {"ForceUsersToLogonKey", n(1)}, {"FontSizeKey", n(-3)},
                 {"FontNameKey", "<string>Times-Roman</string>"}});
    // Saved before anything was read: the other record comes from the file.
    BrsRec brs;
    GlobalOptions::getBRSDefaults(&brs);
    brs.lowSpeed = 50;
    // Nonzero filler makes it visible that the reserved words are cleared.
    std::fill(std::begin(brs.reserved), std::end(brs.reserved), 0xABCDu);
    ASSERT_TRUE(options().saveBRSValues(&brs));

    BrsRec back;
    options().getBRSValues(&back);
    EXPECT_EQ(back.lowSpeed, 50u);
    for (uint32_t r : back.reserved)
        EXPECT_EQ(r, 0u);
    MiscRec misc;
    options().getMiscValues(&misc);
    // The default is 0, so this 1 can only come from the file.
    EXPECT_EQ(misc.lockoutExpertMode, 1u);
    EXPECT_EQ(misc.forceUsersToLogon, 1u);

    misc.reserved[0] = 7;
    std::memset(misc.res, 0x5A, sizeof misc.res);
    misc.allowManualOverride = 0;
    ASSERT_TRUE(options().saveMiscValues(&misc));
    options().getMiscValues(&misc);
    // The same record is read back into, so the filler has to be overwritten and not just left out
    // of the file.
    EXPECT_EQ(misc.reserved[0], 0u);
    EXPECT_EQ(misc.res[100], 0);

    // The next run reads what was saved; the signed font size survives.
    options().resetForTesting();
    options().getMiscValues(&misc);
    EXPECT_EQ(misc.fontSize, -3);
    EXPECT_STREQ(misc.fontName, "Times-Roman");
    EXPECT_EQ(misc.allowManualOverride, 0u);
    EXPECT_EQ(misc.lockoutExpertMode, 1u);
    options().getBRSValues(&back);
    EXPECT_EQ(back.lowSpeed, 50u);
    // The file began with four keys; saving writes the full set.
    EXPECT_EQ(stored().size(), 19u);
}

TEST_F(GlobalOptionsTest, FailedWritesAndDamagedFilesLoseNothing)
{
    // A null record is accepted: the call just loads, which here creates the default file to
    // compare with later.
    options().getBRSValues(nullptr);
    const std::string before = readFile("globalConfig");
    // Returning true makes that stage fail, here each write of any file.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    BrsRec brs;
    GlobalOptions::getBRSDefaults(&brs);
    brs.highSpeed = 999;
    EXPECT_FALSE(options().saveBRSValues(&brs));
    EXPECT_EQ(readFile("globalConfig"), before);
    // Writes must work again, as the next part needs the damaged file set aside and a new one
    // written.
    platform::AtomicFile::setFailureHook({});

    options().resetForTesting();
    writeFile("globalConfig", "<plist><dict><key>LowSpeedKey</key>");
    MiscRec misc;
    options().getMiscValues(&misc);
    // The default 1 shows that nothing was taken from the broken file; a readable file without
    // this key would give 0.
    EXPECT_EQ(misc.forceUsersToLogon, 1u);
    EXPECT_EQ(readFile("globalConfig.damaged"), "<plist><dict><key>LowSpeedKey</key>");
    EXPECT_EQ(stored().size(), 19u);
}

TEST_F(GlobalOptionsTest, TheOnlineHelpAddressIsASettingOfTheInstallation)
{
    const QString builtIn = ObjUtils::onlineHelpAddress();
    options().getMiscValues(nullptr);
    EXPECT_EQ(ObjUtils::onlineHelpAddress(), builtIn);
    // The address is not among the default keys, so the built-in one is not frozen into the file.
    EXPECT_FALSE(stored().contains("OnlineHelpAddressKey"));

    options().resetForTesting();
    writeConfig({{"OnlineHelpAddressKey", "<string>https://help.example.net/reading</string>"}});
    // Loading is what hands the address on to ObjUtils.
    options().getMiscValues(nullptr);
    EXPECT_EQ(ObjUtils::onlineHelpAddress(), "https://help.example.net/reading");
    MiscRec misc;
    GlobalOptions::getMiscDefaults(&misc);
    // Saving a record of defaults must carry this key over from the loaded file.
    ASSERT_TRUE(options().saveMiscValues(&misc));
    ASSERT_TRUE(stored().find("OnlineHelpAddressKey"));
    EXPECT_EQ(stored().find("OnlineHelpAddressKey")->toString(), "https://help.example.net/reading");

    options().resetForTesting();
    // The reset also takes back the address in ObjUtils, so it does not reach later tests.
    EXPECT_EQ(ObjUtils::onlineHelpAddress(), builtIn);
}

} // namespace
