#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The records of the games: the options a user plays a game with, the user's
// score record of one game, and one unit of a loaded game text.
//
// In memory these are plain value records; the score record is written and
// read field by field, little-endian, at the offsets of gamescorefile below,
// never by copying a struct.

// Games by number.
enum GameNumber : int {
    kEyeSpanGame = 1,
    kEyeSpanCompGame = 2,
    kTachistoscopeGame = 3,
    kFlashCardGame = 4,
    kSearchScanGame = 5,
};
constexpr int kFirstGame = 1;
constexpr int kLastGame = 5;
constexpr bool isGameNumber(int game) { return game >= kFirstGame && game <= kLastGame; }

// Levels 1 to 10, and 11, the Challenge (custom) level.
constexpr int kFirstLevel = 1;
constexpr int kChallengeLevel = 11;
constexpr int kLevelCount = 11;

struct GameOptionsRec {
    static constexpr size_t kTextFileSize = 256;

    char textFile[kTextFileSize] = {}; // name of the game text, Mac Roman, NUL-terminated
    int16_t gamelevel = 0;             // 1 to 10, 11 the Challenge level
    int32_t flashTime = 0;             // ms a flash stays on screen; game 5: the search time in ms
    int32_t colors = 0;                // 1 black on white; anything else light text on black
    int32_t delayTime = 0;             // ms between an answer and the next flash (games 1, 2)
    int16_t numWordsToFlash = 0;       // 2 to 4 (games 1, 2)
    int32_t width = 0;                 // spread of the flashed words, 1 narrow to 3 wide
    int16_t height = 0;                // rows of the flashed words, 1 to 5
    int32_t questionType = 0;          // 1 four buttons, 2 typed (games 3, 4)
    int32_t textPosition = 0;          // 1 centred, 2 at a random place (games 3, 4)
    uint8_t repeatWrongAnswers = 0;    // non-zero: a missed card comes back (game 4)
    uint8_t bEnableSound = 0;          // non-zero: the right and wrong sounds play

    // The name up to its NUL.
    std::string textFileName() const;
    // Cut to 255 bytes; the rest of the field becomes 0.
    void setTextFile(std::string_view macRomanName);
};

struct GameValsRec {
    GameOptionsRec options;
    int16_t totalWins[kLevelCount] = {}; // games won, by level - 1
    int16_t numIncorrect = 0;            // the game in progress
    int16_t numCorrect = 0;
    int32_t currentTextIdx = -1; // last line used; -1 before the first
    // The record's 500 reserve bytes are always zero and not held here.
};

// One unit of a game text in memory: a line of games 1 to 4 (up to six texts)
// or one token of a Search/Scan text (a word, a run of spaces or a line end)
// with its box and page once laid out. A token is held whole, however long,
// so any word of a text can be the one searched for.
struct GameWordRec {
    static constexpr size_t kTextCount = 6;
    static constexpr size_t kTextSize = 64; // 63 characters and a NUL

    char text[kTextCount][kTextSize] = {};
    std::string word;
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    int16_t page = 0;

    std::string_view textAt(size_t slot) const;
    std::string_view wordText() const { return word; }
};

// ---------------------------------------------------------------------------
// The score file "game%d.db": one GameValsRec, 828 bytes, no header.
namespace gamescorefile {
constexpr size_t kTextFile = 0; // 256 bytes
constexpr size_t kGamelevel = 256; // then 2 fill
constexpr size_t kFlashTime = 260;
constexpr size_t kColors = 264;
constexpr size_t kDelayTime = 268;
constexpr size_t kNumWordsToFlash = 272; // then 2 fill
constexpr size_t kWidth = 276;
constexpr size_t kHeight = 280; // then 2 fill
constexpr size_t kQuestionType = 284;
constexpr size_t kTextPosition = 288;
constexpr size_t kRepeatWrongAnswers = 292;
constexpr size_t kEnableSound = 293; // then 2 fill
constexpr size_t kTotalWins = 296;   // 11 x 2
constexpr size_t kNumIncorrect = 318;
constexpr size_t kNumCorrect = 320; // then 2 fill
constexpr size_t kCurrentTextIdx = 324;
constexpr size_t kReserve = 328; // 500 zero bytes
constexpr size_t kReserveSize = 500;
constexpr size_t kSize = 828;

static_assert(kTotalWins + 2 * kLevelCount == kNumIncorrect);
static_assert(kReserve + kReserveSize == kSize, "the score record is 828 bytes");

// The file's name for a game: "game1.db" to "game5.db".
std::string fileName(int game);
} // namespace gamescorefile

// Writes the 828 bytes; fill and reserve bytes are 0, the whole 256-byte
// textFile (tail included) as held.
std::string encodeGameValsRec(const GameValsRec& rec);
// Reads the record from the first 828 bytes; false (rec untouched) when fewer
// are given. textFile is always NUL-terminated afterwards. The values are
// taken as stored: GameOptions::repairRecord brings them into range.
bool decodeGameValsRec(std::string_view bytes, GameValsRec& rec);
