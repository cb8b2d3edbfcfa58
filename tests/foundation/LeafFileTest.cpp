/*
 * Checks the two sides of LeafFile: cleaning a text inside its own buffer, and reading or saving
 * whole files. The cleaning tests hand over a writable copy, take the new length and compare the
 * bytes, including those left behind the new end. A slow version in separate passes serves as
 * reference for the single cleaning pass. The file tests write bytes to the data folder or take a
 * fixture, read them and compare the resulting buffer, its size and the alerts shown. The caller
 * owns a returned buffer and releases it with free.
 */
#include "foundation/base/LeafFile.h"

#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using Icon = platform::AlertRequest::Icon;
using namespace std::string_literals;

// The buffers are malloc'd and must go back through free; unique_ptr's default deleter would call
// delete instead.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<char, FreeDeleter>;

// A malloc'd copy of the text with one spare 0 after it, as callers hand them.
Buffer makeBuffer(const std::string& text)
{
    // With the extra byte an empty text asks malloc for 1 byte rather than 0, and still has its
    // closing 0.
    Buffer b(static_cast<char*>(std::malloc(text.size() + 1)));
    std::memcpy(b.get(), text.data(), text.size());
    b.get()[text.size()] = '\0';
    return b;
}

// Cleans a copy and checks that the bytes after the new length became 0.
std::string cleaned(const std::string& text, bool removeAtSign)
{
    Buffer b = makeBuffer(text);
    const int32_t size = static_cast<int32_t>(text.size());
    const int32_t n = LeafFile::cleanDataWithSizeRemoveAtSign(b.get(), size, removeAtSign);
    EXPECT_LE(n, size);
    // Runs from the new length to the old one. If 6 bytes "word \t" shrink to the 4 of "word",
    // bytes 4 and 5 must be 0, so that no old text is left behind the end.
    for (int32_t i = n; i < size; ++i)
        EXPECT_EQ(b.get()[i], '\0') << "byte " << i << " after cleaning " << testing::PrintToString(text);
    return std::string(b.get(), static_cast<size_t>(n));
}

// Splits at white space, carriage returns included, and gives the length of each word, which shows
// where a long run was broken.
std::vector<size_t> wordLengths(const std::string& text)
{
    std::vector<size_t> lengths;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        lengths.push_back(w.size());
    return lengths;
}

// The buffer holds exactly `expected` and a 0 after it.
void expectText(const char* buffer, int32_t size, const std::string& expected)
{
    // The pointer is checked first because the lines below read through it. The comparison uses
    // the size and not the closing 0, so a 0 inside the text is compared like any other byte.
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(size, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), expected);
    EXPECT_EQ(buffer[size], '\0');
}

// Fixtures come from the source tree, not from the data folder that the tests write to.
std::string fixture(const std::string& name) { return testsupport::sourceDir() + "/tests/data/leaffile/" + name; }

class LeafFileTest : public testsupport::DataFolderTest {
protected:
    // Returns the full path, so that a file can be made right inside the call that reads it.
    std::string put(const std::string& name, const std::string& bytes)
    {
        writeFile(name, bytes);
        return data() + name;
    }
};

// ---------------------------------------------------------------- cleaning

TEST(LeafFileCleaning, LineEndsControlBytesAndEdges)
{
    // The texts are std::string so that a row may hold a 0 byte; the s suffix keeps what follows
    // it. A literal is split before letters such as "cd", which the hex escape in front would
    // otherwise take as further digits.
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"CRLF lines, blanks before the line ends go", "one  \r\ntwo \r\nthree\r\n", "one\rtwo\rthree"},
        {"LF-only lines", "one\ntwo\nthree", "one\rtwo\rthree"},
        {"CR-only lines", "one\rtwo\r", "one\rtwo"},
        {"leading CR CR TAB dropped", "\r\r\tHello world", "Hello world"},
        {"leading blank kept", " Hello", " Hello"},
        {"trailing tab, CR and blanks dropped", "word \t\r\n \r", "word"},
        {"tabs inside stay", "a\tb", "a\tb"},
        {"control bytes, NUL and 255 dropped", "ab\x01\x00\x1F\x7F\xFF\x03"s "cd", "ab\x7F" "cd"},
        {"Mac Roman bytes above 127 stay", "caf\x8E d\xE9j\xE0 \xFE", "caf\x8E d\xE9j\xE0 \xFE"},
        {"only separators", "\r\n \t ", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleaned(c.in, false), c.out) << c.what;
}

