#pragma once
#include "reader/views/StripStyle.h"

class QToolButton;

// The speed bar: a knob on a track from the lowest speed (x = 27) to the
// highest (x = 138) with a slower and a faster button beside it. Moving the
// knob sets the target speed at once; any change of the target speed moves
// the knob. Nothing holds a reference to it: it works through CurrentOptions
// and notifications.
class SpeedControlView : public stripstyle::KnobTrackView {
    Q_OBJECT
public:
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 30;

    explicit SpeedControlView(QWidget* parent = nullptr);
    ~SpeedControlView() override;

    // Puts the knob's centre at p; with broadcast the speed of that point is
    // stored and announced.
    void updateSliderBroadcast(QPointF p, bool broadcast) override;
    // Moves the knob by delta points along the track and stores the speed.
    void speedBarChange(int delta);

    void speedDownButton() { speedBarChange(-1); }
    void speedUpButton() { speedBarChange(+1); }

protected:
    std::optional<QPointF> pressPoint(QPointF p) const override;

private:
    void turnOnToolTips(bool on);
    void updateSpeedSlider();

    QToolButton* mSpeedDown;
    QToolButton* mSpeedUp;
};
