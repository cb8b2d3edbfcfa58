#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/options/CurrentOptions.h"
#include "reader/views/MainView.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "foundation/options/StandardOptions.h"
#include "TestSupport.h"

namespace {

// Three short paragraphs; lines end in carriage returns, one is indented.
const char* const kText =
    "The river was quiet that morning, and the boats lay still.\r"
    "    Mara walked along the bank, counting the herons; there were seven.\r"
    "\r"
    "She stopped by the old mill. Would the miller remember her? Perhaps not!\r"
    "The wheel turned slowly, and the water sang beneath it.\r"
    "Far away, a bell rang twice: once for the ferry, once for the market.\r"
    "Everything seemed ordinary, comfortable, and wonderfully familiar.\r";

// A malloc'd copy with the spare 0 byte the view takes over.
char* textBuffer(const char* text, int32_t& size)
{
    // The size leaves out the terminating 0, while the allocation and the copy include it. An
    // empty text gives size 0 and a buffer of one byte.
    size = static_cast<int32_t>(std::strlen(text));
    char* b = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    std::memcpy(b, text, static_cast<size_t>(size) + 1);
    return b;
}

// Channels run from 0 to 65535, so 65535 becomes 255 and 16384 about 64. Alpha is dropped and the
// result is opaque, which lets it be compared with RGB32 pixels.
QColor rgb(const ColorRec& c) { return QColor::fromRgbF(c.r / 65535.0, c.g / 65535.0, c.b / 65535.0); }

// Each of the three channels must lie within the tolerance, bounds included: for a channel of 0,
// 24 still passes and 25 does not. This takes in the slightly blended pixels at glyph edges.
bool near(QRgb px, const QColor& c, int tolerance = 24)
{
    return std::abs(qRed(px) - c.red()) <= tolerance && std::abs(qGreen(px) - c.green()) <= tolerance &&
           std::abs(qBlue(px) - c.blue()) <= tolerance;
}

// Bounding box of the pixels near colour c.
QRect boxOf(const QImage& img, const QColor& c, int tolerance = 24)
{
    // Uniting with a null rectangle yields the other one, so the first match starts the box. With
    // no match the null QRect is returned, which callers test with isEmpty or compare with
    // QRect().
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (near(img.pixel(x, y), c, tolerance))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

int countNear(const QImage& img, const QRect& area, const QColor& c)
{
    int n = 0;
    // Callers may pass an area that reaches past the picture, and pixel() must not be asked for
    // points outside it. An empty intersection has its bottom above its top, so the loops do not
    // run and the count is 0.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(img.pixel(x, y), c) ? 1 : 0;
    return n;
}

// The user's options live in memory (no user is logged on); the view reads
// them through CurrentOptions like the main window's view.
class MainViewPaint : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the reset, so no options from an earlier test remain.
        // The record filled below is not published here; apply does that.
        DataFolderTest::SetUp();
        CurrentOptions::instance().resetForTesting();
        StandardOptions::defaultWindowOptions(&options);
        std::strcpy(options.font.fontName, "DejaVuSans");
        options.font.size = 28;
        options.font.margin = 560;
        // White on blue: no blend of the yellow page text can pass for the box.
        options.font.highlightFontColor = {65535, 65535, 65535, 65535};
        options.font.highlightBackgroundColor = {0, 16384, 40960, 65535};
        // The expected positions in the tests are worked out from 640 and 360 as plain numbers, so
        // a new size here means changing them too.
        view.resize(640, 360);
        view.show();
    }
    void TearDown() override
    {
        CurrentOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    void apply(int mode, int modeOpt, int n)
    {
        // Font and colour changes a test made in the record beforehand are published along with
        // the mode. setOptions must come before optionsUpdate, because the view reads the options
        // back from CurrentOptions.
        options.displayMode.mode = mode;
        options.displayMode.modeOpt = modeOpt;
        options.displayMode.modeOptNum = n;
        CurrentOptions::instance().setOptions(&options);
        view.optionsUpdate();
    }
    void load(const char* text = kText)
    {
        int32_t size = 0;
        // This call fills in size, so it has to finish before size is passed on. The buffer is not
        // freed here, since the view takes it over.
        char* b = textBuffer(text, size);
        view.initDataWithSize(b, size);
        view.engine().setPosition(0);
    }
    int32_t nextBlock()
    {
        // Only the returned word count matters to the tests, such as 2 for the block "Wrong jig.
        // "; the burst counts, delay and character count are thrown away.
        BurstCounts counts;
        int32_t delay = 0, chars = 0;
        return view.engine().displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, false);
    }
    QImage shot(const std::string& name)
    {
        // RGB32 gives every pixel full alpha, so pixels can be compared exactly with QColor::rgb()
        // and whole pictures with each other. An empty name takes the picture without saving it.
        const QImage img = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!name.empty())
            img.save(QString::fromStdString(testsupport::outputDir() + name));
        return img;
    }
    // The colour is read from the record at each call, so it follows a change at once, even before
    // the view has been told of it.
    QColor background() const { return rgb(options.font.backgroundColor); }
    QColor ink() const { return rgb(options.font.fontColor); }

    OptionsRec options;
    MainView view;
};

