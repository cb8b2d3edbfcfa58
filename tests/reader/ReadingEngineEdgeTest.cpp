/*
 * Lays short texts out block by block on a measure of fixed widths, so that line breaks, positions
 * and delays can be worked out by hand. An engine gets its options and view size first, then the
 * text, and then gives one block per layout call, keeping its place in the text between calls. A
 * run goes on until a block has no words, and many tests compare the words shown with the words of
 * the text to find lost, repeated or broken ones. Two tests near the end use other measures: one
 * that records the font it is given, and one with a real font.
 */
#include "ReadingEngine.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "MacRoman.h"

// Edge cases of the block layout: end of text, over-wide words, empty texts,
// long lines and tall blocks, formatted pages, delays and the real font.
// Unless said otherwise: every byte 10 wide, lines 20 high, a column 100 wide
// at x 50, and 3 rows.

namespace {

// Hands the engine a malloc buffer that is not freed here. The closing zero is added for the
// engine but left out of the size. Loading also takes an engine that has already run back to the
// start of a text.
void load(ReadingEngine& engine, std::string_view text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

// The column comes out 5 narrower than the margin: 105 gives 100, and the tests that set 95 or 115
// get 90 or 110.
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

// A height of 13 plus 20 for each row gives the rows wanted: 73 is 3 rows, 93 is 4 and 113 is 5.
// The default width of 205 goes with the margin of 105.
std::unique_ptr<ReadingEngine> engineFor(const OptionsRec& options, float width = 205, float height = 73)
{
    auto engine = std::make_unique<ReadingEngine>(std::make_unique<FixedTextMeasure>(10, 10, 20));
    engine->setOptions(options);
    engine->setViewSize(width, height);
    return engine;
}

// A copy of one block, as the engine's own lines change with the next layout. The field words
// holds what the layout call returned, and counts.words what it filled in.
struct Laid {
    int words;
    BurstCounts counts;
    int32_t delay;
    std::vector<std::string> lines;
};

// With reset the block is laid out anew from the current place in the text; the text is not
// rewound, so at its end a reset still gives 0 words.
Laid layOut(ReadingEngine& engine, bool reset)
{
    Laid l;
    int32_t chars = 0;
    l.words = engine.displayTextBurstDelayCountNumCharsResetLine(l.counts, l.delay, chars, reset);
    for (int i = 0; i < engine.numLines(); ++i)
        l.lines.emplace_back(engine.line(i));
    return l;
}

// The first block of 0 words ends the run and is not kept. The limit of 2000 stops an engine that
// never reaches the end; the longest text here has 200 words.
std::vector<Laid> allBlocks(ReadingEngine& engine)
{
    std::vector<Laid> blocks;
    Laid b = layOut(engine, true);
    while (b.words > 0 && blocks.size() < 2000) {
        blocks.push_back(b);
        b = layOut(engine, false);
    }
    return blocks;
}

// Runs of blanks, tabs and returns count as one break and give no empty words. Texts and laid-out
// lines are split the same way, so the blanks drawn for a tab or added after a word make no
// difference.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty())
                words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        words.push_back(current);
    return words;
}

// The words the blocks showed, in order.
std::vector<std::string> shownWords(const std::vector<Laid>& blocks)
{
    // A word broken over two lines would come out as two words here, so comparing with
    // wordsOf(text) finds that as well.
    std::vector<std::string> words;
    for (const Laid& b : blocks)
        for (const std::string& line : b.lines)
            for (const std::string& w : wordsOf(line))
                words.push_back(w);
    return words;
}

struct ModeOpt {
    int mode;
    int opt;
};

// Every pair the display-mode panel offers.
const std::vector<ModeOpt> kOffered = {{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 2}, {1, 3}, {1, 4},
                                       {1, 5}, {2, 0}, {2, 1}, {2, 2}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 6},
                                       {4, 7}, {4, 8}, {4, 9}};

// Names the pair in a failure message, since the tests run through all of them in one loop.
std::string label(const ModeOpt& m, int n)
{
    return "mode " + std::to_string(m.mode) + " option " + std::to_string(m.opt) + " N " + std::to_string(n);
}

} // namespace

