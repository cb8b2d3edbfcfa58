#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "games/core/GameRecords.h"
#include "games/core/GameServices.h"
#include "games/core/GameTextStore.h"

// The framework every game runs on, without a widget: the user's score record
// and its file, the text list and the loaded text, the state machine driven by
// a 0.05-second tick, the flash and wait clocks, keys, scoring with sounds,
// the win rule and level advance, the Reset and Options actions and course
// mode. A game derives from GameEngine, gives its display, its text loading
// and the bodies of its states; its panel (panels/GameBasePanel) shows what
// the engine reports through GameHost and forwards keys, clicks and answers.
//
// States: 0 idle, 1 start, 2 wait, 3 flash, 5 scored (a game may add its own).
// The tick remembers the state of the previous tick; a tick whose state
// differs from it is that state's entry tick. At the end of a tick the
// previous state becomes the current one, unless the tick itself moved to
// another state: the next tick is then that state's entry.
//   0 idle   entry: the display goes idle
//   1 start  startStateTick (base: on to 3 at once)
//   2 wait   entry: the wait clock starts; later, once delayTime has passed, on to 3
//   3 flash  flashStateTick: entry takes the next text unit, draws it and starts
//            the flash clock; later ticks watch the clock and the answers
//   other    otherStateTick
//
// The flash clock also arms the precise timer (platform::PacingTimer) for the
// moment flashTime runs out, and flashClockDue runs the flash state's body at
// that moment instead of at the next tick, so a flash lasts what its level
// says rather than being rounded up to the tick. The tick still makes every
// other state change.

// What a game shows on its view.
class GameDisplay {
public:
    virtual ~GameDisplay() = default;
    // A new run: nothing shown (the engine seeds the random source then).
    virtual void initialize() {}
    // A copy of the options (colours, words, spread); redraws.
    virtual void setOptions(const GameOptionsRec& options) = 0;
    // Shows nothing of the game; redraws.
    virtual void idle() = 0;
};

// What the engine reports to its panel.
struct GameScores {
    std::string level; // "Challenge" at level 11, else the number
    int correct = 0;
    int incorrect = 0;
    int gamesWon = 0; // at the current level
    int smileys = 0;  // 0 to 10
};

class GameHost {
public:
    virtual ~GameHost() = default;
    virtual void showScores(const GameScores& scores) = 0;
    // The panel's title (Mac Roman).
    virtual void showTitle(const std::string& title) = 0;
    virtual void setMainButtonsEnabled(bool enabled) = 0;
    // A course game was won: the run ends now (the record is already saved).
    virtual void endForCourse() = 0;
};

// The fixed facts of each game: "Eye-Span Game - Text: %s" and the like, the
// smiley image of the resources and the "Error" key shown when its text does
// not load.
struct GameInfo {
    const char* titleFormat;
    const char* smileyImage;
    const char* loadingKey;
};
const GameInfo& gameInfo(int game);

class GameEngine {
public:
    enum State : int { kIdle = 0, kStart = 1, kWait = 2, kFlash = 3, kScored = 5 };
    // m_nUserAnswer: none, left arrow, right arrow.
    enum Answer : int { kNoAnswer = 1, kLeftAnswer = 2, kRightAnswer = 3 };
    enum class Key { Space, Left, Right, Up, Down, Z, X, Other };

    static constexpr int kWinMargin = 10;
    static constexpr int kSmileyCount = 10;

    GameEngine(int game, const GameServices& services, GameHost& host);
    virtual ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // ---- a run ----
    // Loads the user's record and the text and starts the tick. YES when the
    // game can be played; NO after the game's loading message (no tick runs).
    bool initialize();
    // The game runs as a course activity: Done becomes Cancel, the counts start
    // from 0 and the course's options are set next.
    void setFromCourse();
    void setGameOptionsTextFileWithGameLevelAndGameColor(std::string_view macRomanName, int level, int color);
    bool completed() const { return m_bCompleted; }
    bool fromCourse() const { return m_bFromCourse; }
    // The panel closes, however it is closed: the tick and the flash timer
    // stop and the record is saved, once per run.
    void finish();
    bool finished() const { return m_finished; }

