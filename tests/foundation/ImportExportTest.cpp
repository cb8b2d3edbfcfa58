// Export files: their bytes, and export then import giving back every set.
#include "ImportExportFixture.h"

#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/exchange/ImportExport.h"
#include "foundation/stores/Scramble.h"
#include "foundation/stores/TestFiles.h"

#include <functional>

using namespace impexp;
using Icon = platform::AlertRequest::Icon;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own. Each test starts
// with the fixture's store folders already created under root(), and TearDown clears the failure
// hook even when an assertion ends a test early.
class ExportTest : public ImpExpTest {};

// Sets the first section's kind, as other writers of the format may.
std::string withKind(std::string file, uint32_t kind)
{
    // The file is taken by value, so the caller's bytes keep their kind. Only the four bytes at
    // offset 0 change: kind 30 is stored low byte first, as 1E 00 00 00. Sections further on in
    // the file keep their own kinds.
    put32(file, 0, kind);
    return file;
}

// Two records of 692 bytes make the 1384-byte body, so the export is 316 + 1384 = 1700 bytes.
// Unlike the other kinds of set, the header holds the export file's own name, extension included,
// and not the set's name "Mine".
TEST_F(ExportTest, OptionSetIsOneSectionNamedAfterTheExportFile)
{
    const std::string set = optionRecords(2, 5);
    put("CustomOptions3/Mine.db", set);
    ASSERT_TRUE(CustomOptionsFiles::exportOptionsSetWithFileName("Mine", exp("Mine options.exp")));
    EXPECT_EQ(get("ImportExport/Mine options.exp"), header(20, 1, "Mine options.exp", 1384) + set);
    EXPECT_TRUE(alerts.shown.empty());

    // Read back under another name, also when written with the other kind code.
    put("ImportExport/Old.exp", withKind(get("ImportExport/Mine options.exp"), 30));
    for (const char* file : {"Mine options.exp", "Old.exp"}) {
        ASSERT_TRUE(CustomOptionsFiles::importOptionsSetWithFileName("Copy", exp(file))) << file;
        EXPECT_EQ(get("CustomOptions3/Copy.db"), set);
    }
    // A set that can't be read must fail before the destination appears, so has() checks that not
    // even an empty x.exp was made.
    EXPECT_FALSE(CustomOptionsFiles::exportOptionsSetWithFileName("Missing", exp("x.exp")));
    EXPECT_FALSE(has("ImportExport/x.exp"));
}

