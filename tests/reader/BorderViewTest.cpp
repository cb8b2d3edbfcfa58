/*
 * Drives a margin view with mouse events and notifications, then checks the column width in the
 * options held in memory and in the user's options file, and counts the update notes posted. The
 * fixture and the view share global singletons, so the folder, the user and the options file must
 * be in place before a test changes the width. The later tests need no user: they paint gradients
 * and a plain background into images and compare single pixels with computed greys.
 */
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstring>

#include "platform/AtomicFile.h"
#include "reader/views/BorderView.h"
#include "foundation/options/CurrentOptions.h"
#include "reader/views/GradientFill.h"
#include "reader/views/GradientView.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "TestSupport.h"

namespace {

// Decodes the 32-bit little-endian margin at byte offset 148 of the options file. It tests the
// file layout itself, so moving a field ahead of the margin breaks it. A file that is too short
// makes at() throw.
int32_t storedMargin(const std::string& bytes)
{
    int32_t v = 0;
    // Starts with the highest byte: for 600 the bytes are 58 02 00 00 in hex, and 0x02 shifted by
    // eight, or-ed with 0x58, gives 600.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(148 + static_cast<size_t>(i)));
    return v;
}

// A logged-on user whose options file exists, and a margin view 800 wide.
class BorderViewTest : public testsupport::DataFolderTest {
protected:
    // The view is a member, so it is constructed before this runs. The options file can only be
    // loaded once the users directory exists and a user is set, and a failed assertion here keeps
    // the test body from running.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        LeafAdmin::instance().setTheUser("Ann");
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        setStoredMargin(553);
        platform::NotificationCenter::instance().addObserver(
            "UpdateMarginsNotificationFromUser", [this](const platform::NoteObject&) { ++posts; }, this);
        view.resize(800, 300);
        view.show();
    }
    void TearDown() override
    {
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    // Reads the whole record first so that only the margin changes. The value is the width of the
    // text column, not the gap beside it.
    void setStoredMargin(int m)
    {
        OptionsRec o;
        CurrentOptions::instance().getOptions(&o);
        o.font.margin = m;
        CurrentOptions::instance().setOptions(&o);
    }
    int optionsMargin()
    {
        OptionsRec o;
        CurrentOptions::instance().getOptions(&o);
        return o.font.margin;
    }
    int fileMargin() { return storedMargin(readFile("Users/Ann/options")); }

    int posts = 0;
    BorderView view;
};

TEST_F(BorderViewTest, PressesAndDragsInTheBandSetAndSaveTheColumn)
{
    struct Case {
        const char* what;
        QPoint press;
        std::optional<QPoint> dragTo;
        int margin; // expected afterwards; 553 = unchanged
        int posts;
    };
    // The column is centred on x = 400, so its width is twice the distance from there: x = 100
    // gives 2 x 300 = 600, and x = 700 gives the same. At x = 390 the result would be 20, but 40
    // is the least. A press too near a side is ignored, while a drag beyond it is held at 752.
    // Once a drag has begun, its height no longer matters, as the moves to y = 50 and y = 200
    // show.
    const Case cases[] = {
        {"left side", {100, 10}, {}, 600, 1},
        {"right side mirrors", {700, 10}, {}, 600, 1},
        {"near the centre", {390, 10}, {}, 40, 1},
        {"right of the centre", {415, 10}, {}, 40, 1},
        {"top row of the band", {100, 0}, {}, 600, 1},
        {"too near the side", {10, 10}, {}, 553, 0},
        {"too near the right side", {790, 10}, {}, 553, 0},
        {"below the band", {100, 22}, {}, 553, 0},
        {"well below the band", {100, 30}, {}, 553, 0},
        {"drag past the left side", {100, 10}, QPoint(0, 10), 752, 2},
        {"drag past the right side", {700, 10}, QPoint(799, 200), 752, 2},
        {"drag to 200", {100, 10}, QPoint(200, 50), 400, 2},
        {"drag into the centre is ignored", {100, 10}, QPoint(410, 10), 600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setStoredMargin(553);
        // Cleared after the margin is put back, so that the count covers the mouse events alone.
        posts = 0;
        QTest::mousePress(&view, Qt::LeftButton, {}, c.press);
        if (c.dragTo)
            QTest::mouseMove(&view, *c.dragTo);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, c.dragTo.value_or(c.press));
        EXPECT_EQ(optionsMargin(), c.margin);
        EXPECT_EQ(fileMargin(), c.margin);
        // The press and an accepted move post once each, and the release adds nothing; hence two
        // posts for a drag.
        EXPECT_EQ(posts, c.posts);
    }
}

TEST_F(BorderViewTest, MovesWithoutAPressInTheBandDoNothing)
{
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 40)); // outside the band
    // This point lies inside the band, yet it must not start a drag, because the press was
    // outside.
    QTest::mouseMove(&view, QPoint(200, 10));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(&view, QPoint(150, 10)); // after the release
    EXPECT_EQ(optionsMargin(), 553);
    EXPECT_EQ(posts, 0);
}

TEST_F(BorderViewTest, MaximizeLeavesTwentyTwoEachSide)
{
    platform::NotificationCenter::instance().post("MaximizeMarginsNotification");
    // 800 - 2 x 22 = 756, slightly more than the 752 a drag can reach.
    EXPECT_EQ(optionsMargin(), 756);
    EXPECT_EQ(fileMargin(), 756);
    EXPECT_EQ(posts, 1);
}

