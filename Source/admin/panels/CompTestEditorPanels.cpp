/*
 * Edits a reading test, which is a story and a quiz whose questions have nine choices each, shown
 * three to a page. The quiz lives in m_aQuestions, and the fields show one question and one page
 * of it: getQuestion copies the fields into the record, and updateChoice redraws them from it.
 * Code that moves to another question or page must therefore call getQuestion first and
 * updateChoice afterwards. Saving runs from validateTheTest through askWhereToSave, when a place
 * is needed, to saveTheStoryAndQuiz. m_bTextChanged records unsaved edits and makes New, Open and
 * Done ask before they go on. The save and remove panels supply the test sets and test files to
 * their base classes.
 */
#include "admin/panels/CompTestEditorPanels.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "admin/content/CompTestChecks.h"
#include "admin/panels/ReadabilityStatisticsPanel.h"
#include "admin/panels/SetNamePanels.h"
#include "foundation/base/FileRef.h"
#include "foundation/base/LeafCat.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/TestFiles.h"
#include "foundation/stores/TestFilesList.h"
#include "foundation/stores/TestSets.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "reader/panels/LoadCompTestStory.h"
#include "reader/views/StripStyle.h"

using adminui::displayText;
using adminui::refuse;

namespace {

// TestFiles takes set and test names as MacRoman bytes, so both go through here before a path is
// built from them.
std::string mac(const QString& s)
{
    std::string out;
    platform::MacRoman::fromQStringStrict(s, out);
    return out;
}

// A buffer of the store's (malloc'd) freed at the end of its scope.
struct StoreBuffer {
    // Owned by this struct and freed by its destructor. A StoreBuffer must not be copied, since
    // both copies would free the same memory.
    char* p = nullptr;
    int32_t count = 0;
    ~StoreBuffer() { std::free(p); }
    // The view takes its length from count, not from a terminating zero, and is valid only while
    // the buffer lives.
    std::string_view text() const { return p ? std::string_view(p, size_t(count)) : std::string_view(); }
};

} // namespace

// ---------------------------------------------------------------- SaveCompTestPanel

SaveCompTestPanel::SaveCompTestPanel(QWidget* parent)
    : SetItemSavePanel(parent, displayText("SaveCompTestTitle"), displayText("CompTestSetLabel"),
                       displayText("CompTestNameLabel"))
{
}

// A new object on each call, handed over to the caller.
std::unique_ptr<LeafCat> SaveCompTestPanel::makeSets() const { return std::make_unique<TestSets>(); }

std::unique_ptr<LeafCat> SaveCompTestPanel::makeItems(const std::string& setName) const
{
    return std::make_unique<TestFilesList>(setName);
}

QString SaveCompTestPanel::createNewSet() { return LeafPanels::instance().createNewCompTestSet(this); }

// ---------------------------------------------------------------- RemoveCompTestPanel

RemoveCompTestPanel::RemoveCompTestPanel(QWidget* parent)
    : SetItemRemovePanel(parent, displayText("RemoveCompTestTitle"), displayText("CompTestSetLabel"))
{
}

std::unique_ptr<LeafCat> RemoveCompTestPanel::makeSets() const { return std::make_unique<TestSets>(); }

std::unique_ptr<LeafCat> RemoveCompTestPanel::makeItems(const std::string& setName) const
{
    return std::make_unique<TestFilesList>(setName);
}

void RemoveCompTestPanel::removeItem(const std::string& setName, int row, const LeafCat& items)
{
    // The row indexes the very list that was shown, and the name is taken as its stored MacRoman
    // bytes, so no conversion from the displayed text is needed.
    TestFiles::removeStoryAndTestFromNameAndSetName(items.macRomanAtIndex(row), setName);
}

// ---------------------------------------------------------------- CreateEditCompTestPanel

