/*
 * Checks the list of reading results of one user, from the property-list file on disk up to the
 * base reading speed worked out from it. ScoresListTest sets up a data folder with the user Ann
 * and a clock the tests can move. Lists made by listOf read and write her file, LeafAdmin logs and
 * queries the same file for the current user, and storedScores parses it without ScoresList. The
 * scoresfile tests hold the fast one-pass reader and writer to the results of the general
 * property-list code.
 */
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/ScoresListFile.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/Plist.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::PlistValue;

namespace {

// About today in seconds since 2001: a float steps by 64 seconds here.
constexpr double kNow = 7.6e8;

// LeafAdmin and GlobalOptions are single instances that outlive a test, so they are reset both
// before and after it. Otherwise one test's user or filter would reach the next.
class ScoresListTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the folder that createUsersDirectory works in.
        // In TearDown it goes last for the same reason.
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        clock.wall = kNow;
        // The clock is a member of this fixture and the platform is given its address, so TearDown
        // has to take it out again before the fixture is destroyed.
        platform::Clock::setInstance(&clock);
        ASSERT_TRUE(admin().createUsersDirectory());
        ASSERT_TRUE(admin().setTheUser("Ann"));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion does not reach its own clean-up, so the failure
        // hook is removed here as well.
        platform::AtomicFile::setFailureHook({});
        platform::Clock::setInstance(nullptr);
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    static LeafAdmin& admin() { return LeafAdmin::instance(); }
    static constexpr const char* kFile = "Users/Ann/Testres3m.db";

    // Makes a fresh list on each call, so a test sees what the file holds now and not the state of
    // a list it already has.
    static ScoresList listOf(const std::string& user)
    {
        ScoresList list;
        list.initWithUser(user);
        return list;
    }
    // The defaults describe a self-paced result in "Set A". Names go through copyName, which fits
    // them to the fixed fields. They are Mac Roman bytes, not UTF-8.
    static ScoreRec result(int32_t speed, int32_t percent, double time, const char* story, uint8_t normal = 1,
                           const char* set = "Set A")
    {
        ScoreRec r;
        r.speed = speed;
        r.percent = percent;
        r.time = time;
        r.normalMode = normal;
        ScoreRec::copyName(r.storyName, story);
        ScoreRec::copyName(r.setName, set);
        return r;
    }
    // Saves the filter that LeafAdmin applies. A failed assertion in here leaves this helper but
    // not the calling test.
    static void setAdminFilter(const BrsRec& brs) { ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&brs)); }
    // Reads the file with the general parser, so the checks do not depend on the code under test.
    // A missing "Scores" gives a default value. The parse check is an EXPECT because an ASSERT
    // cannot return from a function with a result.
    PlistValue storedScores() const
    {
        PlistValue root;
        EXPECT_TRUE(platform::Plist::parse(readFile(kFile), root));
        const PlistValue* scores = root.find("Scores");
        return scores ? *scores : PlistValue();
    }

    platform::FakeClock clock;
};

// One result as XML text. The keys stand in the order the one-pass reader accepts, so changing the
// order sends each of these files to the general reader. Nothing is escaped: a name with & or <
// would give broken XML.
std::string entry(const std::string& speed, const std::string& percent, const std::string& seconds,
                  const std::string& name, const std::string& set, const std::string& optionSet,
                  const std::string& option, bool normal)
{
    return "<dict><key>SpeedValue</key><integer>" + speed + "</integer><key>PercentComp</key><integer>" + percent +
           "</integer><key>Seconds</key><real>" + seconds + "</real><key>Name</key><string>" + name +
           "</string><key>SetName</key><string>" + set + "</string><key>PreSetOptionSet</key><string>" + optionSet +
           "</string><key>PreSetOption</key><string>" + option + "</string><key>NormalMode</key>" +
           (normal ? "<true/>" : "<false/>") + "</dict>";
}

std::string plistOf(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>Scores</key><array>" +
           entries + "</array></dict></plist>\n";
}

TEST_F(ScoresListTest, AHandWrittenFileIsReadKeyByKeyWithMacRomanNames)
{
    const std::string eighty(80, 'x');
    // The third entry tests the limits: a name of exactly 80 characters, a set name of 81 and an
    // option set with a character outside Mac Roman.
    writeFile(kFile, plistOf(entry("312", "80", "760000123.5", "Caf\xC3\xA9 story", "Set A", "", "", true) +
                             entry("450", "-1", "760000999.25", "Level 03", "Set B", "# Standard", "Fast", false) +
                             entry("200", "90", "1", eighty, std::string(81, 'y'), "\xE6\xBC\xA2", "", true)));
    const ScoresList list = listOf("Ann");
    EXPECT_EQ(list.fileState(), ScoresList::FileState::Read);
    ASSERT_EQ(list.count(), 3);

    ScoreRec r;
    ASSERT_TRUE(list.scoreAtIndex(&r, 0));
    EXPECT_EQ(r.speed, 312);
    EXPECT_EQ(r.percent, 80);
    EXPECT_DOUBLE_EQ(r.time, 760000123.5);
    EXPECT_STREQ(r.storyName, "Caf\x8E story"); // é is 0x8E in Mac Roman
    EXPECT_STREQ(r.setName, "Set A");
    EXPECT_STREQ(r.optionSet, "");
    EXPECT_EQ(r.normalMode, 1);

    ASSERT_TRUE(list.scoreAtIndex(&r, 1));
    EXPECT_EQ(r.percent, -1);
    EXPECT_STREQ(r.optionSet, "# Standard");
    EXPECT_STREQ(r.option, "Fast");
    EXPECT_EQ(r.normalMode, 0);

    // 80 characters fit the field; 81, or a character Mac Roman lacks, read as empty.
    ASSERT_TRUE(list.scoreAtIndex(&r, 2));
    // The full 80 characters have to come back, so the field needs 81 bytes with the NUL. A name
    // that is too long is emptied rather than cut, because a cut one could match another story.
    EXPECT_EQ(std::string(r.storyName), eighty);
    EXPECT_STREQ(r.setName, "");
    EXPECT_STREQ(r.optionSet, "");

    // An index equal to the count or below zero is refused.
    EXPECT_FALSE(list.scoreAtIndex(&r, 3));
    EXPECT_FALSE(list.scoreAtIndex(&r, -1));
}

