#include "reader/layout/ReadingEngine.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The reading engine: block layout, placement, counts and delays in every
// display mode, the edge cases of the layout, and position, back-steps,
// repeats, search and margins.
//
// Widths come from a fixed measure, every byte 10 wide and lines 20 high,
// except where the real font is the point. Unless said otherwise the column
// is 100 wide starting at x 50 (margin 105 in a view 205 wide) and the view
// holds 3 rows (73 high: 60 usable); the navigation tests use a column of 200
// at x 50 and 5 rows (margin 205, a view of 305 by 113).

namespace {

// Copies the text, so a caller may pass a temporary such as word + " next". The buffer is handed
// to the engine and not freed here.
void load(ReadingEngine& engine, std::string_view text)
{
    // One byte more than the text, so an empty text still gets a buffer that holds its terminator.
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    // The size leaves out the terminating zero.
    engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

// Margin 105 belongs to the default view width of engineFor: the column is the margin less 5, here
// 100, and it starts at (205 - 105) / 2 = 50. A test that changes one of the two moves the column
// as well, so its expected x changes too.
OptionsRec optionsFor(int mode, int opt, int n, bool combine = false)
{
    OptionsRec o;
    o.font.margin = 105;
    o.displayMode.mode = mode;
    o.displayMode.modeOpt = opt;
    o.displayMode.modeOptNum = n;
    o.displayMode.modeOptCombineRes = combine;
    return o;
}

// Builds an engine with no text yet; load must follow before blocks can be laid out. Heights are
// chosen as 13 plus 20 for each row wanted, so 73 gives 3 rows, 93 gives 4 and 113 gives 5.
std::unique_ptr<ReadingEngine> engineFor(const OptionsRec& options, float width = 205, float height = 73)
{
    auto engine = std::make_unique<ReadingEngine>(std::make_unique<FixedTextMeasure>(10, 10, 20));
    engine->setOptions(options);
    engine->setViewSize(width, height);
    return engine;
}

// The margin of 205 is meant for the 305 wide view of wideEngine: (305 - 205) / 2 keeps the column
// at x 50, and its width becomes 200.
OptionsRec wideOptions(int mode, int opt, int n)
{
    OptionsRec o = optionsFor(mode, opt, n);
    o.font.margin = 205;
    return o;
}

// The text is loaded after options and view size are set, so the first layout already works with
// the final column. Nothing is laid out here; the caller makes the first step with reset.
std::unique_ptr<ReadingEngine> wideEngine(const OptionsRec& options, std::string_view text, float width = 305,
                                          float height = 113)
{
    auto engine = engineFor(options, width, height);
    load(*engine, text);
    return engine;
}

// One block as laid out.
struct Laid {
    // The return value of the layout call, kept apart from counts.words so that expectBlocks can
    // check that the two agree.
    int words = 0;
    BurstCounts counts;
    int32_t delay = 0;
    // Letters only, without blanks or marks: "aa bb, " gives 4.
    int32_t chars = 0;
    // Owned copies, since the engine's own lines change with the next layout.
    std::vector<std::string> lines;
    float x = 0;
    float y = 0;
};

// Lays out one block, which also moves the engine's read position past it. Counts, delay and
// letters start at zero in a new Laid, so nothing can leak in from the block before.
Laid layOut(ReadingEngine& engine, bool reset)
{
    Laid l;
    l.words = engine.displayTextBurstDelayCountNumCharsResetLine(l.counts, l.delay, l.chars, reset);
    // Lines and place are read after the layout call because they describe the block it has just
    // produced.
    for (int i = 0; i < engine.numLines(); ++i)
        l.lines.emplace_back(engine.line(i));
    l.x = engine.sX();
    l.y = engine.sY();
    return l;
}

// For tests that need the engine moved on but care only whether a block came out: 0 means that no
// text was left.
int step(ReadingEngine& engine, bool reset) { return layOut(engine, reset).words; }

// The blocks a reader steps through from the read position: the first one
// laid out with reset, as a new text is shown, the others as a run goes on.
std::vector<Laid> allBlocks(ReadingEngine& engine)
{
    std::vector<Laid> blocks;
    Laid b = layOut(engine, true);
    // The cap of 5000 turns a run that never ends into a failed comparison instead of a hanging
    // test. The closing layout with 0 words is left out of the result, yet it has run, so the
    // engine stands at the end of the text afterwards.
    while (b.words > 0 && blocks.size() < 5000) {
        blocks.push_back(b);
        b = layOut(engine, false);
    }
    return blocks;
}

// The test texts break lines with a carriage return; a line feed would count as part of a word
// here.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits independently of the engine, so that it can serve as the reference. Marks stay on their
// word and runs of separators give no empty entries: "aa  bb, cc." gives "aa", "bb," and "cc.".
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    for (const char c : text) {
        if (isSeparator(c)) {
            if (!current.empty())
                words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last word of a text usually has no separator after it, so it is still pending when the
    // loop ends.
    if (!current.empty())
        words.push_back(current);
    return words;
}

// The words the blocks showed, in order.
std::vector<std::string> shownWords(const std::vector<Laid>& blocks)
{
    // Each line is split by itself. A word cut in two by a line end would therefore appear as two
    // entries and fail the comparison with wordsOf(text), just as a lost or repeated word would.
    std::vector<std::string> words;
    for (const Laid& b : blocks)
        for (const std::string& line : b.lines)
            for (const std::string& w : wordsOf(line))
                words.push_back(w);
    return words;
}

// The engine's start mark may stand on the separators before a word, so offsets are moved to the
// word before they are compared: in "aa bb" offsets 2 and 3 both give 3. With no word left the
// result is the size of the text.
int firstWordAt(std::string_view text, int offset)
{
    while (offset < static_cast<int>(text.size()) && isSeparator(text[static_cast<size_t>(offset)]))
        ++offset;
    return offset;
}

struct ModeOpt {
    int mode;
    int opt;
};

// Every pair the display-mode panel offers.
const std::vector<ModeOpt> kOffered = {{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 2}, {1, 3}, {1, 4},
                                       {1, 5}, {2, 0}, {2, 1}, {2, 2}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 6},
                                       {4, 7}, {4, 8}, {4, 9}};

// Names the failing combination in the trace, as one test body runs through many of them.
std::string label(const ModeOpt& m, int n)
{
    return "mode " + std::to_string(m.mode) + " option " + std::to_string(m.opt) + " N " + std::to_string(n);
}

// ---------------------------------------------------------------- the mode table

// aa bb, cc. dd<CR>ee ff<TAB>gg. hh
constexpr std::string_view kFixture = "aa bb, cc. dd\ree ff\tgg. hh";

// The table's delays: sentences 100 ms, punctuation 50 ms.
OptionsRec tableOptions(int mode, int opt, int n)
{
    // Blocks that hold both a comma and a sentence end show how the two pauses combine: "aa bb,
    // cc. " is expected to wait 100, the larger one, not 150. The long-word length is set, but
    // this helper does not switch that pause on.
    OptionsRec o = optionsFor(mode, opt, n);
    o.delay.bSentenceDelay = 1;
    o.delay.sentenceDelay = 100;
    o.delay.bPuctuationDelay = 1;
    o.delay.punctuationDelay = 50;
    o.delay.wordLength = 8;
    return o;
}

// Expected: stored lines joined by "|", the counts, the delay, the letters and the place.
struct Block {
    // As stored, so the final blank of a normal line is part of the expectation although it is not
    // drawn.
    std::string lines;
    int words;
    // The last word of the text counts as a sentence end even without a full stop: "hh " has 1 and
    // "gg. hh " has 2. It earns no sentence pause, though, so "hh " alone has a delay of 0.
    int sentences;
    // In modes 0 and 1 each expected block is a flash. Where blocks fill a page one after another,
    // the first block of the run has 1 and the following blocks on that page have 0.
    int flashes;
    int punctuations;
    // The line break after "dd" is counted with the block that holds "dd". The highlight options
    // are expected to report 0 throughout.
    int newlines;
    // Used by the highlight options: 1 for a block that begins a row reached by filling the one
    // before, 0 for a block further along the same row.
    int displayLines;
    int delay;
    int chars;
    // Worked example for Center Text: "aa bb, " is 70 wide with its blank, so it starts at 50 +
    // (100 - 70) / 2 = 65.
    float x;
    // Centered in the 60 usable: one line of 20 starts at (60 - 20) / 2 = 20, two lines at (60 -
    // 40) / 2 = 10.
    float y;
};

// Blank lines stay visible in the result: "aa", "" and "bb" become "aa||bb".
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? "|" : "") + lines[i];
    return out;
}

// Compares a whole run, field by field. The checks inside the loop do not stop at the first
// difference, so one wrong block reports all its wrong fields together.
void expectBlocks(const std::vector<Laid>& got, const std::vector<Block>& want)
{
    // Must be fatal: the loop indexes both lists by the size of the expected one. A fatal failure
    // leaves only this function, and the caller goes on with its next case.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i + 1));
        const Laid& g = got[i];
        const Block& w = want[i];
        EXPECT_EQ(joined(g.lines), w.lines);
        EXPECT_EQ(g.words, w.words);
        EXPECT_EQ(g.counts.words, w.words);
        EXPECT_EQ(g.counts.sentences, w.sentences);
        EXPECT_EQ(g.counts.flashes, w.flashes);
        EXPECT_EQ(g.counts.punctuations, w.punctuations);
        EXPECT_EQ(g.counts.newlines, w.newlines);
        EXPECT_EQ(g.counts.displayLines, w.displayLines);
        EXPECT_EQ(g.delay, w.delay);
        EXPECT_EQ(g.chars, w.chars);
        EXPECT_FLOAT_EQ(g.x, w.x);
        EXPECT_FLOAT_EQ(g.y, w.y);
    }
}

