// The panels of the comprehension tests and results, offscreen: what each
// shows and refuses, and what it stores.

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ModalDriver.h"
#include "TrainingUserTest.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/StandardOptions.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "reader/layout/DispImg.h"
#include "reader/views/BorderView.h"
#include "reader/views/MainViewTest.h"
#include "training/panels/PreTestForcedSpeedPanel.h"
#include "training/panels/PreTestSelfTestPanel.h"
#include "training/panels/ReportTextView.h"
#include "training/panels/TestGraphViews.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"
#include "training/panels/ViewFilterOptionsPanel.h"
#include "training/panels/ViewTestResultsPanel.h"
#include "training/tests/ScreenTestRun.h"

namespace {

// Gives UTF-8, so an expectation can compare a widget's text with a plain literal and gtest can
// print both sides when they differ.
std::string text(const QString& s) { return s.toStdString(); }

// Three questions: three, four and two choices.
const char* kQuiz = "1. Where?\r   a. Here\r  *b. There\r   c. Nowhere\r"
                    "2. When?\r  *a. Now\r   b. Then\r   c. Never\r   d. Always\r"
                    "3. Who?\r   a. Me\r  *b. You\r";

// Each test starts with one story set that has content and one that is empty. Panels are driven
// through their own buttons, fields and handlers, and checked against what they show and what
// reaches the stores.
class TestPanelsTest : public TrainingUserTest {
protected:
    // Set A gets three stories, each a .sty text beside a .tst quiz of the same name. All three
    // share kQuiz, whose correct choices have the indexes 1, 0 and 1, so a test can work out its
    // score whichever story it takes.
    void SetUp() override
    {
        TrainingUserTest::SetUp();
        std::filesystem::copy(testsupport::sourceDir() + "/data/CustomOptions3", data() + "CustomOptions3");
        for (const char* story : {"One", "Two", "Three"}) {
            writeFile(std::string("Tests/Set A/") + story + ".sty", std::string("The story ") + story + ".\r");
            writeFile(std::string("Tests/Set A/") + story + ".tst", kQuiz);
        }
        // Set B has a folder but no stories. The self-paced test selects it to see the panel with
        // nothing to begin.
        std::filesystem::create_directories(data() + "Tests/Set B");
    }
    // The forced-speed panel on the built-in option set that is not a voice's.
    static void standardOptions(PreTestForcedSpeedPanel& panel)
    {
        // Setting the index from code does not emit the combo box's activated signal, which is for
        // choices made by the user, so the handler is called by hand afterwards.
        panel.mPreSetOptionsSetMenu->setCurrentIndex(panel.mPreSetOptionsSetMenu->findText("# Standard Options"));
        panel.PreSetOptionsSetMenu();
    }
    // Builds a quiz straight from a string, without a file. The length is passed along with the
    // pointer, so an empty string becomes a text of length 0.
    static QuizModel quiz(const std::string& t) { return QuizModel::fromText(t.data(), int32_t(t.size())); }
};

// -------------------------------------------------------------- quiz panel

TEST_F(TestPanelsTest, QuizScoresOnlyWhenEveryQuestionIsAnswered)
{
    // Follows one quiz from a refused OK to a score and then to closing. The same panel is used
    // throughout, so each step also checks what the one before left behind.
    TimedQuizPanel panel;
    panel.initializeSetNameAndStoryNameFromForced("Set A", "One", false);
    panel.setCompTime(412);
    panel.show();
    ASSERT_EQ(panel.quiz().questions.size(), 3u);
    EXPECT_EQ(text(panel.mTitleText->text()), "Quiz for Story\n\nStory Set: Set A, Story: One");
    // Each question sits above its own choices.
    for (int q = 0; q < 3; ++q) {
        const QList<QAbstractButton*> choices = panel.choiceGroup(q)->buttons();
        EXPECT_EQ(choices.size(), int(panel.quiz().questions[size_t(q)].choices.size()));
        if (q < 2) {
            // y grows downwards, so a bottom smaller than the next top means the two questions'
            // choices do not overlap. The last question has none after it, hence q < 2.
            EXPECT_LT(choices.back()->geometry().bottom(),
                      panel.choiceGroup(q + 1)->buttons().front()->geometry().top());
        }
    }
    // Button ids are choice indexes from 0. The first question is answered correctly (1) and the
    // third wrongly (0, where 1 is correct), while the second stays open, so OK has to refuse.
    panel.choiceGroup(0)->button(1)->click();
    panel.choiceGroup(2)->button(0)->click();
    panel.mOKButton->click();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.lastText(), "Please answer every question before you click OK.");
    EXPECT_FALSE(panel.done());
    EXPECT_TRUE(panel.arrows().empty());
    EXPECT_TRUE(panel.isVisible());