TEST(ReadingEngineEdges, WordsThatDoNotFitWaitForTheNextBlock)
{
    // Three words of 40: the third would need 140 of the 100.
    auto engine = engineFor(optionsFor(0, 0, 3));
    load(*engine, "aaaa bbbb cccc dd");
    const auto blocks = allBlocks(*engine);
    ASSERT_EQ(blocks.size(), 2u);
    // The line is 10 bytes and fills the column of 100 exactly. N of 3 is an upper limit, so the
    // block ends with 2 words.
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"aaaa bbbb "});
    // In this layout a word is put down with a blank after it, even the last of the text, which
    // has none there.
    EXPECT_EQ(blocks[1].lines, std::vector<std::string>{"cccc dd "});
}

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
        // Blocks take 2 words. Room for 3 would leave a single word over, so it joins the block as
        // "c d e "; room for 4 divides evenly into 2 and 2, so the block stays "c d ".
        EXPECT_EQ(layOut(*engine, false).lines, std::vector<std::string>{c.secondBlock});
    }
}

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
        // Equal lists mean that the wide word was neither dropped nor cut, and that the words
        // around it came once each.
        EXPECT_EQ(shownWords(blocks), wordsOf(text));
        bool alone = false;
        for (const Laid& b : blocks)
            for (const std::string& line : b.lines)
                if (wordsOf(line) == std::vector<std::string>{wide})
                    alone = true;
        EXPECT_TRUE(alone);
    }
}

TEST(ReadingEngineEdges, TheEndOfTextBlockShowsTheLastWordAgainAndEndsTheRun)
{
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(label(m, 2));
        auto engine = engineFor(optionsFor(m.mode, m.opt, 2));
        load(*engine, "aa bb. cc");
        // Run for its effect alone: it brings the engine to the end of the text, and its last
        // layout has already given 0 words.
        allBlocks(*engine);
        ASSERT_TRUE(engine->endOfText());
        // Asking once more past the end must give 0 words again, not start the text over.
        const Laid again = layOut(*engine, false);
        EXPECT_EQ(again.words, 0);
        // Laid out anew at the end (as after a jump there): 0 words, and in
        // the normal layouts the last word on screen.
        const Laid atEnd = layOut(*engine, true);
        EXPECT_EQ(atEnd.words, 0);
        EXPECT_EQ(atEnd.counts.words, 0);
        EXPECT_EQ(atEnd.counts.flashes, 0);
        EXPECT_EQ(atEnd.counts.punctuations, 0);
        // Options above kWholePage are held to the zero counts alone.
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
            // There may be lines, but they can hold nothing except blanks.
            EXPECT_EQ(shownWords({b}), std::vector<std::string>{});
        }
    }
}

TEST(ReadingEngineEdges, NoBlockIsEmptyBeforeTheEndOfTheText)
{
    // Views shorter than a line, option counts of 0 from a stored option set,
    // and formatted pages of blank lines must never end a run early.
    const std::string text = "aa bb\r\r\r\r\r\rcc. dd, ee\r\r\r\rff gg hh. ii";
    struct View {
        const char* name;
        float height;
        int n;
    };
    // A height of 23 leaves 10 after the 13, half of one line. The last view has the normal 3 rows
    // but asks for 0 words or lines in a block.
    for (const View v : {View{"half a line", 23, 2}, View{"two rows", 53, 2}, View{"N of 0", 73, 0}}) {
        for (const ModeOpt& m : kOffered) {
            SCOPED_TRACE(std::string(v.name) + ", " + label(m, v.n));
            auto engine = engineFor(optionsFor(m.mode, m.opt, v.n), 205, v.height);
            load(*engine, text);
            const auto blocks = allBlocks(*engine);
            // A block of 0 words in the middle would stop allBlocks there, with the end not
            // reached and the later words missing.
            EXPECT_TRUE(engine->endOfText());
            EXPECT_EQ(shownWords(blocks), wordsOf(text));
        }
    }
}

TEST(ReadingEngineEdges, FormattedPageKeepsTabsLineEndsAndBlankLines)
{
    auto engine = engineFor(optionsFor(4, 6, 1), 205, 93); // 4 rows
    load(*engine, "ab\tcd\r\ref gh");
    const Laid b = layOut(*engine, true);
    EXPECT_EQ(b.words, 4);
    // The tab is drawn as five blanks and the blank line takes a row as an empty string. Here no
    // blank is added after the last word of a line.
    EXPECT_EQ(b.lines, (std::vector<std::string>{"ab     cd", "", "ef gh"}));
}

