// The rules behind the content editors, without widgets: the quiz writer and
// its round trip through the quiz parser, the ordered checks of a test, the
// game-text checks of the five games, the drill session rebuild, and the line
// ends of the story and drill-text editors.

#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "admin/content/CompTestChecks.h"
#include "admin/content/DrillSessionRebuild.h"
#include "admin/content/EditorText.h"
#include "admin/content/GameTextChecks.h"
#include "admin/content/QuizWriter.h"
#include "admin/sets/SetNameRules.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "games/core/GameTextFormat.h"
#include "training/quiz/QuizScoring.h"
#include "training/quiz/QuizTool.h"
#include "TestSupport.h"

namespace {

// Choices fill the slots from 0 upward and an empty string still takes its slot, so {"a", "", "c"}
// puts c in slot 2. The correct index counts slots, blank ones included, starting at 0. The list
// must not be longer than the answer slots of the record, because the loop has no bound of its
// own.
QuizQuestionRec question(const std::string& text, std::initializer_list<std::string> choices, int correct)
{
    QuizQuestionRec q;
    q.sQuestion = text;
    int slot = 0;
    for (const std::string& c : choices)
        q.sAnswer[size_t(slot++)] = c;
    q.nCorrectAnswer = correct;
    return q;
}

// The parser gets the bytes with their length and fills a fresh record set, so nothing from an
// earlier read can leak into a comparison.
QuizRecords readBack(const std::string& text)
{
    QuizRecords out;
    QuizWriter::readQuiz(text.data(), int32_t(text.size()), out);
    return out;
}

// An ASSERT that fails in here ends this helper alone; the calling test carries on with its next
// statement. The first unequal question therefore stops the comparison, and the trace names it,
// counted from 1.
void expectSameQuiz(const QuizRecords& a, const QuizRecords& b)
{
    for (int q = 0; q < kQuizQuestions; ++q) {
        SCOPED_TRACE("question " + std::to_string(q + 1));
        ASSERT_EQ(a[size_t(q)].sQuestion, b[size_t(q)].sQuestion);
        ASSERT_EQ(a[size_t(q)].sAnswer, b[size_t(q)].sAnswer);
        // The correct index is compared only for questions with text; blank records may differ in
        // it without failing the round trip.
        if (a[size_t(q)].hasText())
            ASSERT_EQ(a[size_t(q)].nCorrectAnswer, b[size_t(q)].nCorrectAnswer);
    }
}

} // namespace

TEST(QuizWriter, WritesTheLayoutByteForByte)
{
    QuizRecords quiz;
    quiz[0] = question("First?", {"one", "two"}, 1);
    quiz[1] = question("Second?", {"three", "four"}, 1);
    // Each line ends in a lone carriage return. The star takes the place of the third blank, so "
    // A." and "  *B." keep their letters in the same column.
    EXPECT_EQ(QuizWriter::quizText(quiz), "1. First?\r   A. one\r  *B. two\r"
                                          "2. Second?\r   A. three\r  *B. four\r");

    // Empty slots keep their letters; questions are numbered in order.
    QuizRecords gaps;
    // Index 3 means slot D, not the third choice written, so the star must land on D although C is
    // left out.
    gaps[0] = question("Q", {"a", "b", "", "d"}, 3);
    EXPECT_EQ(QuizWriter::quizText(gaps), "1. Q\r   A. a\r   B. b\r  *D. d\r");

    // Nothing to write: no first question, or a question without choices.
    QuizRecords none;
    // The text sits in the second slot while the first is blank. Such a quiz gives an empty string
    // rather than a part of the quiz.
    none[1] = question("Q", {"a", "b"}, 0);
    EXPECT_FALSE(QuizWriter::canWrite(none));
    EXPECT_EQ(QuizWriter::quizText(none), "");
    QuizRecords bare;
    bare[0] = question("Q", {"a", "b"}, 0);
    // The first question is complete; the second, with text but no choices, is enough to make the
    // whole quiz unwritable.
    bare[1] = question("R", {}, 0);
    EXPECT_FALSE(QuizWriter::canWrite(bare));
}

