// TextStats looks words up in hash sets; here the same counting done the plain
// way (every list a vector searched from its start, the familiar lists by
// binary search) must give identical counts on random texts full of the cases
// that make the two differ if the hashing is wrong: long words and their cut
// forms, marked names across sections, compound names, repeats.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ReadabilityFixture.h"
#include "admin/readability/ReadabilityRules.h"
#include "admin/readability/TextStats.h"

using namespace readability;

namespace {

// Both sides fill this struct and the test compares them field by field. The sentence fields are
// signed because abbreviation periods can take back more than was added.
struct Counts {
    int32_t words = 0, characters = 0, letters = 0, withColons = 0, sentences = 0, syllables = 0, spacheFamiliar = 0;
    int64_t daleChallUnfamiliar = 0;

    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c)
{
    return os << "W " << c.words << " C " << c.characters << " L " << c.letters << " SC " << c.withColons << " S "
              << c.sentences << " Y " << c.syllables << " F " << c.spacheFamiliar << " U " << c.daleChallUnfamiliar;
}

// The slow reference count. It shares the rule helpers (word breaks, syllables, special forms)
// with the code under test, so a difference points at look-up and bookkeeping rather than at those
// rules. It keeps a pointer into the text and references to both lists, which must outlive it.
class LinearTextStats {
public:
    LinearTextStats(const std::string& text, const std::vector<TextStatsWord>& spache,
                    const std::vector<TextStatsWord>& daleChall)
        : m_text(reinterpret_cast<const unsigned char*>(text.c_str())), m_length(static_cast<int32_t>(text.size())),
          m_spache(spache), m_daleChall(daleChall)
    {
        // Marks must be complete before counting starts: a name marked late in the text also
        // counts as marked where it stands earlier without its "@".
        collectMarked();
        count();
    }

    Counts counts;

private:
    // A look-up compares the whole word with the stored (cut) entry.
    static bool same(const std::string& word, const TextStatsWord& entry) { return word == entry.word; }

