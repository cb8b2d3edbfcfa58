/*
 * Holds the rules that the readability counts and scores rest on, as functions without state that
 * read only their arguments and constant tables. The rules for text take the whole text and an
 * index, since a break or an abbreviation depends on the neighbouring bytes. The rules for words
 * compare with capitals, so a word must be capitalised first. The score tables are searched from
 * the top and the first fitting row wins, so the order of their rows is part of the result.
 */
#include "admin/readability/ReadabilityRules.h"

#include <cmath>
#include <iterator>

namespace readability {

bool isWordBreak(const unsigned char* text, int32_t length, int32_t index)
{
    switch (byteAt(text, length, index)) {
    case 0:
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '"':
    case '(':
    case ')':
    case ';':
    case '?':
    case '`':
        return true;
    case ',':
    case '.':
    case ':':
        // 3.50, 1,000 and 10:30 stay one word.
        return index == 0 || !(isDigit(byteAt(text, length, index - 1)) && isDigit(byteAt(text, length, index + 1)));
    // DON'T and DOGS' keep their apostrophe, an opening quote breaks, and 1920's splits into
    // "1920" and "s" because a digit comes before the mark.
    case '\'':
        // Inside a contraction or after a possessive "s".
        return index == 0 || !isAsciiLetter(byteAt(text, length, index - 1));
    default:
        return false;
    }
}

namespace {

bool isVowel(unsigned char c)
{
    switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
        return true;
    default:
        return false;
    }
}

bool endsWith(std::string_view w, std::string_view tail)
{
    return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}

// The bytes before index, count of them, equal one of the texts.
bool bytesBeforeAre(const unsigned char* text, int32_t index, std::string_view s)
{
    // index must be at least s.size(), or the loop reads before the text. nonSentencePeriods
    // ensures this by returning early for small indexes, so its length tests must stay ahead of
    // the comparisons they cover.
    const auto n = static_cast<int32_t>(s.size());
    for (int32_t k = 0; k < n; ++k)
        if (text[index - n + k] != static_cast<unsigned char>(s[k]))
            return false;
    return true;
}

template <size_t N>
bool bytesBeforeAreOneOf(const unsigned char* text, int32_t index, const std::string_view (&list)[N])
{
    for (std::string_view s : list)
        if (bytesBeforeAre(text, index, s))
            return true;
    return false;
}

} // namespace

int32_t countSyllables(std::string_view word)
{
    if (word.size() < 4)
        return 1;
    int32_t count = 0;
    unsigned char before = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (isVowel(c) && (i == 0 || !isVowel(before)))
            ++count;
        if (isDigit(c))
            ++count;
        before = c;
    }
    // MAKE has the groups A and E, less the final E: 1. TABLE keeps both because of its L: 2.
    // NEEDED has EE and E, less one for ED: 1. HMMM has none and gives 0.
    if (endsWith(word, "ES") || endsWith(word, "ED"))
        --count;
    else if (word.back() == 'E' && word[word.size() - 2] != 'L')
        --count;
    return count;
}

int32_t nonSentencePeriods(const unsigned char* text, int32_t length, int32_t index)
{
    static constexpr std::string_view kTitles[] = {"Dr", "Mr", "Jr", "Sr", "St"};
    static constexpr std::string_view kDoubled[] = {"O.K", "A.M", "P.M", "U.S", "D.C", "i.e", "e.g"};
    // "Mrs" stands among the months because the lists are grouped by length and result: these are
    // three bytes long and take back one end.
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Aug", "Oct", "Nov", "Dec", "Mrs"};

    if (byteAt(text, length, index) != '.')
        return 0;
    if (isDigit(byteAt(text, length, index + 1)))
        return 1;
    if (index == 0)
        return 0;
    // The first period of "..." stays a sentence end; the second and third each take back one.
    if (text[index - 1] == '.')
        return 1;
    if (index == 1)
        return 0;
    if (bytesBeforeAreOneOf(text, index, kTitles))
        return 1;
    if (index == 2)
        return 0;
    // Takes back both periods at once, because the inner one of "e.g." matched nothing and was
    // left counted. In "U.S.A." the second period takes back two here, so the last one answers
    // only for itself.
    if (bytesBeforeAreOneOf(text, index, kDoubled))
        return 2;
    if (bytesBeforeAreOneOf(text, index, kMonths))
        return 1;
    if (index >= 4 && bytesBeforeAre(text, index, "Sept"))
        return 1;
    if (index >= 5 && bytesBeforeAre(text, index, "U.S.A"))
        return 1;
    return 0;
}

