#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "games/core/GameEngine.h"

// What the Eye-Span view shows: the start line that fixes the eye, then the
// flashed words.
class EyeSpanDisplay : public GameDisplay {
public:
    // The start line at percent (100 down to 0) of its full length.
    virtual void drawStartLine(float percent) = 0;
    // The first numWordsToFlash of the four words, spread by the options.
    virtual void drawWords(const std::array<std::string, 4>& words) = 0;
    // Game 2: the key word the user looks for among the flashed words, shown
    // beside them while they are up; idle hides it.
    virtual void showKeyWord(const std::string& word) {}
};

// Games 1, Eye-Span, and 2, Eye-Span Comprehension. Game 1 flashes the words
// of a line, all the same (right arrow) or different (left arrow); game 2
// flashes alternatives of a key word, with the key word among them (left
// arrow) or not (right arrow).
class EyeSpanEngine : public GameEngine {
public:
    static constexpr int kMostMissed = 10; // missed flashes since the start stop the game
    static constexpr float kCountDownStep = 4;

    EyeSpanEngine(int game, const GameServices& services, GameHost& host, EyeSpanDisplay& view);

    // The next flash: the right answer (kLeftAnswer "different" or "key
    // present", kRightAnswer "same" or "key absent") and the four words in
    // their places; 0 without words. Moves currentTextIdx on.
    int getAnswerAndWord1Word2Word3Word4(std::array<std::string, 4>& words);
    void scramble2NumsNum2(uint16_t& a, uint16_t& b);
    void scramble3NumsNum2Num3(uint16_t& a, uint16_t& b, uint16_t& c);
    void scramble4NumsNum2Num3Num4(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d);

    float countDownPercent() const { return m_countDownPercent; }
    const std::string& keyWord() const { return m_keyWord; }

protected:
    bool loadWords() override;
    void startStateTick(bool entry) override;
    void flashStateTick(bool entry) override;
    GameDisplay& display() override { return m_view; }

private:
    EyeSpanDisplay& m_view;
    std::string m_keyWord;
};
