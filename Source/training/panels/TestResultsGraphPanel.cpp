/*
 * Shows one user's results in two graphs and lets the reader step through a list of users or
 * change the filter. Each change of user goes through showUser(), which builds a new filtered
 * list, and then initValues(), which works out the scale and hands the list to both views. The
 * single-user start drops the user list and hides the buttons that need it. The list start shows
 * them again, so one panel can serve both uses in turn.
 */
#include "training/panels/TestResultsGraphPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/LeafStringList.h"
#include "foundation/stores/FilterOptions.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/panels/TestGraphViews.h"
#include "training/panels/ViewFilterOptionsPanel.h"
#include "training/results/ResultsGraph.h"

namespace {
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
} // namespace

TestResultsGraphPanel::TestResultsGraphPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("GraphTitle"));
    mTitleTxt = new QLabel(this);
    mTitleTxt->setAlignment(Qt::AlignCenter);
    QFont bold = mTitleTxt->font();
    bold.setBold(true);
    mTitleTxt->setFont(bold);
    mTestSpeedView = new TestSpeedView(this);
    mTestComprehensionView = new TestComprehensionView(this);
    for (QWidget* v : {static_cast<QWidget*>(mTestSpeedView), static_cast<QWidget*>(mTestComprehensionView)})
        v->setMinimumSize(540, 170);
    mMinValueTxt = new QLabel(this);
    mMidValueTxt = new QLabel(this);
    mMaxValueText = new QLabel(this);
    for (QLabel* l : {mMinValueTxt, mMidValueTxt, mMaxValueText})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mFilterOptionsButton = new QPushButton(text("GraphFilterOptions"), this);
    mPreviousUserButton = new QPushButton(text("GraphPreviousUser"), this);
    mNextUserButton = new QPushButton(text("GraphNextUser"), this);
    auto* ok = new QPushButton(text("GraphOK"), this);
    ok->setDefault(true);
    mViewFilterOptionsPanel = new ViewFilterOptionsPanel(this);

    auto* graphs = new QGridLayout;
    graphs->addWidget(new QLabel(text("GraphSpeed"), this), 0, 1);
    // The equal stretches put the middle value halfway between the highest at the top and the
    // lowest at the bottom, beside the speed graph. The percent scale below is built the same way
    // with fixed labels.
    auto* scale = new QVBoxLayout;
    scale->addWidget(mMaxValueText, 0, Qt::AlignTop);
    scale->addStretch(1);
    scale->addWidget(mMidValueTxt);
    scale->addStretch(1);
    scale->addWidget(mMinValueTxt, 0, Qt::AlignBottom);
    graphs->addLayout(scale, 1, 0);
    graphs->addWidget(mTestSpeedView, 1, 1);
    auto* percentScale = new QVBoxLayout;
    percentScale->addWidget(new QLabel(QStringLiteral("100"), this), 0, Qt::AlignTop | Qt::AlignRight);
    percentScale->addStretch(1);
    percentScale->addWidget(new QLabel(QStringLiteral("50"), this), 0, Qt::AlignRight);
    percentScale->addStretch(1);
    percentScale->addWidget(new QLabel(QStringLiteral("0"), this), 0, Qt::AlignBottom | Qt::AlignRight);
    graphs->addWidget(new QLabel(text("GraphComprehension"), this), 2, 1);
    graphs->addLayout(percentScale, 3, 0);
    graphs->addWidget(mTestComprehensionView, 3, 1);
    // Extra width goes to the graphs' column; the scale labels keep the width they need.
    graphs->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mPreviousUserButton);
    buttons->addWidget(mNextUserButton);
    buttons->addWidget(mFilterOptionsButton);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTitleTxt);
    column->addLayout(graphs, 1);
    column->addLayout(buttons);
    resize(640, 500);

    connect(mFilterOptionsButton, &QPushButton::clicked, this, &TestResultsGraphPanel::OptionsFilterButton);
    connect(mPreviousUserButton, &QPushButton::clicked, this, &TestResultsGraphPanel::PreviousUserButton);
    connect(mNextUserButton, &QPushButton::clicked, this, &TestResultsGraphPanel::NextUserButton);
    connect(ok, &QPushButton::clicked, this, &TestResultsGraphPanel::OKButton);
}

