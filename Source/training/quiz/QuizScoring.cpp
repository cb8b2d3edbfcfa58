/*
 * Turns a quiz text into a model that owns its strings, then scores answers against it and
 * computes where its widgets go. forStory loads the text and hands it to fromText, which lets
 * QuizTool parse it. The scoring and geometry functions keep no state and match answers, questions
 * and positions by index.
 */
#include "training/quiz/QuizScoring.h"

#include <cstdlib>

#include "foundation/stores/TestFiles.h"

QuizModel QuizModel::fromText(const char* text, int32_t count)
{
    QuizModel quiz;
    QuizTool tool;
    tool.initalizeCount(text, count);
    tool.generateLines();
    // The questions are filled in even when the check finds a problem, so callers need canBeAsked,
    // not just a non-empty list.
    quiz.check = tool.checkQuiz();
    for (const QuizQuestion& q : tool.questions()) {
        Question question;
        question.text = tool.getSentence(q.line);
        for (int32_t c = 0; c < q.choiceCount; ++c)
            question.choices.emplace_back(tool.getSentence(q.line + 1 + c));
        question.correct = q.correctChoice;
        quiz.questions.push_back(std::move(question));
    }
    return quiz;
}

QuizModel QuizModel::forStory(const std::string& setName, const std::string& storyName)
{
    const FileRef file =
        TestFiles::getURLRefFromSetAndFileNameAndExt(setName.c_str(), storyName.c_str(), TestFiles::kQuizExt);
    int32_t count = 0;
    char* text = file.isValid() ? TestFiles::getQuizFileFromURLReturnCount(file, count) : nullptr;
    QuizModel quiz = fromText(text, text ? count : 0);
    // The model holds copies by now, so the buffer can go; free accepts null when nothing was
    // read.
    std::free(text);
    return quiz;
}

int32_t QuizScoring::firstUnanswered(const std::vector<int32_t>& answers)
{
    for (size_t q = 0; q < answers.size(); ++q)
        if (answers[q] < 0)
            return static_cast<int32_t>(q);
    return -1;
}

int32_t QuizScoring::correctCount(const QuizModel& quiz, const std::vector<int32_t>& answers)
{
    int32_t correct = 0;
    // Without the test for a correct choice, an unanswered question (-1) would match a question
    // that has none (-1) and score a point.
    for (size_t q = 0; q < quiz.questions.size() && q < answers.size(); ++q)
        if (quiz.questions[q].correct >= 0 && answers[q] == quiz.questions[q].correct)
            ++correct;
    return correct;
}

int32_t QuizScoring::percent(int32_t correct, int32_t questions)
{
    if (questions <= 0)
        return 0;
    // Widened before multiplying so that a large count cannot overflow; 2 of 3 gives 66.
    return static_cast<int32_t>(int64_t(correct) * 100 / questions);
}

QuizScoring::Placement QuizScoring::place(const QuizModel& quiz, int systemFontSize)
{
    // With a font size of 12 rows are 22 high: a first question with 3 choices has its label at 8
    // and its choices from 28, and the next label is at 28 + 66 = 94.
    Placement p;
    p.labelHeight = systemFontSize + 8;
    p.rowHeight = systemFontSize + 10;
    int y = 8;
    for (const QuizModel::Question& q : quiz.questions) {
        p.labelY.push_back(y);
        y += 20;
        p.groupY.push_back(y);
        y += static_cast<int>(q.choices.size()) * p.rowHeight;
    }
    p.height = y;
    return p;
}

int QuizScoring::arrowY(const Placement& placement, const QuizModel& quiz, int question)
{
    if (question < 0 || question >= static_cast<int>(quiz.questions.size()) ||
        question >= static_cast<int>(placement.groupY.size()))
        return -1;
    const int32_t correct = quiz.questions[static_cast<size_t>(question)].correct;
    if (correct < 0)
        return -1;
    // With rows of 22, a group at 28 and correct choice 1: 28 + 22 + (22 - 17) / 2 = 52.
    return placement.groupY[static_cast<size_t>(question)] + correct * placement.rowHeight +
           (placement.rowHeight - Placement::kArrowHeight) / 2;
}
