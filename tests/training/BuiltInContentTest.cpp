// The built-in content as shipped: the source tree's data folder and packed
// test sets, read through the stores and parsers that use them. The readable
// sources under content/ are what the shipped files must say; rebuild them
// with tools/content/build.py after changing a source.

#include "foundation/stores/Course.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillFilesList.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionSets.h"
#include "foundation/stores/DrillTextSets.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/LeafFile.h"
#include "training/quiz/QuizTool.h"
#include "foundation/stores/Scramble.h"
#include "foundation/stores/TestFilesList.h"
#include "foundation/stores/TestSets.h"
#include "TestSupport.h"
#include "foundation/stores/UnpackTests.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The packed resources start-up unpacks, and the sets they fill.
struct ShippedSet {
    // Does triple duty: the name handed to the unpacker, the key in content/tests/sets.json, and
    // the folder under content/tests that holds the sources. All three must stay equal.
    const char* resource;
    // Used as a folder name under Tests in the data folder and compared with the "set" entry in
    // sets.json.
    const char* set;
    // Counts tests, not files. A test is a story plus its quiz, so 30 tests need 60 source files.
    int minimumTests;
};
// Order matters: the first row is the set whose count decides whether start-up unpacks, and the
// store's listing is compared with the rows in this order.
constexpr ShippedSet kShippedSets[] = {
    {"pktsts", "# Comprehension Test Set 1", 30},
    {"satact", "# SAT-ACT Prep Test Set", 10},
};

// Points into the source tree, not into the copy a test works on; data() is the one to use for the
// latter.
std::string source(const std::string& relative) { return testsupport::sourceDir() + "/" + relative; }

// A failed read is recorded with EXPECT, because ASSERT can't be used in a function that returns a
// value. The caller therefore goes on with whatever bytes there are.
std::string readWhole(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::AtomicFile::read(path, bytes)) << path;
    return bytes;
}

// Text that isn't a JSON object fails the test here and yields an empty object, so later lookups
// give the fallbacks of str() and num().
QJsonObject readJson(const std::string& path)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(readWhole(path)));
    EXPECT_TRUE(doc.isObject()) << path;
    return doc.object();
}

std::vector<QJsonObject> jsonSources(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const auto& e : fs::directory_iterator(source(folder)))
        if (e.path().extension() == ".json")
            paths.push_back(e.path().string());
    // Directory iteration has no specified order; sorting the paths makes the result, and the
    // order of any failures, the same on each run.
    std::sort(paths.begin(), paths.end());
    std::vector<QJsonObject> out;
    for (const auto& p : paths)
        out.push_back(readJson(p));
    return out;
}

// A key that is absent or not a string gives "".
std::string str(const QJsonValue& v) { return v.toString().toStdString(); }
// The fallback is far from plausible settings, so an absent or misspelt key shows up as a mismatch
// instead of passing as 0. Narrower fields keep only its low bits: cast to uint8_t, -999999
// becomes 193.
int32_t num(const QJsonValue& v) { return static_cast<int32_t>(v.toInteger(-999999)); }

// The shipped folder holds exactly the files of the source folder, each as
// shipped(name, bytes) makes it from its source.
void expectShippedAsSources(const std::string& contentFolder, const std::string& shippedFolder,
                            const std::function<std::pair<std::string, std::string>(std::string, std::string)>& shipped)
{
    // Keyed by file name, so directory order plays no part. Comparing whole maps catches a file
    // that exists on one side alone as well as one whose bytes differ.
    std::map<std::string, std::string> want, got;
    // The callback may change the name as well as the bytes, so the key is the shipped name. Two
    // sources that map to one name would leave just the first in the map.
    for (const auto& e : fs::directory_iterator(source(contentFolder)))
        want.insert(shipped(e.path().filename().string(), readWhole(e.path().string())));
    for (const auto& e : fs::directory_iterator(shippedFolder))
        got.emplace(e.path().filename().string(), readWhole(e.path().string()));
    EXPECT_EQ(got, want) << shippedFolder << " is out of date (tools/content/build.py)";
}

// For folders whose files ship byte for byte under their source names.
std::pair<std::string, std::string> asItIs(std::string name, std::string bytes) { return {name, bytes}; }

// Keeps the catalogue's own order, so a caller that compares the result with a vector checks the
// sort order too.
std::vector<std::string> names(const LeafCat& cat)
{
    std::vector<std::string> out;
    for (int i = 0; i < cat.count(); ++i)
        out.push_back(cat.macRomanAtIndex(i));
    return out;
}

// Matches the whole name, case included.
bool listed(const LeafCat& cat, const std::string& name)
{
    const auto all = names(cat);
    return std::find(all.begin(), all.end(), name) != all.end();
}

