#pragma once
#include <QRect>

#include "foundation/options/OptionsRec.h"
#include "reader/views/MainView.h"

// The reading view of the screen test window: the main view's drawing and
// engine, with options of its own. They are set from outside and never
// follow the user's reading options, so a test shows its story exactly as
// its option set says, whatever the user changes meanwhile.
class MainViewTest : public MainView {
    Q_OBJECT
public:
    // The margin of a formatted page is worked out for the window's width less this.
    static constexpr int32_t kWindowMarginAllowance = 92;

    explicit MainViewTest(QWidget* parent = nullptr);

    // The record in use, as set (never refreshed from the user's options).
    OptionsRec getOptions() const { return engine().options(); }
    // Takes the whole record. Unless an image drill is shown, its font is
    // applied (weight and slant from the name alone) and its margin becomes
    // the one a formatted page needs in the window (the record's own when
    // that gives none); the margin view shows that column and keeps it.
    void setOptions(const OptionsRec& options);

    // Paints at once what changed since the last paint (the ink of the block
    // painted before and of the one now laid out, or the whole view for a
    // countdown character or a picture), then readies the next word.
    void paintNow();
    // Where what the engine now shows can lie.
    QRect shownBounds();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_painted;      // what the last paint covered
    QRect m_shown;        // worked out once per paintNow
    bool m_shownValid = false;
};
