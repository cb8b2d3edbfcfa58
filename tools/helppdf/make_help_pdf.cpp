// Writes the help document from the user's guide: the guide is Markdown, laid
// out by Qt's own text document and written with its own PDF writer, so the
// build needs nothing beyond Qt.
//
// Usage: make_help_pdf <guide.md> <output.pdf>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <guide.md> <output.pdf>\n", argv[0]);
        return 2;
    }
    // Fonts without a screen.
    int qtArgc = 3;
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_help_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString guide = QString::fromUtf8(in.readAll());

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("Quickleaf Solo Help"));
    pdf.setCreator(QStringLiteral("Quickleaf"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    pdf.setResolution(300);

    QTextDocument doc;
    QFont body(QStringLiteral("Liberation Serif"));
    if (!QFontDatabase::families().contains(body.family()))
        body = QFont(QStringLiteral("DejaVu Serif"));
    body.setPointSizeF(11);
    doc.setDefaultFont(body);
    doc.setMarkdown(guide);
    // Laid out to the writer's pages; page numbers go at the foot.
    doc.print(&pdf);
    return 0;
}
