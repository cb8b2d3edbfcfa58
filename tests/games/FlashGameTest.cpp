// The Tachistoscope and Flash Card games: their rules (answer checks, the
// question, where the text flashes, the repeated card) on the engines with a
// recording view, then both panels played offscreen at levels 1, 6 and 11.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <set>

#include "AnswerGameTestSupport.h"
#include "games/core/GameAnswers.h"
#include "platform/MacRoman.h"

namespace {

// ---------------------------------------------------------------- rules

TEST(GameAnswers, TachistoscopeIsExactAndFlashCardIgnoresCase)
{
    // The flashCard field picks which of the two checks a row goes through, so the same pair, such
    // as "paris" against "Paris", can be listed once as wrong and once as right.
    struct Case {
        bool flashCard;
        std::string answer, expected;
        bool right;
    } const cases[] = {
        {false, "Paris", "Paris", true},
        {false, "paris", "Paris", false},  // capitals count
        {false, "Paris ", "Paris", false}, // so does a blank
        {false, "", "Paris", false},
        {false, std::string(255, 'a') + "b", std::string(255, 'a'), true}, // cut to 255
        {true, "PARIS", "Paris", true},
        {true, "paris", "Paris", true},
        {true, "Pari", "Paris", false},
        {true, "\x83t\x83", "\x8et\x8e", true}, // "ÉtÉ" and "été" in Mac Roman
        {true, "Little rock", "Little Rock", true},
    };
    for (const Case& c : cases) {
        // The answer is added to failure messages, since the loop runs every row through the same
        // expectation.
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(c.flashCard ? gameanswers::flashCardAnswerIsRight(c.answer, c.expected)
                              : gameanswers::tachistoscopeAnswerIsRight(c.answer, c.expected),
                  c.right);
    }
}

TEST(FlashTextPlace, CentredOrRandomWithinTheEdges)
{
    RandomSource random;
    // Position 1 is the centre: (400 - 80) / 2 = 160 across and (200 - 18) / 2 = 91 up.
    const FlashPoint centred = flashTextPlace(400, 200, 80, 18, 1, random);
    EXPECT_FLOAT_EQ(centred.x, 160);
    EXPECT_FLOAT_EQ(centred.y, 91);

    // The starting values lie outside the possible range on the far side, so the first place drawn
    // replaces all four.
    float lowestX = 1e9f, highestX = -1, lowestY = 1e9f, highestY = -1;
    // So many seeds are tried because the checks below want the limits themselves reached, not
    // just kept: 315 across, and 2 and 182 in height. Seeding each round makes the result
    // repeatable.
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        random.seed(seed);
        const FlashPoint p = flashTextPlace(400, 200, 80, 18, 2, random);
        lowestX = std::min(lowestX, p.x);
        highestX = std::max(highestX, p.x);
        lowestY = std::min(lowestY, p.y);
        highestY = std::max(highestY, p.y);
    }
    // Never past the right edge less 5, below 2 from the bottom or above the top.
    EXPECT_GE(lowestX, 0);
    EXPECT_FLOAT_EQ(highestX, 400 - 85);
    EXPECT_FLOAT_EQ(lowestY, 2);
    EXPECT_FLOAT_EQ(highestY, 200 - 18);
    EXPECT_LT(lowestX, 20); // and it does move about
    // A view smaller than the text: the text starts at its edge.
    for (int position : {1, 2}) {
        const FlashPoint p = flashTextPlace(50, 10, 80, 18, position, random);
        EXPECT_FLOAT_EQ(p.x, 0);
        EXPECT_FLOAT_EQ(p.y, 0);
    }
}

// ---------------------------------------------------------------- the engines

