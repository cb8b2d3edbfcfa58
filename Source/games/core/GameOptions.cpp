/*
 * Fills a game's option record from per-level tables, works out the Search/Scan time from the
 * words of the record's text, and brings loaded records back into range. Defaults and plain level
 * values share one routine, which differs only in whether text, sound and colours are replaced.
 * For game 5 that routine goes on to read the text file, so filling or repairing such a record can
 * touch the disk and show an alert. Nothing is kept between calls; results go into the caller's
 * record.
 */
#include "games/core/GameOptions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafCat.h"
#include "games/core/GameTextFormat.h"
#include "games/core/GameTextStore.h"
#include "platform/AtomicFile.h"
#include "platform/StringTables.h"

namespace {

// Games 1 and 2: flash (game 1 also delay), delay, words, width, height by level.
struct EyeSpanRow {
    int32_t flash;
    int32_t delay;
    int16_t words;
    int32_t width;
    int16_t height;
};

constexpr EyeSpanRow kEyeSpan[10] = {
    {1000, 1000, 2, 2, 1}, {978, 978, 2, 2, 1}, {956, 956, 2, 2, 1}, {934, 934, 3, 2, 2}, {912, 912, 3, 2, 2},
    {890, 890, 3, 3, 3},   {868, 868, 3, 3, 3}, {846, 846, 4, 3, 4}, {824, 824, 4, 3, 4}, {800, 800, 4, 3, 5},
};
constexpr EyeSpanRow kEyeSpanComp[10] = {
    {4000, 1000, 3, 2, 1}, {3778, 978, 3, 2, 1}, {3556, 956, 3, 2, 1}, {3334, 934, 3, 2, 2}, {3112, 912, 3, 2, 2},
    {2890, 890, 4, 3, 3},  {2668, 868, 4, 3, 3}, {2446, 846, 4, 3, 4}, {2224, 824, 4, 3, 4}, {2000, 800, 4, 3, 5},
};
constexpr int32_t kTachistoscopeFlash[10] = {250, 239, 228, 217, 205, 194, 183, 172, 161, 150};
constexpr int32_t kFlashCardFlash[10] = {995, 940, 885, 830, 775, 720, 665, 610, 555, 500};

// Guards the ten-entry tables: level - 1 serves as an index only after this holds, so level 11 has
// no row in them.
bool tableLevel(int level) { return level >= 1 && level <= 10; }

void applyEyeSpanRow(GameOptionsRec& o, const EyeSpanRow& row)
{
    o.flashTime = row.flash;
    o.delayTime = row.delay;
    o.numWordsToFlash = row.words;
    o.width = row.width;
    o.height = row.height;
}

} // namespace

const char* GameOptions::defaultTextFile(int game)
{
    switch (game) {
    case kFlashCardGame:
        return "# 01 - US State Capitals 1";
    case kSearchScanGame:
        return "# Reading 1";
    default:
        return "# Game Text 1";
    }
}

void GameOptions::getDefaultsForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                            const LeafCat* list)
{
    getValuesAndLevelGameOptionsListIsDefault(game, level, options, list, true);
}

void GameOptions::getValuesForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                          const LeafCat* list)
{
    getValuesAndLevelGameOptionsListIsDefault(game, level, options, list, false);
}

void GameOptions::getValuesAndLevelGameOptionsListIsDefault(int game, int level, GameOptionsRec* options,
                                                            const LeafCat* list, bool isDefault)
{
    if (!options)
        return;
    GameOptionsRec& o = *options;
    if (isDefault) {
        o.setTextFile("# Game Text 1");
        o.bEnableSound = 1;
        o.colors = 1;
    }
    o.gamelevel = static_cast<int16_t>(level);
    // These base values are set before the switch, so a game or level without a table row still
    // ends with a complete record: game 1 at level 11 keeps 1000 ms, 1000 ms, 2 words, width 2 and
    // height 1.
    o.flashTime = kBaseFlashTime;
    o.delayTime = kBaseDelayTime;
    o.numWordsToFlash = 2;
    o.width = 2;
    o.height = 1;
    o.questionType = 1;
    o.textPosition = 1;
    o.repeatWrongAnswers = 0;
    if (!isGameNumber(game))
        return;

    const int i = level - 1;
    switch (game) {
    case kEyeSpanGame:
        if (tableLevel(level))
            applyEyeSpanRow(o, kEyeSpan[i]);
        break;
    case kEyeSpanCompGame:
        if (tableLevel(level))
            applyEyeSpanRow(o, kEyeSpanComp[i]);
        break;
    case kTachistoscopeGame:
        if (tableLevel(level)) {
            o.flashTime = kTachistoscopeFlash[i];
            // Level 5 gives 205 ms with buttons and centred text; level 6 gives 194 ms, typed
            // answers and random places.
            if (level >= 6) {
                o.questionType = 2;
                o.textPosition = 2;
            }
        }
        break;
    case kFlashCardGame:
        if (isDefault)
            o.setTextFile(defaultTextFile(game));
        if (tableLevel(level)) {
            o.flashTime = kFlashCardFlash[i];
            // Cards come back through level 8 while typing starts at 6, so levels 6 to 8 have
            // both.
            o.repeatWrongAnswers = level <= 8 ? 1 : 0;
            if (level >= 6)
                o.questionType = 2;
        }
        break;
    case kSearchScanGame:
        if (isDefault)
            o.setTextFile(defaultTextFile(game));
        // Needs gamelevel and textFile already set, since the time is worked out from both; level
        // 11 gets a computed time here too.
        calculateGameFiveFlashTimeFromGameOptionsList(&o, list);
        break;
    }
}