TEST(QuizWriter, FullQuizReadsBackThroughTheParserAndIsTaken)
{
    // 100 questions of 9 choices, every text 255 bytes, Mac Roman letters
    // and digits and stars inside them.
    QuizRecords quiz;
    // Every text starts with something that resembles a label or a mark: question 12 begins "12 ",
    // then a Mac Roman byte and a star, and the choices begin "0*", "1*" and so on. The parser
    // must take off only the real label and mark in front of them. The hex escape ends at the star
    // because a star is no hex digit; a digit or a letter from a to f there would be read as part
    // of it.
    for (int q = 0; q < kQuizQuestions; ++q) {
        QuizQuestionRec& rec = quiz[size_t(q)];
        rec.sQuestion = (std::to_string(q + 1) + " \x8a*" + std::string(255, 'q')).substr(0, 255);
        for (int c = 0; c < QuizQuestionRec::kChoices; ++c)
            rec.sAnswer[size_t(c)] = (std::to_string(c) + "* choice " + std::string(255, char('a' + c))).substr(0, 255);
        // 7 and 9 share no factor, so the correct slot runs 0, 7, 5, 3, 1, 8, 6, 4, 2 and repeats.
        // Each of the nine slots is marked many times over the 100 questions.
        rec.nCorrectAnswer = (q * 7) % QuizQuestionRec::kChoices;
    }
    const std::string text = QuizWriter::quizText(quiz);
    // An empty text would mean the writer refused the quiz, so the test stops here instead of
    // reporting differences question by question.
    ASSERT_FALSE(text.empty());
    expectSameQuiz(quiz, readBack(text));

    // The quiz panel asks it as written: 100 questions, the marked choice correct.
    const QuizModel model = QuizModel::fromText(text.data(), int32_t(text.size()));
    ASSERT_TRUE(model.canBeAsked());
    // The size has to be settled before the loop below, which indexes the model's questions up to
    // kQuizQuestions. With an EXPECT the test would go on and index past the end of a shorter
    // list.
    ASSERT_EQ(model.questions.size(), size_t(kQuizQuestions));
    for (int q = 0; q < kQuizQuestions; ++q) {
        EXPECT_EQ(model.questions[size_t(q)].choices.size(), size_t(QuizQuestionRec::kChoices));
        EXPECT_EQ(model.questions[size_t(q)].correct, quiz[size_t(q)].nCorrectAnswer);
    }

    // Smaller shapes: gaps in the slots come back packed, in order.
    QuizRecords gaps;
    // The file holds the lines A and C. The reader puts each choice in the next free slot whatever
    // its letter, so c moves from slot 2 to slot 1 and the correct index moves with it, from 2 to
    // 1.
    gaps[0] = question("Q", {"a", "", "c"}, 2);
    const QuizRecords back = readBack(QuizWriter::quizText(gaps));
    EXPECT_EQ(back[0].sAnswer[0], "a");
    EXPECT_EQ(back[0].sAnswer[1], "c");
    EXPECT_EQ(back[0].nCorrectAnswer, 1);
}