class FlashEngineTest : public GameTest {
protected:
    // Builds the engine for the game on the shared host and view. When called a second time, the
    // new engine is made before the assignment destroys the old one, so a test should finish() the
    // first game beforehand.
    FlashGameEngine& start(int game)
    {
        if (game == kTachistoscopeGame)
            engine = std::make_unique<TachistoscopeEngine>(services(), host, view);
        else
            engine = std::make_unique<FlashCardEngine>(services(), host, view);
        EXPECT_TRUE(engine->initialize());
        // Seeded after initialize(), so that the draws made during the turns start from the same
        // point in each test whatever the set-up has used up.
        random.seed(7);
        return *engine;
    }
    // The cast is unchecked, so this may be called only after start(kFlashCardGame).
    FlashCardEngine& card() { return static_cast<FlashCardEngine&>(*engine); }
    // Changes the level the way the options sheet does, by filling a copy of the options and
    // applying it, so that whatever the engine does on new options happens here too.
    void setLevel(int level)
    {
        GameOptionsRec o = engine->options();
        GameOptions::getValuesForGameAndLevelGameOptionsList(engine->gameNumber(), level, &o,
                                                             &engine->textList().list());
        engine->applyOptions(o);
    }
    // Space and the ticks up to the flash; the moment it showed.
    int64_t flash()
    {
        // An answered question leaves the engine idle, so each turn needs its own Space.
        engine->keyDown(GameEngine::Key::Space);
        // Counted after the key press, so the flash has to come from one of the steps below. The
        // limit of ten makes an engine that doesn't flash fail the test instead of looping for
        // ever.
        const int before = view.flashes;
        for (int i = 0; i < 10 && view.flashes == before; ++i)
            step();
        EXPECT_EQ(view.flashes, before + 1);
        EXPECT_TRUE(view.flashShown);
        return clock.now_us;
    }
    void toQuestion()
    {
        for (int i = 0; i < 200 && !engine->answerOpen(); ++i)
            step();
        // A fatal failure leaves this helper only; the test that called it runs on.
        ASSERT_TRUE(engine->answerOpen());
    }
    std::string wrongAnswer() const
    {
        // Texts that differ from the answer in capitals alone are passed over, because the Flash
        // Card game would take them as right. What is returned is therefore wrong in both games.
        for (const std::string& t : engine->buttonTexts())
            if (!gameanswers::sameIgnoringCase(t, engine->answerText()))
                return t;
        return "not it";
    }
    // Plays one whole turn from idle to the answer and leaves the engine idle again, ready for the
    // next call.
    void turn(bool right)
    {
        flash();
        toQuestion();
        engine->questionAnswered(right ? engine->answerText() : wrongAnswer());
    }

    // The host and the view are declared before the engine that uses them, so the engine is
    // destroyed first.
    RecordingHost host;
    RecordingFlashView view;
    std::unique_ptr<FlashGameEngine> engine;
};

TEST_F(FlashEngineTest, TachistoscopeFlashesOneTextOfALineForItsLevelsTimeAndThenAsks)
{
    start(kTachistoscopeGame);
    // The speed shown is 60000 / ms with the fraction dropped: 60000 / 205 = 292.68 shows as 292,
    // and 60000 / 194 = 309.28 as 309. Levels 1, 5 and 11 offer buttons, while 6 and 10 ask for
    // typing.
    struct Case {
        int level;
        int ms;
        const char* description;
        bool typed;
    } const cases[] = {
        {1, 250, "The last flash occurred at 240 Words per Minute\nPick the text that just flashed on the screen", false},
        {5, 205, "The last flash occurred at 292 Words per Minute\nPick the text that just flashed on the screen", false},
        {6, 194,
         "The last flash occurred at 309 Words per Minute\nEnter the text that just flashed on the screen, then press OK",
         true},
        {10, 150,
         "The last flash occurred at 400 Words per Minute\nEnter the text that just flashed on the screen, then press OK",
         true},
        {11, 1000, "The last flash occurred at 60 Words per Minute\nPick the text that just flashed on the screen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setLevel(c.level);
        const int64_t shown = flash();
        // The description belongs to the question and has to stay empty while the text is still
        // showing.
        EXPECT_TRUE(view.description.empty());
        toQuestion();
        // At its own moment, not at the next tick.
        EXPECT_EQ(clock.now_us - shown, c.ms * 1000);
        EXPECT_FALSE(view.flashShown);
        EXPECT_EQ(view.description, c.description);
        EXPECT_EQ(view.buttonsShown, !c.typed);
        EXPECT_EQ(view.entryShown, c.typed);
        // Closes the question with a right answer, so that the next level starts from idle. Five
        // rows give the five right sounds checked after the loop.
        engine->questionAnswered(engine->answerText());
    }
    EXPECT_EQ(sounds.correct, 5);

    // The buttons show the line in file order; any of the four may flash.
    setLevel(1);
    // Collects which of the four places on the line has flashed. Forty turns leave ample chances
    // for each of them to turn up, and the fixed seed makes the outcome the same in each run.
    std::set<size_t> flashedPlaces;
    for (int t = 0; t < 40; ++t) {
        turn(true);
        const auto& texts = engine->buttonTexts();
        // The current text index says which line of the file the question was made from, which
        // lets the buttons be compared with that line place by place.
        const GameWordRec& line = engine->words()[static_cast<size_t>(engine->vals().currentTextIdx)];
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[i], line.textAt(i));
            if (texts[i] == view.flashText)
                flashedPlaces.insert(i);
        }
        EXPECT_EQ(view.flashText, engine->answerText());
    }
    EXPECT_EQ(flashedPlaces.size(), 4u);
}

