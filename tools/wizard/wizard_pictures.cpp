// Draws the wizard's pictures into resources/: the ten Menu Mode pictures in
// their normal and highlighted forms (136 x 100; "comp_self_lo.png" and
// "comp_self_hi.png" and so on), the wizard's logo "qls4_wizard.png" (the
// product logo with a wand, 300 x 64) and "check2.png", the mark of a
// course activity done (16 x 16).
//
// Build and run (from the repository root):
//   g++ -std=c++20 -fPIC -O1 tools/wizard/wizard_pictures.cpp -o /tmp/wizard_pictures \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/wizard_pictures resources
// The picture of the main window that Expert Mode shows is taken from the
// real window by tools/shots/wizard.cpp.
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

// The size of a Menu Mode picture. The card, its gradient and the caption's width follow from
// these, but the icon's offset does not: 36 is (136 - 64) / 2, which centres the 64-wide icon box.
constexpr int kW = 136;
constexpr int kH = 100;

// Set once in main before the first save(), which puts it in front of each file name. main also
// hands it to wizardLogo as the folder to read from.
QString g_out;

const QColor kInk(44, 62, 80);
const QColor kAccent(36, 132, 96);   // the logo's green
const QColor kWarm(232, 150, 32);    // the highlight's glow
const QColor kPaper(252, 252, 248);

// Reports the outcome on standard output and also returns it, so main can go on after a failure
// and still end with an error code.
bool save(const QImage& img, const QString& name)
{
    const QString path = g_out + "/" + name;
    const bool ok = img.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, whatever the drawing leaves uncovered
    // would show garbage instead of being transparent.
    img.fill(Qt::transparent);
    return img;
}

QFont font(int px, bool bold)
{
    // Sized in pixels, not points, so the text keeps its proportion to the pictures whatever the
    // screen's resolution. If the family is not installed, Qt substitutes another and the widths
    // may change.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// ---------------------------------------------------------------- the icons, in a 64 x 56 box at (36, 6)

void book(QPainter& p, QColor ink)
{
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kPaper);
    // Each page runs from its outer top corner to the spine at x = 32, down it and back along the
    // bottom. The right page mirrors the left: matching x values add up to 64, as 12 and 52 or 22
    // and 42 do.
    QPainterPath left, right;
    left.moveTo(12, 18);
    left.cubicTo(22, 12, 30, 14, 32, 18);
    left.lineTo(32, 48);
    left.cubicTo(28, 44, 20, 44, 12, 48);
    left.closeSubpath();
    right.moveTo(52, 18);
    right.cubicTo(42, 12, 34, 14, 32, 18);
    right.lineTo(32, 48);
    right.cubicTo(36, 44, 44, 44, 52, 48);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(ink.lighter(160), 1.4));
    // Four lines on each page, 5 apart, lying 1.5 higher at the spine than at the outer edge: the
    // first goes from y = 24 to 22.5.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(16, 24 + i * 5), QPointF(28, 22.5 + i * 5));
        p.drawLine(QPointF(36, 22.5 + i * 5), QPointF(48, 24 + i * 5));
    }
}

void clock(QPainter& p, QPointF c, double r, QColor ink)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    // The hands are fractions of r and scale with the face. The short bar drawn last has a fixed
    // size and sits 3 above the rim.
    p.drawLine(c, c + QPointF(0, -r * 0.7));
    p.drawLine(c, c + QPointF(r * 0.55, 0));
    p.drawLine(c + QPointF(-3, -r - 3), c + QPointF(3, -r - 3));
}

