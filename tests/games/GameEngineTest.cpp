// The game framework driven by a fake tick, clock and flash timer, through an
// Eye-Span game: the score file, every state, keys, scoring, the win rule,
// level advance, Reset and course mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "GameTestSupport.h"
#include "games/core/GameOptions.h"
#include "platform/NotificationCenter.h"

namespace fs = std::filesystem;

namespace {

// Holds one EyeSpanEngine between a recording host and a recording view. A test first prepares the
// score file and texts, then builds the engine with make() or started(), presses keys through
// keyDown() and moves time on with step() or single ticks. Results are read from the engine, the
// recorders, the alerts and the score file. An arrow key is only noted when it is pressed, so a
// tick or the end of the flash has to follow before its score can be checked.
class EyeSpanEngineTest : public GameTest {
protected:
    // emplace() destroys the engine of an earlier call before it builds the next, so after a
    // second make() the first engine's values can come back only through the score file. The host
    // and view are the same objects as before and keep what they recorded.
    EyeSpanEngine& make(int game = 1)
    {
        engine.emplace(game, services(), host, view);
        return *engine;
    }
    // The seed is set after initialize(), so the game's draws begin at the same point in each run
    // of a test. The check is EXPECT_TRUE because ASSERT_TRUE contains a bare return, which does
    // not compile in a function that returns a value.
    EyeSpanEngine& started(int game = 1)
    {
        make(game);
        EXPECT_TRUE(engine->initialize());
        random.seed(7);
        return *engine;
    }
    // Space, then the ticks of the start line, to the entry of the first flash.
    void startAndRunToFlash()
    {
        engine->keyDown(GameEngine::Key::Space);
        runToFlash();
    }
    // Waits for the flash count to rise by one, from the start line as well as from the delay
    // after an answer. Words already on screen do not count: left unanswered, they run out on the
    // way and are scored as a missed flash.
    void runToFlash()
    {
        const int before = view.flashes;
        // The limit of 200 steps turns a game that never flashes into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 200 && view.flashes == before; ++i)
            step();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_EQ(view.flashes, before + 1);
        ASSERT_EQ(view.shown, RecordingEyeSpanView::Shown::Words);
    }
    // Answers the flash on screen and lets the next tick read the key.
    void answer(bool right)
    {
        // Comparing the two flags picks the key in all four cases. With Left correct and right ==
        // false, true == false chooses Right, the wrong key; with Right correct and right ==
        // false, false == false chooses Left, wrong again.
        const bool left = engine->correctAnswer() == GameEngine::kLeftAnswer;
        engine->keyDown(left == right ? GameEngine::Key::Left : GameEngine::Key::Right);
        ticks.tick();
    }
    // Works on a copy of the options in use, because the table call fills in the level's values
    // and leaves text, colours and sound as they are. An empty record would lose those three.
    void setLevel(int level)
    {
        GameOptionsRec o = engine->options();
        GameOptions::getValuesForGameAndLevelGameOptionsList(engine->gameNumber(), level, &o,
                                                             &engine->textList().list());
        engine->applyOptions(o);
    }
    // Ten right answers from a game at rest.
    void winOnce()
    {
        // Space stops a game that is running, so the press below starts a run only from the idle
        // state.
        ASSERT_EQ(engine->state(), GameEngine::kIdle);
        engine->keyDown(GameEngine::Key::Space);
        // A win takes a lead of ten. With the counts at zero and no wrong answer, the tenth right
        // one is just enough, and the game ends there, so no further flash is awaited.
        for (int i = 0; i < 10; ++i) {
            runToFlash();
            answer(true);
        }
    }

