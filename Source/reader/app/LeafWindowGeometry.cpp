/*
 * Keeps the main window's shape and control strips in step with the stored options, and advises on
 * display settings. The arithmetic works on plain rectangles and option records, apart from the
 * widgets; the LeafWindow methods feed it the current frame and options, then store and apply the
 * results. The options record is the shared state: a change is read as a copy, edited and written
 * back whole, and moves and resizes of the window write to it too. For that reason a new frame is
 * stored before the window takes it. Strips and buttons exist only after awakeFromNib(), and keys
 * pass through the keyboard map before Qt's own handling.
 */
#include "reader/app/LeafWindowGeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "reader/views/BorderView.h"
#include "reader/views/ControlView.h"
#include "foundation/options/CurrentOptions.h"
#include "reader/keys/KeyMapping.h"
#include "reader/keys/KeyTranslate.h"
#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafVersion.h"
#include "reader/app/LeafWindow.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/PresetFontInfo.h"
#include "reader/views/SliderControlView.h"
#include "platform/StringTables.h"

// ---------------------------------------------------------------- WindowGeometry

void WindowGeometry::storeFrame(OptionsRec& options, const QRect& frame)
{
    // Expects a frame as currentFrame() gives it: position with the title bar and borders, size
    // without them.
    options.windowX = frame.x();
    options.windowY = frame.y();
    options.windowWidth = frame.width();
    options.windowHeight = frame.height();
}

QRect WindowGeometry::screenSizeUpdate(OptionsRec& options, const QRect& visible)
{
    // The size is only ever cut down to the visible area, never enlarged: a stored width of 1200
    // on a visible width of 1024 becomes 1024.
    options.windowWidth = std::min(options.windowWidth, visible.width());
    options.windowHeight = std::min(options.windowHeight, visible.height());
    if (options.windowX == -1 || options.windowY != 0) {
        // Uses the size already limited above, so the offset can't be negative. The visible area's
        // own origin is added because it need not start at 0: width 640 in an area 1024 wide
        // starting at 50 gives 192 + 50 = 242.
        options.windowX = static_cast<int32_t>((visible.width() - options.windowWidth) * 0.5) + visible.x();
        options.windowY = static_cast<int32_t>((visible.height() - options.windowHeight) * 0.5) + visible.y();
    }
    return QRect(options.windowX, options.windowY, options.windowWidth, options.windowHeight);
}

// Height and top edge stay as they are; only the width and the left edge change. kTextSideRoom is
// added to the text width to get the window width and taken off again for fits, so fits equals
// textWidth unless the visible area cuts the window down.
QRect WindowGeometry::resizeWidth(const QRect& frame, int textWidth, const QRect& visible, int* fits)
{
    const int width = std::min(textWidth + kTextSideRoom, visible.width());
    const int x = visible.x() + (visible.width() - width) / 2;
    if (fits)
        *fits = width - kTextSideRoom;
    return QRect(x, frame.y(), width, frame.height());
}

// The code 16 keeps a dimension. For the width, 4 takes the whole visible width and 1 takes 640;
// for the height, 8 takes the whole visible height and 2 takes 480. Other codes also keep the
// dimension.
bool WindowGeometry::resizeScreen(QRect& frame, int widthCode, int heightCode, const QRect& visible)
{
    // With nothing to change the frame must stay untouched, because the lines below would still
    // centre it and move it to the top.
    if (widthCode == 16 && heightCode == 16)
        return false;
    int width = frame.width();
    if (widthCode == 4)
        width = visible.width();
    else if (widthCode == 1)
        width = 640;
    int height = frame.height();
    if (heightCode == 8)
        height = visible.height();
    else if (heightCode == 2)
        height = 480;
    // Even if only one dimension changes, the window is centred across and put at the top of the
    // visible area. A width of 640 in an area 1280 wide leaves 320 on each side.
    frame = QRect(visible.x() + (visible.width() - width) / 2, visible.y(), width, height);
    return true;
}