// Builds the value from unsigned bytes, lowest first, so neither the host's byte order nor a
// signed char affects it: 2C 01 00 00 gives 300. The caller must make sure that four bytes exist
// from at.
int32_t le32(const std::string& bytes, size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// An option as its source describes it, in the in-memory form the store reads.
OptionFileRec optionFromJson(const QJsonObject& o)
{
    OptionFileRec rec;
    // Copies at most kNameSize - 1 bytes, so a longer name is cut, and zero-fills the part a
    // shorter name leaves. The last byte isn't written here and keeps the value rec was created
    // with.
    std::strncpy(rec.name, o["name"].toString().toLatin1().constData(), OptionFileRec::kNameSize - 1);
    OptionsRec& r = rec.options;
    r.lowSpeed = num(o["lowSpeed"]);
    r.highSpeed = num(o["highSpeed"]);
    r.speed = num(o["speed"]);
    r.speechSpeed = num(o["speechSpeed"]);
    r.timer = static_cast<uint32_t>(num(o["timer"]));
    r.unit = static_cast<uint16_t>(num(o["unit"]));
    r.windowX = num(o["windowX"]);
    r.windowY = num(o["windowY"]);
    r.windowWidth = num(o["windowWidth"]);
    r.windowHeight = num(o["windowHeight"]);
    // An absent group becomes an empty object, so its fields all take num()'s fallback instead of
    // stopping the test at this point.
    const QJsonObject burst = o["burst"].toObject(), delay = o["delay"].toObject(), font = o["font"].toObject(),
                      mode = o["displayMode"].toObject();
    // Filled by position: the values must stay in the order in which the struct declares its
    // members. The same holds for displayMode below.
    r.burst = {num(burst["burstType"]), num(burst["burstNum"])};
    DelayRec& d = r.delay;
    d.longWordDelay = num(delay["longWordDelay"]);
    d.wordLength = num(delay["wordLength"]);
    d.sentenceDelay = num(delay["sentenceDelay"]);
    d.punctuationDelay = num(delay["punctuationDelay"]);
    d.beginningOfLineDelay = num(delay["beginningOfLineDelay"]);
    d.beginningOfPageDelay = num(delay["beginningOfPageDelay"]);
    d.minimumDelay = num(delay["minimumDelay"]);
    // The flags are copied as numbers, not reduced to true or false, because the encoded records
    // are later compared byte for byte.
    d.bFixed = static_cast<uint8_t>(num(delay["bFixed"]));
    d.bLongWordDelay = static_cast<uint8_t>(num(delay["bLongWordDelay"]));
    d.bSentenceDelay = static_cast<uint8_t>(num(delay["bSentenceDelay"]));
    d.bPuctuationDelay = static_cast<uint8_t>(num(delay["bPuctuationDelay"]));
    d.bBeginningOfLineDelay = static_cast<uint8_t>(num(delay["bBeginningOfLineDelay"]));
    d.bBeginningOfPageDelay = static_cast<uint8_t>(num(delay["bBeginningOfPageDelay"]));
    d.bMinimumDelay = static_cast<uint8_t>(num(delay["bMinimumDelay"]));
    // A colour is an object of its own under font; its four channels are read as plain integers
    // with no range check.
    auto colour = [&](const char* key) {
        const QJsonObject c = font[key].toObject();
        return ColorRec{num(c["r"]), num(c["g"]), num(c["b"]), num(c["a"])};
    };
    r.font.fontColor = colour("fontColor");
    r.font.backgroundColor = colour("backgroundColor");
    r.font.highlightBackgroundColor = colour("highlightBackgroundColor");
    r.font.highlightFontColor = colour("highlightFontColor");
    r.font.margin = num(font["margin"]);
    r.font.style = num(font["style"]);
    r.font.size = num(font["size"]);
    std::strncpy(r.font.fontName, font["fontName"].toString().toLatin1().constData(), FontAttribRec::kFontNameSize - 1);
    // The last member is turned into a bool. An absent key reads as -999999, which is non-zero and
    // so counts as true.
    r.displayMode = {num(mode["mode"]), num(mode["modeOpt"]), num(mode["modeOptNum"]),
                     num(mode["modeOptCombineRes"]) != 0};
    r.hideProgress = static_cast<uint8_t>(num(o["hideProgress"]));
    r.hideControls = static_cast<uint8_t>(num(o["hideControls"]));
    // Carried over like the other fields, since the comparison with the stored record covers it as
    // well.
    r.jnk1 = static_cast<int8_t>(num(o["jnk1"]));
    return rec;
}

// What is wrong with a game text as games 1 to 5 read it; "" when nothing.
// Games 1 to 4 read lines ended by CR and one more byte, stop at an empty line
// and drop a last line without its end; game 5 reads words, blank runs and
// line ends. Shipped texts end every line with CR LF, so no line is lost.
std::string gameTextFault(int game, std::string_view text)
{
    // Largest lengths accepted, line ends not counted: a text of 63 bytes passes and one of 64 is
    // a fault.
    constexpr size_t kMaxLine = 255, kMaxText = 63, kMaxSearchWord = 43;
    // Must come first: the split into lines below relies on a final CR LF, without which its
    // find() could return npos.
    if (text.empty() || !text.ends_with("\r\n"))
        return "does not end with CR LF";
    // Checks both directions, a CR not followed by LF and an LF not preceded by CR, so a lone half
    // of either kind is reported with its byte offset.
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] == '\r' && !crlf) || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')))
            return "a line end other than CR LF at byte " + std::to_string(i);
        // The cast keeps bytes of 128 and above from turning negative where char is signed, which
        // would make accented letters look like control bytes. A tab, being 9, is refused.
        if ((unsigned char)text[i] < 32 && text[i] != '\r' && text[i] != '\n')
            return "a control byte at byte " + std::to_string(i);
    }
    // The final CR LF adds no extra entry, while a blank line does: "a\r\n\r\n" splits into "a"
    // and "".
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t cr = text.find("\r\n", at);
        lines.push_back(text.substr(at, cr - at));
        at = cr + 2;
    }
    // Game 5 has no fields per line, so blank lines and runs of blanks are fine here; what counts
    // is the length of each word and that there is at least one.
    if (game == 5) {
        size_t words = 0;
        for (std::string_view line : lines)
            for (size_t at = 0; at < line.size();) {
                // find() gives npos when no blank follows; the minimum turns that into the end of
                // the line.
                const size_t end = std::min(line.find(' ', at), line.size());
                if (end > at && end - at > kMaxSearchWord)
                    return "a word of " + std::to_string(end - at) + " bytes";
                words += end > at;
                // After a word this moves to the blank that ended it; on a blank, where end equals
                // at, it steps one byte so the loop can't stall. In "ab  c" at goes 0, 2, 3, 4, 5
                // and two words are counted.
                at = std::max(end, at + 1);
            }
        return words == 0 ? "no words" : "";
    }
    // Texts per line: four for games 1 and 3, five for game 2, six for game 4.
    const size_t want = game == 1 ? 4 : game == 2 ? 5 : game == 3 ? 4 : 6;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string where = "line " + std::to_string(n + 1) + ": ";
        // Applies to the last line too, so a text that closes with two CR LF pairs is refused.
        if (line.empty())
            return where + "empty before the end (the text would stop here)";
        if (line.size() > kMaxLine)
            return where + std::to_string(line.size()) + " bytes";
        std::vector<std::string_view> parts;
        // Games 1 and 2 separate their texts with single blanks; games 3 and 4 put each text in
        // quotes, so those may contain blanks.
        if (game <= 2) {
            // Cuts at each blank without merging runs, so a leading, trailing or doubled blank
            // leaves an empty piece. "one two  three four" gives five pieces, the third one empty,
            // and the count below turns that into a fault.
            for (size_t at = 0;;) {
                const size_t sp = line.find(' ', at);
                parts.push_back(line.substr(at, sp == std::string_view::npos ? sp : sp - at));
                if (sp == std::string_view::npos)
                    break;
                at = sp + 1;
            }
            if (std::count(parts.begin(), parts.end(), std::string_view()) > 0)
                return where + "not single blanks between words";
        } else {
            // Takes quotes in pairs and ignores whatever stands between one pair and the next. An
            // empty pair still counts as a text, which game 4 needs for a question left blank.
            for (size_t at = line.find('"'); at != std::string_view::npos; at = line.find('"', at)) {
                const size_t close = line.find('"', at + 1);
                if (close == std::string_view::npos)
                    return where + "a quote left open";
                parts.push_back(line.substr(at + 1, close - at - 1));
                at = close + 1;
            }
        }
        // Checked before the rules that follow, since those index into parts and would run past
        // its end on a short line.
        if (parts.size() != want)
            return where + std::to_string(parts.size()) + " texts, want " + std::to_string(want);
        for (std::string_view p : parts)
            if (p.size() > kMaxText)
                return where + "a text of " + std::to_string(p.size()) + " bytes";
        // The count is already known to be right, so a smaller set means that two texts are equal,
        // case included. Game 4 is exempt because it has its own rule below, which covers its
        // answers alone.
        if (game != 4 && std::set<std::string_view>(parts.begin(), parts.end()).size() != want)
            return where + "texts repeat";
        if (game == 2 && std::count(parts.begin() + 1, parts.end(), parts[0]) > 0)
            return where + "an alternative equals the key word";
        // Part 0 is the card, part 1 the question, part 2 the right answer and parts 3 to 5 the
        // wrong ones. Part 1 may be empty.
        if (game == 4) {
            std::set<QString> answers;
            // Lower-casing through QString folds accented Latin-1 letters as well as ASCII.
            // "Columbus" and "columbus" become one entry, the set holds three instead of four, and
            // the line is refused.
            for (size_t i = 2; i < 6; ++i)
                answers.insert(QString::fromLatin1(parts[i].data(), qsizetype(parts[i].size())).toLower());
            if (parts[0].empty() || parts[2].empty() || answers.size() != 4)
                return where + "no card, no right answer, or answers equal ignoring case";
        }
    }
    return "";
}

