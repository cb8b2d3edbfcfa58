/*
 * Exercises the bottom control strip through its two ways in, mouse clicks and notifications, and
 * checks the labels, images, options and notes that come out. Most cases follow one path: set
 * options or preferences, post the note that makes the strip read them, then inspect child widgets
 * found by object name. Since notes carry little or no data, the stored values must be set before
 * the note is posted. A recorder captures the posted notes where their order or absence matters.
 */
#include "reader/views/ControlView.h"

#include "reader/views/SliderControlView.h"
#include "reader/views/SpeedControlView.h"
#include "reader/views/StripStyle.h"
#include "StripTestSupport.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using striptest::NoteRecorder;
using Notes = std::vector<std::string>;

// Creates the strip after the base set-up and destroys it before the base tear-down, so the view
// never outlives the environment it was built in.
class ControlViewTest : public striptest::StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        view = std::make_unique<ControlView>();
        view->resize(640, ControlView::kHeight);
    }
    void TearDown() override
    {
        view.reset();
        StripTest::TearDown();
    }
    // Looks the label up by object name and uses the result unchecked, so renaming a child widget
    // crashes the test instead of failing an expectation.
    QString text(const char* outlet) const { return view->findChild<QLabel*>(outlet)->text(); }
    // Reads the file name kept in the label's "imageName" property, because a pixmap cannot tell
    // which file it came from.
    QString image(const char* outlet) const
    {
        return view->findChild<QLabel*>(outlet)->property("imageName").toString();
    }
    QToolButton* button(const char* outlet) const { return view->findChild<QToolButton*>(outlet); }
    // How many segments are lit, checking that they are 1..k and show the "c" images.
    int litSegments() const
    {
        // Doubles as the number of the last lit segment. If 1, 2 and 4 were lit, it would be 2 at
        // k = 4 where 3 is expected, so the gap is reported.
        int lit = 0;
        for (int k = 1; k <= 20; ++k) {
            const QString outlet = QString::asprintf("mBar%02dImage", k);
            const QLabel* seg = view->findChild<QLabel*>(outlet);
            const bool on = seg->property("lit").toBool();
            EXPECT_EQ(seg->property("imageName").toString(), QString::asprintf("bar%02d%c.png", k, on ? 'c' : 'b'));
            if (on) {
                EXPECT_EQ(lit, k - 1) << "segment " << k << " lit after an unlit one";
                ++lit;
            }
        }
        return lit;
    }
    void post(const char* name) { platform::NotificationCenter::instance().post(name); }
    void postInt(const char* name, int64_t v) { platform::NotificationCenter::instance().postInteger(name, v); }
    void postFlag(const char* name, bool v) { platform::NotificationCenter::instance().postFlag(name, v); }

    std::unique_ptr<ControlView> view;
};

TEST_F(ControlViewTest, EveryButtonPostsItsCommands)
{
    // The recorded form is the note's name, with "=YES" or "=number" when it carries a value. The
    // burst buttons must post the forced-stop note before the burst itself.
    striptest::expectButtonsPost(
        view.get(),
        {
            {"mBurstRepeatButton", {"ForcedStopPlayNotification=YES", "BurstRepeatNotification"}},
            {"mBurstForwardButton", {"ForcedStopPlayNotification=YES", "BurstForwardNotification"}},
            {"mManualForwardButton", {"ManualForwardNotification"}},
            {"mManualBackButton", {"ManualBackNotification"}},
            {"mStartTimerButton", {"ManualStartTimerNotification"}},
            {"mStopTimerButton", {"ManualStopTimerNotification"}},
            {"mWizardButton", {"LaunchWizardPanelNotification"}},
            {"mResetTimerButton", {"SetReadTimerNotification=0"}},
            {"mResetActualWPMButton", {"SetAverageActualNotification"}},
        },
        11); // nine of the strip, two of the speed bar inside it
}

TEST_F(ControlViewTest, ResetAverageZeroesTheTotalsItReadsBack)
{
    CurrentPrefs::instance().setIntValueForKey(100000, "AveTotalWords");
    CurrentPrefs::instance().setIntValueForKey(1500000, "AveTotalTime");
    post("SetAverageActualNotification");
    // Words x 60000 / milliseconds: 100000 x 60000 / 1500000 = 4000 words per minute.
    EXPECT_EQ(text("mAverageActualWPMRo"), "4000");

    QTest::mouseClick(button("mResetActualWPMButton"), Qt::LeftButton);
    EXPECT_EQ(text("mAverageActualWPMRo"), "0");
    // Reloading replaces the values in memory with those on disk, so zeros here prove that the
    // reset was saved as well as shown.
    CurrentPrefs::instance().loadPrefsFileForUser("Ann"); // what was saved
    EXPECT_EQ(CurrentPrefs::instance().intValue("AveTotalWords"), 0);
    EXPECT_EQ(CurrentPrefs::instance().intValue("AveTotalTime"), 0);
}

