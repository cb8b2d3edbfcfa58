#pragma once
#include <QDialog>
#include <array>

#include "games/core/GameOptionsSheet.h"
#include "games/core/GameRecords.h"

class GameTextFileList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A whole-number field with up and down arrows beside it.
class GameNumberField : public QWidget {
    Q_OBJECT
public:
    explicit GameNumberField(QWidget* parent);
    int64_t value() const;
    void setValue(int64_t value);
    QLineEdit* edit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void edited();
    void stepped(int direction);

private:
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};

// The sheet in which the user changes the options of the game being played:
// the level (ten cells, or Custom for the Challenge level 11), the text, the
// colours, the sound and, for Custom, the times and the spread of the words.
// It shows only what means something for the game. The game panel fills it
// (initializeGameWithOptionsAndTextFileList), runs it (exec) and reads it back
// (getGameOptions) when it ended with OK (isDone); it changes nothing itself.
class GameOptionsPanel : public QDialog {
    Q_OBJECT
public:
    explicit GameOptionsPanel(QWidget* parent);

    void initializeGameWithOptionsAndTextFileList(int game, const GameOptionsRec& options,
                                                  const GameTextFileList& texts);
    void setGameOptions(const GameOptionsRec& options);
    void getGameOptions(GameOptionsRec& options) const;
    bool isDone() const { return m_bDone; }

    // Actions.
    void LevelButton(int level);
    void CustomButton();
    void SetDefaults();
    void GameTextMenu();
    void FlashAnswerStepper(int direction);
    void DelayResetStepper(int direction);
    void FlashAnswerEdit();
    void DelayResetEdit();
    void OKButton();
    void CancelButton();
    void validateValues();

    // The selected level: 1 to 10, 11 for Custom, 0 for none.
    int selectedLevel() const;

    QCheckBox* mEnableSoundButton;
    QComboBox* mTextListMenu;
    QComboBox* mScreenColorMenu;
    std::array<QPushButton*, 10> mLevelCells; // levels 1 to 10, two rows of five
    QPushButton* mCustomLevelButton;
    QGroupBox* mChallengOptionsBox;
    QLabel* mHeightText;
    QLabel* mWidthText;
    QComboBox* mHeightMenu;
    QComboBox* mWidthMenu;
    QLabel* mNumWordsToFlashText;
    QComboBox* mNumWordsToFlashMenu;
    QCheckBox* mRepeatWrongAnswerButton;
    QLabel* mQuestionTypeText;
    QComboBox* mQuestionTypeMenu;
    QLabel* mFlashTextPositionText;
    QComboBox* mFlashTextPositionMenu;
    QLabel* mAnswerTimeText;
    QLabel* mFlashAnswerTimeText;
    QLabel* mDelayResetTimeText;
    GameNumberField* mFlashAnswerTime; // field and stepper
    GameNumberField* mDelayResetTime;
    QPushButton* mDefaultsButton;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;

private:
    void enableChallengeBox(bool enabled);
    void selectLevelCell(int level);
    gamesheet::Values values() const;
    QList<QWidget*> customControls() const;

    // The time field as the sheet last filled it (the record's time, or the
    // search time worked out for a text): the limits apply to what the user
    // enters, never to this.
    void showTime(int64_t value);

    int m_nGameNumber = 0;
    const GameTextFileList* m_pTextFileList = nullptr;
    bool m_bDone = false;
    int64_t m_shownTime = 0;
};
