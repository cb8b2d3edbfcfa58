#pragma once
#include <functional>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BurstOptionsPanel;
class FineTunePanel;
class LeafAbout;
class LeafWindow;
class LoadAndGotoBookMarkPanel;
class LoadCompTestStory;
class LoadDrillTextPanel;
class LoginPanel;
class PreferenceWinController;
class QAction;
class QLabel;
class QTimer;
class QWidget;
class RemoveBookMarkPanel;
class SelectCustomOptionsPanel;
class SetDisplayModePanel;
class SetFontAndColorsPanel;
class SpeedOptionsPanel;
class TextToSpeechSpeedPanel;
class TextToSpeechVoicePanel;
class TipOfTheDayPanel;

// Commands that a later part of the program adds to the controller (tests,
// drills and games; administration; game texts). The executable registers
// them; the controller hands them the task codes the wizard posts.
class LeafCommandGroup {
public:
    virtual ~LeafCommandGroup() = default;
    // A code of "PerformMenuTaskNotification" (100 to 109); YES when it was one of this group's.
    virtual bool performMenuTask(int code) { return false; }
    // A code of "PerformAdminTaskNotification"; YES when it was one of this group's.
    virtual bool performAdminTask(int code) { return false; }
};

// The wizard, which the training part of the program provides.
class LeafWizard {
public:
    virtual ~LeafWizard() = default;
    // Runs the wizard modally, on the course page when courseMode is set.
    // YES when the user left it to log on as someone else.
    virtual bool runStartCourse(bool courseMode) = 0;
};

// The application controller: checks that the program can run from its
// folder, unpacks the packed test sets when they are missing, logs a user on
// and loads that user's settings, hands the main window its reading material,
// and on quit releases the user's lock and saves the window. Every menu
// command arrives here: the core (this file), the File menu
// (LeafControlFileMenu.cpp), the Options menu (LeafControlOptionsMenu.cpp)
// and the preset options (LeafControlPresets.cpp). The panels are made on
// first use and kept.
class LeafControl : public QObject {
    Q_OBJECT
public:
    // The window is not owned; its strips and views exist already. Without
    // one, the window maker makes it once the logon panel has closed: the
    // panel needs none of it, and start-up shows the panel sooner.
    explicit LeafControl(LeafWindow* window, QObject* parent = nullptr);
    ~LeafControl() override;
    void setWindowMaker(std::function<LeafWindow*()> maker) { m_windowMaker = std::move(maker); }

    // --- Start-up, the user's session and shut-down -------------------------------------
    // The checks before launching ends; NO when the program must end (the
    // message was shown).
    bool awakeFromNib();
    // The folder check, the unpacking, the logon and the user's settings,
    // then the documents the desktop handed over. NO when the program must end.
    bool applicationDidFinishLaunching(const QStringList& documents = {});
    void initUserPrefs(const QString& userName);
    // Releases the lock, saves the window frame and the reading time; only
    // for a session that began.
    void applicationWillTerminate();
    bool windowShouldClose() const { return true; }
    // The paste command (tag 204) only while the clipboard holds text.
    bool validateMenuItem(int tag) const;
    static constexpr int kPasteTag = 204;
    // Refreshes the menu items' states: paste, and the strip check marks from
    // the options (the strips may have been toggled from the window).
    void validateMenus();
    void checkForTests();
    bool inFolder();
    bool lockedVolume();
    void loadDefaultFile();
    void startWizard();
    void startWizardWithCourseMode();
    void launchWizardScreen(bool courseMode);
    void tipOfTheDay();
    void showHelp();
    void onlineHelp();

    // Ends the program: the event loop stops (or, before it runs, main sees
    // terminated() and returns). Callers return at once afterwards.
    void terminate(int exitCode = 0);
    bool terminated() const { return m_bTerminated; }
    int exitCode() const { return m_nExitCode; }

    // --- What later parts of the program plug in ---------------------------------------
    void registerCommandGroup(std::unique_ptr<LeafCommandGroup> group);
    void setWizard(std::unique_ptr<LeafWizard> wizard);
    void performMenuTask(int code);
    void performAdminTask(int code);

    // --- File menu -----------------------------------------------------------------------
    bool loadMaterialFromFileNameAtPositionIsStoryIsPDF(const QString& path, int32_t position, bool story,
                                                         bool pdf);
    void loadMaterialFromText(const QString& text);
    void openFile();
    // The desktop handed over a document (a command-line argument, or a
    // later copy of the program passed it on); noted as a recent document.
    bool applicationOpenFile(const QString& path);
    // Documents a later copy of the program handed over: each is opened as
    // the desktop's once a user is logged on and no panel is up, and the
    // window comes to the front (none: it only comes to the front).
    void receiveDocuments(const QStringList& documents);
    void paste();
    void loaddrillText();
    void loadComprehensionTestStory();
    void loadFileAndGoToBookmark();
    void removeBookmarks();
    void saveAs();
    // Writes the loaded text as UTF-8 with line feeds, the last line ended
    // too; NO (after "SaveFileError") when it fails. Characters that were
    // lost when the text was read are reported after saving.
    bool saveLoadedTextToFile(const QString& path);
    void closeMenu();
    void about();
    void preferences();
    void logonAs();