    // Fills the one gap. The answers given before the refused OK must still count, or this second
    // OK would be refused as well.
    panel.choiceGroup(1)->button(0)->click();
    panel.mOKButton->click();
    EXPECT_TRUE(panel.done());
    // Questions one and two are right and three is wrong: 2 x 100 / 3 is 66.67, and the fraction
    // is dropped rather than rounded up to 67.
    EXPECT_EQ(panel.percent(), 66); // two of three
    EXPECT_EQ(text(panel.mComprehensionTxt->text()), "412 Words Per Minute");
    EXPECT_EQ(text(panel.mComprehensionPercentTxt->text()), "66%");
    EXPECT_TRUE(panel.mCancelButton->isHidden());
    EXPECT_TRUE(panel.mBackToStoryButton->isHidden());
    EXPECT_FALSE(panel.mResultsBox->isHidden());
    // An arrow beside each question's correct choice, on its row.
    ASSERT_EQ(panel.arrows().size(), 3u);
    for (int q = 0; q < 3; ++q) {
        const QRect arrow = panel.arrows()[size_t(q)]->geometry();
        const QRect correct = panel.choiceGroup(q)->button(panel.quiz().questions[size_t(q)].correct)->geometry();
        // The x is taken from the choice itself, so only the arrow's vertical centre decides
        // whether it lies on that row. The next check lets the arrow reach at most one pixel past
        // the choice's left edge.
        EXPECT_TRUE(correct.contains(QPoint(correct.left() + 1, arrow.center().y()))) << q;
        EXPECT_LT(arrow.right(), correct.left() + 2);
    }
    // Escape once scored closes with the score, as the second OK does.
    panel.reject();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.done());
    EXPECT_FALSE(panel.canceled());
    // Closing takes the arrows away while done() stays true, so the caller can still read the
    // score and the panel can be used again without old marks.
    EXPECT_TRUE(panel.arrows().empty());
}

TEST_F(TestPanelsTest, QuizKeepsAnswersAndHidesBackToStoryWhenThereIsNone)
{
    // Leaving for the story is neither a finish nor a cancel, so both flags must be false. Showing
    // the panel again keeps the answers, while preparing it again clears them.
    TimedQuizPanel panel;
    panel.initializeSetNameAndStoryNameFromForced("Set A", "One", false);
    EXPECT_FALSE(panel.mBackToStoryButton->isHidden());
    panel.show();
    // Index 3 exists in the second question alone, the one with four choices.
    panel.choiceGroup(1)->button(3)->click();
    panel.mBackToStoryButton->click();
    EXPECT_FALSE(panel.done());
    EXPECT_FALSE(panel.canceled());
    panel.show(); // run again without preparing it
    EXPECT_EQ(panel.choiceGroup(1)->checkedId(), 3);

    panel.initializeSetNameAndStoryNameFromForced("Set A", "One", true);
    EXPECT_TRUE(panel.mBackToStoryButton->isHidden());
    // A button group answers -1 when none of its buttons is checked.
    EXPECT_EQ(panel.choiceGroup(1)->checkedId(), -1); // a new quiz starts unanswered
    MiscRec misc;
    // The record is read before it is changed and saved, so the other values in it go back as they
    // were.
    GlobalOptions::instance().getMiscValues(&misc);
    misc.hideBackToQuizButton = 1;
    GlobalOptions::instance().saveMiscValues(&misc);
    // The arguments are those of the first call, which left the button visible, so this time it is
    // the saved setting that hides it.
    panel.initializeSetNameAndStoryNameFromForced("Set A", "One", false);
    EXPECT_TRUE(panel.mBackToStoryButton->isHidden());
}

// A question or choice longer than the column is shown whole: the view
// widens and scrolls sideways.
TEST_F(TestPanelsTest, QuizShowsLongQuestionsAndChoicesWhole)
{
    const std::string question = "According to the passage, why is honey from buckwheat different from honey "
                                 "from clover, and what does that tell us about the bees?";
    const std::string choice = "Because the flavour and the colour of a honey depend on the flowers that the bees "
                               "visited while they gathered the nectar";
    // Both the question and its first choice are too long for the normal column. Neither may be
    // cut off, so the content has to grow beyond the visible area.
    TimedQuizPanel panel;
    panel.initializeWithQuiz(quiz("1. " + question + "\r  *a. " + choice + "\r   b. No\r"), "Set A", "One", false);
    panel.show();
    QLabel* label = nullptr;
    // The question's label has no member of its own, so it is looked up by its full text, number
    // included.
    for (QLabel* l : panel.mContentView->findChildren<QLabel*>())
        if (text(l->text()) == "1. " + question)
            label = l;
    ASSERT_NE(label, nullptr);
    QAbstractButton* longChoice = panel.choiceGroup(0)->button(0);
    // The casts give both entries the same type, which a braced list in a range-for needs.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(longChoice)}) {
        // A widget at least as wide as its size hint has room for its whole text. The right edge
        // is then checked against the content view, because a wide label could still run past its
        // parent.
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_LE(w->geometry().right(), panel.mContentView->width());
    }
    EXPECT_GT(panel.mScrollView->horizontalScrollBar()->maximum(), 0);
    // A short quiz keeps the column.
    panel.initializeSetNameAndStoryNameFromForced("Set A", "One", false);
    // The panel is reused after the long quiz, so this also shows that the widened column goes
    // back to its normal width instead of staying wide.
    EXPECT_EQ(panel.mContentView->width(), QuizScoring::Placement::kGroupX + QuizScoring::Placement::kWidth + 8);
}

