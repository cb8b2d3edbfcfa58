/*
 * Drives the speed bar with mouse events and button clicks and checks the speed in the shared
 * options, the notifications posted and the position of the knob. setSpeeds only changes the
 * options; the view moves its knob when UpdateTargetSpeedNotification arrives, so a test that
 * needs the knob in place posts that note first. The expected numbers come from a track that
 * starts at x 27 and is 111 points long, over which the range from low to high speed is spread
 * evenly.
 */
#include "reader/views/SpeedControlView.h"

#include "reader/views/StripStyle.h"
#include "StripTestSupport.h"

#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using striptest::NoteRecorder;
using Notes = std::vector<std::string>;

class SpeedControlViewTest : public striptest::StripTest {
protected:
    // The base set-up comes first because it logs the user on and loads the options that setSpeeds
    // then changes. The view is built without any note being posted, so its knob has not yet taken
    // up the 250.
    void SetUp() override
    {
        StripTest::SetUp();
        setSpeeds(100, 2000, 250);
        view = std::make_unique<SpeedControlView>();
    }
    void TearDown() override
    {
        // The view goes before the base class resets the options that it reads and writes.
        view.reset();
        StripTest::TearDown();
    }
    QToolButton* button(const char* outlet) const { return view->findChild<QToolButton*>(outlet); }
    // These three send the event directly, so its effects can be checked on the next line. The x
    // is in the strip's own coordinates and the height stays at 15.
    void press(double x) { striptest::mouseAt(view.get(), QEvent::MouseButtonPress, QPointF(x, 15)); }
    void drag(double x) { striptest::mouseAt(view.get(), QEvent::MouseMove, QPointF(x, 15)); }
    void release(double x) { striptest::mouseAt(view.get(), QEvent::MouseButtonRelease, QPointF(x, 15)); }
    void targetSpeedChanged() { platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification"); }

    std::unique_ptr<SpeedControlView> view;
};

TEST_F(SpeedControlViewTest, KnobStartsAtTheLeftEndUntilTheFirstSpeedArrives)
{
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 27);
    targetSpeedChanged();
    // (250 - 100) / (1900 / 111) + 27
    EXPECT_NEAR(view->knobPoint().x(), 35.763f, 0.001);
}

// A press at x gives low + (high - low) * (x - 27) / 111, cut to a whole number, and the knob is
// then placed from that number. At 137.9 this is 100 + 1898.29, stored as 1998, which puts the
// knob at 137.88.
TEST_F(SpeedControlViewTest, PressingTheTrackSetsTheSpeedAndTheKnobSnapsToIt)
{
    struct Case {
        double x;
        int32_t speed; // -1: the press does nothing
        double knobX;
    };
    const Case cases[] = {
        {82.5, 1050, 82.5},
        {27.0, 100, 27.0},
        {10.0, 100, 27.0},     // left of the track: the lowest speed
        {137.9, 1998, 137.88}, // truncated: the knob snaps back a little
        {138.0, -1, 0},        // at or right of the track's end: nothing
        {150.0, -1, 0},
    };
    for (const Case& c : cases) {
        setSpeeds(100, 2000, 250);
        targetSpeedChanged();
        const std::string before = optionsFile();
        // The recorder is made after the set-up note, so it holds only what the press and release
        // post.
        NoteRecorder rec;
        press(c.x);
        release(c.x);
        if (c.speed < 0) {
            EXPECT_TRUE(rec.take().empty()) << c.x;
            EXPECT_EQ(optionsFile(), before);
            EXPECT_EQ(options().speed, 250);
            continue;
        }
        EXPECT_EQ(rec.take(), Notes{"UpdateTargetSpeedNotification"}) << c.x;
        EXPECT_EQ(options().speed, c.speed) << c.x;
        EXPECT_NEAR(view->knobPoint().x(), c.knobX, 0.01) << c.x;
        // Reading the file back replaces the speed in memory, so the next check sees what was
        // stored on disk.
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile()); // saved
        EXPECT_EQ(options().speed, c.speed);
    }
}

