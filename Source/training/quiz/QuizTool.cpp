/*
 * Splits a quiz text into lines, classifies each by its first character and groups them into
 * questions with choices. initalizeCount just stores the pointer and count; generateLines records
 * where each line starts and ends, then readLines copies the cleaned text. The remaining methods
 * work from those copies, so they need generateLines to have run but not the text itself.
 */
#include "training/quiz/QuizTool.h"

namespace {
bool isBreak(unsigned char c) { return c == 13 || c == 10; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
} // namespace

void QuizTool::initalizeCount(const char* text, int32_t count)
{
    m_pQuiz = text;
    m_nCount = text && count > 0 ? count : 0;
}

int32_t QuizTool::generateLines()
{
    m_nLines = 0;
    m_bMoreLines = false;
    const auto* text = reinterpret_cast<const unsigned char*>(m_pQuiz);
    int32_t i = 0;
    // Bounded by the count: the text need not be followed by a NUL.
    while (i < m_nCount) {
        while (i < m_nCount && isBreak(text[i]))
            ++i;
        if (i == m_nCount)
            break;
        // Tested once another line's first character is found, so a text of exactly kMaxLines
        // lines followed by breaks is not reported as too long.
        if (m_nLines == kMaxLines) {
            m_bMoreLines = true;
            break;
        }
        m_nStart[m_nLines] = i;
        while (i < m_nCount && !isBreak(text[i]))
            ++i;
        m_nEnd[m_nLines] = i;
        ++m_nLines;
    }
    readLines();
    return m_nLines;
}

void QuizTool::readLines()
{
    const auto* text = reinterpret_cast<const unsigned char*>(m_pQuiz);
    for (int32_t n = 0; n < static_cast<int32_t>(m_aLines.size()); ++n) {
        QuizLine& line = m_aLines[n];
        // Every slot is reset, including those past the last line, so nothing remains from an
        // earlier text.
        line = QuizLine{};
        if (n >= m_nLines)
            continue;
        // A line is copied whole, up to a NUL if it holds one.
        int32_t end = m_nStart[n];
        while (end < m_nEnd[n] && text[end] != 0)
            ++end;
        int32_t from = m_nStart[n];
        while (from < end && text[from] == ' ')
            ++from;
        // "  *Yes" becomes the correct choice "Yes", while "2. Why?" keeps its digit. A choice
        // whose text begins with a digit therefore starts a new question.
        if (from < end && isDigit(text[from])) {
            line.question = 1;
        } else if (from < end && text[from] == '*') {
            line.correct = 1;
            ++from;
        }
        line.sentence.assign(reinterpret_cast<const char*>(text) + from, static_cast<size_t>(end - from));
    }
}

int32_t QuizTool::numCatagories() const
{
    // The first line always starts a question, digit or not; counting only the
    // digit lines would leave the last question out.
    if (m_nLines == 0)
        return 0;
    int32_t n = 1;
    for (int32_t i = 1; i < m_nLines; ++i)
        n += m_aLines[i].question;
    return n;
}

const char* QuizTool::getSentence(int32_t index) const
{
    return index >= 0 && index < m_nLines ? m_aLines[index].sentence.c_str() : "";
}

bool QuizTool::isQuestion(int32_t index) const
{
    return index >= 0 && index < m_nLines && m_aLines[index].question;
}

bool QuizTool::isCorrect(int32_t index) const
{
    return index >= 0 && index < m_nLines && m_aLines[index].correct;
}

std::vector<QuizQuestion> QuizTool::questions() const
{
    std::vector<QuizQuestion> out;
    for (int32_t i = 0; i < m_nLines; ++i) {
        // The first line always opens a question, so out.back() below has an element. If that line
        // starts with "*", its mark is ignored here.
        if (i == 0 || m_aLines[i].question) {
            out.push_back(QuizQuestion{i, 0, -1});
            continue;
        }
        QuizQuestion& q = out.back();
        // Stored before the count goes up, which makes it 0-based: a plain choice followed by a
        // "*" choice gives correctChoice 1 and choiceCount 2. A later "*" overwrites it.
        if (m_aLines[i].correct)
            q.correctChoice = q.choiceCount;
        ++q.choiceCount;
    }
    return out;
}

QuizCheck QuizTool::checkQuiz() const
{
    if (m_nLines == 0)
        return {QuizProblem::NoQuestions, -1};
    // Comes before the search for correct choices, because a cut-off text may have lost the last
    // question's "*" line and that question would be blamed instead.
    if (m_bMoreLines)
        return {QuizProblem::TooManyLines, -1};
    const std::vector<QuizQuestion> qs = questions();
    for (size_t q = 0; q < qs.size(); ++q)
        if (qs[q].correctChoice < 0)
            return {QuizProblem::NoCorrectChoice, static_cast<int32_t>(q)};
    return {};
}

const char* QuizTool::problemKey(QuizProblem problem)
{
    switch (problem) {
    case QuizProblem::NoQuestions:
        return "QuizNoQuestionsErr";
    case QuizProblem::NoCorrectChoice:
        return "QuizNoCorrectChoiceErr";
    case QuizProblem::TooManyLines:
        return "QuizTooManyLinesErr";
    case QuizProblem::None:
        break;
    }
    return "";
}
