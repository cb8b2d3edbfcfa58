#pragma once
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "admin/readability/ReadabilityRules.h"

// A word as the lists store it: at most 20 bytes in capitals and a NUL.
struct TextStatsWord {
    char word[readability::kStoredWordBytes + 1] = {};

    // The first 20 bytes of text.
    static TextStatsWord stored(std::string_view text);
    std::string_view view() const;
};

// A stored word and how often it was counted.
struct TextStatsCountedWord {
    TextStatsWord word;
    int32_t count = 0;
};

// The readability statistics of one text: words, characters, letters,
// sentences and syllables, and which words are familiar by the word lists of
// Spache and of the new Dale-Chall ("wrds" in the resources). An author marks a
// name by writing "@" before it once; every occurrence then counts as familiar
// (for Dale-Chall, all but the first in each section of 100 words).
//
// The constructor does the whole analysis; the object is then only read. The
// text is read during construction only.
//
// Look-ups go through hash sets keyed on the stored (20-byte) form of a word,
// so a large text stays fast; a word longer than 20 bytes is never found,
// exactly as a comparison of the whole word with its cut entry never matches.
class TextStats {
public:
    // Mac Roman bytes, length in bytes (a NUL after them is not needed). When
    // the word file cannot be opened shows "MissingSupport" and counts nothing.
    TextStats(const char* text, int32_t length);
    explicit TextStats(std::string_view text) : TextStats(text.data(), static_cast<int32_t>(text.size())) {}
    // The look-up sets point into the object's own lists.
    TextStats(const TextStats&) = delete;
    TextStats& operator=(const TextStats&) = delete;

    int32_t wordCount() const { return m_nWords; }
    int32_t characterCount() const { return m_nCharacters; }
    int32_t sentenceCount() const { return m_nSentenceEnds; }
    // Words per sentence end ("." "!" "?"), 0 without one.
    double wordsPerSentence() const;
    // Letters per word, 0 without letters.
    double charactersPerWord() const;

    // --- The scores (W words, Y syllables, SC ends with ":" and ";", S ends) ---
    // Flesch reading ease within 0..100; 0 when SC or W is 0.
    double fleschReadingEase() const;
    // The label of the reading ease ("Very Difficult" to "Very Easy"), or "N/A"
    // for a text without words; buffer of at least 17 bytes.
    void fleschDescription(char* buffer) const;
    // Flesch-Kincaid grade, at least 0; 0 when SC or W is 0.
    double fleschKincaidGrade() const;
    // Revised Spache grade; 0 when W or S is 0.
    double spacheGrade() const;
    // New Dale-Chall grade range; 0 to 0 when W or S is 0.
    void daleChallGrade(int16_t* low, int16_t* high) const;
    // Syllables and sentences (SC) per 100 words, and the text's point on the
    // Fry graph (x across, y as the row from the top); all 0 when W is 0.
    void fryGraphPoint(double* syllablesPer100Words, double* sentencesPer100Words, int16_t* x, int16_t* y) const;

    // --- The counters the scores read ---
    int32_t letterCount() const { return m_nLetters; }
    int32_t syllableCount() const { return m_nSyllables; }
    int32_t sentenceEndsWithColons() const { return m_nSentenceEndsWithColons; }
    int32_t spacheFamiliarCount() const { return m_nSpacheFamiliar; }
    // U: the counts of all Dale-Chall-unfamiliar entries.
    int64_t daleChallUnfamiliarCount() const { return m_nDaleChallUnfamiliarTotal; }
    int32_t textLength() const { return m_nTextLength; }

    // YES when the word file was read. It is stored with every byte raised by
    // the test store's shift (scramble::kShift), which tools/wrds writes.
    bool wordListsLoaded() const { return m_bListsLoaded; }
    const std::vector<TextStatsWord>& spacheList() const { return m_SpacheList; }
    const std::vector<TextStatsWord>& daleChallList() const { return m_DaleChallList; }

    // The lists of a plain (unscrambled) word file: lines of up to 20 bytes,
    // each followed by a CR (or ending after 20 bytes) and one byte that is
    // skipped; a line "!!!" passes from the Spache to the Dale-Chall list; empty
    // lines are skipped; a last line the end cuts short is dropped.
    static void parseWordFile(std::string_view plain, std::vector<TextStatsWord>& spache,
                              std::vector<TextStatsWord>& daleChall);

private:
    void init(const unsigned char* text, int32_t length);
    bool loadWordLists();
    void collectMarkedWords();
    void analyzeText();

    bool isWordBreak(int32_t index) const;
    // Reads the word starting at index (up to 256 bytes) into buffer, in capitals.
    std::string_view readWord(int32_t index, char* buffer) const;
    // Takes a leading "@" off the word and counts it in the marked words.
    bool checkMarkedWord(std::string_view& word, bool* firstInSection);
    bool isSpacheFamiliar(std::string_view word) const;
    bool isDaleChallFamiliar(std::string_view word) const;
    bool isKnownSpacheUnfamiliar(std::string_view word) const;
    void addSpacheUnfamiliar(std::string_view word);
    void addDaleChallUnfamiliar(std::string_view word);
    void removeDaleChallUnfamiliar(std::string_view word);

    // A stored-form key that points into m_keys (which never moves its words).
    std::string_view keep(std::string_view word);
    static bool storable(std::string_view word) { return word.size() <= readability::kStoredWordBytes; }

    int32_t m_nWords = 0;
    int32_t m_nCharacters = 0;
    int32_t m_nLetters = 0;
    int32_t m_nSentenceEndsWithColons = 0;
    int32_t m_nSentenceEnds = 0;
    int32_t m_nSyllables = 0;
    int32_t m_nSpacheFamiliar = 0;
    int32_t m_nTextLength = 0;
    int64_t m_nDaleChallUnfamiliarTotal = 0;
    bool m_bListsLoaded = false;

    const unsigned char* m_pText = nullptr; // during construction only

    std::vector<TextStatsWord> m_SpacheList;
    std::vector<TextStatsWord> m_DaleChallList;
    std::unordered_set<std::string_view> m_spacheIndex;
    std::unordered_set<std::string_view> m_daleChallIndex;

    // Marked words: the count of the current section of 100 words. A count from
    // an older section reads as 0, so starting a section touches no entry.
    struct Marked {
        int32_t count = 0;
        int32_t section = 0;
    };
    std::unordered_map<std::string_view, Marked> m_MarkedWords;
    int32_t m_nSection = 0;

    std::unordered_set<std::string_view> m_SpacheUnfamiliar;

    // Dale-Chall-unfamiliar entries that share one stored form, in list order.
    // Words over 20 bytes add an entry each time, so a form can have several;
    // a raise adds 1 to each of them. An entry's count is 1 + raises - the
    // raises made before it was added.
    struct Unfamiliar {
        int32_t raises = 0;
        int32_t entries = 0;
        int32_t firstAdded = 0;          // raises when the first entry was added
        std::vector<int32_t> laterAdded; // the same for the others, in list order
    };
    std::unordered_map<std::string_view, Unfamiliar> m_DaleChallUnfamiliar;

    std::deque<TextStatsWord> m_keys;
};
