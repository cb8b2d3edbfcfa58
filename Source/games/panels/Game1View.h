#pragma once
#include <QFont>
#include <QWidget>
#include <array>
#include <string>

#include "games/core/EyeSpanEngine.h"
#include "games/core/WordPlacement.h"

class RandomSource;

// The view of the Eye-Span games: white (or black) with the start line that
// shrinks in the middle to fix the eye, then the flashed words spread by the
// options. Drawing is synchronous (repaint), so a flash is on screen from the
// moment the engine starts its clock.
class Game1View : public QWidget, public EyeSpanDisplay {
    Q_OBJECT
public:
    enum State { kNothing = 0, kStartLine = 1, kWords = 3 };

    Game1View(RandomSource& random, QWidget* parent);

    void initialize() override;
    void setOptions(const GameOptionsRec& options) override;
    void idle() override;
    void drawStartLine(float percent) override;
    void drawWords(const std::array<std::string, 4>& words) override;
    void showKeyWord(const std::string& word) override;

    int state() const { return m_state; }
    float linePercent() const { return m_linePercent; }
    const std::array<PlacePoint, 4>& textPositions() const { return m_TextPos; }
    const QFont& wordFont() const { return m_font; }
    QColor textColor() const;
    QColor backgroundColor() const;

signals:
    // Game 2's key word while the words are up, "" otherwise.
    void keyWordChanged(const QString& word);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {600, 320}; }

private:
    void setFontAttribute();
    void setTextPoints();

    RandomSource& m_random;
    float m_linePercent = 0;
    std::array<QString, 4> m_word;
    int m_state = kNothing;
    QFont m_font;
    GameOptionsRec m_GameOptions;
    std::array<PlacePoint, 4> m_TextPos{};
};
