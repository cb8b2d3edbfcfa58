/*
 * Exercises the unpacking of a packed resource into files under "Tests" in a throwaway data
 * folder. A test puts a pack into its own resources folder, calls startUnpackingInto(), then
 * drives the steps either by calling myTimer() itself or by letting the event loop run. The
 * results are read from three places: the files on disk, the progress view and the alerts shown.
 * Refusals come from startUnpackingInto() at once, while a write failure appears later through
 * hadError().
 */
#include "foundation/windows/UnpackProgressWindow.h"
#include "foundation/stores/UnpackTests.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "foundation/stores/Scramble.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFilesList.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;
using Files = std::vector<std::pair<std::string, std::string>>;

// Serves both as the folder name under "Tests" and as the set name given to TestFilesList.
const char* const kSet = "# Comprehension Test Set 1";

// Keeps the last values the unpacker reported. The numbers start at -1 so that a reported 0 can be
// told from no report at all.
struct RecordingView : UnpackProgressView {
    bool visible = false;
    int shows = 0, minimum = -1, maximum = -1, value = -1;
    QStringList titles;
    void showAndRaise() override
    {
        visible = true;
        ++shows;
    }
    void setProgressRange(int lo, int hi) override
    {
        minimum = lo;
        maximum = hi;
    }
    void setProgressValue(int v) override { value = v; }
    // Empty titles are left out, so that titles[i] lines up with the i-th file of the pack.
    void setTitle(const QString& t) override
    {
        if (!t.isEmpty())
            titles << t;
    }
    void hideWindow() override { visible = false; }
};

// n tests: "Story NN.sty" and "Story NN.tst" in their stored form.
Files tests(int n, const std::string& flavour = "")
{
    Files files;
    for (int i = 1; i <= n; ++i) {
        // Only the file name is padded: test 7 is "Story 07.sty" but its text reads "Story 7.".
        const std::string name = (i < 10 ? "Story 0" : "Story ") + std::to_string(i);
        // A story goes in just before its quiz, so test i sits at index 2 * (i - 1) and the one
        // after it; Story 02.sty is files[2]. The flavour changes the story text alone.
        files.emplace_back(name + ".sty"s, scramble::storedForm("Story " + std::to_string(i) + flavour + ".\r"));
        files.emplace_back(name + ".tst"s, scramble::storedForm("1. Which story?\r  *A. " + std::to_string(i) + "\r"));
    }
    return files;
}

// Gives each test a resources folder of its own, next to the data folder of the base class, so
// packs can be added, replaced or left out freely.
class UnpackTestsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(m_resources.isValid());
        m_res = m_resources.path().toStdString() + "/";
        // The resources folder is now a temporary one without message texts, so the real "strings"
        // is linked into it. This comes before the reload, as errorText() and the alerts need
        // those texts.
        fs::create_directory_symlink(testsupport::sourceResources() + "strings", m_res + "strings");
        platform::AppPaths::setResourcesDir(m_res);
        platform::StringTables::reload();
        // Unpacking makes the folder of a set but not "Tests" itself; without it the start is
        // refused.
        fs::create_directories(data() + "Tests");
    }
    void TearDown() override
    {
        // The hook is static and would carry over into later tests. TearDown() also runs after a
        // failed ASSERT, so it is cleared here and not at the end of the test that sets it.
        platform::AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }
    void putResource(const std::string& name, const std::string& bytes)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(platform::AtomicFile::write(m_res + name, bytes));
    }
    // Runs the event loop in short slices until the unpacker is done, as start-up does.
    static bool waitUntilFinished(const UnpackTests& u)
    {
        QElapsedTimer clock;
        clock.start();
        // The 30 second limit turns a stalled unpacker into a failed check instead of a hanging
        // test run.
        while (!u.isFinished() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // An unpacking ended by an error counts as finished too, so callers check hadError()
        // separately.
        return u.isFinished() && !u.isRunning();
    }
    std::string setFile(const std::string& set, const std::string& name) { return readFile("Tests/" + set + "/" + name); }
    // Expected messages are looked up by key, so a change of wording in the tables doesn't break
    // the tests.
    QString errorText(const char* key) const { return platform::StringTables::text("Error", key); }

    // Deletes its folder when the fixture is destroyed. m_res is the same path with a "/" at the
    // end, so names can be appended directly.
    QTemporaryDir m_resources;
    std::string m_res;
};

