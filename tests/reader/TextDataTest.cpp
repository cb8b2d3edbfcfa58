/*
 * Checks how the text model moves through a byte buffer: reading words and lines, walking over
 * words in both directions, converting to and from percent, and searching. The model keeps two
 * offsets, the read position and a start mark; setCurrent and forwardWords move only the first,
 * setPosition and setData move both, and percent is taken from the mark until the end of text is
 * reached. Blank, tab and return separate words, while line feeds and bytes above 127 belong to
 * them. The last test compares the walks with a plain scan of generated text.
 */
#include "reader/text/TextData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Hands the model a buffer the way the loaders do: malloc, one spare 0 byte.
void load(TextData& t, std::string_view text)
{
    // The model takes over this buffer, so the helper does not free it. The size passed on leaves
    // out the spare byte.
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    t.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

// One result of the word reader, with the word copied out so that it stays valid when the model
// moves on or gets a new buffer.
struct WordRead {
    bool isNull;
    std::string word;
    int32_t sentences;
    char separator;
    bool endsWithCR;
};

WordRead readWord(TextData& t, bool ignore)
{
    // The start values are ones the checks do not expect from an empty read, so an output that the
    // reader leaves untouched shows up as a failure.
    int32_t length = -1, sentences = -1;
    char separator = 'x';
    bool cr = true;
    const char* w = t.getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(length, sentences, ignore,
                                                                                     separator, cr);
    // Without a word the length is not used, and an empty string stands in for the word.
    return {w == nullptr, w ? std::string(w, length) : std::string(), sentences, separator, cr};
}

// Gives the first occurrence only. A miss is reported but does not end the test, and the caller
// then gets -1.
int32_t offsetOf(std::string_view text, std::string_view what)
{
    const auto at = text.find(what);
    EXPECT_NE(at, std::string_view::npos) << what;
    return static_cast<int32_t>(at);
}

} // namespace

// A null buffer counts as empty even when a size of 12 comes with it. Each move must leave the
// position at 0, and the reads must still fill in their outputs.
TEST(TextData, EmptyAndNullTextsStayAtEndOfText)
{
    struct Case {
        const char* name;
        bool nullBuffer;
    };
    for (const Case c : {Case{"null buffer", true}, Case{"empty buffer", false}}) {
        SCOPED_TRACE(c.name);
        TextData t;
        if (c.nullBuffer)
            t.initDataWithSize(nullptr, 12);
        else
            load(t, "");
        int32_t size = -1;
        t.bufferAndSize(size);
        EXPECT_EQ(size, 0);
        EXPECT_TRUE(t.endOfText());
        // An empty text is already at its end, so it reports 100 and needs no division by its
        // size.
        EXPECT_EQ(t.percent(), 100);
        EXPECT_EQ(t.startLen(), 0);

        const WordRead w = readWord(t, true);
        EXPECT_TRUE(w.isNull);
        EXPECT_EQ(w.sentences, 0);
        EXPECT_EQ(w.separator, 0);
        EXPECT_FALSE(w.endsWithCR);
        int32_t length = -1;
        EXPECT_EQ(t.getNextFormattedLineAndLength(length), nullptr);
        EXPECT_EQ(length, 0);

        t.forwardChars(3);
        EXPECT_EQ(t.current(), 0);
        t.forwardWords(2);
        t.backWordsKeepSpace(1, true);
        t.pointToNextWord();
        t.setCurrent(5);
        EXPECT_EQ(t.current(), 0);
        t.setPosition(-3);
        EXPECT_EQ(t.current(), 0);
        EXPECT_EQ(t.start(), 0);
        t.setData(100);
        EXPECT_EQ(t.current(), 0);
        EXPECT_FALSE(t.needToGoBack(1));
        EXPECT_FALSE(t.searchForSentence("a"));
    }
}

