// Draws the pictures of the reading window's control strips: the twenty speed
// segments lit and unlit, the unit symbols, the running and fine-tune lights,
// the slider knobs and the strip buttons' glyphs. One palette for all of them,
// so the strips look like one piece.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -fPIC -O1 tools/images/strip_images.cpp -o /tmp/strip_images \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/strip_images resources
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The palette. The strips' own fill is (40, 40, 44); these sit on it.
const QColor kGlyph(218, 218, 223);     // button glyphs
const QColor kAccent(108, 182, 240);    // unit symbols
const QColor kAmber(245, 185, 66);      // the running light
const QColor kGreen(52, 193, 123);      // fine-tune on, slow end of the bar
const QColor kYellow(242, 201, 76);     // middle of the bar
const QColor kRed(235, 90, 70);         // fast end of the bar
const QColor kDim(88, 88, 97);          // lights that are off
const QColor kUnlit(66, 66, 74);        // unlit bar segments
// Top of the unlit gradient, which runs down to kUnlit.
const QColor kUnlitTop(84, 84, 94);
const QColor kKnobLight(242, 242, 245);
const QColor kKnobDark(176, 176, 186);
const QColor kOutline(20, 20, 23);

// Output folder, without a trailing slash needed. main sets it before the first picture is drawn,
// and save puts it in front of each name.
QString g_out;