// Progress counts files, not timer steps: 30 tests are 60 files and 120 create and write steps,
// yet the range ends at 60.
TEST_F(UnpackTestsTest, UnpacksThirtyTestsOneFileStepAtATimeWithProgress)
{
    const Files files = tests(30);
    putResource("pktsts", packedset::pack(files));
    putResource("satact", packedset::pack(tests(2)));
    RecordingView view;
    // The view is declared before the unpacker that holds a pointer to it, so it is destroyed
    // after it.
    UnpackTests unpacker(&view);
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.minimum, 0);
    EXPECT_EQ(view.maximum, 60);
    EXPECT_TRUE(unpacker.isRunning());
    EXPECT_FALSE(unpacker.isFinished());

    // One step creates a file, the next writes it.
    unpacker.myTimer();
    EXPECT_EQ(setFile(kSet, "Story 01.sty"), "");
    // The value and the title move on when a file is created, before its text is written.
    EXPECT_EQ(view.value, 1);
    EXPECT_EQ(view.titles, QStringList{"Story 01.sty"});
    unpacker.myTimer();
    EXPECT_EQ(setFile(kSet, "Story 01.sty"), files[0].second);
    EXPECT_FALSE(exists("Tests/"s + kSet + "/Story 01.tst"));

    // From here the unpacker's own timer does the remaining steps.
    ASSERT_TRUE(waitUntilFinished(unpacker));
    EXPECT_FALSE(unpacker.hadError());
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(view.value, 60);
    ASSERT_EQ(view.titles.size(), 60);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(view.titles[int(i)].toStdString(), files[i].first);
        EXPECT_EQ(setFile(kSet, files[i].first), files[i].second);
    }
    TestFilesList list(kSet);
    EXPECT_EQ(list.count(), 30);
    char name[1024];
    int32_t n = 0;
    // Test numbers start at 0, so 6 is the seventh story. The length comes back in n and the
    // buffer belongs to the caller, who releases it with free(). The carriage return that ended
    // the packed text is not part of the result.
    char* story = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, 6, name, false, false, false);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(std::string(story, size_t(n)), "Story 7.");
    std::free(story);

    // The same object runs the next set once the first is done.
    ASSERT_TRUE(unpacker.startUnpackingInto("satact", "# SAT-ACT Prep Test Set"));
    ASSERT_TRUE(waitUntilFinished(unpacker));
    EXPECT_EQ(TestFilesList("# SAT-ACT Prep Test Set").count(), 2);
    // One show for each successful start.
    EXPECT_EQ(view.shows, 2);
}

TEST_F(UnpackTestsTest, UnpackingAgainRewritesTheFilesOfTheSameNames)
{
    // Differs from the packed "Story 01.sty" only in case, and must be there before the unpacking
    // starts for its name to be reused.
    writeFile("Tests/"s + kSet + "/story 01.sty", "old story");
    writeFile("Tests/"s + kSet + "/Own.sty", "own");
    writeFile("Tests/"s + kSet + "/Own.tst", "own");
    const Files files = tests(3, " again");
    putResource("pktsts", packedset::pack(files));
    UnpackTests unpacker;
    // The first run meets the old file, the second its own output.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
        ASSERT_TRUE(waitUntilFinished(unpacker));
    }
    EXPECT_EQ(setFile(kSet, "story 01.sty"), files[0].second); // its spelling on disk is kept
    EXPECT_FALSE(exists("Tests/"s + kSet + "/Story 01.sty"));
    EXPECT_EQ(setFile(kSet, "Own.sty"), "own");
    // Three packed tests and "Own". A second copy of story 01 under the other spelling would break
    // this match of names.
    EXPECT_EQ(TestFilesList(kSet).count(), 4);
}

