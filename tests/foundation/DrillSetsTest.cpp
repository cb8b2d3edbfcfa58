/*
 * Checks how drill set files are read, edited, saved, copied and listed. The helpers at the top
 * build a file's bytes by hand, a 284-byte header for a drill followed by its 548-byte sessions,
 * so the layout is tested against something other than the code that writes it. Most tests put
 * such bytes into the Drills folder, open them through a DrillSessionFilesList and compare names,
 * fields and alerts. Edits stay in memory until saveToFile, so what reached the disk is checked by
 * reading the bytes or by opening a second list. The last test runs the same files through
 * DrillConflictList, which collects the set names that the sessions use.
 */
#include "foundation/stores/DrillConflictList.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionSets.h"

#include "platform/AtomicFile.h"
#include "platform/StringTables.h"
#include "TestSupport.h"

#include <cstring>
#include <filesystem>

namespace {

using Icon = platform::AlertRequest::Icon;

// Little-endian fields written at their offsets, the way the file is laid out.
void put16(std::string& b, size_t at, uint16_t v)
{
    // The low byte goes first: 32767 is stored as FF 7F, and -1, passed in as 65535, as FF FF.
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void put32(std::string& b, size_t at, uint32_t v)
{
    // Shifting keeps the result independent of the machine's byte order. 250 becomes FA 00 00 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

std::string header(const std::string& name, int16_t sessions)
{
    // The string starts as zeros and replace swaps equal lengths, so the size stays 284 and a
    // short name is followed by NULs. The name may take 81 bytes; the session count sits at 82,
    // after one byte of padding.
    std::string b(284, '\0');
    b.replace(0, name.size(), name);
    put16(b, 82, uint16_t(sessions));
    return b;
}

// The defaults describe a valid session. The marker 99 says that the pace after it counts; with
// another marker, the reader is expected to ignore the pace.
struct SessionFields {
    std::string set = "Texts", text = "One", options = "Opts", option = "Fast";
    uint32_t bExplicit = 1;
    // The multiplier is given as its raw 64-bit pattern, so the expected bytes do not pass through
    // any conversion of a double.
    uint64_t multiplierBits = 0x3FF8000000000000ull; // 1.5
    uint8_t forceToChar = 1;
    uint32_t speed = 250, speedType = 2, marker = 99, pace = 15;
};

std::string session(const SessionFields& f)
{
    // Four text fields of 81 bytes each start at 0, 81, 162 and 243 and end at 324, where the
    // numbers begin. The flag at 336 is a single byte, and the next number starts at 340 to stay
    // on a multiple of four. What follows the pace, from 356 to 547, stays zero.
    std::string b(548, '\0');
    b.replace(0, f.set.size(), f.set);
    b.replace(81, f.text.size(), f.text);
    b.replace(162, f.options.size(), f.options);
    b.replace(243, f.option.size(), f.option);
    put32(b, 324, f.bExplicit);
    for (int i = 0; i < 8; ++i)
        b[328 + i] = char((f.multiplierBits >> (8 * i)) & 0xFF);
    b[336] = char(f.forceToChar);
    put32(b, 340, f.speed);
    put32(b, 344, f.speedType);
    put32(b, 348, f.marker);
    put32(b, 352, f.pace);
    return b;
}

DrillSessionRec makeSession(const char* set, const char* options)
{
    // The names are copied without a length check, so callers must pass short ones. The pace of 11
    // differs from the default of 8, so a round trip that loses it is noticed.
    DrillSessionRec s;
    std::strcpy(s.readingMaterialSet, set);
    std::strcpy(s.presetOptionsSet, options);
    s.bExplicit = 1;
    s.relativeMultiplier = 1.0;
    s.explicitSpeed = 250;
    s.textToSpeechSpeed = 11;
    return s;
}

class DrillSetsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The tests write set files straight into this folder, and creating a set needs it as
        // well.
        std::filesystem::create_directories(data() + "Drills");
    }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }
    static QStringList names(const DrillSessionFilesList& l)
    {
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.stringAtIndex(i);
        return out;
    }
};