TEST(TextData, NewBufferReplacesOldAndRestartsAtZero)
{
    TextData t;
    load(t, "first text here");
    // Moves both the position and the mark away from 0, so that the checks after the second load
    // show that both were reset.
    t.setPosition(6);
    load(t, "second");
    EXPECT_EQ(t.current(), 0);
    EXPECT_EQ(t.start(), 0);
    int32_t size = 0;
    const char* buffer = t.bufferAndSize(size);
    EXPECT_EQ(std::string(buffer, size), "second");

    // Handing back the model's own buffer keeps it alive (no use after free).
    char* own = t.bufferAndSize(size);
    // The old and new pointers are the same here, so freeing the old buffer first would leave the
    // model with released memory.
    t.initDataWithSize(own, size);
    EXPECT_EQ(std::string(t.startWords(), t.startLen()), "second");
}

// An offset equal to the size is allowed and means the end of text. One beyond it goes to the last
// byte instead: in these 13 bytes, 14 becomes 12, which is not the end. Negative offsets become 0.
TEST(TextData, PositionsAreKeptInsideTheText)
{
    const std::string text = "one two three"; // 13 bytes
    struct Case {
        int32_t requested;
        int32_t expected;
    };
    for (const Case c : {Case{-4, 0}, Case{0, 0}, Case{7, 7}, Case{13, 13}, Case{14, 12}, Case{INT_MAX, 12}}) {
        SCOPED_TRACE(c.requested);
        TextData t;
        load(t, text);
        t.setCurrent(c.requested);
        EXPECT_EQ(t.current(), c.expected);
        EXPECT_EQ(t.endOfText(), c.expected == 13);

        // The start mark follows the checked position, so the text at the mark
        // is always inside the buffer.
        t.setPosition(c.requested);
        // The mark takes the corrected offset, not the requested one; with 14 it is 12, and one
        // byte is left from there.
        EXPECT_EQ(t.start(), c.expected);
        EXPECT_EQ(t.startLen(), 13 - c.expected);
        EXPECT_EQ(t.startWords(), t.currentWords());
    }
}

TEST(TextData, StartMarkAndUseStart)
{
    TextData t;
    load(t, "one two three");
    t.setCurrent(4);
    t.setStart();
    // Walking moves the read position from 4 to 8 and leaves the mark at 4, which is what lets
    // useStart go back.
    t.forwardWords(1);
    EXPECT_EQ(t.current(), 8);
    EXPECT_EQ(t.start(), 4);
    EXPECT_EQ(std::string(t.startWords(), 3), "two");
    t.useStart();
    EXPECT_EQ(t.current(), 4);
    EXPECT_FALSE(t.startOfText());
    t.resetData();
    EXPECT_TRUE(t.startOfText());
}

// The point is 16 * percent / 100, cut to a whole byte, and a point on a blank goes on to the next
// word. So 32 gives byte 5, the blank after alpha, and lands on 6; 62 gives byte 9, still in beta,
// and lands on 6; 63 gives byte 10, the next blank, and lands on 11.
TEST(TextData, SetDataLandsOnTheWordHoldingThePercentPoint)
{
    const std::string text = "alpha beta gamma"; // 16 bytes, words at 0, 6, 11
    struct Case {
        int32_t percent;
        int32_t expected;
    };
    // 100 and beyond land on the last word; below 0 on the first.
    for (const Case c : {Case{0, 0}, Case{10, 0}, Case{50, 6}, Case{32, 6}, Case{62, 6}, Case{63, 11}, Case{100, 11},
                         Case{250, 11}, Case{-5, 0}}) {
        SCOPED_TRACE(c.percent);
        TextData t;
        load(t, text);
        // Starting at 3 makes an expected 0 a real move and not just the position after loading.
        t.setCurrent(3);
        t.setData(c.percent);
        EXPECT_EQ(t.current(), c.expected);
        EXPECT_EQ(t.start(), c.expected);
    }
}

TEST(TextData, PercentOfStartMarkAndEnd)
{
    TextData t;
    load(t, "alpha beta gamma");
    EXPECT_EQ(t.percent(), 0);
    t.setData(50);
    // Percent does not return the value that was set: the mark went back to the start of beta at
    // 6, and 37.5 is cut to 37.
    EXPECT_EQ(t.percent(), 37); // 6 * 100 / 16
    t.setData(100);
    EXPECT_EQ(t.percent(), 68); // the last word starts at 11
    // Only the read position moves; the mark is still at 11, which would give 68, so the end of
    // text is tested before the mark is used.
    t.setCurrent(16);
    EXPECT_EQ(t.percent(), 100); // end of text, whatever the start mark
}

