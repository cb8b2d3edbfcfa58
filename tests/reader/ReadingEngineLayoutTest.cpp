/*
 * Feeds one short text through ReadingEngine in 21 pairings of display mode and option and
 * compares the resulting blocks with tables of expected values. For a case, an engine is built
 * from options and a view size, the text is loaded, and blocks are laid out one after another
 * until the engine reports none left. The first layout resets and the later ones continue from the
 * position the engine holds, so the order of calls decides what a block contains. Two further
 * tests look at what is drawn, which can differ from the stored lines in spaces and in x.
 */
#include "ReadingEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Block layout, placement, counts and delays of every display mode with every
// mode option it offers, on one small text, with a fixed-width measure: every
// byte 10 wide, lines 20 high. The column is 100 wide starting at x 50 (margin
// 105 in a view 205 wide), and the view holds 3 rows (73 high: 60 usable).
// Every expected block below was worked out by hand from the layout rules.

namespace {

// aa bb, cc. dd<CR>ee ff<TAB>gg. hh
constexpr std::string_view kFixture = "aa bb, cc. dd\ree ff\tgg. hh";

// Copies the text to the heap with one byte more than its length for a final zero, while the size
// passed on leaves that byte out: the 26 bytes of kFixture take a buffer of 27. The buffer comes
// from malloc and is not freed here; the engine gets the pointer.
void load(ReadingEngine& engine, std::string_view text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

OptionsRec optionsFor(int mode, int opt, int n, bool combine = false)
{
    OptionsRec o;
    o.font.margin = 105;
    o.font.size = 12;
    o.displayMode.mode = mode;
    o.displayMode.modeOpt = opt;
    o.displayMode.modeOptNum = n;
    o.displayMode.modeOptCombineRes = combine;
    o.delay.bSentenceDelay = 1;
    // The two delays differ so that a block's delay tells which of them applied: "aa bb, " expects
    // 50, and "aa bb, cc. " expects 100, not 150, because the sentence end outranks the comma.
    o.delay.sentenceDelay = 100;
    o.delay.bPuctuationDelay = 1;
    o.delay.punctuationDelay = 50;
    o.delay.wordLength = 8;
    return o;
}

// Options and view size are in place before any block is laid out, since the expected breaks and
// positions depend on both. The text is left to the caller, who must run load before the first
// layout.
std::unique_ptr<ReadingEngine> engineFor(const OptionsRec& options, float width = 205, float height = 73)
{
    auto engine = std::make_unique<ReadingEngine>(std::make_unique<FixedTextMeasure>(10, 10, 20));
    engine->setOptions(options);
    engine->setViewSize(width, height);
    return engine;
}

// One laid-out block as the tables write it. The tables and layOut fill the members by position,
// so swapping two int members would still compile but compare the wrong values.
struct Block {
    std::string lines; // stored lines joined by "|"
    int words;
    // The end of the text counts as a sentence even without a full stop: "hh " expects 1 sentence,
    // 0 punctuations and no delay.
    int sentences;
    int flashes;
    int punctuations;
    int newlines;
    int displayLines;
    int delay;
    // Letters only, without punctuation and spaces: "aa bb, " expects 4.
    int chars;
    float x;
    float y;
};

// No fixture byte is "|", so the joined string shows clearly where the lines break. Spaces at line
// ends are kept and therefore compared too.
std::string joinedLines(const ReadingEngine& engine)
{
    std::string out;
    for (int i = 0; i < engine.numLines(); ++i) {
        if (i)
            out += '|';
        out.append(engine.line(i));
    }
    return out;
}

Block layOut(ReadingEngine& engine, bool reset, int& result)
{
    BurstCounts c;
    // No table holds -1, so an output that the engine left unwritten would show up as a mismatch.
    int32_t delay = -1, chars = -1;
    result = engine.displayTextBurstDelayCountNumCharsResetLine(c, delay, chars, reset);
    return {joinedLines(engine), c.words, c.sentences, c.flashes, c.punctuations, c.newlines, c.displayLines,
            delay, chars, engine.sX(), engine.sY()};
}

// The blocks a reader steps through from the start: the first one laid out
// with reset, as a new text is shown, the others as a run continues.
std::vector<Block> allBlocks(ReadingEngine& engine)
{
    std::vector<Block> blocks;
    int result = 0;
    Block b = layOut(engine, true, result);
    // The layout whose result is not positive ends the run and its block is dropped. The cap of 50
    // is far above the 6 blocks of the longest table; an engine that stopped advancing would fail
    // the size check in expectBlocks instead of looping for good.
    while (result > 0 && blocks.size() < 50) {
        blocks.push_back(b);
        b = layOut(engine, false, result);
    }
    return blocks;
}

void expectBlocks(const std::vector<Block>& got, const std::vector<Block>& want)
{
    // A fatal assertion leaves just this function, so the calling test goes on with its next case.
    // It also keeps got[i] below in range.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i + 1));
        const Block& g = got[i];
        const Block& w = want[i];
        EXPECT_EQ(g.lines, w.lines);
        EXPECT_EQ(g.words, w.words);
        EXPECT_EQ(g.sentences, w.sentences);
        EXPECT_EQ(g.flashes, w.flashes);
        EXPECT_EQ(g.punctuations, w.punctuations);
        EXPECT_EQ(g.newlines, w.newlines);
        EXPECT_EQ(g.displayLines, w.displayLines);
        EXPECT_EQ(g.delay, w.delay);
        EXPECT_EQ(g.chars, w.chars);
        EXPECT_FLOAT_EQ(g.x, w.x);
        EXPECT_FLOAT_EQ(g.y, w.y);
    }
}

struct ModeCase {
    const char* name;
    int mode;
    int opt;
    int n;
    std::vector<Block> blocks;
};

// lines, words, sentences, flashes, punctuations, newlines, displayLines, delay, chars, x, y
const std::vector<ModeCase>& centerTextCases()
{
    // A block is centred with its final space counted: "aa bb, " is 70 wide, so x is 50 + (100 -
    // 70) / 2 = 65. "aa bb, cc. " fits the column by its words alone but is 110 wide with the
    // space, which puts x at 45, left of the column. One row of 20 in the 60 usable gives y 20,
    // two rows give y 10.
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
    // These modes fill a page from the top, so y steps through 0, 20 and 40 and blocks on one row
    // differ in x. A highlight block that continues a row keeps the space before it: after "aa
    // bb," of 60, " cc." starts at 50 + 60 = 110. On the formatted whole page the tab takes five
    // places, which makes "ee ff     " 100 wide and leaves "gg. hh" for a second page.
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

} // namespace

TEST(ReadingEngineLayout, EveryModeAndOptionLaysOutTheFixture)
{
    std::vector<ModeCase> cases = centerTextCases();
    // "Upper Left" cuts the same blocks as "Center Text" and puts each at the top-left.
    for (ModeCase c : centerTextCases()) {
        // The loop variable is a copy, so the mode and positions change here without touching the
        // static table that the Center Text cases come from.
        c.mode = 1;
        for (Block& b : c.blocks) {
            b.x = 50;
            b.y = 0;
        }
        cases.push_back(c);
    }
    cases.insert(cases.end(), otherCases().begin(), otherCases().end());
    // Five cases for mode 0, the same five for mode 1 and eleven others make 21. A case added to
    // the Center Text table raises this number by two, one added to the other table by one.
    ASSERT_EQ(cases.size(), 21u);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + ", " + c.name);
        // A new engine for each case keeps the position and page of one case out of the next.
        auto engine = engineFor(optionsFor(c.mode, c.opt, c.n));
        load(*engine, kFixture);
        expectBlocks(allBlocks(*engine), c.blocks);
    }
}