TEST_F(DrillSetsTest, ReadsRecordsAtTheirOffsetsSortsAndRewritesWithTheSpeechMarker)
{
    SessionFields old;
    // The pace field still holds 15 here. With the marker at 0 it must be ignored, so the session
    // is expected to load with the default pace of 8.
    old.marker = 0; // written without a valid pace
    SessionFields second;
    second.text = "Two";
    second.options = "Other";
    second.bExplicit = 0;
    second.multiplierBits = 0xBFE0000000000000ull; // -0.5
    second.forceToChar = 0;
    // Read as a signed 32-bit number, the four FF bytes give -1. The reader must keep it and not
    // clamp it.
    second.speed = 0xFFFFFFFFu; // -1
    second.speedType = 1;
    second.pace = 20;
    // The drills are stored as beta, Alpha, gamma, so the sorted order checked below cannot come
    // from the file.
    writeFile("Drills/Set.db", header("beta", 1) + session(old) + header("Alpha", 0) + header("gamma", 2) +
                                   session(SessionFields()) + session(second));

    DrillSessionFilesList list("Set");
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(list.isDamaged());
    ASSERT_EQ(names(list), (QStringList{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(list.sessionCountAtIndex(0), 0);

    const DrillSessionRec& b = list.drillAtIndex(1)->sessions.at(0);
    EXPECT_STREQ(b.readingMaterialSet, "Texts");
    EXPECT_STREQ(b.readingMaterial, "One");
    EXPECT_STREQ(b.presetOptionsSet, "Opts");
    EXPECT_STREQ(b.presetOption, "Fast");
    EXPECT_EQ(b.bExplicit, 1);
    EXPECT_EQ(b.relativeMultiplier, 1.5);
    EXPECT_EQ(b.bRelativeForceToChar, 1);
    EXPECT_EQ(b.explicitSpeed, 250);
    EXPECT_EQ(b.explicitSpeedType, 2);
    EXPECT_EQ(b.textToSpeechSpeed, 8); // no marker: the default pace

    const DrillRec* g = list.drillAtIndex(2);
    ASSERT_EQ(g->header.sessionCount, 2);
    EXPECT_EQ(g->sessions[0].textToSpeechSpeed, 15);
    EXPECT_EQ(g->sessions[1].relativeMultiplier, -0.5);
    EXPECT_EQ(g->sessions[1].explicitSpeed, -1);
    EXPECT_EQ(g->sessions[1].explicitSpeedType, 1);
    EXPECT_EQ(g->sessions[1].textToSpeechSpeed, 20);

    // Saved in list order, every session with the marker and beta's pace now 8.
    ASSERT_TRUE(list.saveToFile());
    // The expected bytes are the input with two changes: the drills are in sorted order, and the
    // session that had no marker now has 99 and the pace 8 it was given on loading.
    old.marker = 99;
    old.pace = 8;
    const std::string expected = header("Alpha", 0) + header("beta", 1) + session(old) + header("gamma", 2) +
                                 session(SessionFields()) + session(second);
    EXPECT_EQ(readFile("Drills/Set.db"), expected);

    // An empty set loads empty and saves as an empty file.
    writeFile("Drills/Empty.db", "");
    DrillSessionFilesList empty("Empty");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(empty.saveToFile());
    EXPECT_EQ(readFile("Drills/Empty.db"), "");
}

TEST_F(DrillSetsTest, DamagedFilesKeepTheIntactDrillsAndAreNeverRewritten)
{
    // A whole drill stands before the damage in each case, so the reader must stop at the bad
    // record and still keep what came earlier.
    const std::string good = header("Good", 1) + session(SessionFields());
    // A bad record also ends the reading. In the second case the header "Next" is whole but comes
    // after the count of -1, and it is not listed. In the third, "Big" claims 5 sessions and has
    // 1, so the entire drill is dropped. The last count would need 32767 times 548 bytes, close to
    // 18 million, from a file that ends right after the header.
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"file ends inside a header", header("Cut", 0).substr(0, 100)},
        {"negative session count", header("Neg", -1) + header("Next", 0)},
        {"count larger than the file", header("Big", 5) + session(SessionFields())},
        {"file ends inside a session", header("Half", 1) + session(SessionFields()).substr(0, 300)},
        {"count of 32767 in a short file", header("Huge", 32767)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.shown.clear();
        const std::string bytes = good + c.tail;
        writeFile("Drills/Bad.db", bytes);
        DrillSessionFilesList list("Bad");
        EXPECT_TRUE(list.isDamaged());
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "DrillDataBaseInvalid"));
        EXPECT_EQ(alerts.shown.back().icon, Icon::Information);
        EXPECT_EQ(names(list), QStringList{"Good"});

        // The edit gives the list something new to save, so an unchanged file proves that the save
        // was refused, not that there was nothing to write.
        list.addNewDrillFromSessionWithName(makeSession("T", "O"), "New");
        EXPECT_FALSE(list.saveToFile());
        EXPECT_EQ(readFile("Drills/Bad.db"), bytes);

        // Saved again only when the user says so, with the damaged file kept.
        alerts.answers = {1}; // "No"
        EXPECT_FALSE(list.saveToFileAskingForDamaged());
        EXPECT_EQ(readFile("Drills/Bad.db"), bytes);
        alerts.answers = {0}; // "Yes"
        // After a yes, the old bytes move to the .damaged name and the set file is written from
        // memory, with the intact drill and the one just added.
        ASSERT_TRUE(list.saveToFileAskingForDamaged());
        EXPECT_TRUE(alerts.lastText().contains("Bad.db.damaged"));
        EXPECT_EQ(readFile("Drills/Bad.db.damaged"), bytes);
        EXPECT_EQ(names(DrillSessionFilesList("Bad")), (QStringList{"Good", "New"}));
        // Clears the name for the next case, which expects its own bytes under it.
        std::filesystem::remove(data() + "Drills/Bad.db.damaged");
    }
}

