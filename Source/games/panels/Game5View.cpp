/*
 * Draws one page of laid-out words, marks one word in green or red, and turns left clicks into
 * game coordinates; a second widget paints a percent bar. The words are laid out by
 * mapWordsToScreen, then startDisplay shows page 1 and showPage moves on. These calls only set
 * members and repaint, and paintEvent draws from the members. The word list is held by pointer, so
 * it has to stay alive while text is shown.
 */
#include "games/panels/Game5View.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "games/core/GameTextFormat.h"
#include "games/core/SearchScanRules.h"
#include "games/panels/GameViewStyle.h"
#include "platform/MacRoman.h"

// ---------------------------------------------------------------- the text view

Game5View::Game5View(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase an opaque widget before painting, so paintEvent has to fill the whole rect
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    mDescriptionText = new QLabel(this);
    mDescriptionText->setAlignment(Qt::AlignCenter);
    mDescriptionText->setWordWrap(true);
    mDescriptionText->setTextFormat(Qt::PlainText);
    layout->addWidget(mDescriptionText);
    setFontAttribute();
}

void Game5View::initialize()
{
    m_state = kNothing;
    repaint();
}

void Game5View::setOptions(const GameOptionsRec& options)
{
    m_GameOptions = options;
    setFontAttribute();
    repaint();
}

void Game5View::setFontAttribute()
{
    m_font = gameview::wordFont();
    mDescriptionText->setFont(m_font);
    QPalette palette = mDescriptionText->palette();
    palette.setColor(QPalette::WindowText, textColor());
    mDescriptionText->setPalette(palette);
}

QColor Game5View::textColor() const { return gameview::textColor(m_GameOptions.colors); }
QColor Game5View::backgroundColor() const { return gameview::backgroundColor(m_GameOptions.colors); }

int Game5View::mapWordsToScreen(std::vector<GameWordRec>& words)
{
    m_pWordList = &words;
    m_OutlineIdx = -1;
    const QFontMetricsF fm(m_font);
    searchscan::Metrics m;
    m.width = width();
    m.height = height();
    m.originX = 0;
    m.lineHeight = static_cast<float>(fm.boundingRect(QStringLiteral("Just a string")).height());
    // Widths are measured in the font paintEvent draws with, so the boxes fit the drawn words. The
    // callback holds fm by reference and is good only during this call.
    m.measure = [&fm](std::string_view token) {
        return static_cast<float>(fm.horizontalAdvance(platform::MacRoman::toQString(token)));
    };
    m_MaxPageNum = searchscan::mapWordsToScreen(words, m);
    return m_MaxPageNum;
}

void Game5View::displayQuestion(const QString& instruction)
{
    m_CurPageNum = 0;
    m_OutlineIdx = -1;
    mDescriptionText->setText(instruction);
    mDescriptionText->setVisible(!instruction.isEmpty());
}

void Game5View::hideDisplayQuestion() { mDescriptionText->hide(); }

void Game5View::startDisplay()
{
    m_CurPageNum = 1;
    hideDisplayQuestion();
    m_state = kText;
    repaint();
}

void Game5View::showPage(int page)
{
    // std::clamp needs low <= high, so with no pages the upper bound is still 1. With 3 pages, 0
    // gives 1 and 5 gives 3.
    m_CurPageNum = std::clamp(page, 1, std::max(1, m_MaxPageNum));
    repaint();
}

void Game5View::outlineWord(int index, bool right)
{
    m_OutlineIdx = index;
    m_outlineRight = right;
    repaint();
}

void Game5View::idle()
{
    m_state = kNothing;
    repaint();
}

// With a height of 380, top 356 and bottom 336 give a box at y 24 that is 20 high.
QRectF Game5View::boxOf(const GameWordRec& w) const
{
    // The game's boxes are measured up from the bottom edge.
    return QRectF(w.left, height() - w.top, w.right - w.left, w.top - w.bottom);
}

void Game5View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    if (m_state != kText || !m_pWordList)
        return;
    p.setFont(m_font);
    p.setPen(textColor());
    const QFontMetricsF fm(m_font);
    auto draw = [&](const GameWordRec& w) {
        const QRectF box = boxOf(w);
        // drawText takes the baseline, so the ascent is added to the top of the box.
        p.drawText(QPointF(box.left(), box.top() + fm.ascent()), platform::MacRoman::toQString(w.word));
    };
    for (const GameWordRec& w : *m_pWordList)
        if (w.page == m_CurPageNum && !SearchTokenReader::isLineEndToken(w.word))
            draw(w);
    if (m_OutlineIdx >= 0 && m_OutlineIdx < static_cast<int>(m_pWordList->size())) {
        const GameWordRec& w = (*m_pWordList)[static_cast<size_t>(m_OutlineIdx)];
        if (w.page == m_CurPageNum) {
            // The fill covers the word drawn by the loop above, so it is drawn again on top.
            p.fillRect(boxOf(w), m_outlineRight ? QColor(0, 255, 0) : QColor(255, 0, 0));
            draw(w);
        }
    }
}

void Game5View::mousePressEvent(QMouseEvent* event)
{
    if (m_state != kText || !m_onClick || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    // The reverse of boxOf: a click at y 100 in a view 380 high is passed on as 280.
    m_onClick(static_cast<float>(at.x()), static_cast<float>(height() - at.y()));
}

// ---------------------------------------------------------------- the time bar

Game5ProgressView::Game5ProgressView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(14);
}

void Game5ProgressView::updatePercent(float percent)
{
    m_fPercent = std::clamp(percent, 0.0f, 100.0f);
    repaint();
}

void Game5ProgressView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel pen draws one pixel past the width and height, so both are cut by one to keep
    // the frame inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (m_fPercent > 0) {
        // The fill stays inside the frame: in a bar 202 wide, 25 percent fills 50 of the inner 200
        // pixels.
        const double fill = (r.width() - 2) * double(m_fPercent) / 100.0;
        p.fillRect(QRectF(r.x() + 1, r.y() + 1, fill, r.height() - 2), QColor(0, 255, 0));
    }
}
