/*
 * Drives the top strip with mouse events and posted notifications, then checks its knob, its
 * percent label and the notes that go out. Two paths move the knob: a press or drag by the user
 * also posts the new percent, while a percent posted by the playing window is shown without a post
 * in return. A recorder is made before the action under test, and its take() empties it for the
 * next check. Percents map to positions by x = 65 + 3.15 * percent, so the track runs from 65 to
 * 380.
 */
#include "reader/views/SliderControlView.h"

#include "reader/views/StripStyle.h"
#include "StripTestSupport.h"

#include <QImage>
#include <QLabel>
#include <cmath>
#include "platform/NotificationCenter.h"
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using striptest::NoteRecorder;
using Notes = std::vector<std::string>;

class SliderControlViewTest : public striptest::StripTest {
protected:
    void SetUp() override
    {
        // The view is made after the base fixture is set up and destroyed before it is torn down,
        // so the order in TearDown matters too.
        StripTest::SetUp();
        view = std::make_unique<SliderControlView>();
        view->resize(640, SliderControlView::kHeight);
    }
    void TearDown() override
    {
        view.reset();
        StripTest::TearDown();
    }
    QToolButton* button(const char* outlet) const { return view->findChild<QToolButton*>(outlet); }
    QString percentShown() const { return view->findChild<QLabel*>("mPercentRo")->text(); }
    // Press, move and release are sent singly so that a test can look at the knob between them.
    // The height is fixed, so x alone varies.
    void press(double x) { striptest::mouseAt(view.get(), QEvent::MouseButtonPress, QPointF(x, 17)); }
    void drag(double x) { striptest::mouseAt(view.get(), QEvent::MouseMove, QPointF(x, 17)); }
    void release(double x) { striptest::mouseAt(view.get(), QEvent::MouseButtonRelease, QPointF(x, 17)); }

    std::unique_ptr<SliderControlView> view;
};

