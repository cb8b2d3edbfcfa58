// The Eye-Span panels and the options sheet played offscreen with the fake
// tick, clock and flash timer: keys, buttons, the score file, course mode and
// what the view paints.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "GameTestSupport.h"
#include "games/core/GameOptions.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/Game1View.h"
#include "games/panels/GameOptionsPanel.h"
#include "platform/MacRoman.h"

namespace {

// Adds to the shared panel fixture two ways to look at results from outside: the record as it
// stands in the score file, and the view as pixels. The tests drive the panel by keys, clicks and
// hand-fired ticks, so no real time has to pass.
class EyeSpanPanelTest : public EyeSpanPanelFixture {
protected:
    GameValsRec savedRecord(int game)
    {
        GameValsRec rec;
        // A score file that fails to decode marks the test failed here but doesn't stop it, so the
        // value checks after the call then run against a default record.
        EXPECT_TRUE(decodeGameValsRec(readFile(scoreFile(game)), rec));
        return rec;
    }
    // The grab is converted to one fixed 32-bit format, so colour counts don't depend on the pixel
    // format the platform's pixmap happens to have.
    QImage picture() { return view().grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(EyeSpanPanelTest, EyeSpanIsPlayedByKeysAndItsRecordSavedAtDone)
{
    auto& p = open<EyeSpanGamePanel>();
    EXPECT_EQ(p.windowTitle(), "Eye-Span Game - Text: # Game Text 1");
    EXPECT_EQ(p.mLevelText->text(), "1");
    EXPECT_TRUE(p.mDoneButton->isEnabled());

    press(Qt::Key_Space);
    EXPECT_FALSE(p.mDoneButton->isEnabled());
    EXPECT_FALSE(p.mOptionsButton->isEnabled());
    EXPECT_FALSE(p.mResetCurrentGameButton->isEnabled());
    // The key press starts the game, but the start line is looked for after a tick, because the
    // view's state moves on with the ticks.
    ticks.tick();
    EXPECT_EQ(view().state(), Game1View::kStartLine);
    EXPECT_EQ(view().linePercent(), 100.f);

    // Five turns with the one wrong answer in the middle: 4 right and 1 wrong. The text index
    // counts from 0, so the fifth turn leaves it at 4 in the saved record.
    const bool rights[] = {true, true, false, true, true};
    for (bool right : rights) {
        runToWords();
        answer(right);
        EXPECT_EQ(view().state(), Game1View::kNothing);
    }
    EXPECT_EQ(p.mCorrectText->text(), "4");
    EXPECT_EQ(p.mIncorrectText->text(), "1");
    EXPECT_EQ(sounds.correct, 4);
    EXPECT_EQ(sounds.incorrect, 1);
    // Three smileys: four right less one wrong.
    int smileys = 0;
    for (QLabel* s : p.mSmiley)
        smileys += !s->pixmap().isNull();
    EXPECT_EQ(smileys, 3);

    // Done is disabled while the game runs, and Qt drops clicks on a disabled button. The game has
    // to be stopped and ticked once before the click below can close the panel.
    press(Qt::Key_Space); // stop
    ticks.tick();
    EXPECT_TRUE(p.mDoneButton->isEnabled());
    QTest::mouseClick(p.mDoneButton, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), GameBasePanel::kDone);
    EXPECT_FALSE(ticks.isRunning());
    const GameValsRec saved = savedRecord(1);
    EXPECT_EQ(saved.numCorrect, 4);
    EXPECT_EQ(saved.numIncorrect, 1);
    EXPECT_EQ(saved.currentTextIdx, 4);

    // Opened again, the game goes on from its record.
    auto& again = open<EyeSpanGamePanel>();
    // The counts come from the record on disk, so this also proves that the values saved at Done
    // are read back at the next opening.
    EXPECT_EQ(again.mCorrectText->text(), "4");
    EXPECT_EQ(again.engine().vals().currentTextIdx, 4);
}

TEST_F(EyeSpanPanelTest, EyeSpanComprehensionShowsItsKeyWordWithTheFlash)
{
    auto& p = open<EyeSpanCompGamePanel>();
    EXPECT_EQ(p.windowTitle(), "Eye-Span Comprehension Game - Text: # Game Text 1");
    ASSERT_NE(p.keyWordLabel(), nullptr);
    press(Qt::Key_Space);
    for (int turn = 0; turn < 4; ++turn) {
        runToWords();
        // The key word is copied before the answer is given, since answering ends the turn and
        // empties the label.
        const std::string key = p.eyeSpan().keyWord();
        EXPECT_FALSE(key.empty());
        // Game texts are Mac Roman bytes, so they are converted before being compared with the
        // label's Unicode text.
        EXPECT_EQ(p.keyWordLabel()->text(), "Key word: " + platform::MacRoman::toQString(key));
        answer(true);
        EXPECT_EQ(p.keyWordLabel()->text(), "");
    }
    EXPECT_EQ(p.mCorrectText->text(), "4");
    p.close(); // the close box saves as Done does
    EXPECT_EQ(savedRecord(2).numCorrect, 4);
}

// Covers the ways out that don't go through the Done button: Escape, and destruction while the
// panel is still open and playing.
TEST_F(EyeSpanPanelTest, EscapeAndDestroyingAnOpenPanelSaveToo)
{
    auto& p = open<EyeSpanGamePanel>();
    press(Qt::Key_Space);
    runToWords();
    answer(true);
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(savedRecord(1).numCorrect, 1);

    auto& q = open<EyeSpanGamePanel>();
    press(Qt::Key_Space);
    runToWords();
    answer(true);
    panel.reset(); // quitting takes the panel down with the program
    // The second panel started from the saved count of 1 and added one right answer. A 1 here
    // would mean that destroying the panel saved nothing.
    EXPECT_EQ(savedRecord(1).numCorrect, 2);
    (void)q;
}

TEST_F(EyeSpanPanelTest, TheViewPaintsTheStartLineAndTheWordsInTheOptionsColours)
{
    auto& p = open<EyeSpanGamePanel>();
    press(Qt::Key_Space);
    ticks.tick();
    QImage line = picture();
    EXPECT_EQ(countPixels(line, Qt::black), 111); // 110 points through the centre
    runToWords();
    QImage words = picture();
    // A lower bound rather than an exact count, as the number of pixels in the words depends on
    // the font used.
    EXPECT_GT(countPixels(words, Qt::black), 40);
    // The words sit on the middle row.
    EXPECT_EQ(countPixels(words.copy(0, 0, words.width(), words.height() / 3), Qt::black), 0);

    // The colours are changed between two turns: Space and a tick stop the running game, the
    // changed copy is applied, and Space and a tick bring up a new start line.
    GameOptionsRec o = p.engine().options();
    o.colors = 2;
    press(Qt::Key_Space);
    ticks.tick();
    p.engine().applyOptions(o);
    press(Qt::Key_Space);
    ticks.tick();
    EXPECT_EQ(countPixels(picture(), Qt::white), 111);
    runToWords();
    const QImage dark = picture();
    // White was the line's colour, so a count of 0 shows that the line is gone once the words are
    // up.
    EXPECT_EQ(countPixels(dark, Qt::white), 0);
    EXPECT_GT(countPixels(dark, QColor(255, 255, 0)), 40);
    // More than half of the picture is black, which makes black the ground here and no longer the
    // text colour it was before.
    EXPECT_GT(countPixels(dark, Qt::black), dark.width() * dark.height() / 2);
}

TEST_F(EyeSpanPanelTest, ACourseGameShowsCancelAndEndsAtItsWin)
{
    auto& p = open<EyeSpanGamePanel>();
    p.setFromCourse();
    EXPECT_EQ(p.mDoneButton->text(), "Cancel");
    EXPECT_FALSE(p.mOptionsButton->isEnabled());
    EXPECT_FALSE(p.mResetGamesWonButton->isEnabled());
    // The course chooses text, level and colour itself, which goes with the Options button being
    // disabled above. Level 2 is counted in totalWins[1], as that array starts at level 1.
    p.setGameOptionsTextFileWithGameLevelAndGameColor("# Game Text 1", 2, 1);
    EXPECT_EQ(p.mLevelText->text(), "2");
    press(Qt::Key_Space);
    EXPECT_TRUE(p.mDoneButton->isEnabled()); // Cancel stays while playing
    // Ten right answers with none wrong make the win, and the last of them closes the panel
    // without a click.
    for (int i = 0; i < 10; ++i) {
        runToWords();
        answer(true);
    }
    EXPECT_FALSE(p.isVisible());
    // The result is kAbortedForCourse even though the game was won, so a caller has to ask
    // completed() to learn of the win.
    EXPECT_EQ(p.result(), GameBasePanel::kAbortedForCourse);
    EXPECT_TRUE(p.completed());
    EXPECT_EQ(savedRecord(1).totalWins[1], 1);

    // From the menu again: Done, and every button.
    ASSERT_TRUE(p.initialize());
    EXPECT_EQ(p.mDoneButton->text(), "Done");
    EXPECT_TRUE(p.mOptionsButton->isEnabled());
    EXPECT_TRUE(p.mResetGamesWonButton->isEnabled());
    EXPECT_FALSE(p.completed());
}

TEST_F(EyeSpanPanelTest, ResetButtonsClearTheCountsAndAskBeforeTheWins)
{
    auto& p = open<EyeSpanGamePanel>();
    press(Qt::Key_Space);
    runToWords();
    answer(true);
    // The reset button is disabled during play, so the game is stopped first.
    press(Qt::Key_Space);
    ticks.tick();
    QTest::mouseClick(p.mResetCurrentGameButton, Qt::LeftButton);
    EXPECT_EQ(p.mCorrectText->text(), "0");
    // The reply must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    alerts.answers = {1}; // No
    QTest::mouseClick(p.mResetGamesWonButton, Qt::LeftButton);
    EXPECT_EQ(alerts.lastText(), "Are you sure you want to reset Games Won score?");
}

// ---------------------------------------------------------------- options sheet

class GameOptionsSheetTest : public EyeSpanPanelTest {
protected:
    // The sheet is destroyed before the base fixture takes down its own set-up.
    void TearDown() override
    {
        sheetPanel.reset();
        EyeSpanPanelTest::TearDown();
    }
    // Opens the sheet as the game would, with the defaults of the given game and level. The text
    // list is built first because both the defaults and the sheet are made from it.
    GameOptionsPanel& sheet(int game, int level)
    {
        list = std::make_unique<GameTextFileList>(game);
        GameOptionsRec o;
        GameOptions::getDefaultsForGameAndLevelGameOptionsList(game, level, &o, &list->list());
        // Kept as the starting point for readBack(), so fields that the sheet doesn't write keep
        // the values it was opened with.
        options = o;
        sheetPanel = std::make_unique<GameOptionsPanel>(nullptr);
        sheetPanel->initializeGameWithOptionsAndTextFileList(game, o, *list);
        sheetPanel->show();
        return *sheetPanel;
    }
    GameOptionsRec readBack()
    {
        GameOptionsRec o = options;
        sheetPanel->getGameOptions(o);
        return o;
    }
    static void type(GameNumberField* field, const QString& text)
    {
        // QLineEdit doesn't send editingFinished for text set from code, so the signal is emitted
        // by hand to stand for leaving the field.
        field->edit()->setText(text);
        emit field->edit()->editingFinished();
    }

