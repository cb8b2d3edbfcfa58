/*
 * Builds the wizard's four pages and carries out what their buttons, rows and pictures ask for.
 * initializeStartCourse has to come before exec: it resets the closing flags, starts the course
 * and picks the opening tab, and exec then keeps its own event loop running until stopModal ends
 * it. CourseMode decides what happens in a course and calls back through the host methods, which
 * run a modal panel and turn the way it ended into a result. Menu and Admin commands go out as
 * notifications while the wizard is hidden. The ways out share cleanup, which stores the tab and
 * the admin row once per opening.
 */
#include "training/panels/WizardPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/FlashGamePanels.h"
#include "games/panels/GameBasePanel.h"
#include "games/panels/SearchScanGamePanel.h"
#include "platform/MacRoman.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTables.h"
#include "reader/views/StripStyle.h"
#include "training/courses/AdminTaskList.h"
#include "training/panels/ComprehensionTestFlow.h"
#include "training/drills/DrillRun.h"
#include "training/panels/CoursePanels.h"
#include "training/panels/DrillSessionPanels.h"
#include "training/panels/DrillSessionScreen.h"
#include "training/panels/StoryTable.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/panels/WizardView.h"

using wizard::Tab;

namespace {

QString display(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

// Shows the text filed under the key in the Error table. It only reports: the caller still has to
// return or undo what the user did.
void refuse(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)),
                                          0, 1);
}

// Reads the rules anew on each call, so a lockout changed while the wizard is open counts at the
// next tab change or click.
MiscRec misc()
{
    MiscRec rec;
    GlobalOptions::instance().getMiscValues(&rec);
    return rec;
}

// Read-only text that takes no focus either, so clicking a message leaves the keyboard with the
// table beside it.
QPlainTextEdit* messageField(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

// A list in which a click selects one whole row and no cell can be edited. The selectedRow methods
// rely on this: with single row selection the first selected range is the whole selection.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setColumnCount(static_cast<int>(columns.size()));
    t->setHorizontalHeaderLabels(columns);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    // Row height follows the font with 8 pixels to spare: a font 16 pixels high gives rows of 24.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->setWordWrap(false);
    return t;
}

} // namespace

// m_course receives this panel as its host before the body has run. Until the pages are built the
// widgets that the host methods use are still null, so no callback may arrive that early.
WizardPanel::WizardPanel(QWidget* parent, const GameServices& games, TimedScreenTestPanel* screenTest)
    : QDialog(parent), m_course(*this), m_pTaskList(&adminTaskList()), m_gameServices(games)
{
    setObjectName(QStringLiteral("WizardPanel"));
    mVersionLogoImage = new QLabel(this);
    mVersionLogoImage->setPixmap(stripstyle::image(QStringLiteral("qls4_wizard.png")));
    mVersionTxt = new QLabel(this);
    mVersionTxt->setObjectName(QStringLiteral("mVersionTxt"));
    mVersionTxt->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    mTabView = new WizardView(this);

    auto* head = new QHBoxLayout;
    head->addWidget(mVersionLogoImage);
    head->addStretch(1);
    head->addWidget(mVersionTxt);
    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(mTabView, 1);

    // The pages come before the tab callbacks are set, because changingToTab touches buttons from
    // three different pages whichever tab is chosen.
    buildCoursePage();
    buildMenuPage();
    buildExpertPage();
    buildAdminPage();
    mTabView->validateTabChange = [this](Tab tab, bool warn) { return validateTabChangeDisplayWarning(tab, warn); };
    mTabView->didSelectTab = [this](Tab tab) { changingToTab(tab); };
    mTabView->initWithMenuExpertMode();
    resize(800, 620);

    mSelectCoursePanel = new SelectCoursePanel(this);
    mReadingTipsPanel = new ReadingTipsPanel(this);
    mTimedReadTestPanel = new TimedReadTestPanel(this);
    mTimedScreenTestPanel = screenTest ? screenTest : new TimedScreenTestPanel(this);
    mDrillSessionInfoPanel = new DrillSessionInfoPanel(this);
    // Quitting with the wizard open keeps where the user is.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { cleanup(); });
}