TEST_F(DrillSetsTest, StoredNamesWithoutTerminatorStopAtTheFieldEnd)
{
    SessionFields f;
    // 81 letters fill the field to its last byte and leave no room for a NUL. The reader has to
    // cut at 80, and the field that starts right after, at 81, must still read "One".
    f.set = std::string(81, 'S');
    writeFile("Drills/Long.db", header(std::string(81, 'N'), 1) + session(f));
    DrillSessionFilesList list("Long");
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(std::strlen(list.drillAtIndex(0)->header.name), 80u);
    EXPECT_EQ(std::strlen(list.drillAtIndex(0)->sessions[0].readingMaterialSet), 80u);
    EXPECT_STREQ(list.drillAtIndex(0)->sessions[0].readingMaterial, "One");
}

TEST_F(DrillSetsTest, EditingKeepsCountsSortedOrderAndExactNames)
{
    ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Mine"));
    DrillSessionFilesList list("Mine");
    EXPECT_EQ(list.count(), 0);
    list.addNewDrillFromSessionWithName(makeSession("T1", "O1"), "b");
    list.addNewDrillFromSessionWithName(makeSession("T1", "O1"), "A");
    list.addNewDrillFromSessionWithName(makeSession("T1", "O1"), "a");
    list.addNewDrillFromSessionWithName(makeSession("T1", "O1"), std::string(100, 'z'));
    // Sorting ignores case, and "A" and "a" still count as two drills. The 100-letter name is cut
    // to 79, one less than the 80 a name read from a file may have.
    EXPECT_EQ(names(list), (QStringList{"A", "a", "b", QString(79, 'z')}));

    ASSERT_TRUE(list.addSessionAtIndex(makeSession("T2", "O2"), 2));
    EXPECT_EQ(list.sessionCountAtIndex(2), 2);
    // The session's index comes first and the drill's second, here session 0 of drill 2.
    list.updateSessionForSessionAtIndex(makeSession("T3", "O3"), 0, 2);
    EXPECT_STREQ(list.drillAtIndex(2)->sessions[0].readingMaterialSet, "T3");
    list.duplicateDrillAtIndexWithName(2, "B2");
    EXPECT_EQ(names(list), (QStringList{"A", "a", "b", "B2", QString(79, 'z')}));
    EXPECT_EQ(list.drillByName("B2")->header.sessionCount, 2);
    // Drill 2 held T3 and T2 at this point. Removing session 0 leaves T2, while the duplicate made
    // earlier keeps both, which shows that the sessions were copied and not shared.
    list.removeSessionIndexAtIndex(0, 2);
    list.removeSessionIndexAtIndex(5, 2); // out of range: nothing
    EXPECT_EQ(list.sessionCountAtIndex(2), 1);
    EXPECT_STREQ(list.drillAtIndex(2)->sessions[0].readingMaterialSet, "T2");
    EXPECT_EQ(list.drillAtIndex(3)->header.sessionCount, 2); // the copy kept its own sessions

    EXPECT_EQ(list.drillByName("B"), nullptr); // case counts
    EXPECT_EQ(list.indexOfEqualString("a"), 1);
    EXPECT_EQ(list.indexOfEqualString("B"), -1);
    list.removeDrillAtIndex(0);
    EXPECT_EQ(list.indexOfEqualString("a"), 0);

    ASSERT_TRUE(list.saveToFile());
    DrillSessionFilesList again("Mine");
    EXPECT_EQ(names(again), (QStringList{"a", "b", "B2", QString(79, 'z')}));
    // The header's count and the length of the vector are two records of one number. Reading a
    // file relies on the count, so an edit that changed just one of them would show here.
    for (int i = 0; i < again.count(); ++i)
        EXPECT_EQ(again.drillAtIndex(i)->header.sessionCount, int(again.drillAtIndex(i)->sessions.size()));
    EXPECT_EQ(again.drillAtIndex(0)->sessions[0].textToSpeechSpeed, 11);

    // A header counts at most 32767 sessions.
    DrillRec* d = again.drillAtIndex(0);
    // The count is raised by hand together with the vector, so that one more session reaches the
    // limit. 32767 is the highest value of the signed 16-bit field; the next one would wrap to a
    // negative count, which the reader takes for damage.
    d->sessions.resize(32766);
    d->header.sessionCount = 32766;
    EXPECT_TRUE(again.addSessionAtIndex(makeSession("T", "O"), 0));
    EXPECT_FALSE(again.addSessionAtIndex(makeSession("T", "O"), 0));
    EXPECT_EQ(again.drillAtIndex(0)->header.sessionCount, 32767);
    // The list has four drills, so index 9 is refused, and without an alert.
    EXPECT_FALSE(again.addSessionAtIndex(makeSession("T", "O"), 9));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(DrillSetsTest, MessagesForMissingSetsAndBadIndexes)
{
    DrillSessionFilesList missing("Nowhere");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), "The Drill \"Nowhere\" was not found.");
    EXPECT_EQ(alerts.shown.back().icon, Icon::Warning);
    EXPECT_EQ(missing.sessionCountAtIndex(0), 0);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "DrillDataBaseInvalid"));
    // Saving must not turn a set that was not found into a new, empty file.
    EXPECT_FALSE(missing.saveToFile());
    EXPECT_EQ(alerts.lastText(), "The Drill \"Nowhere\" was not found.");
    EXPECT_FALSE(exists("Drills/Nowhere.db"));

    writeFile("Drills/Two.db", header("x", 2) + session(SessionFields()) + session(SessionFields()) + header("y", 0));
    DrillSessionFilesList two("Two");
    alerts.shown.clear();
    EXPECT_EQ(two.sessionCountAtIndex(7), 2); // the first drill's count
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "DrillSessionInvalid"));
    EXPECT_EQ(two.drillAtIndex(-1), nullptr);

    // A write that fails leaves the file as it was.
    platform::AtomicFile::setFailureHook([](auto stage, auto&) { return stage == platform::AtomicFile::Stage::Rename; });
    // The drill goes from the list in memory, but the failed rename must leave the file at two
    // headers and two sessions, 1664 bytes.
    two.removeDrillAtIndex(0);
    EXPECT_FALSE(two.saveToFile());
    EXPECT_EQ(readFile("Drills/Two.db").size(), 284u * 2 + 548u * 2);
}

