/*
 * Takes the program from its first checks to shutdown: it makes sure the data folder can be
 * written, unpacks missing tests, runs the logon, loads the user's options and preferences and
 * shows the main window. awakeFromNib does the checks, applicationDidFinishLaunching goes on to
 * initUserPrefs, and applicationWillTerminate undoes the session. The program can be ended while a
 * modal panel is open, so terminate sets a flag that the longer steps test before they go on.
 * Wizard, menu and admin requests arrive as notifications, and the last two are offered to the
 * registered command groups in turn.
 */
#include "reader/app/LeafControl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/GlobalOptions.h"
#include "reader/keys/KeyMapping.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/StartRepair.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafVersion.h"
#include "reader/app/LeafWindow.h"
#include "reader/app/LoginPanel.h"
#include "reader/app/PreferenceWinController.h"
#include "platform/MacRoman.h"
#include "platform/NotificationCenter.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"
#include "reader/pacing/TTS.h"
#include "foundation/stores/TestFilesList.h"
#include "reader/app/TipOfTheDayPanel.h"
#include "foundation/windows/UnpackProgressWindow.h"
#include "foundation/stores/UnpackTests.h"

namespace {

// This belongs to the run and not to the user, so a second logon in the same run shows no further
// tip.
bool g_tipShown = false;

constexpr const char* kFirstTestSet = "# Comprehension Test Set 1";
constexpr const char* kSatActTestSet = "# SAT-ACT Prep Test Set";
constexpr int kWantedTests = 30;
constexpr int kUnpackWaitMs = 50;

platform::NotificationCenter& center() { return platform::NotificationCenter::instance(); }

// Where the window frame is kept: with the desktop account's settings, as
// the window belongs to this screen, not to the shared data folder.
QSettings frameSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Quickleaf", "Quickleaf"); }
constexpr const char* kWindowFrameKey = "WindowFrame";

// Runs the event loop in short slices until the unpacker is done; the
// unpacker's own timer and progress window keep working meanwhile.
void waitForUnpacker(const UnpackTests& unpacker)
{
    // The second test ends the wait when the unpacker stops without finishing. Work that takes 120
    // ms is noticed after the third slice, at about 150 ms.
    while (!unpacker.isFinished() && unpacker.isRunning()) {
        QEventLoop slice;
        QTimer::singleShot(kUnpackWaitMs, &slice, &QEventLoop::quit);
        // Anything but our own quit means the program is ending.
        if (slice.exec() != 0)
            return;
    }
}

QAction* menuItem(const QString& title, QObject* parent)
{
    auto* item = new QAction(title, parent);
    item->setCheckable(true);
    return item;
}

} // namespace

