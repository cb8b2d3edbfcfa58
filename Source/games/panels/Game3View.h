#pragma once
#include <QFont>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "games/core/FlashGameEngine.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class RandomSource;

// The answer field: Return answers (it never reaches the panel's Done button).
class Game3AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The view of the Tachistoscope and Flash Card games: an area that flashes
// the text (white or black, by the options), the description line under it,
// and the four answer buttons or the answer field with its OK button. The
// flash area repaints at once (repaint), so a flash is on screen from the
// moment the engine starts its clock. Answers go to the handler the panel
// sets (the game's engine), never to another panel.
class Game3View : public QWidget, public FlashDisplay {
    Q_OBJECT
public:
    enum State { kNothing = 0, kFlashText = 3 };
    using AnswerHandler = std::function<void(const std::string& macRomanAnswer)>;

    Game3View(RandomSource& random, QWidget* parent);

    void setAnswerHandler(AnswerHandler handler) { m_onAnswer = std::move(handler); }

    // FlashDisplay
    void initialize() override;
    void setOptions(const GameOptionsRec& options) override;
    // The turn is over: nothing flashed, no question.
    void idle() override;
    void clearScreen() override;
    void setFlashText(const std::string& macRomanText) override;
    void setDescription(const std::string& macRomanText) override;
    void setButtonDescriptions(const std::array<std::string, 4>& titles) override;
    void setDataEntry() override;

    // The buttons' actions.
    void AnswerButton(int index); // 0 to 3
    void OKButton();

    int state() const { return m_state; }
    QWidget* flashArea() const;
    // The flash text's top left corner in the flash area (y down).
    QPointF textPosition() const { return m_textPos; }
    QSizeF flashTextSize() const;
    const QFont& flashFont() const { return m_font; }
    QColor textColor() const;
    QColor backgroundColor() const;

    QLabel* mDescriptionText;
    QPushButton* mOKButton;
    Game3AnswerEdit* mAnswerEdit;
    std::array<QPushButton*, 4> mAnswerButton;

private:
    class FlashArea;
    void setFontAttribute();
    // The flash text goes; the question, if any, stays.
    void clearFlash();
    void answer(const std::string& macRomanAnswer);

    RandomSource& m_random;
    FlashArea* m_area;
    QStackedLayout* m_answerStack;
    QWidget* m_buttonsPage;
    QWidget* m_entryPage;
    AnswerHandler m_onAnswer;
    std::array<std::string, 4> m_titles;
    QString m_FlashText;
    int m_state = kNothing;
    QFont m_font;
    GameOptionsRec m_GameOptions;
    QPointF m_textPos;
};