// The relative luminance of a colour (sRGB).
double luminance(QRgb c)
{
    // Undoes the sRGB curve for one channel: 0 gives 0 and 255 gives 1. The weights below add up
    // to 1, so white has luminance 1.
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

TEST_F(SliderControlViewTest, ThePercentIsLegibleAndHasRoomForAHundred)
{
    view->show();
    platform::NotificationCenter::instance().postInteger("PercentUpdateViaPlayNotification", 100);
    auto* percent = view->findChild<QLabel*>("mPercentRo");
    ASSERT_EQ(percent->text(), "100%");
    const QImage shot = percent->grab().toImage();
    double darkest = 1, lightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const double l = luminance(shot.pixel(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    // The usual contrast ratio: white on black would give 1.05 / 0.05 = 21. The extremes stand for
    // text and field, since smoothed edge pixels lie between them.
    EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5) << "text against its field";
    EXPECT_LT(luminance(shot.pixel(1, 1)), 0.05) << "a dark field, as the strip";
    // The whole text within the field, beside its padding.
    EXPECT_LE(percent->fontMetrics().horizontalAdvance("100%") + 10, percent->width());
}

TEST_F(SliderControlViewTest, EveryButtonPostsItsCommand)
{
    // The lists are in posting order: play turns the bolt on before it posts the start, stop turns
    // it off after posting the stop.
    striptest::expectButtonsPost(view.get(),
                                 {
                                     {"mPlayButton", {"TurnOnLightingBoltNotification=YES", "StartPlayingNotification"}},
                                     {"mStopButton", {"StopPlayingNotification", "TurnOnLightingBoltNotification=NO"}},
                                     {"mPageBack", {"PageBackNotification"}},
                                     {"mPageForward", {"PageForwardNotification"}},
                                     {"mWordBack", {"WordBackNotification"}},
                                     {"mWordForward", {"WordForwardNotification"}},
                                     {"mSetBookmark", {"SetBookMarkNotification"}},
                                     {"mGotoBookmark", {"GotoBookMarkNotification"}},
                                 },
                                 8);
}

TEST_F(SliderControlViewTest, PlayIsSetBeforeTheWindowHearsOfIt)
{
    // The window sees the strip playing when it is told to start, and its
    // answer at the end of the text ("no run") is what stays.
    auto& center = platform::NotificationCenter::instance();
    bool playingWhenStarted = false;
    // Answers from inside the start note. If the strip set its playing state after posting, it
    // would overwrite this answer and be left playing.
    center.addObserver(
        "StartPlayingNotification",
        [&](const platform::NoteObject&) {
            playingWhenStarted = view->isPlaying();
            center.postFlag("ForcedStopPlayNotification", false);
        },
        &playingWhenStarted);
    // The click posts bolt YES, then the start. The handler answers with the forced stop, to which
    // the strip reacts with bolt NO, so that innermost note is recorded ahead of the two around
    // it.
    NoteRecorder rec;
    QTest::mouseClick(button("mPlayButton"), Qt::LeftButton);
    // The handler refers to locals of this test, so it must go before they do; the address given
    // at registration identifies it.
    center.removeObserversOf(&playingWhenStarted);
    EXPECT_TRUE(playingWhenStarted);
    EXPECT_FALSE(view->isPlaying());
    // (A note posted inside another handler is recorded before the outer one.)
    EXPECT_EQ(rec.take(), (Notes{"TurnOnLightingBoltNotification=YES", "TurnOnLightingBoltNotification=NO",
                                 "ForcedStopPlayNotification=NO", "StartPlayingNotification"}));
}

TEST_F(SliderControlViewTest, ToggleKeyPlaysOrStopsByTheRunState)
{
    // The key's note says neither play nor stop: the strip's run state decides, so the same post
    // gives opposite results in turn.
    auto& center = platform::NotificationCenter::instance();
    NoteRecorder rec;
    center.post("ToggleStopPlayNotification");
    EXPECT_EQ(rec.takeWithout("ToggleStopPlayNotification"),
              (Notes{"TurnOnLightingBoltNotification=YES", "StartPlayingNotification"}));
    center.post("ToggleStopPlayNotification");
    EXPECT_EQ(rec.takeWithout("ToggleStopPlayNotification"),
              (Notes{"StopPlayingNotification", "TurnOnLightingBoltNotification=NO"}));

    // A burst started by the bottom strip: the key stops it.
    center.postFlag("ForcedStopPlayNotification", true);
    // The strip now counts as playing and lights the bolt, but posts no start, as the run has
    // already begun elsewhere.
    EXPECT_EQ(rec.takeWithout("ForcedStopPlayNotification=YES"), Notes{"TurnOnLightingBoltNotification=YES"});
    center.post("ToggleStopPlayNotification");
    EXPECT_EQ(rec.takeWithout("ToggleStopPlayNotification"),
              (Notes{"StopPlayingNotification", "TurnOnLightingBoltNotification=NO"}));

    // A run that ended by itself: the key plays again.
    QTest::mouseClick(button("mPlayButton"), Qt::LeftButton);
    center.postFlag("ForcedStopPlayNotification", false);
    rec.take();
    center.post("ToggleStopPlayNotification");
    EXPECT_EQ(rec.takeWithout("ToggleStopPlayNotification"),
              (Notes{"TurnOnLightingBoltNotification=YES", "StartPlayingNotification"}));
}

TEST_F(SliderControlViewTest, PercentOfAKnobPosition)
{
    struct Case {
        float x;
        int percent;
    };
    // The percent is truncated: 68.14 is 3.14 past the start, less than one step of 3.15, so it
    // gives 0, while 68.15 gives 1. Positions off either end are held at 0 or 100.
    const Case cases[] = {{0, 0},      {65, 0},    {68.14f, 0}, {68.15f, 1}, {222.5f, 50},
                          {379.9f, 99}, {380, 100}, {384, 100},  {5000, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(sliderstrip::percentFromX(c.x), c.percent) << c.x;
}

TEST_F(SliderControlViewTest, TheReadOutShowsThePercentTheWindowPosts)
{
    // Read back from the knob's position, some figures would come out one less.
    EXPECT_EQ(sliderstrip::percentFromX(sliderstrip::xFromPercent(3)), 2);
    // Goes through the whole range because the rounding loss strikes some percents, such as 3, and
    // not others, such as 50.
    for (int q = 0; q <= 100; ++q) {
        platform::NotificationCenter::instance().postInteger("PercentUpdateViaPlayNotification", q);
        EXPECT_EQ(percentShown(), QString::number(q) + "%");
        EXPECT_FLOAT_EQ(view->knobPoint().x(), q * 3.15f + 65);
    }
}

TEST_F(SliderControlViewTest, PressingTheTrackMovesTheKnobAndPosts)
{
    struct Case {
        double x;
        bool taken;
        int percent;
    };
    // Presses count from 65 to 384, both included, a little past the track's end at 380. A press
    // at 384 leaves the knob there, yet means 100 percent.
    const Case cases[] = {{64, false, 0}, {64.9, false, 0}, {65, true, 0},      {222.5, true, 50},
                          {380, true, 100}, {384, true, 100}, {384.1, false, 0}, {500, false, 0}};
    for (const Case& c : cases) {
        view->updateSliderBroadcast(QPointF(100, 17), false);
        NoteRecorder rec;
        press(c.x);
        release(c.x);
        const Notes posted = rec.take();
        if (!c.taken) {
            EXPECT_EQ(view->knobPoint().x(), 100) << c.x;
            for (const std::string& n : posted)
                EXPECT_EQ(n.rfind("PercentUpdateViaSlider", 0), std::string::npos) << c.x;
            continue;
        }
        ASSERT_FALSE(posted.empty()) << c.x;
        // The first note is compared, not the whole list, because at 65 the release adds a
        // finished note for 0 percent.
        EXPECT_EQ(posted.front(), "PercentUpdateViaSliderNotification=" + std::to_string(c.percent)) << c.x;
        EXPECT_EQ(view->knobPoint().x(), c.x);
        EXPECT_EQ(percentShown(), QString::number(c.percent) + "%");
    }
}

TEST_F(SliderControlViewTest, DraggingStaysOnTheTrack)
{
    NoteRecorder rec;
    press(200);
    drag(250);
    drag(1000);
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 380);
    drag(-50);
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 65);
    release(-50);
    // 200 gives 135 / 3.15 = 42.86, cut to 42, and 250 gives 58.73, cut to 58. The overshoots are
    // held at the ends, and the release at 0 percent adds the last note.
    EXPECT_EQ(rec.take(), (Notes{"PercentUpdateViaSliderNotification=42", "PercentUpdateViaSliderNotification=58",
                                 "PercentUpdateViaSliderNotification=100", "PercentUpdateViaSliderNotification=0",
                                 "FinishedSlidingNotification"}));
    // Once released, moving the mouse does nothing.
    drag(300);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 65);
}

TEST_F(SliderControlViewTest, ReleaseAtZeroPercentAsksWhereTheTextReallyIs)
{
    struct Case {
        double x;
        bool finished;
    };
    // The truncated percent decides, not the exact x: 68.1 still counts as 0, 68.2 is already 1,
    // and 10 is held at the track's start.
    const Case cases[] = {{10, true}, {65, true}, {68.1, true}, {68.2, false}, {300, false}};
    for (const Case& c : cases) {
        NoteRecorder rec;
        press(200);
        release(c.x);
        const Notes posted = rec.take();
        EXPECT_EQ(!posted.empty() && posted.back() == "FinishedSlidingNotification", c.finished) << c.x;
    }
}

TEST_F(SliderControlViewTest, ThePlayingWindowMovesTheKnobWithoutPosting)
{
    NoteRecorder rec;
    platform::NotificationCenter::instance().postInteger("PercentUpdateViaPlayNotification", 50);
    EXPECT_EQ(rec.takeWithout("PercentUpdateViaPlayNotification=50"), Notes{});
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 222.5f);
    EXPECT_EQ(percentShown(), "50%");
}

