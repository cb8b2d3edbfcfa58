#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class PreTestForcedSpeedPanel;
class PreTestSelfTestPanel;
class QDialog;
class TimedQuizPanel;
class TimedReadTestPanel;
class TimedScreenTestPanel;
struct ChosenStory;

// The two comprehension tests from their set-up to the logged result, as
// the tests command runs them (with the main window out of the way).
class ComprehensionTestFlow {
public:
    enum class Forced {
        Canceled,         // the set-up was cancelled
        TakeSelfPaced,    // no base reading speed: the user chose a self-paced test first
        NotTaken,         // the story or its quiz or options could not be used (said why)
        ScreenCanceled,   // the screen test was cancelled: nothing logged
        Taken,            // the quiz ended: its percent or -1 logged
    };

    // The panels are made with parent as their parent; screenTest (not owned)
    // is the window the drills share, else one is made.
    explicit ComprehensionTestFlow(QWidget* parent = nullptr, TimedScreenTestPanel* screenTest = nullptr);
    ~ComprehensionTestFlow();

    // Set and story, the story with its clock, the quiz; one result logged.
    // Nothing happens when the set-up is cancelled.
    void selfPacedTest();
    // Set-up, the screen test at the chosen speed, the quiz; one result logged.
    Forced forcedSpeedTest();

    // A quiz that cannot be asked is said before its story is read.
    static bool quizCanBeAsked(const ChosenStory& chosen);
    // The story of a chosen test (malloc'd), or nullptr (count 0) when it
    // cannot be read.
    static char* readStory(const ChosenStory& chosen, int32_t& count, bool keepFormat);

    PreTestSelfTestPanel* mPreTestSelfTestPanel = nullptr;
    TimedReadTestPanel* mTimedReadTestPanel = nullptr;
    PreTestForcedSpeedPanel* mPreTestForcedSpeedPanel = nullptr;
    TimedScreenTestPanel* mTimedScreenTestPanel = nullptr;
    TimedQuizPanel* mTimedQuizPanel = nullptr;

private:
    template <class Panel>
    Panel* make(QWidget* parent);

    std::vector<std::unique_ptr<QDialog>> m_owned; // only when there is no parent
};