TEST(LeafFileCleaning, LongWordsBreakAt255Bytes)
{
    struct Case {
        size_t letters;
        std::vector<size_t> words;
    } cases[] = {
        {255, {255}},
        {256, {255}}, // the 256th letter becomes a trailing blank
        {257, {255, 1}},
        {600, {255, 255, 88}},
    };
    for (const auto& c : cases) {
        const std::string text = cleaned(std::string(c.letters, 'w'), false);
        EXPECT_EQ(wordLengths(text), c.words) << c.letters << " letters";
    }
    // The 256th and 512th letters are the ones replaced.
    const std::string text = cleaned(std::string(600, 'w'), false);
    // Letters are overwritten, not pushed along, so the length stays as it was: 255 + 1 + 255 + 1
    // + 88 = 600.
    ASSERT_EQ(text.size(), 600u);
    EXPECT_EQ(text[255], ' ');
    EXPECT_EQ(text[511], ' ');
    // A separator starts the count again.
    EXPECT_EQ(wordLengths(cleaned(std::string(200, 'a') + "\r" + std::string(200, 'b'), false)),
              (std::vector<size_t>{200, 200}));
}

TEST(LeafFileCleaning, AtSignRule)
{
    // The rows show both conditions for removal: before the at-sign the start of the text, a
    // separator or a quote, and after it an ASCII letter or digit. In "@@a" neither sign
    // qualifies, as the first is followed by an at-sign and the second preceded by one.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"@word", "word"},          // start of the text
        {"go @home", "go home"},    // after a blank
        {"a\t@1", "a\t1"},          // after a tab
        {"x\r@y", "x\ry"},          // after a carriage return
        {"say \"@Bob\"", "say \"Bob\""},
        {"a@b", "a@b"},             // between letters
        {"@ x", "@ x"},             // followed by a blank
        {"@", "@"},                 // a text of one byte
        {"@@a", "@@a"},
        {"@\x8E", "@\x8E"},         // not an ASCII letter
        {"x\n@y", "x\n@y"},         // a line feed is not a separator here
    };
    for (const auto& c : cases) {
        Buffer b = makeBuffer(c.in);
        const int32_t n = LeafFile::removeAtSignsWithSize(b.get(), static_cast<int32_t>(c.in.size()));
        EXPECT_EQ(std::string(b.get(), static_cast<size_t>(n)), c.out) << testing::PrintToString(c.in);
    }
    // Cleaning applies the rule only when asked, after line feeds became carriage returns.
    EXPECT_EQ(cleaned("@one\r\n@two @three a@b", true), "one\rtwo three a@b");
    EXPECT_EQ(cleaned("@one\n@two", false), "@one\r@two");
    // The leading tab is trimmed as well, and the at-sign goes whether the tab or the start of the
    // text is taken to stand before it.
    EXPECT_EQ(cleaned("\t@x", true), "x");
}

TEST(LeafFileCleaning, MarksForRemoval)
{
    std::string text = "a  \r\nb \rc\r";
    LeafFile::turnCRLFintoCRHex03WithSize(text.data(), static_cast<int32_t>(text.size()));
    // Marking keeps the length. Blanks before a carriage return and the line feed after it become
    // \x03, a control byte that formatedChar rejects, so a later filter can drop them. The
    // carriage returns themselves stay.
    EXPECT_EQ(text, "a\x03\x03\r\x03" "b\x03\rc\r");
}