TEST_F(DrillSetsTest, SetFilesCatalogAndBuiltInSets)
{
    EXPECT_TRUE(DrillSessionFiles::createDrillSessionSet("Speed"));
    EXPECT_EQ(readFile("Drills/Speed.db"), "");
    EXPECT_FALSE(DrillSessionFiles::createDrillSessionSet("Speed"));
    EXPECT_FALSE(DrillSessionFiles::createDrillSessionSet("SPEED")); // differs only in case
    EXPECT_FALSE(DrillSessionFiles::createDrillSessionSet("# Mine"));
    EXPECT_FALSE(DrillSessionFiles::createDrillSessionSet("../x"));
    EXPECT_FALSE(DrillSessionFiles::createDrillSessionSet(".hidden"));

    writeFile("Drills/Speed.db", header("d", 0));
    // The source is found whatever the case of its name, so "speed" copies Speed.db.
    EXPECT_TRUE(DrillSessionFiles::duplicateDrillWithNewSet("speed", "Copy"));
    EXPECT_EQ(readFile("Drills/Copy.db"), header("d", 0));
    EXPECT_FALSE(DrillSessionFiles::duplicateDrillWithNewSet("Absent", "Copy2"));
    EXPECT_FALSE(exists("Drills/Copy2.db"));

    char path[1024];
    // The path carries the spelling found on disk, not the one asked for.
    ASSERT_TRUE(DrillSessionFiles::getFilePathFromFileName(path, "SPEED"));
    EXPECT_EQ(std::string(path), data() + "Drills/Speed.db");
    // 1100 letters cannot fit the 1024-byte buffer, so the call must refuse and not cut the name.
    EXPECT_FALSE(DrillSessionFiles::getFilePathFromFileName(path, std::string(1100, 'x')));

    writeFile("Drills/# Warm-up.db", header("w", 0));
    writeFile("Drills/.hidden.db", "");
    writeFile("Drills/notes.txt", "");
    DrillSessionSets sets;
    QStringList listed;
    for (int i = 0; i < sets.count(); ++i)
        listed << sets.getStringAtIndex(i);
    // The listing drops the extension, hidden files and files that do not end in .db.
    EXPECT_EQ(listed, (QStringList{"# Warm-up", "Copy", "Speed"}));

    // A leading "# " marks a built-in set. It can be opened and listed, but creating, removing and
    // saving one are refused, which is why the test writes this file itself.
    DrillSessionFiles::removeDrillSessionSet("# Warm-up");
    EXPECT_TRUE(exists("Drills/# Warm-up.db"));
    DrillSessionFilesList builtIn("# Warm-up");
    EXPECT_FALSE(builtIn.saveToFile());
    EXPECT_EQ(readFile("Drills/# Warm-up.db"), header("w", 0));
    DrillSessionFiles::removeDrillSessionSet("copy");
    EXPECT_FALSE(exists("Drills/Copy.db"));
}

TEST_F(DrillSetsTest, ConflictListsNameEachSetOnceInOrderOfFirstUse)
{
    auto with = [](const char* set, const char* options) {
        SessionFields f;
        f.set = set;
        f.options = options;
        return session(f);
    };
    // The drill "second" comes first in the file but last once the list is sorted. The order is
    // taken from the sorted list: "first" uses A and then B, so the options come out as A, B,
    // although B is the first one in the file.
    writeFile("Drills/Uses.db", header("second", 2) + with("T2", "B") + with("T1", "A") + header("first", 2) +
                                    with("T1", "A") + with("t1", "B"));
    DrillConflictList options;
    int n = -1;
    options.createCOSetListReturnSetNum("Uses", &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(options.stringList(), (QStringList{"A", "B"}));

    DrillConflictList texts;
    texts.addString("T2"); // already listed: not added again
    texts.createDTSetListReturnSetNum("Uses", &n);
    // The number covers the whole list, including the T2 added by hand: T2, T1 and t1 make 3.
    // Names that differ in case stay separate.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(texts.stringList(), (QStringList{"T2", "T1", "t1"}));
}

} // namespace
