#pragma once
#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QWidget>
#include <list>
#include <string>
#include <string_view>

#include "reader/layout/ReadingEngine.h"
#include "platform/StringMap.h"

class BorderView;
class FontTextMeasure;
class DispImg;
class QPainter;

// The reading view: paints what its ReadingEngine laid out. The block's lines
// at the block position, the page rows behind a highlighted block, a single
// countdown character, or (image drills) a picture instead of text.
//
// Layout, navigation and the text itself live in the engine; callers drive it
// through engine(). Everything measured there is measured with the font this
// view draws with.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(QWidget* parent = nullptr);
    ~MainView() override;

    ReadingEngine& engine() { return m_engine; }
    const ReadingEngine& engine() const { return m_engine; }

    // The margin view around this one (the test window fixes its column).
    void setBorderView(BorderView* view) { mBorderView = view; }
    BorderView* borderView() const { return mBorderView; }

    // Takes over a text buffer (malloc'd, one spare 0 byte after size bytes);
    // an image drill shown before is dropped.
    void initDataWithSize(char* data, int32_t size);
    // Copies the font record (its style is not applied: weight and slant come
    // from the font name) and redraws.
    void setFontAttribute(const FontAttribRec& font);
    // The countdown character; a space clears the screen.
    void displayChar(char c);
    // Shows an image drill instead of text until the next text is loaded.
    // The list stays owned by the caller.
    void setGraphicsList(DispImg* list);
    DispImg* graphicsList() const { return m_pDispImg; }
    // Paints the step of an image drill over bounds: pictures wider or
    // taller than the bounds are passed over (the list advances past them),
    // the area takes the drill's background colour, and the current picture
    // goes where its placement codes put it. When no picture is left that
    // fits, only the background shows. The screen test window's view paints
    // with it too.
    static void paintImageDrill(QPainter& p, DispImg& list, const QRect& bounds);
    // Reapplies the reading options: fixations restart, the font is taken from
    // the options, and the block on screen is laid out anew.
    void optionsUpdate();

    // The font text is drawn and measured with.
    QFont textFont();
    // After a block is shown: when it is a word alone, readies what the
    // next word will need (its widths, its shape and its picture), so that
    // the next block's moment finds it all made and only copies it. When the
    // next word has none yet, the words after it are made ready with it.
    void prepareNextWord();
    // Reads the next word's picture into the cache just before it is due.
    void warmNextWord() const;
    // Puts a line shown alone on screen now from its picture, without a paint
    // pass: its pixels and the background over area (what the block before
    // it covered and its own) are copied into the window's backing store,
    // and that part is flushed. A paint pass costs several times the copy,
    // at every block. NO when it does not apply (no picture yet, a page, a
    // scaled screen...): the caller repaints instead.
    bool copyLineToScreen(const QRect& area);
    // Where a drawn line's pixels can lie: its glyphs' own outlines (with
    // room for smoothing), not the line box, so that a new block repaints
    // little more than the ink of the block before it and its own.
    QRect inkBounds(const ReadingEngine::DrawnLine& line);
    // Room for pictures of lines shown alone, and what they take now.
    static constexpr qsizetype kMostPictureBytes = 64 << 20;
    qsizetype pictureBytes() const { return m_pictureBytes; }

signals:
    // What the view shows is on screen: painted, or copied by copyLineToScreen.
    void shownOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // normal: fontColor; highlight: highlightFontColor on highlightBackgroundColor.
    void drawString(QPainter& p, const ReadingEngine::DrawnLine& line, bool highlight);
    void drawImageDrill(QPainter& p);
    // The line shaped once and kept: words repeat, and shaping is most of
    // what drawing a block costs. ink: its glyphs' outlines from the top-left
    // of its line box.
    struct ShapedLine {
        QStaticText text;
        QRectF ink;
        bool drawn = false; // drawn on screen at least once
    };
    ShapedLine& shapedLine(std::string_view macRoman);
    // The line drawn on the background over its ink box; offset: the box
    // from the line's top-left. A picture is made ahead for the next word,
    // and at a paint for a line drawn before (nullptr otherwise: most lines
    // of several words never come back).
    struct LinePicture {
        QImage image;
        QPoint offset;
        std::list<const std::string*>::iterator use; // its place in m_pictureUse
    };
    const LinePicture* linePicture(std::string_view macRoman, QColor background, QColor color, bool ahead);
    // Pictures apply: a line alone, not highlighted, no countdown.
    bool showsLineAlone();
    // The picture of the line shown alone, and where it lies in the view.
    const LinePicture* shownLinePicture(const FontAttribRec& font, QRect* at);
    // Paints the block's one line from its picture; NO when it has none yet.
    bool drawLinePicture(QPainter& p, const QRect& area, const FontAttribRec& font);
    void dropPictures();
    // Starts the shaped lines over when the font they were shaped in is no longer the one drawn.
    void followFont();

    BorderView* mBorderView = nullptr;
    DispImg* m_pDispImg = nullptr;
    ReadingEngine m_engine;
    // Shaped lines of m_shapedFont (bounded; starts over when full or when the font changes).
    platform::StringMap<ShapedLine> m_shaped;
    QFont m_shapedFont;
    // Pictures of lines of m_shapedFont in these colours, bounded by their
    // bytes: when full, the one used longest ago makes room (the words a
    // text repeats stay, words seen once go).
    platform::StringMap<LinePicture> m_pictures;
    std::list<const std::string*> m_pictureUse; // keys of m_pictures, most recently used first
    std::string m_nextWord;                     // prepared by prepareNextWord
    qsizetype m_pictureBytes = 0;
    QRgb m_pictureBackground = 0;
    QRgb m_pictureColor = 0;
    const FontTextMeasure* m_fontMeasure = nullptr;
    uint64_t m_fontGeneration = 0;
};
