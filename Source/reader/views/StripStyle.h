#pragma once
#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <utility>

class QAbstractButton;
class QLabel;
class QPainter;
class QToolButton;

// What the two control strips and the speed bar share: their fill and border,
// their buttons, read-outs and image views, and the knob track.
namespace stripstyle {

// The strips' device colour (0.156252, 0.156252, 0.171878).
QColor fill();
QColor lightGrey();

// An image of the resources folder; a null pixmap when it is missing.
QPixmap image(const QString& name);

// Fills the bounds and frames them twice in black (a 2-point border).
void paintBackground(QPainter& p, const QRect& bounds);
// A light grey frame one point outside the widget's frame.
void frameOutside(QPainter& p, const QWidget* field);
// The knob track on the line y = yc: black from left to k (the knob's left
// edge), light grey from k to right, and the knob with its left edge at k.
void paintKnobTrack(QPainter& p, float left, float right, float knobCentreX, float yc, const QPixmap& knob);

// A strip button: never takes the keyboard focus, so Space and the arrows
// stay with the reading window's key map.
QToolButton* button(QWidget* parent, const char* outlet, const QString& iconName, const QRect& frame,
                    const QString& text = QString());
// A read-only text field.
QLabel* readout(QWidget* parent, const char* outlet, const QRect& frame, int pixelSize = 15);
// A small caption above a field.
QLabel* caption(QWidget* parent, const QString& text, const QRect& frame);
// An image view that lets clicks through to the strip; its "imageName"
// property names what it shows.
QLabel* imageView(QWidget* parent, const char* outlet, const QRect& frame);
void setImage(QLabel* view, const QString& name);

// Sets each button's tool tip to its "Tooltips" text, or clears them all.
void setToolTips(std::initializer_list<std::pair<QAbstractButton*, const char*>> buttons, bool on);

// The style sheet of a strip and everything in it.
QString styleSheet();

// A strip with a knob on a horizontal track (the top strip's position slider
// and the speed bar). It keeps the knob's centre in the strip's coordinates
// (origin at the bottom left) and turns mouse presses, drags and releases
// into knob moves; the strips say where a press counts and what a move means.
class KnobTrackView : public QWidget {
public:
    KnobTrackView(float trackLeft, float trackRight, const QString& knobImage, QWidget* parent);

    // Puts the knob's centre at p; with broadcast the strip announces it.
    virtual void updateSliderBroadcast(QPointF p, bool broadcast) = 0;
    QPointF knobPoint() const { return m_knobPt; }

protected:
    // The point a press at p moves the knob to, or nothing when the press
    // misses the track.
    virtual std::optional<QPointF> pressPoint(QPointF p) const = 0;
    virtual void released(QPointF) {}
    // Drawn over the fill, under the track.
    virtual void paintFields(QPainter&) {}
    void setKnobPoint(QPointF p);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF viewPoint(const QMouseEvent* event) const;

    float m_trackLeft;
    float m_trackRight;
    QPixmap mSliderKnob;
    bool m_bTrackingMargin = false;
    QPointF m_knobPt;
};

} // namespace stripstyle
