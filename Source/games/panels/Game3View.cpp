/*
 * Shows a flashed text and then takes the answer, by one of the title buttons or by typing.
 * setFlashText computes the place once and paints at once; setButtonDescriptions or setDataEntry
 * then wipes the flash and brings up its page of the answer stack. Both ways of answering meet in
 * answer(), which clears the question before it calls the handler. The flash area is a nested
 * widget that holds no data of its own and paints from the view's members.
 */
#include "games/panels/Game3View.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "games/core/GameAnswers.h"
#include "games/panels/GameViewStyle.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

// ---------------------------------------------------------------- the answer field

void Game3AnswerEdit::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are accepted here and not passed on, so they neither reach the parent
    // widget nor make QLineEdit emit its own returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit submitted();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- the flash area

class Game3View::FlashArea : public QWidget {
public:
    explicit FlashArea(Game3View& view) : QWidget(&view), m_view(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(480, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The fill comes before the state test because the widget is marked opaque: with no flash
        // to show, this is what wipes the old text.
        p.fillRect(rect(), m_view.backgroundColor());
        if (m_view.m_state != kFlashText)
            return;
        p.setFont(m_view.m_font);
        p.setPen(m_view.textColor());
        const QFontMetricsF fm(m_view.m_font);
        p.drawText(QPointF(m_view.m_textPos.x(), m_view.m_textPos.y() + fm.ascent()), m_view.m_FlashText);
    }

private:
    Game3View& m_view;
};

// ---------------------------------------------------------------- the view

namespace {

QPushButton* answerButton(const QString& title, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    // The space bar belongs to the game, never to a button.
    b->setFocusPolicy(Qt::NoFocus);
    // In a dialog, push buttons are auto-default and could be pressed by Return; this turns that
    // off.
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    return b;
}

} // namespace

Game3View::Game3View(RandomSource& random, QWidget* parent) : QWidget(parent), m_random(random)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_area = new FlashArea(*this);
    column->addWidget(m_area, 1);

    mDescriptionText = new QLabel(this);
    mDescriptionText->setAlignment(Qt::AlignCenter);
    mDescriptionText->setWordWrap(true);
    // Room for two lines is kept even while the label is empty, so a description of one or two
    // lines does not change the height left to the flash area.
    mDescriptionText->setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
    column->addWidget(mDescriptionText);

    // The buttons and the field take turns in one place, so the flash area
    // keeps its size from the flash to the question.
    auto* answers = new QWidget(this);
    m_answerStack = new QStackedLayout(answers);
    m_buttonsPage = new QWidget(answers);
    auto* buttonRow = new QHBoxLayout(m_buttonsPage);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < mAnswerButton.size(); ++i) {
        mAnswerButton[i] = answerButton(QString(), m_buttonsPage);
        buttonRow->addWidget(mAnswerButton[i]);
        // i is captured by value, so each button keeps its own index, which AnswerButton uses to
        // look up the title.
        connect(mAnswerButton[i], &QPushButton::clicked, this, [this, i] { AnswerButton(static_cast<int>(i)); });
    }
    m_entryPage = new QWidget(answers);
    auto* entryRow = new QHBoxLayout(m_entryPage);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->addStretch();
    mAnswerEdit = new Game3AnswerEdit(m_entryPage);
    mAnswerEdit->setMinimumWidth(280);
    mAnswerEdit->setMaxLength(static_cast<int>(gameanswers::kMaxAnswer));
    entryRow->addWidget(mAnswerEdit);
    mOKButton = answerButton(platform::StringTables::text("Display", "GameAnswerOK"), m_entryPage);
    mOKButton->setMinimumWidth(72);
    entryRow->addWidget(mOKButton);
    entryRow->addStretch();
    m_answerStack->addWidget(m_buttonsPage);
    m_answerStack->addWidget(m_entryPage);
    // Fixed from the taller of the OK button and the field, so hiding or showing them does not
    // move the layout.
    answers->setFixedHeight(std::max(mOKButton->sizeHint().height(), mAnswerEdit->sizeHint().height()) + 4);
    column->addWidget(answers);
    connect(mOKButton, &QPushButton::clicked, this, &Game3View::OKButton);
    connect(mAnswerEdit, &Game3AnswerEdit::submitted, this, &Game3View::OKButton);

    setFontAttribute();
    // Has to come last in the constructor, since it uses the label, the buttons and the field.
    clearScreen();
}

QWidget* Game3View::flashArea() const { return m_area; }