// One run of the fixture from start to end: the settings and every block expected before the
// layout returns 0 words.
struct ModeCase {
    const char* name;
    int mode;
    int opt;
    // What N counts depends on the option: words, lines, sentences, phrases or fixations, as the
    // name of the case says.
    int n;
    std::vector<Block> blocks;
};

// lines, words, sentences, flashes, punctuations, newlines, displayLines, delay, chars, x, y
const std::vector<ModeCase>& centerTextCases()
{
    // Built once and returned by reference, so a test that wants to change a case must copy it. In
    // the whole-line case "aa bb, cc." is exactly 100 wide without its final blank, which is why
    // all three words share a line though the stored line measures 110.
    static const std::vector<ModeCase> cases = {
        {"words on line, 2", 0, 0, 2,
         {{"aa bb, ", 2, 0, 1, 1, 0, 0, 50, 4, 65, 20},
          {"cc. dd ", 2, 1, 1, 1, 1, 0, 100, 4, 65, 20},
          {"ee ff ", 2, 0, 1, 0, 0, 0, 0, 4, 70, 20},
          {"gg. hh ", 2, 2, 1, 1, 0, 0, 100, 4, 65, 20}}},
        {"whole line, 1", 0, 2, 1,
         {{"aa bb, cc. ", 3, 1, 1, 2, 0, 0, 100, 6, 45, 20},
          {"dd ee ff ", 3, 0, 1, 0, 1, 0, 0, 6, 55, 20},
          {"gg. hh ", 2, 2, 1, 1, 0, 0, 100, 4, 65, 20}}},
        {"sentence, 1", 0, 3, 1,
         {{"aa bb, cc. ", 3, 1, 1, 2, 0, 0, 100, 6, 45, 20},
          {"dd ee ff |gg. ", 4, 1, 1, 1, 1, 0, 100, 8, 50, 10},
          {"hh ", 1, 1, 1, 0, 0, 0, 0, 2, 85, 20}}},
        {"phrases by line ends, 1", 0, 4, 1,
         {{"aa bb, cc. |dd ", 4, 1, 1, 2, 1, 0, 100, 8, 45, 10},
          {"ee ff gg. |hh ", 4, 2, 1, 1, 0, 0, 100, 8, 50, 10}}},
        {"phrases by punctuation, 1", 0, 5, 1,
         {{"aa bb, ", 2, 0, 1, 1, 0, 0, 50, 4, 65, 20},
          {"cc. ", 1, 1, 1, 1, 0, 0, 100, 2, 80, 20},
          {"dd ee ff |gg. ", 4, 1, 1, 1, 1, 0, 100, 8, 55, 10},
          {"hh ", 1, 1, 1, 0, 0, 0, 0, 2, 85, 20}}},
    };
    return cases;
}

const std::vector<ModeCase>& otherCases()
{
    // Here x follows from what already stands on the row. After "cc. dd ", 70 wide, the eye
    // trainer continues at 50 + 70 = 120 with 30 left; "ee " fills that exactly, so the block has
    // one word although N is 2. A tab is five blanks on a whole formatted page, which fills the
    // row after "ee ff", but a single blank in the highlighted rows, which leaves room for "gg."
    // there.
    static const std::vector<ModeCase> cases = {
        {"eye trainer, words on line, 2", 2, 0, 2,
         {{"aa bb, ", 2, 0, 1, 1, 0, 0, 50, 4, 50, 0},
          {"cc. dd ", 2, 1, 0, 1, 1, 0, 100, 4, 50, 20},
          {"ee ", 1, 0, 0, 0, 0, 0, 0, 2, 120, 20},
          {"ff gg. ", 2, 1, 0, 1, 0, 0, 100, 4, 50, 40},
          // The page starts over when no row is left, without a new-screen count.
          {"hh ", 1, 1, 0, 0, 0, 0, 0, 2, 50, 0}}},
        {"eye trainer, fixations, 2", 2, 1, 2,
         {{"aa bb, ", 2, 0, 1, 1, 0, 0, 50, 4, 50, 0},
          {"cc.", 1, 1, 0, 1, 0, 0, 100, 2, 120, 0},
          {"dd ee ", 2, 0, 0, 0, 1, 0, 0, 4, 50, 20},
          {"ff ", 1, 0, 0, 0, 0, 0, 0, 2, 110, 20},
          {"gg. hh ", 2, 2, 0, 1, 0, 0, 100, 4, 50, 40}}},
        {"eye trainer, whole line, 1", 2, 2, 1,
         {{"aa bb, cc. ", 3, 1, 1, 2, 0, 0, 100, 6, 50, 0},
          {"dd ee ff ", 3, 0, 0, 0, 1, 0, 0, 6, 50, 20},
          {"gg. hh ", 2, 2, 0, 1, 0, 0, 100, 4, 50, 40}}},
        {"unformatted page, whole page", 3, 6, 1,
         {{"aa bb, cc. |dd ee ff |gg. hh ", 8, 3, 1, 3, 1, 0, 100, 16, 50, 0}}},
        {"formatted page, whole page", 4, 6, 1,
         {{"aa bb, |cc. dd|ee ff     ", 6, 1, 1, 2, 1, 0, 100, 12, 50, 0},
          {"gg. hh", 2, 2, 1, 1, 0, 0, 100, 4, 50, 0}}},
        {"unformatted page, highlight words, 2", 3, 7, 2,
         {{"aa bb,", 2, 0, 1, 1, 0, 1, 50, 4, 50, 0},
          {" cc.", 1, 1, 0, 1, 0, 0, 100, 2, 110, 0},
          {"dd ee", 2, 0, 0, 0, 0, 1, 0, 4, 50, 20},
          {" ff", 1, 0, 0, 0, 0, 0, 0, 2, 100, 20},
          {"gg. hh", 2, 2, 0, 1, 0, 1, 100, 4, 50, 40}}},
        {"unformatted page, highlight fixations, 2", 3, 8, 2,
         {{"aa bb,", 2, 0, 1, 1, 0, 1, 50, 4, 50, 0},
          {" cc.", 1, 1, 0, 1, 0, 0, 100, 2, 110, 0},
          {"dd ee", 2, 0, 0, 0, 0, 1, 0, 4, 50, 20},
          {" ff", 1, 0, 0, 0, 0, 0, 0, 2, 100, 20},
          {"gg.", 1, 1, 0, 1, 0, 1, 100, 2, 50, 40},
          {" hh", 1, 1, 0, 0, 0, 0, 0, 2, 80, 40}}},
        {"unformatted page, highlight lines, 1", 3, 9, 1,
         {{"aa bb, cc.", 3, 1, 1, 2, 0, 1, 100, 6, 50, 0},
          {"dd ee ff", 3, 0, 0, 0, 0, 1, 0, 6, 50, 20},
          {"gg. hh", 2, 2, 0, 1, 0, 1, 100, 4, 50, 40}}},
        {"formatted page, highlight words, 2", 4, 7, 2,
         {{"aa bb,", 2, 0, 1, 1, 0, 1, 50, 4, 50, 0},
          {" cc.", 1, 1, 0, 1, 0, 0, 100, 2, 110, 0},
          {"dd", 1, 0, 0, 0, 0, 1, 0, 2, 50, 20},
          // After a line break: next row, not counted as a display line.
          {"ee ff", 2, 0, 0, 0, 0, 0, 0, 4, 50, 40},
          {" gg.", 1, 1, 0, 1, 0, 0, 100, 2, 100, 40},
          {"hh", 1, 1, 1, 0, 0, 1, 0, 2, 50, 0}}},
        {"formatted page, highlight fixations, 2", 4, 8, 2,
         {{"aa bb,", 2, 0, 1, 1, 0, 1, 50, 4, 50, 0},
          {" cc.", 1, 1, 0, 1, 0, 0, 100, 2, 110, 0},
          {"dd", 1, 0, 0, 0, 0, 1, 0, 2, 50, 20},
          {"ee ff", 2, 0, 0, 0, 0, 0, 0, 4, 50, 40},
          {" gg.", 1, 1, 0, 1, 0, 0, 100, 2, 100, 40},
          {"hh", 1, 1, 1, 0, 0, 1, 0, 2, 50, 0}}},
        {"formatted page, highlight lines, 1", 4, 9, 1,
         {{"aa bb, cc.", 3, 1, 1, 2, 0, 1, 100, 6, 50, 0},
          {"dd", 1, 0, 0, 0, 0, 1, 0, 2, 50, 20},
          {"ee ff gg.", 3, 1, 0, 1, 0, 0, 100, 6, 50, 40},
          {"hh", 1, 1, 1, 0, 0, 1, 0, 2, 50, 0}}},
    };
    return cases;
}


