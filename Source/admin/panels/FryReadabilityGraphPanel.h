#pragma once
#include <QDialog>
#include <QPointF>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The Fry graph with a text's point on it: a red dot where its syllables and
// sentences per 100 words meet, or "Plot Point is out of Range" when they lie
// off the graph.
class FryGraphView : public QWidget {
    Q_OBJECT
public:
    explicit FryGraphView(QWidget* parent = nullptr);

    // The point is the plotting column and row (from the top); it is kept in
    // coordinates that count up from the bottom of the view.
    void updateDisplaySyllablesSentencesAndPoint(double syllablesPer100Words, double sentencesPer100Words,
                                                 QPointF point);
    // Syllables from 108 to 182 and sentences from 2.0 to 25.0, bounds included.
    bool pointInRange() const;
    // The marker's square in the view's (top-down) coordinates.
    QRectF markerRect() const;

    QPointF m_Pt;
    double m_nAveSyllPerWords = 0;
    double m_nAveSentPerWords = 0;

protected:
    void paintEvent(QPaintEvent* event) override; // drawRect:
};

// Modal panel around the graph; the caller sends initialize and runs it.
class FryReadabilityGraphPanel : public QDialog {
    Q_OBJECT
public:
    explicit FryReadabilityGraphPanel(QWidget* parent = nullptr);

    void initializeSyllablesSentencesAndPoint(double syllablesPer100Words, double sentencesPer100Words,
                                              QPointF point);
    void OKButton();

    FryGraphView* mGraphView;
    QLineEdit* mSentences;
    QLineEdit* mSyllables;
    QPushButton* mOKButton;
};
