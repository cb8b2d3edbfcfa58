// Where the Eye-Span games put their words, and the options sheet's rules.

#include <gtest/gtest.h>

#include <set>

#include "games/core/GameOptions.h"
#include "games/core/GameOptionsSheet.h"
#include "games/core/GameServices.h"
#include "games/core/WordPlacement.h"

namespace {

// Sample measurements behind the expected places. The four word widths add up to 220, so four
// words leave 380 of the 600 free. The origin keeps its default here, and the expected places
// count from 0.
EyeSpanMetrics metrics()
{
    EyeSpanMetrics m;
    m.width = 600;
    m.height = 300;
    m.wordWidths = {40, 50, 60, 70};
    m.spaceWidth = 5;
    m.firstWordHeight = 20;
    return m;
}

// Runs eyeSpanTextPoints() on places that start at zero and returns all four. Entries past the
// number of words carry no result, so callers look only at the first ones.
std::array<PlacePoint, 4> place(int width, int height, int words, RandomSource& random,
                                const EyeSpanMetrics& m = metrics())
{
    GameOptionsRec o;
    o.width = width;
    o.height = height;
    o.numWordsToFlash = static_cast<int16_t>(words);
    std::array<PlacePoint, 4> p{};
    eyeSpanTextPoints(m, o, random, p);
    return p;
}

// Top edge of a word centred on line k, where the lines lie a sixth of the height apart: k * 50
// less half of the 20 word height. row(3) is 150 - 10 = 140, the middle row.
float row(int k) { return k * 300.f / 6 - 10; }

TEST(EyeSpanPlaces, LevelOneSpreadsTwoWordsWithEqualGapsOnTheMiddleRow)
{
    RandomSource random;
    const auto p = place(2, 1, 2, random);
    // Two words have three gaps, counting both margins: (600 - 90) / 3 = 170. The words then start
    // at 170 and 380, and the second ends at 430, 170 short of the edge.
    const float g = (600.f - 40 - 50) / 3;
    EXPECT_FLOAT_EQ(p[0].x, g);
    EXPECT_FLOAT_EQ(p[1].x - (p[0].x + 40), g);
    EXPECT_FLOAT_EQ(600 - (p[1].x + 50), g);
    EXPECT_FLOAT_EQ(p[0].y, row(3));
    EXPECT_FLOAT_EQ(p[1].y, row(3));
}

TEST(EyeSpanPlaces, WidthsFollowTheirTable)
{
    RandomSource random;
    auto wide = place(3, 1, 4, random);
    EXPECT_FLOAT_EQ(wide[0].x, 5);
    EXPECT_FLOAT_EQ(wide[3].x, 600 - 70 - 5);
    // The outer words sit one space from the edges, but the gap is a third of the whole 380,
    // margins not taken off. At 126.67 a gap, the third word ends at 408.33 and the fourth starts
    // at 525.
    const float g = (600.f - 220) / 3;
    EXPECT_FLOAT_EQ(wide[1].x, 5 + 40 + g);
    EXPECT_FLOAT_EQ(wide[2].x, wide[1].x + 50 + g);

    auto wide3 = place(3, 1, 3, random);
    EXPECT_FLOAT_EQ(wide3[1].x, 300 - 25);
    EXPECT_FLOAT_EQ(wide3[2].x, 600 - 60 - 5);

    // Narrow lines grow outward from the centre at 300. With an even number of words the middle
    // space straddles it, 297.5 to 302.5; with three words the second word is centred on it, 275
    // to 325.
    auto narrow4 = place(1, 1, 4, random);
    EXPECT_FLOAT_EQ(narrow4[1].x, 300 - 2.5f - 50);
    EXPECT_FLOAT_EQ(narrow4[0].x, narrow4[1].x - 5 - 40);
    EXPECT_FLOAT_EQ(narrow4[2].x, 302.5f);
    EXPECT_FLOAT_EQ(narrow4[3].x, 302.5f + 60 + 5);

    auto narrow3 = place(1, 1, 3, random);
    EXPECT_FLOAT_EQ(narrow3[1].x, 275);
    EXPECT_FLOAT_EQ(narrow3[2].x, 300 + 25 + 5);
    auto narrow2 = place(1, 1, 2, random);
    EXPECT_FLOAT_EQ(narrow2[0].x, 300 - 2.5f - 40);
    EXPECT_FLOAT_EQ(narrow2[1].x, 302.5f);

    auto medium4 = place(2, 1, 4, random);
    // Medium width counts both margins as gaps, so four words have five of them: 380 / 5 = 76. The
    // last word starts at 454 and ends at 524, 76 from the edge.
    const float g4 = (600.f - 220) / 5;
    EXPECT_FLOAT_EQ(medium4[0].x, g4);
    EXPECT_FLOAT_EQ(medium4[3].x, g4 + 40 + g4 + 50 + g4 + 60 + g4);
}

TEST(EyeSpanPlaces, HeightsFollowTheirTableWithTheirRandomRows)
{
    struct Case {
        int height, words;
        // Zeros in these cases fill the places past the word count, and the loop below stops
        // before reaching them.
        std::array<int, 4> rows; // 0: either of two rows, see below
    } const cases[] = {
        {1, 4, {3, 3, 3, 3}}, {2, 4, {2, 2, 3, 3}}, {2, 2, {2, 3, 0, 0}}, {3, 4, {2, 3, 3, 4}},
        {3, 3, {2, 3, 4, 0}}, {3, 2, {2, 4, 0, 0}}, {4, 4, {1, 2, 3, 4}}, {4, 2, {1, 4, 0, 0}},
        {5, 4, {1, 2, 4, 5}}, {5, 3, {1, 3, 5, 0}}, {5, 2, {1, 5, 0, 0}},
    };
    RandomSource random;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.words);
        const auto p = place(2, c.height, c.words, random);
        for (int i = 0; i < c.words; ++i)
            EXPECT_FLOAT_EQ(p[i].y, row(c.rows[i])) << i;
    }
    // Height 2 with three words: 2, then 2, 3 or 3, 3; height 4: 1, 2 or 3, 4.
    std::set<std::pair<float, float>> seen2;
    std::set<float> seen4;
    // The choice of row is random, so many rounds are needed for both outcomes to turn up.
    for (int i = 0; i < 60; ++i) {
        const auto p = place(2, 2, 3, random);
        EXPECT_FLOAT_EQ(p[0].y, row(2));
        seen2.insert({p[1].y, p[2].y});
        const auto q = place(2, 4, 3, random);
        EXPECT_FLOAT_EQ(q[0].y, row(1));
        EXPECT_FLOAT_EQ(q[2].y, row(4));
        seen4.insert(q[1].y);
    }
    // The sets are compared whole, so an outcome that never came up fails as surely as an
    // unexpected one. Sets compare floats exactly, which works because rows 2 and 3 are the whole
    // numbers 90 and 140.
    EXPECT_EQ(seen2, (std::set<std::pair<float, float>>{{row(2), row(3)}, {row(3), row(3)}}));
    EXPECT_EQ(seen4, (std::set<float>{row(2), row(3)}));
}

