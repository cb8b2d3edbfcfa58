/*
 * Shows what a ReadingEngine has laid out and hands each change of text, font, options or size on
 * to that engine. The setters change the engine first and then call update(), so painting happens
 * later, from the event loop, with whatever the engine holds by then. paintEvent shows one of
 * three things: the image drill, a lone countdown character, or the block's lines.
 */
#include "MainView.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include "CurrentOptions.h"
#include "GradientFill.h"
#include "MacRoman.h"
#include "ObjUtils.h"

namespace {

QString displayString(std::string_view bytes) { return platform::MacRoman::toQString(bytes); }

} // namespace

MainView::MainView(QWidget* parent) : QWidget(parent)
{
    m_engine.setOptionsSource([](OptionsRec* rec) { CurrentOptions::instance().getOptions(rec); });
    m_engine.setNeedsDisplayHandler([this] { update(); });
    m_engine.setViewSize(static_cast<float>(width()), static_cast<float>(height()));
    m_engine.reset();
}

MainView::~MainView() = default;

void MainView::initDataWithSize(char* data, int32_t size)
{
    // Only the pointer is dropped here; the caller owns the list and has to delete it.
    m_pDispImg = nullptr;
    m_engine.initDataWithSize(data, size);
    update();
}

void MainView::setFontAttribute(const FontAttribRec& font)
{
    m_engine.setFontAttribute(font);
    update();
}

void MainView::displayChar(char c)
{
    m_engine.displayChar(c);
    update();
}

void MainView::setGraphicsList(DispImg* list)
{
    m_pDispImg = list;
    m_engine.setGraphics(true);
    update();
}

void MainView::optionsUpdate()
{
    m_engine.optionsUpdate();
    update();
}

QFont MainView::textFont()
{
    // The measure's own font comes first, so that drawn text is as wide as the layout assumed. Any
    // other kind of measure gives no font, and one is built from the record's name and size.
    if (const auto* measure = dynamic_cast<const FontTextMeasure*>(&m_engine.textMeasure()))
        return measure->font();
    const FontAttribRec& f = m_engine.fontAttribute();
    return ObjUtils::fontWithNameSize(f.fontName, f.size);
}

void MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An image drill needs the new size too, because text loaded after it is laid out for the view
    // as it is then.
    m_engine.setViewSize(static_cast<float>(width()), static_cast<float>(height()));
    // The block is laid out anew for the new size before it is drawn.
    if (m_engine.hasText() && !m_engine.graphics())
        m_engine.refreshDisplay();
}

void MainView::drawImageDrill(QPainter&)
{
    // Image drills paint their current picture here once their list exists;
    // until then the view stays empty rather than showing stale text.
}

void MainView::drawString(QPainter& p, const ReadingEngine::DrawnLine& line, bool highlight)
{
    if (line.text.empty())
        return;
    const FontAttribRec& font = m_engine.fontAttribute();
    // The engine holds Mac Roman bytes: widths are asked for with those bytes, and only the
    // painter gets the converted string.
    const QString s = displayString(line.text);
    if (highlight) {
        const QRectF box(line.x, line.y, m_engine.stringWidth(line.text), m_engine.lineHeight());
        p.fillRect(box, colorFromRec(font.highlightBackgroundColor));
    }
    // With a line top at y = 100 and an ascent of 12, the text goes to baseline 112.
    p.setPen(colorFromRec(highlight ? font.highlightFontColor : font.fontColor));
    // Layout gives the top-left of the line box; the painter wants the baseline.
    p.drawText(QPointF(line.x, line.y + QFontMetricsF(p.font()).ascent()), s);
}

void MainView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_engine.graphics()) {
        drawImageDrill(p);
        return;
    }
    const FontAttribRec& font = m_engine.fontAttribute();
    p.fillRect(rect(), colorFromRec(font.backgroundColor));
    // drawString reads the ascent from the painter's font, so the font must be set before the
    // first line.
    p.setFont(textFont());

    const bool highlight = m_engine.isHighlightOption();
    // A space stands for no countdown; any other character is drawn alone and hides the block.
    if (m_engine.countdownChar() != ' ') {
        drawString(p, m_engine.drawnCountdown(), highlight);
        return;
    }
    if (m_engine.numLines() == 0)
        return;
    // The page rows go first, in plain colours, so that the highlighted block is painted over
    // them.
    if (highlight)
        for (int32_t i = 0; i < m_engine.numBackgroundLines(); ++i)
            drawString(p, m_engine.drawnBackgroundLine(i), false);
    for (int32_t i = 0; i < m_engine.numLines(); ++i)
        drawString(p, m_engine.drawnLine(i), highlight);
}
