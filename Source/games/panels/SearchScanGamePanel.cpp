#include "games/panels/SearchScanGamePanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "games/core/SearchScanRules.h"
#include "games/panels/Game5View.h"
#include "platform/MacRoman.h"

namespace {

constexpr int kPictureSize = 22;

// The page buttons' four pictures, drawn here: an arrow up or down, dark
// while there is a page that way, pale when there is none.
QIcon pagePicture(const QString& name)
{
    const bool up = name.startsWith(QLatin1String("g5u"));
    const bool usable = name == QLatin1String(searchscan::kUpUsable) || name == QLatin1String(searchscan::kDownUsable);
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = kPictureSize;
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(s / 2, 3);
        arrow.lineTo(s - 3, s - 5);
        arrow.lineTo(3, s - 5);
    } else {
        arrow.moveTo(3, 5);
        arrow.lineTo(s - 3, 5);
        arrow.lineTo(s / 2, s - 3);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, usable ? QColor(40, 40, 40) : QColor(200, 200, 200));
    p.end();
    QIcon icon;
    // Shown the same whether the button is enabled or not: the picture says it.
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

QToolButton* pageButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(kPictureSize, kPictureSize));
    b->setAutoRaise(false);
    return b;
}

} // namespace

// What the engine shows, spread over the view, the bar and the buttons.
class SearchScanGamePanel::Screen : public SearchScanDisplay {
public:
    explicit Screen(SearchScanGamePanel& panel) : m_panel(panel) {}
    void initialize() override { m_panel.mGame5View->initialize(); }
    void setOptions(const GameOptionsRec& options) override { m_panel.mGame5View->setOptions(options); }
    void idle() override { m_panel.mGame5View->idle(); }
    int mapWordsToScreen(std::vector<GameWordRec>& words) override
    {
        return m_panel.mGame5View->mapWordsToScreen(words);
    }
    void displayQuestion(const std::string& instruction) override
    {
        m_panel.mGame5View->displayQuestion(platform::MacRoman::toQString(instruction));
    }
    void startDisplay() override { m_panel.mGame5View->startDisplay(); }
    void showPage(int page) override { m_panel.mGame5View->showPage(page); }
    void outlineWord(int index, bool right) override { m_panel.mGame5View->outlineWord(index, right); }
    void showProgress(bool shown) override { m_panel.mGame5ProgressView->setVisible(shown); }
    void updatePercent(float percent) override { m_panel.mGame5ProgressView->updatePercent(percent); }
    void setPageButtonsEnabled(bool enabled) override
    {
        m_panel.mUpPageButton->setEnabled(enabled);
        m_panel.mDownPageButton->setEnabled(enabled);
    }
    void showPagePictures(const char* up, const char* down) override { m_panel.showPagePictures(up, down); }

private:
    SearchScanGamePanel& m_panel;
};

SearchScanGamePanel::SearchScanGamePanel(QWidget* parent, const GameServices& services)
    : GameBasePanel(kSearchScanGame, services, parent)
{
    mGame5View = new Game5View(this);
    mGame5ProgressView = new Game5ProgressView(this);
    mUpPageButton = pageButton(this);
    mDownPageButton = pageButton(this);
    m_screen = std::make_unique<Screen>(*this);
    auto engine = std::make_unique<SearchScanEngine>(this->services(), *this, *m_screen);
    SearchScanEngine* game = engine.get();
    mGame5View->setClickHandler([game](float x, float y) { game->clickAt(x, y); });
    installGame(std::move(engine), mGame5View, "SearchScanHelp");

    // Under the text: the time bar, then the page buttons at the right.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(mGame5ProgressView, 1, Qt::AlignVCenter);
    row->addWidget(mUpPageButton);
    row->addWidget(mDownPageButton);
    gameArea()->addLayout(row);
    // The bar keeps its place while hidden, so nothing moves when a search starts.
    QSizePolicy keep = mGame5ProgressView->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    mGame5ProgressView->setSizePolicy(keep);
    connect(mUpPageButton, &QToolButton::clicked, this, &SearchScanGamePanel::UpPageButton);
    connect(mDownPageButton, &QToolButton::clicked, this, &SearchScanGamePanel::DownPageButton);
    showPagePictures(searchscan::kUpDisabled, searchscan::kDownDisabled);
    // As wide as the view: the bar and the buttons line up under the text.
    resize(Game5View::kWidth + 32, 600);
}

SearchScanGamePanel::~SearchScanGamePanel()
{
    // The engine goes first: it may still report to the screen while it finishes.
    engine().finish();
}

void SearchScanGamePanel::showPagePictures(const char* up, const char* down)
{
    m_upPicture = QString::fromLatin1(up);
    m_downPicture = QString::fromLatin1(down);
    mUpPageButton->setIcon(pagePicture(m_upPicture));
    mDownPageButton->setIcon(pagePicture(m_downPicture));
}