void Game3View::initialize()
{
    m_state = kNothing;
    clearScreen();
    m_area->repaint();
}

void Game3View::setOptions(const GameOptionsRec& options)
{
    m_GameOptions = options;
    setFontAttribute();
    m_area->repaint();
}

void Game3View::setFontAttribute()
{
    m_font = gameview::wordFont();
}

QColor Game3View::textColor() const { return gameview::textColor(m_GameOptions.colors); }
QColor Game3View::backgroundColor() const { return gameview::backgroundColor(m_GameOptions.colors); }

// Measures m_FlashText in the current font, so both must be set before the result is used to place
// the text.
QSizeF Game3View::flashTextSize() const
{
    const QFontMetricsF fm(m_font);
    return {fm.horizontalAdvance(m_FlashText), fm.height()};
}

void Game3View::clearFlash()
{
    m_state = kNothing;
    m_area->repaint();
}

void Game3View::idle()
{
    clearScreen();
    clearFlash();
}

// Takes the question away but leaves the flash alone; idle() calls clearFlash as well to empty the
// whole view.
void Game3View::clearScreen()
{
    mDescriptionText->clear();
    for (QPushButton* b : mAnswerButton)
        b->hide();
    mOKButton->hide();
    // Read before the field is hidden and disabled, because either one takes the focus from it and
    // the test would then fail.
    const bool typing = mAnswerEdit->hasFocus();
    mAnswerEdit->clear();
    mAnswerEdit->hide();
    mAnswerEdit->setEnabled(false);
    // The game's keys (Space) come back to the view.
    if (typing)
        setFocus();
}

void Game3View::setFlashText(const std::string& text)
{
    m_FlashText = platform::MacRoman::toQString(text);
    m_state = kFlashText;
    // The text is already stored, so this is the size of the new one. The place is fixed here and
    // not while painting, because the random source is passed along and a repaint must not move
    // the text.
    const QSizeF size = flashTextSize();
    const int W = m_area->width();
    const int H = m_area->height();
    const FlashPoint at = flashTextPlace(W, H, static_cast<float>(size.width()), static_cast<float>(size.height()),
                                         m_GameOptions.textPosition, m_random);
    // The place is the text's lower left corner measured up from the bottom.
    m_textPos = QPointF(at.x, H - at.y - size.height());
    m_area->repaint();
}

void Game3View::setDescription(const std::string& text)
{
    mDescriptionText->setText(platform::MacRoman::toQString(text));
}

void Game3View::setButtonDescriptions(const std::array<std::string, 4>& titles)
{
    // The flash is wiped before any button appears, so text and answers are never on screen
    // together.
    clearFlash();
    // The titles are kept unchanged because the button texts get doubled "&" signs; AnswerButton
    // sends the answer from this copy.
    m_titles = titles;
    m_answerStack->setCurrentWidget(m_buttonsPage);
    for (size_t i = 0; i < mAnswerButton.size(); ++i) {
        // "&" is shown as it is, not taken as a shortcut mark.
        mAnswerButton[i]->setText(platform::MacRoman::toQString(titles[i]).replace(QLatin1Char('&'), "&&"));
        mAnswerButton[i]->show();
    }
}

void Game3View::setDataEntry()
{
    clearFlash();
    m_answerStack->setCurrentWidget(m_entryPage);
    mOKButton->show();
    mAnswerEdit->show();
    // clearScreen left the field disabled, and a disabled widget does not accept the focus, so
    // this must precede setFocus.
    mAnswerEdit->setEnabled(true);
    mAnswerEdit->selectAll();
    mAnswerEdit->setFocus();
}

void Game3View::answer(const std::string& macRomanAnswer)
{
    // The question goes with the answer; the engine counts only the first.
    const AnswerHandler handler = m_onAnswer;
    // Clearing comes before the handler: the other way round it would wipe whatever the handler
    // had put on screen. Without a handler the question still goes, and the answer is dropped.
    clearScreen();
    if (handler)
        handler(macRomanAnswer);
}

void Game3View::AnswerButton(int index)
{
    // Rejects an index outside the four titles before it is used on the array.
    if (index < 0 || index >= static_cast<int>(m_titles.size()))
        return;
    answer(m_titles[index]);
}

void Game3View::OKButton()
{
    // The text is converted into a string of its own before answer() empties the field. An empty
    // field is sent as an empty answer.
    answer(platform::MacRoman::fromQString(mAnswerEdit->text()));
}
