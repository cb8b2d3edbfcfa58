// Counting a text: words, characters, letters, sentences, syllables, the
// familiar words of both lists, marked names, compound names and the word file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ReadabilityFixture.h"
#include "admin/readability/TextStats.h"
#include "platform/StringTables.h"

namespace {

std::string label(const TextStats& s)
{
    char buffer[17];
    s.fleschDescription(buffer);
    return buffer;
}

} // namespace

TEST_F(ReadabilityTest, WordsAndSentenceEnds)
{
    useShippedWordFile();
    struct Case {
        std::string text;
        int32_t words, sentences, withColons;
    } cases[] = {
        {"U.S.A. is big.", 5, 1, 1},    // the abbreviation's periods add 3 and take back 2 and 1
        {"It costs 3.50 today", 4, 0, 0},
        {"Dr. Smith came.", 3, 1, 1},
        {"I saw Mrs.", 3, 0, 0},        // Mrs. ends no sentence even at the end
        {"It is O.K.", 4, 0, 0},        // nor does O.K.
        {"e.g. this.", 3, 1, 1},
        {"Wait...", 1, 1, 1},
        {"It is 10:30", 3, 0, 1},
        {"Hi! Yes? No; ok: fine.", 5, 3, 5},
        {"(Hello) 'tis", 2, 0, 0},
        {"don't stop", 2, 0, 0},
        {"cat\tdog", 1, 0, 0},          // a tab does not part words
        {"Washington D.C.", 3, 0, 0},
        {"\r\n   word\r\n", 1, 0, 0},
        {"1,000 and 2.5", 3, 0, 0},
        {"i.e.g.", 3, -1, -1},          // two abbreviations overlapping take back more than they add
    };
    for (const Case& c : cases) {
        TextStats s(c.text);
        EXPECT_EQ(s.wordCount(), c.words) << c.text;
        EXPECT_EQ(s.sentenceCount(), c.sentences) << c.text;
        EXPECT_EQ(s.sentenceEndsWithColons(), c.withColons) << c.text;
    }
}

TEST_F(ReadabilityTest, CharactersLettersAndSyllables)
{
    useShippedWordFile();
    struct Case {
        std::string text;
        int32_t characters, letters, syllables;
    } cases[] = {
        {"U.S.A. is big.", 12, 8, 5},
        {"cat\tdog", 7, 7, 2},              // the tab is a character inside the word
        {"It costs 3.50 today", 16, 16, 7}, // 3.50 has a syllable per digit
        {"The table hoped", 13, 13, 4},
        {"@Zork and @Jo", 9, 9, 3},       // "@" is no character, but counts toward a word's length
        {"free free.", 9, 8, 0},
        {"\r\n(x)", 3, 1, 1},
    };
    for (const Case& c : cases) {
        TextStats s(c.text);
        EXPECT_EQ(s.characterCount(), c.characters) << c.text;
        EXPECT_EQ(s.letterCount(), c.letters) << c.text;
        EXPECT_EQ(s.syllableCount(), c.syllables) << c.text;
    }
}

TEST_F(ReadabilityTest, FamiliarWordsOfTheShippedLists)
{
    useShippedWordFile();
    struct Case {
        std::string text;
        int32_t spacheFamiliar;
        int64_t daleChallUnfamiliar;
    } cases[] = {
        {"don't", 1, 0},                 // found by the list, apostrophe and all
        {"don\xD5t", 0, 1},              // a curly apostrophe is part of an unknown word
        {"the dog is big", 4, 0},
        {"zyzzyva zyzzyva", 1, 2},       // a repeated unfamiliar word is familiar for Spache
        {"well-known", 0, 0},            // KNOWN is only on the Dale-Chall list
        {"good-bye", 0, 0},
        {"well-", 0, 1},                 // an empty part fails
        {"1,000 $3.50 21st 7 x", 5, 0},
        {"123,456", 1, 1},
    };
    for (const Case& c : cases) {
        TextStats s(c.text);
        EXPECT_EQ(s.spacheFamiliarCount(), c.spacheFamiliar) << c.text;
        EXPECT_EQ(s.daleChallUnfamiliarCount(), c.daleChallUnfamiliar) << c.text;
    }
}

