/*
 * Checks game texts and converts them between the view and the stored bytes. check makes a cleaned
 * Mac Roman copy that remembers where each byte stood in the view, then a Checker walks the copy
 * by the rules of the chosen game. The first failing rule fills the Checker's result and returns
 * false, which ends the walk, and the copy's positions are mapped back to the view for the
 * selection. This mapping rests on macRomanUnits giving exactly one byte for each QChar.
 */
#include "admin/content/GameTextChecks.h"

#include <vector>

#include "foundation/base/LeafFile.h"
#include "platform/MacRoman.h"

namespace {

constexpr char kLF = 10;
constexpr char kCR = 13;

// The checked text and, for each of its bytes, the view character it came from.
struct Copy {
    std::string s;
    std::vector<int> from;

    // The view's range of the copy's bytes [a, b).
    std::pair<int, int> view(int a, int b) const
    {
        // from is empty here too, so from.back() below would have no element to read.
        if (s.empty())
            return {0, 0};
        // A position at the end of the copy has no entry in from, so it maps to just after the
        // last kept character. With "ab", a blank and a line feed before "c", from is 0, 1, 3, 4:
        // the copy's range [0, 2) gives view [0, 2), and [3, 4) gives [4, 5).
        const int start = a < int(s.size()) ? from[size_t(a)] : from.back() + 1;
        const int end = b > a ? from[size_t(b - 1)] + 1 : start;
        return {start, end};
    }
};

Copy checkedCopy(const QString& view)
{
    const std::string units = GameTextChecks::macRomanUnits(view);
    std::vector<char> buffer(units.begin(), units.end());
    // The terminator is not counted in n, which goes in as the text's length and comes back as the
    // length after the strip.
    buffer.push_back(0);
    int32_t n = static_cast<int32_t>(units.size());
    LeafFile::stripTrailingBlanksCRLFWithSize(buffer.data(), n);
    Copy c;
    c.s.assign(buffer.data(), size_t(n));
    // The strip only takes bytes out, so each kept byte is the next equal one.
    c.from.resize(size_t(n));
    size_t j = 0;
    for (size_t i = 0; i < size_t(n); ++i) {
        // The search has no end test: it stops because the kept bytes appear in units in the same
        // order. A strip that changed or moved a byte would send j past the end.
        while (units[j] != c.s[i])
            ++j;
        c.from[i] = int(j++);
    }
    return c;
}

// "%d" and "%s" of a fixed text filled in (the quoted bytes are never a format).
std::string fill(std::string_view format, int limit, std::string_view quoted)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            if (format[i + 1] == 'd') {
                out += std::to_string(limit);
            } else {
                // A quoted text of 200 bytes is shown whole; one of 201 shows its first 200 and
                // then "...". The selection is set apart from this and still covers the full
                // range.
                out += quoted.substr(0, GameTextChecks::kQuotedLine);
                if (quoted.size() > GameTextChecks::kQuotedLine)
                    out += "...";
            }
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

class Checker {
public:
    explicit Checker(const Copy& copy) : c(copy), s(copy.s) {}

    GameTextCheck result;

    // A fault of the bytes [a, b), shown with a fixed text.
    bool fail(std::string_view format, int a, int b, int limit = 0, int selectA = -1, int selectB = -1)
    {
        result.ok = false;
        result.text = fill(format, limit, std::string_view(s).substr(size_t(a), size_t(b - a)));
        // The message always quotes [a, b), while the selection can be narrower; -1 means that it
        // is the same range. The constant false lets a rule report and stop in one return
        // statement.
        select(selectA < 0 ? a : selectA, selectB < 0 ? b : selectB);
        return false;
    }
    bool failKey(const char* key, int a, int b)
    {
        result.ok = false;
        result.key = key;
        select(a, b);
        return false;
    }

    struct Line {
        int start;
        int end; // exclusive
    };
    std::vector<Line> lines() const
    {
        std::vector<Line> out;
        int start = 0;
        for (int i = 0; i <= int(s.size()); ++i)
            if (i == int(s.size()) || s[size_t(i)] == kLF) {
                // The end of the text closes the last line just as a line feed does, so "a", a
                // line feed and "b" give {0, 1} and {2, 3}. An empty line comes out with start
                // equal to end and is checked like the others.
                out.push_back({start, i});
                start = i + 1;
            }
        return out;
    }

    bool lineLength(const Line& l)
    {
        return l.end - l.start <= GameTextChecks::kMaxLine ||
               fail("Line is longer than %d characters:\n\n%s", l.start, l.end, GameTextChecks::kMaxLine);
    }