TEST_F(SpeedControlViewTest, DraggingFollowsTheMouseWithinTheTrack)
{
    press(50);
    drag(100);
    // x 100 is 73 points into the track: 1900 * 73 / 111 is 1249.5, so the speed becomes 1349.
    EXPECT_EQ(options().speed, 100 + int(1900 * (73.0f / 111)));
    // Unlike a press, a drag beyond either end is accepted and held at the limit.
    drag(500);
    EXPECT_EQ(options().speed, 2000);
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 138);
    drag(-40);
    EXPECT_EQ(options().speed, 100);
    release(-40);
    NoteRecorder rec;
    // mouseAt still reports the left button as down in this move, so the drag must have been ended
    // by the release itself.
    drag(90); // no button held any more
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(options().speed, 100);
}

TEST_F(SpeedControlViewTest, ButtonsStepOnePointOfTheTrack)
{
    targetSpeedChanged();
    const float x = view->knobPoint().x();
    NoteRecorder rec;
    QTest::mouseClick(button("mSpeedUp"), Qt::LeftButton);
    EXPECT_EQ(rec.take(), Notes{"UpdateTargetSpeedNotification"});
    // One point is worth 1900 / 111, about 17.1, so 250 becomes 267.
    EXPECT_EQ(options().speed, speedbar::speedFromX(options(), x + 1));
    EXPECT_GT(options().speed, 250);
    QTest::mouseClick(button("mSpeedDown"), Qt::LeftButton);
    // Two steps down after one step up must end below the starting speed.
    QTest::mouseClick(button("mSpeedDown"), Qt::LeftButton);
    EXPECT_LT(options().speed, 250);
}

TEST_F(SpeedControlViewTest, FasterAtTheTopStillStoresAndPosts)
{
    setSpeeds(100, 2000, 2000);
    targetSpeedChanged();
    EXPECT_FLOAT_EQ(view->knobPoint().x(), 138);
    int writes = 0;
    // The hook counts one for each file opened and returns false so that the write goes ahead. It
    // stays installed until StripTest::TearDown clears it.
    platform::AtomicFile::setFailureHook([&](platform::AtomicFile::Stage stage, const std::string&) {
        writes += stage == platform::AtomicFile::Stage::Open;
        return false;
    });
    NoteRecorder rec;
    QTest::mouseClick(button("mSpeedUp"), Qt::LeftButton);
    EXPECT_EQ(rec.take(), Notes{"UpdateTargetSpeedNotification"});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(options().speed, 2000);
}

TEST_F(SpeedControlViewTest, SpeedsOutsideTheLimitsAndEqualLimitsDoNotBreakIt)
{
    // Limits narrowed elsewhere: the knob sits past the track's end ...
    setSpeeds(100, 1000, 1450);
    targetSpeedChanged();
    // (1450 - 100) / (1000 - 100) is 1.5 track lengths, so the knob is not held at 138 here.
    EXPECT_NEAR(view->knobPoint().x(), 27 + 111 * 1.5, 0.01);
    // ... and the next press brings it back.
    press(100);
    release(100);
    EXPECT_LE(options().speed, 1000);
    EXPECT_LE(view->knobPoint().x(), 138);

    // With equal limits the range is zero, and a plain division by it would give a knob position
    // that is not finite.
    setSpeeds(500, 500, 500);
    targetSpeedChanged();
    EXPECT_TRUE(std::isfinite(view->knobPoint().x()));
    press(80);
    release(80);
    EXPECT_EQ(options().speed, 500);
    view->grab(); // and it draws
}

TEST_F(SpeedControlViewTest, ToolTipsFollowTheSwitch)
{
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", true);
    EXPECT_FALSE(button("mSpeedDown")->toolTip().isEmpty());
    EXPECT_NE(button("mSpeedUp")->toolTip(), "SpeedUpButton");
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", false);
    EXPECT_TRUE(button("mSpeedDown")->toolTip().isEmpty());
    EXPECT_TRUE(button("mSpeedUp")->toolTip().isEmpty());
}

TEST_F(SpeedControlViewTest, PictureOfTheSpeedBar)
{
    // 1050 is halfway, so the knob is at 82.5; x 50 lies on the black part to its left and x 120
    // on the grey part to its right.
    setSpeeds(100, 2000, 1050);
    targetSpeedChanged();
    view->show();
    striptest::savePicture(view.get(), "speed-bar.png");
    const QImage img = view->grab().toImage();
    const int yc = SpeedControlView::kHeight / 2;
    EXPECT_EQ(img.pixel(50, yc), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(120, yc), stripstyle::lightGrey().rgb());
}

} // namespace
