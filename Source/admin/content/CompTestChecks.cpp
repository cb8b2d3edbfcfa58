/*
 * Checks a comprehension test's story flag and question records and stops at the first fault,
 * returned as a result that tells the editor where to go. A first pass settles which questions and
 * choices are filled in; a second relies on that when it looks at the correct answers and counts
 * the choices. Nothing is kept between calls and the records are not changed.
 */
#include "admin/content/CompTestChecks.h"

#include <algorithm>

namespace {

CompTestCheck refusal(const char* key, int question, int page, CompTestCheck::Focus focus, int field = 0)
{
    CompTestCheck c;
    c.outcome = CompTestCheck::Outcome::Refused;
    c.key = key;
    c.question = question;
    c.page = page;
    c.focus = focus;
    c.choiceField = field;
    c.showQuestion = true;
    return c;
}

} // namespace

CompTestCheck CompTestChecks::check(bool storyEmpty, const QuizRecords& questions)
{
    using Focus = CompTestCheck::Focus;
    if (storyEmpty) {
        CompTestCheck c = refusal("StoryFieldEmptyErr", 0, 0, Focus::Story);
        c.showQuestion = false;
        return c;
    }
    if (!questions[0].hasText())
        return refusal("Missing1stQuestionErr", 0, 0, Focus::Question);

    for (int q = 0; q < kQuizQuestions; ++q) {
        const QuizQuestionRec& rec = questions[size_t(q)];
        if (!rec.hasText()) {
            if (rec.choicesWithText() > 0)
                return refusal("BlankQuestionWithChoiceErr", q, 0, Focus::Question);
            continue;
        }
        // Questions are visited in order, so looking one back finds a gap: with questions 0 and 2
        // filled and 1 blank, q = 2 reports question 1.
        if (q > 0 && !questions[size_t(q - 1)].hasText())
            return refusal("EmptyQuestionErr", q - 1, 0, Focus::Question);
        for (int slot = 1; slot < QuizQuestionRec::kChoices; ++slot)
            if (!rec.sAnswer[size_t(slot)].empty() && rec.sAnswer[size_t(slot - 1)].empty())
                return refusal("EmptyChoiceErr", q, (slot - 1) / 3, Focus::Choice, slot % 3);
        if (rec.choicesWithText() < 2)
            return refusal("LessThanTwoChoicesErr", q, 0, Focus::Choice, 0);
    }

    int fewest = QuizQuestionRec::kChoices + 1;
    int most = -1;
    for (int q = 0; q < kQuizQuestions; ++q) {
        const QuizQuestionRec& rec = questions[size_t(q)];
        if (!rec.hasText())
            continue;
        const int correct = rec.nCorrectAnswer;
        // The range tests come before the index, so a stored answer of -1 never reaches sAnswer;
        // the clamp below then points the editor at slot 0. A blank slot 4 gives page 4 / 3 = 1
        // and field 4 % 3 = 1.
        if (correct < 0 || correct >= QuizQuestionRec::kChoices || rec.sAnswer[size_t(correct)].empty()) {
            const int slot = std::clamp(correct, 0, QuizQuestionRec::kChoices - 1);
            return refusal("AnswerNotValidErr", q, slot / 3, Focus::Choice, slot % 3);
        }
        fewest = std::min(fewest, rec.choicesWithText());
        most = std::max(most, rec.choicesWithText());
    }
    if (most >= 0 && fewest != most) {
        CompTestCheck c;
        c.outcome = CompTestCheck::Outcome::AskUnequalChoices;
        c.key = "EqualQuestionErr";
        return c;
    }
    return {};
}
