#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "games/core/GameServices.h"
#include "training/courses/CourseMode.h"
#include "training/courses/WizardRules.h"

class DrillSessionInfoPanel;
class GameBasePanel;
class QCheckBox;
class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class ReadingTipsPanel;
class SelectCoursePanel;
class TimedReadTestPanel;
class TimedScreenTestPanel;
class WizardView;
struct AdminTaskList;

// The guided front door of the program: Course Mode leads the user through
// a course activity by activity, Menu Mode starts every training activity
// from its picture, Expert Mode leads to the main window, Admin lists the
// administrator's tasks. The course rules are CourseMode's; this panel shows
// them and runs the activities in its own panels.
//
// exec() runs it modally until a Logoff button (didQuit YES) or Enter Expert
// Mode. While an activity, a command or a task runs the wizard leaves the
// screen and comes back after it.
class WizardPanel : public QDialog, public CourseModeHost {
    Q_OBJECT
public:
    // games: the services of the wizard's own game panels; screenTest: the
    // screen test window of the drill activities, not owned (tests; empty and
    // nullptr: the real ones).
    explicit WizardPanel(QWidget* parent = nullptr, const GameServices& games = {},
                         TimedScreenTestPanel* screenTest = nullptr);
    ~WizardPanel() override;

    void initializeStartCourse(bool courseMode);
    int exec() override;
    bool didQuit() const { return m_bQuit; }

    void activityChanged(int index) override;
    void updatePercent();
    void updateTeacherTextAtIndex(int index);
    void updatedPersonalBRS() override;
    bool validateTabChangeDisplayWarning(wizard::Tab tab, bool displayWarning);
    void changingToTab(wizard::Tab tab);
    void cleanup();

    // Menu Mode: the picture's command, with the wizard out of the way.
    void performMenuPicture(int index);
    void QuitButton();
    void HelpButton();
    // Course Mode.
    void beginActivityButton();
    void changeCourseButton();
    void viewTestResultsButton();
    // Admin and Expert Mode.
    void performFunctionButton();
    void setAdminMessageAtIndex(int row);
    void enterExpertModeButton();
    void goDirectlyToExpertChk();

    // Escape does nothing; the close box enters Expert Mode when the user
    // may, else logs off.
    void reject() override {}

    CourseMode& courseMode() { return m_course; }
    WizardView* tabView() const { return mTabView; }
    // The wizard's own game panel of game 1 to 5 (made on first use).
    GameBasePanel* gamePanel(int game);

    WizardView* mTabView = nullptr;
    QLabel* mVersionLogoImage = nullptr;
    QLabel* mVersionTxt = nullptr;
    QLabel* mWPMTxt = nullptr;
    QLabel* mtab2WPMTxt = nullptr;
    QTableWidget* mtab1CourseTableView = nullptr;
    QLabel* tab1CourseSetTxt = nullptr;
    QLabel* tab1CourseTxt = nullptr;
    QLabel* tab1CoursePercentTxt = nullptr;
    QProgressBar* mtab1CourseProgress = nullptr;
    QPlainTextEdit* mtab1MessageTxt = nullptr;
    QTableWidget* tab4AdminTableView = nullptr;
    QPlainTextEdit* tab4AdminMessageTxt = nullptr;
    QPushButton* tab4AdminPerformButton = nullptr;
    QPushButton* tab1BeginActivityButton = nullptr;
    QPushButton* tab1ChangeCourseButton = nullptr;
    QPushButton* tab1ViewResultsButton = nullptr;
    QPushButton* tab3EnterExpertButton = nullptr;
    std::array<QPushButton*, wizard::kTabCount> mQuitButtons{};
    QCheckBox* mGoDirectlyToExpertChk = nullptr;

    SelectCoursePanel* mSelectCoursePanel = nullptr;
    ReadingTipsPanel* mReadingTipsPanel = nullptr;
    TimedReadTestPanel* mTimedReadTestPanel = nullptr;
    TimedScreenTestPanel* mTimedScreenTestPanel = nullptr;
    DrillSessionInfoPanel* mDrillSessionInfoPanel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

    // CourseModeHost
    void orderOut() override;
    void orderIn() override;
    void selectRow(int index) override;
    void showReadingTips(const char* text) override;
    TestEnd takeSelfPacedTest(const CourseStory& story) override;
    SessionEnd runDrillSession(const DrillRec& drill, int session, const std::string& setName, bool images) override;
    bool playGame(int game, const GAME_Activity& activity) override;
    bool chooseCourse(std::string& setName, std::string& courseName) override;

private:
    void buildCoursePage();
    void buildMenuPage();
    void buildExpertPage();
    void buildAdminPage();
    QPushButton* addQuitAndHelp(wizard::Tab tab, QWidget* last);
    void reloadCourseTable();
    void reloadTaskTable();
    void courseSelectionChanged();
    int selectedCourseRow() const;
    int selectedTaskRow() const;
    wizard::Access access() const;
    // Runs a posted command with the wizard out of the way.
    void postWithWizardOut(const char* notification, int code);
    void stopModal();

    CourseMode m_course;
    const AdminTaskList* m_pTaskList;
    GameServices m_gameServices;
    std::array<std::unique_ptr<GameBasePanel>, 5> m_gamePanels;
    QEventLoop* m_loop = nullptr;
    bool m_bQuit = false;
    bool m_bCleanedUp = true;
};