TEST_F(ScoresListTest, AddedResultsAreWrittenWithTheFileTypesAndReadBack)
{
    ScoresList list = listOf("Ann");
    EXPECT_EQ(list.fileState(), ScoresList::FileState::NoFile);
    // The half second has to survive the trip to the file and back, which a float could not hold
    // at this size.
    ScoreRec cancelled = result(450, -1, kNow + 0.5, "Caf\x8E", 0);
    ScoreRec::copyName(cancelled.optionSet, "Set \xDB"); // the euro sign
    ScoreRec::copyName(cancelled.option, "Option 1");
    ASSERT_TRUE(list.addScore(result(300, 80, kNow, "One")));
    ASSERT_TRUE(list.addScore(cancelled));
    // A new file must have mode 0666 less the umask, for example 0644 with a umask of 022, and not
    // the narrower mode of a temporary file. The umask can be read only by setting it, so the
    // lambda sets 0 and at once puts the old value back.
    EXPECT_EQ(fs::status(data() + kFile).permissions() & fs::perms::all,
              fs::perms(0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }()));

    const PlistValue scores = storedScores();
    ASSERT_EQ(scores.size(), 2u);
    const PlistValue& second = scores.at(1);
    // The types matter as well as the values: another program that reads the file expects an
    // integer, a real and a boolean under these keys.
    EXPECT_EQ(second.find("SpeedValue")->type(), PlistValue::Type::Integer);
    EXPECT_EQ(second.find("PercentComp")->toInt(), -1);
    EXPECT_EQ(second.find("Seconds")->type(), PlistValue::Type::Real);
    EXPECT_EQ(second.find("Name")->toString(), "Caf\xC3\xA9");
    EXPECT_EQ(second.find("PreSetOptionSet")->toString(), "Set \xE2\x82\xAC");
    EXPECT_EQ(second.find("NormalMode")->type(), PlistValue::Type::Bool);
    EXPECT_FALSE(second.find("NormalMode")->toBool());
    // Looks at the raw text: -1 must be written with its sign and not as a large unsigned number.
    EXPECT_NE(readFile(kFile).find("<integer>-1</integer>"), std::string::npos);

    const ScoresList again = listOf("Ann");
    ASSERT_EQ(again.count(), 2);
    ScoreRec r;
    ASSERT_TRUE(again.scoreAtIndex(&r, 1));
    EXPECT_EQ(r.speed, 450);
    EXPECT_EQ(r.percent, -1);
    EXPECT_DOUBLE_EQ(r.time, kNow + 0.5);
    EXPECT_STREQ(r.storyName, "Caf\x8E");
    EXPECT_STREQ(r.optionSet, "Set \xDB");
    EXPECT_STREQ(r.option, "Option 1");
    EXPECT_EQ(r.normalMode, 0);
}

TEST_F(ScoresListTest, RemovingResultsRewritesTheFile)
{
    ScoresList list = listOf("Ann");
    for (const char* story : {"A", "B", "C"})
        ASSERT_TRUE(list.addScore(result(300, 80, kNow, story)));

    EXPECT_FALSE(list.removeScoreAtIndex(3));
    EXPECT_FALSE(list.removeScoreAtIndex(-1));
    // Removes "B", so "C" moves from index 2 to 1. The refused calls before it must have left the
    // list and the file as they were.
    ASSERT_TRUE(list.removeScoreAtIndex(1));
    const PlistValue scores = storedScores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores.at(0).find("Name")->toString(), "A");
    EXPECT_EQ(scores.at(1).find("Name")->toString(), "C");

    ASSERT_TRUE(list.addScore(result(300, 80, kNow, "D")));
    ASSERT_TRUE(list.removeAllScores());
    EXPECT_EQ(list.count(), 0);
    // Removing everything leaves a valid file with an empty array. The file is not deleted, and
    // the array is still there for the next reader.
    const PlistValue empty = storedScores();
    EXPECT_TRUE(empty.isArray());
    EXPECT_EQ(empty.size(), 0u);
}