TEST(LeafFileCleaning, TestTexts)
{
    // Two flags choose among three ways. fromEditor drops tabs and trailing control bytes,
    // keepFormat applies the at-sign rule alone, and with neither the text is joined by single
    // blanks. The rows ending in \x8E matter because that byte is negative where char is signed,
    // and a plain "less than 32" would take it for a control byte.
    struct Case {
        const char* what;
        std::string in;
        bool fromEditor, keepFormat;
        std::string out;
    } cases[] = {
        {"editor: tabs and trailing control bytes go, nothing else", "@Line one\r\nLi\tne\x01\r\n", true, false,
         "@Line one\r\nLine"},
        {"keep format: at-sign rule only", "@Q1  text\r\r@A", false, true, "Q1  text\r\rA"},
        {"joined with single blanks", "  @One\r\n\ttwo   three\r\n", false, false, "One two three"},
        {"a story ending in a Mac Roman letter, from the editor", "Caf\x8E", true, false, "Caf\x8E"},
        {"a story ending in a Mac Roman letter, keeping format", "Caf\x8E", false, true, "Caf\x8E"},
        {"a story ending in a Mac Roman letter, joined", "Caf\x8E\r\n", false, false, "Caf\x8E"},
        {"trailing blanks are not control bytes", "end  ", false, false, "end "},
    };
    for (const auto& c : cases) {
        Buffer b = makeBuffer(c.in);
        const int32_t n = LeafFile::cleanTestWithSizeFromEditorKeepFormat(b.get(), static_cast<int32_t>(c.in.size()),
                                                                          c.fromEditor, c.keepFormat);
        EXPECT_EQ(std::string(b.get(), static_cast<size_t>(n)), c.out) << c.what;
    }
}

TEST(LeafFileCleaning, JoiningBreaksRunsAt254Bytes)
{
    std::string text = std::string(600, 'q') + " end";
    const int32_t n =
        LeafFile::cleanTestDataWithSizeRemoveAtSign(text.data(), static_cast<int32_t>(text.size()), false);
    const std::string out = text.substr(0, static_cast<size_t>(n));
    // The limit is 254 here, one less than in cleanDataWithSizeRemoveAtSign. The 255th byte of a
    // run is overwritten with a blank: 254 + 1 + 254 + 1 + 90 = 600, and a blank with "end" makes
    // 604.
    EXPECT_EQ(wordLengths(out), (std::vector<size_t>{254, 254, 90, 3}));
    EXPECT_EQ(out.size(), 604u);
}

TEST(LeafFileCleaning, StrippingCarriageReturnsAndTrailingBlanks)
{
    // Each row serves both functions. stripCR takes out carriage returns and nothing else;
    // stripTrailing also drops blanks before line ends and the line ends that close the text. A
    // lone carriage return is no line end for either, so "one\rtwo" becomes "onetwo".
    struct Case {
        std::string in;
        std::string stripCR;
        std::string stripTrailing;
    } cases[] = {
        {"ab \r\ncd  \r\n\r\n", "ab \ncd  \n\n", "ab\ncd"},
        {"x  \n  \n", "x  \n  \n", "x"},
        {"one\rtwo ", "onetwo ", "onetwo"},
        {"\r\n", "\n", ""},
    };
    for (const auto& c : cases) {
        for (bool trailing : {false, true}) {
            Buffer b = makeBuffer(c.in);
            // This goes in as the old length and comes back as the new one, which is why the
            // checks below can read it after the call.
            int32_t size = static_cast<int32_t>(c.in.size());
            if (trailing)
                LeafFile::stripTrailingBlanksCRLFWithSize(b.get(), size);
            else
                LeafFile::stripCRWithSize(b.get(), size);
            EXPECT_EQ(std::string(b.get(), static_cast<size_t>(size)), trailing ? c.stripTrailing : c.stripCR)
                << testing::PrintToString(c.in) << (trailing ? " trailing" : " CR");
            for (size_t i = static_cast<size_t>(size); i < c.in.size(); ++i)
                EXPECT_EQ(b.get()[i], '\0');
        }
    }
}

TEST(LeafFileCleaning, WordCount)
{
    // A run that a separator ends counts if it has two bytes or more, or is one of A, I, a and i.
    // What follows the last separator counts in any case, even when it is empty. So "one two
    // three" cut to 4 bytes is "one ", which gives 1 + 1 = 2.
    struct Case {
        std::string text;
        int32_t size; // -1: the whole text
        int32_t words;
    } cases[] = {
        {"I saw a b cat", -1, 4}, // the lone "b" does not count
        {"x", -1, 1},             // the last run counts whatever its length
        {"", -1, 1},              // an empty text counts one
        {"one two ", -1, 3},      // so does a trailing separator
        {"\r\r one\rtwo", -1, 2},
        {"a\tb c", -1, 2},        // a tab does not separate
        {"I a i A b", -1, 5},
        {"b c d", -1, 1},
        {"\x8E \x8E\x8E", -1, 1},
        {"one two three", 3, 1},  // never past the size
        {"one two three", 4, 2},
    };
    for (const auto& c : cases) {
        const int32_t size = c.size < 0 ? static_cast<int32_t>(c.text.size()) : c.size;
        EXPECT_EQ(LeafFile::getWordCountWithSize(c.text.data(), size), c.words) << testing::PrintToString(c.text);
    }
}

