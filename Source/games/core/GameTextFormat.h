#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/core/GameRecords.h"

// How the five games read their texts (Mac Roman bytes).
//
// Games 1 to 4 read lines. A line ends with CR LF, a lone CR or a lone LF (texts
// written on any desktop play); a line holds at most 255 characters; an empty
// line ends the text; a last line without its line end is not read. A text
// must give at least one line. The line formats:
//   1 Eye-Span                four words separated by single spaces; the fourth runs to the end
//   2 Eye-Span Comprehension  five: the key word, then four alternatives
//   3 Tachistoscope           four texts in double quotes, anything outside them ignored
//   4 Flash Card              six quoted texts: card, prompt, right answer, three wrong ones
// Every word or text holds at most 63 characters; a word of games 1 and 2 is
// never empty (a quoted text may be). One line that breaks its format makes the
// whole text unreadable: a game never plays half a text.
//
// Game 5 reads tokens: a word (a run of bytes other than space, CR and LF), a
// run of spaces, or a line end (CR LF, CR or LF, stored as the single
// character 13). Tokens are held whole, whatever their length. A text must
// hold at least one word and one line end (its search time counts lines).

enum class GameTextStatus {
    Ok,
    NoLines,     // no line (empty, no line end, or an empty first line); game 5: no word or no line end
    LineTooLong, // a line of 256 characters or more
    BadLine,     // a line that breaks the game's format
};

struct GameTextParse {
    GameTextStatus status = GameTextStatus::NoLines;
    std::vector<GameWordRec> units; // empty unless Ok
    int line = 0;                   // the 1-based line at fault
};

constexpr size_t kMaxGameLine = 255;
constexpr size_t kMaxGameText = GameWordRec::kTextSize - 1;

// The texts each line of a game holds (0 for game 5 and unknown games).
int gameTextFieldCount(int game);

GameTextParse parseGameText(int game, std::string_view bytes);

// Reads a Search/Scan text token by token, as the game reads its file: the
// byte that ends a word or a run of spaces is put back for the next token;
// after a CR a following LF is taken with it.
class SearchTokenReader {
public:
    explicit SearchTokenReader(std::string_view bytes) : m_bytes(bytes) {}
    // The next token; NO at the end of the text.
    bool getWord(std::string& token);
    // The kind of a token read: line end, a run of spaces, or a word.
    static bool isLineEndToken(std::string_view token) { return token.size() == 1 && token[0] == 13; }
    static bool isWordToken(std::string_view token) { return !token.empty() && token[0] != ' ' && token[0] != 13; }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// The words and line ends of a text as the Search/Scan time counts them: a
// line end (CR LF, CR or LF) adds a line, a run of spaces is skipped, anything
// else starts a word that runs to the next space or line end.
void countWordsAndLineEnds(std::string_view bytes, uint32_t& words, uint32_t& lineEnds);