    RecordingHost host;
    RecordingEyeSpanView view;
    // Optional, so that a test can write files before the engine exists. Members are destroyed in
    // reverse order, so the host and view above outlive the engine that was given them.
    std::optional<EyeSpanEngine> engine;
};

// ---------------------------------------------------------------- score file

TEST_F(EyeSpanEngineTest, ANewUserGetsAWholeRecordOfTheLevelOneDefaults)
{
    // The game number is a constructor argument, so the score files of games 3 and 5 can be
    // checked through this engine too. Their defaults name different texts.
    for (int game : {3, 5}) {
        SCOPED_TRACE(game);
        EyeSpanEngine e(game, services(), host, view);
        EXPECT_EQ(e.loadDB(), 0);
        const std::string bytes = readFile(scoreFile(game));
        ASSERT_EQ(bytes.size(), 828u);
        GameValsRec rec;
        ASSERT_TRUE(decodeGameValsRec(bytes, rec));
        GameOptionsRec expected;
        GameOptions::getDefaultsForGameAndLevelGameOptionsList(game, 1, &expected, &e.textList().list());
        // Comparing encoded bytes covers all stored fields at once. The expected record is a fresh
        // GameValsRec with only its options replaced, so a stray win or count in the file would
        // show as a difference.
        EXPECT_EQ(encodeGameValsRec(rec), [&] {
            GameValsRec d;
            d.options = expected;
            return encodeGameValsRec(d);
        }());
        EXPECT_EQ(rec.options.textFileName(), game == 3 ? "# Game Text 1" : "# Reading 1");
        EXPECT_EQ(rec.options.gamelevel, 1);
        EXPECT_EQ(rec.options.colors, 1);
        EXPECT_EQ(rec.options.bEnableSound, 1);
        EXPECT_EQ(rec.currentTextIdx, -1);
    }
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(EyeSpanEngineTest, ASecondUserStartsWithNoneOfTheFirstUsersRecord)
{
    started();
    winOnce();
    engine->finish();
    ASSERT_EQ(engine->vals().totalWins[0], 1);

    logOn("Bob");
    // The same engine object goes on with Ann's win still in memory, so initialize() has to
    // replace the whole record, not just the parts Bob's missing file would supply.
    ASSERT_TRUE(engine->initialize());
    EXPECT_EQ(engine->vals().totalWins[0], 0);
    EXPECT_EQ(engine->options().gamelevel, 1);
    GameValsRec bob;
    ASSERT_TRUE(decodeGameValsRec(readFile(scoreFile(1, "Bob")), bob));
    EXPECT_EQ(bob.totalWins[0], 0);

    // A file that cannot be read leaves the defaults in play, not Ann's record.
    logOn("Ann");
    fs::remove(data() + scoreFile(1, "Ann"));
    fs::create_directories(data() + scoreFile(1, "Ann")); // a folder where the file should be
    EXPECT_NE(engine->loadDB(), 0);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "GameDataBaseReadErr"));
    EXPECT_EQ(engine->vals().totalWins[0], 0);
    EXPECT_EQ(engine->options().gamelevel, 1);
    // Saving fails for the same reason as loading, and the check after it makes sure the failed
    // save has not removed what stands at the target path.
    EXPECT_NE(engine->saveDB(), 0);
    EXPECT_TRUE(fs::is_directory(data() + scoreFile(1, "Ann")));
}

TEST_F(EyeSpanEngineTest, AShortFileIsReportedAndReplacedByTheDefaultsAtOnce)
{
    // 100 bytes cannot be decoded as a record of 828. The start still succeeds, with one message
    // and the level 1 defaults.
    writeFile(scoreFile(1), std::string(100, '\x07'));
    make();
    EXPECT_TRUE(engine->initialize());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "GameDataBaseInvalidErr"));
    EXPECT_EQ(engine->options().gamelevel, 1);
    EXPECT_EQ(engine->options().flashTime, 1000);
    // No finish() or saveDB() has run yet, so the full-sized file can only have been written
    // during initialize().
    EXPECT_EQ(readFile(scoreFile(1)).size(), 828u);
}