TEST_F(ReadabilityTest, MarkedNamesAndTheirSections)
{
    useWordLists({"AND", "MET"}, {"AND", "MET"});
    {
        TextStats s("@Zork met Zork and zork.");
        EXPECT_EQ(s.spacheFamiliarCount(), 5); // every occurrence
        EXPECT_EQ(s.daleChallUnfamiliarCount(), 1); // only the first
    }
    {
        // Marking a later occurrence marks the earlier ones too.
        TextStats s("Zork met @Zork");
        EXPECT_EQ(s.spacheFamiliarCount(), 3);
        EXPECT_EQ(s.daleChallUnfamiliarCount(), 1);
    }
    {
        // Word 100 is the second of its section; the section ends after it, so
        // word 101 is the first of the next one and word 102 the second.
        const std::string text = "@Zork" + repeat(" met", 98) + " Zork Zork Zork";
        TextStats s(text);
        EXPECT_EQ(s.wordCount(), 102);
        EXPECT_EQ(s.spacheFamiliarCount(), 102);
        EXPECT_EQ(s.daleChallUnfamiliarCount(), 2);
    }
    {
        // A name longer than 20 bytes is never found again, so never marked.
        TextStats s("@Abcdefghijklmnopqrstuvw abcdefghijklmnopqrstuvw");
        EXPECT_EQ(s.spacheFamiliarCount(), 0);
        EXPECT_EQ(s.daleChallUnfamiliarCount(), 2);
    }
}

TEST_F(ReadabilityTest, LongWordsNeverMatchTheirStoredForm)
{
    useWordLists({"A"}, {"A"});
    const std::string longWord = "Abcdefghijklmnopqrstuvwxy"; // 25 bytes
    const std::string stored = longWord.substr(0, 20);
    // Each long word adds an entry; the 20-byte word equals both entries.
    TextStats s(longWord + " " + longWord + " " + stored + " " + stored);
    EXPECT_EQ(s.wordCount(), 4);
    EXPECT_EQ(s.spacheFamiliarCount(), 2);
    EXPECT_EQ(s.daleChallUnfamiliarCount(), 1 + 1 + 2 + 2);
}

TEST_F(ReadabilityTest, CompoundNamesLeaveTheUnfamiliarList)
{
    useWordLists({}, {});
    struct Case {
        std::string text;
        int64_t daleChallUnfamiliar;
    } cases[] = {
        // CASH REGISTER takes both words out with all their earlier counts;
        // the last REGISTER starts again.
        {"register register cash register register", 1},
        {"washington washington D.C.", 0},
        {"U.S. flag", 1},
        {"Stars & Stripes", 1},         // only & and STRIPES go
        {"George Washington's", 0},
        {"Abraham Lincoln", 0},
        {"upside down", 0},
        {"register cash", 2},
    };
    for (const Case& c : cases) {
        TextStats s(c.text);
        EXPECT_EQ(s.daleChallUnfamiliarCount(), c.daleChallUnfamiliar) << c.text;
    }
}

TEST_F(ReadabilityTest, WordsLongerThanTheBufferAreCountedOnce)
{
    useShippedWordFile();
    const std::string digits(300, '7');
    TextStats s(digits + " cat " + std::string(5000, 'q') + ".");
    EXPECT_EQ(s.wordCount(), 3);
    EXPECT_EQ(s.letterCount(), 300 + 3 + 5000);
    EXPECT_EQ(s.characterCount(), 300 + 3 + 5000 + 1);
    // Syllables of the first 256 bytes, the part that is read.
    EXPECT_EQ(s.syllableCount(), 256 + 1 + 0);
    EXPECT_EQ(s.sentenceCount(), 1);
}

TEST_F(ReadabilityTest, TextsWithNothingToMeasure)
{
    useShippedWordFile();
    struct Case {
        std::string text;
        int32_t words, characters, sentences;
    } cases[] = {
        {"", 0, 0, 0},
        {"     ", 0, 0, 0},
        {"\r\n\r\n", 0, 0, 0},
        {"...", 0, 3, 1},
        {"?!", 0, 2, 2},
    };
    for (const Case& c : cases) {
        TextStats s(c.text);
        EXPECT_EQ(s.wordCount(), c.words) << c.text;
        EXPECT_EQ(s.characterCount(), c.characters) << c.text;
        EXPECT_EQ(s.sentenceCount(), c.sentences) << c.text;
        EXPECT_EQ(s.wordsPerSentence(), 0.0) << c.text;
        EXPECT_EQ(s.charactersPerWord(), 0.0) << c.text;
        EXPECT_EQ(s.fleschReadingEase(), 0.0) << c.text;
        EXPECT_EQ(s.fleschKincaidGrade(), 0.0) << c.text;
        EXPECT_EQ(s.spacheGrade(), 0.0) << c.text;
        int16_t low = -1, high = -1;
        s.daleChallGrade(&low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 0);
        double v = -1, z = -1;
        int16_t x = -1, y = -1;
        s.fryGraphPoint(&v, &z, &x, &y);
        EXPECT_EQ(v, 0.0);
        EXPECT_EQ(z, 0.0);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(label(s), "N/A") << c.text;
    }
    {
        // Even then every figure is a number.
        TextStats odd("i.e.g.");
        EXPECT_DOUBLE_EQ(odd.wordsPerSentence(), -3.0);
        EXPECT_GE(odd.fleschReadingEase(), 0.0);
        EXPECT_TRUE(std::isfinite(odd.fleschKincaidGrade()));
        EXPECT_TRUE(std::isfinite(odd.spacheGrade()));
    }
    TextStats nothing(nullptr, 40);
    EXPECT_EQ(nothing.wordCount(), 0);
    EXPECT_EQ(nothing.textLength(), 0);
}