// Blends the channels linearly: t = 0 gives a, t = 1 gives b. Alpha is not carried over, so the
// result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Makes one picture: a clear canvas goes to draw, and the result is written as a PNG. The callback
// runs before save returns, so callers can capture their locals by reference.
void save(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels; the fill also leaves whatever draw does not touch
    // transparent, so the strip shows through.
    img.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which finishes the drawing before the image is
        // written.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    const QString path = g_out + "/" + name;
    // A failed write is reported and the run goes on to the next picture.
    if (!img.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Segment n (0-based) of the twenty-step bar: 8 wide, 14 + 3n tall.
QColor segmentColour(int n)
{
    // Maps 0..19 onto 0..1. Both blends give kYellow at 0.55, so the colour has no jump there: n =
    // 10 is at 0.526, 96% of the way from green to yellow, and n = 11 at 0.579 is 6% of the way
    // from yellow to red.
    const double t = n / 19.0;
    return t < 0.55 ? mix(kGreen, kYellow, t / 0.55) : mix(kYellow, kRed, (t - 0.55) / 0.45);
}

void segment(int n, bool lit)
{
    // From 14 for the first segment to 71 for the last.
    const int h = 14 + 3 * n;
    // File numbers start at 1 and the last letter gives the state: n = 0 lit is bar01c.png, n = 19
    // unlit is bar20b.png.
    const QString name = QString::asprintf("bar%02d%c.png", n + 1, lit ? 'c' : 'b');
    save(name, 8, h, [&](QPainter& p) {
        // One clear column on either side, so segments laid edge to edge still show a gap of two
        // pixels.
        const QRectF r(1, 0, 6, h);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (lit) {
            const QColor c = segmentColour(n);
            g.setColorAt(0, c.lighter(125));
            g.setColorAt(1, c.darker(115));
        } else {
            g.setColorAt(0, kUnlitTop);
            g.setColorAt(1, kUnlit);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, 1.5, 1.5);
        // A bright cap on lit segments, a faint one on unlit ones.
        p.setBrush(lit ? segmentColour(n).lighter(150) : kUnlitTop.lighter(115));
        // Drawn last, over the top two rows of the body.
        p.drawRoundedRect(QRectF(1, 0, 6, 2), 1, 1);
    });
}

QFont symbolFont(int px)
{
    // A size in pixels keeps the text the same whatever the screen's resolution, which a size in
    // points would not. Without hinting the letter shapes are not bent to the pixel grid.
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Same 40 x 18 canvas as the loudspeaker, with the text starting at the left edge.
void unitSymbol(const QString& name, const QString& text)
{
    save(name, 40, 18, [&](QPainter& p) {
        p.setFont(symbolFont(12));
        p.setPen(kAccent);
        p.drawText(QRectF(0, 0, 40, 18), Qt::AlignVCenter | Qt::AlignLeft, text);
    });
}

void speechSymbol()
{
    save("speech_speed.png", 40, 18, [](QPainter& p) {
        // A loudspeaker with two sound waves.
        QPainterPath body;
        // The outline is symmetrical about y = 9, the height at which both waves are centred too.
        body.moveTo(2, 6.5);
        body.lineTo(6, 6.5);
        body.lineTo(11, 2.5);
        body.lineTo(11, 15.5);
        body.lineTo(6, 11.5);
        body.lineTo(2, 11.5);
        body.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawPath(body);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -55 and sweeping 110 leaves the part of the circle that faces right, away
        // from the speaker.
        p.drawArc(QRectF(9, 5, 8, 8), -55 * 16, 110 * 16);
        p.drawArc(QRectF(8, 2, 14, 14), -55 * 16, 110 * 16);
    });
}

// One shape for both states, so the bolt does not move when one picture replaces the other.
QPolygonF boltShape()
{
    return QPolygonF({QPointF(11, 1), QPointF(3, 13.5), QPointF(8.5, 13.5), QPointF(6.5, 23), QPointF(15, 9.5),
                      QPointF(9.5, 9.5), QPointF(12.5, 1)});
}

void bolt(const QString& name, bool on)
{
    save(name, 18, 24, [&](QPainter& p) {
        if (on) {
            QRadialGradient glow(QPointF(9, 12), 11);
            // These are kAmber's numbers with an alpha added, so a change to kAmber has to be made
            // here as well. The glow is painted first, so the bolt lies on top of it.
            glow.setColorAt(0, QColor(245, 185, 66, 110));
            glow.setColorAt(1, QColor(245, 185, 66, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QPointF(9, 12), 11, 12);
        }
        QLinearGradient g(0, 0, 0, 24);
        const QColor c = on ? kAmber : kDim;
        g.setColorAt(0, c.lighter(125));
        g.setColorAt(1, c.darker(110));
        p.setPen(QPen(on ? kAmber.darker(160) : kDim.darker(140), 0.8));
        p.setBrush(g);
        p.drawPolygon(boltShape());
    });
}

void fineTune(const QString& name, bool on)
{
    save(name, 20, 20, [&](QPainter& p) {
        // Three small faders at different settings.
        const QColor c = on ? kGreen : kDim;
        // Height of each knob's centre. Knobs are 3.5 tall and the tracks run from 2.5 to 17.5, so
        // values from 4.25 to 15.75 keep a knob on its track.
        const double knobs[3] = {12.5, 6.5, 10.5};
        for (int i = 0; i < 3; ++i) {
            // Tracks at 4.5, 10 and 15.5. With knobs 5 wide, a spacing of 5.5 leaves half a pixel
            // between neighbours.
            const double x = 4.5 + i * 5.5;
            p.setPen(QPen(c.darker(on ? 130 : 110), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, 2.5), QPointF(x, 17.5));
            p.setPen(Qt::NoPen);
            p.setBrush(on ? c.lighter(115) : c.lighter(120));
            p.drawRoundedRect(QRectF(x - 2.5, knobs[i] - 1.75, 5, 3.5), 1, 1);
        }
    });
}

void knob(const QString& name, int w, int h)
{
    save(name, w, h, [&](QPainter& p) {
        // A pen one pixel wide is centred on the edge, so the half-pixel inset puts the outline on
        // whole pixels, within the canvas.
        const QRectF r(0.5, 0.5, w - 1, h - 1);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, kKnobLight);
        g.setColorAt(1, kKnobDark);
        p.setPen(QPen(kOutline, 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
        // Grip lines.
        p.setPen(QPen(kKnobDark.darker(130), 1));
        // Three lines, 3 apart around the middle: at 8, 11 and 14 for a height of 22.
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(3, h / 2.0 + i * 3), QPointF(w - 3, h / 2.0 + i * 3));
    });
}

// --- Button glyphs, 16 x 16, one stroke weight ---

void glyph(const QString& name, const std::function<void(QPainter&)>& draw)
{
    save(name, 16, 16, [&](QPainter& p) {
        // Each callback starts with this pen and a solid brush. Shapes meant to be filled turn the
        // pen off first, or the stroke would make them 0.9 larger on every side.
        p.setPen(QPen(kGlyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kGlyph);
        draw(p);
    });
}

// x and y are the top left corner of the box in both directions; right only picks the side of the
// tip. triangle(4, 2, 10, 12, true) has its tip at (14, 8).
QPolygonF triangle(double x, double y, double w, double h, bool right)
{
    if (right)
        return QPolygonF({QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h)});
    return QPolygonF({QPointF(x + w, y), QPointF(x, y + h / 2), QPointF(x + w, y + h)});
}

// An outlined bookmark whose lower edge is notched up to (7, 11).
void ribbon(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(10.5, 1.5), QPointF(10.5, 14.5), QPointF(7, 11),
                             QPointF(3.5, 14.5)}));
    // Put back for the caller, which may go on to draw a filled shape.
    p.setBrush(kGlyph);
}

void stopwatch(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // With radius 5.6 around (7, 9) the dial's top is at 3.4, where the stem ends. The marks that
    // callers put inside are centred on (7, 9), so moving the dial means moving them.
    p.drawEllipse(QPointF(7, 9), 5.6, 5.6);
    p.drawLine(QPointF(5.5, 1.5), QPointF(8.5, 1.5));
    p.drawLine(QPointF(7, 1.5), QPointF(7, 3.4));
    p.setBrush(kGlyph);
}

void roundArrow(QPainter& p, double cx, double cy, double r)
{
    // Three quarters of a circle with an arrow head at the top.
    p.setBrush(Qt::NoBrush);
    // From 100 degrees anticlockwise through the left and the bottom to 10 degrees, which leaves
    // the upper right quarter open. The head points right into that gap, so the arrow reads as
    // clockwise.
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 100 * 16, 270 * 16);
    p.setBrush(kGlyph);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(cx - 1.2, cy - r - 3.2), QPointF(cx + 3.0, cy - r), QPointF(cx - 1.2, cy - r + 3.2)}));
    // Repeats the pen set in glyph, so that callers can go on stroking; the two have to be changed
    // together.
    p.setPen(QPen(kGlyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Each picture gets its own painter through save, so a callback can leave the pen or brush changed
// without affecting the next one.
void buttonGlyphs()
{
    glyph("strip_play.png", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(4, 2, 10, 12, true));
    });
    glyph("strip_stop.png", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
    });
    glyph("strip_pageback.png", [](QPainter& p) {
        // The bar needs the pen, so it is drawn before the pen is turned off for the triangles.
        p.drawLine(QPointF(2.5, 3), QPointF(2.5, 13));
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(4, 3, 5.5, 10, false));
        // Starts at 9 where the first triangle ends at 9.5, so the small overlap joins the two.
        p.drawPolygon(triangle(9, 3, 5.5, 10, false));
    });
    glyph("strip_pageforward.png", [](QPainter& p) {
        // The forward glyphs for page, word and manual are the back ones mirrored about x = 8: a
        // bar at 2.5 there is at 13.5 here.
        p.drawLine(QPointF(13.5, 3), QPointF(13.5, 13));
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(1.5, 3, 5.5, 10, true));
        p.drawPolygon(triangle(6.5, 3, 5.5, 10, true));
    });
    glyph("strip_wordback.png", [](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(5, 8), QPointF(10, 13)}));
    });
    glyph("strip_wordforward.png", [](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6, 3), QPointF(11, 8), QPointF(6, 13)}));
    });
    glyph("strip_setbookmark.png", [](QPainter& p) {
        ribbon(p);
        p.drawLine(QPointF(13, 2), QPointF(13, 8));
        p.drawLine(QPointF(10, 5), QPointF(16, 5));
    });
    glyph("strip_gotobookmark.png", [](QPainter& p) {
        ribbon(p);
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(11.5, 2, 4.5, 7, true));
    });
    glyph("strip_burstrepeat.png", [](QPainter& p) {
        roundArrow(p, 8, 8.5, 5.5);
        p.setPen(Qt::NoPen);
        // Placed so that its centre of gravity falls close to the arrow's centre at (8, 8.5).
        p.drawPolygon(triangle(6.5, 6, 4, 5, true));
    });
    glyph("strip_burstforward.png", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(1, 3, 7, 10, true));
        p.drawPolygon(triangle(8, 3, 7, 10, true));
    });
    glyph("strip_manualback.png", [](QPainter& p) {
        p.drawLine(QPointF(3.5, 3), QPointF(3.5, 13));
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(5.5, 3, 8, 10, false));
    });
    glyph("strip_manualforward.png", [](QPainter& p) {
        p.drawLine(QPointF(12.5, 3), QPointF(12.5, 13));
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(2.5, 3, 8, 10, true));
    });
    glyph("strip_starttimer.png", [](QPainter& p) {
        stopwatch(p);
        p.setPen(Qt::NoPen);
        p.drawPolygon(triangle(5.6, 6.4, 4.2, 5.2, true));
    });
    glyph("strip_stoptimer.png", [](QPainter& p) {
        stopwatch(p);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(5.2, 7.2, 3.6, 3.6));
    });
    glyph("strip_reset.png", [](QPainter& p) { roundArrow(p, 8, 8.5, 5.5); });
    glyph("strip_wizard.png", [](QPainter& p) {
        // The wand and its spark replace the shared pen with their own widths, and the spark takes
        // the running light's amber.
        p.setPen(QPen(kGlyph, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(10, 6));
        p.setPen(QPen(kAmber, 1.3, Qt::SolidLine, Qt::RoundCap));
        // Centre of the spark. The upright arms reach 3 and the diagonals about 2.5, which gives
        // the star its longer points and keeps it inside the 16 pixels.
        const QPointF c(12, 4);
        p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
        p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        p.drawLine(c + QPointF(-1.8, -1.8), c + QPointF(1.8, 1.8));
        p.drawLine(c + QPointF(-1.8, 1.8), c + QPointF(1.8, -1.8));
    });
    glyph("strip_speeddown.png", [](QPainter& p) { p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8)); });
    // Same bar as the minus, plus an upright of equal length, both centred on (8, 8).
    glyph("strip_speedup.png", [](QPainter& p) {
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which chooses its platform when it is built. A
    // value already set is left alone; otherwise the tool runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed for drawing text. It also takes Qt's own options out of argc and argv, so the check
    // below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too, and an existing folder is fine.
    QDir().mkpath(g_out);

    // Twenty lit pictures and nineteen unlit ones, so there is no bar01b.png.
    for (int n = 0; n < 20; ++n) {
        segment(n, true);
        if (n > 0) // segment 1 is lit whenever the bar shows a speed
            segment(n, false);
    }
    unitSymbol("targetwpm.png", "WPM");
    unitSymbol("targetcps.png", "CPS");
    unitSymbol("targetcpm.png", "CPM");
    speechSymbol();
    bolt("frontLogoOn.png", true);
    bolt("frontLogo.png", false);
    fineTune("finetuneon.png", true);
    fineTune("finetuneoff.png", false);
    knob("sliderknob.png", 12, 22);
    knob("speedknob.png", 10, 18);
    buttonGlyphs();
    return 0;
}