// Every case goes through packedset::parse() and through the unpacker, and both must refuse it.
// One unpacker serves all cases, which also shows that a refusal leaves it ready for another
// start.
TEST_F(UnpackTestsTest, MalformedResourcesAreRefusedBeforeAnythingIsWritten)
{
    // The count is stored low byte first and followed by two zero bytes: 3 gives 03 00 00 00 and
    // -1 gives FF FF 00 00.
    auto header = [](int16_t n) { return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), '\0', '\0'}; };
    // A well-formed entry: "!!!", the name, CR LF, then content lines ending in LF. The cases
    // built on it are wrong in their count or in what surrounds it.
    const std::string a = "!!!a.sty\r\nline\n";
    // Both over-long lines are 10001 bytes, one more than allowed: 10000 + 1 for the content and 3
    // + 9996 + 2 for the name. The s suffix keeps the NUL bytes, where a plain literal would be
    // cut at the first one.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short header", "\x01\x00"s},
        {"negative count", header(-1) + a},
        {"count larger than the entries", header(3) + a + "!!!b.tst\r\nx\n"},
        {"count smaller than the entries", header(1) + a + "!!!b.tst\r\nx\n"},
        {"no entries for a count", header(2)},
        {"over-long content line", header(1) + "!!!a.sty\r\n" + std::string(10000, 'x') + "\n"},
        {"over-long name line", header(1) + "!!!" + std::string(9996, 'n') + "\r\n"},
        {"name line without CR", header(1) + "!!!a.sty\nline\n"},
        {"parent folder name", header(1) + "!!!..\r\nx\n"},
        {"name with a slash", header(1) + "!!!../../Users/Admin/.PSWD\r\nx\n"},
        {"hidden name", header(1) + "!!!.profile\r\nx\n"},
        {"empty name", header(1) + "!!!\r\nx\n"},
        {"name with a NUL", header(1) + "!!!a\0b\r\nx\n"s},
        {"content before the first name", header(1) + "stray\n" + a},
    };
    UnpackTests unpacker;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.shown.clear();
        putResource("pktsts", c.bytes);
        std::vector<packedset::Entry> entries;
        std::string why;
        EXPECT_FALSE(packedset::parse(c.bytes, entries, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(unpacker.startUnpackingInto("pktsts", kSet));
        EXPECT_FALSE(unpacker.isRunning());
        // An ASSERT, because back() below needs at least one alert. The list is cleared for each
        // case, so exactly one is due.
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.lastText(), errorText("PackedTestsDamagedErr").replace("%s", "pktsts"));
        EXPECT_EQ(alerts.shown.back().icon, platform::AlertRequest::Icon::Critical);
        EXPECT_FALSE(exists("Tests/"s + kSet));
    }
    // Where "../../Users" would lead from a set folder: up past "Tests" into the data folder.
    EXPECT_FALSE(exists("Users"));
    EXPECT_FALSE(exists(".profile"));
}