TEST_F(MainViewPaint, CenterTextDrawsTheBlockCentredInTheOptionsColours)
{
    load();
    apply(0, 0, 3);
    const QImage img = shot("reader-center.png");
    EXPECT_EQ(img.pixel(2, 2), background().rgb());
    const QRect text = boxOf(img, ink());
    ASSERT_FALSE(text.isEmpty());
    // The column is centred in the view and the block, with its trailing
    // blank, in the column; the view height for placing leaves 13 points at
    // the bottom.
    EXPECT_NEAR(text.center().x(), 640 / 2.0 - 2.5 - view.engine().stringWidth(" ") / 2, 4);
    // 347 / 2 puts the middle at 173.5. The 12 points of slack are needed because the ink box
    // depends on the letters: "The river was" has no descenders, so its ink centre is not the
    // centre of the line.
    EXPECT_NEAR(text.center().y(), (360 - 13) / 2.0, 12);
    EXPECT_GT(text.width(), 100); // three words, not one
}

// A line shown again comes from its picture: the same ink in the same place;
// new colours make new pictures.
TEST_F(MainViewPaint, ALineShownAgainLooksAsItDidTheFirstTime)
{
    // With two words a block, the repeated sentence makes the second block identical to the first,
    // so the two pictures can be compared pixel by pixel.
    load("Wrong jig. Wrong jig. Wrong jig.");
    apply(0, 0, 2);
    const QImage first = shot("");
    const QRect firstInk = boxOf(first, ink());
    ASSERT_FALSE(firstInk.isEmpty());
    ASSERT_EQ(nextBlock(), 2);
    const QImage again = shot(""); // from its picture now
    EXPECT_TRUE(again == first);
    const int firstCount = countNear(first, first.rect(), ink());

    // The old ink must be saved now, because ink() returns the new colour as soon as the record
    // changes.
    const QColor before = ink();
    options.font.fontColor = {65535, 0, 0, 65535};
    CurrentOptions::instance().setOptions(&options);
    view.optionsUpdate();
    const QImage red = shot("");
    EXPECT_EQ(countNear(red, red.rect(), before), 0);
    // A tenth of the count is allowed either way, since blended edge pixels can fall on different
    // sides of the tolerance in the two colours.
    EXPECT_NEAR(countNear(red, red.rect(), QColor(255, 0, 0)), firstCount, firstCount / 10);
}

