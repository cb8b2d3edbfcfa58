/*
 * Turns the raw bytes of a game text into GameWordRec units. parseGameText() sends the Search/Scan
 * game to the token parser and the other known games to the line parser; a failure in either
 * clears the units already gathered, so a caller gets a whole text or none. The parsers and the
 * counter share one notion of a line end, which keeps their line counts in step.
 */
#include "games/core/GameTextFormat.h"

#include <cstring>

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

bool isLineEnd(char c) { return c == kCR || c == kLF; }

// The length of the line end at pos (CR LF counts as one), 0 when none is there.
size_t lineEndLength(std::string_view bytes, size_t pos)
{
    if (pos >= bytes.size() || !isLineEnd(bytes[pos]))
        return 0;
    // Only CR followed by LF is joined. LF followed by CR is two line ends, which the line parser
    // sees as an empty line and so as the end of the text.
    return bytes[pos] == kCR && pos + 1 < bytes.size() && bytes[pos + 1] == kLF ? 2 : 1;
}

// Does no length check: the caller must have held text to kMaxGameText, which leaves one byte of
// the slot for the terminator.
void copyText(char* slot, std::string_view text)
{
    std::memcpy(slot, text.data(), text.size());
    slot[text.size()] = '\0';
}

// Words separated by single spaces; the last takes the rest of the line.
bool splitWords(std::string_view line, int count, GameWordRec& rec)
{
    // With a count of 4, "a b c d e" gives "a", "b", "c" and "d e". Two spaces in a row before the
    // last word make an empty word, which refuses the line.
    for (int i = 0; i < count; ++i) {
        std::string_view word = line;
        if (i + 1 < count) {
            const size_t space = line.find(' ');
            if (space == std::string_view::npos)
                return false;
            word = line.substr(0, space);
            line.remove_prefix(space + 1);
        }
        if (word.empty() || word.size() > kMaxGameText)
            return false;
        copyText(rec.text[i], word);
    }
    return true;
}

// count texts, each in double quotes.
bool splitQuoted(std::string_view line, int count, GameWordRec& rec)
{
    for (int i = 0; i < count; ++i) {
        const size_t open = line.find('"');
        if (open == std::string_view::npos)
            return false;
        line.remove_prefix(open + 1);
        const size_t close = line.find('"');
        // The opening quote is already cut off, so close is also the length of the text. An empty
        // pair of quotes gives 0 and passes.
        if (close == std::string_view::npos || close > kMaxGameText)
            return false;
        copyText(rec.text[i], line.substr(0, close));
        line.remove_prefix(close + 1);
    }
    return true;
}

GameTextParse parseLines(int game, std::string_view bytes)
{
    GameTextParse out;
    const int fields = gameTextFieldCount(game);
    const bool quoted = game == kTachistoscopeGame || game == kFlashCardGame;
    size_t pos = 0;
    int lineNumber = 0;
    for (;;) {
        size_t end = pos;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        ++lineNumber;
        // Tested before the end of the bytes is looked at, so an overlong last line fails the text
        // even when it has no line end and would otherwise be dropped.
        if (end - pos > kMaxGameLine) {
            out.units.clear();
            out.status = GameTextStatus::LineTooLong;
            out.line = lineNumber;
            return out;
        }
        // The end of the text before a line end: the unfinished line is dropped.
        // An empty line ends the text.
        if (end >= bytes.size() || end == pos)
            break;
        const std::string_view line = bytes.substr(pos, end - pos);
        GameWordRec rec;
        // A zero byte is refused first because the words are stored zero-terminated and would be
        // cut short at it.
        const bool ok = line.find('\0') == std::string_view::npos &&
                        (quoted ? splitQuoted(line, fields, rec) : splitWords(line, fields, rec));
        if (!ok) {
            out.units.clear();
            out.status = GameTextStatus::BadLine;
            out.line = lineNumber;
            return out;
        }
        out.units.push_back(rec);
        // For "a b c d" with CR LF, end is 7 and the next line starts at 9.
        pos = end + lineEndLength(bytes, end);
    }
    // Reached with no units when the text is empty, starts with an empty line or has no line end
    // at all.
    out.status = out.units.empty() ? GameTextStatus::NoLines : GameTextStatus::Ok;
    return out;
}

GameTextParse parseTokens(std::string_view bytes)
{
    GameTextParse out;
    bool anyWord = false;
    bool anyLineEnd = false;
    int lineNumber = 1;
    SearchTokenReader reader(bytes);
    std::string token;
    while (reader.getWord(token)) {
        if (SearchTokenReader::isLineEndToken(token)) {
            anyLineEnd = true;
            ++lineNumber;
        } else if (SearchTokenReader::isWordToken(token)) {
            if (token.find('\0') != std::string::npos) {
                out.units.clear();
                out.status = GameTextStatus::BadLine;
                out.line = lineNumber;
                return out;
            }
            anyWord = true;
        }
        // Spaces and line ends become units too: "go on" with CR LF gives four, namely "go", " ",
        // "on" and the CR. The number of units is therefore not the number of words.
        GameWordRec rec;
        rec.word = token;
        out.units.push_back(std::move(rec));
    }
    if (!anyWord || !anyLineEnd) {
        out.units.clear();
        out.status = GameTextStatus::NoLines;
        return out;
    }
    out.status = GameTextStatus::Ok;
    return out;
}

} // namespace

bool SearchTokenReader::getWord(std::string& token)
{
    token.clear();
    if (m_pos >= m_bytes.size())
        return false;
    const char first = m_bytes[m_pos];
    if (isLineEnd(first)) {
        // Every form of line end is handed out as a single CR, so isLineEndToken() needs to know
        // only that one.
        token.assign(1, kCR);
        m_pos += lineEndLength(m_bytes, m_pos);
        return true;
    }
    // A run of spaces, or a word up to the next space or line end; the byte
    // that ends the run is left for the next token.
    const bool spaces = first == ' ';
    size_t end = m_pos;
    // The first byte always belongs to its own run, so a token is never empty and the position
    // always moves on.
    while (end < m_bytes.size() && (spaces ? m_bytes[end] == ' ' : m_bytes[end] != ' ' && !isLineEnd(m_bytes[end])))
        ++end;
    token.assign(m_bytes.substr(m_pos, end - m_pos));
    m_pos = end;
    return true;
}

int gameTextFieldCount(int game)
{
    switch (game) {
    case kEyeSpanGame:
    case kTachistoscopeGame:
        return 4;
    case kEyeSpanCompGame:
        return 5;
    case kFlashCardGame:
        return 6;
    default:
        return 0;
    }
}

GameTextParse parseGameText(int game, std::string_view bytes)
{
    // Has to come before the field count test, which gives 0 for this game and would turn it away.
    if (game == kSearchScanGame)
        return parseTokens(bytes);
    // The default result carries NoLines, so an unknown game reads as a text without lines.
    if (gameTextFieldCount(game) == 0)
        return {};
    return parseLines(game, bytes);
}

// Splits as SearchTokenReader does but refuses nothing. "go on", CR LF, "up" gives 3 words and 1
// line end: a last line without its end adds words but no line.
void countWordsAndLineEnds(std::string_view bytes, uint32_t& words, uint32_t& lineEnds)
{
    words = 0;
    lineEnds = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (const size_t n = lineEndLength(bytes, pos)) {
            ++lineEnds;
            pos += n;
        } else if (bytes[pos] == ' ') {
            ++pos;
        } else {
            ++words;
            while (pos < bytes.size() && bytes[pos] != ' ' && !isLineEnd(bytes[pos]))
                ++pos;
        }
    }
}