// ---------------------------------------------------------------- navigation

// What a block on screen is: where its first word is, what is drawn, where.
struct Shown {
    // Byte offset into the text, already moved past separators by firstWordAt.
    int firstWord = 0;
    std::vector<std::string> lines;
    float x = 0;
    float y = 0;
    // The rows behind a highlighted block; empty for the other options. Comparing them catches a
    // step back that finds the right block on the wrong page.
    std::vector<std::string> page;

    // Compares every field, the floats exactly. That is strict on purpose: a replayed block goes
    // through the same sums as the forward one and must end at identical values.
    bool operator==(const Shown&) const = default;
};

// Reads the block on screen without laying anything out, so it can be called after a forward step
// as well as after a step back.
Shown shown(ReadingEngine& engine, std::string_view text)
{
    Shown s;
    s.firstWord = firstWordAt(text, engine.getStart());
    for (int i = 0; i < engine.numLines(); ++i)
        s.lines.emplace_back(engine.line(i));
    s.x = engine.sX();
    s.y = engine.sY();
    if (engine.isHighlightOption())
        for (int i = 0; i < engine.numBackgroundLines(); ++i)
            s.page.emplace_back(engine.backgroundLine(i));
    return s;
}

// The expected path for the back-step tests: element k is the screen after k + 1 steps. Each block
// is recorded before the next step, as the engine keeps only the current one.
std::vector<Shown> forwardBlocks(ReadingEngine& engine, std::string_view text)
{
    std::vector<Shown> blocks;
    bool reset = true;
    // The size is tested first, so no further block is laid out once the cap is reached.
    while (blocks.size() < 5000 && step(engine, reset) > 0) {
        reset = false;
        blocks.push_back(shown(engine, text));
    }
    return blocks;
}

// Shows the block before the one on screen as the main window does: the
// highlight options have laid it out already; modes 0 to 2 and whole pages
// lay it out anew; the other page options continue from there.
bool stepBack(ReadingEngine& engine)
{
    bool highlighted = false;
    // False means that there is no block before this one; the screen is then left alone.
    if (!engine.backBlock(highlighted))
        return false;
    // A layout after a highlighted step back would go on to the following block instead of showing
    // the one just found.
    if (!highlighted) {
        const auto& d = engine.options().displayMode;
        step(engine, d.mode <= 2 || d.modeOpt == ReadingEngine::kWholePage);
    }
    return true;
}

// Prose with commas, sentences, line breaks, blank lines and tabs.
std::string longText(int words, unsigned seed)
{
    // The sequence of mt19937 is fixed by the C++ standard, and plain remainders are used instead
    // of the library's distributions, whose results may differ between implementations. A seed
    // therefore gives the same text everywhere, and limits such as "at least 5 blocks" stay valid.
    std::mt19937 rng(seed);
    std::string t;
    for (int i = 0; i < words; ++i) {
        // 1 to 9 letters, at most 90 wide, so no word is wider than the columns these texts are
        // used with.
        const int length = 1 + static_cast<int>(rng() % 9);
        for (int k = 0; k < length; ++k)
            t += static_cast<char>('a' + rng() % 26);
        // No separator after the last word, so the text ends inside a word.
        if (i == words - 1)
            break;
        // Of 20 values 3 end a sentence, one of them with a line break; a comma, a plain break, a
        // tab and a blank line take one each, and the other 13 give a blank.
        switch (rng() % 20) {
        case 0:
        case 1: t += ". "; break;
        case 2: t += ".\r"; break;
        case 3: t += ", "; break;
        case 4: t += "\r"; break;
        case 5: t += "\t"; break;
        case 6: t += "\r\r"; break;
        default: t += " "; break;
        }
    }
    return t;
}

} // namespace

// Covers the offered pairs once: 5 cases for Center Text, the same 5 for Upper Left and 11 others
// make 21. A pair added to kOffered needs a case here and a new total below.
TEST(ReadingEngineLayout, EveryModeAndOptionLaysOutTheFixture)
{
    std::vector<ModeCase> cases = centerTextCases();
    // "Upper Left" cuts the same blocks as "Center Text" and puts each at the top-left.
    for (ModeCase c : centerTextCases()) {
        c.mode = 1;
        // The loop variable is a copy, so the shared table of Center Text cases keeps its own
        // places.
        for (Block& b : c.blocks) {
            b.x = 50;
            b.y = 0;
        }
        cases.push_back(c);
    }
    cases.insert(cases.end(), otherCases().begin(), otherCases().end());
    ASSERT_EQ(cases.size(), 21u);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + ", " + c.name);
        auto engine = engineFor(tableOptions(c.mode, c.opt, c.n));
        load(*engine, kFixture);
        expectBlocks(allBlocks(*engine), c.blocks);
    }
}

// Checks that the page behind the highlight and the highlighted block agree, since both are drawn
// over each other. In mode 3 the line break is just a blank, so "dd ee ff" is one row; in mode 4
// it ends the row after "dd", and "hh" no longer fits on the 3 rows.
TEST(ReadingEngineLayout, HighlightPageRowsSitUnderTheirBlocks)
{
    struct Case {
        int mode;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{3, {"aa bb, cc.", "dd ee ff", "gg. hh"}}, Case{4, {"aa bb, cc.", "dd", "ee ff gg."}}}) {
        SCOPED_TRACE(c.mode);
        auto engine = engineFor(tableOptions(c.mode, ReadingEngine::kHighlightWords, 2));
        load(*engine, kFixture);
        BurstCounts counts;
        int32_t delay = 0, chars = 0;
        engine->displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, true);
        ASSERT_TRUE(engine->backgroundSet());
        // Fatal, because the loop reads the expected rows by the engine's own row count.
        ASSERT_EQ(engine->numBackgroundLines(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < engine->numBackgroundLines(); ++i) {
            const auto row = engine->drawnBackgroundLine(i);
            EXPECT_EQ(row.text, c.rows[static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(row.x, 50);
            EXPECT_FLOAT_EQ(row.y, 20.0f * static_cast<float>(i));
        }
        // The second block " cc." is drawn without its space, over "cc." of the first row.
        engine->displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, false);
        const auto drawn = engine->drawnLine(0);
        EXPECT_EQ(drawn.text, "cc.");
        // The stored block " cc." starts at 110. Dropping its blank moves the text 10 to the
        // right, to 50 + 70 = 120, exactly over the word in the row behind it.
        EXPECT_FLOAT_EQ(drawn.x, 50 + engine->stringWidth("aa bb, "));
        EXPECT_FLOAT_EQ(drawn.y, 0);
    }
}

TEST(ReadingEngineLayout, HighlightLinesStayOnTheirRowsAfterAPageTurn)
{
    // One-line paragraphs with a blank line between them, a line height that
    // is no whole number (as real fonts have), "Highlight Whole Lines" of 1.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line" + std::to_string(i) + " here" + (i < 29 ? "\r\r" : "");
    for (const float height : {95.0f, 130.0f, 213.0f, 480.0f}) {
        SCOPED_TRACE(height);
        auto engine = std::make_unique<ReadingEngine>(std::make_unique<FixedTextMeasure>(10, 10, 23.3f));
        engine->setOptions(wideOptions(ReadingEngine::kFormattedPage, ReadingEngine::kHighlightLines, 1));
        engine->setViewSize(305, height);
        load(*engine, text);
        int pages = 0;
        for (Laid b = layOut(*engine, true); b.words > 0; b = layOut(*engine, false)) {
            pages += b.counts.flashes;
            // The highlight is drawn on the row of the page that holds its words.
            const auto drawn = engine->drawnLine(0);
            const int row = static_cast<int>(std::lround(drawn.y / engine->lineHeight()));
            EXPECT_EQ(engine->drawnBackgroundLine(row).text, drawn.text) << "row " << row;
            EXPECT_FLOAT_EQ(engine->drawnBackgroundLine(row).y, drawn.y);
        }
        EXPECT_GT(pages, 1);
    }
}

// The stored line keeps its blank and the drawn one loses it, but the position is the same for
// both: cutting at the right end moves nothing.
TEST(ReadingEngineLayout, NormalLinesAreDrawnWithoutTheirFinalSpace)
{
    auto engine = engineFor(tableOptions(0, 0, 2));
    load(*engine, kFixture);
    BurstCounts counts;
    int32_t delay = 0, chars = 0;
    engine->displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, true);
    EXPECT_EQ(engine->line(0), "aa bb, ");
    const auto drawn = engine->drawnLine(0);
    EXPECT_EQ(drawn.text, "aa bb,");
    EXPECT_FLOAT_EQ(drawn.x, engine->sX());
    EXPECT_FLOAT_EQ(drawn.y, engine->sY());
}

TEST(ReadingEngineEdges, WordsThatDoNotFitWaitForTheNextBlock)
{
    // Three words of 40: the third would need 140 of the 100.
    auto engine = engineFor(optionsFor(0, 0, 3));
    load(*engine, "aaaa bbbb cccc dd");
    const auto blocks = allBlocks(*engine);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"aaaa bbbb "});
    // N is 3 but two words are left, so the end of the text closes the block.
    EXPECT_EQ(blocks[1].lines, std::vector<std::string>{"cccc dd "});
}

