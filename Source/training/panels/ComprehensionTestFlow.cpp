/*
 * Runs the self-paced and the forced-speed comprehension test as chains of modal panels, where
 * each step starts only if the one before it succeeded. A set-up panel yields the chosen story,
 * quizCanBeAsked turns away a story without a usable quiz, readStory loads the text and a reading
 * panel presents it. The forced test then shows the quiz panel and logs the outcome, while the
 * self-paced function ends with its reading panel. The panels are made once in the constructor and
 * reused, so they are initialized again before they are shown.
 */
#include "training/panels/ComprehensionTestFlow.h"

#include <cstdlib>

#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/TestFiles.h"
#include "training/panels/PreTestForcedSpeedPanel.h"
#include "training/panels/PreTestSelfTestPanel.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/quiz/QuizScoring.h"
#include "training/tests/SelfPacedTest.h"

char* ComprehensionTestFlow::readStory(const ChosenStory& chosen, int32_t& count, bool keepFormat)
{
    // Cleared first, so that an invalid choice returns nullptr with 0 and not with the caller's
    // old count.
    count = 0;
    if (!chosen.valid())
        return nullptr;
    return TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(FileRef(chosen.path), count, false,
                                                                        keepFormat);
}

bool ComprehensionTestFlow::quizCanBeAsked(const ChosenStory& chosen)
{
    const QuizModel quiz = QuizModel::forStory(chosen.setName, chosen.storyName);
    if (quiz.canBeAsked())
        return true;
    // A quiz can be refused although its check names no problem; that case is reported as
    // NoQuestions, so the user still gets a reason.
    QuizCheck check = quiz.check;
    if (check.problem == QuizProblem::None)
        check.problem = QuizProblem::NoQuestions;
    TimedQuizPanel::reportProblem(check);
    return false;
}

template <class Panel>
Panel* ComprehensionTestFlow::make(QWidget* parent)
{
    auto* panel = new Panel(parent);
    // Qt deletes child widgets with their parent, so only a panel without one goes into m_owned.
    // That gives each panel a single owner.
    if (!parent)
        m_owned.emplace_back(panel);
    return panel;
}

ComprehensionTestFlow::ComprehensionTestFlow(QWidget* parent, TimedScreenTestPanel* screenTest)
{
    mPreTestSelfTestPanel = make<PreTestSelfTestPanel>(parent);
    mTimedReadTestPanel = make<TimedReadTestPanel>(parent);
    mPreTestForcedSpeedPanel = make<PreTestForcedSpeedPanel>(parent);
    mTimedQuizPanel = make<TimedQuizPanel>(parent);
    // A screen panel passed in is not added to m_owned; it has to stay alive for as long as tests
    // are run through this object.
    mTimedScreenTestPanel = screenTest ? screenTest : make<TimedScreenTestPanel>(parent);
}

// The header only declares QDialog, and unique_ptr needs the complete type to delete one, so the
// destructor is defined here.
ComprehensionTestFlow::~ComprehensionTestFlow() = default;

void ComprehensionTestFlow::selfPacedTest()
{
    mPreTestSelfTestPanel->initialize();
    mPreTestSelfTestPanel->exec();
    mPreTestSelfTestPanel->hide();
    if (!mPreTestSelfTestPanel->result())
        return;
    const ChosenStory chosen = mPreTestSelfTestPanel->testStoryFileNameAndSetName();
    if (!quizCanBeAsked(chosen))
        return;
    int32_t count = 0;
    char* story = readStory(chosen, count, true);
    if (!story)
        return;
    mTimedReadTestPanel->initializeBufWithCountAndSetNameAndStoryName(story, count, chosen.setName,
                                                                      chosen.storyName);
    mTimedReadTestPanel->exec();
    mTimedReadTestPanel->hide();
    // The buffer came from malloc, hence free. The panel was given the bare pointer, so it is
    // released only after exec has returned.
    std::free(story);
}

ComprehensionTestFlow::Forced ComprehensionTestFlow::forcedSpeedTest()
{
    PreTestForcedSpeedPanel& setUp = *mPreTestForcedSpeedPanel;
    setUp.initialize();
    setUp.exec();
    setUp.hide();
    // Asked before canceled, so the wish for a self-paced test wins if both are set.
    if (setUp.takeTest())
        return Forced::TakeSelfPaced;
    if (setUp.canceled())
        return Forced::Canceled;

    const PreTestForcedSpeedPanel::Selection speed = setUp.getSelectedSpeed();
    const ChosenStory chosen = setUp.getFileNameWithSetAndStory();
    std::string optionSet, option;
    setUp.getOptionSetNameAndOptionName(&optionSet, &option);
    OptionFileRec record;
    // The options and the quiz are checked before the story is read, so these early returns have
    // no buffer to release.
    if (!CustomOptionsFiles::getOptionsBySetNameAndOptionName(&record, optionSet, option))
        return Forced::NotTaken;
    if (!quizCanBeAsked(chosen))
        return Forced::NotTaken;
    int32_t count = 0;
    char* story = readStory(chosen, count, false);
    if (!story)
        return Forced::NotTaken;

    // The test's own options: the user's reading options stay as they are.
    OptionsRec options = record.options;
    options.speed = speed.speed;
    options.unit = static_cast<uint16_t>(speed.unit);
    // Without speech the rate from the option record stays as it was.
    if (speed.usedSpeech)
        options.speechSpeed = speed.speechRate;

    TimedScreenTestPanel& screen = *mTimedScreenTestPanel;
    // This panel may be shared with the drills, so text, options, banner and speech are all set
    // again for each test.
    screen.initialize();
    screen.setTextWithSize(story, count); // the test's view owns the story from here
    screen.setStoryIsStory(chosen.storyName, false);
    screen.setTestOptions(options);
    screen.setBanner(true);
    screen.setSpeaking(speed.usedSpeech);
    screen.run();
    screen.exec();
    screen.hide();
    if (screen.canceled())
        return Forced::ScreenCanceled;

    const int32_t wpm = screen.getWPM();
    TestResultLog log;
    // The entry is begun before the quiz is shown. Afterwards either logPercent or logCanceled is
    // called, and both record the speed reached on the screen.
    log.beginForced(chosen.setName, chosen.storyName, optionSet, option);
    mTimedQuizPanel->initializeSetNameAndStoryNameFromForced(chosen.setName, chosen.storyName, true);
    mTimedQuizPanel->setCompTime(wpm);
    mTimedQuizPanel->exec();
    mTimedQuizPanel->hide();
    if (mTimedQuizPanel->done())
        log.logPercent(mTimedQuizPanel->percent(), wpm);
    else
        log.logCanceled(wpm);
    return Forced::Taken;
}