// A quiz that cannot be asked says why when it is run and ends as cancelled.
TEST_F(TestPanelsTest, QuizThatCannotBeAskedIsRefused)
{
    struct Case {
        const char* what;
        std::string quiz;
        const char* message;
    };
    // An empty text yields no questions. In the second quiz question 1 has its mark and question 2
    // has none, so the message must name the question at fault, counted from 1.
    const Case cases[] = {
        {"no quiz", "", "This test has no quiz questions."},
        {"no correct choice", "1. Q\r  *a. A\r2. R\r   a. A\r   b. B\r",
         "Question 2 of this quiz has no choice marked as the correct answer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.shown.clear();
        TimedQuizPanel panel;
        panel.initializeWithQuiz(quiz(c.quiz), "Set A", "One", false);
        // exec() has to come back without any click on the panel. If the refusal did not end the
        // dialog, the test would wait here.
        panel.exec();
        EXPECT_TRUE(panel.canceled());
        EXPECT_FALSE(panel.done());
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(text(alerts.lastText()), c.message);
        panel.mOKButton->click(); // nothing to score, nothing placed
        EXPECT_TRUE(panel.arrows().empty());
    }
}

// -------------------------------------------------------------- self-paced panels

TEST_F(TestPanelsTest, SelfPacedPanelOffersTheNextStory)
{
    // The value comes first and the key second. Together the two entries say that story One of Set
    // A was the last one taken, which is where the panel's choice of the next story starts.
    CurrentPrefs::instance().setStringValueForKey("Set A", "LastCompTestSet");
    CurrentPrefs::instance().setStringValueForKey("One", "LastCompTest");
    // Logs a result for Three, the story about to be offered. It gets the taken mark but is
    // offered all the same, since the offer goes by order and not by what has been taken.
    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(80, 250, "Set A", "Three");
    PreTestSelfTestPanel panel;
    panel.initialize();
    EXPECT_EQ(text(panel.mCompTestStoryMenu->currentText()), "Set A");
    // Sorted One, Three, Two: the one after "One".
    EXPECT_EQ(text(panel.mCompTestStoryList->storyName(panel.mCompTestStoryList->selectedStory())), "Three");
    // Column 1 keeps the taken mark as a bool under Qt::UserRole. Row 1 is Three and row 0 is One,
    // which has no logged result even though the preferences name it.
    EXPECT_TRUE(panel.mCompTestStoryList->item(1, 1)->data(Qt::UserRole).toBool()); // "Three" was taken
    EXPECT_FALSE(panel.mCompTestStoryList->item(0, 1)->data(Qt::UserRole).toBool());

    // A set without stories: nothing to begin.
    panel.mCompTestStoryMenu->setCurrentIndex(1);
    panel.CompTestStoryMenu();
    EXPECT_EQ(panel.mCompTestStoryList->rowCount(), 0);
    EXPECT_FALSE(panel.mBeginButton->isEnabled());
    // A disabled button ignores click(), so the handler is called directly: it must refuse by
    // itself when no story is selected.
    panel.BeginTestButton();
    EXPECT_FALSE(panel.result());

    panel.mCompTestStoryMenu->setCurrentIndex(0);
    panel.CompTestStoryMenu();
    panel.mBeginButton->click();
    EXPECT_TRUE(panel.result());
    const ChosenStory chosen = panel.testStoryFileNameAndSetName();
    EXPECT_EQ(chosen.setName, "Set A");
    EXPECT_EQ(chosen.storyName, "Three");
    // Beginning the test moves the remembered story from One to Three, so the next offer starts
    // from there.
    EXPECT_EQ(text(CurrentPrefs::instance().stringValue("LastCompTest")), "Three");
}

TEST_F(TestPanelsTest, StoryPanelShowsWholeLinesAndScrollsByLine)
{
    // The clock is handed to the panel by pointer and declared before it, so it is destroyed after
    // it.
    platform::FakeClock clock;
    TimedReadTestPanel panel(nullptr, &clock);
    std::string story;
    for (int i = 0; i < 200; ++i)
        story += "Line " + std::to_string(i) + " of the story.\r";
    panel.initializeBufWithCountAndSetNameAndStoryName(story.data(), int32_t(story.size()), "Set A", "One");
    panel.show();
    EXPECT_LE(panel.width(), 640);
    EXPECT_EQ(text(panel.mTitleText->text()), "Timed Test in Normal Read Mode\nStory Set: Set A, Story: One");
    EXPECT_TRUE(panel.mBackToQuizButton->isHidden());
    QScrollBar* bar = panel.mTextView->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(panel.mTextView, Qt::Key_Down);
    QTest::keyClick(panel.mTextView, Qt::Key_Down);
    // The scroll bar counts in lines, not pixels: two presses of Down give 2, and one Up then
    // gives 1.
    EXPECT_EQ(bar->value(), 2);
    QTest::keyClick(panel.mTextView, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 1);
    // Lets a second of reading pass before the cancel, so the logged test has a length other than
    // zero.
    clock.advanceMs(1000);
    panel.CancelButton();
    ScoresList scores;
    scores.initWithUser("Ann");
    ASSERT_EQ(scores.count(), 1);
    // A cancelled reading is still logged, with -1 in place of a percentage. The graph panel's
    // test relies on the same mark to leave such entries out.
    EXPECT_EQ(scores.scores()[0].percent, -1);
}

// Return goes to the key the panel shows as its default, in every test of a
// session: the panels are kept and run again, and must not carry over where
// the keyboard was in the last test (a button now hidden, a choice deleted).
TEST_F(TestPanelsTest, ReturnTakesTheDefaultButtonInEveryRunOfTheKeptPanels)
{
    // Sends the key where a real one would go: to the widget the dialog holds as its focus, or to
    // the dialog itself if there is none. Sending it to the dialog every time would hide a focus
    // left on the wrong button.
    const auto pressReturn = [](QDialog& panel) {
        QWidget* target = panel.focusWidget() ? panel.focusWidget() : &panel;
        QTest::keyClick(target, Qt::Key_Return);
    };
    // The window must be active before focus can be judged. A failed ASSERT in here leaves the
    // lambda only, and the test goes on after the call.
    const auto showActive = [](QDialog& panel) {
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    };

    platform::FakeClock clock;
    TimedReadTestPanel story(nullptr, &clock);
    // This local string hides the text() helper for the rest of the test.
    const std::string text = "The story One.\r";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        story.initializeBufWithCountAndSetNameAndStoryName(text.data(), int32_t(text.size()), "Set A", "One");
        showActive(story);
        EXPECT_TRUE(story.mDoneButton->isDefault());
        // The default button and the focus are separate things: the text view has the focus, and
        // Return pressed there must still reach Done.
        EXPECT_EQ(story.focusWidget(), story.mTextView); // the arrow keys scroll the story
        pressReturn(story);
        EXPECT_FALSE(story.isVisible()) << "Return did not end the reading";
        EXPECT_FALSE(story.canceled());
        // Back at the story from the quiz, then on to the quiz again by the button.
        showActive(story);
        // Leaves the focus on a button that the next preparation hides. In the second round Return
        // would go to that hidden button if the focus were not set anew.
        story.mBackToQuizButton->setFocus();
        story.BackToQuizButton();
    }

    // The first quiz is given up by the keyboard on Cancel, the second is answered.
    TimedQuizPanel quiz;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        alerts.shown.clear();
        quiz.initializeSetNameAndStoryNameFromForced("Set A", "One", false);
        showActive(quiz);
        EXPECT_TRUE(quiz.mOKButton->isDefault());
        EXPECT_FALSE(quiz.mCancelButton->isDefault());
        pressReturn(quiz); // nothing answered yet: OK says so, nothing is cancelled
        EXPECT_FALSE(quiz.canceled());
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.lastText(), "Please answer every question before you click OK.");
        if (run == 0) {
            // Space presses the button that has the focus. Cancel thus keeps the focus when the
            // first run ends, and the second run's Return must still mean OK.
            quiz.mCancelButton->setFocus();
            QTest::keyClick(quiz.mCancelButton, Qt::Key_Space);
            EXPECT_TRUE(quiz.canceled());
            continue;
        }
        // Focus is put on a choice each time, so the Return that follows comes from a radio
        // button. Which answers are right does not matter here, only that none is missing.
        for (int q = 0; q < 3; ++q) {
            quiz.choiceGroup(q)->button(0)->setFocus();
            quiz.choiceGroup(q)->button(0)->click();
        }
        // The first Return scores the quiz and leaves it open with its results; the second one
        // closes it. Both go through the default button.
        pressReturn(quiz);
        EXPECT_TRUE(quiz.done());
        pressReturn(quiz);
        EXPECT_FALSE(quiz.isVisible());
        EXPECT_FALSE(quiz.canceled());
    }
}

