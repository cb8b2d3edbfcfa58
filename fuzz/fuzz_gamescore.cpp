// Feeds arbitrary bytes to the score-file reader of the games, then brings the
// record into range as a game does before playing it: whatever the bytes,
// every field must index its tables, and the record must write back whole.
#include "games/core/GameOptions.h"
#include "games/core/GameRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GameValsRec rec;
    const bool whole = decodeGameValsRec(bytes, rec);
    check(whole == (size >= gamescorefile::kSize));
    if (!whole)
        return 0;
    check(std::memchr(rec.options.textFile, 0, GameOptionsRec::kTextFileSize) != nullptr);

    // Read back as stored: the same bytes but for the ignored fill and reserve.
    GameValsRec again;
    check(decodeGameValsRec(encodeGameValsRec(rec), again));
    check(encodeGameValsRec(again) == encodeGameValsRec(rec));

    const int game = 1 + (size % 5);
    GameOptions::repairRecord(game, rec, nullptr);
    check(GameOptions::optionsInRange(rec.options));
    const GameOptionsRec& o = rec.options;
    check(o.gamelevel >= kFirstLevel && o.gamelevel <= kChallengeLevel);
    check(rec.totalWins[o.gamelevel - 1] >= 0);
    check(rec.numCorrect >= 0 && rec.numIncorrect >= 0 && rec.currentTextIdx >= -1);
    check(encodeGameValsRec(rec).size() == gamescorefile::kSize);
    return 0;
}
