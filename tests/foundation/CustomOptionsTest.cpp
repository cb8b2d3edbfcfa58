/*
 * Checks the files that hold named sets of display options: fixed records of 692 bytes with
 * little-endian numbers, one ".db" file per set in CustomOptions3. Tests build records byte by
 * byte with pcRecord, write them as a set, and then read them through CustomOptionsFilesList or
 * change them through CustomOptionsFiles. Results are compared at raw offsets as well as through
 * the decoded structs, so the file layout itself is pinned down. The fixture resets the shared
 * user and option state, which makes the defaults the current options whenever a test adds one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/users/LeafAdmin.h"
#include "OptionsTestBytes.h"
#include "foundation/options/StandardOptions.h"
#include "TestSupport.h"

namespace {

using optionstest::le32;
using optionstest::pcRecord;

// The name sits at the start of a record and ends at the first NUL, so record 2 is read from byte
// 1384. The file must really hold that record, because nothing here checks the length.
std::string nameAt(const std::string& file, size_t record) { return std::string(file.c_str() + record * 692); }

class CustomOptionsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Adding an option copies the current options, so a user or options left over from another
        // test would change the stored bytes.
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        // Creating a set does not have to make this folder; the test of set names removes it again
        // to see what happens without it.
        std::filesystem::create_directories(data() + "CustomOptions3");
    }
    void TearDown() override
    {
        // Clears a failure hook that a test may have left when a fatal assertion ended it early.
        platform::AtomicFile::setFailureHook(nullptr);
        CurrentOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    // Gives a path relative to the data folder, as readFile, writeFile and exists take it. Direct
    // std::filesystem calls need data() in front.
    static std::string set(const std::string& name) { return "CustomOptions3/" + name + ".db"; }
};

TEST_F(CustomOptionsTest, ReadsWholeRecordsSortedByNameAndIgnoresTheRemainder)
{
    const std::string zeta = pcRecord("Zeta").i32(84, 300).str(176, "Times New Roman").i32(288, 1).b;
    // The fields mostly get values that differ from one another, so a wrong offset shows up as a
    // wrong number. Offsets 108, 112 and 116 hold 4, 9 and 9 where the real fields at 416, 420 and
    // 424 hold 3, 8 and 2; reading the copies would therefore fail the displayMode checks.
    const std::string alpha = pcRecord("Alpha")
                                  .i32(84, 500)
                                  .i32(92, 10).i32(96, 20).i32(100, 30)
                                  .i32(108, 4).i32(112, 9).i32(116, 9) // copies, not read
                                  .i32(120, 2).i32(132, 90).i32(136, 1900).i32(140, 1)
                                  .i32(144, 1).i32(148, 410).i32(152, 7)
                                  .i32(172, 1)
                                  .str(176, "Arial")
                                  .i32(260, 65535).i32(264, 1).i32(268, 2)
                                  .i32(288, 3).i32(292, 5).i32(296, 1)
                                  .i32(300, 22).i32(308, -1).i32(312, 40).i32(316, 1024).i32(320, 738)
                                  .i32(324, 947)
                                  .u8(328, 0).u8(329, 1)
                                  .i16(330, 2).i16(332, 30)
                                  .u8(414, 1)
                                  .i32(416, 3).i32(420, 8).i32(424, 2).u8(428, 2)
                                  .i32(436, 7).i32(440, 8).i32(444, 9)
                                  .i32(452, 11).i32(456, 12).i32(460, 13)
                                  .i32(464, 1).i32(468, 420).i32(472, 1).i32(476, 430).i32(480, 1).i32(484, 440)
                                  .i32(488, 5).i32(552, 14)
                                  .b;
    // Two records take 1384 bytes and the 116 left over are too few for a third, so the count is
    // 1500 / 692 = 2. Zeta is stored first to show that the list sorts.
    writeFile(set("Mine"), zeta + alpha + std::string(116, 'J')); // 1500 bytes

    const CustomOptionsFilesList list("Mine");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.stringAtIndex(0), "Alpha");
    EXPECT_EQ(list.stringAtIndex(1), "Zeta");
    EXPECT_STREQ(list.getSetName(), "Mine");

    const OptionsRec& a = list.optionFileRecFromIndex(0)->options;
    EXPECT_STREQ(list.optionFileRecFromIndex(0)->name, "Alpha");
    EXPECT_EQ(a.speed, 500);
    EXPECT_EQ(a.font.backgroundColor.b, 30);
    EXPECT_EQ(a.burst.burstType, 2);
    EXPECT_EQ(a.lowSpeed, 90);
    EXPECT_EQ(a.highSpeed, 1900);
    EXPECT_EQ(a.unit, 1);
    EXPECT_EQ(a.delay.bLongWordDelay, 1);
    EXPECT_EQ(a.delay.longWordDelay, 410);
    EXPECT_EQ(a.delay.wordLength, 7);
    EXPECT_EQ(a.delay.bFixed, 1);
    EXPECT_STREQ(a.font.fontName, "Arial-BoldMT");
    // Four style bits, set through offsets 288, 292, 296 and 414. The 5 stored at 292 counts as
    // set just as a 1 does.
    EXPECT_EQ(a.font.style, 1 + 2 + 4 + 8);
    EXPECT_EQ(a.font.fontColor.g, 1);
    EXPECT_EQ(a.font.size, 22);
    EXPECT_EQ(a.windowX, -1);
    EXPECT_EQ(a.windowHeight, 738);
    EXPECT_EQ(a.font.margin, 947);
    // The file stores whether a strip is shown and the struct whether it is hidden, so the meaning
    // flips: 0 at byte 328 gives 1 here, and 1 at byte 329 gives 0 below.
    EXPECT_EQ(a.hideProgress, 1);
    EXPECT_EQ(a.hideControls, 0);
    // Minutes and seconds are stored apart and joined on reading: 2 * 60 + 30 = 150.
    EXPECT_EQ(a.timer, 150u);
    EXPECT_EQ(a.displayMode.mode, 3);
    EXPECT_EQ(a.displayMode.modeOpt, 8);
    EXPECT_EQ(a.displayMode.modeOptNum, 2);
    // Stored as 2, so a byte other than 1 can also mean true.
    EXPECT_TRUE(a.displayMode.modeOptCombineRes);
    EXPECT_EQ(a.font.highlightBackgroundColor.r, 7);
    EXPECT_EQ(a.font.highlightFontColor.b, 13);
    // The record has no alpha values; reading fills in 65535 for each colour.
    for (const ColorRec* c : {&a.font.fontColor, &a.font.backgroundColor, &a.font.highlightBackgroundColor,
                              &a.font.highlightFontColor})
        EXPECT_EQ(c->a, 65535);
    EXPECT_EQ(a.delay.beginningOfPageDelay, 430);
    EXPECT_EQ(a.delay.bMinimumDelay, 1);
    EXPECT_EQ(a.delay.minimumDelay, 440);
    EXPECT_EQ(a.burst.burstNum, 5);
    EXPECT_EQ(a.speechSpeed, 14);

    // Bold only when offset 288 holds exactly 3.
    const OptionsRec& z = list.optionFileRecFromIndex(1)->options;
    EXPECT_STREQ(z.font.fontName, "TimesNewRomanPSMT");
    // Zeta holds 1 at offset 288, which is neither bold nor any other style bit.
    EXPECT_EQ(z.font.style, 0);
    EXPECT_EQ(z.hideProgress, 1);
}

TEST_F(CustomOptionsTest, ConvertingARecordWritesTheDocumentedBytes)
{
    OptionFileRec rec;
    std::strcpy(rec.name, "Speedy");
    // The preset fills the options, so the changes below have to come after it or they would be
    // overwritten.
    StandardOptions::getStandardOptionByCode(&rec.options, 4012);
    rec.options.font.style = 1 + 2 + 4 + 8;
    rec.options.timer = 150;
    rec.options.hideProgress = 1;
    rec.options.displayMode.modeOptCombineRes = true;
    OptionsPCRec pc;
    CustomOptionsFiles::convertToPCRecFromOptions(&pc, &rec);
    // The encoder writes into this buffer through a bare pointer, so the string must have the full
    // record size beforehand.
    std::string b(692, '\0');
    encodeOptionsPCRec(pc, reinterpret_cast<unsigned char*>(b.data()));

    EXPECT_EQ(nameAt(b, 0), "Speedy");
    EXPECT_EQ(le32(b, 84), 250);
    EXPECT_EQ(le32(b, 108), 4);  // mode, also here
    EXPECT_EQ(le32(b, 112), 3);  // modeOptNum, twice
    EXPECT_EQ(le32(b, 116), 3);
    EXPECT_EQ(le32(b, 416), 4);
    EXPECT_EQ(le32(b, 420), 8);
    EXPECT_EQ(le32(b, 424), 3);
    EXPECT_EQ(std::string(b.c_str() + 176), "Arial-BoldMT");
    EXPECT_EQ(le32(b, 260), 32768); // S1 font colour
    EXPECT_EQ(le32(b, 288), 3);
    EXPECT_EQ(le32(b, 292), 1);
    EXPECT_EQ(le32(b, 296), 1);
    // One-byte fields are read straight from the string. For the two-byte minutes and seconds
    // below this looks at the low byte, which is enough for values as small as 2 and 30.
    EXPECT_EQ(b[414], 1);
    EXPECT_EQ(le32(b, 300), 18);
    EXPECT_EQ(le32(b, 316), 1024);
    EXPECT_EQ(le32(b, 324), 360);
    EXPECT_EQ(b[328], 0); // top strip hidden
    EXPECT_EQ(b[329], 1);
    EXPECT_EQ(b[330], 2); // 2 minutes 30 seconds
    EXPECT_EQ(b[332], 30);
    EXPECT_EQ(b[428], 1);
    EXPECT_EQ(le32(b, 172), 1); // bFixed
    EXPECT_EQ(le32(b, 488), 3);
    EXPECT_EQ(le32(b, 552), 11);
    EXPECT_EQ(le32(b, 104), 0); // no alpha is stored

    OptionFileRec back;
    CustomOptionsFiles::convertFromPCRecToOptions(&pc, &back);
    // Comparing the encoded forms covers the options in one step and does not depend on padding
    // bytes in the struct.
    EXPECT_EQ(encodeOptionsRec(back.options), encodeOptionsRec(rec.options));
}

TEST_F(CustomOptionsTest, TimersBeyondSixteenBitMinutesAreHeldAtTheLongest)
{
    OptionFileRec rec;
    // This is 33333333 minutes and 20 seconds. The minutes do not fit in 16 bits, so the whole
    // time becomes 32767:59; the seconds are raised to 59 too instead of keeping the 20.
    rec.options.timer = 2000000000u;
    OptionsPCRec pc;
    CustomOptionsFiles::convertToPCRecFromOptions(&pc, &rec);
    EXPECT_EQ(pc.timerMinutes, 32767);
    EXPECT_EQ(pc.timerSeconds, 59);
    // The seconds still hold 59. Plain arithmetic would give -5 * 60 + 59 = -241, a huge number
    // once unsigned, so negative minutes have to yield 0 for the whole timer.
    pc.timerMinutes = -5;
    CustomOptionsFiles::convertFromPCRecToOptions(&pc, &rec);
    EXPECT_EQ(rec.options.timer, 0u);
}

TEST_F(CustomOptionsTest, FontFamiliesMapToPostScriptNames)
{
    struct Case {
        const char* in;
        bool bold;
        const char* out;
    } cases[] = {
        {"Times New Roman", true, "TimesNewRomanPS-BoldMT"}, {"Times New Roman", false, "TimesNewRomanPSMT"},
        {"Arial", true, "Arial-BoldMT"},                     {"Arial", false, "ArialMT"},
        {"Courier New", true, "CourierNewPS-BoldMT"},        {"Courier New", false, "CourierNewPSMT"},
        {"Arial Black", true, "Arial Black"},                {"Helvetica", true, "Helvetica"},
    };
    for (const Case& c : cases) {
        // The name is replaced in place and may grow, as "Courier New" does, so each case gets a
        // fresh buffer with room to spare and the function is told its size.
        char name[80] = {};
        std::strcpy(name, c.in);
        CustomOptionsFiles::mapFontNameBold(name, sizeof name, c.bold);
        EXPECT_STREQ(name, c.out) << c.in << " bold " << c.bold;
    }
}

TEST_F(CustomOptionsTest, AddingStoresTheCurrentOptionsOncePerExactName)
{
    ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Mine"));
    EXPECT_EQ(readFile(set("Mine")).size(), 0u);

    EXPECT_TRUE(CustomOptionsFiles::addOptionToSet("Drill", "Mine"));
    std::string file = readFile(set("Mine"));
    ASSERT_EQ(file.size(), 692u);
    EXPECT_EQ(nameAt(file, 0), "Drill");
    EXPECT_EQ(le32(file, 84), 250); // the current options: the defaults without a user

    EXPECT_FALSE(CustomOptionsFiles::addOptionToSet("Drill", "Mine"));
    // A refused name leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(set("Mine")), file);
    // Option names differ by case, unlike set names, so this adds a second record.
    EXPECT_TRUE(CustomOptionsFiles::addOptionToSet("drill", "Mine"));
    EXPECT_EQ(readFile(set("Mine")).size(), 2 * 692u);

    // A long name is stored cut to 62 bytes, and that cut name counts as taken.
    const std::string longName(70, 'L');
    EXPECT_TRUE(CustomOptionsFiles::addOptionToSet(longName, "Mine"));
    // This name differs from the first one only after byte 62, so both are cut to the same 62
    // letters and the second is refused as a duplicate.
    EXPECT_FALSE(CustomOptionsFiles::addOptionToSet(longName.substr(0, 62) + "other", "Mine"));
    file = readFile(set("Mine"));
    ASSERT_EQ(file.size(), 3 * 692u);
    EXPECT_EQ(nameAt(file, 2), std::string(62, 'L'));

    EXPECT_FALSE(CustomOptionsFiles::addOptionToSet("", "Mine"));
    EXPECT_EQ(readFile(set("Mine")).size(), 3 * 692u);
}

TEST_F(CustomOptionsTest, AddingAfterAStrayRemainderKeepsEveryRecordReadable)
{
    // The file is 1500 bytes long. A record simply appended there would start off the 692-byte
    // grid and be read from the wrong place, so the remainder has to give way and the result is
    // exactly 2076 bytes.
    writeFile(set("Mine"), pcRecord("One").b + pcRecord("Two").b + std::string(116, 'J'));
    ASSERT_TRUE(CustomOptionsFiles::addOptionToSet("Three", "Mine"));
    const std::string file = readFile(set("Mine"));
    ASSERT_EQ(file.size(), 3 * 692u);
    const CustomOptionsFilesList list("Mine");
    ASSERT_EQ(list.count(), 3);
    // In byte order "Three" falls between "One" and "Two", although it was added last.
    EXPECT_EQ(list.indexOfEqualString(std::string("Three")), 1);
    EXPECT_EQ(list.optionFileRecFromIndex(1)->options.speed, 250);
}

TEST_F(CustomOptionsTest, RemovingRewritesTheRestInNameOrder)
{
    // Byte 600 belongs to no decoded field. It would be lost if removal rebuilt the remaining
    // records from their structs, so the raw bytes have to travel with each entry.
    const std::string c = pcRecord("Cc").i32(84, 3).u8(600, 0x77).b; // a stored byte without a field
    writeFile(set("Mine"), c + pcRecord("Aa").i32(84, 1).b + pcRecord("Bb").i32(84, 2).b);

    EXPECT_FALSE(CustomOptionsFiles::removeOptionFromSet("bb", "Mine")); // case counts
    // A failed removal does not rewrite the file either, so it is not even sorted.
    EXPECT_EQ(readFile(set("Mine")).size(), 3 * 692u);

    ASSERT_TRUE(CustomOptionsFiles::removeOptionFromSet("Bb", "Mine"));
    const std::string file = readFile(set("Mine"));
    ASSERT_EQ(file.size(), 2 * 692u);
    EXPECT_EQ(nameAt(file, 0), "Aa");
    EXPECT_EQ(nameAt(file, 1), "Cc");
    EXPECT_EQ(file.substr(692), c); // written back as it was stored
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(CustomOptionsTest, LongStoredNamesAreKeptWholeInTheFile)
{
    const std::string name80(80, 'N');
    writeFile(set("Mine"), pcRecord(name80.c_str()).b + pcRecord("Short").b);
    CustomOptionsFilesList list("Mine");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.nameAtIndex(0), name80);
    // The struct keeps 63 bytes and a terminating NUL, while the list itself holds the full 80.
    // Searching and rewriting have to use the list's name, or a long one would be shortened on the
    // next save.
    EXPECT_EQ(std::strlen(list.optionFileRecFromIndex(0)->name), 63u);
    EXPECT_EQ(list.indexOfEqualString(name80), 0);
    char buffer[16];
    ASSERT_TRUE(list.getCStringAtIndexWithSize(buffer, 0, sizeof buffer));
    // Fifteen letters and the NUL fill the 16 bytes: copying cuts the name to fit and still
    // terminates it.
    EXPECT_EQ(std::string(buffer), std::string(15, 'N'));

    // Removes "Short", which sorts after the long name, and so forces the long record to be
    // written again.
    ASSERT_TRUE(list.removeOptionAtIndex(1));
    EXPECT_EQ(nameAt(readFile(set("Mine")), 0), name80);
}

TEST_F(CustomOptionsTest, BuiltInSetsFillTheScreenAndKeepTheirOptions)
{
    const std::string rec = pcRecord("Std").i32(84, 275).i32(316, 800).i32(320, 600).b;
    writeFile(set("# Standard Options"), rec);
    writeFile(set("Mine"), rec + pcRecord("Other").i32(84, 333).b);

    OptionFileRec out;
    ASSERT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&out, "# Standard Options", "Std"));
    EXPECT_EQ(out.options.speed, 275);
    // A built-in set ignores its stored 800 by 600 and asks for the largest int. The same record
    // in "Mine" keeps its size, so the set's name decides and not the record.
    EXPECT_EQ(out.options.windowWidth, 2147483647);
    EXPECT_EQ(out.options.windowHeight, 2147483647);

    ASSERT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&out, "Mine", "Std"));
    EXPECT_EQ(out.options.windowWidth, 800);
    EXPECT_EQ(out.options.windowHeight, 600);
    ASSERT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&out, "Mine", "Other"));
    EXPECT_EQ(out.options.speed, 333);
    // An unknown option gives the first in name order.
    ASSERT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&out, "Mine", "Nope"));
    EXPECT_STREQ(out.name, "Other");

    // Built-in sets cannot lose options or be removed here; adding stays possible.
    EXPECT_FALSE(CustomOptionsFiles::removeOptionFromSet("Std", "# Standard Options"));
    EXPECT_FALSE(CustomOptionsFiles::removeOptionsSet("# Standard Options"));
    EXPECT_EQ(readFile(set("# Standard Options")), rec);
    EXPECT_TRUE(CustomOptionsFiles::addOptionToSet("Mine too", "# Standard Options"));
}

TEST_F(CustomOptionsTest, EmptyAndMissingSets)
{
    ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Empty"));
    OptionFileRec out;
    // A marker value: it must be gone afterwards, which proves that the failed call still filled
    // the result with defaults.
    out.options.speed = 1;
    EXPECT_FALSE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&out, "Empty", "x"));
    OptionsRec d;
    StandardOptions::defaultWindowOptions(&d);
    EXPECT_EQ(encodeOptionsRec(out.options), encodeOptionsRec(d));
    // An empty set is a normal state and brings no message, unlike the missing one below.
    EXPECT_TRUE(alerts.shown.empty());

    const CustomOptionsFilesList missing("Gone");
    EXPECT_EQ(missing.count(), 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), "The Custom Option file \"Gone\" could not be found");
    // Adding to a set that does not exist fails instead of creating it.
    EXPECT_FALSE(CustomOptionsFiles::addOptionToSet("x", "Gone"));
    EXPECT_FALSE(exists(set("Gone")));
}

TEST_F(CustomOptionsTest, SetNamesAreValidatedAndFoundWithoutRegardToCase)
{
    ASSERT_TRUE(CustomOptionsFiles::createOptionsSet("Mine"));
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet("Mine"));
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet("MINE"));
    std::string path;
    ASSERT_TRUE(CustomOptionsFiles::getFilePathFromFileName(path, "mINE"));
    // The path carries the name as spelled on disk, not as it was asked for. This also lets "mine"
    // and "MiNe" reach the same file on a file system that tells case apart.
    EXPECT_EQ(path, data() + "CustomOptions3/Mine.db");
    ASSERT_TRUE(CustomOptionsFiles::addOptionToSet("Drill", "mine"));
    EXPECT_EQ(CustomOptionsFilesList("MiNe").count(), 1);

    for (const char* bad : {"", "../Users", "a/b", ".hidden", "back\\slash"}) {
        EXPECT_FALSE(CustomOptionsFiles::getFilePathFromFileName(path, bad)) << bad;
        EXPECT_FALSE(CustomOptionsFiles::createOptionsSet(bad)) << bad;
    }
    // The file that "../Users" would have produced one level above the sets folder.
    EXPECT_FALSE(exists("Users.db"));
    // With ".db" this makes 256 bytes, one more than the 255 that common file systems allow for a
    // name.
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet(std::string(253, 's')));

    // Sets are the ".db" items, without the suffix.
    EXPECT_FALSE(CustomOptionsFiles::createOptionsSet("# Standard Options")); // built in: shipped, never made
    // Written directly, since createOptionsSet refuses this name. The text file and the hidden one
    // below must be left out, which leaves two sets.
    writeFile("CustomOptions3/# Standard Options.db", "");
    writeFile("CustomOptions3/notes.txt", "x");
    writeFile("CustomOptions3/.hidden.db", "");
    const CustomOptionsSets sets;
    ASSERT_EQ(sets.count(), 2);
    EXPECT_EQ(sets.getStringAtIndex(0), "# Standard Options");
    EXPECT_EQ(sets.getStringAtIndex(1), "Mine");

    std::filesystem::remove_all(data() + "CustomOptions3");
    EXPECT_EQ(CustomOptionsSets().count(), 0);
    FileRef parent;
    // A non-zero result reports failure, here because the folder is gone.
    EXPECT_NE(CustomOptionsFiles::getParentRef(&parent), 0);
}

TEST_F(CustomOptionsTest, DuplicatingAndRemovingWholeSets)
{
    writeFile(set("Mine"), pcRecord("One").b);
    EXPECT_TRUE(CustomOptionsFiles::duplicateOptionsSetWithNewSet("mine", "Copy"));
    // A copy has the same bytes as its source, and the source is found even though its case
    // differs.
    EXPECT_EQ(readFile(set("Copy")), readFile(set("Mine")));
    EXPECT_FALSE(CustomOptionsFiles::duplicateOptionsSetWithNewSet("Mine", "COPY")); // taken
    EXPECT_FALSE(CustomOptionsFiles::duplicateOptionsSetWithNewSet("Absent", "Copy2"));
    EXPECT_FALSE(exists(set("Copy2")));

    EXPECT_TRUE(CustomOptionsFiles::removeOptionsSet("copy"));
    EXPECT_FALSE(exists(set("Copy")));
    EXPECT_FALSE(CustomOptionsFiles::removeOptionsSet("Copy"));
    EXPECT_TRUE(exists(set("Mine")));
}

TEST_F(CustomOptionsTest, AFailedWriteLeavesTheSetFileWhole)
{
    const std::string before = pcRecord("Aa").b + pcRecord("Bb").b;
    writeFile(set("Mine"), before);
    // Failing at the rename is the latest point: the new content has been written by then, and the
    // old file must still be in place.
    platform::AtomicFile::setFailureHook(
        [](platform::AtomicFile::Stage s, const std::string&) { return s == platform::AtomicFile::Stage::Rename; });

    CustomOptionsFilesList list("Mine");
    EXPECT_FALSE(list.removeOptionAtIndex(0));
    // The list in memory keeps both entries as well, so it goes on matching the file.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_FALSE(CustomOptionsFiles::addOptionToSet("Cc", "Mine"));
    EXPECT_EQ(readFile(set("Mine")), before);

    platform::AtomicFile::setFailureHook(nullptr);
    // A default-constructed directory_iterator is the end marker, so the distance is the number of
    // items in the folder.
    const auto entries = std::distance(std::filesystem::directory_iterator(data() + "CustomOptions3"),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1); // no temporary left behind
}

TEST_F(CustomOptionsTest, NameOrderIsAStrictByteOrder)
{
    OptionFileRec a, b;
    std::strcpy(a.name, "same");
    std::strcpy(b.name, "same");
    EXPECT_EQ(CustomOptionsFiles::compareOptionNames(a, b), 0);
    // Bytes compare as unsigned: 0x80 is 128 and comes after 'z' at 122. As a signed char it would
    // be -128 and sort before all ASCII letters.
    std::strcpy(a.name, "\x80gypt"); // a Mac Roman letter sorts after ASCII
    std::strcpy(b.name, "zebra");
    EXPECT_EQ(CustomOptionsFiles::compareOptionNames(a, b), 1);
    // Swapping the arguments flips the sign, which sorting relies on for a consistent order.
    EXPECT_EQ(CustomOptionsFiles::compareOptionNames(b, a), -1);

    writeFile(set("Mine"), pcRecord("zebra").b + pcRecord("\x80gypt").b + pcRecord("Zebra").b);
    const CustomOptionsFilesList list("Mine");
    ASSERT_EQ(list.count(), 3);
    // The first bytes are 90, 122 and 128, so capitals come before small letters and the Mac Roman
    // name is last.
    EXPECT_EQ(list.nameAtIndex(0), "Zebra");
    EXPECT_EQ(list.nameAtIndex(1), "zebra");
    EXPECT_EQ(list.nameAtIndex(2), "\x80gypt");
}

} // namespace
