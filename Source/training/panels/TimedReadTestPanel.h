#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

#include "training/tests/SelfPacedTest.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TimedQuizPanel;

namespace platform {
class Clock;
}

// The story of a self-paced test, shown whole while its clock runs. Done
// stops the clock and asks the quiz; Back To Story in the quiz brings the
// story back with the clock going on where it stopped, and Back To Quiz
// returns to the same quiz with its answers. Every test ends with exactly one
// result: the quiz's percent, or -1 when it is cancelled (here or in the quiz).
//
// exec() runs the whole test: the story, the quiz, and any trips between them.
class TimedReadTestPanel : public QDialog {
    Q_OBJECT
public:
    // clock: the monotonic clock of the reading (nullptr: the system's).
    explicit TimedReadTestPanel(QWidget* parent = nullptr, platform::Clock* clock = nullptr);
    ~TimedReadTestPanel() override;

    // Shows the story (Mac Roman, count bytes; the caller keeps and frees it)
    // and starts its clock.
    void initializeBufWithCountAndSetNameAndStoryName(const char* buffer, int32_t count, const std::string& setName,
                                                      const std::string& storyName);
    int exec() override;
    bool canceled() const { return m_bCancel; }
    // Logs the result of this test (once).
    void logScorePercent(int32_t percent);
    int32_t wpm() const { return m_timing.wpm(); }
    const SelfPacedTiming& timing() const { return m_timing; }

    void DoneButton();
    void CancelButton();
    void BackToQuizButton();
    // Escape or the close box act as Cancel while it is offered; back at the
    // story after the quiz, only Back To Quiz goes on.
    void reject() override;

    TimedQuizPanel* quizPanel() const { return mTimedQuizPanel; }
    QPlainTextEdit* mTextView = nullptr;
    QLabel* mTitleText = nullptr;
    QProgressBar* mTimer = nullptr;
    QPushButton* mDoneButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mBackToQuizButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Step { kReading = 1, kQuiz, kCanceled };
    // Runs the quiz (prepared or not) and acts on how it ended; NO when the
    // story is to be shown again.
    bool runQuiz(bool prepare);
    void showStoryAgain();
    void placeFrame();

    TimedQuizPanel* mTimedQuizPanel;
    SelfPacedTiming m_timing;
    TestResultLog m_log;
    std::string m_setName;
    std::string m_storyName;
    bool m_bCancel = false;
    bool m_bQuizPrepared = false;
    bool m_bFinished = false;
};
