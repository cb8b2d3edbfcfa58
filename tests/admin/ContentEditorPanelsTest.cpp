// The content editors' panels offscreen: unsaved changes are never lost (a
// failed write, a cancelled save dialog, a refused check keep them and say
// so), every save of a comprehension test checks it, names are checked in the
// save dialogs, built-in sets stay untouched, and the drill editor's sessions.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "../training/ModalDriver.h"
#include "AdminFixture.h"
#include "admin/content/EditorText.h"
#include "admin/content/SpellChecker.h"
#include "admin/panels/CompTestEditorPanels.h"
#include "admin/panels/SetNamePanels.h"
#include "admin/panels/DrillEditorPanels.h"
#include "admin/panels/DrillTextEditorPanels.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include <cstring>
#include "reader/panels/LoadDrillTextPanel.h"

namespace fs = std::filesystem;

namespace {

class ContentEditorPanels : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The base class may already have put files in the data folder. skip_existing leaves those
        // alone instead of failing on them or overwriting them.
        fs::copy(testsupport::sourceDir() + "/data", data(), fs::copy_options::recursive | fs::copy_options::skip_existing);
        // Makes sure the sets "Stories" and "Texts" exist. They are folders, and the tests save
        // into them by name.
        fs::create_directories(data() + "Tests/Stories");
        fs::create_directories(data() + "DrillText/Texts");
    }
    // Sends real key presses, so validators and edit signals work as they do for a user. setText()
    // would bypass the validator and would not emit textEdited().
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // A test of two questions of two choices, the second correct.
    static void fillTest(CreateEditCompTestPanel& editor)
    {
        editor.mTextView->setPlainText(QStringLiteral("A short story."));
        for (int q = 0; q < 2; ++q) {
            type(editor.mQuestionText, QString("Question %1?").arg(q + 1));
            type(editor.mAnswerText[0], "no");
            type(editor.mAnswerText[1], "yes");
            editor.mAnswerRadio[1]->click();
            editor.NextQuestion();
        }
        // NextQuestion() ran once after each of the two questions, so the editor stands on the
        // third, empty one. Two steps back return it to the first.
        editor.PreviousQuestion();
        editor.PreviousQuestion();
    }
    // A test is a pair of files, the story (.sty) and the quiz (.tst). True if either exists, so a
    // false result means that not even half a test was written.
    bool testWritten(const char* set, const char* name)
    {
        return exists(std::string("Tests/") + set + "/" + name + ".sty") ||
               exists(std::string("Tests/") + set + "/" + name + ".tst");
    }
    // Keys of the Error table shown, in order, then forgets them.
    std::vector<std::string> shownKeys(std::initializer_list<const char*> keys)
    {
        std::vector<std::string> out;
        for (const QString& text : shownTexts()) {
            // A text that matches none of the given keys is kept with a leading "?", so an
            // unexpected message fails the comparison and can be read in the output.
            std::string key = "?" + text.toStdString();
            for (const char* k : keys)
                if (text == error(k) || text == display(k))
                    key = k;
            out.push_back(key);
        }
        return out;
    }
};

using Keys = std::vector<std::string>;