    static bool binarySearch(const std::vector<TextStatsWord>& list, const std::string& word)
    {
        // The search range is lo up to but not including hi. The list must be in ascending strcmp
        // order, which compares bytes as unsigned; otherwise words that are present are missed.
        size_t lo = 0, hi = list.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int c = std::strcmp(word.c_str(), list[mid].word);
            if (c == 0)
                return true;
            if (c < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        return false;
    }

    static TextStatsWord cut(const std::string& word)
    {
        TextStatsWord w;
        // strncpy adds no end zero when the word fills all kStoredWordBytes, so the terminator has
        // to come from TextStatsWord's initial value.
        std::strncpy(w.word, word.c_str(), kStoredWordBytes);
        return w;
    }

    bool wordStart(int32_t i) const
    {
        // The test for i == 0 comes first so that the byte before the text is never looked at.
        return !isWordBreak(m_text, m_length, i) && (i == 0 || isWordBreak(m_text, m_length, i - 1));
    }

    std::string wordAt(int32_t i) const
    {
        std::string w;
        // There is no end test here: the loop relies on isWordBreak to report a break at m_length.
        // Past kMaxWordBytes the rest of a word is not read, yet it starts no new word either.
        while (static_cast<int>(w.size()) < kMaxWordBytes && !isWordBreak(m_text, m_length, i))
            w += static_cast<char>(upper(m_text[i++]));
        return w;
    }

    bool spacheFamiliar(const std::string& w) const
    {
        // The rule gets this same test as its callback, so a stem it asks about goes through the
        // special forms and the list again.
        const auto stem = [this](std::string_view s) { return spacheFamiliar(std::string(s)); };
        return isSpacheSpecial(w, stem) || binarySearch(m_spache, w);
    }

    bool daleChallFamiliar(const std::string& w) const
    {
        const auto stem = [this](std::string_view s) { return daleChallFamiliar(std::string(s)); };
        return isDaleChallSpecial(w, stem) || binarySearch(m_daleChall, w);
    }

    void collectMarked()
    {
        for (int32_t i = 0; i < m_length; ++i) {
            if (!wordStart(i))
                continue;
            const std::string w = wordAt(i);
            if (w.empty() || w[0] != '@')
                continue;
            // A bare "@" yields an empty name, which is stored too, and "@@x" yields "@X"; count()
            // also strips one "@", so both are found there.
            const std::string name = w.substr(1);
            bool held = false;
            // The whole name is compared with cut entries, so a name over 20 bytes is added again
            // at each marked use. Its entry still matches other words: "@qwertyuiopasdfghjklzxcvb"
            // is stored as QWERTYUIOPASDFGHJKLZ and so marks that 20-byte word.
            for (const TextStatsCountedWord& m : m_marked)
                held = held || same(name, m.word);
            if (!held)
                m_marked.push_back({cut(name), 0});
        }
    }

    void removeUnfamiliar(const std::string& w)
    {
        for (size_t k = 0; k < m_unfamiliar.size(); ++k)
            if (same(w, m_unfamiliar[k].word)) {
                // The entry goes with its whole count, so earlier uses of the word are forgotten
                // as well. Just the first match is removed, and a word not in the list changes
                // nothing.
                m_unfamiliar.erase(m_unfamiliar.begin() + static_cast<long>(k));
                return;
            }
    }

    void count()
    {
        std::string current, previous, beforePrevious;
        int32_t i = 0;
        while (i < m_length && m_text[i] == ' ')
            ++i;
        for (; i < m_length; ++i) {
            if (wordStart(i)) {
                ++counts.words;
                beforePrevious = previous;
                previous = current;
                current = wordAt(i);
                // Syllables are counted while the "@" is still on the word, because the mark
                // counts toward its length. This has to stay ahead of the erase below.
                counts.syllables += countSyllables(current);

                if (!current.empty() && current[0] == '@')
                    current.erase(0, 1);
                bool marked = false, first = false;
                for (TextStatsCountedWord& m : m_marked)
                    if (same(current, m.word)) {
                        marked = true;
                        // The count is per section, so "first" means the first use since the last
                        // reset, not the first in the text.
                        first = ++m.count == 1;
                        break;
                    }
                // The reset follows the look-up, so word 100 still belongs to the old section.
                // With a marked name at words 99, 100 and 101, the uses at 99 and 101 are first
                // ones.
                if (counts.words % 100 == 0)
                    for (TextStatsCountedWord& m : m_marked)
                        m.count = 0;

                const auto spacheTest = [this](std::string_view s) { return spacheFamiliar(std::string(s)); };
                bool known = false;
                // An unfamiliar word counts against the Spache figure once and is known
                // afterwards. A word over 20 bytes never equals its cut entry, so it stays unknown
                // however often it returns.
                for (const TextStatsWord& u : m_spacheUnfamiliar)
                    known = known || same(current, u);
                if (marked || spacheFamiliar(current) || isFamiliarHyphenated(current, spacheTest) || known)
                    ++counts.spacheFamiliar;
                else
                    m_spacheUnfamiliar.push_back(cut(current));

                const auto daleChallTest = [this](std::string_view s) { return daleChallFamiliar(std::string(s)); };
                // Unlike the Spache test, a marked name is excused here just from its second use
                // in a section on.
                if (!(daleChallFamiliar(current) || isFamiliarHyphenated(current, daleChallTest) || (marked && !first))) {
                    bool raised = false;
                    // No break here: all equal entries must be raised. Two uses of one 23-byte
                    // word leave two entries of 1 with the same 20 bytes; the 20-byte word itself
                    // then raises both, for a total of 4.
                    for (TextStatsCountedWord& u : m_unfamiliar)
                        if (same(current, u.word)) {
                            ++u.count;
                            raised = true;
                        }
                    if (!raised)
                        m_unfamiliar.push_back({cut(current), 1});
                }

                const int compound = compoundNameLength(beforePrevious, previous, current);
                // This runs after the current word was entered above, or that word would stay in
                // the list. With neither word familiar, "cash cash register" holds CASH 2 and
                // REGISTER 1 and ends at 0.
                if (compound == 1 || compound == 2 || compound == 3) {
                    removeUnfamiliar(current);
                    removeUnfamiliar(previous);
                }
                if (compound == 3)
                    removeUnfamiliar(beforePrevious);
            }

            const unsigned char c = m_text[i];
            if (c != ' ' && c != '@' && c != 0 && c != '\n' && c != '\r')
                ++counts.characters;
            // Whatever is not a word break counts as a letter, digits and the period inside a
            // number included: "3.50" adds four.
            if (!isWordBreak(m_text, m_length, i)) {
                if (c == '@')
                    continue;
                ++counts.letters;
            }
            if (c == '@')
                continue;
            // strchr also finds the terminating zero of its string, so a zero byte in the text
            // would count as a sentence end without the second test.
            if (std::strchr("!.:;?", c) && c != 0)
                ++counts.withColons;
            if (std::strchr("!.?", c) && c != 0)
                ++counts.sentences;
            // Periods of numbers and abbreviations were added just above and are taken back here
            // from both figures; "3.50" comes out at 0.
            const int32_t taken = nonSentencePeriods(m_text, m_length, i);
            counts.withColons -= taken;
            counts.sentences -= taken;
        }
        // The sum has to wait until the end, since a compound name can still remove words counted
        // long before.
        for (const TextStatsCountedWord& u : m_unfamiliar)
            counts.daleChallUnfamiliar += u.count;
    }

    const unsigned char* m_text;
    int32_t m_length;
    const std::vector<TextStatsWord>& m_spache;
    const std::vector<TextStatsWord>& m_daleChall;
    std::vector<TextStatsCountedWord> m_marked;
    std::vector<TextStatsWord> m_spacheUnfamiliar;
    std::vector<TextStatsCountedWord> m_unfamiliar;
};

Counts hashed(const TextStats& s)
{
    Counts c;
    c.words = s.wordCount();
    c.characters = s.characterCount();
    c.letters = s.letterCount();
    c.withColons = s.sentenceEndsWithColons();
    c.sentences = s.sentenceCount();
    c.syllables = s.syllableCount();
    c.spacheFamiliar = s.spacheFamiliarCount();
    c.daleChallUnfamiliar = s.daleChallUnfamiliarCount();
    return c;
}

// A text of tokens that exercise every list: words of both lists, names marked
// and not, long words and their 20-byte forms, compound names, numbers,
// contractions, abbreviations and all kinds of separators.
std::string randomText(std::mt19937& rng, const std::vector<std::string>& listWords, int tokens)
{
    static const std::vector<std::string> fixed = {
        "@Zork", "Zork", "zork", "@Mirabel", "Mirabel", "@", "@@x", "cash register", "Cash", "register",
        "Washington D.C.", "washington", "D", "C", "U.S.", "U", "S", "Stars & Stripes", "stars", "&",
        "Abraham Lincoln's", "George Washington", "united states", "upside down", "well-known", "good-bye",
        "x-", "-", "-y", "3.50", "1,000", "10:30", "$5", "$12345.6", "21st", "2nd", "don't", "dog's", "dogs'",
        "'tis", "don\xD5t", "caf\x8E", "e.g.", "i.e.", "O.K.", "Dr.", "Mrs.", "Sept.", "U.S.A.", "A.M.", "...",
        "qwertyuiopasdfghjklzxcv", "qwertyuiopasdfghjklz", "qwertyuiopasdfghjklzx", "@qwertyuiopasdfghjklzxcvb",
        "QWERTYUIOPASDFGHJKLZ", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst", "free", "table", "hoped",
    };
    static const std::vector<std::string> separators = {" ", " ", " ", "  ", ". ", "! ", "? ", ", ", "; ", ": ",
                                                       "\t", "\r", "\n", "\r\n", " (", ") ", " \"", "\" ", "`",
                                                       " '", "' ", "."};
    std::string text;
    if (rng() % 4 == 0)
        text += "   ";
    for (int t = 0; t < tokens; ++t) {
        // Of ten picks, four give list words, three fixed tokens, two random strings and one a
        // single letter. One in twenty of the last kind is instead a run of 260 to 359 bytes,
        // longer than the 256 that are read. listWords must not be empty.
        const unsigned pick = rng() % 10;
        if (pick < 4)
            text += listWords[rng() % listWords.size()];
        else if (pick < 7)
            text += fixed[rng() % fixed.size()];
        else if (pick < 9) {
            const int n = 1 + static_cast<int>(rng() % 24);
            // The modulus must equal the length of this alphabet: 26 + 6 + 10 = 42. Lengths of 1
            // to 24 fall on both sides of the 20-byte cut.
            for (int k = 0; k < n; ++k)
                text += static_cast<char>("abcdefghijklmnopqrstuvwxyzAEIOUY0123456789"[rng() % 42]);
        } else if (rng() % 20 == 0)
            text += std::string(260 + rng() % 100, 'k');
        else
            text += std::string(1, "abcxyz"[rng() % 6]);
        text += separators[rng() % separators.size()];
    }
    return text;
}

} // namespace

TEST_F(ReadabilityTest, HashedCountsEqualPlainCountsOnRandomTexts)
{
    useShippedWordFile();
    // An empty text is enough here: this object just supplies the loaded lists, and it must live
    // as long as the references to them.
    const TextStats lists("");
    ASSERT_TRUE(lists.wordListsLoaded());
    std::vector<std::string> listWords;
    for (const auto* list : {&lists.spacheList(), &lists.daleChallList()})
        for (size_t k = 0; k < list->size(); k += 7) {
            std::string w((*list)[k].view());
            if (k % 2)
                for (char& c : w)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            listWords.push_back(w);
        }

    // A fixed seed, with plain modulo instead of the library's distributions, gives the same texts
    // on every platform, so a failing round can be repeated.
    std::mt19937 rng(20240525);
    for (int round = 0; round < 150; ++round) {
        const std::string text = randomText(rng, listWords, 50 + static_cast<int>(rng() % 600));
        const TextStats s(text);
        const LinearTextStats plain(text, lists.spacheList(), lists.daleChallList());
        ASSERT_EQ(hashed(s), plain.counts) << "round " << round << ":\n" << text;
    }
}