// The body runs before the members and the child widgets are destroyed, so cleanup can still read
// the selected tab and row. After a normal exit, or if the wizard was never opened, it does
// nothing.
WizardPanel::~WizardPanel() { cleanup(); }

// Adds the bottom row of a page and files its Logoff button in mQuitButtons under the tab's
// number. Object names count from one, so the tab with value 0 gets mQuit1Button. The page's own
// action button, if there is one, goes to the far right; Menu passes null. Call it after the rest
// of the page is laid out, since the row is appended to the layout.
QPushButton* WizardPanel::addQuitAndHelp(Tab tab, QWidget* last)
{
    QWidget* page = mTabView->page(tab);
    auto* help = new QPushButton(display("WizardHelp"), page);
    auto* quit = new QPushButton(QStringLiteral("Logoff"), page);
    quit->setObjectName(QStringLiteral("mQuit%1Button").arg(static_cast<int>(tab) + 1));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // Buttons in a QDialog are auto-default unless told otherwise, and would take over the Return
    // key on getting focus. Turning this off leaves the choice of default button to changingToTab.
    quit->setAutoDefault(false);
    help->setAutoDefault(false);
    mQuitButtons[static_cast<int>(tab)] = quit;
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch(1);
    row->addWidget(quit);
    if (last)
        row->addWidget(last);
    mTabView->pageLayout(tab)->addLayout(row);
    connect(help, &QPushButton::clicked, this, &WizardPanel::HelpButton);
    connect(quit, &QPushButton::clicked, this, &WizardPanel::QuitButton);
    return quit;
}

void WizardPanel::buildCoursePage()
{
    QWidget* page = mTabView->page(Tab::Course);
    tab1CourseSetTxt = new QLabel(page);
    tab1CourseTxt = new QLabel(page);
    // Course names come from data, and a label left to detect its format could take a name with
    // angle brackets for rich text.
    for (QLabel* l : {tab1CourseSetTxt, tab1CourseTxt})
        l->setTextFormat(Qt::PlainText);
    mtab1CourseTableView = table(page, "mtab1CourseTableView", {display("CourseColumn"), display("DoneColumn")});
    mtab1CourseTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    mtab1CourseTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    mtab1CourseTableView->setIconSize(QSize(16, 16));
    mtab1MessageTxt = messageField(page, "mtab1MessageTxt");
    mtab1CourseProgress = new QProgressBar(page);
    mtab1CourseProgress->setRange(0, 100);
    mtab1CourseProgress->setTextVisible(false);
    tab1CoursePercentTxt = new QLabel(page);
    tab1CoursePercentTxt->setMinimumWidth(48);
    mWPMTxt = new QLabel(page);
    tab1ChangeCourseButton = new QPushButton(display("ChangeCourseButton"), page);
    tab1ViewResultsButton = new QPushButton(display("ViewResultsButton"), page);
    tab1BeginActivityButton = new QPushButton(display("BeginActivityButton"), page);
    for (QPushButton* b : {tab1ChangeCourseButton, tab1ViewResultsButton, tab1BeginActivityButton})
        b->setAutoDefault(false);

    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel(display("CourseSetLabel"), page));
    names->addWidget(tab1CourseSetTxt, 1);
    names->addWidget(new QLabel(display("CourseLabel"), page));
    names->addWidget(tab1CourseTxt, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(mtab1CourseTableView, 3);
    middle->addWidget(mtab1MessageTxt, 2);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(display("CourseProgressLabel"), page));
    progress->addWidget(mtab1CourseProgress, 1);
    progress->addWidget(tab1CoursePercentTxt);
    auto* actions = new QHBoxLayout;
    actions->addWidget(tab1ChangeCourseButton);
    actions->addWidget(tab1ViewResultsButton);
    actions->addStretch(1);
    QVBoxLayout* l = mTabView->pageLayout(Tab::Course);
    l->addLayout(names);
    l->addLayout(middle, 1);
    l->addLayout(progress);
    l->addWidget(mWPMTxt);
    l->addLayout(actions);
    addQuitAndHelp(Tab::Course, tab1BeginActivityButton);

    // A selection change only shows the row's text; a double click begins the activity. Its first
    // click has already selected the row, so beginActivityButton can read the row from the table.
    connect(mtab1CourseTableView, &QTableWidget::itemSelectionChanged, this, &WizardPanel::courseSelectionChanged);
    connect(mtab1CourseTableView, &QTableWidget::cellDoubleClicked, this, [this] { beginActivityButton(); });
    connect(tab1BeginActivityButton, &QPushButton::clicked, this, &WizardPanel::beginActivityButton);
    connect(tab1ChangeCourseButton, &QPushButton::clicked, this, &WizardPanel::changeCourseButton);
    connect(tab1ViewResultsButton, &QPushButton::clicked, this, &WizardPanel::viewTestResultsButton);
}