TEST(ReadingEngineEdges, FormattedPageNeverRepeatsAWordAfterASeparatorAtTheEdge)
{
    // The second space after "bbbb" does not fit in the column; it ends the
    // line instead of stepping back over "bbbb".
    auto engine = engineFor(optionsFor(4, 6, 1));
    load(*engine, "aaaa bbbb  cc dd");
    const auto blocks = allBlocks(*engine);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].lines, (std::vector<std::string>{"aaaa bbbb ", "cc dd"}));
    // Stepping back would show "bbbb" twice and make this 5.
    EXPECT_EQ(blocks[0].words, 4);
}

TEST(ReadingEngineEdges, FormattedPageEndingInALineBreakCountsItsLastPage)
{
    auto engine = engineFor(optionsFor(4, 6, 1));
    load(*engine, "aa bb\r");
    const Laid b = layOut(*engine, true);
    // The end of the text comes right after the break, with no word following. Were the page to
    // return 0 here, a run would take it for the end and drop it.
    EXPECT_EQ(b.words, 2);
    EXPECT_EQ(b.counts.words, 2);
    EXPECT_EQ(b.lines, std::vector<std::string>{"aa bb"});
}

TEST(ReadingEngineEdges, LongLinesAndTallBlocksAreKeptWhole)
{
    {
        SCOPED_TRACE("a word of 300 bytes, as pasted text can hold");
        auto engine = engineFor(optionsFor(0, 2, 1));
        const std::string word(300, 'w');
        load(*engine, word + " next");
        const Laid b = layOut(*engine, true);
        ASSERT_EQ(b.lines.size(), 1u);
        // The word is 3000 wide in a column of 100, yet it stays on one line with its blank, 301
        // bytes in all.
        EXPECT_EQ(b.lines[0], word + " ");
        EXPECT_EQ(layOut(*engine, false).lines, std::vector<std::string>{"next "});
    }
    {
        SCOPED_TRACE("tabs of a formatted page in a wide column");
        OptionsRec o = optionsFor(4, 6, 1);
        o.font.margin = 5005;
        auto engine = engineFor(o, 5105, 73);
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "a\t";
        load(*engine, text);
        const Laid b = layOut(*engine, true);
        ASSERT_EQ(b.lines.size(), 1u);
        // Each "a" and its tab take 6 bytes, so 60 of them make 360. At 3600 wide they fit on one
        // line of the 5000 column.
        EXPECT_EQ(b.lines[0].size(), 360u);
        EXPECT_EQ(b.words, 60);
    }
    // 150 rows: a page of 150 lines and a background of 150 rows.
    std::string text;
    // Each word with its blank is 100 wide and fills a row, so 200 words fill a page of 150 rows
    // and leave 50 for the next.
    for (int i = 0; i < 200; ++i)
        text += "abcdefghi ";
    for (const int opt : {6, 9}) {
        SCOPED_TRACE(opt);
        // Option 9 takes 20 lines to a block, fewer than the 150 rows, so the block and its
        // background differ in length.
        auto engine = engineFor(optionsFor(3, opt, opt == 9 ? 20 : 1), 205, 13 + 150 * 20);
        load(*engine, text);
        const Laid b = layOut(*engine, true);
        if (opt == 6) {
            ASSERT_EQ(b.lines.size(), 150u);
            EXPECT_EQ(b.lines[149], "abcdefghi ");
        } else {
            EXPECT_EQ(engine->numBackgroundLines(), 150);
            // Background rows come without the trailing blank that the block lines keep.
            EXPECT_EQ(engine->backgroundLine(149), "abcdefghi");
        }
        // The layout above has already used up the first block, so the text is loaded again to run
        // from its start.
        load(*engine, text);
        EXPECT_EQ(shownWords(allBlocks(*engine)), wordsOf(text));
    }
}

