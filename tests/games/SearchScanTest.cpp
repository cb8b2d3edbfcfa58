// The Search/Scan game: its tokens, layout, hit test, paging and target on
// fixture texts; the engine with a recording view (the search clock, late and
// second clicks, texts it refuses); the panel played offscreen at levels 1, 6
// and 11; and the options sheet keeping a long text's search time.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <filesystem>
#include <memory>

#include "AnswerGameTestSupport.h"
#include "games/core/GameAnswers.h"
#include "games/panels/GameOptionsPanel.h"
#include "platform/MacRoman.h"

namespace fs = std::filesystem;

namespace {

using Tokens = std::vector<std::string>;

Tokens readTokens(std::string_view text)
{
    Tokens out;
    SearchTokenReader reader(text);
    std::string token;
    while (reader.getWord(token))
        out.push_back(token);
    return out;
}

std::vector<GameWordRec> laidOut(std::string_view text, int* pages = nullptr)
{
    GameTextParse p = parseGameText(kSearchScanGame, text);
    EXPECT_EQ(p.status, GameTextStatus::Ok);
    const int n = searchscan::mapWordsToScreen(p.units, RecordingSearchView::metrics());
    if (pages)
        *pages = n;
    return p.units;
}

// ---------------------------------------------------------------- tokens

TEST(SearchScanTokens, WordsRunToABlankOrALineEndWhichStartsTheNextToken)
{
    const std::string cr = "\r";
    struct Case {
        const char* what;
        std::string text;
        Tokens tokens;
    } const cases[] = {
        {"punctuation stays with its word", "Stop, look; listen!\r\n",
         {"Stop,", " ", "look;", " ", "listen!", cr}},
        {"quoted words keep their quotes", "\"Hello,\" she said \x27yes\x27\r\n",
         {"\"Hello,\"", " ", "she", " ", "said", " ", "'yes'", cr}},
        {"hyphens join, dashes stand alone", "a well-known -- and long-standing\r\n",
         {"a", " ", "well-known", " ", "--", " ", "and", " ", "long-standing", cr}},
        {"a run of blanks is one token", "one   two\r\n", {"one", "   ", "two", cr}},
        {"CR LF, lone CR and lone LF each end a line", "a\r\nb\rc\nd\r\n", {"a", cr, "b", cr, "c", cr, "d", cr}},
        {"a CR as the very last byte", "last\r", {"last", cr}},
        {"a blank line", "a\r\n\r\nb\r\n", {"a", cr, cr, "b", cr}},
        {"blanks after a line end", "a\r\n  b\r\n", {"a", cr, "  ", "b", cr}},
        {"a text ending in blanks ends after them", "end\r\nend   ", {"end", cr, "end", "   "}},
        {"a tab belongs to its word", "a\tb c\r\n", {"a\tb", " ", "c", cr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readTokens(c.text), c.tokens);
        const GameTextParse p = parseGameText(kSearchScanGame, c.text);
        ASSERT_EQ(p.status, GameTextStatus::Ok);
        Tokens held;
        for (const GameWordRec& r : p.units)
            held.emplace_back(r.wordText());
        EXPECT_EQ(held, c.tokens);
    }
    EXPECT_TRUE(readTokens("").empty());
}

// ---------------------------------------------------------------- layout and hit test

// 8 points a character, lines of 20, 5 lines a page, 192 points of line.
TEST(SearchScanLayout, TokensFollowEachOtherAndWrapWhenTheyDoNotFit)
{
    const auto w = laidOut("Find the river\r\n" + std::string(23, 'x') + "\r\n" + std::string(22, 'y') + " zz\r\n");
    // "Find" at the top left: x 4, y 4 down from the top of a 108-point view.
    EXPECT_FLOAT_EQ(w[0].left, 4);
    EXPECT_FLOAT_EQ(w[0].right, 36);
    EXPECT_FLOAT_EQ(w[0].top, 104);
    EXPECT_FLOAT_EQ(w[0].bottom, 84);
    // The blank after it is a token of its own, with no gap.
    EXPECT_FLOAT_EQ(w[1].left, 36);
    EXPECT_FLOAT_EQ(w[1].right, 44);
    EXPECT_FLOAT_EQ(w[2].left, 44);
    // The line end moves to the next line and takes no box.
    EXPECT_FLOAT_EQ(w[5].right - w[5].left, 0);
    // 23 characters end at 188, within the 192 points: they fit.
    EXPECT_FLOAT_EQ(w[6].left, 4);
    EXPECT_FLOAT_EQ(w[6].right, 188);
    EXPECT_FLOAT_EQ(w[6].top, 84);
    // 22 y's and a blank end at 188; "zz" would end at 204: next line.
    EXPECT_FLOAT_EQ(w[10].left, 4);
    EXPECT_FLOAT_EQ(w[10].top, 44);
    for (const GameWordRec& r : w)
        EXPECT_EQ(r.page, 1);
}

TEST(SearchScanLayout, AWordWiderThanTheLineGetsALineOfItsOwnAndRunsPastTheEdge)
{
    const auto w = laidOut(std::string(30, 'w') + " after\r\n");
    // Even from the start of a line it moves down first.
    EXPECT_FLOAT_EQ(w[0].left, 4);
    EXPECT_FLOAT_EQ(w[0].top, 84);
    EXPECT_FLOAT_EQ(w[0].right, 244); // past the 200-point view
    EXPECT_FLOAT_EQ(w[2].top, 64);    // " " wrapped after it, then "after" beside it
}

TEST(SearchScanLayout, PagesHoldFiveLinesAndLineEndsAtTheEndOpenNoPage)
{
    std::string text;
    for (const char* word : {"one", "two", "three", "four", "five", "six"})
        text += std::string(word) + "\r\n";
    int pages = 0;
    const auto w = laidOut(text, &pages);
    EXPECT_EQ(pages, 2);
    // "five", the last word of page 1, on its last line.
    EXPECT_EQ(w[8].wordText(), "five");
    EXPECT_EQ(w[8].page, 1);
    EXPECT_FLOAT_EQ(w[8].bottom, 4);
    EXPECT_EQ(w[10].wordText(), "six");
    EXPECT_EQ(w[10].page, 2);
    EXPECT_FLOAT_EQ(w[10].top, 104);

    // Five full lines end with a line end that would open page 2: no page 2.
    text.erase(text.rfind("six"));
    laidOut(text, &pages);
    EXPECT_EQ(pages, 1);
}

TEST(SearchScanLayout, AClickLandsOnTheFirstBoxOfThePageThatHoldsIt)
{
    std::string text;
    for (const char* word : {"one", "two", "three", "four", "five", "six"})
        text += std::string(word) + "\r\n";
    const auto w = laidOut("Find the river\r\n" + text);
    using searchscan::hitTest;
    EXPECT_EQ(hitTest(w, 1, 5, 100), 0);    // "Find"
    EXPECT_EQ(hitTest(w, 1, 35.9f, 84), 0); // its lower left inside, right edge out
    EXPECT_EQ(hitTest(w, 1, 36, 90), 1);    // the blank after it
    EXPECT_EQ(hitTest(w, 1, 50, 104), -1);  // the top edge is out
    EXPECT_EQ(hitTest(w, 1, 150, 95), -1);  // right of the line's last word
    // The word at page 1's last place, and the first of page 2.
    const int four = 12;
    ASSERT_EQ(w[four].wordText(), "four");
    EXPECT_EQ(hitTest(w, 1, 10, 5), four);
    EXPECT_EQ(w[14].wordText(), "five");
    EXPECT_EQ(w[14].page, 2);
    EXPECT_EQ(hitTest(w, 2, 10, 100), 14);
    EXPECT_EQ(hitTest(w, 1, 10, 0), -1); // below the last line
}

TEST(SearchScanRules, TheTargetIsAWordAndPagesStayInRange)
{
    const auto w = laidOut("  first\r\n\r\nsecond   \r\n");
    using searchscan::chooseTarget;
    EXPECT_EQ(w[chooseTarget(w, 0)].wordText(), "first");      // after the blanks
    EXPECT_EQ(w[chooseTarget(w, 3)].wordText(), "second");     // after the line ends
    EXPECT_EQ(w[chooseTarget(w, 6)].wordText(), "first");      // wraps from the end
    EXPECT_EQ(w[chooseTarget(w, 1000 * 7 + 1)].wordText(), "first");
    std::vector<GameWordRec> none(2);
    none[0].word = "\r";
    none[1].word = "   ";
    EXPECT_EQ(chooseTarget(none, 5), -1);

    EXPECT_EQ(searchscan::incrementPage(1, -1, 3), 1);
    EXPECT_EQ(searchscan::incrementPage(1, +1, 3), 2);
    EXPECT_EQ(searchscan::incrementPage(3, +1, 3), 3);
    EXPECT_STREQ(searchscan::upPicture(1), "g5ui.png");
    EXPECT_STREQ(searchscan::upPicture(2), "g5uu.png");
    EXPECT_STREQ(searchscan::downPicture(2, 3), "g5du.png");
    EXPECT_STREQ(searchscan::downPicture(3, 3), "g5di.png");
    EXPECT_EQ(searchscan::instruction("river"), "You will be searching for \"river\".\nPress Space Bar when ready.");
}

// ---------------------------------------------------------------- the engine

// Hands out the numbers a test gives, then the seeded ones.
class ScriptedRandom : public RandomSource {
public:
    std::deque<uint32_t> values;
    uint32_t next() override
    {
        if (values.empty())
            return RandomSource::next();
        const uint32_t v = values.front();
        values.pop_front();
        return v;
    }
};

// Page 1: five lines; page 2: "the River is here".
const char* const kRiverText = "Find the river\r\nwhere it bends\r\na\r\nb\r\nc\r\nthe River is here\r\n";
constexpr int kRiver = 4;        // the token "river"
constexpr int kRiverPage2 = 20;  // "River" on page 2
constexpr int kBlank = 3;        // the blank before "river"

class SearchScanEngineTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        fs::remove_all(data() + "Library/Game5");
        writeFile("Library/Game5/# Reading 1", kRiverText);
    }
    SearchScanEngine& start(std::initializer_list<uint32_t> targets = {kRiver})
    {
        scripted.values = targets;
        GameServices s = services();
        s.random = &scripted;
        engine = std::make_unique<SearchScanEngine>(s, host, view);
        EXPECT_TRUE(engine->initialize());
        return *engine;
    }
    // Space, then the ticks to the search's entry.
    void search()
    {
        engine->keyDown(GameEngine::Key::Space);
        for (int i = 0; i < 5 && !engine->answerOpen(); ++i)
            ticks.tick();
        ASSERT_TRUE(engine->answerOpen());
    }
    // A click in the middle of the token's box on the page shown.
    void click(int token)
    {
        const GameWordRec& w = engine->words()[static_cast<size_t>(token)];
        engine->clickAt((w.left + w.right) / 2, (w.bottom + w.top) / 2);
    }
    void findAndClick(int token)
    {
        while (engine->currentPage() < engine->words()[static_cast<size_t>(token)].page)
            engine->DownPageButton();
        click(token);
    }

