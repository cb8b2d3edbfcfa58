#pragma once
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "training/quiz/QuizScoring.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The white document of the quiz's scrolling area; positions grow downward.
class QuizView : public QWidget {
    Q_OBJECT
public:
    explicit QuizView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The quiz after a timed reading: every question with its choices as a
// group of radio buttons. OK checks that every question is answered, marks
// the correct choice of each with an arrow and shows the speed of the
// reading and the percent right; a second OK closes. Cancel ends without a
// score; Back To Story suspends it with the answers kept, and the caller
// runs it again.
//
// A quiz that cannot be asked (no questions, a question with no correct
// choice, more lines than a quiz may hold) is not shown: running it tells
// the user why and ends it as cancelled.
class TimedQuizPanel : public QDialog {
    Q_OBJECT
public:
    explicit TimedQuizPanel(QWidget* parent = nullptr);
    ~TimedQuizPanel() override;

    // Builds the quiz of the story "<storyName>.tst" of the set. fromForced:
    // the quiz follows a forced-speed test (there is no story to go back to).
    void initializeSetNameAndStoryNameFromForced(const std::string& setName, const std::string& storyName,
                                                 bool fromForced);
    // The same with a quiz already read.
    void initializeWithQuiz(QuizModel quiz, const std::string& setName, const std::string& storyName,
                            bool fromForced);
    void setCompTime(int32_t wpm) { m_compTime = wpm; }
    bool done() const { return m_bDone; }
    bool canceled() const { return m_bCanceled; }
    int32_t percent() const { return m_percent; }
    void cleanup();

    void OKButton();
    void CancelButton();
    void BackToStoryButton();
    // Escape or the close box: Cancel while answering; once scored, the
    // panel closes with its score, as the second OK does.
    void reject() override { m_bDone ? OKButton() : CancelButton(); }

    // Shows why a quiz cannot be asked.
    static void reportProblem(const QuizCheck& check);

    // What the panel shows, for its callers and tests.
    const QuizModel& quiz() const { return m_quiz; }
    QButtonGroup* choiceGroup(int question) const;
    // The arrows placed when the quiz was scored, one per question.
    const std::vector<QLabel*>& arrows() const { return m_arrows; }
    QScrollArea* mScrollView = nullptr;
    QuizView* mContentView = nullptr;
    QLabel* mTitleText = nullptr;
    QPushButton* mOKButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mBackToStoryButton = nullptr;
    QLabel* mArrowImage = nullptr;
    QLabel* mCorrectAnswerTxt = nullptr;
    QGroupBox* mResultsBox = nullptr;
    QLabel* mComprehensionTxt = nullptr;
    QLabel* mComprehensionPercentTxt = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void removeQuizViews();
    std::vector<int32_t> answers() const;

    QuizModel m_quiz;
    QuizScoring::Placement m_placement;
    std::vector<QButtonGroup*> m_radioButtons;
    std::vector<QWidget*> m_quizViews; // labels, radios and arrows of the quiz
    std::vector<QLabel*> m_arrows;
    bool m_bDone = false;
    bool m_bCanceled = false;
    int32_t m_compTime = 0;
    int32_t m_percent = 0;
};