// c is the middle of the flat base, not of a full circle: the half disc rises r above it.
void gauge(QPainter& p, QPointF c, double r, QColor ink, QColor needle)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    QPainterPath arc;
    arc.moveTo(c + QPointF(-r, 0));
    // Qt measures arc angles counter-clockwise from three o'clock, so starting at 180 and sweeping
    // -180 goes from the left end over the top to the right end. A positive sweep would hang the
    // half disc below c.
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
    arc.closeSubpath();
    p.drawPath(arc);
    for (int i = 0; i <= 4; ++i) {
        // Five ticks from the left end (pi) to the right end (0) in steps of 45 degrees. The sine
        // is negated because y grows downwards.
        const double a = M_PI - i * M_PI / 4;
        p.drawLine(c + QPointF(std::cos(a) * r * 0.75, -std::sin(a) * r * 0.75),
                   c + QPointF(std::cos(a) * r, -std::sin(a) * r));
    }
    p.setPen(QPen(needle, 2.4, Qt::SolidLine, Qt::RoundCap));
    // About 40 degrees above the right end, just short of the fourth tick at 45. With r = 12 the
    // needle's tip lies some 7.4 right of c and 6.1 above it.
    const double a = M_PI * 0.22;
    p.drawLine(c, c + QPointF(std::cos(a) * r * 0.8, -std::sin(a) * r * 0.8));
}

void eye(QPainter& p, QPointF c, QColor ink)
{
    QPainterPath lid;
    lid.moveTo(c + QPointF(-18, 0));
    // A quadratic curve reaches only half way to its control point here, so the 16 gives a lid 8
    // high at the middle, just enough for the iris of radius 7.
    lid.quadTo(c + QPointF(0, -16), c + QPointF(18, 0));
    lid.quadTo(c + QPointF(0, 16), c + QPointF(-18, 0));
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    // Centred on c with the iris's own radius, so the colour darkens from the middle to the rim.
    // The gradient uses the painter's coordinates and has to move with c.
    QRadialGradient iris(c, 7);
    iris.setColorAt(0, kAccent.lighter(140));
    iris.setColorAt(1, kAccent.darker(120));
    p.setBrush(iris);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 7, 7);
    p.setBrush(ink);
    p.drawEllipse(c, 3, 3);
}

void word(QPainter& p, QRectF r, const QString& text, QColor ink)
{
    // Leaves its pen, brush and font set on the painter; an icon that draws on after a word must
    // choose its own.
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 3, 3);
    p.setFont(font(10, true));
    p.drawText(r, Qt::AlignCenter, text);
}

using Icon = std::function<void(QPainter&, QColor ink, QColor accent)>;

