// The content editors end to end, offscreen: the administrator writes a new
// comprehension test with its quiz, a drill text, a drill set with sessions
// and a text for each game through the editors and their dialogs; then each
// is used by its activity: the test taken by a user, the drill run, each
// game's text played.

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "../training/ModalDriver.h"
#include "AdminFixture.h"
#include "admin/content/DrillSessionRebuild.h"
#include "admin/panels/CompTestEditorPanels.h"
#include "admin/panels/DrillEditorPanels.h"
#include "admin/panels/DrillTextEditorPanels.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestFiles.h"
#include "games/core/GameEngine.h"
#include "games/core/GameServices.h"
#include "games/core/GameTextStore.h"
#include "games/panels/EyeSpanGamePanels.h"
#include "games/panels/FlashGamePanels.h"
#include "games/panels/SearchScanGamePanel.h"
#include "platform/Clock.h"
#include "reader/panels/LoadCompTestStory.h"
#include "platform/PacingTimer.h"
#include "training/drills/DrillRun.h"
#include "training/panels/ComprehensionTestFlow.h"
#include "training/panels/PreTestSelfTestPanel.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/TimedReadTestPanel.h"
#include "training/panels/TimedScreenTestPanel.h"

namespace fs = std::filesystem;

namespace {

// Each test has two stages: content is first written through the editors, then becomeAnn switches
// to an ordinary user who reaches it through the stored files. Both stages share one data folder,
// so what a save fails to write cannot be found later.
class ContentEditorsEndToEnd : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The base set-up runs first and skip_existing keeps whatever files it has placed; without
        // that option the copy would throw on the first file already there.
        fs::copy(testsupport::sourceDir() + "/data", data(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    // The name must match the one becomeAnn logs on with and the one the scores are read under.
    std::vector<std::string> users() const override { return {"Ann"}; }

    // The user who then takes, runs and plays what was written.
    void becomeAnn()
    {
        logOn("Ann");
        CurrentOptions::instance().loadOptionsFile();
    }

    // Types into a field as the user does (the field reports the edit).
    static void type(QLineEdit* field, const QString& text)
    {
        // Key clicks insert at the cursor, so the old text is cleared first. They also raise
        // textEdited, which a plain setText does not.
        field->clear();
        QTest::keyClicks(field, text);
    }
    // A new set through a save dialog's New Set button: the dialog must be
    // up; the set name panel is answered by the driver's next step.
    static void newSetFrom(SetItemSavePanel& dialog)
    {
        // The call waits for the event loop, so the driver's current step returns before the set
        // name panel comes up for its next step. With the dialog as context, Qt drops the call if
        // the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.CreateNewSetButton(); });
    }
};

// It is one paragraph without line breaks, so the text read back can be compared whole. The
// reading step later looks for "river town" in it.
const QString kStory = QStringLiteral(
    "The river town woke early. Boats came in with fish, and the market filled with voices. "
    "By noon the stalls were empty and the traders counted their coins in the shade.");

TEST_F(ContentEditorsEndToEnd, ANewComprehensionTestIsWrittenThenTaken)
{
    CreateEditCompTestPanel editor;
    editor.initialize();
    editor.show();
    editor.mTextView->setPlainText(kStory);
    const QString questions[3] = {QStringLiteral("When did the town wake?"), QStringLiteral("What came in?"),
                                  QStringLiteral("Where were coins counted?")};
    const QString choices[3][4] = {{"Early", "Late", "At noon", "Never"},
                                   {"Boats", "Carts", "Trains", "Birds"},
                                   {"In the shade", "At home", "On boats", "In the river"}};
    const int correct[3] = {0, 0, 0 + 3}; // question 3: D, on the second page of choices
    // Only three choices show at a time, so the fourth goes into the first field of the second
    // page. Question 3 has index 3, and 3 % 3 = 0 picks the first radio there, which is D. For
    // questions 1 and 2 the same click marks D for a moment; going back and clicking A must then
    // replace it.
    for (int q = 0; q < 3; ++q) {
        type(editor.mQuestionText, questions[q]);
        for (int c = 0; c < 3; ++c)
            type(editor.mAnswerText[size_t(c)], choices[q][c]);
        editor.NextChoices();
        type(editor.mAnswerText[0], choices[q][3]);
        editor.mAnswerRadio[size_t(correct[q] % 3)]->click();
        if (correct[q] < 3) {
            editor.PreviousChoices();
            editor.mAnswerRadio[size_t(correct[q])]->click();
        }
        // The label turns the index into a letter: 0 gives "(A.)" and 3 gives "(D.)", so the page
        // offset has to be counted in.
        EXPECT_EQ(editor.mCorrectAnswerText->text(), QString("= correct answer (%1.)").arg(QChar('A' + correct[q])));
        // This also runs after question 3 and leaves the editor on a blank fourth question, which
        // must not come back as a question once the test is reopened.
        editor.NextQuestion();
    }
    // The flag has to be set before saving, or finding it false afterwards would prove nothing
    // about the save.
    ASSERT_TRUE(editor.textChanged());

    // Save: no names yet, so the save dialog, where a new set is made.
    ModalDriver save;
    // Three steps serve two dialogs: the save dialog stays up while the set is named, so the
    // driver meets it a second time to give the test its name.
    save.when<SaveCompTestPanel>([](SaveCompTestPanel& d) { newSetFrom(d); }, "ask for a new set")
        .when<CreateSetPanel>(
            [](CreateSetPanel& p) {
                type(p.mSetNameEdit, "River Tests");
                p.OKButton();
            },
            "name the set")
        .when<SaveCompTestPanel>(
            [](SaveCompTestPanel& d) {
                // Nothing selects the set here: the dialog has to move to the newly made one by
                // itself.
                EXPECT_EQ(d.testStorySetName(), "River Tests");
                type(d.mItemEdit, "The River Town");
                d.OKButton();
            },
            "name the test");
    // The driver is started before the button, because SaveButton does not return until its
    // dialogs have been answered.
    save.start();
    editor.SaveButton();
    ASSERT_TRUE(save.finished()) << save.pending();
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_FALSE(editor.textChanged());
    EXPECT_EQ(editor.mTitleText->text(), "Test Set: River Tests, Test: The River Town");
    int32_t count = 0;
    // The caller receives a malloc'd buffer with its length in count and has to free it. The
    // string is built from that length and does not rely on a terminating NUL.
    char* quiz = TestFiles::getQuizFileFromURLReturnCount(
        TestFiles::getURLRefFromSetAndFileNameAndExt("River Tests", "The River Town", TestFiles::kQuizExt), count);
    ASSERT_NE(quiz, nullptr);
    // Lines end in carriage returns, and an asterisk takes the place of the last indent space
    // before the right choice, so the letters stay aligned. The prefix runs on to "2. " to show
    // that question 2 follows with no blank line.
    EXPECT_TRUE(std::string(quiz, size_t(count)).starts_with(
              "1. When did the town wake?\r  *A. Early\r   B. Late\r   C. At noon\r   D. Never\r2. "));
    std::free(quiz);

    // Opened again, the test shows as written.
    ModalDriver open;
    open.when<LoadCompTestStory>(
        [](LoadCompTestStory& p) {
            // No set is chosen in this step, so the checks below hold only if row 0 of the list
            // the panel opens with is the test just saved.
            p.mCompTestStoryList->setCurrentRow(0);
            p.OKButton();
        },
        "open it");
    open.start();
    editor.OpenButton();
    ASSERT_TRUE(open.finished()) << open.pending();
    EXPECT_EQ(editor.mTextView->toPlainText(), kStory);
    const QuizRecords& opened = editor.questions();
    EXPECT_EQ(opened[2].sQuestion, "Where were coins counted?");
    EXPECT_EQ(opened[2].sAnswer[3], "In the river");
    // The stored answer is a zero-based index over both pages of choices, so D is 3.
    EXPECT_EQ(opened[2].nCorrectAnswer, 3);
    EXPECT_FALSE(opened[3].hasText());
    editor.DoneButton();
    EXPECT_FALSE(editor.isVisible());

    // Ann takes it: the new set is offered, the story read, the quiz answered right.
    becomeAnn();
    // One fake clock serves the pacing timer, the screen panel and the global instance, so all of
    // them agree on the time and the test decides how much of it passes.
    platform::FakeClock clock;
    clock.now_us = 1000000000;
    clock.wall = 7.4e8;
    platform::Clock::setInstance(&clock);
    auto screen = std::make_unique<TimedScreenTestPanel>(nullptr, std::make_unique<platform::FakePacingTimer>(clock),
                                                         &clock);
    // The flow gets a bare pointer while the unique_ptr keeps ownership; screen is declared first,
    // so it outlives the flow.
    ComprehensionTestFlow flow(nullptr, screen.get());
    std::vector<int> asked;
    ModalDriver take;
    take.when<PreTestSelfTestPanel>(
            [](PreTestSelfTestPanel& p) {
                // The step picks neither set nor test: the panel must come up with the new ones
                // already selected.
                EXPECT_EQ(p.mCompTestStoryMenu->currentText(), "River Tests");
                EXPECT_EQ(p.mCompTestStoryList->storyName(p.mCompTestStoryList->selectedStory()), "The River Town");
                p.mBeginButton->click();
            },
            "choose the new test")
        .when<TimedReadTestPanel>(
            [&clock](TimedReadTestPanel& p) {
                EXPECT_TRUE(p.mTextView->toPlainText().contains("river town", Qt::CaseInsensitive));
                // Half a minute of reading passes by moving the clock by hand, so the test gets a
                // reading time without waiting.
                clock.advanceMs(30000);
                p.mDoneButton->click();
            },
            "read the story")
        .when<TimedQuizPanel>(
            [&asked](TimedQuizPanel& q) {
                // The choice's index doubles as its button id. Because the answers come from the
                // quiz's own key, a full score alone would not show that the key is right; the
                // indexes are noted so they can be compared with 0, 0, 3, the ones marked in the
                // editor.
                for (size_t i = 0; i < q.quiz().questions.size(); ++i) {
                    asked.push_back(q.quiz().questions[i].correct);
                    q.choiceGroup(int(i))->button(q.quiz().questions[i].correct)->click();
                }
                q.mOKButton->click();
                q.mOKButton->click();
            },
            "answer the quiz");
    take.start();
    flow.selfPacedTest();
    ASSERT_TRUE(take.finished()) << take.pending();
    EXPECT_EQ(asked, (std::vector<int>{0, 0, 3}));
    ScoresList results;
    results.initWithUser("Ann");
    // The count is asserted because the next line indexes the first score; it also shows that the
    // one test taken left exactly one result.
    ASSERT_EQ(results.scores().size(), 1u);
    EXPECT_EQ(results.scores()[0].percent, 100);
    platform::Clock::setInstance(nullptr);
}

// Notes the sessions a drill run shows.
class RecordingDrillHost : public DrillRunHost {
public:
    // The drill is kept as a pointer and not copied, so the list it comes from must outlive the
    // host.
    RecordingDrillHost(const DrillRec* drill, std::string set) : m_drill(drill), m_set(std::move(set)) {}
    bool selectDrill(bool, Choice& choice) override
    {
        // The first call sees 0 and hands over the drill; later calls see 1 or more and return
        // false, so the run gets a single drill.
        if (m_chosen++)
            return false;
        choice.drill = m_drill;
        choice.setName = m_set;
        return true;
    }
    Start sessionInfo(const DrillRec&, int, const std::string&, int32_t) override { return {true, false}; }
    bool askTakeTest() override { return false; }
    void selfPacedTest() override {}
    void showSession(DrillSession& s) override
    {
        // The text is copied out by its size, since the session is only lent for the call and the
        // checks come after the run has ended.
        texts.emplace_back(s.text.get(), size_t(s.size));
        speeds.push_back(s.speed.speed);
    }
    // Relative speeds are multiples of this value: a factor of 2.0 gives 2.0 * 200 = 400.
    int32_t baseReadingSpeed() override { return 200; }

    std::vector<std::string> texts;
    std::vector<int32_t> speeds;

private:
    const DrillRec* m_drill;
    std::string m_set;
    int m_chosen = 0;
};

TEST_F(ContentEditorsEndToEnd, ADrillTextAndADrillSetAreWrittenThenTheDrillRuns)
{
    // The drill text, in a new drill-text set.
    CreateEditDrillTextPanel texts;
    texts.initialize();
    texts.show();
    const QString drillText = QStringLiteral("Read this line quickly.\nThen this one, faster still.\n");
    texts.mTextView->setPlainText(drillText);
    ModalDriver saveText;
    saveText.when<SaveDrillTextPanel>([](SaveDrillTextPanel& d) { newSetFrom(d); }, "ask for a new set")
        .when<CreateSetPanel>(
            [](CreateSetPanel& p) {
                type(p.mSetNameEdit, "Practice Texts");
                p.OKButton();
            },
            "name the set")
        .when<SaveDrillTextPanel>(
            [](SaveDrillTextPanel& d) {
                type(d.mItemEdit, "Two Lines");
                d.OKButton();
            },
            "name the text");
    saveText.start();
    texts.SaveButton();
    ASSERT_TRUE(saveText.finished()) << saveText.pending();
    EXPECT_FALSE(texts.textChanged());
    // The file keeps the line feeds and the last line end exactly as typed; the change to carriage
    // returns shows only when a drill reads the text.
    EXPECT_EQ(readFile("DrillText/Practice Texts/Two Lines.txt"), drillText.toStdString());
    texts.DoneButton();

    // The drill set: made in the chooser, then a drill of two sessions.
    SelectDrillSetPanel chooser;
    chooser.initialize();
    ModalDriver makeSet;
    makeSet.when<CreateSetPanel>(
        [](CreateSetPanel& p) {
            type(p.mSetNameEdit, "Practice Drills");
            p.OKButton();
        },
        "name the drill set");
    makeSet.start();
    chooser.CreateNewSetButton();
    ASSERT_TRUE(makeSet.finished()) << makeSet.pending();
    // The row is looked up by name, because the copied data folder can put other sets in the table
    // around the new one.
    chooser.mDrillSetTableView->selectRow(rows(chooser.mDrillSetTableView).indexOf("Practice Drills"));
    chooser.OKButton();
    ASSERT_FALSE(chooser.cancel());
    ASSERT_EQ(chooser.getDrillSetName(), "Practice Drills");

    DrillEditorPanel editor;
    editor.initializeName(chooser.getDrillSetName());
    editor.show();
    EXPECT_FALSE(editor.isReadonly());
    // The handler is called by hand after the menu is set, since a combo box changed from code
    // emits no activated signal.
    editor.mDrillTextSetMenu->setCurrentIndex(editor.mDrillTextSetMenu->findText("Practice Texts"));
    editor.DrillTextSetMenu();
    editor.mPresetOptionsSetMenu->setCurrentIndex(editor.mPresetOptionsSetMenu->findText("# Standard Options"));
    editor.PresetOptionsSetMenu();
    ModalDriver name;
    name.when<NewDrillNamePanel>(
        [](NewDrillNamePanel& p) {
            type(p.mSetNameEdit, "Faster");
            p.OKButton();
        },
        "name the drill");
    name.start();
    editor.AddDrillButton();
    ASSERT_TRUE(name.finished()) << name.pending();
    EXPECT_TRUE(shownTexts().empty());
    ASSERT_EQ(editor.drillList()->count(), 1);
    // The new drill already has one session. The reference points into the editor's own list and
    // is used only before the next session is added, which could move the elements.
    const DrillSessionRec& first = editor.drillList()->drillAtIndex(0)->sessions.at(0);
    EXPECT_STREQ(first.readingMaterialSet, "Practice Texts");
    EXPECT_STREQ(first.readingMaterial, "Two Lines");
    // Neither 250 nor 11 is typed in this test; both come with the options the new session starts
    // from.
    EXPECT_EQ(first.explicitSpeed, 250);
    EXPECT_EQ(first.textToSpeechSpeed, 11);
    EXPECT_EQ(editor.mExplicitSpeedEdit->text(), "250");

    // A second session at twice the base reading speed.
    editor.AddSessionButton();
    // The new session must be the selected one, because the edits below go to the selection;
    // otherwise they would change the first session's 250.
    ASSERT_EQ(editor.selectedSession(), 1);
    editor.mRelativeRadio->click();
    editor.mRelativeMultiplierEdit->setText(DrillSessionRebuild::factorText(2.0));
    editor.RelativeMultiplierEdit();
    EXPECT_TRUE(shownTexts().empty());
    editor.OKButton();
    EXPECT_FALSE(editor.isVisible());

    // Ann runs the drill from the set file.
    becomeAnn();
    // The set is read again by name from its file, not taken from the editor, so the run depends
    // on what OKButton wrote.
    DrillSessionFilesList stored("Practice Drills");
    ASSERT_EQ(stored.count(), 1);
    RecordingDrillHost host(stored.drillAtIndex(0), "Practice Drills");
    DrillRun(host).performDrill();
    // As the drills read a text: lines ended by carriage returns, the last end dropped.
    const std::string shown = "Read this line quickly.\rThen this one, faster still.";
    EXPECT_EQ(host.texts, (std::vector<std::string>{shown, shown}));
    // The first session runs at its explicit 250, the second at 2.0 times the host's base of 200.
    EXPECT_EQ(host.speeds, (std::vector<int32_t>{250, 400}));
}

TEST_F(ContentEditorsEndToEnd, AGameTextIsWrittenForEachGameThenPlayed)
{
    // The game number less one is the index. The forms differ: plain lines for games 1, 2 and 5,
    // four quoted fields a line for game 3, and for game 4 six quoted fields with the second
    // empty. Only the first text ends with a line feed.
    const QString texts[5] = {
        QStringLiteral("the cat sat down\nbig red bus stop\n"),
        QStringLiteral("cat cot cut cat kit\nred rod red rid rad"),
        QStringLiteral("\"one\" \"two\" \"three\" \"four\"\n\"north\" \"south\" \"east\" \"west\""),
        QStringLiteral("\"Capital of France?\" \"\" \"Paris\" \"Rome\" \"Bonn\" \"Oslo\""),
        QStringLiteral("Find the words in this text\nand find them fast."),
    };
    for (int game = 1; game <= 5; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        EditGameTextPanel editor;
        editor.setGameNameFromNumberAndGameDescription(game, QStringLiteral("How the lines are made."));
        editor.initialize();
        editor.show();
        editor.mTextView->setPlainText(texts[game - 1]);
        ASSERT_TRUE(editor.textChanged());
        ModalDriver save;
        save.when<SaveGameTextPanel>(
            [](SaveGameTextPanel& d) {
                // All five texts get the same name, so the games' texts must be kept apart by game
                // number for the later loads to find the right one.
                type(d.mGameTextEdit, "Mine");
                d.OKButton();
            },
            "name the text");
        save.start();
        editor.SaveButton();
        ASSERT_TRUE(save.finished()) << save.pending();
        EXPECT_TRUE(shownTexts().empty());
        EXPECT_FALSE(editor.textChanged());
        EXPECT_EQ(editor.mTitleText->text(), "Game Text: Mine");
        editor.DoneButton();

        // The game reads it as its own.
        GameTextFileList list(game);
        // The list has to be generated before the load, which is given it along with the name to
        // find.
        list.generateGameTextFileList();
        const GameTextFileUtils::Loaded loaded = GameTextFileUtils::loadGameText(game, "Mine", list.list());
        ASSERT_TRUE(loaded.opened);
        EXPECT_EQ(loaded.name, "Mine");
        EXPECT_EQ(loaded.parse.status, GameTextStatus::Ok);
        EXPECT_FALSE(loaded.parse.units.empty());
    }

    // Ann plays each game on its new text: the panel loads it, Space starts a turn.
    becomeAnn();
    platform::FakeClock clock;
    clock.now_us = 5'000'000;
    FakeTickSource ticks{clock};
    platform::FakePacingTimer flashTimer{clock};
    RandomSource random;
    // A fixed seed makes the games' random choices the same on every run.
    random.seed(3);
    RecordingSounds sounds;
    // The services hold addresses of the locals above, so each panel that uses them must be gone
    // before those locals are.
    const GameServices services{&clock, &ticks, &flashTimer, &random, &sounds};
    // A failed ASSERT inside the lambda returns from the lambda only, so the remaining games are
    // still played.
    auto play = [&](GameBasePanel& panel, int game) {
        SCOPED_TRACE("playing game " + std::to_string(game));
        ASSERT_TRUE(panel.initialize());
        // The options are copied, changed and applied as a whole; it is applying them that must
        // make the engine load the named text.
        GameOptionsRec options = panel.engine().options();
        options.setTextFile("Mine");
        panel.engine().applyOptions(options);
        EXPECT_EQ(panel.engine().options().textFileName(), "Mine");
        GameTextFileList list(game);
        list.generateGameTextFileList();
        const GameTextParse mine =
            GameTextFileUtils::loadGameText(game, "Mine", list.list()).parse;
        // The sizes are asserted equal first because the loop indexes both lists with the same i.
        ASSERT_EQ(panel.engine().words().size(), mine.units.size());
        for (size_t i = 0; i < mine.units.size(); ++i) {
            EXPECT_EQ(panel.engine().words()[i].word, mine.units[i].word);
            EXPECT_STREQ(panel.engine().words()[i].text[0], mine.units[i].text[0]);
        }
        panel.show();
        EXPECT_EQ(panel.engine().state(), GameEngine::kIdle);
        panel.engine().keyDown(GameEngine::Key::Space);
        // The ticks are sent by hand, so the turn advances 40 steps without waiting; it must then
        // still be under way and not back at idle.
        for (int i = 0; i < 40; ++i)
            ticks.tick();
        EXPECT_NE(panel.engine().state(), GameEngine::kIdle);
        panel.hide();
    };
    {
        // Each panel has its own block and is destroyed before the next one takes over the shared
        // clock, ticks and timer. The number passed must fit the panel, since it decides which
        // game's text is compared.
        EyeSpanGamePanel p(nullptr, services);
        play(p, 1);
    }
    {
        EyeSpanCompGamePanel p(nullptr, services);
        play(p, 2);
    }
    {
        TachistoscopeGamePanel p(nullptr, services);
        play(p, 3);
    }
    {
        FlashCardGamePanel p(nullptr, services);
        play(p, 4);
    }
    {
        SearchScanGamePanel p(nullptr, services);
        play(p, 5);
    }
}

} // namespace
