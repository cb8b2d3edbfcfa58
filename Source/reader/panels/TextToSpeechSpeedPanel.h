#pragma once
#include <QDialog>

class QLabel;
class QSlider;

// Modal panel for the speech speed step (1 to 20) of the current options.
// The caller sends initialize, then runs it (exec).
class TextToSpeechSpeedPanel : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDefaultStep = 11;

    explicit TextToSpeechSpeedPanel(QWidget* parent = nullptr);

    // Shows the stored step; the panel counts as canceled until OK.
    void initialize();
    bool canceled() const { return m_canceled; }

    void SliderUpdate();
    void SetDefaultsButton();
    // Stores the step and posts "UpdateTargetSpeedNotification".
    void OKButton();
    void CancelButton();

    QSlider* mSpeechSpeedSlider;
    QLabel* mSpeechSpeedTxt;

private:
    bool m_canceled = true;
};
