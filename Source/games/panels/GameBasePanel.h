#pragma once
#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <memory>

#include "games/core/GameEngine.h"
#include "games/core/GameServices.h"
#include "platform/NotificationCenter.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;
class GameOptionsPanel;

// The modal panel every game runs in: its view, the scores and smileys, and
// the Reset Current Game, Reset Games Won, Options and Done buttons. It shows
// what its GameEngine reports and forwards keys and buttons to it; the game
// logic lives in the engine.
//
// A game panel derives from this, makes its view and its engine (with
// services() and itself as the host) and hands both to installGame. Callers:
//   panel.initialize() -> YES: panel.exec() -> read panel.completed()
// A course activity adds setFromCourse() and
// setGameOptionsTextFileWithGameLevelAndGameColor() between initialize and
// exec. exec answers kDone (Done or Cancel) or kAbortedForCourse (a course
// game was won). However the panel closes (Done, Cancel, Escape, the close
// box, quitting the program) its tick and flash timer stop and the record is
// saved, once per run.
class GameBasePanel : public QDialog, public GameHost {
    Q_OBJECT
public:
    enum Result { kDone = QDialog::Accepted, kAbortedForCourse = 2 };

    // Services left empty are made here (real timers, sounds, random source).
    GameBasePanel(int game, const GameServices& services, QWidget* parent);
    ~GameBasePanel() override;

    bool initialize();
    void setFromCourse();
    void setGameOptionsTextFileWithGameLevelAndGameColor(const char* macRomanName, int16_t level, int color);
    bool completed() const { return m_engine->completed(); }

    GameEngine& engine() { return *m_engine; }
    const GameEngine& engine() const { return *m_engine; }
    const GameServices& services() const { return m_services; }
    int gameNumber() const { return m_gameNumber; }

    // Buttons.
    void DoneButton();
    void OptionsButton();
    void ResetGamesWonButton();
    void ResetCurrentGameButton();
    // Course mode: Done becomes Cancel (Escape), Options and Reset Games Won
    // are disabled until the next initialize.
    void changeGameButton();

    // GameHost
    void showScores(const GameScores& scores) override;
    void showTitle(const std::string& title) override;
    void setMainButtonsEnabled(bool enabled) override;
    void endForCourse() override;

    QPushButton* mDoneButton;
    QPushButton* mOptionsButton;
    QPushButton* mResetGamesWonButton;
    QPushButton* mResetCurrentGameButton;
    QLabel* mLevelText;
    QLabel* mCorrectText;
    QLabel* mIncorrectText;
    QLabel* mGamesWonText;
    std::array<QLabel*, GameEngine::kSmileyCount> mSmiley;
    GameOptionsPanel* mGameOptionsPanel;

protected:
    // The game's engine and view; the view goes at the top of the panel, the
    // help line (Display table key) under it.
    void installGame(std::unique_ptr<GameEngine> engine, QWidget* view, const char* helpKey);
    // Room for a game's own widgets between the view and the scores.
    QVBoxLayout* gameArea() const { return m_gameArea; }

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void displaySmileEnabled(int index, bool enabled);

    int m_gameNumber;
    OwnedGameServices m_owned;
    GameServices m_services;
    std::unique_ptr<GameEngine> m_engine;
    QWidget* m_view = nullptr;
    QLabel* m_help;
    QVBoxLayout* m_gameArea;
    QPixmap m_smileyImage;
    platform::NotificationCenter::Token m_courseObserver = 0;
};