    ScriptedRandom scripted;
    RecordingHost host;
    RecordingSearchView view;
    std::unique_ptr<SearchScanEngine> engine;
};

TEST_F(SearchScanEngineTest, ASearchRunsForItsTimeAndATimeOutIsScoredWrongOnTheTickAfter)
{
    start();
    EXPECT_EQ(engine->options().flashTime, 3000); // 13 words in 6 lines: the floor
    EXPECT_EQ(engine->pageCount(), 2);
    EXPECT_EQ(engine->searchWord(), "river");
    EXPECT_EQ(view.instruction, "You will be searching for \"river\".\nPress Space Bar when ready.");
    EXPECT_FALSE(view.progressShown);
    EXPECT_FALSE(view.pageButtons);

    search();
    const int64_t began = clock.now_us;
    EXPECT_TRUE(view.textShown);
    EXPECT_EQ(view.page, 1);
    EXPECT_TRUE(view.progressShown);
    EXPECT_TRUE(view.pageButtons);
    EXPECT_EQ(view.up, "g5ui.png");
    EXPECT_EQ(view.down, "g5du.png");
    runMs(1500);
    EXPECT_NEAR(view.percent, 50, 2);
    // Space does not stop a search.
    engine->keyDown(GameEngine::Key::Space);
    EXPECT_EQ(engine->state(), GameEngine::kFlash);

    while (engine->state() == GameEngine::kFlash)
        step();
    EXPECT_EQ(clock.now_us - began, 3'000'000); // at its own moment
    EXPECT_FLOAT_EQ(view.percent, 100);
    EXPECT_EQ(engine->state(), SearchScanEngine::kSearchScored);
    EXPECT_EQ(view.down, "g5di.png");
    ticks.tick(); // the entry tick of the score: nothing counted yet
    EXPECT_EQ(engine->vals().numIncorrect, 0);
    EXPECT_TRUE(view.textShown);
    ticks.tick();
    EXPECT_EQ(engine->vals().numIncorrect, 1);
    EXPECT_EQ(sounds.incorrect, 1);
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    EXPECT_FALSE(view.textShown);
    EXPECT_FALSE(view.progressShown);
    EXPECT_FALSE(view.pageButtons);
    EXPECT_FALSE(view.instruction.empty()); // the next word to find
}

