#pragma once
#include <cstdint>

#include "games/core/GameRecords.h"

class LeafCat;

// The values a game's options take at each level, the defaults of a new score
// record, the check of a loaded record, and the Search/Scan time. Class
// operations only; list is the catalog of the game's texts (GameTextFileList).
class GameOptions {
public:
    static constexpr int32_t kBaseFlashTime = 1000;
    static constexpr int32_t kBaseDelayTime = 1000;
    static constexpr int32_t kSearchTimeFloor = 3000;

    // The built-in text a game starts with: "# Game Text 1" (games 1 to 3),
    // "# 01 - US State Capitals 1" (4), "# Reading 1" (5).
    static const char* defaultTextFile(int game);

    // getValues... with isDefault YES: text, colours and sound are set too.
    static void getDefaultsForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                          const LeafCat* list);
    // With isDefault NO: text, colours and sound stay.
    static void getValuesForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                        const LeafCat* list);
    static void getValuesAndLevelGameOptionsListIsDefault(int game, int level, GameOptionsRec* options,
                                                          const LeafCat* list, bool isDefault);

    // Leaves the record alone when its text name, level, flash position and
    // question type are all set; otherwise the defaults of the game at level.
    static void validateOptionsForGameAndLevelGameOptionsList(int game, int level, GameOptionsRec* options,
                                                              const LeafCat* list);

    // Sets flashTime of a Search/Scan record from its text and level. A text
    // with no line end counts as one line, and the time is at least 3 s.
    static void calculateGameFiveFlashTimeFromGameOptionsList(GameOptionsRec* options, const LeafCat* list);
    // The words and line ends of the record's text (the first of the catalog
    // when its name is not there); both 0 for an empty catalog or a text that
    // cannot be read ("GameWordFileErr" is shown for the latter).
    static void getNumWordsAndNLsGameOptionsList(uint32_t* words, uint32_t* lineEnds, const GameOptionsRec* options,
                                                 const LeafCat* list);

    // Whether every field lies in what the tables and the sheet can give:
    // level 1 to 11, flash and delay above 0, 2 to 4 words, width 1 to 3,
    // height 1 to 5, question type and position 1 or 2, and a text name.
    static bool optionsInRange(const GameOptionsRec& options);
    // Brings a stored or imported record into range before anything indexes
    // with it: the validation above at level 1, then a level outside 1 to 11
    // gives the level-1 defaults and any other field out of range the values of
    // the record's level (text, colours and sound kept); negative counts become
    // 0 and a text index below -1 becomes -1.
    static void repairRecord(int game, GameValsRec& vals, const LeafCat* list);
};