// The result is the preset's index plus one, which leaves 0 free to mean that no preset matches.
// All four colours must agree; the font size plays no part, and the first matching preset wins.
int WindowGeometry::presetFontColorSetting(const FontAttribRec& font)
{
    for (int i = 0; i < PresetFontInfo::count(); ++i) {
        FontAttribRec preset;
        PresetFontInfo::traitsAtIndex(&preset, i);
        if (ObjUtils::equalColorAndColor(preset.fontColor, font.fontColor) &&
            ObjUtils::equalColorAndColor(preset.backgroundColor, font.backgroundColor) &&
            ObjUtils::equalColorAndColor(preset.highlightBackgroundColor, font.highlightBackgroundColor) &&
            ObjUtils::equalColorAndColor(preset.highlightFontColor, font.highlightFontColor))
            return i + 1;
    }
    return 0;
}

// ---------------------------------------------------------------- DisplayRecommendation

int DisplayRecommendation::screenFontSize(int visibleWidth)
{
    // Limits are tested from the widest down. A width of 1024 gives 18, 1023 gives 14, and below
    // 640 the 0 tells callers to leave the font size alone.
    if (visibleWidth >= 1024)
        return 18;
    if (visibleWidth >= 800)
        return 14;
    if (visibleWidth >= 640)
        return 12;
    return 0;
}

// Works out the advice without changing any option. The two callbacks in the inputs may be empty,
// in which case the checks that need them are skipped.
DisplayRecommendation::Advice DisplayRecommendation::evaluate(const Inputs& in)
{
    const OptionsRec& o = in.options;
    const int visW = in.visible.width();
    const int visH = in.visible.height();
    const int n = o.displayMode.modeOptNum;
    const int size = o.font.size;
    // A difference of up to 8 pixels counts as full size: with a visible height of 768, a window
    // of 760 is not short but one of 759 is.
    const bool isShort = o.windowHeight < visH - 8;
    const bool narrow = o.windowWidth < visW - 8;
    const bool big = size > 22;
    const bool few = n < 3;
    // The size limits are one above what screenFontSize() gives for the same width, so the advice
    // always makes the font smaller: at width 800 it starts at 15 and leads to 14.
    const bool bigForScreen = (visW >= 1024 && size >= 19) || (visW >= 800 && visW < 1024 && size >= 15) ||
                              (visW >= 640 && visW < 800 && size >= 13);
    const bool highlightColours = in.presetSetting >= 3 && in.presetSetting <= 10;
    const int burstType = o.burst.burstType;

    Advice a;
    // Raises the burst only from a type below 4; a reader already at 4 or above keeps the present
    // type and number.
    const auto screens = [&] {
        if (burstType < 4) {
            a.burstType = 4;
            a.burstNum = 5;
        }
    };
    // Type 2 is already the wanted one and types above 3 are kept, so only 3 and those below 2 are
    // changed.
    const auto lines = [&] {
        if (burstType <= 3 && burstType != 2) {
            a.burstType = 2;
            a.burstNum = 2;
        }
    };

    const int mode = o.displayMode.mode;
    const int opt = o.displayMode.modeOpt;
    switch (mode) {
    case 0:
    case 1:
        // The lines are measured only for this option, by asking whether the chosen number of them
        // fits.
        if (opt == 2 && in.linesFit && !in.linesFit(n))
            a.heightA = true;
        a.colours = highlightColours;
        break;
    case 2:
        // The three options share the font and height checks. The word count matters for 0 only,
        // the width for 0 and 1.
        if (opt >= 0 && opt <= 2) {
            a.font22 = big;
            a.words3 = opt == 0 && few;
            a.width = opt <= 1 && narrow;
            a.heightB = isShort;
        }
        a.colours = highlightColours;
        break;
    case 3:
        if (opt == 6) {
            a.colours = highlightColours;
            // Option 6 looks at the colours and the burst only, not at the size of the window or
            // the font.
            screens();
        } else if (opt >= 7 && opt <= 9) {
            a.font22 = big;
            a.words3 = opt == 7 && few;
            a.width = opt <= 8 && narrow;
            a.heightB = isShort;
            if (opt == 8)
                lines();
            else if (opt == 9)
                screens();
        }
        break;
    case 4:
        if (opt >= 6 && opt <= 9) {
            // Wider margins are advised here whatever the window's size. The font is held against
            // the screen's width instead of the fixed limit of 22.
            a.margin = true;
            a.words3 = opt == 7 && few;
            a.heightB = isShort;
            a.fontScreen = bigForScreen;
            a.colours = opt == 6 && highlightColours;
            // Option 8 gets the burst by lines, 6 and 9 the one by screens, and 7 none.
            if (opt == 8)
                lines();
            else if (opt != 7)
                screens();
        }
        break;
    default:
        break;
    }
    // A wider window alone would leave the text column as it was, so the margin advice goes with
    // it.
    if (a.width)
        a.margin = true;
    // Measured with the settings in force, before any advice is applied. When the longest line is
    // wider than the margin setting, receiveDisplayRecommendation() fits the window to the text.
    if (mode == 4 && !a.width && in.longestLine)
        a.pageFits = in.longestLine() <= o.font.margin;
    return a;
}

