#pragma once
#include "games/core/FlashGameEngine.h"
#include "games/panels/GameBasePanel.h"

class Game3View;

// Games 3 (Tachistoscope Flash and Recall) and 4 (Flash Card): a Game3View and
// its engine. The view's answers (a button, or the typed text with OK or
// Return) go straight to this panel's engine.
class FlashPanel : public GameBasePanel {
    Q_OBJECT
public:
    Game3View* view() const { return m_view; }
    FlashGameEngine& flash() { return static_cast<FlashGameEngine&>(engine()); }

protected:
    FlashPanel(int game, const GameServices& services, QWidget* parent);

private:
    Game3View* m_view;
};

class TachistoscopeGamePanel : public FlashPanel {
    Q_OBJECT
public:
    explicit TachistoscopeGamePanel(QWidget* parent = nullptr, const GameServices& services = {});
};

class FlashCardGamePanel : public FlashPanel {
    Q_OBJECT
public:
    explicit FlashCardGamePanel(QWidget* parent = nullptr, const GameServices& services = {});
    FlashCardEngine& flashCard() { return static_cast<FlashCardEngine&>(engine()); }
};