TEST_F(UnpackTestsTest, FormatEdgesThatAreValid)
{
    // Reused for both packs below: parse() replaces what is in it, or the second would give three
    // entries and not two.
    std::vector<packedset::Entry> entries;
    // A line of exactly 10000 bytes, the line feed included.
    const std::string longLine = std::string(9999, 'x') + "\n";
    const std::string packed = packedset::pack({{"a.sty", longLine}});
    ASSERT_TRUE(packedset::parse(packed, entries));
    EXPECT_EQ(entries.at(0).content, longLine);

    // A content line beginning with "!!!" ends the file and names the next;
    // bytes after the last line feed belong to no file.
    const std::string bytes = "\x02\x00\x00\x00!!!a.sty\r\nfirst\n!!!b.tst\r\nsecond\nno line feed"s;
    ASSERT_TRUE(packedset::parse(bytes, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a.sty");
    EXPECT_EQ(entries[0].content, "first\n");
    EXPECT_EQ(entries[1].name, "b.tst");
    EXPECT_EQ(entries[1].content, "second\n");

    // No files: the folder is made and the first step finishes.
    putResource("pktsts", packedset::pack({}));
    UnpackTests unpacker;
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    EXPECT_TRUE(fs::is_directory(data() + "Tests/" + kSet));
    unpacker.myTimer();
    EXPECT_TRUE(unpacker.isFinished());
    EXPECT_FALSE(unpacker.isRunning());
    EXPECT_FALSE(unpacker.hadError());
}

// Goes through the refusals in turn: no pack, a pack name or set name that leads elsewhere, a
// linked set folder, no "Tests" folder. Last comes a failure in the middle of the work.
TEST_F(UnpackTestsTest, MissingResourceOrSetFolderAndWriteFailures)
{
    UnpackTests unpacker;
    EXPECT_FALSE(unpacker.startUnpackingInto("pktsts", kSet));
    EXPECT_EQ(alerts.lastText(), errorText("OpenAdditionalTestsErr"));
    EXPECT_EQ(alerts.shown.back().icon, platform::AlertRequest::Icon::Critical);
    EXPECT_FALSE(unpacker.startUnpackingInto("../strings", kSet));
    EXPECT_EQ(alerts.lastText(), errorText("OpenAdditionalTestsErr"));

    // With a valid pack in place, the refusals that follow can only come from the set folder.
    putResource("pktsts", packedset::pack(tests(2)));
    EXPECT_FALSE(unpacker.startUnpackingInto("pktsts", "../Escape"));
    EXPECT_EQ(alerts.lastText(), errorText("TestFolderNotFoundErr"));

    // A set folder that leads out of "Tests" is not written.
    QTemporaryDir outside;
    fs::create_directory_symlink(outside.path().toStdString(), data() + "Tests/Linked");
    EXPECT_FALSE(unpacker.startUnpackingInto("pktsts", "Linked"));
    EXPECT_EQ(alerts.lastText(), errorText("TestFolderNotFoundErr"));
    EXPECT_TRUE(fs::is_empty(outside.path().toStdString()));

    // remove_all() deletes the link itself and does not follow it, so the outside folder is left
    // alone.
    fs::remove_all(data() + "Tests");
    EXPECT_FALSE(unpacker.startUnpackingInto("pktsts", kSet));
    EXPECT_EQ(alerts.lastText(), errorText("TestFolderNotFoundErr"));
    fs::create_directories(data() + "Tests");

    // A file that can't be written ends the unpacking and says so; what was written stays.
    platform::AtomicFile::setFailureHook([](auto, const std::string& path) { return path.ends_with("01.tst"); });
    alerts.shown.clear();
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    ASSERT_TRUE(waitUntilFinished(unpacker));
    EXPECT_TRUE(unpacker.hadError());
    ASSERT_EQ(alerts.shown.size(), 1u);
    // Compares only the text before the first placeholder, as the rest is filled in when the alert
    // is made.
    EXPECT_TRUE(alerts.lastText().startsWith(errorText("UnpackTestsErr").section("%1", 0, 0)));
    // Files are written in pack order: Story 01.sty succeeds, Story 01.tst fails, and Story 02.sty
    // is never reached.
    EXPECT_EQ(setFile(kSet, "Story 01.sty"), tests(2)[0].second);
    EXPECT_FALSE(exists("Tests/"s + kSet + "/Story 02.sty"));
}

// tests/data/stores2/sample.pktsts is made by tools/packtests/packtests.py from
// tests/data/stores2/packsrc (UTF-8 texts with LF or CRLF line ends).
TEST_F(UnpackTestsTest, ReadsASetMadeByThePacker)
{
    const std::string fixtures = testsupport::sourceDir() + "/tests/data/stores2/";
    std::string packed;
    ASSERT_TRUE(platform::AtomicFile::read(fixtures + "sample.pktsts", packed));
    putResource("pktsts", packed);
    UnpackTests unpacker;
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    ASSERT_TRUE(waitUntilFinished(unpacker));
    ASSERT_FALSE(unpacker.hadError());

    // Rebuilds from each source text what the unpacked file should hold, without using the packer.
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fixtures + "packsrc")) {
        std::string source, text;
        ASSERT_TRUE(platform::AtomicFile::read(entry.path().string(), source));
        ASSERT_TRUE(platform::MacRoman::fromUtf8Strict(source, text));
        // Drops the LF of each CR LF pair before the single LFs become CRs; the other way round, a
        // pair would turn into two CRs. "a\r\nb\nc" becomes "a\rb\nc" and then "a\rb\rc".
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at + 1, 1);
        std::replace(text.begin(), text.end(), '\n', '\r');
        // back() needs a text that is not empty, so no source file may be empty.
        if (text.back() != '\r')
            text += '\r';
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // The tag is 20 characters long and takes the place of the first 20 bytes that
        // storedForm() gives; the rest must match byte for byte.
        EXPECT_EQ(setFile(kSet, name), "QuickleafTestFile-01" + scramble::storedForm(text).substr(20));
        ++compared;
    }
    // Six files make three tests, a story and a quiz each. The count also catches an empty source
    // folder, for which the loop would check nothing.
    EXPECT_EQ(compared, 6);
    TestFilesList list(kSet);
    ASSERT_EQ(list.count(), 3);
    // The list gives names in Mac Roman, where \x8E is an accented e; the \xDB in the quiz below
    // is the euro sign.
    EXPECT_EQ(list.macRomanAtIndex(0), "Caf\x8E Notes");
    char name[1024];
    int32_t n = 0;
    char* quiz = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, 0, name, true, false, true);
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(std::string(quiz, size_t(n)), "1. What did it cost?\r  *A. 5 \xDB\r   B. 50 \xDB");
    std::free(quiz);
}

