/*
 * Builds a quiz as labels and radio buttons in a scrolling view, scores the answers and ends with
 * a state the caller reads. An initialize call must come before each new quiz: it removes the old
 * widgets, resets the flags and calls build(). OKButton() works in two steps told apart by
 * m_bDone, first scoring, then closing. Cancelling sets m_bCanceled, while going back to the story
 * sets neither flag and leaves the widgets in place, so running the panel again shows the same
 * answers. m_quizViews and m_radioButtons hold what has to be deleted between quizzes.
 */
#include "training/panels/TimedQuizPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <QVBoxLayout>

#include "foundation/base/LeafAlert.h"
#include "foundation/users/GlobalOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "reader/views/StripStyle.h"

namespace {

QString display(const std::string& macRoman) { return platform::MacRoman::toQString(macRoman); }
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
QString errorText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
}

// A radio button's title shows '&' as it is, not as a shortcut mark.
QString buttonTitle(const std::string& macRoman) { return display(macRoman).replace(u'&', QStringLiteral("&&")); }

} // namespace

// Turns off Qt's own clearing of the background; paintEvent() fills the whole widget in white
// instead.
QuizView::QuizView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void QuizView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

TimedQuizPanel::TimedQuizPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("QuizTitle"));
    mTitleText = new QLabel(this);
    mTitleText->setTextFormat(Qt::PlainText);
    mTitleText->setAlignment(Qt::AlignCenter);

    mScrollView = new QScrollArea(this);
    // The content keeps the size build() gives it. If the scroll area resized it to fit, a long
    // quiz could not be scrolled to its end.
    mScrollView->setWidgetResizable(false);
    mScrollView->setBackgroundRole(QPalette::Base);
    mContentView = new QuizView;
    mScrollView->setWidget(mContentView);

    mArrowImage = new QLabel(this);
    mArrowImage->setPixmap(stripstyle::image(QStringLiteral("arrow.png")));
    mCorrectAnswerTxt = new QLabel(text("QuizCorrectAnswer"), this);
    mResultsBox = new QGroupBox(this);
    auto* results = new QGridLayout(mResultsBox);
    mComprehensionTxt = new QLabel(mResultsBox);
    mComprehensionPercentTxt = new QLabel(mResultsBox);
    QFont bold = mComprehensionTxt->font();
    bold.setBold(true);
    mComprehensionTxt->setFont(bold);
    mComprehensionPercentTxt->setFont(bold);
    results->addWidget(new QLabel(text("QuizReadingSpeed"), mResultsBox), 0, 0);
    results->addWidget(mComprehensionTxt, 0, 1);
    results->addWidget(new QLabel(text("QuizComprehension"), mResultsBox), 1, 0);
    results->addWidget(mComprehensionPercentTxt, 1, 1);

    mBackToStoryButton = new QPushButton(text("TestBackToStory"), this);
    mCancelButton = new QPushButton(text("TestCancel"), this);
    mOKButton = new QPushButton(text("TestOK"), this);
    mOKButton->setDefault(true);
    connect(mOKButton, &QPushButton::clicked, this, &TimedQuizPanel::OKButton);
    connect(mCancelButton, &QPushButton::clicked, this, &TimedQuizPanel::CancelButton);
    connect(mBackToStoryButton, &QPushButton::clicked, this, &TimedQuizPanel::BackToStoryButton);

    auto* legend = new QHBoxLayout;
    legend->addWidget(mArrowImage);
    legend->addWidget(mCorrectAnswerTxt);
    legend->addStretch(1);
    legend->addWidget(mResultsBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mBackToStoryButton);
    buttons->addStretch(1);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mOKButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTitleText);
    column->addWidget(mScrollView, 1);
    column->addLayout(legend);
    column->addLayout(buttons);
    resize(640, 560);
}

TimedQuizPanel::~TimedQuizPanel() = default;

void TimedQuizPanel::initializeSetNameAndStoryNameFromForced(const std::string& setName,
                                                             const std::string& storyName, bool fromForced)
{
    initializeWithQuiz(QuizModel::forStory(setName, storyName), setName, storyName, fromForced);
}

