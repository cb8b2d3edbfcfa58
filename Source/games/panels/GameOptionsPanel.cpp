/*
 * Shows a game's options in a sheet and reads them back when the caller asks.
 * initializeGameWithOptionsAndTextFileList has to come first: it sets the game number and the text
 * list that the other methods use, then fills the controls through setGameOptions. Level cells,
 * Defaults and the text menu work on a scratch record and show the result, so the caller's options
 * change only in getGameOptions. The caller runs exec, checks isDone and then calls
 * getGameOptions. The text list is held by pointer and has to live until then.
 */
#include "games/panels/GameOptionsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "games/core/GameOptions.h"
#include "games/core/GameTextStore.h"
#include "platform/StringTables.h"

namespace {

QString display(const char* key) { return platform::StringTables::text("Display", key); }

// The order of the items matters: setGameOptions and values() pass bare item indexes to and from
// gamesheet, so moving or inserting an item changes what an index stands for.
QComboBox* menu(QWidget* parent, std::initializer_list<QString> items)
{
    auto* box = new QComboBox(parent);
    for (const QString& item : items)
        box->addItem(item);
    return box;
}

} // namespace

// ---------------------------------------------------------------- number field

GameNumberField::GameNumberField(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_edit = new QLineEdit(this);
    // The validator limits typing to at most six digits and also lets the field be empty. It does
    // not limit setValue, since QLineEdit::setText bypasses it; the panel clamps the number
    // afterwards.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_edit));
    m_edit->setMaximumWidth(72);
    m_edit->setAlignment(Qt::AlignRight);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setFixedSize(18, 12);
        // A held arrow sends clicked again and again, so the number keeps stepping until the
        // button is let go.
        b->setAutoRepeat(true);
        arrows->addWidget(b);
    }
    row->addWidget(m_edit);
    row->addLayout(arrows);
    row->addStretch();
    connect(m_edit, &QLineEdit::editingFinished, this, &GameNumberField::edited);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

// An empty field reads as 0, because toLongLong gives 0 for text that is no number.
int64_t GameNumberField::value() const { return m_edit->text().toLongLong(); }
void GameNumberField::setValue(int64_t value) { m_edit->setText(QString::number(value)); }

// ---------------------------------------------------------------- the sheet