// The cleaning steps one after another, each its own pass, as a reference
// for the single pass of cleanDataWithSizeRemoveAtSign.
std::string cleanedStepByStep(std::string t, bool removeAtSign)
{
    // Marking has to come before the filter: a line feed after a carriage return would otherwise
    // turn into a second carriage return. Line feeds that stand alone are not marked and become
    // carriage returns in the loop below.
    LeafFile::turnCRLFintoCRHex03WithSize(t.data(), static_cast<int32_t>(t.size()));
    std::string kept;
    for (char c : t)
        if (LeafFile::formatedChar(static_cast<unsigned char>(c)))
            kept += c == '\n' ? '\r' : c;
    // Counts over the filtered text, so control bytes already dropped do not use up any of a
    // word's 255 places.
    int run = 0;
    for (char& c : kept) {
        if (c == '\t' || c == '\r' || c == ' ')
            run = 0;
        else if (++run == 256) {
            c = ' ';
            run = 0;
        }
    }
    // Blanks are not in this list, so a leading blank stays. If there is nothing else in the text,
    // the search gives npos and erase removes it all.
    kept.erase(0, kept.find_first_not_of("\r\t"));
    // When nothing is found, npos + 1 wraps to 0 and the whole text goes, which is right for a
    // text of separators only.
    kept.erase(kept.find_last_not_of("\t\r ") + 1);
    // The rule sees the trimmed text: an at-sign that followed a leading tab now stands at the
    // very start.
    if (removeAtSign) {
        const int32_t n = LeafFile::removeAtSignsWithSize(kept.data(), static_cast<int32_t>(kept.size()));
        kept.resize(static_cast<size_t>(n));
    }
    return kept;
}

// Words the plain way: runs between blanks and carriage returns.
int32_t wordsRunByRun(const std::string& t)
{
    int32_t count = 0;
    size_t i = t.find_first_not_of("\r ");
    for (;;) {
        // Only separators are left, or nothing at all. The empty rest still counts as one, which
        // gives 1 for an empty text.
        if (i == std::string::npos)
            return count + 1;
        // Without a further separator this is the last run, which counts whatever its length.
        const size_t end = t.find_first_of("\r ", i);
        if (end == std::string::npos)
            return count + 1;
        // A run of one byte is checked against the four letters; longer runs do not need the
        // lookup.
        if (end - i >= 2 || std::string("AIai").find(t[i]) != std::string::npos)
            ++count;
        i = t.find_first_not_of("\r ", end);
    }
}

TEST(LeafFileCleaning, OnePassAgreesWithTheStepsOnRandomTexts)
{
    // Carriage return, line feed, blank and at-sign appear twice, so that the combinations the
    // rules care about turn up often.
    const std::string alphabet = "\r\r\n\n  \t@@\"aIib\x03\x00\xFF\x8E"s;
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(1);
    for (int round = 0; round < 2000; ++round) {
        std::string t;
        const size_t length = rng() % 40;
        for (size_t i = 0; i < length; ++i) {
            // About one piece in fifty is a run of 200 to 599 letters: some stay below the word
            // limit, some cross it once and some twice.
            if (rng() % 50 == 0)
                t += std::string(200 + rng() % 400, 'w'); // long words now and then
            else
                t += alphabet[rng() % alphabet.size()];
        }
        const bool at = rng() % 2;
        ASSERT_EQ(cleaned(t, at), cleanedStepByStep(t, at)) << testing::PrintToString(t);
        ASSERT_EQ(LeafFile::getWordCountWithSize(t.data(), static_cast<int32_t>(t.size())), wordsRunByRun(t))
            << testing::PrintToString(t);
    }
}

TEST(LeafFileCleaning, ByteClasses)
{
    // An int counter is needed, as an unsigned char would wrap to 0 before it could reach 256. The
    // loop also fixes the odd ends of the range: 127 counts as text and 255 does not.
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_EQ(LeafFile::greaterThanSpace(u), c > 32) << c;
        EXPECT_EQ(LeafFile::formatedChar(u), c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 254)) << c;
    }
}

// ---------------------------------------------------------------- whole files

