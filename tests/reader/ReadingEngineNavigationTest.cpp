/*
 * Moves ReadingEngine about in a text and checks where it lands after back-steps, repeats,
 * searches and percentages, and what margin it measures. Several tests record a forward run as
 * snapshots, step an engine back, and compare what it shows with the recorded block. The engine
 * itself holds the position and the page, so a run begins with a resetting layout and goes on with
 * continuing ones, and a layout too many or too few shifts every later comparison.
 */
#include "ReadingEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Position, back-steps, repeats, search and margins. Every byte 10 wide,
// lines 20 high; a column 200 wide at x 50 and 5 rows unless said otherwise.

namespace {

// The engine gets a heap copy, so the text passed in may be a literal or a temporary string, as in
// the margin test.
void load(ReadingEngine& engine, std::string_view text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    engine.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

// Delays keep their defaults, because layOut in this file discards counts and delays and returns
// just the result.
OptionsRec optionsFor(int mode, int opt, int n)
{
    OptionsRec o;
    o.font.margin = 205;
    o.displayMode.mode = mode;
    o.displayMode.modeOpt = opt;
    o.displayMode.modeOptNum = n;
    return o;
}

// The text is loaded last, after options and view size, so the engine is ready for layout and for
// calls such as setPercent or longestLine that are made here without a layout first.
std::unique_ptr<ReadingEngine> engineFor(const OptionsRec& options, std::string_view text, float width = 305,
                                         float height = 113)
{
    auto engine = std::make_unique<ReadingEngine>(std::make_unique<FixedTextMeasure>(10, 10, 20));
    engine->setOptions(options);
    engine->setViewSize(width, height);
    load(*engine, text);
    return engine;
}

int layOut(ReadingEngine& engine, bool reset)
{
    BurstCounts counts;
    int32_t delay = 0, chars = 0;
    return engine.displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, reset);
}

// These are the separators longText writes. Commas and full stops count as part of a word, so "bb,
// " holds the word "bb,".
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Makes start marks comparable: an offset on the space before a word and one on its first letter
// both give the letter. In "alpha beta", 5 and 6 both give 6. When only separators remain, the
// result is the text's length.
int firstWordAt(std::string_view text, int offset)
{
    while (offset < static_cast<int>(text.size()) && isSeparator(text[static_cast<size_t>(offset)]))
        ++offset;
    return offset;
}

// A run of separators yields no empty word, so the words of a block can be compared with those of
// the text however its lines were broken.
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
    if (!current.empty())
        words.push_back(current);
    return words;
}

// What a block on screen is: where its first word is, what is drawn, where.
struct Shown {
    int firstWord = 0;
    std::vector<std::string> lines;
    float x = 0;
    float y = 0;
    std::vector<std::string> page;

    // Compares every member, floats exactly. That works because equal blocks come from the same
    // arithmetic, and it means a replay must restore the page and the position as well as the
    // words.
    bool operator==(const Shown&) const = default;
};

Shown shown(ReadingEngine& engine, std::string_view text)
{
    Shown s;
    s.firstWord = firstWordAt(text, engine.getStart());
    // Lines are stored as strings of their own, so a snapshot stays valid while the engine lays
    // out further blocks.
    for (int i = 0; i < engine.numLines(); ++i)
        s.lines.emplace_back(engine.line(i));
    s.x = engine.sX();
    s.y = engine.sY();
    // For options without highlighting, page stays empty in every snapshot and has no effect on
    // the comparison.
    if (engine.isHighlightOption())
        for (int i = 0; i < engine.numBackgroundLines(); ++i)
            s.page.emplace_back(engine.backgroundLine(i));
    return s;
}