// An empty string means there is nothing to ask, and the caller stops there. Both height flags use
// the same wording, but evaluate() sets them in different modes, so the line appears once.
QString DisplayRecommendation::message(const Advice& a, const QRect& visible)
{
    if (a.silent())
        return QString();
    QString text = QStringLiteral("Based on your current font and mode settings, you may want to change the following:\n");
    if (a.heightA)
        text += QStringLiteral("   - Stretch screen height.\n");
    if (a.width)
        text += QStringLiteral("   - Stretch screen width.\n");
    if (a.margin)
        text += QStringLiteral("   - Stretch margin width.\n");
    if (a.font22)
        text += QStringLiteral("   - Reduce font size to 22.\n");
    if (a.words3)
        text += QStringLiteral("   - Increase number of words to display/highlight to 3 words.\n");
    if (a.heightB)
        text += QStringLiteral("   - Stretch screen height.\n");
    if (a.fontScreen) {
        const int size = screenFontSize(visible.width());
        if (size > 0)
            text += QStringLiteral("   - Reduce font size to %1.\n").arg(size);
    }
    if (a.colours)
        text += QStringLiteral("   - Change colors to a recommended setting for non-highlight modes.\n");
    text += QStringLiteral("\nDo you want the above recommended option settings?");
    return text;
}

// Covers the font, word count, colours and burst. The window's size and the margin need the screen
// and the engine, so receiveDisplayRecommendation() handles them.
void DisplayRecommendation::applyToOptions(const Advice& a, const Inputs& in, OptionsRec& options)
{
    if (a.font22)
        options.font.size = 22;
    if (a.words3) {
        options.displayMode.modeOptNum = 3;
        options.displayMode.modeOptCombineRes = true;
    }
    if (a.fontScreen) {
        const int size = screenFontSize(in.visible.width());
        if (size > 0)
            options.font.size = size;
    }
    if (a.colours) {
        FontAttribRec preset;
        // presetSetting counts from 1 and the index from 0. The colour advice comes only for
        // settings 3 to 10, so 3 and 4 lead to index 0 and 5 to 10 to index 1.
        if (PresetFontInfo::traitsAtIndex(&preset, in.presetSetting <= 4 ? 0 : 1)) {
            // Only the four colours are copied, not the whole record; otherwise the preset would
            // replace the font size set above and the margin.
            options.font.fontColor = preset.fontColor;
            options.font.backgroundColor = preset.backgroundColor;
            options.font.highlightBackgroundColor = preset.highlightBackgroundColor;
            options.font.highlightFontColor = preset.highlightFontColor;
        }
    }
    // A negative type means the burst is to stay as it is.
    if (a.burstType >= 0) {
        options.burst.burstType = a.burstType;
        options.burst.burstNum = a.burstNum;
    }
}

// ---------------------------------------------------------------- LeafWindow: strips and shape

