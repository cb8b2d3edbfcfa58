/*
 * Feeds short quiz texts to QuizTool and checks the lines, question groups and verdict that come
 * back. The tests pass their text through one helper, which hands the tool a buffer and a count,
 * generates the lines, and only then queries them, copying the answers into a plain struct for the
 * expectations. The last test drives the tool directly instead, because it needs null, negative
 * and out-of-range arguments that the helper can't produce.
 */
#include "training/quiz/QuizTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// text and kind run in parallel, one entry per generated line, and the line of a group is an index
// into both. questions and groups come from separate calls, so tests can check one against the
// other.
struct Parsed {
    int lines = 0;
    int questions = 0;
    std::vector<std::string> text;
    std::vector<char> kind; // 'Q' question, '*' correct, '-' plain
    bool more = false;
    QuizCheck check;
    std::vector<QuizQuestion> groups;
};

// Parses from a buffer of exactly the text's size, so a read past the count
// is caught by the sanitizers.
Parsed parse(const std::string& text)
{
    // No terminator is copied, so the count alone marks the end of the text. An empty text still
    // gets one byte, but is passed with a count of 0.
    std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
    std::copy(text.begin(), text.end(), buf.get());
    QuizTool tool;
    tool.initalizeCount(buf.get(), static_cast<int32_t>(text.size()));
    Parsed p;
    p.lines = tool.generateLines();
    // Freeing the buffer before the getters run exposes any line that still points into it.
    buf.reset(); // the lines are copies
    p.questions = tool.numCatagories();
    for (int i = 0; i < p.lines; ++i) {
        p.text.emplace_back(tool.getSentence(i));
        // isQuestion is asked first, so a line that was both a question and correct would show as
        // 'Q'.
        p.kind.push_back(tool.isQuestion(i) ? 'Q' : tool.isCorrect(i) ? '*' : '-');
    }
    p.more = tool.hasMoreLines();
    p.check = tool.checkQuiz();
    p.groups = tool.questions();
    return p;
}

TEST(QuizTool, SeparatorsOfEveryKindGiveTheSameLines)
{
    // A run of breaks yields no empty lines, and the fourth text ends without a break, so its last
    // line must end at the count.
    const char* texts[] = {
        "1. Who?\rA. Ann\r*B. Bob\r",
        "1. Who?\nA. Ann\n*B. Bob\n",
        "1. Who?\r\nA. Ann\r\n*B. Bob\r\n",
        "1. Who?\r\r\n\nA. Ann\n\n\n*B. Bob",
        "\r\n\n1. Who?\rA. Ann\r*B. Bob\r\n\r\n", // leading breaks do not lose the first line
    };
    for (const char* t : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(t)));
        const Parsed p = parse(t);
        ASSERT_EQ(p.lines, 3);
        EXPECT_EQ(p.text, (std::vector<std::string>{"1. Who?", "A. Ann", "B. Bob"}));
        EXPECT_EQ(p.kind, (std::vector<char>{'Q', '-', '*'}));
        EXPECT_EQ(p.questions, 1);
        EXPECT_EQ(p.check.problem, QuizProblem::None);
    }
}

TEST(QuizTool, ClassifiesAndCleansEachLine)
{
    struct Case {
        std::string line, text;
        char kind;
    } cases[] = {
        {"  *B. two", "B. two", '*'},     // blanks before the mark go with it
        {"* B. two", " B. two", '*'},     // a blank after the mark stays
        {"   12. Why?", "12. Why?", 'Q'}, // the number stays
        {"*7 days", "7 days", '*'},       // marked first, so not a question
        {"    ", "", '-'},                // blanks only: an empty choice
        {"\tA. tab", "\tA. tab", '-'},    // only spaces are trimmed
        {"C. end  ", "C. end  ", '-'},    // trailing blanks stay
        {"\xB0 5", "\xB0 5", '-'},        // bytes above 127 are never digits
        {std::string("D. a\0b", 6), "D. a", '-'},         // a NUL ends the line's text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        // The tested line lands at index 1, between a question and a marked choice. The count of 3
        // shows that a line of blanks is kept, unlike an empty stretch between breaks.
        const Parsed p = parse("1. Q\r" + c.line + "\r*Z. z");
        ASSERT_EQ(p.lines, 3);
        EXPECT_EQ(p.text[1], c.text);
        EXPECT_EQ(p.kind[1], c.kind);
    }
}

