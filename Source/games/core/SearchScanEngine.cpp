/*
 * Runs the search as a cycle over the base engine's states. Between searches the next target is
 * already chosen and its instruction shown; the entry tick of the flash state opens the answer and
 * starts the clock, and a click or the time-out stores the result in m_bAnsweredCorrect and moves
 * to kScored, where a later tick scores it and picks the next target. Clicks need both
 * m_answerOpen and the kFlash state, while paging needs only an m_curPage of 1 or more.
 */
#include "games/core/SearchScanEngine.h"

#include <algorithm>

#include "games/core/GameAnswers.h"
#include "games/core/SearchScanRules.h"

SearchScanEngine::SearchScanEngine(const GameServices& services, GameHost& host, SearchScanDisplay& view)
    : GameEngine(kSearchScanGame, services, host), m_view(view), m_upPicture(searchscan::kUpDisabled),
      m_downPicture(searchscan::kDownDisabled)
{
}

// ---------------------------------------------------------------- set-up

void SearchScanEngine::gameInitialized()
{
    m_answerOpen = false;
    m_view.showProgress(false);
    m_view.setPageButtonsEnabled(false);
    showPictures(searchscan::kUpDisabled, searchscan::kDownDisabled);
    layOut();
    displayQuestion();
}

bool SearchScanEngine::changeConfiguration()
{
    // The words are laid out and a target picked even when the base class reports failure, so that
    // the page count and the target index match the list as it stands after the call.
    const bool ok = GameEngine::changeConfiguration();
    layOut();
    displayQuestion();
    return ok;
}

void SearchScanEngine::layOut() { m_PageCount = m_pWordList.empty() ? 0 : m_view.mapWordsToScreen(m_pWordList); }

void SearchScanEngine::displayQuestion()
{
    m_curPage = 0;
    // Any random number will do, since chooseTarget reduces it to the size of the list. A list
    // that is empty or holds no word gives -1, and the search word and the instruction are then
    // empty.
    m_targetIndex = m_pWordList.empty() ? -1 : searchscan::chooseTarget(m_pWordList, m_services.random->next());
    m_SearchWord = m_targetIndex < 0 ? std::string() : m_pWordList[static_cast<size_t>(m_targetIndex)].word;
    m_view.displayQuestion(m_targetIndex < 0 ? std::string() : searchscan::instruction(m_SearchWord));
}

// ---------------------------------------------------------------- keys and clicks

bool SearchScanEngine::keyDown(Key key)
{
    switch (key) {
    case Key::Z:
    case Key::Up:
        UpPageButton();
        return true;
    case Key::X:
    case Key::Down:
        DownPageButton();
        return true;
    case Key::Space:
        // Space starts a search; it does not stop one.
        if (m_curState == kIdle)
            button_StartStop(true);
        // Reported as handled during a search too, so the base class does not get the key.
        return true;
    default:
        return GameEngine::keyDown(key);
    }
}

void SearchScanEngine::incrementPage(int step)
{
    // Pages turn while the text is on screen.
    if (m_curPage < 1)
        return;
    m_curPage = searchscan::incrementPage(m_curPage, step, m_PageCount);
    m_view.showPage(m_curPage);
    showPictures(searchscan::upPicture(m_curPage), searchscan::downPicture(m_curPage, m_PageCount));
}

void SearchScanEngine::showPictures(const char* up, const char* down)
{
    m_upPicture = up;
    m_downPicture = down;
    m_view.showPagePictures(up, down);
}

void SearchScanEngine::clickAt(float x, float y)
{
    if (!m_answerOpen || m_curState != kFlash)
        return;
    // Passing m_curPage keeps tokens of other pages, whose boxes lie in the same area, from being
    // hit.
    const int index = searchscan::hitTest(m_pWordList, m_curPage, x, y);
    if (index < 0)
        return;
    const std::string& word = m_pWordList[static_cast<size_t>(index)].word;
    // The outline comes first because questionAnswered gets only the text, not the index. The
    // comparison is by text, so the same word elsewhere in the text is right too.
    m_view.outlineWord(index, gameanswers::sameIgnoringCase(word, m_SearchWord));
    questionAnswered(word);
}

void SearchScanEngine::questionAnswered(const std::string& answer)
{
    if (!m_answerOpen || m_curState != kFlash)
        return;
    m_answerOpen = false;
    stopDisplayTimer();
    m_bAnsweredCorrect = gameanswers::sameIgnoringCase(answer, m_SearchWord);
    setState(kScored);
}

// ---------------------------------------------------------------- the timer's states

void SearchScanEngine::flashStateTick(bool entry)
{
    if (entry) {
        // Without a target there is nothing to find, so the search stops before the clock starts
        // or the answer opens.
        if (m_targetIndex < 0) {
            button_StartStop(false);
            showLoadingMessage();
            return;
        }
        m_view.updatePercent(0);
        m_view.showProgress(true);
        m_view.setPageButtonsEnabled(true);
        m_curPage = 1;
        m_view.startDisplay();
        m_view.showPage(m_curPage);
        m_bAnsweredCorrect = false;
        m_answerOpen = true;
        startDisplayTimer();
        // A new search starts on page 1, so up is disabled; down becomes usable from two pages on,
        // and otherwise keeps its present picture.
        showPictures(searchscan::kUpDisabled, m_PageCount >= 2 ? searchscan::kDownUsable : m_downPicture);
        return;
    }
    // A tick may come after the time is up, so the bar is held at 100.
    m_view.updatePercent(static_cast<float>(std::min<uint32_t>(getDisplayPercent(), 100)));
    if (displayTimerExpired()) {
        // The time ran out: a wrong answer.
        showPictures(searchscan::kUpDisabled, searchscan::kDownDisabled);
        m_answerOpen = false;
        m_bAnsweredCorrect = false;
        setState(kScored);
    }
}

void SearchScanEngine::otherStateTick(int state, bool entry)
{
    // The entry tick leaves the outline on screen; the next one scores.
    if (state != kScored || entry)
        return;
    scoreSearch();
}

void SearchScanEngine::scoreSearch()
{
    showPictures(searchscan::kUpDisabled, searchscan::kDownDisabled);
    scoreAnswer(m_bAnsweredCorrect);
    button_StartStop(false);
    m_view.showProgress(false);
    m_view.setPageButtonsEnabled(false);
    winIfDue();
    m_view.idle();
    // Comes after the scoring because it replaces the target; it also sets m_curPage to 0, which
    // stops paging until the next search.
    displayQuestion();
}
