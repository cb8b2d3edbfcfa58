/*
 * Follows an options record between the CurrentOptions singleton and the file
 * Users/<name>/options. A test logs a user on, loads the file, changes a copy taken with
 * getOptions() and hands it back with setOptions(), which also saves it if the file exists.
 * Records are compared in their encoded form of 436 bytes, so a field that is lost on the way
 * shows up. LeafAdmin and CurrentOptions outlive a test and are therefore reset before and after
 * each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "OptionsTestBytes.h"
#include "foundation/options/StandardOptions.h"
#include "TestSupport.h"
#include "Unprivileged.h"

namespace {

using optionstest::le32;

OptionsRec defaults()
{
    OptionsRec r;
    StandardOptions::defaultWindowOptions(&r);
    return r;
}

class CurrentOptionsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
    }
    void TearDown() override
    {
        // The hook would otherwise stay in force for the tests that run later in the same process.
        platform::AtomicFile::setFailureHook(nullptr);
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    void logOn(const std::string& name)
    {
        // A failed ASSERT leaves this helper but not the test that called it; the test would go on
        // without a valid user.
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        LeafAdmin::instance().setTheUser(name);
        ASSERT_TRUE(LeafAdmin::instance().validUser());
    }
    static std::string file(const std::string& user) { return "Users/" + user + "/options"; }
    CurrentOptions& holder() { return CurrentOptions::instance(); }
};

TEST_F(CurrentOptionsTest, NewUserGetsAFileOfDefaults)
{
    logOn("Ann");
    // Logging on does not create the file; the load below does.
    EXPECT_FALSE(exists(file("Ann")));
    ASSERT_TRUE(holder().loadOptionsFile());
    const std::string bytes = readFile(file("Ann"));
    ASSERT_EQ(bytes.size(), 436u);
    EXPECT_EQ(le32(bytes, 8), 250);   // speed
    EXPECT_EQ(le32(bytes, 44), 3);    // burst of 3
    EXPECT_EQ(le32(bytes, 156), 48);  // font size
    // The explicit length keeps the NUL in the comparison. Built from the literal alone, the
    // string would end after seven characters.
    EXPECT_EQ(bytes.substr(160, 8), std::string("ArialMT\0", 8));
    EXPECT_EQ(le32(bytes, 424), 1);   // modeOptNum

    OptionsRec got;
    holder().getOptions(&got);
    EXPECT_EQ(got.speed, 250);
    EXPECT_EQ(got.unit, 0);
    EXPECT_EQ(got.displayMode.mode, 0);
    EXPECT_EQ(got.displayMode.modeOpt, 0);
    EXPECT_EQ(got.displayMode.modeOptNum, 1);
    EXPECT_EQ(got.burst.burstType, 0);
    EXPECT_EQ(got.burst.burstNum, 3);
    EXPECT_EQ(got.font.fontColor.b, 0);
    EXPECT_EQ(got.font.backgroundColor.r, 0);
    EXPECT_EQ(encodeOptionsRec(got), bytes);
}

TEST_F(CurrentOptionsTest, WithoutAUserLoadingFailsAndNothingIsWritten)
{
    // The load reports failure, but the holder is still usable and hands out the defaults.
    EXPECT_FALSE(holder().loadOptionsFile());
    OptionsRec got;
    holder().getOptions(&got);
    EXPECT_EQ(encodeOptionsRec(got), encodeOptionsRec(defaults()));
    EXPECT_FALSE(exists("Users"));
}

TEST_F(CurrentOptionsTest, StoredSpeedZeroGivesTheFullDefaultsAndRewritesTheFile)
{
    logOn("Ann");
    OptionsRec odd = defaults();
    // A stored speed of 0 makes the load discard the whole record. The odd low speed and font size
    // are there to show that no other field is kept.
    odd.speed = 0;
    odd.lowSpeed = 7;
    odd.font.size = 99;
    writeFile(file("Ann"), encodeOptionsRec(odd));
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec got;
    holder().getOptions(&got);
    EXPECT_EQ(encodeOptionsRec(got), encodeOptionsRec(defaults()));
    EXPECT_EQ(readFile(file("Ann")), encodeOptionsRec(defaults()));
}

TEST_F(CurrentOptionsTest, SetOptionsSurvivesARestart)
{
    logOn("Ann");
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec r;
    holder().getOptions(&r);
    r.speed = 612;
    r.unit = 2;
    r.windowX = 33;
    r.displayMode.modeOptCombineRes = true;
    r.jnk1 = 5;
    std::strcpy(r.font.fontName, "Georgia");
    // Saves at once; no separate call is needed for the bytes to be in the file.
    holder().setOptions(&r);
    const std::string saved = readFile(file("Ann"));
    EXPECT_EQ(saved, encodeOptionsRec(r));

    // Clears what is held in memory, as a new start would, so the values below can come from the
    // file alone.
    holder().resetForTesting();
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec again;
    holder().getOptions(&again);
    EXPECT_EQ(encodeOptionsRec(again), saved);
}

TEST_F(CurrentOptionsTest, ADeletedFileIsNotRecreatedBySavingButByTheNextLoad)
{
    logOn("Ann");
    ASSERT_TRUE(holder().loadOptionsFile());
    std::filesystem::remove(data() + file("Ann"));
    OptionsRec r;
    holder().getOptions(&r);
    r.speed = 300;
    // Without a file there is nothing to overwrite, and the save is skipped without an alert. The
    // speed of 300 never reaches the disk, and the next load starts from the defaults.
    holder().setOptions(&r);
    EXPECT_FALSE(exists(file("Ann")));
    EXPECT_TRUE(alerts.shown.empty());
    ASSERT_TRUE(holder().loadOptionsFile());
    EXPECT_EQ(readFile(file("Ann")), encodeOptionsRec(defaults()));
}

TEST_F(CurrentOptionsTest, AUserWithoutAFileKeepsThePreviousCombineFlagAndSpareByte)
{
    logOn("Ann");
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec r;
    holder().getOptions(&r);
    r.displayMode.modeOptCombineRes = true;
    r.jnk1 = 42;
    r.speed = 700;
    holder().setOptions(&r);

    // The holder is deliberately not reset here, so Ann's record is still in memory when Bob's
    // first load fills in the defaults. His speed goes back to 250, but the two fields checked
    // last keep her values.
    logOn("Bob");
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec bob;
    holder().getOptions(&bob);
    EXPECT_EQ(bob.speed, 250);
    EXPECT_TRUE(bob.displayMode.modeOptCombineRes);
    EXPECT_EQ(bob.jnk1, 42);
}

TEST_F(CurrentOptionsTest, ATruncatedFileKeepsWhatItHoldsAndTheDefaultsForTheRest)
{
    logOn("Ann");
    OptionsRec stored = defaults();
    stored.lowSpeed = 120;
    stored.speed = 480;
    stored.windowWidth = 900;
    stored.font.size = 30; // beyond the cut
    // The first 100 bytes include the low speed, the speed at 8 and the window width at 32. The
    // font size at 156 is cut off, so it comes back as the default 48 and not as 30.
    const std::string cut = encodeOptionsRec(stored).substr(0, 100);
    writeFile(file("Ann"), cut);
    ASSERT_TRUE(holder().loadOptionsFile());
    // The damaged file is kept aside, the user told once, and a whole record
    // of what it held written in its place.
    EXPECT_EQ(readFile(file("Ann") + ".damaged"), cut);
    EXPECT_EQ(alerts.shown.size(), 1u);

    OptionsRec got;
    holder().getOptions(&got);
    EXPECT_EQ(got.lowSpeed, 120);
    EXPECT_EQ(got.speed, 480);
    EXPECT_EQ(got.windowWidth, 900);
    EXPECT_EQ(got.font.size, 48);
    EXPECT_STREQ(got.font.fontName, "ArialMT");
    EXPECT_EQ(readFile(file("Ann")), encodeOptionsRec(got));

    // The next change writes a whole record that still holds the values read.
    got.timer = 90;
    holder().setOptions(&got);
    const std::string whole = readFile(file("Ann"));
    ASSERT_EQ(whole.size(), 436u);
    // Changing the timer must not disturb what was saved from the damaged file; these bytes
    // include the speed of 480.
    EXPECT_EQ(whole.substr(0, 16), cut.substr(0, 16));
    EXPECT_EQ(le32(whole, 32), 900);

    // An empty file reads as the defaults.
    writeFile(file("Ann"), "");
    ASSERT_TRUE(holder().loadOptionsFile());
    holder().getOptions(&got);
    EXPECT_EQ(got.speed, 250);
}

TEST_F(CurrentOptionsTest, AnOptionsEntryThatCannotBeReadFailsAndKeepsTheRecord)
{
    logOn("Ann");
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec r;
    holder().getOptions(&r);
    r.speed = 321;
    holder().setOptions(&r);
    std::filesystem::remove(data() + file("Ann"));
    // A folder now stands where the file should be. It cannot be read as options, and the folder
    // inside it shows later whether saving has removed it.
    std::filesystem::create_directories(data() + file("Ann") + "/inside");
    EXPECT_FALSE(holder().loadOptionsFile());
    holder().getOptions(&r);
    // A failed read keeps the record already held; it does not fall back to the defaults.
    EXPECT_EQ(r.speed, 321);
    holder().setOptions(&r);
    EXPECT_TRUE(exists(file("Ann") + "/inside"));
}

TEST_F(CurrentOptionsTest, AnUnreadableFileIsLeftAloneAndNotOverwritten)
{
    logOn("Ann");
    OptionsRec kept = defaults();
    kept.speed = 555;
    const std::string stored = encodeOptionsRec(kept);
    writeFile(file("Ann"), stored);
    const std::string path = data() + file("Ann");
    // The owner may write but not read, so a save could succeed where the load failed and would
    // destroy the stored options.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    // Permission bits do not stop root, so the checks run without those rights. They come back as
    // text, and an empty text means that none failed.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               c.expect(!holder().loadOptionsFile(), "the file was read");
                                               OptionsRec r;
                                               // installs the defaults without saving over the file
                                               holder().getOptions(&r);
                                               r.speed = 260;
                                               holder().setOptions(&r);
                                               // Loading and saving together show one alert; the
                                               // refused save does not add a second.
                                               c.expect(alerts.shown.size() == 1, "not told once");
                                           }),
              "");
    // Reading has to be allowed again before the test can compare the file's contents.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(readFile(file("Ann")), stored);
    ASSERT_TRUE(holder().loadOptionsFile());
    OptionsRec r;
    holder().getOptions(&r);
    EXPECT_EQ(r.speed, 555);
}

TEST_F(CurrentOptionsTest, AFailedWriteLeavesThePreviousFileWhole)
{
    logOn("Ann");
    ASSERT_TRUE(holder().loadOptionsFile());
    const std::string before = readFile(file("Ann"));
    // Write fails while the new contents are being stored, Rename when they are about to replace
    // the old file. The old bytes must survive both.
    for (auto stage : {platform::AtomicFile::Stage::Write, platform::AtomicFile::Stage::Rename}) {
        platform::AtomicFile::setFailureHook([stage](platform::AtomicFile::Stage s, const std::string&) {
            return s == stage;
        });
        OptionsRec r;
        holder().getOptions(&r);
        r.speed = 999;
        holder().setOptions(&r);
        EXPECT_EQ(readFile(file("Ann")), before);
    }
    platform::AtomicFile::setFailureHook(nullptr);
    // Counts the entries of the user's folder, where a leftover temporary file would turn up.
    const auto entries = std::distance(std::filesystem::directory_iterator(data() + "Users/Ann"),
                                       std::filesystem::directory_iterator());
    EXPECT_LE(entries, 2); // "options" and the lock file; no temporary left behind
}

TEST_F(CurrentOptionsTest, SwapCopiesTheRecordExactly)
{
    OptionsRec a = defaults();
    // Values at the top of their unsigned fields would change if they passed through a narrower
    // type on the way.
    a.timer = 0xFFFFFFF0u;
    a.unit = 0xFFFF;
    a.jnk1 = -1;
    // This byte lies far behind the NUL that ends "ArialMT". Copying the name as a string would
    // miss it, so the record has to be copied whole.
    a.font.fontName[250] = 'z';
    OptionsRec b;
    CurrentOptions::swapValuesFromTo(&a, &b);
    EXPECT_EQ(encodeOptionsRec(b), encodeOptionsRec(a));
}

} // namespace
