// The byte rules of the readability counts and the scores' tables.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "admin/readability/ReadabilityRules.h"

using namespace readability;

namespace {

// The rules take unsigned bytes, so Mac Roman letters above 127 do not turn negative. The pointer
// is good only as long as s lives and is unchanged.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The indexes of s that break words, as a string of 'b' and '-'.
std::string breaks(const std::string& s)
{
    // Each index is asked about on its own, and the result has one mark per byte, so it lines up
    // with the text.
    std::string out;
    for (int32_t i = 0; i < static_cast<int32_t>(s.size()); ++i)
        out += isWordBreak(bytes(s), static_cast<int32_t>(s.size()), i) ? 'b' : '-';
    return out;
}

int32_t periodsTaken(const std::string& s, int32_t i)
{
    return nonSentencePeriods(bytes(s), static_cast<int32_t>(s.size()), i);
}

} // namespace

TEST(ReadabilityRules, WordBreaks)
{
    // The neighbours of a mark decide: the point in "3.50" joins two digits, but in "3. 5" a space
    // follows and it breaks. An apostrophe after a letter stays in the word, as in "dogs'", but
    // after a digit it breaks, as in "5'".
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a b", "-b-"},
        {"a\tb", "---"},         // tab is inside a word
        {"a\rb\nc", "-b-b-"},
        {"x!\"()?;`", "-bbbbbbb"},
        {"3.50", "----"},        // a point between digits
        {"1,000", "-----"},
        {"10:30", "-----"},
        {"a.b", "-b-"},
        {"3. 5", "-bb-"},
        {".5", "b-"},            // the first index always breaks
        {"don't", "-----"},
        {"dogs'", "-----"},
        {"'tis", "b---"},
        {"5'", "-b"},
        {"x-y@z&w", "-------"},
        {"\xD5\x8E\x01", "---"}, // Mac Roman letters and control bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(breaks(c.text), c.expected) << c.text;
    // Past the end reads as NUL: a break, and no digit after a final point.
    const std::string s = "12.";
    EXPECT_TRUE(isWordBreak(bytes(s), 3, 2));
    EXPECT_TRUE(isWordBreak(bytes(s), 3, 3));
}

