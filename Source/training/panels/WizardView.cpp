/*
 * Builds the tab pages, fills the Menu and Expert pages with pictures and explanation labels, and
 * turns raw mouse events into highlighting, text and sound. Mouse moves over the current page or
 * its children arrive in eventFilter, are mapped to page coordinates and go to mouseMovedAt, which
 * asks the wizard rules what lies there and applies the answer through hilightMenuAtIndex and
 * changeExpertText. Tab changes take a separate path through tabChanged, which can turn a change
 * back. m_reverting marks the tab changes the view makes itself, so that they are not validated or
 * announced.
 */
#include "training/panels/WizardView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "foundation/base/ObjUtils.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/StringTables.h"
#include "reader/views/StripStyle.h"

namespace {

QString text(const char* table, const QString& key)
{
    return platform::StringTables::text(QString::fromLatin1(table), key);
}

} // namespace

WizardView::WizardView(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("mTabView"));
    for (int i = 0; i < wizard::kTabCount; ++i) {
        m_pages[i] = new QWidget(this);
        m_layouts[i] = new QVBoxLayout(m_pages[i]);
        addTab(m_pages[i], wizard::tabLabel(static_cast<wizard::Tab>(i)));
    }
    buildMenuPage();
    buildExpertPage();
    playSound = [this] { playWizardSound(); };
    // Connected after the pages are added, because the first tab added to an empty QTabWidget
    // becomes current and emits currentChanged. m_shownTab starts at 0 to match that tab.
    connect(this, &QTabWidget::currentChanged, this, &WizardView::tabChanged);
    trackMouseOver(page(wizard::Tab::Menu));
    trackMouseOver(page(wizard::Tab::Expert));
    // No picture is highlighted yet; the call is made for the general explanation it puts in the
    // label.
    hilightMenuAtIndex(false, 0);
    changeExpertText(-1);
}

WizardView::~WizardView() = default;

void WizardView::buildMenuPage()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const auto& pictures = wizard::menuPictures();
    for (int i = 0; i < wizard::kMenuPictureCount; ++i) {
        m_normal[i] = stripstyle::image(QString::fromLatin1(pictures[i].normal));
        m_highlighted[i] = stripstyle::image(QString::fromLatin1(pictures[i].highlighted));
        auto* b = new QToolButton(page(wizard::Tab::Menu));
        b->setObjectName(QStringLiteral("menuPicture%1").arg(i));
        b->setAutoRaise(true);
        // A picture that did not load has an empty size, so a fixed one keeps the button's place
        // in the grid.
        b->setIconSize(m_normal[i].isNull() ? QSize(136, 100) : m_normal[i].size());
        b->setIcon(QIcon(m_normal[i]));
        b->setAccessibleName(text("Display", QString::fromLatin1(pictures[i].explainKey)));
        mMenuPictures[i] = b;
        // Five buttons to a row: index 7 goes to row 1, column 2.
        grid->addWidget(b, i / 5, i % 5, Qt::AlignCenter);
    }
    mMenuExplainTxt = new QLabel(page(wizard::Tab::Menu));
    mMenuExplainTxt->setObjectName(QStringLiteral("mMenuExplainTxt"));
    mMenuExplainTxt->setWordWrap(true);
    mMenuExplainTxt->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mMenuExplainTxt->setMinimumHeight(72);
    mMenuExplainTxt->setFrameShape(QFrame::StyledPanel);
    mMenuExplainTxt->setMargin(8);
    QVBoxLayout* l = pageLayout(wizard::Tab::Menu);
    l->addLayout(grid);
    l->addWidget(mMenuExplainTxt);
}

void WizardView::buildExpertPage()
{
    auto* row = new QHBoxLayout;
    mExpertPicture = new QLabel(page(wizard::Tab::Expert));
    mExpertPicture->setObjectName(QStringLiteral("mExpertPicture"));
    mExpertPicture->setPixmap(stripstyle::image(QStringLiteral("wizard_expert.png")));
    mExpertPicture->setFixedSize(wizard::kExpertPictureWidth, wizard::kExpertPictureHeight);
    // Drawn from the label's top left corner, so a point relative to the label is also a point of
    // the picture, as mouseMovedAt assumes.
    mExpertPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mExpertExplainTxt = new QLabel(page(wizard::Tab::Expert));
    mExpertExplainTxt->setObjectName(QStringLiteral("mExpertExplainTxt"));
    mExpertExplainTxt->setWordWrap(true);
    mExpertExplainTxt->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mExpertExplainTxt->setFrameShape(QFrame::StyledPanel);
    mExpertExplainTxt->setMargin(8);
    row->addWidget(mExpertPicture, 0, Qt::AlignTop);
    row->addWidget(mExpertExplainTxt, 1);
    pageLayout(wizard::Tab::Expert)->addLayout(row);
}