LeafControl::LeafControl(LeafWindow* window, QObject* parent)
    : QObject(parent), mWindow(nullptr), mFileNameStr(nullptr), m_panelParent(nullptr)
{
    // The window may be null at this point; applicationDidFinishLaunching then makes one after the
    // logon.
    if (window)
        attachWindow(window);

    const auto menuText = [](const char* key) {
        return platform::StringTables::text(QStringLiteral("Menu"), QString::fromLatin1(key));
    };
    mShowSliderMenu = menuItem(menuText("ShowTopControls"), this);
    mHideSliderMenu = menuItem(menuText("HideTopControls"), this);
    mShowControlMenu = menuItem(menuText("ShowBottomControls"), this);
    mHideControlMenu = menuItem(menuText("HideBottomControls"), this);
    mTextToSpeechOnMenu = menuItem(menuText("SpeechOn"), this);
    mTextToSpeechOffMenu = menuItem(menuText("SpeechOff"), this);
    for (auto [first, second] : {std::pair{mShowSliderMenu, mHideSliderMenu}, std::pair{mShowControlMenu, mHideControlMenu},
                                 std::pair{mTextToSpeechOnMenu, mTextToSpeechOffMenu}}) {
        // An action group is exclusive by default, so choosing one item of a pair unchecks the
        // other.
        auto* group = new QActionGroup(this);
        group->addAction(first);
        group->addAction(second);
    }
    connect(mShowSliderMenu, &QAction::triggered, this, [this] { showTopControls(mShowSliderMenu); });
    connect(mHideSliderMenu, &QAction::triggered, this, [this] { hideTopControls(mHideSliderMenu); });
    connect(mShowControlMenu, &QAction::triggered, this, [this] { showBottomControls(mShowControlMenu); });
    connect(mHideControlMenu, &QAction::triggered, this, [this] { hideBottomControls(mHideControlMenu); });
    connect(mTextToSpeechOnMenu, &QAction::triggered, this, [this] { turnOnTextToSpeech(mTextToSpeechOnMenu); });
    connect(mTextToSpeechOffMenu, &QAction::triggered, this, [this] { turnOffTextToSpeech(mTextToSpeechOffMenu); });

    mPasteMenu = new QAction(menuText("Paste"), this);
    mPasteMenu->setData(kPasteTag);
    connect(mPasteMenu, &QAction::triggered, this, &LeafControl::paste);
    // The Paste item follows the clipboard through this signal, besides the check made in
    // validateMenus.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { mPasteMenu->setEnabled(validateMenuItem(kPasteTag)); });
    syncMenuItems();
}

LeafControl::~LeafControl()
{
    // The observers' lambdas hold this pointer and must not outlive it.
    center().removeObserversOf(this);
    // Quit at the logon panel: no window ever came to own it.
    if (mLoginPanel && !mLoginPanel->parent())
        delete mLoginPanel;
}

void LeafControl::attachWindow(LeafWindow* window)
{
    mWindow = window;
    m_panelParent = window;
    mFileNameStr = new QLabel(mWindow);
    mFileNameStr->setObjectName("mFileNameStr");
    mWindow->statusBar()->addWidget(mFileNameStr, 1);
    mWindow->setMinimumSize(640, 460);
    // A logon panel made before there was a window has no parent. Giving it one lets Qt delete it
    // with the window, and passing its flags along keeps it a window of its own instead of a child
    // drawn inside the main one.
    if (mLoginPanel && !mLoginPanel->parent())
        mLoginPanel->setParent(mWindow, mLoginPanel->windowFlags());
}

LoginPanel& LeafControl::loginPanel() { return panel(mLoginPanel); }
TipOfTheDayPanel& LeafControl::tipOfTheDayPanel() { return panel(mTipOfTheDayPanel); }

bool LeafControl::tipShownThisRun() { return g_tipShown; }
void LeafControl::resetTipShownForTesting() { g_tipShown = false; }

// ---------------------------------------------------------------- start-up

bool LeafControl::awakeFromNib()
{
    mPreferenceWinController = nullptr;
    // This test comes before anything is written, so a read-only volume gets its own message and
    // not just a failed createUsersDirectory.
    if (lockedVolume()) {
        LeafAlert::messageWithTypeAndSeverity(
            QStringLiteral("It appears that the volume you are running on is read-only. Please copy the \"%1\" "
                           "folder to your \"Applications\" folder.")
                .arg(LeafVersion::leafVersionString()),
            0, 2);
        terminate(1);
        return false;
    }
    if (!LeafAdmin::instance().createUsersDirectory()) {
        terminate(1);
        return false;
    }
    startrepair::run();
    if (mWindow)
        mWindow->setMinimumSize(640, 460);
    // The observers are added only after the checks have passed, so a start that fails leaves none
    // of them behind. The flag sent with this notification is the course mode.
    center().addObserver(
        "LaunchWizardPanelNotification", [this](const platform::NoteObject& o) { launchWizardScreen(o.boolValue()); },
        this);
    center().addObserver(
        "PerformAdminTaskNotification",
        [this](const platform::NoteObject& o) { performAdminTask(static_cast<int>(o.intValue())); }, this);
    center().addObserver(
        "PerformMenuTaskNotification",
        [this](const platform::NoteObject& o) { performMenuTask(static_cast<int>(o.intValue())); }, this);
    return true;
}