// The text the test editor writes: "%d. " questions, "   %c. " choices and
// "  *%c. " for the correct one, each line ended by a carriage return.
std::string editorQuiz(const std::vector<std::vector<std::string>>& questions, const std::vector<int>& correct)
{
    std::string out;
    for (size_t q = 0; q < questions.size(); ++q) {
        char label[32];
        std::snprintf(label, sizeof label, "%zu. ", q + 1);
        out += label + questions[q][0] + "\r";
        for (size_t c = 1; c < questions[q].size(); ++c) {
            // Entry 0 is the question, so choice c has the zero-based index c - 1. With correct[q]
            // = 1, c = 2 gives "  *B. ".
            std::snprintf(label, sizeof label, int(c - 1) == correct[q] ? "  *%c. " : "   %c. ", char('A' + c - 1));
            out += label + questions[q][c] + "\r";
        }
    }
    return out;
}

TEST(QuizTool, ReadsTheEditorsLayoutWithLongLinesWhole)
{
    // With its "2. " label the question comes to 258 characters, and it must come back uncut.
    const std::string longText(255, 'x');
    const Parsed p = parse(editorQuiz({{"First?", "one", "two", "three"}, {longText, "a", longText}, {"Third?", "p", "q"}},
                                      {1, 1, 0}));
    ASSERT_EQ(p.lines, 10);
    EXPECT_EQ(p.questions, 3);
    EXPECT_EQ(p.text[0], "1. First?");
    EXPECT_EQ(p.text[2], "B. two");
    EXPECT_EQ(p.text[4], "2. " + longText);
    EXPECT_EQ(p.text[6], "B. " + longText);
    EXPECT_EQ(p.kind, (std::vector<char>{'Q', '-', '*', '-', 'Q', '-', '*', 'Q', '*', '-'}));
    ASSERT_EQ(p.groups.size(), 3u);
    EXPECT_EQ(p.groups[0].line, 0);
    EXPECT_EQ(p.groups[0].choiceCount, 3);
    EXPECT_EQ(p.groups[0].correctChoice, 1);
    EXPECT_EQ(p.groups[1].line, 4);
    EXPECT_EQ(p.groups[1].correctChoice, 1);
    EXPECT_EQ(p.groups[2].line, 7);
    EXPECT_EQ(p.groups[2].correctChoice, 0);
    EXPECT_EQ(p.check.problem, QuizProblem::None);
}

TEST(QuizTool, AChoiceBeginningWithADigitStartsANewQuestion)
{
    // Once its blanks are trimmed, "1999" starts with a digit, so the choice after it falls into
    // the second group.
    const Parsed p = parse("1. Year?\r   A. 1066\r  *B. later\r   1999\r  *C. x\r");
    EXPECT_EQ(p.questions, 2);
    EXPECT_EQ(p.kind[3], 'Q');
    EXPECT_EQ(p.text[3], "1999");
    ASSERT_EQ(p.groups.size(), 2u);
    EXPECT_EQ(p.groups[0].choiceCount, 2);
    EXPECT_EQ(p.groups[1].choiceCount, 1);
}

TEST(QuizTool, AFirstLineWithoutANumberStillCountsAsAQuestion)
{
    // Counting only the numbered lines would drop the last question's choices.
    const Parsed p = parse("Who?\r*A. me\r2. Where?\r*A. here\r");
    EXPECT_EQ(p.kind[0], '-');
    EXPECT_EQ(p.questions, 2);
    ASSERT_EQ(p.groups.size(), 2u);
    EXPECT_EQ(p.groups[1].line, 2);
    EXPECT_EQ(p.groups[1].correctChoice, 0);
}

