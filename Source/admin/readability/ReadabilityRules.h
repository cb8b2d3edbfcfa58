#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The byte rules of the readability counts, apart from any list: where words
// break, syllables, periods that end no sentence, compound names, the special
// familiar words, and the grade and graph tables of the scores. TextStats
// counts with them; the tests check TextStats against a plain implementation
// built on the same rules.
//
// Text is Mac Roman bytes compared as unsigned; an index at or past the end of
// the text reads as NUL, as the byte after a NUL-terminated text does.
namespace readability {

// Bytes of a word as it is read from the text (the rest of a longer word is
// not read, and starts no word of its own).
inline constexpr int kMaxWordBytes = 256;
// Bytes of a word as a list keeps it: a longer word is cut when stored, but a
// look-up compares the whole word, so a word longer than this never matches.
inline constexpr int kStoredWordBytes = 20;

inline unsigned char byteAt(const unsigned char* text, int32_t length, int32_t i)
{
    return (i >= 0 && i < length) ? text[i] : 0;
}
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// a to z become A to Z; every other byte stays.
inline unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// NUL, LF, CR, blank, ! " ( ) ; ? and ` always; , . : unless between two
// digits; the apostrophe unless after an ASCII letter. Tab, "-", "@", "&",
// other control bytes and bytes from 128 up are inside words.
bool isWordBreak(const unsigned char* text, int32_t length, int32_t index);

// Of a word in capitals (a leading "@" included): 1 below 4 bytes; else each
// vowel group (A E I O U Y) and each digit, less one for a final ES or ED, or
// for a final E not after L. May be 0.
int32_t countSyllables(std::string_view word);

// How many sentence ends the "." at index takes back: a decimal point, the
// later periods of "...", and the periods of abbreviations such as Dr. Mrs.
// U.S. U.S.A. e.g. Sept. (compared with their case). 0 for other bytes.
int32_t nonSentencePeriods(const unsigned char* text, int32_t length, int32_t index);

// 1 or 2 when the previous and current words (in capitals) are a compound name
// such as CASH REGISTER or ABRAHAM LINCOLN, 3 for WASHINGTON D C; else 0.
int compoundNameLength(std::string_view beforePrevious, std::string_view previous, std::string_view current);

// Spache's words that are familiar without the list: a contraction or
// possessive (apostrophe last or next to last, at least 3 bytes) whose stem is
// familiar, else a word beginning with a digit or "$". familiar(stem) is the
// whole Spache test of the stem.
template <class Familiar>
bool isSpacheSpecial(std::string_view w, const Familiar& familiar)
{
    if (w.empty())
        return false;
    const size_t n = w.size();
    if (n >= 3 && (w[n - 1] == '\'' || w[n - 2] == '\''))
        return familiar(w.substr(0, n - 2));
    const unsigned char c = static_cast<unsigned char>(w[0]);
    return isDigit(c) || c == '$';
}

// Dale-Chall's words that are familiar without the list (numbers, sums of
// money, ordinals, signs, units), and contractions with a familiar stem.
bool isDaleChallSpecialWithoutStem(std::string_view w);
template <class Familiar>
bool isDaleChallSpecial(std::string_view w, const Familiar& familiar)
{
    if (w.empty())
        return false;
    const size_t n = w.size();
    if (n >= 3 && (w[n - 1] == '\'' || w[n - 2] == '\'') && familiar(w.substr(0, n - 2)))
        return true;
    return isDaleChallSpecialWithoutStem(w);
}

// A word with a hyphen whose every part (split at each hyphen, the last
// included) passes the test; an empty part fails. NO without a hyphen.
template <class Test>
bool isFamiliarHyphenated(std::string_view w, const Test& test)
{
    size_t hyphen = w.find('-');
    if (hyphen == std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const std::string_view part = w.substr(start, hyphen - start);
        if (part.empty() || !test(part))
            return false;
        if (hyphen == std::string_view::npos)
            return true;
        start = hyphen + 1;
        hyphen = w.find('-', start);
    }
}

// --- The scores' tables ---

// The difficulty of a Flesch reading ease: "Very Difficult" below 29, then
// "Difficult", "Fairly Difficult", "Standard", "Fairly Easy", "Easy" every 10
// (49, 59, 69, 79), "Very Easy" from 89.
const char* fleschLabel(double readingEase);

struct GradeRange {
    int16_t low = 0;
    int16_t high = 0;
};
// The new Dale-Chall grade range of a cloze score (57.5 and up is grade 1,
// below 15.5 is 16).
GradeRange daleChallGradeFromCloze(double cloze);
// How a range reads: "5-6", "4", and "16+" for 16 to 16.
std::string daleChallGradeText(int16_t low, int16_t high);

// The Fry graph's pixel of syllables per 100 words: (V - 108) x 4.5 + 48,
// truncated toward zero (108 -> 48, 182 -> 381); kept within 16 bits.
int16_t fryColumn(double syllablesPer100Words);
// The Fry graph's row, counted from the top, of sentences per 100 words: the
// row of the first threshold the value does not exceed (2.09 -> 301), 40 above
// the last (22.59).
int16_t fryRow(double sentencesPer100Words);

// One threshold of the row table: sentences per 100 words at most `upTo` give `row`.
struct FryRowStep {
    double upTo;
    int16_t row;
};
// The row table in ascending order of its thresholds; rows above the last
// threshold are kFryTopRow.
const FryRowStep* fryRowSteps(int* count);
inline constexpr int16_t kFryTopRow = 40;

} // namespace readability
