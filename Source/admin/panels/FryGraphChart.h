#pragma once
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <vector>

class QPainter;

// The Fry readability graph as the program draws it: syllables per 100 words
// across (108 to 182), sentences per 100 words up (2.0 to 25), the grade
// bands 1 to 17 between their boundary lines, and the two corners where the
// graph gives no grade. Drawn to the plotting pixels of TextStats::fryGraphPoint:
// a text's point (x, row) is the lower left corner of its 8 by 8 marker, so a
// value sits at the marker's centre, (x + 4, row - 4) from the top left.
namespace frychart {

inline constexpr int kWidth = 440;
inline constexpr int kHeight = 350;
inline constexpr double kMarker = 8;

inline constexpr double kLeastSyllables = 108;
inline constexpr double kMostSyllables = 182;
inline constexpr double kLeastSentences = 2.0;
inline constexpr double kMostSentences = 25.0;

// Pixels from the top left of the chart (continuous forms of the plotting
// column and row, at the marker's centre).
double chartX(double syllablesPer100Words);
double chartY(double sentencesPer100Words);
QPointF chartPoint(double syllablesPer100Words, double sentencesPer100Words);

// The lines between grade g and g + 1 (g = 1 to 16), in pixels.
const std::vector<QLineF>& gradeLines();
// Where the number of grade 1 to 17 is written (its centre).
QPointF gradeLabelCentre(int grade);
// The corners of the graph that give no grade, in pixels.
QPolygonF lowerInvalidArea();
QPolygonF upperInvalidArea();

// Draws the whole chart into a kWidth by kHeight area at the painter's origin.
void drawChart(QPainter& painter);

} // namespace frychart
