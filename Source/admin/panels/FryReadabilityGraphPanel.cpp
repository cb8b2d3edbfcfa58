/*
 * Shows a text's place on the Fry graph in a modal dialog, with the two averages beneath it. The
 * dialog passes the averages and the plotting point to its view, which stores them and repaints.
 * On each paint the view draws the chart and then either a round marker or, for values outside the
 * graph, a message across it.
 */
#include "admin/panels/FryReadabilityGraphPanel.h"

#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/panels/FryGraphChart.h"
#include "admin/panels/ReadOutField.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

namespace {

QString display(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

} // namespace

FryGraphView::FryGraphView(QWidget* parent) : QWidget(parent)
{
    // The fixed height also matters to the marker, whose row is flipped with height() when stored
    // and flipped back when drawn.
    setFixedSize(frychart::kWidth, frychart::kHeight);
}

// The point arrives with its row counted from the top and is kept counted from the bottom: in a
// view 350 high, row 100 is stored as 250.
void FryGraphView::updateDisplaySyllablesSentencesAndPoint(double syllablesPer100Words, double sentencesPer100Words,
                                                           QPointF point)
{
    m_Pt = QPointF(point.x(), height() - point.y());
    m_nAveSyllPerWords = syllablesPer100Words;
    m_nAveSentPerWords = sentencesPer100Words;
    update();
}

// The limits themselves count as inside. They repeat the least and most values of the chart and
// must change with them.
bool FryGraphView::pointInRange() const
{
    return m_nAveSyllPerWords >= 108 && m_nAveSyllPerWords <= 182 && m_nAveSentPerWords >= 2.0
        && m_nAveSentPerWords <= 25.0;
}

// For a stored 250 the top is 350 - 250 - 8 = 92, so the square spans rows 92 to 100 and its
// centre, 96, is where chartY puts the same value.
QRectF FryGraphView::markerRect() const
{
    // m_Pt is the square's lower left corner counted from the bottom.
    return QRectF(m_Pt.x(), height() - m_Pt.y() - frychart::kMarker, frychart::kMarker, frychart::kMarker);
}

void FryGraphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    frychart::drawChart(p);
    // drawChart restores the painter's state on leaving, so antialiasing has to be switched on
    // again for the marker.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor red(255, 0, 0);
    if (pointInRange()) {
        p.setPen(QPen(red, 1));
        p.setBrush(red);
        p.drawEllipse(markerRect());
        return;
    }
    const QString text = QStringLiteral("Plot Point is out of Range");
    const QFont font = ObjUtils::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 28);
    const QFontMetricsF m(font);
    const QSizeF size(m.horizontalAdvance(text), m.height());
    const QRectF box(QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size);
    p.setFont(font);
    p.setPen(red);
    // TextDontClip keeps the glyph edges whole if they reach past the measured box.
    p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

FryReadabilityGraphPanel::FryReadabilityGraphPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(display("FryTitle"));
    auto* layout = new QVBoxLayout(this);
    mGraphView = new FryGraphView(this);
    layout->addWidget(mGraphView, 0, Qt::AlignHCenter);

    mSyllables = readOutField(this, QStringLiteral("00000.0"));
    mSentences = readOutField(this, QStringLiteral("00000.0"));
    auto* values = new QFormLayout;
    values->setLabelAlignment(Qt::AlignRight);
    values->addRow(display("FrySyllables"), mSyllables);
    values->addRow(display("FrySentences"), mSentences);

    mOKButton = new QPushButton(platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("OK")), this);
    mOKButton->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(values);
    bottom->addStretch(1);
    bottom->addWidget(mOKButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    connect(mOKButton, &QPushButton::clicked, this, &FryReadabilityGraphPanel::OKButton);
}

// The fields round to one decimal, but the view tests the full values: 182.04 reads as 182.0 and
// is still out of range.
void FryReadabilityGraphPanel::initializeSyllablesSentencesAndPoint(double syllablesPer100Words,
                                                                    double sentencesPer100Words, QPointF point)
{
    mSyllables->setText(QString::asprintf("%.1f", syllablesPer100Words));
    mSentences->setText(QString::asprintf("%.1f", sentencesPer100Words));
    mGraphView->updateDisplaySyllablesSentencesAndPoint(syllablesPer100Words, sentencesPer100Words, point);
}

void FryReadabilityGraphPanel::OKButton() { accept(); }