CreateEditCompTestPanel::CreateEditCompTestPanel(QWidget* parent) : AdminPanel(parent)
{
    setWindowTitle(displayText("CompTestEditorTitle"));
    mTitleText = new QLabel(this);
    mTextView = new EditorTextView(this);
    mTextView->setMinimumSize(440, 420);

    mQuestionNumberText = new QLabel(this);
    mQuestionText = new QLineEdit(this);
    mAnswerRadioMatrix = new QButtonGroup(this);
    auto* choices = new QGridLayout;
    for (int r = 0; r < 3; ++r) {
        mAnswerRadio[r] = new QRadioButton(this);
        mAnswerArrowImage[r] = new QLabel(this);
        mAnswerArrowImage[r]->setFixedSize(22, 18);
        mAnswerText[r] = new QLineEdit(this);
        // The id equals the row, and AnswerRadio receives it to work out the choice.
        mAnswerRadioMatrix->addButton(mAnswerRadio[r], r);
        choices->addWidget(mAnswerArrowImage[r], r, 0);
        choices->addWidget(mAnswerRadio[r], r, 1);
        choices->addWidget(mAnswerText[r], r, 2);
        // textEdited reports typing only, so the setText calls made while turning pages do not
        // mark the test as changed.
        connect(mAnswerText[r], &QLineEdit::textEdited, this, &CreateEditCompTestPanel::markChanged);
    }
    choices->setColumnStretch(2, 1);
    mCorrectAnswerText = new QLabel(this);

    QPushButton* prevQuestion = adminui::button(this, "PreviousQuestionButton");
    QPushButton* nextQuestion = adminui::button(this, "NextQuestionButton");
    QPushButton* prevChoices = adminui::button(this, "PreviousChoicesButton");
    QPushButton* nextChoices = adminui::button(this, "NextChoicesButton");
    // In a dialog, push buttons are auto-default, so Return in a question or choice field would
    // otherwise press one of them.
    for (QPushButton* b : {prevQuestion, nextQuestion, prevChoices, nextChoices})
        b->setAutoDefault(false);

    auto* quiz = new QGroupBox(displayText("QuizGroupTitle"), this);
    auto* questionRow = new QHBoxLayout;
    questionRow->addWidget(mQuestionNumberText);
    questionRow->addWidget(mQuestionText, 1);
    auto* questionNav = new QHBoxLayout;
    questionNav->addWidget(prevQuestion);
    questionNav->addWidget(nextQuestion);
    questionNav->addStretch(1);
    auto* choiceNav = new QHBoxLayout;
    choiceNav->addWidget(prevChoices);
    choiceNav->addWidget(nextChoices);
    choiceNav->addStretch(1);
    auto* quizLayout = new QVBoxLayout(quiz);
    quizLayout->addWidget(new QLabel(displayText("QuestionLabel"), quiz));
    quizLayout->addLayout(questionRow);
    quizLayout->addLayout(questionNav);
    quizLayout->addSpacing(10);
    quizLayout->addWidget(new QLabel(displayText("ChoicesLabel"), quiz));
    quizLayout->addLayout(choices);
    quizLayout->addWidget(mCorrectAnswerText);
    quizLayout->addLayout(choiceNav);
    quizLayout->addStretch(1);
    quiz->setMinimumWidth(420);

    auto* story = new QVBoxLayout;
    auto* storyLabel = new QLabel(displayText("StoryLabel"), this);
    storyLabel->setBuddy(mTextView);
    story->addWidget(storyLabel);
    story->addWidget(mTextView, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(story, 3);
    middle->addWidget(quiz, 2);

    QPushButton* newButton = adminui::button(this, "NewButton");
    QPushButton* open = adminui::button(this, "OpenButton");
    QPushButton* save = adminui::button(this, "SaveButton");
    QPushButton* saveAs = adminui::button(this, "SaveAsButton");
    QPushButton* readability = adminui::button(this, "ReadabilityButton");
    QPushButton* done = adminui::button(this, "DoneButton");
    // Turned off here too, so that Return in a field cannot start a new test, save or close the
    // panel.
    for (QPushButton* b : {newButton, open, save, saveAs, readability, done})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {newButton, open, save, saveAs, readability})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTitleText);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(mTextView, &EditorTextView::edited, this, &CreateEditCompTestPanel::markChanged);
    connect(mQuestionText, &QLineEdit::textEdited, this, &CreateEditCompTestPanel::markChanged);
    // idClicked comes from the user's clicks and not from setChecked, so redrawing the radios does
    // not count as choosing an answer.
    connect(mAnswerRadioMatrix, &QButtonGroup::idClicked, this, &CreateEditCompTestPanel::AnswerRadio);
    connect(prevQuestion, &QPushButton::clicked, this, &CreateEditCompTestPanel::PreviousQuestion);
    connect(nextQuestion, &QPushButton::clicked, this, &CreateEditCompTestPanel::NextQuestion);
    connect(prevChoices, &QPushButton::clicked, this, &CreateEditCompTestPanel::PreviousChoices);
    connect(nextChoices, &QPushButton::clicked, this, &CreateEditCompTestPanel::NextChoices);
    connect(newButton, &QPushButton::clicked, this, &CreateEditCompTestPanel::NewButton);
    connect(open, &QPushButton::clicked, this, &CreateEditCompTestPanel::OpenButton);
    connect(save, &QPushButton::clicked, this, &CreateEditCompTestPanel::SaveButton);
    connect(saveAs, &QPushButton::clicked, this, &CreateEditCompTestPanel::SaveAsButton);
    connect(readability, &QPushButton::clicked, this, &CreateEditCompTestPanel::ReadabilityButton);
    connect(done, &QPushButton::clicked, this, &CreateEditCompTestPanel::DoneButton);
    resize(980, 620);
    // Comes last because it writes into the widgets made above and gives the counters and flags
    // their first values.
    initialize();
}

