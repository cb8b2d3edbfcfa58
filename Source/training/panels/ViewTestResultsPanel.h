#pragma once
#include <QDialog>
#include <QString>
#include <string>

class LeafStringList;
class QLabel;
class ReportTextView;
class QPushButton;
class TestResultsGraphPanel;
class ViewFilterOptionsPanel;

// The results of one user that pass the logged-on user's view filter, one
// line each, with the user's base reading speed; the graphs and the filter
// are a button away.
class ViewTestResultsPanel : public QDialog {
    Q_OBJECT
public:
    // The report's font.
    static constexpr const char* kFontName = "CourierNewPS-BoldMT";
    static constexpr double kFontSize = 12;

    explicit ViewTestResultsPanel(QWidget* parent = nullptr);
    ~ViewTestResultsPanel() override;

    void initializeWithUser(const QString& userName);
    void refresh();
    void ViewGraphsButton();
    void FilterOptionsButton();
    void DoneButton() { accept(); }

    // The report as shown, for tests.
    QString reportText() const;
    // The widest line of the report as measured in its font.
    double widestLine() const { return m_widest; }
    QLabel* mTitleTxt = nullptr;
    ReportTextView* mTextView = nullptr;
    QLabel* mWordsPerMinuteTxt = nullptr;
    TestResultsGraphPanel* mTestResultsGraphPanel = nullptr;
    ViewFilterOptionsPanel* mViewFilterOptionsPanel = nullptr;
    QPushButton* mViewGraphButton = nullptr;
    QPushButton* mDoneButton = nullptr;

private:
    QString mUsername;
    double m_widest = 0;
};

// One base-reading-speed line for each user of a group.
class ViewTestResultsOnlyPanel : public QDialog {
    Q_OBJECT
public:
    explicit ViewTestResultsOnlyPanel(QWidget* parent = nullptr);

    void initializeWithDescriptionAndUserList(const QString& description, const LeafStringList& users);
    void FilterOptionsButton();
    void DoneButton() { accept(); }

    QString reportText() const;
    QLabel* mTitleTxt = nullptr;
    ReportTextView* mTextView = nullptr;
    ViewFilterOptionsPanel* mViewFilterOptionsPanel = nullptr;
    QPushButton* mDoneButton = nullptr;
};
