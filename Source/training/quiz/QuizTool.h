#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One parsed line of a quiz text.
struct QuizLine {
    std::string sentence; // the text after cleaning (leading blanks and the "*" mark removed)
    int8_t question = 0;  // 1: a question line (starts with a digit)
    int8_t correct = 0;   // 1: a correct-choice line (starts with "*")
};

// What is wrong with a quiz, for the caller to show (checkQuiz).
enum class QuizProblem {
    None,
    NoQuestions,     // no lines at all
    NoCorrectChoice, // a question has no choice marked "*" (or no choice at all)
    TooManyLines,    // the text holds more lines than a quiz may have; the rest was not read
};

struct QuizCheck {
    QuizProblem problem = QuizProblem::None;
    int32_t question = -1; // 0-based question of NoCorrectChoice
};

// One question as the grammar groups the lines: its line, then its choices.
struct QuizQuestion {
    int32_t line = 0;         // index of the question's line
    int32_t choiceCount = 0;  // the lines after it up to the next question line
    int32_t correctChoice = -1; // 0-based among its choices; the last "*" counts; -1 none
};

// Turns a quiz text (Mac Roman bytes) into numbered lines, each classified as a
// question, a correct choice or a plain choice. The grammar:
// - CR and LF end lines; a run of them is one separator, so no empty lines
//   arise; breaks before the first line and after the last produce nothing.
// - Only the first kMaxLines lines are taken (more is reported by checkQuiz).
// - Leading spaces are dropped. A digit first makes a question (the digit
//   stays); "*" first makes the correct choice (the "*" goes); anything else is
//   a plain choice.
// - The first line is the first question whatever it starts with; each later
//   question line starts the next question.
class QuizTool {
public:
    // A quiz the editor writes may hold 100 questions of 9 choices: a line
    // for each question and for each choice.
    static constexpr int32_t kMaxLines = 100 * (1 + 9);

    QuizTool() = default;
    QuizTool(const QuizTool&) = delete;
    QuizTool& operator=(const QuizTool&) = delete;

    // The caller keeps the text and must keep it alive until generateLines returns.
    void initalizeCount(const char* text, int32_t count);
    // Finds, copies and classifies the lines; returns their number.
    int32_t generateLines();

    // The number of questions: the first line and every later question line.
    int32_t numCatagories() const;
    // The line's cleaned text; "" for an index outside the lines.
    const char* getSentence(int32_t index) const;
    bool isQuestion(int32_t index) const;
    bool isCorrect(int32_t index) const;

    int32_t lineCount() const { return m_nLines; }
    // YES when the text had lines beyond the limit (they were not read).
    bool hasMoreLines() const { return m_bMoreLines; }
    // The questions with their choices, in text order.
    std::vector<QuizQuestion> questions() const;
    // The first problem that keeps the quiz from being asked as written.
    QuizCheck checkQuiz() const;
    // The "Error"-table key that explains a problem ("" for None); the text of
    // NoCorrectChoice takes the 1-based question number as %1.
    static const char* problemKey(QuizProblem problem);

private:
    void readLines();

    std::array<int32_t, kMaxLines + 1> m_nStart{};
    std::array<int32_t, kMaxLines + 1> m_nEnd{};
    const char* m_pQuiz = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nLines = 0;
    bool m_bMoreLines = false;
    std::array<QuizLine, kMaxLines + 1> m_aLines;
};