TEST(ReadingEngineEdges, LettersAndMarksOfALine)
{
    EXPECT_EQ(ReadingEngine::getCharCount("... !? "), 0);
    // The letters are A, b, c and the byte above 0x7F, which must count as a letter even where
    // char is signed. The comma, the blank and the full stop do not count.
    EXPECT_EQ(ReadingEngine::getCharCount("Ab, c\x8E." /* é */), 4);
    EXPECT_EQ(ReadingEngine::countPunctuations("a, b; c: d. e! f?"), 6);
    std::string line = "ab ";
    // The string is changed in place and the result tells whether anything was cut off, so the
    // second call gives false.
    EXPECT_TRUE(ReadingEngine::removeTrailingBlanks(line));
    EXPECT_EQ(line, "ab");
    EXPECT_FALSE(ReadingEngine::removeTrailingBlanks(line));
}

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
        // N of 2 lets the last case put both of its lines into one block. The cases with option 0
        // have a single word.
        OptionsRec o = optionsFor(c.mode, c.opt, 2);
        o.delay.bLongWordDelay = c.longWord;
        o.delay.longWordDelay = 200;
        // The limit itself counts as long: 7 letters give no pause, 8 give 200.
        o.delay.wordLength = 8;
        o.delay.bBeginningOfLineDelay = c.lineStart;
        o.delay.beginningOfLineDelay = 500;
        o.delay.bBeginningOfPageDelay = c.pageStart;
        o.delay.beginningOfPageDelay = 300;
        // "abcdefgh ab" is two lines in a column of 90.
        o.font.margin = 95;
        auto engine = engineFor(o);
        load(*engine, c.text);
        // Pauses are not added up. At the top-left, 500 for the line and 300 for the page give
        // 500, not 800. The reset puts the block at the top-left, where both can apply.
        EXPECT_EQ(layOut(*engine, true).delay, c.delay);
    }
}

TEST(ReadingEngineEdges, CountdownCharacter)
{
    auto engine = engineFor(optionsFor(0, 0, 2));
    load(*engine, "aa bb cc");
    layOut(*engine, true);
    int redraws = 0;
    // Set after the first layout, so the count of 2 below is one redraw for each displayChar call.
    engine->setNeedsDisplayHandler([&] { ++redraws; });
    engine->displayChar('3');
    EXPECT_EQ(engine->countdownChar(), '3');
    const auto drawn = engine->drawnCountdown();
    EXPECT_EQ(drawn.text, "3");
    // Half of the view is 102.5; less half of the digit's width of 10, the digit starts at 97.5
    // and stands centred.
    EXPECT_FLOAT_EQ(drawn.x, 205 * 0.5f - 5);
    EXPECT_FLOAT_EQ(drawn.y, 30 - 10);
    // The digit is kept apart from the block, whose line is still there beneath it.
    EXPECT_EQ(engine->line(0), "aa bb ");
    // A space clears the lines and goes back to the top of the page.
    engine->displayChar(' ');
    EXPECT_EQ(engine->line(0), "");
    EXPECT_FLOAT_EQ(engine->sX(), 50);
    EXPECT_FLOAT_EQ(engine->sY(), 0);
    EXPECT_EQ(redraws, 2);
}

TEST(ReadingEngineEdges, OptionsUpdateAppliesTheFontWithoutItsStyle)
{
    // Has the fixed widths of the other tests, but copies each font it is given to the caller's
    // record, where the test can still read it once the engine owns the measure.
    class Recording : public TextMeasure {
    public:
        explicit Recording(FontAttribRec* seen) : m_seen(seen) {}
        float stringWidth(std::string_view s) const override { return 10.0f * static_cast<float>(s.size()); }
        float lineHeight() const override { return 20; }
        void setFontAttribute(const FontAttribRec& f) override { *m_seen = f; }

    private:
        FontAttribRec* m_seen;
    };
    // Declared before the engine, and so destroyed after it: the measure inside the engine points
    // to this record.
    FontAttribRec seen;
    ReadingEngine engine(std::make_unique<Recording>(&seen));
    OptionsRec stored = optionsFor(0, 0, 2);
    // A style other than 0, so that the check below shows it was taken out on the way to the
    // measure. Size and name must arrive unchanged.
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
    // The test calls neither setOptions nor a layout itself, so this one call has to fetch the
    // options, pass on the font and lay the block out.
    engine.optionsUpdate();
    EXPECT_GT(refreshed, 0);
    EXPECT_EQ(seen.style, 0);
    EXPECT_EQ(seen.size, 30);
    EXPECT_STREQ(seen.fontName, "Arial-BoldMT");
    EXPECT_EQ(engine.fontAttribute().style, 0);
    // The block was laid out anew with the options from the source.
    EXPECT_EQ(engine.line(0), "aa bb ");
}

