#pragma once
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QLabel;
class QPainter;
class QToolButton;
class QWidget;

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

} // namespace stripstyle