TEST(QuizWriter, FieldsAndLinesAsStoredAndRead)
{
    // A typed field: Mac Roman, breaks as blanks, leading blanks dropped, 255 bytes.
    EXPECT_EQ(QuizWriter::fieldText(QStringLiteral("  caf\u00e9\nlait")), "caf\x8e lait");
    // 300 letters are cut to 255 bytes without any refusal; the caller gets the shortened text.
    EXPECT_EQ(QuizWriter::fieldText(QString(300, u'x')).size(), 255u);
    EXPECT_EQ(QuizWriter::fieldText(QStringLiteral("   ")), "");

    // A label is a number or a letter with its period, and it goes together with the blanks behind
    // it. No blank is needed after the period, a bare label gives an empty text, and a line
    // without a label comes back whole.
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"1. Question", "Question"},
        {"A.    spaced", "spaced"},
        {"12.", ""},
        {"B.", ""},
        {"3.NoBlank", "NoBlank"},
        {"NoLabel", "NoLabel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuizWriter::lineText(c.line), c.text) << c.line;

    // More than 100 questions and more than 9 choices: the rest is not read.
    std::string many;
    for (int q = 0; q < 101; ++q)
        many += std::to_string(q + 1) + ". Q" + std::to_string(q + 1) + "\r  *A. a\r   B. b\r";
    // Twelve choices, A to L, with the star on L alone.
    std::string wide = "1. Wide\r";
    for (int c = 0; c < 12; ++c)
        wide += std::string(c == 11 ? "  *" : "   ") + char('A' + c) + ". c" + std::to_string(c) + "\r";
    const QuizRecords w = readBack(wide);
    EXPECT_EQ(w[0].sAnswer[8], "c8");
    // With no mark among the slots read, the index stays 0, which is also what a star on A gives;
    // the records alone can't tell the two apart.
    EXPECT_EQ(w[0].nCorrectAnswer, 0); // the correct one lies past the ninth slot
    const QuizRecords m = readBack(many.substr(0, 300 * 3));
    EXPECT_EQ(m[0].sQuestion, "Q1");
}

