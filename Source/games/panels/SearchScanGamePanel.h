#pragma once
#include <memory>

#include "games/core/SearchScanEngine.h"
#include "games/panels/GameBasePanel.h"

class Game5ProgressView;
class Game5View;
class QToolButton;

// Game 5, Search/Scan: the text in a Game5View, the bar of the search time
// used and the two page buttons under it, and the SearchScanEngine. A click on
// a word goes straight to this panel's engine.
class SearchScanGamePanel : public GameBasePanel {
    Q_OBJECT
public:
    explicit SearchScanGamePanel(QWidget* parent = nullptr, const GameServices& services = {});
    ~SearchScanGamePanel() override;

    Game5View* view() const { return mGame5View; }
    SearchScanEngine& searchScan() { return static_cast<SearchScanEngine&>(engine()); }

    void UpPageButton() { searchScan().UpPageButton(); }
    void DownPageButton() { searchScan().DownPageButton(); }
    // The picture each page button shows ("g5ui.png" and the like).
    QString upPicture() const { return m_upPicture; }
    QString downPicture() const { return m_downPicture; }

    QToolButton* mUpPageButton;
    QToolButton* mDownPageButton;
    Game5View* mGame5View;
    Game5ProgressView* mGame5ProgressView;

private:
    class Screen;
    void showPagePictures(const char* up, const char* down);

    std::unique_ptr<Screen> m_screen;
    QString m_upPicture;
    QString m_downPicture;
};