// A 32-bit product of an offset and 100 overflows from about 21.4 million on. Here 30,000,000 * 90
// and 27,000,000 * 100 are both 2.7 billion, above INT_MAX, so both directions need wider
// arithmetic.
TEST(TextData, PercentArithmeticHoldsForTextsAbove21MB)
{
    // Ten-byte words: every multiple of ten starts a word.
    const int32_t size = 30'000'000;
    char* buffer = static_cast<char*>(std::malloc(size + 1));
    for (int32_t i = 0; i < size; ++i)
        buffer[i] = (i % 10 == 9) ? ' ' : static_cast<char>('a' + i % 10);
    buffer[size] = 0;
    TextData t;
    t.initDataWithSize(buffer, size);

    t.setData(90);
    EXPECT_EQ(t.current(), 27'000'000);
    EXPECT_EQ(t.percent(), 90);
    t.setData(99);
    EXPECT_EQ(t.current(), 29'700'000);
    EXPECT_EQ(t.percent(), 99);
}

TEST(TextData, ReadsWordsWithSentenceCounts)
{
    TextData t;
    load(t, "Hi end.  last");
    const WordRead first = readWord(t, true);
    EXPECT_EQ(first.word, "Hi");
    EXPECT_EQ(first.sentences, 0);
    // A separator of 0 means that none was skipped before the word.
    EXPECT_EQ(first.separator, 0);
    const WordRead second = readWord(t, true);
    EXPECT_EQ(second.word, "end.");
    EXPECT_EQ(second.sentences, 1);
    EXPECT_EQ(second.separator, ' ');
    const WordRead last = readWord(t, true);
    EXPECT_EQ(last.word, "last");
    EXPECT_EQ(last.sentences, 1); // the end of text closes the sentence
    EXPECT_TRUE(t.endOfText());
    EXPECT_TRUE(readWord(t, true).isNull);
}