TEST_F(ContentEditorPanels, EverySaveOfATestChecksItFirst)
{
    CreateEditCompTestPanel editor;
    editor.initialize();
    editor.show();

    // An empty story: refused, nothing written, the story gets the focus.
    type(editor.mQuestionText, "Q?");
    editor.SaveButton();
    EXPECT_EQ(shownKeys({"StoryFieldEmptyErr"}), Keys{"StoryFieldEmptyErr"});
    EXPECT_TRUE(editor.textChanged());

    // Known names and a quiz without a first question: Yes in "SaveChanges"
    // on Done checks too, and the editor stays open with its changes.
    editor.initializeBufWithSetNameAndCompStoryName(QStringLiteral("Story"), "Stories", "Old");
    editor.mQuestionText->clear();
    // A choice without a question, in the first question. The expected message is the one for the
    // missing first question, not the one for choices under a blank question.
    type(editor.mAnswerText[0], "orphan");
    // Answer 0 is Yes, here to saving the changes. The check still runs after it and stops both
    // the saving and the closing.
    answer({0});
    editor.DoneButton();
    EXPECT_EQ(shownKeys({"SaveChanges", "BlankQuestionWithChoiceErr", "Missing1stQuestionErr"}),
              (Keys{"SaveChanges", "Missing1stQuestionErr"}));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.textChanged());
    EXPECT_FALSE(testWritten("Stories", "Old"));

    // Save As checks as well.
    editor.SaveAsButton();
    EXPECT_EQ(shownKeys({"Missing1stQuestionErr"}), Keys{"Missing1stQuestionErr"});

    // Unequal numbers of choices: No keeps it unsaved, Yes saves.
    editor.initialize();
    fillTest(editor);
    // Goes to the second question and gives it a third choice, so the questions have two and three
    // choices.
    editor.NextQuestion();
    type(editor.mAnswerText[2], "maybe");
    // Replaces the story and sets the names but keeps the quiz typed so far. The question about
    // unequal choices that follows depends on it.
    editor.initializeBufWithSetNameAndCompStoryName(QStringLiteral("A short story."), "Stories", "Unequal");
    answer({1});
    editor.SaveButton();
    EXPECT_EQ(shownKeys({"EqualQuestionErr"}), Keys{"EqualQuestionErr"});
    EXPECT_FALSE(testWritten("Stories", "Unequal"));
    // Unequal choices are a question, not a refusal: No above left both files unwritten, and Yes
    // here writes both and clears the mark for changes.
    answer({0});
    editor.SaveButton();
    EXPECT_EQ(shownKeys({"EqualQuestionErr"}), Keys{"EqualQuestionErr"});
    EXPECT_TRUE(exists("Tests/Stories/Unequal.sty"));
    EXPECT_TRUE(exists("Tests/Stories/Unequal.tst"));
    EXPECT_FALSE(editor.textChanged());

    // A built-in set is refused.
    editor.initializeBufWithSetNameAndCompStoryName(QStringLiteral("A short story."), "# Built In", "X");
    type(editor.mQuestionText, "Q1 changed");
    answer({0});
    editor.SaveButton();
    // The quiz still has unequal choices, so that question comes first and is answered Yes. Only
    // then is the built-in set refused, before a folder for it is made.
    EXPECT_EQ(shownKeys({"EqualQuestionErr", "ReadOnlySet"}), (Keys{"EqualQuestionErr", "ReadOnlySet"}));
    EXPECT_FALSE(fs::exists(data() + "Tests/# Built In"));
}

