/*
 * Builds the panel shared by both Eye-Span games, with the game number choosing the help name and
 * whether a key word label exists. The engine drives the view, and the view's keyWordChanged
 * signal fills the label.
 */
#include "games/panels/EyeSpanGamePanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "games/panels/Game1View.h"
#include "platform/StringTables.h"

EyeSpanPanel::EyeSpanPanel(int game, const GameServices& services, QWidget* parent)
    : GameBasePanel(game, services, parent)
{
    // The view is made first because the engine is constructed with a reference to it.
    m_view = new Game1View(*this->services().random, this);
    installGame(std::make_unique<EyeSpanEngine>(game, this->services(), *this, *m_view), m_view,
                game == kEyeSpanGame ? "EyeSpanHelp" : "EyeSpanCompHelp");
    if (game == kEyeSpanCompGame) {
        // Made for game 2 only; in game 1 m_keyWord stays null.
        m_keyWord = new QLabel(this);
        m_keyWord->setAlignment(Qt::AlignCenter);
        QFont f = m_keyWord->font();
        f.setPixelSize(16);
        f.setBold(true);
        m_keyWord->setFont(f);
        m_keyWord->setMinimumHeight(24);
        gameArea()->addWidget(m_keyWord);
        connect(m_view, &Game1View::keyWordChanged, this, [this](const QString& word) {
            m_keyWord->setText(word.isEmpty() ? QString()
                                              : platform::StringTables::text("Display", "GameKeyWord")
                                                    .replace(QStringLiteral("%@"), word));
            // Paints at once instead of waiting for the event loop, in step with the view's own
            // repaint calls.
            m_keyWord->repaint();
        });
    }
    resize(660, 560);
}

EyeSpanGamePanel::EyeSpanGamePanel(QWidget* parent, const GameServices& services)
    : EyeSpanPanel(kEyeSpanGame, services, parent)
{
}

EyeSpanCompGamePanel::EyeSpanCompGamePanel(QWidget* parent, const GameServices& services)
    : EyeSpanPanel(kEyeSpanCompGame, services, parent)
{
}