void WizardPanel::buildMenuPage()
{
    QWidget* page = mTabView->page(Tab::Menu);
    mtab2WPMTxt = new QLabel(page);
    // Position 0 puts the speed line above whatever the page's layout already holds.
    mTabView->pageLayout(Tab::Menu)->insertWidget(0, mtab2WPMTxt);
    // Each picture captures its own index by value, and performMenuPicture looks up the command
    // under that index.
    for (int i = 0; i < wizard::kMenuPictureCount; ++i)
        connect(mTabView->mMenuPictures[i], &QToolButton::clicked, this, [this, i] { performMenuPicture(i); });
    mTabView->pageLayout(Tab::Menu)->addStretch(1);
    addQuitAndHelp(Tab::Menu, nullptr);
}

void WizardPanel::buildExpertPage()
{
    QWidget* page = mTabView->page(Tab::Expert);
    mGoDirectlyToExpertChk = new QCheckBox(display("GoDirectlyToExpert"), page);
    mGoDirectlyToExpertChk->setObjectName(QStringLiteral("mGoDirectlyToExpertChk"));
    tab3EnterExpertButton = new QPushButton(display("EnterExpertModeButton"), page);
    tab3EnterExpertButton->setAutoDefault(false);
    QVBoxLayout* l = mTabView->pageLayout(Tab::Expert);
    l->addWidget(mGoDirectlyToExpertChk);
    l->addStretch(1);
    addQuitAndHelp(Tab::Expert, tab3EnterExpertButton);
    // Connected to clicked, which setChecked does not emit, so filling in the box when the wizard
    // opens writes no preference.
    connect(mGoDirectlyToExpertChk, &QCheckBox::clicked, this, &WizardPanel::goDirectlyToExpertChk);
    connect(tab3EnterExpertButton, &QPushButton::clicked, this, &WizardPanel::enterExpertModeButton);
}

void WizardPanel::buildAdminPage()
{
    QWidget* page = mTabView->page(Tab::Admin);
    tab4AdminTableView = table(page, "tab4AdminTableView", {display("AdminTaskColumn")});
    tab4AdminTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tab4AdminMessageTxt = messageField(page, "tab4AdminMessageTxt");
    tab4AdminPerformButton = new QPushButton(display("PerformTaskButton"), page);
    tab4AdminPerformButton->setAutoDefault(false);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tab4AdminTableView, 3);
    middle->addWidget(tab4AdminMessageTxt, 2);
    mTabView->pageLayout(Tab::Admin)->addLayout(middle, 1);
    addQuitAndHelp(Tab::Admin, tab4AdminPerformButton);
    // Selecting a row only changes the help text beside the list. Running the task takes a double
    // click or the button, and both end in performFunctionButton with its checks.
    connect(tab4AdminTableView, &QTableWidget::itemSelectionChanged, this,
            [this] { setAdminMessageAtIndex(selectedTaskRow()); });
    connect(tab4AdminTableView, &QTableWidget::cellDoubleClicked, this, [this] { performFunctionButton(); });
    connect(tab4AdminPerformButton, &QPushButton::clicked, this, &WizardPanel::performFunctionButton);
}