// Tests the combine setting. With a column of 100, "a b " leaves 60; taking "c d " would leave 20,
// room for one more word and so less than N, and "e " is joined to the block. With 110 the rest
// after "c d " is 30, enough for "e f" as a block of its own.
TEST(ReadingEngineEdges, EyeTrainerJoinsAShortRemainderToTheBlock)
{
    struct Case {
        int margin;
        std::string secondBlock;
    };
    // After "a b " there is room for 3 more letters (margin 105), or 4 (margin 115).
    for (const Case& c : {Case{105, "c d e "}, Case{115, "c d "}}) {
        SCOPED_TRACE(c.margin);
        OptionsRec o = optionsFor(2, 0, 2, true);
        o.font.margin = c.margin;
        auto engine = engineFor(o);
        load(*engine, "a b c d e f g h");
        EXPECT_EQ(layOut(*engine, true).lines, std::vector<std::string>{"a b "}); // a reset block takes N
        EXPECT_EQ(layOut(*engine, false).lines, std::vector<std::string>{c.secondBlock});
    }
}

// A word that cannot fit could stall a layout that waits for a row with enough room. The run must
// reach the end, show each word once, and give the wide one a line without neighbours.
TEST(ReadingEngineEdges, AWordWiderThanTheColumnStandsAloneInEveryMode)
{
    const std::string wide(15, 'x'); // 150 in a column of 100
    const std::string text = "aa " + wide + " bb cc";
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(label(m, 1));
        auto engine = engineFor(optionsFor(m.mode, m.opt, 1));
        load(*engine, text);
        const auto blocks = allBlocks(*engine);
        EXPECT_TRUE(engine->endOfText());
        // Also rules out that the wide word was cut into pieces, since wordsOf would see each
        // piece as a word.
        EXPECT_EQ(shownWords(blocks), wordsOf(text));
        bool alone = false;
        for (const Laid& b : blocks)
            for (const std::string& line : b.lines)
                if (wordsOf(line) == std::vector<std::string>{wide})
                    alone = true;
        EXPECT_TRUE(alone);
    }
}

// Reaching the end must be harmless to the statistics: further layouts add no words, flashes or
// marks, with or without reset.
TEST(ReadingEngineEdges, TheEndOfTextBlockShowsTheLastWordAgainAndEndsTheRun)
{
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(label(m, 2));
        auto engine = engineFor(optionsFor(m.mode, m.opt, 2));
        load(*engine, "aa bb. cc");
        // Only the side effect is wanted here: the engine is run to the end of the text.
        allBlocks(*engine);
        ASSERT_TRUE(engine->endOfText());
        const Laid again = layOut(*engine, false);
        EXPECT_EQ(again.words, 0);
        // Laid out anew at the end (as after a jump there): 0 words, and in
        // the normal layouts the last word on screen.
        const Laid atEnd = layOut(*engine, true);
        EXPECT_EQ(atEnd.words, 0);
        EXPECT_EQ(atEnd.counts.words, 0);
        EXPECT_EQ(atEnd.counts.flashes, 0);
        EXPECT_EQ(atEnd.counts.punctuations, 0);
        // Options above the whole page are the highlight ones, for which no line content is
        // required at this point.
        if (m.opt <= ReadingEngine::kWholePage) {
            ASSERT_EQ(atEnd.lines.size(), 1u);
            EXPECT_EQ(wordsOf(atEnd.lines[0]), std::vector<std::string>{"cc"});
        }
    }
}

TEST(ReadingEngineEdges, EmptyAndBlankTextsShowNothing)
{
    for (const std::string_view text : {std::string_view(""), std::string_view("  \r\t \r")}) {
        for (const ModeOpt& m : kOffered) {
            SCOPED_TRACE(label(m, 1) + " text of " + std::to_string(text.size()) + " bytes");
            auto engine = engineFor(optionsFor(m.mode, m.opt, 1));
            load(*engine, text);
            const Laid b = layOut(*engine, true);
            EXPECT_EQ(b.words, 0);
            // Compares words rather than lines, because a blank text may still be laid out as an
            // empty line.
            EXPECT_EQ(shownWords({b}), std::vector<std::string>{});
        }
    }
}

// A run stops at the first layout that returns 0 words, so a page made up of nothing but blank
// lines would cut off the rest of the text. With two rows, the six breaks after "aa bb" are enough
// to fill such a page.
TEST(ReadingEngineEdges, NoBlockIsEmptyBeforeTheEndOfTheText)
{
    // Views shorter than a line, option counts of 0 from a stored option set,
    // and formatted pages of blank lines (some holding blanks or tabs) must
    // never end a run early.
    const std::string texts[] = {"aa bb\r\r\r\r\r\rcc. dd, ee\r\r\r\rff gg hh. ii",
                                 "aa bb\r\r\r\t\r \rcc. dd, ee\r \r\r\t \tff gg hh. ii"};
    struct View {
        const char* name;
        float height;
        int n;
    };
    for (const std::string& text : texts) {
        // Usable heights are 10, 40 and 60: half a line, two rows and the usual three, the last
        // with N of 0.
        for (const View v : {View{"half a line", 23, 2}, View{"two rows", 53, 2}, View{"N of 0", 73, 0}}) {
            for (const ModeOpt& m : kOffered) {
                SCOPED_TRACE(std::string(v.name) + ", " + label(m, v.n) + ", text of " + std::to_string(text.size()));
                auto engine = engineFor(optionsFor(m.mode, m.opt, v.n), 205, v.height);
                load(*engine, text);
                const auto blocks = allBlocks(*engine);
                // Tells a finished run from one that stopped early on an empty block; the word
                // comparison then shows that nothing was skipped or repeated.
                EXPECT_TRUE(engine->endOfText());
                EXPECT_EQ(shownWords(blocks), wordsOf(text));
            }
        }
    }
}

// The tab becomes five blanks and the second of the two breaks becomes an empty line. Neither adds
// to the word count.
TEST(ReadingEngineEdges, FormattedPageKeepsTabsLineEndsAndBlankLines)
{
    auto engine = engineFor(optionsFor(4, 6, 1), 205, 93); // 4 rows
    load(*engine, "ab\tcd\r\ref gh");
    const Laid b = layOut(*engine, true);
    EXPECT_EQ(b.words, 4);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"ab     cd", "", "ef gh"}));
}

// "aaaa bbbb " fills the column of 100 exactly, so the next blank would end at 110. Since "cc"
// starts a line of its own and the count stays at 4, "bbbb" is neither shown nor counted twice.
TEST(ReadingEngineEdges, FormattedPageNeverRepeatsAWordAfterASeparatorAtTheEdge)
{
    // The second space after "bbbb" does not fit in the column; it ends the
    // line instead of stepping back over "bbbb".
    auto engine = engineFor(optionsFor(4, 6, 1));
    load(*engine, "aaaa bbbb  cc dd");
    const auto blocks = allBlocks(*engine);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].lines, (std::vector<std::string>{"aaaa bbbb ", "cc dd"}));
    EXPECT_EQ(blocks[0].words, 4);
}

// The text ends on a separator, not in a word. The two words must still be counted, and the final
// break must not leave an empty line behind.
TEST(ReadingEngineEdges, FormattedPageEndingInALineBreakCountsItsLastPage)
{
    auto engine = engineFor(optionsFor(4, 6, 1));
    load(*engine, "aa bb\r");
    const Laid b = layOut(*engine, true);
    EXPECT_EQ(b.words, 2);
    EXPECT_EQ(b.counts.words, 2);
    EXPECT_EQ(b.lines, std::vector<std::string>{"aa bb"});
}

// Guards against fixed limits on line length and row count: lines of 301 and 360 bytes and pages
// of 150 rows have to come back complete.
TEST(ReadingEngineEdges, LongLinesAndTallBlocksAreKeptWhole)
{
    {
        SCOPED_TRACE("a word of 300 bytes, as pasted text can hold");
        auto engine = engineFor(optionsFor(0, 2, 1));
        const std::string word(300, 'w');
        load(*engine, word + " next");
        const Laid b = layOut(*engine, true);
        ASSERT_EQ(b.lines.size(), 1u);
        EXPECT_EQ(b.lines[0], word + " ");
        EXPECT_EQ(layOut(*engine, false).lines, std::vector<std::string>{"next "});
    }
    {
        SCOPED_TRACE("tabs of a formatted page in a wide column");
        OptionsRec o = optionsFor(4, 6, 1);
        // Column of 5000. Sixty times a letter and a tab of five blanks are 360 characters, 3600
        // wide, so they stay on one line.
        o.font.margin = 5005;
        auto engine = engineFor(o, 5105, 73);
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "a\t";
        load(*engine, text);
        const Laid b = layOut(*engine, true);
        ASSERT_EQ(b.lines.size(), 1u);
        EXPECT_EQ(b.lines[0].size(), 360u);
        EXPECT_EQ(b.words, 60);
    }
    // 150 rows: a page of 150 lines and a background of 150 rows.
    std::string text;
    // Each word is 90 wide and 100 with its blank, so a row holds exactly one. The 200 words fill
    // the 150 rows and leave 50 for a second page.
    for (int i = 0; i < 200; ++i)
        text += "abcdefghi ";
    for (const int opt : {6, 9}) {
        SCOPED_TRACE(opt);
        // The highlighted lines use 20 per block, so the run needs several blocks on one page,
        // while the background must hold all 150 rows from the first block on.
        auto engine = engineFor(optionsFor(3, opt, opt == 9 ? 20 : 1), 205, 13 + 150 * 20);
        load(*engine, text);
        const Laid b = layOut(*engine, true);
        if (opt == 6) {
            ASSERT_EQ(b.lines.size(), 150u);
            EXPECT_EQ(b.lines[149], "abcdefghi ");
        } else {
            EXPECT_EQ(engine->numBackgroundLines(), 150);
            EXPECT_EQ(engine->backgroundLine(149), "abcdefghi");
        }
        // Loaded again because the layout above has moved the read position; the full run must
        // begin at the first word.
        load(*engine, text);
        EXPECT_EQ(shownWords(allBlocks(*engine)), wordsOf(text));
    }
}