TEST_F(FlashEngineTest, AnAnswerCountsOnlyWhileItsQuestionIsOpenAndOnlyOnce)
{
    for (int game : {kTachistoscopeGame, kFlashCardGame}) {
        SCOPED_TRACE(game);
        start(game);
        // While the text flashes, no question is open yet.
        flash();
        // The right text is given on purpose: if the engine took it during the flash, the right
        // count would go to 1.
        engine->questionAnswered(engine->answerText());
        EXPECT_EQ(engine->vals().numCorrect, 0);
        EXPECT_EQ(engine->state(), GameEngine::kFlash);

        toQuestion();
        engine->questionAnswered(wrongAnswer());
        EXPECT_EQ(engine->state(), GameEngine::kIdle);
        EXPECT_FALSE(view.buttonsShown);
        // A second answer to the same question, right this time, changes nothing.
        engine->questionAnswered(engine->answerText());
        EXPECT_EQ(engine->vals().numIncorrect, 1);
        EXPECT_EQ(engine->vals().numCorrect, 0);
        EXPECT_EQ(sounds.incorrect, 1);

        // Space at the question stops the turn: the buttons go, no answer counts.
        flash();
        toQuestion();
        // Makes sure the buttons are there first; otherwise finding them gone after Space would
        // prove nothing.
        ASSERT_TRUE(view.buttonsShown);
        engine->keyDown(GameEngine::Key::Space);
        EXPECT_FALSE(view.buttonsShown);
        EXPECT_FALSE(engine->answerOpen());
        engine->questionAnswered(engine->answerText());
        EXPECT_EQ(engine->vals().numCorrect, 0);
        EXPECT_EQ(engine->vals().numIncorrect, 1);

        // Space during the flash: the next tick clears the view, the counts stay.
        flash();
        engine->keyDown(GameEngine::Key::Space);
        // Stopping isn't immediate during a flash: the text stays up until the next tick, which
        // also disarms the flash timer so that it can't open a question later.
        EXPECT_TRUE(view.flashShown);
        ticks.tick();
        EXPECT_FALSE(view.flashShown);
        EXPECT_FALSE(flashTimer.isArmed());
        EXPECT_EQ(engine->vals().numIncorrect, 1);
        // Ends this game before start() replaces the engine. The sound counts are cleared because
        // the second game again expects exactly one wrong sound.
        engine->finish();
        sounds = {};
    }
}

