#pragma once
#include <string>
#include <vector>

#include "games/core/GameEngine.h"

// What the Search/Scan game shows: the text in pages (the view), the bar of
// the search time used, and the two page buttons.
class SearchScanDisplay : public GameDisplay {
public:
    // Lays the tokens out in the view's pages (searchscan::mapWordsToScreen
    // with the view's size and font); returns the page count. The view keeps
    // the list to draw from it.
    virtual int mapWordsToScreen(std::vector<GameWordRec>& words) = 0;
    // The instruction naming the target; no page shown, nothing outlined.
    virtual void displayQuestion(const std::string& macRomanInstruction) = 0;
    // The instruction goes and the text is shown (page 1).
    virtual void startDisplay() = 0;
    virtual void showPage(int page) = 0;
    // The clicked token, on green when it is the target, else on red.
    virtual void outlineWord(int index, bool right) = 0;
    virtual void showProgress(bool shown) = 0;
    virtual void updatePercent(float percent) = 0;
    virtual void setPageButtonsEnabled(bool enabled) = 0;
    // searchscan::kUpDisabled and the like.
    virtual void showPagePictures(const char* up, const char* down) = 0;
};

// Game 5, Search/Scan: the whole text is laid out in pages, the user is told a
// word, presses Space and must click that word before the search time
// (flashTime) runs out, paging with the buttons, Z and X or the Up and Down
// arrows. The click or the time-out is scored on the tick after the one that
// shows the outline; then the game waits with the next word to find.
//
// Only the first click on a word while the search runs counts; a click after
// the time has run out, or after the first, changes nothing.
class SearchScanEngine : public GameEngine {
public:
    enum { kSearchScored = kScored };

    SearchScanEngine(const GameServices& services, GameHost& host, SearchScanDisplay& view);

    bool keyDown(Key key) override;
    // The token's text (a clicked word): right when it is the target without
    // regard to case.
    void questionAnswered(const std::string& macRomanAnswer) override;
    // A click at (x, y) of the view (y up from its bottom edge) on the page shown.
    void clickAt(float x, float y);
    void UpPageButton() { incrementPage(-1); }
    void DownPageButton() { incrementPage(+1); }
    // Loads the words again, lays them out and picks a target.
    bool changeConfiguration() override;

    const std::string& searchWord() const { return m_SearchWord; }
    int targetIndex() const { return m_targetIndex; }
    int pageCount() const { return m_PageCount; }
    int currentPage() const { return m_curPage; }
    bool answerOpen() const { return m_answerOpen; }
    bool answeredCorrect() const { return m_bAnsweredCorrect; }
    const char* upPagePicture() const { return m_upPicture; }
    const char* downPagePicture() const { return m_downPicture; }

protected:
    bool loadWords() override { return loadGameWords(); }
    void gameInitialized() override;
    void flashStateTick(bool entry) override;
    void otherStateTick(int state, bool entry) override;
    GameDisplay& display() override { return m_view; }

private:
    void layOut();
    void displayQuestion();
    void incrementPage(int step);
    void showPictures(const char* up, const char* down);
    void scoreSearch();

    SearchScanDisplay& m_view;
    std::string m_SearchWord;
    int m_targetIndex = -1;
    bool m_bAnsweredCorrect = false;
    bool m_answerOpen = false;
    int m_PageCount = 0;
    int m_curPage = 0; // 0 while no search runs
    const char* m_upPicture;
    const char* m_downPicture;
};