// ---------------------------------------------------------------- opening and closing

void WizardPanel::initializeStartCourse(bool courseMode)
{
    // This has to precede the reset of m_bCleanedUp: the flag tells whether the previous opening
    // still has state to store. With the flag already true the call returns at once.
    cleanup(); // a wizard left by quitting the program
    m_bQuit = false;
    m_bCleanedUp = false;
    mVersionTxt->setText(display("WizardVersion").replace(QStringLiteral("%@"), ObjUtils::version()));
    setWindowTitle(QStringLiteral("Wizard (User - %1)").arg(LeafAdmin::instance().userName()));

    // The course is started before anything is shown from it; activityChanged below reads its
    // names, activities and current position.
    m_course.start();
    const MiscRec rules = misc();
    mGoDirectlyToExpertChk->setChecked(wizard::goDirectlyChecked(
        rules.lockoutWizardScreen != 0, CurrentPrefs::instance().boolValue("WizardScreen")));
    updatedPersonalBRS();

    // The opening tab depends on the requested mode, the tab label stored by the last cleanup and
    // what this user may enter.
    const Tab tab =
        wizard::openingTab(courseMode, CurrentPrefs::instance().stringValue("TabLabel"), access());
    mTabView->selectTab(tab);
    // Called outright, so that the default button and the page's contents fit the opening tab
    // without relying on selectTab to report a change.
    changingToTab(tab);
    if (tab == Tab::Menu || tab == Tab::Expert)
        mTabView->initWithMenuExpertMode();
    activityChanged(m_course.currentActivity());

    reloadTaskTable();
    // The stored row may come from a longer list, so the last valid row is passed as the limit.
    // For 10 tasks that limit is 9.
    const int row = wizard::clampIndex(CurrentPrefs::instance().intValue("LastAdminMode"), m_pTaskList->count - 1);
    // The message is set directly because selecting a row that is already selected emits no change
    // and would leave the text as it was.
    setAdminMessageAtIndex(row);
    // Guards item() below, which returns null for a row the table does not have, as in an empty
    // list.
    if (row < tab4AdminTableView->rowCount()) {
        tab4AdminTableView->selectRow(row);
        tab4AdminTableView->scrollToItem(tab4AdminTableView->item(row, 0));
    }
}

// Blocks until stopModal and returns Rejected after a logoff, Accepted after Enter Expert Mode.
// m_bQuit is not reset here but in initializeStartCourse, so without that call a second run would
// report the answer of the first.
int WizardPanel::exec()
{
    // Our own modal run: the wizard leaves the screen while its activities
    // run (a QDialog's run would end when it is hidden).
    setWindowModality(Qt::ApplicationModal);
    orderIn();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop lives on this stack frame. Clearing the pointer makes a later stopModal do nothing
    // instead of reaching a loop that is gone.
    m_loop = nullptr;
    hide();
    return m_bQuit ? QDialog::Rejected : QDialog::Accepted;
}

void WizardPanel::stopModal()
{
    if (m_loop)
        m_loop->quit();
}

// Several paths can lead here for one opening, such as Logoff followed by the destructor, and the
// flag lets only the first store anything. It starts out true, so a panel that was built but never
// opened leaves the preferences alone.
void WizardPanel::cleanup()
{
    if (m_bCleanedUp)
        return;
    m_bCleanedUp = true;
    CurrentPrefs& prefs = CurrentPrefs::instance();
    prefs.setStringValueForKey(wizard::tabLabel(mTabView->selectedTab()), "TabLabel");
    // With no task selected the row is -1; skipping it keeps the row stored earlier.
    if (selectedTaskRow() >= 0)
        prefs.setIntValueForKey(selectedTaskRow(), "LastAdminMode");
    m_course.cleanup();
}

