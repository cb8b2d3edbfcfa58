#pragma once
#include <QPointer>
#include <QString>
#include <array>
#include <string>

#include "admin/content/EditorText.h"
#include "admin/content/QuizWriter.h"
#include "admin/panels/EditorWidgets.h"

class LoadCompTestStory;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class ReadabilityStatisticsPanel;

// The save dialog of the comprehension-test editor, over the test sets.
class SaveCompTestPanel : public SetItemSavePanel {
    Q_OBJECT
public:
    explicit SaveCompTestPanel(QWidget* parent = nullptr);
    QString testStoryFileName() const { return itemFileName(); }
    QString testStorySetName() const { return itemSetName(); }

protected:
    std::unique_ptr<LeafCat> makeSets() const override;
    std::unique_ptr<LeafCat> makeItems(const std::string& setName) const override;
    QString createNewSet() override;
};

// Removes one test (story and quiz) of a test set.
class RemoveCompTestPanel : public SetItemRemovePanel {
    Q_OBJECT
public:
    explicit RemoveCompTestPanel(QWidget* parent = nullptr);

protected:
    std::unique_ptr<LeafCat> makeSets() const override;
    std::unique_ptr<LeafCat> makeItems(const std::string& setName) const override;
    void removeItem(const std::string& setName, int row, const LeafCat& items) override;
};

// The comprehension-test editor: the story in a text view, and a quiz of up
// to 100 questions of up to 9 choices, one question and three choices (a
// page) shown at a time, the correct choice marked. It opens a test, checks
// it (CompTestChecks) and saves story and quiz together, and shows the
// story's readability statistics.
//
// Every save checks the test first, Save As and the Yes of "SaveChanges"
// included, so no story is written beside an old or invalid quiz. A save
// that fails, or a save dialog cancelled, leaves the changes marked as not
// saved; Done, New and Open then stay.
class CreateEditCompTestPanel : public AdminPanel {
    Q_OBJECT
public:
    explicit CreateEditCompTestPanel(QWidget* parent = nullptr);
    ~CreateEditCompTestPanel() override;

    // A new, empty test.
    void initialize();
    void initializeBufWithSetNameAndCompStoryName(const QString& story, const QString& setName,
                                                  const QString& testName);
    void setSetNameAndCompStoryName(const QString& setName, const QString& testName);

    void NewButton();
    void OpenButton();
    void SaveButton();
    void SaveAsButton();
    void ReadabilityButton();
    void DoneButton();
    void PreviousQuestion();
    void NextQuestion();
    void PreviousChoices();
    void NextChoices();
    void AnswerRadio(int row);

    void reject() override { DoneButton(); }

    bool textChanged() const { return m_bTextChanged; }
    int currentQuestion() const { return m_nCurrentQuestion; }
    int currentSet() const { return m_nCurrentSet; }
    QString setName() const { return m_SetName; }
    QString compStoryName() const { return m_CompStoryName; }
    // The records as edited, the visible fields stored first.
    const QuizRecords& questions();

    QLabel* mTitleText;
    EditorTextView* mTextView;
    QLabel* mQuestionNumberText;
    QLineEdit* mQuestionText;
    std::array<QLineEdit*, 3> mAnswerText;
    std::array<QRadioButton*, 3> mAnswerRadio;
    std::array<QLabel*, 3> mAnswerArrowImage;
    QButtonGroup* mAnswerRadioMatrix;
    QLabel* mCorrectAnswerText;

    LoadCompTestStory& loadCompTestStory();
    SaveCompTestPanel& saveCompTestPanel();
    ReadabilityStatisticsPanel& readabilityStatisticsPanel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void putQuestion();
    void getQuestion();
    void updateChoice();
    void updateButtons();
    void setCorrectText();
    void buttonSwitchState(int row, bool on);
    // 1 Yes (saved), 2 No, 3 Cancel or not saved.
    int handleTextChanged();
    // YES when the test may be saved; shows the refusal and where it lies.
    bool validateTheTest();
    // The save dialog; YES with its set and name.
    bool askWhereToSave(QString& setName, QString& testName);
    // Quiz, then story; YES when both were written.
    bool saveTheStoryAndQuiz(const QString& testName, const QString& setName);
    bool saveWithChecks(bool saveAs);
    void markChanged() { m_bTextChanged = true; }

    QuizRecords m_aQuestions;
    int m_nCurrentQuestion = 0;
    int m_nCurrentSet = 0;
    bool m_bTextChanged = false;
    QString m_SetName;
    QString m_CompStoryName;
    EditorText::LineEnds m_lineEnds = EditorText::LineEnds::LF;

    QPointer<LoadCompTestStory> mLoadCompTestStory;
    QPointer<SaveCompTestPanel> mSaveCompTestPanel;
    QPointer<ReadabilityStatisticsPanel> mReadabilityStatisticsPanel;
};
