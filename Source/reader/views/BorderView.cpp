/*
 * Turns presses and drags along the top band into a column width, keeps that width in the shared
 * options and paints two markers from it. A press starts tracking, and moves then feed
 * updateMargin, which stores the width, posts a notification and repaints. Reads go through
 * getMargin, so a manual override hides the stored width from the markers. Resizing and painting
 * both run fittedMargin first, so a stored width too large for the view is cut before the markers
 * are placed.
 */
#include "reader/views/BorderView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"

namespace {

constexpr double kMarkerWidth = 11;
constexpr double kMarkerHeight = 14;
constexpr double kMarkerTop = 4;  // markers keep this vertical position
constexpr double kPressInset = 16; // presses nearer a side than this are ignored
constexpr double kDragInset = 24;  // drags are held this far from a side
constexpr double kCentreGap = 20;  // the column is never narrower than twice this
constexpr int kSideRoom = 40;      // the column leaves this much of the view

} // namespace

BorderView::BorderView(QWidget* parent) : QWidget(parent)
{
    // Moves over the band are seen without a button held.
    setMouseTracking(true);
    // The handler captures this, so the destructor has to remove it before the widget is gone.
    platform::NotificationCenter::instance().addObserver(
        "MaximizeMarginsNotification", [this](const platform::NoteObject&) { receiveMaximizeMargins(); }, this);
}

BorderView::~BorderView() { platform::NotificationCenter::instance().removeObserversOf(this); }

int BorderView::getMargin() const
{
    if (m_bManualOverride)
        return m_margin;
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    return options.font.margin;
}

void BorderView::setMargin(int m)
{
    if (m_bManualOverride)
        return;
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    options.font.margin = m;
    CurrentOptions::instance().setOptions(&options);
}

void BorderView::updateMargin(int d)
{
    // Width 800 with d = 100 gives a column of 600. Under the override the store is skipped, but
    // the notification and repaint still happen.
    setMargin(static_cast<int>(static_cast<float>(width()) - 2.0f * static_cast<float>(d)));
    platform::NotificationCenter::instance().post("UpdateMarginsNotificationFromUser");
    update();
}

void BorderView::setManualMargin(int m)
{
    m_margin = m;
    m_bManualOverride = true;
    update();
}

void BorderView::resetMarginOverride()
{
    m_bManualOverride = false;
    update();
}

void BorderView::receiveMaximizeMargins() { updateMargin(kMaximizedEdge); }

QRectF BorderView::activeBand() const { return QRectF(0, 0, width(), kBandHeight); }

int BorderView::fittedMargin()
{
    // Width 500 with a stored margin of 480 is cut to 460 and saved, so widening the view later
    // does not bring 480 back.
    int margin = getMargin();
    // A view narrower than 40 would give a negative column; keep it at 0.
    const int widest = std::max(0, width() - kSideRoom);
    if (margin > widest) {
        margin = widest;
        setMargin(margin);
    }
    return margin;
}

QRectF BorderView::markerRect(double originX) const
{
    return QRectF(originX, kMarkerTop, kMarkerWidth, kMarkerHeight);
}

QRectF BorderView::leftMarkerRect() const
{
    const double w = width();
    // Width 800 and margin 600 put the column edge at 100 and the marker's left side at 91.5; its
    // tip is at 97, 3 outside the column.
    return markerRect((w - getMargin()) / 2.0 - kMarkerWidth / 2.0 - 3);
}

QRectF BorderView::rightMarkerRect() const
{
    const double w = width();
    return markerRect((w + getMargin()) / 2.0 - kMarkerWidth / 2.0 + 3);
}

void BorderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fittedMargin();
}

void BorderView::paintEvent(QPaintEvent*)
{
    // The options can change without a resize, so the fit is repeated here.
    fittedMargin();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A marker points down at its column edge.
    for (const QRectF& r : {leftMarkerRect(), rightMarkerRect()}) {
        QPainterPath arrow;
        arrow.moveTo(r.left(), r.top());
        arrow.lineTo(r.right(), r.top());
        arrow.lineTo(r.center().x(), r.bottom());
        arrow.closeSubpath();
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(235, 235, 235));
        p.drawPath(arrow);
    }
}

void BorderView::mousePressEvent(QMouseEvent* event)
{
    const QPointF pt = event->position();
    const double w = width();
    const bool inBand = pt.y() >= 0 && pt.y() < kBandHeight;
    if (!inBand || pt.x() < kPressInset || pt.x() > w - kPressInset)
        return;
    double d = pt.x();
    // A press near the middle snaps to the gap's left end: at width 800, x = 410 becomes 380, a
    // column of 40.
    if (d > w / 2 - kCentreGap && d < w / 2 + kCentreGap)
        d = w / 2 - kCentreGap;
    // The right half mirrors onto the left: 700 becomes 100.
    if (d > w / 2)
        d = w - d;
    m_bTrackingMargin = true;
    updateMargin(static_cast<int>(d));
}

void BorderView::takeKeys()
{
    // Not from a field the reader is typing in.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void BorderView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTrackingMargin) {
        if (activeBand().contains(event->position()))
            takeKeys();
        return;
    }
    const double w = width();
    double x = std::min(w - kDragInset, std::max(kDragInset, event->position().x()));
    // Unlike a press, a drag through the middle is ignored and the last width stays.
    if (x > w / 2 - kCentreGap && x < w / 2 + kCentreGap)
        return;
    if (x > w / 2)
        x = w - x;
    updateMargin(static_cast<int>(x));
}

void BorderView::mouseReleaseEvent(QMouseEvent*) { m_bTrackingMargin = false; }
