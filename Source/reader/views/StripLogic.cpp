/*
 * Converts between speeds, percentages, times and points on the strips. The functions work from
 * their arguments alone, so they share no state and need no order of calls. Conversions to whole
 * speeds and percentages truncate, so going from a value to a point and back can lose one unit.
 * Differences of speeds are taken in 64 bits, and speeds worked out from them are brought back
 * into the int32 range.
 */
#include "reader/views/StripLogic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace stripgeom {

QPointF viewFromWidget(const QPointF& widgetPos, qreal height)
{
    return QPointF(widgetPos.x(), height - widgetPos.y());
}

QPointF widgetFromView(const QPointF& viewPt, qreal height)
{
    return QPointF(viewPt.x(), height - viewPt.y());
}

QRectF widgetFromView(const QRectF& viewRect, qreal height)
{
    // The rectangle's top edge becomes its origin, so the height is subtracted as well: y = 105
    // and height 14 in a view 150 high give 150 - 105 - 14 = 31.
    return QRectF(viewRect.x(), height - viewRect.y() - viewRect.height(), viewRect.width(), viewRect.height());
}

bool pointInRect(const QPointF& p, const QRectF& r)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace stripgeom

namespace {

// Options come from files nobody checks: keep every result a valid int32.
int32_t truncToInt32(double v)
{
    // Only NaN differs from itself. It would pass through the clamp unchanged, and converting it
    // to an integer is undefined.
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

int32_t clampToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Widened before subtracting, since limits at opposite ends of the int32 range would overflow.
int64_t span(const OptionsRec& o) { return int64_t(o.highSpeed) - o.lowSpeed; }

} // namespace

namespace controlstrip {

QRectF segmentRect(int n)
{
    return QRectF(kBarLeft + kSegmentWidth * n, kBarBottom, kSegmentWidth, 14 + 3 * n);
}

QRectF barFrame()
{
    return QRectF(kBarLeft, kBarBottom, kSegmentWidth * kSegments, 14 + 3 * (kSegments - 1) + 1);
}

int64_t barUnit(const OptionsRec& o) { return span(o) / 19; }

int barIndexForSpeed(const OptionsRec& o)
{
    const int64_t unit = barUnit(o);
    // Guards the division below; a span of less than 19 in size gives a unit of 0.
    if (unit == 0)
        return o.speed > o.lowSpeed ? kSegments - 1 : 0;
    const int64_t index = (int64_t(o.speed) - o.lowSpeed) / unit;
    // The truncated unit can overshoot the bar: limits 0 and 56 give a unit of 2, so speed 56
    // yields 28 and is held at 19.
    return int(std::clamp<int64_t>(index, 0, kSegments - 1));
}

std::optional<int> segmentForClick(const QPointF& viewPt)
{
    const int dx = int(std::trunc(viewPt.x() - kBarLeft));
    // The upper bound of 159 keeps the index within the bar, as 159 / 8 = 19.
    if (dx < 1 || dx > 159)
        return std::nullopt;
    const int n = dx / kSegmentWidth;
    const int dy = int(std::trunc(viewPt.y() - kBarBottom));
    // Segments grow by 3 points each, so the hit height depends on n: dx = 20 picks segment 2,
    // where dy = 19 hits and dy = 20 misses.
    if (dy >= 3 * n + 14)
        return std::nullopt;
    return n;
}

int32_t speedForSegment(const OptionsRec& o, int n)
{
    // Keeps the fraction that barUnit drops. For limits 0 and 398 the step is about 20.95, so
    // segment 19 lands at about 398; the whole unit of 20 would reach 380.
    const float step = float(double(span(o)) / 19.0);
    const float speed = float(o.lowSpeed) + step * float(n);
    return truncToInt32(speed);
}

std::optional<SpeedStep> speedStepFromName(const std::string& name)
{
    if (name == "FasterSpeedBarUnitNotification")
        return SpeedStep::FasterBarUnit;
    if (name == "SlowerSpeedBarUnitNotification")
        return SpeedStep::SlowerBarUnit;
    if (name == "FasterSpeedOneUnitNotification")
        return SpeedStep::FasterOneUnit;
    if (name == "SlowerSpeedOneUnitNotification")
        return SpeedStep::SlowerOneUnit;
    return std::nullopt;
}

bool applySpeedStep(OptionsRec& o, SpeedStep step)
{
    // Bar steps stop at the limit and report true even if the speed stays the same: 475 plus a
    // unit of 20 under a limit of 480 gives 480. One-unit steps that would cross the limit report
    // false and leave the record alone.
    const int64_t unit = barUnit(o);
    const int64_t speed = o.speed;
    switch (step) {
    case SpeedStep::FasterBarUnit:
        o.speed = clampToInt32(std::min<int64_t>(o.highSpeed, speed + unit));
        return true;
    case SpeedStep::SlowerBarUnit:
        o.speed = clampToInt32(std::max<int64_t>(o.lowSpeed, speed - unit));
        return true;
    case SpeedStep::FasterOneUnit:
        if (speed + 1 > o.highSpeed)
            return false;
        o.speed = int32_t(speed + 1);
        return true;
    case SpeedStep::SlowerOneUnit:
        if (speed - 1 < o.lowSpeed)
            return false;
        o.speed = int32_t(speed - 1);
        return true;
    }
    return false;
}

QString formatClock(int64_t seconds)
{
    // Negative times show as 00:00.
    const int64_t s = std::max<int64_t>(0, seconds);
    // A time past 99:59 shows its hours.
    if (s >= 6000)
        return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(s / 3600), int(s / 60 % 60), int(s % 60));
    return QString::asprintf("%02d:%02d", int(s / 60), int(s % 60));
}

QString formatWordsPerMinute(int64_t wpm)
{
    return wpm < 0 ? QStringLiteral("?") : QString::number(wpm);
}

QString formatFactor(int64_t wpm)
{
    if (wpm < 0)
        return QStringLiteral("?");
    const float f = float(wpm) / 250.0f;
    const QString text = QString::asprintf(f < 1.0f ? "%3.1f x" : "%6.1f x", double(f));
    // The wider format pads with blanks: 500 words per minute is first "   2.0 x" and is returned
    // as "2.0 x".
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    return text.mid(blanks);
}

int64_t averageWpm(int64_t totalWords, int64_t totalMs)
{
    if (totalMs <= 0)
        return 0;
    return totalWords * 60000 / totalMs;
}

} // namespace controlstrip