namespace {

// Returns a copy, so an edit counts only once it is handed back with setOptions().
OptionsRec currentOptions()
{
    OptionsRec options;
    CurrentOptions::instance().getOptions(&options);
    return options;
}

} // namespace

void LeafWindow::awakeFromNib()
{
    mSliderControlView = new SliderControlView(centralWidget());
    mControlView = new ControlView(centralWidget());
    // The slider strip goes in first and pushes the reading area from index 0 to 1. The area's
    // index is therefore looked up afterwards, and the control strip lands at 2, just below it.
    m_stripLayout->insertWidget(0, mSliderControlView);
    m_stripLayout->insertWidget(m_stripLayout->indexOf(mBorderView) + 1, mControlView);

    // The show/hide buttons stay in the search row, visible whichever strip is hidden.
    mTopControlButton = new QToolButton(centralWidget());
    mTopControlButton->setObjectName("mTopControlButton");
    mBottomControlButton = new QToolButton(centralWidget());
    mBottomControlButton->setObjectName("mBottomControlButton");
    for (QToolButton* button : {mTopControlButton, mBottomControlButton}) {
        // Without this a click on a button could take the keyboard focus from the reading view.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        showArrow(button, false);
    }
    // Relies on the constructor having added the search row last. With both strips in, the column
    // has four items and the row is at index 3; anything added below it would break this lookup.
    if (auto* searchRow = qobject_cast<QHBoxLayout*>(m_stripLayout->itemAt(m_stripLayout->count() - 1)->layout())) {
        searchRow->insertWidget(0, mTopControlButton);
        searchRow->insertWidget(1, mBottomControlButton);
    }
    connect(mTopControlButton, &QToolButton::clicked, this, &LeafWindow::sliderControlToggle);
    connect(mBottomControlButton, &QToolButton::clicked, this, &LeafWindow::controlToggle);

    // Keys go to the keyboard map unless the search field is being typed in.
    mMainView->setFocusPolicy(Qt::ClickFocus);
    mMainView->setFocus();

    // Comes after the strips are made, because the toggle handlers use them without a check for
    // null.
    registerShapeObservers();
    setTitleLogon(QString());
}

void LeafWindow::registerShapeObservers()
{
    auto& center = platform::NotificationCenter::instance();
    const auto on = [&](const char* name, std::function<void(const platform::NoteObject&)> handler) {
        // Registered under this window, so the removeObserversOf(this) call in the destructor
        // drops these handlers before the pointer they hold goes stale.
        center.addObserver(name, std::move(handler), this);
    };
    on("TurnOnToolTipsNotification", [this](const platform::NoteObject& o) { turnOnToolTips(o.boolValue()); });
    on("OptionsUpdateNotification", [this](const platform::NoteObject&) { optionsUpdate(); });
    on("ToggleSliderViewNotification", [this](const platform::NoteObject&) { toggleSliderView(); });
    on("ToggleControlViewNotification", [this](const platform::NoteObject&) { toggleControlView(); });
    on("DisplayRecommendationNotification", [this](const platform::NoteObject&) { receiveDisplayRecommendation(); });
    on("ScreenSizeUpdateNotification", [this](const platform::NoteObject&) { screenSizeUpdate(); });
}

void LeafWindow::setTitleLogon(const QString& userName)
{
    const QString product = LeafVersion::leafVersionString();
    // Tests for null, not for empty: an empty name that isn't null still gets the "(User - )"
    // part.
    setWindowTitle(userName.isNull() ? product : QStringLiteral("%1 (User - %2)").arg(product, userName));
}

void LeafWindow::turnOnToolTips(bool on)
{
    const auto tip = [on](const char* key) {
        return on ? platform::StringTables::text(QStringLiteral("Tooltips"), QString::fromLatin1(key)) : QString();
    };
    // Both buttons are made together in awakeFromNib(), so one check covers the two. An empty text
    // removes a tooltip.
    if (mTopControlButton) {
        mTopControlButton->setToolTip(tip("TopControl"));
        mBottomControlButton->setToolTip(tip("BottomControl"));
    }
    mSearchWordField->setToolTip(tip("SearchSentence"));
}

