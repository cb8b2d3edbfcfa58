#include "reader/app/LeafWindow.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "reader/panels/BookMarkPanels.h"
#include "foundation/stores/BookMarks.h"
#include "reader/views/BorderView.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafFile.h"
#include "reader/layout/DispImg.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "platform/StringTables.h"
#include "reader/pacing/TTS.h"

namespace {

using platform::NoteObject;

void errorMessage(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)),
                                          0, 1);
}

} // namespace

LeafWindow::LeafWindow(std::unique_ptr<platform::PacingTimer> timer, PacingSpeech* speech, QWidget* parent)
    : QMainWindow(parent), m_pTimer(timer ? std::move(timer) : platform::PacingTimer::createPrecise())
{
    auto* central = new QWidget(this);
    m_stripLayout = new QVBoxLayout(central);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(0);

    mBorderView = new BorderView(central);
    auto* inBorder = new QVBoxLayout(mBorderView);
    inBorder->setContentsMargins(0, BorderView::kBandHeight, 0, 0);
    mMainView = new MainViewExpert(mBorderView);
    mMainView->setBorderView(mBorderView);
    inBorder->addWidget(mMainView);
    m_stripLayout->addWidget(mBorderView, 1);

    mSearchWordField = new QLineEdit(central);
    mSearchWordField->setPlaceholderText(
        platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("SearchSentencePlaceholder")));
    mSearchWordField->setClearButtonEnabled(true);
    // Keys go to the keyboard map until the reader clicks into the field.
    mSearchWordField->setFocusPolicy(Qt::ClickFocus);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    searchRow->addWidget(mSearchWordField);
    m_stripLayout->addLayout(searchRow);
    setCentralWidget(central);

    mBookMarkNamePanel = new BookMarkNamePanel(this);
    mGotoBookMarkPanel = new GotoBookMarkPanel(this);

    if (!speech) {
        m_ownSpeech = std::make_unique<TtsPacingSpeech>();
        speech = m_ownSpeech.get();
    }
    // A new block repaints only what the block before it and the new one
    // cover; the view paints all of that itself (its background first).
    mMainView->setAttribute(Qt::WA_OpaquePaintEvent);
    mMainView->installEventFilter(this);
    mMainView->engine().setNeedsDisplayHandler([this] {
        // A block the loop shows is painted right after (below); a scheduled
        // paint on top would cost a second pass of the event loop per block.
        if (!(m_pacing && m_pacing->showingBlock()))
            mMainView->update(dirtyBounds());
    });

    // A back-step that replays a long text for a while shows how far it is
    // and can be stopped (the block on screen then stays).
    mMainView->engine().setLongWorkHandler([this](int64_t done, int64_t total) {
        if (done >= total) {
            m_replayProgress.reset();
            return true;
        }
        if (!m_replayProgress) {
            m_replayProgress = std::make_unique<QProgressDialog>(
                platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("ReplayingPage")),
                platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("Cancel")), 0, 1000, this);
            m_replayProgress->setWindowModality(Qt::WindowModal);
            m_replayProgress->setMinimumDuration(0);
        }
        m_replayProgress->setValue(static_cast<int>(done * 1000 / total));
        return !m_replayProgress->wasCanceled();
    });

    m_pacing = std::make_unique<PacingLoop>(mMainView->engine(), *m_pTimer);
    m_pacing->setSpeech(speech);
    // A block the loop shows is painted at once, not at the next pass of the event loop.
    m_pacing->setShownHandler([this] {
        // What the new block covers is worked out once, for the paint and for the next block.
        m_shownBounds = blockBounds();
        m_shownBoundsValid = true;
        const QRect area = m_paintedBounds | m_shownBounds;
        // A word from its picture goes straight to the screen; anything else is painted.
        if (mMainView->copyLineToScreen(area))
            m_paintedBounds = m_shownBounds;
        else
            mMainView->repaint(area);
        m_shownBoundsValid = false;
        // The moment is past: now is the time to make what the next block needs.
        mMainView->prepareNextWord();
    });
    m_pTimer->setEarlyHandler([this] { mMainView->warmNextWord(); });
    // No run advances while a modal panel is up.
    m_pacing->setSuspendedPredicate([] { return QApplication::activeModalWidget() != nullptr; });

    // Return searches; Return and Escape both give the keys back to the reader.
    connect(mSearchWordField, &QLineEdit::returnPressed, this, [this] {
        searchField();
        giveKeysToReader();
    });
    mSearchWordField->installEventFilter(this);
    mBorderView->setFocusProxy(mMainView);
    registerObservers();
    resize(640, 480);
}

LeafWindow::~LeafWindow()
{
    platform::NotificationCenter::instance().removeObserversOf(this);
    mMainView->removeEventFilter(this);
}

QRect LeafWindow::blockBounds()
{
    ReadingEngine& engine = mMainView->engine();
    // A highlighted page, the countdown character and an image drill cover the view.
    if (engine.graphics() || engine.countdownChar() != ' ' || engine.isHighlightOption())
        return mMainView->rect();
    QRect bounds;
    for (int32_t i = 0; i < engine.numLines(); ++i)
        bounds |= mMainView->inkBounds(engine.drawnLine(i));
    return bounds & mMainView->rect();
}