TEST_F(FlashEngineTest, FlashCardShowsAMissedCardAgainWhileRepeatIsOn)
{
    start(kFlashCardGame);
    setLevel(3);
    // The rest of the test rests on this level having repeat on, so it stops here if the level's
    // values change.
    ASSERT_EQ(engine->options().repeatWrongAnswers, 1);
    turn(false);
    EXPECT_TRUE(card().repeating());
    // Text, buttons and line number are copied, since the view is overwritten by the next turn and
    // the comparison needs the old values.
    const std::string missed = view.flashText;
    const auto buttons = view.buttons;
    const int line = engine->vals().currentTextIdx;
    // The turn is played in pieces rather than with turn(), so that the repeated card can be
    // looked at before it is answered.
    flash();
    toQuestion();
    EXPECT_EQ(view.flashText, missed);
    EXPECT_EQ(view.buttons, buttons); // in the same order
    EXPECT_EQ(view.description, card().promptText());
    EXPECT_EQ(engine->vals().currentTextIdx, line);
    // Right this time: the next card.
    engine->questionAnswered(engine->answerText());
    EXPECT_FALSE(card().repeating());
    turn(true);
    EXPECT_EQ(engine->vals().currentTextIdx, line + 1);
    EXPECT_NE(view.flashText, missed);

    // Level 9: repeat off, a missed card moves on.
    setLevel(9);
    turn(false);
    EXPECT_FALSE(card().repeating());
    turn(true);
    // The missed card was line + 2, and the next turn went on to line + 3. With repeat on, the
    // index would have stayed at line + 2.
    EXPECT_EQ(engine->vals().currentTextIdx, line + 3);
}

TEST_F(FlashEngineTest, TheRepeatedCardDoesNotOutliveItsText)
{
    // The second text is written before the engine starts and has other cards than the default
    // one, so a card kept from the old text would show up in the last check.
    writeFile("Library/Game4/Capitals of Europe",
              "\"France\" \"Capital?\" \"Paris\" \"Lyon\" \"Nice\" \"Lille\"\r\n"
              "\"Spain\" \"Capital?\" \"Madrid\" \"Seville\" \"Bilbao\" \"Malaga\"\r\n");
    start(kFlashCardGame);
    setLevel(3);
    turn(false);
    ASSERT_TRUE(card().repeating());
    // Another level of the same text keeps the card to show again.
    setLevel(2);
    EXPECT_TRUE(card().repeating());

    GameOptionsRec o = engine->options();
    o.setTextFile("Capitals of Europe");
    // It is the change of text that drops the missed card; the change of level above went through
    // applyOptions as well and kept it.
    engine->applyOptions(o);
    EXPECT_FALSE(card().repeating());
    flash();
    // Either line may come up first, so both are accepted.
    EXPECT_TRUE(view.flashText == "France" || view.flashText == "Spain") << view.flashText;
}

TEST_F(FlashEngineTest, FlashCardAnswersTypedInOtherCapitalsAreRight)
{
    start(kFlashCardGame);
    setLevel(6);
    flash();
    toQuestion();
    ASSERT_TRUE(view.entryShown);
    std::string shouted = engine->answerText();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // Mac Roman letters above 0x7F give where char is signed.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    engine->questionAnswered(shouted);
    EXPECT_EQ(engine->vals().numCorrect, 1);
    EXPECT_EQ(sounds.correct, 1);
}

// ---------------------------------------------------------------- the panels