int compoundNameLength(std::string_view beforePrevious, std::string_view previous, std::string_view current)
{
    struct Row {
        std::string_view beforePrevious; // empty: any word
        std::string_view previous;
        std::string_view current;
        int result;
    };
    // A period between letters breaks words, so U.S. arrives as U and S, and D.C. as D and C. "&"
    // is no break and arrives as a word of its own.
    static constexpr Row kRows[] = {
        {{}, "BILLY", "GOAT", 1},
        {{}, "BULLETIN", "BOARD", 1},
        {{}, "CASH", "REGISTER", 1},
        {{}, "CHOP", "SUEY", 1},
        {{}, "FIRE", "EXTINGUISHER", 1},
        {{}, "LIFE", "PRESERVER", 1},
        {{}, "ROLLER", "SKATE", 1},
        {{}, "UNITED", "STATES", 1},
        {{}, "UPSIDE", "DOWN", 1},
        {{}, "WHOOPING", "COUGH", 1},
        {{}, "ABRAHAM", "LINCOLN", 2},
        {{}, "ABRAHAM", "LINCOLN'S", 2},
        {{}, "GEORGE", "WASHINGTON", 2},
        {{}, "GEORGE", "WASHINGTON'S", 2},
        {{}, "U", "S", 2},
        {"STARS", "&", "STRIPES", 2},
        {"WASHINGTON", "D", "C", 3},
    };
    for (const Row& r : kRows)
        if (current == r.current && previous == r.previous
            && (r.beforePrevious.empty() || beforePrevious == r.beforePrevious))
            return r.result;
    return 0;
}

bool isDaleChallSpecialWithoutStem(std::string_view w)
{
    if (w.empty())
        return false;
    const size_t n = w.size();
    const auto first = static_cast<unsigned char>(w[0]);

    // Numbers of up to five digits, with or without thousands commas.
    int digits = 0;
    // 12,345 has five digits and passes; 123,456 has six and goes on to the tests below. 3.50
    // stops at its point and is not numeric.
    bool numeric = true;
    for (char ch : w) {
        const auto c = static_cast<unsigned char>(ch);
        if (isDigit(c))
            ++digits;
        else if (c != ',') {
            numeric = false;
            break;
        }
    }
    if (numeric && digits < 6)
        return true;

    // Small sums of money: "$" and the point (or the end) within the first five bytes.
    if (first == '$') {
        // $3.50 has its point at 2 and passes. $100 has no point, so its length 4 is used and
        // passes; $1000 gives 5 and does not.
        const size_t point = w.find('.');
        if ((point == std::string_view::npos ? n : point) < 5)
            return true;
    }
    // Short ordinals: 1ST, 22ND.
    if (isDigit(first) && n >= 3 && n < 5 && (endsWith(w, "ST") || endsWith(w, "ND")))
        return true;
    if (n == 1 && (first == '+' || first == '-' || first == '/' || first == '=' || first == 'X'))
        return true;
    return w == "YD" || w == "FT" || w == "IN" || w == "GAL";
}