    // --- Options menu -----------------------------------------------------------------------
    void setFontAndColors();
    void setDisplayOptions();
    void setSpeedOptions();
    void setSpeechSpeedOptions();
    void setFineTuneOptions();
    void setBurstOptions();
    void setTextToSpeechVoice();
    void customOptionSettings();
    // The sender is the menu item chosen; each does nothing while its item is on.
    void turnOnTextToSpeech(QAction* item);
    void turnOffTextToSpeech(QAction* item);
    void showTopControls(QAction* item);
    void hideTopControls(QAction* item);
    void showBottomControls(QAction* item);
    void hideBottomControls(QAction* item);

    // --- Preset options -----------------------------------------------------------------------
    static int productivityCode(int tag);
    static int educationHighlightCode(int tag);
    static int educationNonHighlightCode(int tag);
    void originalOptionSettings();
    void productivityModeSettings(int tag);
    void educationHighlightModeSettings(int tag);
    void educationNonHighlightModeSettings(int tag);
    void updateWithOption(int code);

    // --- Outlets ----------------------------------------------------------------------------
    LeafWindow* mWindow;
    QLabel* mFileNameStr;
    QAction* mShowSliderMenu;
    QAction* mHideSliderMenu;
    QAction* mShowControlMenu;
    QAction* mHideControlMenu;
    QAction* mTextToSpeechOnMenu;
    QAction* mTextToSpeechOffMenu;
    QAction* mPasteMenu;
    int32_t m_nWordCount = 0;
    // Characters of the loaded material that Mac Roman could not hold.
    int64_t m_nLostCharacters = 0;
    // A load that takes longer than this shows its progress (and can be
    // stopped); the times a progress window came up.
    int m_nLoadProgressDelayMs = 400;
    int m_nLoadProgressShown = 0;

    // The panels, made on first use as children of the main window, which owns them.
    LoginPanel& loginPanel();
    TipOfTheDayPanel& tipOfTheDayPanel();
    LeafAbout& aboutPanel();
    LoadDrillTextPanel& loadDrillTextPanel();
    LoadCompTestStory& loadCompTestStory();
    LoadAndGotoBookMarkPanel& loadAndGotoBookMarkPanel();
    RemoveBookMarkPanel& removeBookMarkPanel();
    PreferenceWinController* preferenceWinController() const { return mPreferenceWinController; }
    SetFontAndColorsPanel& setFontAndColorsPanel();
    SetDisplayModePanel& setDisplayModePanel();
    SpeedOptionsPanel& speedOptionsPanel();
    TextToSpeechSpeedPanel& textToSpeechSpeedPanel();
    FineTunePanel& fineTunePanel();
    BurstOptionsPanel& burstOptionsPanel();
    TextToSpeechVoicePanel& textToSpeechVoicePanel();
    SelectCustomOptionsPanel& selectCustomOptionsPanel();

    // Whether the tip of the day was shown in this run of the program.
    static bool tipShownThisRun();
    // Tests start each case as a fresh run.
    static void resetTipShownForTesting();

private:
    // The main window to the front, then the tip of the day once per run.
    void showMainWindowAndTip();
    // Sets the pair's marks from the flags above.
    void syncMenuItems();
    // Stores "SpeakingOn" and tells the speed read-outs which unit paces.
    void applySpeech(bool on);
    void restoreWindowFrame();
    void saveWindowFrame();
    void runLogonPanel();
    void showMaterialName(const QString& text);
    // "... (%1 Words)", with the characters that could not be shown.
    QString materialCounts() const;
    void openPendingDocuments();
    template <class Panel>
    Panel& panel(Panel*& slot)
    {
        if (!slot)
            slot = new Panel(m_panelParent);
        return *slot;
    }

    LoginPanel* mLoginPanel = nullptr;
    TipOfTheDayPanel* mTipOfTheDayPanel = nullptr;
    LeafAbout* mAboutPanel = nullptr;
    LoadDrillTextPanel* mLoadDrillTextPanel = nullptr;
    LoadCompTestStory* mLoadCompTestStory = nullptr;
    LoadAndGotoBookMarkPanel* mLoadAndGotoBookMarkPanel = nullptr;
    RemoveBookMarkPanel* mRemoveBookMarkPanel = nullptr;
    PreferenceWinController* mPreferenceWinController = nullptr;
    SetFontAndColorsPanel* mSetFontAndColorsPanel = nullptr;
    SetDisplayModePanel* mSetDisplayModePanel = nullptr;
    SpeedOptionsPanel* mSpeedOptionsPanel = nullptr;
    TextToSpeechSpeedPanel* mTextToSpeechSpeedPanel = nullptr;
    FineTunePanel* mFineTunePanel = nullptr;
    BurstOptionsPanel* mBurstOptionsPanel = nullptr;
    TextToSpeechVoicePanel* mTextToSpeechVoicePanel = nullptr;
    SelectCustomOptionsPanel* mSelectCustomOptionsPanel = nullptr;

    QWidget* m_panelParent; // the main window
    std::function<LeafWindow*()> m_windowMaker;
    // Takes the main window: its status line, its size, the panels made before it.
    void attachWindow(LeafWindow* window);
    QStringList m_pendingDocuments;
    QTimer* m_pendingTimer = nullptr;
    std::vector<std::unique_ptr<LeafCommandGroup>> m_commandGroups;
    std::unique_ptr<LeafWizard> mWizardPanel;

    // The check marks of the three pairs of menu items (YES: the first item of
    // the pair is on), as the commands see them. A triggered QAction has
    // already flipped its own mark, so it cannot tell.
    bool m_bSpeechOnItem = false;
    bool m_bShowSliderItem = true;
    bool m_bShowControlItem = true;
    bool m_bTerminated = false;
    int m_nExitCode = 0;
    bool m_bSessionStarted = false;
};