TEST_F(ContentEditorPanels, TestChangesStayWhenTheSaveIsCancelledOrFails)
{
    CreateEditCompTestPanel editor;
    editor.initialize();
    editor.show();
    fillTest(editor);

    // Save As cancelled: the changes stay marked, so Done asks again.
    ModalDriver cancel;
    // Registers what to do when a dialog of this type opens. The driver has to be started before
    // the button is pressed, because SaveAsButton() returns only once the dialog has closed.
    cancel.when<SaveCompTestPanel>([](SaveCompTestPanel& d) { d.CancelButton(); }, "cancel");
    cancel.start();
    editor.SaveAsButton();
    ASSERT_TRUE(cancel.finished());
    EXPECT_TRUE(editor.textChanged());

    // An empty name is refused in the dialog, which stays.
    ModalDriver blank;
    blank.when<SaveCompTestPanel>(
        [this](SaveCompTestPanel& d) {
            d.mItemEdit->clear();
            d.OKButton();
            // Checked while the dialog is still open. Reading the texts also forgets them, so this
            // refusal is not mixed up with the messages of the failed write.
            EXPECT_EQ(shownKeys({"BlankName"}), Keys{"BlankName"});
            EXPECT_TRUE(d.isVisible());
            type(d.mItemEdit, "Blocked");
            d.OKButton();
        },
        "an empty name, then a name");
    // The quiz file's place is taken by a folder: the write fails.
    fs::create_directories(data() + "Tests/Stories/Blocked.tst");
    blank.start();
    editor.SaveButton();
    ASSERT_TRUE(blank.finished());
    // The store says what failed, the editor that the changes are kept.
    EXPECT_EQ(shownKeys({"ChangesNotSaved"}).back(), "ChangesNotSaved");
    EXPECT_TRUE(editor.textChanged());
    // The quiz is written before the story, so a failure at the quiz leaves no story without its
    // quiz.
    EXPECT_FALSE(exists("Tests/Stories/Blocked.sty"));

    // The story's place is taken: the quiz written first is put back as it was.
    fs::create_directories(data() + "Tests/Stories/Kept.sty");
    writeFile("Tests/Stories/Kept.tst", "old quiz");
    editor.initializeBufWithSetNameAndCompStoryName(QStringLiteral("A short story."), "Stories", "Kept");
    // The set and name are known, so no dialog opens. The quiz is written over "old quiz", the
    // story then fails on the folder, and the old quiz has to be restored.
    editor.SaveButton();
    EXPECT_EQ(shownKeys({"ChangesNotSaved"}).back(), "ChangesNotSaved");
    EXPECT_EQ(readFile("Tests/Stories/Kept.tst"), "old quiz");
    EXPECT_TRUE(editor.textChanged());

    // Done: No closes without saving.
    answer({1});
    editor.DoneButton();
    EXPECT_EQ(shownKeys({"SaveChanges"}), Keys{"SaveChanges"});
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(ContentEditorPanels, QuizNavigationStopsAtTheEnds)
{
    CreateEditCompTestPanel editor;
    editor.initialize();
    editor.PreviousQuestion();
    EXPECT_EQ(editor.currentQuestion(), 0);
    // From index 0, 120 steps would lead to 120. The editor stops at index 99, which it shows as
    // "100.".
    for (int i = 0; i < 120; ++i)
        editor.NextQuestion();
    EXPECT_EQ(editor.currentQuestion(), 99);
    EXPECT_EQ(editor.mQuestionNumberText->text(), "100.");
    // Choices are shown three at a time. Four steps stop at group 2, whose third button is choice
    // 2 * 3 + 2 = 8 counted from 0, the letter I.
    for (int i = 0; i < 4; ++i)
        editor.NextChoices();
    EXPECT_EQ(editor.currentSet(), 2);
    EXPECT_EQ(editor.mAnswerRadio[2]->text(), "I.");
    editor.mAnswerRadio[2]->click();
    EXPECT_EQ(editor.mCorrectAnswerText->text(), "= correct answer (I.)");
    // Group 1 shows the choices D to F. The correct answer is I, so none of the three buttons may
    // stay checked from the group shown before.
    editor.PreviousChoices();
    EXPECT_FALSE(editor.mAnswerRadio[0]->isChecked() || editor.mAnswerRadio[1]->isChecked() ||
                 editor.mAnswerRadio[2]->isChecked());
}

TEST_F(ContentEditorPanels, DrillTextChangesStayUntilWrittenAndKeepTheirLineEnds)
{
    CreateEditDrillTextPanel editor;
    editor.initialize();
    editor.show();
    // An empty text is refused before a save dialog is opened; no driver is running here to close
    // one.
    editor.SaveButton();
    EXPECT_EQ(shownKeys({"NoText"}), Keys{"NoText"});

    editor.mTextView->setPlainText(QStringLiteral("Some text"));
    // Done, Yes, and Cancel in the save dialog: the editor stays open.
    ModalDriver cancel;
    // Yes to saving is not enough to close the editor: the save behind it has to succeed, and a
    // cancelled dialog counts as not saved.
    cancel.when<SaveDrillTextPanel>([](SaveDrillTextPanel& d) { d.CancelButton(); }, "cancel");
    cancel.start();
    answer({0});
    editor.DoneButton();
    ASSERT_TRUE(cancel.finished());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.textChanged());
    // Called only to forget the messages so far, so that the next check sees its own.
    shownTexts();

    // A write that fails keeps the changes.
    fs::create_directories(data() + "DrillText/Texts/Blocked.txt");
    ModalDriver blocked;
    blocked.when<SaveDrillTextPanel>(
        [](SaveDrillTextPanel& d) {
            // Choosing a set from code does not run the panel's handler, so SetMenu() is called
            // after it to switch the dialog to "Texts".
            d.mSetMenu->setCurrentIndex(d.mSetMenu->findText("Texts"));
            d.SetMenu();
            type(d.mItemEdit, "Blocked");
            d.OKButton();
        },
        "save over a folder");
    blocked.start();
    editor.SaveButton();
    ASSERT_TRUE(blocked.finished());
    EXPECT_EQ(shownKeys({"ChangesNotSaved"}).back(), "ChangesNotSaved");
    EXPECT_TRUE(editor.textChanged());

    // A text read with CR LF is written back with CR LF, nothing added at its end.
    writeFile("DrillText/Texts/Windows.txt", "one\r\ntwo");
    ModalDriver open;
    open.when<LoadDrillTextPanel>(
        [](LoadDrillTextPanel& p) {
            p.mDrillTextSetMenu->setCurrentIndex(p.mDrillTextSetMenu->findText("Texts"));
            p.DrillTextSetMenu();
            const auto found = p.mDrillTextList->findItems("Windows", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            p.mDrillTextList->setCurrentItem(found[0]);
            p.OKButton();
        },
        "open the text");
    open.start();
    answer({1}); // do not save the blocked text
    editor.OpenButton();
    ASSERT_TRUE(open.finished()) << open.pending();
    // The view works with plain line feeds. The CR LF of the file has to be remembered apart from
    // the text and applied again when saving.
    EXPECT_EQ(editor.mTextView->toPlainText(), "one\ntwo");
    EXPECT_EQ(editor.mTitleText->text(), "Drill Text Set: Texts, Drill Text: Windows");
    // appendPlainText() starts a new line first, so "three" becomes a third line. In the file both
    // breaks are CR LF and none is added after it.
    editor.mTextView->appendPlainText(QStringLiteral("three"));
    editor.SaveButton();
    EXPECT_EQ(readFile("DrillText/Texts/Windows.txt"), "one\r\ntwo\r\nthree");
    EXPECT_FALSE(editor.textChanged());

    // A built-in set is refused in the editor and in the dialog.
    editor.initializeBufWithSetNameAndDrillTextName(QStringLiteral("x"), "# Warm-up", "Mine");
    editor.SaveButton();
    // The dialog is used without being opened: it is given the names and OK is called on it
    // directly, which tests its own refusal apart from the editor's.
    SaveDrillTextPanel& dialog = editor.saveDrillTextPanel();
    dialog.initializeSetNameAndTextFileName("# Warm-up", "Mine");
    dialog.OKButton();
    // SaveChanges is left over from OpenButton() above, which asked about the blocked text. The
    // two refusals that follow come from the editor and from the dialog.
    EXPECT_EQ(shownKeys({"SaveChanges", "ReadOnlySet"}), (Keys{"SaveChanges", "ReadOnlySet", "ReadOnlySet"}));
    EXPECT_FALSE(dialog.result());
}

// A text saved without a change keeps its bytes: the view's text is taken as
// typed, a non-breaking space (Mac Roman 0xCA) included.
TEST_F(ContentEditorPanels, SavedTextsKeepTheirNonBreakingSpaces)
{
    const std::string drillText = "10\xCA" "km to go\nnext line";
    CreateEditDrillTextPanel drills;
    // EditorText::shown() turns the stored bytes into the text for the view. Saving has to map it
    // back byte for byte, with 0xCA not turned into an ordinary blank.
    drills.initializeBufWithSetNameAndDrillTextName(EditorText::shown(drillText), "Texts", "Spaces");
    drills.SaveButton();
    EXPECT_EQ(readFile("DrillText/Texts/Spaces.txt"), drillText);

    const std::string story = "Mr.\xCA" "Smith went home.";
    CreateEditCompTestPanel tests;
    tests.initialize();
    // Supplies a quiz that passes the checks. It also sets a story of its own, so the story under
    // test has to be put in after it.
    fillTest(tests);
    tests.initializeBufWithSetNameAndCompStoryName(EditorText::shown(story), "Stories", "Spaces");
    tests.SaveButton();
    int32_t count = 0;
    // Reads the story back through the store. The buffer belongs to the caller, who releases it
    // with free(), and the length comes back in count.
    char* stored = TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(
        TestFiles::getURLRefFromSetAndFileNameAndExt("Stories", "Spaces", TestFiles::kStoryExt), count, true, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored, size_t(count)), story);
    std::free(stored);
}