TEST_F(ControlViewTest, ResetTimerShowsZeroThroughItsOwnNote)
{
    postInt("SetReadTimerNotification", 754);
    // 754 seconds is 12 x 60 + 34.
    EXPECT_EQ(text("mReadTimerRo"), "12:34");
    // The button posts the same note with 0, so one handler serves both the running timer and the
    // reset.
    QTest::mouseClick(button("mResetTimerButton"), Qt::LeftButton);
    EXPECT_EQ(text("mReadTimerRo"), "00:00");
}

// With both strips in place: a burst lights the running light; a burst the
// window ends at once (its "stopped" note comes while the burst note is being
// handled) leaves neither the light on nor the toggle key thinking a run plays.
TEST_F(ControlViewTest, BurstButtonsLeaveTheRunStateTheWindowReports)
{
    SliderControlView top;
    QTest::mouseClick(button("mBurstForwardButton"), Qt::LeftButton);
    EXPECT_EQ(image("mLightingBoltImage"), "frontLogoOn.png");
    EXPECT_TRUE(top.isPlaying());

    auto& center = platform::NotificationCenter::instance();
    // Ends the first burst so that the second one starts from a stopped state.
    center.postFlag("ForcedStopPlayNotification", false);
    int endedAtOnce = 0;
    // Plays the part of a window with nothing to show: it posts the stop from inside the burst
    // note, so the stop is handled before the click handler gets control back. A strip that
    // switched its light on after posting would wrongly leave it on.
    center.addObserver(
        "BurstRepeatNotification",
        [&](const platform::NoteObject&) {
            ++endedAtOnce;
            center.postFlag("ForcedStopPlayNotification", false);
        },
        &endedAtOnce);
    QTest::mouseClick(button("mBurstRepeatButton"), Qt::LeftButton);
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    center.removeObserversOf(&endedAtOnce);
    EXPECT_EQ(endedAtOnce, 1);
    EXPECT_EQ(image("mLightingBoltImage"), "frontLogo.png");
    EXPECT_FALSE(top.isPlaying());
}

TEST_F(ControlViewTest, ToolTipsFollowTheSwitch)
{
    const char* outlets[] = {"mManualForwardButton", "mManualBackButton", "mBurstRepeatButton",
                             "mBurstForwardButton",  "mWizardButton",     "mResetTimerButton",
                             "mResetActualWPMButton", "mStartTimerButton", "mStopTimerButton"};
    // Runs parallel to the outlets above: the entry at each index must be the text key of the
    // button at that index.
    const char* keys[] = {"ManualForward", "ManualBack", "BurstRepeat",       "BurstForward", "LaunchWizard",
                          "ResetTimer",    "ResetAverageWords", "StartTimer", "StopTimer"};
    postFlag("TurnOnToolTipsNotification", true);
    for (int i = 0; i < 9; ++i) {
        const QString tip = button(outlets[i])->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << outlets[i];
        // A tip equal to its key means that the lookup found no text and handed the key back.
        EXPECT_NE(tip, keys[i]) << "no text for " << keys[i];
    }
    postFlag("TurnOnToolTipsNotification", false);
    for (const char* outlet : outlets)
        EXPECT_TRUE(button(outlet)->toolTip().isEmpty()) << outlet;
}