// Pictures are made ahead for the next word and stay within their room: the
// one used longest ago makes way. A word whose picture went and was made
// again still looks as when it was first drawn.
TEST_F(MainViewPaint, PicturesMadeAheadStayWithinTheirRoom)
{
    options.font.size = 200;
    std::string text;
    for (int i = 0; i < 160; ++i) {
        std::string word = "quaking";
        for (int k = i, at = 6; k > 0; k /= 26, --at)
            word[static_cast<size_t>(at)] = static_cast<char>('a' + k % 26);
        text += word + ' ';
    }
    text += "quaking";
    view.resize(1400, 360); // the words fit
    load(text.c_str());
    apply(0, 0, 1);
    const QImage first = shot("");
    ASSERT_FALSE(boxOf(first, ink()).isEmpty());
    qsizetype wanted = 0; // what pictures of every word would take
    for (int i = 0; i < 160; ++i) {
        SCOPED_TRACE(i);
        view.prepareNextWord();
        ASSERT_GT(nextBlock(), 0);
        const QRect inkBox = view.inkBounds(view.engine().drawnLine(0));
        wanted += qsizetype(inkBox.width()) * inkBox.height() * 4;
        shot("");
        EXPECT_LE(view.pictureBytes(), MainView::kMostPictureBytes);
    }
    ASSERT_GT(wanted, MainView::kMostPictureBytes); // some had to make way
    ASSERT_EQ(std::string(view.engine().drawnLine(0).text), "quaking");
    // Glyphs this large are filled as outlines: an edge pixel may differ by a
    // level or two of smoothing, nothing a reader could see.
    const QImage again = shot("");
    int differing = 0;
    for (int y = 0; y < again.height(); ++y)
        for (int x = 0; x < again.width(); ++x)
            differing += near(again.pixel(x, y), QColor(first.pixel(x, y)), 4) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

// A word without its picture yet has the words after it made ready with
// it: the next blocks find theirs made. A view not on screen has nothing to
// copy to: it is painted.
TEST_F(MainViewPaint, TheWordsAfterTheNextAreMadeReadyWithIt)
{
    load("one two three four five six");
    apply(0, 0, 1);
    shot("");
    EXPECT_EQ(view.pictureBytes(), 0);
    view.prepareNextWord();
    const qsizetype ready = view.pictureBytes();
    EXPECT_GT(ready, 0);
    for (const char* word : {"two", "three", "four"}) {
        SCOPED_TRACE(word);
        ASSERT_GT(nextBlock(), 0);
        ASSERT_EQ(std::string(view.engine().drawnLine(0).text), word);
        view.prepareNextWord();
        EXPECT_EQ(view.pictureBytes(), ready);
    }
    EXPECT_FALSE(view.copyLineToScreen(view.rect()));
}

TEST_F(MainViewPaint, EachDisplayModeLeavesALegiblePicture)
{
    // mode, opt and n go to apply, and blocks is the number of steps taken before the picture. The
    // page modes use 0 steps and are pictured as first laid out.
    struct Case {
        const char* file;
        int mode, opt, n, blocks;
    };
    const Case cases[] = {
        {"reader-mode0-center.png", 0, 3, 1, 1},
        {"reader-mode1-upperleft.png", 1, 2, 2, 1},
        {"reader-mode2-eyetrainer.png", 2, 0, 2, 4},
        {"reader-mode3-unformatted.png", 3, 6, 0, 0},
        {"reader-mode4-formatted.png", 4, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        load();
        apply(c.mode, c.opt, c.n);
        for (int i = 0; i < c.blocks; ++i)
            ASSERT_GT(nextBlock(), 0);
        const QImage img = shot(c.file);
        const QRect text = boxOf(img, ink());
        ASSERT_FALSE(text.isEmpty());
        ASSERT_GT(view.engine().numLines(), 0);
        // Every line is drawn inside the view, starting where the layout put it.
        const float lh = view.engine().lineHeight();
        // The lines fill the height from sY down to sY plus numLines times the line height; the
        // extra point on either side covers the cut to whole pixels.
        EXPECT_GE(text.top(), static_cast<int>(view.engine().sY()) - 1);
        EXPECT_LE(text.bottom(), static_cast<int>(view.engine().sY() + view.engine().numLines() * lh) + 1);
        EXPECT_NEAR(text.left(), view.engine().drawnLine(0).x, 6);
        if (c.mode == 1) {
            EXPECT_NEAR(text.top(), 0, lh / 2); // upper left: at the top
        }
        if (c.mode >= 3) {
            EXPECT_GT(text.height(), 4 * lh); // a whole page
        }
    }
}

TEST_F(MainViewPaint, HighlightBoxCoversTheBlockOverThePageText)
{
    const QColor box = rgb(options.font.highlightBackgroundColor);
    for (const auto& [file, mode, opt, n, blocks] :
         {std::tuple{"reader-highlight.png", 4, 9, 1, 1}, std::tuple{"reader-highlight-words.png", 3, 7, 3, 2}}) {
        SCOPED_TRACE(file);
        load();
        apply(mode, opt, n);
        for (int i = 0; i < blocks; ++i)
            ASSERT_GT(nextBlock(), 0);
        // More than one background line means there is page text around the box, which the last
        // check of this test counts.
        ASSERT_GT(view.engine().numBackgroundLines(), 1);
        const QImage img = shot(file);

        const ReadingEngine::DrawnLine line = view.engine().drawnLine(0);
        const float lh = view.engine().lineHeight();
        const QRect expected(static_cast<int>(line.x), static_cast<int>(line.y),
                             static_cast<int>(view.engine().stringWidth(line.text)), static_cast<int>(lh));
        // The tight tolerance of 6 leaves out blends at the glyph edges. The letters make holes in
        // the blue, but a bounding box spans them.
        const QRect found = boxOf(img, box, 6);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_NEAR(found.left(), expected.left(), 2);
        EXPECT_NEAR(found.right(), expected.right(), 2);
        EXPECT_NEAR(found.top(), expected.top(), 2);
        EXPECT_NEAR(found.bottom(), expected.bottom(), 2);
        // Highlighted words sit inside their box, page text around it.
        const QRect white = boxOf(img, rgb(options.font.highlightFontColor));
        // One pixel of slack is given on each side. contains() is false for a null rectangle, so
        // the check also fails when no highlighted text was painted at all.
        EXPECT_TRUE(found.adjusted(-1, -1, 1, 1).contains(white)) << "text outside the highlight box";
        // The areas above and below the box are added together, so a box on the top row, with
        // little or nothing above it, still passes. The lower area reaches past the view and is
        // clipped by countNear.
        EXPECT_GT(countNear(img, QRect(0, 0, 640, expected.top()), ink()) +
                      countNear(img, QRect(0, expected.bottom() + 1, 640, 360), ink()),
                  200);
    }
}

TEST_F(MainViewPaint, IndentedPageRowIsHighlightedOverItsWordsNotItsSpaces)
{
    load();
    apply(4, 9, 1);
    // On to the row "    Mara walked...".
    for (int i = 0; i < 6 && view.engine().line(0).substr(0, 4) != "    "; ++i)
        ASSERT_GT(nextBlock(), 0);
    const ReadingEngine::DrawnLine line = view.engine().drawnLine(0);
    ASSERT_EQ(line.text.substr(0, 4), "Mara");
    const float indent = view.engine().stringWidth("    ");
    EXPECT_FLOAT_EQ(line.x, view.engine().marginStart() + indent);
    const QRect found = boxOf(shot("reader-highlight-indent.png"), rgb(options.font.highlightBackgroundColor), 6);
    EXPECT_NEAR(found.left(), line.x, 2);
}

TEST_F(MainViewPaint, CountdownCharacterHidesTheBlockAndSitsInTheMiddle)
{
    load();
    apply(0, 0, 3);
    view.displayChar('3');
    const QImage img = shot("reader-countdown.png");
    const QRect digit = boxOf(img, ink());
    ASSERT_FALSE(digit.isEmpty());
    EXPECT_LT(digit.width(), 40); // one character, not the block
    // The digit is centred on 640 / 2 = 320 itself, without the shift to the left that a block's
    // trailing blank causes.
    EXPECT_NEAR(digit.center().x(), 320, 4);
    EXPECT_NEAR(digit.center().y(), (360 - 13) / 2.0, 10);

    view.displayChar(' ');
    EXPECT_EQ(boxOf(shot(""), ink()), QRect()); // cleared: only the background
}

TEST_F(MainViewPaint, OnlyTheBackgroundWithoutABlock)
{
    options.font.backgroundColor = {0, 0, 32768, 65535};
    apply(0, 0, 3);
    // The null entry must stay first: it stands for a view that has not been given a text, and
    // after the first load that state is gone.
    for (const char* text : {static_cast<const char*>(nullptr), "", "   \r\r  "}) {
        if (text)
            load(text);
        const QImage img = shot("");
        int other = 0;
        // Every seventh pixel in both directions is compared exactly, 92 by 52 points in a 640 by
        // 360 picture.
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                other += img.pixel(x, y) == background().rgb() ? 0 : 1;
        EXPECT_EQ(other, 0) << (text ? "text" : "no text");
    }
}

TEST_F(MainViewPaint, DegenerateFontsAndSizesPaintWithoutHarm)
{
    load();
    // The sizes run from far taller than the view to zero and below. Painting and stepping have to
    // come back, and the word count must not be negative.
    for (int size : {2000, 1, 0, -5}) {
        SCOPED_TRACE(size);
        options.font.size = size;
        apply(0, 2, 3);
        (void)shot("");
        EXPECT_EQ(nextBlock() >= 0, true);
    }
    // A usable size is restored so that the unknown font name is the only odd value in the next
    // picture.
    options.font.size = 28;
    std::strcpy(options.font.fontName, "NoSuchFont-Anywhere");
    apply(3, 9, 2);
    EXPECT_FALSE(shot("").isNull());

    for (const QSize s : {QSize(0, 0), QSize(1, 1), QSize(5000, 3)}) {
        view.resize(s);
        // A QImage with no width or height is null and cannot be painted on, so the target is at
        // least 1 by 1 even when the view is 0 by 0.
        QImage img(std::max(1, s.width()), std::max(1, s.height()), QImage::Format_RGB32);
        view.render(&img);
        (void)nextBlock();
    }
}

TEST(MainViewExpert, FollowsOptionsUpdatesUntilItIsGone)
{
    // No fixture cleans up around this test, so it resets the shared options itself, here and at
    // its end.
    CurrentOptions::instance().resetForTesting();
    OptionsRec options;
    StandardOptions::defaultWindowOptions(&options);
    std::strcpy(options.font.fontName, "DejaVuSans");
    CurrentOptions::instance().setOptions(&options);
    auto& center = platform::NotificationCenter::instance();
    {
        MainViewExpert view;
        view.resize(400, 200);
        int32_t size = 0;
        view.initDataWithSize(textBuffer(kText, size), size);
        view.engine().setPosition(0);

        options.font.backgroundColor = {65535, 0, 0, 65535};
        options.font.size = 30;
        options.font.style = 1; // the name decides the weight, not the style bits
        CurrentOptions::instance().setOptions(&options);
        // The options are published before the post, because the view is to read them when the
        // notification arrives; optionsUpdate is not called directly.
        center.post("OptionsUpdateNotification");
        EXPECT_EQ(view.engine().fontAttribute().size, 30);
        EXPECT_EQ(view.engine().fontAttribute().style, 0);
        EXPECT_FALSE(view.textFont().bold());
        EXPECT_EQ(view.grab().toImage().pixel(1, 1), qRgb(255, 0, 0));
        EXPECT_EQ(center.observerCount("OptionsUpdateNotification"), 1u);
    }
    // The inner block has ended and destroyed the view, so its observer must be gone. One left
    // behind would make the post below call into a dead object.
    EXPECT_EQ(center.observerCount("OptionsUpdateNotification"), 0u);
    center.post("OptionsUpdateNotification");
    CurrentOptions::instance().resetForTesting();
}

} // namespace