TEST_F(EyeSpanEngineTest, StoredFieldsOutOfRangeArePlayedWithinTheTables)
{
    GameValsRec rec;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(1, 4, &rec.options, nullptr);
    // Levels run from 1 to 11. A level outside them gives up the stored options for the level 1
    // defaults, while the win counts, such as the 5 below, are kept.
    rec.options.gamelevel = 40;
    rec.totalWins[2] = 5;
    // Adding one to this value in 32 bits would overflow, so the step to the next line has to
    // handle the limit before it adds.
    rec.currentTextIdx = INT32_MAX;
    writeFile(scoreFile(1), encodeGameValsRec(rec));
    started();
    EXPECT_EQ(engine->options().gamelevel, 1);
    EXPECT_EQ(host.scores.level, "1");
    EXPECT_EQ(engine->vals().totalWins[2], 5);
    // The next line after the 32-bit limit is the first.
    startAndRunToFlash();
    EXPECT_EQ(engine->vals().currentTextIdx, 0);
}

TEST_F(EyeSpanEngineTest, OptionsChangedInPlayAreStoredAtDoneAndReadNextTime)
{
    started();
    setLevel(6);
    engine->finish();
    make();
    ASSERT_TRUE(engine->initialize());
    EXPECT_EQ(engine->options().gamelevel, 6);
    // Level 6 of game 1 lies five steps of 22 ms below level 1: 1000 - 5 x 22 = 890.
    EXPECT_EQ(engine->options().flashTime, 890);
    EXPECT_EQ(view.options.height, 3);
}

TEST_F(EyeSpanEngineTest, AFailedSaveIsReported)
{
    started();
    // Returning true makes a stage fail. Only Write does so here, so the save breaks off while it
    // writes its data.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    EXPECT_NE(engine->saveDB(), 0);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "GameDataBaseWriteErr"));
}

// ---------------------------------------------------------------- texts

TEST_F(EyeSpanEngineTest, ATextThatDoesNotLoadStopsTheStartWithTheGamesMessage)
{
    // A usable text has a first line of at least four words, closed by a line end. Each case
    // breaks one rule, and messages is the number of alerts expected, the last of which is the
    // game's own.
    struct Case {
        const char* what;
        std::string text;
        int messages;
    } const cases[] = {
        {"empty", "", 1},
        {"no line end", "cat cot cut cap", 1},
        {"empty first line", "\r\ncat cot cut cap\r\n", 1},
        {"three words", "cat cot cut\r\n", 1},
        {"a long line", std::string(256, 'x') + "\r\n", 2}, // GameLineLengthErr, then the game's key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder first, so no other text can be loaded in place of the broken one.
        fs::remove_all(data() + "Library/Game1");
        writeFile("Library/Game1/# Game Text 1", c.text);
        alerts.shown.clear();
        make();
        EXPECT_FALSE(engine->initialize());
        EXPECT_EQ(static_cast<int>(alerts.shown.size()), c.messages);
        EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "EyeSpanLoadingErr"));
        EXPECT_FALSE(ticks.isRunning());
        // After a failed start the tick is not running and Space must not begin a game that has no
        // words.
        engine->keyDown(GameEngine::Key::Space);
        EXPECT_EQ(engine->state(), GameEngine::kIdle);
    }
    // With an empty folder there is no text to open at all. Game 2 reports this under a message
    // key of its own.
    fs::remove_all(data() + "Library/Game2");
    fs::create_directories(data() + "Library/Game2");
    make(2);
    EXPECT_FALSE(engine->initialize());
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "EyeSpanCompLoadingErr"));
}

TEST_F(EyeSpanEngineTest, FlashesWalkThroughTheTextAndWrapToTheFirstLine)
{
    fs::remove_all(data() + "Library/Game1");
    writeFile("Library/Game1/# Game Text 1", "aa ab ac ad\r\nba bb bc bd\r\nca cb cc cd\r\n");
    started();
    std::vector<int> lines;
    // Four flashes over three lines show the wrap: the index goes 0, 1, 2 and then back to 0. Four
    // right answers stay well below the lead of ten, so the game is still running at the end.
    for (int i = 0; i < 4; ++i) {
        if (i == 0)
            startAndRunToFlash();
        else
            runToFlash();
        lines.push_back(engine->vals().currentTextIdx);
        // Whatever the answer, the words come from that line.
        const std::string prefix(1, char('a' + engine->vals().currentTextIdx));
        for (const std::string& w : view.words)
            EXPECT_EQ(w.substr(0, 1), prefix);
        answer(true);
    }
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2, 0}));
}