CreateEditCompTestPanel::~CreateEditCompTestPanel() = default;

// Made on first use and then kept; as a child of this panel it is deleted with it.
LoadCompTestStory& CreateEditCompTestPanel::loadCompTestStory()
{
    if (!mLoadCompTestStory)
        mLoadCompTestStory = new LoadCompTestStory(this);
    return *mLoadCompTestStory;
}

SaveCompTestPanel& CreateEditCompTestPanel::saveCompTestPanel()
{
    if (!mSaveCompTestPanel)
        mSaveCompTestPanel = new SaveCompTestPanel(this);
    return *mSaveCompTestPanel;
}

ReadabilityStatisticsPanel& CreateEditCompTestPanel::readabilityStatisticsPanel()
{
    if (!mReadabilityStatisticsPanel)
        mReadabilityStatisticsPanel = new ReadabilityStatisticsPanel(this);
    return *mReadabilityStatisticsPanel;
}

void CreateEditCompTestPanel::initialize()
{
    m_aQuestions = QuizRecords{};
    m_nCurrentQuestion = 0;
    m_nCurrentSet = 0;
    // A new story is stored with LF; OpenButton replaces this with the line ends of the file it
    // reads.
    m_lineEnds = EditorText::LineEnds::LF;
    initializeBufWithSetNameAndCompStoryName(QString(), QString(), QString());
    updateChoice();
    // Cleared after the fields are filled, so that a blank test does not count as edited.
    m_bTextChanged = false;
}

void CreateEditCompTestPanel::initializeBufWithSetNameAndCompStoryName(const QString& story, const QString& setName,
                                                                       const QString& testName)
{
    setSetNameAndCompStoryName(setName, testName);
    mTextView->setText(story);
}

void CreateEditCompTestPanel::setSetNameAndCompStoryName(const QString& setName, const QString& testName)
{
    // The two names are set together or cleared together: one without the other would not say
    // where the test is stored, and saveWithChecks asks for a place when they are empty.
    if (!setName.isEmpty() && !testName.isEmpty()) {
        m_SetName = setName;
        m_CompStoryName = testName;
        mTitleText->setText(adminui::format(QStringLiteral("Test Set: %@, Test: %@"), {setName, testName}));
    } else {
        m_SetName.clear();
        m_CompStoryName.clear();
        mTitleText->setText(QStringLiteral("Test Set: Not Specified, Test: Not Specified"));
    }
}

const QuizRecords& CreateEditCompTestPanel::questions()
{
    // What is typed in the fields may be newer than the record, so it is stored before the quiz is
    // handed out.
    getQuestion();
    return m_aQuestions;
}

// ---------------------------------------------------------------- showing a question

void CreateEditCompTestPanel::putQuestion()
{
    // The choices lie in one flat array, three to a page: row 2 of page 1 is 3 * 1 + 2 = 5, the
    // choice lettered F. getQuestion uses the same index for the way back.
    const QuizQuestionRec& q = m_aQuestions[size_t(m_nCurrentQuestion)];
    mQuestionText->setText(platform::MacRoman::toQString(q.sQuestion));
    for (int r = 0; r < 3; ++r)
        mAnswerText[r]->setText(platform::MacRoman::toQString(q.sAnswer[size_t(3 * m_nCurrentSet + r)]));
}

