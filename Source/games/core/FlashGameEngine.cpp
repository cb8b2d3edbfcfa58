/*
 * Plays the turns of the two flash games inside the base engine's flash state. The entry tick
 * takes the turn's texts, draws the flash and starts the flash clock; once that clock has run out
 * the question opens, and its answer stops the turn before being scored. m_answerOpen joins these
 * steps: showQuestion sets it, and an answer, a Space stop or a new turn clears it. The derived
 * engines choose the texts from the loaded lines and judge the answer.
 */
#include "games/core/FlashGameEngine.h"

#include <algorithm>

#include "games/core/GameAnswers.h"

// ---------------------------------------------------------------- rules

FlashPoint flashTextPlace(int W, int H, float w, float h, int textPosition, RandomSource& random)
{
    FlashPoint p;
    if (textPosition == 1) {
        p.x = (static_cast<float>(W) - w) / 2;
        p.y = (static_cast<float>(H) - h) / 2;
    } else {
        // The draw covers the whole width and is then pulled back: in a view 400 wide, a text 100
        // wide drawn at 350 lands at 295.
        p.x = W > 0 ? static_cast<float>(random.below(static_cast<uint32_t>(W))) : 0;
        p.x = std::min(p.x, static_cast<float>(W) - (w + 5));
        p.y = H > 0 ? static_cast<float>(random.below(static_cast<uint32_t>(H))) : 0;
        // The inner max keeps the upper bound from falling below 2 in a tiny view, since
        // std::clamp is undefined when its bounds cross. The next line can still go under 2: H 50
        // and h 49 give 1.
        p.y = std::clamp(p.y, 2.0f, std::max(2.0f, static_cast<float>(H - 1)));
        p.y = std::min(p.y, static_cast<float>(H) - h);
    }
    // A text wider or taller than the view starts at its edge, not off it.
    p.x = std::max(p.x, 0.0f);
    p.y = std::max(p.y, 0.0f);
    return p;
}

// ---------------------------------------------------------------- the turn

FlashGameEngine::FlashGameEngine(int game, const GameServices& services, GameHost& host, FlashDisplay& view)
    : GameEngine(game, services, host), m_view(view)
{
}

void FlashGameEngine::scramble4NumsNumTwoNumThreeNumFour(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d)
{
    m_services.random->scramble4(a, b, c, d);
}

std::array<std::string, 4>
FlashGameEngine::scramble4TextTextTwoTextThreeTextFour(const std::array<std::string, 4>& texts)
{
    uint16_t order[4];
    // Each entry names the source slot: the order 2, 0, 3, 1 turns A, B, C, D into C, A, D, B.
    scramble4NumsNumTwoNumThreeNumFour(order[0], order[1], order[2], order[3]);
    std::array<std::string, 4> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = texts[order[i]];
    return out;
}

bool FlashGameEngine::keyDown(Key key)
{
    // The base class runs first because it changes the state: idle afterwards means this Space was
    // a stop, while a starting Space leaves the start state and skips the block below.
    const bool handled = GameEngine::keyDown(key);
    if (key == Key::Space && m_curState == kIdle && m_answerOpen) {
        // Space stopped the turn at its question: no answer counts now.
        m_answerOpen = false;
        m_view.clearScreen();
    }
    return handled;
}

bool FlashGameEngine::nextLineTexts(std::string* texts, size_t count)
{
    // Each successful call moves the stored place in the text on by one line, so it must run once
    // per new turn.
    const GameWordRec* line = nextLine();
    if (!line)
        return false;
    for (size_t i = 0; i < count; ++i)
        texts[i] = std::string(line->textAt(i));
    return true;
}

void FlashGameEngine::flashStateTick(bool entry)
{
    if (entry) {
        m_answerOpen = false;
        if (!takeTurnText()) {
            button_StartStop(false);
            showLoadingMessage();
            return;
        }
        m_view.setFlashText(m_FlashText);
        // After the text is drawn: the flash is timed from when it shows.
        startDisplayTimer();
        return;
    }
    // The state stays at flash while the question waits, so ticks keep coming here. An expired
    // clock reports true once and is then stopped, which keeps the question from being shown
    // again.
    if (displayTimerExpired())
        showQuestion();
}

