// Level tables, defaults, the check of a loaded record and the Search/Scan time.

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "games/core/GameOptions.h"
#include "games/core/GameTextStore.h"

namespace {

// Returns a record with the defaults of the level, including text name, colours and sound. The
// list may be null; it matters for game 5, whose flash time is worked out from a text in the
// catalog.
GameOptionsRec valuesAt(int game, int level, const LeafCat* list = nullptr)
{
    GameOptionsRec o;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(game, level, &o, list);
    return o;
}

TEST(GameLevels, EachGameGivesItsTableValues)
{
    // Each row is one game and level with the values expected. Game 4 falls by 55 ms a level, so
    // level 6 has 995 - 5 x 55 = 720. Game 1 falls by 22, but its level 10 is off that line: 1000
    // - 9 x 22 would be 802, and the table has 800. Level 11 has the same values in games 1 to 4.
    struct Case {
        int game, level;
        int flash, delay, words, width, height, question, position, repeat;
    } const cases[] = {
        {1, 1, 1000, 1000, 2, 2, 1, 1, 1, 0},  {1, 3, 956, 956, 2, 2, 1, 1, 1, 0},
        {1, 4, 934, 934, 3, 2, 2, 1, 1, 0},    {1, 6, 890, 890, 3, 3, 3, 1, 1, 0},
        {1, 9, 824, 824, 4, 3, 4, 1, 1, 0},    {1, 10, 800, 800, 4, 3, 5, 1, 1, 0},
        {1, 11, 1000, 1000, 2, 2, 1, 1, 1, 0}, {2, 1, 4000, 1000, 3, 2, 1, 1, 1, 0},
        {2, 5, 3112, 912, 3, 2, 2, 1, 1, 0},   {2, 6, 2890, 890, 4, 3, 3, 1, 1, 0},
        {2, 10, 2000, 800, 4, 3, 5, 1, 1, 0},  {2, 11, 1000, 1000, 2, 2, 1, 1, 1, 0},
        {3, 1, 250, 1000, 2, 2, 1, 1, 1, 0},   {3, 5, 205, 1000, 2, 2, 1, 1, 1, 0},
        {3, 6, 194, 1000, 2, 2, 1, 2, 2, 0},   {3, 10, 150, 1000, 2, 2, 1, 2, 2, 0},
        {3, 11, 1000, 1000, 2, 2, 1, 1, 1, 0}, {4, 1, 995, 1000, 2, 2, 1, 1, 1, 1},
        {4, 6, 720, 1000, 2, 2, 1, 2, 1, 1},   {4, 8, 610, 1000, 2, 2, 1, 2, 1, 1},
        {4, 9, 555, 1000, 2, 2, 1, 2, 1, 0},   {4, 10, 500, 1000, 2, 2, 1, 2, 1, 0},
        {4, 11, 1000, 1000, 2, 2, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " level " << c.level);
        const GameOptionsRec o = valuesAt(c.game, c.level);
        EXPECT_EQ(o.gamelevel, c.level);
        EXPECT_EQ(o.flashTime, c.flash);
        EXPECT_EQ(o.delayTime, c.delay);
        EXPECT_EQ(o.numWordsToFlash, c.words);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.questionType, c.question);
        EXPECT_EQ(o.textPosition, c.position);
        EXPECT_EQ(o.repeatWrongAnswers, c.repeat);
    }
}

TEST(GameLevels, DefaultsSetTextColoursAndSoundAndValuesKeepThem)
{
    EXPECT_EQ(valuesAt(1, 1).textFileName(), "# Game Text 1");
    EXPECT_EQ(valuesAt(3, 1).textFileName(), "# Game Text 1");
    EXPECT_EQ(valuesAt(4, 1).textFileName(), "# 01 - US State Capitals 1");
    EXPECT_EQ(valuesAt(5, 1).textFileName(), "# Reading 1");
    EXPECT_EQ(valuesAt(2, 4).colors, 1);
    EXPECT_EQ(valuesAt(2, 4).bEnableSound, 1);

    // Text, colours and sound are all set to something other than the defaults, so an overwritten
    // one would show. The level's own values do change: level 7 gives 995 - 6 x 55 = 665.
    GameOptionsRec o = valuesAt(4, 1);
    o.setTextFile("My cards");
    o.colors = 2;
    o.bEnableSound = 0;
    GameOptions::getValuesForGameAndLevelGameOptionsList(4, 7, &o, nullptr);
    EXPECT_EQ(o.flashTime, 665);
    EXPECT_EQ(o.questionType, 2);
    EXPECT_EQ(o.repeatWrongAnswers, 1);
    EXPECT_EQ(o.textFileName(), "My cards");
    EXPECT_EQ(o.colors, 2);
    EXPECT_EQ(o.bEnableSound, 0);
}

