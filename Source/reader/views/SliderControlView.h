#pragma once
#include "reader/views/StripStyle.h"

class QLabel;
class QToolButton;

// The upper control strip of the reading window (35 points high): play and
// stop, the position slider with its percentage, page and word steps and the
// two bookmark buttons. It drives the reading window only by posting
// notifications and follows the reading position through the ones posted back.
class SliderControlView : public stripstyle::KnobTrackView {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;
    static constexpr int kMinimumWidth = 626;

    explicit SliderControlView(QWidget* parent = nullptr);
    ~SliderControlView() override;

    // Puts the knob's centre at p and shows its percentage; posts it when
    // broadcast is set.
    void updateSliderBroadcast(QPointF p, bool broadcast) override;

    // Button actions.
    void playButton();
    void stopButton();
    void pageBack();
    void pageForward();
    void backWord();
    void forwardWord();
    void bookMarkAdd();
    void gotoBookMark();

    bool isPlaying() const { return m_bPlaying; }

protected:
    std::optional<QPointF> pressPoint(QPointF p) const override;
    void released(QPointF p) override;
    void paintFields(QPainter& p) override;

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

    bool m_bPlaying = false;
};