TEST(EyeSpanPlaces, ValuesOutsideTheTablesLeaveThePlacesAndTheOriginMovesThem)
{
    RandomSource random;
    GameOptionsRec o;
    o.width = 7;
    o.height = 9;
    o.numWordsToFlash = 2;
    // Distinct starting values show that a place was left alone, not reset to zero.
    std::array<PlacePoint, 4> p{{{11, 12}, {13, 14}, {15, 16}, {17, 18}}};
    eyeSpanTextPoints(metrics(), o, random, p);
    EXPECT_FLOAT_EQ(p[0].x, 11);
    EXPECT_FLOAT_EQ(p[1].y, 14);

    EyeSpanMetrics m = metrics();
    m.originX = 100;
    m.originY = 50;
    const auto moved = place(3, 1, 2, random, m);
    EXPECT_FLOAT_EQ(moved[0].x, 105);
    EXPECT_FLOAT_EQ(moved[0].y, 50 + row(3));
}

// ---------------------------------------------------------------- options sheet rules

TEST(GameOptionsSheetRules, LevelsMapToTheTwoRowsOfCells)
{
    EXPECT_FALSE(gamesheet::cellForLevel(11));
    for (int level = 1; level <= 10; ++level) {
        const auto cell = gamesheet::cellForLevel(level);
        ASSERT_TRUE(cell);
        EXPECT_EQ(gamesheet::levelForCell(*cell), level);
    }
    // Rows and columns count from 0 with five levels to a row: level 7 gives (7 - 1) / 5 = 1 and
    // (7 - 1) % 5 = 1.
    EXPECT_EQ(gamesheet::cellForLevel(7)->row, 1);
    EXPECT_EQ(gamesheet::cellForLevel(7)->column, 1);
    EXPECT_EQ(gamesheet::cellForLevel(5)->row, 0);
    EXPECT_EQ(gamesheet::cellForLevel(5)->column, 4);
}

