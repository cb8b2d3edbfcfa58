#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QTest>

#include "../foundation/UserStoreTest.h"
#include "games/core/EyeSpanEngine.h"
#include "games/core/GameServices.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/Game1View.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/PacingTimer.h"
#include "platform/StringTables.h"
#include "foundation/base/ObjUtils.h"

// A fresh data folder holding the shipped game texts, with "Ann" logged on,
// and fake services: the clock, the tick, the flash timer and the sounds.
class GameTest : public UserStoreTest {
protected:
    void SetUp() override
    {
        testsupport::DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        std::filesystem::copy(testsupport::sourceDir() + "/data/Library", data() + "Library",
                              std::filesystem::copy_options::recursive);
        logOn("Ann");
        clock.now_us = 5'000'000;
    }
    std::string scoreFile(int game, const std::string& user = "Ann") const
    {
        return "Users/" + user + "/game" + std::to_string(game) + ".db";
    }
    GameServices services() { return {&clock, &ticks, &flashTimer, &random, &sounds}; }

    // Runs to whichever comes first, the flash's moment or the next tick.
    void step()
    {
        if (flashTimer.isArmed() && flashTimer.dueUs() <= ticks.nextTickUs())
            flashTimer.fireNext();
        else
            ticks.tick();
    }
    // Steps until the clock reaches untilUs (or nothing runs any more).
    void runUntil(int64_t untilUs)
    {
        while (clock.now_us < untilUs && (ticks.isRunning() || flashTimer.isArmed()))
            step();
    }
    void runMs(int64_t ms) { runUntil(clock.now_us + ms * 1000); }

    platform::FakeClock clock;
    FakeTickSource ticks{clock};
    platform::FakePacingTimer flashTimer{clock};
    RandomSource random;
    RecordingSounds sounds;
};

// Pixels of that colour in a picture of a view.
inline int countPixels(const QImage& image, QColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// Notes what the engine reported to its panel.
class RecordingHost : public GameHost {
public:
    void showScores(const GameScores& s) override { scores = s; }
    void showTitle(const std::string& t) override { title = t; }
    void setMainButtonsEnabled(bool e) override { buttonsEnabled = e; }
    void endForCourse() override { ++courseEnds; }

    GameScores scores;
    std::string title;
    bool buttonsEnabled = true;
    int courseEnds = 0;
};

// Notes what an Eye-Span game drew.
class RecordingEyeSpanView : public EyeSpanDisplay {
public:
    enum class Shown { Nothing, StartLine, Words };
    void setOptions(const GameOptionsRec& o) override
    {
        options = o;
        ++optionsGiven;
    }
    void idle() override
    {
        shown = Shown::Nothing;
        keyWord.clear();
    }
    void drawStartLine(float p) override
    {
        shown = Shown::StartLine;
        percents.push_back(p);
    }
    void drawWords(const std::array<std::string, 4>& w) override
    {
        shown = Shown::Words;
        words = w;
        ++flashes;
    }
    void showKeyWord(const std::string& w) override { keyWord = w; }

    Shown shown = Shown::Nothing;
    GameOptionsRec options;
    int optionsGiven = 0;
    std::vector<float> percents;
    std::array<std::string, 4> words;
    std::string keyWord;
    int flashes = 0;
};

// An Eye-Span panel open offscreen on the fake services, and the moves of a
// player: keys to the view, the ticks up to the next flash, an answer.
class EyeSpanPanelFixture : public GameTest {
protected:
    // An open panel saves as it goes, while its user is still logged on.
    void TearDown() override
    {
        panel.reset();
        GameTest::TearDown();
    }
    template <class Panel>
    Panel& open()
    {
        panel.reset(); // the panels share the fake services
        auto* p = new Panel(nullptr, services());
        panel.reset(p);
        EXPECT_TRUE(p->initialize());
        random.seed(11);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        return *p;
    }
    Game1View& view() { return *panel->view(); }
    void press(Qt::Key key) { QTest::keyClick(panel->view(), key); }
    void runToWords()
    {
        for (int i = 0; i < 200 && view().state() != Game1View::kWords; ++i)
            step();
        ASSERT_EQ(view().state(), Game1View::kWords);
    }
    void answer(bool right)
    {
        const bool left = panel->engine().correctAnswer() == GameEngine::kLeftAnswer;
        press(left == right ? Qt::Key_Left : Qt::Key_Right);
        ticks.tick();
    }

    std::unique_ptr<EyeSpanPanel> panel;
};
