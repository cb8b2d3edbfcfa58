/*
 * Builds a modal dialog around a reading view, a pacing timer and a ScreenTestRun, and lets the
 * run drive the dialog through handlers set in the constructor. The setters load text or pictures,
 * options and window frame; run() starts the run and places the window. A finished run and a
 * cancelled one both pass through finished(), and differ in m_bCanceled and the dialog result. The
 * setters depend on each other: setGraphicsFromSetAndFile overrides the m_size and m_options left
 * by setTestOptions, and setSpeaking reads the m_bGraphics it sets.
 */
#include "training/panels/TimedScreenTestPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "foundation/base/LeafVersion.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/MacRoman.h"
#include "platform/PacingTimer.h"
#include "platform/StringTables.h"
#include "reader/layout/DispImg.h"
#include "reader/pacing/PacingLoop.h"
#include "reader/pacing/TTS.h"
#include "reader/views/BorderView.h"
#include "reader/views/MainViewTest.h"
#include "training/tests/ScreenTestRun.h"

namespace {

QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

} // namespace

// A null timer is replaced by a precise one on the same clock that the run gets, so pacing and
// measuring share one time base.
TimedScreenTestPanel::TimedScreenTestPanel(QWidget* parent, std::unique_ptr<platform::PacingTimer> timer,
                                           platform::Clock* clock, PacingSpeech* speech)
    : QDialog(parent), m_pTimer(timer ? std::move(timer) : platform::PacingTimer::createPrecise(clock))
{
    setModal(true);
    mTextTypeTxt = new QLabel(this);
    mTextTypeTxt->setAlignment(Qt::AlignCenter);
    QFont banner = mTextTypeTxt->font();
    banner.setBold(true);
    mTextTypeTxt->setFont(banner);
    mStoryTxt = new QLabel(this);
    mStoryTxt->setTextFormat(Qt::PlainText);
    mPercentTxt = new QLabel(this);
    mPercentTxt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mCancelButton = new QPushButton(text("ScreenTestCancel"), this);
    // Keys go to nothing but Escape while the text flashes.
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &QPushButton::clicked, this, &TimedScreenTestPanel::CancelButton);

    mBorderView = new BorderView(this);
    auto* inBorder = new QVBoxLayout(mBorderView);
    // The top margin of kBandHeight keeps the reading view from covering that strip of the border
    // view.
    inBorder->setContentsMargins(0, BorderView::kBandHeight, 0, 0);
    mMainView = new MainViewTest(mBorderView);
    mMainView->setBorderView(mBorderView);
    inBorder->addWidget(mMainView);

    auto* top = new QHBoxLayout;
    top->addWidget(mStoryTxt, 1);
    top->addWidget(mTextTypeTxt, 1);
    top->addWidget(mPercentTxt, 1);
    top->addWidget(mCancelButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(top);
    column->addWidget(mBorderView, 1);

    // The speech passed in stays the caller's; only the one made here is owned, through
    // m_ownSpeech.
    if (!speech) {
        m_ownSpeech = std::make_unique<TtsPacingSpeech>();
        speech = m_ownSpeech.get();
    }
    // The run works on the view's engine and the panel's timer, so both must exist before this
    // line.
    m_run = std::make_unique<ScreenTestRun>(mMainView->engine(), *m_pTimer, clock);
    m_run->setSpeech(speech);
    // What the run shows is painted at once; anything else changes at the next pass.
    mMainView->engine().setNeedsDisplayHandler([this] {
        if (!m_run->showingBlock())
            mMainView->update();
    });
    m_run->setShownHandler([this] { mMainView->paintNow(); });
    m_run->setPercentHandler([this](int32_t percent) { showPercent(percent); });
    // Clean up first, then end exec() with Accepted.
    m_run->setFinishedHandler([this] {
        finished();
        done(QDialog::Accepted);
    });
    m_pTimer->setEarlyHandler([this] { mMainView->warmNextWord(); });
}

