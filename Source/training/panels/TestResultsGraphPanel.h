#pragma once
#include <QDialog>
#include <memory>
#include <string>

class FilteredScoresList;
class LeafStringList;
class QLabel;
class QPushButton;
class TestComprehensionView;
class TestSpeedView;
class ViewFilterOptionsPanel;

// A user's completed tests as two line graphs, reading speed and
// comprehension, one point per result in the order of the results. For one
// user (from the report) or stepping through a list of users.
class TestResultsGraphPanel : public QDialog {
    Q_OBJECT
public:
    explicit TestResultsGraphPanel(QWidget* parent = nullptr);
    ~TestResultsGraphPanel() override;

    void initializeUser(const QString& userName);
    // The users of the list, from the first; the list is lent for the run.
    void initializeWithList(const LeafStringList* users);
    void updateWithIndex(int index);
    void initValues();
    void PreviousUserButton();
    void NextUserButton();
    void OptionsFilterButton();
    void OKButton() { accept(); }

    int currentIndex() const { return m_currentIndex; }
    const FilteredScoresList* results() const { return m_pFilteredScoresList.get(); }
    TestSpeedView* mTestSpeedView = nullptr;
    TestComprehensionView* mTestComprehensionView = nullptr;
    QLabel* mTitleTxt = nullptr;
    QLabel* mMinValueTxt = nullptr;
    QLabel* mMidValueTxt = nullptr;
    QLabel* mMaxValueText = nullptr;
    QPushButton* mFilterOptionsButton = nullptr;
    QPushButton* mPreviousUserButton = nullptr;
    QPushButton* mNextUserButton = nullptr;
    ViewFilterOptionsPanel* mViewFilterOptionsPanel = nullptr;

private:
    void showUser(const QString& name);

    int m_currentIndex = 0;
    const LeafStringList* m_pUserList = nullptr;
    std::shared_ptr<FilteredScoresList> m_pFilteredScoresList;
};
