/*
 * Turns the position of a knob into the target speed and back. Mouse and button input ends in
 * updateSliderBroadcast with broadcast set, which stores the speed in CurrentOptions and posts a
 * notification. The view observes that same notification and places the knob again from the stored
 * options, this time without broadcasting, which ends the cycle.
 */
#include "SpeedControlView.h"

#include "CurrentOptions.h"
#include "NotificationCenter.h"
#include "StripLogic.h"
#include "StripStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using platform::NoteObject;

SpeedControlView::SpeedControlView(QWidget* parent) : QWidget(parent)
{
    setObjectName("SpeedControlView");
    setFixedSize(kWidth, kHeight);
    setStyleSheet(stripstyle::styleSheet());
    mSpeedDown = stripstyle::button(this, "mSpeedDown", "strip_speeddown.png", QRect(3, 5, 20, 20));
    mSpeedUp = stripstyle::button(this, "mSpeedUp", "strip_speedup.png", QRect(147, 5, 20, 20));
    mSliderKnob = stripstyle::image("speedknob.png");
    connect(mSpeedDown, &QToolButton::clicked, this, &SpeedControlView::speedDownButton);
    connect(mSpeedUp, &QToolButton::clicked, this, &SpeedControlView::speedUpButton);

    auto& center = platform::NotificationCenter::instance();
    center.addObserver("TurnOnToolTipsNotification", [this](const NoteObject& o) { turnOnToolTips(o.boolValue()); }, this);
    center.addObserver("UpdateTargetSpeedNotification", [this](const NoteObject&) { updateSpeedSlider(); }, this);

    // No broadcast here, as building the view must not overwrite the stored speed. The knob waits
    // at the left end until the first speed notification.
    updateSliderBroadcast(QPointF(speedbar::kTrackLeft, kHeight / 2.0), false);
}

// The observers' lambdas capture this, so they have to go before the view does.
SpeedControlView::~SpeedControlView() { platform::NotificationCenter::instance().removeObserversOf(this); }

void SpeedControlView::turnOnToolTips(bool on)
{
    stripstyle::setToolTips({{mSpeedDown, "SpeedDownButton"}, {mSpeedUp, "SpeedUpButton"}}, on);
}

void SpeedControlView::updateSliderBroadcast(QPointF p, bool broadcast)
{
    m_knobPt = QPointF(float(p.x()), float(p.y()));
    update();
    if (!broadcast)
        return;
    // The whole record is read, one field changed and the record written back, which keeps the
    // other options. The post has to follow setOptions because observers read the stored speed.
    OptionsRec o;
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
    // Broadcasting from here would post the notification that called this method, again and again.
    updateSliderBroadcast(QPointF(speedbar::xFromSpeed(o), m_knobPt.y()), false);
}

void SpeedControlView::speedBarChange(int delta)
{
    // A step cannot leave the track: from the right end at 138, +1 gives 139, which is clamped
    // back to 138.
    const float x = speedbar::clampToTrack(float(m_knobPt.x()) + float(delta));
    updateSliderBroadcast(QPointF(x, m_knobPt.y()), true);
}

void SpeedControlView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QPointF p = stripgeom::viewFromWidget(event->position(), height());
    // Clamping comes before the hit test, so a press just beyond either end counts as a press on
    // that end.
    p.setX(speedbar::clampToTrack(float(p.x())));
    if (!speedbar::pressHitsTrack(p, height()))
        return;
    m_bTrackingMargin = true;
    updateSliderBroadcast(p, true);
}

void SpeedControlView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Once a press has started a drag there is no further hit test, so the pointer may wander
    // above or below the track.
    if (!m_bTrackingMargin)
        return;
    QPointF p = stripgeom::viewFromWidget(event->position(), height());
    p.setX(speedbar::clampToTrack(float(p.x())));
    updateSliderBroadcast(p, true);
}

void SpeedControlView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_bTrackingMargin = false;
}

void SpeedControlView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    stripstyle::paintBackground(p, rect());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The track is drawn at mid-height; the y kept in m_knobPt follows the mouse and plays no part
    // in painting.
    const float yc = float(stripgeom::widgetFromView(QPointF(0, height() / 2.0), height()).y());
    stripstyle::paintKnobTrack(p, speedbar::kTrackLeft, speedbar::kTrackRight, float(m_knobPt.x()), yc, mSliderKnob);
}