    // Games 1 and 2: so many words, single blanks between them, each of at
    // most 12 characters; lastCharOnly selects only a long word's last character.
    bool words(int count, bool lastCharOnly)
    {
        // The count is written in beforehand because fill has a single number for "%d"; only "%s"
        // is left for it to replace.
        const std::string more = "Line contains more than " + std::to_string(count) + " words:\n\n%s";
        const std::string less = "Line contains less than " + std::to_string(count) + " words:\n\n%s";
        for (const Line& l : lines()) {
            if (!lineLength(l))
                return false;
            int blanks = 0;
            int found = 0;
            for (int i = l.start; i < l.end; ++i) {
                if (s[size_t(i)] == ' ') {
                    // Blanks are counted, not words: for four words the fourth blank already means
                    // too many, even when it is at the end of a doubled pair. "a  b c d" therefore
                    // gets the "more than" message, while "a  b c" has three blanks but only three
                    // words and gets "less than".
                    if (++blanks >= count)
                        return fail(more, l.start, l.end);
                } else if (i == l.start || s[size_t(i - 1)] == ' ') {
                    ++found;
                }
            }
            // A blank at the start or two together leave a word empty.
            if (blanks < count - 1 || found < count)
                return fail(less, l.start, l.end);
        }
        // Word lengths are looked at only after every line has the right number of words, so a
        // wrong count on the last line is reported before a long word on the first.
        return wordLengths(12, lastCharOnly);
    }

    // Every run between blanks and line ends of at most limit characters.
    bool wordLengths(int limit, bool lastCharOnly)
    {
        int start = 0;
        for (int i = 0; i <= int(s.size()); ++i) {
            if (i < int(s.size()) && s[size_t(i)] != ' ' && s[size_t(i)] != kLF)
                continue;
            // i is one past the word, so i - start is its length. A word of 13 characters at
            // position 0 fails a limit of 12 with i = 13; with lastCharOnly the message quotes [0,
            // 13) and the selection is [12, 13).
            if (i - start > limit)
                return lastCharOnly ? fail("Words can only be %d characters:\n\n%s", start, i, limit, i - 1, i)
                                    : fail("Words can only be %d characters:\n\n%s", start, i, limit);
            start = i + 1;
        }
        return true;
    }

    // Games 3 and 4: texts in double quotes.
    struct Quoted {
        std::string formatError;
        std::string more;
        std::string less;
    };
    bool quotedLines(int texts, const Quoted& m)
    {
        const int quotes = 2 * texts;
        for (const Line& l : lines()) {
            if (!lineLength(l))
                return false;
            int count = 0;
            int last = -1;
            for (int i = l.start; i < l.end; ++i) {
                if (s[size_t(i)] != '"')
                    continue;
                ++count;
                last = i;
                // Too many quotes are reported before their placing is judged, so the surplus
                // quote gets the message about the number of texts.
                if (count > quotes)
                    return fail(m.more, l.start, l.end);
                const bool opening = count % 2 == 1;
                // Odd quotes open and even ones close. The first must start the line, later
                // opening ones need a blank before them, and closing ones need a blank after them.
                // The last expected quote passes here and is judged after the loop, so that a
                // further quote can still be reported as one too many. Reading i - 1 stays within
                // the line because a later quote cannot be at its start.
                const bool placed = count == 1 ? i == l.start
                                    : opening  ? s[size_t(i - 1)] == ' '
                                    : count == quotes ? true
                                                      : i + 1 < l.end && s[size_t(i + 1)] == ' ';
                if (!placed)
                    return fail(m.formatError, l.start, l.end);
            }
            if (count < quotes)
                return fail(m.less, l.start, l.end);
            // With the number of quotes right, the last one must be the line's final character;
            // text or anything else behind it is a format error.
            if (last != l.end - 1)
                return fail(m.formatError, l.start, l.end);
        }
        return true;
    }

    // Each quoted text, quotes included in what is shown and selected.
    template <class CheckText>
    bool quotedTexts(CheckText checkText)
    {
        // Run this only after quotedLines has passed: the even number of quotes on each line lets
        // them pair up simply by order. The index starts again at 0 on each line.
        for (const Line& l : lines()) {
            int index = 0;
            int open = -1;
            for (int i = l.start; i < l.end; ++i) {
                if (s[size_t(i)] != '"')
                    continue;
                if (open < 0) {
                    open = i;
                    continue;
                }
                // The end is exclusive, so i + 1 takes in the closing quote.
                if (!checkText(index++, open, i + 1))
                    return false;
                open = -1;
            }
        }
        return true;
    }
    bool blankOnly(int open, int close) const
    {
        // An empty text also gives true, since the loop does not run. Callers test for length 0
        // first to give it its own message.
        for (int i = open + 1; i < close - 1; ++i)
            if (s[size_t(i)] != ' ')
                return false;
        return true;
    }

private:
    void select(int a, int b)
    {
        const auto [start, end] = c.view(a, b);
        result.selectionStart = start;
        result.selectionEnd = end;
    }

    // Both are references into the caller's Copy, which must outlive the Checker.
    const Copy& c;
    const std::string& s;
};

} // namespace

std::string GameTextChecks::macRomanUnits(const QString& view)
{
    std::string out;
    out.reserve(size_t(view.size()));
    for (const QChar ch : view) {
        unsigned char b = '?';
        // Each half of a surrogate pair stays "?", so the pair gives two bytes for its two QChars.
        // A nearest form of more than one byte also falls back to "?", because it would shift
        // every later position.
        if (!ch.isSurrogate() && !platform::MacRoman::fromUnicode(ch.unicode(), b)) {
            const std::string near = platform::MacRoman::fromQString(QString(ch));
            b = near.size() == 1 ? static_cast<unsigned char>(near[0]) : '?';
        }
        out += static_cast<char>(b);
    }
    return out;
}

