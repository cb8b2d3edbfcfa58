#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/options/OptionsRec.h"

// The arithmetic of the two control strips and the speed bar, kept apart from
// the widgets so it can be checked without windows.
//
// The strips' geometry is given with the origin at the bottom left and y
// growing upward. Qt widgets count from the top left; stripgeom converts
// between the two, and nothing else flips a y coordinate.
namespace stripgeom {

// A widget position (top-left origin) as a strip point (bottom-left origin).
QPointF viewFromWidget(const QPointF& widgetPos, qreal height);
// A strip point as a widget position.
QPointF widgetFromView(const QPointF& viewPt, qreal height);
// A strip rectangle (origin at its bottom left corner) as a widget rectangle.
QRectF widgetFromView(const QRectF& viewRect, qreal height);
// NSPointInRect: the left and bottom edges belong to the rectangle, the right
// and top edges do not.
bool pointInRect(const QPointF& p, const QRectF& r);

} // namespace stripgeom

// The bottom strip: twenty-segment bar, speed steps and read-outs.
namespace controlstrip {

constexpr int kSegments = 20;
// Segment n (0-based) lies at x = 16 + 8n, is 8 wide, rises from y = 105 and
// is 14 + 3n tall.
constexpr int kBarLeft = 16;
constexpr int kBarBottom = 105;
constexpr int kSegmentWidth = 8;
QRectF segmentRect(int n);
// The clickable area of the bar (mSpeedBarImage's frame).
QRectF barFrame();

// (high - low) / 19 in integer division.
int64_t barUnit(const OptionsRec& o);
// The segment index the speed shows: (speed - low) / bar unit, clamped to
// 0..19. With no room between the limits (a bar unit of 0) the bar is full
// when the speed is above the lower limit and shows one segment otherwise.
int barIndexForSpeed(const OptionsRec& o);
// The segment a click on the bar picks, or nothing (the dx and dy rules).
std::optional<int> segmentForClick(const QPointF& viewPt);
// The speed of segment n: low + (high - low) / 19 x n, the quotient in
// double rounded to single precision, the rest in single precision, truncated.
int32_t speedForSegment(const OptionsRec& o, int n);

enum class SpeedStep { FasterBarUnit, SlowerBarUnit, FasterOneUnit, SlowerOneUnit };
// The step for a notification name; nothing for any other name.
std::optional<SpeedStep> speedStepFromName(const std::string& name);
// Applies the step to o.speed. NO when the step would leave the limits and
// nothing may change (the one-unit steps).
bool applySpeedStep(OptionsRec& o, SpeedStep step);

// "%02d:%02d" of minutes and seconds below 6000 s, hours, minutes and
// seconds ("1:40:00") from then on.
QString formatClock(int64_t seconds);
// "?" for a negative value, else the number.
QString formatWordsPerMinute(int64_t wpm);
// The factor over 250 words per minute: "?" for a negative value, else
// "%3.1f x" below 1.0 and "%6.1f x" from 1.0 on, without leading blanks.
QString formatFactor(int64_t wpm);
// words x 60000 / milliseconds in 64 bits; 0 when no time was counted.
int64_t averageWpm(int64_t totalWords, int64_t totalMs);

} // namespace controlstrip

// The top strip's position slider: x = 65 is 0 per cent, x = 380 is 100.
namespace sliderstrip {

constexpr float kTrackLeft = 65.0f;
constexpr float kTrackRight = 380.0f;
constexpr float kTrackLength = 315.0f;
// A press counts from x = 65 to x = 384 (both included).
constexpr float kPressRight = 384.0f;

int percentFromX(float x);
float xFromPercent(int percent);
bool pressHitsTrack(const QPointF& viewPt, qreal height);
float clampToTrack(float x);

} // namespace sliderstrip

// The speed bar beside the bottom strip: x = 27 is lowSpeed, x = 138 highSpeed.
namespace speedbar {

constexpr float kTrackLeft = 27.0f;
constexpr float kTrackRight = 138.0f;
constexpr float kTrackLength = 111.0f;

// truncate(low + (high - low) x f) in single precision, f the knob's share of
// the track.
int32_t speedFromX(const OptionsRec& o, float x);
// (speed - low) / ((high - low) / 111) + 27, not clamped. With equal limits
// the knob sits at the track's left end.
float xFromSpeed(const OptionsRec& o);
float clampToTrack(float x);
// The clamped press must lie in [27, 138) and within the view's height.
bool pressHitsTrack(const QPointF& clampedViewPt, qreal height);

} // namespace speedbar