// -------------------------------------------------------------- forced-speed set-up

TEST_F(TestPanelsTest, ForcedSpeedRefusesASpeedBelowOne)
{
    // The logged self-paced result gives the user a base speed of 250, which the relative row
    // multiplies by its factor.
    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 250, "Set A", "One");
    PreTestForcedSpeedPanel panel;
    panel.initialize();
    EXPECT_EQ(panel.brs(), 250);
    EXPECT_TRUE(panel.mExplicitRow->isChecked()); // it always opens on the explicit row
    standardOptions(panel);
    panel.mExplicitSpeedEdt->setValue(0);
    panel.show();
    panel.mBeginButton->click();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(text(alerts.lastText()), "The test cannot run at that speed. Please choose a speed of at least 1.");
    EXPECT_TRUE(panel.isVisible());

    // The base speed times a factor below what makes a word a minute.
    panel.mRelativeRow->click();
    // The two rows share one place for their input: choosing one shows its field and hides the
    // other's.
    EXPECT_FALSE(panel.mRelativeSpeedEdt->isHidden());
    EXPECT_TRUE(panel.mExplicitSpeedEdt->isHidden());
    // 250 x 0.001 is 0.25 words a minute, below the limit of 1, so a factor above zero can be
    // refused too.
    panel.mRelativeSpeedEdt->setText("0.001");
    panel.mBeginButton->click();
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_TRUE(panel.isVisible());

    panel.mExplicitRow->click();
    // Index 2 of the menu is unit 2, letters per minute. At five letters a word, 1200 of them make
    // the 240 words a minute expected below.
    panel.mExplicitSpeedTypeMenu->setCurrentIndex(2);
    panel.mExplicitSpeedEdt->setValue(1200);
    panel.setApproxWPM();
    EXPECT_EQ(text(panel.mApproxWPMTxt->text()), "Approximately 240 Words Per Minute");
    // Taken just before Begin, to compare with the options afterwards: the chosen speed goes into
    // the selection and the preferences, not into the user's own reading options.
    OptionsRec before;
    CurrentOptions::instance().getOptions(&before);
    panel.mBeginButton->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.canceled());
    const PreTestForcedSpeedPanel::Selection s = panel.getSelectedSpeed();
    EXPECT_EQ(s.speed, 1200);
    EXPECT_EQ(s.unit, 2u);
    EXPECT_EQ(CurrentPrefs::instance().intValue("LastCompSpeed"), 1200);
    EXPECT_EQ(CurrentPrefs::instance().intValue("ForcedSpeedCustomSpeed"), 1200);
    // The user's reading options are not rewritten.
    OptionsRec after;
    CurrentOptions::instance().getOptions(&after);
    EXPECT_EQ(std::memcmp(&before.speechSpeed, &after.speechSpeed, sizeof before.speechSpeed), 0);
    EXPECT_EQ(after.speed, before.speed);
    const ChosenStory chosen = panel.getFileNameWithSetAndStory();
    EXPECT_EQ(chosen.setName, "Set A");
    EXPECT_FALSE(chosen.path.empty());
}

