/*
 * Lets an administrator export, view and clear users' test results. The export, view and clear
 * panels build on UsersAndClassesPanel: the selected row says whose results are meant, and the
 * action button turns that into user names. Their child panels are made once in the constructor
 * and filled again before each run. Clearing takes two paths: a class or all users go through
 * ResultsUsers in one step, while a single user's list opens in ClearTestResultsPanel, which works
 * on a ScoresList and redraws its table after each removal.
 */
#include "admin/panels/ResultsPanels.h"

#include <QButtonGroup>
#include <QFontMetrics>

#include <algorithm>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/users/ResultsExport.h"
#include "foundation/stores/ScoresList.h"
#include "platform/MacRoman.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/ViewTestResultsPanel.h"
#include "training/results/ResultsReport.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/users/Classes.h"
#include "foundation/users/UsersUtils.h"

using adminui::displayText;
using adminui::refuse;

// ---------------------------------------------------------------- ExportUserTestResultsPanel

ExportUserTestResultsPanel::ExportUserTestResultsPanel(QWidget* parent)
    : UsersAndClassesPanel(parent, "ExportResultsTitle",
                          {"ResultsSelectedUserRow", "ResultsClassRow", "ResultsAllUsersRow"}, false)
{
    mFilterOptionsButton = adminui::button(this, "ExportFilterButton");
    mExportFilterOptionsPanel = new ExportFilterOptionsPanel(this);
    // The filter button is handed over here, so it has to be made first.
    finishLayout("ExportButton", {mFilterOptionsButton});
    connect(mActionButton, &QPushButton::clicked, this, &ExportUserTestResultsPanel::ExportTestResultsButton);
    connect(mFilterOptionsButton, &QPushButton::clicked, this, &ExportUserTestResultsPanel::FilterOptionsButton);
}

void ExportUserTestResultsPanel::ExportTestResultsButton()
{
    const int row = selectedRow();
    // Row 0 means the selected user, row 1 the selected class, and any other value all listed
    // users.
    const QStringList chosen = row == 0 ? selectedUser() : row == 1 ? usersOfSelectedClass() : allListedUsers();
    // The test for an empty list uses the converted names, since those are what the export works
    // with.
    const std::vector<std::string> users = ResultsUsers::macRoman(chosen);
    if (users.empty())
        return refuse(QStringLiteral("NoUsersToExportErr"));

    adminui::FileRequest request;
    request.save = true;
    request.folder = QString::fromStdString(ObjUtils::externalPath() + "Saved");
    request.proposedName = QStringLiteral("Untitled.txt");
    request.suffix = QStringLiteral("txt");
    const QString path = adminui::chooseFile(this, request);
    // An empty path means that no file was chosen; the panel stays open with its selection.
    if (path.isEmpty())
        return;
    const char delimiter = ResultsExport::delimiterForRow(row);
    // Counted before the write, so users without stored results never cause an empty file to be
    // written.
    if (ResultsExport::storedResultCount(users) == 0)
        return refuse(QStringLiteral("NoTestResultsToExportErr"));
    std::string error;
    if (!ResultsExport::write(path.toStdString(), ResultsExport::text(users, delimiter), &error)) {
        // The general error is shown with the writer's own detail, if there is one, added in
        // brackets. The return skips accept, so the panel stays open and the user can choose
        // another place.
        LeafError failure = LeafError::fromCode(512);
        if (!error.empty())
            failure.description += QStringLiteral(" (%1)").arg(QString::fromStdString(error));
        LeafAlert::displayNSError(failure);
        return;
    }
    m_bCanceled = false;
    accept();
}

void ExportUserTestResultsPanel::FilterOptionsButton()
{
    // The panel is reused, so it is set up again before each run.
    mExportFilterOptionsPanel->initialize();
    mExportFilterOptionsPanel->exec();
    mExportFilterOptionsPanel->hide();
}

// ---------------------------------------------------------------- ViewUserTestResultsPanel

ViewUserTestResultsPanel::ViewUserTestResultsPanel(QWidget* parent)
    : UsersAndClassesPanel(parent, "ViewResultsTitle",
                           {"ViewResultsUserRow", "ViewResultsClassRow", "ViewResultsAllRow", "ViewGraphsClassRow",
                            "ViewGraphsAllRow"},
                           true)
{
    mTestResultsGraphPanel = new TestResultsGraphPanel(this);
    mViewTestResultsPanel = new ViewTestResultsPanel(this);
    mViewTestResultsOnlyPanel = new ViewTestResultsOnlyPanel(this);
    finishLayout("ViewButton");
    connect(mActionButton, &QPushButton::clicked, this, &ViewUserTestResultsPanel::ViewTestResultsButton);
}

