#pragma once
#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QToolButton;

// The speed bar: a knob on a track from the lowest speed (x = 27) to the
// highest (x = 138) with a slower and a faster button beside it. Moving the
// knob sets the target speed at once; any change of the target speed moves
// the knob. Nothing holds a reference to it: it works through CurrentOptions
// and notifications.
class SpeedControlView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 30;

    explicit SpeedControlView(QWidget* parent = nullptr);
    ~SpeedControlView() override;

    // Puts the knob's centre at p; with broadcast the speed of that point is
    // stored and announced.
    void updateSliderBroadcast(QPointF p, bool broadcast);
    // Moves the knob by delta points along the track and stores the speed.
    void speedBarChange(int delta);

    void speedDownButton() { speedBarChange(-1); }
    void speedUpButton() { speedBarChange(+1); }

    // The knob's centre in the view's coordinates (origin at the bottom left).
    QPointF knobPoint() const { return m_knobPt; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void turnOnToolTips(bool on);
    void updateSpeedSlider();

    QToolButton* mSpeedDown;
    QToolButton* mSpeedUp;
    QPixmap mSliderKnob;

    bool m_bTrackingMargin = false;
    QPointF m_knobPt;
};