// ---------------------------------------------------------------- states

TEST_F(EyeSpanEngineTest, SpaceRunsTheStartLineOf25TicksThenTheFlash)
{
    started();
    step();
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    engine->keyDown(GameEngine::Key::Space);
    EXPECT_EQ(engine->state(), GameEngine::kStart);
    EXPECT_FALSE(host.buttonsEnabled);
    // The line shrinks by 4 percent a tick. Both ends are drawn, so 25 steps from 100 to 0 make 26
    // values. The last of these ticks also switches to the flash state, but the words come up one
    // tick later.
    ticks.ticks(26);
    ASSERT_EQ(view.percents.size(), 26u);
    EXPECT_EQ(view.percents.front(), 100.f);
    EXPECT_EQ(view.percents[1], 96.f);
    EXPECT_EQ(view.percents.back(), 0.f);
    EXPECT_EQ(engine->state(), GameEngine::kFlash);
    EXPECT_EQ(view.flashes, 0);
    ticks.tick(); // the entry tick of the flash
    EXPECT_EQ(view.flashes, 1);
    EXPECT_TRUE(engine->displaying());
}

TEST_F(EyeSpanEngineTest, AFlashEndsAtItsOwnMomentNotAtTheNextTick)
{
    started();
    // Flash times that are no multiple of the tick.
    for (int32_t flash : {205, 978, 30}) {
        SCOPED_TRACE(flash);
        GameOptionsRec o = engine->options();
        o.gamelevel = 11;
        o.flashTime = flash;
        engine->applyOptions(o);
        startAndRunToFlash();
        // The moment the words appeared, in microseconds, is the base for the exact comparison
        // below.
        const int64_t shownAt = clock.now_us;
        while (view.shown == RecordingEyeSpanView::Shown::Words)
            step();
        // Exact equality is possible because the flash timer ends the flash, not the tick: 205 ms
        // must give 205000, with no rounding up to the next tick.
        EXPECT_EQ(clock.now_us - shownAt, int64_t(flash) * 1000);
        EXPECT_EQ(engine->state(), GameEngine::kWait);
        // A flash that runs out counts twice over: as a missed one, which can stop the game, and
        // as a wrong answer in the score.
        EXPECT_EQ(engine->noAnswerCount(), 1);
        EXPECT_EQ(engine->vals().numIncorrect, 1);
        engine->keyDown(GameEngine::Key::Space); // stop
        EXPECT_FALSE(flashTimer.isArmed());
        // The stopped game clears the view on its next tick. The reset after it takes the wrong
        // answer away again, so the next flash time can expect counts of 1.
        ticks.tick();
        engine->resetCurrentGame();
    }
}

TEST_F(EyeSpanEngineTest, WaitsTheDelayBetweenAnAnswerAndTheNextFlash)
{
    started();
    startAndRunToFlash();
    answer(true);
    EXPECT_EQ(engine->state(), GameEngine::kWait);
    ticks.tick(); // the wait's entry: the delay starts
    const int64_t waitFrom = clock.now_us;
    runToFlash();
    // The next flash begins on a tick, so it may come a little after the 1000 ms of level 1 but
    // never before them. The upper bound leaves 100 ms for that.
    EXPECT_GE(clock.now_us - waitFrom, 1000 * 1000);
    EXPECT_LT(clock.now_us - waitFrom, 1100 * 1000);
}