TEST_F(SearchScanEngineTest, OnlyTheFirstClickOfARunningSearchCounts)
{
    start({kRiver, kRiver, kRiver});
    // A click after the time has run out, before it is scored, is not counted.
    search();
    flashTimer.fireNext();
    ASSERT_EQ(engine->state(), SearchScanEngine::kSearchScored);
    click(kRiver);
    EXPECT_EQ(view.outlined, -1);
    ticks.ticks(2);
    EXPECT_EQ(engine->vals().numIncorrect, 1);
    EXPECT_EQ(engine->vals().numCorrect, 0);

    // A wrong click, then the right one: the first answer stands.
    search();
    click(kBlank); // the blank between two words is a token too
    EXPECT_EQ(view.outlined, kBlank);
    EXPECT_FALSE(view.outlineRight);
    click(kRiver);
    EXPECT_EQ(view.outlined, kBlank);
    EXPECT_FALSE(flashTimer.isArmed());
    ticks.ticks(2);
    EXPECT_EQ(engine->vals().numIncorrect, 2);
    EXPECT_EQ(engine->vals().numCorrect, 0);

    // No click counts between searches either.
    click(kRiver);
    EXPECT_EQ(engine->vals().numCorrect, 0);
}

TEST_F(SearchScanEngineTest, TheTargetOnPageTwoIsFoundWhateverItsCapitals)
{
    start();
    search();
    // X and Down turn forward, Z and Up back, never past the ends.
    engine->keyDown(GameEngine::Key::Z);
    EXPECT_EQ(engine->currentPage(), 1);
    EXPECT_EQ(view.up, "g5ui.png");
    engine->keyDown(GameEngine::Key::X);
    EXPECT_EQ(engine->currentPage(), 2);
    EXPECT_EQ(view.up, "g5uu.png");
    EXPECT_EQ(view.down, "g5di.png");
    engine->keyDown(GameEngine::Key::Down);
    EXPECT_EQ(engine->currentPage(), 2);
    engine->keyDown(GameEngine::Key::Up);
    EXPECT_EQ(view.page, 1);
    engine->DownPageButton();
    // Where page 1 has "bends", page 2 has nothing.
    click(10);
    EXPECT_EQ(view.outlined, -1);
    click(kRiverPage2);
    EXPECT_EQ(view.outlined, kRiverPage2);
    EXPECT_TRUE(view.outlineRight);
    ticks.ticks(2);
    EXPECT_EQ(engine->vals().numCorrect, 1);
    EXPECT_EQ(sounds.correct, 1);
}