TEST_F(LeafFileTest, SaveReplacesTheWholeFile)
{
    // The old text is longer than the new one, so writing over it without cutting the file would
    // leave a remainder.
    const FileRef file(put("drill.txt", "a much longer old text"));
    EXPECT_EQ(LeafFile::saveFileFromBufferBufferWithSize(file, "new", 3), 0);
    EXPECT_EQ(readFile("drill.txt"), "new");
    // A null buffer is accepted with a size of 0 and empties the file.
    EXPECT_EQ(LeafFile::saveFileFromBufferBufferWithSize(file, nullptr, 0), 0);
    EXPECT_EQ(readFile("drill.txt"), "");

    // A failed write reports an error and leaves the old text.
    put("drill.txt", "keep me");
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    EXPECT_NE(LeafFile::saveFileFromBufferBufferWithSize(file, "lost", 4), 0);
    // The hook must be gone before the next save, or that one would fail because of it and not
    // because of the missing folder.
    platform::AtomicFile::setFailureHook(nullptr);
    EXPECT_EQ(readFile("drill.txt"), "keep me");

    EXPECT_NE(LeafFile::saveFileFromBufferBufferWithSize(FileRef(data() + "missing/dir/x.txt"), "x", 1), 0);
    // A failed save speaks through its return value alone; telling the user is up to the caller.
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LeafFileTest, ReadBufferReadsEveryByte)
{
    // The 0, the byte 255 and the line end must come through unchanged, as this reader does no
    // cleaning.
    const std::string bytes = "ab\0cd\xFF\r\n"s;
    int32_t size = -1;
    Buffer b(LeafFile::readBufferFromFileWithSize(FileRef(put("game.txt", bytes)), size));
    expectText(b.get(), size, bytes);

    // An empty file gives a real buffer holding just the 0, which leaves nullptr to mean failure.
    Buffer empty(LeafFile::readBufferFromFileWithSize(FileRef(put("empty.txt", "")), size));
    expectText(empty.get(), size, "");

    // A value other than 0, so that the 0 checked below must have been set by the failed call.
    size = 7;
    EXPECT_EQ(LeafFile::readBufferFromFileWithSize(FileRef(data() + "nothing.txt"), size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(LeafFile::readBufferFromFileWithSize(FileRef(data()), size), nullptr); // a folder
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LeafFileTest, LoadFileCleansWithTheAtSignRule)
{
    int32_t size = 0;
    // The line end in front is trimmed and "@Tom" loses its sign, while the sign after \x8E stays
    // because no separator comes before it. The two blanks inside the line are kept.
    Buffer b(LeafFile::loadFileFromPathWithSize(put("drill.txt", "\r\n@Tom  ran.\r\nHe \x8E@x\r\n"), size));
    expectText(b.get(), size, "Tom  ran.\rHe \x8E@x");

    // An empty drill text is an empty buffer, not a failure.
    Buffer empty(LeafFile::loadFileFromPathWithSize(put("empty.txt", ""), size));
    expectText(empty.get(), size, "");
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LeafFileTest, LoadFileReportsMissingFilesOnly)
{
    int32_t size = 5;
    const std::string missing = data() + "Drill set/gone.txt";
    EXPECT_EQ(LeafFile::loadFileFromPathWithSize(missing, size), nullptr);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), QString::fromUtf8("The file \"" + missing + "\" could not be found."));
    EXPECT_EQ(alerts.shown[0].icon, Icon::Warning);
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});

    // Other open failures (here a folder) give nothing and no message.
    EXPECT_EQ(LeafFile::loadFileFromPathWithSize(data(), size), nullptr);
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(LeafFileTest, FilesTooLargeForABufferAreReported)
{
    // A sparse file past what a buffer can address.
    const std::string path = put("huge.txt", "");
    // truncate stretches the file to 3221225472 bytes without writing data, past the 2147483647
    // that an int32_t size can count.
    ASSERT_EQ(::truncate(path.c_str(), 3LL << 30), 0);
    int32_t size = 0;
    EXPECT_EQ(LeafFile::loadFileFromPathWithSize(path, size), nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), "There is not enough memory to read this file.");
    EXPECT_EQ(alerts.shown[0].icon, Icon::Information);

    // The same file is reported differently here: loadFileFromPathWithSize speaks of memory, this
    // reader shows the description of error 256.
    EXPECT_EQ(LeafFile::readBufferFromFileCFWithSizeIsPDF(path, size, false), nullptr);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.lastText(), LeafError::fromCode(256).description);
    EXPECT_EQ(LeafFile::readBufferFromFileWithSize(FileRef(path), size), nullptr);
}

