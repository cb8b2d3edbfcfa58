/*
 * Builds the dialog a game runs in and passes calls both ways: keys and buttons go to the engine,
 * and scores, title and button states come back through the GameHost methods. A derived panel has
 * to call installGame before initialize, Done or a close, as these use the engine without a check.
 * Done, Escape, the close box, quitting and the destructor all call finish, so it can be reached
 * more than once in a run. One options sheet is kept and filled anew each time it opens.
 */
#include "games/panels/GameBasePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/ObjUtils.h"
#include "games/panels/GameOptionsPanel.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

QString display(const char* key) { return platform::StringTables::text("Display", key); }

constexpr int kSmileySize = 28;

QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setMinimumWidth(64);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The game's keys go to the engine; the buttons take no focus, so the space
// bar never presses one.
QPushButton* button(const char* key, QWidget* parent)
{
    auto* b = new QPushButton(display(key), parent);
    b->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a dialog are auto-default, which would let Return press one that was not
    // made the default.
    b->setAutoDefault(false);
    return b;
}

// Ctrl, Alt or Meta turns a game key into Other, so Ctrl+Z is no Z answer. Shift is not in the
// mask: Shift+Z still counts as Z.
GameEngine::Key gameKey(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return GameEngine::Key::Other;
    switch (event->key()) {
    case Qt::Key_Space: return GameEngine::Key::Space;
    case Qt::Key_Left: return GameEngine::Key::Left;
    case Qt::Key_Right: return GameEngine::Key::Right;
    case Qt::Key_Up: return GameEngine::Key::Up;
    case Qt::Key_Down: return GameEngine::Key::Down;
    case Qt::Key_Z: return GameEngine::Key::Z;
    case Qt::Key_X: return GameEngine::Key::X;
    default: return GameEngine::Key::Other;
    }
}

} // namespace

// m_owned is declared before m_services, so it exists when complete is called. Both come before
// m_engine, which is therefore destroyed first, while the services are still there.
GameBasePanel::GameBasePanel(int game, const GameServices& services, QWidget* parent)
    : QDialog(parent), m_gameNumber(game), m_services(m_owned.complete(services))
{
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(10);
    m_gameArea = new QVBoxLayout;
    m_gameArea->setSpacing(6);
    outer->addLayout(m_gameArea);

    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    outer->addWidget(m_help);

    auto* smileys = new QHBoxLayout;
    smileys->setSpacing(4);
    m_smileyImage = QPixmap(QString::fromStdString(ObjUtils::internalPath() + gameInfo(game).smileyImage));
    // A picture that fails to load is a null pixmap and is not scaled; the smiley labels then keep
    // their size but show nothing.
    if (!m_smileyImage.isNull())
        m_smileyImage = m_smileyImage.scaled(kSmileySize, kSmileySize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (QLabel*& s : mSmiley) {
        s = new QLabel(this);
        s->setFixedSize(kSmileySize, kSmileySize);
        smileys->addWidget(s);
    }
    smileys->addStretch();
    outer->addLayout(smileys);

    auto* scores = new QGridLayout;
    scores->setHorizontalSpacing(8);
    mLevelText = valueLabel(this);
    mCorrectText = valueLabel(this);
    mIncorrectText = valueLabel(this);
    mGamesWonText = valueLabel(this);
    const std::pair<const char*, QLabel*> fields[] = {
        {"GameLevel", mLevelText}, {"GameCorrect", mCorrectText}, {"GameIncorrect", mIncorrectText},
        {"GameGamesWon", mGamesWonText}};
    // Captions and values alternate from column 0 to 7. The stretch then falls on the empty column
    // 8 and keeps the fields to the left.
    int column = 0;
    for (const auto& [key, label] : fields) {
        scores->addWidget(new QLabel(display(key), this), 0, column++, Qt::AlignRight);
        scores->addWidget(label, 0, column++);
    }
    scores->setColumnStretch(column, 1);
    outer->addLayout(scores);

    auto* buttons = new QHBoxLayout;
    mResetCurrentGameButton = button("GameResetCurrent", this);
    mResetGamesWonButton = button("GameResetWon", this);
    mOptionsButton = button("GameOptions", this);
    mDoneButton = button("GameDone", this);
    buttons->addWidget(mResetCurrentGameButton);
    buttons->addWidget(mResetGamesWonButton);
    buttons->addStretch();
    buttons->addWidget(mOptionsButton);
    buttons->addWidget(mDoneButton);
    outer->addLayout(buttons);
    connect(mResetCurrentGameButton, &QPushButton::clicked, this, &GameBasePanel::ResetCurrentGameButton);
    connect(mResetGamesWonButton, &QPushButton::clicked, this, &GameBasePanel::ResetGamesWonButton);
    connect(mOptionsButton, &QPushButton::clicked, this, &GameBasePanel::OptionsButton);
    connect(mDoneButton, &QPushButton::clicked, this, &GameBasePanel::DoneButton);

    mGameOptionsPanel = new GameOptionsPanel(this);

    // Registered with this as owner, by which the destructor removes it. The aboutToQuit
    // connection needs no such step, as Qt drops it with its context object.
    m_courseObserver = platform::NotificationCenter::instance().addObserver(
        "ChangeGameButtonNotification", [this](const platform::NoteObject&) { changeGameButton(); }, this);
    // Quitting while a game is open keeps what was played.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_engine)
            m_engine->finish();
    });
}