// Accented bytes count as letters: A, b, c and é make 4. Blanks and marks do not count, and a
// string of nothing else gives 0.
TEST(ReadingEngineEdges, LettersAndMarksOfALine)
{
    EXPECT_EQ(ReadingEngine::getCharCount("... !? "), 0);
    EXPECT_EQ(ReadingEngine::getCharCount("Ab, c\x8E." /* é */), 4);
    EXPECT_EQ(ReadingEngine::countPunctuations("a, b; c: d. e! f?"), 6);
    std::string line = "ab ";
    // The result says whether something was cut, so the second call on the same line returns
    // false.
    EXPECT_TRUE(ReadingEngine::removeTrailingBlanks(line));
    EXPECT_EQ(line, "ab");
    EXPECT_FALSE(ReadingEngine::removeTrailingBlanks(line));
}

// Pauses do not add up: with 500 for the line start and 300 for the page start the expected delay
// is 500, not 800. A long word takes the place of the line-start pause on its own line, even
// though 200 is the smaller value.
TEST(ReadingEngineEdges, BlockDelays)
{
    struct Case {
        const char* name;
        int mode;
        int opt;
        bool longWord;
        bool lineStart;
        bool pageStart;
        const char* text;
        int32_t delay;
    };
    // Long word 200 from 8 letters; line start 500; page start 300.
    const Case cases[] = {
        {"7 letters are not long", 1, 0, true, false, false, "abcdefg", 0},
        {"8 letters are", 1, 0, true, false, false, "abcdefgh", 200},
        {"a long word replaces the line-start pause", 1, 0, true, true, false, "abcdefgh", 200},
        {"the line-start pause alone", 1, 0, false, true, false, "abcdefgh", 500},
        {"no line-start pause in Center Text", 0, 0, false, true, false, "abcdefgh", 0},
        {"the page-start pause in Center Text needs the top-left", 0, 0, false, false, true, "abcdefgh", 0},
        {"page start and line start at the top-left", 1, 0, false, true, true, "abcdefgh", 500},
        // Two lines: the long word lowers the first line's pause, the second keeps it.
        {"the largest pause over the lines", 1, 2, true, true, false, "abcdefgh ab", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // N of 2 matters in the last case: it puts both lines into one block, where line one waits
        // 200 for its long word, line two waits 500, and the larger wins.
        OptionsRec o = optionsFor(c.mode, c.opt, 2);
        o.delay.bLongWordDelay = c.longWord;
        o.delay.longWordDelay = 200;
        o.delay.wordLength = 8;
        o.delay.bBeginningOfLineDelay = c.lineStart;
        o.delay.beginningOfLineDelay = 500;
        o.delay.bBeginningOfPageDelay = c.pageStart;
        o.delay.beginningOfPageDelay = 300;
        // "abcdefgh ab" is two lines in a column of 90.
        o.font.margin = 95;
        auto engine = engineFor(o);
        load(*engine, c.text);
        EXPECT_EQ(layOut(*engine, true).delay, c.delay);
    }
}

// The countdown is drawn over the block and leaves its lines alone until the closing blank clears
// them.
TEST(ReadingEngineEdges, CountdownCharacter)
{
    auto engine = engineFor(optionsFor(0, 0, 2));
    load(*engine, "aa bb cc");
    layOut(*engine, true);
    int redraws = 0;
    // Set after the first layout, so the count covers only the two displayChar calls.
    engine->setNeedsDisplayHandler([&] { ++redraws; });
    engine->displayChar('3');
    EXPECT_EQ(engine->countdownChar(), '3');
    const auto drawn = engine->drawnCountdown();
    EXPECT_EQ(drawn.text, "3");
    // Centered in the view: half of 205 less half a character gives 97.5. The height works the
    // same way within the usable 60: 30 less half a line is 20.
    EXPECT_FLOAT_EQ(drawn.x, 205 * 0.5f - 5);
    EXPECT_FLOAT_EQ(drawn.y, 30 - 10);
    EXPECT_EQ(engine->line(0), "aa bb ");
    // A space clears the lines and goes back to the top of the page.
    engine->displayChar(' ');
    EXPECT_EQ(engine->line(0), "");
    EXPECT_FLOAT_EQ(engine->sX(), 50);
    EXPECT_FLOAT_EQ(engine->sY(), 0);
    EXPECT_EQ(redraws, 2);
}

// The options reach this engine solely through the source callback, as setOptions is never called.
// Text and view size come first because the update also lays out the block again.
TEST(ReadingEngineEdges, OptionsUpdateAppliesTheFontWithoutItsStyle)
{
    // Passes on the font it receives through a pointer, since the engine takes ownership of the
    // measure and the test cannot look into it afterwards. The record is declared before the
    // engine and so outlives it.
    class Recording : public TextMeasure {
    public:
        explicit Recording(FontAttribRec* seen) : m_seen(seen) {}
        float stringWidth(std::string_view s) const override { return 10.0f * static_cast<float>(s.size()); }
        float lineHeight() const override { return 20; }
        void setFontAttribute(const FontAttribRec& f) override { *m_seen = f; }

    private:
        FontAttribRec* m_seen;
    };
    FontAttribRec seen;
    ReadingEngine engine(std::make_unique<Recording>(&seen));
    OptionsRec stored = optionsFor(0, 0, 2);
    // A style other than 0, so that the test can see it being dropped while size and name go
    // through unchanged.
    stored.font.style = 1;
    stored.font.size = 30;
    std::snprintf(stored.font.fontName, sizeof stored.font.fontName, "Arial-BoldMT");
    int refreshed = 0;
    engine.setOptionsSource([&](OptionsRec* rec) {
        *rec = stored;
        ++refreshed;
    });
    engine.setViewSize(205, 73);
    load(engine, "aa bb cc");
    engine.optionsUpdate();
    EXPECT_GT(refreshed, 0);
    EXPECT_EQ(seen.style, 0);
    EXPECT_EQ(seen.size, 30);
    EXPECT_STREQ(seen.fontName, "Arial-BoldMT");
    EXPECT_EQ(engine.fontAttribute().style, 0);
    // The block was laid out anew with the options from the source.
    EXPECT_EQ(engine.line(0), "aa bb ");
}

// Remembered widths survive the same font set again, never a new one.
TEST(ReadingEngineEdges, RememberedWidthsFollowTheFont)
{
    FontTextMeasure measure;
    FontAttribRec font;
    font.size = 24;
    std::snprintf(font.fontName, sizeof font.fontName, "DejaVuSans");
    measure.setFontAttribute(font);
    const float small = measure.stringWidth("word");
    measure.setFontAttribute(font);
    EXPECT_FLOAT_EQ(measure.stringWidth("word"), small);
    font.size = 48;
    measure.setFontAttribute(font);
    // Real glyph widths need not scale exactly, hence the tolerance of one unit. A width left over
    // from size 24 would be far outside it.
    EXPECT_NEAR(measure.stringWidth("word"), 2 * small, 1.0f);
    font.size = 24;
    measure.setFontAttribute(font);
    EXPECT_FLOAT_EQ(measure.stringWidth("word"), small);
}

TEST(ReadingEngineEdges, ACloneMeasuresAsItsOriginalOnAnotherThread)
{
    FontTextMeasure original;
    FontAttribRec font;
    std::snprintf(font.fontName, sizeof font.fontName, "LiberationSerif-Italic");
    font.size = 27;
    original.setFontAttribute(font);
    const std::unique_ptr<TextMeasure> clone = original.clone();
    ASSERT_NE(clone, nullptr);
    const std::vector<std::string> samples = {"Wave", " AVAT", "caf\x8E au lait", "To Ty fi fl", "x"};
    std::vector<float> there;
    float lineHeight = 0;
    std::thread([&] {
        for (const std::string& s : samples)
            there.push_back(clone->stringWidth(s));
        lineHeight = clone->lineHeight();
    }).join();
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(there[i], original.stringWidth(samples[i])) << samples[i];
    EXPECT_EQ(lineHeight, original.lineHeight());
}

TEST(ReadingEngineEdges, RealFontMeasuresMacRomanAsDrawn)
{
    auto measure = std::make_unique<FontTextMeasure>();
    FontAttribRec font;
    font.size = 24;
    std::snprintf(font.fontName, sizeof font.fontName, "DejaVuSans");
    measure->setFontAttribute(font);
    ASSERT_EQ(measure->font().family(), "DejaVu Sans");
    const QFontMetricsF metrics(measure->font());
    // Mac Roman 0x8E is "é"; it is measured as that letter, and again the same.
    EXPECT_FLOAT_EQ(measure->stringWidth("caf\x8E"), static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8("café"))));
    EXPECT_FLOAT_EQ(measure->stringWidth("caf\x8E"), measure->stringWidth("caf\x8E"));
    EXPECT_GT(measure->stringWidth("ab "), measure->stringWidth("ab"));
    EXPECT_GT(measure->lineHeight(), 20.0f);

    // Laid out with it, every line of a whole-line block fits its column.
    ReadingEngine engine(std::move(measure));
    OptionsRec o = optionsFor(1, 2, 3);
    o.font = font;
    o.font.margin = 305;
    engine.setOptions(o);
    engine.setViewSize(400, 300);
    load(engine, "The quick brown fox jumps over the lazy dog, then rests a while.");
    const auto blocks = allBlocks(engine);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].lines.size(), 3u);
    // Words are measured one by one, so the whole line may differ from their
    // sum by a kerning pair, never by a letter. The final blank is not drawn.
    for (int i = 0; i < 3; ++i) {
        std::string line = blocks[0].lines[static_cast<size_t>(i)];
        if (!line.empty() && line.back() == ' ')
            line.pop_back();
        EXPECT_LE(engine.stringWidth(line), engine.getViewWidth() + 2) << line;
    }
    EXPECT_EQ(shownWords(blocks), wordsOf("The quick brown fox jumps over the lazy dog, then rests a while."));
}