TEST(CompTestChecks, RefusesInTheirOrderWithWhereToLook)
{
    using Focus = CompTestCheck::Focus;
    // The base quiz passes all the checks: two questions in a row, three filled choices each, and
    // correct indexes that point at filled slots.
    QuizRecords good;
    good[0] = question("Q1", {"a", "b", "c"}, 0);
    good[1] = question("Q2", {"a", "b", "c"}, 2);

    // Question, page and field count from 0. A page shows three choices, so slot 4 (E) is page 1,
    // field 1 and slot 2 (C) is page 0, field 2. The field is compared only where the focus is a
    // choice.
    struct Case {
        const char* what;
        bool storyEmpty;
        QuizRecords quiz;
        const char* key;
        int question, page;
        Focus focus;
        int field;
    };
    // Each change works on its own copy of the good quiz, so a case carries just the fault it
    // names and the cases can't affect each other.
    auto with = [&](auto change) {
        QuizRecords q = good;
        change(q);
        return q;
    };
    // The first case has an empty story and an empty quiz at once, which shows that the story is
    // checked first. With a gap among the questions the focus goes to the empty question, but with
    // a gap among the choices it goes to the filled choice after the gap: A, B, C, E leads to E,
    // not to D.
    const Case cases[] = {
        {"empty story first", true, QuizRecords{}, "StoryFieldEmptyErr", 0, 0, Focus::Story, 0},
        {"no first question", false, with([](QuizRecords& q) { q[0].sQuestion.clear(); }), "Missing1stQuestionErr",
         0, 0, Focus::Question, 0},
        {"choices without a question", false,
         with([](QuizRecords& q) { q[2] = question("", {"x"}, 0); }), "BlankQuestionWithChoiceErr", 2, 0,
         Focus::Question, 0},
        {"a gap among the questions shows the empty one", false,
         with([](QuizRecords& q) { q[3] = question("Q4", {"a", "b", "c"}, 0); }), "EmptyQuestionErr", 2, 0,
         Focus::Question, 0},
        {"a gap among the choices (slot E after empty D)", false,
         with([](QuizRecords& q) { q[1] = question("Q2", {"a", "b", "c", "", "e"}, 0); }), "EmptyChoiceErr", 1, 1,
         Focus::Choice, 1},
        {"A and C with B empty", false, with([](QuizRecords& q) { q[0] = question("Q1", {"a", "", "c"}, 0); }),
         "EmptyChoiceErr", 0, 0, Focus::Choice, 2},
        {"a single choice", false, with([](QuizRecords& q) { q[1] = question("Q2", {"a"}, 0); }),
         "LessThanTwoChoicesErr", 1, 0, Focus::Choice, 0},
        {"the correct slot empty", false, with([](QuizRecords& q) { q[1].nCorrectAnswer = 4; }),
         "AnswerNotValidErr", 1, 1, Focus::Choice, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompTestCheck r = CompTestChecks::check(c.storyEmpty, c.quiz);
        EXPECT_EQ(r.outcome, CompTestCheck::Outcome::Refused);
        EXPECT_STREQ(r.key, c.key);
        EXPECT_EQ(r.focus, c.focus);
        // A refusal over the story must leave the shown question alone, so the zeros for question
        // and page in that case are placeholders and are not compared.
        if (c.focus != Focus::Story) {
            EXPECT_TRUE(r.showQuestion);
            EXPECT_EQ(r.question, c.question);
            EXPECT_EQ(r.page, c.page);
        } else {
            EXPECT_FALSE(r.showQuestion);
        }
        if (c.focus == Focus::Choice)
            EXPECT_EQ(r.choiceField, c.field);
    }

    EXPECT_TRUE(CompTestChecks::check(false, good).passed());
    // Three and four choices: a question to the administrator, not a refusal.
    QuizRecords unequal = good;
    // The correct index 3 points at the filled slot D, so no refusal gets in before the question
    // about unequal counts.
    unequal[1] = question("Q2", {"a", "b", "c", "d"}, 3);
    const CompTestCheck ask = CompTestChecks::check(false, unequal);
    EXPECT_EQ(ask.outcome, CompTestCheck::Outcome::AskUnequalChoices);
    EXPECT_STREQ(ask.key, "EqualQuestionErr");
}

TEST(GameTextChecks, EachGameRefusesItsFaultsWithTheTextAndSelection)
{
    // The selection runs from selStart up to, but not including, selEnd, counted in characters of
    // the whole text. In "ok ok ok ok" and a second line, the first line takes 0 to 10 and its
    // line end 11, so the second starts at 12 and its 16 characters end at 28. An empty line gives
    // two equal numbers. Passing cases hold -1, which is not compared.
    struct Case {
        int game;
        const char* what;
        QString text;
        const char* message; // "" passes; a key of the Error table when key is set
        bool key;
        int selStart, selEnd;
    };
    const QString eyeSpan = QStringLiteral("one two three four\nfive six seven eight");
    // The selection differs by game. For the same kind of long word, game 1 selects all of it (6
    // to 19), while games 2 and 5 select just its last character (22 to 23 and 45 to 46). Games 3
    // and 4 select a faulty text with its quotes: 31 letters starting at 12 end at 45, since the
    // two quotes add 2. Faults in the form of a line select the whole line.
    const Case cases[] = {
        {1, "four words a line", eyeSpan, "", false, -1, -1},
        {1, "two blanks between words", QStringLiteral("one two  three four"),
         "Line contains more than 4 words:\n\none two  three four", false, 0, 19},
        {1, "three words", QStringLiteral("ok ok ok ok\nthree words only"),
         "Line contains less than 4 words:\n\nthree words only", false, 12, 28},
        {1, "an empty line between lines", QStringLiteral("a b c d\n\na b c d"),
         "Line contains less than 4 words:\n\n", false, 8, 8},
        {1, "a word of 13", QStringLiteral("a b c abcdefghijklm"),
         "Words can only be 12 characters:\n\nabcdefghijklm", false, 6, 19},
        {1, "a word of 12", QStringLiteral("a b c abcdefghijkl"), "", false, -1, -1},
        {1, "blanks at the end and CR LF are taken out", QStringLiteral("a b c d  \r\na b c d\n\n"), "", false, -1,
         -1},
        {2, "five words", QStringLiteral("key a b c d"), "", false, -1, -1},
        {2, "a long word selects its last character", QStringLiteral("key a b c abcdefghijklm"),
         "Words can only be 12 characters:\n\nabcdefghijklm", false, 22, 23},
        {2, "four words", QStringLiteral("a b c d"), "Line contains less than 5 words:\n\na b c d", false, 0, 7},
        {3, "four quoted texts, several blanks between", QStringLiteral("\"a\" \"b\"   \"c d\" \"e\""), "", false, -1,
         -1},
        {3, "a character after the eighth quote", QStringLiteral("\"a\" \"b\" \"c\" \"d\"x"),
         "Format error:\n\n\"a\" \"b\" \"c\" \"d\"x.  Make sure there are 4 sets of text surrounded by double "
         "quotes.",
         false, 0, 16},
        {3, "seven quotes", QStringLiteral("\"a\" \"b\" \"c\" \"d"),
         "Line contains less than 4 text sets (surrounded by double quotes):\n\n\"a\" \"b\" \"c\" \"d", false, 0, 14},
        {3, "three texts: the third's closing quote needs a blank after it", QStringLiteral("\"a\" \"b\" \"c\""),
         "Format error:\n\n\"a\" \"b\" \"c\".  Make sure there are 4 sets of text surrounded by double quotes.",
         false, 0, 11},
        {3, "a text of 31", QString("\"a\" \"b\" \"c\" \"%1\"").arg(QString(31, u'x')),
         "Words can only be 30 characters:\n\n\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"", false, 12, 45},
        {3, "a line longer than the games read", QString("\"a\"%1\"b\" \"c\" \"d\"").arg(QString(250, u' ')),
         "Line is longer than 255 characters:", false, 0, 264},
        {3, "an empty text", QStringLiteral("\"a\" \"\" \"c\" \"d\""), "Empty text set.", false, 4, 6},
        {3, "a text of blanks", QStringLiteral("\"a\" \"  \" \"c\" \"d\""), "BlankTextSetErr", true, 4, 8},
        {4, "the second text empty", QStringLiteral("\"card\" \"\" \"r\" \"w1\" \"w2\" \"w3\""), "", false, -1, -1},
        {4, "the fifth text empty", QStringLiteral("\"card\" \"p\" \"r\" \"w1\" \"\" \"w3\""), "NoText", true, 20,
         22},
        {4, "a third text of 31", QString("\"c\" \"p\" \"%1\" \"a\" \"b\" \"d\"").arg(QString(31, u'r')),
         "Text fields 3-6 can only be 30 characters:\n\n\"rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\"", false, 8, 41},
        {4, "a first text of 61", QString("\"%1\" \"p\" \"r\" \"a\" \"b\" \"d\"").arg(QString(61, u'c')),
         "Text fields 1-2 can only be 60 characters:\n\n\"ccccccccccccccccccccccccccccccccccccccccccccccccccccc"
         "cccccccc\"",
         false, 0, 63},
        {5, "free text", QStringLiteral("Any words at all,\n\nover lines."), "", false, -1, -1},
        {5, "a word of 41", QString("fine %1 fine").arg(QString(41, u'w')),
         "Words can only be 40 characters:\n\nwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", false, 45, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + ": " + c.what);
        const GameTextCheck r = GameTextChecks::check(c.game, c.text);
        if (!*c.message) {
            // A failure prints both the message and the key, because a refusal may carry either
            // one.
            EXPECT_TRUE(r.ok) << r.text << r.key;
            // What passes here, the game reads.
            const GameTextParse parsed = parseGameText(c.game, GameTextChecks::savedBytes(c.text));
            EXPECT_EQ(parsed.status, GameTextStatus::Ok);
            continue;
        }
        EXPECT_FALSE(r.ok);
        // The end 264 singles out the overlong line: 3 characters, 250 blanks and 11 more. Its
        // message quotes a part of the line, so only the start and the end are compared. Another
        // case that ends at 264 would land in this branch too.
        if (c.selEnd == 264) {
            EXPECT_TRUE(r.text.starts_with(std::string(c.message) + "\n\n\"a\"    ")) << r.text;
            EXPECT_TRUE(r.text.ends_with("...")) << r.text; // a long line is quoted in part
        } else if (c.key)
            EXPECT_STREQ(r.key, c.message);
        else
            EXPECT_EQ(r.text, c.message);
        EXPECT_EQ(r.selectionStart, c.selStart);
        EXPECT_EQ(r.selectionEnd, c.selEnd);
    }
    // The text would pass for game 1; it is the game number 6 that is refused.
    EXPECT_FALSE(GameTextChecks::check(6, QStringLiteral("a b c d")).ok);
    // Blanks and line ends alone count as no text, so the refusal comes by key and not as a
    // message about a line with too few words.
    EXPECT_STREQ(GameTextChecks::check(1, QStringLiteral("  \n ")).key, "NoText");
}

TEST(GameTextChecks, SavedWithCarriageReturnsAndShownWithout)
{
    // The last line gets a line end even if none was typed. The next check has one already and
    // must not gain a second.
    EXPECT_EQ(GameTextChecks::savedBytes(QStringLiteral("a b c d\ne f g h")), "a b c d\r\ne f g h\r\n");
    EXPECT_EQ(GameTextChecks::savedBytes(QStringLiteral("caf\u00e9\n")), "caf\x8e\r\n");
    // Blanks before a line end and empty lines at the end are dropped, so showing a stored text
    // and saving it again may change its bytes.
    EXPECT_EQ(GameTextChecks::shownText("a b  \r\nc d \r\n\n\n"), QStringLiteral("a b\nc d"));
}

TEST(DrillSessionRebuild, RefusesControlsThatMakeNoSession)
{
    // These controls make a valid session; the cases below each spoil a copy of them. Speed and
    // multiplier are text as typed, so the rebuild has to turn them into numbers.
    DrillSessionControls c;
    c.textSet = "Set";
    c.text = "Text";
    c.optionSet = "# Standard Options";
    c.option = "Opt";
    c.explicitSpeed = true;
    c.speed = QStringLiteral("300");
    c.multiplier = QStringLiteral("1.5");
    c.speedType = 1;
    c.speechPace = 30;
    DrillSessionRec previous;
    // The previous values 222 and 2.0 differ from the 300 and 1.5 in the controls, so each result
    // shows which of the two sources it came from.
    previous.explicitSpeed = 222;
    previous.relativeMultiplier = 2.0;

    DrillSessionRec out;
    ASSERT_EQ(DrillSessionRebuild::currentSession(c, previous, out), DrillSessionRefusal::None);
    EXPECT_STREQ(out.readingMaterial, "Text");
    EXPECT_STREQ(out.presetOption, "Opt");
    EXPECT_EQ(out.bExplicit, 1);
    EXPECT_EQ(out.explicitSpeed, 300);
    EXPECT_EQ(out.explicitSpeedType, 1);
    EXPECT_DOUBLE_EQ(out.relativeMultiplier, 1.5);
    // The pace of 30 is brought down to the limit without a refusal, unlike a bad speed or factor.
    EXPECT_EQ(out.textToSpeechSpeed, DrillSessionRebuild::kMaxSpeechPace);
    EXPECT_EQ(out.speechMarker, drillrecords::kSpeechMarkerValid);

    // Each change is a lambda without captures, which is what lets it be stored as a plain
    // function pointer. A speed that is no number is refused just like 0, as too low.
    struct Case {
        const char* what;
        void (*change)(DrillSessionControls&);
        DrillSessionRefusal refusal;
    } cases[] = {
        {"no text row", [](DrillSessionControls& x) { x.text.reset(); }, DrillSessionRefusal::NoText},
        {"no option row", [](DrillSessionControls& x) { x.option.reset(); }, DrillSessionRefusal::NoOption},
        {"explicit 0", [](DrillSessionControls& x) { x.speed = "0"; }, DrillSessionRefusal::SpeedTooLow},
        {"explicit not a number", [](DrillSessionControls& x) { x.speed = "fast"; }, DrillSessionRefusal::SpeedTooLow},
        {"relative factor 0",
         [](DrillSessionControls& x) {
             x.explicitSpeed = false;
             x.multiplier = "0";
         },
         DrillSessionRefusal::BadFactor},
        {"relative factor negative",
         [](DrillSessionControls& x) {
             x.explicitSpeed = false;
             x.multiplier = "-1";
         },
         DrillSessionRefusal::BadFactor},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DrillSessionControls changed = c;
        k.change(changed);
        DrillSessionRec kept;
        // The 7 is a marker: a refused rebuild must leave the caller's record as it was, so it has
        // to be there afterwards.
        kept.explicitSpeed = 7;
        EXPECT_EQ(DrillSessionRebuild::currentSession(changed, previous, kept), k.refusal);
        EXPECT_EQ(kept.explicitSpeed, 7); // nothing written
        // Each refusal needs a key that is not empty, or there would be no message to look up for
        // it.
        EXPECT_NE(*DrillSessionRebuild::refusalKey(k.refusal), '\0');
    }

    // The field of the rule not in use keeps the session's value when it holds no number.
    DrillSessionControls relative = c;
    relative.explicitSpeed = false;
    relative.speed = QString();
    ASSERT_EQ(DrillSessionRebuild::currentSession(relative, previous, out), DrillSessionRefusal::None);
    EXPECT_EQ(out.explicitSpeed, 222);
    // A spoken session uses neither rule.
    DrillSessionControls spoken = c;
    // The speed "0" was refused above for an explicit session. Here it passes, and the session's
    // 222 stays in place of the 0.
    spoken.spoken = true;
    spoken.speed = "0";
    EXPECT_EQ(DrillSessionRebuild::currentSession(spoken, previous, out), DrillSessionRefusal::None);
    EXPECT_EQ(out.explicitSpeed, 222);
}

// The longest name a set or drill text may be saved under still names it in
// a session: a session that cut it would name a text that is not there.
TEST(DrillSessionRebuild, SessionsHoldTheLongestNamesTheEditorsSave)
{
    // The name is first shown to be accepted by both name rules, so a cut further down can only
    // come from the session record. Raising kMaxSetNameLength beyond what the record's fields hold
    // makes this test fail.
    const std::string longest(SetNameRules::kMaxSetNameLength, 'n');
    std::string mac;
    ASSERT_STREQ(EditorText::itemNameRefusal(QString::fromStdString(longest), &mac), "");
    ASSERT_TRUE(SetNameRules::validSetName(QString::fromStdString(longest)));
    DrillSessionControls c;
    c.textSet = c.optionSet = longest;
    c.text = c.option = longest;
    c.speed = "250";
    DrillSessionRec made;
    ASSERT_EQ(DrillSessionRebuild::currentSession(c, DrillSessionRec{}, made), DrillSessionRefusal::None);
    DrillSessionRec fresh;
    ASSERT_EQ(DrillSessionRebuild::newSession(longest, longest, longest, longest, fresh), DrillSessionRefusal::None);
    // Both ways of making a session are checked over all four name fields. Comparing a character
    // pointer with a std::string compares the contents up to the terminator, so a shortened name
    // shows up as unequal.
    for (const DrillSessionRec* s : {&made, &fresh})
        for (const char* field : {s->readingMaterialSet, s->readingMaterial, s->presetOptionsSet, s->presetOption})
            EXPECT_EQ(field, longest);
}

TEST(DrillSessionRebuild, NewSessionDefaults)
{
    DrillSessionRec s;
    // A text name of 100 letters is cut to kMaxSessionName and still accepted; newSession does not
    // refuse a long name itself.
    ASSERT_EQ(DrillSessionRebuild::newSession("Set", std::string(100, 't'), "Opts", "Opt", s),
              DrillSessionRefusal::None);
    EXPECT_EQ(std::strlen(s.readingMaterial), drillrecords::kMaxSessionName);
    EXPECT_EQ(s.bExplicit, 1);
    EXPECT_EQ(s.explicitSpeed, 250);
    EXPECT_EQ(s.explicitSpeedType, 0);
    EXPECT_DOUBLE_EQ(s.relativeMultiplier, 1.0);
    EXPECT_EQ(s.bRelativeForceToChar, 0);
    EXPECT_EQ(s.textToSpeechSpeed, 11);
    // A missing row is passed as nullopt, not as an empty string, and the text and the option each
    // have their own refusal.
    EXPECT_EQ(DrillSessionRebuild::newSession("Set", std::nullopt, "Opts", "Opt", s), DrillSessionRefusal::NoText);
    EXPECT_EQ(DrillSessionRebuild::newSession("Set", "t", "Opts", std::nullopt, s), DrillSessionRefusal::NoOption);
}

class DrillNames : public testsupport::DataFolderTest {};

TEST_F(DrillNames, RefusedWhenEmptyTakenOrTooLongForTheRecord)
{
    DrillSessionRec s;
    // The list needs a session to save as a drill, so a valid one is made first and stored under
    // the name that the checks below run into.
    ASSERT_EQ(DrillSessionRebuild::newSession("Set", "t", "Opts", "Opt", s), DrillSessionRefusal::None);
    DrillSessionFilesList drills("None");
    drills.addNewDrillFromSessionWithName(s, "Speed Drill");
    EXPECT_STREQ(DrillSessionRebuild::drillNameRefusal("", drills), "BlankName");
    EXPECT_STREQ(DrillSessionRebuild::drillNameRefusal("Speed Drill", drills), "UniqueName");
    EXPECT_STREQ(DrillSessionRebuild::drillNameRefusal("speed drill", drills), ""); // exact comparison
    // 80 letters are too many for the record. The next check is a single character that Mac Roman
    // doesn't have; it is refused with the same key although it is short.
    EXPECT_STREQ(DrillSessionRebuild::drillNameRefusal(QString(80, u'd'), drills), "DrillNameTooLongErr");
    EXPECT_STREQ(DrillSessionRebuild::drillNameRefusal(QStringLiteral("\u4e2d"), drills), "DrillNameTooLongErr");
}

TEST(EditorText, KeepsTheLineEndsATextWasReadWith)
{
    // A text with no line end at all counts as LF, so lines added later in the editor are stored
    // with LF.
    struct Case {
        std::string stored;
        EditorText::LineEnds ends;
    } cases[] = {
        {"one\r\ntwo\r\n", EditorText::LineEnds::CRLF},
        {"one\rtwo", EditorText::LineEnds::CR},
        {"one\ntwo\n", EditorText::LineEnds::LF},
        {"no end", EditorText::LineEnds::LF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(EditorText::lineEndsOf(c.stored), c.ends);
        const QString shown = EditorText::shown(c.stored);
        EXPECT_FALSE(shown.contains(u'\r'));
        // The way back must give the same bytes. No line end is added after the last line, so
        // "one\rtwo" stays without one, unlike the game texts, which gain one when saved.
        EXPECT_EQ(EditorText::stored(shown, c.ends), c.stored);
    }
    // The flag starts as true so that the false checked below must have been set by the call.
    bool lossless = true;
    // The last character has no Mac Roman form. Only the first four bytes are compared, which
    // leaves open what is stored in its place.
    EXPECT_EQ(EditorText::stored(QStringLiteral("caf\u00e9 \u4e2d"), EditorText::LineEnds::LF, &lossless).substr(0, 4),
              "caf\x8e");
    EXPECT_FALSE(lossless);
    EXPECT_STREQ(EditorText::itemNameRefusal(""), "BlankName");
    EXPECT_STREQ(EditorText::itemNameRefusal("a/b"), "InvalidSetName");
    EXPECT_STREQ(EditorText::itemNameRefusal("Story 1"), "");
}
