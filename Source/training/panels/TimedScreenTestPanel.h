#pragma once
#include <QDialog>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/options/OptionsRec.h"
#include "platform/PacingTimer.h"

class BorderView;
class DispImg;
class MainViewTest;
class PacingSpeech;
class QLabel;
class QPushButton;
class ScreenTestRun;

namespace platform {
class Clock;
} // namespace platform

// The window of a forced-speed test and of every drill session: after a
// countdown it flashes the text block by block on a reading view of its own
// at exactly the speed of its options (or shows the pictures of an image
// drill), then reports the words per minute achieved. It paces with the
// main window's precise timer and reading engine; while a voice option set
// speaks, the voice sets the pace.
//
// Calling order: initialize, setTextWithSize, setStoryIsStory,
// setTestOptions, setBanner, (setGraphicsFromSetAndFile), setSpeaking, run;
// then exec(), and read canceled and getWPM.
class TimedScreenTestPanel : public QDialog {
    Q_OBJECT
public:
    // timer, clock, speech: for tests (nullptr: the precise timer, the
    // system clock, the speech service).
    explicit TimedScreenTestPanel(QWidget* parent = nullptr, std::unique_ptr<platform::PacingTimer> timer = nullptr,
                                  platform::Clock* clock = nullptr, PacingSpeech* speech = nullptr);
    ~TimedScreenTestPanel() override;

    void initialize();
    // Takes over a text buffer (malloc'd, one spare 0 byte after size bytes).
    void setTextWithSize(char* text, int32_t size);
    void setStoryIsStory(const std::string& macRomanName, bool isStory);
    void setBanner(bool comprehensionTest);
    void setTestOptions(const OptionsRec& options);
    // An image drill of the drill text set (after setTestOptions).
    void setGraphicsFromSetAndFile(const std::string& setName, const std::string& fileName);
    void setSpeaking(bool speaking);
    void run();
    bool canceled() const { return m_bCanceled; }
    int32_t getWPM() const;
    void finished();
    void CancelButton();
    void reject() override { CancelButton(); }

    const OptionsRec& options() const { return m_options; }
    QRect testFrame() const { return m_size; }
    ScreenTestRun& testRun() { return *m_run; }
    MainViewTest* mMainView = nullptr;
    BorderView* mBorderView = nullptr;
    QLabel* mStoryTxt = nullptr;
    QLabel* mPercentTxt = nullptr;
    QLabel* mTextTypeTxt = nullptr;
    QPushButton* mCancelButton = nullptr;

private:
    void showPercent(int32_t percent);

    std::unique_ptr<platform::PacingTimer> m_pTimer;
    std::unique_ptr<PacingSpeech> m_ownSpeech;
    std::unique_ptr<ScreenTestRun> m_run;
    std::unique_ptr<DispImg> m_pDispImg;
    OptionsRec m_options;
    QRect m_size;
    bool m_bCanceled = false;
    bool m_bGraphics = false;
};