TEST(GameLevels, ValidationReplacesARecordMissingItsKeyFields)
{
    // Each round damages one field of a valid level 6 record. Any one of the four is enough to
    // have the whole record replaced, own text name included.
    for (int field = 0; field < 4; ++field) {
        GameOptionsRec o = valuesAt(3, 6);
        o.setTextFile("Mine");
        switch (field) {
        // A zero in the first byte makes the stored name empty.
        case 0: o.textFile[0] = 0; break;
        case 1: o.gamelevel = 0; break;
        case 2: o.textPosition = 0; break;
        case 3: o.questionType = 0; break;
        }
        // The 2 is the level to fall back on, not one to enforce: the intact record further down
        // stays at level 6.
        GameOptions::validateOptionsForGameAndLevelGameOptionsList(3, 2, &o, nullptr);
        EXPECT_EQ(o.gamelevel, 2) << field;
        EXPECT_EQ(o.flashTime, 239) << field;
        EXPECT_EQ(o.textFileName(), "# Game Text 1") << field;
    }
    GameOptionsRec kept = valuesAt(3, 6);
    kept.setTextFile("Mine");
    GameOptions::validateOptionsForGameAndLevelGameOptionsList(3, 2, &kept, nullptr);
    EXPECT_EQ(kept.textFileName(), "Mine");
    EXPECT_EQ(kept.gamelevel, 6);
}

// Fields from a damaged or hand-made file never index anything out of range.
TEST(GameLevels, RepairBringsEveryStoredFieldIntoRange)
{
    // Two kinds of damage are told apart. A level out of range leaves nothing to look up, so the
    // full level 1 defaults come in and the own text name is lost. With a good level, the values
    // are taken from the table again and the name stays.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(GameValsRec&);
        int level;      // expected afterwards
        bool ownText;   // the record's own text name survives
    } const cases[] = {
        {"level 12", [](GameValsRec& v) { v.options.gamelevel = 12; }, 1, false},
        {"level -3", [](GameValsRec& v) { v.options.gamelevel = -3; }, 1, false},
        {"width 9", [](GameValsRec& v) { v.options.width = 9; }, 6, true},
        {"height 0", [](GameValsRec& v) { v.options.height = 0; }, 6, true},
        {"words 7", [](GameValsRec& v) { v.options.numWordsToFlash = 7; }, 6, true},
        {"flash 0", [](GameValsRec& v) { v.options.flashTime = 0; }, 6, true},
        {"delay 0", [](GameValsRec& v) { v.options.delayTime = 0; }, 6, true},
        {"question 5", [](GameValsRec& v) { v.options.questionType = 5; }, 6, true},
        {"position -1", [](GameValsRec& v) { v.options.textPosition = -1; }, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameValsRec v;
        v.options = valuesAt(1, 6);
        v.options.setTextFile("Mine");
        v.options.colors = 2;
        c.damage(v);
        GameOptions::repairRecord(1, v, nullptr);
        EXPECT_TRUE(GameOptions::optionsInRange(v.options));
        EXPECT_EQ(v.options.gamelevel, c.level);
        EXPECT_EQ(v.options.textFileName(), c.ownText ? "Mine" : "# Game Text 1");
        // 890 is the table value of level 6 and 1000 that of level 1, so the time shows which
        // level the repair used.
        EXPECT_EQ(v.options.flashTime, c.level == 6 ? 890 : 1000);
    }
    // Here the options are valid and only the counters are damaged. Negative counts become 0, but
    // the line index goes to -1, its value before the first flash.
    GameValsRec counts;
    counts.options = valuesAt(1, 2);
    counts.totalWins[3] = -4;
    counts.numCorrect = -1;
    counts.numIncorrect = -9;
    counts.currentTextIdx = -77;
    GameOptions::repairRecord(1, counts, nullptr);
    EXPECT_EQ(counts.totalWins[3], 0);
    EXPECT_EQ(counts.numCorrect, 0);
    EXPECT_EQ(counts.numIncorrect, 0);
    EXPECT_EQ(counts.currentTextIdx, -1);
}

// Times game 5 on texts made up by the test. The catalog is built after the text is written, so
// that it lists it.
class SearchTimeTest : public GameTest {
protected:
    int32_t searchTime(const std::string& text, int level)
    {
        writeFile("Library/Game5/Probe", text);
        GameTextFileList list(5);
        // The defaults name another text and come with its time. The name is therefore changed
        // afterwards and the time worked out once more for Probe.
        GameOptionsRec o = valuesAt(5, level, &list.list());
        o.setTextFile("Probe");
        GameOptions::calculateGameFiveFlashTimeFromGameOptionsList(&o, &list.list());
        return o.flashTime;
    }
    // Builds count lines of wordsPerLine words. The space goes before each word but the first, so
    // no line begins or ends with one, and end follows the last line too.
    static std::string lines(int count, int wordsPerLine, const char* end = "\r\n")
    {
        std::string t;
        for (int l = 0; l < count; ++l) {
            for (int w = 0; w < wordsPerLine; ++w)
                t += w ? " word" : "word";
            t += end;
        }
        return t;
    }
};