TEST_F(ContentEditorPanels, GameTextEditorStaysOpenAfterARefusedCheck)
{
    EditGameTextPanel editor;
    // The game number selects the rules and the folder: game 1 asks for at least four words a line
    // and is stored under Library/Game1.
    editor.setGameNameFromNumberAndGameDescription(1, "Four words a line.");
    EXPECT_EQ(editor.mGameTypeText->text(), "Create and Edit Eye-Span Game Text");
    editor.initialize();
    editor.show();
    editor.mTextView->setPlainText(QStringLiteral("one two three four\nonly three words"));
    answer({0});
    editor.DoneButton();
    const std::vector<QString> shown = shownTexts();
    // Two texts: the question whether to save, answered Yes, and then the refusal, which quotes
    // the line that is too short.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Line contains less than 4 words:\n\nonly three words");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.textChanged());
    // The refused line is selected in the view, so the user sees where to correct it.
    EXPECT_EQ(editor.mTextView->textCursor().selectedText(), "only three words");

    // Fixed, saved under a new name: every line ends with CR LF.
    editor.mTextView->setPlainText(QStringLiteral("one two three four\nfive six seven eight"));
    ModalDriver save;
    save.when<SaveGameTextPanel>(
        [this](SaveGameTextPanel& d) {
            // The built-in name is refused inside the dialog, which stays open for a second name.
            // The driver can therefore do both in one step.
            type(d.mGameTextEdit, "# Game Text 1");
            d.OKButton();
            EXPECT_EQ(shownKeys({"ReadOnlySet"}), Keys{"ReadOnlySet"});
            type(d.mGameTextEdit, "Mine");
            d.OKButton();
        },
        "a built-in name, then a new one");
    save.start();
    editor.SaveAsButton();
    ASSERT_TRUE(save.finished());
    // Game texts end their last line with CR LF as well, unlike drill texts, which are saved
    // without an added line end.
    EXPECT_EQ(readFile("Library/Game1/Mine"), "one two three four\r\nfive six seven eight\r\n");
    EXPECT_FALSE(editor.textChanged());

    // Save As over an existing text replaces it.
    editor.mTextView->setPlainText(QStringLiteral("a b c d"));
    ModalDriver replace;
    replace.when<SaveGameTextPanel>(
        [](SaveGameTextPanel& d) {
            // The dialog proposes the name the text was last saved under, so a plain OK writes
            // over that file.
            EXPECT_EQ(d.gameTextFileName(), "Mine");
            d.OKButton();
        },
        "the same name");
    replace.start();
    editor.SaveAsButton();
    ASSERT_TRUE(replace.finished());
    EXPECT_EQ(readFile("Library/Game1/Mine"), "a b c d\r\n");
}

