/*
 * Builds the panel shared by games 3 and 4, where the game number selects the engine and the help
 * name, and wires the view's answers to that engine.
 */
#include "games/panels/FlashGamePanels.h"

#include "games/panels/Game3View.h"

FlashPanel::FlashPanel(int game, const GameServices& services, QWidget* parent) : GameBasePanel(game, services, parent)
{
    m_view = new Game3View(*this->services().random, this);
    std::unique_ptr<FlashGameEngine> engine;
    if (game == kTachistoscopeGame)
        engine = std::make_unique<TachistoscopeEngine>(this->services(), *this, *m_view);
    else
        engine = std::make_unique<FlashCardEngine>(this->services(), *this, *m_view);
    // The plain pointer is taken before std::move empties the unique_ptr. The answer handler keeps
    // it without owning it, so it must not be called once the engine is gone.
    FlashGameEngine* flashEngine = engine.get();
    m_view->setAnswerHandler([flashEngine](const std::string& answer) { flashEngine->questionAnswered(answer); });
    installGame(std::move(engine), m_view, game == kTachistoscopeGame ? "TachistoscopeHelp" : "FlashCardHelp");
    resize(680, 500);
}

TachistoscopeGamePanel::TachistoscopeGamePanel(QWidget* parent, const GameServices& services)
    : FlashPanel(kTachistoscopeGame, services, parent)
{
}

FlashCardGamePanel::FlashCardGamePanel(QWidget* parent, const GameServices& services)
    : FlashPanel(kFlashCardGame, services, parent)
{
}