TEST_F(EyeSpanEngineTest, AnswersByKeyAreScoredWithTheirSounds)
{
    started();
    startAndRunToFlash();
    answer(true);
    EXPECT_EQ(engine->vals().numCorrect, 1);
    EXPECT_EQ(sounds.correct, 1);
    EXPECT_EQ(view.shown, RecordingEyeSpanView::Shown::Nothing);
    runToFlash();
    answer(false);
    EXPECT_EQ(engine->vals().numIncorrect, 1);
    EXPECT_EQ(sounds.incorrect, 1);
    EXPECT_EQ(host.scores.correct, 1);
    EXPECT_EQ(host.scores.incorrect, 1);

    // Without sound nothing plays, the counts go on.
    GameOptionsRec o = engine->options();
    o.bEnableSound = 0;
    engine->applyOptions(o);
    // The first Space stops the running game and the second starts a new one.
    engine->keyDown(GameEngine::Key::Space);
    engine->keyDown(GameEngine::Key::Space);
    runToFlash();
    answer(true);
    // 1 and not 2, since the earlier right answer has been cleared by the time the new run is
    // scored. The sound count next to it is never cleared, so its 1 is still the sound of the
    // first answer.
    EXPECT_EQ(engine->vals().numCorrect, 1);
    EXPECT_EQ(sounds.correct, 1);
}

TEST_F(EyeSpanEngineTest, AnArrowCountsOnlyWhileTheWordsAreUp)
{
    started();
    startAndRunToFlash();
    // Pressed, then the flash ends before the tick that reads it: still counted.
    engine->keyDown(GameEngine::Key::Left);
    flashTimer.fireNext();
    // Left may be right or wrong, depending on the draw, so the sum is checked: one answer was
    // scored, and the flash was not counted as missed as well.
    EXPECT_EQ(engine->vals().numCorrect + engine->vals().numIncorrect, 1);
    EXPECT_EQ(engine->noAnswerCount(), 0);
    // Arrows between flashes do nothing.
    engine->keyDown(GameEngine::Key::Right);
    // The key is dropped when it is pressed, not stored for later; otherwise it would answer the
    // next flash before the user has seen it.
    EXPECT_EQ(engine->userAnswer(), GameEngine::kNoAnswer);
    ticks.tick();
    runToFlash();
    while (view.shown == RecordingEyeSpanView::Shown::Words)
        step();
    engine->keyDown(GameEngine::Key::Left);
    ticks.tick();
    // One from the first flash and one from the second, which ran out. The late arrow adds
    // nothing.
    EXPECT_EQ(engine->vals().numCorrect + engine->vals().numIncorrect, 2);
    EXPECT_EQ(engine->noAnswerCount(), 1);
}

TEST_F(EyeSpanEngineTest, TenMissedFlashesSinceTheStartStopTheGame)
{
    started();
    startAndRunToFlash();
    for (int missed = 1; missed <= 10; ++missed) {
        while (view.shown == RecordingEyeSpanView::Shown::Words)
            step();
        EXPECT_EQ(engine->noAnswerCount(), missed);
        // The tenth miss ends the run, so waiting for another flash after it would fail.
        if (missed < 10) {
            // An answer between misses does not reset the count.
            runToFlash();
            // Misses 1 to 5, one right answer, then misses 6 to 10. The game still stops at the
            // tenth, so the limit applies to the total, not to misses in a row.
            if (missed == 5) {
                answer(true);
                runToFlash();
            }
        }
    }
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    EXPECT_TRUE(host.buttonsEnabled);
    EXPECT_EQ(engine->vals().numIncorrect, 10);
    EXPECT_EQ(alerts.shown.size(), 0u); // no message
}

TEST_F(EyeSpanEngineTest, SpaceDuringAFlashStopsAndTheNextTickClearsTheView)
{
    started();
    startAndRunToFlash();
    engine->keyDown(GameEngine::Key::Space);
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    EXPECT_FALSE(flashTimer.isArmed());
    // Space changes the state and disarms the timer at once, but the words stay up until a tick
    // runs in the idle state.
    EXPECT_EQ(view.shown, RecordingEyeSpanView::Shown::Words);
    ticks.tick();
    EXPECT_EQ(view.shown, RecordingEyeSpanView::Shown::Nothing);
    EXPECT_EQ(engine->vals().numCorrect + engine->vals().numIncorrect, 0);
    // Further ticks would bring out a flash that was stopped but is still scored later as missed.
    ticks.ticks(40);
    EXPECT_EQ(engine->vals().numIncorrect, 0);
}