// The results file is written in one pass, yet byte for byte as the
// property-list writer writes the same list, whatever the results hold.
TEST_F(ScoresListTest, TheFileIsWrittenInOnePassAsThePropertyListWriterWritesIt)
{
    // Covers both conversions of the writer: &, < and > have to be escaped, and the Mac Roman
    // bytes 0x8E and 0xDB become UTF-8.
    ScoreRec forced = result(450, -1, kNow + 0.25, "A & B <c>", 0, "Caf\x8E \xDB");
    ScoreRec::copyName(forced.optionSet, "# Standard");
    ScoreRec::copyName(forced.option, "Option 4");
    const PlistValue plain = scoresfile::encode(result(312, 80, kNow, "Level 03 Story"));
    // Copies the plain entry and changes one key. An existing key gets a new value and an unknown
    // key is added.
    auto with = [&](const char* key, PlistValue v) {
        PlistValue d = plain;
        d.set(key, std::move(v));
        return d;
    };
    // The same keys and values in reverse. Dictionaries keep their order, so this entry is written
    // differently although it means the same.
    PlistValue reordered = PlistValue::dict();
    for (auto it = plain.items().rbegin(); it != plain.items().rend(); ++it)
        reordered.set(it->first, it->second);
    PlistValue nested = PlistValue::array();
    nested.append(PlistValue::integer(1));
    nested.append(PlistValue::dict());
    PlistValue inner = PlistValue::dict();
    inner.set("k<", PlistValue::boolean(false));
    nested.append(inner);
    // saysAll tells whether the decoded ScoreRec holds everything the entry holds. If it does, the
    // entry can be built again from the record. If not, the entry itself has to be kept, or the
    // next write would lose or change another program's data.
    struct Case {
        const char* what;
        PlistValue entry;
        bool saysAll;
    };
    // Examples of loss: 1 << 40 does not fit the 32-bit speed, a speed stored as a real would come
    // back as an integer, and an empty entry would gain keys it did not have. The odd values for
    // seconds are all written from the record, so their text has to match the general writer too.
    const Case cases[] = {
        {"a self-paced result", plain, true},
        {"a forced-speed result with marks to escape", scoresfile::encode(forced), true},
        {"a key of another program", with("Comment", PlistValue::string("x")), false},
        {"the keys in another order", reordered, false},
        {"a name longer than a field", with("Name", PlistValue::string(std::string(81, 'n'))), false},
        {"a name Mac Roman lacks", with("SetName", PlistValue::string("\xE6\xBC\xA2")), false},
        {"a speed past 32 bits", with("SpeedValue", PlistValue::integer(int64_t(1) << 40)), false},
        {"a speed stored as a real", with("SpeedValue", PlistValue::real(300)), false},
        {"a whole number of seconds", with("Seconds", PlistValue::real(760000000)), true},
        {"zero seconds", with("Seconds", PlistValue::real(-0.0)), true},
        {"seconds out of range", with("Seconds", PlistValue::real(-HUGE_VAL)), true},
        {"seconds not a number", with("Seconds", PlistValue::real(NAN)), true},
        {"tiny seconds", with("Seconds", PlistValue::real(1e-310)), true},
        {"nested values", with("Extra", nested), false},
        {"an empty result", PlistValue::dict(), false},
        {"data, left to the library", with("Blob", PlistValue::data(std::string(100, 'd'))), false},
    };
    // Collects the cases one after another, so the final comparison also covers a file that mixes
    // kept entries with ones built from records.
    scoresfile::Contents all;
    PlistValue expected = PlistValue::array();
    EXPECT_EQ(scoresfile::toXml(all), [] {
        PlistValue root = PlistValue::dict();
        root.set("Scores", PlistValue::array());
        return platform::Plist::toXml(root);
    }());
    for (const Case& c : cases) {
        const ScoreRec decoded = scoresfile::decode(c.entry);
        EXPECT_EQ(scoresfile::saysAll(c.entry, decoded), c.saysAll) << c.what;
        // A NaN is not equal to itself, so this comparison would fail for the right value. The
        // comparison of the XML text below still covers that case.
        if (c.saysAll && !std::isnan(decoded.time)) {
            EXPECT_EQ(scoresfile::encode(decoded), c.entry) << c.what;
        }
        scoresfile::Contents one;
        // The entry is handed over with its record, so that Contents can keep the original where
        // the record does not say all.
        one.append(c.entry, decoded);
        PlistValue root = PlistValue::dict();
        PlistValue list = PlistValue::array();
        list.append(c.entry);
        root.set("Scores", list);
        EXPECT_EQ(scoresfile::toXml(one), platform::Plist::toXml(root)) << c.what;
        all.append(c.entry, decoded);
        expected.append(c.entry);
    }
    all.append(forced); // as addScore appends
    expected.append(scoresfile::encode(forced));
    PlistValue root = PlistValue::dict();
    root.set("Scores", expected);
    EXPECT_EQ(scoresfile::toXml(all), platform::Plist::toXml(root));
}