namespace sliderstrip {

int percentFromX(float x)
{
    const float d = std::max(0.0f, x - kTrackLeft);
    // Past the end the numerator is pinned to 31500, which makes the result exactly 100.
    const double scaled = d > kTrackLength ? 31500.0 : double(d) * 100.0;
    return int(std::trunc(scaled / 315.0));
}

float xFromPercent(int percent) { return float(percent) * 315.0f / 100.0f + kTrackLeft; }

bool pressHitsTrack(const QPointF& viewPt, qreal height)
{
    return viewPt.x() >= kTrackLeft && viewPt.x() <= kPressRight && viewPt.y() >= 0 && viewPt.y() < height;
}

float clampToTrack(float x) { return std::clamp(x, kTrackLeft, kTrackRight); }

} // namespace sliderstrip

namespace speedbar {

int32_t speedFromX(const OptionsRec& o, float x)
{
    const float f = std::min(std::max(0.0f, x - kTrackLeft), kTrackLength) / kTrackLength;
    const float speed = float(o.lowSpeed) + float(span(o)) * f;
    return truncToInt32(speed);
}

float xFromSpeed(const OptionsRec& o)
{
    // Equal limits would make perPoint zero and the division below meaningless.
    if (o.highSpeed == o.lowSpeed)
        return kTrackLeft;
    // Speed units per point of track: limits 100 and 1210 give 10, so speed 655 lies at 555 / 10 +
    // 27 = 82.5.
    const float perPoint = float(span(o)) / kTrackLength;
    return float(int64_t(o.speed) - o.lowSpeed) / perPoint + kTrackLeft;
}

float clampToTrack(float x) { return std::clamp(x, kTrackLeft, kTrackRight); }

bool pressHitsTrack(const QPointF& clampedViewPt, qreal height)
{
    return stripgeom::pointInRect(clampedViewPt, QRectF(kTrackLeft, 0, kTrackLength, height));
}

} // namespace speedbar
