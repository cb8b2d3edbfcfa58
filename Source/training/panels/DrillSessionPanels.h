#pragma once
#include <cstdint>
#include <string>

#include "reader/panels/OptionPanelWidgets.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;
struct DrillRec;

// The details of one session of a drill: the drill, the session, its drill
// text, its option set and its speed. Opened over the session panel.
class DrillSessionInfoDetailPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit DrillSessionInfoDetailPanel(QWidget* parent = nullptr);
    // Session index from 0; an index outside the drill fills only the set name.
    void initializeForSessionAndSet(const DrillRec* drill, int sessionIndex, const std::string& setName, int32_t brs);
    void OKButton() { accept(); }

    QLabel* mDrillSetTxt;
    QLabel* mDrillNameTxt;
    QLabel* mSessionTxt;
    QLabel* mReadingMaterialSetTxt;
    QLabel* mReadingMaterialTxt;
    QLabel* mPresetOptionsSetTxt;
    QLabel* mPresetOptionsTxt;
    QLabel* mSpeedTxt;
};

// The manual speed of drill sessions: relative to the base reading speed
// (a factor, optionally run in characters per minute) or explicit in a
// unit, and whether the option record's pauses are ignored. OK stores it in
// the preferences; it refuses a speed below 1. Cancel stores nothing.
class DrillSessionSpeedOverridePanel : public ModalPanel {
    Q_OBJECT
public:
    enum Row { kRelative = 0, kExplicit = 1 };

    explicit DrillSessionSpeedOverridePanel(QWidget* parent = nullptr);
    // From the preferences; brs is the base reading speed the texts use.
    void initialize(int32_t brs);
    void OKButton();
    void CancelButton() { reject(); }
    void TargetSpeedButton(int row) { updateDisplayWithRow(row); }
    void SpeedTypeMenu() { setApproxWPM(); }
    void ForceToCharacterCheck();
    void RelativeTimeEdit();
    void updateDisplayWithRow(int row);
    void setApproxWPM();
    void setRelApproxSpeed(bool forceToChar);
    int selectedRow() const;

    QButtonGroup* mTargetSpeedRadio;
    QRadioButton* mRelativeRow;
    QRadioButton* mExplicitRow;
    QCheckBox* mIgnoreFineTuneCheck;
    NumberField* mSpeedTxt;
    QComboBox* mSpeedTypeMenu;
    QLabel* mApproximateWPMTxt;
    QCheckBox* mForceToCharacterCheck;
    QLabel* mSpeedInCPMTxt;
    QLabel* mRelativeTimeTxt;
    QLineEdit* mRelativeTimeEdit;

private:
    double factor() const;
    int32_t m_BRS = 0;
};

// Before each session of a drill: which session comes next and at what
// speed, the choice between the session's own speed and the manual one,
// the manual speed sheet, the session's details, Begin and Abort. Begin
// refuses a speed below 1. Escape and the close box abort.
class DrillSessionInfoPanel : public ModalPanel {
    Q_OBJECT
public:
    enum Row { kSuggested = 0, kManual = 1 };

    explicit DrillSessionInfoPanel(QWidget* parent = nullptr);
    // The drill (owned by the caller), the session number from 1, the set
    // name (Mac Roman), whether it is spoken, and the base reading speed.
    void initializeForSessionAndSetIsSpeaking(const DrillRec* drill, int session, const std::string& setName,
                                              bool speaking, int32_t brs);
    bool aborted() const { return m_bAbort; }
    // YES when the manual speed was chosen.
    bool override() const;

    void BeginDrillButton();
    void AbortDrillButton();
    void SetManualSpeedButton();
    void SessionDetailsButton();
    void SpeedTypeMatrix();
    void setSpeedTextSuggested(bool suggested);
    void reject() override { AbortDrillButton(); }

    QLabel* mDrillSessionTxt;
    QLabel* mSpeedTxt;
    QWidget* mSpeedTypeMatrix;
    QButtonGroup* mSpeedTypeGroup;
    DrillSessionInfoDetailPanel* mDrillSessionInfoDetailPanel;
    DrillSessionSpeedOverridePanel* mDrillSessionSpeedOverridePanel;
    QPushButton* mAbortButton;
    QPushButton* mBeginDrillButton;
    QPushButton* mSetManualSpeedButton;
    QPushButton* mSessionDetailButton;

private:
    const DrillRec* m_pDrillRec = nullptr;
    int m_nSession = 0;
    std::string m_nsSetName;
    bool m_bAbort = false;
    bool m_bSpeaking = false;
    int32_t m_BRS = 0;
};