TEST_F(ContentEditorPanels, DrillEditorSessionsRefusalsAndBuiltInSets)
{
    writeFile("DrillText/Texts/Alpha.txt", "alpha text");
    // A set without texts. Choosing it later must not change the session, because a session needs
    // a text to read.
    fs::create_directories(data() + "DrillText/Nothing");
    ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Mine"));
    DrillSessionFilesList made("Mine");
    // The session is filled in by hand to give known starting values: the text Alpha, an explicit
    // speed of 300 and a speech pace of 11.
    DrillSessionRec s;
    std::strcpy(s.readingMaterialSet, "Texts");
    std::strcpy(s.readingMaterial, "Alpha");
    std::strcpy(s.presetOptionsSet, "# Standard Options");
    s.bExplicit = 1;
    s.explicitSpeed = 300;
    s.relativeMultiplier = 1.0;
    s.speechMarker = drillrecords::kSpeechMarkerValid;
    s.textToSpeechSpeed = 11;
    CustomOptionsFilesList options("# Standard Options");
    ASSERT_GT(options.count(), 0);
    // Takes the name of the first option from the set itself, so the session refers to an option
    // that exists whatever the set contains.
    std::strcpy(s.presetOption, options.nameAtIndex(0).c_str());
    made.addNewDrillFromSessionWithName(s, "One");
    ASSERT_TRUE(made.saveToFile());
    // Keeps the bytes of the set for comparison after Cancel at the end of the editing steps.
    const std::string before = readFile("Drills/Mine.db");

    DrillEditorPanel editor;
    editor.initializeName("Mine");
    editor.show();
    EXPECT_EQ(editor.mDescriptionText->text(), "Drill Set: Mine");
    EXPECT_EQ(editor.mDrillTextSetMenu->currentText(), "Texts");
    EXPECT_EQ(editor.mExplicitSpeedEdit->text(), "300");

    // The only session stays.
    editor.RemoveSessionButton();
    EXPECT_EQ(shownKeys({"DrillSessionErr"}), Keys{"DrillSessionErr"});
    EXPECT_EQ(editor.drillList()->drillAtIndex(0)->sessions.size(), 1u);

    // A speed of 0 and a set with no text make no session.
    editor.mExplicitSpeedEdit->setText("0");
    // Setting the field from code does not run its handler, so it is called here. The 0 is refused
    // and the session keeps its 300.
    editor.ExplicitSpeedEdit();
    editor.mDrillTextSetMenu->setCurrentIndex(editor.mDrillTextSetMenu->findText("Nothing"));
    editor.DrillTextSetMenu();
    const std::vector<QString> shown = shownTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], error("DrillSpeedErr"));
    // Only the first 20 characters of the message are compared; the rest of the wording is left
    // open.
    EXPECT_TRUE(shown[1].startsWith(error("DrillSessionNoTextErr").left(20)));
    // A reference into the editor's own list, so it shows what the editor holds and not only what
    // the widgets display.
    const DrillSessionRec& kept = editor.drillList()->drillAtIndex(0)->sessions[0];
    EXPECT_EQ(kept.explicitSpeed, 300);
    EXPECT_STREQ(kept.readingMaterial, "Alpha");
    EXPECT_EQ(editor.mDrillTextSetMenu->currentText(), "Texts"); // shown again as it is

    // A voice option set: the speech pace instead of the speed rule, 1 to 20.
    editor.mPresetOptionsSetMenu->setCurrentIndex(editor.mPresetOptionsSetMenu->findText("# Standard Voice Options"));
    editor.PresetOptionsSetMenu();
    EXPECT_TRUE(editor.isTextToSpeech());
    EXPECT_TRUE(editor.mExplicitSpeedEdit->isHidden());
    EXPECT_FALSE(editor.mTextToSpeechEdt->isHidden());
    // From the stored 11, 12 clicks up would give 23, but the pace stops at 20. The 25 clicks down
    // below would pass 0 and stop at 1.
    for (int i = 0; i < 12; ++i)
        editor.mTextToSpeechStepper->upButton()->click();
    EXPECT_EQ(editor.mTextToSpeechEdt->text(), "20");
    EXPECT_EQ(editor.drillList()->drillAtIndex(0)->sessions[0].textToSpeechSpeed, 20);
    for (int i = 0; i < 25; ++i)
        editor.mTextToSpeechStepper->downButton()->click();
    EXPECT_EQ(editor.drillList()->drillAtIndex(0)->sessions[0].textToSpeechSpeed, 1);
    // Another option set shows the speed rule again, as the session has it.
    editor.mPresetOptionsSetMenu->setCurrentIndex(editor.mPresetOptionsSetMenu->findText("# Standard Options"));
    editor.PresetOptionsSetMenu();
    EXPECT_FALSE(editor.isTextToSpeech());
    EXPECT_FALSE(editor.mExplicitSpeedEdit->isHidden());
    // The session uses an explicit speed, so the field for the relative multiplier stays hidden
    // when the speed rule comes back.
    EXPECT_TRUE(editor.mRelativeMultiplierEdit->isHidden());

    // Duplicating under the proposed name is refused; Cancel leaves the file as it was.
    ModalDriver dup;
    dup.when<NewDrillNamePanel>(
        [this](NewDrillNamePanel& p) {
            // The dialog proposes the name of the drill being copied. It is already taken, so OK
            // refuses it and waits for another.
            EXPECT_EQ(p.mSetNameEdit->text(), "One");
            p.OKButton();
            EXPECT_EQ(shownKeys({"UniqueName"}), Keys{"UniqueName"});
            type(p.mSetNameEdit, "Two");
            p.OKButton();
        },
        "duplicate");
    dup.start();
    editor.DuplicateDrillButton();
    ASSERT_TRUE(dup.finished());
    // The copy exists only in the editor's list so far. The file still holds one drill until an OK
    // succeeds.
    EXPECT_EQ(editor.drillList()->count(), 2);
    // OK that cannot write the set keeps the editor open with its changes.
    fs::rename(data() + "Drills/Mine.db", data() + "Drills/Mine.keep");
    fs::create_directory(data() + "Drills/Mine.db");
    editor.OKButton();
    EXPECT_FALSE(shownTexts().empty());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.drillList()->count(), 2);
    // The folder has to go before the file can get its name back. The comparison after Cancel then
    // reads the original file again.
    fs::remove(data() + "Drills/Mine.db");
    fs::rename(data() + "Drills/Mine.keep", data() + "Drills/Mine.db");
    editor.CancelButton();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(readFile("Drills/Mine.db"), before);

    // A built-in set can be viewed, not changed; OK writes nothing.
    const std::string warmup = readFile("Drills/# Warm-up.db");
    editor.initializeName("# Warm-up");
    EXPECT_TRUE(editor.isReadonly());
    EXPECT_FALSE(editor.mReadOnlyTxt->isHidden());
    EXPECT_FALSE(editor.mDrillAddButton->isEnabled());
    EXPECT_FALSE(editor.mSessionRemoveButton->isEnabled());
    editor.OKButton();
    EXPECT_EQ(readFile("Drills/# Warm-up.db"), warmup);
}