TEST(GameOptionsSheetRules, ARecordShownAndReadBackIsTheSameForEveryGame)
{
    for (int game = 1; game <= 5; ++game) {
        for (int level = 1; level <= 11; ++level) {
            SCOPED_TRACE(testing::Message() << game << " " << level);
            GameOptionsRec o;
            GameOptions::getDefaultsForGameAndLevelGameOptionsList(game, level, &o, nullptr);
            o.colors = level % 2 ? 1 : 2;
            o.bEnableSound = level % 3 ? 1 : 0;
            // This is 128 whole seconds, so nothing is lost in the seconds field. It lies above
            // the 60 that timeLimits(5) allows, so show() and read() must pass it on unclamped.
            if (game == 5)
                o.flashTime = 128000;
            // Starting from a copy keeps the fields that read() does not write, so the encoded
            // records can be compared whole.
            GameOptionsRec back = o;
            gamesheet::read(game, gamesheet::show(game, o), back);
            EXPECT_EQ(encodeGameValsRec({back}), encodeGameValsRec({o}));
        }
    }
    GameOptionsRec o;
    o.flashTime = 7999;
    EXPECT_EQ(gamesheet::show(5, o).timeField, 7); // whole seconds
    gamesheet::Values v;
    v.timeField = 90;
    gamesheet::read(5, v, o);
    EXPECT_EQ(o.flashTime, 90000);
}

TEST(GameOptionsSheetRules, EachGameHidesWhatMeansNothingForIt)
{
    using namespace gamesheet;
    // The result is a set of bit flags, compared in full here and tested flag by flag below.
    EXPECT_EQ(hiddenControls(1), kQuestionType | kFlashPosition | kRepeatWrong | kAnswerTimeLabel);
    EXPECT_EQ(hiddenControls(2), hiddenControls(1));
    EXPECT_FALSE(hiddenControls(4) & kRepeatWrong);
    EXPECT_TRUE(hiddenControls(5) & kFlashTimeLabel);
    EXPECT_FALSE(hiddenControls(5) & kAnswerTimeLabel);
    // Clamping pulls a value to the nearer limit: 20 rises to 30, 7000 drops to 5000. Game 5
    // counts in seconds, so its 90 drops to 60.
    EXPECT_EQ(timeLimits(1).clamp(20), 30);
    EXPECT_EQ(timeLimits(3).clamp(7000), 5000);
    EXPECT_EQ(timeLimits(5).clamp(90), 60);
    EXPECT_EQ(delayLimits().clamp(100), 500);
}

} // namespace