TEST_F(TestPanelsTest, ForcedSpeedWithoutABaseSpeedOffersASelfPacedTest)
{
    // No result has been logged for this user, so there is no base speed to multiply and the
    // relative row leads to a question instead.
    PreTestForcedSpeedPanel panel;
    panel.initialize();
    EXPECT_FALSE(CurrentPrefs::instance().boolValue("ForcedSpeedRelativeType"));
    standardOptions(panel);
    panel.show();
    alerts.answers = {1}; // the second button, No
    panel.mRelativeRow->click();
    // Runs whatever the click has queued, so the check sees the final state even if the row is
    // switched back a moment later.
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.mExplicitRow->isChecked());
    EXPECT_FALSE(panel.takeTest());
    EXPECT_TRUE(panel.isVisible());
    alerts.answers = {0}; // the first, Yes
    panel.mRelativeRow->click();
    // Yes closes the panel as neither cancelled nor begun in the usual way; takeTest() tells the
    // caller that a self-paced test is wanted.
    EXPECT_TRUE(panel.takeTest());
    EXPECT_FALSE(panel.canceled());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(TestPanelsTest, ForcedSpeedVoiceSetsOfferTheSpeechRate)
{
    // Goes from a voice's option set to an ordinary one and back to the reading speed controls, so
    // both directions of the switch are checked.
    PreTestForcedSpeedPanel panel;
    panel.initialize();
    panel.show();
    panel.mPreSetOptionsSetMenu->setCurrentIndex(panel.mPreSetOptionsSetMenu->findText("# Fluency Voice Drill Options"));
    panel.PreSetOptionsSetMenu();
    EXPECT_TRUE(panel.textToSpeech());
    EXPECT_FALSE(panel.mTextToSpeechEdt->isHidden());
    EXPECT_TRUE(panel.mSpeedTypeRdo->isHidden());
    EXPECT_TRUE(panel.mExplicitSpeedEdt->isHidden());
    // The rate runs from 1 to 20 and does not wrap: Up at 20 stays at 20, and Down at 1 stays at
    // 1. One Up from there gives the 2 that the selection reports.
    panel.mTextToSpeechEdt->setValue(20);
    panel.mTextToSpeechStepper->upButton()->click();
    EXPECT_EQ(panel.mTextToSpeechEdt->value(), 20);
    panel.mTextToSpeechEdt->setValue(1);
    panel.mTextToSpeechStepper->downButton()->click();
    EXPECT_EQ(panel.mTextToSpeechEdt->value(), 1);
    panel.mTextToSpeechStepper->upButton()->click();
    EXPECT_EQ(panel.getSelectedSpeed().speechRate, 2);
    EXPECT_TRUE(panel.getSelectedSpeed().usedSpeech);

    panel.mPreSetOptionsSetMenu->setCurrentIndex(panel.mPreSetOptionsSetMenu->findText("# Standard Options"));
    panel.PreSetOptionsSetMenu();
    EXPECT_FALSE(panel.textToSpeech());
    EXPECT_FALSE(panel.mSpeedTypeRdo->isHidden());
    EXPECT_TRUE(panel.mTextToSpeechEdt->isHidden());
}

// -------------------------------------------------------------- screen test window

TEST_F(TestPanelsTest, ScreenTestKeepsItsOwnOptionsAndFrame)
{
    platform::FakeClock clock;
    // The panel takes over the timer, so a plain pointer is kept to drive it. It may be used only
    // while the panel holds the timer, and the timer in turn refers to the clock declared above.
    auto fake = std::make_unique<platform::FakePacingTimer>(clock);
    platform::FakePacingTimer* timer = fake.get();
    TimedScreenTestPanel panel(nullptr, std::move(fake), &clock);
    panel.initialize();
    EXPECT_EQ(text(panel.mPercentTxt->text()), "0 percent");
    EXPECT_EQ(text(panel.windowTitle()), "Quickleaf (User - Ann)");
    const std::string story = "One two three four five six seven eight nine ten.";
    // The buffer comes from malloc and is handed on; the test does not free it. It holds a closing
    // zero that the length passed along does not count.
    char* buffer = static_cast<char*>(std::malloc(story.size() + 1));
    std::memcpy(buffer, story.data(), story.size() + 1);
    panel.setTextWithSize(buffer, int32_t(story.size()));
    panel.setStoryIsStory("Level 01", true);
    EXPECT_EQ(text(panel.mStoryTxt->text()), "Story: Level 01");
    panel.setBanner(false);
    EXPECT_EQ(text(panel.mTextTypeTxt->text()), "DRILL SESSION IN PROGRESS");

    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    options.speed = 600;
    options.windowWidth = 500;
    options.windowHeight = 100000; // more than the screen
    options.font.margin = 400;
    panel.setTestOptions(options);
    // The width of 500 fits and is kept, while the height is cut to the screen's. The frame is
    // centred across and stands on the bottom edge.
    const QRect screen = ObjUtils::visibleRect();
    const QRect frame = panel.testFrame();
    EXPECT_EQ(frame.width(), 500);
    EXPECT_EQ(frame.height(), screen.height());
    EXPECT_EQ(frame.center().x(), screen.center().x());
    EXPECT_EQ(frame.bottom(), screen.bottom());
    // The override holds the border at the test's margin, so a change of the user's options cannot
    // move the column during the test.
    EXPECT_TRUE(panel.mBorderView->manualOverride());
    EXPECT_EQ(panel.mBorderView->getMargin(), 400);

    // The user's options change meanwhile: the test's stay.
    OptionsRec user;
    CurrentOptions::instance().getOptions(&user);
    user.speed = 90;
    CurrentOptions::instance().setOptions(&user);
    // Posted by hand so that anything listening for changed options reacts now. Both the view and
    // its engine must still hold 600 and not the user's 90.
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");
    EXPECT_EQ(panel.mMainView->getOptions().speed, 600);
    EXPECT_EQ(panel.mMainView->engine().getOptions().speed, 600);

    panel.run();
    panel.show();
    // Ten words at 600 a minute take one second. With four seconds of countdown and a short wait
    // at the end, sixty seconds is ample.
    timer->runUntil(clock.now_us + 60 * 1000000);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.canceled());
    EXPECT_EQ(panel.getWPM(), 600);
    EXPECT_EQ(text(panel.mPercentTxt->text()), "100 percent");
    EXPECT_FALSE(panel.mBorderView->manualOverride()); // the column is the user's again
    // A kept panel must not report the last test's speed before it has run again.
    panel.initialize();
    EXPECT_EQ(panel.getWPM(), 0);
}