std::vector<Shown> forwardBlocks(ReadingEngine& engine, std::string_view text)
{
    std::vector<Shown> blocks;
    bool reset = true;
    // The size is tested first, so the cap stops the loop without another layout. In a normal run
    // the loop ends with one extra layout that finds nothing; callers that go on with the same
    // engine start from that state.
    while (blocks.size() < 5000 && layOut(engine, reset) > 0) {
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
    if (!engine.backBlock(highlighted))
        return false;
    // A highlighted block is on screen already, and another layout would move on to the block
    // after it. For the rest, backBlock only sets the position, and the layout here makes the
    // block visible.
    if (!highlighted) {
        const auto& d = engine.options().displayMode;
        layOut(engine, d.mode <= 2 || d.modeOpt == ReadingEngine::kWholePage);
    }
    return true;
}

// Prose with commas, sentences, line breaks, blank lines and tabs.
std::string longText(int words, unsigned seed)
{
    // The output of mt19937 for a seed is fixed by the C++ standard, and taking remainders avoids
    // the library distributions, whose results may vary. A seed therefore gives the same text
    // everywhere.
    std::mt19937 rng(seed);
    std::string t;
    for (int i = 0; i < words; ++i) {
        const int length = 1 + static_cast<int>(rng() % 9);
        for (int k = 0; k < length; ++k)
            t += static_cast<char>('a' + rng() % 26);
        // Leaves the loop before a separator is written, so the text ends in a letter.
        if (i == words - 1)
            break;
        // Of the 20 values, 0 and 1 end a sentence within a line, 2 to 6 give one rarer separator
        // each, and the other 13 give a plain space.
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

struct ModeOpt {
    int mode;
    int opt;
};

// The 21 pairs of mode and option that the navigation tests run through. Options 7 to 9 are the
// highlight options, and 6 is the whole page.
const std::vector<ModeOpt> kOffered = {{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 2}, {1, 3}, {1, 4},
                                       {1, 5}, {2, 0}, {2, 1}, {2, 2}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 6},
                                       {4, 7}, {4, 8}, {4, 9}};

} // namespace

TEST(ReadingEngineNavigation, BackStepFromTheFirstBlockDoesNothing)
{
    for (const ModeOpt& m : kOffered) {
        SCOPED_TRACE(std::to_string(m.mode) + "/" + std::to_string(m.opt));
        auto engine = engineFor(optionsFor(m.mode, m.opt, 2), "aa bb cc dd ee ff gg hh ii jj");
        layOut(*engine, true);
        const int start = engine->getStart(), current = engine->current();
        // Starts as true to show that backBlock clears the flag even when it returns false and
        // moves nothing.
        bool highlighted = true;
        EXPECT_FALSE(engine->backBlock(highlighted));
        EXPECT_FALSE(highlighted);
        EXPECT_EQ(engine->getStart(), start);
        EXPECT_EQ(engine->current(), current);
    }
}

// Three layouts of two sentences each reach "Five e. Six f. ", so a step back must pass over four
// sentence ends' worth of text, the block shown and the one before it, and not just over the block
// shown.
TEST(ReadingEngineNavigation, CenterTextStepsBackTwoSentences)
{
    const std::string text = "One a. Two b. Three c. Four d. Five e. Six f. Seven g.";
    auto engine = engineFor(optionsFor(0, 3, 2), text);
    ASSERT_GT(layOut(*engine, true), 0);
    ASSERT_GT(layOut(*engine, false), 0);
    ASSERT_GT(layOut(*engine, false), 0);
    EXPECT_EQ(engine->line(0), "Five e. Six f. ");
    ASSERT_TRUE(stepBack(*engine));
    EXPECT_EQ(engine->line(0), "Three c. Four d. ");
}

TEST(ReadingEngineNavigation, HighlightStepsBackToTheSameBlockOnTheSamePage)
{
    const std::string text = longText(60, 3);
    for (const int opt : {7, 8, 9}) {
        SCOPED_TRACE(opt);
        auto engine = engineFor(optionsFor(4, opt, 2), text);
        const auto blocks = forwardBlocks(*engine, text);
        ASSERT_GE(blocks.size(), 5u);
        auto replay = engineFor(optionsFor(4, opt, 2), text);
        // Four layouts bring blocks[3] on screen, so the back-step must show blocks[2].
        for (int i = 0; i < 4; ++i)
            layOut(*replay, i == 0);
        bool highlighted = false;
        ASSERT_TRUE(replay->backBlock(highlighted));
        EXPECT_TRUE(highlighted);
        EXPECT_EQ(shown(*replay, text), blocks[2]);
        // The run goes on from there as it went before.
        layOut(*replay, false);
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
            // Options 1 and 8 count fixations and are tried with 2 and 3; the others are tried
            // with 1 and 2.
            const bool fixations = m.opt == 1 || m.opt == 8;
            const OptionsRec o = optionsFor(m.mode, m.opt, fixations ? n + 1 : n);
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " option " + std::to_string(m.opt) + " N "
                         + std::to_string(o.displayMode.modeOptNum));
            auto forward = engineFor(o, text);
            const auto blocks = forwardBlocks(*forward, text);
            ASSERT_GT(blocks.size(), 10u);
            // True for the highlight options with either count, and for one-word blocks in modes 0
            // and 1. One-word blocks in mode 2 are checked by the looser rule.
            const bool exact = m.opt >= 7 || (m.opt == 0 && n == 1 && m.mode <= 1);
            for (size_t k = 1; k < blocks.size(); ++k) {
                SCOPED_TRACE("from block " + std::to_string(k + 1));
                // A fresh engine is run up to block k + 1 for every k, so no earlier back-step can
                // affect the result. Starting k at 1 leaves out the first block, which has none
                // before it.
                auto engine = engineFor(o, text);
                for (size_t j = 0; j <= k; ++j)
                    layOut(*engine, j == 0);
                ASSERT_TRUE(stepBack(*engine));
                const Shown back = shown(*engine, text);
                if (exact) {
                    ASSERT_EQ(back, blocks[k - 1]);
                    continue;
                }
                ASSERT_LT(back.firstWord, blocks[k].firstWord);
                // The shown block starts at the first word after where the walk landed.
                int before = 0;
                // Counts the words that start before the landing offset. The search resumes behind
                // the last word found, where only separators come before the next one, so a short
                // word is not matched inside a later one. In "aa bb cc" an offset of 3 gives 1; an
                // offset of 4, inside "bb", gives 2, and the block should then begin with "cc".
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
                // std::equal takes no end for its second range, so this check is what keeps it
                // from reading past the last word.
                ASSERT_LE(before + onScreen.size(), words.size());
                EXPECT_TRUE(std::equal(onScreen.begin(), onScreen.end(), words.begin() + before));
            }
        }
    }
}