TEST_F(ContentEditorPanels, RemovePanelsAskThenRemoveOneItemAndSpareBuiltInSets)
{
    writeFile("Tests/Stories/One.sty", "s");
    writeFile("Tests/Stories/One.tst", "q");
    writeFile("Tests/Stories/Two.sty", "s");
    writeFile("Tests/Stories/Two.tst", "q");
    writeFile("DrillText/Texts/Alpha.txt", "a");
    writeFile("DrillText/Texts/Beta.txt", "b");

    RemoveCompTestPanel tests;
    tests.initialize();
    tests.mSetMenu->setCurrentIndex(tests.mSetMenu->findText("Stories"));
    tests.SetMenu();
    EXPECT_EQ(rows(tests.mItemList), (QStringList{"One", "Two"}));
    answer({1});
    tests.RemoveButton(); // No: nothing goes
    EXPECT_TRUE(exists("Tests/Stories/One.sty"));
    answer({0});
    // No answer but Yes removes the item, and then both files of the pair go, so no quiz is left
    // without its story.
    tests.RemoveButton();
    EXPECT_FALSE(exists("Tests/Stories/One.sty"));
    EXPECT_FALSE(exists("Tests/Stories/One.tst"));
    EXPECT_EQ(rows(tests.mItemList), (QStringList{"Two"}));
    const std::vector<QString> asked = shownTexts();
    ASSERT_EQ(asked.size(), 2u);
    // No row was selected by hand, and the question names "One": the first row is selected when a
    // set is shown.
    EXPECT_EQ(asked[1], adminui::format(error("RemoveCompTest"), {"One"}));

    RemoveDrillTextPanel texts;
    texts.initialize();
    EXPECT_EQ(texts.mSetMenu->currentText(), "# Warm-up");
    // The button is enabled for a built-in set too. The refusal comes when it is pressed, and
    // without a question first.
    ASSERT_TRUE(texts.mRemoveButton->isEnabled());
    texts.RemoveButton();
    EXPECT_EQ(shownKeys({"ReadOnlySet"}), Keys{"ReadOnlySet"});
    texts.mSetMenu->setCurrentIndex(texts.mSetMenu->findText("Texts"));
    texts.SetMenu();
    texts.mItemList->selectRow(1);
    answer({0});
    texts.RemoveButton();
    EXPECT_TRUE(exists("DrillText/Texts/Alpha.txt"));
    EXPECT_FALSE(exists("DrillText/Texts/Beta.txt"));
    // No row is selected and no answer is scripted here. The remaining text is selected after the
    // removal before it, and the question counts as Yes, which empties the list.
    texts.RemoveButton();
    EXPECT_EQ(rows(texts.mItemList), QStringList{});
    EXPECT_FALSE(texts.mRemoveButton->isEnabled());
}