TEST_F(SliderControlViewTest, ToolTipsFollowTheSwitch)
{
    const char* outlets[] = {"mStopButton", "mPlayButton",  "mPageBack",    "mPageForward",
                             "mWordBack",   "mWordForward", "mSetBookmark", "mGotoBookmark"};
    const char* keys[] = {"StopButton", "PlayButton",  "PageBack",    "PageForward",
                          "WordBack",   "WordForward", "SetBookmark", "GotoBookmark"};
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", true);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(button(outlets[i])->toolTip().isEmpty()) << outlets[i];
        EXPECT_NE(button(outlets[i])->toolTip(), keys[i]);
    }
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", false);
    for (const char* outlet : outlets)
        EXPECT_TRUE(button(outlet)->toolTip().isEmpty()) << outlet;
}

TEST_F(SliderControlViewTest, PictureOfTheStrip)
{
    platform::NotificationCenter::instance().postInteger("PercentUpdateViaPlayNotification", 37);
    view->show();
    striptest::savePicture(view.get(), "top-strip.png");

    // Read part black up to the knob, the rest light grey.
    const QImage img = view->grab().toImage();
    const int yc = SliderControlView::kHeight / 2;
    // 37 percent puts the knob at 181.55, so knobLeft is 175 and the grey sample lies at 205,
    // clear of the knob. Widget positions serve as image pixels, which needs a device pixel ratio
    // of 1.
    const int knobLeft = int(view->knobPoint().x()) - 6;
    EXPECT_EQ(img.pixel(100, yc), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(knobLeft + 30, yc), stripstyle::lightGrey().rgb());
    EXPECT_EQ(img.pixel(386, yc), stripstyle::fill().rgb()); // the track ends at 380
}

} // namespace
