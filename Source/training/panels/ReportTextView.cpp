/*
 * Draws a Mac Roman report line by line on a scroll area's viewport. setReport keeps the text in
 * m_text, splits it into views held in m_lines and measures the widest line; from these
 * updateScrollBars derives both ranges. The vertical bar counts lines and the horizontal one
 * pixels, and paintEvent turns their values back into a first line and an x offset. Because the
 * views point into m_text, the text may change only together with m_lines.
 */
#include "training/panels/ReportTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/MacRoman.h"
#include "platform/StringTables.h"
#include "training/results/ResultsReport.h"

namespace {

constexpr int kMargin = 4;
constexpr int kRightSpace = 10; // past the widest line

// Results are mostly plain ASCII, which converts at once.
QString display(std::string_view macRoman)
{
    // Latin-1 and Mac Roman agree below 0x80 but not above it, so a single high byte sends the
    // whole string through the Mac Roman conversion.
    const bool ascii = std::all_of(macRoman.begin(), macRoman.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? QString::fromLatin1(macRoman.data(), qsizetype(macRoman.size())) : platform::MacRoman::toQString(macRoman);
}

} // namespace

ReportTextView::ReportTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_font = font();
}

void ReportTextView::setReportFont(const QFont& font)
{
    m_font = font;
    // A new font changes widths and line height, so the whole report is measured again, which also
    // scrolls it back to the top. Moving m_text out and back leaves the old views unusable until
    // setReport rebuilds them.
    setReport(std::move(m_text));
}

// Rounded up to whole pixels and at least 1, because updateScrollBars and paintEvent divide by it.
int ReportTextView::lineHeight() const { return std::max(1, static_cast<int>(std::ceil(QFontMetricsF(m_font).lineSpacing()))); }

double ReportTextView::setReport(std::string macRomanText)
{
    m_text = std::move(macRomanText);
    m_lines = ResultsReport::lines(m_text);
    // A line is as wide as its characters' advances (the report's font is of
    // fixed pitch, so that is exact): one pass over the bytes, with each
    // character measured once, instead of shaping every line.
    const QFontMetricsF metrics(m_font);
    double advance[256];
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        // Control characters count as zero width, so a stray one does not widen the line.
        advance[c] = c < 32 ? 0 : metrics.horizontalAdvance(display(std::string_view(&byte, 1)));
    }
    m_widest = 0;
    for (std::string_view l : m_lines) {
        double width = 0;
        // The cast matters where char is signed: byte 0x8E would otherwise index the table at -114
        // instead of 142.
        for (char c : l)
            width += advance[static_cast<unsigned char>(c)];
        m_widest = std::max(m_widest, width);
    }
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    return m_widest;
}

void ReportTextView::updateScrollBars()
{
    const int visible = std::max(1, (viewport()->height() - 2 * kMargin) / lineHeight());
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, lineCount() - visible));
    v->setSingleStep(1);
    v->setPageStep(visible);
    QScrollBar* h = horizontalScrollBar();
    // A widest line of 500.4 needs 501 + 8 + 10 = 519 pixels, so a viewport 400 wide scrolls
    // sideways by up to 119.
    const int width = static_cast<int>(std::ceil(m_widest)) + 2 * kMargin + kRightSpace;
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setSingleStep(20);
    h->setPageStep(viewport()->width());
}

int ReportTextView::firstVisibleLine() const { return verticalScrollBar()->value(); }

QString ReportTextView::lineText(int index) const
{
    return index >= 0 && index < lineCount() ? display(m_lines[size_t(index)]) : QString();
}

QString ReportTextView::toPlainText() const
{
    std::string text = m_text;
    // Done on the bytes before conversion; Mac Roman uses one byte per character, so a carriage
    // return byte is never part of another character.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return display(text);
}

void ReportTextView::copyAll() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(toPlainText());
}

void ReportTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Both ranges and page steps depend on the viewport's size, so they are derived again after
    // each resize.
    updateScrollBars();
}

void ReportTextView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(m_font);
    p.setPen(palette().color(QPalette::Text));
    const QFontMetricsF metrics(m_font);
    const int height = lineHeight();
    const int x = kMargin - horizontalScrollBar()->value();
    const int first = firstVisibleLine();
    // The division drops a partly visible line at the bottom; the 2 extra lines cover it, and the
    // loop stops at the end of the report.
    const int shown = viewport()->height() / height + 2;
    for (int i = first; i < std::min(lineCount(), first + shown); ++i) {
        const double baseline = kMargin + double(i - first) * height + metrics.ascent();
        p.drawText(QPointF(x, baseline), lineText(i));
    }
}

void ReportTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyAll();
        return;
    }
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        v->setValue(0);
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        // Keys not handled here go to the base class, so that they can still reach the parent
        // widget.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
}

void ReportTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("ResultsCopy")));
    copy->setEnabled(lineCount() > 0);
    // exec returns null when the menu is dismissed, which does not match copy, so nothing is
    // copied.
    if (menu.exec(event->globalPos()) == copy)
        copyAll();
}
