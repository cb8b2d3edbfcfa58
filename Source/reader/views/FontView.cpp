/*
 * Keeps its own copy of a set of font attributes and paints a two-part sample from it. The setters
 * change that copy and call update(), so painting comes later from the event loop, and several
 * changes in a row can end in one repaint. paintEvent works from the members alone; initalize is
 * what fills them from the current options.
 */
#include "reader/views/FontView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "foundation/options/CurrentOptions.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/OptionPanelRules.h"

using namespace panelrules::fontcolors;

FontView::FontView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(520, 110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FontView::initalize()
{
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    setFontTraits(rec.font);
}

void FontView::setFontTraits(const FontAttribRec& traits)
{
    ObjUtils::copyFontTraitFromTrait(m_fontTraits, traits);
    m_fontName = m_fontTraits.fontName;
    update();
}

void FontView::setFont(const QFont& font)
{
    // A font sized in pixels reports a point size of -1, so the size held before stays. Fractions
    // are cut, not rounded: 12.7 becomes 12.
    if (font.pointSizeF() > 0)
        m_fontTraits.size = static_cast<int32_t>(std::trunc(font.pointSizeF()));
    // Without a stored name the old one stays, even if the size has just changed.
    if (const auto name = storedFontName(font)) {
        m_fontName = *name;
        setFontName(m_fontTraits, *name);
    }
    update();
}

void FontView::setColor(ColorRec& target, const QColor& c)
{
    target = colorFromQColor(c);
    update();
}

void FontView::setFontColor(const QColor& c) { setColor(m_fontTraits.fontColor, c); }
void FontView::setBackgroundColor(const QColor& c) { setColor(m_fontTraits.backgroundColor, c); }
void FontView::setHighlightFontColor(const QColor& c) { setColor(m_fontTraits.highlightFontColor, c); }
void FontView::setHighlightBackgroundColor(const QColor& c) { setColor(m_fontTraits.highlightBackgroundColor, c); }

void FontView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF bounds = rect();
    p.fillRect(bounds, qcolorFromColorRec(m_fontTraits.backgroundColor));

    const QFont font = ObjUtils::fontWithNameSize(m_fontName.c_str(), m_fontTraits.size);
    p.setFont(font);
    // Advances, so the blank after "&" counts.
    const QFontMetricsF fm(font, this);
    const QString text = QString::fromLatin1(kText);
    const QString leading = QString::fromLatin1(kLeading);
    const QString highlight = QString::fromLatin1(kHighlight);
    const qreal w = fm.horizontalAdvance(text);
    const qreal h = fm.height();
    const qreal w1 = fm.horizontalAdvance(leading);
    // Centred by the full text's width: 200 wide in a view of 520 gives x = 260 - 100 = 160.
    const qreal x = bounds.center().x() - w / 2;
    const qreal y = bounds.center().y() - h / 2;

    p.setPen(qcolorFromColorRec(m_fontTraits.fontColor));
    // drawText takes the baseline, while y is the top of the line, hence the ascent.
    p.drawText(QPointF(x, y + fm.ascent()), leading);
    // Filled before the second drawText, whose glyphs it would otherwise cover.
    p.fillRect(QRectF(x + w1, y, fm.horizontalAdvance(highlight), h),
               qcolorFromColorRec(m_fontTraits.highlightBackgroundColor));
    p.setPen(qcolorFromColorRec(m_fontTraits.highlightFontColor));
    p.drawText(QPointF(x + w1, y + fm.ascent()), highlight);
}
