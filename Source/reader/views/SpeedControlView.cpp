/*
 * Lets the user set the target speed with a knob or two step buttons, while CurrentOptions holds
 * the value. User moves reach updateSliderBroadcast with broadcast set, which stores the speed and
 * posts a notification. This view observes that notification too: updateSpeedSlider reads the
 * stored speed and places the knob with broadcast off, which ends the round trip.
 */
#include "reader/views/SpeedControlView.h"

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"
#include "reader/views/StripLogic.h"
#include "reader/views/StripStyle.h"

#include <QToolButton>

using platform::NoteObject;

SpeedControlView::SpeedControlView(QWidget* parent)
    : KnobTrackView(speedbar::kTrackLeft, speedbar::kTrackRight, "speedknob.png", parent)
{
    setObjectName("SpeedControlView");
    setFixedSize(kWidth, kHeight);
    mSpeedDown = stripstyle::button(this, "mSpeedDown", "strip_speeddown.png", QRect(3, 5, 20, 20));
    mSpeedUp = stripstyle::button(this, "mSpeedUp", "strip_speedup.png", QRect(147, 5, 20, 20));
    connect(mSpeedDown, &QToolButton::clicked, this, &SpeedControlView::speedDownButton);
    connect(mSpeedUp, &QToolButton::clicked, this, &SpeedControlView::speedUpButton);

    auto& center = platform::NotificationCenter::instance();
    center.addObserver("TurnOnToolTipsNotification", [this](const NoteObject& o) { turnOnToolTips(o.boolValue()); }, this);
    center.addObserver("UpdateTargetSpeedNotification", [this](const NoteObject&) { updateSpeedSlider(); }, this);

    // The knob waits at the left end until the first UpdateTargetSpeedNotification makes it read
    // the stored speed.
    updateSliderBroadcast(QPointF(speedbar::kTrackLeft, kHeight / 2.0), false);
}

SpeedControlView::~SpeedControlView() { platform::NotificationCenter::instance().removeObserversOf(this); }

void SpeedControlView::turnOnToolTips(bool on)
{
    stripstyle::setToolTips({{mSpeedDown, "SpeedDownButton"}, {mSpeedUp, "SpeedUpButton"}}, on);
}

void SpeedControlView::updateSliderBroadcast(QPointF p, bool broadcast)
{
    setKnobPoint(p);
    if (!broadcast)
        return;
    OptionsRec o;
    // The whole record is fetched first, so the other options are written back unchanged.
    CurrentOptions::instance().getOptions(&o);
    o.speed = speedbar::speedFromX(o, float(p.x()));
    CurrentOptions::instance().setOptions(&o);
    platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification");
}

// Also answers the note this view posts itself, so after a drag the knob
// sits exactly where the truncated speed belongs.
void SpeedControlView::updateSpeedSlider()
{
    OptionsRec o;
    CurrentOptions::instance().getOptions(&o);
    updateSliderBroadcast(QPointF(speedbar::xFromSpeed(o), knobPoint().y()), false);
}

void SpeedControlView::speedBarChange(int delta)
{
    // One click is one point of track, 1/111 of the speed range: limits of 100 and 1210 give steps
    // of about 10.
    const float x = speedbar::clampToTrack(float(knobPoint().x()) + float(delta));
    updateSliderBroadcast(QPointF(x, knobPoint().y()), true);
}

// A press left of the track sets the lowest speed; one at or right of its end does nothing.
std::optional<QPointF> SpeedControlView::pressPoint(QPointF p) const
{
    // Clamping comes before the test: x = 10 becomes 27 and is accepted, while 150 becomes 138,
    // which the half-open track refuses. Dragging can still reach 138.
    p.setX(speedbar::clampToTrack(float(p.x())));
    if (!speedbar::pressHitsTrack(p, height()))
        return std::nullopt;
    return p;
}
