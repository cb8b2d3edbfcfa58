/*
 * Translates between an option record and the item indexes and numbers of the sheet's controls,
 * and gives the visibility mask and limits for each game. show and read are inverses for records
 * in range, except that game 5 drops part seconds. Neither applies timeLimits or delayLimits; that
 * is left to the caller.
 */
#include "games/core/GameOptionsSheet.h"

#include <algorithm>

namespace gamesheet {

// A set bit means hidden. Each game from 1 to 5 hides exactly one of the two time labels; an
// unknown game hides nothing.
uint32_t hiddenControls(int game)
{
    switch (game) {
    case kEyeSpanGame:
    case kEyeSpanCompGame:
        return kQuestionType | kFlashPosition | kRepeatWrong | kAnswerTimeLabel;
    case kTachistoscopeGame:
        return kRepeatWrong | kAnswerTimeLabel | kHeight | kWidth | kWordCount | kDelay;
    case kFlashCardGame:
        return kAnswerTimeLabel | kHeight | kWidth | kWordCount | kDelay | kFlashPosition;
    case kSearchScanGame:
        return kFlashTimeLabel | kRepeatWrong | kHeight | kWidth | kWordCount | kDelay | kFlashPosition |
               kQuestionType;
    default:
        return 0;
    }
}

Limits timeLimits(int game) { return game == kSearchScanGame ? Limits{1, 60} : Limits{30, 5000}; }
Limits delayLimits() { return {500, 5000}; }
int32_t timeStep(int game) { return game == kSearchScanGame ? 1 : 10; }
int32_t delayStep() { return 10; }

std::optional<Cell> cellForLevel(int level)
{
    if (level < 1 || level > 10)
        return std::nullopt;
    // Level 7 becomes row 1, column 1, and levelForCell turns that back into 1 + 5 + 1 = 7.
    return Cell{level > 5 ? 1 : 0, (level - 1) % 5};
}

int levelForCell(const Cell& cell) { return cell.column + 5 * cell.row + 1; }

Values show(int game, const GameOptionsRec& o)
{
    Values v;
    v.level = o.gamelevel;
    v.timeField = game == kSearchScanGame ? o.flashTime / 1000 : o.flashTime;
    v.delayField = o.delayTime;
    // A value outside the menu still selects an item: 2 words here, width 3 and the nearest height
    // below.
    v.wordItem = o.numWordsToFlash == 4 ? 2 : o.numWordsToFlash == 3 ? 1 : 0;
    v.widthItem = o.width == 1 ? 0 : o.width == 2 ? 1 : 2;
    v.heightItem = std::clamp<int>(o.height - 1, 0, 4);
    v.colorItem = o.colors == 1 ? 0 : 1;
    v.sound = o.bEnableSound != 0;
    v.repeat = o.repeatWrongAnswers != 0;
    v.positionItem = o.textPosition == 1 ? 0 : 1;
    v.questionItem = o.questionType == 1 ? 0 : 1;
    return v;
}

void read(int game, const Values& v, GameOptionsRec& o)
{
    // Multiplied in 64 bits and then clamped, so 3000000 s is stored as INT32_MAX instead of
    // wrapping negative.
    const int64_t time = game == kSearchScanGame ? v.timeField * 1000 : v.timeField;
    o.flashTime = static_cast<int32_t>(std::clamp<int64_t>(time, 0, INT32_MAX));
    o.delayTime = static_cast<int32_t>(std::clamp<int64_t>(v.delayField, 0, INT32_MAX));
    o.colors = v.colorItem == 0 ? 1 : 2;
    o.numWordsToFlash = static_cast<int16_t>(v.wordItem + 2);
    o.width = v.widthItem == 0 ? 1 : v.widthItem == 1 ? 2 : 3;
    o.height = static_cast<int16_t>(v.heightItem + 1);
    o.questionType = v.questionItem == 0 ? 1 : 2;
    o.textPosition = v.positionItem == 0 ? 1 : 2;
    o.repeatWrongAnswers = v.repeat ? 1 : 0;
    o.bEnableSound = v.sound ? 1 : 0;
    o.gamelevel = static_cast<int16_t>(v.level);
}

} // namespace gamesheet
