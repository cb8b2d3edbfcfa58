#pragma once
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

#include "reader/pacing/PacingLoop.h"
#include "platform/PacingTimer.h"

class QProgressDialog;
class BorderView;
class BookMarkNamePanel;
class ControlView;
class DispImg;
class GotoBookMarkPanel;
class MainViewExpert;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class SliderControlView;
struct OptionsRec;

// The main reading window. Its runs and moves through the text are the
// pacing loop's; the window wires them to the notifications of the control
// strips and the keyboard map, loads texts, keeps the file name for the
// bookmark commands and runs the bookmark panels.
//
// The control strips, the window's geometry and the display recommendation
// are added by the window's layout code: the strips go above and below the
// reading area (stripLayout()), and talk to the window by notifications only.
class LeafWindow : public QMainWindow {
    Q_OBJECT
public:
    // timer, speech: the real ones when null (tests give fakes). speech is
    // not owned.
    explicit LeafWindow(std::unique_ptr<platform::PacingTimer> timer = nullptr, PacingSpeech* speech = nullptr,
                        QWidget* parent = nullptr);
    ~LeafWindow() override;

    MainViewExpert* mainView() const { return mMainView; }
    BorderView* borderView() const { return mBorderView; }
    BookMarkNamePanel* bookMarkNamePanel() const { return mBookMarkNamePanel; }
    GotoBookMarkPanel* gotoBookMarkPanel() const { return mGotoBookMarkPanel; }
    QLineEdit* searchWordField() const { return mSearchWordField; }
    PacingLoop& pacing() { return *m_pacing; }
    // The column the strips are put in, reading area between them.
    QVBoxLayout* stripLayout() const { return m_stripLayout; }

    // --- Runs and the user -----------------------------------------------------------
    void controlTimingPlayingBursting(bool playing, bool bursting);
    bool playing() const { return m_pacing->playing(); }
    bool bursting() const { return m_pacing->bursting(); }
    bool stopPending() const { return m_pacing->stopPending(); }
    void initForUser();
    // Stores the reading time (at quit, and for the previous user when another logs on).
    void cleanup();

    // --- Reading material --------------------------------------------------------------
    // Takes over bytes (malloc'd, one spare 0 after size). path: the file it
    // came from, empty for pasted text. A run going on ends first.
    void loadTextBufferAndSizeFromFileAtPosition(char* bytes, int32_t size, const QString& path, int32_t position);
    void loadTextFromClipboardBufferAndSize(char* bytes, int32_t size);
    char* bufferAndSize(int32_t& size);
    const QString& curFileName() const { return m_curFileName; }
    // The words of reading material: runs of bytes separated by blanks and
    // carriage returns, none in a text of separators alone. The material
    // field and the time to completion both count with it.
    static int32_t materialWordCount(const char* buffer, int32_t size);
    // Shows an image drill's pictures in place of the text loaded with it,
    // until the next text is loaded.
    void showImageDrill(std::unique_ptr<DispImg> drill);
    DispImg* imageDrill() const { return m_imageDrill.get(); }

    // --- Commands ------------------------------------------------------------------------
    void setBookMark();
    void gotoBookMark();
    void receivedSentenceSearch();
    void searchField();
    // The keyboard map drives the reader again (after the search field).
    void giveKeysToReader();

    // Notes what the reading view has painted.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- The strips, the window's shape, the display recommendation (LeafWindowGeometry.cpp)
    // Puts the two control strips and their show/hide buttons in, listens to
    // the notifications of the window's shape, and shows the title without a
    // user. The executable calls it once the window is made.
    void awakeFromNib();
    ControlView* controlView() const { return mControlView; }
    SliderControlView* sliderControlView() const { return mSliderControlView; }
    QToolButton* topControlButton() const { return mTopControlButton; }
    QToolButton* bottomControlButton() const { return mBottomControlButton; }
    // The product's name, with "(User - name)" when userName is not null.
    void setTitleLogon(const QString& userName);
    void turnOnToolTips(bool on);
    void toggleSliderView();
    void sliderControlToggle();
    void toggleControlView();
    void controlToggle();
    // Hides or shows a strip (the reading area takes or gives back its room)
    // and keeps the choice in the options.
    void setSliderViewHidden(bool hidden);
    void setControlViewHidden(bool hidden);
    void optionsUpdate();
    // The frame into the options, on every move and resize.
    void windowDidMove();
    void windowDidResize();
    // After an option set was applied: the window takes the options' frame.
    void screenSizeUpdate();
    int getAppWidth();
    int getAppHeight();
    // The window just wide enough for a text column of width w (within the
    // visible screen), centred; returns the column width that fits.
    int resizeWidth(int w);
    void resizeScreenWidthAndHeight(int widthCode, int heightCode);
    int getPresetFontColorSetting();
    void receiveDisplayRecommendation();
    // The frame as the options keep it: frame position, content size.
    QRect currentFrame() const;
    void setFrame(const QRect& frame);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerObservers();
    // Says "TextNotLoaded" when no text file is loaded.
    bool textFileLoaded();
    void applyBookMarkPosition(int position);
    // The part of the reading view the laid-out block covers.
    QRect blockBounds();
    // What is on screen now and what the block just laid out needs.
    QRect dirtyBounds() { return m_paintedBounds | blockBounds(); }

    void registerShapeObservers();
    // The strip's show/hide button points down while the strip is hidden.
    static void showArrow(QToolButton* button, bool hidden);
    // Hides or shows a strip, keeping the choice in the options' flag.
    void setStripHidden(QWidget* strip, QToolButton* button, uint8_t OptionsRec::*flag, bool hidden);
    void layOutNow();

    ControlView* mControlView = nullptr;
    SliderControlView* mSliderControlView = nullptr;
    QToolButton* mTopControlButton = nullptr;
    QToolButton* mBottomControlButton = nullptr;

    BorderView* mBorderView = nullptr;
    MainViewExpert* mMainView = nullptr;
    BookMarkNamePanel* mBookMarkNamePanel = nullptr;
    GotoBookMarkPanel* mGotoBookMarkPanel = nullptr;
    QLineEdit* mSearchWordField = nullptr;
    QVBoxLayout* m_stripLayout = nullptr;

    QRect m_paintedBounds; // what the block last painted covers
    QRect m_shownBounds;   // what the block the loop is painting covers
    bool m_shownBoundsValid = false;
    QString m_curFileName;
    std::unique_ptr<DispImg> m_imageDrill;
    std::unique_ptr<PacingSpeech> m_ownSpeech;
    std::unique_ptr<platform::PacingTimer> m_pTimer;
    std::unique_ptr<PacingLoop> m_pacing;
    // Shown while a back-step replays a long text.
    std::unique_ptr<QProgressDialog> m_replayProgress;
};