// Trace for three breaks after "aa bb" in row 0: the first leads to row 1 and the two others to
// row 3, so "cc dd" stands at y 3 * 20 = 60 with two empty rows above it.
TEST(ReadingEngineEdges, HighlightBlocksStopAtLineBreaksOfAFormattedPage)
{
    // 5 rows. Options 7 and 8 end a block at a line break; the next block goes
    // one row down, and one more for every further break.
    for (const int opt : {7, 8}) {
        SCOPED_TRACE(opt);
        auto engine = engineFor(optionsFor(4, opt, 2), 205, 113);
        load(*engine, "aa bb\r\r\rcc dd");
        Laid b = layOut(*engine, true);
        EXPECT_EQ(b.lines, std::vector<std::string>{"aa bb"});
        EXPECT_EQ(b.counts.newlines, 0);
        b = layOut(*engine, false);
        EXPECT_EQ(b.lines, std::vector<std::string>{"cc dd"});
        EXPECT_FLOAT_EQ(engine->sY(), 60);
        EXPECT_FLOAT_EQ(engine->sX(), 50);
        EXPECT_EQ(engine->numBackgroundLines(), 4);
        EXPECT_EQ(engine->backgroundLine(0), "aa bb");
        EXPECT_EQ(engine->backgroundLine(1), "");
        EXPECT_EQ(engine->backgroundLine(2), "");
        EXPECT_EQ(engine->backgroundLine(3), "cc dd");
    }
}

// N is 2, yet the first block has three lines: the empty one is carried along without using up the
// count. It covers rows 0 to 2, so the next block starts in row 3 at y 60.
TEST(ReadingEngineEdges, HighlightLinesTakeABlankLineAsAnExtraLine)
{
    auto engine = engineFor(optionsFor(4, 9, 2), 205, 113); // 5 rows
    load(*engine, "aa\r\rbb\rcc\rdd");
    Laid b = layOut(*engine, true);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"aa", "", "bb"}));
    EXPECT_EQ(b.words, 2);
    b = layOut(*engine, false);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"cc", "dd"}));
    EXPECT_FLOAT_EQ(engine->sY(), 60);
    EXPECT_EQ(engine->backgroundLine(2), "bb");
    EXPECT_EQ(engine->backgroundLine(3), "cc");
}

// The fixation number has to restart with each row, not run on through the page. As it is read
// after the layout, a row's first block shows 2.
TEST(ReadingEngineEdges, HighlightFixationsStartOverAtTheLeftEdge)
{
    auto engine = engineFor(optionsFor(3, 8, 3));
    const std::string text = "ab cd efg hi j klm no pqr st uv wxy z ab cd e fgh ij kl mno pq";
    load(*engine, text);
    Laid b = layOut(*engine, true);
    int atLeftEdge = 0;
    while (b.words > 0) {
        // The fixation advances after each block: a block at the left edge was the first.
        if (engine->sX() == 50.0f) {
            ++atLeftEdge;
            EXPECT_EQ(engine->fixation(), 2);
        }
        b = layOut(*engine, false);
    }
    // Makes sure that the check in the loop was reached on several rows and did not pass for lack
    // of cases.
    EXPECT_GE(atLeftEdge, 3);
}

// A refused step must leave start and read position as they were, or the next forward step would
// skip or repeat text.
TEST(ReadingEngineNavigation, BackStepFromTheFirstBlockDoesNothing)
{
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(std::to_string(m.mode) + "/" + std::to_string(m.opt));
        auto engine = wideEngine(wideOptions(m.mode, m.opt, 2), "aa bb cc dd ee ff gg hh ii jj");
        step(*engine, true);
        const int start = engine->getStart(), current = engine->current();
        // Set to true beforehand, so that the false expected below must come from backBlock.
        bool highlighted = true;
        EXPECT_FALSE(engine->backBlock(highlighted));
        EXPECT_FALSE(highlighted);
        EXPECT_EQ(engine->getStart(), start);
        EXPECT_EQ(engine->current(), current);
    }
}

// The three forward blocks are One and Two, Three and Four, Five and Six. A step back goes by
// whole blocks of N sentences, so it lands on Three, not on Four.
TEST(ReadingEngineNavigation, CenterTextStepsBackTwoSentences)
{
    const std::string text = "One a. Two b. Three c. Four d. Five e. Six f. Seven g.";
    auto engine = wideEngine(wideOptions(0, 3, 2), text);
    ASSERT_GT(step(*engine, true), 0);
    ASSERT_GT(step(*engine, false), 0);
    ASSERT_GT(step(*engine, false), 0);
    EXPECT_EQ(engine->line(0), "Five e. Six f. ");
    ASSERT_TRUE(stepBack(*engine));
    EXPECT_EQ(engine->line(0), "Three c. Four d. ");
}

TEST(ReadingEngineNavigation, HighlightStepsBackToTheSameBlockOnTheSamePage)
{
    const std::string text = longText(60, 3);
    for (const int opt : {7, 8, 9}) {
        SCOPED_TRACE(opt);
        auto engine = wideEngine(wideOptions(4, opt, 2), text);
        const auto blocks = forwardBlocks(*engine, text);
        ASSERT_GE(blocks.size(), 5u);
        auto replay = wideEngine(wideOptions(4, opt, 2), text);
        // Four steps put blocks[3] on screen; the step back must then give blocks[2].
        for (int i = 0; i < 4; ++i)
            step(*replay, i == 0);
        bool highlighted = false;
        ASSERT_TRUE(replay->backBlock(highlighted));
        EXPECT_TRUE(highlighted);
        EXPECT_EQ(shown(*replay, text), blocks[2]);
        // The run goes on from there as it went before.
        step(*replay, false);
        EXPECT_EQ(shown(*replay, text), blocks[3]);
    }
}

TEST(ReadingEngineNavigation, BackThenForwardInEveryMode)
{
    // Highlight options replay the text from its start and land exactly on
    // the block before; one-word blocks step back exactly one word. The other
    // walks measure backwards and only approximate the forward blocks: they
    // must still go back, and the block shown from where they land must start
    // there and show the text from there on without a gap.
    const std::string text = longText(180, 11);
    const std::vector<std::string> words = wordsOf(text);
    for (const ModeOpt& m : kOffered) {
        for (const int n : {1, 2}) {
            // Both fixation options are run with N of 2 and 3, the others with 1 and 2.
            const bool fixations = m.opt == 1 || m.opt == 8;
            const OptionsRec o = wideOptions(m.mode, m.opt, fixations ? n + 1 : n);
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " option " + std::to_string(m.opt) + " N "
                         + std::to_string(o.displayMode.modeOptNum));
            auto forward = wideEngine(o, text);
            const auto blocks = forwardBlocks(*forward, text);
            ASSERT_GT(blocks.size(), 10u);
            const bool exact = m.opt >= 7 || (m.opt == 0 && n == 1 && m.mode <= 1);
            // Starts at 1 because the first block has nothing before it.
            for (size_t k = 1; k < blocks.size(); ++k) {
                SCOPED_TRACE("from block " + std::to_string(k + 1));
                // A new engine for each starting block, so that no earlier back-step can influence
                // the result.
                auto engine = wideEngine(o, text);
                for (size_t j = 0; j <= k; ++j)
                    step(*engine, j == 0);
                ASSERT_TRUE(stepBack(*engine));
                const Shown back = shown(*engine, text);
                if (exact) {
                    ASSERT_EQ(back, blocks[k - 1]);
                    continue;
                }
                // The least an approximate walk must do. If it landed on the same word, repeated
                // back-steps would be stuck there.
                ASSERT_LT(back.firstWord, blocks[k].firstWord);
                // The shown block starts at the first word after where the walk landed.
                int before = 0;
                // Counts the words that begin before the shown block, which gives its index in the
                // word list. Each search starts right behind the previous word, where only
                // separators can come before the next one, so a short word cannot be found inside
                // a later one.
                for (size_t w = 0, at = 0; w < words.size(); ++w) {
                    at = text.find(words[w], at);
                    if (static_cast<int>(at) >= back.firstWord)
                        break;
                    at += words[w].size();
                    ++before;
                }
                std::vector<std::string> onScreen;
                for (const std::string& line : back.lines)
                    for (const std::string& w : wordsOf(line))
                        onScreen.push_back(w);
                ASSERT_FALSE(onScreen.empty());
                // Keeps std::equal below from reading past the end of the word list.
                ASSERT_LE(before + onScreen.size(), words.size());
                EXPECT_TRUE(std::equal(onScreen.begin(), onScreen.end(), words.begin() + before));
            }
        }
    }
}