// ---------------------------------------------------------------- reading material

TEST_F(LeafFileTest, ReadingMaterialIsMacRoman)
{
    using Encoding = leaffile::DecodeReport::Encoding;
    // `file` holds the bytes on disk, `text` the expected Mac Roman bytes and `lost` the number of
    // characters without an exact counterpart. A surrogate pair is one character, so it leaves one
    // "?" and counts once. A transliterated character counts as lost too.
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        // The encoding is settled for the text as a whole. Lone accented bytes with no valid UTF-8
        // sequence beside them make it Windows-1252, but one bad byte among valid sequences leaves
        // it UTF-8 and costs a single "?".
        Encoding encoding;
        int64_t lost;
    } cases[] = {
        {"ASCII as it stands", "plain text\r\n", "plain text\r\n", Encoding::Ascii, 0},
        {"UTF-8 converted", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve \xE2\x82\xAC\r\n", "caf\x8E \xD1 na\x95ve \xDB\r\n",
         Encoding::Utf8, 0},
        {"byte-order mark dropped", "\xEF\xBB\xBFHi \xC3\xA9", "Hi \x8E", Encoding::Utf8, 0},
        {"combining accents composed", "Cafe\xCC\x81 \xE6\xBC\xA2", "Caf\x8E ?", Encoding::Utf8, 1},
        {"characters outside Mac Roman counted", "\xE6\xBC\xA2\xE5\xAD\x97 ok \xCE\xA9 \xD0\x96", "?? ok \xBD ?",
         Encoding::Utf8, 3},
        {"Latin-1 is Windows-1252", "r\xE9sum\xE9 na\xEFve", "r\x8Esum\x8E na\x95ve", Encoding::Windows1252, 0},
        {"Windows-1252 quotes, dash and euro", "\x93quoted\x94 \x96 5\x80", "\xD2quoted\xD3 \xD0 5\xDB",
         Encoding::Windows1252, 0},
        {"one bad byte in UTF-8 spoils nothing else", "caf\xC3\xA9 \xE9t\xC3\xA9 na\xC3\xAFve", "caf\x8E ?t\x8E na\x95ve",
         Encoding::Utf8, 1},
        {"UTF-16, little end first", "\xFF\xFE" "c\0a\0f\0\xE9\0 \0\x16\x04"s, "caf\x8E ?", Encoding::Utf16, 1},
        {"UTF-16, big end first, a pair", "\xFE\xFF\0H\0i\xD8\x3D\xDE\x00\0!"s, "Hi?!", Encoding::Utf16, 1},
        {"a stray NUL is no binary", "ab\x00" "cd \xC3\xA9"s, "ab\x00" "cd \x8E"s, Encoding::Utf8, 0},
        {"empty", "", "", Encoding::Ascii, 0},
        {"a mark inside the text is no byte-order mark", "a\xEF\xBB\xBFz",
         "a" + platform::MacRoman::fromUtf8("\xEF\xBB\xBF") + "z", Encoding::Utf8, 1},
        {"an accent after a long ASCII stretch", std::string((1u << 20) - 1, 'a') + "e\xCC\x81z",
         std::string((1u << 20) - 1, 'a') + "\x8Ez", Encoding::Utf8, 0},
        {"a bad byte only near the end", std::string(3u << 20, 'a') + "\xC3\xA9\xFF",
         std::string(3u << 20, 'a') + "\x8E?", Encoding::Utf8, 1},
        {"a transliteration longer than its bytes", "\xC2\xBD", platform::MacRoman::fromUtf8("\xC2\xBD"),
         Encoding::Utf8, 1},
    };
    // The row of 2^20 - 1 letters puts the "e" at the last place of the first mebibyte and its
    // accent just beyond. A reader that works in blocks of such a size has to hold the letter back
    // until it has seen the next byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t size = -1;
        LeafFile::MaterialReport report;
        // The last argument, the progress function, is empty here; reading works without one.
        Buffer b(LeafFile::readMaterialFromFile(put("material.txt", c.file), false, size, &report, {}));
        expectText(b.get(), size, c.text);
        EXPECT_EQ(report.decode.encoding, c.encoding);
        EXPECT_EQ(report.decode.lostCharacters, c.lost);
    }
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LeafFileTest, BinaryFilesAreRefused)
{
    std::string program = "\x7F" "ELF\x02\x01\x01"s;
    for (int i = 0; i < 500; ++i)
        program += "\x00\x00\x10\x00main\x00\x01"s;
    std::string picture = "\x89PNG\r\n\x1A\n"s;
    std::mt19937 rng(5);
    // Masking with 0x1F leaves values from 0 to 31, so tabs and line ends turn up among the other
    // control bytes.
    for (int i = 0; i < 4000; ++i)
        picture.push_back(static_cast<char>(rng() & 0x1F)); // mostly control bytes
    // The third sample has only 12 bytes, so a short file is judged as well.
    for (const std::string& bytes : {program, picture, "\x00\x01\xFF\x02" "abc\x00" "def\x07"s}) {
        int32_t size = 0;
        LeafFile::MaterialReport report;
        EXPECT_EQ(LeafFile::readMaterialFromFile(put("photo.txt", bytes), false, size, &report, {}), nullptr);
        // This tells the refusal apart from a stopped read, which returns nullptr too. A single 0
        // within a text does not set it off, as the stray NUL row of the test before shows.
        EXPECT_TRUE(report.notText);
        EXPECT_EQ(size, 0);
    }
    ASSERT_EQ(alerts.shown.size(), 3u);
    EXPECT_EQ(alerts.lastText(),
              "The file \"photo.txt\" does not look like a text: it holds the bytes of a program or a picture.");
}