// Members die in reverse order of declaration, so without the reset m_pDispImg would go before the
// run that holds its pointer.
TimedScreenTestPanel::~TimedScreenTestPanel()
{
    // The run lets go of the timer before it goes.
    m_run.reset();
}

void TimedScreenTestPanel::showPercent(int32_t percent) { mPercentTxt->setText(QStringLiteral("%1 percent").arg(percent)); }

// Clears what an earlier image drill left behind: the hidden percent and m_bGraphics.
void TimedScreenTestPanel::initialize()
{
    m_run->initialize();
    showPercent(0);
    mPercentTxt->show();
    m_bGraphics = false;
    m_bCanceled = false;
    setWindowTitle(QStringLiteral("%1 (User - %2)").arg(LeafVersion::leafVersionString(), LeafAdmin::instance().userName()));
}

// A null buffer is ignored and the view keeps what it has.
void TimedScreenTestPanel::setTextWithSize(char* text, int32_t size)
{
    if (text)
        mMainView->initDataWithSize(text, size);
}

void TimedScreenTestPanel::setStoryIsStory(const std::string& macRomanName, bool isStory)
{
    const QString name = platform::MacRoman::toQString(macRomanName);
    mStoryTxt->setText(isStory ? QStringLiteral("Story: %1").arg(name) : name);
}

void TimedScreenTestPanel::setBanner(bool comprehensionTest)
{
    mTextTypeTxt->setText(comprehensionTest ? QStringLiteral("COMPREHENSION TEST IN PROGRESS")
                                            : QStringLiteral("DRILL SESSION IN PROGRESS"));
}

// Limits the window to the visible screen. On a 1920 by 1080 screen at 0,0, an 800 by 600 window
// gets left 560 and top 480. A negative option gives a zero width or height.
void TimedScreenTestPanel::setTestOptions(const OptionsRec& options)
{
    const QRect screen = ObjUtils::visibleRect();
    const int w = std::min(screen.width(), options.windowWidth);
    const int h = std::min(screen.height(), options.windowHeight);
    // Centred across the screen, at its bottom edge.
    m_size = QRect(screen.left() + (screen.width() - w) / 2, screen.top() + screen.height() - h, std::max(w, 0),
                   std::max(h, 0));
    mMainView->setOptions(options);
    m_options = options;
}

void TimedScreenTestPanel::setGraphicsFromSetAndFile(const std::string& setName, const std::string& fileName)
{
    m_bGraphics = true;
    m_size = ObjUtils::visibleRect();
    mPercentTxt->hide();
    // The view lets go of the last list only once it holds the new one.
    auto list = std::make_unique<DispImg>();
    list->loadImgFromSetAndFile(setName, fileName);
    mMainView->setGraphicsList(list.get());
    m_run->setGraphicsList(list.get());
    m_pDispImg = std::move(list);
    // Only the panel's copy of the options changes: the margin becomes the full window width and
    // the delays return to their defaults.
    m_options.font.margin = m_size.width();
    m_options.delay = DelayRec{};
    mMainView->setOptions(m_options);
}

// Must follow setGraphicsFromSetAndFile, since an image drill is kept silent by m_bGraphics.
void TimedScreenTestPanel::setSpeaking(bool speaking) { m_run->setSpeaking(speaking && !m_bGraphics); }

void TimedScreenTestPanel::run()
{
    m_run->run();
    setGeometry(m_size);
}

int32_t TimedScreenTestPanel::getWPM() const { return m_run->getWPM(); }

void TimedScreenTestPanel::finished()
{
    m_run->stop();
    mBorderView->resetMarginOverride();
}

// Calls QDialog::reject() by its full name, because this class's reject() calls CancelButton() and
// would recurse without end.
void TimedScreenTestPanel::CancelButton()
{
    m_bCanceled = true;
    finished();
    QDialog::reject();
}
