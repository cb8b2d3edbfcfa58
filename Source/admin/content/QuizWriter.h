#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One question of a comprehension test as the editor holds it. Texts are Mac
// Roman, at most kFieldBytes bytes each; an empty text is no question or no
// choice.
struct QuizQuestionRec {
    static constexpr int kChoices = 9;
    int32_t nCorrectAnswer = 0; // 0 to 8, the slot of the correct choice (0 = A)
    std::string sQuestion;
    std::array<std::string, kChoices> sAnswer;

    bool hasText() const { return !sQuestion.empty(); }
    int choicesWithText() const;
};

// The editor's 100 questions, question 1 first.
constexpr int kQuizQuestions = 100;
using QuizRecords = std::array<QuizQuestionRec, kQuizQuestions>;

// The quiz text the comprehension-test editor writes, and reading a stored
// quiz back into the editor's records through the quiz parser (QuizTool).
//
// The layout: each question with text, numbered 1, 2, 3.. in order, as
// "<n>. <question>" and a carriage return; then each of its choices with text
// in slot order, "   <letter>. <choice>" (two blanks and "*" before the
// letter of the correct one) and a carriage return. No line feed; nothing
// after the last carriage return.
class QuizWriter {
public:
    // The longest text of a question or a choice, in Mac Roman bytes.
    static constexpr size_t kFieldBytes = 255;

    // A field's text as it is stored: Mac Roman (characters without a form
    // become "?" or their nearest letter), line breaks as blanks, the blanks
    // it begins with dropped (the layout puts one blank after the label, and
    // reading skips every blank there), cut to kFieldBytes bytes.
    static std::string fieldText(const QString& typed);

    // NO when nothing may be written: question 1 has no text, or a question
    // with text has no choice with text.
    static bool canWrite(const QuizRecords& questions);
    // The quiz text; empty when canWrite says NO.
    static std::string quizText(const QuizRecords& questions);

    // The records of a quiz text (count bytes): every record cleared, then the
    // lines as the parser gives them, each question's text from its line and
    // its choices from the lines up to the next question, in slots A, B, C..
    // A choice the parser marks correct sets nCorrectAnswer. Questions past
    // the hundredth and choices past the ninth are not read.
    static void readQuiz(const char* text, int32_t count, QuizRecords& out);
    // A parsed line's text without its label: what follows the first blank,
    // the blanks after it skipped; a line of a label alone gives "". A line
    // with no blank loses a label ending in "." and keeps the rest. Cut to
    // kFieldBytes bytes.
    static std::string lineText(std::string_view line);
};
