/*
 * Runs a self-paced reading test: it shows a story, times the reading, then alternates between the
 * story and the quiz until the test is scored or given up. The initialize call must come before
 * each exec(), since it loads the text, starts the timing and clears m_bFinished, without which
 * exec() would skip its loop. The buttons end one round of the dialog with a code, and exec()
 * decides from it whether to run the quiz. The quiz is prepared once per test and later only shown
 * again, which keeps its answers. The result is logged either when the quiz ends or when the
 * reading is cancelled.
 */
#include "training/panels/TimedReadTestPanel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/panels/TimedQuizPanel.h"

namespace {

QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
QString display(const std::string& macRoman) { return platform::MacRoman::toQString(macRoman); }

// The story as the text view shows it: its line ends as Qt's.
QString storyText(const char* buffer, int32_t count)
{
    // A negative count is taken as 0; converted to size_t as it is, it would become a huge length.
    QString s = platform::MacRoman::toQString(std::string_view(buffer, static_cast<size_t>(std::max(count, 0))));
    // Pairs are replaced before single returns: the other way round, "a\r\nb" would become
    // "a\n\nb", with an empty line added.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

} // namespace

TimedReadTestPanel::TimedReadTestPanel(QWidget* parent, platform::Clock* clock) : QDialog(parent), m_timing(clock)
{
    setModal(true);
    mTitleText = new QLabel(this);
    mTitleText->setTextFormat(Qt::PlainText);
    mTitleText->setAlignment(Qt::AlignCenter);
    mTextView = new QPlainTextEdit(this);
    mTextView->setReadOnly(true);
    // Key presses in the text view pass through eventFilter() first, which gives the up and down
    // arrows their scrolling.
    mTextView->installEventFilter(this);
    mTimer = new QProgressBar(this);
    mTimer->setTextVisible(false);
    mTimer->setMaximumWidth(120);
    mDoneButton = new QPushButton(text("TestDone"), this);
    mCancelButton = new QPushButton(text("TestCancel"), this);
    mBackToQuizButton = new QPushButton(text("TestBackToQuiz"), this);
    connect(mDoneButton, &QPushButton::clicked, this, &TimedReadTestPanel::DoneButton);
    connect(mCancelButton, &QPushButton::clicked, this, &TimedReadTestPanel::CancelButton);
    connect(mBackToQuizButton, &QPushButton::clicked, this, &TimedReadTestPanel::BackToQuizButton);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mTimer);
    buttons->addStretch(1);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mBackToQuizButton);
    buttons->addWidget(mDoneButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTitleText);
    column->addWidget(mTextView, 1);
    column->addLayout(buttons);

    mTimedQuizPanel = new TimedQuizPanel(this);
}

TimedReadTestPanel::~TimedReadTestPanel() = default;

void TimedReadTestPanel::initializeBufWithCountAndSetNameAndStoryName(const char* buffer, int32_t count,
                                                                      const std::string& setName,
                                                                      const std::string& storyName)
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    resize(SelfPacedFrame::kWidth, SelfPacedFrame::kHeight);
    m_bCancel = false;
    m_bQuizPrepared = false;
    m_bFinished = false;
    m_setName = setName;
    m_storyName = storyName;
    m_log.begin(setName, storyName);

    mDoneButton->show();
    mCancelButton->show();
    mBackToQuizButton->hide();
    mBackToQuizButton->setDefault(false);
    mDoneButton->setDefault(true);
    // The panel is kept between tests: without this, the key focus stays on the
    // last test's Back To Quiz, which takes the default when shown, and Return
    // and the arrow keys do nothing.
    mTextView->setFocus();
    setWindowTitle(text("SelfPacedTitle"));
    mTitleText->setText(QStringLiteral("Timed Test in Normal Read Mode\nStory Set: %1, Story: %2")
                            .arg(display(setName), display(storyName)));
    // A font size of zero or less falls back to 18.
    const double size = misc.fontSize > 0 ? misc.fontSize : 18;
    mTextView->document()->setDefaultFont(ObjUtils::fontWithNameSize(misc.fontName, size));
    mTextView->setPlainText(buffer ? storyText(buffer, count) : QString());
    const int32_t words = buffer ? LeafFile::getWordCountWithSize(buffer, count) : 0;

    // The frame is placed after the font, title and buttons are set, because its height is worked
    // out from the line spacing and the room the layout leaves for the text.
    placeFrame();
    mTextView->verticalScrollBar()->setValue(0);
    mTimer->setRange(0, 0); // animated while the story is shown
    // Timing starts last, after the text has been loaded and laid out.
    m_timing.start(words);
}

