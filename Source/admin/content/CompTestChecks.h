#pragma once
#include "admin/content/QuizWriter.h"

// The checks a comprehension test passes before it is saved, in their order.
// Each refusal names its "Error"-table message and what the editor shows:
// the question (0-based), the page of choices (0 to 2) and where the focus
// goes. The last check is a question to the administrator instead: tests
// whose questions have different numbers of choices may be saved when the
// administrator says so.
struct CompTestCheck {
    enum class Outcome { Pass, Refused, AskUnequalChoices };
    enum class Focus { None, Story, Question, Choice };

    Outcome outcome = Outcome::Pass;
    const char* key = "";
    int question = 0;
    int page = 0;
    Focus focus = Focus::None;
    int choiceField = 0; // 0 to 2 within the page, for Focus::Choice
    bool showQuestion = false; // NO: the display stays as it is

    bool passed() const { return outcome == Outcome::Pass; }
};

class CompTestChecks {
public:
    // 1 "StoryFieldEmptyErr", 2 "Missing1stQuestionErr", then question by
    // question 3 "BlankQuestionWithChoiceErr" or 4 "EmptyQuestionErr", 5
    // "EmptyChoiceErr", 6 "LessThanTwoChoicesErr"; then a second pass 7
    // "AnswerNotValidErr"; last 8 "EqualQuestionErr" (a Yes/No question).
    static CompTestCheck check(bool storyEmpty, const QuizRecords& questions);
};
