// The Tachistoscope, Flash Card and Search/Scan panels as a person sees them,
// in the middle of a game: laid out (every control inside its window, clear
// of the others, every label whole) and photographed for the README.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AnswerGameTestSupport.h"
#include "GamePictures.h"

namespace {

using TachistoscopePicture = FlashPanelFixture<TachistoscopeGamePanel>;
using FlashCardPicture = FlashPanelFixture<FlashCardGamePanel>;
using SearchScanPicture = AnswerPanelFixture<SearchScanGamePanel>;

TEST_F(TachistoscopePicture, TheQuestionAfterAFlash)
{
    auto& p = open();
    setLevel(2);
    for (int turn = 0; turn < 4; ++turn) {
        toQuestion();
        p.flash().questionAnswered(p.flash().answerText());
    }
    toQuestion();
    EXPECT_TRUE(p.view()->mAnswerButton[3]->isVisible());
    gamepictures::expectLaidOut(p);
    gamepictures::save(p, "game-tachistoscope.png");
}

TEST_F(FlashCardPicture, ATypedAnswerLightOnBlack)
{
    auto& p = open();
    setLevel(6);
    GameOptionsRec o = p.engine().options();
    o.colors = 2;
    p.engine().applyOptions(o);
    for (int turn = 0; turn < 3; ++turn) {
        toQuestion();
        p.flash().questionAnswered(p.flash().answerText());
    }
    // The card on screen, then its question with the answer half typed.
    press(Qt::Key_Space);
    ticks.ticks(2);
    ASSERT_EQ(p.view()->state(), Game3View::kFlashText);
    gamepictures::expectLaidOut(p);
    flashTimer.fireNext();
    ASSERT_TRUE(p.view()->mAnswerEdit->isVisible());
    QTest::keyClicks(p.view()->mAnswerEdit, QString::fromLatin1(p.flash().answerText().substr(0, 4).c_str()));
    gamepictures::expectLaidOut(p);
    gamepictures::save(p, "game-flashcard.png");
}

TEST_F(SearchScanPicture, TheWordFoundOnItsPage)
{
    auto& p = open();
    auto& game = p.searchScan();
    for (int turn = 0; turn < 3; ++turn) {
        press(Qt::Key_Space);
        ticks.ticks(2);
        p.searchScan().questionAnswered(game.searchWord());
        ticks.ticks(2);
    }
    // The instruction between searches.
    EXPECT_TRUE(p.view()->descriptionText()->isVisible());
    gamepictures::expectLaidOut(p);
    press(Qt::Key_Space);
    ticks.ticks(2);
    runMs(game.options().flashTime * 2 / 5);
    const GameWordRec& target = game.words()[static_cast<size_t>(game.targetIndex())];
    while (game.currentPage() < target.page)
        press(Qt::Key_X);
    QTest::mouseClick(p.view(), Qt::LeftButton, {}, p.view()->boxOf(target).center().toPoint());
    ASSERT_EQ(p.view()->outlined(), game.targetIndex());
    gamepictures::expectLaidOut(p);
    gamepictures::save(p, "game-searchscan.png");
}

} // namespace