void ViewUserTestResultsPanel::ViewTestResultsButton()
{
    // The numbers follow the order of rows given to the constructor: 0 is one user, 1 and 2 the
    // results of a class or of all users, 3 and 4 the graphs for the same two groups. A change to
    // that order has to be made here as well.
    const int row = selectedRow();
    // The panels open over this one, which waits behind them.
    const auto run = [](QDialog* panel) {
        panel->exec();
        panel->hide();
    };
    if (row == 0) {
        const QStringList user = selectedUser();
        if (user.isEmpty())
            return refuse(QStringLiteral("NoUserSelectedErr"));
        mViewTestResultsPanel->initializeWithUser(user.first());
        return run(mViewTestResultsPanel);
    }
    const bool ofClass = row == 1 || row == 3;
    // Having no classes at all and having none selected are told apart, each with its own message.
    if (ofClass && !hasClasses())
        return refuse(QStringLiteral("NoClasses"), 2);
    if (ofClass && mClassesListTableView->selectedRow() < 0)
        return refuse(QStringLiteral("NoClassesErr"));
    LeafStringList users;
    for (const QString& user : ofClass ? usersOfSelectedClass() : allListedUsers())
        users.addString(user);
    if (row == 1 || row == 2) {
        const QString title = row == 1 ? QStringLiteral("Test Results for: %1").arg(mClassesListTableView->selectedName())
                                       : QStringLiteral("Test Results for ALL users");
        mViewTestResultsOnlyPanel->initializeWithDescriptionAndUserList(title, users);
        return run(mViewTestResultsOnlyPanel);
    }
    // Only the graph of a class is refused for lack of users; the results view in row 1 opens even
    // with an empty list.
    if (row == 3 && users.count() == 0)
        return refuse(QStringLiteral("NoUsersInClass"), 2);
    // The graph panel gets the address of a local list. It stays valid while the panel runs,
    // because run returns only when the modal panel is closed.
    mTestResultsGraphPanel->initializeWithList(&users);
    run(mTestResultsGraphPanel);
}

// ---------------------------------------------------------------- ClearUserTestResultsPanel

ClearUserTestResultsPanel::ClearUserTestResultsPanel(QWidget* parent)
    : UsersAndClassesPanel(parent, "ClearResultsTitle",
                           {"ResultsSelectedUserRow", "ResultsClassRow", "ResultsAllUsersAdminRow"}, true)
{
    mClearTestResultsPanel = new ClearTestResultsPanel(this);
    finishLayout("ClearButton");
    connect(mActionButton, &QPushButton::clicked, this, &ClearUserTestResultsPanel::ClearTestResultsButton);
}

void ClearUserTestResultsPanel::deleteResultsOf(const QStringList& users)
{
    // Returns the users whose results could not be deleted; an empty list means that all went
    // well.
    const std::vector<std::string> left = ResultsUsers::deleteResults(ResultsUsers::macRoman(users));
    if (left.empty())
        return;
    QStringList names;
    for (const std::string& name : left)
        names.append(platform::MacRoman::toQString(name));
    // Gives one message for all the names, joined as in "Ann, Bob", not one message per user.
    LeafAlert::messageWithTypeAndSeverity(
        adminui::format(adminui::errorText("ResultsNotCleared"), {names.join(QStringLiteral(", "))}), 0, 2);
}

void ClearUserTestResultsPanel::ClearTestResultsButton()
{
    switch (selectedRow()) {
    case 0: {
        const QStringList user = selectedUser();
        if (user.isEmpty())
            return refuse(QStringLiteral("NoUserSelectedErr"));
        // For a single user nothing is deleted here: the list opens and the user of the panel
        // removes one result or all of them there.
        mClearTestResultsPanel->initializeWithUser(user.first());
        mClearTestResultsPanel->exec();
        mClearTestResultsPanel->hide();
        return;
    }
    case 1: {
        // Checked before the question, which needs the name of the selected class.
        if (mClassesListTableView->selectedRow() < 0)
            return refuse(QStringLiteral("NoClassesErr"));
        if (adminui::askYesNo("Display", "RemoveAllTestsInClass", {mClassesListTableView->selectedName()}))
            deleteResultsOf(usersOfSelectedClass());
        return;
    }
    case 2:
        // The question says that the administrator's results go too.
        if (adminui::askYesNo("Display", "RemoveAllTestsAllUsers"))
            deleteResultsOf(allListedUsers());
        return;
    // Without a selected row the button does nothing.
    default:
        return;
    }
}

// ---------------------------------------------------------------- ClearTestResultsPanel