// The expected body is built from the same stored bytes that were put on disk, so scrambled and
// plain contents alike must pass through unchanged. The order checked is all .sty files by name,
// then all .tst files by name, whatever order they were created in.
TEST_F(ExportTest, TestSetPacksStoriesBeforeQuizzesAndReadsBack)
{
    const Files files = {{"Alpha.sty", scramble::storedForm("Alpha story\r#1")},
                         {"Beta.sty", scramble::storedForm("Beta story")},
                         {"Alpha.tst", scramble::storedForm("1. Q\r  *A. yes\r")},
                         {"Beta.tst", "plain quiz#"}};
    // Listed in another order on disk; a dot file and other suffixes stay out.
    for (size_t i : {3, 1, 2, 0})
        put("Tests/Set/" + files[i].first, files[i].second);
    // Neither file may reach the export: the count of 4 and the body compared below leave no room
    // for them, and .hidden.sty shows that a matching suffix alone is not enough.
    put("Tests/Set/.hidden.sty", "x");
    put("Tests/Set/notes.txt", "x");
    ASSERT_TRUE(TestFiles::exportTestSetWithFileName("Set", exp("t.exp")));
    const std::string body = packed(files);
    EXPECT_EQ(get("ImportExport/t.exp"), header(24, 4, "Set", uint32_t(body.size())) + body);

    put("ImportExport/t23.exp", withKind(get("ImportExport/t.exp"), 23));
    for (const auto& [file, set] : {std::pair{"t.exp", "Copy"}, std::pair{"t23.exp", "Copy23"}}) {
        ASSERT_TRUE(TestFiles::importTestSetWithFileName(set, exp(file))) << file;
        EXPECT_EQ(setFiles(std::string("Tests/") + set),
                  (std::vector<std::string>{"Alpha.sty", "Alpha.tst", "Beta.sty", "Beta.tst"}));
        for (const auto& [name, content] : files)
            EXPECT_EQ(get(std::string("Tests/") + set + "/" + name), content) << name;
    }
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ExportTest, DrillTextsKeepEveryHashByteForByte)
{
    // "#" at the start, the end, runs of them and most of a marker: none ends a file.
    const Files files = {{"a.txt", "#"},
                         {"b.txt", "##x#"},
                         {"c.txt", "###File-Name# ##File-Name### ###File-Contents###"},
                         {"d.txt", ""},
                         {"e.txt", "text ending in hashes ##"}};
    for (const auto& [name, content] : files)
        put("DrillText/Hash/" + name, content);
    ASSERT_TRUE(DrillFiles::exportDrillSetWithFileName("Hash", exp("h.exp")));
    ASSERT_TRUE(DrillFiles::importDrillSetWithFileName("Practice", exp("h.exp")));
    // The count is checked as well as the contents, because a "#" run mistaken for a marker would
    // split one text into two files.
    ASSERT_EQ(setFiles("DrillText/Practice").size(), files.size());
    for (const auto& [name, content] : files)
        EXPECT_EQ(get("DrillText/Practice/" + name), content) << name;

    // A set without texts: a header alone, read back as an empty set.
    fs::create_directories(root() + "DrillText/Empty");
    ASSERT_TRUE(DrillFiles::exportDrillSetWithFileName("Empty", exp("e.exp")));
    EXPECT_EQ(get("ImportExport/e.exp"), header(21, 0, "Empty", 0));
    ASSERT_TRUE(DrillFiles::importDrillSetWithFileName("Empty 2", exp("e.exp")));
    EXPECT_TRUE(setFiles("DrillText/Empty 2").empty());
    EXPECT_TRUE(alerts.shown.empty());
}

// The expected file is the drill section, then the option sets, then the drill-text sets. A is
// used by two sessions but written once, and the session with empty names adds no section.
TEST_F(ExportTest, DrillSetCarriesItsSetsInOrderOfFirstUse)
{
    // Sessions use option sets A, B, A and drill-text sets T, U; one names none.
    const std::string drills =
        drillSet({{"T", "A"}, {"U", "B"}, {"T", "A"}, {"", ""}});
    put("Drills/Course.db", drills);
    const std::string a = optionRecords(1, 1), b = optionRecords(3, 2);
    put("CustomOptions3/A.db", a);
    put("CustomOptions3/B.db", b);
    put("DrillText/T/one.txt", "T one");
    put("DrillText/U/one.txt", "U one");
    put("DrillText/U/two.txt", "U two #");
    ASSERT_TRUE(DrillSessionFiles::exportDrillSessionSetWithFileName("Course", exp("c.exp")));
    const std::string expected = section(22, "Course", drills) + section(20, "A", a) + section(20, "B", b) +
                                 packedSection(21, "T", {{"one.txt", "T one"}}) +
                                 packedSection(21, "U", {{"one.txt", "U one"}, {"two.txt", "U two #"}});
    EXPECT_EQ(get("ImportExport/c.exp"), expected);

    // Into an installation that has none of them, also with the other kind code.
    put("ImportExport/c32.exp", withKind(expected, 32));
    for (const char* file : {"c.exp", "c32.exp"}) {
        // Both stores are emptied before each import, so the sets found afterwards can only have
        // come from the export file and not from the earlier pass.
        fs::remove_all(root() + "DrillText");
        fs::remove_all(root() + "CustomOptions3");
        fs::create_directories(root() + "DrillText");
        fs::create_directories(root() + "CustomOptions3");
        ASSERT_TRUE(DrillSessionFiles::importDrillSessionSetWithFileName(file, exp(file))) << file;
        EXPECT_EQ(get(std::string("Drills/") + file + ".db"), drills);
        EXPECT_EQ(get("CustomOptions3/A.db"), a);
        EXPECT_EQ(get("CustomOptions3/B.db"), b);
        EXPECT_EQ(get("DrillText/T/one.txt"), "T one");
        EXPECT_EQ(get("DrillText/U/two.txt"), "U two #");
    }
    EXPECT_TRUE(alerts.shown.empty());

    // A set a session names that is gone: nothing is exported.
    fs::remove(root() + "CustomOptions3/B.db");
    // Each missing set is tried alone: first option set B, then drill-text set U with B put back.
    // The alerts are not cleared between the two calls, so shownKeys sees one key for each, in
    // that order.
    EXPECT_FALSE(DrillSessionFiles::exportDrillSessionSetWithFileName("Course", exp("c.exp")));
    fs::remove_all(root() + "DrillText/U");
    put("CustomOptions3/B.db", b);
    EXPECT_FALSE(DrillSessionFiles::exportDrillSessionSetWithFileName("Course", exp("c.exp")));
    EXPECT_EQ(shownKeys({"OpenCustomOptErr", "SourceFileReadErr"}),
              (std::vector<std::string>{"OpenCustomOptErr", "SourceFileReadErr"}));
    // The refused exports used the path of the earlier good one, which must still hold its full
    // contents.
    EXPECT_EQ(get("ImportExport/c.exp"), expected);
}

