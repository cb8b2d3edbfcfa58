// The Eye-Span panels and the options sheet as a person sees them: every
// control inside its window and clear of the others, every label whole. The
// pictures are left in the build's test-output folder; run on a real display
// (QT_QPA_PLATFORM=xcb under Xvfb) they are the README's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "GamePictures.h"
#include "GameTestSupport.h"
#include "games/core/GameOptions.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/Game1View.h"
#include "games/panels/GameOptionsPanel.h"

namespace {

class GamePicturesTest : public EyeSpanPanelFixture {
protected:
    // Plays a few turns and stops with the words of a flash on screen.
    void playToAFlash(int rightAnswers)
    {
        random.seed(3);
        press(Qt::Key_Space);
        for (int turn = 0; turn < rightAnswers; ++turn) {
            runToWords();
            answer(true);
        }
        runToWords();
    }
};

TEST_F(GamePicturesTest, EyeSpanAtLevelSix)
{
    auto& p = open<EyeSpanGamePanel>();
    GameOptionsRec o = p.engine().options();
    GameOptions::getValuesForGameAndLevelGameOptionsList(1, 6, &o, &p.engine().textList().list());
    p.engine().applyOptions(o);
    playToAFlash(4);
    gamepictures::expectLaidOut(p);
    gamepictures::save(p, "game-eyespan.png");
}

TEST_F(GamePicturesTest, EyeSpanComprehensionLightOnBlack)
{
    auto& p = open<EyeSpanCompGamePanel>();
    GameOptionsRec o = p.engine().options();
    GameOptions::getValuesForGameAndLevelGameOptionsList(2, 8, &o, &p.engine().textList().list());
    o.colors = 2;
    p.engine().applyOptions(o);
    playToAFlash(6);
    EXPECT_FALSE(p.keyWordLabel()->text().isEmpty());
    gamepictures::expectLaidOut(p);
    gamepictures::save(p, "game-eyespancomp.png");
}

TEST_F(GamePicturesTest, TheOptionsSheetAtTheCustomLevel)
{
    auto& p = open<EyeSpanGamePanel>();
    QTimer::singleShot(0, [&] {
        GameOptionsPanel& s = *p.mGameOptionsPanel;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
        QTest::mouseClick(s.mCustomLevelButton, Qt::LeftButton);
        gamepictures::expectLaidOut(s);
        gamepictures::save(s, "game-options.png");
        QTest::mouseClick(s.mCancelButton, Qt::LeftButton);
    });
    QTest::mouseClick(p.mOptionsButton, Qt::LeftButton);
    EXPECT_FALSE(p.mGameOptionsPanel->isDone());
}

} // namespace