TEST(ReadingEngineEdges, RealFontMeasuresMacRomanAsDrawn)
{
    auto measure = std::make_unique<FontTextMeasure>();
    FontAttribRec font;
    font.size = 24;
    std::snprintf(font.fontName, sizeof font.fontName, "DejaVuSans");
    measure->setFontAttribute(font);
    // Stops the test if another font was put in its place, as the widths below would then say
    // nothing about this one.
    ASSERT_EQ(measure->font().family(), "DejaVu Sans");
    const QFontMetricsF metrics(measure->font());
    // Mac Roman 0x8E is "é"; it is measured as that letter, and again the same.
    EXPECT_FLOAT_EQ(measure->stringWidth("caf\x8E"), static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8("café"))));
    EXPECT_FLOAT_EQ(measure->stringWidth("caf\x8E"), measure->stringWidth("caf\x8E"));
    // A trailing blank has a width of its own and is not trimmed before measuring.
    EXPECT_GT(measure->stringWidth("ab "), measure->stringWidth("ab"));
    EXPECT_GT(measure->lineHeight(), 20.0f);

    // Laid out with it, every line of a whole-line block fits its column.
    ReadingEngine engine(std::move(measure));
    OptionsRec o = optionsFor(1, 2, 3);
    o.font = font;
    // Set after the font is assigned, because the assignment replaces the whole record along with
    // the margin from optionsFor. The column is 300.
    o.font.margin = 305;
    engine.setOptions(o);
    engine.setViewSize(400, 300);
    load(engine, "The quick brown fox jumps over the lazy dog, then rests a while.");
    const auto blocks = allBlocks(engine);
    // An ASSERT, since blocks[0] is read next.
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].lines.size(), 3u);
    // Words are measured one by one, so the whole line may differ from their
    // sum by a kerning pair, never by a letter.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(engine.stringWidth(blocks[0].lines[static_cast<size_t>(i)]), engine.getViewWidth() + 2);
    EXPECT_EQ(shownWords(blocks), wordsOf("The quick brown fox jumps over the lazy dog, then rests a while."));
}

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
        // The three breaks after "aa bb" are not counted with the block they end.
        EXPECT_EQ(b.counts.newlines, 0);
        b = layOut(*engine, false);
        EXPECT_EQ(b.lines, std::vector<std::string>{"cc dd"});
        // The first break goes down to 20, and the two further ones add 40.
        EXPECT_FLOAT_EQ(engine->sY(), 60);
        EXPECT_FLOAT_EQ(engine->sX(), 50);
        // The background holds the rows up to the end of the text, not all 5 of the view.
        EXPECT_EQ(engine->numBackgroundLines(), 4);
        EXPECT_EQ(engine->backgroundLine(0), "aa bb");
        EXPECT_EQ(engine->backgroundLine(1), "");
        EXPECT_EQ(engine->backgroundLine(2), "");
        EXPECT_EQ(engine->backgroundLine(3), "cc dd");
    }
}

TEST(ReadingEngineEdges, HighlightLinesTakeABlankLineAsAnExtraLine)
{
    auto engine = engineFor(optionsFor(4, 9, 2), 205, 113); // 5 rows
    load(*engine, "aa\r\rbb\rcc\rdd");
    Laid b = layOut(*engine, true);
    // N is 2 and the block has three lines: the blank one is not counted against N.
    EXPECT_EQ(b.lines, (std::vector<std::string>{"aa", "", "bb"}));
    EXPECT_EQ(b.words, 2);
    b = layOut(*engine, false);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"cc", "dd"}));
    // The rows are "aa", blank, "bb", "cc" and "dd", so the second block starts on the fourth, at
    // 3 times 20.
    EXPECT_FLOAT_EQ(engine->sY(), 60);
    EXPECT_EQ(engine->backgroundLine(2), "bb");
    EXPECT_EQ(engine->backgroundLine(3), "cc");
}

TEST(ReadingEngineEdges, HighlightFixationsStartOverAtTheLeftEdge)
{
    auto engine = engineFor(optionsFor(3, 8, 3));
    const std::string text = "ab cd efg hi j klm no pqr st uv wxy z ab cd e fgh ij kl mno pq";
    load(*engine, text);
    Laid b = layOut(*engine, true);
    // Counted so that the test cannot pass without having met a block at the left edge.
    int atLeftEdge = 0;
    while (b.words > 0) {
        // The fixation advances after each block: a block at the left edge was the first.
        if (engine->sX() == 50.0f) {
            ++atLeftEdge;
            EXPECT_EQ(engine->fixation(), 2);
        }
        b = layOut(*engine, false);
    }
    // The text is 62 bytes, 620 wide, and needs at least 7 rows of 100, more than two pages of 3.
    // The bound of 3 leaves room for where the fixations fall.
    EXPECT_GE(atLeftEdge, 3);
}
