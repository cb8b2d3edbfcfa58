#pragma once
#include "games/core/EyeSpanEngine.h"
#include "games/panels/GameBasePanel.h"

class Game1View;
class QLabel;

// Games 1 (Eye-Span) and 2 (Eye-Span Comprehension): a Game1View and the
// EyeSpanEngine. Game 2 shows its key word under the view while the words are
// up.
class EyeSpanPanel : public GameBasePanel {
    Q_OBJECT
public:
    Game1View* view() const { return m_view; }
    EyeSpanEngine& eyeSpan() { return static_cast<EyeSpanEngine&>(engine()); }
    QLabel* keyWordLabel() const { return m_keyWord; }

protected:
    EyeSpanPanel(int game, const GameServices& services, QWidget* parent);

private:
    Game1View* m_view;
    QLabel* m_keyWord = nullptr;
};

class EyeSpanGamePanel : public EyeSpanPanel {
    Q_OBJECT
public:
    explicit EyeSpanGamePanel(QWidget* parent = nullptr, const GameServices& services = {});
};

class EyeSpanCompGamePanel : public EyeSpanPanel {
    Q_OBJECT
public:
    explicit EyeSpanCompGamePanel(QWidget* parent = nullptr, const GameServices& services = {});
};
