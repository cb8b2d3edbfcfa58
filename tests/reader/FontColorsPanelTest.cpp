/*
 * Checks the font and colour settings from the rules underneath up to the drawn pixels: the table
 * of ready-made schemes, the conversions between stored records and Qt's colours and fonts, and
 * then the panel. Choices made in the scheme sheet, the colour chooser and the font chooser all go
 * into one working copy, which the preview follows at once and OK writes to the stored options.
 * The scheme sheet holds up the click that opens it, so what happens inside it is queued on a
 * timer beforehand. The colour and font choosers let that click return and are driven directly
 * afterwards.
 */
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <cstring>

#include "reader/views/FontView.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/OptionPanelRules.h"
#include "OptionPanelTest.h"
#include "reader/panels/PresetFontColorPanel.h"
#include "reader/panels/PresetFontInfo.h"
#include "reader/panels/SetFontAndColorsPanel.h"
#include "platform/StringTables.h"

// Found by argument lookup, so beside ColorRec; file-local.
static bool operator==(const ColorRec& a, const ColorRec& b)
{
    // Alpha counts too, so two colours that differ only in opacity are unequal.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Lets a failed comparison print the four components as numbers instead of raw bytes.
static std::ostream& operator<<(std::ostream& os, const ColorRec& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

namespace fc = panelrules::fontcolors;

// Components run from 0 to 65535, with alpha last; 65535 is fully opaque.
constexpr ColorRec kBlack{0, 0, 0, 65535};
constexpr ColorRec kWhite{65535, 65535, 65535, 65535};
constexpr ColorRec kYellow{65535, 65535, 0, 65535};
constexpr ColorRec kLightGray{57671, 57671, 57671, 65535};
constexpr ColorRec kRed{65535, 0, 0, 65535};

// Buttons are found by the text they show, so the tests take that text from the same string table
// by its key.
QString display(const char* key) { return platform::StringTables::text("Display", key); }

TEST(PresetFontInfo, TenSchemesWithTheirTitlesAsShown)
{
    ASSERT_EQ(PresetFontInfo::count(), 10);
    // Compared to the last blank: the padding is what lines up the columns of the list.
    EXPECT_STREQ(PresetFontInfo::nameAtIndex(0), "01 - Arial, 20, Bold, Yellow,     BC:Black, HFC:Yellow,HBC:Olive");
    EXPECT_STREQ(PresetFontInfo::nameAtIndex(7), "08 - Arial, 20, Bold, Light-Gray, BC:White, HFC:Black,  HBC:Yellow");
    EXPECT_EQ(PresetFontInfo::nameAtIndex(10), nullptr);
    EXPECT_EQ(PresetFontInfo::nameAtIndex(-1), nullptr);

    FontAttribRec r{};
    // The index counts from 0, so this is the scheme whose title begins with 06.
    ASSERT_TRUE(PresetFontInfo::traitsAtIndex(&r, 5));
    EXPECT_EQ(r.fontColor, kLightGray);
    EXPECT_EQ(r.backgroundColor, kWhite);
    EXPECT_EQ(r.highlightFontColor, kRed);
    EXPECT_EQ(r.highlightBackgroundColor, kWhite);
    EXPECT_EQ(r.margin, 40);
    EXPECT_EQ(r.style, 1);
    EXPECT_EQ(r.size, 20);
    EXPECT_STREQ(r.fontName, "Arial-BoldMT");
    ASSERT_TRUE(PresetFontInfo::traitsAtIndex(&r, 0));
    // The olive named in the title of scheme 01: red and green at about half, no blue.
    EXPECT_EQ(r.highlightBackgroundColor, (ColorRec{32768, 32768, 0, 65535}));
    ASSERT_TRUE(PresetFontInfo::traitsAtIndex(&r, 2));
    EXPECT_EQ(r.fontColor, (ColorRec{32768, 32768, 32768, 65535}));

    const FontAttribRec before = r;
    EXPECT_FALSE(PresetFontInfo::traitsAtIndex(&r, 10));
    EXPECT_FALSE(PresetFontInfo::traitsAtIndex(&r, -1));
    // A refused index must leave the record untouched, so the whole of it is compared rather than
    // single fields.
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}

TEST(FontColorRules, ColoursSurviveTheTripThroughQColorExactly)
{
    // Red takes every 16-bit value while the others move differently: at 1000 the colour is 1000,
    // 64535, 500, 65202. A trip through 8 bits would already fail at 1, which would come back as
    // 0. The assertion stops at the first mismatch instead of reporting thousands.
    for (int32_t v = 0; v <= 65535; ++v) {
        const ColorRec c{v, 65535 - v, v / 2, 65535 - v / 3};
        ASSERT_EQ(fc::colorFromQColor(fc::qcolorFromColorRec(c)), c) << v;
    }
}

TEST(FontColorRules, StoredNamesFindTheirFaceAgain)
{
    int faces = 0;
    // Covers every face installed on the machine, so the number of rounds depends on its fonts.
    for (const QString& family : QFontDatabase::families()) {
        for (const QString& style : QFontDatabase::styles(family)) {
            SCOPED_TRACE((family + " " + style).toStdString());
            const QFont chosen = QFontDatabase::font(family, style, 20);
            const auto name = fc::storedFontName(chosen);
            ASSERT_TRUE(name.has_value());
            // 127 characters is also the most that setFontName keeps, so no name found here is cut
            // when stored.
            EXPECT_LE(name->size(), 127u);
            const QFont found = ObjUtils::fontWithNameSize(QString::fromStdString(*name), 20);
            const QRawFont want = QRawFont::fromFont(chosen);
            const QRawFont got = QRawFont::fromFont(found);
            // The very face: its own PostScript name, weight and slant (a
            // face may be listed under two family names).
            EXPECT_EQ(ObjUtils::postScriptNameOfFont(found), ObjUtils::postScriptNameOfFont(chosen)) << *name;
            // Only bold or not bold is compared, so a small difference in weight on the same side
            // passes.
            EXPECT_EQ(got.weight() >= QFont::Bold, want.weight() >= QFont::Bold) << *name;
            EXPECT_EQ(QFontInfo(found).italic(), QFontInfo(chosen).italic()) << *name;
            ++faces;
        }
    }
    // Without this the test would pass on a machine where no font is found.
    EXPECT_GT(faces, 0);
    EXPECT_EQ(fc::storedFontName(QFontDatabase::font("DejaVu Sans", "Book", 12)), "DejaVuSans");
    EXPECT_EQ(fc::storedFontName(QFontDatabase::font("DejaVu Serif", "Bold", 12)), "DejaVuSerif-Bold");

    FontAttribRec r{};
    // The filler makes a missing end mark or a write too far visible. Of the 200 letters 127 are
    // kept, the closing zero goes to index 127, and index 128 still holds the filler.
    std::memset(r.fontName, 'x', sizeof r.fontName);
    fc::setFontName(r, std::string(200, 'A'));
    EXPECT_EQ(std::strlen(r.fontName), 127u);
    EXPECT_EQ(r.fontName[128], 'x') << "the bytes after the name stay as they were";
}

class FontColorsPanelTest : public OptionPanelTest {
protected:
    // Chooses a scheme in the sheet once it is up (by clicking its row, then
    // OK, or by a double click), while the caller opens it.
    static void chooseScheme(SetFontAndColorsPanel& panel, int row, bool doubleClick = false)
    {
        PresetFontColorPanel* sheet = panel.presetPanel();
        // Must be queued before the click below, which returns only after the sheet has closed.
        // The timer fires once the sheet is running its events; queued after the click, it would
        // come too late to close the sheet.
        QTimer::singleShot(0, sheet, [sheet, row, doubleClick] {
            EXPECT_TRUE(sheet->isVisible());
            if (doubleClick) {
                // A double click both chooses and closes, so OK is not pressed here.
                clickRow(sheet->mFontTraitTable, row, true);
            } else {
                clickRow(sheet->mFontTraitTable, row);
                click(button(*sheet, "OK"));
            }
        });
        click(button(panel, display("FontColorsPresets")));
        EXPECT_FALSE(sheet->isVisible());
    }
};

TEST_F(FontColorsPanelTest, SchemeAndOKStoreColoursSizeAndNameButNotMarginOrStyle)
{
    // Unlike the margin of 40 and style of 1 that a scheme carries, so a scheme that overwrote
    // them would show.
    store([](OptionsRec& r) { r.font.margin = 553; r.font.style = 4; });
    SetFontAndColorsPanel panel;
    panel.initialize();
    EXPECT_TRUE(panel.canceled());
    const int result = runModal(panel, [&] {
        chooseScheme(panel, 1);
        EXPECT_EQ(panel.workingCopy().backgroundColor, kWhite);
        EXPECT_EQ(panel.exampleView()->fontTraits().backgroundColor, kWhite) << "the preview follows";
        click(button(panel, "OK"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());

    const FontAttribRec f = fileOptions().font;
    EXPECT_EQ(f.fontColor, kBlack);
    EXPECT_EQ(f.backgroundColor, kWhite);
    EXPECT_EQ(f.highlightFontColor, kBlack);
    EXPECT_EQ(f.highlightBackgroundColor, kYellow);
    EXPECT_EQ(f.size, 20);
    EXPECT_STREQ(f.fontName, "Arial-BoldMT");
    EXPECT_EQ(f.margin, 553);
    EXPECT_EQ(f.style, 4);
    // A single post here: this panel announces the changed options and nothing more.
    ASSERT_EQ(postNames(), std::vector<std::string>{"OptionsUpdateNotification"});
}

TEST_F(FontColorsPanelTest, DoubleClickChoosesASchemeAndCancelThenStoresNothing)
{
    const std::string before = fileBytes();
    SetFontAndColorsPanel panel;
    panel.initialize();
    const int result = runModal(panel, [&] {
        chooseScheme(panel, 8, true);
        // The sheet was accepted and the working copy has changed, yet the panel's own Cancel must
        // still drop it all.
        EXPECT_TRUE(panel.presetPanel()->result());
        EXPECT_EQ(panel.workingCopy().highlightFontColor, kRed);
        click(button(panel, "Cancel"));
    });
    expectCanceledAndNothingStored(result, panel, before);
}

TEST_F(FontColorsPanelTest, TheSchemeSheetsCancelAndAnEmptySelectionKeepTheWorkingCopy)
{
    SetFontAndColorsPanel panel;
    panel.initialize();
    showPanel(panel);
    // Has to be a copy: workingCopy() returns a reference, and comparing that with itself would
    // pass whatever happened.
    const FontAttribRec before = panel.workingCopy();
    PresetFontColorPanel* sheet = panel.presetPanel();

    QTimer::singleShot(0, sheet, [sheet] {
        clickRow(sheet->mFontTraitTable, 3);
        click(button(*sheet, "Cancel"));
    });
    click(button(panel, display("FontColorsPresets")));
    EXPECT_FALSE(sheet->result());
    EXPECT_EQ(std::memcmp(&panel.workingCopy(), &before, sizeof before), 0);

    QTimer::singleShot(0, sheet, [sheet] {
        sheet->mFontTraitTable->clearSelection();
        click(button(*sheet, "OK"));
    });
    click(button(panel, display("FontColorsPresets")));
    // True although no row was selected. The result only tells that OK was pressed, so the panel
    // must not take it as proof that there is a scheme to apply.
    EXPECT_TRUE(sheet->result());
    EXPECT_EQ(std::memcmp(&panel.workingCopy(), &before, sizeof before), 0);
    EXPECT_TRUE(QFontInfo(sheet->mFontTraitTable->font()).fixedPitch()) << "the titles line up";
}

TEST_F(FontColorsPanelTest, EachColourButtonEditsOnlyItsOwnColour)
{
    // The member pointer names the one field a button may change, so a single loop can check that
    // field and the three others.
    struct Case {
        const char* button;
        const char* title;
        ColorRec FontAttribRec::*field;
    } const cases[] = {
        {"FontColorsTextColor", "Font Color", &FontAttribRec::fontColor},
        {"FontColorsBackgroundColor", "Background Color", &FontAttribRec::backgroundColor},
        {"FontColorsHighlightColor", "Highlight Font Color", &FontAttribRec::highlightFontColor},
        {"FontColorsHighlightBackgroundColor", "Highlight Background Color", &FontAttribRec::highlightBackgroundColor},
    };
    // The chooser offers 8 bits a component; 257 times each is its 16-bit value.
    const QColor pick(4, 78, 117, 156);
    // Four different numbers, alpha among them, so swapped components would show. The factor maps
    // the full 255 to the full 65535.
    const ColorRec picked{4 * 257, 78 * 257, 117 * 257, 156 * 257};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The OK of the round before saved the picked colour, so each round goes back to the
        // defaults.
        store([](OptionsRec& r) { StandardOptions::defaultWindowOptions(&r); });
        SetFontAndColorsPanel panel;
        panel.initialize();
        showPanel(panel);
        const FontAttribRec before = panel.workingCopy();
        click(button(panel, display(c.button)));
        QColorDialog* chooser = panel.colorPanel();
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->windowTitle(), c.title);
        EXPECT_EQ(chooser->currentColor().rgba(), fc::qcolorFromColorRec(before.*c.field).rgba())
            << "opens on the colour it edits (to the chooser's 8 bits)";
        EXPECT_EQ(panel.workingCopy().*c.field, before.*c.field) << "opening changes nothing";

        // The panel takes the colour as soon as it becomes current; the chooser is never accepted.
        chooser->setCurrentColor(pick); // as the user picks
        // The field being edited must hold the new colour and the other three their old ones, in
        // the working copy and in the preview alike.
        for (const Case& other : cases) {
            const ColorRec want = other.field == c.field ? picked : before.*other.field;
            EXPECT_EQ(panel.workingCopy().*other.field, want) << other.title;
            EXPECT_EQ(panel.exampleView()->fontTraits().*other.field, want) << other.title;
        }
        click(button(panel, "OK"));
        EXPECT_FALSE(chooser->isVisible()) << "OK closes the colour chooser";
        EXPECT_EQ(fileOptions().font.*c.field, picked);
    }
}

TEST_F(FontColorsPanelTest, TheFontChooserSetsSizeAndNameAndCancelClosesIt)
{
    SetFontAndColorsPanel panel;
    panel.initialize();
    showPanel(panel);
    click(button(panel, display("FontColorsFont")));
    QFontDialog* chooser = panel.fontPanel();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    // Both sides go through the font the system really supplies, so this holds even where Arial is
    // replaced by another family.
    EXPECT_EQ(QFontInfo(chooser->currentFont()).family(), QFontInfo(ObjUtils::fontWithNameSize("ArialMT", 48)).family());
    EXPECT_EQ(chooser->currentFont().pointSize(), 48) << "the stored size, as the chooser counts it";
    EXPECT_STREQ(panel.workingCopy().fontName, "ArialMT") << "opening changes nothing";

    chooser->setCurrentFont(QFontDatabase::font("DejaVu Serif", "Bold", 31)); // as the user picks
    EXPECT_EQ(panel.workingCopy().size, 31);
    EXPECT_STREQ(panel.workingCopy().fontName, "DejaVuSerif-Bold");
    EXPECT_EQ(panel.exampleView()->fontName(), "DejaVuSerif-Bold");
    EXPECT_EQ(panel.exampleView()->fontTraits().size, 31);

    QFont fractional = QFontDatabase::font("DejaVu Sans Mono", "Book", 12);
    fractional.setPointSizeF(17.8);
    // Handed over directly, without the chooser, to test a size that is not whole: 17.8 becomes
    // 17, not 18.
    panel.changeFont(fractional);
    EXPECT_EQ(panel.workingCopy().size, 17) << "the size is truncated";
    EXPECT_STREQ(panel.workingCopy().fontName, "DejaVuSansMono");

    click(button(panel, "Cancel"));
    EXPECT_FALSE(chooser->isVisible());
    // The working copy had moved on to another font by now, but the file still holds the name it
    // started with.
    EXPECT_STREQ(fileOptions().font.fontName, "ArialMT");
    EXPECT_TRUE(posts.empty());
}

TEST_F(FontColorsPanelTest, TheStyleChosenIsTheStyleTheReaderDraws)
{
    SetFontAndColorsPanel panel;
    panel.initialize();
    showPanel(panel);
    click(button(panel, display("FontColorsFont")));
    QFontDialog* chooser = panel.fontPanel();
    ASSERT_NE(chooser, nullptr);
    // Faces whose style is not in their name, and plain ones.
    const std::pair<const char*, const char*> faces[] = {{"DejaVu Sans Condensed", "Bold Oblique"},
                                                         {"DejaVu Serif Condensed", "Italic"},
                                                         {"Liberation Serif", "Bold Italic"},
                                                         {"DejaVu Sans Mono", "Oblique"},
                                                         {"Liberation Sans", "Regular"}};
    for (const auto& [family, style] : faces) {
        SCOPED_TRACE(std::string(family) + " " + style);
        const QFont picked = QFontDatabase::font(family, style, 24);
        chooser->setCurrentFont(picked); // as the user picks
        // Goes the way the reader goes: only name and size are passed on, so boldness and slant
        // have to be recoverable from the stored name alone.
        const QFont reader = ObjUtils::fontWithNameSize(panel.workingCopy().fontName, panel.workingCopy().size);
        // The same face (a condensed face may answer to two family names).
        EXPECT_EQ(ObjUtils::postScriptNameOfFont(reader), ObjUtils::postScriptNameOfFont(picked));
        // QFontInfo describes the font actually matched and not the one asked for, so a silent
        // substitution shows up here.
        const QFontInfo sample(picked);
        const QFontInfo drawn(reader);
        EXPECT_EQ(drawn.bold(), sample.bold());
        EXPECT_EQ(drawn.italic(), sample.italic());
    }
}

TEST_F(FontColorsPanelTest, ThePreviewDrawsTheTextCentredWithTheHighlightAfterIt)
{
    SetFontAndColorsPanel panel;
    panel.initialize();
    showPanel(panel);
    chooseScheme(panel, 1); // black on white, highlight black on yellow
    // A fixed pixel format without transparency lets the pixels be compared with plain colour
    // values.
    const QImage img = panel.exampleView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255));

    // The two minima start past the right edge, so the first hit replaces them, and -1 stands for
    // no yellow found. That is asserted before the positions are used.
    int firstDark = img.width(), firstYellow = img.width(), lastYellow = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Only pure yellow counts as highlight, and only clearly dark pixels as text, so the
            // blended edges of the letters are passed over.
            if (p == qRgb(255, 255, 0)) {
                firstYellow = std::min(firstYellow, x);
                lastYellow = std::max(lastYellow, x);
            } else if (qGray(p) < 60) {
                firstDark = std::min(firstDark, x);
            }
        }
    ASSERT_GE(lastYellow, 0) << "the highlight is drawn";
    EXPECT_LT(firstDark, firstYellow) << "\"Text & \" comes before the highlight";
    // Compares the gap on the left with the gap on the right. In an image 300 wide whose yellow
    // ends at 249 the right gap is 50, so the text may start from 44 to 56.
    EXPECT_NEAR(firstDark, img.width() - 1 - lastYellow, 6) << "the whole text is centred";
}

TEST_F(FontColorsPanelTest, Pictures)
{
    SetFontAndColorsPanel panel;
    panel.initialize();
    showPanel(panel);
    picture(panel, "SetFontAndColorsPanel");
    PresetFontColorPanel* sheet = panel.presetPanel();
    // The picture is taken from inside the timer, the only time the sheet is up; Cancel then
    // leaves the panel's colours alone for the next step.
    QTimer::singleShot(0, sheet, [sheet] {
        picture(*sheet, "PresetFontColorPanel");
        click(button(*sheet, "Cancel"));
    });
    click(button(panel, display("FontColorsPresets")));
    // Row 6 counted from 0 is the seventh scheme, hence the number in the picture's name.
    chooseScheme(panel, 6);
    picture(panel, "SetFontAndColorsPanel-scheme7");
}

} // namespace