bool LeafControl::lockedVolume()
{
    // A name of our own making, so no file of the user's is ever touched.
    std::string probe = ObjUtils::externalPath() + ".write-test-XXXXXX";
    // mkostemp puts the real name into probe itself, which is why the same string serves for
    // unlink. Any failure to create the file counts as locked, a missing folder or a full disk
    // included.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

bool LeafControl::inFolder()
{
    // The folder names are appended directly, so the path must end with its separator: "/data/"
    // gives "/data/Tests". One missing folder is enough to fail.
    const std::string data = ObjUtils::externalPath();
    for (const char* folder : {"Tests", "CustomOptions3", "Library"})
        if (!ObjUtils::fileOrDirExists(data + folder))
            return false;
    return true;
}

bool LeafControl::applicationDidFinishLaunching(const QStringList& documents)
{
    // The spelling panel of the editors is an ordinary window here: no level to set.
    if (!inFolder()) {
        const QString name = LeafVersion::leafVersionString();
        LeafAlert::messageWithTypeAndSeverity(
            QStringLiteral("It appears that the %1 application has been removed from the %2 folder. Please copy the "
                           "entire folder to your \"Applications\" Folder.")
                .arg(name, name),
            0, 2);
        terminate(1);
        return false;
    }
    checkForTests();
    // This blocks until the user has logged on or quit. The flag is tested right after it, so no
    // main window is made for a program that is ending.
    runLogonPanel();
    if (m_bTerminated)
        return false;
    // initUserPrefs uses mWindow without testing it, so the window must exist by now, either from
    // the constructor or from m_windowMaker.
    if (!mWindow && m_windowMaker)
        attachWindow(m_windowMaker());
    initUserPrefs(LeafAdmin::instance().userName());
    if (m_bTerminated)
        return false;
    // After the logon, so a document handed over replaces the example text.
    for (const QString& document : documents)
        applicationOpenFile(document);
    return true;
}

void LeafControl::checkForTests()
{
    // Only the first set is counted, and it decides for both: with 29 files both are unpacked,
    // with 30 neither is.
    if (TestFilesList(kFirstTestSet).count() >= kWantedTests)
        return;
    // Declared before the unpacker, which is given its address, so that it is destroyed after it.
    UnpackProgressWindow window;
    UnpackTests unpacker(&window);
    if (unpacker.startUnpackingInto("pktsts", kFirstTestSet))
        waitForUnpacker(unpacker);
    if (unpacker.startUnpackingInto("satact", kSatActTestSet))
        waitForUnpacker(unpacker);
}

void LeafControl::runLogonPanel()
{
    LoginPanel& logon = loginPanel();
    logon.initialize();
    logon.exec();
    logon.hide();
    // If the program was ended while the panel was open, the exit code is already set, and a
    // second terminate would replace it.
    if (m_bTerminated)
        return;
    if (logon.quit())
        terminate();
}

void LeafControl::initUserPrefs(const QString& userName)
{
    const std::string name = platform::MacRoman::fromQString(userName);
    // Loaded before the two notifications, because observers read the options from CurrentOptions
    // and would otherwise show those of the previous user.
    CurrentOptions::instance().loadOptionsFile();
    center().post("OptionsUpdateNotification");
    center().post("UserChangedNotification");

    mWindow->setTitleLogon(userName);

    CurrentPrefs& prefs = CurrentPrefs::instance();
    // The voice, speech, timer, tool tip, wizard and tip settings used further on come from this
    // file, so it has to be loaded ahead of them.
    prefs.loadPrefsFileForUser(name);
    KeyMapping::instance().loadPrefsFileForUser(name);
    FilterOptions::instance().userChanged();
    // A preferences window left open shows the new user's keys and switches.
    if (mPreferenceWinController)
        mPreferenceWinController->userChanged();

    TTS& speech = TTS::instance();
    speech.initSpeech();
    speech.setVoiceCreatorAndID(static_cast<int>(prefs.intValue("VoiceCreator")),
                                static_cast<int>(prefs.intValue("VoiceID")));
    // Applied even when the item is on already: the strip has just shown the
    // options' unit for the new user, which speech may override.
    applySpeech(prefs.boolValue("SpeakingOn"));

    center().postInteger("SetReadTimerNotification", prefs.intValue("ReadTime"));
    center().postFlag("TurnOnToolTipsNotification", prefs.boolValue("Tooltips"));

    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    // The options say what is hidden while the menu flags say what is shown, hence the negation:
    // hideProgress set means that the Hide item is checked.
    m_bShowSliderItem = !options.hideProgress;
    m_bShowControlItem = !options.hideControls;
    syncMenuItems();

    mWindow->initForUser();
    restoreWindowFrame();
    // From here on applicationWillTerminate has a lock file to delete, a frame to save and a
    // window to clean up.
    m_bSessionStarted = true;

    // Both branches lead to the main window: the wizard's handler also finishes with
    // showMainWindowAndTip, unless the program ends first.
    if (prefs.boolValue("WizardScreen"))
        startWizard();
    else
        showMainWindowAndTip();
    if (m_bTerminated)
        return;
    // The example text goes in first, so that a document handed over earlier replaces it and not
    // the other way round.
    loadDefaultFile();
    // Documents handed over while nobody was logged on.
    if (!m_pendingDocuments.isEmpty())
        openPendingDocuments();
}

void LeafControl::showMainWindowAndTip()
{
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
    if (CurrentPrefs::instance().boolValue("TipStartup") && !g_tipShown) {
        // Set before the panel runs, since its event loop could lead back into this method and
        // open a second tip.
        g_tipShown = true;
        tipOfTheDay();
    }
}

void LeafControl::restoreWindowFrame()
{
    const QByteArray frame = frameSettings().value(kWindowFrameKey).toByteArray();
    // restoreGeometry returns false for data it cannot use; the window is then centred, just as
    // when no frame was saved.
    if (!frame.isEmpty() && mWindow->restoreGeometry(frame))
        return;
    const QRect visible = ObjUtils::visibleRect();
    QRect centred = mWindow->frameGeometry();
    centred.moveCenter(visible.center());
    mWindow->move(centred.topLeft());
}

void LeafControl::saveWindowFrame()
{
    QSettings settings = frameSettings();
    settings.setValue(kWindowFrameKey, mWindow->saveGeometry());
    settings.sync();
}

void LeafControl::loadDefaultFile()
{
    const QString example = QString::fromStdString(ObjUtils::internalPath()) + QStringLiteral("example.txt");
    // If the example file cannot be loaded, a built-in sentence is used so that there is still
    // text to read.
    if (!loadMaterialFromFileNameAtPositionIsStoryIsPDF(example, 0, false, false))
        loadMaterialFromText(QStringLiteral("This is a test and only a test"));
}

// ---------------------------------------------------------------- shut-down

void LeafControl::applicationWillTerminate()
{
    // Before anyone logged on there is no lock, no frame worth keeping and no
    // reading time.
    if (!m_bSessionStarted)
        return;
    // Cleared first, so a second call finds no session and does nothing.
    m_bSessionStarted = false;
    LeafAdmin::instance().deleteLockFile(LeafAdmin::instance().getCstrUserName());
    saveWindowFrame();
    mWindow->cleanup();
}

void LeafControl::terminate(int exitCode)
{
    // The flag and the code are set before any loop is told to exit, so a caller that resumes
    // after its panel's exec() already sees them.
    m_bTerminated = true;
    m_nExitCode = exitCode;
    // With no event loop running yet, main sees terminated() and returns. (An
    // exit asked for then would make every later event loop return at once.)
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

// ---------------------------------------------------------------- menus

bool LeafControl::validateMenuItem(int tag) const
{
    // Paste is the one command that depends on outside data; every other tag is enabled.
    if (tag == kPasteTag)
        return ObjUtils::validPasteBoardData();
    return true;
}

void LeafControl::validateMenus()
{
    mPasteMenu->setEnabled(validateMenuItem(kPasteTag));
    // The strips' state is read afresh because options can also change without these menu items,
    // as when applyWholeOptions stores a whole record.
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    m_bShowSliderItem = !options.hideProgress;
    m_bShowControlItem = !options.hideControls;
    syncMenuItems();
}

void LeafControl::syncMenuItems()
{
    // One flag drives both items of a pair, so they end up opposite. setChecked does not emit
    // triggered, so no show, hide or speech command runs from here.
    mShowSliderMenu->setChecked(m_bShowSliderItem);
    mHideSliderMenu->setChecked(!m_bShowSliderItem);
    mShowControlMenu->setChecked(m_bShowControlItem);
    mHideControlMenu->setChecked(!m_bShowControlItem);
    mTextToSpeechOnMenu->setChecked(m_bSpeechOnItem);
    mTextToSpeechOffMenu->setChecked(!m_bSpeechOnItem);
}

// ---------------------------------------------------------------- wizard, tips, help

void LeafControl::startWizard() { center().postFlag("LaunchWizardPanelNotification", false); }

// The flag travels with the notification and reaches launchWizardScreen as courseMode; startWizard
// sends false the same way.
void LeafControl::startWizardWithCourseMode() { center().postFlag("LaunchWizardPanelNotification", true); }

void LeafControl::launchWizardScreen(bool courseMode)
{
    // Until the training part brings its wizard, the main window stands in.
    if (mWizardPanel) {
        // The main window stays hidden while the wizard runs and comes back at the end of this
        // method, unless the logon that may follow has ended the program.
        mWindow->hide();
        if (mWizardPanel->runStartCourse(courseMode)) {
            logonAs();
            if (m_bTerminated)
                return;
        }
    }
    showMainWindowAndTip();
}

void LeafControl::tipOfTheDay()
{
    TipOfTheDayPanel& tip = tipOfTheDayPanel();
    tip.initialize(mWindow->frameGeometry());
    // The call blocks until the panel is closed, and the panel is then hidden but kept for the
    // next time.
    tip.exec();
    tip.hide();
}

void LeafControl::showHelp()
{
    if (!ObjUtils::displayHelp())
        ObjUtils::sayHelpNotShown();
}

void LeafControl::onlineHelp()
{
    // The address is a setting of the installation, read with the others at first use.
    GlobalOptions::instance().getMiscValues(nullptr);
    // The message appears only when opening failed and no address is set; a failure with an
    // address set gives none here.
    if (!ObjUtils::onlineHelp() && ObjUtils::onlineHelpAddress().isEmpty())
        ObjUtils::sayHelpNotShown();
}

// ---------------------------------------------------------------- command groups

void LeafControl::registerCommandGroup(std::unique_ptr<LeafCommandGroup> group)
{
    // Null is ignored, so the loops below can call each stored group without a test. Groups are
    // asked in the order they were registered.
    if (group)
        m_commandGroups.push_back(std::move(group));
}

// This object owns the wizard, and setting another deletes the one before. With null,
// launchWizardScreen goes straight to the main window.
void LeafControl::setWizard(std::unique_ptr<LeafWizard> wizard) { mWizardPanel = std::move(wizard); }

void LeafControl::performMenuTask(int code)
{
    // The first group that returns true has taken the code and the rest are not asked; a code that
    // no group takes is dropped silently.
    for (const auto& group : m_commandGroups)
        if (group->performMenuTask(code))
            return;
}

void LeafControl::performAdminTask(int code)
{
    // Admin codes have their own method in each group, so the same number can mean something else
    // as a menu code.
    for (const auto& group : m_commandGroups)
        if (group->performAdminTask(code))
            return;
}