// Gives each test its own copy of the shipped data folder, so unpacking writes there and not into
// the source tree, and one test can't see the files another has made.
class BuiltInContentTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // Runs before the copy, which needs the base class's data folder as its target.
        DataFolderTest::SetUp();
        // Without the recursive option just the files directly under data would be copied, and the
        // content lies in subfolders.
        fs::copy(source("data"), data(), fs::copy_options::recursive);
    }

    // What start-up does when the first set holds fewer than 30 tests.
    void unpackShippedSets()
    {
        // One unpacker serves both sets in turn; the wait below lets the first finish before the
        // second is started.
        UnpackTests unpacker;
        for (const ShippedSet& s : kShippedSets) {
            SCOPED_TRACE(s.resource);
            // An ASSERT leaves this helper alone, not the test that called it. Callers therefore
            // wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
            ASSERT_TRUE(unpacker.startUnpackingInto(s.resource, s.set));
            QElapsedTimer clock;
            clock.start();
            // The loop keeps Qt's event queue running while it waits, in slices of up to 50 ms.
            // The 60 second limit makes a stalled unpack fail the test instead of hanging it.
            while (!unpacker.isFinished() && clock.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            ASSERT_TRUE(unpacker.isFinished());
            // Being finished doesn't mean having succeeded, so the error state is asked for
            // separately.
            ASSERT_FALSE(unpacker.hadError());
        }
    }

    void expectNoAlerts()
    {
        // Reports each alert with its text, so a failure says what the user would have been told,
        // not just that something appeared.
        for (const auto& a : alerts.shown)
            ADD_FAILURE() << "alert: " << a.heading.toStdString() << " " << a.text.toStdString();
    }
};

