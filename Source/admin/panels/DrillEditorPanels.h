#pragma once
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "admin/panels/AdminPanel.h"

class CreateSetPanel;
class CustomOptionsFilesList;
class CustomOptionsSets;
class DrillFilesList;
class DrillSessionFilesList;
class DrillSessionSets;
class DrillTextSets;
class NumberField;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class Stepper;
struct DrillSessionControls;
struct DrillSessionRec;

// Chooses the drill set to edit (the preference "LastDrillInEditor"
// preselects it), or creates one; a double click is OK.
class SelectDrillSetPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit SelectDrillSetPanel(QWidget* parent = nullptr);
    ~SelectDrillSetPanel() override;

    void initialize();
    void OKButton();
    void CancelButton();
    void CreateNewSetButton();
    void doubleAction() { OKButton(); }
    void reject() override { CancelButton(); }

    bool cancel() const { return m_bCancel; }
    QString getDrillSetName() const { return mDrillSetTableView->selectedName(); }

    adminui::NameTable* mDrillSetTableView;

private:
    void listSets(int select);

    QPointer<CreateSetPanel> mCreateSetPanel;
    std::unique_ptr<DrillSessionSets> m_pDrillSessionSets;
    bool m_bCancel = false;
};

// Asks for the name of a new or duplicated drill; the name must not be in
// the drill set already (exact comparison) and must fit a drill record.
class NewDrillNamePanel : public AdminPanel {
    Q_OBJECT
public:
    explicit NewDrillNamePanel(QWidget* parent = nullptr);
    void initializeNameWithList(const QString& name, const DrillSessionFilesList* drills);
    void OKButton();
    void CancelButton() { reject(); }
    // The typed name; empty when cancelled or empty.
    QString setName() const;

    QLineEdit* mSetNameEdit;

private:
    const DrillSessionFilesList* m_drillList = nullptr;
};

// Before a drill set is imported: the sets the import would replace, with
// Done (go on) and Cancel.
class DrillSetImportConflictPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit DrillSetImportConflictPanel(QWidget* parent = nullptr);
    // The report's lines, Mac Roman, each ending in a carriage return.
    void initializeBuf(const std::string& report);
    void DoneButton();
    void CancelButton();
    void reject() override { CancelButton(); }

    QPlainTextEdit* mTextView;
};

// The editor of one drill set's drills and their sessions. Every change goes
// into the set's list in memory at once; OK writes the list to the set file
// (never for a built-in set), Cancel drops it. A session records what the
// controls show (DrillSessionRebuild): its drill text and option, and the
// speed rule or, for a voice option set, the speech pace; controls that make
// no session (no text or option to choose, no speed) are refused with a
// message and the session is shown again as it was.
class DrillEditorPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit DrillEditorPanel(QWidget* parent = nullptr);
    ~DrillEditorPanel() override;

    void initializeName(const QString& setName);

    void OKButton();
    void CancelButton();
    void AddDrillButton();
    void DuplicateDrillButton();
    void RemoveDrillButton();
    void AddSessionButton();
    void RemoveSessionButton();
    void DrillTextSetMenu();
    void PresetOptionsSetMenu();
    void TargetSpeedMatrix();
    void ExplicitSpeedEdit() { sessionChanged(); }
    void ExplicitSpeedMenu() { sessionChanged(); }
    void RelativeMultiplierEdit() { sessionChanged(); }
    void RelativeForceToCharChk() { sessionChanged(); }
    void TextToSpeechStepper();
    void reject() override { CancelButton(); }

    bool isReadonly() const { return m_bReadonly; }
    bool isTextToSpeech() const { return m_bTextToSpeech; }
    DrillSessionFilesList* drillList() const { return m_pDrillSessionFiles.get(); }
    int selectedDrill() const;
    int selectedSession() const;

    QLabel* mDescriptionText;
    QLabel* mReadOnlyTxt;
    QPushButton* mDrillAddButton;
    QPushButton* mDrillDuplicateButton;
    QPushButton* mDrillRemoveButton;
    QPushButton* mSessionAddButton;
    QPushButton* mSessionRemoveButton;
    adminui::NameTable* mDrillTableView;
    adminui::NameTable* mSessionTableView;
    adminui::NameTable* mDrillTextTableView;
    adminui::NameTable* mPresetOptionsTableView;
    QComboBox* mDrillTextSetMenu;
    QComboBox* mPresetOptionsSetMenu;
    QButtonGroup* mTargetSpeedMatrix;
    QRadioButton* mRelativeRadio;
    QRadioButton* mExplicitRadio;
    QLabel* mRelativeTimeTxt;
    QLineEdit* mRelativeMultiplierEdit;
    QCheckBox* mRelativeForceToCharChk;
    NumberField* mExplicitSpeedEdit;
    QComboBox* mExplicitSpeedMenu;
    QLabel* mTextToSpeechTxt;
    NumberField* mTextToSpeechEdt;
    Stepper* mTextToSpeechStepper;
    QLabel* mTextToSpeechDescTxt;

    NewDrillNamePanel& newDrillNamePanel();

private:
    void loadDrillsByIndex(int index);
    void loadOptionsByIndex(int index);
    DrillSessionControls controls() const;
    // The session the controls show into the selected session; NO after a refusal.
    bool sessionChanged();
    void updateSessionSettings();
    void updateDrillSettings();
    void setRelative(bool relative);
    void enableTextToSpeech(bool on);
    void checkForVoice();
    void readonlyFile(bool readonly);
    void showDrills(int select);
    void showSessions(int select);
    void updateButtons();
    void refuse(int refusal);

    bool m_bTextToSpeech = false;
    bool m_bReadonly = false;
    bool m_bUpdating = false; // the panel shows a session: its own changes record nothing
    std::unique_ptr<DrillTextSets> m_pDrillTextSets;
    std::unique_ptr<DrillFilesList> m_pDrillFiles;
    std::unique_ptr<CustomOptionsSets> m_pOptionsSets;
    std::unique_ptr<CustomOptionsFilesList> m_pOptionsFiles;
    std::unique_ptr<DrillSessionFilesList> m_pDrillSessionFiles;
    QPointer<NewDrillNamePanel> mNewDrillNamePanel;
};