GameOptionsPanel::GameOptionsPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(display("GameOptionsTitle"));
    setWindowModality(Qt::WindowModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(10);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    top->setVerticalSpacing(8);
    top->addWidget(new QLabel(display("GameOptionsLevel"), this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    auto* cells = new QGridLayout;
    cells->setSpacing(4);
    for (int level = 1; level <= 10; ++level) {
        auto* cell = new QPushButton(QString::number(level), this);
        cell->setCheckable(true);
        cell->setAutoDefault(false);
        cell->setFixedWidth(40);
        mLevelCells[level - 1] = cell;
        // The result is dereferenced directly, so cellForLevel has to give a cell for each level
        // from 1 to 10.
        const gamesheet::Cell at = *gamesheet::cellForLevel(level);
        cells->addWidget(cell, at.row, at.column);
        // The level is captured by value, as the loop variable is gone by the time the cell is
        // clicked.
        connect(cell, &QPushButton::clicked, this, [this, level] { LevelButton(level); });
    }
    mCustomLevelButton = new QPushButton(display("GameOptionsCustom"), this);
    mCustomLevelButton->setCheckable(true);
    mCustomLevelButton->setAutoDefault(false);
    // Custom takes rows 0 and 1 of column 5, so a level cell placed there would overlap it.
    cells->addWidget(mCustomLevelButton, 0, 5, 2, 1);
    cells->setColumnMinimumWidth(5, 80);
    connect(mCustomLevelButton, &QPushButton::clicked, this, &GameOptionsPanel::CustomButton);
    // The chosen level stands out as a selection does.
    const QString chosen = QStringLiteral(
        "QPushButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border: 1px solid palette(dark); border-radius: 3px; padding: 3px; }");
    for (QPushButton* b : mLevelCells)
        b->setStyleSheet(chosen);
    mCustomLevelButton->setStyleSheet(chosen);
    top->addLayout(cells, 0, 1, 1, 2);

    top->addWidget(new QLabel(display("GameOptionsText"), this), 1, 0, Qt::AlignRight);
    mTextListMenu = new QComboBox(this);
    mTextListMenu->setMinimumWidth(260);
    top->addWidget(mTextListMenu, 1, 1, 1, 2);
    // activated fires only when the user picks an item. Filling the menu or setting its index from
    // code does not start a new time calculation in GameTextMenu.
    connect(mTextListMenu, qOverload<int>(&QComboBox::activated), this, &GameOptionsPanel::GameTextMenu);

    top->addWidget(new QLabel(display("GameOptionsColors"), this), 2, 0, Qt::AlignRight);
    mScreenColorMenu = menu(this, {display("GameOptionsBlackOnWhite"), display("GameOptionsLightOnBlack")});
    top->addWidget(mScreenColorMenu, 2, 1);
    mEnableSoundButton = new QCheckBox(display("GameOptionsSound"), this);
    top->addWidget(mEnableSoundButton, 2, 2);
    top->setColumnStretch(2, 1);
    outer->addLayout(top);

    mChallengOptionsBox = new QGroupBox(display("GameOptionsCustomBox"), this);
    auto* box = new QGridLayout(mChallengOptionsBox);
    box->setHorizontalSpacing(10);
    box->setVerticalSpacing(8);
    mNumWordsToFlashText = new QLabel(display("GameOptionsWords"), this);
    mNumWordsToFlashMenu = menu(this, {"2", "3", "4"});
    mWidthText = new QLabel(display("GameOptionsWidth"), this);
    mWidthMenu = menu(this, {display("GameOptionsNarrow"), display("GameOptionsMedium"), display("GameOptionsWide")});
    mHeightText = new QLabel(display("GameOptionsHeight"), this);
    mHeightMenu = menu(this, {"1", "2", "3", "4", "5"});
    mQuestionTypeText = new QLabel(display("GameOptionsQuestionType"), this);
    mQuestionTypeMenu = menu(this, {display("GameOptionsButtons"), display("GameOptionsTyping")});
    mFlashTextPositionText = new QLabel(display("GameOptionsPosition"), this);
    mFlashTextPositionMenu = menu(this, {display("GameOptionsCentered"), display("GameOptionsRandom")});
    mRepeatWrongAnswerButton = new QCheckBox(display("GameOptionsRepeat"), this);
    mFlashAnswerTimeText = new QLabel(display("GameOptionsFlashTime"), this);
    mAnswerTimeText = new QLabel(display("GameOptionsAnswerTime"), this);
    mFlashAnswerTime = new GameNumberField(this);
    mDelayResetTimeText = new QLabel(display("GameOptionsDelay"), this);
    mDelayResetTime = new GameNumberField(this);

    box->addWidget(mNumWordsToFlashText, 0, 0, Qt::AlignRight);
    box->addWidget(mNumWordsToFlashMenu, 0, 1);
    box->addWidget(mWidthText, 1, 0, Qt::AlignRight);
    box->addWidget(mWidthMenu, 1, 1);
    box->addWidget(mHeightText, 2, 0, Qt::AlignRight);
    box->addWidget(mHeightMenu, 2, 1);
    box->addWidget(mQuestionTypeText, 3, 0, Qt::AlignRight);
    box->addWidget(mQuestionTypeMenu, 3, 1);
    box->addWidget(mFlashTextPositionText, 4, 0, Qt::AlignRight);
    box->addWidget(mFlashTextPositionMenu, 4, 1);
    // Both time labels share one grid cell, and the game's hiddenControls mask decides in
    // setGameOptions which of them is seen.
    box->addWidget(mFlashAnswerTimeText, 0, 2, Qt::AlignRight);
    box->addWidget(mAnswerTimeText, 0, 2, Qt::AlignRight);
    box->addWidget(mFlashAnswerTime, 0, 3);
    box->addWidget(mDelayResetTimeText, 1, 2, Qt::AlignRight);
    box->addWidget(mDelayResetTime, 1, 3);
    box->addWidget(mRepeatWrongAnswerButton, 2, 2, 1, 2);
    box->setColumnStretch(3, 1);
    outer->addWidget(mChallengOptionsBox);

    connect(mFlashAnswerTime, &GameNumberField::edited, this, &GameOptionsPanel::FlashAnswerEdit);
    connect(mFlashAnswerTime, &GameNumberField::stepped, this, &GameOptionsPanel::FlashAnswerStepper);
    connect(mDelayResetTime, &GameNumberField::edited, this, &GameOptionsPanel::DelayResetEdit);
    connect(mDelayResetTime, &GameNumberField::stepped, this, &GameOptionsPanel::DelayResetStepper);

    auto* buttons = new QHBoxLayout;
    mDefaultsButton = new QPushButton(display("GameOptionsDefaults"), this);
    mCancelButton = new QPushButton(platform::StringTables::text("Error", "Cancel"), this);
    mOKButton = new QPushButton(platform::StringTables::text("Error", "OK"), this);
    // With auto-default off here and on the level buttons, Return goes to OK, the default button,
    // and not to whichever button has the focus.
    mDefaultsButton->setAutoDefault(false);
    mCancelButton->setAutoDefault(false);
    mOKButton->setDefault(true);
    buttons->addWidget(mDefaultsButton);
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mOKButton);
    outer->addLayout(buttons);
    connect(mDefaultsButton, &QPushButton::clicked, this, &GameOptionsPanel::SetDefaults);
    connect(mCancelButton, &QPushButton::clicked, this, &GameOptionsPanel::CancelButton);
    connect(mOKButton, &QPushButton::clicked, this, &GameOptionsPanel::OKButton);
}

// The controls that only the Custom level opens for change, with their captions so that these are
// greyed too. A control added to the custom box has to be listed here, or it stays enabled at the
// fixed levels.
QList<QWidget*> GameOptionsPanel::customControls() const
{
    return {mHeightText,          mWidthText,          mHeightMenu,           mWidthMenu,
            mNumWordsToFlashText, mNumWordsToFlashMenu, mRepeatWrongAnswerButton, mQuestionTypeText,
            mQuestionTypeMenu,    mFlashTextPositionText, mFlashTextPositionMenu, mAnswerTimeText,
            mFlashAnswerTimeText, mDelayResetTimeText, mFlashAnswerTime,       mDelayResetTime};
}

void GameOptionsPanel::enableChallengeBox(bool enabled)
{
    for (QWidget* w : customControls())
        w->setEnabled(enabled);
}

void GameOptionsPanel::initializeGameWithOptionsAndTextFileList(int game, const GameOptionsRec& options,
                                                                const GameTextFileList& texts)
{
    // The same panel is opened many times, so the flag from an earlier OK has to be cleared;
    // otherwise a Cancel would look like an OK to the caller.
    m_bDone = false;
    m_nGameNumber = game;
    // Set before setGameOptions, which looks up the current text in this list.
    m_pTextFileList = &texts;
    for (QWidget* w : customControls())
        w->show();
    // The menu is filled in list order, so a menu index is also a list index; getGameOptions
    // relies on this to get the file name back.
    mTextListMenu->clear();
    for (int i = 0; i < texts.getListCount(); ++i)
        mTextListMenu->addItem(texts.fileNameAtIndex(i));
    setGameOptions(options);
}

// The buttons are checkable one by one and belong to no exclusive group, so this loop is what
// keeps a single choice: level 7 checks index 6 and unchecks the other nine. A level that matches
// no button leaves them all unchecked, and selectedLevel then gives 0.
void GameOptionsPanel::selectLevelCell(int level)
{
    for (int i = 0; i < 10; ++i)
        mLevelCells[i]->setChecked(i + 1 == level);
    mCustomLevelButton->setChecked(level == kChallengeLevel);
}

void GameOptionsPanel::setGameOptions(const GameOptionsRec& options)
{
    const int game = m_nGameNumber;
    const gamesheet::Values v = gamesheet::show(game, options);
    enableChallengeBox(options.gamelevel == kChallengeLevel);
    // Goes through showTime so that the value is remembered as given by the program, which exempts
    // it from the limits in FlashAnswerEdit.
    showTime(v.timeField);
    mDelayResetTime->setValue(v.delayField);

    using namespace gamesheet;
    const uint32_t hidden = hiddenControls(game);
    // Each bit hides a caption together with its control. The time field is in no group, so it is
    // shown for every game, while its two captions have a bit each.
    const std::pair<uint32_t, std::vector<QWidget*>> controls[] = {
        {kQuestionType, {mQuestionTypeText, mQuestionTypeMenu}},
        {kFlashPosition, {mFlashTextPositionText, mFlashTextPositionMenu}},
        {kRepeatWrong, {mRepeatWrongAnswerButton}},
        {kAnswerTimeLabel, {mAnswerTimeText}},
        {kFlashTimeLabel, {mFlashAnswerTimeText}},
        {kHeight, {mHeightText, mHeightMenu}},
        {kWidth, {mWidthText, mWidthMenu}},
        {kWordCount, {mNumWordsToFlashText, mNumWordsToFlashMenu}},
        {kDelay, {mDelayResetTimeText, mDelayResetTime}},
    };
    for (const auto& [bit, widgets] : controls)
        for (QWidget* w : widgets)
            w->setVisible(!(hidden & bit));

    selectLevelCell(options.gamelevel);
    mNumWordsToFlashMenu->setCurrentIndex(v.wordItem);
    mWidthMenu->setCurrentIndex(v.widthItem);
    mHeightMenu->setCurrentIndex(v.heightItem);
    mScreenColorMenu->setCurrentIndex(v.colorItem);
    mEnableSoundButton->setChecked(v.sound);
    mRepeatWrongAnswerButton->setChecked(v.repeat);
    mFlashTextPositionMenu->setCurrentIndex(v.positionItem);
    mQuestionTypeMenu->setCurrentIndex(v.questionItem);
    // A text that is not in the list falls back to the first item. If the menu is empty, Qt keeps
    // the index at -1, and getGameOptions then leaves the text name alone.
    const int text = m_pTextFileList ? m_pTextFileList->findFileName(options.textFile) : -1;
    mTextListMenu->setCurrentIndex(text >= 0 ? text : 0);
}

// Custom is tested first, then the cells from 1 up, so if two cells are checked the lower level is
// returned. The result is 0 when nothing is checked.
int GameOptionsPanel::selectedLevel() const
{
    if (mCustomLevelButton->isChecked())
        return kChallengeLevel;
    for (int i = 0; i < 10; ++i)
        if (mLevelCells[i]->isChecked())
            return i + 1;
    return 0;
}

gamesheet::Values GameOptionsPanel::values() const
{
    gamesheet::Values v;
    v.level = selectedLevel();
    v.timeField = mFlashAnswerTime->value();
    v.delayField = mDelayResetTime->value();
    v.wordItem = mNumWordsToFlashMenu->currentIndex();
    v.widthItem = mWidthMenu->currentIndex();
    v.heightItem = mHeightMenu->currentIndex();
    v.colorItem = mScreenColorMenu->currentIndex();
    v.positionItem = mFlashTextPositionMenu->currentIndex();
    v.questionItem = mQuestionTypeMenu->currentIndex();
    v.sound = mEnableSoundButton->isChecked();
    v.repeat = mRepeatWrongAnswerButton->isChecked();
    return v;
}

// Writes into the record it is given, so what gamesheet::read does not set stays as the caller had
// it. The text name comes from the list in Mac Roman, not from the menu's QString.
void GameOptionsPanel::getGameOptions(GameOptionsRec& options) const
{
    gamesheet::read(m_nGameNumber, values(), options);
    const int text = mTextListMenu->currentIndex();
    if (m_pTextFileList && text >= 0)
        options.setTextFile(m_pTextFileList->list().macRomanAtIndex(text));
}

// ---------------------------------------------------------------- actions

void GameOptionsPanel::LevelButton(int level)
{
    // The click has already toggled the cell, so for a moment two cells or none may be checked.
    // The argument therefore says which level was chosen, and setGameOptions puts the checks right
    // afterwards. The record starts from the controls, so whatever the level does not set keeps
    // what the sheet shows.
    GameOptionsRec working;
    getGameOptions(working);
    GameOptions::getValuesForGameAndLevelGameOptionsList(m_nGameNumber, level, &working,
                                                         m_pTextFileList ? &m_pTextFileList->list() : nullptr);
    setGameOptions(working);
}

// No value is changed here: the numbers of the level shown before stay in the controls as the
// starting point for the user's own.
void GameOptionsPanel::CustomButton()
{
    for (QPushButton* cell : mLevelCells)
        cell->setChecked(false);
    // The Custom level stays chosen until a level cell is clicked.
    mCustomLevelButton->setChecked(true);
    enableChallengeBox(true);
}

void GameOptionsPanel::SetDefaults()
{
    // Starts from a fresh record rather than from the controls, so nothing entered in the sheet is
    // carried over. The engine's options are untouched until OK.
    GameOptionsRec defaults;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(m_nGameNumber, kFirstLevel, &defaults,
                                                           m_pTextFileList ? &m_pTextFileList->list() : nullptr);
    setGameOptions(defaults);
}

void GameOptionsPanel::GameTextMenu()
{
    // Only this game's time is worked out from the chosen text, so for the other games a new text
    // leaves the time as it is.
    if (m_nGameNumber != kSearchScanGame)
        return;
    GameOptionsRec working;
    getGameOptions(working);
    // With no level chosen selectedLevel gives 0, and the calculation is then made for the first
    // level.
    if (working.gamelevel < kFirstLevel)
        working.gamelevel = kFirstLevel;
    GameOptions::calculateGameFiveFlashTimeFromGameOptionsList(&working,
                                                               m_pTextFileList ? &m_pTextFileList->list() : nullptr);
    // The record holds milliseconds and the field shows whole seconds, so 45500 is shown as 45.
    showTime(working.flashTime / 1000);
}

// m_shownTime keeps the last time set by the program, so FlashAnswerEdit can tell it from one the
// user entered.
void GameOptionsPanel::showTime(int64_t value)
{
    m_shownTime = value;
    mFlashAnswerTime->setValue(value);
}

// The step may leave the allowed range, even below zero; the call to FlashAnswerEdit brings it
// back.
void GameOptionsPanel::FlashAnswerStepper(int direction)
{
    mFlashAnswerTime->setValue(mFlashAnswerTime->value() + direction * gamesheet::timeStep(m_nGameNumber));
    FlashAnswerEdit();
}

void GameOptionsPanel::DelayResetStepper(int direction)
{
    mDelayResetTime->setValue(mDelayResetTime->value() + direction * gamesheet::delayStep());
    DelayResetEdit();
}

// With an upper limit of 60, a worked-out time of 75 stays 75 as long as the field still shows it,
// but a typed 70 becomes 60. Setting the value from here does not call this again, as setText
// sends no editingFinished.
void GameOptionsPanel::FlashAnswerEdit()
{
    // A search time worked out from a long text may pass 60 s: it stays as
    // it is until the user enters another.
    if (mFlashAnswerTime->value() == m_shownTime)
        return;
    mFlashAnswerTime->setValue(gamesheet::timeLimits(m_nGameNumber).clamp(mFlashAnswerTime->value()));
}

// Unlike the time field, the delay has no exempt value: whatever is entered or stepped to is
// clamped.
void GameOptionsPanel::DelayResetEdit()
{
    mDelayResetTime->setValue(gamesheet::delayLimits().clamp(mDelayResetTime->value()));
}

void GameOptionsPanel::validateValues()
{
    // Only the Custom level's own time is the user's to limit: a level's time
    // (a long text's search time) is kept as the level gives it.
    if (mCustomLevelButton->isChecked())
        FlashAnswerEdit();
}

// accept only hides the sheet, so the controls keep their values for getGameOptions after exec.
// The time is limited before that, while the sheet is still open.
void GameOptionsPanel::OKButton()
{
    m_bDone = true;
    validateValues();
    accept();
}

// m_bDone stays false from the opening of the sheet, so the caller drops the entries. Escape
// reaches the same reject.
void GameOptionsPanel::CancelButton() { reject(); }