// A bound belongs to the easier band: 28.9 is "Very Difficult", 29 is "Difficult". The longest
// label fills 17 bytes with its NUL, the least that TextStats::fleschDescription asks of its
// buffer.
const char* fleschLabel(double readingEase)
{
    struct Band {
        double below;
        const char* label;
    };
    static constexpr Band kBands[] = {{29, "Very Difficult"}, {49, "Difficult"},   {59, "Fairly Difficult"},
                                      {69, "Standard"},       {79, "Fairly Easy"}, {89, "Easy"}};
    for (const Band& b : kBands)
        if (readingEase < b.below)
            return b.label;
    return "Very Easy";
}

GradeRange daleChallGradeFromCloze(double cloze)
{
    struct Band {
        double from;
        int16_t low;
        int16_t high;
    };
    // The bands must stay in descending order: 40 is below 57.5 to 44.5 and stops at 39.5, which
    // gives grades 5 to 6.
    static constexpr Band kBands[] = {
        {57.5, 1, 1}, {53.5, 2, 2}, {49.5, 3, 3}, {44.5, 4, 4}, {39.5, 5, 6},
        {33.5, 7, 8}, {27.5, 9, 10}, {21.5, 11, 12}, {15.5, 13, 15},
    };
    for (const Band& b : kBands)
        if (cloze >= b.from)
            return {b.low, b.high};
    return {16, 16};
}

std::string daleChallGradeText(int16_t low, int16_t high)
{
    if (low == high)
        return low == 16 ? "16+" : std::to_string(low);
    return std::to_string(low) + "-" + std::to_string(high);
}

int16_t fryColumn(double syllablesPer100Words)
{
    // Converting a double outside the 16-bit range is undefined, so both limits are tested first.
    // The lower test is negated to catch NaN as well, which then gives 0.
    const double x = (syllablesPer100Words - 108) * 9 * 0.5 + 48;
    // Words of many digits reach far past the graph; a 16-bit pixel must not wrap.
    if (!(x > -32768.0))
        return x != x ? 0 : -32768;
    if (x >= 32767.0)
        return 32767;
    return static_cast<int16_t>(std::trunc(x));
}

namespace {

// The four thresholds of rows 260, 251, 242 and 215 are ours: each lies
// between its neighbours.
constexpr FryRowStep kFrySteps[] = {
    {2.09, 301}, {2.259, 296}, {2.59, 292}, {2.759, 287}, {3.09, 283}, {3.159, 278},
    {3.39, 274}, {3.49, 269}, {3.59, 265}, {3.639, 260}, {3.69, 256}, {3.739, 251},
    {3.79, 247}, {3.839, 242}, {3.89, 238}, {3.99, 233}, {4.09, 229}, {4.19, 224},
    {4.29, 220}, {4.339, 215},
    {4.39, 211}, {4.49, 206}, {4.59, 202}, {4.659, 197}, {4.89, 193}, {4.99, 188},
    {5.09, 184}, {5.19, 179}, {5.29, 175}, {5.49, 170}, {5.69, 166}, {5.759, 161},
    {5.99, 157}, {6.19, 152}, {6.39, 148}, {6.59, 143}, {6.79, 139},
    {6.99, 134}, {7.19, 130}, {7.49, 125}, {7.79, 121}, {8.09, 116}, {8.39, 112},
    {8.79, 107}, {9.19, 103}, {9.559, 98}, {10.09, 94}, {10.559, 89}, {11.19, 85},
    {11.89, 80}, {12.59, 76}, {13.49, 71}, {14.39, 67}, {15.59, 62}, {16.79, 58},
    {18.359, 53}, {20.09, 49}, {22.59, 44},
};

} // namespace

const FryRowStep* fryRowSteps(int* count)
{
    *count = static_cast<int>(std::size(kFrySteps));
    return kFrySteps;
}

int16_t fryRow(double sentencesPer100Words)
{
    // The limit is inclusive: 2.09 gives 301, while 2.1 passes the first row and gives 296. The
    // scan relies on ascending thresholds; 22.6 exceeds them all and gets kFryTopRow.
    for (const FryRowStep& s : kFrySteps)
        if (sentencesPer100Words <= s.upTo)
            return s.row;
    return kFryTopRow;
}

} // namespace readability