// ---------------------------------------------------------------- winning

TEST_F(EyeSpanEngineTest, TenMoreRightThanWrongWinsTheGame)
{
    started();
    setLevel(4);
    startAndRunToFlash();
    // Three wrong answers put the score at -3, so the win takes 13 right ones: 13 - 3 = 10.
    for (int i = 0; i < 3; ++i) {
        answer(false);
        runToFlash();
    }
    for (int right = 1; right <= 13; ++right) {
        answer(true);
        if (right < 13) {
            EXPECT_EQ(engine->state(), GameEngine::kWait) << right;
            // Smileys show the lead and never go below zero: the first right answer gives 1 - 3 =
            // -2, shown as 0, and the twelfth gives 9.
            EXPECT_EQ(host.scores.smileys, std::max(0, right - 3));
            runToFlash();
        }
    }
    EXPECT_TRUE(engine->completed());
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Display", "GameCongratulations"));
    // The win belongs to level 4, at index 3, although the level has moved on to 5 by now. The
    // count has to be raised before the level changes.
    EXPECT_EQ(engine->vals().totalWins[3], 1);
    EXPECT_EQ(engine->options().gamelevel, 5);
    EXPECT_EQ(engine->options().flashTime, 912);
    EXPECT_EQ(view.options.gamelevel, 5);
    EXPECT_EQ(host.scores.correct, 0);
    EXPECT_EQ(host.scores.smileys, 0);
    EXPECT_EQ(host.scores.gamesWon, 0); // at the new level
}

TEST_F(EyeSpanEngineTest, LevelsAdvanceAsStatedFrom8To11)
{
    started();
    setLevel(8);
    // Values are taken up to level 9 only: a win at 9 shows level 10 with the
    // flash time of 9, and 10 hands its values on to the Challenge level.
    struct Step {
        // level, flash and shown describe the game after a win; winsAtFrom is the win count of the
        // level it was won at. The last two rows are both won at level 11, which has no successor,
        // so its count reaches 2.
        int level;
        int32_t flash;
        const char* shown;
        int winsAtFrom;
    } const expected[] = {{9, 824, "9", 1}, {10, 824, "10", 1}, {11, 824, "Challenge", 1}, {11, 824, "Challenge", 1},
                            {11, 824, "Challenge", 2}};
    for (const Step& s : expected) {
        // Read before the win, because winOnce() leaves the engine at the next level.
        const int from = engine->options().gamelevel;
        SCOPED_TRACE(from);
        winOnce();
        EXPECT_EQ(engine->options().gamelevel, s.level);
        EXPECT_EQ(engine->options().flashTime, s.flash);
        EXPECT_EQ(host.scores.level, s.shown);
        EXPECT_EQ(engine->vals().totalWins[from - 1], s.winsAtFrom);
        ticks.tick();
    }
    // Text, colours and sound stay through every advance.
    EXPECT_EQ(engine->options().textFileName(), "# Game Text 1");
    EXPECT_EQ(engine->options().bEnableSound, 1);

    // Level 10 chosen in the sheet moves on to 11 with its own values.
    setLevel(10);
    winOnce();
    EXPECT_EQ(engine->options().gamelevel, 11);
    // 800 and height 5 are the table values of level 10. The table gives level 11 a flash time of
    // 1000 and height 1, so these results show that the options were carried over and not looked
    // up.
    EXPECT_EQ(engine->options().flashTime, 800);
    EXPECT_EQ(engine->options().height, 5);
}

