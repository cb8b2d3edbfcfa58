// The rules of the comprehension tests without their panels: scoring a
// quiz, the self-paced clock, choosing the story, the story panel's frame,
// the one result of a test, and the forced-speed rule.

#include "training/quiz/QuizScoring.h"
#include "training/tests/ForcedSpeedRule.h"
#include "training/tests/SelfPacedTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/UserStoreTest.h"
#include "foundation/base/LeafCat.h"
#include "foundation/stores/ScoresList.h"
#include "platform/Clock.h"

namespace {

QuizModel quiz(const std::string& text) { return QuizModel::fromText(text.data(), static_cast<int32_t>(text.size())); }

// Three questions with three, four and two choices.
const std::string kQuiz = "1. Where?\r   a. Here\r  *b. There\r   c. Nowhere\r"
                          "2. When?\r  *a. Now\r   b. Then\r   c. Never\r   d. Always\r"
                          "3. Who?\r   a. Me\r  *b. You\r";

TEST(QuizScoring, GroupsScoresAndPlaces)
{
    const QuizModel q = quiz(kQuiz);
    ASSERT_TRUE(q.canBeAsked());
    ASSERT_EQ(q.questions.size(), 3u);
    EXPECT_EQ(q.questions[0].text, "1. Where?");
    EXPECT_EQ(q.questions[1].choices, (std::vector<std::string>{"a. Now", "b. Then", "c. Never", "d. Always"}));
    EXPECT_EQ(q.questions[0].correct, 1);
    EXPECT_EQ(q.questions[1].correct, 0);

    // Two of three right: 66, not 67.
    EXPECT_EQ(QuizScoring::correctCount(q, {1, 0, 0}), 2);
    EXPECT_EQ(QuizScoring::percent(2, 3), 66);
    EXPECT_EQ(QuizScoring::percent(3, 3), 100);
    EXPECT_EQ(QuizScoring::percent(0, 0), 0); // no questions: nothing to divide by
    EXPECT_EQ(QuizScoring::firstUnanswered({1, -1, 0}), 1);
    EXPECT_EQ(QuizScoring::firstUnanswered({1, 2, 0}), -1);

    // Each question sits above its own choices; arrows beside the correct row.
    const QuizScoring::Placement p = QuizScoring::place(q, 13);
    EXPECT_EQ(p.labelY, (std::vector<int>{8, 97, 209}));
    EXPECT_EQ(p.groupY, (std::vector<int>{28, 117, 229}));
    EXPECT_EQ(p.height, 229 + 2 * 23);
    for (size_t i = 0; i + 1 < p.groupY.size(); ++i)
        EXPECT_LE(p.groupY[i] + int(q.questions[i].choices.size()) * p.rowHeight, p.labelY[i + 1]);
    EXPECT_EQ(QuizScoring::arrowY(p, q, 0), 28 + 23 + 3);
    EXPECT_EQ(QuizScoring::arrowY(p, q, 1), 117 + 3);
}

// A quiz that cannot be asked says why; nothing of it is scored or marked.
TEST(QuizScoring, QuizzesThatCannotBeAsked)
{
    struct Case {
        const char* what;
        std::string text;
        QuizProblem problem;
    };
    std::string tooLong;
    for (int i = 0; i < QuizTool::kMaxLines / 4 + 1; ++i)
        tooLong += std::to_string(i + 1) + ". Q\r  *a. A\r   b. B\r   c. C\r";
    const Case cases[] = {
        {"no quiz text", "", QuizProblem::NoQuestions},
        {"no correct choice", "1. Q\r   a. A\r   b. B\r", QuizProblem::NoCorrectChoice},
        {"a question without choices", "1. Q\r  *a. A\r2. R\r", QuizProblem::NoCorrectChoice},
        {"more lines than a quiz holds", tooLong, QuizProblem::TooManyLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuizModel q = quiz(c.text);
        EXPECT_FALSE(q.canBeAsked());
        EXPECT_EQ(q.check.problem, c.problem);
    }
    const QuizModel noCorrect = quiz("1. Q\r   a. A\r   b. B\r");
    const QuizScoring::Placement p = QuizScoring::place(noCorrect, 13);
    EXPECT_EQ(QuizScoring::arrowY(p, noCorrect, 0), -1);
    EXPECT_EQ(QuizScoring::correctCount(noCorrect, {0}), 0);

    // A question of more than nine choices is read whole.
    std::string many = "1. Q\r";
    for (int i = 0; i < 12; ++i)
        many += std::string(i == 11 ? "  *" : "   ") + char('a' + i) + ". x\r";
    const QuizModel m = quiz(many);
    ASSERT_TRUE(m.canBeAsked());
    EXPECT_EQ(m.questions[0].choices.size(), 12u);
    EXPECT_EQ(m.questions[0].correct, 11);
}

TEST(SelfPacedTiming, SpeedOverEveryStretch)
{
    platform::FakeClock clock;
    SelfPacedTiming t(&clock);
    // 300 words in 1,800 ticks (30 s): 600 wpm; 600 ticks more: 450.
    t.start(300);
    clock.advanceMs(30000);
    EXPECT_EQ(t.stop(), 600);
    EXPECT_EQ(t.tickCount(), 1800u);
    clock.advanceMs(5000); // the quiz: the clock stands
    t.resume();
    clock.advanceMs(10000);
    EXPECT_EQ(t.stop(), 450);

    // A new test starts from nothing: no speed left over.
    t.start(100);
    EXPECT_EQ(t.wpm(), 0);
    // Done at once: less than a tick counts as one.
    EXPECT_EQ(t.stop(), 360000);
    EXPECT_EQ(SelfPacedTiming::wordsPerMinute(0, 0), 0);
    EXPECT_EQ(SelfPacedTiming::wordsPerMinute(2000000, 1), INT32_MAX);
}

// A catalog of given names.
class Names : public LeafCat {
public:
    explicit Names(const std::vector<QString>& names)
    {
        for (const QString& n : names) {
            m_pStringArray.push_back(n);
            m_pFSRefArray.emplace_back();
        }
    }
};

TEST(TestChoice, SetAndStoryOffered)
{
    const Names stories({"One", "Two", "Three", "Four"});
    struct Case {
        const char* last;
        int offered;
    };
    // The one after the last story begun; the last again after the last; the first otherwise.
    const Case cases[] = {{"Three", 3}, {"Four", 3}, {"One", 1}, {"Seven", 0}, {"", 0}, {"three", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TestChoice::storyIndexAfter(stories, c.last), c.offered) << c.last;
    EXPECT_EQ(TestChoice::storyIndexAfter(Names({}), "One"), -1);

    const Names sets({"# Comprehension Test Set 1", "Mine", "mine", "Mine"});
    EXPECT_EQ(TestChoice::setIndexForName(sets, "Mine"), 3); // the last equal name
    EXPECT_EQ(TestChoice::setIndexForName(sets, "MINE"), 3);
    EXPECT_EQ(TestChoice::setIndexForName(sets, "Gone"), 0);
    EXPECT_EQ(TestChoice::setIndexForName(Names({}), "Gone"), -1);
}

TEST(SelfPacedFrame, WholeLinesAtMost640Wide)
{
    // A visible screen 1,024 wide: 640 wide and centred; lines of 22.
    const QRect f = SelfPacedFrame::frame(QRect(0, 25, 1024, 743), 21.4, 423, 264);
    EXPECT_EQ(f.width(), 640);
    EXPECT_EQ(f.left(), 192);
    EXPECT_EQ(f.top(), 25);
    const int text = f.height() - (423 - 264);
    EXPECT_EQ(text % 22, 0);
    EXPECT_LE(f.height(), 743);
    EXPECT_GT(f.height() + 22, 743);
    // A narrower screen keeps its width.
    EXPECT_EQ(SelfPacedFrame::frame(QRect(0, 0, 600, 500), 20, 423, 264).width(), 600);
}

class ResultLogTest : public UserStoreTest {};

TEST_F(ResultLogTest, ExactlyOneResultPerTest)
{
    TestResultLog log;
    EXPECT_FALSE(log.logPercent(50, 200)); // nothing begun
    log.begin("# Comprehension Test Set 1", "Level 01 Story");
    EXPECT_TRUE(log.logCanceled(0));
    EXPECT_FALSE(log.logPercent(80, 300)); // a second result for the same test
    log.beginForced("Set A", "Story", "# Standard Options", "Center");
    EXPECT_TRUE(log.logPercent(70, 420));

    ScoresList scores;
    scores.initWithUser("Ann");
    ASSERT_EQ(scores.count(), 2);
    ScoreRec first, second;
    scores.scoreAtIndex(&first, 0);
    scores.scoreAtIndex(&second, 1);
    EXPECT_EQ(first.percent, -1);
    EXPECT_EQ(first.speed, 0);
    EXPECT_EQ(first.normalMode, 1);
    EXPECT_EQ(second.percent, 70);
    EXPECT_EQ(second.speed, 420);
    EXPECT_EQ(second.normalMode, 0);
    EXPECT_STREQ(second.option, "Center");
}

TEST(ForcedSpeedRule, SpeedOfTheChoice)
{
    using R = ForcedSpeedRule;
    struct Case {
        const char* what;
        R::Choice choice;
        int32_t speed;
        uint32_t unit;
        bool acceptable;
    };
    const Case cases[] = {
        {"relative", {R::kRelative, 250, 1.5, false, 0, 0}, 375, 0, true},
        {"relative in characters", {R::kRelative, 250, 1.5, true, 0, 0}, 1875, 2, true},
        {"relative, factor truncates", {R::kRelative, 251, 0.5, false, 0, 0}, 125, 0, true},
        {"relative below 1", {R::kRelative, 250, 0.003, false, 0, 0}, 0, 0, false},
        {"relative without a base speed", {R::kRelative, 0, 1.5, false, 0, 0}, 0, 0, false},
        {"explicit cpm", {R::kExplicit, 250, 1.5, true, 1200, 2}, 1200, 2, true},
        {"explicit 0", {R::kExplicit, 250, 1.5, false, 0, 0}, 0, 0, false},
        {"explicit negative", {R::kExplicit, 250, 1.5, false, -40, 1}, -40, 1, false},
        {"explicit past 32 bits", {R::kExplicit, 0, 0, false, int64_t(1) << 40, 0}, INT32_MAX, 0, true},
        {"huge factor", {R::kRelative, 2000, 1e9, true, 0, 0}, INT32_MAX, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const R::Speed s = R::selectedSpeed(c.choice);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_EQ(R::acceptable(s), c.acceptable);
    }
}

TEST(ForcedSpeedRule, TextsAndSpeechRate)
{
    EXPECT_EQ(ForcedSpeedRule::relativeText(250, 1.5, false), "375 Words Per Minute");
    EXPECT_EQ(ForcedSpeedRule::relativeText(250, 1.5, true), "1875 CPM (Approximately 375 WPM)");
    EXPECT_EQ(ForcedSpeedRule::approximateText(1200, 2), "Approximately 240 Words Per Minute");
    EXPECT_EQ(ForcedSpeedRule::approximateText(20, 1), "Approximately 240 Words Per Minute");
    EXPECT_TRUE(ForcedSpeedRule::approximateText(300, 0).isEmpty());
    EXPECT_TRUE(ForcedSpeedRule::isVoiceSet("# Fluency Voice Drill Options"));
    EXPECT_TRUE(ForcedSpeedRule::isVoiceSet("# Standard Voice Options"));
    EXPECT_FALSE(ForcedSpeedRule::isVoiceSet("# Standard Options"));
    EXPECT_EQ(ForcedSpeedRule::steppedSpeechRate(20, 1), 20);
    EXPECT_EQ(ForcedSpeedRule::steppedSpeechRate(1, -1), 1);
    EXPECT_EQ(ForcedSpeedRule::steppedSpeechRate(11, 1), 12);
}

} // namespace