// A backward walk that looked only for commas would find none in this text and could not stop
// before "Cc dd. ".
TEST(ReadingEngineNavigation, PhraseStepsCountSentenceEndsAsTheyAreCountedForward)
{
    // No commas: every phrase ends at a sentence. One step back is one phrase.
    const std::string text = "Aa bb. Cc dd. Ee ff. Gg hh.";
    for (const int mode : {0, 1}) {
        auto engine = engineFor(optionsFor(mode, 5, 1), text);
        for (int i = 0; i < 3; ++i)
            layOut(*engine, i == 0);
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
        auto engine = engineFor(optionsFor(3, 7, 2), text);
        const auto blocks = forwardBlocks(*engine, text);
        ASSERT_GT(blocks.size(), 8u);
        // Where a run started: the start mark of the block shown then.
        auto probe = engineFor(optionsFor(3, 7, 2), text);
        // Seven layouts show blocks[6], whose start mark is taken as the run's start. Three more
        // move the engine on, and the repeat must then bring back that block along with its page.
        for (int i = 0; i <= 6; ++i)
            layOut(*probe, i == 0);
        const int runStart = probe->getStart();
        for (int i = 0; i < 3; ++i)
            layOut(*probe, false);
        bool highlighted = false;
        ASSERT_TRUE(probe->backToPosReset(runStart, highlighted));
        EXPECT_TRUE(highlighted);
        EXPECT_EQ(shown(*probe, text), blocks[6]);
    }
    {
        SCOPED_TRACE("other options: the offset itself");
        auto engine = engineFor(optionsFor(0, 0, 2), text);
        for (int i = 0; i < 5; ++i)
            layOut(*engine, i == 0);
        bool highlighted = true;
        // The offset becomes both start and current without being moved to a word, and nothing is
        // laid out yet.
        ASSERT_TRUE(engine->backToPosReset(12, highlighted));
        EXPECT_FALSE(highlighted);
        EXPECT_EQ(engine->current(), 12);
        EXPECT_EQ(engine->getStart(), 12);
    }
    {
        SCOPED_TRACE("eye fixations: one fixation back, whatever the offset");
        auto engine = engineFor(optionsFor(2, 1, 2), "aaaa bbbb cccc dddd eeee ffff gggg hhhh");
        for (int i = 0; i < 3; ++i)
            layOut(*engine, i == 0);
        const int before = firstWordAt("aaaa bbbb cccc dddd eeee ffff gggg hhhh", engine->getStart());
        bool highlighted = true;
        // The offset 0 passed here is where the first block starts. Ending above 0 but before the
        // third block's first word shows that the engine stepped back and did not jump to the
        // offset.
        ASSERT_TRUE(engine->backToPosReset(0, highlighted));
        EXPECT_FALSE(highlighted);
        EXPECT_GT(engine->current(), 0);
        EXPECT_LT(engine->current(), before);
        EXPECT_EQ(engine->fixation(), 1);
    }
}

