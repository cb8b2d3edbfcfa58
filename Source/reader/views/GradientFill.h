#pragma once
#include <QColor>
#include <QRectF>

#include "foundation/options/OptionsRec.h"

class QPainter;

// The device colour of a record: each component over 65535, with its own alpha.
QColor colorFromRec(const ColorRec& c);

// A vertical grey gradient: grey level shade at the bottom of the bounds,
// rising to shade + 0.2 at their top.
class GradientFill {
public:
    static constexpr float kRise = 0.2f;

    explicit GradientFill(float shade) : m_shade(shade) {}

    float shade() const { return m_shade; }
    void setShade(float shade) { m_shade = shade; }

    // Paints the part r of the gradient that spans bounds b (view coordinates,
    // y down); nothing outside r is touched.
    void fillRectInBounds(QPainter& painter, const QRectF& r, const QRectF& b) const;

private:
    float m_shade;
};