GameBasePanel::~GameBasePanel()
{
    // The labels still exist while finish runs, because QWidget deletes the children only after
    // this body.
    platform::NotificationCenter::instance().removeObserversOf(this);
    if (m_engine)
        m_engine->finish();
}

void GameBasePanel::installGame(std::unique_ptr<GameEngine> engine, QWidget* view, const char* helpKey)
{
    m_engine = std::move(engine);
    m_view = view;
    // Index 0 puts the view above widgets already added to gameArea, and the stretch of 1 gives it
    // the spare height.
    m_gameArea->insertWidget(0, view, 1);
    view->setFocusPolicy(Qt::StrongFocus);
    m_help->setText(display(helpKey));
}

// ---------------------------------------------------------------- callers

bool GameBasePanel::initialize()
{
    // Done gets back the title and the Return key that changeGameButton took away in a course run.
    mDoneButton->setText(display("GameDone"));
    mDoneButton->setDefault(true);
    const bool ok = m_engine->initialize();
    if (m_view)
        m_view->setFocus();
    return ok;
}

void GameBasePanel::setFromCourse() { m_engine->setFromCourse(); }

void GameBasePanel::setGameOptionsTextFileWithGameLevelAndGameColor(const char* name, int16_t level, int color)
{
    m_engine->setGameOptionsTextFileWithGameLevelAndGameColor(name ? name : "", level, color);
}

// ---------------------------------------------------------------- buttons

void GameBasePanel::DoneButton()
{
    m_engine->finish();
    done(kDone);
}

void GameBasePanel::OptionsButton()
{
    mGameOptionsPanel->initializeGameWithOptionsAndTextFileList(m_gameNumber, m_engine->options(),
                                                                m_engine->textList());
    mGameOptionsPanel->exec();
    if (mGameOptionsPanel->isDone()) {
        // The sheet writes over a copy of the engine's options, so a field it does not set keeps
        // its value. After Cancel, isDone is false and the engine is left as it was.
        GameOptionsRec options = m_engine->options();
        mGameOptionsPanel->getGameOptions(options);
        m_engine->applyOptions(options);
    }
    mGameOptionsPanel->hide();
    if (m_view)
        m_view->setFocus();
}

void GameBasePanel::ResetGamesWonButton() { m_engine->resetGamesWon(); }

void GameBasePanel::ResetCurrentGameButton() { m_engine->resetCurrentGame(); }

void GameBasePanel::changeGameButton()
{
    mDoneButton->setText(display("GameCancel"));
    // Escape is the Cancel button's key now (reject); Return no longer presses it.
    mDoneButton->setDefault(false);
    mOptionsButton->setEnabled(false);
    mResetGamesWonButton->setEnabled(false);
}

// ---------------------------------------------------------------- what the engine reports

void GameBasePanel::showScores(const GameScores& scores)
{
    mLevelText->setText(QString::fromStdString(scores.level));
    mCorrectText->setText(QString::number(scores.correct));
    mIncorrectText->setText(QString::number(scores.incorrect));
    mGamesWonText->setText(QString::number(scores.gamesWon));
    // Each label is set every time, so a falling count clears them too: a count of 2 lights 1 and
    // 2 and clears the rest.
    for (int i = 1; i <= GameEngine::kSmileyCount; ++i)
        displaySmileEnabled(i, i <= scores.smileys);
}

void GameBasePanel::displaySmileEnabled(int index, bool enabled)
{
    if (index < 1 || index > GameEngine::kSmileyCount)
        return;
    QLabel* s = mSmiley[index - 1];
    if (enabled)
        s->setPixmap(m_smileyImage);
    else
        s->clear();
}

void GameBasePanel::showTitle(const std::string& title) { setWindowTitle(platform::MacRoman::toQString(title)); }

void GameBasePanel::setMainButtonsEnabled(bool enabled)
{
    mResetCurrentGameButton->setEnabled(enabled);
    // In a course game these three keep what changeGameButton gave them; otherwise the next enable
    // would turn Options and Reset Games Won on again. With no engine installed yet, the panel
    // counts as a menu game.
    if (!m_engine || !m_engine->fromCourse()) {
        mDoneButton->setEnabled(enabled);
        mOptionsButton->setEnabled(enabled);
        mResetGamesWonButton->setEnabled(enabled);
    }
}

void GameBasePanel::endForCourse() { done(kAbortedForCourse); }

// ---------------------------------------------------------------- keys and closing

void GameBasePanel::keyPressEvent(QKeyEvent* event)
{
    // A key the engine does not take goes on to QDialog, where Escape leads to reject and Return
    // to the default button.
    if (m_engine && !event->isAutoRepeat() && m_engine->keyDown(gameKey(event))) {
        event->accept();
        return;
    }
    if (m_engine && event->isAutoRepeat() && gameKey(event) != GameEngine::Key::Other) {
        event->accept(); // a held key answers once
        return;
    }
    QDialog::keyPressEvent(event);
}

void GameBasePanel::reject()
{
    // Escape: Done in a menu game, Cancel in a course game; both save.
    DoneButton();
}

// QDialog::closeEvent calls reject on a visible dialog, which is DoneButton here, so finish is
// called again and exec returns kDone.
void GameBasePanel::closeEvent(QCloseEvent* event)
{
    m_engine->finish();
    QDialog::closeEvent(event);
}
