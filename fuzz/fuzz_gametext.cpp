// Feeds arbitrary bytes to the readers of game texts: the first byte picks the
// game (1 to 5), the rest is the text as a game reads it; the whole input is
// also read as a game-text export file. Each unit read must fit its slots.
#include "games/core/GameTextFormat.h"
#include "games/core/GameTextStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

template <size_t N>
size_t terminated(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    check(nul != nullptr);
    return static_cast<size_t>(static_cast<const char*>(nul) - field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int game = 1 + data[0] % 5;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const GameTextParse p = parseGameText(game, text);
    check((p.status == GameTextStatus::Ok) == !p.units.empty());
    for (const GameWordRec& rec : p.units) {
        if (game == kSearchScanGame) {
            // One token each: a line end, a run of spaces, or a word with neither.
            const std::string_view w = rec.wordText();
            check(!w.empty());
            if (SearchTokenReader::isLineEndToken(w))
                continue;
            if (w[0] == ' ')
                check(w.find_first_not_of(' ') == std::string_view::npos);
            else
                check(w.find_first_of(" \r\n") == std::string_view::npos && w.find('\0') == std::string_view::npos);
        } else {
            for (int i = 0; i < gameTextFieldCount(game); ++i)
                check(terminated(rec.text[i]) <= kMaxGameText);
            if (game == kEyeSpanGame || game == kEyeSpanCompGame)
                check(!rec.textAt(0).empty());
        }
    }
    uint32_t words = 0, lineEnds = 0;
    countWordsAndLineEnds(text, words, lineEnds);
    check(words <= text.size() && lineEnds <= text.size());

    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    const int kind = GameTextFileUtils::exportKindGame(whole);
    check(kind == 0 || (size >= GameTextFileUtils::kExportHeaderSize && isGameNumber(kind)));
    if (kind)
        check(GameTextFileUtils::exportHeader(kind).substr(0, 4) == whole.substr(0, 4));
    return 0;
}