// Writes the fields into the current question and page, so it must run before either index
// changes; afterwards the text would overwrite a different question or page.
void CreateEditCompTestPanel::getQuestion()
{
    QuizQuestionRec& q = m_aQuestions[size_t(m_nCurrentQuestion)];
    q.sQuestion = QuizWriter::fieldText(mQuestionText->text());
    for (int r = 0; r < 3; ++r)
        q.sAnswer[size_t(3 * m_nCurrentSet + r)] = QuizWriter::fieldText(mAnswerText[r]->text());
}

// Draws from the record and overwrites the fields, so text that getQuestion has not stored is
// lost.
void CreateEditCompTestPanel::updateChoice()
{
    mQuestionNumberText->setText(QStringLiteral("%1.").arg(m_nCurrentQuestion + 1));
    // Page 0 is lettered A to C; page 2 starts at 'A' + 6 and shows G to I.
    for (int r = 0; r < 3; ++r)
        mAnswerRadio[r]->setText(QStringLiteral("%1.").arg(QChar(u'A' + 3 * m_nCurrentSet + r)));
    updateButtons();
    setCorrectText();
    putQuestion();
}

void CreateEditCompTestPanel::buttonSwitchState(int row, bool on)
{
    mAnswerRadio[row]->setChecked(on);
    mAnswerArrowImage[row]->setPixmap(on ? stripstyle::image(QStringLiteral("arrow.png")) : QPixmap());
}

void CreateEditCompTestPanel::updateButtons()
{
    // The matrix allows no selection: exclusive only while one is set.
    mAnswerRadioMatrix->setExclusive(false);
    // The index counts over all nine choices. A correct answer of 4 checks row 1 on page 1, and on
    // pages 0 and 2 no row is checked.
    const int correct = m_aQuestions[size_t(m_nCurrentQuestion)].nCorrectAnswer;
    for (int r = 0; r < 3; ++r)
        buttonSwitchState(r, 3 * m_nCurrentSet + r == correct);
    // Exclusive again, so that the user's next click clears the other two rows.
    mAnswerRadioMatrix->setExclusive(true);
}

void CreateEditCompTestPanel::setCorrectText()
{
    const int correct = m_aQuestions[size_t(m_nCurrentQuestion)].nCorrectAnswer;
    // An index of 4 reads as E, whichever page is shown.
    mCorrectAnswerText->setText(QStringLiteral("= correct answer (%1.)").arg(QChar(u'A' + correct)));
}

void CreateEditCompTestPanel::PreviousQuestion()
{
    getQuestion();
    // On the first question nothing moves and the page stays as well; only a real move goes back
    // to the first page of choices.
    if (m_nCurrentQuestion > 0) {
        --m_nCurrentQuestion;
        m_nCurrentSet = 0;
    }
    updateChoice();
    mQuestionText->setFocus();
}

void CreateEditCompTestPanel::NextQuestion()
{
    getQuestion();
    // Stops at the last question instead of wrapping round to the first.
    if (m_nCurrentQuestion < kQuizQuestions - 1) {
        ++m_nCurrentQuestion;
        m_nCurrentSet = 0;
    }
    updateChoice();
    mQuestionText->setFocus();
}

void CreateEditCompTestPanel::PreviousChoices()
{
    getQuestion();
    if (m_nCurrentSet > 0)
        --m_nCurrentSet;
    updateChoice();
    mAnswerText[0]->setFocus();
}

void CreateEditCompTestPanel::NextChoices()
{
    getQuestion();
    // The pages run from 0 to 2, which keeps the choice index between 0 and 8.
    if (m_nCurrentSet < 2)
        ++m_nCurrentSet;
    updateChoice();
    mAnswerText[0]->setFocus();
}

void CreateEditCompTestPanel::AnswerRadio(int row)
{
    // Guards the index below: only the three rows on show can name a choice.
    if (row < 0 || row > 2)
        return;
    // Row 1 on page 1 gives 3 * 1 + 1 = 4, the choice E.
    m_aQuestions[size_t(m_nCurrentQuestion)].nCorrectAnswer = 3 * m_nCurrentSet + row;
    m_bTextChanged = true;
    // Redraws only the radios and the answer line. A full updateChoice would put the recorded text
    // back over what has been typed since the last getQuestion.
    updateButtons();
    setCorrectText();
}

// ---------------------------------------------------------------- the commands