void LeafWindow::showArrow(QToolButton* button, bool hidden)
{
    button->setArrowType(hidden ? Qt::DownArrow : Qt::UpArrow);
}

// isHidden() tells whether the strip itself was hidden; unlike isVisible(), it doesn't report a
// strip as hidden merely because the window isn't shown yet.
void LeafWindow::toggleSliderView() { setSliderViewHidden(!mSliderControlView->isHidden()); }
void LeafWindow::sliderControlToggle() { toggleSliderView(); }
void LeafWindow::toggleControlView() { setControlViewHidden(!mControlView->isHidden()); }
void LeafWindow::controlToggle() { toggleControlView(); }

void LeafWindow::layOutNow()
{
    // The reading view gets its new size now, so the block is laid out for it.
    if (QLayout* layout = centralWidget()->layout())
        layout->activate();
    // Must follow the activation of the layout, or the block would be laid out for the old size.
    if (mMainView->engine().hasText())
        mMainView->engine().refreshDisplay();
    mMainView->update();
}

// The flag is a pointer to a member, which lets both strips share this code while each keeps its
// choice in its own field.
void LeafWindow::setStripHidden(QWidget* strip, QToolButton* button, uint8_t OptionsRec::*flag, bool hidden)
{
    if (!strip)
        return;
    OptionsRec options = currentOptions();
    options.*flag = hidden ? 1 : 0;
    CurrentOptions::instance().setOptions(&options);
    strip->setHidden(hidden);
    showArrow(button, hidden);
    // Comes last, since the room left for the reading area depends on whether the strip is shown.
    layOutNow();
}

void LeafWindow::setSliderViewHidden(bool hidden)
{
    setStripHidden(mSliderControlView, mTopControlButton, &OptionsRec::hideProgress, hidden);
}

void LeafWindow::setControlViewHidden(bool hidden)
{
    setStripHidden(mControlView, mBottomControlButton, &OptionsRec::hideControls, hidden);
}

void LeafWindow::optionsUpdate()
{
    const OptionsRec options = currentOptions();
    // Acts only on a difference, as hiding or showing a strip writes the options back and lays the
    // text out again.
    if (mControlView && (options.hideControls != 0) != mControlView->isHidden())
        setControlViewHidden(options.hideControls != 0);
    if (mSliderControlView && (options.hideProgress != 0) != mSliderControlView->isHidden())
        setSliderViewHidden(options.hideProgress != 0);
    ReadingEngine& engine = mMainView->engine();
    if (engine.hasText()) {
        engine.refreshDisplay();
        m_pacing->setPercent(engine.getPercent());
    }
}

// Pairs with setFrame(): move() places the outer frame while resize() sets the content size.
// Taking both from one rectangle would make the window drift or grow by its borders on each round
// trip.
QRect LeafWindow::currentFrame() const { return QRect(frameGeometry().topLeft(), size()); }

void LeafWindow::setFrame(const QRect& frame)
{
    move(frame.topLeft());
    resize(frame.size());
}

void LeafWindow::windowDidMove()
{
    // Starts from the present record so that storing the frame keeps the other options.
    OptionsRec options = currentOptions();
    WindowGeometry::storeFrame(options, currentFrame());
    CurrentOptions::instance().setOptions(&options);
}

// The reading view lays its block out again in its own resize.
void LeafWindow::windowDidResize() { windowDidMove(); }

void LeafWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    windowDidMove();
}

void LeafWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    windowDidResize();
}

void LeafWindow::screenSizeUpdate()
{
    OptionsRec options = currentOptions();
    const QRect frame = WindowGeometry::screenSizeUpdate(options, ObjUtils::visibleRect());
    // Stored before setFrame(), whose move and resize events store the frame themselves.
    CurrentOptions::instance().setOptions(&options);
    setFrame(frame);
}

int LeafWindow::getAppWidth() { return currentOptions().windowWidth; }
int LeafWindow::getAppHeight() { return currentOptions().windowHeight; }