TEST_F(ControlViewTest, LightsAndUnitSymbolFollowTheirNotes)
{
    postFlag("TurnOnLightingBoltNotification", true);
    EXPECT_EQ(image("mLightingBoltImage"), "frontLogoOn.png");
    postFlag("TurnOnLightingBoltNotification", false);
    EXPECT_EQ(image("mLightingBoltImage"), "frontLogo.png");
    postFlag("FineTuneOnNotification", true);
    EXPECT_EQ(image("mFineTuneImage"), "finetuneon.png");
    postFlag("FineTuneOnNotification", false);
    EXPECT_EQ(image("mFineTuneImage"), "finetuneoff.png");

    const char* symbols[] = {"targetwpm.png", "targetcps.png", "targetcpm.png", "speech_speed.png"};
    for (int unit = 0; unit < 4; ++unit) {
        postInt("TargetSpeedUnitNotification", unit);
        EXPECT_EQ(image("mTargetSpeedImage"), symbols[unit]);
    }
    // Units outside 0 to 3 are ignored, so the symbol from the last valid unit, 3, must remain.
    postInt("TargetSpeedUnitNotification", 4);
    postInt("TargetSpeedUnitNotification", -1);
    EXPECT_EQ(image("mTargetSpeedImage"), "speech_speed.png");
    // Every image the strip shows is in the resources.
    for (const QLabel* l : view->findChildren<QLabel*>()) {
        const QString name = l->property("imageName").toString();
        // Labels without an image name are plain text and have no pixmap to check.
        if (!name.isEmpty()) {
            EXPECT_FALSE(l->pixmap().isNull()) << name.toStdString();
        }
    }
}

TEST_F(ControlViewTest, ReadOutsFormatTheirValues)
{
    struct Case {
        const char* note;
        int64_t value;
        const char* outlet;
        const char* shown;
    };
    // Times stay in minutes and seconds up to 99:59 and switch to hours at 6000 seconds, which is
    // 100 minutes or 1:40:00; a negative time shows as zero. The traditional read-out is the speed
    // divided by 250, so 300 gives 1.2. For both speed read-outs -1 means unknown and shows "?",
    // while 0 is a real value in words per minute.
    const Case cases[] = {
        {"SetReadTimerNotification", 5999, "mReadTimerRo", "99:59"},
        {"SetReadTimerNotification", 6000, "mReadTimerRo", "1:40:00"},
        {"SetReadTimerNotification", 360000, "mReadTimerRo", "100:00:00"},
        {"SetReadTimerNotification", 65, "mReadTimerRo", "01:05"},
        {"SetCompletionETANotification", 0, "mCompletionETARo", "00:00"},
        {"SetCompletionETANotification", 6001, "mCompletionETARo", "1:40:01"},
        {"SetCompletionETANotification", -90, "mCompletionETARo", "00:00"},
        {"SetWordsPerMinuteNotification", -1, "mLastActualWPMRo", "?"},
        {"SetWordsPerMinuteNotification", 0, "mLastActualWPMRo", "0"},
        {"SetWordsPerMinuteNotification", 312, "mLastActualWPMRo", "312"},
        {"SetLastTraditionalNotification", 300, "mLastTraditionalRo", "1.2 x"},
        {"SetLastTraditionalNotification", 200, "mLastTraditionalRo", "0.8 x"},
        {"SetLastTraditionalNotification", 2500, "mLastTraditionalRo", "10.0 x"},
        {"SetLastTraditionalNotification", 250, "mLastTraditionalRo", "1.0 x"},
        {"SetLastTraditionalNotification", -1, "mLastTraditionalRo", "?"},
        {"SetLastTraditionalNotification", 2500000, "mLastTraditionalRo", "10000.0 x"},
    };
    for (const Case& c : cases) {
        postInt(c.note, c.value);
        EXPECT_EQ(text(c.outlet), c.shown) << c.note << " " << c.value;
    }
}

TEST_F(ControlViewTest, AverageIsComputedInSixtyFourBits)
{
    struct Case {
        int64_t words, ms;
        const char* shown;
    };
    // The last row needs 50000000 x 60000 = 3000000000000 before it divides by 3000000000 to get
    // 1000. A total time of zero or less shows 0 instead of being divided by.
    const Case cases[] = {
        {100000, 1500000, "4000"},
        {500, 0, "0"},
        {500, -7, "0"},
        {50000000, 3000000000LL, "1000"}, // words x 60000 is past 32 bits
    };
    for (const Case& c : cases) {
        CurrentPrefs::instance().setIntValueForKey(c.words, "AveTotalWords");
        CurrentPrefs::instance().setIntValueForKey(c.ms, "AveTotalTime");
        post("SetAverageActualNotification");
        EXPECT_EQ(text("mAverageActualWPMRo"), c.shown) << c.words << "/" << c.ms;
    }
}

