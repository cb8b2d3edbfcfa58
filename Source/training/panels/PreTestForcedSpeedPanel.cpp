/*
 * Runs the modal panel that picks a test story, an option record and a forced speed before a test.
 * initialize must run before the panel is shown: it loads the lists and the last choices from the
 * preferences and marks the panel as cancelled until a button says otherwise. The menus and radio
 * buttons then reload lists or swap the visible speed controls, and an option set that counts as a
 * voice replaces these with a speech rate. Begin checks the choice, copies the names and stores
 * them before it frees the story data, so the getters can be asked after the panel has closed.
 */
#include "training/panels/PreTestForcedSpeedPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/base/LeafAlert.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/TestSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/StringTables.h"
#include "training/tests/SelfPacedTest.h"

namespace {
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
QString errorText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
}
} // namespace

PreTestForcedSpeedPanel::PreTestForcedSpeedPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text("ForcedSpeedTitle"));
    mCompTestSetMenu = new QComboBox(this);
    mCompTestTableView = new StoryTable(StoryTable::Order::MarkThenName, text("TestStoryColumn"),
                                        text("TestCompletedColumn"), this);
    mPreSetOptionsSetMenu = new QComboBox(this);
    mPreSetOptionsTableView = new QListWidget(this);

    mSpeedTypeRdo = new QWidget(this);
    mSpeedTypeGroup = new QButtonGroup(this);
    mRelativeRow = new QRadioButton(text("ForcedSpeedRelativeRow"), mSpeedTypeRdo);
    mExplicitRow = new QRadioButton(text("ForcedSpeedExplicitRow"), mSpeedTypeRdo);
    // The button ids are the row constants themselves, so a click hands SpeedTypeRadioButton the
    // row without any mapping.
    mSpeedTypeGroup->addButton(mRelativeRow, ForcedSpeedRule::kRelative);
    mSpeedTypeGroup->addButton(mExplicitRow, ForcedSpeedRule::kExplicit);
    auto* rows = new QVBoxLayout(mSpeedTypeRdo);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(mRelativeRow);
    rows->addWidget(mExplicitRow);

    mRelativeSpeedTxt = new QLabel(text("ForcedSpeedFactorLabel"), this);
    mRelativeSpeedEdt = new QLineEdit(this);
    auto* factorValidator = new QDoubleValidator(0.0, 100.0, 2, mRelativeSpeedEdt);
    // The C locale makes the decimal sign a point whatever the system's language, which matches
    // how initialize writes the factor and how factor() reads it.
    factorValidator->setLocale(QLocale::c());
    factorValidator->setNotation(QDoubleValidator::StandardNotation);
    mRelativeSpeedEdt->setValidator(factorValidator);
    mRelativeSpeedEdt->setFixedWidth(70);
    mForceToCharChk = new QCheckBox(text("ForcedSpeedForceToChar"), this);
    mCharPerMinTxt = new QLabel(this);
    mExplicitSpeedEdt = new NumberField(6, this);
    mExplicitSpeedTypeMenu = new QComboBox(this);
    // The order matters: the index in this menu is used directly as the speed's unit, in the
    // preferences as well as in the rules. CPM, for example, is unit 2.
    mExplicitSpeedTypeMenu->addItems({text("ForcedSpeedUnitWPM"), text("ForcedSpeedUnitCPS"), text("ForcedSpeedUnitCPM")});
    mApproxWPMTxt = new QLabel(this);
    mIgnoreFineTuneChk = new QCheckBox(text("ForcedSpeedIgnoreFineTune"), this);
    mTextToSpeechTxt = new QLabel(text("ForcedSpeedSpeechRate"), this);
    mTextToSpeechEdt = new NumberField(2, this);
    // The rate changes only through the stepper or from code, so no typed value has to be checked.
    mTextToSpeechEdt->setReadOnly(true);
    mTextToSpeechStepper = new Stepper(1, this);
    mTextToSpeechDescTxt = new QLabel(text("ForcedSpeedSpeechRateDesc"), this);
    mBeginButton = new QPushButton(text("TestBegin"), this);
    auto* cancel = new QPushButton(text("TestCancel"), this);
    mBeginButton->setDefault(true);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(text("TestSetLabel"), this), 0, 0);
    lists->addWidget(mCompTestSetMenu, 1, 0);
    lists->addWidget(mCompTestTableView, 2, 0);
    lists->addWidget(new QLabel(text("ForcedSpeedOptionSetLabel"), this), 0, 1);
    lists->addWidget(mPreSetOptionsSetMenu, 1, 1);
    lists->addWidget(mPreSetOptionsTableView, 2, 1);

    auto* speed = new QGridLayout;
    speed->addWidget(mSpeedTypeRdo, 0, 0, 2, 1);
    auto* relative = new QHBoxLayout;
    relative->addWidget(mRelativeSpeedTxt);
    relative->addWidget(mRelativeSpeedEdt);
    relative->addWidget(mForceToCharChk);
    relative->addWidget(mCharPerMinTxt, 1);
    speed->addLayout(relative, 0, 1);
    auto* explicitRow = new QHBoxLayout;
    explicitRow->addWidget(mExplicitSpeedEdt);
    explicitRow->addWidget(mExplicitSpeedTypeMenu);
    explicitRow->addWidget(mApproxWPMTxt, 1);
    speed->addLayout(explicitRow, 1, 1);
    auto* speech = new QHBoxLayout;
    speech->addWidget(mTextToSpeechTxt);
    speech->addWidget(mTextToSpeechEdt);
    speech->addWidget(mTextToSpeechStepper);
    speech->addWidget(mTextToSpeechDescTxt, 1);
    speed->addLayout(speech, 2, 0, 1, 2);
    speed->addWidget(mIgnoreFineTuneChk, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(mBeginButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(lists, 1);
    column->addLayout(speed);
    column->addLayout(buttons);
    resize(720, 560);

    // The signals activated, idClicked, clicked and textEdited come from the user's actions only.
    // initialize can therefore set menus, buttons and fields without starting these handlers, and
    // has to call the loading and display methods itself.
    connect(mCompTestSetMenu, &QComboBox::activated, this, [this] { CompTestSetMenu(); });
    connect(mPreSetOptionsSetMenu, &QComboBox::activated, this, [this] { PreSetOptionsSetMenu(); });
    connect(mExplicitSpeedTypeMenu, &QComboBox::activated, this, [this] { ExplicitSpeedTypeMenu(); });
    connect(mSpeedTypeGroup, &QButtonGroup::idClicked, this, [this](int row) { SpeedTypeRadioButton(row); });
    connect(mForceToCharChk, &QCheckBox::clicked, this, [this] { ForceToCharChkButton(); });
    connect(mRelativeSpeedEdt, &QLineEdit::textEdited, this, [this] { RelativeSpeedEdit(); });
    connect(mExplicitSpeedEdt, &QLineEdit::textEdited, this, [this] { setApproxWPM(); });
    connect(mTextToSpeechStepper, &Stepper::stepped, this, [this] { TextToSpeechStepper(); });
    // Unlike the signals above, a selection change is also reported when code makes it, so
    // updateBegin can run in the middle of a load and must cope with half-filled lists.
    connect(mCompTestTableView, &QTableWidget::itemSelectionChanged, this, [this] { updateBegin(); });
    connect(mPreSetOptionsTableView, &QListWidget::itemSelectionChanged, this, [this] { updateBegin(); });
    connect(mBeginButton, &QPushButton::clicked, this, &PreTestForcedSpeedPanel::BeginButton);
    connect(cancel, &QPushButton::clicked, this, &PreTestForcedSpeedPanel::CancelButton);
}

// Defined here, where the included headers make the types held by the unique_ptr members complete,
// as deleting them requires.
PreTestForcedSpeedPanel::~PreTestForcedSpeedPanel() = default;

// Brings the panel to a fresh state from the preferences, the current options and the user's
// scores. The results of an earlier run are cleared first, so the getters return empty names until
// Begin succeeds again.
void PreTestForcedSpeedPanel::initialize()
{
    CurrentPrefs& prefs = CurrentPrefs::instance();
    m_bResetButton = false;
    m_bTakeTest = false;
    m_bTextToSpeech = false;
    m_chosen = {};
    m_optionSetName.clear();
    m_optionName.clear();
    m_BRS = LeafAdmin::instance().getCurrentBRS();
    // Without a base reading speed a factor has nothing to multiply, so the stored choice of a
    // relative speed is switched off.
    if (m_BRS == 0)
        prefs.setBOOLValueForKey(false, "ForcedSpeedRelativeType");

    mForceToCharChk->setChecked(prefs.boolValue("ForcedSpeedForceToChar"));
    mRelativeSpeedEdt->setText(QString::number(prefs.doubleValue("ForcedSpeedSpeedFactor")));
    mIgnoreFineTuneChk->setChecked(prefs.boolValue("ForcedSpeedIgnoreFineTune"));
    mExplicitSpeedEdt->setValue(prefs.intValue("ForcedSpeedCustomSpeed"));
    const int64_t unit = prefs.intValue("ForcedSpeedSpeedType");
    // A stored unit outside the menu's three entries, such as 3 or -1, falls back to index 0,
    // words per minute.
    mExplicitSpeedTypeMenu->setCurrentIndex(unit >= 0 && unit <= 2 ? static_cast<int>(unit) : 0);
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    // The rate starts from the current options record, held within the range the stepper works in.
    mTextToSpeechEdt->setValue(std::clamp<int32_t>(options.speechSpeed, ForcedSpeedRule::kLowestSpeechRate,
                                                   ForcedSpeedRule::kHighestSpeechRate));
    // With a base speed of 250 the row's label ends in "(250 WPM)"; without one the plain label
    // stands.
    mRelativeRow->setText(m_BRS > 0 ? QStringLiteral("%1 (%2 WPM)").arg(text("ForcedSpeedRelativeRow")).arg(m_BRS)
                                    : text("ForcedSpeedRelativeRow"));
    // This text is computed from the base speed, the factor and the check box, so all three have
    // to be set before it.
    setRelApproxSpeed(mForceToCharChk->isChecked());
    // Cancelled is the starting assumption: only Begin and the switch to the self-paced test clear
    // it, so closing the panel in another way counts as a cancel.
    m_bCanceled = true;
    // The scores must exist before the first story set is loaded, because loadTestsByIndex
    // dereferences them for the completed marks.
    m_scoresList = std::make_unique<ScoresList>();
    m_scoresList->initWithUser(LeafAdmin::instance().getCstrUserName());

    m_pTestSets = std::make_unique<TestSets>();
    mCompTestSetMenu->clear();
    for (int i = 0; i < m_pTestSets->count(); ++i)
        mCompTestSetMenu->addItem(m_pTestSets->getStringAtIndex(i));
    const int set = TestChoice::setIndexForName(*m_pTestSets, prefs.stringValue("LastCompTestSet"));
    mCompTestSetMenu->setCurrentIndex(set);
    loadTestsByIndex(set);

    // The panel always opens on the explicit row.
    updateDisplayWithRow(ForcedSpeedRule::kExplicit);

    m_pOptionsSets = std::make_unique<CustomOptionsSets>();
    mPreSetOptionsSetMenu->clear();
    for (int i = 0; i < m_pOptionsSets->count(); ++i)
        mPreSetOptionsSetMenu->addItem(m_pOptionsSets->getStringAtIndex(i));
    // The last used option set is found by its name. If it is gone, the first set is taken; with
    // no sets at all the index stays -1, which leaves the menu without a selection and the list
    // empty.
    int optionSet = m_pOptionsSets->indexOfEqualString(prefs.stringValue("LastCustOptSet"));
    if (optionSet < 0 && m_pOptionsSets->count() > 0)
        optionSet = 0;
    mPreSetOptionsSetMenu->setCurrentIndex(optionSet);
    if (optionSet >= 0)
        loadOptionsByIndex(optionSet);
    else
        mPreSetOptionsTableView->clear();
    // This has to follow both the filling of the set menu, whose current text it reads, and
    // updateDisplayWithRow, which shows speed controls that a voice set must hide again.
    checkForVoice();
    updateBegin();
}

// Fills the story table with one test set and passes the last used story on to it. An index out of
// range, such as -1 from an empty menu, empties the table instead.
void PreTestForcedSpeedPanel::loadTestsByIndex(int index)
{
    if (!m_pTestSets || index < 0 || index >= m_pTestSets->count())
        mCompTestTableView->clearStories();
    else
        mCompTestTableView->load(m_pTestSets->macRomanAtIndex(index), *m_scoresList,
                                 CurrentPrefs::instance().stringValue("LastCompTest"));
    updateBegin();
}

void PreTestForcedSpeedPanel::loadOptionsByIndex(int index)
{
    mPreSetOptionsTableView->clear();
    // Dropping the old list first means that a bad index leaves a null pointer, which BeginButton
    // refuses, and not the options of the previous set.
    m_pOptionsFiles.reset();
    if (!m_pOptionsSets || index < 0 || index >= m_pOptionsSets->count())
        return;
    m_pOptionsFiles = std::make_unique<CustomOptionsFilesList>(m_pOptionsSets->macRomanAtIndex(index));
    for (int i = 0; i < m_pOptionsFiles->count(); ++i)
        mPreSetOptionsTableView->addItem(m_pOptionsFiles->stringAtIndex(i));
    // The last used option is selected if this set has it, otherwise the first one. An empty set
    // gives row -1 and no selection, so Begin stays disabled.
    int row = m_pOptionsFiles->indexOfEqualString(CurrentPrefs::instance().stringValue("LastCustOption"));
    if (row < 0 && m_pOptionsFiles->count() > 0)
        row = 0;
    if (row >= 0) {
        mPreSetOptionsTableView->setCurrentRow(row);
        mPreSetOptionsTableView->scrollToItem(mPreSetOptionsTableView->item(row));
    }
    updateBegin();
}

int PreTestForcedSpeedPanel::speedTypeRow() const
{
    // The state of the radio button is the only record of the chosen row; whatever is not relative
    // counts as explicit.
    return mRelativeRow->isChecked() ? ForcedSpeedRule::kRelative : ForcedSpeedRule::kExplicit;
}

// Checks the row's button and shows the controls of that row only. Setting the button from code
// does not send idClicked, so SpeedTypeRadioButton is not entered again.
void PreTestForcedSpeedPanel::updateDisplayWithRow(int row)
{
    (row == ForcedSpeedRule::kRelative ? mRelativeRow : mExplicitRow)->setChecked(true);
    const bool relative = row == ForcedSpeedRule::kRelative;
    mExplicitSpeedEdt->setVisible(!relative);
    mExplicitSpeedTypeMenu->setVisible(!relative);
    mApproxWPMTxt->setVisible(!relative);
    mForceToCharChk->setVisible(relative);
    mCharPerMinTxt->setVisible(relative);
    mRelativeSpeedTxt->setVisible(relative);
    mRelativeSpeedEdt->setVisible(relative);
    // Called last because it can hide the approximate text that was just made visible, when there
    // is nothing to show.
    setApproxWPM();
}

// Refreshes the approximate speed beside the explicit field. The label is visible only if the rule
// returns a text, the explicit row is chosen and the test is not spoken, so typing or changing the
// unit cannot bring it back on the wrong row.
void PreTestForcedSpeedPanel::setApproxWPM()
{
    const QString approx = ForcedSpeedRule::approximateText(mExplicitSpeedEdt->value(),
                                                            static_cast<uint32_t>(mExplicitSpeedTypeMenu->currentIndex()));
    const bool shown = !approx.isEmpty() && speedTypeRow() == ForcedSpeedRule::kExplicit;
    mApproxWPMTxt->setText(approx);
    // Hidden rows stay hidden; the text shows only on the explicit row in characters.
    mApproxWPMTxt->setVisible(shown && !m_bTextToSpeech);
}

// Text that is not a number, such as an empty field, reads as 0.
double PreTestForcedSpeedPanel::factor() const { return QLocale::c().toDouble(mRelativeSpeedEdt->text()); }

void PreTestForcedSpeedPanel::setRelApproxSpeed(bool forceToChar)
{
    mCharPerMinTxt->setText(ForcedSpeedRule::relativeText(m_BRS, factor(), forceToChar));
}

void PreTestForcedSpeedPanel::ForceToCharChkButton() { setRelApproxSpeed(mForceToCharChk->isChecked()); }

void PreTestForcedSpeedPanel::RelativeSpeedEdit() { setRelApproxSpeed(mForceToCharChk->isChecked()); }

void PreTestForcedSpeedPanel::CompTestSetMenu() { loadTestsByIndex(mCompTestSetMenu->currentIndex()); }

// The voice check needs only the menu's text, so it does not depend on the options being loaded.
void PreTestForcedSpeedPanel::PreSetOptionsSetMenu()
{
    checkForVoice();
    loadOptionsByIndex(mPreSetOptionsSetMenu->currentIndex());
}

void PreTestForcedSpeedPanel::ExplicitSpeedTypeMenu() { setApproxWPM(); }

void PreTestForcedSpeedPanel::SpeedTypeRadioButton(int row)
{
    // With a base speed known the click just swaps the rows. Without one the user is offered the
    // self-paced test instead.
    if (m_BRS > 0) {
        updateDisplayWithRow(row);
        return;
    }
    if (LeafAlert::questionAndType(errorText("TakeSelfPaceTest"), 1) == 1) {
        // This way out closes the panel as not cancelled although no story was chosen, so a caller
        // has to look at the take-test flag before it uses the chosen names.
        m_bTakeTest = true;
        m_bCanceled = false;
        release();
        accept();
        return;
    }
    // Back on the explicit row once the click is handled (the display shows it already).
    m_bResetButton = true;
    // The reset waits for the next turn of the event loop. With the panel as context the timer is
    // dropped if the panel is destroyed first, and the flag lets initialize call off a reset that
    // is still pending.
    QTimer::singleShot(0, this, [this] {
        if (!m_bResetButton)
            return;
        m_bResetButton = false;
        mExplicitRow->setChecked(true);
    });
}

void PreTestForcedSpeedPanel::checkForVoice()
{
    // The decision rests on the name shown in the set menu, so it has to be repeated whenever the
    // selected set changes.
    enableTextToSpeech(ForcedSpeedRule::isVoiceSet(mPreSetOptionsSetMenu->currentText()));
}

// Switches between a spoken test, paced by a speech rate, and one paced by a speed. The flag is
// set before any control changes, because setApproxWPM reads it when the speed rows come back.
void PreTestForcedSpeedPanel::enableTextToSpeech(bool on)
{
    m_bTextToSpeech = on;
    for (QWidget* w : {static_cast<QWidget*>(mTextToSpeechTxt), static_cast<QWidget*>(mTextToSpeechEdt),
                       static_cast<QWidget*>(mTextToSpeechStepper), static_cast<QWidget*>(mTextToSpeechDescTxt)})
        w->setVisible(on);
    if (on) {
        for (QWidget* w : {static_cast<QWidget*>(mForceToCharChk), static_cast<QWidget*>(mRelativeSpeedEdt),
                           static_cast<QWidget*>(mRelativeSpeedTxt), static_cast<QWidget*>(mIgnoreFineTuneChk),
                           static_cast<QWidget*>(mExplicitSpeedEdt), static_cast<QWidget*>(mExplicitSpeedTypeMenu),
                           static_cast<QWidget*>(mSpeedTypeRdo), static_cast<QWidget*>(mCharPerMinTxt),
                           static_cast<QWidget*>(mApproxWPMTxt)})
            w->hide();
        return;
    }
    mSpeedTypeRdo->show();
    // A hidden radio button keeps its state, so the row chosen before the voice set was picked
    // appears again.
    updateDisplayWithRow(speedTypeRow());
}

// The stepper holds only the step just made, not the rate. It goes back to 0 after each step;
// otherwise the next click would add the earlier steps to the rate again.
void PreTestForcedSpeedPanel::TextToSpeechStepper()
{
    const int32_t rate = ForcedSpeedRule::steppedSpeechRate(static_cast<int32_t>(mTextToSpeechEdt->value()),
                                                            mTextToSpeechStepper->value());
    mTextToSpeechEdt->setValue(rate);
    mTextToSpeechStepper->setValue(0);
}

// Collects the fields of both rows as they stand and leaves it to the rule to use those of the
// chosen row. Begin's check and getSelectedSpeed both go through here, so the speed that was
// accepted is the speed that is handed out.
ForcedSpeedRule::Choice PreTestForcedSpeedPanel::choice() const
{
    ForcedSpeedRule::Choice c;
    c.row = speedTypeRow();
    c.brs = m_BRS;
    c.factor = factor();
    c.forceToChar = mForceToCharChk->isChecked();
    c.explicitSpeed = mExplicitSpeedEdt->value();
    // No selection is index -1, which would turn into a huge unsigned unit; it is read as unit 0
    // instead.
    c.explicitUnit = static_cast<uint32_t>(std::max(0, mExplicitSpeedTypeMenu->currentIndex()));
    return c;
}

// Works from the fields, which release leaves alone, so it can be called after the panel has
// closed. It is not a plain getter: on the explicit row it also stores the resulting speed in the
// preferences.
PreTestForcedSpeedPanel::Selection PreTestForcedSpeedPanel::getSelectedSpeed()
{
    const ForcedSpeedRule::Choice c = choice();
    const ForcedSpeedRule::Speed s = ForcedSpeedRule::selectedSpeed(c);
    if (c.row == ForcedSpeedRule::kExplicit)
        CurrentPrefs::instance().setIntValueForKey(s.speed, "LastCompSpeed");
    Selection out;
    out.speed = s.speed;
    out.unit = s.unit;
    // Speed and speech rate are both filled in either way; this flag tells the caller which of
    // them paces the test.
    out.usedSpeech = m_bTextToSpeech;
    out.speechRate = std::clamp<int32_t>(static_cast<int32_t>(mTextToSpeechEdt->value()),
                                         ForcedSpeedRule::kLowestSpeechRate, ForcedSpeedRule::kHighestSpeechRate);
    return out;
}

// Returns -1 when the list has no current row. The list is not cleared on closing, so the row can
// still be read then.
int PreTestForcedSpeedPanel::getSelectedOption() const { return mPreSetOptionsTableView->currentRow(); }

bool PreTestForcedSpeedPanel::isStandardOptions() const
{
    return mPreSetOptionsSetMenu->currentText() == QLatin1String(ForcedSpeedRule::kStandardSet);
}

ChosenStory PreTestForcedSpeedPanel::getFileNameWithSetAndStory() const { return m_chosen; }

// Either pointer may be null if the caller wants only one of the names.
void PreTestForcedSpeedPanel::getOptionSetNameAndOptionName(std::string* setName, std::string* optionName) const
{
    if (setName)
        *setName = m_optionSetName;
    if (optionName)
        *optionName = m_optionName;
}

void PreTestForcedSpeedPanel::updateBegin()
{
    // A list can have a current row that is not selected, so the row number alone is not enough
    // and the selection is checked as well.
    mBeginButton->setEnabled(mCompTestTableView->selectedStory() >= 0 && getSelectedOption() >= 0 &&
                             !mPreSetOptionsTableView->selectedItems().isEmpty());
}

// Checks everything before it changes anything: a return before the names are copied leaves the
// panel open, with the preferences and the earlier results untouched.
void PreTestForcedSpeedPanel::BeginButton()
{
    const int story = mCompTestTableView->selectedStory();
    const int set = mCompTestSetMenu->currentIndex();
    const int option = getSelectedOption();
    const int optionSet = mPreSetOptionsSetMenu->currentIndex();
    // Nothing to name: no test begins.
    if (story < 0 || set < 0 || option < 0 || optionSet < 0 || !m_pOptionsFiles || !m_pTestSets)
        return;
    // A voice sets the pace of a spoken test; otherwise the speed must be one that can be shown.
    if (!m_bTextToSpeech && !ForcedSpeedRule::acceptable(ForcedSpeedRule::selectedSpeed(choice()))) {
        LeafAlert::messageWithTypeAndSeverity(errorText(ForcedSpeedRule::kTooSlowKey), 0, 1);
        return;
    }
    // The names are copied now because release empties the story table, after which the row number
    // would lead nowhere. The getters return these copies.
    m_chosen.setName = m_pTestSets->macRomanAtIndex(set);
    m_chosen.storyName = mCompTestTableView->macRomanStoryName(story);
    m_chosen.path = mCompTestTableView->storyPath(story);
    m_optionSetName = m_pOptionsSets->macRomanAtIndex(optionSet);
    m_optionName = m_pOptionsFiles->nameAtIndex(option);

    CurrentPrefs& prefs = CurrentPrefs::instance();
    // The preferences take the display strings, while the copies above hold the names in the form
    // the lists keep them. initialize looks up these same strings to select the entries again.
    prefs.setStringValueForKey(m_pTestSets->getStringAtIndex(set), "LastCompTestSet");
    prefs.setStringValueForKey(mCompTestTableView->storyName(story), "LastCompTest");
    prefs.setStringValueForKey(m_pOptionsSets->getStringAtIndex(optionSet), "LastCustOptSet");
    prefs.setStringValueForKey(m_pOptionsFiles->stringAtIndex(option), "LastCustOption");
    prefs.setIntValueForKey(mExplicitSpeedEdt->value(), "ForcedSpeedCustomSpeed");
    // Has to be set before accept, since the caller goes on as soon as the modal loop ends.
    m_bCanceled = false;
    release();
    accept();
}

// The cancelled flag is still set from initialize, so it needs no change here. The qualified call
// goes straight to the base class, without virtual dispatch.
void PreTestForcedSpeedPanel::CancelButton()
{
    release();
    ModalPanel::reject();
}

// Frees what is tied to the user's scores and the story table on every way out through the
// buttons. The option lists and the speed fields stay, because the getters still read them;
// initialize builds the scores again.
void PreTestForcedSpeedPanel::release()
{
    m_scoresList.reset();
    mCompTestTableView->clearStories();
}