TEST_F(BorderViewTest, ManualOverrideKeepsTheUsersColumnButStillPosts)
{
    view.setManualMargin(300);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 10));
    // Without the override this click would have stored 600.
    EXPECT_EQ(optionsMargin(), 553);
    EXPECT_EQ(fileMargin(), 553);
    EXPECT_EQ(view.getMargin(), 300);
    EXPECT_EQ(posts, 1);
    // Markers sit just outside the column edges at 250 and 550.
    EXPECT_DOUBLE_EQ(view.leftMarkerRect().center().x(), 250 - 3);
    EXPECT_DOUBLE_EQ(view.rightMarkerRect().center().x(), 550 + 3);

    view.resetMarginOverride();
    // The override only hid the stored width, so the option's 553 shows again.
    EXPECT_EQ(view.getMargin(), 553);
}

TEST_F(BorderViewTest, AColumnWiderThanTheViewIsCutOnRedrawAndSaved)
{
    setStoredMargin(2000);
    (void)view.grab();
    // Redrawing limits the column to the view's width less 40: 800 - 40 = 760. At width 25 the
    // same sum is negative and becomes 0.
    EXPECT_EQ(optionsMargin(), 760);
    EXPECT_EQ(fileMargin(), 760);

    // A view narrower than the side room leaves an empty column, never a negative one.
    view.resize(25, 300);
    (void)view.grab();
    EXPECT_EQ(optionsMargin(), 0);
}

TEST_F(BorderViewTest, ObserverIsRemovedWithTheView)
{
    {
        BorderView other;
        other.resize(400, 100);
        // One observer belongs to the fixture's view and one to the local view, which is destroyed
        // when the block closes.
        EXPECT_EQ(platform::NotificationCenter::instance().observerCount("MaximizeMarginsNotification"), 2u);
    }
    EXPECT_EQ(platform::NotificationCenter::instance().observerCount("MaximizeMarginsNotification"), 1u);
    platform::NotificationCenter::instance().post("MaximizeMarginsNotification");
    // The width comes from the 800-wide view; the 400-wide one would have given 356.
    EXPECT_EQ(optionsMargin(), 756);
}

int greyAt(const QImage& img, int y) { return qGray(img.pixel(img.width() / 2, y)); }

TEST(GradientFill, RisesFromShadeAtTheBottomToShadePlusAFifthAtTheTop)
{
    // The expected greys are the shade times 255: 0.6 gives 153 at the bottom, and 0.6 + 0.2 gives
    // 204 at the top.
    for (const auto& [shade, bottom, top] : {std::tuple{0.6f, 153, 204}, std::tuple{0.75f, 191, 242}}) {
        QImage img(20, 200, QImage::Format_RGB32);
        img.fill(Qt::red);
        {
            // The painter lives in its own block so that painting has ended before the pixels are
            // read.
            QPainter p(&img);
            GradientFill(shade).fillRectInBounds(p, img.rect(), img.rect());
        }
        EXPECT_NEAR(greyAt(img, 199), bottom, 2);
        EXPECT_NEAR(greyAt(img, 0), top, 2);
        EXPECT_LT(greyAt(img, 150), greyAt(img, 50));
    }
}

TEST(GradientFill, PaintsOnlyTheGivenPartOfTheBounds)
{
    QImage img(20, 200, QImage::Format_RGB32);
    img.fill(Qt::red);
    {
        QPainter p(&img);
        GradientFill(0.6f).fillRectInBounds(p, QRectF(0, 100, 20, 100), img.rect());
    }
    EXPECT_EQ(img.pixel(10, 50), QColor(Qt::red).rgb());
    EXPECT_NEAR(greyAt(img, 199), 153, 2); // the lower half keeps the whole-bounds gradient
    // Row 100 is halfway up the full bounds, so it lies midway between 153 and 204. A gradient
    // fitted to the painted half alone would show 204 here.
    EXPECT_NEAR(greyAt(img, 100), 178, 3);
}

TEST(GradientView, InactiveWindowDrawsLighterAndTransparentDrawsNothing)
{
    GradientView v;
    v.resize(40, 100);
    // The widget is never shown, so its window cannot be active.
    EXPECT_FALSE(v.isActiveWindow());
    EXPECT_FLOAT_EQ(v.currentShade(), GradientView::kInactiveShade);
    QImage img(40, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Leaving out the DrawWindowBackground flag keeps Qt from filling the background first, so the
    // red survives wherever the view paints nothing.
    v.render(&img, {}, {}, QWidget::DrawChildren);
    EXPECT_NEAR(greyAt(img, 99), 191, 2);
    EXPECT_NEAR(greyAt(img, 0), 242, 2);

    v.setTransparent(true);
    img.fill(Qt::red);
    v.render(&img, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(img.pixel(20, 50), QColor(Qt::red).rgb());
}

TEST(BackgroundView, FillsWithItsSlateColour)
{
    BackgroundView v;
    v.resize(30, 30);
    const QImage img = v.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(15, 15)), QColor(22, 22, 24));
}

} // namespace
