#pragma once
#include <QFont>
#include <QWidget>
#include <string_view>

#include "ReadingEngine.h"

class BorderView;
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
    // Reapplies the reading options: fixations restart, the font is taken from
    // the options, and the block on screen is laid out anew.
    void optionsUpdate();

    // The font text is drawn and measured with.
    QFont textFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // normal: fontColor; highlight: highlightFontColor on highlightBackgroundColor.
    void drawString(QPainter& p, const ReadingEngine::DrawnLine& line, bool highlight);
    void drawImageDrill(QPainter& p);

    BorderView* mBorderView = nullptr;
    DispImg* m_pDispImg = nullptr;
    ReadingEngine m_engine;
};
