/*
 * Turns stored colour records into QColor and paints a grey gradient, clamping levels to 0..1
 * before Qt gets them.
 */
#include "reader/views/GradientFill.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "foundation/base/ObjUtils.h"

QColor colorFromRec(const ColorRec& c)
{
    QColor q;
    const auto f = [](int32_t v) { return std::clamp(ObjUtils::colorIntToFloat(v), 0.0f, 1.0f); };
    q.setRgbF(f(c.r), f(c.g), f(c.b), f(c.a));
    return q;
}

namespace {
QColor grey(float level)
{
    // A shade of 0.9 rises to 1.1 and is held at 1, so the top end is white.
    const float g = std::clamp(level, 0.0f, 1.0f);
    return QColor::fromRgbF(g, g, g);
}
} // namespace

void GradientFill::fillRectInBounds(QPainter& painter, const QRectF& r, const QRectF& b) const
{
    painter.save();
    // The dark end lies at the bounds' bottom edge, the light end at their top.
    QLinearGradient gradient(QPointF(0, b.bottom()), QPointF(0, b.top()));
    gradient.setColorAt(0, grey(m_shade));
    gradient.setColorAt(1, grey(m_shade + kRise));
    // Narrows the caller's clip instead of replacing it; restore() then puts it back.
    painter.setClipRect(r, Qt::IntersectClip);
    painter.fillRect(r, gradient);
    painter.restore();
}