TEST(ReadingEngineNavigation, BackStepsEndAtBlanksBeforeTheFirstWord)
{
    // Cleaning keeps blanks before the first word. Walking back over them
    // must end at the first block, not read the first word again and again
    // (the sentence and phrase walks never ended).
    const std::string text = "  " + longText(80, 5);
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(label(m, 1));
        const auto blocks = forwardBlocks(*wideEngine(wideOptions(m.mode, m.opt, 1), text), text);
        ASSERT_GE(blocks.size(), 2u);
        auto engine = wideEngine(wideOptions(m.mode, m.opt, 1), text);
        // Two blocks are shown, so the step back has to cross the first word and may run into the
        // two blanks before it.
        step(*engine, true);
        step(*engine, false);
        ASSERT_TRUE(stepBack(*engine));
        EXPECT_EQ(shown(*engine, text).firstWord, blocks[0].firstWord);
        EXPECT_LT(engine->getStart(), blocks[1].firstWord);
    }
}

// A backward walk that looked for commas alone would find no phrase end in this text. From the
// third phrase, one step back must show the second.
TEST(ReadingEngineNavigation, PhraseStepsCountSentenceEndsAsTheyAreCountedForward)
{
    // No commas: every phrase ends at a sentence. One step back is one phrase.
    const std::string text = "Aa bb. Cc dd. Ee ff. Gg hh.";
    for (const int mode : {0, 1}) {
        auto engine = wideEngine(wideOptions(mode, 5, 1), text);
        for (int i = 0; i < 3; ++i)
            step(*engine, i == 0);
        EXPECT_EQ(engine->line(0), "Ee ff. ");
        ASSERT_TRUE(stepBack(*engine));
        EXPECT_EQ(engine->line(0), "Cc dd. ");
    }
}

TEST(ReadingEngineNavigation, RepeatPositions)
{
    const std::string text = longText(80, 5);
    {
        SCOPED_TRACE("highlight: the block at the offset, on its page");
        auto engine = wideEngine(wideOptions(3, 7, 2), text);
        const auto blocks = forwardBlocks(*engine, text);
        ASSERT_GT(blocks.size(), 8u);
        // Where a run started: the start mark of the block shown then.
        auto probe = wideEngine(wideOptions(3, 7, 2), text);
        for (int i = 0; i <= 6; ++i)
            step(*probe, i == 0);
        // The raw start mark, as a caller would have stored it, without moving it to the next
        // word.
        const int runStart = probe->getStart();
        // Reads on past the stored place, so that the return has to cover several blocks.
        for (int i = 0; i < 3; ++i)
            step(*probe, false);
        bool highlighted = false;
        ASSERT_TRUE(probe->backToPosReset(runStart, highlighted));
        EXPECT_TRUE(highlighted);
        EXPECT_EQ(shown(*probe, text), blocks[6]);
    }
    {
        SCOPED_TRACE("other options: the offset itself");
        auto engine = wideEngine(wideOptions(0, 0, 2), text);
        for (int i = 0; i < 5; ++i)
            step(*engine, i == 0);
        bool highlighted = true;
        ASSERT_TRUE(engine->backToPosReset(12, highlighted));
        EXPECT_FALSE(highlighted);
        // Position and start are equal because no block has been laid out yet: for these options
        // the caller does that afterwards.
        EXPECT_EQ(engine->current(), 12);
        EXPECT_EQ(engine->getStart(), 12);
    }
    {
        SCOPED_TRACE("eye fixations: one fixation back, whatever the offset");
        auto engine = wideEngine(wideOptions(2, 1, 2), "aaaa bbbb cccc dddd eeee ffff gggg hhhh");
        for (int i = 0; i < 3; ++i)
            step(*engine, i == 0);
        const int before = firstWordAt("aaaa bbbb cccc dddd eeee ffff gggg hhhh", engine->getStart());
        bool highlighted = true;
        ASSERT_TRUE(engine->backToPosReset(0, highlighted));
        // Asking for offset 0 does not go to the start of the text. The position ends between 0
        // and the block on screen, which shows that the offset was not used.
        EXPECT_FALSE(highlighted);
        EXPECT_GT(engine->current(), 0);
        EXPECT_LT(engine->current(), before);
        EXPECT_EQ(engine->fixation(), 1);
    }
}

// A hit moves to the start of the sentence that holds the word, ignoring case, and lays it out at
// once. "First one here. " is 16 bytes long, so the second sentence starts at 16.
TEST(ReadingEngineNavigation, SentenceSearch)
{
    const std::string text = "First one here. Second has the needle in it. Third one.";
    auto engine = wideEngine(wideOptions(1, 3, 1), text);
    step(*engine, true);
    ASSERT_EQ(engine->line(0), "First one here. ");
    engine->searchString(QStringLiteral("NEEDLE"));
    EXPECT_EQ(engine->getStart(), 16);
    EXPECT_EQ(wordsOf(engine->line(0)).front(), "Second");
    // Not in the rest of the text: nothing moves.
    const int start = engine->getStart(), current = engine->current();
    // This word does occur, but before the current position: the search does not wrap around to
    // the start.
    engine->searchString(QStringLiteral("First"));
    engine->searchString(QStringLiteral("absent"));
    // The literal is split after the last escape because "d" and "e" are hex digits and would
    // otherwise be read as part of it.
    engine->searchString(QString::fromUtf8("ne\xE2\x82\xAC" "dle")); // a character Mac Roman lacks
    EXPECT_EQ(engine->getStart(), start);
    EXPECT_EQ(engine->current(), current);
}

TEST(ReadingEngineNavigation, PercentAndWordSteps)
{
    const std::string text = "alpha beta gamma delta";
    auto engine = wideEngine(wideOptions(0, 0, 1), text);
    engine->setPercent(50);
    // Half of the 22 bytes is 11, which is where "gamma" begins.
    EXPECT_EQ(engine->getStart(), 11);
    // 100 % lies in the last word: the position goes to its start.
    engine->setPercent(100);
    EXPECT_EQ(engine->getStart(), 17);
    // setPercent only places the start; the block is laid out here.
    engine->refreshDisplay();
    EXPECT_EQ(engine->line(0), "delta ");
    EXPECT_TRUE(engine->endOfText());
    EXPECT_EQ(engine->getPercent(), 100);
    engine->setPercent(0);
    EXPECT_EQ(engine->getStart(), 0);
    EXPECT_EQ(engine->getPercent(), 0);
    engine->forwardOneWord();
    // From 0 over "alpha" and its blank to "beta" at 6.
    EXPECT_EQ(engine->current(), 6);

    engine->setPosition(11);
    EXPECT_EQ(engine->getStart(), 11);
    EXPECT_EQ(engine->line(0), "gamma ");
    // Unlike setPercent above, setPosition has laid out the block too: the read position is
    // already behind the five letters of "gamma". The length from the start mark is the rest of
    // the text, 22 - 11 = 11.
    EXPECT_EQ(engine->current(), 16);
    EXPECT_EQ(engine->startLen(), 11);
    EXPECT_EQ(std::string_view(engine->startWords(), 5), "gamma");

    // No text was ever loaded here, which differs from loading an empty one. Queries and a refresh
    // must still work and report an engine at its end.
    ReadingEngine empty(std::make_unique<FixedTextMeasure>());
    EXPECT_EQ(empty.getPercent(), 0);
    EXPECT_TRUE(empty.endOfText());
    bool highlighted = false;
    EXPECT_FALSE(empty.backBlock(highlighted));
    empty.refreshDisplay();
    EXPECT_EQ(empty.numLines(), 0);
}