bool LeafWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mMainView && event->type() == QEvent::Paint)
        m_paintedBounds = m_shownBoundsValid ? m_shownBounds : blockBounds();
    if (watched == mSearchWordField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        giveKeysToReader();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void LeafWindow::registerObservers()
{
    auto& center = platform::NotificationCenter::instance();
    const auto on = [&](const char* name, std::function<void(const NoteObject&)> handler) {
        center.addObserver(name, std::move(handler), this);
    };
    const auto onPlain = [&](const char* name, void (PacingLoop::*op)()) {
        center.addObserver(name, [this, op](const NoteObject&) { ((*m_pacing).*op)(); }, this);
    };
    onPlain("StartPlayingNotification", &PacingLoop::receiveStartPlaying);
    onPlain("StopPlayingNotification", &PacingLoop::receiveStopPlaying);
    on("SetReadTimerNotification", [this](const NoteObject& o) { m_pacing->updateReadtime(o.intValue()); });
    onPlain("UpdateTargetSpeedNotification", &PacingLoop::updateTargetSpeed);
    onPlain("WordBackNotification", &PacingLoop::wordBack);
    onPlain("WordForwardNotification", &PacingLoop::wordForward);
    onPlain("PageBackNotification", &PacingLoop::pageBack);
    onPlain("PageForwardNotification", &PacingLoop::pageForward);
    on("SetBookMarkNotification", [this](const NoteObject&) { setBookMark(); });
    on("GotoBookMarkNotification", [this](const NoteObject&) { gotoBookMark(); });
    on("PercentUpdateViaSliderNotification", [this](const NoteObject& o) {
        m_pacing->updateReadPosition(static_cast<int32_t>(o.intValue()));
    });
    onPlain("BurstRepeatNotification", &PacingLoop::receiveBurstRepeat);
    onPlain("BurstForwardNotification", &PacingLoop::receiveBurstForward);
    onPlain("ManualBackNotification", &PacingLoop::receiveManualBack);
    onPlain("ManualForwardNotification", &PacingLoop::receiveManualForward);
    onPlain("ManualStartTimerNotification", &PacingLoop::receiveManualStartTimer);
    onPlain("ManualStopTimerNotification", &PacingLoop::receiveManualStopTimer);
    onPlain("FinishedSlidingNotification", &PacingLoop::receivedFinishedSliding);
    on("SentenceSearchNotification", [this](const NoteObject&) { receivedSentenceSearch(); });
    onPlain("UpdateMarginsNotificationFromUser", &PacingLoop::updateMargin);
    // Posted at logon before the new user's preferences are loaded: the
    // reading time so far still belongs to the user who was logged on.
    on("UserChangedNotification", [this](const NoteObject&) { cleanup(); });
}

void LeafWindow::controlTimingPlayingBursting(bool playing, bool bursting)
{
    m_pacing->controlTimingPlayingBursting(playing, bursting);
}

void LeafWindow::initForUser() { m_pacing->initForUser(); }

void LeafWindow::cleanup() { m_pacing->cleanup(); }

// ---------------------------------------------------------------- reading material

void LeafWindow::loadTextBufferAndSizeFromFileAtPosition(char* bytes, int32_t size, const QString& path,
                                                          int32_t position)
{
    // The run and the voice end while the old text is still there.
    m_pacing->stopForNewText();
    const int32_t words = materialWordCount(bytes, size);
    m_curFileName = path;
    mMainView->initDataWithSize(bytes, size);
    m_imageDrill.reset(); // the view let go of it with the old text
    m_pacing->textLoaded(words, position);
}

int32_t LeafWindow::materialWordCount(const char* buffer, int32_t size)
{
    // Separators at the end would count as one more word, and a text of
    // separators alone as one word: drop them first.
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    while (size > 0 && (b[size - 1] == ' ' || b[size - 1] == '\r'))
        --size;
    return size > 0 ? LeafFile::getWordCountWithSize(buffer, size) : 0;
}

void LeafWindow::showImageDrill(std::unique_ptr<DispImg> drill)
{
    if (!drill)
        return;
    m_imageDrill = std::move(drill);
    mMainView->setGraphicsList(m_imageDrill.get());
}

void LeafWindow::loadTextFromClipboardBufferAndSize(char* bytes, int32_t size)
{
    loadTextBufferAndSizeFromFileAtPosition(bytes, size, QString(), 0);
}

char* LeafWindow::bufferAndSize(int32_t& size) { return mMainView->engine().bufferAndSize(size); }

// ---------------------------------------------------------------- commands

bool LeafWindow::textFileLoaded()
{
    if (m_curFileName.isEmpty())
        errorMessage("TextNotLoaded");
    return !m_curFileName.isEmpty();
}

void LeafWindow::setBookMark()
{
    if (!textFileLoaded())
        return;
    mBookMarkNamePanel->initializeWithFilePathAndPosition(m_curFileName, mMainView->engine().position());
    mBookMarkNamePanel->exec();
}

void LeafWindow::gotoBookMark()
{
    if (!m_pacing->navigationAllowed())
        return;
    if (!textFileLoaded())
        return;
    BookMarks store;
    store.initPathList();
    store.initFileListFromPath(m_curFileName);
    const int count = store.bookMarkCountForCurrentPath();
    if (count == 0) {
        errorMessage("NoBookMarks");
        return;
    }
    if (count == 1) {
        applyBookMarkPosition(store.positionForCurrentPathAtIndex(0));
        return;
    }
    mGotoBookMarkPanel->initializeWithFilePath(m_curFileName);
    mGotoBookMarkPanel->exec();
    if (!mGotoBookMarkPanel->canceled())
        applyBookMarkPosition(mGotoBookMarkPanel->position());
}

void LeafWindow::applyBookMarkPosition(int position)
{
    if (position >= 0)
        m_pacing->applyPosition(position);
}

void LeafWindow::giveKeysToReader() { mMainView->setFocus(Qt::OtherFocusReason); }

void LeafWindow::receivedSentenceSearch() { searchField(); }

void LeafWindow::searchField()
{
    if (m_pacing->navigationAllowed())
        mMainView->engine().searchString(mSearchWordField->text());
}
