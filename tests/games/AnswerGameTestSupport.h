#pragma once
// What the tests of the Tachistoscope, Flash Card and Search/Scan games share:
// displays that note what the engines showed, and panels of the three games
// open offscreen on the fake services.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QTest>

#include "GameTestSupport.h"
#include "games/core/FlashGameEngine.h"
#include "games/core/GameOptions.h"
#include "games/core/SearchScanEngine.h"
#include "games/core/SearchScanRules.h"
#include "games/panels/FlashGamePanels.h"
#include "games/panels/Game3View.h"
#include "games/panels/Game5View.h"
#include "games/panels/SearchScanGamePanel.h"

// Notes what a Tachistoscope or Flash Card engine showed.
class RecordingFlashView : public FlashDisplay {
public:
    void initialize() override { clearScreen(); }
    void setOptions(const GameOptionsRec& o) override { options = o; }
    void idle() override
    {
        flashShown = false;
        clearScreen();
    }
    void clearScreen() override
    {
        description.clear();
        buttonsShown = false;
        entryShown = false;
    }
    void setFlashText(const std::string& t) override
    {
        flashShown = true;
        flashText = t;
        ++flashes;
    }
    void setDescription(const std::string& t) override { description = t; }
    void setButtonDescriptions(const std::array<std::string, 4>& t) override
    {
        flashShown = false;
        buttons = t;
        buttonsShown = true;
    }
    void setDataEntry() override
    {
        flashShown = false;
        entryShown = true;
    }

    GameOptionsRec options;
    bool flashShown = false;
    bool buttonsShown = false;
    bool entryShown = false;
    std::string flashText;
    std::string description;
    std::array<std::string, 4> buttons;
    int flashes = 0;
};

// Notes what a Search/Scan engine showed, on a view of 200 x 108 points whose
// characters are 8 points wide and whose lines are 20 high: 5 lines a page of
// 192 points.
class RecordingSearchView : public SearchScanDisplay {
public:
    static searchscan::Metrics metrics()
    {
        searchscan::Metrics m;
        m.width = 200;
        m.height = 108;
        m.lineHeight = 20;
        m.measure = [](std::string_view t) { return 8.0f * static_cast<float>(t.size()); };
        return m;
    }
    void initialize() override {}
    void setOptions(const GameOptionsRec& o) override { options = o; }
    void idle() override { textShown = false; }
    int mapWordsToScreen(std::vector<GameWordRec>& words) override
    {
        ++layouts;
        return searchscan::mapWordsToScreen(words, metrics());
    }
    void displayQuestion(const std::string& text) override
    {
        instruction = text;
        outlined = -1;
    }
    void startDisplay() override
    {
        instruction.clear();
        textShown = true;
    }
    void showPage(int p) override { page = p; }
    void outlineWord(int index, bool right) override
    {
        outlined = index;
        outlineRight = right;
    }
    void showProgress(bool shown) override { progressShown = shown; }
    void updatePercent(float p) override { percent = p; }
    void setPageButtonsEnabled(bool enabled) override { pageButtons = enabled; }
    void showPagePictures(const char* u, const char* d) override
    {
        up = u;
        down = d;
    }

    GameOptionsRec options;
    int layouts = 0;
    std::string instruction;
    bool textShown = false;
    int page = 0;
    int outlined = -1;
    bool outlineRight = false;
    bool progressShown = false;
    float percent = -1;
    bool pageButtons = false;
    std::string up, down;
};

// A panel of one of the three games open offscreen on the fake services.
template <class Panel>
class AnswerPanelFixture : public GameTest {
protected:
    void TearDown() override
    {
        panel.reset();
        GameTest::TearDown();
    }
    Panel& open()
    {
        panel.reset(); // the panels share the fake services
        panel = std::make_unique<Panel>(nullptr, services());
        EXPECT_TRUE(panel->initialize());
        random.seed(5);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return *panel;
    }
    void setLevel(int level)
    {
        GameOptionsRec o = panel->engine().options();
        GameOptions::getValuesForGameAndLevelGameOptionsList(panel->gameNumber(), level, &o,
                                                             &panel->engine().textList().list());
        panel->engine().applyOptions(o);
    }
    GameValsRec savedRecord()
    {
        GameValsRec rec;
        EXPECT_TRUE(decodeGameValsRec(readFile(scoreFile(panel->gameNumber())), rec));
        return rec;
    }
    void press(Qt::Key key) { QTest::keyClick(panel->view(), key); }
    // Done (or Escape, or the close box) saved a game won at levels 1, 6 and 11.
    GameValsRec expectSavedWinsAtOneSixAndEleven()
    {
        const GameValsRec saved = savedRecord();
        EXPECT_EQ(saved.options.gamelevel, 11);
        EXPECT_EQ(saved.totalWins[0], 1);
        EXPECT_EQ(saved.totalWins[5], 1);
        EXPECT_EQ(saved.totalWins[10], 1);
        return saved;
    }

    std::unique_ptr<Panel> panel;
};

// A Tachistoscope or Flash Card panel, and the turn up to its question.
template <class Panel>
class FlashPanelFixture : public AnswerPanelFixture<Panel> {
protected:
    Game3View& view() { return *this->panel->view(); }
    FlashGameEngine& flash() { return this->panel->flash(); }
    // Space and the ticks and flash up to the question.
    void toQuestion()
    {
        this->press(Qt::Key_Space);
        for (int i = 0; i < 200 && !flash().answerOpen(); ++i)
            this->step();
        ASSERT_TRUE(flash().answerOpen());
    }
};