// The margin follows the widest line plus 15, so "ab" at 20 gives 35, and it is capped by the
// width passed in.
TEST(ReadingEngineNavigation, MarginOfAFormattedPage)
{
    struct Case {
        const char* text;
        int width;
        int margin;
    };
    // Widest lines of 20 and of 300 (the 30 letters); a margin never wider than allowed.
    const Case cases[] = {{"ab\rc\r\rd", 500, 35}, {"ab\r" "abcdefghijklmnopqrstuvwxyzabcd\rx", 500, 310},
                          {"ab\r" "abcdefghijklmnopqrstuvwxyzabcd\rx", 200, 200}, {"\rab", 500, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto engine = wideEngine(wideOptions(4, 6, 1), c.text);
        step(*engine, true);
        const int current = engine->current();
        EXPECT_EQ(engine->checkForMargin(c.width), c.margin);
        // Looking for the widest line goes through the text, but must not move the reader's
        // position.
        EXPECT_EQ(engine->current(), current);
    }
    auto engine = wideEngine(wideOptions(4, 6, 1), "ab\r" "abcdefghijklmnopqrstuvwxyzabcd\rx");
    // 30 letters of 10 plus 15.
    EXPECT_EQ(engine->longestLine(), 315);
    // Lines are measured by their first 255 bytes.
    auto wide = wideEngine(wideOptions(4, 6, 1), std::string(400, 'w'));
    EXPECT_EQ(wide->longestLine(), 2550 + 15);
    // Outside the formatted page the margin stays.
    auto unformatted = wideEngine(wideOptions(3, 6, 1), "ab\rc");
    // 0 is the answer for "no new margin", here as for an engine without text below.
    EXPECT_EQ(unformatted->checkForMargin(500), 0);
    ReadingEngine noText(std::make_unique<FixedTextMeasure>());
    noText.setOptions(wideOptions(4, 6, 1));
    EXPECT_EQ(noText.checkForMargin(500), 0);
    EXPECT_EQ(noText.longestLine(), 0);
}

TEST(ReadingEngineNavigation, TheWidestLineOfALargeTextIsTheWidestMeasuredWhole)
{
    // In the real font, whose kerning makes a line narrower than its letters;
    // long enough to be searched in parts at once.
    std::string text = longText(1200000, 11);
    text[text.size() / 3] = '\r'; // a line break where a part may begin
    text += "\r" + std::string(300, 'W') + "\r\r\rAVAVAV To Ty";
    auto engine = std::make_unique<ReadingEngine>();
    OptionsRec o = wideOptions(4, 6, 1);
    o.font.size = 18;
    std::snprintf(o.font.fontName, sizeof o.font.fontName, "DejaVuSans");
    engine->setOptions(o);
    engine->setFontAttribute(o.font);
    engine->setViewSize(640, 480);
    load(*engine, text);
    ASSERT_GT(text.size(), 4u << 20);
    int32_t widest = 0;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\r', at), text.size());
        const std::string_view line = std::string_view(text).substr(at, std::min<size_t>(end - at, 255));
        widest = std::max(widest, static_cast<int32_t>(engine->stringWidth(line)));
        at = text.find_first_not_of('\r', end);
        if (at == std::string::npos)
            break;
    }
    engine->refreshDisplay(); // a large text shown: looked for ahead
    EXPECT_EQ(engine->longestLine(), widest + 15);
    EXPECT_EQ(engine->longestLine(), widest + 15) << "asked again";
    o.font.size = 30; // another font: found again
    engine->setOptions(o);
    engine->setFontAttribute(o.font);
    EXPECT_GT(engine->longestLine(), widest + 15);
}

// The limit is inclusive: three lines of 20 fill the usable 60 exactly and still fit.
TEST(ReadingEngineNavigation, LinesThatFitTheView)
{
    auto engine = wideEngine(wideOptions(0, 2, 1), "aa", 305, 73); // 60 high, lines of 20
    EXPECT_TRUE(engine->doesXNumLinesFit(3));
    EXPECT_FALSE(engine->doesXNumLinesFit(4));
}

TEST(ReadingEngineNavigation, HighlightStepsBackExactlyThroughALongText)
{
    // Many blocks, so later back-steps start their replay from states kept by
    // the earlier ones; every step must still land on the block before.
    const std::string text = longText(1400, 9);
    for (const int opt : {7, 9}) {
        SCOPED_TRACE(opt);
        const OptionsRec o = wideOptions(4, opt, 1);
        auto forward = wideEngine(o, text);
        const auto blocks = forwardBlocks(*forward, text);
        // Makes the text long enough for the purpose of the test: more than 768 blocks for single
        // words and more than 192 for lines.
        ASSERT_GT(blocks.size(), 3u * 256u / (opt == 9 ? 4u : 1u));
        size_t k = blocks.size() - 1;
        // The run has ended with a layout of 0 words, which must leave the last block on screen as
        // the starting point for going back.
        ASSERT_EQ(shown(*forward, text), blocks[k]);
        while (stepBack(*forward)) {
            // Also protects the index below: k is unsigned and would wrap around if the engine
            // stepped back once too often.
            ASSERT_GT(k, 0u);
            ASSERT_EQ(shown(*forward, text), blocks[k - 1]) << "from block " << k + 1;
            --k;
        }
        // The steps have to run out exactly at the first block, neither before it nor after.
        EXPECT_EQ(k, 0u);
    }
}

TEST(ReadingEngineNavigation, StatesMadeAheadGiveTheBlocksOfTheReplayFromTheStart)
{
    // Wherever a reader jumps to and steps back from, an engine whose states
    // were made ahead shows what the replay from the start of the text shows.
    const std::string text = longText(2500, 13);
    for (const int mode : {3, 4}) {
        for (const int opt : {7, 8, 9}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(opt));
            const OptionsRec o = wideOptions(mode, opt, opt == 8 ? 3 : 2);
            auto ahead = wideEngine(o, text);
            ahead->setReplayStridesForTesting(1 << 30, 7); // states only from the thread, close together
            auto fromStart = wideEngine(o, text);
            fromStart->setBackgroundReplay(false);
            fromStart->setReplayStridesForTesting(1 << 30, 1 << 30);
            ahead->refreshDisplay();
            ASSERT_TRUE(ahead->waitForReplayStates());
            EXPECT_FALSE(fromStart->waitForReplayStates());
            for (const int percent : {3, 31, 50, 77, 97}) {
                SCOPED_TRACE(percent);
                for (ReadingEngine* e : {ahead.get(), fromStart.get()}) {
                    e->setPercent(percent);
                    e->refreshDisplay();
                    step(*e, false);
                    step(*e, false);
                }
                ASSERT_EQ(shown(*ahead, text), shown(*fromStart, text));
                for (int back = 0; back < 3; ++back) {
                    ASSERT_EQ(stepBack(*ahead), stepBack(*fromStart));
                    ASSERT_EQ(shown(*ahead, text), shown(*fromStart, text)) << "back-step " << back + 1;
                    // From a state near the block, twice over (to the block, then to the one before).
                    EXPECT_LE(ahead->replayedBlocks(), 2 * 7 + 2);
                    if (percent >= 31) {
                        EXPECT_GT(fromStart->replayedBlocks(), 40);
                    }
                }
                bool ha = false, hf = false;
                const int32_t repeat = text.size() * percent / 150;
                ASSERT_EQ(ahead->backToPosReset(repeat, ha), fromStart->backToPosReset(repeat, hf));
                ASSERT_EQ(shown(*ahead, text), shown(*fromStart, text)) << "repeat";
            }
        }
    }
}

TEST(ReadingEngineNavigation, ALongReplayCanBeStoppedAndLeavesTheBlockOnScreen)
{
    const std::string text = longText(2500, 14);
    auto engine = wideEngine(wideOptions(4, 7, 2), text);
    engine->setBackgroundReplay(false);
    engine->setPercent(80);
    engine->refreshDisplay();
    step(*engine, false);
    const Shown before = shown(*engine, text);
    int64_t told = 0, total = 0;
    int calls = 0;
    engine->setLongWorkHandler(
        [&](int64_t done, int64_t all) {
            ++calls;
            told = done;
            total = all;
            return false; // Cancel
        },
        0);
    bool highlighted = true;
    EXPECT_FALSE(engine->backBlock(highlighted));
    EXPECT_FALSE(highlighted);
    EXPECT_GT(total, static_cast<int64_t>(text.size() / 2));
    EXPECT_EQ(told, total) << "the last call says it is over";
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shown(*engine, text), before);
    // Going on, the run shows what it would have shown.
    auto untouched = wideEngine(wideOptions(4, 7, 2), text);
    untouched->setBackgroundReplay(false);
    untouched->setPercent(80);
    untouched->refreshDisplay();
    step(*untouched, false);
    step(*untouched, false);
    step(*engine, false);
    EXPECT_EQ(shown(*engine, text), shown(*untouched, text));
}

// States kept for the old column describe rows and blocks that no longer exist after the change; a
// replay starting from them would give a page that a fresh run never shows.
TEST(ReadingEngineNavigation, HighlightReplayFollowsChangedOptions)
{
    const std::string text = longText(1400, 4);
    OptionsRec o = wideOptions(3, 7, 1);
    auto engine = wideEngine(o, text);
    for (int i = 0; i < 900; ++i)
        step(*engine, i == 0);
    ASSERT_TRUE(stepBack(*engine)); // keeps replay states for this column
    // A narrower column: the blocks before are other blocks now.
    o.font.margin = 155;
    engine->setOptions(o);
    for (int i = 0; i < 3; ++i)
        step(*engine, false);
    ASSERT_TRUE(stepBack(*engine));
    const Shown afterChange = shown(*engine, text);

    auto fresh = wideEngine(o, text);
    const auto blocks = forwardBlocks(*fresh, text);
    // Looks for the block anywhere in the fresh run, with its lines, place and page rows. The
    // number of the block is not checked, only that such a screen exists for the new column.
    const auto it = std::find(blocks.begin(), blocks.end(), afterChange);
    EXPECT_NE(it, blocks.end());
}