// The divisions drop their remainders, so their order matters. Ten words a line at level 1 give
// 200 + 9 x 9 = 281 words a minute; 28100 / 60 = 468, and 60000 / 468 = 128 seconds. Twenty words
// a line, taken as 12, give 29900 / 60 = 498 and 120 seconds. At level 11 the speed is 881, which
// gives 1468 and 40 seconds.
TEST_F(SearchTimeTest, FollowsTheWordsPerLineAndTheLevel)
{
    // 600 words in 60 lines at level 1: 128 seconds.
    EXPECT_EQ(searchTime(lines(60, 10), 1), 128000);
    // One short line: the 3 s floor.
    EXPECT_EQ(searchTime("Just three words\r\n", 1), 3000);
    // 20 words a line count as 12: at level 1 wpm = 200 + 11 x 9 = 299.
    EXPECT_EQ(searchTime(lines(30, 20), 1), ((600 * 100) / (299 * 100 / 60)) * 1000);
    // Level 11 runs the formula too (L = 10).
    EXPECT_EQ(searchTime(lines(60, 10), 11), ((600 * 100) / ((200 + 330 + 9 * 39) * 100 / 60)) * 1000);
    // Any line end counts once: LF and CR texts time like CR LF ones.
    EXPECT_EQ(searchTime(lines(60, 10, "\n"), 1), 128000);
    EXPECT_EQ(searchTime(lines(60, 10, "\r"), 1), 128000);
}

TEST_F(SearchTimeTest, NeverDividesByZero)
{
    // No line end: one line of 600 words (12 a line at most), not a crash.
    std::string oneLine;
    for (int i = 0; i < 600; ++i)
        oneLine += "word ";
    // Zero line ends have to be taken as one line before the words are divided by them. The 600
    // words a line are then cut to 12, which gives 120 seconds.
    EXPECT_EQ(searchTime(oneLine, 1), ((600 * 100) / (299 * 100 / 60)) * 1000);
    // No words at all, with or without line ends, still give the shortest time of 3 seconds.
    EXPECT_EQ(searchTime("", 1), 3000);
    EXPECT_EQ(searchTime("\r\n\r\n", 1), 3000);

    // An empty catalog counts nothing.
    std::filesystem::remove_all(data() + "Library/Game5");
    // The folder is made again but left empty, so the catalog has no first text to fall back on
    // either.
    std::filesystem::create_directories(data() + "Library/Game5");
    GameTextFileList empty(5);
    GameOptionsRec o = valuesAt(5, 1, &empty.list());
    EXPECT_EQ(o.flashTime, 3000);
    // Both start at 7, so the zeros below must have been written by the call.
    uint32_t words = 7, lineEnds = 7;
    GameOptions::getNumWordsAndNLsGameOptionsList(&words, &lineEnds, &o, &empty.list());
    EXPECT_EQ(words, 0u);
    EXPECT_EQ(lineEnds, 0u);
}

TEST_F(SearchTimeTest, CountsWordsAndLineEndsOfTheNamedTextOrTheFirst)
{
    // With the default text gone, B text is the first in the catalog, which the missing name at
    // the end relies on.
    std::filesystem::remove(data() + "Library/Game5/# Reading 1");
    // The double space does not make an extra word, and CR LF, CR and LF count as one line end
    // each. That gives 5 words and 3 line ends, as nothing follows the last word.
    writeFile("Library/Game5/B text", "one  two\r\nthree\rfour\nfive");
    writeFile("Library/Game5/C text", "six\r\n");
    GameTextFileList list(5);
    GameOptionsRec o;
    o.setTextFile("B text");
    uint32_t words = 0, lineEnds = 0;
    GameOptions::getNumWordsAndNLsGameOptionsList(&words, &lineEnds, &o, &list.list());
    EXPECT_EQ(words, 5u);
    EXPECT_EQ(lineEnds, 3u);
    o.setTextFile("C text");
    GameOptions::getNumWordsAndNLsGameOptionsList(&words, &lineEnds, &o, &list.list());
    // The counts are set and not added to: 1, where the previous call left 5.
    EXPECT_EQ(words, 1u);
    // A name not in the catalog counts the first text.
    o.setTextFile("missing");
    GameOptions::getNumWordsAndNLsGameOptionsList(&words, &lineEnds, &o, &list.list());
    EXPECT_EQ(words, 5u);
    EXPECT_EQ(lineEnds, 3u);
}

} // namespace
