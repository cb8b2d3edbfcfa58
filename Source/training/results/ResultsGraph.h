#pragma once
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

struct ScoreRec;
class FilteredScoresList;

// The two results graphs as point lists, in the view's Qt coordinates (y
// grows downward). The rules are those of a view whose y grows upward from
// its bottom edge, flipped once here: result i of n lies at x = left +
// trunc(width / (n + 1)) x (i + 1) and at the height value x height / top - 1
// above the bottom edge; a red tick 6 points high marks each result at the
// bottom, and one yellow line joins the results (a lone result is a short
// level stroke from 2 points to its left).
//
// A cancelled test (-1 percent) has no score: it is never plotted, on either
// graph, whatever list is handed in.
class ResultsGraph {
public:
    static constexpr double kTickHeight = 6;
    static constexpr double kLoneStroke = 2;

    // The labels of the speed scale: 0, half the highest speed, the highest.
    struct Scale {
        int32_t low = 0;
        int32_t mid = 0;
        int32_t high = 0;
    };
    struct Plot {
        std::vector<QLineF> ticks;
        std::vector<QPointF> line; // the yellow line, in order
    };

    // The results a graph shows: the list's, cancelled tests left out.
    static std::vector<const ScoreRec*> plotted(const FilteredScoresList& list);
    // The highest speed among them (0 for none).
    static Scale scale(const std::vector<const ScoreRec*>& results);

    static Plot speedPlot(const std::vector<const ScoreRec*>& results, const QRectF& bounds, int32_t highSpeed);
    static Plot comprehensionPlot(const std::vector<const ScoreRec*>& results, const QRectF& bounds);
    // The plot of values against a top; a top of 0 or less (every speed 0)
    // puts each value where 0 goes, one point below the bottom edge.
    static Plot plot(const std::vector<double>& values, const QRectF& bounds, double top);
};