void TimedReadTestPanel::placeFrame()
{
    // Applies the pending layout now, so that the viewport height read below reflects the buttons
    // just shown or hidden.
    if (layout())
        layout()->activate();
    const QFontMetricsF metrics(mTextView->document()->defaultFont());
    const double margin = mTextView->document()->documentMargin();
    // What the lines may fill: the viewport less the document's margins.
    const int lineArea = std::max(1, mTextView->viewport()->height() - static_cast<int>(std::ceil(2 * margin)));
    // The frame is computed from the line height, the panel's height and the part of it that lines
    // can use. With a viewport of 400 and a margin of 4, that part is 400 - 8 = 392.
    setGeometry(SelfPacedFrame::frame(ObjUtils::visibleRect(), metrics.lineSpacing(), height(), lineArea));
}

int TimedReadTestPanel::exec()
{
    while (!m_bFinished) {
        const int step = QDialog::exec();
        // A code other than kQuiz ends the test; Cancel has already logged it by then.
        if (step != kQuiz)
            break;
        // The quiz is prepared on the first pass alone. A false result means the user went back to
        // the story, so the loop shows the dialog again.
        if (runQuiz(!m_bQuizPrepared))
            break;
        showStoryAgain();
    }
    m_bFinished = true;
    // A range of 0 to 1 ends the busy animation that the range 0 to 0 started.
    mTimer->setRange(0, 1);
    return m_bCancel ? QDialog::Rejected : QDialog::Accepted;
}

bool TimedReadTestPanel::runQuiz(bool prepare)
{
    if (prepare) {
        mTimedQuizPanel->initializeSetNameAndStoryNameFromForced(m_setName, m_storyName, false);
        m_bQuizPrepared = true;
    }
    // Set before every run, not just the first, since the time spent rereading the story can
    // change the speed.
    mTimedQuizPanel->setCompTime(m_timing.wpm());
    mTimedQuizPanel->exec();
    mTimedQuizPanel->hide();
    if (mTimedQuizPanel->done()) {
        logScorePercent(mTimedQuizPanel->percent());
        return true;
    }
    if (mTimedQuizPanel->canceled()) {
        m_log.logCanceled(m_timing.wpm());
        m_bCancel = true;
        return true;
    }
    return false; // back to the story
}

// DoneButton() has already left Back To Quiz as the one button showing, so it becomes the default
// here and the timing goes on from where it stopped.
void TimedReadTestPanel::showStoryAgain()
{
    mBackToQuizButton->setDefault(true);
    m_timing.resume();
}

void TimedReadTestPanel::logScorePercent(int32_t percent) { m_log.logPercent(percent, m_timing.wpm()); }

void TimedReadTestPanel::DoneButton()
{
    m_timing.stop();
    mDoneButton->hide();
    mCancelButton->hide();
    mBackToQuizButton->show();
    // Ends this round of QDialog::exec() and not the test: m_bFinished stays false, and exec()
    // goes on to the quiz.
    done(kQuiz);
}

void TimedReadTestPanel::BackToQuizButton()
{
    m_timing.stop();
    done(kQuiz);
}

void TimedReadTestPanel::CancelButton()
{
    // The timing is stopped only if it is running.
    if (m_timing.reading())
        m_timing.stop();
    m_bCancel = true;
    // A test given up before its quiz has no speed to keep.
    m_log.logCanceled(m_bQuizPrepared ? m_timing.wpm() : 0);
    m_bFinished = true;
    done(kCanceled);
}

void TimedReadTestPanel::reject()
{
    // Once Done has hidden Cancel, Escape and the close box do nothing, and the test goes on
    // through Back To Quiz. isHidden() tells whether the button itself was hidden, whatever the
    // state of the panel.
    if (!mCancelButton->isHidden())
        CancelButton();
}

bool TimedReadTestPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTextView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            QScrollBar* bar = mTextView->verticalScrollBar();
            // Nothing to scroll: the key goes on as usual.
            if (bar->maximum() == 0)
                return false;
            // The scroll bar of a QPlainTextEdit counts in lines, so a step of 1 moves the story
            // by one line. setValue() keeps the value in range, so at either end the key is used
            // up without moving the text.
            bar->setValue(bar->value() + (key->key() == Qt::Key_Up ? -1 : 1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
