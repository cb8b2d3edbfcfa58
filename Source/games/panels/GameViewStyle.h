#pragma once
#include <QColor>
#include <QFont>

#include "foundation/base/ObjUtils.h"

// What every game view draws with: "Helvetica-Bold" at 16 points (pixels),
// black on white when colors is 1, else yellow on black.
namespace gameview {

inline QFont wordFont()
{
    QFont font = ObjUtils::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 16);
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

inline QColor textColor(int colors) { return colors == 1 ? QColor(Qt::black) : QColor(255, 255, 0); }
inline QColor backgroundColor(int colors) { return colors == 1 ? QColor(Qt::white) : QColor(Qt::black); }

} // namespace gameview
