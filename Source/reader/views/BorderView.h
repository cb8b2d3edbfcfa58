#pragma once
#include <QRectF>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

// The frame around the reading view. Clicks and drags in the band along its
// top edge set the width of the text column (the options' margin), which is
// centred in the view; two markers show the column's edges.
//
// Distances d used below are those of a column edge from the view's nearer
// side, so margin = width - 2d.
class BorderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBandHeight = 22;   // the active band at the top
    static constexpr int kMaximizedEdge = 22; // d on "MaximizeMarginsNotification"

    explicit BorderView(QWidget* parent = nullptr);
    ~BorderView() override;

    // The column width: the manual one while the override is set, else the
    // current options' margin.
    int getMargin() const;
    // Stores m as the options' margin (saved); does nothing under the override.
    void setMargin(int m);
    // Sets the column from an edge distance d, then tells the main window.
    void updateMargin(int d);
    // The test window fixes the column; the user's options are then left alone.
    void setManualMargin(int m);
    void resetMarginOverride();
    bool manualOverride() const { return m_bManualOverride; }

    // Where the markers are drawn for the current margin (view coordinates).
    QRectF leftMarkerRect() const;
    QRectF rightMarkerRect() const;
    // The band that takes clicks, in view coordinates (y down).
    QRectF activeBand() const;

    void receiveMaximizeMargins();
    // The pointer over the band gives the keys to this view (its focus proxy,
    // the reading view, in the main window), unless a text field is being
    // typed in.
    void takeKeys();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The column never gets wider than the view less 40; a wider stored margin
    // is cut and saved.
    int fittedMargin();
    QRectF markerRect(double originX) const;

    bool m_bTrackingMargin = false;
    bool m_bManualOverride = false;
    int m_margin = 0;
};