// Indexed together with kNames and kCaptions, so an icon added or moved here needs the same change
// in both. Each function draws in the 64 x 56 box and sets its own pen and brush, relying on
// nothing left by the caller.
const Icon kIcons[10] = {
    // Self-paced test: a book and a watch.
    [](QPainter& p, QColor ink, QColor) {
        book(p, ink);
        // Drawn after the book so that its white face covers the page's lower right corner; the
        // other order would run the page's lines across the dial.
        clock(p, QPointF(52, 44), 9, ink);
    },
    // Forced-speed test: a book and a speed gauge.
    [](QPainter& p, QColor ink, QColor accent) {
        book(p, ink);
        gauge(p, QPointF(50, 50), 12, ink, accent);
    },
    // Results: a bar chart.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(12, 50));
        p.drawLine(QPointF(12, 50), QPointF(54, 50));
        const double h[] = {12, 20, 16, 28, 34};
        for (int i = 0; i < 5; ++i) {
            p.setPen(QPen(ink, 1));
            p.setBrush(i == 4 ? accent : accent.lighter(150));
            // The top is 50 minus the height, so the bars stand on the axis at y = 50. The last
            // one, 34 high, spans y from 16 to 50 at x = 47.
            p.drawRect(QRectF(17 + i * 7.5, 50 - h[i], 5.5, h[i]));
        }
    },
    // Warm-up drills: lines of text and a rising arrow.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink.lighter(150), 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(10, 16 + i * 8), QPointF(40 - (i % 2) * 6, 16 + i * 8));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(42, 50), QPointF(56, 18));
        p.setBrush(accent);
        // The head is drawn over the end of the shaft at (56, 18), which hides the round cap.
        p.drawPolygon(QPolygonF({{56, 12}, {60, 24}, {51, 20}}));
    },
    // Drills: a dumbbell.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink, 2));
        p.setBrush(ink.lighter(170));
        p.drawRect(QRectF(14, 31, 36, 6));
        p.setBrush(accent);
        // The top moves down by half of what the height loses, which keeps the plates centred on
        // the bar's middle, y = 34: x = 6 gives top 20 and height 28, x = 14 gives top 24 and
        // height 20.
        for (double x : {6.0, 14.0, 44.0, 52.0})
            p.drawRoundedRect(QRectF(x, x < 30 ? 20 + (x - 6) / 2 : 20 + (58 - x) / 2, 7, x < 30 ? 28 - (x - 6) : 28 - (58 - x)), 2, 2);
    },
    // Eye-Span: an eye between two words.
    [](QPainter& p, QColor ink, QColor) {
        eye(p, QPointF(32, 22), ink);
        word(p, QRectF(2, 38, 26, 14), QStringLiteral("sun"), ink);
        word(p, QRectF(36, 38, 26, 14), QStringLiteral("sun"), ink);
    },
    // Eye-Span Comprehension: an eye and a key word among others.
    [](QPainter& p, QColor ink, QColor accent) {
        eye(p, QPointF(32, 20), ink);
        // Three boxes 20 wide with gaps of 2 fill the width of 64 exactly. The middle one is set
        // apart by the accent colour.
        word(p, QRectF(0, 36, 20, 13), QStringLiteral("on"), ink);
        word(p, QRectF(22, 36, 20, 13), QStringLiteral("key"), accent.darker(130));
        word(p, QRectF(44, 36, 20, 13), QStringLiteral("at"), ink);
    },
    // Tachistoscope: a flash and a word.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 214, 64));
        p.drawPolygon(QPolygonF({{30, 4}, {16, 28}, {28, 28}, {22, 46}, {42, 20}, {30, 20}, {36, 4}}));
        word(p, QRectF(30, 36, 32, 15), QStringLiteral("4 7 2"), accent.darker(140));
    },
    // Search/Scan: a magnifier over lines of text.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink.lighter(150), 3, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(6, 12 + i * 8), QPointF(54 - (i % 3) * 5, 12 + i * 8));
        p.setPen(QPen(ink, 3));
        // Partly transparent, so the lines drawn before it show faintly through the lens.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(34, 28), 12, 12);
        p.setPen(QPen(accent.darker(120), 5, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 12.7 from the lens's centre, just outside its radius of 12.
        p.drawLine(QPointF(43, 37), QPointF(54, 48));
    },
    // Flash Card: two cards and a question.
    [](QPainter& p, QColor ink, QColor accent) {
        p.setPen(QPen(ink, 1.8));
        p.setBrush(accent.lighter(170));
        // The turn applies to the back card only; without the restore, the front card and its
        // question mark would be shifted and tilted too.
        p.save();
        p.translate(30, 30);
        p.rotate(-12);
        p.drawRoundedRect(QRectF(-22, -16, 40, 28), 4, 4);
        p.restore();
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(18, 16, 40, 28), 4, 4);
        p.setFont(font(18, true));
        p.setPen(accent.darker(140));
        p.drawText(QRectF(18, 16, 40, 28), Qt::AlignCenter, QStringLiteral("?"));
    },
};

// The stems of the file names; main adds "_lo.png" and "_hi.png".
const char* kNames[10] = {"comp_self", "comp_forced", "view_tests", "perform_warmup", "perform_drill",
                          "eye_span_comp", "eye_span_comp_real", "tach_flash", "search_scan", "flash_card"};
const char* kCaptions[10] = {"Self-Paced Test", "Forced-Speed Test", "Test Results", "Warm-up Drills", "Drills",
                             "Eye-Span", "Eye-Span Comp.", "Tachistoscope", "Search/Scan", "Flash Card"};