GameTextCheck GameTextChecks::check(int game, const QString& view)
{
    // An unknown game number fails with neither a text nor a key, and without a selection.
    if (game < 1 || game > 5) {
        GameTextCheck none;
        none.ok = false;
        return none;
    }
    const Copy copy = checkedCopy(view);
    Checker k(copy);
    if (copy.s.empty()) {
        k.failKey("NoText", 0, 0);
        k.result.severity = game == 1 ? 1 : 2;
        // There is nothing to select in an empty text, so the 0, 0 that failKey has set is taken
        // back to -1.
        k.result.selectionStart = k.result.selectionEnd = -1;
        return k.result;
    }
    switch (game) {
    case 1:
        k.words(4, false);
        break;
    case 2:
        k.words(5, true);
        break;
    case 3:
        if (k.quotedLines(4, {"Format error:\n\n%s.  Make sure there are 4 sets of text surrounded by double quotes.",
                              "Line contains more than 4 text sets (surrounded by double quotes):\n\n%s",
                              "Line contains less than 4 text sets (surrounded by double quotes):\n\n%s"}))
            k.quotedTexts([&k](int, int open, int close) {
                // open is the opening quote and close is one past the closing one, so "cat" in
                // quotes at 0 has close 5 and length 5 - 0 - 2 = 3.
                const int length = close - open - 2;
                if (length > 30)
                    return k.fail("Words can only be %d characters:\n\n%s", open, close, 30);
                if (length == 0)
                    return k.fail("Empty text set.", open, close);
                if (k.blankOnly(open, close))
                    return k.failKey("BlankTextSetErr", open, close);
                return true;
            });
        break;
    case 4: {
        const char* note = ".\n\nNote: 2nd text set can be empty (no text between double quotes).";
        if (k.quotedLines(6, {std::string("Format error:\n\n%s.  Make sure there are 6 sets of text surrounded by "
                                          "double quotes.\n\nNote: 2nd test set can be empty (no text between "
                                          "double quotes)."),
                              "Line contains more than 6 text sets (surrounded by double quotes):\n\n%s" +
                                  std::string(note),
                              "Line contains less than 6 text sets (surrounded by double quotes):\n\n%s" +
                                  std::string(note)}))
            k.quotedTexts([&k](int index, int open, int close) {
                const int length = close - open - 2;
                // The index counts from 0 while the messages count from 1: indexes 0 and 1 are
                // fields 1-2 with 60 characters, 2 to 5 are fields 3-6 with 30.
                const int limit = index < 2 ? 60 : 30;
                if (length > limit)
                    return k.fail(index < 2 ? "Text fields 1-2 can only be %d characters:\n\n%s"
                                            : "Text fields 3-6 can only be %d characters:\n\n%s",
                                  open, close, limit);
                // This comes after the length test, so the second text may be blank but still not
                // longer than 60.
                if (index == 1)
                    return true; // the prompt may be empty or blank
                if (length == 0)
                    return k.failKey("NoText", open, close);
                if (k.blankOnly(open, close))
                    return k.failKey("BlankTextSetErr", open, close);
                return true;
            });
        break;
    }
    case 5:
        // Only this game skips the line length check, so its lines may be longer than kMaxLine.
        k.wordLengths(40, true);
        break;
    }
    return k.result;
}

std::string GameTextChecks::savedBytes(const QString& view)
{
    const std::string units = macRomanUnits(view);
    std::string out;
    out.reserve(units.size() + units.size() / 16 + 2);
    for (const char c : units) {
        if (c == kLF)
            out += kCR;
        out += c;
    }
    // An empty text is saved as one CR LF. "a", a line feed and "b" become a CR LF b CR LF, and a
    // text already ending in a line feed gets no second one.
    if (out.empty() || out.back() != kLF) {
        out += kCR;
        out += kLF;
    }
    return out;
}

QString GameTextChecks::shownText(std::string_view stored)
{
    // The games read a lone carriage return as a line end too: it stays one.
    std::vector<char> buffer;
    buffer.reserve(stored.size() + 1);
    // Only a carriage return without a line feed behind it is changed; that of a CR LF pair is
    // left for the strip, or the pair would become two line ends. The test for the last byte comes
    // first, so stored[i + 1] is not read past the end.
    for (size_t i = 0; i < stored.size(); ++i)
        buffer.push_back(stored[i] == kCR && (i + 1 == stored.size() || stored[i + 1] != kLF) ? kLF : stored[i]);
    buffer.push_back(0);
    int32_t n = static_cast<int32_t>(stored.size());
    LeafFile::stripTrailingBlanksCRLFWithSize(buffer.data(), n);
    return platform::MacRoman::toQString(std::string_view(buffer.data(), size_t(n)));
}
