#pragma once
#include <QFont>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "games/core/GameRecords.h"

class QLabel;

// The view of the Search/Scan game: the text laid out in pages, one page at a
// time, and, between searches, the instruction that names the word to find.
// Its size is fixed, as the pages depend on it. A click on the text goes to
// the handler in the game's own coordinates (y up from the bottom edge).
class Game5View : public QWidget {
    Q_OBJECT
public:
    enum State { kNothing = 0, kText = 3 };
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 380;
    using ClickHandler = std::function<void(float x, float y)>;

    explicit Game5View(QWidget* parent);

    void setClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

    void initialize();
    void setOptions(const GameOptionsRec& options);
    // Lays the words out for this view's size and font and keeps the list
    // (the engine's, not owned) to draw; returns the page count.
    int mapWordsToScreen(std::vector<GameWordRec>& words);
    void displayQuestion(const QString& instruction);
    void hideDisplayQuestion();
    void startDisplay();
    void showPage(int page);
    void outlineWord(int index, bool right);
    void idle();

    int state() const { return m_state; }
    int currentPage() const { return m_CurPageNum; }
    int outlined() const { return m_OutlineIdx; }
    QLabel* descriptionText() const { return mDescriptionText; }
    const QFont& wordFont() const { return m_font; }
    QColor textColor() const;
    QColor backgroundColor() const;
    // A token's box in widget coordinates (y down).
    QRectF boxOf(const GameWordRec& word) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setFontAttribute();

    QLabel* mDescriptionText;
    int m_state = kNothing;
    QFont m_font;
    GameOptionsRec m_GameOptions;
    int m_CurPageNum = 0;
    int m_MaxPageNum = 0;
    int m_OutlineIdx = -1;
    bool m_outlineRight = false;
    const std::vector<GameWordRec>* m_pWordList = nullptr;
    ClickHandler m_onClick;
};

// The bar of the search time used: white, framed in black, filled green from
// the left by the percent.
class Game5ProgressView : public QWidget {
    Q_OBJECT
public:
    explicit Game5ProgressView(QWidget* parent);
    void initialize() { updatePercent(0); }
    void updatePercent(float percent);
    float percent() const { return m_fPercent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_fPercent = 0;
};