TEST_F(LeafFileTest, LongReadsReportProgressAndCanBeStopped)
{
    // The two-byte letter at the end keeps the file from being plain ASCII, so it has to be
    // converted. It also explains the sizes below: 20971522 bytes on disk become 20971521 in Mac
    // Roman.
    const std::string path = put("long.txt", std::string(20u << 20, 'w') + "\xC3\xA9");
    std::vector<int64_t> seen;
    int32_t size = 0;
    LeafFile::MaterialReport report;
    // The function's answer steers the read: true lets it go on, false ends it with nullptr and
    // `cancelled` set.
    Buffer b(LeafFile::readMaterialFromFile(path, false, size, &report, [&](int64_t done, int64_t total) {
        EXPECT_EQ(total, (20 << 20) + 2);
        seen.push_back(done);
        return true;
    }));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(size, (20 << 20) + 1);
    EXPECT_GE(seen.size(), 4u) << "reading and decoding both report";
    EXPECT_FALSE(report.cancelled);

    EXPECT_EQ(LeafFile::readMaterialFromFile(path, false, size, &report, [](int64_t, int64_t) { return false; }),
              nullptr);
    // The same report came out of the finished read with this flag false, so the stopped call has
    // set it.
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(alerts.shown.empty()) << "a stopped read says nothing";
}

TEST_F(LeafFileTest, ReadingMaterialConvertsAsTheCodecDoes)
{
    // ASCII, mapped letters, accents as combining marks, characters Mac Roman
    // lacks (one transliterated to several letters, one outside the basic plane).
    const char* pieces[] = {"a", "e", " ", "\r\n", "\xC3\xA9", "\xE2\x80\x94", "\xCC\x81", "\xCC\x88",
                            "\xE6\xBC\xA2", "\xC2\xBD", "\xF0\x9F\x98\x80", "\xC5\x82", "\xEF\xAC\x81"};
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        std::string utf8 = "\xC3\xA9"; // never all ASCII
        // The length, 0 to 29 pieces, is drawn once as the start value; drawn in the condition it
        // would change on each turn.
        for (size_t i = rng() % 30; i > 0; --i)
            utf8 += pieces[rng() % std::size(pieces)];
        int32_t size = 0;
        Buffer b(LeafFile::readBufferFromFileCFWithSizeIsPDF(put("material.txt", utf8), size, false));
        ASSERT_NE(b.get(), nullptr);
        // MacRoman::fromUtf8 on the whole string is the reference. The path through a file must
        // give the same bytes, wherever accents fall and also when one follows a letter it cannot
        // be composed with.
        ASSERT_EQ(std::string(b.get(), static_cast<size_t>(size)), platform::MacRoman::fromUtf8(utf8))
            << testing::PrintToString(utf8);
    }
}