TEST_F(BuiltInContentTest, AFreshDataFolderUnpacksBothShippedTestSetsAsTheirSourcesRead)
{
    for (const char* folder : {"Tests", "CustomOptions3", "Library"})
        EXPECT_TRUE(fs::is_directory(data() + folder)) << folder << " must ship, or start-up stops";
    // The sets travel as packed resources, so the copied folder must hold no test set before the
    // unpacking.
    EXPECT_EQ(TestSets().count(), 0);
    EXPECT_LT(TestFilesList(kShippedSets[0].set).count(), 30); // so start-up unpacks

    ASSERT_NO_FATAL_FAILURE(unpackShippedSets());

    const QJsonObject sets = readJson(source("content/tests/sets.json"));
    EXPECT_EQ(sets.size(), 2);
    // Also fixes the order in which the store lists the sets.
    EXPECT_EQ(names(TestSets()), (std::vector<std::string>{kShippedSets[0].set, kShippedSets[1].set}));
    for (const ShippedSet& s : kShippedSets) {
        SCOPED_TRACE(s.set);
        EXPECT_EQ(str(sets[s.resource].toObject()["set"]), s.set);
        // Every source is in the set, stored as the test store stores it.
        const std::string folder = "content/tests/"s + s.resource;
        std::set<std::string> sources;
        for (const auto& e : fs::directory_iterator(source(folder))) {
            std::string name = e.path().filename().string();
            // Must hold before the next line, which removes four characters without looking at
            // them. Stored files carry no suffix.
            ASSERT_TRUE(name.ends_with(".txt")) << name;
            name.resize(name.size() - 4);
            sources.insert(name);
            std::string text = readWhole(e.path().string());
            // Sources end their lines with LF and the store keeps CR, so the text is converted
            // before storedForm() is applied to it.
            std::replace(text.begin(), text.end(), '\n', '\r');
            EXPECT_EQ(readWhole(data() + "Tests/" + s.set + "/" + name), scramble::storedForm(text))
                << name << ": resources/" << s.resource << " is out of date (tools/content/build.py)";
        }
        std::set<std::string> unpacked;
        for (const auto& e : fs::directory_iterator(data() + "Tests/" + s.set))
            unpacked.insert(e.path().filename().string());
        // The loop above proves that each source was unpacked; this comparison also catches an
        // unpacked file that has no source.
        EXPECT_EQ(unpacked, sources);
        const int tests = TestFilesList(s.set).count();
        // The list counts a story and its quiz as one test, hence two source files for each.
        EXPECT_EQ(tests * 2, int(sources.size()));
        EXPECT_GE(tests, s.minimumTests);
    }
    EXPECT_EQ(TestFilesList(kShippedSets[1].set).count(), 10);
    expectNoAlerts();
}

