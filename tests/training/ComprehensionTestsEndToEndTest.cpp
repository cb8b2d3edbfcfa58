// Both comprehension tests taken end to end on a built-in story of
// "# Comprehension Test Set 1", offscreen, as a user takes them: choosing the
// story, reading it (self-paced) or watching it flash (forced speed),
// answering the quiz; then the result in the user's results, the base reading
// speed, the report and both graphs.

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ModalDriver.h"
#include "TrainingUserTest.h"
#include "foundation/base/LeafFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/UnpackTests.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/PacingTimer.h"
#include "training/panels/ComprehensionTestFlow.h"
#include "training/panels/PreTestForcedSpeedPanel.h"
#include "training/panels/PreTestSelfTestPanel.h"
#include "training/panels/TestGraphViews.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/panels/ViewFilterOptionsPanel.h"
#include "training/panels/ViewTestResultsPanel.h"
#include "training/tests/ScreenTestRun.h"

namespace fs = std::filesystem;

namespace {

// The folder under Tests/, the text expected in the set menu and the set name expected in the log
// are all this one string, so it must stay exactly as the shipped set spells it.
constexpr const char* kSet = "# Comprehension Test Set 1";
// Matched in SetUp as a prefix of the packed entry names, which brings in the story and its quiz
// together. The same text is expected in the story list and as the logged story name.
constexpr const char* kStory = "Level 01 - A Day at the Market";

class ComprehensionTestsEndToEnd : public TrainingUserTest {
protected:
    void SetUp() override
    {
        TrainingUserTest::SetUp();
        // No overwrite option is given, so the copy throws if data() already holds one of these
        // files.
        fs::copy(testsupport::sourceDir() + "/data", data(), fs::copy_options::recursive);
        // The story and quiz as the unpacker writes them from the shipped set.
        std::string packed;
        // A failed ASSERT in SetUp skips the test body but TearDown still runs, with flow and
        // screen still null, which reset() accepts.
        ASSERT_TRUE(platform::AtomicFile::read(testsupport::sourceResources() + "pktsts", packed));
        std::vector<packedset::Entry> entries;
        ASSERT_TRUE(packedset::parse(packed, entries));
        for (const packedset::Entry& e : entries)
            if (e.name.rfind(kStory, 0) == 0)
                writeFile(std::string("Tests/") + kSet + "/" + e.name, std::string(e.content));

        // One fake clock serves as the global instance and is also handed to the timer and the
        // screen panel below, so moving it moves the time for all of them. It is installed before
        // the panels are built.
        clock.now_us = 1000000000;
        clock.wall = 7.4e8;
        platform::Clock::setInstance(&clock);

        auto fake = std::make_unique<platform::FakePacingTimer>(clock);
        // The raw pointer is taken before the timer is moved into the screen panel. It is valid
        // only as long as screen lives.
        timer = fake.get();
        screen = std::make_unique<TimedScreenTestPanel>(nullptr, std::move(fake), &clock);
        flow = std::make_unique<ComprehensionTestFlow>(nullptr, screen.get());
    }
    void TearDown() override
    {
        // The flow was given a plain pointer to the screen panel, so it goes first.
        flow.reset();
        screen.reset();
        // The clock is a member of this fixture; the global pointer is dropped before the object
        // it points to is destroyed.
        platform::Clock::setInstance(nullptr);
        TrainingUserTest::TearDown();
    }

    // Counts the words of the installed story itself, so the expected speeds follow the text and
    // need no fixed number. A story that cannot be read gives 0, which the first test rejects with
    // its check for more than 50 words.
    int32_t storyWords()
    {
        const FileRef ref = TestFiles::getURLRefFromSetAndFileNameAndExt(kSet, kStory, TestFiles::kStoryExt);
        int32_t count = 0;
        // The returned buffer belongs to the caller and is released with std::free below, which
        // also accepts null.
        char* text = TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(ref, count, false, true);
        const int32_t words = text ? LeafFile::getWordCountWithSize(text, count) : 0;
        std::free(text);
        return words;
    }
    // Builds a new list at each call, so it shows what has been logged up to that moment. The
    // tests rely on the order of logging: the first test is at index 0, the later one at 1.
    std::vector<ScoreRec> results()
    {
        ScoresList list;
        list.initWithUser("Ann");
        return list.scores();
    }
    // Answers every question; the first wrongly when wrongFirst.
    static void answer(TimedQuizPanel& quiz, bool wrongFirst)
    {
        for (size_t q = 0; q < quiz.quiz().questions.size(); ++q) {
            const int correct = quiz.quiz().questions[q].correct;
            // The modulo keeps the wrong choice in range: with four choices and 3 correct, (3 + 1)
            // % 4 picks 0. It differs from the right one as long as the question has at least two
            // choices.
            const int chosen = q == 0 && wrongFirst ? (correct + 1) % int(quiz.quiz().questions[q].choices.size())
                                                    : correct;
            // The button ids in each group are the choice indexes. A click goes through the
            // button's signals as a user's click does, so the panel gets to see the answer.
            quiz.choiceGroup(int(q))->button(chosen)->click();
        }
    }