TEST(ReadingEngineNavigation, SentenceSearch)
{
    const std::string text = "First one here. Second has the needle in it. Third one.";
    auto engine = engineFor(optionsFor(1, 3, 1), text);
    layOut(*engine, true);
    ASSERT_EQ(engine->line(0), "First one here. ");
    engine->searchString(QStringLiteral("NEEDLE"));
    // "needle" is at offset 31, but the start goes to 16, where its sentence begins. Upper and
    // lower case do not matter, and the search lays the sentence out itself, so line(0) can be
    // read at once.
    EXPECT_EQ(engine->getStart(), 16);
    EXPECT_EQ(wordsOf(engine->line(0)).front(), "Second");
    // Not in the rest of the text: nothing moves.
    const int start = engine->getStart(), current = engine->current();
    // "First" does occur in the text, but before the position; the search runs forward and does
    // not wrap round.
    engine->searchString(QStringLiteral("First"));
    engine->searchString(QStringLiteral("absent"));
    // The literal is split because a hex escape takes in every hex digit that follows, and the "d"
    // of "dle" would be read as part of the last one.
    engine->searchString(QString::fromUtf8("ne\xE2\x82\xAC" "dle")); // a character Mac Roman lacks
    EXPECT_EQ(engine->getStart(), start);
    EXPECT_EQ(engine->current(), current);
}

TEST(ReadingEngineNavigation, PercentAndWordSteps)
{
    const std::string text = "alpha beta gamma delta";
    auto engine = engineFor(optionsFor(0, 0, 1), text);
    // Half of the 22 bytes is 11, exactly where "gamma" starts.
    engine->setPercent(50);
    EXPECT_EQ(engine->getStart(), 11);
    // 100 % lies in the last word: the position goes to its start.
    engine->setPercent(100);
    EXPECT_EQ(engine->getStart(), 17);
    engine->refreshDisplay();
    EXPECT_EQ(engine->line(0), "delta ");
    EXPECT_TRUE(engine->endOfText());
    EXPECT_EQ(engine->getPercent(), 100);
    engine->setPercent(0);
    EXPECT_EQ(engine->getStart(), 0);
    EXPECT_EQ(engine->getPercent(), 0);
    engine->forwardOneWord();
    EXPECT_EQ(engine->current(), 6);

    // setPosition lays the block out itself: start stays at "gamma", and current moves to 16, the
    // space after it.
    engine->setPosition(11);
    EXPECT_EQ(engine->getStart(), 11);
    EXPECT_EQ(engine->line(0), "gamma ");
    EXPECT_EQ(engine->current(), 16);
    EXPECT_EQ(engine->startLen(), 11);
    EXPECT_EQ(std::string_view(engine->startWords(), 5), "gamma");

    // This engine has no options, view size or text. With a length of zero the percentage must
    // come out as 0, and a back-step and a refresh must do nothing.
    ReadingEngine empty(std::make_unique<FixedTextMeasure>());
    EXPECT_EQ(empty.getPercent(), 0);
    EXPECT_TRUE(empty.endOfText());
    bool highlighted = false;
    EXPECT_FALSE(empty.backBlock(highlighted));
    empty.refreshDisplay();
    EXPECT_EQ(empty.numLines(), 0);
}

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
        auto engine = engineFor(optionsFor(4, 6, 1), c.text);
        layOut(*engine, true);
        // Measuring the lines must leave the reading position alone, so current is compared before
        // and after.
        const int current = engine->current();
        EXPECT_EQ(engine->checkForMargin(c.width), c.margin);
        EXPECT_EQ(engine->current(), current);
    }
    auto engine = engineFor(optionsFor(4, 6, 1), "ab\r" "abcdefghijklmnopqrstuvwxyzabcd\rx");
    // The widest line plus 15: 30 letters of 10 give 300 + 15 = 315.
    EXPECT_EQ(engine->longestLine(), 315);
    // Lines are measured by their first 255 bytes.
    auto wide = engineFor(optionsFor(4, 6, 1), std::string(400, 'w'));
    EXPECT_EQ(wide->longestLine(), 2550 + 15);
    // Outside the formatted page the margin stays.
    auto unformatted = engineFor(optionsFor(3, 6, 1), "ab\rc");
    EXPECT_EQ(unformatted->checkForMargin(500), 0);
    // Even in the formatted page mode, an engine without text measures 0 and reports a margin of
    // 0.
    ReadingEngine noText(std::make_unique<FixedTextMeasure>());
    noText.setOptions(optionsFor(4, 6, 1));
    EXPECT_EQ(noText.checkForMargin(500), 0);
    EXPECT_EQ(noText.longestLine(), 0);
}