TEST_F(BuiltInContentTest, EveryStoryHasAQuizWithOneCorrectChoicePerQuestion)
{
    ASSERT_NO_FATAL_FAILURE(unpackShippedSets());
    for (const ShippedSet& s : kShippedSets) {
        const TestFilesList list(s.set);
        ASSERT_GE(list.count(), s.minimumTests);
        for (int i = 0; i < list.count(); ++i) {
            char name[1024];
            int32_t n = 0;
            // This call and the one for the quiz differ in the fourth argument alone: false
            // fetches the story, true the quiz of the same index. n receives the size, name the
            // test's name, and the caller releases the returned buffer with free().
            char* story = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, i, name, false, false, true);
            SCOPED_TRACE(std::string(s.set) + " / " + name);
            ASSERT_NE(story, nullptr);
            EXPECT_GE(LeafFile::getWordCountWithSize(story, n), 200);
            std::free(story);

            char* quiz = list.getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(n, i, name, true, false, true);
            ASSERT_NE(quiz, nullptr);
            // A new tool for each quiz, so no lines carry over. generateLines() has to run after
            // the text is set and before the checks, which work on the lines it makes.
            QuizTool tool;
            tool.initalizeCount(quiz, n);
            const int32_t lines = tool.generateLines();
            EXPECT_EQ(tool.checkQuiz().problem, QuizProblem::None);
            // Makes sure the whole quiz was turned into lines, so that no question at the end
            // escapes the checks below.
            EXPECT_FALSE(tool.hasMoreLines());
            const std::vector<QuizQuestion> questions = tool.questions();
            EXPECT_GE(questions.size(), 5u);
            EXPECT_LE(questions.size(), 10u);
            for (size_t q = 0; q < questions.size(); ++q) {
                SCOPED_TRACE("question " + std::to_string(q + 1));
                const QuizQuestion& question = questions[q];
                EXPECT_TRUE(tool.isQuestion(question.line));
                EXPECT_EQ(question.choiceCount, 4);
                int correct = 0;
                for (int32_t c = 1; c <= question.choiceCount && question.line + c < lines; ++c) {
                    EXPECT_FALSE(tool.isQuestion(question.line + c));
                    // Adds 1 for each choice marked correct, so the total reveals both a question
                    // without an answer and one with two.
                    correct += tool.isCorrect(question.line + c);
                }
                EXPECT_EQ(correct, 1);
            }
            std::free(quiz);
        }
    }
    expectNoAlerts();
}