ClearTestResultsPanel::ClearTestResultsPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("ClearTestResultsTitle"));
    mTextView = new adminui::NameTable(this);
    mTextView->setFont(ObjUtils::fontWithNameSize("LucidaGrande", 13));
    mTextView->setMinimumSize(kColumnWidth + 24, 260);
    mTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mRemoveAllButton = adminui::button(this, "RemoveAllResultsButton");
    mRemoveItemButton = adminui::button(this, "RemoveSelectedResultButton");
    QPushButton* done = adminui::button(this, "DoneButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mRemoveAllButton);
    buttons->addWidget(mRemoveItemButton);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTextView, 1);
    layout->addLayout(buttons);
    connect(mRemoveAllButton, &QPushButton::clicked, this, &ClearTestResultsPanel::RemoveAllButton);
    connect(mRemoveItemButton, &QPushButton::clicked, this, &ClearTestResultsPanel::RemoveSelectedTestButton);
    connect(done, &QPushButton::clicked, this, &ClearTestResultsPanel::DoneButton);
}

ClearTestResultsPanel::~ClearTestResultsPanel() = default;

void ClearTestResultsPanel::initializeWithUser(const QString& userName)
{
    setWindowTitle(adminui::format(displayText("ClearTestResultsTitle"), {userName}));
    // Emptied first, so that the previous user's name cannot remain if the conversion writes
    // nothing. The name must be in place before reload, which reads the scores with it.
    mUser.clear();
    platform::MacRoman::fromQStringStrict(userName, mUser);
    mResultsList.clear();
    reload();
    refresh();
}

void ClearTestResultsPanel::reload()
{
    // A fresh list replaces the old one, and with it any removal that did not reach the file.
    m_pScoresList = std::make_unique<ScoresList>();
    m_pScoresList->initWithUser(mUser);
}

void ClearTestResultsPanel::refresh()
{
    mResultsList.clear();
    const bool any = m_pScoresList && m_pScoresList->count() > 0;
    // With no results there is nothing to remove, so both buttons are switched off.
    mRemoveAllButton->setEnabled(any);
    mRemoveItemButton->setEnabled(any);
    if (any)
        for (const ScoreRec& rec : m_pScoresList->scores()) {
            // Each score gets a row, even if its line is empty, in the order of the list.
            // RemoveSelectedTestButton uses the row number as the index of the score, so leaving
            // one out or sorting the rows would remove the wrong result.
            std::string line = ResultsReport::line(rec);
            // The report line can end in a carriage return, which has no place in a table row;
            // only that one character is cut.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            mResultsList.append(platform::MacRoman::toQString(line));
        }
    mTextView->setNames(mResultsList);
    mTextView->selectRow(0);
    // The column widens to its widest line (as far as the screen allows), never below its width.
    const QFontMetrics metrics(mTextView->font());
    int widest = kColumnWidth;
    for (const QString& row : mResultsList)
        widest = std::max(widest, metrics.horizontalAdvance(row));
    // The 24 pixels are the same extra as in the constructor. A widest row of 1300 pixels is cut
    // to 1100 and gives a minimum of 1124; longer rows can be scrolled sideways.
    mTextView->setMinimumWidth(std::min(widest, 1100) + 24);
}

void ClearTestResultsPanel::RemoveAllButton()
{
    // The list is tested first, so no question is asked without one. Only the answer 1 goes ahead.
    if (!m_pScoresList ||
        LeafAlert::messageWithTypeAndSeverity(displayText("RemoveAllTests"), 1, 1) != 1)
        return;
    // A list that could not be saved (told by the store) is read again: the file still holds it.
    if (!m_pScoresList->removeAllScores())
        reload();
    refresh();
}

void ClearTestResultsPanel::RemoveSelectedTestButton()
{
    // Read before the question is asked, so the answer applies to the row that was selected when
    // the button was pressed.
    const int row = mTextView->selectedRow();
    if (!m_pScoresList || row < 0 ||
        LeafAlert::messageWithTypeAndSeverity(displayText("RemoveSelectedTest"), 1, 1) != 1)
        return;
    // As with removing all, a failed removal reads the list again, so that the table drawn next
    // shows what is stored.
    if (!m_pScoresList->removeScoreAtIndex(row))
        reload();
    refresh();
}

void ClearTestResultsPanel::DoneButton()
{
    // The scores are dropped when the panel is done; initializeWithUser loads a new list for the
    // next run, and the remove buttons do nothing while there is none.
    m_pScoresList.reset();
    mResultsList.clear();
    accept();
}

// ---------------------------------------------------------------- ExportFilterOptionsPanel

ExportFilterOptionsPanel::ExportFilterOptionsPanel(QWidget* parent)
    : ViewFilterOptionsPanel(parent, ViewFilterOptionsPanel::FilterPair::Export)
{
    // The base class is told to use the Export filters and does the rest. The title is set after
    // its constructor has run, so it replaces any title given there.
    setWindowTitle(displayText("ExportFilterTitle"));
}