void WizardPanel::QuitButton()
{
    // Set before the loop is stopped, since exec derives its return value from this flag.
    m_bQuit = true;
    cleanup();
    stopModal();
}

void WizardPanel::enterExpertModeButton()
{
    cleanup();
    stopModal();
}

void WizardPanel::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; the loop is ended through one of
    // the two buttons' methods and exec then hides the window. The check passes false, so a user
    // without access to Expert Mode is logged off without an error message.
    event->ignore();
    if (validateTabChangeDisplayWarning(Tab::Expert, false))
        enterExpertModeButton();
    else
        QuitButton();
}

void WizardPanel::HelpButton()
{
    if (!ObjUtils::displayHelp())
        ObjUtils::sayHelpNotShown();
}

void WizardPanel::orderOut() { hide(); }

void WizardPanel::orderIn()
{
    show();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------- tabs

wizard::Access WizardPanel::access() const
{
    const MiscRec rules = misc();
    // The values are matched by position and all are booleans: swapping the two lockouts would
    // still compile, but would lock the wrong tab.
    return {LeafAdmin::instance().isAdmin(), rules.lockoutMenuMode != 0, rules.lockoutExpertMode != 0};
}

// A null key means the tab may be entered. With displayWarning false this is a silent question, as
// closeEvent uses it; with true a refusal is also shown to the user.
bool WizardPanel::validateTabChangeDisplayWarning(Tab tab, bool displayWarning)
{
    const char* key = wizard::refusalKey(tab, access());
    if (key && displayWarning)
        refuse(key);
    return key == nullptr;
}

// Brings a page up to date as it is entered. The default is first taken from all three action
// buttons and then given to the one on this page, so on the Menu tab none of them has it.
void WizardPanel::changingToTab(Tab tab)
{
    for (QPushButton* b : {tab1BeginActivityButton, tab3EnterExpertButton, tab4AdminPerformButton})
        b->setDefault(false);
    switch (tab) {
    case Tab::Course:
        tab1BeginActivityButton->setDefault(true);
        updatedPersonalBRS();
        break;
    case Tab::Menu:
        updatedPersonalBRS();
        break;
    case Tab::Expert:
        tab3EnterExpertButton->setDefault(true);
        break;
    case Tab::Admin:
        reloadTaskTable();
        tab4AdminPerformButton->setDefault(true);
        break;
    }
}

// Course and Menu each have a speed label. Both are set from one line, so they cannot differ.
void WizardPanel::updatedPersonalBRS()
{
    const QString line = wizard::baseReadingSpeedLine(LeafAdmin::instance().getCurrentBRS());
    mWPMTxt->setText(line);
    mtab2WPMTxt->setText(line);
}

// ---------------------------------------------------------------- Course Mode

void WizardPanel::reloadCourseTable()
{
    // Rebuilding can change the selection. With the table's signals held back,
    // courseSelectionChanged does not react to a half-filled table.
    const QSignalBlocker quiet(mtab1CourseTableView);
    const int count = m_course.activityCount();
    mtab1CourseTableView->clearContents();
    mtab1CourseTableView->setRowCount(count);
    const QIcon done(stripstyle::image(QStringLiteral("check2.png")));
    const QIcon notDone(stripstyle::image(QStringLiteral("checkbox.png")));
    // Each activity gets a row, even one of unknown type, so that a row number is also the
    // activity's index. courseDef() is used only inside the loop, so a course with no activities
    // never reaches it.
    for (int i = 0; i < count; ++i) {
        const Activity& a = m_course.courseDef()->activities[i];
        // activityName() is asked only for types from READING_TIPS to GAME5; a value outside that
        // range gives a blank name.
        const bool known = a.type >= READING_TIPS && a.type <= GAME5;
        auto* name = new QTableWidgetItem(known ? platform::MacRoman::toQString(std::string(a.activityName())) : QString());
        auto* mark = new QTableWidgetItem;
        mark->setIcon(m_course.isDone(i) ? done : notDone);
        // The done state is kept as data too, so it can be read from the cell without comparing
        // icons.
        mark->setData(Qt::UserRole, m_course.isDone(i));
        mtab1CourseTableView->setItem(i, 0, name);
        mtab1CourseTableView->setItem(i, 1, mark);
    }
}

// Redraws the Course page around one activity. The table is rebuilt before the row is selected,
// and the teacher's text is set explicitly because selectRow emits no signal that would do it.
void WizardPanel::activityChanged(int index)
{
    tab1CourseSetTxt->setText(platform::MacRoman::toQString(m_course.courseSetName()));
    tab1CourseTxt->setText(platform::MacRoman::toQString(m_course.courseName()));
    reloadCourseTable();
    selectRow(index);
    updatePercent();
    updateTeacherTextAtIndex(index);
}

// An index outside the table clears the selection: in a table of 8 rows, both -1 and 8 do so, and
// selectedCourseRow then returns -1. Signals are blocked, so a caller that wants the matching text
// has to set it.
void WizardPanel::selectRow(int index)
{
    const QSignalBlocker quiet(mtab1CourseTableView);
    if (index >= 0 && index < mtab1CourseTableView->rowCount()) {
        mtab1CourseTableView->selectRow(index);
        mtab1CourseTableView->scrollToItem(mtab1CourseTableView->item(index, 0));
    } else {
        mtab1CourseTableView->clearSelection();
    }
}

void WizardPanel::updatePercent()
{
    const float percent = m_course.percent();
    tab1CoursePercentTxt->setText(wizard::percentText(percent));
    // The bar takes whole numbers from 0 to 100, and QProgressBar ignores a value outside its
    // range, so the label and the bar are fed from the same percentage but rounded separately for
    // the bar.
    mtab1CourseProgress->setValue(wizard::roundedPercent(percent));
}

void WizardPanel::updateTeacherTextAtIndex(int index)
{
    mtab1MessageTxt->setPlainText(wizard::teacherText(m_course.courseDef(), index));
}

int WizardPanel::selectedCourseRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = mtab1CourseTableView->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

// Lets the user read about another activity without moving the course's own position. When the
// selection is lost, the last text stays.
void WizardPanel::courseSelectionChanged()
{
    const int row = selectedCourseRow();
    if (mTabView->selectedTab() == Tab::Course && row >= 0)
        updateTeacherTextAtIndex(row);
}

// With nothing selected this passes -1, and CourseMode has to deal with it.
void WizardPanel::beginActivityButton() { m_course.beginActivityButton(selectedCourseRow()); }

void WizardPanel::changeCourseButton() { m_course.changeCourseButton(); }

void WizardPanel::viewTestResultsButton()
{
    // The same notification as for the menu pictures. 102 is also one of the two codes after which
    // performMenuPicture refreshes the speed lines.
    postWithWizardOut("PerformMenuTaskNotification", 102);
    updatedPersonalBRS();
}

// ---------------------------------------------------------------- the activities' panels

void WizardPanel::showReadingTips(const char* text)
{
    mReadingTipsPanel->initializeWithBuffer(text);
    mReadingTipsPanel->exec();
    mReadingTipsPanel->hide();
}

// Runs a story with its test and reports how it ended. Whether the quiz can be asked is settled
// first, so the user does not read a story that cannot be tested; that case and an unreadable
// story both give NoText.
CourseModeHost::TestEnd WizardPanel::takeSelfPacedTest(const CourseStory& story)
{
    const ChosenStory chosen{story.setName, story.storyName, story.path};
    if (!ComprehensionTestFlow::quizCanBeAsked(chosen))
        return TestEnd::NoText;
    int32_t count = 0;
    char* text = ComprehensionTestFlow::readStory(chosen, count, true);
    if (!text)
        return TestEnd::NoText;
    mTimedReadTestPanel->initializeBufWithCountAndSetNameAndStoryName(text, count, story.setName, story.storyName);
    mTimedReadTestPanel->exec();
    mTimedReadTestPanel->hide();
    // The buffer belongs to this method and must come from malloc, as free releases it. The panel
    // was handed the pointer itself, so the buffer has to last until exec has returned.
    std::free(text);
    return mTimedReadTestPanel->canceled() ? TestEnd::Canceled : TestEnd::Taken;
}

// The session counts from zero: a drill with 3 sessions accepts 0 to 2, and 3 gives NoText. The
// info panel is given the number counted from one, so session 0 is passed as 1.
CourseModeHost::SessionEnd WizardPanel::runDrillSession(const DrillRec& drill, int session, const std::string& setName,
                                                        bool images)
{
    if (session < 0 || session >= static_cast<int>(drill.sessions.size()))
        return SessionEnd::NoText;
    const int32_t brs = LeafAdmin::instance().getCurrentBRS();
    // Stays false for image drills, which skip the panel where the user could override.
    bool manual = false;
    // Image drills show their pictures without asking.
    if (!images) {
        mDrillSessionInfoPanel->initializeForSessionAndSetIsSpeaking(&drill, session + 1, setName, false, brs);
        mDrillSessionInfoPanel->exec();
        mDrillSessionInfoPanel->hide();
        if (mDrillSessionInfoPanel->aborted())
            return SessionEnd::Aborted;
        manual = mDrillSessionInfoPanel->override();
    }
    DrillSession prepared;
    switch (DrillRun::prepareSession(drill.sessions[session], images, false, manual, brs, prepared)) {
    case DrillRun::Prepared::Ready:
        break;
    // This refusal needs its own message, unlike the default case. To the course both mean the
    // same: the session was not read.
    case DrillRun::Prepared::TooSlow:
        LeafAlert::messageWithTypeAndSeverity(SessionSpeedRule::tooSlowMessage(prepared.speed.speed), 0, 1);
        return SessionEnd::NoText;
    default:
        return SessionEnd::NoText; // the read said why
    }
    // A true result means that the user broke off the session, hence Canceled on true.
    return runDrillSessionOnScreen(*mTimedScreenTestPanel, prepared) ? SessionEnd::Canceled : SessionEnd::Read;
}

// Returns null for a number outside 1 to 5. Game 3 uses slot 2, and a panel once made is kept for
// later plays, so state left by the last play has to be reset by initialize in playGame.
GameBasePanel* WizardPanel::gamePanel(int game)
{
    if (game < 1 || game > 5)
        return nullptr;
    std::unique_ptr<GameBasePanel>& panel = m_gamePanels[game - 1];
    if (!panel) {
        switch (game) {
        case 1:
            panel = std::make_unique<EyeSpanGamePanel>(this, m_gameServices);
            break;
        case 2:
            panel = std::make_unique<EyeSpanCompGamePanel>(this, m_gameServices);
            break;
        case 3:
            panel = std::make_unique<TachistoscopeGamePanel>(this, m_gameServices);
            break;
        case 4:
            panel = std::make_unique<FlashCardGamePanel>(this, m_gameServices);
            break;
        // Only game 5 can arrive here, because the range was checked above.
        default:
            panel = std::make_unique<SearchScanGamePanel>(this, m_gameServices);
            break;
        }
    }
    return panel.get();
}

// initialize comes first, as the panel may have been used before; the course mark and the
// activity's options are set after it. False covers a panel that could not start as well as a game
// left before its end.
bool WizardPanel::playGame(int game, const GAME_Activity& activity)
{
    GameBasePanel* panel = gamePanel(game);
    if (!panel || !panel->initialize())
        return false;
    panel->setFromCourse();
    panel->setGameOptionsTextFileWithGameLevelAndGameColor(activity.textFile, activity.level, activity.colour);
    panel->exec();
    panel->hide();
    return panel->completed();
}

// Cancelling leaves both strings untouched. If the choice is confirmed with an empty name they
// have already been overwritten when false is returned, so they count only when the result is
// true.
bool WizardPanel::chooseCourse(std::string& setName, std::string& courseName)
{
    mSelectCoursePanel->initialize();
    mSelectCoursePanel->exec();
    mSelectCoursePanel->hide();
    if (!mSelectCoursePanel->result())
        return false;
    setName = mSelectCoursePanel->courseSetName();
    courseName = mSelectCoursePanel->courseName();
    return !setName.empty() && !courseName.empty();
}

// ---------------------------------------------------------------- Menu Mode

void WizardPanel::postWithWizardOut(const char* notification, int code)
{
    orderOut();
    // The command has to finish within this call. If the post merely queued it, orderIn would
    // bring the wizard back while the command was still starting.
    platform::NotificationCenter::instance().postInteger(notification, code);
    orderIn();
}

void WizardPanel::performMenuPicture(int index)
{
    if (index < 0 || index >= wizard::kMenuPictureCount)
        return;
    const int code = wizard::menuPictures()[index].taskCode;
    postWithWizardOut("PerformMenuTaskNotification", code);
    // After these two commands the reading speed is fetched again, so the labels match any new
    // result.
    if (code == 100 || code == 102)
        updatedPersonalBRS();
}

// ---------------------------------------------------------------- Admin and Expert Mode

void WizardPanel::reloadTaskTable()
{
    // Read before the rows are rebuilt, so the user's selection can be put back. Signals are
    // blocked during this, so the message beside the list stays as it is.
    const int keep = selectedTaskRow();
    const QSignalBlocker quiet(tab4AdminTableView);
    tab4AdminTableView->setRowCount(m_pTaskList->count);
    for (int i = 0; i < m_pTaskList->count; ++i) {
        const AdminTaskEntry& e = m_pTaskList->rows[i];
        auto* item = new QTableWidgetItem(QString::fromStdString(e.title));
        if (e.isHeader) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // The table owns its items and deletes the one it replaces, so repeated reloads do not
        // pile them up.
        tab4AdminTableView->setItem(i, 0, item);
    }
    if (keep >= 0 && keep < m_pTaskList->count)
        tab4AdminTableView->selectRow(keep);
}

int WizardPanel::selectedTaskRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = tab4AdminTableView->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

// A row without an entry, such as -1 when nothing is selected, empties the message.
void WizardPanel::setAdminMessageAtIndex(int row)
{
    const AdminTaskEntry* e = m_pTaskList->entryAt(row);
    tab4AdminMessageTxt->setPlainText(
        e ? platform::StringTables::text(QStringLiteral("Wizard"), QString::fromLatin1(e->helpKey)) : QString());
}

void WizardPanel::performFunctionButton()
{
    const AdminTaskEntry* e = m_pTaskList->entryAt(selectedTaskRow());
    if (!e)
        return; // no row selected: nothing to run
    // The tab is an administrator's only; so is what it runs.
    if (!LeafAdmin::instance().isAdmin()) {
        refuse("AdminOnlyAccess");
        return;
    }
    // Headings are ordinary selectable rows, so a double click on one gets this far and must be
    // stopped before its task code is posted.
    if (e->isHeader) {
        refuse("AdminHeadingError");
        return;
    }
    postWithWizardOut("PerformAdminTaskNotification", e->taskCode);
}

// The preference holds the opposite of the box: ticking it stores WizardScreen as false. The click
// has already toggled the box when this runs, so under a lockout the old state is restored; a box
// that was off arrives here checked and is set back to off.
void WizardPanel::goDirectlyToExpertChk()
{
    const bool checked = mGoDirectlyToExpertChk->isChecked();
    if (misc().lockoutWizardScreen) {
        refuse("MiscFeature");
        const QSignalBlocker quiet(mGoDirectlyToExpertChk);
        mGoDirectlyToExpertChk->setChecked(!checked);
        return;
    }
    CurrentPrefs::instance().setBOOLValueForKey(!checked, "WizardScreen");
}