// An image drill in the screen test: the whole screen, each picture on the
// drill's colour for its own seconds, the pictures stepping on in the countdown.
TEST_F(TestPanelsTest, ScreenTestShowsAnImageDrill)
{
    const std::string source = testsupport::sourceDir() + "/SharedSupport/ImageDrills/";
    std::filesystem::create_directories(data() + "Support/Pictures");
    std::filesystem::copy_file(source + "dot.png", data() + "Support/Pictures/dot.png");
    std::filesystem::copy_file(source + "bar.png", data() + "Support/Pictures/bar.png");
    // The drill names its pictures by relative path, so the support folder is pointed at the one
    // just filled, and Pictures/dot.png is found under it.
    platform::AppPaths::setSharedSupportDir(data() + "Support/");
    std::string lines;
    // Five dots come first because the countdown steps on four times: the run proper starts at
    // index 4, the last dot, and ends with the bar.
    for (int i = 0; i < 5; ++i)
        lines += "Pictures/dot.png, 0, 5, 5, 1, 0\n";
    lines += "Pictures/bar.png, 0, 5, 5, 2, 0\n";
    // The line after the image file mark holds the drill's background colour as red, green and
    // blue; the picture lines follow it.
    writeFile("DrillText/Pics/Six.txt", "/ A drill\n/QUICKLEAF IMAGE FILE\n10, 120, 200\n" + lines);

    platform::FakeClock clock;
    auto fake = std::make_unique<platform::FakePacingTimer>(clock);
    platform::FakePacingTimer* timer = fake.get();
    TimedScreenTestPanel panel(nullptr, std::move(fake), &clock);
    panel.initialize();
    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    // A delay is switched on so that its removal can be seen: with an image drill set, both delay
    // fields must read 0 and the margin must be the full screen width.
    options.delay.bSentenceDelay = 1;
    options.delay.sentenceDelay = 300;
    panel.setTestOptions(options);
    panel.setGraphicsFromSetAndFile("Pics", "Six");
    panel.setBanner(false);
    panel.setSpeaking(true); // pictures are never spoken
    EXPECT_EQ(panel.testFrame(), ObjUtils::visibleRect());
    EXPECT_TRUE(panel.mPercentTxt->isHidden());
    EXPECT_EQ(panel.options().font.margin, ObjUtils::visibleRect().width());
    EXPECT_EQ(panel.options().delay.bSentenceDelay, 0);
    EXPECT_EQ(panel.options().delay.sentenceDelay, 0);
    EXPECT_TRUE(panel.mMainView->engine().graphics());

    panel.run();
    panel.show();
    int64_t closedAt = 0;
    // Notes the fake time at which the dialog closes. The clock runs on to the end of runUntil, so
    // reading it afterwards would give a later moment.
    QObject::connect(&panel, &QDialog::finished, [&] { closedAt = clock.now_us; });
    timer->runUntil(clock.now_us + 4100000); // the countdown: four steps on
    ASSERT_NE(panel.mMainView->graphicsList(), nullptr);
    EXPECT_EQ(panel.mMainView->graphicsList()->currentIndex(), 4);
    const QImage shown = panel.mMainView->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2).rgb(), QColor(10, 120, 200).rgb()); // the drill's colour
    // The middle of the view must match a pixel from the middle part of the source picture, read
    // from the file itself so that no colour is written into the test.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2).rgb(),
              QImage(QString::fromStdString(source + "dot.png")).pixelColor(32, 32).rgb());
    // The run's start lies after the countdown, so the length worked out below covers the pictures
    // alone.
    const int64_t running = panel.testRun().runStartUs();
    timer->runUntil(clock.now_us + 10 * 1000000);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.canceled());
    // Pictures have no words to count, so no speed is reported.
    EXPECT_EQ(panel.getWPM(), 0);
    // The fifth picture for its second, the sixth for its two.
    EXPECT_EQ((closedAt - running) / 1000, 3000);
}

TEST_F(TestPanelsTest, TestViewFitsAFormattedPage)
{
    BorderView border;
    MainViewTest view(&border);
    view.setBorderView(&border);
    const std::string page = "A short line\rand a longer line of the page\r";
    char* buffer = static_cast<char*>(std::malloc(page.size() + 1));
    std::memcpy(buffer, page.data(), page.size() + 1);
    view.initDataWithSize(buffer, int32_t(page.size()));
    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    // These two values together make the formatted page, for which the view works out the margin
    // from its text instead of taking the 900 set below.
    options.displayMode.mode = 4;
    options.displayMode.modeOpt = 6;
    options.windowWidth = 2000;
    options.font.margin = 900;
    options.font.style = 1; // bold is never applied from the style
    view.setOptions(options);
    // The margin follows the longest line: were that 300, widest would be 285 and the margin 295.
    // View and border must agree, or the frame would not fit the text.
    const int32_t widest = view.engine().longestLine() - 15;
    EXPECT_EQ(view.getOptions().font.margin, widest + 10);
    EXPECT_EQ(border.getMargin(), widest + 10);
    EXPECT_EQ(view.engine().fontAttribute().style, 0);
    // Outside a formatted page the record's margin stands.
    options.displayMode.mode = 0;
    options.displayMode.modeOpt = 0;
    view.setOptions(options);
    // The caller's record still holds 900, as the fitted margin went into the view's own copy.
    EXPECT_EQ(view.getOptions().font.margin, 900);
}

