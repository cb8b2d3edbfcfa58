/*
 * Turns a list of scores into the ticks and line points of the speed and comprehension graphs.
 * plotted picks the records, scale finds the highest speed, and both graph functions reduce the
 * records to plain values for the shared plot, which does the geometry.
 */
#include "training/results/ResultsGraph.h"

#include <algorithm>
#include <cmath>

#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"

std::vector<const ScoreRec*> ResultsGraph::plotted(const FilteredScoresList& list)
{
    // The pointers refer to the list's own records, so the result must not be used after those are
    // gone.
    std::vector<const ScoreRec*> out;
    out.reserve(static_cast<size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        const ScoreRec* rec = list.getScoreAtIndex(i);
        if (rec->percent != -1)
            out.push_back(rec);
    }
    return out;
}

ResultsGraph::Scale ResultsGraph::scale(const std::vector<const ScoreRec*>& results)
{
    int32_t high = 0;
    for (const ScoreRec* r : results)
        high = std::max(high, r->speed);
    // Integer division: a highest speed of 251 gives a middle label of 125.
    return {0, high / 2, high};
}

ResultsGraph::Plot ResultsGraph::plot(const std::vector<double>& values, const QRectF& bounds, double top)
{
    Plot p;
    if (values.empty())
        return p;
    const size_t n = values.size();
    // Dividing by n + 1 leaves room on both sides: 2 results in a width of 100 give a step of 33,
    // at left + 33 and left + 66.
    const double step = std::trunc(bounds.width() / double(n + 1));
    const double bottom = bounds.bottom();
    p.ticks.reserve(n);
    p.line.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
        const double x = bounds.left() + step * double(i + 1);
        p.ticks.emplace_back(x, bottom, x, bottom - kTickHeight);
        // In a height of 200 with a top of 100, the value 50 gives 100, and the point lies 99
        // above the bottom.
        const double height = top > 0 ? values[i] * bounds.height() / top : 0;
        const QPointF point(x, bottom - (height - 1));
        if (i == 0 && n == 1)
            p.line.emplace_back(x - kLoneStroke, point.y());
        p.line.push_back(point);
    }
    return p;
}

ResultsGraph::Plot ResultsGraph::speedPlot(const std::vector<const ScoreRec*>& results, const QRectF& bounds,
                                           int32_t highSpeed)
{
    std::vector<double> values;
    values.reserve(results.size());
    for (const ScoreRec* r : results)
        values.push_back(r->speed);
    return plot(values, bounds, highSpeed);
}

ResultsGraph::Plot ResultsGraph::comprehensionPlot(const std::vector<const ScoreRec*>& results,
                                                   const QRectF& bounds)
{
    std::vector<double> values;
    values.reserve(results.size());
    for (const ScoreRec* r : results)
        values.push_back(r->percent);
    // Measured against a fixed 100, so these heights do not depend on the best result, whereas
    // speeds are measured against the highSpeed passed in.
    return plot(values, bounds, 100);
}