TestResultsGraphPanel::~TestResultsGraphPanel() = default;

void TestResultsGraphPanel::showUser(const QString& name)
{
    mTitleTxt->setText(QStringLiteral("Test Result Graphs (completed tests only) for: %1").arg(name));
    // A new list is made for each showing rather than refilling the old one, which the two views
    // still share until initValues() replaces it.
    auto list = std::make_shared<FilteredScoresList>();
    list->initWithFilterTypeAndUserName(FilteredScoresList::kGraphType, platform::MacRoman::fromQString(name));
    m_pFilteredScoresList = std::move(list);
    initValues();
}

void TestResultsGraphPanel::initializeUser(const QString& userName)
{
    // With no list, Previous and Next return at once. The user shown here does not come from an
    // index, so m_currentIndex has no meaning in this mode.
    m_pUserList = nullptr;
    showUser(userName);
    mFilterOptionsButton->hide();
    mPreviousUserButton->hide();
    mNextUserButton->hide();
}

void TestResultsGraphPanel::initializeWithList(const LeafStringList* users)
{
    m_currentIndex = 0;
    // The pointer is kept, not the list's contents: the caller's list must outlive the stepping
    // and filtering done with it.
    m_pUserList = users;
    mFilterOptionsButton->show();
    mPreviousUserButton->show();
    mNextUserButton->show();
    updateWithIndex(0);
}

void TestResultsGraphPanel::updateWithIndex(int index)
{
    if (!m_pUserList || m_pUserList->count() == 0) {
        // No user to show: empty graphs.
        m_pFilteredScoresList = std::make_shared<FilteredScoresList>();
        mTitleTxt->clear();
        initValues();
        return;
    }
    // An index outside the list moves to the nearest end: with 3 users, 7 becomes 2 and -1 becomes
    // 0. The check for an empty list has to come first, because std::clamp needs an upper bound
    // that is not below the lower one.
    m_currentIndex = std::clamp(index, 0, m_pUserList->count() - 1);
    showUser(m_pUserList->getStringAtIndex(m_currentIndex));
}

void TestResultsGraphPanel::initValues()
{
    // The scale comes from the same selection of results that the views plot, so the labels agree
    // with the line. A missing list is treated as one without results.
    const ResultsGraph::Scale scale =
        ResultsGraph::scale(m_pFilteredScoresList ? ResultsGraph::plotted(*m_pFilteredScoresList)
                                                  : std::vector<const ScoreRec*>{});
    mMinValueTxt->setText(QString::number(scale.low));
    mMidValueTxt->setText(QString::number(scale.mid));
    mMaxValueText->setText(QString::number(scale.high));
    // The high speed is set before the list because setHighSpeed() does not ask for a repaint,
    // while setList() does.
    mTestSpeedView->setHighSpeed(scale.high);
    mTestSpeedView->setList(m_pFilteredScoresList);
    mTestComprehensionView->setList(m_pFilteredScoresList);
}

void TestResultsGraphPanel::PreviousUserButton()
{
    if (!m_pUserList || m_pUserList->count() == 0)
        return;
    // Steps back and wraps round: with 3 users, index 0 goes to 2 and index 2 goes to 1.
    m_currentIndex = m_currentIndex <= 0 ? m_pUserList->count() - 1 : m_currentIndex - 1;
    updateWithIndex(m_currentIndex);
}

void TestResultsGraphPanel::NextUserButton()
{
    if (!m_pUserList || m_pUserList->count() == 0)
        return;
    // Steps forward and wraps round: with 3 users, index 2 goes back to 0.
    m_currentIndex = m_currentIndex >= m_pUserList->count() - 1 ? 0 : m_currentIndex + 1;
    updateWithIndex(m_currentIndex);
}

void TestResultsGraphPanel::OptionsFilterButton()
{
    // The filter panel runs over this one (hiding a panel that runs
    // modally would end its run).
    mViewFilterOptionsPanel->initialize();
    mViewFilterOptionsPanel->exec();
    mViewFilterOptionsPanel->hide();
    // The same user is loaded again so that the new list is built after the filter panel has
    // closed. After a cancel the graphs stay as they were.
    if (!mViewFilterOptionsPanel->canceled())
        updateWithIndex(m_currentIndex);
    raise();
    activateWindow();
}