TEST_F(BuiltInContentTest, OptionSetsHoldTheOptionsTheirSourcesDescribe)
{
    const auto sources = jsonSources("content/options");
    ASSERT_EQ(sources.size(), 3u);
    std::set<std::string> setNames;
    for (const QJsonObject& src : sources) {
        const std::string set = str(src["set"]);
        SCOPED_TRACE(set);
        setNames.insert(set);
        const QJsonArray options = src["options"].toArray();
        const std::string bytes = readWhole(data() + "CustomOptions3/" + set + ".db");
        // The file is nothing but records of equal size, with no header, so its length must be the
        // number of options times kRecordSize.
        ASSERT_EQ(bytes.size(), size_t(options.size()) * optionspcfile::kRecordSize);

        const CustomOptionsFilesList list(set);
        ASSERT_EQ(list.count(), options.size());
        std::set<int32_t> speechSteps;
        for (const QJsonValue& v : options) {
            const QJsonObject o = v.toObject();
            const OptionFileRec want = optionFromJson(o);
            SCOPED_TRACE(want.name);
            // The list index is also used as the record's position in the file, so this relies on
            // the file being stored in list order.
            const int index = list.indexOfEqualString(std::string(want.name));
            ASSERT_GE(index, 0);
            // The record on disk: a few fields read at their offsets here, then
            // every byte as the store itself would write this option.
            const size_t size = optionspcfile::kRecordSize;
            const std::string record = bytes.substr(size_t(index) * size, size);
            // c_str() makes the comparison end at the first zero byte, so padding after the name
            // isn't looked at here.
            EXPECT_STREQ(record.c_str(), want.name);
            EXPECT_EQ(le32(record, optionspcfile::kSpeed), want.options.speed);
            EXPECT_EQ(le32(record, optionspcfile::kMode), want.options.displayMode.mode);
            EXPECT_EQ(le32(record, optionspcfile::kModeOptNum), want.options.displayMode.modeOptNum);
            EXPECT_EQ(le32(record, optionspcfile::kSpeechSpeed), want.options.speechSpeed);
            OptionsPCRec pc;
            CustomOptionsFiles::convertToPCRecFromOptions(&pc, &want);
            // Starts as all zeros, so any byte the encoder leaves alone is expected to be zero on
            // disk too.
            std::string encoded(optionspcfile::kRecordSize, '\0');
            encodeOptionsPCRec(pc, reinterpret_cast<unsigned char*>(encoded.data()));
            EXPECT_EQ(record, encoded);
            // Read back, every field is what the source says.
            const OptionFileRec* got = list.optionFileRecFromIndex(index);
            ASSERT_NE(got, nullptr);
            // Compares the encoded forms rather than the structs, whose padding bytes could differ
            // without meaning anything.
            EXPECT_EQ(encodeOptionsRec(got->options), encodeOptionsRec(want.options));

            // This is the lookup by set and option name. It replaces the window width with
            // kWholeScreen whatever the source says, yet keeps the speed, so the two are checked
            // against different origins.
            OptionFileRec run;
            ASSERT_TRUE(CustomOptionsFiles::getOptionsBySetNameAndOptionName(&run, set, want.name));
            EXPECT_EQ(run.options.windowWidth, CustomOptionsFiles::kWholeScreen);
            EXPECT_EQ(run.options.speed, want.options.speed);
            speechSteps.insert(want.options.speechSpeed);
        }
        // Equal speech speeds collapse in the set, so a size below the number of options means
        // that two options share a step.
        if (set == "# Fluency Voice Drill Options") {
            EXPECT_EQ(speechSteps.size(), size_t(options.size())) << "one option per speech step";
        }
    }
    EXPECT_EQ(setNames, (std::set<std::string>{"# Standard Options", "# Standard Voice Options",
                                               "# Fluency Voice Drill Options"}));
    // A std::set iterates in byte order, so the store must list the sets sorted the same way.
    EXPECT_EQ(names(CustomOptionsSets()), (std::vector<std::string>(setNames.begin(), setNames.end())));
    expectNoAlerts();
}

TEST_F(BuiltInContentTest, WarmUpDrillsLoadAndEverySessionNamesATextAndAnOptionThatLoad)
{
    const QJsonObject src = readJson(source("content/drills/warm-up.json"));
    const std::string set = str(src["set"]);
    ASSERT_EQ(set, "# Warm-up");
    EXPECT_EQ(names(DrillSessionSets()), std::vector<std::string>{set});
    EXPECT_TRUE(listed(DrillTextSets(), set));
    expectShippedAsSources("content/drilltext/" + set, data() + "DrillText/" + set, asItIs);
    // Counts the files in the shipped folder, so each of them must be accepted by the store as a
    // drill text.
    EXPECT_EQ(DrillFilesList(set).count(), int(std::distance(fs::directory_iterator(data() + "DrillText/" + set),
                                                             fs::directory_iterator())));

    const DrillSessionFilesList list(set);
    ASSERT_FALSE(list.isDamaged());
    const QJsonArray drills = src["drills"].toArray();
    ASSERT_EQ(list.count(), drills.size());
    // Keeps one list per option set, so sessions that use the same set don't load it again.
    std::map<std::string, std::unique_ptr<CustomOptionsFilesList>> optionSets;
    for (const QJsonValue& dv : drills) {
        const QJsonObject d = dv.toObject();
        SCOPED_TRACE(str(d["name"]));
        // Looked up by name, so the order of drills in the source and in the shipped file may
        // differ.
        const DrillRec* drill = list.drillByName(str(d["name"]).c_str());
        ASSERT_NE(drill, nullptr);
        const QJsonArray sessions = d["sessions"].toArray();
        ASSERT_EQ(drill->header.sessionCount, sessions.size());
        // The header's count and the number of sessions really loaded are checked separately. The
        // loop below indexes by the source's count and would run past the vector if this one were
        // short.
        ASSERT_EQ(drill->sessions.size(), size_t(sessions.size()));
        for (qsizetype k = 0; k < sessions.size(); ++k) {
            SCOPED_TRACE("session " + std::to_string(k + 1));
            const QJsonObject s = sessions[k].toObject();
            const DrillSessionRec& got = drill->sessions[size_t(k)];
            EXPECT_EQ(got.readingMaterialSet, str(s["readingMaterialSet"]));
            EXPECT_EQ(got.readingMaterial, str(s["readingMaterial"]));
            EXPECT_EQ(got.presetOptionsSet, str(s["presetOptionsSet"]));
            EXPECT_EQ(got.presetOption, str(s["presetOption"]));
            EXPECT_EQ(got.bExplicit, num(s["bExplicit"]));
            // An exact comparison of floating-point values: a multiplier in the source must come
            // back from storage unchanged.
            EXPECT_EQ(got.relativeMultiplier, s["relativeMultiplier"].toDouble());
            EXPECT_EQ(got.bRelativeForceToChar, num(s["bRelativeForceToChar"]));
            EXPECT_EQ(got.explicitSpeed, num(s["explicitSpeed"]));
            EXPECT_EQ(got.explicitSpeedType, num(s["explicitSpeedType"]));
            EXPECT_EQ(got.speechMarker, drillrecords::kSpeechMarkerValid);
            EXPECT_EQ(got.textToSpeechSpeed, num(s["textToSpeechSpeed"]));

            int32_t size = 0;
            // Sessions name their text without a suffix, so kSuffix is added for the lookup. size
            // is set by the call, and the buffer is released with free() below.
            char* text = DrillFiles::getDrillTextBySetNameAndFileNameWithSize(
                got.readingMaterialSet, (std::string(got.readingMaterial) + DrillFiles::kSuffix).c_str(), size);
            ASSERT_NE(text, nullptr);
            EXPECT_GE(LeafFile::getWordCountWithSize(text, size), 150);
            EXPECT_EQ(std::memchr(text, '\n', size_t(size)), nullptr) << "line ends are read as carriage returns";
            std::free(text);

            // operator[] creates an empty pointer the first time a set is named, which the next
            // line takes as the sign to load it.
            auto& options = optionSets[got.presetOptionsSet];
            if (!options)
                options = std::make_unique<CustomOptionsFilesList>(got.presetOptionsSet);
            // isDuplicate() serves here as the question whether the set already holds an option of
            // that name.
            EXPECT_TRUE(options->isDuplicate(got.presetOption));
        }
    }
    expectNoAlerts();
}