void TimedQuizPanel::initializeWithQuiz(QuizModel quiz, const std::string& setName, const std::string& storyName,
                                        bool fromForced)
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    // The old widgets and groups go first, because build() appends to the same vectors and a
    // question's number is its index in them.
    removeQuizViews();
    cleanup();
    mTitleText->setText(QStringLiteral("Quiz for Story\n\nStory Set: %1, Story: %2").arg(display(setName), display(storyName)));
    mArrowImage->hide();
    mCorrectAnswerTxt->hide();
    mResultsBox->hide();
    mCancelButton->show();
    // Going back needs a story to return to, so the button is hidden after a forced-speed test as
    // well as when the option hides it.
    mBackToStoryButton->setVisible(!fromForced && !misc.hideBackToQuizButton);
    m_percent = 0;
    m_bDone = false;
    m_bCanceled = false;
    m_quiz = std::move(quiz);
    build();
    // Kept between tests: the key focus must not stay on the last quiz's
    // button (a focused Cancel takes the default, and Return gives the test up).
    mScrollView->setFocus();
    mOKButton->setDefault(true);
}

void TimedQuizPanel::build()
{
    // QFontInfo gives the size in pixels even when the font was set in points, where
    // QFont::pixelSize() would return -1.
    const int s = QFontInfo(QApplication::font()).pixelSize();
    m_placement = QuizScoring::place(m_quiz, s);
    if (!m_quiz.canBeAsked())
        return;
    // A question or choice longer than the column widens the view (it scrolls
    // sideways) rather than being cut off.
    const auto fitted = [](QWidget* w) { return std::max(QuizScoring::Placement::kWidth, w->sizeHint().width()); };
    // Tracks the right edge of the widest widget, starting from the normal column, so that the
    // view can be sized to hold them.
    int right = QuizScoring::Placement::kGroupX + QuizScoring::Placement::kWidth;
    for (size_t q = 0; q < m_quiz.questions.size(); ++q) {
        const QuizModel::Question& question = m_quiz.questions[q];
        auto* label = new QLabel(display(question.text), mContentView);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(QuizScoring::Placement::kLabelX, m_placement.labelY[q], fitted(label),
                           m_placement.labelHeight);
        right = std::max(right, label->geometry().right());
        label->show();
        m_quizViews.push_back(label);
        auto* group = new QButtonGroup(this);
        for (size_t c = 0; c < question.choices.size(); ++c) {
            auto* radio = new QRadioButton(buttonTitle(question.choices[c]), mContentView);
            // Choices are stacked one row apart from the top of their group: with a row height of
            // 20, choice 2 starts 40 pixels below choice 0.
            radio->setGeometry(QuizScoring::Placement::kGroupX,
                               m_placement.groupY[q] + static_cast<int>(c) * m_placement.rowHeight, fitted(radio),
                               m_placement.rowHeight);
            right = std::max(right, radio->geometry().right());
            radio->show();
            // The button's id is the index of its choice, so checkedId() later gives the answer
            // directly.
            group->addButton(radio, static_cast<int>(c));
            m_quizViews.push_back(radio);
        }
        // One group is added per question, in order, so index q here matches question q of the
        // quiz. Without separate groups, radio buttons sharing a parent would exclude one another
        // across questions.
        m_radioButtons.push_back(group);
    }
    mContentView->resize(right + 8, m_placement.height + 8);
    mScrollView->verticalScrollBar()->setValue(0);
}

QButtonGroup* TimedQuizPanel::choiceGroup(int question) const
{
    return question >= 0 && question < static_cast<int>(m_radioButtons.size()) ? m_radioButtons[size_t(question)]
                                                                                 : nullptr;
}

std::vector<int32_t> TimedQuizPanel::answers() const
{
    std::vector<int32_t> out;
    // checkedId() is -1 for a group with nothing checked, which is how an unanswered question
    // appears in the result.
    for (QButtonGroup* g : m_radioButtons)
        out.push_back(g->checkedId());
    return out;
}