// The mark has to be the last byte of the word, so the bracket in "end.)" prevents a sentence end,
// and the byte after it must be a blank or a return. A word that reaches the end of text closes a
// sentence even without a mark.
TEST(TextData, SentenceEndNeedsAMarkFollowedByLineEndOrBlank)
{
    struct Case {
        const char* text;
        const char* word;
        int32_t sentences;
    };
    const Case cases[] = {
        {"end. next", "end.", 1},
        {"end!\rnext", "end!", 1},
        {"end? next", "end?", 1},
        {"end.\tnext", "end.", 0}, // a tab does not follow a sentence end
        {"end, next", "end,", 0},
        {"e.g next", "e.g", 0},
        {"end.) next", "end.)", 0},
        {"end.\nnext word", "end.\nnext", 0}, // a line feed belongs to the word
        {"end", "end", 1},
        {"end.", "end.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextData t;
        load(t, c.text);
        const WordRead w = readWord(t, true);
        EXPECT_EQ(w.word, c.word);
        EXPECT_EQ(w.sentences, c.sentences);
    }
}

// The first read stops right after the word, so it does not yet know that nothing else follows.
// The second skips the separators, finds no word and reports the sentence that the end of text
// closes, so that it is still counted once.
TEST(TextData, TrailingSeparatorsGiveNoWordButCloseTheSentence)
{
    TextData t;
    load(t, "word \t ");
    EXPECT_EQ(readWord(t, true).sentences, 0);
    const WordRead tail = readWord(t, true);
    EXPECT_TRUE(tail.isNull);
    EXPECT_EQ(tail.sentences, 1);
    EXPECT_EQ(tail.separator, ' ');
    EXPECT_TRUE(t.endOfText());
}

// With ignore set to false a null result does not mean the end of text: one separator was used up
// and is handed back through the output. Callers have to check the separator or endOfText to tell
// the two apart.
TEST(TextData, WithoutIgnoreEachSeparatorComesBackAlone)
{
    TextData t;
    load(t, " \t\rx");
    for (const char expected : {' ', '\t', '\r'}) {
        const int32_t before = t.current();
        const WordRead w = readWord(t, false);
        EXPECT_TRUE(w.isNull);
        EXPECT_EQ(w.separator, expected);
        EXPECT_EQ(t.current(), before + 1);
    }
    const WordRead x = readWord(t, false);
    EXPECT_EQ(x.word, "x");
    EXPECT_EQ(x.separator, 0);
}

// After the word only blanks may come before the return. A tab, a line feed or another word ends
// the look-ahead with false, and so does the end of text.
TEST(TextData, EndsWithCRLooksOverSpacesOnly)
{
    struct Case {
        const char* text;
        bool endsWithCR;
    };
    const Case cases[] = {
        {"word \rnext", true}, {"word\rnext", true},  {"word   \r", true}, {"word next\r", false},
        {"word\t\r", false},   {"word \nnext", false}, {"word ", false},    {"word", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextData t;
        load(t, c.text);
        const WordRead w = readWord(t, true);
        EXPECT_EQ(w.word, "word");
        EXPECT_EQ(w.endsWithCR, c.endsWithCR);
        // The position is right after the word, so the blanks and the return are still there for
        // the next read.
        EXPECT_EQ(t.current(), 4); // the look-ahead does not move
    }
}

TEST(TextData, BytesAbove127AreLetters)
{
    // 0x8E, 0xCA (no-break space in Mac Roman) and 0xFF read as letters, never
    // as separators, whatever the signedness of char.
    TextData t;
    load(t, "caf\x8E na\xCAve\xFF.\xA0 x");
    EXPECT_EQ(readWord(t, true).word, "caf\x8E");
    const WordRead w = readWord(t, true);
    EXPECT_EQ(w.word, "na\xCAve\xFF.\xA0");
    // The stop is followed by 0xA0, which is part of the word, so it is neither the last byte nor
    // followed by a blank.
    EXPECT_EQ(w.sentences, 0);

    t.setCurrent(7); // inside the second word
    t.backWordsKeepSpace(1, false);
    // The second word runs from 5 to 12 with 0xCA at 7; a walk that took that byte for a separator
    // would not get back to 5.
    EXPECT_EQ(t.current(), 5);
    t.forwardWords(1);
    EXPECT_EQ(t.current(), 14);
}

TEST(TextData, FormattedLinesCollapseBlankLines)
{
    TextData t;
    load(t, "a\r\r\rb");
    int32_t length = -1;
    const char* line = t.getNextFormattedLineAndLength(length);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, length), "a");
    // The run of returns at 1 to 3 is used up together with the line, so the next one starts at b.
    EXPECT_EQ(t.current(), 4);
    line = t.getNextFormattedLineAndLength(length);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, length), "b");
    EXPECT_TRUE(t.endOfText());
    EXPECT_EQ(t.getNextFormattedLineAndLength(length), nullptr);

    // A line feed and tabs stay in the line; a leading return gives an empty line.
    load(t, "\rx\ty\nz\r");
    // The return at byte 0 ends a line of length 0 and is used up. The second line also takes its
    // closing return with it, which is why the text is then at its end.
    line = t.getNextFormattedLineAndLength(length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(t.current(), 1);
    line = t.getNextFormattedLineAndLength(length);
    EXPECT_EQ(std::string(line, length), "x\ty\nz");
    EXPECT_TRUE(t.endOfText());
}