void FlashGameEngine::showQuestion()
{
    m_view.setDescription(questionDescription());
    if (m_GameVals.options.questionType == 1)
        m_view.setButtonDescriptions(m_Text);
    else
        m_view.setDataEntry();
    m_answerOpen = true;
}

void FlashGameEngine::questionAnswered(const std::string& answer)
{
    if (!m_answerOpen || m_curState != kFlash)
        return;
    m_answerOpen = false;
    m_view.clearScreen();
    // Each turn is one flash.
    button_StartStop(false);
    const bool right = isRight(answer);
    scoreAnswer(right);
    answered(right);
    // Last, because a win clears the counts, may raise the level and loads the words again.
    winIfDue();
}

// ---------------------------------------------------------------- game 3

TachistoscopeEngine::TachistoscopeEngine(const GameServices& services, GameHost& host, FlashDisplay& view)
    : FlashGameEngine(kTachistoscopeGame, services, host, view)
{
}

bool TachistoscopeEngine::getTextTextTwoTextThreeTextFour(std::array<std::string, 4>& texts)
{
    return nextLineTexts(texts.data(), texts.size());
}

bool TachistoscopeEngine::drawNextWords()
{
    if (!getTextTextTwoTextThreeTextFour(m_Text))
        return false;
    // The buttons keep the file's order; one of the four, each as likely,
    // is flashed.
    m_FlashText = scramble4TextTextTwoTextThreeTextFour(m_Text)[0];
    m_AnswerText = m_FlashText;
    return true;
}

std::string TachistoscopeEngine::questionDescription() const
{
    return gameanswers::tachistoscopeDescription(m_GameVals.options.flashTime, m_GameVals.options.questionType);
}

bool TachistoscopeEngine::isRight(const std::string& answer) const
{
    return gameanswers::tachistoscopeAnswerIsRight(answer, m_AnswerText);
}

// ---------------------------------------------------------------- game 4

FlashCardEngine::FlashCardEngine(const GameServices& services, GameHost& host, FlashDisplay& view)
    : FlashGameEngine(kFlashCardGame, services, host, view)
{
}

bool FlashCardEngine::loadWords()
{
    // The load sets loadedTextName, so the comparison below sees the new text. Loading the same
    // text again keeps the card.
    const bool ok = loadGameWords();
    // A card kept to be shown again belongs to the text it came from.
    if (!ok || loadedTextName() != m_cardText)
        m_bRepeat = false;
    return ok;
}

bool FlashCardEngine::getTextTextTwoTextThreeTextFourTextFiveTextSix(std::array<std::string, 6>& texts)
{
    return nextLineTexts(texts.data(), texts.size());
}

bool FlashCardEngine::drawNextWords()
{
    std::array<std::string, 6> t;
    if (!getTextTextTwoTextThreeTextFourTextFiveTextSix(t))
        return false;
    m_FlashText = t[0];
    m_DisplayText = t[1];
    m_AnswerText = t[2];
    // The right answer is shuffled in with the wrong ones; its text, not its button's position, is
    // what isRight compares.
    m_Text = scramble4TextTextTwoTextThreeTextFour({t[2], t[3], t[4], t[5]});
    m_cardText = loadedTextName();
    return true;
}

// A repeat leaves the place in the text alone, so the line after the card comes next once it is
// answered correctly. With no words it falls through to drawNextWords, which fails.
bool FlashCardEngine::takeTurnText()
{
    // The missed card again, with its prompt and its buttons in the same order.
    if (m_bRepeat && !m_pWordList.empty())
        return true;
    return drawNextWords();
}

bool FlashCardEngine::isRight(const std::string& answer) const
{
    return gameanswers::flashCardAnswerIsRight(answer, m_AnswerText);
}

// A turn stopped by Space never gets here, so it leaves the flag as it was.
void FlashCardEngine::answered(bool right) { m_bRepeat = !right && m_GameVals.options.repeatWrongAnswers != 0; }