TEST_F(EyeSpanEngineTest, ResetGamesWonClearsOnlyTheCurrentLevelUnlessTheAnswerIsNo)
{
    GameValsRec rec;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(1, 4, &rec.options, nullptr);
    // Each level gets a different count, level 4 having 4, so clearing the wrong entry or more
    // than one would be noticed.
    for (int i = 0; i < kLevelCount; ++i)
        rec.totalWins[i] = static_cast<int16_t>(i + 1);
    writeFile(scoreFile(1), encodeGameValsRec(rec));
    started();
    EXPECT_EQ(host.scores.gamesWon, 4);
    // The queued answer is the index of the button the alert returns: 1 for No, 0 for Yes.
    alerts.answers = {1}; // No
    engine->resetGamesWon();
    EXPECT_EQ(alerts.lastText(), "Are you sure you want to reset Games Won score?");
    EXPECT_EQ(engine->vals().totalWins[3], 4);
    alerts.answers = {0}; // Yes
    engine->resetGamesWon();
    EXPECT_EQ(engine->vals().totalWins[3], 0);
    EXPECT_EQ(host.scores.gamesWon, 0);
    for (int i = 0; i < kLevelCount; ++i) {
        if (i != 3) {
            EXPECT_EQ(engine->vals().totalWins[i], i + 1);
        }
    }
}

// ---------------------------------------------------------------- course mode

TEST_F(EyeSpanEngineTest, ACourseWinEndsTheRunAndKeepsTheWinButNotTheCoursesOptions)
{
    // The user's own record differs from the course in level, colour, score and text position, so
    // anything of the course that leaks into the file can be seen.
    GameValsRec own;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(1, 2, &own.options, nullptr);
    own.options.colors = 1;
    own.numCorrect = 4;
    own.currentTextIdx = 17;
    writeFile(scoreFile(1), encodeGameValsRec(own));
    writeFile("Library/Game1/Course text", "ca cb cc cd\r\n");

    int buttonChanges = 0;
    platform::NotificationCenter::instance().addObserver("ChangeGameButtonNotification",
                                                         [&](const platform::NoteObject&) { ++buttonChanges; });
    started();
    // The switch to course mode comes after initialize() and before the course's options. It
    // clears the score of 4 loaded from the user's record.
    engine->setFromCourse();
    EXPECT_EQ(buttonChanges, 1);
    EXPECT_EQ(host.scores.correct, 0);
    engine->setGameOptionsTextFileWithGameLevelAndGameColor("Course text", 7, 2);
    EXPECT_EQ(engine->options().gamelevel, 7);
    EXPECT_EQ(engine->options().flashTime, 868);
    EXPECT_EQ(view.options.colors, 2);
    EXPECT_EQ(host.title, "Eye-Span Game - Text: Course text");
    // The course text has one line where the user's own text was loaded before, so the size shows
    // that the words were read again.
    ASSERT_EQ(engine->words().size(), 1u);

    winOnce();
    EXPECT_EQ(host.courseEnds, 1);
    EXPECT_TRUE(engine->completed());
    EXPECT_TRUE(engine->finished());
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Display", "GameFinishedFromCourse"));
    EXPECT_FALSE(ticks.isRunning());

    GameValsRec saved;
    ASSERT_TRUE(decodeGameValsRec(readFile(scoreFile(1)), saved));
    // Only the win is added to the stored record, at index 6 for level 7. The level, text, colour,
    // score and line position below are still the user's own.
    EXPECT_EQ(saved.totalWins[6], 1);
    EXPECT_EQ(saved.options.gamelevel, 2);
    EXPECT_EQ(saved.options.textFileName(), "# Game Text 1");
    EXPECT_EQ(saved.options.colors, 1);
    EXPECT_EQ(saved.numCorrect, 4);
    EXPECT_EQ(saved.currentTextIdx, 17);
}

