// Imports of export files from elsewhere: hostile and damaged files, replacing
// carried sets, failures midway, and the scan before a drill-set import.
#include "ImportExportFixture.h"

#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/exchange/ImportExport.h"
#include "foundation/stores/TestFiles.h"

#include <functional>

using namespace impexp;
namespace fs = std::filesystem;

namespace {

// Gives the tests one entry to the four importers and an installation that has something to lose.
// The new set is called "New" throughout, so results are looked for under that name.
class ImportTest : public ImpExpTest {
protected:
    // Imports the bytes as an export file of the given kind of set.
    bool import(const std::string& what, const std::string& bytes)
    {
        // Writes in.exp itself, so a test that compares snapshots has to put the same bytes there
        // before it takes the first one.
        put("ImportExport/in.exp", bytes);
        const std::string file = exp("in.exp");
        if (what == "options")
            return CustomOptionsFiles::importOptionsSetWithFileName("New", file);
        if (what == "texts")
            return DrillFiles::importDrillSetWithFileName("New", file);
        if (what == "tests")
            return TestFiles::importTestSetWithFileName("New", file);
        // Reached for "drills", and for whatever else is not one of the three words above.
        return DrillSessionFiles::importDrillSessionSetWithFileName("New", file);
    }

    // An installation with a set of every kind to lose.
    void fillInstallation()
    {
        // Three records, so a shorter set imported over it would show leftovers.
        put("CustomOptions3/A.db", optionRecords(3, 1));
        put("DrillText/T/old.txt", "old T");
        put("Tests/S/a.sty", "story");
        put("Drills/D.db", drillSet({{"T", "A"}}));
        // This file and globalConfig belong to no set; they are what a name with "../" in an
        // export file could reach.
        put("Users/Admin/prefs", "prefs");
        put("globalConfig", "config");
        // A folder without files, which only a careless replacing or removal in the store would
        // take away.
        fs::create_directories(root() + "DrillText/Empty set");
    }
};

// The first number of a section is its kind: 20 an option set, 21 a drill-text set, 22 a drill
// set, 24 a test set. A drill-set export starts with kind 22, and rest adds the sets it carries,
// option sets before drill-text sets.
std::string drillSetFile(const std::string& rest) { return section(22, "D", drillSet({{"T", "A"}})) + rest; }

TEST_F(ImportTest, HostileOrDamagedFilesAreRefusedAndWriteNothing)
{
    // A good export, which the cases below cut short, extend or give to the wrong importer.
    const std::string ok = packedSection(21, "T", {{"a.txt", "a"}});
    const std::string body = packed({{"a.txt", "abc"}});
    // The count and the size agree with the body, so the name of 100 characters is all that can be
    // refused.
    std::string unterminated = header(21, 1, std::string(100, 'N'), uint32_t(body.size())) + body;
    // A case names the importer, the bytes to feed it and the key of the one alert expected.
    struct Case {
        const char* what;
        // The number closing some section() calls is the count of files claimed. A marker inside a
        // content makes two files where the count says 1, which is refused. With the count at 2
        // the numbers agree, but then the second name, "../../globalConfig", is refused.
        std::string bytes;
        // The key also tells where a short file was noticed: a file of 100 bytes gives
        // ImportFileReadErr, one lacking just the last byte of its packed contents ImportReadErr.
        // An option set with 691 of its 692 bytes gives ImportFileReadErr.
        const char* key;
    } cases[] = {
        // Names of packed files that are not one plain file name of the kind.
        {"texts", packedSection(21, "T", {{"../evil.txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"/tmp/abs.txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"sub/a.txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"sub\\a.txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"..", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{".PSWD", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{".txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"a.sty", "x"}}), "ImportFileFormatErr"},
        {"tests", packedSection(24, "S", {{"a.txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{std::string(300, 'n') + ".txt", "x"}}), "ImportFileFormatErr"},
        {"texts", packedSection(21, "T", {{"a.txt", "1"}, {"A.txt", "2"}}), "ImportFileFormatErr"},
        // A marker inside a content starts a file the count does not hold, or a bad name.
        {"texts", section(21, "T", packed({{"a.txt", "x###File-Name###b.txt###File-Contents###y"}}), 1),
         "ImportFileFormatErr"},
        {"texts", section(21, "T", packed({{"a.txt", "x###File-Name###../../globalConfig###File-Contents###y"}}), 2),
         "ImportFileFormatErr"},
        {"texts", section(21, "T", "###File-Name###a.txt##File-Contents###x"), "ImportFileFormatErr"},
        {"texts", section(21, "T", "garbage"), "ImportFileFormatErr"},
        {"texts", section(21, "T", packed({{"a.txt", "x"}}) + "###File-Name###", 1), "ImportFileFormatErr"},
        {"texts", section(21, "T", body, 2), "ImportFileFormatErr"},
        {"texts", section(21, "T", "", 1), "ImportFileFormatErr"},
        // Kinds that are not the command's.
        {"texts", packedSection(24, "S", {{"a.sty", "x"}}), "DrillTextImportFileErr"},
        {"tests", ok, "CompTestFileErr"},
        {"options", section(22, "D", "x"), "CustomOptImportErr"},
        {"drills", section(20, "A", optionRecords(1, 1)), "DrillImportFileErr"},
        // Truncated files.
        {"texts", ok.substr(0, 100), "ImportFileReadErr"},
        {"texts", ok.substr(0, ok.size() - 1), "ImportReadErr"},
        {"options", header(20, 1, "A", 692) + optionRecords(1, 1).substr(0, 691), "ImportFileReadErr"},
        {"drills", drillSetFile("").substr(0, 400), "ImportFileReadErr"},
        {"drills", drillSetFile(section(20, "A", optionRecords(1, 2))).substr(0, 1500), "ImportFileReadErr"},
        {"drills", drillSetFile(ok.substr(0, ok.size() - 3)), "ImportReadErr"},
        {"drills", drillSetFile(ok + "tail"), "ImportReadErr"},
        // Set names in a drill set's sections that would leave their store.
        {"drills", drillSetFile(section(20, "../Users/Admin/prefs", "x")), "ImportFileFormatErr"},
        {"drills", drillSetFile(section(20, "", "x")), "ImportFileFormatErr"},
        {"drills", drillSetFile(packedSection(21, "..", {{"a.txt", "x"}})), "ImportFileFormatErr"},
        {"drills", drillSetFile(packedSection(21, "../Tests/S", {{"a.txt", "x"}})), "ImportFileFormatErr"},
        {"drills", drillSetFile(packedSection(21, ".hidden", {{"a.txt", "x"}})), "ImportFileFormatErr"},
        {"drills", drillSetFile(packedSection(21, "", {{"a.txt", "x"}})), "ImportFileFormatErr"},
        {"drills", drillSetFile(unterminated), "ImportFileFormatErr"},
        // A test set where a drill-text set must be, and an option set after one.
        {"drills", drillSetFile(packedSection(24, "S", {{"a.sty", "x"}})), "UnexpectedFormatErr"},
        {"drills", drillSetFile(ok + section(20, "A", "x")), "UnexpectedFormatErr"},
        // A damaged section after good ones: nothing of the file is written.
        {"drills", drillSetFile(section(20, "A", "new") + ok + packedSection(21, "U", {{"../u.txt", "x"}})),
         "ImportFileFormatErr"},
    };
    // Filled once for all cases: each must leave it untouched, so the next one finds it whole.
    fillInstallation();
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(i++) + " " + c.what);
        // In place before the snapshot, as import() writes the same bytes again and the file would
        // otherwise count as a change.
        put("ImportExport/in.exp", c.bytes);
        const auto before = snapshot();
        // Alerts pile up over the loop, and expectOnly() is to see this case's alone.
        alerts.shown.clear();
        EXPECT_FALSE(import(c.what, c.bytes));
        expectOnly(c.key);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ImportTest, ContentsEndWhereTheNextMarkerBegins)
{
    // Written by hand: hashes close to the end of a file and of the section.
    const Files files = {{"a.txt", "#"}, {"b.txt", "x##File-Name###"}, {"c.txt", "###File-Name##"}};
    // The set lands under the name given to the importer, not the "Other name" in the file.
    ASSERT_TRUE(import("texts", packedSection(21, "Other name", files)));
    for (const auto& [name, content] : files)
        EXPECT_EQ(get("DrillText/New/" + name), content) << name;
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ImportTest, NewSetIsNeverMergedIntoAnExistingOne)
{
    fillInstallation();
    // Makes "New" an existing drill-text set with a file that merging would keep and replacing
    // would lose.
    put("DrillText/New/mine.txt", "mine");
    put("Tests/#Built in/a.sty", "x");
    put("ImportExport/in.exp", packedSection(21, "T", {{"a.txt", "a"}}));
    put("ImportExport/t.exp", packedSection(24, "S", {{"a.sty", "a"}}));
    put("ImportExport/o.exp", section(20, "O", "o"));
    put("ImportExport/d.exp", drillSetFile(""));
    // Taken after the four export files are in place, so any difference comes from the imports.
    const auto before = snapshot();
    // The six targets are refused for different reasons: a set that exists, a name that leads out
    // of the store, and names with the leading "#" of built-in sets. This test puts no "#
    // Standard" or "# Drills" there, so for those the name alone is enough.
    EXPECT_FALSE(DrillFiles::importDrillSetWithFileName("New", exp("in.exp")));
    EXPECT_FALSE(DrillFiles::importDrillSetWithFileName("../Tests", exp("in.exp")));
    EXPECT_FALSE(TestFiles::importTestSetWithFileName("#Built in", exp("t.exp")));
    EXPECT_FALSE(CustomOptionsFiles::importOptionsSetWithFileName("# Standard", exp("o.exp")));
    EXPECT_FALSE(CustomOptionsFiles::importOptionsSetWithFileName("../Users/Admin/prefs", exp("o.exp")));
    EXPECT_FALSE(DrillSessionFiles::importDrillSessionSetWithFileName("# Drills", exp("d.exp")));
    // One alert for each of the six calls, all with the same key.
    EXPECT_EQ(shownKeys({"CreateNewSetErr"}), std::vector<std::string>(6, "CreateNewSetErr"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportTest, DrillSetReplacesTheSetsItCarries)
{
    fillInstallation();
    // A second file in T, which must go: the carried set takes the folder's place and is not added
    // to it.
    put("DrillText/T/other.txt", "other");
    put("DrillText/T/.keep", "dot");
    put("CustomOptions3/# Standard.db", "built-in options");
    put("DrillText/# Texts/a.txt", "built-in text");
    // One record against the three installed, so writing over the old file without shortening it
    // would be noticed.
    const std::string carriedA = optionRecords(1, 9);
    const std::string drills = drillSet({{"T", "A"}, {"U", "# Standard"}, {"# Texts", "A"}});
    // The file spells the set "t" where the installation has "T". It also carries two built-in
    // names with foreign contents, which are passed over without an alert or a failure.
    ASSERT_TRUE(import("drills", section(22, "Whatever", drills) + section(20, "A", carriedA) +
                                     section(20, "# Standard", "foreign") +
                                     packedSection(21, "t", {{"new.txt", "new T"}}) +
                                     packedSection(21, "U", {{"u.txt", "u"}}) +
                                     packedSection(21, "# Texts", {{"b.txt", "foreign"}})));
    EXPECT_TRUE(alerts.shown.empty());
    // Stored byte for byte under the requested name; "Whatever" from the file is not used.
    EXPECT_EQ(get("Drills/New.db"), drills);
    // Fewer records than before: exactly the carried ones.
    EXPECT_EQ(get("CustomOptions3/A.db"), carriedA);
    // Found without regard to case; the set is replaced whole, in its own spelling.
    EXPECT_EQ(setFiles("DrillText/T"), (std::vector<std::string>{"new.txt"}));
    EXPECT_EQ(get("DrillText/T/new.txt"), "new T");
    // On a file system that tells case apart, a second folder "t" could stand beside "T".
    EXPECT_FALSE(has("DrillText/t"));
    EXPECT_EQ(get("DrillText/U/u.txt"), "u");
    // Built-in sets stay as this installation has them.
    EXPECT_EQ(get("CustomOptions3/# Standard.db"), "built-in options");
    EXPECT_EQ(setFiles("DrillText/# Texts"), (std::vector<std::string>{"a.txt"}));
    // No path may hold ".import", so no working copy of a replaced set is left behind.
    for (const auto& [path, bytes] : snapshot())
        EXPECT_EQ(path.find(".import"), std::string::npos) << path;
}

TEST_F(ImportTest, SessionWithoutDrillTextSetNeverTouchesTheStore)
{
    fillInstallation();
    // An empty section with no name is what a session without a drill-text set exports.
    const std::string drills = drillSet({{"", "A"}});
    // Kind 21 with no name, no files and no bytes. Joined to the store's path, an empty name gives
    // the store itself, so replacing "that set" would take away all drill texts. The empty name
    // passes only without files: with one file in the section it is refused as a format error.
    ASSERT_TRUE(import("drills", section(22, "D", drills) + header(21, 0, "", 0)));
    EXPECT_TRUE(has("DrillText/Empty set"));
    EXPECT_EQ(get("DrillText/T/old.txt"), "old T");
    EXPECT_EQ(get("Drills/New.db"), drills);

    // With nothing after the option sets, or the drill set alone: still a whole import.
    fs::remove(root() + "Drills/New.db");
    ASSERT_TRUE(import("drills", section(22, "D", drills) + section(20, "A", "a")));
    // The content is stored as it came, even a single byte.
    EXPECT_EQ(get("CustomOptions3/A.db"), "a");
    // An import does not write over an existing drill set, so "New" has to go before each further
    // one.
    fs::remove(root() + "Drills/New.db");
    // Empty content still makes a set: the file is created with no bytes.
    ASSERT_TRUE(import("drills", section(22, "D", "")));
    EXPECT_EQ(get("Drills/New.db"), "");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ImportTest, FailureMidwayLeavesNoHalfImportedSet)
{
    fillInstallation();
    // The file that fails is the middle one, so the set has a file before it and one after it.
    const std::string texts = packedSection(21, "T", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    // The second file of the set cannot be written.
    platform::AtomicFile::setFailureHook([](auto stage, const std::string& path) {
        // The path is matched by its end alone, so the write fails in whatever folder the importer
        // builds the set. The slash keeps longer names that end in "b.txt" out of it.
        return stage == platform::AtomicFile::Stage::Write && path.ends_with("/b.txt");
    });
    put("ImportExport/in.exp", texts);
    auto before = snapshot();
    EXPECT_FALSE(import("texts", texts));
    expectOnly("DestinationWriteErr");
    // No trace of "New" remains, not even the files that could be written.
    EXPECT_EQ(snapshot(), before);

    // In a drill set: its drill-text set stays as it was, and no drill set appears.
    const std::string drills = drillSetFile(section(20, "B", "b") + texts);
    put("ImportExport/in.exp", drills);
    before = snapshot();
    alerts.shown.clear();
    EXPECT_FALSE(import("drills", drills));
    expectOnly("DestinationWriteErr");
    EXPECT_FALSE(has("Drills/New.db"));
    EXPECT_EQ(get("DrillText/T/old.txt"), "old T");
    auto after = snapshot();
    // Option sets are written before drill-text sets, so B is already in when T fails, and it
    // stays. Erasing it must remove exactly one entry; what remains has to equal the state before.
    EXPECT_EQ(after.erase("Quickleaf/CustomOptions3/B.db"), 1u); // a whole set, written before
    EXPECT_EQ(after, before);

    // The drill set file itself cannot be written: the carried sets are in, it is not.
    platform::AtomicFile::setFailureHook([](auto stage, const std::string& path) {
        // Replaces the first hook, so b.txt can be written now and only the drill set's own file
        // fails.
        return stage == platform::AtomicFile::Stage::Write && path.ends_with("/New.db");
    });
    alerts.shown.clear();
    EXPECT_FALSE(import("drills", drills));
    expectOnly("DrillSetWriteErr");
    EXPECT_FALSE(has("Drills/New.db"));
    // T now holds the carried files although the import failed: the drill set is written last,
    // after the sets it carries, and its failure does not undo them.
    EXPECT_EQ(setFiles("DrillText/T"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

// Five sets are carried and three of them are installed: A, "# Standard" and T. The report names A
// and T only, since an import leaves built-in sets alone; B and U would be new.
TEST_F(ImportTest, ScanReportsTheSetsTheImportWouldReplace)
{
    fillInstallation();
    put("CustomOptions3/# Standard.db", "x");
    const std::string file = drillSetFile(section(20, "A", "a") + section(20, "B", "b") +
                                          section(20, "# Standard", "s") + packedSection(21, "T", {{"a.txt", "a"}}) +
                                          packedSection(21, "U", {{"a.txt", "a"}}));
    put("ImportExport/scan.exp", file);
    char report[ImportExport::kReportBufferSize];
    bool exists = false;
    ASSERT_TRUE(ImportExport::checkForExistingSetsWithBufferExists(FileRef(exp("scan.exp")), report, &exists));
    EXPECT_TRUE(exists);
    // Lines end in a carriage return, and each set stands under its heading after three spaces.
    EXPECT_STREQ(report, "Custom Option Sets:\r   A\r"
                         "Drill Text Sets:\r   T\r");

    // Nothing to replace; a file that is no drill-set export.
    fs::remove(root() + "CustomOptions3/A.db");
    fs::remove_all(root() + "DrillText/T");
    // B and U are still carried but replace nothing. The same buffer is passed again, so the old
    // report must be overwritten with an empty one.
    ASSERT_TRUE(ImportExport::checkForExistingSetsWithBufferExists(FileRef(exp("scan.exp")), report, &exists));
    EXPECT_FALSE(exists);
    EXPECT_STREQ(report, "");
    put("ImportExport/scan.exp", packedSection(21, "T", {{"a.txt", "a"}}));
    // Set to true beforehand, to see that a refused file sets it back to false.
    exists = true;
    EXPECT_FALSE(ImportExport::checkForExistingSetsWithBufferExists(FileRef(exp("scan.exp")), report, &exists));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(ImportExport::checkForExistingSetsWithBufferExists(FileRef(exp("missing.exp")), report, &exists));
    // The wrong kind and the file that cannot be opened each give their own alert, in the order of
    // the calls.
    EXPECT_EQ(shownKeys({"DrillImportFileErr", "ImportFileOpenErr"}),
              (std::vector<std::string>{"DrillImportFileErr", "ImportFileOpenErr"}));
    EXPECT_TRUE(alerts.shown.size() == 2);
}

TEST_F(ImportTest, ScanReportStaysInsideItsBuffer)
{
    std::string rest;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Drill text set number " + std::to_string(100 + i) + std::string(60, 'x');
        put("DrillText/" + name + "/a.txt", "a");
        rest += packedSection(21, name, {{"a.txt", "a"}});
    }
    // The 64 extra bytes of "@" stand behind the size the scan may use and show any write past it.
    std::vector<char> buffer(ImportExport::kReportBufferSize + 64, '@');
    bool exists = false;
    ASSERT_TRUE(ImportExport::checkForExistingSetsFromBytes(drillSetFile(rest), buffer.data(), &exists));
    EXPECT_TRUE(exists);
    const std::string report(buffer.data());
    // Strictly less, since the terminating zero needs a place in the buffer too.
    EXPECT_LT(report.size(), ImportExport::kReportBufferSize);
    EXPECT_TRUE(report.starts_with("Drill Text Sets:\r   Drill text set number 100"));
    // The report is cut between lines: the last name is complete, and a line of dots says that
    // more follow.
    EXPECT_TRUE(report.ends_with("x\r   ...\r"));
    for (size_t i = ImportExport::kReportBufferSize; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '@');

    // The whole report, for the panel that shows it: every set, nothing cut.
    std::string whole;
    // The variant that fills a string has no limit, so the same file gives the report in full.
    ASSERT_TRUE(ImportExport::checkForExistingSetsReportFromBytes(drillSetFile(rest), whole, &exists));
    EXPECT_TRUE(exists);
    EXPECT_GT(whole.size(), ImportExport::kReportBufferSize);
    // Without the closing "   ...\r", 7 characters, the cut report must be the exact beginning of
    // the whole one.
    EXPECT_TRUE(whole.starts_with(report.substr(0, report.size() - std::string("   ...\r").size())));
    // The spaces before and the carriage return after the name make sure that each of the 40
    // stands complete on its own line.
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(whole.find("   Drill text set number " + std::to_string(100 + i) + std::string(60, 'x') + "\r"),
                  std::string::npos);
    EXPECT_EQ(whole.find("..."), std::string::npos);
}

} // namespace