    platform::FakeClock clock;
    // Not owned: it points into the screen panel.
    platform::FakePacingTimer* timer = nullptr;
    std::unique_ptr<TimedScreenTestPanel> screen;
    std::unique_ptr<ComprehensionTestFlow> flow;
};

// The parts stay in one test and in this order, because the forced-speed part uses the base speed
// and the question count left by the self-paced part, and the report and graphs need both results.
TEST_F(ComprehensionTestsEndToEnd, SelfPacedThenForcedSpeed)
{
    const int32_t words = storyWords();
    ASSERT_GT(words, 50);
    int questions = 0;
    QString shownSpeed, shownPercent;

    // --- The self-paced test: a minute of reading, every answer right.
    ModalDriver selfPaced;
    // The steps are laid down before start(), and start() comes before the call that opens the
    // panels, since the handlers run while selfPacedTest() has not yet returned.
    selfPaced
        .when<PreTestSelfTestPanel>(
            [](PreTestSelfTestPanel& p) {
                EXPECT_EQ(p.mCompTestStoryMenu->currentText(), kSet);
                // A failed ASSERT leaves only this lambda, not the test, so Begin is then not
                // clicked.
                ASSERT_EQ(p.mCompTestStoryList->storyName(p.mCompTestStoryList->selectedStory()), kStory);
                p.mBeginButton->click();
            },
            "choose the story")
        .when<TimedReadTestPanel>(
            [this](TimedReadTestPanel& p) {
                EXPECT_TRUE(p.mTextView->toPlainText().contains("market", Qt::CaseInsensitive));
                // Exactly 60000 ms between the opening of the story and Done makes the speed equal
                // to the word count: 200 words in one minute are 200 words per minute.
                clock.advanceMs(60000);
                p.mDoneButton->click();
            },
            "read the story")
        .when<TimedQuizPanel>(
            [&](TimedQuizPanel& q) {
                questions = int(q.quiz().questions.size());
                EXPECT_FALSE(q.mBackToStoryButton->isHidden());
                answer(q, false);
                // The first OK marks the quiz and leaves the panel open with the speed, the
                // percentage and one arrow for each question. The second OK ends it, so the texts
                // have to be read between the two.
                q.mOKButton->click();
                shownSpeed = q.mComprehensionTxt->text();
                shownPercent = q.mComprehensionPercentTxt->text();
                EXPECT_EQ(q.arrows().size(), size_t(questions));
                q.mOKButton->click();
            },
            "answer the quiz");
    selfPaced.start();
    flow->selfPacedTest();
    ASSERT_TRUE(selfPaced.finished()) << selfPaced.pending();
    // Also guards the percentage worked out further down, which divides by this number.
    EXPECT_GT(questions, 2);
    // A minute of reading: as many words per minute as the story has words.
    EXPECT_EQ(shownSpeed.toStdString(), QStringLiteral("%1 Words Per Minute").arg(words).toStdString());
    EXPECT_EQ(shownPercent.toStdString(), "100%");
    std::vector<ScoreRec> logged = results();
    // Fatal on purpose: the checks after it index into the vector.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].speed, words);
    EXPECT_EQ(logged[0].percent, 100);
    EXPECT_EQ(logged[0].normalMode, 1);
    EXPECT_STREQ(logged[0].setName, kSet);
    EXPECT_STREQ(logged[0].storyName, kStory);
    // The base reading speed is that of the test.
    EXPECT_EQ(LeafAdmin::instance().getCurrentBRS(), words);

    // --- The forced-speed test: twice the base speed, one answer wrong.
    ModalDriver forced;
    int32_t flashed = 0;
    forced
        .when<PreTestForcedSpeedPanel>(
            [&](PreTestForcedSpeedPanel& p) {
                EXPECT_EQ(p.brs(), words);
                // findText gives -1 when the set is missing. The handler is then called directly,
                // so that the choice takes effect before the selected option is checked.
                p.mPreSetOptionsSetMenu->setCurrentIndex(p.mPreSetOptionsSetMenu->findText("# Standard Options"));
                p.PreSetOptionsSetMenu();
                ASSERT_GE(p.getSelectedOption(), 0);
                p.mRelativeRow->click();
                // A click toggles the box, so it is clicked only when it is checked.
                if (p.mForceToCharChk->isChecked())
                    p.mForceToCharChk->click();
                p.mRelativeSpeedEdt->setText("2");
                p.RelativeSpeedEdit();
                // The factor 2 applies to the base speed just measured: a story of 200 words has
                // to show 400 Words Per Minute.
                EXPECT_EQ(p.mCharPerMinTxt->text().toStdString(),
                          QStringLiteral("%1 Words Per Minute").arg(2 * words).toStdString());
                p.mBeginButton->click();
            },
            "set the test up")
        .when<TimedScreenTestPanel>(
            [&](TimedScreenTestPanel& s) {
                EXPECT_EQ(s.mTextTypeTxt->text(), "COMPREHENSION TEST IN PROGRESS");
                EXPECT_EQ(s.options().speed, 2 * words);
                // At twice the base speed the story lasts about half a minute, so an hour ahead is
                // ample for the countdown and all the text.
                timer->runUntil(clock.now_us + int64_t(3600) * 1000000);
                // Read inside the handler, while the panel and its run are still there.
                flashed = int32_t(s.testRun().totalWords());
            },
            "watch the story flash")
        .when<TimedQuizPanel>(
            [&](TimedQuizPanel& q) {
                EXPECT_TRUE(q.mBackToStoryButton->isHidden()); // nothing to go back to
                answer(q, true);
                q.mOKButton->click();
                shownSpeed = q.mComprehensionTxt->text();
                q.mOKButton->click();
            },
            "answer the quiz");
    forced.start();
    EXPECT_EQ(flow->forcedSpeedTest(), ComprehensionTestFlow::Forced::Taken);
    ASSERT_TRUE(forced.finished()) << forced.pending();
    // One word of difference is allowed between the two ways of counting.
    EXPECT_GE(flashed, words - 1);
    logged = results();
    ASSERT_EQ(logged.size(), 2u);
    // This reference points into logged and is used down to the graph checks, so logged must not
    // be assigned again after this line.
    const ScoreRec& f = logged[1];
    EXPECT_EQ(f.normalMode, 0);
    // Integer division, rounded down: one wrong of five gives 4 * 100 / 5 = 80, one wrong of three
    // gives 66.
    EXPECT_EQ(f.percent, (questions - 1) * 100 / questions);
    // Paced by the clock at the chosen speed, within what truncated block times add.
    EXPECT_NEAR(f.speed, 2 * words, 2 * words * 0.02);
    // Compared with the logged speed and not with the target, since the measured speed may differ
    // slightly from the chosen one.
    EXPECT_EQ(shownSpeed.toStdString(), QStringLiteral("%1 Words Per Minute").arg(f.speed).toStdString());
    EXPECT_STREQ(f.optionSet, "# Standard Options");
    EXPECT_GT(std::strlen(f.option), 0u);
    // The user's own reading options were not touched by the test.
    OptionsRec own;
    CurrentOptions::instance().getOptions(&own);
    EXPECT_NE(own.speed, 2 * words);

    // --- The report and the graphs, all results shown (set in the filter panel).
    ViewTestResultsPanel report;
    ModalDriver filter;
    filter.when<ViewFilterOptionsPanel>(
        [](ViewFilterOptionsPanel& p) {
            if (p.mAlwaysMatchBRSButtonChk->isChecked())
                p.mAlwaysMatchBRSButtonChk->click();
            // The first row is the choice that shows every result, which both lines of the report
            // depend on.
            p.mRows[0]->click();
            p.OKButton();
        },
        "show every result");
    report.initializeWithUser("Ann");
    filter.start();
    report.FilterOptionsButton();
    ASSERT_TRUE(filter.finished());
    const QStringList lines = report.reportText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Words/Min = %1; Comprehension Score = 100%;").arg(words)));
    EXPECT_TRUE(lines[0].contains("Read Mode = Self-Paced (Non-Flashing); Story Set = # Comprehension Test Set 1; "
                                  "Story Name = Level 01 - A Day at the Market"));
    EXPECT_TRUE(lines[1].contains("Read Mode = Paced Flashing (Option Set => # Standard Options) (Option => "));
    EXPECT_TRUE(report.mViewGraphButton->isEnabled());

    TestResultsGraphPanel graphs;
    graphs.initializeUser("Ann");
    ASSERT_EQ(graphs.mTestSpeedView->results().size(), 2u);
    // The label shows the highest speed among the results, here the forced-speed one, which is
    // about twice the other.
    EXPECT_EQ(graphs.mMaxValueText->text().toInt(), std::max(words, f.speed));
    // Both plots hold one point for each result, in the order of logging.
    const ResultsGraph::Plot speed = graphs.mTestSpeedView->plot();
    const ResultsGraph::Plot comprehension = graphs.mTestComprehensionView->plot();
    ASSERT_EQ(speed.line.size(), 2u);
    ASSERT_EQ(comprehension.line.size(), 2u);
    // The faster test is the top of the speed graph; the full score sits higher than the other.
    EXPECT_DOUBLE_EQ(speed.line[1].y(), 1);
    // The y values grow downward, so the 100% result at index 0 must have the smaller one.
    EXPECT_LT(comprehension.line[0].y(), comprehension.line[1].y());
    // No step here should raise a message; one that did is reported with its text.
    for (const auto& a : alerts.shown)
        ADD_FAILURE() << "alert: " << a.text.toStdString();
}

// A test given up: exactly one result, -1, and no speed left from a test before.
TEST_F(ComprehensionTestsEndToEnd, CancelledTestsLogOnce)
{
    // One driver spans both calls of selfPacedTest() below. The same panel types come up several
    // times, so the order of the steps decides which handler meets which opening.
    ModalDriver driver;
    driver.when<PreTestSelfTestPanel>([](PreTestSelfTestPanel& p) { p.mBeginButton->click(); }, "begin")
        .when<TimedReadTestPanel>(
            [this](TimedReadTestPanel& p) {
                // The first of two stretches of 30 seconds; the other follows after the return to
                // the story.
                clock.advanceMs(30000);
                p.mDoneButton->click();
            },
            "done")
        .when<TimedQuizPanel>([](TimedQuizPanel& q) { q.mBackToStoryButton->click(); }, "back to the story")
        .when<TimedReadTestPanel>(
            [this](TimedReadTestPanel& p) {
                EXPECT_TRUE(p.mCancelButton->isHidden());
                // reject() is what Escape calls on a dialog. The panel has to stay open, or the
                // quiz could not be reached again.
                p.reject(); // Escape: only Back To Quiz goes on from here
                EXPECT_TRUE(p.isVisible());
                clock.advanceMs(30000);
                p.mBackToQuizButton->click();
            },
            "back to the quiz")
        .when<TimedQuizPanel>([](TimedQuizPanel& q) { q.mCancelButton->click(); }, "cancel the quiz")
        .when<PreTestSelfTestPanel>([](PreTestSelfTestPanel& p) { p.mBeginButton->click(); }, "begin again")
        .when<TimedReadTestPanel>(
            [this](TimedReadTestPanel& p) {
                clock.advanceMs(10000);
                p.mCancelButton->click();
            },
            "cancel the reading");
    driver.start();
    flow->selfPacedTest();
    flow->selfPacedTest();
    ASSERT_TRUE(driver.finished()) << driver.pending();
    const std::vector<ScoreRec> logged = results();
    ASSERT_EQ(logged.size(), 2u);
    // A percentage of -1 marks a test that was given up.
    EXPECT_EQ(logged[0].percent, -1);
    // Read a minute in two stretches: its speed is kept with the cancelled quiz.
    EXPECT_EQ(logged[0].speed, storyWords());
    EXPECT_EQ(logged[1].percent, -1);
    // Zero, although the test before it had reached a speed: nothing is carried over from one test
    // to the next.
    EXPECT_EQ(logged[1].speed, 0);
    // The first quiz was cancelled after a full minute of reading, and still its speed must not
    // become the base speed.
    EXPECT_EQ(LeafAdmin::instance().getCurrentBRS(), 0);

    // A cancelled screen test logs nothing.
    ModalDriver forced;
    forced
        .when<PreTestForcedSpeedPanel>(
            [](PreTestForcedSpeedPanel& p) {
                // There is no base speed at this point, so the test is given a speed of its own.
                p.mExplicitSpeedEdt->setValue(400);
                p.mBeginButton->click();
            },
            "set up")
        .when<TimedScreenTestPanel>(
            [this](TimedScreenTestPanel& s) {
                // Two seconds in, the countdown is still running and no text has been read.
                timer->advanceMs(2000);
                s.mCancelButton->click();
            },
            "cancel in the countdown");
    forced.start();
    EXPECT_EQ(flow->forcedSpeedTest(), ComprehensionTestFlow::Forced::ScreenCanceled);
    ASSERT_TRUE(forced.finished()) << forced.pending();
    EXPECT_TRUE(screen->canceled());
    EXPECT_EQ(screen->getWPM(), 0);
    // Still the two results of the self-paced tests.
    EXPECT_EQ(results().size(), 2u);
    for (const auto& a : alerts.shown)
        ADD_FAILURE() << "alert: " << a.text.toStdString();
}

} // namespace