// The old file is 5000 bytes and the new one only 356: a 316-byte header, markers of 15 and 19
// bytes, the 5-byte name and one byte of text. Any old bytes left at the end would break the
// comparison.
TEST_F(ExportTest, ExportReplacesTheWholeFile)
{
    put("ImportExport/over.exp", std::string(5000, 'x'));
    put("DrillText/Small/a.txt", "a");
    ASSERT_TRUE(DrillFiles::exportDrillSetWithFileName("Small", exp("over.exp")));
    EXPECT_EQ(get("ImportExport/over.exp"), packedSection(21, "Small", {{"a.txt", "a"}}));
}

// All four sets exist and D refers only to T and O, so a refusal can only be due to the
// destination. "ImportExportX" catches a bare prefix comparison, and the path with ".." starts
// inside ImportExport but leads to an existing prefs file.
TEST_F(ExportTest, DestinationInsideTheDataFolderIsRefused)
{
    put("CustomOptions3/O.db", optionRecords(1, 3));
    put("DrillText/T/a.txt", "a");
    put("Tests/S/a.sty", "a");
    put("Drills/D.db", drillSet({{"T", "O"}}));
    put("Users/Admin/prefs", "keep");
    const std::vector<std::function<bool(const std::string&)>> exports = {
        [](const std::string& p) { return CustomOptionsFiles::exportOptionsSetWithFileName("O", p); },
        [](const std::string& p) { return DrillFiles::exportDrillSetWithFileName("T", p); },
        [](const std::string& p) { return TestFiles::exportTestSetWithFileName("S", p); },
        [](const std::string& p) { return DrillSessionFiles::exportDrillSessionSetWithFileName("D", p); },
    };
    const auto before = snapshot();
    for (const std::string rel : {"Tests/x.exp", "x.exp", "ImportExportX/x.exp", "ImportExport/../Users/Admin/prefs",
                                  "globalConfig"}) {
        for (size_t i = 0; i < exports.size(); ++i) {
            alerts.shown.clear();
            EXPECT_FALSE(exports[i](root() + rel)) << rel << " " << i;
            ASSERT_EQ(alerts.shown.size(), 1u);
            EXPECT_EQ(alerts.shown[0].text, errorText("InvalidExport"));
            EXPECT_EQ(alerts.shown[0].icon, Icon::Warning);
        }
    }
    // The snapshot holds folders as well as file bytes, so this also shows that no ImportExportX
    // folder was made and that prefs still reads "keep".
    EXPECT_EQ(snapshot(), before);
    // Created only after the snapshots are compared, since it would show up as a difference.
    fs::create_directories(root() + "ImportExport/Sub");
    for (const auto& e : exports)
        EXPECT_TRUE(e(root() + "ImportExport/Sub/ok.exp"));
    // Outside the installation is fine too.
    EXPECT_TRUE(exports[3](data() + "outside.exp"));
}