TEST_F(SearchScanEngineTest, TenMoreRightThanWrongWinsAndMovesTheLevelOn)
{
    start();
    for (int i = 0; i < 10; ++i) {
        search();
        findAndClick(engine->targetIndex());
        ticks.ticks(2);
    }
    EXPECT_EQ(engine->vals().totalWins[0], 1);
    EXPECT_EQ(engine->options().gamelevel, 2);
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Display", "GameCongratulations"));
    EXPECT_EQ(engine->vals().numCorrect, 0);
    EXPECT_FALSE(engine->searchWord().empty());
}

TEST_F(SearchScanEngineTest, ALongWordIsHeldWholeAndCanBeFound)
{
    const std::string longWord = "Pneumonoultramicroscopicsilicovolcanoconiosis-and-more-of-it";
    writeFile("Library/Game5/# Reading 1", "short " + longWord + "\r\n");
    start({2});
    EXPECT_EQ(engine->searchWord(), longWord);
    search();
    click(2);
    ticks.ticks(2);
    EXPECT_EQ(engine->vals().numCorrect, 1);
}

TEST_F(SearchScanEngineTest, ATextWithoutALineEndOrAWordIsRefusedWithItsMessage)
{
    for (const char* text : {"words and no line end", "   \r\n\r\n  \r\n", ""}) {
        SCOPED_TRACE(text);
        writeFile("Library/Game5/# Reading 1", text);
        engine = std::make_unique<SearchScanEngine>(services(), host, view);
        EXPECT_FALSE(engine->initialize());
        EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "SearchScanLoadingErr"));
        EXPECT_FALSE(ticks.isRunning());
    }
    // Chosen in the options while playing: the message, then Space only repeats it.
    writeFile("Library/Game5/# Reading 1", kRiverText);
    writeFile("Library/Game5/Blank", "  \r\n");
    start();
    GameOptionsRec o = engine->options();
    o.setTextFile("Blank");
    const size_t before = alerts.shown.size();
    engine->applyOptions(o);
    EXPECT_EQ(alerts.shown.size(), before + 1);
    EXPECT_TRUE(view.instruction.empty());
    engine->keyDown(GameEngine::Key::Space);
    ticks.ticks(3);
    EXPECT_EQ(engine->state(), GameEngine::kIdle);
    EXPECT_EQ(alerts.shown.size(), before + 2);
}

