#pragma once
#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QLabel;
class QToolButton;

// The upper control strip of the reading window (35 points high): play and
// stop, the position slider with its percentage, page and word steps and the
// two bookmark buttons. It drives the reading window only by posting
// notifications and follows the reading position through the ones posted back.
class SliderControlView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;
    static constexpr int kMinimumWidth = 626;

    explicit SliderControlView(QWidget* parent = nullptr);
    ~SliderControlView() override;

    // Puts the knob's centre at p; posts the percentage when broadcast is set.
    void updateSliderBroadcast(QPointF p, bool broadcast);

    // Button actions.
    void playButton();
    void stopButton();
    void pageBack();
    void pageForward();
    void backWord();
    void forwardWord();
    void bookMarkAdd();
    void gotoBookMark();

    // The knob's centre in the strip's coordinates (origin at the bottom left).
    QPointF knobPoint() const { return m_knobPt; }
    bool isPlaying() const { return m_bPlaying; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void turnOnToolTips(bool on);
    void updateSliderAndPercent(int percent);
    void receiveTogglePlayStop();
    void receiveForcedPlayStop(bool playing);

    QLabel* mPercentRo;
    QToolButton* mStopButton;
    QToolButton* mPlayButton;
    QToolButton* mPageBack;
    QToolButton* mPageForward;
    QToolButton* mWordBack;
    QToolButton* mWordForward;
    QToolButton* mSetBookmark;
    QToolButton* mGotoBookmark;
    QPixmap mSliderKnob;

    bool m_bTrackingMargin = false;
    QPointF m_knobPt;
    bool m_bPlaying = false;
};