TEST_F(LeafFileTest, UnreadableMaterialIsReported)
{
    int32_t size = 3;
    EXPECT_EQ(LeafFile::readBufferFromFileCFWithSizeIsPDF(data() + "gone.txt", size, false), nullptr);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), LeafError::fromCode(260).description);
    // If error 260 had no text, the comparison above would pass with two empty strings.
    EXPECT_FALSE(alerts.lastText().isEmpty());

    // A folder in place of a file is told apart from a missing file: error 256 and not 260.
    EXPECT_EQ(LeafFile::readBufferFromFileCFWithSizeIsPDF(data(), size, false), nullptr);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.lastText(), LeafError::fromCode(256).description);
}

TEST_F(LeafFileTest, PdfText)
{
    int32_t size = 0;
    Buffer b(LeafFile::readBufferFromFileCFWithSizeIsPDF(fixture("text.pdf"), size, true));
    ASSERT_NE(b.get(), nullptr);
    // Checked before the cleaning, which writes zeros of its own behind a shortened text.
    EXPECT_EQ(b.get()[size], '\0');
    // The extracted text gets the same cleaning as any other, which turns its line feeds into the
    // carriage returns that the next check relies on.
    size = LeafFile::cleanDataWithSizeRemoveAtSign(b.get(), size, true);
    const std::string text(b.get(), static_cast<size_t>(size));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    EXPECT_EQ(words, (std::vector<std::string>{"Hello", "caf\x8E", "world", "Second", "page"})); // both pages
    EXPECT_EQ(LeafFile::getWordCountWithSize(b.get(), size), 5);
}

TEST_F(LeafFileTest, PdfWithoutTextOrLocked)
{
    const std::string noText = "No Text Found in File (PDF maybe image only): ";
    const std::string locked = "The following file is locked: ";
    // The folder is "Bücher", its ü being two bytes in UTF-8 on disk. The message is expected to
    // show it as the one Mac Roman byte \x9F.
    std::filesystem::create_directories(data() + "B\xC3\xBC" "cher");
    std::filesystem::copy_file(fixture("image.pdf"), data() + "B\xC3\xBC" "cher/scan.pdf");
    struct Case {
        const char* what;
        std::string path;
        std::string text; // before the path
        // The path as the message gives it, in Mac Roman. It equals `path` as long as the name is
        // plain ASCII.
        std::string shownPath;
    } cases[] = {
        {"image only", fixture("image.pdf"), noText, fixture("image.pdf")},
        {"path in Mac Roman", data() + "B\xC3\xBC" "cher/scan.pdf", noText, data() + "B\x9F" "cher/scan.pdf"},
        {"locked (a user password)", fixture("locked.pdf"), locked, fixture("locked.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t size = 0;
        // A PDF without text, or a locked one, is no failure to this call: the buffer holds a
        // message in place of the text, and no alert is shown.
        Buffer b(LeafFile::readBufferFromFileCFWithSizeIsPDF(c.path, size, true));
        // The size counts the 0 that ends the message; another 0 follows.
        const std::string expected = c.text + c.shownPath + '\0';
        expectText(b.get(), size, expected);
        EXPECT_EQ(static_cast<size_t>(size), c.shownPath.size() + c.text.size() + 1);
        // What the file menu sees after cleaning.
        size = LeafFile::cleanDataWithSizeRemoveAtSign(b.get(), size, true);
        // The counted 0 is a control byte to the cleaning and disappears, so the text ends with
        // the path.
        EXPECT_EQ(std::string(b.get(), static_cast<size_t>(size)), c.text + c.shownPath);
    }
    EXPECT_TRUE(alerts.shown.empty());

    // A damaged PDF, or a text with a PDF's name, is no PDF; a missing one
    // is reported as any missing file.
    int32_t size = 0;
    // Here there is no message in a buffer: the call gives nullptr and an alert, which names the
    // file without its folder.
    EXPECT_EQ(LeafFile::readBufferFromFileCFWithSizeIsPDF(put("fake.pdf", "just some text"), size, true), nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), "The file \"fake.pdf\" could not be read as a PDF: it is damaged or no PDF at all.");
    EXPECT_EQ(LeafFile::readBufferFromFileCFWithSizeIsPDF(data() + "gone.pdf", size, true), nullptr);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.lastText(), LeafError::fromCode(260).description);
}

} // namespace