// This walk does not reach the end of text: 0 + 6 would be the end of the six bytes but gives 5,
// and a step forward from the end goes back to 5. Results below 0 become 0.
TEST(TextData, ForwardCharsPastTheEndStopsOnTheLastByte)
{
    struct Case {
        int32_t from;
        int32_t count;
        int32_t expected;
    };
    // "abcdef": 6 bytes
    for (const Case c : {Case{0, 3, 3}, Case{0, 5, 5}, Case{0, 6, 5}, Case{2, 100, 5}, Case{6, 1, 5}, Case{4, -9, 0},
                         Case{3, INT_MAX, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " + " << c.count);
        TextData t;
        load(t, "abcdef");
        t.setCurrent(c.from);
        // 3 + INT_MAX does not fit in 32 bits, so the sum must not be formed there before it is
        // limited.
        t.forwardChars(c.count);
        EXPECT_EQ(t.current(), c.expected);
    }
}

// True means that text is still left before the place that count words back leads to. From 6, two
// words back is 2, so true; three words back is 0, so false. A count of 0 or less asks about the
// present position: 2 gives true and 0 gives false.
TEST(TextData, NeedToGoBackTellsWhetherTheStartIsReached)
{
    struct Case {
        int32_t from;
        int32_t count;
        bool expected;
    };
    // "a b c d": letters at 0, 2, 4, 6
    for (const Case c : {Case{4, 2, false}, Case{6, 2, true}, Case{6, 3, false}, Case{2, 1, false}, Case{3, 1, true},
                         Case{7, 3, true}, Case{0, 0, false}, Case{2, 0, true}, Case{5, -1, true}}) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " back " << c.count);
        TextData t;
        load(t, "a b c d");
        t.setCurrent(c.from);
        EXPECT_EQ(t.needToGoBack(c.count), c.expected);
        // The question must not move the read position.
        EXPECT_EQ(t.current(), c.from);
    }
}

// From inside a word, going to its own start counts as one word, so 11 gives 9; from a word's
// start, or from the separators after a word, one step leads to the start of the word before. With
// keepSpace the result is one byte earlier, on the separator, so 11 gives 8. At the first word
// there is no separator to keep and the result is 0.
TEST(TextData, BackWordsFromInsideAndFromTheStartOfWords)
{
    struct Case {
        int32_t from;
        int32_t count;
        bool keepSpace;
        int32_t expected;
    };
    // "one two  three": words at 0, 4, 9; size 14
    const Case cases[] = {
        {11, 1, false, 9}, {11, 1, true, 8}, {9, 1, false, 4}, {9, 1, true, 3}, {8, 1, false, 4},
        {14, 1, false, 9}, {9, 2, false, 0}, {9, 2, true, 0},  {4, 1, true, 0}, {13, 5, false, 0},
        {0, 1, false, 0},  {0, 1, true, 0},  {6, 0, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " back " << c.count << " keep " << c.keepSpace);
        TextData t;
        load(t, "one two  three");
        t.setCurrent(c.from);
        t.backWordsKeepSpace(c.count, c.keepSpace);
        EXPECT_EQ(t.current(), c.expected);
    }
}

// The rest of the present word counts as one step, so both 0 and 2 lead to 4. From a separator,
// one step leads to the word right after it: 3 gives 4. Too many steps stop at the end of text,
// 14.
TEST(TextData, ForwardWordsAndPointToNextWord)
{
    struct Case {
        int32_t from;
        int32_t count;
        int32_t expected;
    };
    // "one two  three": words at 0, 4, 9; size 14
    for (const Case c : {Case{0, 1, 4}, Case{2, 1, 4}, Case{0, 2, 9}, Case{3, 1, 4}, Case{0, 3, 14}, Case{14, 1, 14},
                         Case{5, 0, 5}}) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " forward " << c.count);
        TextData t;
        load(t, "one two  three");
        t.setCurrent(c.from);
        t.forwardWords(c.count);
        EXPECT_EQ(t.current(), c.expected);
    }
    // pointToNextWord only skips separators, so a position already at the start of a word, such as
    // 4, stays.
    for (const Case c : {Case{3, 0, 4}, Case{7, 0, 9}, Case{4, 0, 4}, Case{14, 0, 14}}) {
        SCOPED_TRACE(::testing::Message() << "next word from " << c.from);
        TextData t;
        load(t, "one two  three");
        t.setCurrent(c.from);
        t.pointToNextWord();
        EXPECT_EQ(t.current(), c.expected);
    }
}