// ---------------------------------------------------------------- the panel

class SearchScanPanelTest : public AnswerPanelFixture<SearchScanGamePanel> {
protected:
    Game5View& view() { return *panel->view(); }
    SearchScanEngine& game() { return panel->searchScan(); }
    void search()
    {
        press(Qt::Key_Space);
        ticks.ticks(2);
        ASSERT_TRUE(game().answerOpen());
    }
    // Turns to the token's page with X and clicks the middle of its box.
    void clickToken(int index)
    {
        const GameWordRec& w = game().words()[static_cast<size_t>(index)];
        while (game().currentPage() < w.page)
            press(Qt::Key_X);
        ASSERT_EQ(view().currentPage(), w.page);
        QTest::mouseClick(&view(), Qt::LeftButton, {}, view().boxOf(w).center().toPoint());
    }
    int someOtherWord()
    {
        const auto& words = game().words();
        for (size_t i = 0; i < words.size(); ++i)
            if (SearchTokenReader::isWordToken(words[i].word) &&
                !gameanswers::sameIgnoringCase(words[i].word, game().searchWord()))
                return static_cast<int>(i);
        return -1;
    }
    void playLevel(int level, int nextLevel, int32_t searchMs)
    {
        SCOPED_TRACE(level);
        setLevel(level);
        EXPECT_EQ(game().options().flashTime, searchMs);
        const int wins = game().vals().totalWins[level - 1];

        search();
        EXPECT_TRUE(panel->mGame5ProgressView->isVisible());
        EXPECT_TRUE(panel->mDownPageButton->isEnabled());
        EXPECT_FALSE(view().descriptionText()->isVisible());
        clickToken(game().targetIndex());
        EXPECT_EQ(view().outlined(), game().targetIndex());
        ticks.ticks(2);
        EXPECT_EQ(panel->mCorrectText->text(), "1");
        EXPECT_FALSE(panel->mGame5ProgressView->isVisible());
        EXPECT_TRUE(view().descriptionText()->isVisible());

        search();
        clickToken(someOtherWord());
        ticks.ticks(2);
        EXPECT_EQ(panel->mIncorrectText->text(), "1");

        // Late: the time runs out, then the target is clicked.
        search();
        flashTimer.fireNext();
        EXPECT_EQ(panel->downPicture(), "g5di.png");
        clickToken(game().targetIndex());
        EXPECT_EQ(view().outlined(), -1);
        ticks.ticks(2);
        EXPECT_EQ(panel->mIncorrectText->text(), "2");
        EXPECT_EQ(panel->mCorrectText->text(), "1");

        for (int i = 0; i < 11; ++i) {
            search();
            clickToken(game().targetIndex());
            ticks.ticks(2);
        }
        EXPECT_EQ(game().vals().totalWins[level - 1], wins + 1);
        EXPECT_EQ(game().options().gamelevel, nextLevel);
        EXPECT_EQ(panel->mLevelText->text(), nextLevel == 11 ? "Challenge" : QString::number(nextLevel));
    }
};

