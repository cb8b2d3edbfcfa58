#include "reader/views/MainViewTest.h"

#include "reader/views/BorderView.h"

MainViewTest::MainViewTest(QWidget* parent) : MainView(parent)
{
    // No source: the record given to setOptions stays as it is.
    engine().setOptionsSource({});
    // Each paint covers the old block and the new one, so the view paints its
    // own background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainViewTest::setOptions(const OptionsRec& options)
{
    OptionsRec rec = options;
    engine().setOptions(rec);
    if (engine().graphics())
        return;
    FontAttribRec font = rec.font;
    font.style = 0;
    setFontAttribute(font);
    const int32_t margin = engine().checkForMargin(rec.windowWidth - kWindowMarginAllowance);
    if (margin != 0)
        rec.font.margin = margin;
    engine().setOptions(rec);
    if (borderView())
        borderView()->setManualMargin(rec.font.margin);
}

QRect MainViewTest::shownBounds()
{
    ReadingEngine& e = engine();
    // A countdown character, a highlighted page and a picture cover the view.
    if (e.graphics() || e.countdownChar() != ' ' || e.isHighlightOption())
        return rect();
    QRect bounds;
    for (int32_t i = 0; i < e.numLines(); ++i)
        bounds |= inkBounds(e.drawnLine(i));
    return bounds & rect();
}

void MainViewTest::paintNow()
{
    m_shown = shownBounds();
    m_shownValid = true;
    const QRect area = m_painted | m_shown;
    // A word from its picture goes straight to the screen; anything else is painted.
    if (copyLineToScreen(area))
        m_painted = m_shown;
    else
        repaint(area);
    m_shownValid = false;
    prepareNextWord();
}

void MainViewTest::paintEvent(QPaintEvent* event)
{
    m_painted = m_shownValid ? m_shown : shownBounds();
    MainView::paintEvent(event);
}