void WizardView::trackMouseOver(QWidget* p)
{
    // Every widget of the page passes its mouse movements on to this view.
    p->setMouseTracking(true);
    p->installEventFilter(this);
    for (QWidget* child : p->findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

void WizardView::initWithMenuExpertMode()
{
    // The constructor reached just the widgets that existed then; controls put into the pages
    // since are picked up here. Installing the same filter on a widget again does not make it run
    // twice.
    trackMouseOver(page(wizard::Tab::Menu));
    trackMouseOver(page(wizard::Tab::Expert));
    setFocus();
}

bool WizardView::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* shown = currentWidget();
    // Positions are read as points of the current page, so events from widgets outside it go
    // straight to the base class.
    if (!w || !shown || (w != shown && !shown->isAncestorOf(w)))
        return QTabWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        mouseMovedAt(w == shown ? move->position() : QPointF(w->mapTo(shown, move->position().toPoint())));
    } else if (event->type() == QEvent::Leave && w == shown) {
        // Off the page nothing is under the mouse.
        mouseMovedAt(QPointF(-1, -1));
    }
    return QTabWidget::eventFilter(watched, event);
}

void WizardView::mouseMovedAt(const QPointF& pagePoint)
{
    const wizard::Tab tab = selectedTab();
    // A picture still highlighted from the Menu tab is put back at the first mouse move reported
    // on another tab, not at the tab change itself.
    if (tab != wizard::Tab::Menu && m_hover.highlighted() >= 0) {
        const wizard::MenuHover::Change change = m_hover.leaveTab();
        hilightMenuAtIndex(false, change.restore);
    }
    if (tab != wizard::Tab::Expert)
        changeExpertText(-1);
    if (tab == wizard::Tab::Expert) {
        const QPointF inPicture = pagePoint - QPointF(mExpertPicture->pos());
        changeExpertText(wizard::expertRegionAt(inPicture));
    }
    if (tab == wizard::Tab::Menu) {
        std::vector<QRectF> frames;
        frames.reserve(mMenuPictures.size());
        // The frames are taken afresh at each move, since the layout may have moved or resized the
        // buttons, and in page coordinates to match pagePoint.
        for (QToolButton* b : mMenuPictures)
            frames.push_back(QRectF(b->mapTo(page(wizard::Tab::Menu), QPoint(0, 0)), QSizeF(b->size())));
        const int picture = wizard::menuPictureAt(frames, pagePoint);
        const wizard::MenuHover::Change change =
            m_hover.moveOver(picture, CurrentPrefs::instance().boolValue("MenuSound"));
        // Restore before highlighting: both calls write the same explanation label, so the other
        // order would leave the general message under a highlighted picture.
        if (change.restore >= 0)
            hilightMenuAtIndex(false, change.restore);
        if (change.highlight >= 0)
            hilightMenuAtIndex(true, change.highlight);
        if (change.playSound && playSound)
            playSound();
    }
}

void WizardView::hilightMenuAtIndex(bool on, int index)
{
    // Lets callers pass -1 for "no picture" without a check of their own.
    if (index < 0 || index >= wizard::kMenuPictureCount)
        return;
    mMenuPictures[index]->setIcon(QIcon(on ? m_highlighted[index] : m_normal[index]));
    const char* key = on ? wizard::menuPictures()[index].explainKey : wizard::kGeneralMenuMessage;
    mMenuExplainTxt->setText(text("Display", QString::fromLatin1(key)));
}

void WizardView::changeExpertText(int index)
{
    mExpertExplainTxt->setText(text("Wizard", wizard::expertKey(index)));
}

void WizardView::selectTab(wizard::Tab tab)
{
    // setCurrentIndex emits currentChanged before it returns, so the flag makes tabChanged skip
    // both callbacks. m_shownTab is then updated here, read back from the widget because
    // QTabWidget may not take the index asked for.
    m_reverting = true;
    setCurrentIndex(static_cast<int>(tab));
    m_reverting = false;
    m_shownTab = currentIndex();
}

void WizardView::tabChanged(int index)
{
    if (m_reverting || index < 0)
        return;
    const auto tab = static_cast<wizard::Tab>(index);
    // currentChanged comes after the switch, so a refused tab is already showing and has to be
    // undone. With tab 0 shown and tab 2 refused, the view returns to 0 and m_shownTab never
    // becomes 2. The first question is silent; the second, with warn set, comes once the old tab
    // is back.
    if (validateTabChange && !validateTabChange(tab, false)) {
        // Back to the tab shown, then say why.
        m_reverting = true;
        setCurrentIndex(m_shownTab);
        m_reverting = false;
        validateTabChange(tab, true);
        return;
    }
    m_shownTab = index;
    if (didSelectTab)
        didSelectTab(tab);
}

void WizardView::playWizardSound()
{
    // The clip is kept after the first successful load. If there is no audio output or no file,
    // the pointer stays null and the next call tries again.
    if (!m_wizardSound) {
        // Sound output lives in the media module, loaded at first use.
        const std::string path = ObjUtils::internalPath() + "wizard.wav";
        // With an error code, a failing file check gives false instead of throwing.
        std::error_code ec;
        if (!platform::media::hasAudioOutput() || !std::filesystem::is_regular_file(path, ec))
            return;
        m_wizardSound = platform::media::api()->loadSoundClip(path);
    }
    if (m_wizardSound)
        m_wizardSound->play();
}