// The last two texts hold no whole marker, but fine.txt is packed after them. "###File-Name"
// followed by that file's "###File-Name###" gives "###File-Name###" too early, so the reader would
// end the text in the wrong place.
TEST_F(ExportTest, SetThatWouldNotReadBackIsNotExported)
{
    struct Case {
        const char* file;
        std::string content;
        const char* key;
    } cases[] = {
        {"a#b.txt", "x", "ExportFileNameErr"},
        {"a.txt", "before ###File-Name### after", "ExportFileTextErr"},
        // Would run on into the marker of the file after it.
        {"a.txt", "ends in ###File-Name##", "ExportFileTextErr"},
        {"a.txt", "ends in ###File-Name", "ExportFileTextErr"},
    };
    put("ImportExport/keep.exp", "old");
    for (const Case& c : cases) {
        // Clears the previous case's file; a#b.txt left in the folder would raise its own error in
        // the later cases.
        fs::remove_all(root() + "DrillText/Bad");
        put("DrillText/Bad/" + std::string(c.file), c.content);
        put("DrillText/Bad/fine.txt", "fine");
        alerts.shown.clear();
        EXPECT_FALSE(DrillFiles::exportDrillSetWithFileName("Bad", exp("keep.exp"))) << c.content;
        ASSERT_EQ(alerts.shown.size(), 1u);
        // The alert must name the offending file, so the "%s" in the table's text is filled in
        // before comparing.
        QString text = errorText(c.key);
        text.replace("%s", QString::fromLatin1(c.file));
        EXPECT_EQ(alerts.shown[0].text, text);
        EXPECT_EQ(get("ImportExport/keep.exp"), "old");
    }
}

TEST_F(ExportTest, FailedExportLeavesNoTemporaryFileAndKeepsTheOldFile)
{
    put("Tests/S/a.sty", "story");
    put("Tests/S/a.tst", "quiz");
    put("ImportExport/s.exp", "previous");
    const auto before = snapshot();
    for (auto stage : {platform::AtomicFile::Stage::Write, platform::AtomicFile::Stage::Rename}) {
        // The hook refers to the loop's stage variable, so it must be replaced or cleared before
        // any export made outside that pass.
        platform::AtomicFile::setFailureHook([&](auto s, const std::string&) { return s == stage; });
        alerts.shown.clear();
        EXPECT_FALSE(TestFiles::exportTestSetWithFileName("S", exp("s.exp")));
        expectOnly("ExportWriteErr");
        // Compares the whole test folder, which covers both a temporary file left anywhere in it
        // and the "previous" bytes of s.exp.
        EXPECT_EQ(snapshot(), before);
    }
    platform::AtomicFile::setFailureHook(
        [](auto s, const std::string&) { return s == platform::AtomicFile::Stage::Open; });
    alerts.shown.clear();
    EXPECT_FALSE(TestFiles::exportTestSetWithFileName("S", exp("s.exp")));
    expectOnly("ExportCreateErr");
    // From here on exports must run for real; with the hook still set, the last one could not
    // succeed.
    platform::AtomicFile::setFailureHook(nullptr);

    // A set that is missing, and an export that works: only the export file is new.
    alerts.shown.clear();
    EXPECT_FALSE(TestFiles::exportTestSetWithFileName("Missing", exp("m.exp")));
    expectOnly("SourceFileReadErr");
    EXPECT_TRUE(TestFiles::exportTestSetWithFileName("S", exp("s.exp")));
    auto after = snapshot();
    // s.exp has rightly changed, so it is taken out of both snapshots. What remains must match
    // exactly, which also rules out an m.exp from the missing set.
    after.erase("Quickleaf/ImportExport/s.exp");
    auto expected = before;
    expected.erase("Quickleaf/ImportExport/s.exp");
    EXPECT_EQ(after, expected);
}

} // namespace
