#pragma once
#include <QStringList>
#include <memory>
#include <string>

#include "admin/panels/AdminPanel.h"
#include "training/panels/ViewFilterOptionsPanel.h"

class ClearTestResultsPanel;
class ExportFilterOptionsPanel;
class QButtonGroup;
class QPushButton;
class ScoresList;
class TestResultsGraphPanel;
class ViewTestResultsOnlyPanel;
class ViewTestResultsPanel;

// Writes the results of the selected user, of the users of the selected
// class or of everyone into a delimited text file (ResultsExport), filtered
// by the logged-on user's export filter. The administrator is not listed.
class ExportUserTestResultsPanel : public UsersAndClassesPanel {
    Q_OBJECT
public:
    explicit ExportUserTestResultsPanel(QWidget* parent = nullptr);

    void ExportTestResultsButton();
    void FilterOptionsButton();

    QButtonGroup*& mExportTypeRadioButton = mRadioButton;
    QPushButton* mFilterOptionsButton;
    ExportFilterOptionsPanel* mExportFilterOptionsPanel;
};

// Shows the results of one user, the base reading speeds of the users of a
// class or of everyone, or their graphs. Every user is listed, "Admin" too.
class ViewUserTestResultsPanel : public UsersAndClassesPanel {
    Q_OBJECT
public:
    explicit ViewUserTestResultsPanel(QWidget* parent = nullptr);

    void ViewTestResultsButton();

    QButtonGroup*& mViewTypeRadioButton = mRadioButton;
    TestResultsGraphPanel* mTestResultsGraphPanel;
    ViewTestResultsPanel* mViewTestResultsPanel;
    ViewTestResultsOnlyPanel* mViewTestResultsOnlyPanel;
};

// Clears the results of one user (in the list of that user's results), of
// the users of a class, or of everyone, "Admin" included.
class ClearUserTestResultsPanel : public UsersAndClassesPanel {
    Q_OBJECT
public:
    explicit ClearUserTestResultsPanel(QWidget* parent = nullptr);

    void ClearTestResultsButton();

    QButtonGroup*& mClearTypeRadioButton = mRadioButton;
    ClearTestResultsPanel* mClearTestResultsPanel;

private:
    void deleteResultsOf(const QStringList& users);
};

// One user's results, a line each, as the report writes them; removes the
// selected result or all of them. A list that could not be saved is read
// again from its file, so the panel shows what is stored.
class ClearTestResultsPanel : public AdminPanel {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 546;

    explicit ClearTestResultsPanel(QWidget* parent = nullptr);
    ~ClearTestResultsPanel() override;

    void initializeWithUser(const QString& userName);
    void refresh();
    void RemoveAllButton();
    void RemoveSelectedTestButton();
    void DoneButton();

    adminui::NameTable* mTextView;
    QPushButton* mRemoveAllButton;
    QPushButton* mRemoveItemButton;

private:
    void reload();
    QStringList mResultsList;
    std::unique_ptr<ScoresList> m_pScoresList;
    std::string mUser;
};

// The export filter: the view filter panel's controls over the export pair
// of the logged-on user's "filter" file.
class ExportFilterOptionsPanel : public ViewFilterOptionsPanel {
    Q_OBJECT
public:
    explicit ExportFilterOptionsPanel(QWidget* parent = nullptr);
};