TEST_F(EyeSpanEngineTest, ACourseCancelSavesNothingOfTheCoursesOptions)
{
    started();
    // Level 3 is stored by finish() and read again by initialize(), so the file has something of
    // its own to lose before the course begins.
    setLevel(3);
    engine->finish();
    ASSERT_TRUE(engine->initialize());
    engine->setFromCourse();
    engine->setGameOptionsTextFileWithGameLevelAndGameColor("# Game Text 1", 99, 5);
    EXPECT_EQ(engine->options().gamelevel, 11); // a course's level is kept to the table
    startAndRunToFlash();
    // Gives the course a score of 1, which must not be found in the saved numCorrect.
    answer(true);
    engine->finish(); // Cancel
    EXPECT_FALSE(engine->completed());
    GameValsRec saved;
    ASSERT_TRUE(decodeGameValsRec(readFile(scoreFile(1)), saved));
    EXPECT_EQ(saved.options.gamelevel, 3);
    EXPECT_EQ(saved.options.colors, 1);
    EXPECT_EQ(saved.numCorrect, 0);

    // The next run from the menu is a menu game again.
    ASSERT_TRUE(engine->initialize());
    EXPECT_FALSE(engine->fromCourse());
    EXPECT_EQ(engine->options().gamelevel, 3);
}

// ---------------------------------------------------------------- game 2

TEST_F(EyeSpanEngineTest, EyeSpanComprehensionShowsTheKeyWordOnlyWhenItIsPresent)
{
    fs::remove_all(data() + "Library/Game2");
    // The first word of a line is the key word and the other four are the alternatives to choose
    // from.
    writeFile("Library/Game2/# Game Text 1", "key alt1 alt2 alt3 alt4\r\n");
    started(2);
    // Level 1 of game 2 flashes 3 words.
    ASSERT_EQ(engine->options().numWordsToFlash, 3);
    int present = 0, absent = 0;
    engine->keyDown(GameEngine::Key::Space);
    for (int i = 0; i < 40; ++i) {
        runToFlash();
        EXPECT_EQ(view.keyWord, "key");
        // The view is handed four words, but only the first numWordsToFlash of them are flashed. A
        // key in the fourth place would not be seen, so it is looked for in the first three.
        const auto first3 = std::vector<std::string>(view.words.begin(), view.words.begin() + 3);
        const bool shown = std::count(first3.begin(), first3.end(), "key") == 1;
        EXPECT_EQ(shown, engine->correctAnswer() == GameEngine::kLeftAnswer);
        ++(shown ? present : absent);
        // The four places hold the alternatives (one replaced by the key) without repeats.
        std::vector<std::string> all(view.words.begin(), view.words.end());
        // Sorting puts equal words side by side, and unique() returns the end only when it finds
        // no such pair.
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
        // Right and wrong answers alternate, so the lead is never more than one, and with each
        // flash answered the limit on misses is not reached either.
        answer(i % 2 == 0); // keeps the game from being won
    }
    // Both outcomes have to turn up in 40 flashes. The bounds are loose so that they do not depend
    // on an exact split.
    EXPECT_GT(present, 5);
    EXPECT_GT(absent, 5);
    EXPECT_EQ(view.keyWord, "");
}

TEST_F(EyeSpanEngineTest, EyeSpanSameShowsOneWordFourTimesAndDifferentAPermutation)
{
    started(1);
    int same = 0, different = 0;
    engine->keyDown(GameEngine::Key::Space);
    for (int i = 0; i < 40; ++i) {
        runToFlash();
        // The line has to be looked up while its flash is up, since currentTextIdx moves on with
        // the next one.
        const GameWordRec& line = engine->words()[engine->vals().currentTextIdx];
        std::vector<std::string> shown(view.words.begin(), view.words.end());
        // In game 1 Right means the words are the same and Left that they differ.
        if (engine->correctAnswer() == GameEngine::kRightAnswer) {
            ++same;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), shown[0]), 4);
        } else {
            ++different;
            std::vector<std::string> original;
            for (int k = 0; k < 4; ++k)
                original.emplace_back(line.textAt(k));
            // Both lists are sorted so that the comparison ignores the order: the flash may
            // arrange the four words in any way but must neither drop nor repeat one.
            std::sort(shown.begin(), shown.end());
            std::sort(original.begin(), original.end());
            EXPECT_EQ(shown, original);
        }
        answer(i % 2 == 0);
    }
    EXPECT_GT(same, 5);
    EXPECT_GT(different, 5);
}

} // namespace