TEST_F(BuiltInContentTest, TheDefaultCourseNamesOnlyContentThatExists)
{
    ASSERT_NO_FATAL_FAILURE(unpackShippedSets());
    const std::string set = "# Double Reading Speed";
    EXPECT_TRUE(listed(CourseSet(), set));
    expectShippedAsSources("content/courses/" + set, data() + "Courses/" + set, asItIs);
    Course course;
    ASSERT_TRUE(course.initFromSetName(set));
    ASSERT_GE(course.indexOfEqualString(QStringLiteral("Text Level 03")), 0);
    CourseDef* def = nullptr;
    ASSERT_TRUE(course.getCourseDefFromSetNameAndName(def, set, "Text Level 03"));
    ASSERT_NE(def, nullptr);
    // Guarantees that an activity with index 2 exists, which the check on firstBrs further down
    // depends on.
    ASSERT_GT(def->count, 2);

    const DrillSessionFilesList warmUps("# Warm-up");
    // Counts how many tests the course takes from each pair of test set and story part.
    std::map<std::pair<std::string, std::string>, int> testsWanted;
    // Both start at values that mean "none found": count lies past the last index and -1 before
    // the first.
    int firstDrill = def->count, firstBrs = -1;
    for (int i = 0; i < def->count; ++i) {
        const Activity& a = def->activities[i];
        SCOPED_TRACE("activity " + std::to_string(i) + ": " + a.activityName());
        // type decides which member of the activity is read; each case touches just the one that
        // belongs to its kind.
        switch (a.type) {
        case READING_TIPS: {
            const std::string tips = readWhole(data() + "Courses/" + set + "/" + a.readingTips.tipsFile);
            EXPECT_GE(LeafFile::getWordCountWithSize(tips.c_str(), int32_t(tips.size())), 80);
            break;
        }
        // Finding the base speed uses up a story as well, so it counts towards the tests wanted,
        // just like a self-paced test.
        case DETERMINE_BRS:
            if (firstBrs < 0)
                firstBrs = i;
            ++testsWanted[{a.determineBRS.testSet, a.determineBRS.storyPart}];
            break;
        case SELF_PACED_TEST:
            ++testsWanted[{a.selfPacedTest.testSet, a.selfPacedTest.storyPart}];
            break;
        case WARM_UP_DRILL:
            firstDrill = std::min(firstDrill, i);
            EXPECT_NE(warmUps.drillByName(a.warmUpDrill.drill), nullptr);
            break;
        case NORMAL_DRILL:
            firstDrill = std::min(firstDrill, i);
            EXPECT_NE(DrillSessionFilesList(a.normalDrill.drillSet).drillByName(a.normalDrill.drill), nullptr);
            break;
        case GAME1: case GAME2: case GAME3: case GAME4: case GAME5: {
            // Relies on GAME1 to GAME5 being consecutive: GAME3 gives 3 and so the folder
            // Library/Game3.
            const int game = a.type - GAME1 + 1;
            LeafCat texts;
            ASSERT_TRUE(texts.generateFileListSuffixRemoveSuffix(
                FileRef(data() + "Library/Game" + std::to_string(game) + "/"), QString(), false));
            EXPECT_TRUE(listed(texts, a.game()->textFile)) << a.game()->textFile;
            EXPECT_EQ(a.game()->colour, 1);
            EXPECT_GE(a.game()->level, 1);
            EXPECT_LE(a.game()->level, 11);
            break;
        }
        default:
            ADD_FAILURE() << "a kind no course can run: " << a.type;
        }
    }
    // A drill run without a base speed sends the user to activity 2.
    EXPECT_EQ(firstBrs, 2);
    EXPECT_LT(firstBrs, firstDrill);
    // Each test activity takes a story not taken yet.
    for (const auto& [key, wanted] : testsWanted) {
        SCOPED_TRACE(key.first + " / " + key.second);
        const auto stories = names(TestFilesList(key.first));
        EXPECT_GE(std::count_if(stories.begin(), stories.end(),
                                [&](const std::string& n) { return n.find(key.second) != std::string::npos; }),
                  wanted);
    }
    // All test activities of this course draw on a single pair of set and part; a second pair
    // would have to be allowed for here.
    EXPECT_EQ(testsWanted.size(), 1u);
    expectNoAlerts();
}

