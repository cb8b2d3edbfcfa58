// Draws the pictures of the test and results panels: the arrow that marks the
// correct choice of a scored quiz ("arrow.png", 21 x 17) and the marks of the
// story tables, a ticked box for a story already taken ("check.png") and an
// empty one ("checkbox.png"), 16 x 16.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -fPIC -O1 tools/images/training_images.cpp -o /tmp/training_images \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/training_images resources
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

const QColor kArrow(38, 160, 74);      // the correct answer's green
const QColor kArrowEdge(20, 96, 42);
const QColor kBoxFill(250, 250, 252);
const QColor kBoxEdge(120, 124, 134);
const QColor kTick(38, 160, 74);

QString g_out;

void save(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    const QString path = g_out + "/" + name;
    if (!img.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void box(QPainter& p)
{
    p.setPen(QPen(kBoxEdge, 1.2));
    p.setBrush(kBoxFill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");

    // A thick arrow pointing right, at the choice beside it.
    save("arrow.png", 21, 17, [](QPainter& p) {
        const QPolygonF arrow({{1.5, 5.5}, {10.5, 5.5}, {10.5, 1.5}, {19.5, 8.5}, {10.5, 15.5}, {10.5, 11.5},
                               {1.5, 11.5}});
        p.setPen(QPen(kArrowEdge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kArrow);
        p.drawPolygon(arrow);
    });
    save("checkbox.png", 16, 16, [](QPainter& p) { box(p); });
    save("check.png", 16, 16, [](QPainter& p) {
        box(p);
        QPainterPath tick;
        tick.moveTo(4.2, 8.4);
        tick.lineTo(7.0, 11.2);
        tick.lineTo(12.0, 4.6);
        p.setPen(QPen(kTick, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
    return 0;
}
