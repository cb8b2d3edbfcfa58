/*
 * Runs the countdown and flash steps of two word-flashing games. The countdown shrinks a line and
 * then enters the flash state, whose entry step picks and draws the words, keeps the right answer
 * and starts the timer. Later ticks compare the user's arrow with that answer or count a miss,
 * then go on to the wait state or stop the game.
 */
#include "games/core/EyeSpanEngine.h"

EyeSpanEngine::EyeSpanEngine(int game, const GameServices& services, GameHost& host, EyeSpanDisplay& view)
    : GameEngine(game, services, host), m_view(view)
{
}

bool EyeSpanEngine::loadWords() { return loadGameWords(); }

void EyeSpanEngine::scramble2NumsNum2(uint16_t& a, uint16_t& b)
{
    a = m_services.random->drawOtherThan(2, {});
    b = m_services.random->drawOtherThan(2, {a});
}

// Each draw excludes the earlier ones, so the three values differ and the last has only one left
// to take.
void EyeSpanEngine::scramble3NumsNum2Num3(uint16_t& a, uint16_t& b, uint16_t& c)
{
    a = m_services.random->drawOtherThan(3, {});
    b = m_services.random->drawOtherThan(3, {a});
    c = m_services.random->drawOtherThan(3, {a, b});
}

void EyeSpanEngine::scramble4NumsNum2Num3Num4(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d)
{
    m_services.random->scramble4(a, b, c, d);
}

int EyeSpanEngine::getAnswerAndWord1Word2Word3Word4(std::array<std::string, 4>& words)
{
    const GameWordRec* line = nextLine();
    if (!line)
        return 0;
    // The low bit of the draw chooses the side, which relies on kRightAnswer being kLeftAnswer +
    // 1. Neither may be 0, the result for no words.
    const int answer = kLeftAnswer + static_cast<int>(m_services.random->next() & 1);
    uint16_t order[4];
    m_keyWord.clear();
    if (m_gameNumber == kEyeSpanGame) {
        if (answer == kRightAnswer) {
            const std::string same(line->textAt(m_services.random->below(4)));
            words.fill(same);
        } else {
            scramble4NumsNum2Num3Num4(order[0], order[1], order[2], order[3]);
            for (int i = 0; i < 4; ++i)
                words[i] = std::string(line->textAt(order[i]));
        }
        return answer;
    }
    // Game 2: the alternatives in a random order, the key word in one of the
    // flashed places when it is to be present.
    scramble4NumsNum2Num3Num4(order[0], order[1], order[2], order[3]);
    // Text 0 of the line is the key word and texts 1 to 4 are the alternatives: the order 2, 0, 3,
    // 1 gives texts 3, 1, 4, 2.
    for (int i = 0; i < 4; ++i)
        words[i] = std::string(line->textAt(1 + order[i]));
    m_keyWord = std::string(line->textAt(0));
    if (answer == kLeftAnswer) {
        uint16_t place[4];
        // The place is drawn from only as many as are flashed. Otherwise the key word could land
        // in a word that is not shown, while the answer says it is present.
        switch (m_GameVals.options.numWordsToFlash) {
        case 4:
            scramble4NumsNum2Num3Num4(place[0], place[1], place[2], place[3]);
            break;
        case 3:
            scramble3NumsNum2Num3(place[0], place[1], place[2]);
            break;
        default:
            scramble2NumsNum2(place[0], place[1]);
            break;
        }
        words[place[0]] = m_keyWord;
    }
    return answer;
}

void EyeSpanEngine::startStateTick(bool entry)
{
    if (entry) {
        // The line starts at 100 and loses 4 a tick, so it reaches 0 on the 25th tick after entry
        // and the flash follows.
        m_countDownPercent = 100;
    } else {
        m_countDownPercent -= kCountDownStep;
        if (m_countDownPercent <= 0)
            setState(kFlash);
    }
    m_view.drawStartLine(m_countDownPercent);
}

void EyeSpanEngine::flashStateTick(bool entry)
{
    if (entry) {
        std::array<std::string, 4> words;
        m_nCorrectAnswer = getAnswerAndWord1Word2Word3Word4(words);
        // Without words the game stops before the timer is started.
        if (m_nCorrectAnswer == 0) {
            button_StartStop(false);
            showLoadingMessage();
            return;
        }
        m_view.drawWords(words);
        m_view.showKeyWord(m_keyWord);
        // After the words are drawn: the flash is timed from when it shows.
        startDisplayTimer();
        return;
    }
    // An arrow pressed while the words were up counts, also when this step
    // runs after the flash's moment (the arrow is read by the next tick).
    if (m_nUserAnswer != kNoAnswer) {
        stopDisplayTimer();
        scoreAnswer(m_nUserAnswer == m_nCorrectAnswer);
        // The wait state is entered only when winIfDue reports no win.
        if (!winIfDue())
            setState(kWait);
        m_view.idle();
    } else if (displayTimerExpired()) {
        // A miss is also scored as a wrong answer. An answered flash does not reset this count
        // here, so the misses need not be in a row to reach kMostMissed.
        ++m_nNoAnswer;
        scoreAnswer(false);
        if (m_nNoAnswer >= kMostMissed)
            button_StartStop(false);
        else
            setState(kWait);
        m_view.idle();
    }
    // Clearing the arrow keeps one press from being scored again at a later flash.
    m_nUserAnswer = kNoAnswer;
}
