#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "reader/panels/OptionPanelWidgets.h"
#include "training/panels/StoryTable.h"
#include "training/tests/ForcedSpeedRule.h"

class CustomOptionsFilesList;
class CustomOptionsSets;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class ScoresList;
class TestSets;

// Sets a forced-speed test up: the test set and story, the option set and
// option that shape the display, and the speed, relative to the user's base
// reading speed or explicit in a unit; for the two voice option sets the
// speech rate instead. A user without a base reading speed is offered a
// self-paced test first.
class PreTestForcedSpeedPanel : public ModalPanel {
    Q_OBJECT
public:
    // What getSelectedSpeed hands back.
    struct Selection {
        int32_t speed = 0;
        uint32_t unit = 0;
        bool usedSpeech = false;
        int32_t speechRate = 0; // 1 to 20, for a voice option set
    };

    explicit PreTestForcedSpeedPanel(QWidget* parent = nullptr);
    ~PreTestForcedSpeedPanel() override;

    void initialize();
    // Neither flag set: Begin ended the panel.
    bool takeTest() const { return m_bTakeTest; }
    // The chosen speed and unit (and "LastCompSpeed" for an explicit one).
    // The user's reading options are left alone: the speech rate is handed
    // back for the test's own options.
    Selection getSelectedSpeed();
    ChosenStory getFileNameWithSetAndStory() const;
    // The chosen option set and option (Mac Roman).
    void getOptionSetNameAndOptionName(std::string* setName, std::string* optionName) const;
    int getSelectedOption() const;
    bool isStandardOptions() const;
    bool textToSpeech() const { return m_bTextToSpeech; }
    int32_t brs() const { return m_BRS; }

    void BeginButton();
    void CancelButton();
    void SpeedTypeRadioButton(int row);
    void ForceToCharChkButton();
    void RelativeSpeedEdit();
    void CompTestSetMenu();
    void PreSetOptionsSetMenu();
    void ExplicitSpeedTypeMenu();
    void TextToSpeechStepper();
    void reject() override { CancelButton(); }

    void loadTestsByIndex(int index);
    void loadOptionsByIndex(int index);
    void updateDisplayWithRow(int row);
    void setRelApproxSpeed(bool forceToChar);
    void setApproxWPM();
    void enableTextToSpeech(bool on);
    void checkForVoice();
    int speedTypeRow() const;

    StoryTable* mCompTestTableView = nullptr;
    QListWidget* mPreSetOptionsTableView = nullptr;
    QComboBox* mCompTestSetMenu = nullptr;
    QComboBox* mPreSetOptionsSetMenu = nullptr;
    QComboBox* mExplicitSpeedTypeMenu = nullptr;
    QWidget* mSpeedTypeRdo = nullptr; // the group of the two rows
    QButtonGroup* mSpeedTypeGroup = nullptr;
    QRadioButton* mRelativeRow = nullptr;
    QRadioButton* mExplicitRow = nullptr;
    NumberField* mExplicitSpeedEdt = nullptr;
    QLineEdit* mRelativeSpeedEdt = nullptr;
    QLabel* mRelativeSpeedTxt = nullptr;
    QCheckBox* mForceToCharChk = nullptr;
    QLabel* mCharPerMinTxt = nullptr;
    QLabel* mApproxWPMTxt = nullptr;
    QCheckBox* mIgnoreFineTuneChk = nullptr;
    QLabel* mTextToSpeechTxt = nullptr;
    NumberField* mTextToSpeechEdt = nullptr;
    Stepper* mTextToSpeechStepper = nullptr;
    QLabel* mTextToSpeechDescTxt = nullptr;
    QPushButton* mBeginButton = nullptr;

private:
    double factor() const;
    ForcedSpeedRule::Choice choice() const;
    void updateBegin();
    void release();

    std::unique_ptr<TestSets> m_pTestSets;
    std::unique_ptr<CustomOptionsSets> m_pOptionsSets;
    std::unique_ptr<CustomOptionsFilesList> m_pOptionsFiles;
    std::unique_ptr<ScoresList> m_scoresList;
    int32_t m_BRS = 0;
    bool m_bResetButton = false;
    bool m_bTakeTest = false;
    bool m_bTextToSpeech = false;
    ChosenStory m_chosen;
    std::string m_optionSetName;
    std::string m_optionName;
};