TEST_F(ControlViewTest, TargetSpeedShowsValueBarAndLimits)
{
    struct Case {
        int32_t low, high, speed;
        int lit;
    };
    // The bar unit is the whole-number quotient (high - low) / 19, and the segment index is (speed
    // - low) / unit. For 250 that is 150 / 100 = 1, so two segments light up. With limits 100 and
    // 110 the unit is 0 and cannot be divided by, which is why that range has a rule of its own.
    // Reversed limits give -200 / 19 = -10 and -100 / -10 = 10, hence eleven.
    const Case cases[] = {
        {100, 2000, 250, 2},   // bar unit 100, index 1
        {100, 2000, 100, 1},   // the lowest speed still lights segment 1
        {100, 2000, 2000, 20},
        {100, 2000, 5000, 20}, // above the limit: clamped
        {100, 2000, 40, 1},    // below it
        {100, 119, 110, 11},   // bar unit 1
        {100, 110, 105, 20},   // bar unit 0: full above the lower limit
        {100, 110, 100, 1},
        {300, 100, 200, 11},   // limits the wrong way round: shown, no failure
    };
    for (const Case& c : cases) {
        setSpeeds(c.low, c.high, c.speed);
        post("UpdateTargetSpeedNotification");
        post("TargetSpeedLimitsNotification");
        // Only the bar is clamped: a speed of 5000 is still shown as 5000.
        EXPECT_EQ(text("mTargetSpeedRo"), QString::number(c.speed));
        EXPECT_EQ(litSegments(), c.lit) << c.low << "/" << c.high << "/" << c.speed;
        EXPECT_EQ(text("mSpeedLowLimitText"), QString::number(c.low));
        EXPECT_EQ(text("mSpeedHighLimitText"), QString::number(c.high));
    }
}

TEST_F(ControlViewTest, SpeechShowsItsOwnSpeedOnTheBar)
{
    setSpeaking(true);
    OptionsRec o = options();
    o.speechSpeed = 20;
    CurrentOptions::instance().setOptions(&o);
    post("UpdateTargetSpeedNotification");
    post("TargetSpeedLimitsNotification");
    EXPECT_EQ(text("mTargetSpeedRo"), "20");
    // Speech runs from 1 to 20, one step for each segment, so 20 fills the bar.
    EXPECT_EQ(litSegments(), 20);
    EXPECT_EQ(text("mSpeedLowLimitText"), "1");
    EXPECT_EQ(text("mSpeedHighLimitText"), "20");

    // A speech speed off the bar changes the value only.
    o.speechSpeed = 0;
    CurrentOptions::instance().setOptions(&o);
    post("UpdateTargetSpeedNotification");
    EXPECT_EQ(text("mTargetSpeedRo"), "0");
    // Speed 0 lies below segment 1, so the bar keeps its earlier state and may differ from the
    // number beside it.
    EXPECT_EQ(litSegments(), 20);
}

TEST_F(ControlViewTest, SetSpeedBarIgnoresIndicesOffTheBar)
{
    // The argument counts from 0 while the segments count from 1: index 4 lights five. Valid
    // indices are 0 to 19.
    view->setSpeedBar(4);
    EXPECT_EQ(litSegments(), 5);
    view->setSpeedBar(-1);
    view->setSpeedBar(20);
    EXPECT_EQ(litSegments(), 5);
    view->setSpeedBar(0);
    EXPECT_EQ(litSegments(), 1);
}

TEST_F(ControlViewTest, SpeedKeysStepTheTargetSpeedAndSaveIt)
{
    struct Case {
        const char* note;
        int32_t speed;
        int32_t expected; // -1: nothing at all happens
    };
    // With these limits a bar unit is 100, so 1950 would become 2050 and is cut to 2000. The two
    // kinds of key differ at a limit: the bar-unit key still posts its update at 2000, but the
    // one-unit key does nothing there.
    const Case cases[] = {
        {"FasterSpeedBarUnitNotification", 250, 350},
        {"FasterSpeedBarUnitNotification", 1950, 2000}, // clamped to the upper limit
        {"FasterSpeedBarUnitNotification", 2000, 2000},
        {"SlowerSpeedBarUnitNotification", 250, 150},
        {"SlowerSpeedBarUnitNotification", 150, 100},
        {"FasterSpeedOneUnitNotification", 250, 251},
        {"FasterSpeedOneUnitNotification", 2000, -1},
        {"SlowerSpeedOneUnitNotification", 250, 249},
        {"SlowerSpeedOneUnitNotification", 100, -1},
    };
    for (const Case& c : cases) {
        setSpeeds(100, 2000, c.speed);
        // The file's bytes are kept so that a key without effect can be shown not to have altered
        // the file.
        const std::string before = optionsFile();
        NoteRecorder rec;
        post(c.note);
        // The recorder also hears the note that stands for the key press, so that one is taken out
        // before comparing.
        const Notes posted = rec.takeWithout(c.note);
        if (c.expected < 0) {
            EXPECT_TRUE(posted.empty()) << c.note << " at " << c.speed;
            EXPECT_EQ(optionsFile(), before) << c.note << " at " << c.speed;
            EXPECT_EQ(options().speed, c.speed);
            continue;
        }
        EXPECT_EQ(posted, Notes{"UpdateTargetSpeedNotification"});
        EXPECT_EQ(options().speed, c.expected) << c.note << " at " << c.speed;
        EXPECT_EQ(text("mTargetSpeedRo"), QString::number(c.expected));
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile()); // and it was written
        EXPECT_EQ(options().speed, c.expected);
    }
}