TEST_F(ReadabilityTest, MissingWordFileWarnsAndCountsNothing)
{
    useNoWordFile();
    TextStats s("The cat sat on the mat. It was big.");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Critical);
    EXPECT_EQ(alerts.shown[0].buttons.size(), 1);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "MissingSupport"));
    EXPECT_TRUE(platform::StringTables::contains("Error", "MissingSupport"));
    EXPECT_FALSE(s.wordListsLoaded());
    EXPECT_EQ(s.wordCount(), 0);
    EXPECT_EQ(s.characterCount(), 0);
    EXPECT_EQ(s.sentenceCount(), 0);
    EXPECT_EQ(s.syllableCount(), 0);
    EXPECT_EQ(label(s), "N/A");
}

TEST_F(ReadabilityTest, ReadingTheWordFile)
{
    std::vector<TextStatsWord> spache, daleChall;
    const auto words = [](const std::vector<TextStatsWord>& list) {
        std::string out;
        for (const TextStatsWord& w : list)
            out += std::string(w.view()) + "|";
        return out;
    };
    struct Case {
        std::string plain;
        std::string spache, daleChall;
    } cases[] = {
        {"cat\r\nDog\r\n!!!\r\neel\r\n", "CAT|DOG|", "EEL|"},
        {"a\r\n\r\nb\r\n", "A|B|", ""},                         // empty lines are skipped
        {"a\r\n!!!\r\nb\r\nc", "A|", "B|"},                     // the end cuts the last line
        {"a\r\n!!!\r\nb\r", "A|", "B|"},                        // a line with its CR stands
        {"abcdefghijklmnopqrstuvwxyz\r\nx\r\n", "ABCDEFGHIJKLMNOPQRST|VWXYZ|X|", ""}, // 20 bytes end a line
        {"abcdefghijklmnopqrst\r\nx\r\n", "ABCDEFGHIJKLMNOPQRST|\nX|", ""}, // its CR is the byte skipped
        {"", "", ""},
        {"\xE9t\xE9\r\n", "\xE9T\xE9|", ""},                    // only a to z change case
    };
    for (const Case& c : cases) {
        spache.clear();
        daleChall.clear();
        TextStats::parseWordFile(c.plain, spache, daleChall);
        EXPECT_EQ(words(spache), c.spache) << c.plain;
        EXPECT_EQ(words(daleChall), c.daleChall) << c.plain;
    }
}

TEST_F(ReadabilityTest, TheShippedWordFileHoldsBothSortedLists)
{
    useShippedWordFile();
    TextStats s("x");
    ASSERT_TRUE(s.wordListsLoaded());
    EXPECT_EQ(s.spacheList().size(), 1063u);
    EXPECT_EQ(s.daleChallList().size(), 2942u);
    for (const auto* list : {&s.spacheList(), &s.daleChallList()})
        for (size_t i = 1; i < list->size(); ++i)
            ASSERT_LT((*list)[i - 1].view(), (*list)[i].view()) << i;
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ReadabilityTest, DamagedWordFileKeepsWhatItHolds)
{
    useWordFileBytes("CAT\r\nDO");
    TextStats s("cat dog");
    EXPECT_TRUE(s.wordListsLoaded());
    EXPECT_EQ(s.spacheList().size(), 1u);
    EXPECT_EQ(s.spacheFamiliarCount(), 1);
    EXPECT_EQ(s.daleChallUnfamiliarCount(), 2);
    EXPECT_TRUE(alerts.shown.empty());
}

// --- The scores ---