void GameOptions::validateOptionsForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                                const LeafCat* list)
{
    if (!options)
        return;
    // Looks only for unset fields, so a level of 40 passes here and is left to repairRecord.
    if (options->textFile[0] != '\0' && options->gamelevel != 0 && options->textPosition != 0 &&
        options->questionType != 0)
        return;
    getDefaultsForGameAndLevelGameOptionsList(game, level, options, list);
}

void GameOptions::calculateGameFiveFlashTimeFromGameOptionsList(GameOptionsRec* options, const LeafCat* list)
{
    if (!options)
        return;
    uint32_t words = 0;
    uint32_t lines = 0;
    getNumWordsAndNLsGameOptionsList(&words, &lines, options, list);
    // 64-bit, truncating as the formula does: a long text does not overflow,
    // and a text without a line end counts as one line.
    const int64_t w = words;
    // Average words per line, held to 1 to 12 below: 500 words in 50 lines give 10.
    int64_t wpl = w / std::max<int64_t>(lines, 1);
    if (wpl <= 0)
        wpl = 1;
    if (wpl >= 13)
        wpl = 12;
    const int64_t L = std::clamp<int64_t>(options->gamelevel, kFirstLevel, kChallengeLevel) - 1;
    // For those 500 words at level 1, step is 9, wpm 281 and d 468, so 50000 / 468 gives 106 and
    // the time is 106000 ms; at level 11 it is 34000 ms. wpm is at least 200, so d is at least 333
    // and never a zero divisor.
    const int64_t step = (100 + 33 * L) / 11;
    const int64_t wpm = 200 + 33 * L + (wpl - 1) * step;
    const int64_t d = (wpm * 100) / 60;
    // Dividing before the factor of 1000 leaves whole seconds. A text without words gives 0, which
    // the floor raises to 3000 ms.
    int64_t flash = ((w * 100) / d) * 1000;
    flash = std::clamp<int64_t>(flash, kSearchTimeFloor, std::numeric_limits<int32_t>::max());
    options->flashTime = static_cast<int32_t>(flash);
}

void GameOptions::getNumWordsAndNLsGameOptionsList(uint32_t* words, uint32_t* lineEnds, const GameOptionsRec* options,
                                                   const LeafCat* list)
{
    // Counting into locals lets either out pointer be null.
    uint32_t w = 0;
    uint32_t n = 0;
    // A null list or record gives -1, which skips the read without an alert.
    const int index = list && options ? GameTextFileUtils::catalogIndexFor(options->textFile, *list) : -1;
    if (index >= 0) {
        std::string bytes;
        if (platform::AtomicFile::read(list->getFSRefAtIndex(index).path, bytes))
            countWordsAndLineEnds(bytes, w, n);
        else
            LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "GameWordFileErr"), 0, 2);
    }
    if (words)
        *words = w;
    if (lineEnds)
        *lineEnds = n;
}

bool GameOptions::optionsInRange(const GameOptionsRec& o)
{
    // colors and the two byte flags are not tested, as gamesheet::show accepts every value of
    // them.
    return o.textFile[0] != '\0' && o.gamelevel >= kFirstLevel && o.gamelevel <= kChallengeLevel &&
           o.flashTime > 0 && o.delayTime > 0 && o.numWordsToFlash >= 2 && o.numWordsToFlash <= 4 && o.width >= 1 &&
           o.width <= 3 && o.height >= 1 && o.height <= 5 && (o.questionType == 1 || o.questionType == 2) &&
           (o.textPosition == 1 || o.textPosition == 2);
}

void GameOptions::repairRecord(int game, GameValsRec& vals, const LeafCat* list)
{
    GameOptionsRec& o = vals.options;
    // Must run first: an empty text name needs the full defaults, because the values call further
    // down would keep it empty.
    validateOptionsForGameAndLevelGameOptionsList(game, kFirstLevel, &o, list);
    // The level is settled before the other fields because the last branch passes it on. For game
    // 1 at level 7 with width 9, that branch restores the whole row (868 ms, 868 ms, 3 words,
    // width 3, height 3), not just the width.
    if (o.gamelevel < kFirstLevel || o.gamelevel > kChallengeLevel)
        getDefaultsForGameAndLevelGameOptionsList(game, kFirstLevel, &o, list);
    else if (!optionsInRange(o))
        getValuesForGameAndLevelGameOptionsList(game, o.gamelevel, &o, list);
    for (int16_t& wins : vals.totalWins)
        wins = std::max<int16_t>(wins, 0);
    vals.numCorrect = std::max<int16_t>(vals.numCorrect, 0);
    vals.numIncorrect = std::max<int16_t>(vals.numIncorrect, 0);
    vals.currentTextIdx = std::max<int32_t>(vals.currentTextIdx, -1);
}
