/*
 * Checks the reading window's geometry at two levels. The first tests call WindowGeometry and
 * DisplayRecommendation directly with option records and visible rectangles made up in the test,
 * so their numbers do not depend on the screen. Advice takes one path there: the inputs are
 * evaluated, the result is turned into a message, and the same result can be applied to an options
 * record. The later tests use a shown window with a user logged on, drive it by calls,
 * notifications and key events, and compare the widgets with the shared current options, which the
 * window both reads and writes.
 */
#include "ShellTest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QLineEdit>
#include <QToolButton>

#include "reader/views/BorderView.h"
#include "reader/views/ControlView.h"
#include "reader/app/LeafWindowGeometry.h"
#include "reader/views/MainViewExpert.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/PresetFontInfo.h"
#include "reader/views/SliderControlView.h"
#include "foundation/options/StandardOptions.h"
#include "platform/StringTables.h"

// The reading window's shape: its frame in the options, the screen-size
// update, the strips hidden and shown, the keys, and the display recommendation.

namespace {

using platform::NoteObject;

OptionsRec defaults()
{
    OptionsRec o;
    StandardOptions::defaultWindowOptions(&o);
    return o;
}

// Builds the inputs for one evaluation. The two callbacks give fixed answers, so a test decides
// whether the lines fit and how long the longest one is without any font being measured. They
// capture by value, because the parameters are gone by the time the evaluation calls them.
DisplayRecommendation::Inputs inputs(const OptionsRec& o, QRect visible, bool linesFit = true, int longest = 0)
{
    DisplayRecommendation::Inputs in;
    in.options = o;
    in.visible = visible;
    // Worked out from the same font record, so the setting cannot disagree with the colours in the
    // options.
    in.presetSetting = WindowGeometry::presetFontColorSetting(o.font);
    in.linesFit = [linesFit](int) { return linesFit; };
    in.longestLine = [longest] { return longest; };
    return in;
}

// Only the mode and font size differ from the defaults. The frame therefore stays 640 by 480, and
// a test that wants no advice about the height has to set windowHeight itself.
OptionsRec withMode(int mode, int opt, int n, int size)
{
    OptionsRec o = defaults();
    o.displayMode.mode = mode;
    o.displayMode.modeOpt = opt;
    o.displayMode.modeOptNum = n;
    o.font.size = size;
    return o;
}

// The index counts from 0. Only the four colours are copied, so a font size set before the call
// survives. A failed assertion here leaves just this helper, not the test that called it.
void usePreset(OptionsRec& o, int index)
{
    FontAttribRec preset;
    ASSERT_TRUE(PresetFontInfo::traitsAtIndex(&preset, index));
    o.font.fontColor = preset.fontColor;
    o.font.backgroundColor = preset.backgroundColor;
    o.font.highlightBackgroundColor = preset.highlightBackgroundColor;
    o.font.highlightFontColor = preset.highlightFontColor;
}

// The advice lines stand between this head and the tail, each line bringing its own line break.
const QString kHead =
    "Based on your current font and mode settings, you may want to change the following:\n";
const QString kTail = "\nDo you want the above recommended option settings?";

// ---------------------------------------------------------------- the logic

TEST(WindowGeometry, TheScreenSizeUpdateCutsToTheScreenAndCentresUnlessPlaced)
{
    const QRect visible(0, 24, 1024, 700);
    OptionsRec o = defaults(); // windowX -1
    // An x of -1 means not placed yet, so the frame is centred in the visible rectangle: x is
    // (1024 - 640) / 2 = 192 and y is 24 + (700 - 480) / 2 = 134. The position found is also
    // written back into the options.
    EXPECT_EQ(WindowGeometry::screenSizeUpdate(o, visible), QRect(192, 134, 640, 480));
    EXPECT_EQ(o.windowX, 192);
    EXPECT_EQ(o.windowY, 134);

    // The options now hold 192, 134 from the call above, yet a frame too large both ways is cut to
    // 1024 by 700 and starts at the visible rectangle's own corner.
    o.windowWidth = 2000;
    o.windowHeight = 900;
    EXPECT_EQ(WindowGeometry::screenSizeUpdate(o, visible), QRect(0, 24, 1024, 700));

    o.windowX = 50; // placed, with y 0: kept where it is
    o.windowY = 0;
    o.windowWidth = 640;
    o.windowHeight = 480;
    EXPECT_EQ(WindowGeometry::screenSizeUpdate(o, visible), QRect(50, 0, 640, 480));
}

TEST(WindowGeometry, ResizesByTextWidthAndByCodes)
{
    const QRect visible(0, 24, 1000, 700);
    int fits = 0;
    // The frame is 88 wider than the text: 412 gives 500, centred at (1000 - 500) / 2 = 250, while
    // y and height stay. A text of 1500 is held to the visible width of 1000, and the last
    // argument reports the 912 that is left for text.
    EXPECT_EQ(WindowGeometry::resizeWidth(QRect(10, 100, 640, 480), 412, visible, &fits), QRect(250, 100, 500, 480));
    EXPECT_EQ(fits, 412);
    EXPECT_EQ(WindowGeometry::resizeWidth(QRect(10, 100, 640, 480), 1500, visible, &fits), QRect(0, 100, 1000, 480));
    EXPECT_EQ(fits, 912);

    // Code 16 keeps a dimension as it is. For the width, 4 gives the full 1000 and 1 gives 640;
    // for the height, 8 gives the full 700 and 2 gives 480. Once either dimension has another
    // code, the frame is centred across and moved to the top, so a kept width of 700 lands at x
    // 150.
    struct Case {
        int widthCode, heightCode;
        QRect expected;
    } cases[] = {
        {16, 16, QRect(10, 100, 700, 500)}, {4, 16, QRect(0, 24, 1000, 500)}, {1, 16, QRect(180, 24, 640, 500)},
        {16, 8, QRect(150, 24, 700, 700)},  {16, 2, QRect(150, 24, 700, 480)}, {4, 8, QRect(0, 24, 1000, 700)},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since resizeScreen changes the frame in place. With 16 for both
        // codes it returns false and the frame stays at 10, 100.
        QRect frame(10, 100, 700, 500);
        EXPECT_EQ(WindowGeometry::resizeScreen(frame, c.widthCode, c.heightCode, visible),
                  !(c.widthCode == 16 && c.heightCode == 16));
        EXPECT_EQ(frame, c.expected) << c.widthCode << "/" << c.heightCode;
    }
}

TEST(WindowGeometry, ThePresetColourSettingIsTheFirstPresetWithAllFourColours)
{
    OptionsRec o = defaults();
    EXPECT_EQ(WindowGeometry::presetFontColorSetting(o.font), 1); // the defaults are preset 1's colours
    // Settings count from 1 while preset indexes count from 0, so index 6 is setting 7. Setting 0
    // means that no preset matches, and one changed colour component is enough for that.
    usePreset(o, 6);
    EXPECT_EQ(WindowGeometry::presetFontColorSetting(o.font), 7);
    o.font.highlightFontColor.g = 1;
    EXPECT_EQ(WindowGeometry::presetFontColorSetting(o.font), 0);
}

TEST(DisplayRecommendation, TheAdviceAndItsLinesComeInTheirOrder)
{
    const QRect visible(0, 0, 1280, 800);
    struct Case {
        const char* what;
        OptionsRec options;
        bool linesFit;
        int longest;
        QStringList lines;
    };
    // A height equal to the visible 800 rules out advice on the height, while the default width of
    // 640 against 1280 still calls for a wider screen.
    OptionsRec eyeTrainer = withMode(2, 0, 2, 24);
    eyeTrainer.windowHeight = 800;
    OptionsRec linesMode = withMode(0, 2, 4, 48);
    OptionsRec page = withMode(4, 6, 1, 12);
    OptionsRec pageNoFit = withMode(4, 9, 1, 12);
    pageNoFit.windowHeight = 800;
    OptionsRec highlightColours = withMode(1, 0, 1, 48);
    usePreset(highlightColours, 4);
    OptionsRec fine = defaults();
    // The whole message is compared, so the order of the lines counts as well as their wording.
    // The two rows with linesMode differ only in the answer of the linesFit callback.
    const Case cases[] = {
        {"eye trainer, narrow", eyeTrainer, true, 0,
         {"   - Stretch screen width.\n", "   - Stretch margin width.\n", "   - Reduce font size to 22.\n",
          "   - Increase number of words to display/highlight to 3 words.\n"}},
        {"lines that do not fit", linesMode, false, 0, {"   - Stretch screen height.\n"}},
        {"lines that fit", linesMode, true, 0, {}},
        {"formatted page", page, true, 0, {"   - Stretch margin width.\n", "   - Stretch screen height.\n"}},
        {"formatted page too wide", pageNoFit, true, 9999, {"   - Stretch margin width.\n"}},
        {"highlight colours outside highlight modes", highlightColours, true, 0,
         {"   - Change colors to a recommended setting for non-highlight modes.\n"}},
        {"the defaults", fine, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto advice = DisplayRecommendation::evaluate(inputs(c.options, visible, c.linesFit, c.longest));
        const QString text = DisplayRecommendation::message(advice, visible);
        // Without advice the message is empty, with neither head nor tail.
        if (c.lines.isEmpty())
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_EQ(text, kHead + c.lines.join("") + kTail);
    }
}

TEST(DisplayRecommendation, TheScreenFontFollowsTheVisibleWidth)
{
    // The largest size left alone depends on the visible width: 18 at 1280, 14 at 900 and 12 at
    // 700. At 600 even size 40 brings no advice on the font.
    struct Case {
        int width;
        int size;
        const char* line; // nullptr: none
    } cases[] = {
        {1280, 19, "   - Reduce font size to 18.\n"}, {1280, 18, nullptr}, {900, 16, "   - Reduce font size to 14.\n"},
        {900, 14, nullptr}, {700, 13, "   - Reduce font size to 12.\n"}, {600, 40, nullptr},
    };
    for (const Case& c : cases) {
        OptionsRec o = withMode(4, 9, 1, c.size); // highlighted whole lines on a formatted page
        const QRect visible(0, 0, c.width, 600);
        o.windowHeight = 600;
        const QString text = DisplayRecommendation::message(DisplayRecommendation::evaluate(inputs(o, visible)), visible);
        // Other advice may stand in the same message, so only the font line is looked for.
        EXPECT_EQ(c.line != nullptr, text.contains("Reduce font size")) << c.width << " " << c.size;
        if (c.line) {
            EXPECT_TRUE(text.contains(c.line)) << text.toStdString();
        }
    }
}

TEST(DisplayRecommendation, ChangesForAYesAnswer)
{
    const QRect visible(0, 0, 1280, 800);
    OptionsRec o = withMode(2, 0, 2, 24);
    // The inputs hold their own copy of the options, so applying the advice to o does not alter
    // what was evaluated.
    DisplayRecommendation::Inputs in = inputs(o, visible);
    DisplayRecommendation::applyToOptions(DisplayRecommendation::evaluate(in), in, o);
    EXPECT_EQ(o.font.size, 22);
    EXPECT_EQ(o.displayMode.modeOptNum, 3);
    EXPECT_TRUE(o.displayMode.modeOptCombineRes);

    // Highlighted fixations on a page, highlight colours of preset 6: preset 2's colours and a line burst.
    OptionsRec h = withMode(3, 8, 2, 16);
    usePreset(h, 5);
    // Set to 0 so that the 2 expected below can only come from applying the advice.
    h.burst.burstType = 0;
    in = inputs(h, visible);
    const auto advice = DisplayRecommendation::evaluate(in);
    EXPECT_FALSE(advice.colours) << "option 8 raises no colour advice";
    DisplayRecommendation::applyToOptions(advice, in, h);
    EXPECT_EQ(h.burst.burstType, 2);
    EXPECT_EQ(h.burst.burstNum, 2);

    // Here the colour advice does apply: the colours of index 5 are replaced by those of index 1,
    // the second preset.
    OptionsRec c = withMode(2, 2, 1, 12);
    c.windowHeight = 800;
    usePreset(c, 5);
    in = inputs(c, visible);
    DisplayRecommendation::applyToOptions(DisplayRecommendation::evaluate(in), in, c);
    FontAttribRec second;
    PresetFontInfo::traitsAtIndex(&second, 1);
    EXPECT_TRUE(ObjUtils::equalColorAndColor(c.font.fontColor, second.fontColor));
    EXPECT_TRUE(ObjUtils::equalColorAndColor(c.font.highlightBackgroundColor, second.highlightBackgroundColor));
}

// ---------------------------------------------------------------- the window

class LeafWindowShapeTest : public ShellTest {
protected:
    // The user is set before the options, preferences and key map are loaded, and the window is
    // shown last, when all of them are in place. A failed assertion here keeps the test body from
    // running.
    void SetUp() override
    {
        ShellTest::SetUp();
        makeProgram();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        CurrentOptions::instance().loadOptionsFile();
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        KeyMapping::instance().loadPrefsFileForUser("Ann");
        window->show();
    }
    // Returns a copy; a change to it reaches the window's options only through setOptions.
    OptionsRec options()
    {
        OptionsRec o;
        CurrentOptions::instance().getOptions(&o);
        return o;
    }
    void setOptions(const OptionsRec& o) { CurrentOptions::instance().setOptions(&o); }
    // Geometry is relative to each widget's parent. Returning all four in a fixed order lets one
    // comparison cover the whole layout.
    std::vector<QRect> frames() const
    {
        return {window->sliderControlView()->geometry(), window->borderView()->geometry(),
                window->mainView()->geometry(), window->controlView()->geometry()};
    }
};

TEST_F(LeafWindowShapeTest, TheTitleNamesTheUserLoggedOn)
{
    // SetUp has already set the user, but the title names one only after setTitleLogon.
    EXPECT_EQ(window->windowTitle(), "Quickleaf");
    window->setTitleLogon("Ann");
    EXPECT_EQ(window->windowTitle(), "Quickleaf (User - Ann)");
}

TEST_F(LeafWindowShapeTest, HidingAStripGivesItsRoomToTheTextAndShowingItGivesItBack)
{
    // A known frame comes first, so that the layout taken as the baseline is the one the toggles
    // must restore.
    window->setFrame(QRect(40, 40, 800, 700));
    const std::vector<QRect> before = frames();
    const int textHeight = window->borderView()->height();

    window->setControlViewHidden(true);
    EXPECT_EQ(options().hideControls, 1);
    // A hidden widget keeps its last size, so the strip's height can still be read here.
    EXPECT_EQ(window->borderView()->height(), textHeight + window->controlView()->height());
    EXPECT_EQ(window->bottomControlButton()->arrowType(), Qt::DownArrow);
    window->setSliderViewHidden(true);
    EXPECT_EQ(options().hideProgress, 1);
    EXPECT_EQ(window->topControlButton()->arrowType(), Qt::DownArrow);

    // The strips were hidden by direct calls, and the toggles must bring them back, so both ways
    // work on the same state. The layout is compared right after posting, without running the
    // event loop.
    platform::NotificationCenter::instance().post("ToggleControlViewNotification");
    platform::NotificationCenter::instance().post("ToggleSliderViewNotification");
    EXPECT_EQ(frames(), before);
    EXPECT_EQ(options().hideControls, 0);
    EXPECT_EQ(options().hideProgress, 0);
    EXPECT_EQ(window->bottomControlButton()->arrowType(), Qt::UpArrow);
}

TEST_F(LeafWindowShapeTest, TheStripsFollowTheOptions)
{
    OptionsRec o = options();
    o.hideControls = 1;
    setOptions(o);
    // Storing the record comes first, since this notification carries no options itself. Only the
    // control strip's flag was set, so the slider strip must stay.
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");
    EXPECT_TRUE(window->controlView()->isHidden());
    EXPECT_FALSE(window->sliderControlView()->isHidden());
}

TEST_F(LeafWindowShapeTest, EveryMoveAndResizeIsKeptInTheOptions)
{
    window->setFrame(QRect(70, 60, 720, 540));
    OptionsRec o = options();
    EXPECT_EQ(QRect(o.windowX, o.windowY, o.windowWidth, o.windowHeight), QRect(70, 60, 720, 540));
    EXPECT_EQ(window->getAppWidth(), 720);
    EXPECT_EQ(window->getAppHeight(), 540);

    // The screen-size update puts back what the options hold.
    o.windowX = 10;
    o.windowY = 0;
    o.windowWidth = 650;
    o.windowHeight = 470;
    setOptions(o);
    platform::NotificationCenter::instance().post("ScreenSizeUpdateNotification");
    // The stored frame comes back unchanged only if the screen has room for 650 by 470; otherwise
    // the update would cut it.
    EXPECT_EQ(window->currentFrame(), QRect(10, 0, 650, 470));
}

TEST_F(LeafWindowShapeTest, ToolTipsComeAndGoWithTheSetting)
{
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", true);
    EXPECT_EQ(window->topControlButton()->toolTip(), platform::StringTables::text("Tooltips", "TopControl"));
    EXPECT_EQ(window->searchWordField()->toolTip(), platform::StringTables::text("Tooltips", "SearchSentence"));
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", false);
    EXPECT_TRUE(window->bottomControlButton()->toolTip().isEmpty());
    EXPECT_TRUE(window->searchWordField()->toolTip().isEmpty());
}

TEST_F(LeafWindowShapeTest, KeysGoToTheKeyboardMapButNotFromTheSearchField)
{
    int toggles = 0;
    platform::NotificationCenter::instance().addObserver(
        "ToggleStopPlayNotification", [&](const NoteObject&) { ++toggles; }, this);
    // sendEvent delivers at once and does not take ownership, so one event on the stack can serve
    // both widgets. Its text is what the search field inserts.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(window->mainView(), &space);
    EXPECT_EQ(toggles, 1);
    QApplication::sendEvent(window->searchWordField(), &space);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(window->searchWordField()->text(), " ");

    // A binding wins over a shortcut on the same key.
    QKeyEvent controlD(QEvent::ShortcutOverride, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(window->mainView(), &controlD);
    EXPECT_TRUE(controlD.isAccepted());
    QKeyEvent controlQ(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    // Events start out accepted, so the flag is cleared first; it then stays clear only if no
    // widget claims the key. A claimed ShortcutOverride arrives as an ordinary key press instead
    // of setting off the shortcut.
    controlQ.ignore();
    QApplication::sendEvent(window->mainView(), &controlQ);
    EXPECT_FALSE(controlQ.isAccepted());
}

// Return or Escape in the search field, or the pointer over the margin band,
// give the keyboard map the keys again; the band does not take them from a
// search being typed.
TEST_F(LeafWindowShapeTest, AfterSearchingOrOverTheBandTheKeysDriveTheReaderAgain)
{
    window->activateWindow();
    // Keyboard focus exists only in an active window, and pressSpace sends its key to whichever
    // widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int toggles = 0;
    platform::NotificationCenter::instance().addObserver(
        "ToggleStopPlayNotification", [&](const NoteObject&) { ++toggles; }, this);
    QLineEdit* field = window->searchWordField();
    const auto pressSpace = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };

    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(leave);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, "river");
        pressSpace();
        EXPECT_EQ(toggles, 0) << "typed into the field";
        QTest::keyClick(field, leave);
        EXPECT_TRUE(window->mainView()->hasFocus());
        pressSpace();
        EXPECT_EQ(toggles, 1);
        // The second pass again expects 0 while typing and 1 after leaving the field.
        toggles = 0;
        field->clear();
    }

    BorderView* band = window->borderView();
    // Sends the move straight to the view, in its own coordinates and with no button held, so the
    // real pointer plays no part.
    const auto hover = [band](int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(band->width() / 2.0, y), band->mapToGlobal(QPointF(0, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(band, &move);
    };
    field->setFocus(Qt::MouseFocusReason);
    hover(BorderView::kBandHeight / 2);
    EXPECT_TRUE(field->hasFocus()) << "a search being typed keeps the keys";
    // Takes the focus out of the search field without giving it to the text view; otherwise the
    // checks that follow would hold before any hover.
    window->topControlButton()->setFocus(Qt::OtherFocusReason);
    window->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(window->mainView()->hasFocus());
    hover(BorderView::kBandHeight + 5);
    EXPECT_FALSE(window->mainView()->hasFocus()) << "below the band";
    hover(BorderView::kBandHeight / 2);
    EXPECT_TRUE(window->mainView()->hasFocus());
    pressSpace();
    EXPECT_EQ(toggles, 1);
}

TEST_F(LeafWindowShapeTest, AcceptedAdviceChangesTheOptionsTheWindowAndTheMargin)
{
    const QRect visible = ObjUtils::visibleRect();
    // The 640 wide window below has to be narrower than the screen, or there would be no width to
    // stretch.
    ASSERT_GE(visible.width(), 700);
    OptionsRec o = options();
    o.displayMode.mode = 2; // Eye Trainer, words, 2 of them, a big font, a narrow window
    o.displayMode.modeOpt = 0;
    o.displayMode.modeOptNum = 2;
    o.font.size = 24;
    // Stored before setFrame, because setFrame writes the new frame into the options and storing o
    // afterwards would put the old frame back. The full height leaves no advice on the height.
    setOptions(o);
    window->setFrame(QRect(20, 20, 640, visible.height()));

    // Answers are button indexes: 1 declines and must leave font and window alone, 0 accepts the
    // same advice.
    alerts.answers = {1}; // No
    platform::NotificationCenter::instance().post("DisplayRecommendationNotification");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.shown[0].text.startsWith(kHead + "   - Stretch screen width.\n   - Stretch margin width.\n"));
    EXPECT_EQ(options().font.size, 24);
    EXPECT_EQ(window->width(), 640);

    alerts.answers = {0}; // Yes
    platform::NotificationCenter::instance().post("DisplayRecommendationNotification");
    const OptionsRec now = options();
    EXPECT_EQ(now.font.size, 22);
    EXPECT_EQ(now.displayMode.modeOptNum, 3);
    EXPECT_TRUE(now.displayMode.modeOptCombineRes);
    EXPECT_EQ(window->width(), visible.width());
    EXPECT_EQ(now.windowWidth, visible.width());
    // The widened column is kept, not overwritten by the record saved with the advice.
    EXPECT_EQ(now.font.margin, window->borderView()->width() - 2 * BorderView::kMaximizedEdge);
}

} // namespace
