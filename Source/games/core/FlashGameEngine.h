#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/core/GameEngine.h"

// Games 3, Tachistoscope Flash and Recall, and 4, Flash Card. Each turn is one
// flash: Space, the text flashes for flashTime, then the question is shown
// (four answer buttons, or a field to type the answer in) and the turn ends
// with the answer. Game 3 flashes one of the four texts of a line and asks
// which it was; game 4 flashes the card of a line, shows its prompt and asks
// for the right answer among four, and can show a missed card again.
//
// An answer counts only while its question is open, and only the first: an
// answer after Space stopped the turn, or a second one, is not scored. The
// answer buttons and the field go as soon as a turn stops.

// What the Tachistoscope and Flash Card view shows.
class FlashDisplay : public GameDisplay {
public:
    // No description, no answer buttons, no answer field.
    virtual void clearScreen() = 0;
    // The text flashed, at its place (centred or random, by the options);
    // drawn before the call returns, as the flash is timed from then.
    virtual void setFlashText(const std::string& macRomanText) = 0;
    virtual void setDescription(const std::string& macRomanText) = 0;
    // Clears the flash text and shows the four answer buttons with these titles.
    virtual void setButtonDescriptions(const std::array<std::string, 4>& titles) = 0;
    // Clears the flash text and shows the answer field, empty and ready to type in.
    virtual void setDataEntry() = 0;
};

// Where the flash text goes, in the view's own coordinates with y up from the
// bottom edge: the point of the text's lower left corner. W and H are the
// view's size in whole points, w and h the text's drawn size. Centred
// (position 1), or at a random place that keeps the text 5 points clear of the
// right edge, 2 above the bottom and inside the top. In a view too small for
// the text, the text starts at the left or bottom edge instead.
struct FlashPoint {
    float x = 0;
    float y = 0;
};
FlashPoint flashTextPlace(int W, int H, float w, float h, int textPosition, RandomSource& random);

class FlashGameEngine : public GameEngine {
public:
    bool keyDown(Key key) override;
    // An answer button's title or the typed text (Mac Roman).
    void questionAnswered(const std::string& macRomanAnswer) override;

    // The question of the current turn is shown and waits for its answer.
    bool answerOpen() const { return m_answerOpen; }
    // The four button titles, the text flashed and the right answer.
    const std::array<std::string, 4>& buttonTexts() const { return m_Text; }
    const std::string& flashText() const { return m_FlashText; }
    const std::string& answerText() const { return m_AnswerText; }

    // A random order of 0 to 3, and four strings put into such an order.
    void scramble4NumsNumTwoNumThreeNumFour(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d);
    std::array<std::string, 4> scramble4TextTextTwoTextThreeTextFour(const std::array<std::string, 4>& texts);

protected:
    FlashGameEngine(int game, const GameServices& services, GameHost& host, FlashDisplay& view);

    bool loadWords() override { return loadGameWords(); }
    void flashStateTick(bool entry) override;
    GameDisplay& display() override { return m_view; }

    // The next turn's texts from the next line; NO without lines.
    virtual bool drawNextWords() = 0;
    // The text flashed this turn: a new one, or the card shown again.
    virtual bool takeTurnText() { return drawNextWords(); }
    virtual std::string questionDescription() const = 0;
    virtual bool isRight(const std::string& answer) const = 0;
    virtual void answered(bool right) {}

    // The first count texts of the next line; NO without lines.
    bool nextLineTexts(std::string* texts, size_t count);

    FlashDisplay& m_view;
    std::array<std::string, 4> m_Text;
    std::string m_FlashText;
    std::string m_AnswerText;

private:
    void showQuestion();
    bool m_answerOpen = false;
};

class TachistoscopeEngine : public FlashGameEngine {
public:
    TachistoscopeEngine(const GameServices& services, GameHost& host, FlashDisplay& view);

    // The four texts of the next line, in file order.
    bool getTextTextTwoTextThreeTextFour(std::array<std::string, 4>& texts);

protected:
    bool drawNextWords() override;
    std::string questionDescription() const override;
    bool isRight(const std::string& answer) const override;
};

class FlashCardEngine : public FlashGameEngine {
public:
    FlashCardEngine(const GameServices& services, GameHost& host, FlashDisplay& view);

    // The six texts of the next line: card, prompt, right answer, three wrong ones.
    bool getTextTextTwoTextThreeTextFourTextFiveTextSix(std::array<std::string, 6>& texts);
    // The next turn shows the same card, prompt and buttons again.
    bool repeating() const { return m_bRepeat; }
    const std::string& promptText() const { return m_DisplayText; }

protected:
    bool loadWords() override;
    void gameInitialized() override { m_bRepeat = false; }
    bool drawNextWords() override;
    bool takeTurnText() override;
    std::string questionDescription() const override { return m_DisplayText; }
    bool isRight(const std::string& answer) const override;
    void answered(bool right) override;

private:
    std::string m_DisplayText;
    bool m_bRepeat = false;
    std::string m_cardText; // the text the repeated card comes from
};