    // ---- buttons and keys ----
    void resetCurrentGame();
    // Asks first; clears the games won at the current level only.
    void resetGamesWon();
    // The options the sheet ended with (OK).
    void applyOptions(const GameOptionsRec& options);
    // YES when the key is the game's.
    virtual bool keyDown(Key key);
    void button_StartStop(bool start);
    // Games 3 to 5: the answer from the game's own view (an answer button, the
    // typed field, a clicked word). The panel calls it directly: no
    // notification that every open panel would hear. Base: nothing.
    virtual void questionAnswered(const std::string& macRomanAnswer) {}

    // ---- timers ----
    void myTimer();
    void flashClockDue();

    // ---- what the panels and tests look at ----
    int gameNumber() const { return m_gameNumber; }
    int state() const { return m_curState; }
    const GameValsRec& vals() const { return m_GameVals; }
    const GameOptionsRec& options() const { return m_GameVals.options; }
    const std::vector<GameWordRec>& words() const { return m_pWordList; }
    const GameTextFileList& textList() const { return *m_pGameTextFileList; }
    int userAnswer() const { return m_nUserAnswer; }
    int correctAnswer() const { return m_nCorrectAnswer; }
    int noAnswerCount() const { return m_nNoAnswer; }
    bool displaying() const { return m_bDisplaying; }
    const GameScores& shownScores() const { return m_shown; }

    // ---- shared operations ----
    // 0 when the record in memory is ready, non-zero after a message. The
    // record always holds the level-1 defaults when the file gives nothing.
    int loadDB();
    // 0, or the error after a message.
    int saveDB();
    bool createGameTextFileList();
    void deleteWordList() { m_pWordList.clear(); }
    // Loads the words again (the text or options may have changed); NO after
    // the loading message, leaving no words to play.
    virtual bool changeConfiguration();
    void wonGame();
    void updateScores();
    void updateTitle();

    // Flash clock (microseconds; elapsed milliseconds compared with flashTime).
    void startDisplayTimer();
    void stopDisplayTimer();
    bool displayTimerExpired();
    uint32_t getDisplayPercent() const;
    void startWaitTimer();
    bool waitTimerExpired() const;

protected:
    // Base: no words, YES.
    virtual bool loadWords();
    // Loads the game's text named by the options (the first of the catalog
    // when the name is not there) into the word list; NO after
    // "GameWordFileErr" or "GameLineLengthErr", or quietly for a text that
    // breaks the game's format (the caller shows the loading message).
    // loadedTextName() is the text read.
    bool loadGameWords();
    const std::string& loadedTextName() const { return m_loadedText; }
    // A game's own set-up once initialize has loaded the record and the words,
    // before the tick starts (game 4 forgets its repeated card, game 5 lays out
    // its text).
    virtual void gameInitialized() {}
    virtual void startStateTick(bool entry);
    virtual void flashStateTick(bool entry) = 0;
    virtual void otherStateTick(int state, bool entry) {}
    virtual GameDisplay& display() = 0;

    // A right or wrong answer: its sound (when on), the count, updateScores.
    void scoreAnswer(bool right);
    // When numCorrect >= numIncorrect + 10: the game stops, wonGame, and the
    // display gets the new options; YES then.
    bool winIfDue();
    void setState(int state) { m_curState = state; }
    // The next line of the text after currentTextIdx (wrapping to the first),
    // which becomes currentTextIdx; nullptr without words.
    const GameWordRec* nextLine();
    void showLoadingMessage() const;

    GameServices m_services;
    GameHost& m_host;
    GameValsRec m_GameVals;
    int m_gameNumber;
    std::unique_ptr<GameTextFileList> m_pGameTextFileList;
    std::vector<GameWordRec> m_pWordList;
    int m_curState = kIdle;
    int m_prevState = kIdle;
    bool m_bDisplaying = false;
    int64_t m_nWaitTimerStart = 0;
    int64_t m_nDisplayTimerStart = 0;
    float m_countDownPercent = 0;
    int m_nUserAnswer = kNoAnswer;
    int m_nCorrectAnswer = 0;
    int m_nNoAnswer = 0;
    bool m_bFromCourse = false;
    bool m_bCompleted = false;

private:
    void backToCourse();
    void runStateBody(bool entry);
    std::string scoreFilePath() const;

    GameScores m_shown;
    // The record as the user's own menu games left it, kept while a course
    // plays: a course's text, level and colour are not saved over it.
    GameValsRec m_menuVals;
    bool m_finished = true;
    bool m_inTick = false;
    bool m_keepFile = false; // the score file exists but could not be read
    std::string m_loadedText;
};