int LeafWindow::resizeWidth(int w)
{
    int fits = 0;
    setFrame(WindowGeometry::resizeWidth(currentFrame(), w, ObjUtils::visibleRect(), &fits));
    // The width that fits can be smaller than w on a narrow screen; the caller should lay its text
    // out to the returned value.
    return fits;
}

void LeafWindow::resizeScreenWidthAndHeight(int widthCode, int heightCode)
{
    QRect frame = currentFrame();
    if (WindowGeometry::resizeScreen(frame, widthCode, heightCode, ObjUtils::visibleRect()))
        setFrame(frame);
}

int LeafWindow::getPresetFontColorSetting() { return WindowGeometry::presetFontColorSetting(currentOptions().font); }

void LeafWindow::receiveDisplayRecommendation()
{
    DisplayRecommendation::Inputs in;
    in.options = currentOptions();
    in.visible = ObjUtils::visibleRect();
    in.presetSetting = getPresetFontColorSetting();
    ReadingEngine& engine = mMainView->engine();
    // The callbacks hold a reference to the engine and are called only inside evaluate(), while
    // this method is still running.
    in.linesFit = [&engine](int lines) { return engine.doesXNumLinesFit(lines); };
    in.longestLine = [&engine] { return engine.longestLine(); };
    const DisplayRecommendation::Advice advice = DisplayRecommendation::evaluate(in);
    const QString text = DisplayRecommendation::message(advice, in.visible);
    // An answer of 2 ends here, with the options and the window untouched.
    if (text.isEmpty() || LeafAlert::messageWithTypeAndSeverity(text, 1, 1) == 2)
        return;

    // A second copy is edited, so the inputs still describe the state the advice was based on.
    OptionsRec options = in.options;
    DisplayRecommendation::applyToOptions(advice, in, options);
    QRect frame = currentFrame();
    if (!advice.pageFits) {
        // The column becomes as wide as the widest line in the new font.
        mMainView->setFontAttribute(options.font);
        int fits = 0;
        // The margin takes the width that really fits, so the column stays inside the window even
        // when the longest line is wider than the screen.
        frame = WindowGeometry::resizeWidth(frame, engine.longestLine(), in.visible, &fits);
        options.font.margin = fits;
    }
    // Applied on top of the width found above: with both codes 16 that frame stays as it is, and a
    // height code of 8 alone keeps its width.
    WindowGeometry::resizeScreen(frame, advice.width ? 4 : 16, advice.heightA || advice.heightB ? 8 : 16, in.visible);
    WindowGeometry::storeFrame(options, frame);
    // Stored before the window and the margin view change, so what they store
    // themselves is not overwritten by this record afterwards.
    CurrentOptions::instance().setOptions(&options);
    setFrame(frame);
    layOutNow();
    // Posted after the new frame is in place and laid out, so the margins are widened within the
    // final window.
    if (advice.margin)
        platform::NotificationCenter::instance().post("MaximizeMarginsNotification");
}

// ---------------------------------------------------------------- LeafWindow: keys and closing

bool LeafWindow::event(QEvent* event)
{
    // A key the keyboard map holds beats a menu shortcut on the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        const keytranslate::KeyStroke key = keytranslate::fromEvent(*static_cast<QKeyEvent*>(event));
        // An empty name means the map has nothing on this key, and Qt goes on to look for a
        // shortcut. Accepting the event makes Qt send the key as an ordinary press, which then
        // reaches keyPressEvent().
        if (!KeyMapping::instance().notificationFromKeyShiftKeyControlKey(key.code, key.shift, key.control).empty()) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void LeafWindow::keyPressEvent(QKeyEvent* event)
{
    const keytranslate::KeyStroke key = keytranslate::fromEvent(*event);
    // Uses the same translation as event(), so both look the key up alike. A key the map doesn't
    // handle goes on to the base class.
    if (KeyMapping::instance().keyPressedShiftKeyControlKey(key.code, key.shift, key.control)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void LeafWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window quits the program.
    event->accept();
    // Ends the event loop even if other windows are still open.
    QCoreApplication::quit();
}