TEST_F(BuiltInContentTest, GameTextsFollowTheLineFormatOfTheirGame)
{
    const struct {
        int game;
        const char* name;
    } defaults[] = {
        {1, "# Game Text 1"}, {2, "# Game Text 1"}, {3, "# Game Text 1"},
        {4, "# 01 - US State Capitals 1"}, {5, "# Reading 1"},
    };
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.game);
        const std::string folder = data() + "Library/Game" + std::to_string(d.game) + "/";
        LeafCat texts;
        ASSERT_TRUE(texts.generateFileListSuffixRemoveSuffix(FileRef(folder), QString(), false));
        // Each game ships with exactly one text, so adding another means changing this expectation
        // as well.
        EXPECT_EQ(names(texts), std::vector<std::string>{d.name});
        const auto crlfWithoutSuffix = [](std::string name, std::string bytes) {
            name.resize(name.size() - 4); // ".txt"
            // The insertion moves the LF one place on, so the search resumes two past the old
            // position; one past would find the same LF again and never end. "a\nb" becomes
            // "a\r\nb" and the search goes on at 3.
            for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; at += 2)
                bytes.insert(at, 1, '\r');
            return std::pair{name, bytes};
        };
        expectShippedAsSources("content/library/Game" + std::to_string(d.game), folder, crlfWithoutSuffix);
        const std::string text = readWhole(folder + d.name);
        EXPECT_EQ(gameTextFault(d.game, text), "");
        // Games 1 to 4 play line by line, so their texts are measured in lines; game 5 reads
        // running words and is measured in those.
        if (d.game < 5) {
            EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 40);
        } else {
            EXPECT_GE(LeafFile::getWordCountWithSize(text.c_str(), int32_t(text.size())), 300);
        }
    }

    // The checker itself refuses what the games can't read.
    const struct {
        int game;
        std::string text;
    } bad[] = {
        {1, "one two three four\n"},
        {1, "one two three four"},
        {1, "one two three four\r\n\r\nfive six seven eight\r\n"},
        {1, "one two  three four\r\n"},
        {1, "one two three\r\n"},
        {1, "one two three " + std::string(64, 'x') + "\r\n"},
        {1, std::string(128, 'a') + " " + std::string(63, 'b') + " " + std::string(63, 'c') + " d\r\n"},
        {2, "key one two key three\r\n"},
        {3, "\"a\" \"b\" \"c\"\r\n"},
        {3, "\"a\" \"b\" \"c\" \"d\r\n"},
        {4, "\"Ohio\" \"Capital?\" \"Columbus\" \"columbus\" \"Dayton\" \"Akron\"\r\n"},
        {5, std::string(44, 'w') + "\r\n"},
        {5, "   \r\n"},
    };
    // Any fault will do; the wording isn't compared. The game 5 rows, for instance, fail on a word
    // of 44 bytes, one over the limit, and on a line of blanks without a word.
    for (const auto& b : bad) {
        // PrintToString() writes line ends as escapes, so the trace shows which ending a row has.
        SCOPED_TRACE(testing::PrintToString(b.text));
        EXPECT_NE(gameTextFault(b.game, b.text), "");
    }
    // The counterpart to the refused rows: a game 4 line with an empty question but a card and
    // four different answers must be accepted.
    EXPECT_EQ(gameTextFault(4, "\"Ohio\" \"\" \"Columbus\" \"Cleveland\" \"Dayton\" \"Akron\"\r\n"), "");
}

} // namespace