// A file as this program writes it is read in one pass, to the same results
// the property-list reader gives; anything else is left to that reader.
TEST_F(ScoresListTest, TheFileIsReadInOnePassWhenItHoldsOnlyWhatThisProgramWrites)
{
    // Holds the five characters that XML can escape, so reading has to turn each of them back.
    ScoreRec forced = result(450, -1, kNow + 0.25, "A & B <c> \"d\" 'e'", 0, "Caf\x8E \xDB");
    ScoreRec::copyName(forced.optionSet, "# Standard");
    // 80 characters, the longest text the field takes, must still pass the quick reader.
    ScoreRec::copyName(forced.option, std::string(80, 'o'));
    scoresfile::Contents written;
    written.append(result(312, 80, kNow, "Level 03 Story"));
    written.append(forced);
    written.append(result(-7, 100, 1e-300, ""));
    const std::string xml = scoresfile::toXml(written);
    // What the property-list reader makes of the same bytes.
    auto full = [](const std::string& bytes) {
        // The reference for the quick reader: the general parser, then decode for each entry.
        // Bytes that do not parse give no results.
        std::vector<ScoreRec> out;
        PlistValue root;
        if (platform::Plist::parse(bytes, root) && root.find("Scores"))
            for (const PlistValue& e : root.find("Scores")->elements())
                out.push_back(scoresfile::decode(e));
        return out;
    };
    auto same = [](const std::vector<ScoreRec>& a, const std::vector<ScoreRec>& b) {
        // Compares raw bytes from the start of the record through normalMode and leaves out the
        // padding after it. The unused rest of each name field is compared too, so both readers
        // have to leave the same bytes after the NUL. Two equal NaN times also match this way.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const ScoreRec& x, const ScoreRec& y) {
                   return std::memcmp(&x, &y, offsetof(ScoreRec, normalMode) + 1) == 0;
               });
    };
    std::vector<ScoreRec> quick;
    ASSERT_TRUE(scoresfile::readPlain(xml, quick));
    EXPECT_TRUE(same(quick, full(xml)));
    EXPECT_EQ(quick.size(), 3u);
    // quick still holds the three results from above. readPlain has to replace them, not add to
    // them.
    EXPECT_TRUE(scoresfile::readPlain(plistOf(""), quick)); // hand-written, with no results
    EXPECT_TRUE(quick.empty());

    // Changes the first match in the written file. If the text is not found, the check fails,
    // since the case would otherwise test the unchanged file without notice.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = xml;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool quick;
    };
    // A false here does not mean a damaged file, just one that the quick reader leaves to the
    // general one. It has to refuse rather than guess: 4294967296 is 2 to the 32nd and would wrap
    // to 0, and a key it does not know would be lost. The NUL case gives its length, because a
    // plain literal would end before the NUL.
    const Case cases[] = {
        {"written compact, by hand", plistOf(entry("300", "80", "760000000.5", "S", "Set A", "", "", true)), true},
        {"keys in another order", plistOf("<dict><key>PercentComp</key><integer>80</integer>"
                                          "<key>SpeedValue</key><integer>300</integer></dict>"),
         false},
        {"a key of another program", replaced("<key>NormalMode</key>", "<key>Other</key><true/><key>NormalMode</key>"),
         false},
        {"a numeric character reference", replaced("Level 03 Story", "Level 03 &#83;tory"), false},
        {"a comment", replaced("<array>", "<array><!-- x -->"), false},
        {"a carriage return in a name", replaced("Level 03 Story", "Level 03\rStory"), false},
        {"a speed with a blank", replaced("<integer>312</integer>", "<integer> 312</integer>"), false},
        {"a speed with a leading zero", replaced("<integer>312</integer>", "<integer>0312</integer>"), false},
        {"other declarations", replaced("<!DOCTYPE plist PUBLIC", "<!DOCTYPE plist SYSTEM"), false},
        {"a speed past 32 bits", replaced("<integer>312</integer>", "<integer>4294967296</integer>"), false},
        {"seconds not a number", replaced("<real>760000000</real>", "<real>nan</real>"), false},
        {"a name Mac Roman lacks", replaced("Level 03 Story", "\xE6\xBC\xA2"), false},
        {"a name longer than a field", replaced("Level 03 Story", std::string(81, 'n')), false},
        {"a result with no keys", replaced("<array>", "<array><dict/>"), false},
        {"another key at the root", replaced("</array>", "</array><key>More</key><true/>"), false},
        {"bytes after the end", xml + "x", false},
        {"a NUL", replaced("Level 03 Story", std::string("Level\0", 6)), false},
        {"cut short", xml.substr(0, xml.size() / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ScoreRec> got;
        // After a refusal the vector has to be empty, even when the problem comes late in the
        // file, so that no partial results are used.
        EXPECT_EQ(scoresfile::readPlain(c.bytes, got), c.quick);
        if (c.quick)
            EXPECT_TRUE(same(got, full(c.bytes)));
        else
            EXPECT_TRUE(got.empty());
        // Either way the list reads what the property-list reader reads.
        writeFile(kFile, c.bytes);
        const ScoresList list = listOf("Ann");
        // Some cases, such as the file cut short, are damaged for the general reader too. There is
        // nothing to compare then.
        if (list.fileState() == ScoresList::FileState::Read)
            EXPECT_TRUE(same(list.scores(), full(c.bytes)));
    }
}

// Another program (another copy of this one on a shared volume, an editor)
// changes the file: the next list, and a list made before the change, work
// on what the file holds now and never write the results they read before.
TEST_F(ScoresListTest, AFileChangedOnDiskByAnotherProgramIsReadAgainNeverOverwritten)
{
    auto names = [this] {
        std::vector<std::string> out;
        const PlistValue scores = storedScores();
        for (const PlistValue& e : scores.elements())
            out.push_back(e.find("Name")->toString());
        return out;
    };
    using Names = std::vector<std::string>;
    ScoresList first = listOf("Ann");
    ASSERT_TRUE(first.addScore(result(300, 80, kNow, "A")));
    ASSERT_TRUE(first.addScore(result(310, 80, kNow, "B")));
    // This list has read A and B and stays in memory while the file changes beneath it.
    ScoresList held = listOf("Ann");
    ASSERT_EQ(held.count(), 2);

    // Rewritten in place, another size.
    writeFile(kFile, plistOf(entry("500", "90", "760000001", "X", "Set A", "", "", true) +
                             entry("510", "90", "760000002", "Y", "Set A", "", "", true) +
                             entry("520", "90", "760000003", "Z", "Set A", "", "", true)));
    // Puts the new result after X, Y and Z, whose times are one to three seconds past kNow. This
    // makes its 330 the base reading speed further down.
    clock.wall = kNow + 1000;
    ASSERT_TRUE(admin().logSelfScorePercentSpeedSetNameStoryName(85, 330, "Set A", "New"));
    EXPECT_EQ(names(), (Names{"X", "Y", "Z", "New"}));
    // held still has A and B in memory. It has to read the file again before it appends, which
    // gives X, Y, Z, New and C: five results and neither of the old ones.
    ASSERT_TRUE(held.addScore(result(340, 80, kNow, "C")));
    EXPECT_EQ(names(), (Names{"X", "Y", "Z", "New", "C"}));
    EXPECT_EQ(held.count(), 5);
    EXPECT_EQ(admin().getCurrentBRS(), 330);

    // The same size, only the modification time a nanosecond on.
    std::string bytes = readFile(kFile);
    const size_t at = bytes.find("<integer>500</integer>");
    ASSERT_NE(at, std::string::npos);
    // Replaces 22 characters by 22, so the file size cannot give the change away.
    bytes.replace(at, 22, "<integer>501</integer>");
    struct stat before;
    ASSERT_EQ(::stat((data() + kFile).c_str(), &before), 0);
    writeFile(kFile, bytes);
    timespec times[2] = {before.st_atim, before.st_mtim};
    // One nanosecond is enough to count as a change. The remainder keeps the value in the range
    // utimensat accepts: 999999999 turns into 0, which still differs from before.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, (data() + kFile).c_str(), times, 0), 0);
    ScoreRec r;
    ASSERT_TRUE(listOf("Ann").scoreAtIndex(&r, 0));
    EXPECT_EQ(r.speed, 501);

    // A removal takes away the result meant, where the file has it now, or
    // nothing when it is gone.
    writeFile(kFile, plistOf(entry("510", "90", "760000002", "Y", "Set A", "", "", true) +
                             entry("520", "90", "760000003", "Z", "Set A", "", "", true)));
    // A second list in the same old state. Both have Z at index 2, although the file now holds
    // just Y and Z.
    ScoresList stale = held;
    // The index picks the result in the list's own memory, and that result is then looked up in
    // the file. Using index 2 on the file directly would find nothing there.
    ASSERT_TRUE(held.removeScoreAtIndex(2)); // Z, now at 1
    EXPECT_EQ(names(), (Names{"Y"}));
    const std::string now = readFile(kFile);
    // Y is still in the file but is not the result meant, so nothing is removed and the file keeps
    // its bytes.
    EXPECT_FALSE(stale.removeScoreAtIndex(2)); // Z again: gone
    EXPECT_EQ(readFile(kFile), now);
}

TEST_F(ScoresListTest, AFileUnchangedOnDiskIsReadOnce)
{
    ScoresList list = listOf("Ann");
    ASSERT_TRUE(list.addScore(result(300, 80, kNow, "A")));
    // The counter of files read, taken after the first write. Everything up to the next change of
    // the file has to leave it as it is.
    const uint64_t reads = scoresfile::filesRead();
    // What this program wrote is not read back, by a list or by the queries.
    EXPECT_EQ(listOf("Ann").count(), 1);
    EXPECT_TRUE(admin().testTakenSetName("A", "Set A"));
    clock.wall = kNow + 10;
    ASSERT_TRUE(admin().logSelfScorePercentSpeedSetNameStoryName(85, 330, "Set A", "B"));
    EXPECT_EQ(admin().getCurrentBRS(), 330);
    EXPECT_EQ(scoresfile::filesRead(), reads);

    writeFile(kFile, plistOf(entry("500", "90", "760000001", "X", "Set A", "", "", true)));
    EXPECT_EQ(listOf("Ann").count(), 1);
    // One read for the changed file. The query after it uses the same contents, so lists and
    // LeafAdmin share what was read.
    EXPECT_EQ(scoresfile::filesRead(), reads + 1);
    EXPECT_EQ(admin().getCurrentBRS(), 500);
    EXPECT_EQ(scoresfile::filesRead(), reads + 1);
}

// A new file is written first and then renamed over the old one, so a failure at either step must
// leave the old bytes in place and be reported as false.
TEST_F(ScoresListTest, AFailedWriteKeepsThePreviousFileWhole)
{
    ScoresList list = listOf("Ann");
    ASSERT_TRUE(list.addScore(result(300, 80, kNow, "A")));
    const std::string before = readFile(kFile);

    for (auto stage : {platform::AtomicFile::Stage::Write, platform::AtomicFile::Stage::Rename}) {
        // Returning true makes the step fail. The hook stays set for the whole process until it is
        // replaced or cleared.
        platform::AtomicFile::setFailureHook([stage](platform::AtomicFile::Stage s, const std::string&) {
            return s == stage;
        });
        EXPECT_FALSE(list.addScore(result(400, 90, kNow, "B")));
        EXPECT_FALSE(list.removeAllScores());
        EXPECT_EQ(readFile(kFile), before);
    }
    // Cleared before the last check, so the list is read under normal conditions.
    platform::AtomicFile::setFailureHook({});
    EXPECT_EQ(listOf("Ann").count(), 1);
}

TEST_F(ScoresListTest, ADamagedFileIsSetAsideBeforeANewListIsWritten)
{
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>Scores</key><array><dict>";
    // Three kinds of damage: XML that breaks off, an entry that is no dictionary, and "Scores"
    // that is no array. The last two parse without error and are caught by their types.
    for (const std::string& bytes : {damaged, plistOf("<string>x</string>"),
                                     std::string("<plist version=\"1.0\"><dict><key>Scores</key><integer>3</integer>"
                                                 "</dict></plist>")}) {
        // Removes what the round before has set aside. With an old .damaged file there, the name
        // checked below would get a number.
        fs::remove_all(data() + "Users/Ann");
        writeFile(kFile, bytes);
        ScoresList list = listOf("Ann");
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(list.fileState(), ScoresList::FileState::Damaged);
        // Reading alone changes nothing.
        EXPECT_EQ(readFile(kFile), bytes);

        // The first write moves the damaged file away and then starts a new one, so its bytes stay
        // available. The state changes to SetAside, and setAsidePath tells where they went.
        ASSERT_TRUE(list.addScore(result(300, 80, kNow, "A")));
        EXPECT_EQ(list.fileState(), ScoresList::FileState::SetAside);
        EXPECT_EQ(list.setAsidePath(), data() + kFile + ".damaged");
        EXPECT_EQ(readFile(std::string(kFile) + ".damaged"), bytes);
        EXPECT_EQ(listOf("Ann").count(), 1);
    }

    // A second damaged file does not replace the first one set aside.
    writeFile(kFile, damaged);
    ScoresList list = listOf("Ann");
    ASSERT_TRUE(list.addScore(result(300, 80, kNow, "A")));
    // The last round of the loop left its .damaged file behind, so this one gets the next free
    // name.
    EXPECT_EQ(list.setAsidePath(), data() + kFile + ".damaged-2");
    EXPECT_TRUE(exists(std::string(kFile) + ".damaged"));
}

TEST_F(ScoresListTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    fs::create_directories(data() + kFile); // there, but no file to read
    ScoresList list = listOf("Ann");
    // Kept apart from Damaged: nothing is known about the contents, so the write is refused
    // instead of setting the file aside.
    EXPECT_EQ(list.fileState(), ScoresList::FileState::Unreadable);
    EXPECT_FALSE(list.addScore(result(300, 80, kNow, "A")));
    EXPECT_TRUE(fs::is_directory(data() + kFile));

    // No user, no file.
    EXPECT_FALSE(listOf("").addScore(result(300, 80, kNow, "A")));
    // The user name becomes part of the path, so a name that leads out of its folder is refused
    // like an empty one.
    EXPECT_FALSE(listOf("../Ann").addScore(result(300, 80, kNow, "A")));
}

TEST_F(ScoresListTest, StoriesCompareExactlyBySetAndName)
{
    ScoresList list = listOf("Ann");
    // Longer than the 80 characters of the field. isValidStoryForSet has to shorten its argument
    // as copyName does, or such a story would not be found again.
    const std::string longName(90, 'n');
    ASSERT_TRUE(list.addScore(result(300, -1, kNow, "Story", 0)));
    ScoreRec longStory = result(300, 80, kNow, "");
    ScoreRec::copyName(longStory.storyName, longName);
    ASSERT_TRUE(list.addScore(longStory));

    EXPECT_TRUE(list.isValidStoryForSet("Story", "Set A")); // any result, cancelled or forced
    EXPECT_FALSE(list.isValidStoryForSet("story", "Set A"));
    EXPECT_FALSE(list.isValidStoryForSet("Story", "Set B"));
    // The whole name has to match: a first part is not enough here, unlike in
    // isValidFromPartialSetName.
    EXPECT_FALSE(list.isValidStoryForSet("Stor", "Set A"));
    // A name longer than a result holds is compared as it was stored.
    EXPECT_TRUE(list.isValidStoryForSet(longName, "Set A"));

    // Two results belong to the same test when set and story agree. Speed, percent, time and mode
    // all differ here and play no part.
    EXPECT_TRUE(ScoresList::compTestEqualTo(result(1, 2, 3, "S"), result(9, 8, 7, "S", 0)));
    EXPECT_FALSE(ScoresList::compTestEqualTo(result(1, 2, 3, "S"), result(1, 2, 3, "S", 1, "Other")));
}

// Whether one result counts, by the administrator's filter.
TEST_F(ScoresListTest, ValidScoreRuleTable)
{
    struct Case {
        const char* what;
        BrsRec brs;
        int32_t speed, percent;
        uint8_t normal;
        bool counts;
    };
    // The order of the values: the repeat rule, the switches for the low speed, the high speed and
    // the percent, then the three limits 20, 1500 and 75. The limits themselves are allowed.
    const BrsRec all{1, 1, 1, 1, 20, 1500, 75};
    // Forced-speed and cancelled results are refused with every switch off. As an unsigned number
    // -5 is 4294967291, which is above 1500 but not below 20. A percent of -2 is also huge and
    // passes 75, while -1 marks a cancelled test and is checked on its own.
    const Case cases[] = {
        {"a self-paced result inside every bound", all, 300, 80, 1, true},
        {"a forced-speed result never counts", all, 300, 80, 0, false},
        {"a forced-speed result, no bounds", BrsRec{0, 0, 0, 0, 20, 1500, 75}, 300, 80, 0, false},
        {"a cancelled test", BrsRec{0, 0, 0, 0, 20, 1500, 75}, 300, -1, 1, false},
        {"below the low speed", all, 19, 80, 1, false},
        {"at the low speed", all, 20, 80, 1, true},
        {"below the low speed, bound off", BrsRec{1, 0, 1, 1, 20, 1500, 75}, 19, 80, 1, true},
        {"above the high speed", all, 1501, 80, 1, false},
        {"at the high speed", all, 1500, 80, 1, true},
        {"above the high speed, bound off", BrsRec{1, 1, 0, 1, 20, 1500, 75}, 1501, 80, 1, true},
        {"below the percent", all, 300, 74, 1, false},
        {"at the percent", all, 300, 75, 1, true},
        {"below the percent, not required", BrsRec{1, 1, 1, 0, 20, 1500, 75}, 300, 10, 1, true},
        // Compared unsigned: a negative speed is huge, a percent of -2 as well.
        {"a negative speed is above the high speed", all, -5, 80, 1, false},
        {"a negative speed is not below the low speed", BrsRec{1, 1, 0, 1, 20, 1500, 75}, -5, 80, 1, true},
        {"a percent of -2 passes the percent", all, 300, -2, 1, true},
    };
    for (const Case& c : cases) {
        setAdminFilter(c.brs);
        ScoreRec r = result(c.speed, c.percent, kNow, "S", c.normal);
        // Both ways have to agree: LeafAdmin takes the filter saved above, and the static method
        // gets it as an argument.
        EXPECT_EQ(admin().isValidScore(r), c.counts) << c.what;
        EXPECT_EQ(ScoresList::isValidScoreWithFilter(r, c.brs), c.counts) << c.what;
    }
}

// The base reading speed: the latest counting result, after the repeat rule.
TEST_F(ScoresListTest, BaseReadingSpeedAlgorithmTable)
{
    struct Case {
        const char* what;
        BrsRec brs;
        std::vector<ScoreRec> results;
        int32_t brsValue;
    };
    // The rows with repeats rely on the repeat rule being on in these defaults.
    const BrsRec defaults = [] { BrsRec b; GlobalOptions::getBRSDefaults(&b); return b; }();
    // The first value switches the repeat rule off. The bounds stay on.
    const BrsRec noRepeatRule{0, 1, 1, 1, 20, 1500, 75};
    // The first take of a story is looked for among all results, cancelled and forced ones
    // included. A cancelled "A" therefore makes the later 400 at 90 a repeat, and the speed is 0.
    // Of the counting results the latest wins, and with equal times the one read first stays. The
    // row with 30 seconds needs times compared as doubles, since a float steps by 64 seconds here.
    const Case cases[] = {
        {"no results", defaults, {}, 0},
        {"only a cancelled self-paced result", defaults, {result(300, -1, kNow, "A")}, 0},
        {"300 at 80 then 400 at 60", defaults, {result(300, 80, kNow, "A"), result(400, 60, kNow + 100, "B")}, 300},
        {"forced-speed results never count", defaults,
         {result(500, 90, kNow, "A", 0), result(600, 95, kNow + 100, "B", 0)}, 0},
        {"the latest result wins, not the last in the file", defaults,
         {result(300, 80, kNow + 500, "A"), result(400, 80, kNow, "B")}, 300},
        {"equal times: the first in the file", defaults,
         {result(300, 80, kNow, "A"), result(400, 80, kNow, "B")}, 300},
        {"half a minute apart: the later one", defaults,
         {result(300, 80, kNow, "A"), result(400, 80, kNow + 30, "B")}, 400},
        {"a story's first take was cancelled: the story never counts", defaults,
         {result(300, -1, kNow, "A"), result(400, 90, kNow + 100, "A")}, 0},
        {"a forced-speed first take shadows the story", defaults,
         {result(300, 90, kNow, "A", 0), result(400, 90, kNow + 100, "A")}, 0},
        {"the same story in another set is another test", defaults,
         {result(300, -1, kNow, "A"), result(400, 90, kNow + 100, "A", 1, "Set B")}, 400},
        {"repeats count without the repeat rule", noRepeatRule,
         {result(300, -1, kNow, "A"), result(400, 90, kNow + 100, "A")}, 400},
        {"a later repeat does not replace the first take", defaults,
         {result(300, 80, kNow, "A"), result(400, 90, kNow + 100, "A")}, 300},
    };
    for (const Case& c : cases) {
        // Each case starts without a file. Otherwise the results of the case before would count as
        // first takes.
        fs::remove(data() + kFile);
        setAdminFilter(c.brs);
        ScoresList list = listOf("Ann");
        for (const ScoreRec& r : c.results)
            ASSERT_TRUE(list.addScore(r));
        EXPECT_EQ(list.getCurrentUserBRS(), c.brsValue) << c.what;
        // LeafAdmin works from the file and the list from its own results, so the two values also
        // confirm that each addScore was written.
        EXPECT_EQ(admin().getCurrentBRS(), c.brsValue) << c.what;
    }
}

TEST_F(ScoresListTest, TheCurrentUsersResultsAreLoggedWithTheTimeNow)
{
    setAdminFilter(BrsRec{1, 1, 1, 1, 20, 1500, 75});
    // With no results at all there is no last score, and the answer is false.
    EXPECT_FALSE(admin().lastScoreValid());
    ASSERT_TRUE(admin().logSelfScorePercentSpeedSetNameStoryName(80, 320, "Set A", "Level 03 Story"));
    clock.wall = kNow + 60;
    ASSERT_TRUE(admin().logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(-1, 700, "Set A", "Fast Story",
                                                                                  "# Standard", "Option 2"));
    const ScoresList list = listOf("Ann");
    ASSERT_EQ(list.count(), 2);
    ScoreRec r;
    ASSERT_TRUE(list.scoreAtIndex(&r, 0));
    // Compared exactly: the time has to be the clock's value, with no rounding on the way through
    // the file.
    EXPECT_EQ(r.time, kNow);
    EXPECT_EQ(r.normalMode, 1);
    EXPECT_STREQ(r.optionSet, "");
    EXPECT_STREQ(r.option, "");
    ASSERT_TRUE(list.scoreAtIndex(&r, 1));
    EXPECT_EQ(r.time, kNow + 60);
    EXPECT_EQ(r.normalMode, 0);
    EXPECT_EQ(r.percent, -1);
    EXPECT_STREQ(r.setName, "Set A");
    EXPECT_STREQ(r.storyName, "Fast Story");
    EXPECT_STREQ(r.optionSet, "# Standard");
    EXPECT_STREQ(r.option, "Option 2");

    EXPECT_TRUE(admin().testTakenSetName("Fast Story", "Set A"));
    EXPECT_FALSE(admin().testTakenSetName("fast story", "Set A"));
    // The latest result is the forced one, which does not count, and the counting result before it
    // does not help.
    EXPECT_FALSE(admin().lastScoreValid());
    // The start of a name is enough, with the same case and the same set, but a counting result
    // has to stand behind it.
    EXPECT_TRUE(admin().isValidFromPartialSetName("Level 03", "Set A"));
    EXPECT_FALSE(admin().isValidFromPartialSetName("level 03", "Set A"));
    EXPECT_FALSE(admin().isValidFromPartialSetName("Level 03", "Set B"));
    EXPECT_FALSE(admin().isValidFromPartialSetName("Fast", "Set A")); // forced: does not count
    EXPECT_EQ(admin().getCurrentBRS(), 320);

    ASSERT_TRUE(admin().logSelfScorePercentSpeedSetNameStoryName(90, 410, "Set B", "Other"));
    // The clock has not moved, so this result has the same time as the forced one. The answer is
    // true, so the result added last is the one looked at.
    EXPECT_TRUE(admin().lastScoreValid());
    EXPECT_EQ(admin().getCurrentBRS(), 410);

    // Another user's results are their own.
    ASSERT_TRUE(admin().setTheUser("Bob"));
    // Bob has no file yet, which gives 0 and not Ann's speed left over from the queries before.
    EXPECT_EQ(admin().getCurrentBRS(), 0);
    EXPECT_FALSE(admin().testTakenSetName("Fast Story", "Set A"));
    // Asks for another user by name while Bob stays the current one. A user who does not exist
    // gives 0.
    EXPECT_EQ(admin().getCurrentBRSFromUser("Ann"), 410);
    EXPECT_EQ(admin().getCurrentBRSFromUser("nobody"), 0);

    // Without a user nothing is logged anywhere.
    admin().resetForTesting();
    EXPECT_FALSE(admin().logSelfScorePercentSpeedSetNameStoryName(90, 410, "Set B", "Other"));
    EXPECT_EQ(listOf("Ann").count(), 3);
}

} // namespace