int CreateEditCompTestPanel::handleTextChanged()
{
    // An answer of 1 saves first, and 3 makes the callers stop and keep the panel as it is. Any
    // other answer is passed through, and the callers then go on without saving.
    const int answer = adminui::askSaveChanges();
    if (answer != 1)
        return answer;
    // Tested before the save so that a read-only set is refused at once; saveWithChecks would come
    // to it only after checking the whole quiz.
    if (ObjUtils::readOnlyName(m_SetName)) {
        refuse(QStringLiteral("ReadOnlySet"));
        return 3;
    }
    // A save that fails or is cancelled becomes 3, so the caller does not drop the edits.
    return saveWithChecks(false) ? 1 : 3;
}

void CreateEditCompTestPanel::DoneButton()
{
    // Shared by the Done button and closeEvent. The question is asked only when there are unsaved
    // changes.
    if (m_bTextChanged && handleTextChanged() == 3)
        return;
    m_bCanceled = false;
    accept();
}

void CreateEditCompTestPanel::NewButton()
{
    // Has to come before initialize, which wipes the story, the quiz and the names.
    if (m_bTextChanged && handleTextChanged() == 3)
        return;
    initialize();
}

void CreateEditCompTestPanel::OpenButton()
{
    if (m_bTextChanged && handleTextChanged() == 3)
        return;
    LoadCompTestStory& load = loadCompTestStory();
    load.initializeWithSetPrefAndTextPref("LastTestSetSavedInEditor", "LastTestSavedInEditor");
    load.exec();
    load.hide();
    // A cancelled chooser leaves the present test untouched, because nothing has been cleared yet.
    if (!load.result())
        return;
    // Starts from a blank test, so that a story or quiz that cannot be read leaves its part empty
    // and not filled from the previous test.
    initialize();
    const QString setName = load.testStorySetName();
    const QString path = load.testStoryFileName();
    const QString testName = adminui::fileStem(path);
    const std::string storyPath = path.toStdString();
    if (FileRef(storyPath).isValid()) {
        StoreBuffer story;
        story.p = TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(FileRef(storyPath), story.count, true,
                                                                               true);
        // The names are set only together with a story that was read. Otherwise they stay empty,
        // and a later Save asks where to put the test.
        if (story.p) {
            // Remembered so that saving writes the story with the line ends it came with.
            m_lineEnds = EditorText::lineEndsOf(story.text());
            initializeBufWithSetNameAndCompStoryName(EditorText::shown(story.text()), setName, testName);
        }
    }
    const QFileInfo info(path);
    // The quiz lies beside the story under the same name. Only the last suffix is exchanged, so
    // "Owl.v2.txt" leads to "Owl.v2.tst".
    const std::string quizPath = (info.path() + u'/' + info.completeBaseName() + QStringLiteral(".tst")).toStdString();
    StoreBuffer quiz;
    quiz.p = TestFiles::getQuizFileFromURLReturnCount(FileRef(quizPath), quiz.count);
    if (quiz.p)
        QuizWriter::readQuiz(quiz.p, quiz.count, m_aQuestions);
    // initialize has drawn the blank quiz, so the fields need drawing again now that the records
    // are filled.
    updateChoice();
    m_bTextChanged = false;
}

bool CreateEditCompTestPanel::validateTheTest()
{
    // Stores the fields first, so that the check sees the latest typing and the move to a faulty
    // question below loses nothing.
    getQuestion();
    const CompTestCheck c = CompTestChecks::check(mTextView->isEmpty(), m_aQuestions);
    if (c.passed())
        return true;
    // This outcome does not have to stop the save: the administrator may answer Yes and go on.
    if (c.outcome == CompTestCheck::Outcome::AskUnequalChoices)
        return adminui::askYesNo("Error", c.key);
    refuse(QString::fromLatin1(c.key));
    // The question and page are brought up before the focus is set, so that the cursor lands in a
    // field showing the text at fault.
    if (c.showQuestion) {
        m_nCurrentQuestion = c.question;
        m_nCurrentSet = c.page;
        updateChoice();
    }
    switch (c.focus) {
    case CompTestCheck::Focus::Story:
        mTextView->setFocus();
        break;
    case CompTestCheck::Focus::Question:
        mQuestionText->setFocus();
        break;
    case CompTestCheck::Focus::Choice:
        // choiceField is used as a row of the page on show, not as an index over the nine choices.
        mAnswerText[size_t(c.choiceField)]->setFocus();
        break;
    case CompTestCheck::Focus::None:
        break;
    }
    return false;
}