// With a highlight option the engine holds the whole page behind the current block. Mode 4 keeps
// the line break after "dd", so its third row is "ee ff gg." and "hh" falls to the next page,
// while mode 3 runs on and fits the whole text in three rows.
TEST(ReadingEngineLayout, HighlightPageRowsSitUnderTheirBlocks)
{
    struct Case {
        int mode;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{3, {"aa bb, cc.", "dd ee ff", "gg. hh"}}, Case{4, {"aa bb, cc.", "dd", "ee ff gg."}}}) {
        SCOPED_TRACE(c.mode);
        auto engine = engineFor(optionsFor(c.mode, ReadingEngine::kHighlightWords, 2));
        load(*engine, kFixture);
        BurstCounts counts;
        int32_t delay = 0, chars = 0;
        engine->displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, true);
        ASSERT_TRUE(engine->backgroundSet());
        ASSERT_EQ(engine->numBackgroundLines(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < engine->numBackgroundLines(); ++i) {
            const auto row = engine->drawnBackgroundLine(i);
            EXPECT_EQ(row.text, c.rows[static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(row.x, 50);
            EXPECT_FLOAT_EQ(row.y, 20.0f * static_cast<float>(i));
        }
        // The second block " cc." is drawn without its space, over "cc." of the first row.
        engine->displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, false);
        // The stored block starts at x 110 with its space; without it the drawn text starts one
        // byte further right, at 50 + 70 = 120, where "cc." stands in the page row.
        const auto drawn = engine->drawnLine(0);
        EXPECT_EQ(drawn.text, "cc.");
        EXPECT_FLOAT_EQ(drawn.x, 50 + engine->stringWidth("aa bb, "));
        EXPECT_FLOAT_EQ(drawn.y, 0);
    }
}

// The final space counts for centring but is not drawn. The block is placed as 70 wide, at x 65,
// and cutting the space leaves x as it was, so the visible words sit 5 to the left of where
// centring them alone would put them.
TEST(ReadingEngineLayout, NormalLinesAreDrawnWithoutTheirFinalSpace)
{
    auto engine = engineFor(optionsFor(0, 0, 2));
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