// i must be from 0 to 9, as it indexes the tables unchecked. Both forms use the same geometry and
// differ in colours and border width, so one can replace the other without the icon or caption
// moving.
QImage menuPicture(int i, bool highlighted)
{
    QImage img = canvas(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Inset by 2 because a border is centred on its outline: the highlighted one, 3 wide, reaches
    // 1.5 outwards and would be cut off at the picture's edge without the margin.
    const QRectF card(2, 2, kW - 4, kH - 4);
    QLinearGradient fill(0, 0, 0, kH);
    if (highlighted) {
        fill.setColorAt(0, QColor(255, 248, 222));
        fill.setColorAt(1, QColor(255, 226, 160));
        p.setPen(QPen(kWarm, 3));
    } else {
        fill.setColorAt(0, QColor(246, 248, 250));
        fill.setColorAt(1, QColor(224, 230, 236));
        p.setPen(QPen(QColor(168, 178, 190), 1.2));
    }
    p.setBrush(fill);
    p.drawRoundedRect(card, 10, 10);
    const QColor ink = highlighted ? kInk.darker(120) : kInk;
    const QColor accent = highlighted ? kAccent.lighter(115) : kAccent;
    // The icon draws in its own box from (0, 0). The restore takes back the shift and whatever
    // pen, brush and font it set, so the caption below is placed in the picture's coordinates.
    p.save();
    p.translate(36, 6);
    kIcons[i](p, ink, accent);
    p.restore();
    p.setPen(ink);
    p.setFont(font(13, true));
    p.drawText(QRectF(4, 68, kW - 8, 24), Qt::AlignCenter, QString::fromLatin1(kCaptions[i]));
    return img;
}

// The wizard's logo: the product logo, a wand with sparkles and the name.
QImage wizardLogo(const QString& resources)
{
    QImage img = canvas(300, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The product logo is looked for in the output folder. If it cannot be loaded its place stays
    // empty, and the wand and the name are still drawn.
    const QImage logo(resources + "/qls4_logo.png");
    if (!logo.isNull())
        p.drawImage(QRectF(4, 4, 56, 56), logo);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(68, 56), QPointF(90, 18));
    p.setPen(QPen(QColor(250, 250, 250), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(88, 22), QPointF(90, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 196, 40));
    // Eight corners, 45 degrees apart, alternate between r and 0.38 r, which makes a star of four
    // points. With r = 8 the inner corners lie about 3 from the centre. It takes the pen and brush
    // in force, so both are set before.
    const auto star = [&p](QPointF c, double r) {
        QPolygonF s;
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            const double rr = k % 2 ? r * 0.38 : r;
            s << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        }
        p.drawPolygon(s);
    };
    star(QPointF(94, 13), 8);
    star(QPointF(80, 9), 4);
    star(QPointF(101, 27), 4);
    p.setPen(kInk);
    p.setFont(font(26, true));
    p.drawText(QRectF(110, 6, 190, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quickleaf"));
    p.setPen(kAccent);
    p.setFont(font(17, false));
    p.drawText(QRectF(111, 36, 190, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Reading Wizard"));
    return img;
}

// A course activity done: a green box with a white tick.
QImage doneMark()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAccent.darker(130), 1.0));
    p.setBrush(kAccent);
    // The half-pixel offsets let a pen 1 wide cover whole pixels: the left edge at 1.5 fills the
    // column from 1 to 2 and stays sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A polyline is neither closed nor filled, so the green brush still set does not matter here.
    p.drawPolyline(QPolygonF({{4.5, 8.2}, {7.0, 11.0}, {11.8, 4.8}}));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the first picture, since Qt needs the application object for fonts and
    // text.
    QGuiApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    bool ok = true;
    // The count must match the lengths of kIcons, kNames and kCaptions. Each pass writes two
    // files, 20 in all.
    for (int i = 0; i < 10; ++i) {
        ok &= save(menuPicture(i, false), QString::fromLatin1(kNames[i]) + "_lo.png");
        ok &= save(menuPicture(i, true), QString::fromLatin1(kNames[i]) + "_hi.png");
    }
    // Reads the product logo from the same folder that the pictures are written to.
    ok &= save(wizardLogo(g_out), "qls4_wizard.png");
    ok &= save(doneMark(), "check2.png");
    return ok ? 0 : 1;
}