bool CreateEditCompTestPanel::askWhereToSave(QString& setName, QString& testName)
{
    SaveCompTestPanel& dialog = saveCompTestPanel();
    // Offers the present names, which are empty for a test that was never saved.
    dialog.initializeSetNameAndTextFileName(m_SetName, m_CompStoryName);
    dialog.exec();
    dialog.hide();
    // The caller's names are left alone on a cancel and are replaced only by a confirmed choice.
    if (!dialog.result())
        return false;
    setName = dialog.testStorySetName();
    testName = dialog.testStoryFileName();
    return true;
}

bool CreateEditCompTestPanel::saveWithChecks(bool saveAs)
{
    if (!validateTheTest())
        return false;
    // Works on copies, so a cancelled or failed save leaves the panel's own names and title as
    // they were.
    QString setName = m_SetName;
    QString testName = m_CompStoryName;
    // Save As is let through because its target is chosen afterwards and the current set is not
    // necessarily the one written.
    if (!saveAs && ObjUtils::readOnlyName(setName)) {
        refuse(QStringLiteral("ReadOnlySet"));
        return false;
    }
    // The names are asked for on Save As, and on Save when the test has none yet.
    if ((saveAs || setName.isEmpty() || testName.isEmpty()) && !askWhereToSave(setName, testName))
        return false;
    if (!saveTheStoryAndQuiz(testName, setName))
        return false;
    // Reached only when both files are written; after a failure the flag stays, and New, Open and
    // Done still ask.
    m_bTextChanged = false;
    return true;
}

void CreateEditCompTestPanel::SaveButton() { saveWithChecks(false); }

void CreateEditCompTestPanel::SaveAsButton()
{
    // Refused before the other checks, so the administrator is told at once that there is no story
    // to save.
    if (mTextView->isEmpty())
        return refuse(QStringLiteral("NoText"));
    saveWithChecks(true);
}

bool CreateEditCompTestPanel::saveTheStoryAndQuiz(const QString& testName, const QString& setName)
{
    getQuestion();
    bool lossless = true;
    // Stored with the line ends kept in m_lineEnds. lossless turns false when characters had to be
    // replaced, which is reported after the save.
    const std::string story = EditorText::stored(mTextView->text(), m_lineEnds, &lossless);
    const std::string name = mac(testName);
    const std::string set = mac(setName);
    const std::string quiz = QuizWriter::quizText(m_aQuestions);
    const std::string quizPath = TestFiles::testFilePath(set, name, TestFiles::kQuizExt);
    // Every name and path is tested before a file is touched, so an unusable name leaves both
    // stored files as they were.
    if (name.empty() || set.empty() || quiz.empty() || quizPath.empty() ||
        TestFiles::testFilePath(set, name, TestFiles::kStoryExt).empty()) {
        adminui::tellNotSaved();
        return false;
    }
    // The quiz goes first; when the story then fails, the old quiz is put back.
    std::string oldQuiz;
    // The old quiz is held in memory, as it may have to be written back below.
    const bool hadQuiz = platform::AtomicFile::read(quizPath, oldQuiz);
    if (!TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(int32_t(quiz.size()), quiz.data(), name.c_str(),
                                                                       set.c_str())) {
        adminui::tellNotSaved();
        return false;
    }
    if (!TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(
            int32_t(story.size()), story.data(), name.c_str(), set.c_str(), true)) {
        // A quiz that existed gets its old contents back; a new one is removed, so that it does
        // not remain without its story.
        if (hadQuiz)
            platform::AtomicFile::write(quizPath, oldQuiz);
        else
            ObjUtils::removeFileWithPath(quizPath);
        adminui::tellNotSaved();
        return false;
    }
    // The panel takes on the names only now that both files exist under them; for Save As this is
    // where it moves over to the new test.
    setSetNameAndCompStoryName(setName, testName);
    // Replaced characters are only reported: the files are written and the save counts as done.
    if (!lossless)
        adminui::tellCharactersReplaced();
    return true;
}

void CreateEditCompTestPanel::ReadabilityButton() { adminui::showReadability(readabilityStatisticsPanel(), *mTextView); }

void CreateEditCompTestPanel::closeEvent(QCloseEvent* event)
{
    // The close request is refused first and DoneButton then decides, so closing the window asks
    // about unsaved edits just as Done does, and the panel stays open when the answer is to stay
    // or the save fails.
    event->ignore();
    DoneButton();
}