    // Declared before the sheet so that it outlives it: members are destroyed in reverse order,
    // and the sheet was given this list.
    std::unique_ptr<GameTextFileList> list;
    std::unique_ptr<GameOptionsPanel> sheetPanel;
    GameOptionsRec options;
};

TEST_F(GameOptionsSheetTest, ALevelShowsItsCellAndItsValuesDisabled)
{
    auto& s = sheet(1, 7);
    EXPECT_EQ(s.selectedLevel(), 7);
    // Cells are indexed from 0, so level 7 is cell 6, and cell 2 clicked below is level 3.
    EXPECT_TRUE(s.mLevelCells[6]->isChecked());
    EXPECT_FALSE(s.mCustomLevelButton->isChecked());
    EXPECT_FALSE(s.mFlashAnswerTime->isEnabled());
    EXPECT_FALSE(s.mHeightMenu->isEnabled());
    EXPECT_EQ(s.mFlashAnswerTime->value(), 868);
    EXPECT_EQ(s.mHeightMenu->currentIndex(), 2);
    // Game 1 shows no question type, position or repeat box.
    EXPECT_FALSE(s.mQuestionTypeMenu->isVisible());
    EXPECT_FALSE(s.mFlashTextPositionMenu->isVisible());
    EXPECT_FALSE(s.mRepeatWrongAnswerButton->isVisible());
    EXPECT_TRUE(s.mDelayResetTime->isVisible());

    QTest::mouseClick(s.mLevelCells[2], Qt::LeftButton);
    EXPECT_EQ(s.selectedLevel(), 3);
    // The lower level gives the longer flash: 956 at level 3 against 868 at level 7, a drop of 88
    // over four levels.
    EXPECT_EQ(s.mFlashAnswerTime->value(), 956);
    EXPECT_EQ(s.mDelayResetTime->value(), 956);
    QTest::mouseClick(s.mOKButton, Qt::LeftButton);
    EXPECT_TRUE(s.isDone());
    const GameOptionsRec o = readBack();
    EXPECT_EQ(o.gamelevel, 3);
    EXPECT_EQ(o.flashTime, 956);
    EXPECT_EQ(o.numWordsToFlash, 2);
    EXPECT_EQ(o.width, 2);
    EXPECT_EQ(o.height, 1);
}

TEST_F(GameOptionsSheetTest, CustomTimesAreKeptInTheirLimits)
{
    auto& s = sheet(1, 2);
    QTest::mouseClick(s.mCustomLevelButton, Qt::LeftButton);
    // Level 11 is the custom level, the one at which the time fields can be edited.
    EXPECT_EQ(s.selectedLevel(), 11);
    EXPECT_TRUE(s.mFlashAnswerTime->isEnabled());
    // The first pair spells out its type so that the bare braces after it can convert to it. 20 is
    // raised to 30, 7000 is lowered to 5000, and 250 lies within the limits and is kept.
    for (const auto& [typed, stored] : {std::pair{"20", 30}, {"7000", 5000}, {"250", 250}}) {
        s.mFlashAnswerTime->edit()->setText(typed);
        // No editingFinished is sent here, so OK itself has to take up and limit what stands in
        // the field.
        s.OKButton();
        EXPECT_EQ(readBack().flashTime, stored) << typed;
    }
    // The delay has a higher floor than the flash time: 100 becomes 500. One step up then adds 10,
    // giving 510.
    type(s.mDelayResetTime, "100");
    EXPECT_EQ(readBack().delayTime, 500);
    s.DelayResetStepper(1);
    EXPECT_EQ(readBack().delayTime, 510);
    EXPECT_EQ(readBack().gamelevel, 11);
}

TEST_F(GameOptionsSheetTest, SearchTimesAreShownInSecondsAndFollowTheText)
{
    // The long text is written before sheet() builds the list that has to find it. It has 60 lines
    // of ten words, 600 in all, enough to push the search time past the custom limit of 60
    // seconds.
    writeFile("Library/Game5/Long", [] {
        std::string t;
        for (int l = 0; l < 60; ++l)
            t += "one two three four five six seven eight nine ten\r\n";
        return t;
    }());
    auto& s = sheet(5, 1);
    EXPECT_FALSE(s.mDelayResetTime->isVisible());
    EXPECT_TRUE(s.mAnswerTimeText->isVisible());
    EXPECT_FALSE(s.mFlashAnswerTimeText->isVisible());
    s.mTextListMenu->setCurrentIndex(list->findFileName("Long"));
    // QComboBox sends activated for a user's choice but not for an index set from code, so the
    // handler is called directly.
    s.GameTextMenu();
    EXPECT_EQ(s.mFlashAnswerTime->value(), 128);
    // OK at a level keeps the level's own search time.
    s.OKButton();
    // The field shows seconds but the options hold milliseconds: 128 becomes 128000. The 60 second
    // limit isn't applied at a fixed level, while the custom 90 below is cut to 60 and stored as
    // 60000.
    EXPECT_EQ(readBack().flashTime, 128000);
    // Custom times are whole seconds up to 60.
    s.CustomButton();
    s.mFlashAnswerTime->edit()->setText("90");
    s.OKButton();
    EXPECT_EQ(readBack().flashTime, 60000);
    EXPECT_EQ(readBack().textFileName(), "Long");
}

TEST_F(GameOptionsSheetTest, DefaultsAndCancel)
{
    writeFile("Library/Game1/Another", "a b c d\r\n");
    auto& s = sheet(1, 9);
    // Text, level and colour are all moved off their defaults first, so that the Defaults button
    // has something to undo in each.
    s.mTextListMenu->setCurrentIndex(1);
    s.mScreenColorMenu->setCurrentIndex(1);
    QTest::mouseClick(s.mDefaultsButton, Qt::LeftButton);
    EXPECT_EQ(s.mTextListMenu->currentText(), "# Game Text 1");
    EXPECT_EQ(s.selectedLevel(), 1);
    EXPECT_EQ(s.mScreenColorMenu->currentIndex(), 0);
    QTest::mouseClick(s.mCancelButton, Qt::LeftButton);
    EXPECT_FALSE(s.isDone());
}

TEST_F(EyeSpanPanelTest, TheOptionsButtonAppliesTheSheetOnOkOnly)
{
    writeFile("Library/Game1/Another", "aa bb cc dd\r\n");
    auto& p = open<EyeSpanGamePanel>();
    auto runSheet = [&](std::function<void(GameOptionsPanel&)> act) {
        // The click on Options doesn't return until the sheet is closed, so the action is queued
        // beforehand and runs in the sheet's own event loop. That is also why act can be captured
        // by reference, and why each action must end by closing the sheet, or the test would hang.
        QTimer::singleShot(0, [&] { act(*p.mGameOptionsPanel); });
        QTest::mouseClick(p.mOptionsButton, Qt::LeftButton);
    };
    runSheet([](GameOptionsPanel& s) {
        QTest::mouseClick(s.mLevelCells[4], Qt::LeftButton);
        QTest::mouseClick(s.mCancelButton, Qt::LeftButton);
    });
    // The cell for level 5 was clicked before Cancel, yet the engine still has level 1.
    EXPECT_EQ(p.engine().options().gamelevel, 1);
    runSheet([](GameOptionsPanel& s) {
        QTest::mouseClick(s.mLevelCells[4], Qt::LeftButton);
        s.mTextListMenu->setCurrentIndex(1);
        QTest::mouseClick(s.mOKButton, Qt::LeftButton);
    });
    EXPECT_EQ(p.engine().options().gamelevel, 5);
    EXPECT_EQ(p.mLevelText->text(), "5");
    EXPECT_EQ(p.windowTitle(), "Eye-Span Game - Text: Another");
    // Stops the test if the list is empty, as the next line reads its first entry. The one line of
    // the new file gives one entry.
    ASSERT_EQ(p.engine().words().size(), 1u);
    EXPECT_EQ(p.engine().words()[0].textAt(0), "aa");
}

} // namespace

namespace {

// The two sounds ship as short WAV files that start at once: 16-bit PCM, mono,
// well under a third of a second, so an answer's sound never outlasts the next flash.
TEST(GameSoundFiles, AreShortPcmWaves)
{
    for (const char* name : {"Clinkf.wav", "Cybrclf.wav"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        ASSERT_TRUE(platform::AtomicFile::read(testsupport::sourceResources() + name, bytes));
        // 44 bytes is the length of a plain WAV header. Stopping here keeps the fixed offsets
        // below inside the string and the unsigned subtraction of 44 from wrapping round.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The format chunk must come directly after the WAVE tag, since the offsets 20, 22, 24 and
        // 34 used below hold only for that layout.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // Reads n bytes as a little-endian number, starting from the last: 01 00 gives 0, then 0
        // << 8 | 1 = 1. The cast to unsigned char keeps bytes from 0x80 up from being
        // sign-extended over the higher bits.
        auto le = [&](size_t at, int n) {
            uint32_t v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        EXPECT_EQ(le(20, 2), 1u);  // PCM
        EXPECT_EQ(le(22, 2), 1u);  // mono
        EXPECT_EQ(le(34, 2), 16u); // bits
        const uint32_t rate = le(24, 4);
        // Mono 16-bit sound takes two bytes a sample. At a rate of 22050, for example, 8820 bytes
        // after the header last 8820 / 44100 = 0.2 seconds.
        const double seconds = double(bytes.size() - 44) / (2.0 * rate);
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 0.3);
    }
    // Without an output device (as here) the sounds are silent and playing returns at once.
    auto sounds = GameSounds::createDefault();
    // No result is checked: the test passes if both calls come back without a crash or a hang.
    sounds->play(GameSounds::Sound::Correct);
    sounds->play(GameSounds::Sound::Incorrect);
}

} // namespace
