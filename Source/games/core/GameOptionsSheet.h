#pragma once
#include <cstdint>
#include <optional>

#include "games/core/GameRecords.h"

// The rules of the game options sheet, apart from its widgets: which controls
// a game shows, how a record is shown in the controls and read back from
// them, and the limits of the two time fields.
namespace gamesheet {

// Controls a game can hide (each with its label).
enum Control : uint32_t {
    kQuestionType = 1u << 0,
    kFlashPosition = 1u << 1,
    kRepeatWrong = 1u << 2,
    kAnswerTimeLabel = 1u << 3, // the time field's label for game 5 (seconds)
    kFlashTimeLabel = 1u << 4,  // the time field's label for games 1 to 4 (ms)
    kHeight = 1u << 5,
    kWidth = 1u << 6,
    kWordCount = 1u << 7,
    kDelay = 1u << 8, // label, field and stepper
};
uint32_t hiddenControls(int game);

struct Limits {
    int32_t lo;
    int32_t hi;
    int32_t clamp(int64_t v) const { return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v); }
};
// The time field: 30 to 5000 ms (games 1 to 4), 1 to 60 s (game 5).
Limits timeLimits(int game);
// The delay field: 500 to 5000 ms.
Limits delayLimits();
// What one click of each stepper adds.
int32_t timeStep(int game);
int32_t delayStep();

// A level's cell in the 2 x 5 matrix (levels 1 to 5 on row 0); none for 11.
struct Cell {
    int row;
    int column;
};
std::optional<Cell> cellForLevel(int level);
int levelForCell(const Cell& cell);

// What the controls hold.
struct Values {
    int level = 1;         // 1 to 10: a cell; 11: Custom on
    int64_t timeField = 0; // ms, or s for game 5
    int64_t delayField = 0;
    int wordItem = 0;   // 2, 3, 4 words
    int widthItem = 0;  // width 1, 2, 3
    int heightItem = 0; // height 1 to 5
    int colorItem = 0;  // 0 black on white, 1 light on black
    int positionItem = 0; // 0 centred, 1 random
    int questionItem = 0; // 0 buttons, 1 typed
    bool sound = false;
    bool repeat = false;
};

Values show(int game, const GameOptionsRec& options);
// Every field is written whatever the game: hidden controls give back what
// show put into them. The text name is the caller's (the selected menu item).
void read(int game, const Values& values, GameOptionsRec& options);

} // namespace gamesheet