template <class Panel>
class FlashPanelTest : public FlashPanelFixture<Panel> {
protected:
    using FlashPanelFixture<Panel>::view;
    using FlashPanelFixture<Panel>::flash;
    using FlashPanelFixture<Panel>::toQuestion;
    // Answers as a player does: the button with the text, or the text typed
    // and Return.
    void answer(const std::string& text)
    {
        // The visible entry field tells that this level wants a typed answer, so callers needn't
        // know the question type.
        if (view().mAnswerEdit->isVisible()) {
            QTest::keyClicks(view().mAnswerEdit, platform::MacRoman::toQString(text));
            QTest::keyClick(view().mAnswerEdit, Qt::Key_Return);
            return;
        }
        for (size_t i = 0; i < 4; ++i)
            if (flash().buttonTexts()[i] == text) {
                QTest::mouseClick(view().mAnswerButton[i], Qt::LeftButton);
                return;
            }
        // No button has the text, so the first is clicked and the turn still ends with an answer.
        QTest::mouseClick(view().mAnswerButton[0], Qt::LeftButton);
    }
    std::string wrong()
    {
        // Skips texts that match the answer but for capitals, so the result is wrong in either
        // game. The "x" stands in when no button text qualifies.
        for (const std::string& t : flash().buttonTexts())
            if (!gameanswers::sameIgnoringCase(t, flash().answerText()))
                return t;
        return "x";
    }
    // At the level: one right, one wrong, a late answer, then right answers
    // up to the win, which moves the level on.
    void playLevel(int level, int nextLevel)
    {
        SCOPED_TRACE(level);
        this->setLevel(level);
        // Levels 6 to 10 are typed; 1 to 5 and the custom level 11 are picked from buttons.
        // Question type 2 is typing and 1 is picking.
        const bool typed = level >= 6 && level <= 10;
        EXPECT_EQ(flash().options().questionType, typed ? 2 : 1);
        // Taken before play, so that the check at the end looks for one more win and not for a
        // fixed number.
        const int wins = flash().vals().totalWins[level - 1];

        toQuestion();
        EXPECT_EQ(view().mAnswerEdit->isVisible(), typed);
        EXPECT_EQ(view().mAnswerButton[0]->isVisible(), !typed);
        EXPECT_FALSE(view().mDescriptionText->text().isEmpty());
        answer(flash().answerText());
        EXPECT_TRUE(this->panel->isVisible()); // Return answered, it did not close the game
        EXPECT_EQ(this->panel->mCorrectText->text(), "1");
        EXPECT_FALSE(view().mAnswerButton[0]->isVisible());
        EXPECT_FALSE(view().mAnswerEdit->isVisible());

        toQuestion();
        answer(wrong());
        EXPECT_EQ(this->panel->mIncorrectText->text(), "1");
        // Late: a click that lands after the answer is not counted.
        view().AnswerButton(0);
        view().OKButton();
        EXPECT_EQ(this->panel->mIncorrectText->text(), "1");
        EXPECT_EQ(this->panel->mCorrectText->text(), "1");

        // Stopped at the question: the buttons go and nothing counts.
        toQuestion();
        this->press(Qt::Key_Space);
        EXPECT_FALSE(view().mAnswerButton[0]->isVisible());
        EXPECT_FALSE(view().mAnswerEdit->isVisible());
        view().AnswerButton(0);
        EXPECT_EQ(this->panel->mCorrectText->text(), "1");

        // The win needs right less wrong to reach ten. One right and one wrong stand already, so
        // ten more give 11 - 1 = 10, and the win falls on the last answer. The counts are then
        // back at 0 when checked below.
        for (int i = 0; i < 10; ++i) {
            toQuestion();
            answer(flash().answerText());
        }
        EXPECT_EQ(this->alerts.lastText(), platform::StringTables::text("Display", "GameCongratulations"));
        EXPECT_EQ(flash().vals().totalWins[level - 1], wins + 1);
        EXPECT_EQ(flash().options().gamelevel, nextLevel);
        EXPECT_EQ(this->panel->mCorrectText->text(), "0");
        EXPECT_EQ(flash().state(), GameEngine::kIdle);
    }
};

using TachistoscopePanelTest = FlashPanelTest<TachistoscopeGamePanel>;
using FlashCardPanelTest = FlashPanelTest<FlashCardGamePanel>;

