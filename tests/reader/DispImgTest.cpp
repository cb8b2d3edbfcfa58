/*
 * Runs picture drills through DispImg: finding the drill file, splitting its lines, opening the
 * pictures and working out where they go. A drill is text in which comment lines start with a
 * slash, the first other line gives three colour values, and the lines after it name a picture
 * followed by five numbers. Some tests load files from a copied data folder; the others hand the
 * text to loadImgFromBytes or call the static helpers. A loaded drill is walked by reading the
 * current entry and then stepping, so the checks depend on that order.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "reader/layout/DispImg.h"
#include "foundation/base/ObjUtils.h"
#include "TestSupport.h"

namespace {

class DispImgTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the copy goes into data(); the recursive option
        // brings the subfolders along.
        DataFolderTest::SetUp();
        std::filesystem::copy(testsupport::sourceDir() + "/tests/data/shellpanels", data(),
                              std::filesystem::copy_options::recursive);
    }
};

// The fixture drill: comments, an empty line, CR LF endings, a name with a
// trailing blank, a backslash name in other case, a missing picture and two
// malformed lines.
TEST_F(DispImgTest, LoadsTheFixtureDrill)
{
    ASSERT_TRUE(ObjUtils::isGraphicsFileFromSetAndFile("Images", "Shapes"));
    DispImg drill;
    drill.loadImgFromSetAndFile("images", "shapes"); // names found without regard to case
    ASSERT_EQ(drill.count(), 4);

    struct Expected {
        bool image;
        int width, height, a, hPos, vPos, seconds, e;
    };
    const Expected expected[] = {
        {false, 0, 0, 7, 5, 5, 3, 9},    // "ImageDrills/bar.png " keeps its blank: no such file
        {true, 200, 100, 7, 5, 5, 3, 9}, // the CR before the LF ends the last number
        {true, 64, 64, 0, 10, 1, 2, -4}, // "ImageDrills\DOT.PNG"
        {false, 0, 0, 1, 1, 1, 4, 0},    // a missing picture still gives an entry
    };
    // Each pass reads the current entry and only then steps, which keeps i and the drill's own
    // index together.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DispImgEntry* entry = drill.getCurrentImage();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->hasImage(), expected[i].image);
        EXPECT_EQ(entry->width, expected[i].width);
        EXPECT_EQ(entry->height, expected[i].height);
        EXPECT_EQ(entry->a, expected[i].a);
        EXPECT_EQ(entry->hPos, expected[i].hPos);
        EXPECT_EQ(entry->vPos, expected[i].vPos);
        EXPECT_EQ(entry->displaySeconds, expected[i].seconds);
        EXPECT_EQ(entry->e, expected[i].e);
        EXPECT_EQ(entry->red, 0);
        // The colour line's values are widened from 8 to 16 bits by 257, which takes 255 exactly
        // to 65535; 64 becomes 16448 and 128 becomes 32896.
        EXPECT_EQ(entry->green, 64 * 257);
        EXPECT_EQ(entry->blue, 128 * 257);
        EXPECT_EQ(drill.incrementImage(), i < 3);
    }
    // At the end it stays on the last entry.
    EXPECT_EQ(drill.currentIndex(), 3);
    EXPECT_FALSE(drill.incrementImage());
    EXPECT_EQ(drill.getCurrentImage()->displaySeconds, 4);
}

TEST_F(DispImgTest, ADrillTypedInUtf8FindsItsPictures)
{
    // Pictures of a folder of this test's own.
    const std::string shared = platform::AppPaths::sharedSupportDir();
    // The shared-support folder is a setting of the whole process, so the old value is kept above
    // and put back below.
    platform::AppPaths::setSharedSupportDir(data() + "Support/");
    const std::string pictures = data() + "Support/ImageDrills/";
    std::filesystem::create_directories(pictures);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(pictures + "Caf\xC3\xA9.png")));
    // The bytes C3 A9 are one accented letter in UTF-8. The escape ends at the dot; a letter from
    // a to f there would be taken as part of it.
    writeFile("DrillText/Images/Menu.txt", "/ one\n/ QUICKLEAF IMAGE FILE\n0, 0, 0\nImageDrills/Caf\xC3\xA9.png, 1, 5, 5, 2, 0\n");
    DispImg drill;
    drill.loadImgFromSetAndFile("Images", "Menu");
    // Put back ahead of the ASSERT on the count, which leaves the test at once when it fails.
    platform::AppPaths::setSharedSupportDir(shared);
    ASSERT_EQ(drill.count(), 1);
    EXPECT_TRUE(drill.getCurrentImage()->hasImage());
    EXPECT_EQ(drill.getCurrentImage()->width, 40);
}

TEST_F(DispImgTest, MissingFileAndEmptyListAreQuiet)
{
    DispImg drill;
    drill.loadImgFromSetAndFile("Images", "Nothing");
    // Shapes does exist in the set Images, so it is the ../ in the set name that makes this load
    // find nothing.
    drill.loadImgFromSetAndFile("../Images", "Shapes");
    EXPECT_EQ(drill.count(), 0);
    EXPECT_EQ(drill.getCurrentImage(), nullptr);
    EXPECT_FALSE(drill.incrementImage());
    // With no current entry there is no picture to place, and the answer is the origin.
    EXPECT_EQ(drill.getPtFromSize(QSizeF(640, 480)), QPoint(0, 0));
    EXPECT_TRUE(alerts.shown.empty());
}

// Names that would leave the shared-support folder, or name hidden files, are
// refused before anything is opened; the picture they name does exist.
TEST_F(DispImgTest, RefusesPictureNamesOutsideTheSharedSupportFolder)
{
    const std::string logo = testsupport::sourceDir() + "/resources/qls4_logo.png";
    ASSERT_TRUE(std::filesystem::exists(logo));
    // An ordinary name resolves, so the empty answers below come from the names and not from a
    // wrong folder.
    EXPECT_FALSE(DispImg::picturePath("ImageDrills/dot.png").empty());

    // The name with a NUL inside is built with its length of 8, since a plain literal would end at
    // the NUL and give just "dot".
    for (const std::string& name : std::vector<std::string>{
             "../resources/qls4_logo.png", "..\\resources\\qls4_logo.png", logo, "ImageDrills/../../resources/qls4_logo.png",
          "ImageDrills/./dot.png", "ImageDrills//dot.png", ".hidden.png", "ImageDrills/", std::string("dot\0.png", 8),
          std::string()}) {
        SCOPED_TRACE(name);
        std::string cleaned = name;
        // picturePath gets the cleaned name here, while the loader below gets the raw one, so a
        // refusal is checked both ways.
        ObjUtils::cleanMicrosoftPath(cleaned);
        EXPECT_EQ(DispImg::picturePath(cleaned), "");
        DispImg drill;
        // The blank keeps an absolute name from reading as a comment line.
        drill.loadImgFromBytes("0,0,0\n " + name + ", 0, 1, 1, 1, 0\n");
        // A refused name still gives an entry, only without an image.
        ASSERT_EQ(drill.count(), 1);
        EXPECT_FALSE(drill.getCurrentImage()->hasImage());
    }
}

TEST_F(DispImgTest, ColourLine)
{
    struct Case {
        const char* line;
        bool loads;
        uint16_t r, g, b;
    };
    // Blanks around a number and a closing CR are allowed, but three numbers must be there: "1,2,"
    // has an empty third field and fails. Values are held to 0-255 before widening, so 300 gives
    // 65535 and -1 gives 0.
    const Case cases[] = {
        {"0,0,0", true, 0, 0, 0},
        {"255, 255, 255", true, 65535, 65535, 65535},
        {"   12,\t34,  56\r", true, 12 * 257, 34 * 257, 56 * 257},
        {"300, -1, +7", true, 65535, 0, 7 * 257}, // kept in 0-255, not wrapped round
        {"1,2", false, 0, 0, 0},
        {"1,2,", false, 0, 0, 0},
        {"1,2,\r", false, 0, 0, 0},
        {"   ", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DispImg drill;
        // The picture line is well formed, and a missing picture still counts, so the count
        // depends on the colour line alone.
        drill.loadImgFromBytes(std::string("/\n/QUICKLEAF IMAGE FILE\n") + c.line + "\nx.png, 0, 1, 1, 1, 0\n");
        ASSERT_EQ(drill.count(), c.loads ? 1 : 0) << "a malformed colour line ends the reading";
        if (c.loads) {
            EXPECT_EQ(drill.getCurrentImage()->red, c.r);
            EXPECT_EQ(drill.getCurrentImage()->green, c.g);
            EXPECT_EQ(drill.getCurrentImage()->blue, c.b);
        }
    }
}

TEST_F(DispImgTest, ImageLineFields)
{
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        int a, hPos, vPos, seconds, e;
    };
    // The name runs to the first comma, losing leading blanks but keeping trailing ones, and its
    // backslashes become slashes. A number is read as far as its digits go: " 4s" is 4 and " x3 "
    // is 0. Values beyond int stop at its limits, a sixth number is ignored, and a missing or
    // empty fifth one refuses the line.
    const Case cases[] = {
        {"p.png, 1, 2, 3, 4, 5", true, "p.png", 1, 2, 3, 4, 5},
        {"  \tdir\\p q.png ,-1,+2, x3 , 4s,5, 6", true, "dir/p q.png ", -1, 2, 0, 4, 5},
        {"p.png, 99999999999, -99999999999, 0, 0, 0", true, "p.png", 2147483647, -2147483648, 0, 0, 0},
        {", 1, 1, 1, 1, 1", true, "", 1, 1, 1, 1, 1},
        {"p.png, 1, 2, 3, 4", false, "", 0, 0, 0, 0, 0},
        {"p.png, 1, 2, 3, 4,", false, "", 0, 0, 0, 0, 0},
        {"p.png, 1, 2, 3, 4,\r", false, "", 0, 0, 0, 0, 0},
        {"   ", false, "", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = DispImg::parseImageLine(c.line);
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed->name, c.name);
        EXPECT_EQ(parsed->a, c.a);
        EXPECT_EQ(parsed->hPos, c.hPos);
        EXPECT_EQ(parsed->vPos, c.vPos);
        EXPECT_EQ(parsed->displaySeconds, c.seconds);
        EXPECT_EQ(parsed->e, c.e);
    }
}

// A line is read at most 300 bytes at a time: the rest of a longer line is
// read as a line of its own.
TEST_F(DispImgTest, LongLinesAreCutAt300Bytes)
{
    const std::string longComment = "/" + std::string(299, 'x');
    DispImg drill;
    // The slash and 299 x's fill the first 300 bytes exactly, so the next read starts at "q.png".
    // Uncut, the whole line would be a comment and the count 0.
    drill.loadImgFromBytes("0,0,0\n" + longComment + "q.png, 1, 2, 3, 4, 5\n" + std::string(300, 'y') + "\n");
    ASSERT_EQ(drill.count(), 1) << "the tail after 300 bytes is an image line; 300 y's and a lone LF are not";
    EXPECT_EQ(drill.getCurrentImage()->hPos, 2);
}

TEST_F(DispImgTest, Placement)
{
    struct Case {
        int code, area, size, expected;
    };
    // Code 5 centres: (640 - 200) / 2 is 220. Code 10 aligns with the far edge: 640 - 200 is 440.
    // The codes between step by tenths of the area, 2 giving 64 and 9 giving 576. The result is
    // then held between 0 and area minus size, so code 9 with size 100 gives 540.
    const Case cases[] = {
        {5, 640, 200, 220}, {5, 480, 100, 190}, // centred
        {1, 640, 200, 0},    {2, 640, 10, 64},   {4, 640, 10, 192}, {6, 640, 10, 384},
        {9, 640, 10, 576},   {10, 640, 200, 440}, {10, 640, 800, 0}, // wider than the area
        {0, 640, 10, 0},     {-3, 640, 10, 0},   {11, 640, 10, 630}, {9, 640, 100, 540}, // clamped
        {2147483647, 640, 10, 630}, {-2147483647 - 1, 640, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.area << " " << c.size);
        EXPECT_EQ(DispImg::placement(c.code, c.area, c.size), c.expected);
    }

    DispImg drill;
    drill.loadImgFromBytes("0,0,0\nImageDrills/bar.png, 0, 5, 5, 1, 0\nImageDrills/bar.png, 0, 10, 1, 1, 0\n");
    ASSERT_EQ(drill.count(), 2);
    EXPECT_EQ(drill.getPtFromSize(QSizeF(640.9, 480.9)), QPoint(220, 190));
    drill.incrementImage();
    // The second entry is now current. Its code 10 would give 150 - 200, which is held at 0.
    EXPECT_EQ(drill.getPtFromSize(QSizeF(150, 480)), QPoint(0, 0));
}

} // namespace
