#pragma once
#include <QWidget>
#include <array>
#include <string>

#include "platform/NotificationCenter.h"

class QLabel;
class QToolButton;
class SpeedControlView;

// The lower control strip of the reading window (222 points high): the target
// speed with its unit, the twenty-step speed bar, the last run's read-outs,
// the average, the time to completion and the reading time, and the burst,
// manual, timer, wizard and reset buttons. It talks only through
// CurrentOptions, CurrentPrefs and notifications; it keeps no state of its
// own. The speed bar (SpeedControlView) sits inside it, below the segments.
class ControlView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 222;
    static constexpr int kMinimumWidth = 540;

    explicit ControlView(QWidget* parent = nullptr);
    ~ControlView() override;

    void setSpeedValue(int value);
    // Lights segments 1 to n + 1; an index outside 0..19 changes nothing.
    void setSpeedBar(int n);

    // Button actions.
    void burstRepeat();
    void burstForward();
    void manualForward();
    void manualBack();
    void manualStartTimer();
    void manualStopTimer();
    void launchWizard();
    void resetTimer();
    void resetActualWPM();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void turnOnToolTips(bool on);
    void turnOnLightingBolt(bool on);
    void updateFineTune(bool on);
    void updateTargetSpeedImage(int64_t unit);
    void updateTargetSpeedLimits();
    void updateTargetSpeed();
    void updateReadtime(int64_t seconds);
    void updateWordsPerMinute(int64_t wpm);
    void updateLastTraditional(int64_t wpm);
    void updateAverageActualWPM();
    void updateCompletionETA(int64_t seconds);
    void userChanged();
    void receiveSpeedChange(const std::string& name);
    void clickOnBar(const QPointF& viewPt);
    void observe(const std::string& name, platform::NotificationCenter::Handler handler);

    QLabel* mTargetSpeedRo;
    QLabel* mLastActualWPMRo;
    QLabel* mLastTraditionalRo;
    QLabel* mAverageActualWPMRo;
    QLabel* mCompletionETARo;
    QLabel* mReadTimerRo;
    QLabel* mSpeedLowLimitText;
    QLabel* mSpeedHighLimitText;

    QWidget* mSpeedBarImage;
    QLabel* mLightingBoltImage;
    QLabel* mFineTuneImage;
    QLabel* mTargetSpeedImage;
    std::array<QLabel*, 20> mBarImages{};

    QToolButton* mManualForwardButton;
    QToolButton* mManualBackButton;
    QToolButton* mBurstRepeatButton;
    QToolButton* mBurstForwardButton;
    QToolButton* mWizardButton;
    QToolButton* mResetTimerButton;
    QToolButton* mResetActualWPMButton;
    QToolButton* mStartTimerButton;
    QToolButton* mStopTimerButton;

    SpeedControlView* mSpeedControlView;
};