TEST_F(TachistoscopePanelTest, IsPlayedAtLevelsOneSixAndElevenAndSavedAtDone)
{
    auto& p = open();
    EXPECT_EQ(p.windowTitle(), "Tachistoscope Flash & Recall Game - Text: # Game Text 1");
    playLevel(1, 2);
    playLevel(6, 7);
    // There is no level after the custom one, so a win at 11 stays at 11.
    playLevel(11, 11);
    QTest::mouseClick(p.mDoneButton, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    // Each playLevel() flashes thirteen times: one right, one wrong, one stopped and ten right.
    // Three levels make 39 texts, and the index counts from 0, so it ends at 38.
    EXPECT_EQ(expectSavedWinsAtOneSixAndEleven().currentTextIdx, 3 * 13 - 1); // thirteen flashes a level
}

TEST_F(TachistoscopePanelTest, ATypedAnswerMustHaveTheFlashedCapitals)
{
    // Four spellings that differ in capitals alone, so an answer can be wrong for no other reason
    // than its capitals.
    writeFile("Library/Game3/Names", "\"Alpha\" \"alpha\" \"ALPHA\" \"AlPhA\"\r\n");
    auto& p = open();
    GameOptionsRec o = p.engine().options();
    GameOptions::getValuesForGameAndLevelGameOptionsList(3, 6, &o, &p.engine().textList().list());
    o.setTextFile("Names");
    p.engine().applyOptions(o);
    toQuestion();
    // Gives a spelling from the line that isn't the flashed one: "alpha" if ALPHA flashed,
    // otherwise "ALPHA". wrong() is no use here, as it passes over texts that differ only in
    // capitals.
    std::string other = flash().answerText() == "ALPHA" ? "alpha" : "ALPHA";
    answer(other);
    EXPECT_EQ(p.mIncorrectText->text(), "1");
    toQuestion();
    answer(flash().answerText());
    EXPECT_EQ(p.mCorrectText->text(), "1");
}

TEST_F(FlashCardPanelTest, IsPlayedAtLevelsOneSixAndElevenAndSavedAtDone)
{
    auto& p = open();
    EXPECT_EQ(p.windowTitle(), "Flash Card Game - Text: # 01 - US State Capitals 1");
    playLevel(1, 2);
    playLevel(6, 7);
    playLevel(11, 11);
    QTest::keyClick(&p, Qt::Key_Escape); // Escape is Done: saved as well
    EXPECT_FALSE(p.isVisible());
    // The text index isn't compared as in the Tachistoscope test: a card that is shown again keeps
    // its index, so thirteen flashes needn't mean thirteen cards.
    expectSavedWinsAtOneSixAndEleven();
}

TEST_F(FlashCardPanelTest, TheViewShowsThePromptAndTheCardInTheOptionsColours)
{
    auto& p = open();
    GameOptionsRec o = p.engine().options();
    o.colors = 2;
    p.engine().applyOptions(o);
    press(Qt::Key_Space);
    // Ticks until the card is up, ten at most, so that a card that doesn't appear fails at the
    // check below instead of hanging.
    for (int i = 0; i < 10 && view().state() != Game3View::kFlashText; ++i)
        ticks.tick();
    ASSERT_EQ(view().state(), Game3View::kFlashText);
    // The flash area is grabbed on its own, so the prompt and the buttons around it don't add to
    // the pixel counts.
    const QImage shot = view().flashArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(countPixels(shot, QColor(255, 255, 0)), 30);
    EXPECT_GT(countPixels(shot, Qt::black), shot.width() * shot.height() / 2);
    // Centred at level 1: the card's box sits in the middle.
    const QSizeF size = view().flashTextSize();
    // One pixel of play is allowed, as half of an odd difference may be rounded either way.
    EXPECT_NEAR(view().textPosition().x(), (view().flashArea()->width() - size.width()) / 2, 1);
    EXPECT_NEAR(view().textPosition().y(), (view().flashArea()->height() - size.height()) / 2, 1);

    // Fires the flash timer by hand, which ends the flash at once: the card goes, and the prompt
    // and the four buttons appear.
    flashTimer.fireNext();
    EXPECT_EQ(view().state(), Game3View::kNothing);
    EXPECT_EQ(view().mDescriptionText->text(),
              platform::MacRoman::toQString(static_cast<FlashCardEngine&>(p.engine()).promptText()));
    for (QPushButton* b : view().mAnswerButton)
        EXPECT_TRUE(b->isVisible());
}

} // namespace