TEST_F(ControlViewTest, SpeedKeysChangeTheReadingSpeedAlsoWhileSpeaking)
{
    setSpeaking(true);
    setSpeeds(100, 2000, 250);
    post("FasterSpeedBarUnitNotification");
    // The keys step the reading speed even in speech mode, unlike a click on the bar, which then
    // sets the speech speed.
    EXPECT_EQ(options().speed, 350);
}

// Clicks on the bar, at the strip's coordinates (origin bottom left).
TEST_F(ControlViewTest, ClickingTheBarPicksASegmentSpeed)
{
    struct Case {
        double x, y;
        int segment; // -1: the click is ignored
        int32_t speed;
    };
    // low 100, high 2000: 100 + (1900 / 19.0) x n
    const Case cases[] = {
        {17.0, 106.0, 0, 100},
        {16.5, 106.0, -1, 0},    // dx = 0
        {23.9, 118.9, 0, 100},   // top row of segment 1 (14 tall)
        {23.9, 119.0, -1, 0},    // just above it
        {24.0, 121.9, 1, 200},   // segment 2 is 17 tall
        {25.0, 107.0, 1, 200},
        {56.0, 110.0, 5, 600},
        {175.9, 175.5, 19, 2000},
        {175.9, 177.0, -1, 0},   // above the bar's frame
        {176.0, 110.0, -1, 0},   // right of it (dx = 160)
        {100.0, 104.5, -1, 0},   // below it
        {10.0, 110.0, -1, 0},    // left of it
    };
    for (const Case& c : cases) {
        // Speed 1234 and eleven lit segments match none of the expected results, so a click that
        // wrongly took effect would show.
        setSpeeds(100, 2000, 1234);
        view->setSpeedBar(10);
        // Created after the preparation, so that it hears only what the click causes.
        NoteRecorder rec;
        striptest::clickAt(view.get(), QPointF(c.x, c.y));
        if (c.segment < 0) {
            EXPECT_TRUE(rec.take().empty()) << c.x << "," << c.y;
            EXPECT_EQ(options().speed, 1234);
            EXPECT_EQ(litSegments(), 11);
            continue;
        }
        EXPECT_EQ(rec.take(), Notes{"UpdateTargetSpeedNotification"}) << c.x << "," << c.y;
        EXPECT_EQ(options().speed, c.speed) << c.x << "," << c.y;
        EXPECT_EQ(litSegments(), c.segment + 1);
    }
}

TEST_F(ControlViewTest, BarSpeedsUseSinglePrecisionAndClicksLandOnTheDrawnSegments)
{
    // 1000 / 19.0 as a float is 52.631580; x 7 + 137 = 505.42 -> 505.
    setSpeeds(137, 1137, 137);
    // The click uses a fractional step. The whole-number unit used for lighting the bar would be
    // 52 and give 52 x 7 + 137 = 501.
    EXPECT_EQ(controlstrip::speedForSegment(options(), 7), 505);

    // A mouse click in the middle of each drawn segment picks that segment.
    setSpeeds(100, 2000, 100);
    for (int n = 0; n < 20; ++n) {
        // geometry() is relative to the label's parent, so this centre fits a click on the view
        // only while the segments are its direct children.
        const QRect seg = view->findChild<QLabel*>(QString::asprintf("mBar%02dImage", n + 1))->geometry();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, seg.center());
        EXPECT_EQ(litSegments(), n + 1);
        EXPECT_EQ(options().speed, controlstrip::speedForSegment(options(), n));
    }
}

TEST_F(ControlViewTest, ClickingTheBarWhileSpeakingSetsTheSpeechSpeed)
{
    setSpeaking(true);
    setSpeeds(100, 2000, 250);
    striptest::clickAt(view.get(), QPointF(56.0, 110.0));
    // Index 5 on the speech scale is 1 + 5 x (19 / 19) = 6, and the reading speed must stay at
    // 250.
    EXPECT_EQ(options().speechSpeed, 6);
    EXPECT_EQ(options().speed, 250);
    EXPECT_EQ(text("mTargetSpeedRo"), "6");
    EXPECT_EQ(litSegments(), 6);
}

