/*
 * Holds two modal report dialogs built from the same helpers. The first shows one user's filtered
 * scores: initializeWithUser() stores the name and refresh() builds the list, the report and the
 * BRS text from it, again after each accepted filter change. The second shows one line for each
 * user of a list, built once when it is initialized. Both own their filter panel as a child and
 * reuse it, so it is initialized before every exec().
 */
#include "training/panels/ViewTestResultsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/panels/ReportTextView.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/ViewFilterOptionsPanel.h"
#include "training/results/ResultsReport.h"

namespace {

QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

// Gives both dialogs the same report font, taken from the constants of ViewTestResultsPanel.
ReportTextView* reportView(QWidget* parent)
{
    auto* view = new ReportTextView(parent);
    const QFont font =
        ObjUtils::fontWithNameSize(QString::fromLatin1(ViewTestResultsPanel::kFontName), ViewTestResultsPanel::kFontSize);
    view->setReportFont(font);
    return view;
}

// The stretch between the two parts pushes the Done button to the right edge.
QHBoxLayout* buttonRow(const std::initializer_list<QWidget*>& left, QPushButton* done)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(done);
    return row;
}

} // namespace

ViewTestResultsPanel::ViewTestResultsPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("ResultsTitle"));
    mTitleTxt = new QLabel(this);
    QFont bold = mTitleTxt->font();
    bold.setBold(true);
    mTitleTxt->setFont(bold);
    mTextView = reportView(this);
    mWordsPerMinuteTxt = new QLabel(this);
    mTestResultsGraphPanel = new TestResultsGraphPanel(this);
    // Made without a pair argument, so it edits the view pair and not the export pair.
    mViewFilterOptionsPanel = new ViewFilterOptionsPanel(this);
    mViewGraphButton = new QPushButton(text("ResultsViewGraphs"), this);
    auto* filter = new QPushButton(text("ResultsFilterOptions"), this);
    mDoneButton = new QPushButton(text("ResultsDone"), this);
    mDoneButton->setDefault(true);

    auto* brs = new QHBoxLayout;
    brs->addWidget(new QLabel(text("ResultsBRSLabel"), this));
    brs->addWidget(mWordsPerMinuteTxt, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTitleTxt);
    column->addWidget(mTextView, 1);
    column->addLayout(brs);
    column->addLayout(buttonRow({mViewGraphButton, filter}, mDoneButton));
    resize(760, 460);

    connect(mViewGraphButton, &QPushButton::clicked, this, &ViewTestResultsPanel::ViewGraphsButton);
    connect(filter, &QPushButton::clicked, this, &ViewTestResultsPanel::FilterOptionsButton);
    connect(mDoneButton, &QPushButton::clicked, this, &ViewTestResultsPanel::DoneButton);
}

ViewTestResultsPanel::~ViewTestResultsPanel() = default;

// The name must be stored before refresh(), which reads mUsername to pick the scores.
void ViewTestResultsPanel::initializeWithUser(const QString& userName)
{
    mTitleTxt->setText(QStringLiteral("Test Results For: %1").arg(userName));
    mUsername = userName;
    refresh();
    mDoneButton->setFocus();
}

// Builds a new score list on each call, so nothing from an earlier user or filter is carried over.
void ViewTestResultsPanel::refresh()
{
    mTextView->clear();
    FilteredScoresList list;
    list.initWithFilterTypeAndUserName(FilteredScoresList::kReportType, platform::MacRoman::fromQString(mUsername));
    // With no scores left after filtering there is nothing to draw, so the graphs button is
    // disabled.
    mViewGraphButton->setEnabled(list.count() > 0);
    mWordsPerMinuteTxt->setText(ResultsReport::brsText(list.getCurrentUserBRS()));
    m_widest = mTextView->setReport(ResultsReport::text(list));
}

QString ViewTestResultsPanel::reportText() const { return mTextView->toPlainText(); }

void ViewTestResultsPanel::ViewGraphsButton()
{
    // The graphs run over this panel (hiding a panel that runs modally would end its run).
    mTestResultsGraphPanel->initializeUser(mUsername);
    mTestResultsGraphPanel->exec();
    mTestResultsGraphPanel->hide();
    raise();
    activateWindow();
}

// initialize() reloads the stored filter, which drops edits cancelled at an earlier opening.
// Cancel stores nothing, so the report is rebuilt only after OK.
void ViewTestResultsPanel::FilterOptionsButton()
{
    mViewFilterOptionsPanel->initialize();
    mViewFilterOptionsPanel->exec();
    mViewFilterOptionsPanel->hide();
    if (!mViewFilterOptionsPanel->canceled())
        refresh();
    // Brings this dialog back to the front and gives it the keyboard once the child panel has
    // closed.
    raise();
    activateWindow();
}

ViewTestResultsOnlyPanel::ViewTestResultsOnlyPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(text("ResultsTitle"));
    mTitleTxt = new QLabel(this);
    mTextView = reportView(this);
    mViewFilterOptionsPanel = new ViewFilterOptionsPanel(this);
    auto* filter = new QPushButton(text("ResultsFilterOptions"), this);
    mDoneButton = new QPushButton(text("ResultsDone"), this);
    mDoneButton->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(mTitleTxt);
    column->addWidget(mTextView, 1);
    column->addLayout(buttonRow({filter}, mDoneButton));
    resize(560, 420);
    connect(filter, &QPushButton::clicked, this, &ViewTestResultsOnlyPanel::FilterOptionsButton);
    connect(mDoneButton, &QPushButton::clicked, this, &ViewTestResultsOnlyPanel::DoneButton);
}

// Collects the whole report in one string and hands it over in a single call. An empty user list
// gives an empty report under the description.
void ViewTestResultsOnlyPanel::initializeWithDescriptionAndUserList(const QString& description,
                                                                   const LeafStringList& users)
{
    mTextView->clear();
    mTitleTxt->setText(description);
    std::string report;
    LeafAdmin& admin = LeafAdmin::instance();
    for (int i = 0; i < users.count(); ++i) {
        // The Mac Roman form of the name serves both as the key for the BRS lookup and as the text
        // of the line.
        const std::string name = platform::MacRoman::fromQString(users.getStringAtIndex(i));
        report += ResultsReport::groupLine(name, admin.getCurrentBRSFromUser(name));
    }
    mTextView->setReport(std::move(report));
    mDoneButton->setFocus();
}

// The report text stays as it is, however the filter panel closes: the user list is not kept, so
// new lines need another call of initializeWithDescriptionAndUserList().
void ViewTestResultsOnlyPanel::FilterOptionsButton()
{
    mViewFilterOptionsPanel->initialize();
    mViewFilterOptionsPanel->exec();
    mViewFilterOptionsPanel->hide();
    raise();
    activateWindow();
}

QString ViewTestResultsOnlyPanel::reportText() const { return mTextView->toPlainText(); }