void TimedQuizPanel::removeQuizViews()
{
    // Deleting a child widget also takes it out of its parent. The arrows are in m_quizViews too,
    // so they are deleted here and m_arrows is just emptied; deleting from both would free them
    // twice.
    for (QWidget* w : m_quizViews)
        delete w;
    m_quizViews.clear();
    m_arrows.clear();
}

void TimedQuizPanel::cleanup()
{
    // Deleting a QButtonGroup does not delete its buttons; those belong to the content view and go
    // in removeQuizViews().
    for (QButtonGroup* g : m_radioButtons)
        delete g;
    m_radioButtons.clear();
}

void TimedQuizPanel::reportProblem(const QuizCheck& check)
{
    QString message = errorText(QuizTool::problemKey(check.problem));
    // Questions are counted from 0 in the check and from 1 for the user, so question 0 is reported
    // as 1.
    if (check.problem == QuizProblem::NoCorrectChoice)
        message = message.arg(check.question + 1);
    LeafAlert::messageWithTypeAndSeverity(message, 0, 1);
}

void TimedQuizPanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_quiz.canBeAsked())
        return;
    // Said once the panel is up, then it ends as cancelled.
    QTimer::singleShot(0, this, [this] {
        // Checked again because the call runs later, from the event loop: by then the panel may be
        // hidden or hold another quiz.
        if (!isVisible() || m_quiz.canBeAsked())
            return;
        QuizCheck check = m_quiz.check;
        // A quiz that cannot be asked but names no problem is reported as having no questions.
        if (check.problem == QuizProblem::None)
            check.problem = QuizProblem::NoQuestions;
        reportProblem(check);
        CancelButton();
    });
}

void TimedQuizPanel::OKButton()
{
    // This is the second OK, after scoring. The percent and m_bDone stay set after the widgets are
    // gone, so the caller can still read them.
    if (m_bDone) {
        removeQuizViews();
        cleanup();
        accept();
        return;
    }
    if (!m_quiz.canBeAsked())
        return;
    const std::vector<int32_t> chosen = answers();
    // Nothing has changed yet when an answer is missing, so the user can complete the quiz and
    // press OK again.
    if (QuizScoring::firstUnanswered(chosen) >= 0) {
        LeafAlert::messageWithTypeAndSeverity(errorText("NotAnswered"), 0, 0);
        return;
    }
    const int32_t correct = QuizScoring::correctCount(m_quiz, chosen);
    const QPixmap arrow = stripstyle::image(QStringLiteral("arrow.png"));
    for (int q = 0; q < static_cast<int>(m_quiz.questions.size()); ++q) {
        const int y = QuizScoring::arrowY(m_placement, m_quiz, q);
        // A negative position means there is no place for an arrow at this question.
        if (y < 0)
            continue;
        auto* image = new QLabel(mContentView);
        image->setPixmap(arrow);
        image->setGeometry(QuizScoring::Placement::kArrowX, y, QuizScoring::Placement::kArrowWidth,
                           QuizScoring::Placement::kArrowHeight);
        image->show();
        m_quizViews.push_back(image);
        m_arrows.push_back(image);
    }
    m_percent = QuizScoring::percent(correct, static_cast<int32_t>(m_quiz.questions.size()));
    mComprehensionTxt->setText(QStringLiteral("%1 Words Per Minute").arg(m_compTime));
    mComprehensionPercentTxt->setText(QStringLiteral("%1%").arg(m_percent));
    mCancelButton->hide();
    mBackToStoryButton->hide();
    mArrowImage->show();
    mCorrectAnswerTxt->show();
    mResultsBox->show();
    // From here on OK closes the panel, and so do Escape and the close box through reject(),
    // keeping the score.
    m_bDone = true;
}

void TimedQuizPanel::CancelButton()
{
    removeQuizViews();
    m_bDone = false;
    m_bCanceled = true;
    cleanup();
    // The base class is called by name: this class's own reject() calls CancelButton() while
    // m_bDone is false, so calling it here would never end.
    QDialog::reject();
}

// The code 2 differs from QDialog's Accepted (1) and Rejected (0). The widgets are not removed,
// which keeps the checked answers for the next run.
void TimedQuizPanel::BackToStoryButton() { QDialog::done(2); }
