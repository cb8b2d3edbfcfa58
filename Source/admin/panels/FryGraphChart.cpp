/*
 * Turns syllable and sentence counts per 100 words into chart pixels and paints the Fry graph with
 * them. Across, the scale is linear; up, it runs piecewise through knots taken from the plotting
 * table of the readability rules, so the chart agrees with the rows computed there. Grade lines,
 * invalid corners, grid and labels are given in graph units and pass through the same mapping, so
 * a change to it moves them together. Grade numbers are placed where the grade lines cut the
 * chart's diagonal.
 */
#include "admin/panels/FryGraphChart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "admin/readability/ReadabilityRules.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

namespace frychart {

namespace {

// One fixed point of the vertical scale: a sentence count and its pixel row, counted from the top.
struct Knot {
    double sentences;
    double row;
};

// Each row of the plotting table stands for the middle of its interval; the
// top row for the top of the graph.
const std::vector<Knot>& knots()
{
    // Built on first use and then shared, so the table is read once.
    static const std::vector<Knot> k = [] {
        int n = 0;
        const readability::FryRowStep* s = readability::fryRowSteps(&n);
        std::vector<Knot> out;
        // The first step has no lower limit, so it borrows half the width of the second. With
        // limits of 2.0 and 2.5 its knot would lie at 2.0 - 0.25 = 1.75. The table therefore needs
        // at least two steps.
        out.push_back({s[0].upTo - (s[1].upTo - s[0].upTo) / 2, static_cast<double>(s[0].row)});
        for (int i = 1; i < n; ++i)
            out.push_back({(s[i - 1].upTo + s[i].upTo) / 2, static_cast<double>(s[i].row)});
        out.push_back({kMostSentences, static_cast<double>(readability::kFryTopRow)});
        return out;
    }();
    return k;
}

// Interpolates between the two knots around z. With knots (2, 300) and (3, 280), z = 2.5 gives 300
// + 0.5 * -20 / 1 = 290. Knot counts must rise strictly, or the division is by zero and the search
// picks a wrong segment.
double rowOf(double z)
{
    const std::vector<Knot>& k = knots();
    // i stays between 1 and the last index, so both k[i - 1] and k[i] exist for any z.
    size_t i = 1;
    while (i + 1 < k.size() && z > k[i].sentences)
        ++i;
    // Below the first and above the last knot the nearest segment goes on.
    const Knot& a = k[i - 1];
    const Knot& b = k[i];
    return a.row + (z - a.sentences) * (b.row - a.row) / (b.sentences - a.sentences);
}

// The two ends of a grade line in graph units. Entry g - 1 of the table below parts grade g from g
// + 1, and gradeLabelCentre relies on that order.
struct Boundary {
    double fromSyllables, fromSentences, toSyllables, toSentences;
};

// The grade lines of the published graph, traced as straight lines: 1|2 to
// 6|7 run from the left edge to the top, 7|8 to 16|17 from the bottom.
constexpr Boundary kBoundaries[] = {
    {108, 10.0, 134, 25}, {108, 7.7, 142, 25},   {108, 6.4, 148, 25},   {108, 5.6, 155, 25},
    {108, 5.1, 160, 25},  {108, 3.8, 161, 25},   {111.5, 2.0, 167.5, 25}, {123, 2.0, 169, 25},
    {136, 2.0, 170, 25},  {143, 2.0, 173.5, 25}, {148, 2.0, 178, 25},   {155.5, 2.0, 178.5, 25},
    {162, 2.0, 178.5, 25}, {168, 2.0, 178.7, 25}, {174, 2.0, 179, 25},   {179, 2.0, 181, 25},
};

// Maps corner points in the order given. The first need not be repeated at the end, since filling
// a polygon closes it.
QPolygonF area(std::initializer_list<std::pair<double, double>> points)
{
    QPolygonF p;
    for (const auto& [v, z] : points)
        p << chartPoint(v, z);
    return p;
}

QString display(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

// The diagonal from the top left to the bottom right corner crosses every grade line.
QLineF diagonal()
{
    return QLineF(chartPoint(kLeastSyllables, kMostSentences), chartPoint(kMostSyllables, kLeastSentences));
}

// How far along the diagonal the line crosses it, from 0 at the top left to 1 at the bottom right.
// intersects extends both lines without limit, and the line must not be parallel to the diagonal,
// or no crossing is set.
double crossingOnDiagonal(const QLineF& line)
{
    QPointF at;
    const QLineF d = diagonal();
    d.intersects(line, &at);
    return QLineF(d.p1(), at).length() / d.length();
}

} // namespace

// A syllable is 4.5 pixels wide: 108 lands at 0 + 48 + 4 = 52 and 182 at 333 + 52 = 385.
double chartX(double syllablesPer100Words)
{
    return (syllablesPer100Words - 108) * 4.5 + 48 + kMarker / 2;
}

double chartY(double sentencesPer100Words) { return rowOf(sentencesPer100Words) - kMarker / 2; }

QPointF chartPoint(double syllablesPer100Words, double sentencesPer100Words)
{
    return {chartX(syllablesPer100Words), chartY(sentencesPer100Words)};
}

const std::vector<QLineF>& gradeLines()
{
    static const std::vector<QLineF> lines = [] {
        std::vector<QLineF> out;
        // Only the ends are mapped, so a grade line is straight in pixels although the vertical
        // scale is not even.
        for (const Boundary& b : kBoundaries)
            out.emplace_back(chartPoint(b.fromSyllables, b.fromSentences), chartPoint(b.toSyllables, b.toSentences));
        return out;
    }();
    return lines;
}

QPointF gradeLabelCentre(int grade)
{
    // Keeps the indexes below within the 16 lines. Grade 5 lies between lines[3] and lines[4];
    // grades 1 and 17 have a line on one side only and use the diagonal's end for the other.
    grade = std::clamp(grade, 1, 17);
    const std::vector<QLineF>& lines = gradeLines();
    const double from = grade == 1 ? 0.0 : crossingOnDiagonal(lines[grade - 2]);
    const double to = grade == 17 ? 1.0 : crossingOnDiagonal(lines[grade - 1]);
    // Grade 17's band ends in the corner: keep its number clear of the frame.
    const QPointF c = diagonal().pointAt((from + to) / 2);
    const QPointF corner = chartPoint(kMostSyllables, kLeastSentences);
    return {std::min(c.x(), corner.x() - 9), std::min(c.y(), corner.y() - 8)};
}

QPolygonF lowerInvalidArea() { return area({{108, 2.0}, {108, 4.2}, {128, 2.0}}); }

// Follows the curved edge from the top down to the right side, then closes through the top right
// corner.
QPolygonF upperInvalidArea()
{
    return area({{143, 25}, {145, 18.3}, {150, 14.3}, {152, 12.5}, {155, 11.1}, {158, 10.0}, {162, 9.1},
                 {166, 8.3}, {172, 7.7}, {180, 7.55}, {182, 7.5}, {182, 25}});
}

void drawChart(QPainter& p)
{
    // The painter's state is restored at the end, so a caller can go on drawing over the chart
    // with its own settings. Later steps cover earlier ones, so their order matters.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);

    const QRectF plot(QPointF(chartX(kLeastSyllables), chartY(kMostSentences)),
                      QPointF(chartX(kMostSyllables), chartY(kLeastSentences)));
    // Sizes in pixels, as fonts are set.
    const QFont small = ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 11);
    const QFont title = ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 13);
    const QFont grades = ObjUtils::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 14);
    const QColor grid(0xdd, 0xdd, 0xdd);
    const QColor ink(0x20, 0x20, 0x20);
    const QColor band(0x1f, 0x4e, 0x8c);

    // Grid: every 4 syllables across, every labelled sentence count up.
    static constexpr double kSentenceMarks[] = {2.0, 2.5, 3.0, 3.3, 3.5, 3.6, 3.7, 3.8, 4.0, 4.2,
                                                4.3, 4.5, 4.8, 5.0, 5.2, 5.6, 5.9, 6.3, 6.7, 7.1,
                                                7.7, 8.3, 9.1, 10.0, 11.1, 12.5, 14.3, 16.7, 20.0, 25.0};
    p.setPen(QPen(grid, 1));
    // Stops at 180, as 74 is no multiple of 4; the frame drawn later supplies the right edge at
    // 182.
    for (double v = kLeastSyllables; v <= kMostSyllables; v += 4)
        p.drawLine(QPointF(chartX(v), plot.top()), QPointF(chartX(v), plot.bottom()));
    for (double z : kSentenceMarks)
        p.drawLine(QPointF(plot.left(), chartY(z)), QPointF(plot.right(), chartY(z)));

    // The corners without a grade.
    p.setPen(Qt::NoPen);
    // An opaque grey, which hides the grid lines already drawn beneath.
    p.setBrush(QColor(0xc4, 0xc4, 0xc4));
    p.drawPolygon(lowerInvalidArea());
    p.drawPolygon(upperInvalidArea());
    p.setBrush(Qt::NoBrush);

    // Grade lines, clipped to the graph and kept out of the corners.
    p.save();
    QPainterPath inside;
    inside.addRect(plot);
    QPainterPath corners;
    corners.addPolygon(upperInvalidArea());
    corners.addPolygon(lowerInvalidArea());
    // The clip lasts until the inner restore, so the frame and the numbers drawn afterwards are
    // not cut.
    p.setClipPath(inside.subtracted(corners));
    p.setPen(QPen(band, 1.5));
    for (const QLineF& l : gradeLines())
        p.drawLine(l);
    p.restore();

    p.setPen(QPen(ink, 1));
    p.drawRect(plot);

    // Grade numbers along the diagonal.
    p.setFont(grades);
    p.setPen(band);
    const QFontMetricsF gm(grades);
    for (int g = 1; g <= 17; ++g) {
        const QString s = QString::number(g);
        const QPointF c = gradeLabelCentre(g);
        const QRectF r(c.x() - gm.horizontalAdvance(s) / 2 - 2, c.y() - gm.height() / 2, gm.horizontalAdvance(s) + 4,
                       gm.height());
        // The white patch breaks the grid and grade lines behind the number to keep it readable.
        p.fillRect(r, Qt::white);
        p.drawText(r, Qt::AlignCenter, s);
    }

    p.setFont(small);
    p.setPen(ink);
    const QFontMetricsF sm(small);
    const QString invalid = display("FryInvalid");
    // The first point must be the upper left one, so it carries the larger sentence count;
    // swapped, the rectangle would have a negative height.
    p.drawText(QRectF(chartPoint(164, 16.7), chartPoint(182, 12.5)), Qt::AlignCenter, invalid);
    p.drawText(QRectF(chartPoint(108, 2.6), chartPoint(118, 2.0)), Qt::AlignCenter, invalid);

    // Syllables under the graph (a tick every 4, a number every 8), sentences
    // at its left, from the top down, leaving out a number that would crowd
    // the one above it.
    for (double v = kLeastSyllables; v <= kMostSyllables; v += 4) {
        const double x = chartX(v);
        // 108, 116 and so on to 180 get a number and a longer tick; 112 gets a short tick only.
        const bool numbered = static_cast<int>(v - kLeastSyllables) % 8 == 0;
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + (numbered ? 4 : 2)));
        if (numbered)
            p.drawText(QRectF(x - 12, plot.bottom() + 4, 24, sm.height()), Qt::AlignHCenter, QString::number(v, 'f', 0));
    }
    // Far above the chart, so the topmost number is always written.
    double lastY = -1e9;
    for (auto it = std::rbegin(kSentenceMarks); it != std::rend(kSentenceMarks); ++it) {
        const double z = *it;
        const double y = chartY(z);
        p.drawLine(QPointF(plot.left() - 3, y), QPointF(plot.left(), y));
        // The tick is already drawn; only the number is left out. lastY stays at the last number
        // written, so several close marks in a row are measured against that one.
        if (y - lastY < sm.height())
            continue;
        const QString s = z == kMostSentences ? QStringLiteral("25+") : QString::number(z, 'f', 1);
        p.drawText(QRectF(plot.left() - 34, y - sm.height() / 2, 30, sm.height()), Qt::AlignRight | Qt::AlignVCenter, s);
        lastY = y;
    }

    p.setFont(title);
    const QFontMetricsF tm(title);
    p.drawText(QRectF(plot.left(), plot.bottom() + 6 + sm.height(), plot.width(), tm.height() + 2), Qt::AlignHCenter,
               display("FryAxisSyllables"));
    p.save();
    // After the turn, x runs up the page and y to the right, so a rectangle centred on 0 along x
    // centres the caption on the plot's height.
    p.translate(4, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), tm.height() + 2), Qt::AlignHCenter,
               display("FryAxisSentences"));
    p.restore();
    p.drawText(QRectF(plot.left(), plot.top() - tm.height() - 8, plot.width(), tm.height() + 2), Qt::AlignHCenter,
               display("FryGradeCaption"));
    p.restore();
}

} // namespace frychart
