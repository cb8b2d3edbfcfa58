#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/options/OptionsRec.h"

// The reading window's shape as the options keep it, without any widget.
// Rectangles are in screen coordinates with the origin at the top left: a
// window's x and y are those of its frame's top-left corner, its width and
// height those of its content. The options' windowY is that same top edge,
// whether the window stored it or the centring rule computed it, so a window
// put back from the options lands where it was.
class WindowGeometry {
public:
    // The width the window keeps beside the text column (resizeWidth).
    static constexpr int kTextSideRoom = 88;

    // windowDidMove / windowDidResize: the frame into the options.
    static void storeFrame(OptionsRec& options, const QRect& frame);
    // screenSizeUpdate: the size cut to the visible screen and, when windowX
    // is -1 or windowY is not 0, the window centred on it. Returns the frame.
    static QRect screenSizeUpdate(OptionsRec& options, const QRect& visible);
    // resizeWidth: a window min(textWidth + 88, visible width) wide, centred
    // horizontally, its height and y kept. fits: the text width that fits.
    static QRect resizeWidth(const QRect& frame, int textWidth, const QRect& visible, int* fits);
    // resizeScreenWidthAndHeight: width code 16 keeps, 4 the visible width,
    // 1 640; height code 16 keeps, 8 the visible height, 2 480. Centred
    // horizontally at the visible top. NO (frame unchanged) for 16 and 16.
    static bool resizeScreen(QRect& frame, int widthCode, int heightCode, const QRect& visible);
    // The 1-based index of the first colour preset whose four colours are the
    // font record's; 0 when none is.
    static int presetFontColorSetting(const FontAttribRec& font);
};

// The display recommendation: after the user chose a display mode, what to
// change so that the mode works with the font and the screen.
class DisplayRecommendation {
public:
    // What is looked at. The two callbacks are asked only when the mode needs
    // them (the reading view answers them).
    struct Inputs {
        OptionsRec options;
        QRect visible;
        int presetSetting = 0;                       // WindowGeometry::presetFontColorSetting
        std::function<bool(int lines)> linesFit;     // doesXNumLinesFit
        std::function<int32_t()> longestLine;        // the widest formatted line
    };

    struct Advice {
        bool heightA = false;   // N lines do not fit the view
        bool width = false;
        bool margin = false;
        bool font22 = false;
        bool words3 = false;
        bool heightB = false;   // the window is short
        bool fontScreen = false;
        bool colours = false;
        bool pageFits = true;
        // The burst the mode wants (applied with the advice); type -1: none.
        int burstType = -1;
        int burstNum = 0;

        bool any() const { return heightA || width || margin || font22 || words3 || heightB || fontScreen || colours; }
        // Nothing to say: no advice and the page fits.
        bool silent() const { return !any() && pageFits; }
    };

    static Advice evaluate(const Inputs& in);
    // The question shown (empty when the advice is silent).
    static QString message(const Advice& advice, const QRect& visible);
    // The font size the screen takes: 18, 14 or 12; 0 below 640 points.
    static int screenFontSize(int visibleWidth);
    // The option changes of a Yes answer, apart from the window and the
    // margin column (the caller does those): sizes, words, colours, burst.
    static void applyToOptions(const Advice& advice, const Inputs& in, OptionsRec& options);
};