// -------------------------------------------------------------- results panels

TEST_F(TestPanelsTest, FilterPanelHoldsItsFieldsAndStoresOnOK)
{
    FilterRec filter;
    // Options count from 1 and rows from 0, so option 2 is mRows[1], the self-paced results.
    filter.viewOption = 2;
    BrsRec brs;
    brs.bExcludeLowSpeed = 1;
    brs.lowSpeed = 150;
    ASSERT_TRUE(FilterOptions::instance().saveViewFilterValues(&filter));
    ASSERT_TRUE(FilterOptions::instance().saveViewSelfPacedValues(&brs));

    ViewFilterOptionsPanel panel;
    panel.initialize();
    panel.show();
    EXPECT_TRUE(panel.mRows[1]->isChecked());
    EXPECT_FALSE(panel.mSelfPacedGroup->isHidden());
    EXPECT_TRUE(panel.mForcedSpeedGroup->isHidden());
    EXPECT_TRUE(panel.mLowWordsPerMinuteEdt->isEnabled());
    EXPECT_FALSE(panel.mHighWordsPerMinuteEdt->isEnabled());

    struct Case {
        NumberField* field;
        const char* typed;
        int64_t kept;
    };
    // Both boxes are ticked first because their fields are disabled until then, and a disabled
    // field cannot take the focus.
    panel.mExcludeHighSpeedsChk->click();
    panel.mRequireScorePercentChk->click();
    // Speeds are held to 1 to 20000 and the percentage to 10 to 100. Typing outside a range gives
    // its nearer end, so 5 becomes 10 and 150 becomes 100.
    const Case cases[] = {{panel.mLowWordsPerMinuteEdt, "0", 1},
                          {panel.mHighWordsPerMinuteEdt, "20001", 20000},
                          {panel.mRequiredPercentEdt, "5", 10},
                          {panel.mRequiredPercentEdt, "150", 100}};
    for (const Case& c : cases) {
        c.field->setFocus();
        c.field->setText(c.typed);
        // Setting the text from code does not end an edit, so the signal that makes the field
        // check its range is emitted by hand.
        emit c.field->editingFinished();
        EXPECT_EQ(c.field->value(), c.kept) << c.typed;
    }

    // Cancel stores nothing.
    panel.CancelButton();
    BrsRec stored;
    FilterOptions::instance().getViewSelfPacedValues(&stored);
    EXPECT_EQ(stored.lowSpeed, 150u);
    EXPECT_EQ(stored.bExcludeHighSpeed, 0u);

    // No row selected is stored as forced-speed results.
    panel.initialize();
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for a
    // moment to reach the state with no row selected.
    panel.mRadio1Button->setExclusive(false);
    panel.mRows[1]->setChecked(false);
    panel.mRadio1Button->setExclusive(true);
    // No end of editing is signalled this time: OK must pick up a number that is still being
    // typed.
    panel.mLowWordsPerMinuteEdt->setText("300");
    panel.OKButton();
    FilterRec saved;
    FilterOptions::instance().getViewFilterValues(&saved);
    FilterOptions::instance().getViewSelfPacedValues(&stored);
    EXPECT_EQ(saved.viewOption, 3);
    EXPECT_EQ(stored.lowSpeed, 300u);
}

TEST_F(TestPanelsTest, FilterPanelUnderAlwaysMatchShowsTheAdministratorsScreens)
{
    BrsRec admin;
    admin.bRequirePercent = 1;
    admin.requiredPercent = 70;
    ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&admin));
    FilterRec filter;
    // The user's own filter asks for all results and a partial name. With alwaysMatchBRS set, the
    // panel must show the self-paced row, no partial name and the administrator's 70 percent
    // instead.
    filter.viewOption = 1;
    filter.alwaysMatchBRS = 1;
    filter.bUsePartialNameSP = 1;
    ASSERT_TRUE(FilterOptions::instance().saveViewFilterValues(&filter));

    ViewFilterOptionsPanel panel;
    panel.initialize();
    EXPECT_TRUE(panel.mRows[1]->isChecked());
    for (QRadioButton* r : panel.mRows)
        EXPECT_FALSE(r->isEnabled());
    EXPECT_FALSE(panel.mRequireScorePercentChk->isEnabled());
    EXPECT_TRUE(panel.mRequireScorePercentChk->isChecked());
    EXPECT_EQ(panel.mRequiredPercentEdt->value(), 70);
    EXPECT_TRUE(panel.mForcedSpeedGroup->isHidden());
    EXPECT_FALSE(panel.mPartialNameSPTxt->isChecked());

    panel.mAlwaysMatchBRSButtonChk->click(); // off: the controls are the user's again
    EXPECT_TRUE(panel.mRows[0]->isEnabled());
    EXPECT_TRUE(panel.mRequireScorePercentChk->isEnabled());
    // Unlocking leaves the numbers shown as they were, so the user starts from the administrator's
    // 70.
    EXPECT_EQ(panel.mRequiredPercentEdt->value(), 70);
}

