/*
 * Keeps a shared list of scores with the results picked from it, and paints them as ticks and a
 * line whose points a subclass works out from the view's current size.
 */
#include "training/panels/TestGraphViews.h"

#include <QPainter>
#include <QPen>

#include "foundation/stores/FilterOptions.h"

// Qt does not clear the background of an opaque widget, so paintEvent() must fill the whole
// rectangle itself, even with no results.
TestGraphView::TestGraphView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TestGraphView::setList(std::shared_ptr<const FilteredScoresList> list)
{
    // The list is stored first because m_results holds pointers obtained from it; holding both
    // together keeps them matched.
    m_pList = std::move(list);
    m_results = m_pList ? ResultsGraph::plotted(*m_pList) : std::vector<const ScoreRec*>{};
    update();
}

void TestGraphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), Qt::black);
    if (m_results.empty())
        return;
    const ResultsGraph::Plot points = plot();
    p.setPen(QPen(Qt::red, 1));
    p.drawLines(points.ticks.data(), static_cast<int>(points.ticks.size()));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::yellow, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(points.line.data(), static_cast<int>(points.line.size()));
}

ResultsGraph::Plot TestSpeedView::plot() const { return ResultsGraph::speedPlot(m_results, QRectF(rect()), m_highSpeed); }

ResultsGraph::Plot TestComprehensionView::plot() const { return ResultsGraph::comprehensionPlot(m_results, QRectF(rect())); }
