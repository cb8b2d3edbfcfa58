#include "games/core/EyeSpanEngine.h"

#include <algorithm>

#include "foundation/base/LeafAlert.h"
#include "platform/StringTables.h"

EyeSpanEngine::EyeSpanEngine(int game, const GameServices& services, GameHost& host, EyeSpanDisplay& view)
    : GameEngine(game, services, host), m_view(view)
{
}

bool EyeSpanEngine::loadWords()
{
    deleteWordList();
    const GameTextFileUtils::Loaded loaded =
        GameTextFileUtils::loadGameText(m_gameNumber, m_GameVals.options.textFile, textList().list());
    if (loaded.name.empty())
        return false; // no text in the game's folder
    if (!loaded.opened) {
        LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "GameWordFileErr"), 0, 2);
        return false;
    }
    if (loaded.parse.status == GameTextStatus::LineTooLong) {
        LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "GameLineLengthErr"), 0, 2);
        return false;
    }
    if (loaded.parse.status != GameTextStatus::Ok)
        return false;
    m_pWordList = loaded.parse.units;
    return true;
}

uint16_t EyeSpanEngine::drawOtherThan(uint32_t modulo, std::initializer_list<uint16_t> taken)
{
    for (;;) {
        const auto n = static_cast<uint16_t>(m_services.random->below(modulo));
        if (std::find(taken.begin(), taken.end(), n) == taken.end())
            return n;
    }
}

void EyeSpanEngine::scramble2NumsNum2(uint16_t& a, uint16_t& b)
{
    a = drawOtherThan(2, {});
    b = drawOtherThan(2, {a});
}

void EyeSpanEngine::scramble3NumsNum2Num3(uint16_t& a, uint16_t& b, uint16_t& c)
{
    a = drawOtherThan(3, {});
    b = drawOtherThan(3, {a});
    c = drawOtherThan(3, {a, b});
}

void EyeSpanEngine::scramble4NumsNum2Num3Num4(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d)
{
    a = drawOtherThan(4, {});
    b = drawOtherThan(4, {a});
    c = drawOtherThan(4, {a, b});
    d = static_cast<uint16_t>(6 - a - b - c); // the one value left of 0 to 3
}

int EyeSpanEngine::getAnswerAndWord1Word2Word3Word4(std::array<std::string, 4>& words)
{
    const GameWordRec* line = nextLine();
    if (!line)
        return 0;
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
    for (int i = 0; i < 4; ++i)
        words[i] = std::string(line->textAt(1 + order[i]));
    m_keyWord = std::string(line->textAt(0));
    if (answer == kLeftAnswer) {
        uint16_t place[4];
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
        if (!winIfDue())
            setState(kWait);
        m_view.idle();
    } else if (displayTimerExpired()) {
        ++m_nNoAnswer;
        scoreAnswer(false);
        if (m_nNoAnswer >= kMostMissed)
            button_StartStop(false);
        else
            setState(kWait);
        m_view.idle();
    }
    m_nUserAnswer = kNoAnswer;
}