TEST_F(SearchScanPanelTest, IsPlayedAtLevelsOneSixAndElevenAndSavedAtDone)
{
    auto& p = open();
    EXPECT_EQ(p.windowTitle(), "Search/Scan Game - Text: # Reading 1");
    EXPECT_FALSE(p.mGame5ProgressView->isVisible());
    EXPECT_FALSE(p.mUpPageButton->isEnabled());
    EXPECT_GE(p.searchScan().pageCount(), 2);
    EXPECT_TRUE(view().descriptionText()->text().startsWith("You will be searching for \""));
    // 582 words in 13 lines: 116 s at level 1, 55 s at 6, 36 s at the Challenge.
    playLevel(1, 2, 116000);
    playLevel(6, 7, 55000);
    playLevel(11, 11, 36000);
    p.close(); // the close box saves as Done does
    EXPECT_EQ(expectSavedWinsAtOneSixAndEleven().options.flashTime, 36000);
}

TEST_F(SearchScanPanelTest, ThePageButtonsTurnThePagesAndShowWhereTheEndsAre)
{
    auto& p = open();
    search();
    EXPECT_EQ(p.upPicture(), "g5ui.png");
    EXPECT_EQ(p.downPicture(), "g5du.png");
    QTest::mouseClick(p.mUpPageButton, Qt::LeftButton);
    EXPECT_EQ(view().currentPage(), 1);
    for (int i = 0; i < p.searchScan().pageCount() + 2; ++i)
        QTest::mouseClick(p.mDownPageButton, Qt::LeftButton);
    EXPECT_EQ(view().currentPage(), p.searchScan().pageCount());
    EXPECT_EQ(p.upPicture(), "g5uu.png");
    EXPECT_EQ(p.downPicture(), "g5di.png");
    // What the page shows: its words only.
    EXPECT_GT(countPixels(view().grab().toImage().convertToFormat(QImage::Format_RGB32), Qt::black), 100);
    press(Qt::Key_Z);
    EXPECT_EQ(view().currentPage(), p.searchScan().pageCount() - 1);
}

TEST_F(SearchScanPanelTest, TheSheetKeepsALongTextsSearchTimeUnlessTheUserEntersOne)
{
    auto& p = open();
    auto runSheet = [&](std::function<void(GameOptionsPanel&)> act) {
        QTimer::singleShot(0, [&] { act(*p.mGameOptionsPanel); });
        QTest::mouseClick(p.mOptionsButton, Qt::LeftButton);
    };
    // Custom, with the computed 116 s of the text left as it is.
    runSheet([](GameOptionsPanel& s) {
        s.CustomButton();
        EXPECT_EQ(s.mFlashAnswerTime->value(), 116);
        emit s.mFlashAnswerTime->edit()->editingFinished(); // leaving the field unchanged
        EXPECT_EQ(s.mFlashAnswerTime->value(), 116);
        s.OKButton();
    });
    EXPECT_EQ(p.engine().options().gamelevel, 11);
    EXPECT_EQ(p.engine().options().flashTime, 116000);
    // A time the user enters keeps to 1 to 60 s.
    runSheet([](GameOptionsPanel& s) {
        s.mFlashAnswerTime->edit()->setText("90");
        emit s.mFlashAnswerTime->edit()->editingFinished();
        EXPECT_EQ(s.mFlashAnswerTime->value(), 60);
        s.OKButton();
    });
    EXPECT_EQ(p.engine().options().flashTime, 60000);
}

} // namespace