TEST_F(ControlViewTest, UserChangeRepostsTheOptionState)
{
    OptionsRec o = options();
    o.unit = 2;
    o.delay.bMinimumDelay = 1;
    CurrentOptions::instance().setOptions(&o);
    NoteRecorder rec;
    post("UserChangedNotification");
    // The comparison includes the order: the unit is announced before the speed and the limits are
    // refreshed.
    EXPECT_EQ(rec.takeWithout("UserChangedNotification"), (Notes{"FineTuneOnNotification=YES",
                                 "TargetSpeedUnitNotification=2", "UpdateTargetSpeedNotification",
                                 "TargetSpeedLimitsNotification"}));
    EXPECT_EQ(image("mFineTuneImage"), "finetuneon.png");
    EXPECT_EQ(image("mTargetSpeedImage"), "targetcpm.png");
    EXPECT_EQ(text("mTargetSpeedRo"), QString::number(o.speed));

    // Each of the seven delay switches counts; none set reads NO.
    for (int flag = 0; flag <= 7; ++flag) {
        // A reference into the options record, so the assignments below change the record that is
        // stored next.
        DelayRec& d = o.delay;
        d.bFixed = flag == 0;
        d.bLongWordDelay = flag == 1;
        d.bSentenceDelay = flag == 2;
        d.bPuctuationDelay = flag == 3;
        d.bBeginningOfLineDelay = flag == 4;
        d.bBeginningOfPageDelay = flag == 5;
        d.bMinimumDelay = flag == 6;
        CurrentOptions::instance().setOptions(&o);
        post("UserChangedNotification");
        EXPECT_EQ(image("mFineTuneImage"), flag < 7 ? "finetuneon.png" : "finetuneoff.png") << flag;
    }
}

TEST_F(ControlViewTest, ObserversLeaveWithTheStrip)
{
    auto& center = platform::NotificationCenter::instance();
    EXPECT_EQ(center.observerCount("UpdateTargetSpeedNotification"), 2u); // the strip and its speed bar
    view.reset();
    EXPECT_EQ(center.observerCount("UpdateTargetSpeedNotification"), 0u);
    // Had an observer stayed registered, this post would call into the destroyed view.
    center.post("UpdateTargetSpeedNotification"); // nothing left to call
}

TEST_F(ControlViewTest, PictureOfTheStrip)
{
    setSpeeds(100, 2000, 820);
    // These totals must be stored before the average note below, which makes the strip read them.
    CurrentPrefs::instance().setIntValueForKey(41200, "AveTotalWords");
    CurrentPrefs::instance().setIntValueForKey(8400000, "AveTotalTime");
    post("UpdateTargetSpeedNotification");
    post("TargetSpeedLimitsNotification");
    post("SetAverageActualNotification");
    postFlag("TurnOnLightingBoltNotification", true);
    postFlag("FineTuneOnNotification", true);
    postInt("SetWordsPerMinuteNotification", 312);
    postInt("SetLastTraditionalNotification", 312);
    postInt("SetCompletionETANotification", 754);
    postInt("SetReadTimerNotification", 1425);
    view->show();
    striptest::savePicture(view.get(), "bottom-strip.png");

    // The picture holds what the strip drew: the fill, the dividers, the border.
    const QImage img = view->grab().toImage();
    const QRgb fill = stripstyle::fill().rgb();
    const QRgb black = qRgb(0, 0, 0);
    // Rows in the image count down from the top, so h - 78 and h - 155 turn heights measured from
    // the bottom into pixel rows.
    const int h = ControlView::kHeight;
    EXPECT_EQ(img.pixel(100, 210), fill);
    EXPECT_EQ(img.pixel(188, 140), black);
    EXPECT_EQ(img.pixel(328, 60), black);
    EXPECT_EQ(img.pixel(600, h - 78), black);
    EXPECT_EQ(img.pixel(250, h - 155), black);
    EXPECT_EQ(img.pixel(600, h - 155), fill); // that line stops at x = 328
    EXPECT_EQ(img.pixel(0, 100), black);
    EXPECT_EQ(img.pixel(1, 100), black);
    // Columns 0 and 1 are black and column 2 is fill, which fixes the left border at two pixels.
    EXPECT_EQ(img.pixel(2, 100), fill);
}

} // namespace