TEST_F(ReadabilityTest, FleschScoresOfOneHundredWords)
{
    useWordLists({"CAT"}, {"CAT"});
    const std::string text = oneHundredWords();
    TextStats s(text);
    ASSERT_EQ(s.wordCount(), 100);
    ASSERT_EQ(s.syllableCount(), 130);
    ASSERT_EQ(s.sentenceEndsWithColons(), 5);
    EXPECT_NEAR(s.fleschReadingEase(), 76.555, 1e-9);
    EXPECT_EQ(label(s), "Fairly Easy");
    EXPECT_NEAR(s.fleschKincaidGrade(), 7.55, 1e-9);
    EXPECT_EQ(QString::asprintf("%.1f", s.fleschReadingEase()), "76.6");
    EXPECT_EQ(QString::asprintf("%.1f", s.fleschKincaidGrade()), "7.6");

    // Spache: 99 familiar (70 CAT and every TABLE after the first): A 20, P 1.
    EXPECT_EQ(s.spacheFamiliarCount(), 99);
    EXPECT_DOUBLE_EQ(s.spacheGrade(), 0.121 * 20 + 0.082 * 1 + 0.659);
    // Dale-Chall: 30 unfamiliar, so 64 - 0.95 x 30 - 0.69 x 20 = 21.7: grades 11 to 12.
    EXPECT_EQ(s.daleChallUnfamiliarCount(), 30);
    int16_t low, high;
    s.daleChallGrade(&low, &high);
    EXPECT_EQ(low, 11);
    EXPECT_EQ(high, 12);

    double v, z;
    int16_t x, y;
    s.fryGraphPoint(&v, &z, &x, &y);
    EXPECT_DOUBLE_EQ(v, 130.0);
    EXPECT_DOUBLE_EQ(z, 5.0);
    EXPECT_EQ(x, 147);
    EXPECT_EQ(y, 184);
    EXPECT_DOUBLE_EQ(s.wordsPerSentence(), 20.0);
    EXPECT_DOUBLE_EQ(s.charactersPerWord(), (70 * 3 + 30 * 5) / 100.0);
}

TEST_F(ReadabilityTest, ScoresKeepTheirBounds)
{
    useWordLists({"CAT"}, {"CAT"});
    {
        // Above 100 shows 100; Flesch-Kincaid stops at 0.
        TextStats s("Cat.");
        EXPECT_EQ(s.fleschReadingEase(), 100.0);
        EXPECT_EQ(label(s), "Very Easy");
        EXPECT_EQ(s.fleschKincaidGrade(), 0.0);
    }
    {
        // Below 0 shows 0; Flesch-Kincaid has no upper bound.
        TextStats s("1234567890.");
        EXPECT_EQ(s.fleschReadingEase(), 0.0);
        EXPECT_EQ(label(s), "Very Difficult");
        EXPECT_NEAR(s.fleschKincaidGrade(), 0.39 + 118 - 15.59, 1e-9);
    }
    {
        // Words but no sentence end: the scores fall back to 0.
        TextStats s("the cat sat");
        EXPECT_EQ(s.fleschReadingEase(), 0.0);
        EXPECT_EQ(label(s), "Very Difficult");
        EXPECT_EQ(s.fleschKincaidGrade(), 0.0);
        EXPECT_EQ(s.spacheGrade(), 0.0);
        int16_t low, high;
        s.daleChallGrade(&low, &high);
        EXPECT_EQ(low + high, 0);
    }
    {
        // Spache truncates both averages: W 7 and S 2 give A 3 (not 3.5), P 14.
        TextStats s("cat cat cat. cat cat cat zork.");
        EXPECT_EQ(s.spacheFamiliarCount(), 6);
        EXPECT_DOUBLE_EQ(s.spacheGrade(), 0.121 * 3 + 0.082 * 14 + 0.659);
    }
    {
        // Dale-Chall reads the sentence ends without colons.
        TextStats s("cat cat cat: cat cat cat cat cat cat dog.");
        int16_t low, high;
        s.daleChallGrade(&low, &high);
        // U 1 of 10 words, one sentence: 64 - 9.5 - 6.9 = 47.6.
        EXPECT_EQ(low, 4);
        EXPECT_EQ(high, 4);
    }
    {
        // A wildly long number runs far off the graph without wrapping.
        TextStats s(std::string(256, '9') + ".");
        double v, z;
        int16_t x, y;
        s.fryGraphPoint(&v, &z, &x, &y);
        EXPECT_DOUBLE_EQ(v, 25600.0);
        EXPECT_EQ(x, 32767);
        EXPECT_EQ(y, 40);
    }
}