TEST(QuizTool, TheLastMarkedChoiceCounts)
{
    // Choices 0 and 2 are both marked, and the later one wins.
    const Parsed p = parse("1. Q\r*A. a\r   B. b\r  *C. c\r   D. d\r");
    ASSERT_EQ(p.groups.size(), 1u);
    EXPECT_EQ(p.groups[0].correctChoice, 2);
}

TEST(QuizTool, ReportsWhatKeepsAQuizFromBeingAsked)
{
    EXPECT_EQ(parse("").check.problem, QuizProblem::NoQuestions);
    EXPECT_EQ(parse("\r\n\r\n").check.problem, QuizProblem::NoQuestions);
    EXPECT_EQ(parse("").questions, 0);

    const Parsed unmarked = parse("1. Q\r*A. a\r2. R\r   A. a\r   B. b\r3. S\r*A. s\r");
    EXPECT_EQ(unmarked.check.problem, QuizProblem::NoCorrectChoice);
    // The index is zero-based: 1 is the question labelled "2.".
    EXPECT_EQ(unmarked.check.question, 1);

    // A question with no choices at all gets the same verdict as one with none marked.
    const Parsed bare = parse("1. Q\r*A. a\r2. R without choices");
    EXPECT_EQ(bare.check.problem, QuizProblem::NoCorrectChoice);
    EXPECT_EQ(bare.check.question, 1);

    EXPECT_STREQ(QuizTool::problemKey(QuizProblem::NoCorrectChoice), "QuizNoCorrectChoiceErr");
    // None gives an empty string, not a null pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(QuizTool::problemKey(QuizProblem::None), "");
}

TEST(QuizTool, TakesTheLinesOfAFullQuizAndReportsMore)
{
    // Each question is followed by marked choices, so the line limit is the only problem these
    // quizzes can raise.
    auto lines = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i)
            t += i % 10 == 0 ? std::to_string(i / 10 + 1) + ". Q\r" : "  *A. a\r";
        return t;
    };
    // Breaks after the last permitted line must not count as more lines.
    const Parsed full = parse(lines(QuizTool::kMaxLines) + "\r\n");
    EXPECT_EQ(full.lines, QuizTool::kMaxLines);
    EXPECT_FALSE(full.more);
    EXPECT_EQ(full.check.problem, QuizProblem::None);

    const Parsed over = parse(lines(QuizTool::kMaxLines + 51));
    EXPECT_EQ(over.lines, QuizTool::kMaxLines);
    // Questions beyond the limit are not counted.
    EXPECT_EQ(over.questions, QuizTool::kMaxLines / 10);
    EXPECT_TRUE(over.more);
    EXPECT_EQ(over.check.problem, QuizProblem::TooManyLines);
    EXPECT_EQ(over.text[QuizTool::kMaxLines - 1], "A. a");
}

TEST(QuizTool, IndexesOutsideTheLinesAnswerNothing)
{
    // No text has been set yet, so there are no lines.
    QuizTool tool;
    EXPECT_EQ(tool.generateLines(), 0);
    tool.initalizeCount(nullptr, 50);
    EXPECT_EQ(tool.generateLines(), 0);
    const char text[] = "1. Q\r*A";
    tool.initalizeCount(text, -4);
    EXPECT_EQ(tool.generateLines(), 0);
    // The count of 7 leaves out the literal's terminator. The rejected inputs before it do not
    // stop the same tool from reading a good one.
    tool.initalizeCount(text, 7);
    ASSERT_EQ(tool.generateLines(), 2);
    // With two lines, -1 and 2 are the nearest indexes outside the range.
    for (int i : {-1, 2, 99, 100, 1000}) {
        EXPECT_STREQ(tool.getSentence(i), "");
        EXPECT_FALSE(tool.isQuestion(i));
        EXPECT_FALSE(tool.isCorrect(i));
    }
}

} // namespace