TEST_F(TestPanelsTest, ReportAndGroupListing)
{
    // Before a test is logged there is no speed to state and nothing to draw, so the graph button
    // is off.
    ViewTestResultsPanel report;
    report.initializeWithUser("Ann");
    EXPECT_EQ(text(report.mTitleTxt->text()), "Test Results For: Ann");
    EXPECT_EQ(text(report.mWordsPerMinuteTxt->text()), "Undetermined");
    EXPECT_FALSE(report.mViewGraphButton->isEnabled());
    EXPECT_TRUE(report.reportText().isEmpty());

    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 260, "Set A", "One");
    // The report does not follow the log by itself here; it is read again on refresh.
    report.refresh();
    EXPECT_EQ(text(report.mWordsPerMinuteTxt->text()), "260 Words/Minute");
    EXPECT_TRUE(report.mViewGraphButton->isEnabled());
    EXPECT_TRUE(report.reportText().startsWith("Words/Min = 260; Comprehension Score =  90%;"));
    // Measured in the report's font: wider than the view, it scrolls sideways.
    EXPECT_GT(report.widestLine(), 400);
    const QFontMetricsF metrics(report.mTextView->reportFont());
    const double shaped = metrics.horizontalAdvance(report.mTextView->lineText(0));
    EXPECT_NEAR(report.widestLine(), shaped, shaped * 0.005); // character by character, within rounding

    // Many lines: the view scrolls by lines, and copies the whole report.
    std::string many;
    // The report text is in Mac Roman with lines ended by a carriage return; byte 8E is the
    // accented e that the view must show as Unicode.
    for (int i = 0; i < 500; ++i)
        many += "Line " + std::to_string(i) + " caf\x8E\r";
    ReportTextView view;
    view.resize(300, 200);
    view.show();
    view.setReport(many);
    EXPECT_EQ(view.lineCount(), 500);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.firstVisibleLine(), 1);
    QTest::keyClick(&view, Qt::Key_End);
    // At 200 pixels high the view holds fewer than 20 of the 500 lines, so at the end the first
    // visible one lies beyond 480.
    EXPECT_GT(view.firstVisibleLine(), 480);
    EXPECT_EQ(text(view.lineText(499)), "Line 499 caf\u00e9");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Line 0 caf\u00e9\nLine 1"));

    // Bob has a folder but no results, so the listing shows both forms: a base speed for Ann and
    // Undetermined for him.
    ASSERT_TRUE(LeafAdmin::instance().createDirectoryForUser("Bob"));
    LeafStringList users;
    users.addString("Ann");
    users.addString("Bob");
    ViewTestResultsOnlyPanel group;
    group.initializeWithDescriptionAndUserList("Class 4", users);
    EXPECT_EQ(text(group.mTitleTxt->text()), "Class 4");
    EXPECT_EQ(text(group.reportText()), "User:  Ann, BRS = 260\nUser:  Bob, BRS = Undetermined\n\n");
}

TEST_F(TestPanelsTest, GraphPanelStepsThroughItsUsers)
{
    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 260, "Set A", "One");
    // The cancelled test has the highest speed on purpose: if it were counted, the top of the
    // scale would read 300 instead of 260.
    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(-1, 300, "Set A", "Two");
    LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(80, 240, "Set A", "Three");
    FilterRec all;
    all.viewOption = 1;
    ASSERT_TRUE(FilterOptions::instance().saveViewFilterValues(&all));
    ASSERT_TRUE(LeafAdmin::instance().createDirectoryForUser("Bob"));
    ASSERT_TRUE(LeafAdmin::instance().createDirectoryForUser("Cy"));

    TestResultsGraphPanel panel;
    panel.initializeUser("Ann");
    EXPECT_TRUE(panel.mNextUserButton->isHidden());
    EXPECT_EQ(text(panel.mTitleTxt->text()), "Test Result Graphs (completed tests only) for: Ann");
    // The cancelled test is no point of either graph.
    EXPECT_EQ(panel.mTestSpeedView->results().size(), 2u);
    EXPECT_EQ(text(panel.mMaxValueText->text()), "260");
    // The scale runs from 0 to the fastest result, with its half in the middle: 260 / 2 is 130.
    EXPECT_EQ(text(panel.mMidValueTxt->text()), "130");
    EXPECT_EQ(text(panel.mMinValueTxt->text()), "0");

    LeafStringList users;
    for (const char* u : {"Ann", "Bob", "Cy"})
        users.addString(u);
    panel.initializeWithList(&users);
    EXPECT_FALSE(panel.mNextUserButton->isHidden());
    panel.PreviousUserButton(); // from the first to the last
    EXPECT_EQ(panel.currentIndex(), 2);
    // The last user, Cy, has no results, so the scale must fall to 0 rather than keep the values
    // of the user shown before.
    EXPECT_EQ(text(panel.mMaxValueText->text()), "0");
    EXPECT_TRUE(panel.mTestSpeedView->results().empty());
    panel.NextUserButton(); // from the last to the first
    EXPECT_EQ(panel.currentIndex(), 0);
    EXPECT_EQ(panel.mTestComprehensionView->results().size(), 2u);

    // Drawn: black, with yellow where the line runs.
    panel.resize(700, 520);
    panel.show();
    const QImage picture = panel.mTestSpeedView->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::black));
    int yellow = 0;
    // Counts pixels strong in both red and green, which the black background is not. More than 20
    // are asked for, so a few stray ones do not pass for a line.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            yellow += picture.pixelColor(x, y).red() > 200 && picture.pixelColor(x, y).green() > 200;
    EXPECT_GT(yellow, 20);
}

} // namespace
