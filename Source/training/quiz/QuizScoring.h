#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "training/quiz/QuizTool.h"

// A story's quiz as the quiz panel asks it: each question's text and its
// choices, and which choice is right. Built from the quiz text through
// QuizTool; the panel shows it, these rules score it.
struct QuizModel {
    struct Question {
        std::string text;                 // Mac Roman, as the quiz writes it (with its number)
        std::vector<std::string> choices; // Mac Roman, with their labels
        int32_t correct = -1;             // 0-based; the last "*" of the question counts
    };
    std::vector<Question> questions;
    // What keeps the quiz from being asked (None: it can be).
    QuizCheck check;

    bool canBeAsked() const { return check.problem == QuizProblem::None && !questions.empty(); }

    // From a quiz text of count bytes (need not end in a NUL).
    static QuizModel fromText(const char* text, int32_t count);
    // The quiz "<story>.tst" of a test set, read through the test store. A
    // missing or unreadable quiz is a quiz without questions.
    static QuizModel forStory(const std::string& setName, const std::string& storyName);
};

// Scoring and the geometry of the quiz area, with no widget.
class QuizScoring {
public:
    // Answers: the chosen row of each question, -1 for none.
    // The first question with no choice made, or -1 when all are answered.
    static int32_t firstUnanswered(const std::vector<int32_t>& answers);
    static int32_t correctCount(const QuizModel& quiz, const std::vector<int32_t>& answers);
    // correct x 100 / questions, truncated; 0 for a quiz of no questions.
    static int32_t percent(int32_t correct, int32_t questions);

    // Where the quiz's widgets go in the scrolling area, y growing downward,
    // for a system font of systemFontSize pixels: each question's label, then
    // its choices one row apart.
    struct Placement {
        static constexpr int kLabelX = 7;
        static constexpr int kGroupX = 25;
        static constexpr int kWidth = 538;
        static constexpr int kArrowX = 5;
        static constexpr int kArrowWidth = 21;
        static constexpr int kArrowHeight = 17;
        int labelHeight = 0; // S + 8
        int rowHeight = 0;   // S + 10
        std::vector<int> labelY;
        std::vector<int> groupY; // the questions' start locations
        int height = 0;          // the final y: the document's height
    };
    static Placement place(const QuizModel& quiz, int systemFontSize);
    // The arrow beside the correct choice of a question, centred on its row;
    // -1 when the question has no correct choice (it then gets no arrow).
    static int arrowY(const Placement& placement, const QuizModel& quiz, int question);
};
