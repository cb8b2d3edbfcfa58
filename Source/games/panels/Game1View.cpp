/*
 * Paints what the engine last asked for: each drawing call stores its data and m_state, then
 * repaints at once, and paintEvent only reads them. Word places are worked out once per drawWords
 * call and kept in m_TextPos. The key word is not painted here but sent out as a signal, and going
 * idle sends an empty one.
 */
#include "games/panels/Game1View.h"

#include <QFontMetricsF>
#include <QPainter>

#include "games/panels/GameViewStyle.h"
#include "platform/MacRoman.h"

Game1View::Game1View(RandomSource& random, QWidget* parent) : QWidget(parent), m_random(random)
{
    // Qt no longer clears the background itself, so paintEvent must fill the whole rectangle on
    // each call.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 260);
    setFontAttribute();
}

void Game1View::initialize()
{
    m_linePercent = 0;
    m_state = kNothing;
    emit keyWordChanged(QString());
    repaint();
}

void Game1View::setOptions(const GameOptionsRec& options)
{
    m_GameOptions = options;
    setFontAttribute();
    repaint();
}

void Game1View::setFontAttribute()
{
    m_font = gameview::wordFont();
}

QColor Game1View::textColor() const { return gameview::textColor(m_GameOptions.colors); }
QColor Game1View::backgroundColor() const { return gameview::backgroundColor(m_GameOptions.colors); }

void Game1View::idle()
{
    m_state = kNothing;
    emit keyWordChanged(QString());
    repaint();
}

void Game1View::drawStartLine(float percent)
{
    m_linePercent = percent;
    m_state = kStartLine;
    repaint();
}

void Game1View::drawWords(const std::array<std::string, 4>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
        m_word[i] = platform::MacRoman::toQString(words[i]);
    m_state = kWords;
    // Needs the new words in m_word, whose widths it measures, and must finish before the repaint
    // that uses the places.
    setTextPoints();
    repaint();
}

void Game1View::showKeyWord(const std::string& word) { emit keyWordChanged(platform::MacRoman::toQString(word)); }

// Kept out of paintEvent because the rows may be drawn at random, and a mere repaint would move
// the words. The origin stays 0, as painting uses the widget's own coordinates.
void Game1View::setTextPoints()
{
    const QFontMetricsF fm(m_font);
    EyeSpanMetrics m;
    m.width = static_cast<float>(width());
    m.height = static_cast<float>(height());
    for (size_t i = 0; i < m_word.size(); ++i)
        m.wordWidths[i] = static_cast<float>(fm.horizontalAdvance(m_word[i]));
    m.spaceWidth = static_cast<float>(fm.horizontalAdvance(QLatin1Char(' ')));
    m.firstWordHeight = static_cast<float>(fm.height());
    eyeSpanTextPoints(m, m_GameOptions, m_random, m_TextPos);
}

void Game1View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    const bool dark = m_GameOptions.colors != 1;
    if (m_state == kStartLine && m_linePercent > 0) {
        // Half the line's length: 100 percent gives 55 to each side of the centre, 40 percent
        // gives 22.
        const double half = m_linePercent * 55.0 / 100.0;
        const double xc = width() / 2.0;
        const double yc = height() / 2.0;
        p.setPen(QPen(dark ? Qt::white : Qt::black, 1));
        p.drawLine(QPointF(xc - half, yc), QPointF(xc + half, yc));
    }
    if (m_state == kWords) {
        const int n = m_GameOptions.numWordsToFlash;
        if (n < 2 || n > 4)
            return;
        p.setFont(m_font);
        p.setPen(textColor());
        // The stored y is the top of the word, but drawText takes the baseline, so the ascent is
        // added.
        const QFontMetricsF fm(m_font);
        for (int i = 0; i < n; ++i)
            p.drawText(QPointF(m_TextPos[i].x, m_TextPos[i].y + fm.ascent()), m_word[i]);
    }
}