// Upper and lower case letters differ by 0x20 in ASCII, but so do "[" and "{", "@" and "`", and
// 0xC1 and 0xE1. Folding by that bit alone would match these pairs, so it has to be limited to A
// to Z. Only count bytes are compared, and a count of 0 matches.
TEST(TextData, TextMatchesFoldsAsciiLettersOnly)
{
    struct Case {
        const char* pattern;
        const char* text;
        int32_t count;
        bool expected;
    };
    const Case cases[] = {
        {"abc", "ABC", 3, true},   {"MiXeD", "mIxEd", 5, true}, {"abc", "abd", 2, true}, {"abc", "abd", 3, false},
        {"[", "{", 1, false},      {"@", "`", 1, false},        {"\xC1", "\xE1", 1, false}, // not folded
        {"\x8E", "\x8E", 1, true}, {"x", "y", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pattern << " / " << c.text);
        EXPECT_EQ(TextData::textMatchesIgnoringCase(c.pattern, c.text, c.count), c.expected);
    }
}

// The search goes forward from the read position, which is why a passed "beta" is not found. A hit
// then moves back to the start of its sentence, which may lie before the position the search began
// at: from "epsilon" it lands on "Delta". A return does not end a sentence by itself, so "theta"
// also leads to "Delta". The rows show which neighbouring bytes count as the edge of a word here;
// they differ from the separators of the word reader.
TEST(TextData, SearchAcceptsOnlyWholeWordsAndGoesToTheSentenceStart)
{
    const std::string story = "Alpha beta gamma. Delta epsilon zeta, eta\rtheta iota. Kappa lambda.\tMu nu";
    struct Case {
        const char* name;
        std::string text;
        const char* from; // the read position starts on this, or at 0 when null
        const char* pattern;
        const char* landsOn; // null: not found, position unchanged
    };
    const Case cases[] = {
        {"second sentence", story, nullptr, "epsilon", "Delta"},
        {"first sentence", story, nullptr, "beta", "Alpha"},
        {"at offset 0 before a blank", story, nullptr, "Alpha", "Alpha"},
        {"ignores case", story, nullptr, "DELTA", "Delta"},
        {"before a stop and a blank", story, nullptr, "gamma", "Alpha"},
        {"after a return", story, nullptr, "theta", "Delta"},
        {"before a stop in a later sentence", story, nullptr, "iota", "Delta"},
        {"sentence after a stop", story, nullptr, "Kappa", "Kappa"},
        {"before a comma", story, nullptr, "zeta", nullptr},
        {"before a return or inside words", story, nullptr, "eta", nullptr},
        {"stop before a tab", story, nullptr, "lambda", nullptr},
        {"after a tab", story, nullptr, "Mu", nullptr},
        {"at the end of text", story, nullptr, "nu", nullptr},
        {"not a word of the text", story, nullptr, "omega", nullptr},
        {"empty pattern", story, nullptr, "", nullptr},
        {"match already passed", story, "Delta", "beta", nullptr},
        {"match at the read position", story, "epsilon", "epsilon", "Delta"},
        {"offset 0 before a stop", "Stop. Go on now", nullptr, "Stop", nullptr},
        {"sentence start skips separators", "One two.\r\r  Three four five", nullptr, "four", "Three"},
        {"after a line feed", "One\ntwo three", nullptr, "two", "One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextData t;
        load(t, c.text);
        const int32_t from = c.from ? offsetOf(c.text, c.from) : 0;
        t.setCurrent(from);
        EXPECT_EQ(t.searchForSentence(c.pattern), c.landsOn != nullptr);
        // A failed search must leave the position exactly where it was.
        EXPECT_EQ(t.current(), c.landsOn ? offsetOf(c.text, c.landsOn) : from);
    }
}

TEST(TextData, SearchUsesAtMost255Bytes)
{
    const std::string longWord(255, 'w');
    const std::string text = "Start. " + longWord + " end";
    TextData t;
    load(t, text);
    // The pattern is 258 bytes long and the text has a blank after the 255th w, so comparing the
    // whole pattern would find nothing.
    const std::string pattern = longWord + "xyz"; // the tail beyond 255 bytes is not compared
    EXPECT_TRUE(t.searchForSentence(pattern.c_str()));
    // "Start. " takes up 7 bytes, so the long word is also the start of its sentence.
    EXPECT_EQ(t.current(), 7);
}

// Over a long text with runs of tabs, returns and blanks, line feeds and bytes
// above 127 inside words, every walk forward and back again must meet the same
// word starts that a plain scan finds, and the word reader must see those words.
TEST(TextData, BackWordsUndoesForwardWordsOverALongText)
{
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        // mt19937 gives the same numbers for a seed on every platform, and taking remainders
        // avoids the library's distributions, whose results may differ. A seed that fails can
        // therefore be run again with the same text.
        std::mt19937 rng(seed);
        const std::string letters = "abcXYZ.,!?;:'\n\x8E\xA5\xCA\xFF";
        const std::string separators = " \t\r";
        std::string text;
        std::vector<int32_t> starts;
        // Separators are added only between words, so the text begins and ends with a word. The
        // checks below rely on that: the first start is 0 and the last word ends at the size of
        // the text.
        for (int word = 0; word < 400; ++word) {
            if (word > 0) {
                const int run = 1 + static_cast<int>(rng() % 3);
                for (int i = 0; i < run; ++i)
                    text += separators[rng() % separators.size()];
            }
            starts.push_back(static_cast<int32_t>(text.size()));
            const int length = 1 + static_cast<int>(rng() % 7);
            for (int i = 0; i < length; ++i)
                text += letters[rng() % letters.size()];
        }
        // The sentence rule written independently of the model, with last as the offset of a
        // word's final byte. The end of text is tested first, so the byte after it is looked at
        // only when there is one.
        auto sentenceEnd = [&](size_t last) {
            const char c = text[last];
            return last + 1 == text.size()
                || ((c == '.' || c == '!' || c == '?') && (text[last + 1] == ' ' || text[last + 1] == '\r'));
        };

        TextData t;
        load(t, text);
        for (size_t w = 0; w < starts.size(); ++w) {
            const WordRead r = readWord(t, true);
            ASSERT_FALSE(r.isNull) << "word " << w;
            // No separator follows the last word, so find_first_of would return npos there and the
            // size is used instead.
            const size_t end = (w + 1 < starts.size()) ? text.find_first_of(separators, starts[w]) : text.size();
            ASSERT_EQ(r.word, text.substr(starts[w], end - starts[w])) << "word " << w;
            ASSERT_EQ(r.sentences, sentenceEnd(end - 1) ? 1 : 0) << "word " << w;
        }
        EXPECT_TRUE(t.endOfText());

        for (size_t w = 0; w < starts.size(); ++w) {
            const int32_t wordLength = static_cast<int32_t>(
                ((w + 1 < starts.size()) ? text.find_first_of(separators, starts[w]) : text.size()) - starts[w]);
            // The loop stops where word w + n does not exist, so each walk has a real word to land
            // on.
            for (int32_t n = 1; n <= 4 && w + n < starts.size(); ++n) {
                // Any byte of the word will do as the start, since the rest of the word counts as
                // the first step. Each word has at least one byte, so the remainder is defined.
                const int32_t inside = starts[w] + static_cast<int32_t>(rng() % wordLength);
                t.setCurrent(inside);
                t.forwardWords(n);
                ASSERT_EQ(t.current(), starts[w + n]) << "word " << w << " forward " << n;
                // Going back n words leads to the start of word w, and only word 0 has nothing
                // before it. The walk back in the next step also relies on this question leaving
                // the position alone.
                ASSERT_EQ(t.needToGoBack(n), w > 0) << "word " << w + n << " back " << n;
                t.backWordsKeepSpace(n, false);
                ASSERT_EQ(t.current(), starts[w]) << "word " << w + n << " back " << n;
                t.setCurrent(starts[w + n]);
                t.backWordsKeepSpace(n, true);
                // With the space kept, the walk ends on the last separator before word w; word 0
                // has none, so it ends at 0.
                ASSERT_EQ(t.current(), w == 0 ? 0 : starts[w] - 1) << "word " << w + n << " back " << n;
            }
        }
    }
}