TEST_F(ContentEditorPanels, GameTextOpensWithoutCarriageReturnsAndTrailingBlanks)
{
    // The stored text has two blanks inside a line, one at a line's end and an empty line at the
    // close. Opening it keeps the first and drops the others.
    writeFile("Library/Game5/Stored", "Find  me \r\nnow\r\n\r\n");
    EditGameTextPanel editor;
    editor.setGameNameFromNumberAndGameDescription(5, "Free text.");
    editor.initialize();
    ModalDriver open;
    open.when<OpenGameTextPanel>(
        [](OpenGameTextPanel& p) {
            // The row is looked up by name, so the test does not depend on which other texts the
            // game has.
            p.mGameTextList->selectRow(rows(p.mGameTextList).indexOf("Stored"));
            p.OKButton();
        },
        "open the stored text");
    open.start();
    editor.OpenButton();
    ASSERT_TRUE(open.finished());
    EXPECT_EQ(editor.mTextView->toPlainText(), "Find  me\nnow");
    EXPECT_EQ(editor.gameTextName(), "Stored");
    // The view differs from the bytes in the file after this tidying, but opening a text does not
    // count as a change by the user.
    EXPECT_FALSE(editor.textChanged());
    // Save writes it back with CR LF line ends.
    editor.mTextView->appendPlainText("again");
    editor.SaveButton();
    // One word on a line is accepted here, where game 1 asked for four. The blanks dropped on
    // opening are gone from the file as well.
    EXPECT_EQ(readFile("Library/Game5/Stored"), "Find  me\r\nnow\r\nagain\r\n");
}