// The 60 usable hold exactly three lines of 20, so 3 tests the limit itself and 4 the first count
// beyond it.
TEST(ReadingEngineNavigation, LinesThatFitTheView)
{
    auto engine = engineFor(optionsFor(0, 2, 1), "aa", 305, 73); // 60 high, lines of 20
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
        const OptionsRec o = optionsFor(4, opt, 1);
        auto forward = engineFor(o, text);
        const auto blocks = forwardBlocks(*forward, text);
        // Requires more than 768 blocks for option 7 and more than 192 for option 9, whose blocks
        // are whole rows and so fewer for the same text.
        ASSERT_GT(blocks.size(), 3u * 256u / (opt == 9 ? 4u : 1u));
        size_t k = blocks.size() - 1;
        // The forward run ended with a layout that found no further block. That layout must leave
        // the last block on screen, or the walk back would start one step off.
        ASSERT_EQ(shown(*forward, text), blocks[k]);
        while (stepBack(*forward)) {
            // k is unsigned, so a back-step too many would wrap k - 1 round to a huge index. The
            // final check that k is 0 catches the opposite case, a walk that ends too early.
            ASSERT_GT(k, 0u);
            ASSERT_EQ(shown(*forward, text), blocks[k - 1]) << "from block " << k + 1;
            --k;
        }
        EXPECT_EQ(k, 0u);
    }
}

// Options change in the middle of a run, after a back-step. Three layouts continue in the narrower
// column without a reset, and the next back-step must work from that column alone.
TEST(ReadingEngineNavigation, HighlightReplayFollowsChangedOptions)
{
    const std::string text = longText(1400, 4);
    OptionsRec o = optionsFor(3, 7, 1);
    auto engine = engineFor(o, text);
    for (int i = 0; i < 900; ++i)
        layOut(*engine, i == 0);
    ASSERT_TRUE(stepBack(*engine)); // keeps replay states for this column
    // A narrower column: the blocks before are other blocks now.
    o.font.margin = 155;
    engine->setOptions(o);
    for (int i = 0; i < 3; ++i)
        layOut(*engine, false);
    ASSERT_TRUE(stepBack(*engine));
    const Shown afterChange = shown(*engine, text);

    auto fresh = engineFor(o, text);
    const auto blocks = forwardBlocks(*fresh, text);
    // Looks for an identical snapshot in a run that used the narrower column from the start. Page
    // rows left from the wider column would match none of its blocks. Which block it is does not
    // matter here, only that it exists.
    const auto it = std::find(blocks.begin(), blocks.end(), afterChange);
    EXPECT_NE(it, blocks.end());
}
