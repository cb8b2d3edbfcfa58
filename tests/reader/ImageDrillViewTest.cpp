#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/options/CurrentOptions.h"
#include "platform/AppPaths.h"
#include "reader/layout/DispImg.h"
#include "reader/views/MainView.h"
#include "TestSupport.h"

// The reading view's image-drill step, checked by its pixels: the drill's
// background colour, each picture where its codes put it, pictures too large
// for the view passed over, and names typed in UTF-8 found.

namespace {

namespace fs = std::filesystem;

class ImageDrillViewTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CurrentOptions::instance().resetForTesting();
        // Pictures of a shared-support folder of the test's own.
        const std::string support = data() + "Support/";
        const std::string source = testsupport::sourceDir() + "/SharedSupport/ImageDrills/";
        fs::create_directories(support + "Pictures");
        fs::create_directories(support + "Bilder");
        fs::copy_file(source + "bar.png", support + "Pictures/bar.png");
        fs::copy_file(source + "dot.png", support + "Pictures/dot.png");
        fs::copy_file(source + "dot.png", support + "Bilder/caf\xC3\xA9.png"); // "café" on disk
        platform::AppPaths::setSharedSupportDir(support);
        bar = QImage(QString::fromStdString(source + "bar.png"));
        dot = QImage(QString::fromStdString(source + "dot.png"));
        ASSERT_EQ(bar.size(), QSize(200, 100));
        ASSERT_EQ(dot.size(), QSize(64, 64));
    }
    void TearDown() override
    {
        CurrentOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    // An image drill file of the set "Pics" on a (10, 120, 200) background.
    void writeDrill(const std::string& name, const std::string& lines)
    {
        writeFile("DrillText/Pics/" + name + ".txt", "/ A drill\n/QUICKLEAF IMAGE FILE\n10, 120, 200\n" + lines);
    }

    // The view of that size painted with the drill loaded from its file.
    QImage paint(DispImg& drill, QSize size)
    {
        MainView view;
        view.resize(size);
        view.setGraphicsList(&drill);
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The picture's pixel as the view must show it: over the drill's colour.
    QRgb over(const QImage& picture, int x, int y) const
    {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(kBackground);
        QPainter p(&one);
        p.drawImage(QPoint(0, 0), picture, QRect(x, y, 1, 1));
        p.end();
        return one.pixel(0, 0);
    }

    static constexpr QRgb kBackground = 0xFF0A78C8; // 10, 120, 200
    QImage bar, dot;
};

TEST_F(ImageDrillViewTest, ThePictureSitsWhereItsCodesSayOnTheDrillsColour)
{
    writeDrill("Centre", "Pictures/bar.png, 0, 5, 5, 3, 0\n");
    DispImg drill;
    drill.loadImgFromSetAndFile("Pics", "Centre");
    ASSERT_EQ(drill.count(), 1);
    const QImage img = paint(drill, {300, 150});
    // Centred: (300 / 2 - 200 / 2, 150 / 2 - 100 / 2) = (50, 25).
    EXPECT_EQ(img.pixel(0, 0), kBackground);
    EXPECT_EQ(img.pixel(299, 149), kBackground);
    EXPECT_EQ(img.pixel(49, 75), kBackground);
    for (const QPoint at : {QPoint(100, 50), QPoint(10, 50), QPoint(190, 20), QPoint(0, 0), QPoint(199, 99)}) {
        SCOPED_TRACE(at.x() * 1000 + at.y());
        EXPECT_EQ(img.pixel(QPoint(50, 25) + at), over(bar, at.x(), at.y()));
    }
    // Its rounded corners are clear: they show the drill's colour.
    EXPECT_EQ(img.pixel(50, 25), kBackground);
    EXPECT_NE(over(bar, 100, 50), kBackground);
}

TEST_F(ImageDrillViewTest, PicturesTooLargeForTheViewArePassedOver)
{
    writeDrill("Skips", "Pictures/bar.png, 0, 5, 5, 3, 0\nPictures/dot.png, 0, 10, 1, 2, 0\n");
    DispImg drill;
    drill.loadImgFromSetAndFile("Pics", "Skips");
    ASSERT_EQ(drill.count(), 2);
    // 150 by 90: the bar does not fit, the dot goes to the top right.
    const QImage img = paint(drill, {150, 90});
    EXPECT_EQ(drill.currentIndex(), 1);
    EXPECT_EQ(img.pixel(85, 32), kBackground);
    EXPECT_EQ(img.pixel(86 + 32, 32), over(dot, 32, 32));
    EXPECT_EQ(img.pixel(86 + 32, 63), over(dot, 32, 63));
    EXPECT_EQ(img.pixel(86 + 32, 64), kBackground);

    // Nothing fits at all: the drill's colour alone.
    DispImg again;
    again.loadImgFromSetAndFile("Pics", "Skips");
    const QImage empty = paint(again, {60, 60});
    EXPECT_EQ(again.currentIndex(), 1);
    int other = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            other += empty.pixel(x, y) != kBackground;
    EXPECT_EQ(other, 0);
}

TEST_F(ImageDrillViewTest, NamesTypedInUtf8FindTheirPictures)
{
    // Saved by an editor in UTF-8: "café" and an accented comment.
    writeDrill("Accents", "/ \xC3\x9C" "bung\nBilder/caf\xC3\xA9.png, 0, 1, 1, 2, 0\nPictures/missing.png, 0, 1, 1, 2, 0\n");
    DispImg drill;
    drill.loadImgFromSetAndFile("Pics", "Accents");
    ASSERT_EQ(drill.count(), 2);
    ASSERT_TRUE(drill.getCurrentImage()->hasImage());
    const QImage img = paint(drill, {200, 100});
    EXPECT_EQ(img.pixel(32, 32), over(dot, 32, 32)); // top left
    EXPECT_EQ(img.pixel(100, 50), kBackground);

    // A picture that did not load shows the drill's colour for its time.
    ASSERT_TRUE(drill.incrementImage());
    EXPECT_FALSE(drill.getCurrentImage()->hasImage());
    const QImage none = paint(drill, {200, 100});
    EXPECT_EQ(none.pixel(32, 32), kBackground);
}

// The drawing serves any view: a test window paints the step into its own area.
TEST_F(ImageDrillViewTest, TheStepPaintsIntoAnyArea)
{
    writeDrill("Corner", "Pictures/dot.png, 0, 10, 10, 2, 0\n");
    DispImg drill;
    drill.loadImgFromSetAndFile("Pics", "Corner");
    QImage canvas(300, 200, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    MainView::paintImageDrill(p, drill, QRect(100, 50, 150, 100));
    p.end();
    EXPECT_EQ(canvas.pixel(99, 60), QColor(Qt::black).rgb());
    EXPECT_EQ(canvas.pixel(100, 50), kBackground);
    // Bottom right of the area: (100 + 150 - 64, 50 + 100 - 64).
    EXPECT_EQ(canvas.pixel(186 + 32, 86 + 32), over(dot, 32, 32));
    EXPECT_EQ(canvas.pixel(250, 150), QColor(Qt::black).rgb());
}

} // namespace