TEST(ReadabilityRules, Syllables)
{
    // The numbers follow the counting rule, not speech. The words here of up to three characters
    // count 1, even 123, while the longer numbers count one for each digit: 2024 gives 4 and 3.50
    // gives 3.
    struct Case {
        const char* word;
        int32_t syllables;
    } cases[] = {
        {"THE", 1},   {"A", 1},       {"123", 1},    {"@JO", 1},     {"TABLE", 2}, {"HOPED", 1},
        {"HOPES", 1}, {"FREE", 0},    {"3.50", 3},   {"2024", 4},    {"@ZORK", 1}, {"CREATED", 1},
        {"YELLOW", 2}, {"AREA", 2},   {"QUEUE", 0},  {"BEAUTIFUL", 3}, {"LITTLE", 2}, {"XYZZY", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countSyllables(c.word), c.syllables) << c.word;
}

TEST(ReadabilityRules, PeriodsThatEndNoSentence)
{
    // The result is how many periods, going back from the index, end no sentence; 0 also stands
    // for a byte that is no period. For "U.S.A." index 5 takes 1 and index 3 takes 2, together its
    // three periods. Case matters, as "Dr." and "dr." show, and "xSept." shows that only the
    // ending is matched.
    struct Case {
        std::string text;
        int32_t index;
        int32_t taken;
    } cases[] = {
        {"3.50", 1, 1},     {"end.", 3, 0},       {".", 0, 0},          {"a..", 2, 1},
        {"Dr.", 2, 1},      {"dr.", 2, 0},        {"Mr.", 2, 1},        {"Jr.", 2, 1},
        {"St.", 2, 1},      {"O.K.", 3, 2},       {"o.k.", 3, 0},       {"a.m.", 3, 0},
        {"A.M.", 3, 2},     {"e.g.", 3, 2},       {"i.e.", 3, 2},       {"Mrs.", 3, 1},
        {"Jan.", 3, 1},     {"Dec.", 3, 1},       {"Sept.", 4, 1},      {"U.S.A.", 5, 1},
        {"U.S.A.", 3, 2},   {"U.S.A.", 1, 0},     {"x!", 1, 0},         {"Mr", 1, 0},
        {"D.C.", 3, 2},     {"xSept.", 5, 1},     {"a.5", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodsTaken(c.text, c.index), c.taken) << c.text << " at " << c.index;
}

TEST(ReadabilityRules, CompoundNames)
{
    // The result is not simply the number of words: CASH REGISTER gives 1 and GEORGE WASHINGTON 2.
    // The word before the pair can be needed too: D C gives 3 after WASHINGTON and 0 alone. Order
    // and case both count.
    struct Case {
        const char* beforePrevious;
        const char* previous;
        const char* current;
        int result;
    } cases[] = {
        {"", "CASH", "REGISTER", 1},        {"X", "UNITED", "STATES", 1},     {"", "ABRAHAM", "LINCOLN'S", 2},
        {"", "GEORGE", "WASHINGTON", 2},    {"", "U", "S", 2},                {"STARS", "&", "STRIPES", 2},
        {"BARS", "&", "STRIPES", 0},        {"WASHINGTON", "D", "C", 3},      {"", "D", "C", 0},
        {"", "cash", "register", 0},        {"", "REGISTER", "CASH", 0},      {"", "WHOOPING", "COUGH", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compoundNameLength(c.beforePrevious, c.previous, c.current), c.result)
            << c.previous << " " << c.current;
}

TEST(ReadabilityRules, SpecialFamiliarWords)
{
    const std::set<std::string_view> list = {"DON", "DOG", "WELL", "KNOWN"};
    // The lambda passes itself to the rule so that the rule can ask again about the part left of a
    // word: DON'T is familiar through DON. Calling itself by name needs a std::function, as an
    // auto variable cannot be used in its own initializer.
    std::function<bool(std::string_view)> spache = [&](std::string_view w) {
        return isSpacheSpecial(w, spache) || list.count(w) != 0;
    };
    std::function<bool(std::string_view)> daleChall = [&](std::string_view w) {
        return isDaleChallSpecial(w, daleChall) || list.count(w) != 0;
    };
    // Spache accepts all the numbers here, Dale-Chall only the smaller ones: $100, 12,345 and 22ND
    // pass, while $1000, 123,456 and 101ST do not. Single signs and units such as GAL are familiar
    // to Dale-Chall alone, and CAT'S fails both because CAT is not in the list.
    struct Case {
        const char* word;
        bool spache;
        bool daleChall;
    } cases[] = {
        {"", false, false},        {"DON'T", true, true},    {"DOG'S", true, true},   {"DOGS'", true, true},
        {"CAT'S", false, false},   {"7UP", true, false},      {"$1000", true, false},  {"$100", true, true},
        {"$3.50", true, true},     {"$12345.6", true, false}, {"12,345", true, true},  {"123,456", true, false},
        {"1ST", true, true},       {"22ND", true, true},      {"101ST", true, false},  {"2RD", true, false},
        {"X", false, true},        {"=", false, true},        {"-", false, true},      {"GAL", false, true},
        {"YD", false, true},       {"FT", false, true},       {"IN", false, true},     {"IT", false, false},
        {"Z'S", false, false},     {"9'S", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spache(c.word), c.spache) << c.word;
        EXPECT_EQ(daleChall(c.word), c.daleChall) << c.word;
    }
}

TEST(ReadabilityRules, HyphenatedWordsNeedEveryPart)
{
    const std::set<std::string_view> list = {"WELL", "KNOWN", "GOOD"};
    // The test knows whole parts only. An empty part, as after the hyphen in "WELL-", is not in
    // the list and so makes the whole word unfamiliar.
    const auto test = [&](std::string_view w) { return list.count(w) != 0; };
    EXPECT_TRUE(isFamiliarHyphenated("WELL-KNOWN", test));
    EXPECT_TRUE(isFamiliarHyphenated("GOOD-WELL-KNOWN", test));
    EXPECT_FALSE(isFamiliarHyphenated("WELL", test));        // no hyphen
    EXPECT_FALSE(isFamiliarHyphenated("WELL-", test));       // an empty last part
    EXPECT_FALSE(isFamiliarHyphenated("-WELL", test));
    EXPECT_FALSE(isFamiliarHyphenated("WELL--KNOWN", test));
    EXPECT_FALSE(isFamiliarHyphenated("WELL-KNOWN-ODD", test));
}

TEST(ReadabilityRules, DaleChallGradeFromCloze)
{
    // Each limit belongs to the easier grade: 57.5 is still grade 1 and 57.49 is grade 2. Below
    // 15.5 there is no further step, so even -40 stays at 16+.
    struct Case {
        double cloze;
        int16_t low, high;
        const char* text;
    } cases[] = {
        {64, 1, 1, "1"},         {57.5, 1, 1, "1"},      {57.49, 2, 2, "2"},    {53.5, 2, 2, "2"},
        {49.5, 3, 3, "3"},       {44.5, 4, 4, "4"},      {44.49, 5, 6, "5-6"},  {39.5, 5, 6, "5-6"},
        {33.5, 7, 8, "7-8"},     {27.5, 9, 10, "9-10"},  {21.5, 11, 12, "11-12"}, {15.5, 13, 15, "13-15"},
        {15.49, 16, 16, "16+"},  {-40, 16, 16, "16+"},
    };
    for (const Case& c : cases) {
        const GradeRange r = daleChallGradeFromCloze(c.cloze);
        EXPECT_EQ(r.low, c.low) << c.cloze;
        EXPECT_EQ(r.high, c.high) << c.cloze;
        EXPECT_EQ(daleChallGradeText(r.low, r.high), c.text) << c.cloze;
    }
    // A range of 0 to 0 stands for no grade and has its own text, which the statistics panel shows
    // for a text without a sentence end.
    EXPECT_EQ(daleChallGradeText(0, 0), "0");
}

TEST(ReadabilityRules, FryColumnAndRow)
{
    // The column is 48 + 4.5 for each syllable above 108, so 150 gives 48 + 42 * 4.5 = 237.
    EXPECT_EQ(fryColumn(108), 48);
    EXPECT_EQ(fryColumn(150), 237);
    EXPECT_EQ(fryColumn(182), 381);
    EXPECT_EQ(fryColumn(108.3), 49);      // 49.35 truncated
    EXPECT_EQ(fryColumn(97), -1);         // -1.5 truncated toward zero
    EXPECT_EQ(fryColumn(25600), 32767);   // a text of long numbers stays in 16 bits
    EXPECT_EQ(fryColumn(-1e12), -32768);

    EXPECT_EQ(fryRow(2.09), 301);
    EXPECT_EQ(fryRow(2.1), 296);
    // Values below the first threshold, even negative ones, stay on the lowest row.
    EXPECT_EQ(fryRow(-5), 301);
    EXPECT_EQ(fryRow(22.59), 44);
    EXPECT_EQ(fryRow(22.6), 40);
    // A quotient computed from counts must land on the same side of the threshold as the literal
    // 2.09, or a text exactly on a limit would move up a row.
    EXPECT_EQ(fryRow(209.0 * 100 / 10000), 301); // 2.09 from counts
    // Every threshold gives its own row, and just above it the next one; rows
    // climb as the sentences grow.
    int n = 0;
    const FryRowStep* steps = fryRowSteps(&n);
    ASSERT_EQ(n, 58);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(fryRow(steps[i].upTo), steps[i].row) << steps[i].upTo;
        const int16_t next = i + 1 < n ? steps[i + 1].row : kFryTopRow;
        // nextafter gives the smallest double above the threshold, so the inclusive limit is
        // checked with no gap. Beyond the last step the top row applies.
        EXPECT_EQ(fryRow(std::nextafter(steps[i].upTo, 100.0)), next) << steps[i].upTo;
        if (i > 0) {
            EXPECT_GT(steps[i].upTo, steps[i - 1].upTo);
            EXPECT_LT(steps[i].row, steps[i - 1].row);
        }
    }
}

TEST(ReadabilityRules, FleschLabels)
{
    // A higher score means an easier text, and each limit belongs to the easier label: 28.99 is
    // Very Difficult and 29 Difficult. The 76.555 is the score of a text with 20 words a sentence
    // and 1.3 syllables a word.
    struct Case {
        double ease;
        const char* label;
    } cases[] = {
        {0, "Very Difficult"},    {28.99, "Very Difficult"}, {29, "Difficult"},   {48.9, "Difficult"},
        {49, "Fairly Difficult"}, {59, "Standard"},          {69, "Fairly Easy"}, {76.555, "Fairly Easy"},
        {79, "Easy"},             {88.99, "Easy"},           {89, "Very Easy"},   {100, "Very Easy"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(fleschLabel(c.ease), c.label) << c.ease;
}