// Uses the real window in place of the recording view. Its range is 2, for the two files of one
// test.
TEST_F(UnpackTestsTest, ProgressWindowShowsTheFileBeingWritten)
{
    putResource("pktsts", packedset::pack(tests(1)));
    UnpackProgressWindow window;
    UnpackTests unpacker(&window);
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Installing Tests");
    EXPECT_EQ(window.headingLabel()->text(), "Installing Tests");
    EXPECT_EQ(window.lineLabel()->text(),
              platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("UnpackProgressLine")));
    EXPECT_TRUE(window.lineLabel()->text().contains("comprehension tests"));
    EXPECT_EQ(window.progressBar()->maximum(), 2);
    unpacker.myTimer();
    EXPECT_EQ(window.titleLabel()->text(), "Story 01.sty");
    EXPECT_EQ(window.progressBar()->value(), 1);
    ASSERT_TRUE(waitUntilFinished(unpacker));
    EXPECT_FALSE(window.isVisible());
    // Hiding the window clears neither the bar nor the title, so the last file can still be read
    // from them.
    EXPECT_EQ(window.progressBar()->value(), 2);
    EXPECT_EQ(window.titleLabel()->text(), "Story 01.tst");
}

} // namespace

namespace {

TEST_F(UnpackTestsTest, ADataFolderWhosePathHasNoMacRomanFormUnpacksAndFailuresSaySo)
{
    // A home named in Cyrillic and in Chinese.
    const std::string home = data() + "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x8F/\xE6\x9D\x8E/";
    // The "Tests" made in SetUp() lies in the former data folder, so the new one needs its own.
    fs::create_directories(home + "Tests");
    platform::AppPaths::setDataDir(home);
    putResource("pktsts", packedset::pack(tests(30)));
    UnpackTests unpacker(nullptr);
    ASSERT_TRUE(unpacker.startUnpackingInto("pktsts", kSet));
    ASSERT_TRUE(waitUntilFinished(unpacker));
    EXPECT_FALSE(unpacker.hadError());
    EXPECT_EQ(TestFilesList(kSet).count(), 30);
    EXPECT_TRUE(alerts.shown.empty());

    // A set folder this account may not write: unpacking stops and says so.
    const std::string set = home + "Tests/" + kSet;
    // Starts again with an empty folder, which then loses its write permission.
    fs::remove_all(set);
    fs::create_directories(set);
    ::chmod(set.c_str(), 0555);
    // The child below has to read the pack from this folder without the rights of the present
    // account.
    testsupport::giveAway(m_res);
    // File permissions don't stop root, so the check runs in a process without privileges. Its
    // findings come back as text, and an empty string means that all held.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               UnpackTests again(nullptr);
                                               c.expect(again.startUnpackingInto("pktsts", kSet), "did not start");
                                               c.expect(waitUntilFinished(again) && again.hadError(), "no error");
                                               // A count of one relies on no alert having been
                                               // shown before, which was checked above.
                                               c.expect(alerts.shown.size() == 1 &&
                                                            alerts.lastText().startsWith(
                                                                errorText("UnpackTestsErr").section("%1", 0, 0)),
                                                        "not told: " + alerts.lastText().toStdString());
                                           }),
              "");
    ::chmod(set.c_str(), 0755);
}

} // namespace
