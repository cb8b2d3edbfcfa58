/*
 * Supplies the strips' shared look and the mouse handling for a knob on a horizontal track. The
 * helper functions make child widgets that belong to their Qt parent, and the style sheet colours
 * labels by the properties set on them. KnobTrackView converts mouse positions to strip points and
 * passes them to its subclass: pressPoint decides whether a drag begins, updateSliderBroadcast
 * takes the press and the moves, and released gets the end point. The subclass moves the knob by
 * calling setKnobPoint, which schedules the repaint.
 */
#include "reader/views/StripStyle.h"

#include "platform/AppPaths.h"
#include "platform/StringTables.h"
#include "reader/views/StripLogic.h"

#include <QAbstractButton>
#include <algorithm>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QToolButton>

namespace stripstyle {

QColor fill() { return QColor::fromRgbF(0.156252f, 0.156252f, 0.171878f, 1.0f); }

// The light grey of the platform's colour list (two thirds white).
QColor lightGrey() { return QColor::fromRgbF(0.667f, 0.667f, 0.667f); }

QPixmap image(const QString& name)
{
    const QString path = QString::fromStdString(platform::AppPaths::resourcesDir()) + name;
    QPixmap pm;
    // A picture that fails to load is not cached, so the caller gets a null pixmap and the next
    // call tries the file again.
    if (!QPixmapCache::find(path, &pm) && pm.load(path))
        QPixmapCache::insert(path, pm);
    return pm;
}

void paintBackground(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, fill());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the -1.
    // The second outline lies inside the first and makes the border two pixels thick.
    p.drawRect(bounds.adjusted(0, 0, -1, -1));
    p.drawRect(bounds.adjusted(1, 1, -2, -2));
}

void frameOutside(QPainter& p, const QWidget* field)
{
    p.setPen(QPen(lightGrey(), 1));
    p.setBrush(Qt::NoBrush);
    // Field geometry is in the parent's coordinates, so the painter must be the parent's. A field
    // covering x = 388 to 441 gets its vertical lines at 387 and 442, touching it on both sides.
    p.drawRect(field->geometry().adjusted(-1, -1, 0, 0));
}

void paintKnobTrack(QPainter& p, float left, float right, float knobCentreX, float yc, const QPixmap& knob)
{
    // Left edge of the knob, where the black part ends and the grey begins. With the knob at the
    // track's left end this lies left of the track; the grey line, drawn second, then covers the
    // short black one.
    const qreal k = knobCentreX - knob.width() / 2.0;
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(left, yc), QPointF(k, yc));
    p.setPen(QPen(lightGrey(), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(k, yc), QPointF(right, yc));
    // Drawn last, because the grey line runs on underneath the knob.
    p.drawPixmap(QPointF(k, yc - knob.height() / 2.0), knob);
}

QToolButton* button(QWidget* parent, const char* outlet, const QString& iconName, const QRect& frame,
                    const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(outlet);
    // A click on the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(frame);
    const QPixmap icon = image(iconName);
    b->setIcon(icon);
    // Shows the picture at its own size instead of the style's default icon size.
    b->setIconSize(icon.size());
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

QLabel* readout(QWidget* parent, const char* outlet, const QRect& frame, int pixelSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(outlet);
    // Must match the QLabel[readout="true"] selector in styleSheet(), or the label loses its
    // colours and padding.
    l->setProperty("readout", true);
    l->setGeometry(frame);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    // Clicks on the label reach the strip beneath it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& frame)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("caption", true);
    l->setGeometry(frame);
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* imageView(QWidget* parent, const char* outlet, const QRect& frame)
{
    auto* l = new QLabel(parent);
    l->setObjectName(outlet);
    l->setGeometry(frame);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void setImage(QLabel* view, const QString& name)
{
    view->setPixmap(image(name));
    // The pixmap does not carry its file name, so the name is kept beside it as a property.
    view->setProperty("imageName", name);
}

void setToolTips(std::initializer_list<std::pair<QAbstractButton*, const char*>> buttons, bool on)
{
    // Switching off sets an empty text, which is how Qt removes a tool tip.
    for (const auto& [b, key] : buttons)
        b->setToolTip(on ? platform::StringTables::text(QStringLiteral("Tooltips"), QString::fromLatin1(key))
                         : QString());
}

QString styleSheet()
{
    return QStringLiteral(
        "QToolButton { color: #dadadf; background: #3a3a41; border: 1px solid #141417;"
        " border-radius: 4px; padding: 2px 4px; }"
        "QToolButton:hover { background: #46464e; }"
        "QToolButton:pressed { background: #2a2a30; }"
        "QLabel[readout=\"true\"] { color: #f0f0f2; background: #18181b; padding: 0px 5px; }"
        "QLabel[caption=\"true\"] { color: #9c9ca6; }"
        "QLabel[limit=\"true\"] { color: #9c9ca6; }"
        "QToolTip { color: #18181b; background: #f0f0f2; border: 1px solid #6c6c76; }");
}

// ---------------------------------------------------------------- knob tracks

KnobTrackView::KnobTrackView(float trackLeft, float trackRight, const QString& knobImage, QWidget* parent)
    : QWidget(parent), m_trackLeft(trackLeft), m_trackRight(trackRight), mSliderKnob(image(knobImage))
{
    // The strips' sheet, not QWidget::styleSheet (this widget's own, empty).
    setStyleSheet(stripstyle::styleSheet());
}

void KnobTrackView::setKnobPoint(QPointF p)
{
    m_knobPt = QPointF(float(p.x()), float(p.y())); // single precision, as the arithmetic
    update();
}

QPointF KnobTrackView::viewPoint(const QMouseEvent* event) const
{
    return stripgeom::viewFromWidget(event->position(), height());
}

void KnobTrackView::mousePressEvent(QMouseEvent* event)
{
    // Accepted even when the press is ignored below, so it does not travel on to the parent
    // widget.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<QPointF> p = pressPoint(viewPoint(event));
    // Without a point no drag starts, and the moves that follow are ignored.
    if (!p)
        return;
    m_bTrackingMargin = true;
    updateSliderBroadcast(*p, true);
}

void KnobTrackView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bTrackingMargin)
        return;
    const QPointF p = viewPoint(event);
    // Qt keeps sending moves while the button is held, even outside the widget; the clamp holds
    // the knob on the track, while y is passed on as it is.
    updateSliderBroadcast(QPointF(std::clamp(float(p.x()), m_trackLeft, m_trackRight), p.y()), true);
}

void KnobTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_bTrackingMargin = false;
    // Called for a left release whether or not a drag had begun, with the unclamped point.
    released(viewPoint(event));
}

void KnobTrackView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintBackground(p, rect());
    paintFields(p);
    // Smoothing is switched on after the border and field frames, so their one-pixel lines stay
    // sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The height comes from the widget's middle, not from the knob point, so the y of a drag never
    // shifts the knob up or down.
    const float yc = float(stripgeom::widgetFromView(QPointF(0, height() / 2.0), height()).y());
    paintKnobTrack(p, m_trackLeft, m_trackRight, float(m_knobPt.x()), yc, mSliderKnob);
}

} // namespace stripstyle