TEST_F(ContentEditorPanels, DrillSetChooserRefusesTakenAndBuiltInNames)
{
    ASSERT_TRUE(DrillSessionFiles::createDrillSessionSet("Taken"));
    SelectDrillSetPanel chooser;
    chooser.initialize();
    ModalDriver names;
    // The three steps are used in order, one for each time the driver meets the dialog. Both
    // refusals lead back to it, and the last step cancels so that CreateNewSetButton() can return.
    names.when<CreateSetPanel>(
             [](CreateSetPanel& p) {
                 // Lower case against the existing "Taken": names that differ only in case count
                 // as the same.
                 type(p.mSetNameEdit, "taken");
                 p.OKButton();
             },
             "a taken name")
        .when<CreateSetPanel>(
            [](CreateSetPanel& p) {
                // The "#" alone makes a name count as built in, even without the blank that the
                // supplied sets have after it.
                type(p.mSetNameEdit, "#Mine");
                p.OKButton();
            },
            "a built-in name")
        .when<CreateSetPanel>([](CreateSetPanel& p) { p.reject(); }, "cancel");
    names.start();
    chooser.CreateNewSetButton();
    ASSERT_TRUE(names.finished()) << names.pending();
    EXPECT_EQ(shownKeys({"DrillSetExists", "SetCreate"}), (Keys{"DrillSetExists", "SetCreate"}));
    // Neither refused name left a set behind; the list holds the supplied set and the one created
    // at the start.
    EXPECT_EQ(rows(chooser.mDrillSetTableView), (QStringList{"# Warm-up", "Taken"}));
}

TEST_F(ContentEditorPanels, MisspelledWordsAreFoundWithSuggestions)
{
    SpellChecker& spelling = SpellChecker::instance();
    ASSERT_TRUE(spelling.available()) << "hunspell-en-us is installed by scripts/install-deps.sh";
    // Besides the two misspelled words, the line holds things that must not be reported: a number,
    // a name after "@" and a word with an apostrophe.
    const QString line = QStringLiteral("The quikc brown fox, 42 times @Tomas isn't tierd");
    // Each pair is a start and a length within the line. "quikc" starts after "The " and gives (4,
    // 5), which mid() turns back into the word.
    std::vector<std::pair<int, int>> wrong = spelling.misspelled(line);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(line.mid(wrong[0].first, wrong[0].second), "quikc");
    EXPECT_EQ(line.mid(wrong[1].first, wrong[1].second), "tierd");
    // Only asks that "quick" is among the suggestions, since their order depends on the installed
    // dictionary.
    EXPECT_TRUE(spelling.suggest("quikc").contains("quick"));
    EXPECT_TRUE(spelling.spell("color")); // American English
}

TEST_F(ContentEditorPanels, ImportConflictPanelShowsTheWholeReport)
{
    // Lines of the report end with a carriage return alone. The 60 entries have 56 or 57
    // characters each, which with the heading makes 3427, well over the 2000 asked for below.
    std::string report = "Drill Text Sets:\r";
    for (int i = 0; i < 60; ++i)
        report += "   Set number " + std::to_string(i) + std::string(40, 'x') + "\r";
    ASSERT_GT(report.size(), 2000u);
    DrillSetImportConflictPanel panel;
    panel.initializeBuf(report);
    const QString shown = panel.mTextView->toPlainText();
    // The "x" right after the number makes the match exact: "0x" is the first entry and "59x" the
    // last, so both ends of the report are present.
    EXPECT_TRUE(shown.contains("Set number 0x"));
    EXPECT_TRUE(shown.contains("Set number 59x"));
    ModalDriver cancel;
    cancel.when<DrillSetImportConflictPanel>([](DrillSetImportConflictPanel& p) { p.CancelButton(); }, "cancel");
    // Started before exec(), which does not return until the driver has pressed Cancel.
    cancel.start();
    panel.exec();
    EXPECT_TRUE(panel.canceled());
}

} // namespace
