#include "reader/views/MainView.h"

#include <QBackingStore>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/options/CurrentOptions.h"
#include "reader/layout/DispImg.h"
#include "reader/views/GradientFill.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

namespace {

QString displayString(std::string_view bytes) { return platform::MacRoman::toQString(bytes); }

// Enough for the words and lines of a long text; past it the table starts over.
constexpr size_t kMaxShapedLines = 4096;
constexpr qreal kInkMargin = 2;
// How far past the block words are made ready, once one comes without its
// picture: a word's widths, shape and picture take several times as long
// alone, after the rest of the machine has had the processor, as with the
// words after it in one go.
constexpr int32_t kMostPreparedBytes = 512;
constexpr int kMostPreparedWords = 32;

} // namespace

MainView::MainView(QWidget* parent) : QWidget(parent)
{
    m_engine.setOptionsSource([](OptionsRec* rec) { CurrentOptions::instance().getOptions(rec); });
    m_engine.setNeedsDisplayHandler([this] { update(); });
    m_engine.setViewSize(static_cast<float>(width()), static_cast<float>(height()));
    m_engine.reset();
}

MainView::~MainView() = default;

void MainView::initDataWithSize(char* data, int32_t size)
{
    m_pDispImg = nullptr;
    m_engine.initDataWithSize(data, size);
    update();
}

void MainView::setFontAttribute(const FontAttribRec& font)
{
    m_engine.setFontAttribute(font);
    update();
}

void MainView::displayChar(char c)
{
    m_engine.displayChar(c);
    update();
}

void MainView::setGraphicsList(DispImg* list)
{
    m_pDispImg = list;
    m_engine.setGraphics(true);
    update();
}

void MainView::optionsUpdate()
{
    m_engine.optionsUpdate();
    update();
}

QFont MainView::textFont()
{
    if (const auto* measure = dynamic_cast<const FontTextMeasure*>(&m_engine.textMeasure()))
        return measure->font();
    const FontAttribRec& f = m_engine.fontAttribute();
    return ObjUtils::fontWithNameSize(f.fontName, f.size);
}

void MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_engine.setViewSize(static_cast<float>(width()), static_cast<float>(height()));
    // The block is laid out anew for the new size before it is drawn.
    if (m_engine.hasText() && !m_engine.graphics())
        m_engine.refreshDisplay();
}

void MainView::paintImageDrill(QPainter& p, DispImg& list, const QRect& bounds)
{
    const DispImgEntry* entry = list.getCurrentImage();
    if (!entry)
        return;
    while (entry->width > bounds.width() || entry->height > bounds.height()) {
        if (!list.incrementImage())
            break;
        entry = list.getCurrentImage();
    }
    const auto component = [](uint16_t c) { return ObjUtils::colorIntToFloat(c); };
    // Opaque, whatever the text colours' alpha.
    p.fillRect(bounds, QColor::fromRgbF(component(entry->red), component(entry->green), component(entry->blue)));
    if (!entry->hasImage() || entry->width > bounds.width() || entry->height > bounds.height())
        return;
    // Over the background: a picture's transparent parts show the drill's
    // colour, not holes in the window.
    p.drawImage(bounds.topLeft() + list.getPtFromSize(bounds.size()), entry->image);
}

void MainView::drawImageDrill(QPainter& p)
{
    if (m_pDispImg && m_pDispImg->getCurrentImage()) {
        paintImageDrill(p, *m_pDispImg, rect());
        return;
    }
    // A drill without pictures: the page stays empty.
    p.fillRect(rect(), colorFromRec(m_engine.fontAttribute().backgroundColor));
}

void MainView::followFont()
{
    const auto* measure = dynamic_cast<const FontTextMeasure*>(&m_engine.textMeasure());
    if (measure && measure == m_fontMeasure && measure->fontGeneration() == m_fontGeneration)
        return;
    m_fontMeasure = measure;
    m_fontGeneration = measure ? measure->fontGeneration() : 0;
    const QFont drawn = textFont();
    if (!(drawn == m_shapedFont)) {
        m_shaped.clear();
        dropPictures();
        m_shapedFont = drawn;
        // A painter on the view then starts with the font lines are drawn in.
        setFont(drawn);
    }
}

MainView::ShapedLine& MainView::shapedLine(std::string_view macRoman)
{
    const auto it = m_shaped.find(macRoman);
    if (it != m_shaped.end())
        return it->second;
    if (m_shaped.size() >= kMaxShapedLines)
        m_shaped.clear();
    const QString text = displayString(macRoman);
    ShapedLine shaped{QStaticText(text), {}, false};
    // Never rich text, whatever the line holds; one line, never wrapped.
    shaped.text.setTextFormat(Qt::PlainText);
    shaped.text.prepare(QTransform(), m_shapedFont);
    const QFontMetricsF metrics(m_shapedFont);
    // Outlines from the baseline; smoothing reaches a pixel or so past them.
    const QRectF outline = metrics.tightBoundingRect(text);
    if (!outline.isEmpty())
        shaped.ink = outline.translated(0, metrics.ascent()).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    return m_shaped.emplace(std::string(macRoman), std::move(shaped)).first->second;
}

QRect MainView::inkBounds(const ReadingEngine::DrawnLine& line)
{
    if (line.text.empty())
        return {};
    followFont();
    const QRectF ink = shapedLine(line.text).ink;
    return ink.isEmpty() ? QRect() : ink.translated(line.x, line.y).toAlignedRect();
}

void MainView::drawString(QPainter& p, const ReadingEngine::DrawnLine& line, bool highlight)
{
    if (line.text.empty())
        return;
    const FontAttribRec& font = m_engine.fontAttribute();
    if (highlight) {
        const QRectF box(line.x, line.y, m_engine.stringWidth(line.text), m_engine.lineHeight());
        p.fillRect(box, colorFromRec(font.highlightBackgroundColor));
    }
    p.setPen(colorFromRec(highlight ? font.highlightFontColor : font.fontColor));
    // Layout gives the top-left of the line box, as drawStaticText takes it.
    ShapedLine& shaped = shapedLine(line.text);
    p.drawStaticText(QPointF(line.x, line.y), shaped.text);
    shaped.drawn = true;
}

void MainView::dropPictures()
{
    m_pictureUse.clear();
    m_pictures.clear();
    m_pictureBytes = 0;
}

const MainView::LinePicture* MainView::linePicture(std::string_view macRoman, QColor background, QColor color,
                                                   bool ahead)
{
    if (background.rgb() != m_pictureBackground || color.rgb() != m_pictureColor) {
        dropPictures();
        m_pictureBackground = background.rgb();
        m_pictureColor = color.rgb();
    }
    if (const auto it = m_pictures.find(macRoman); it != m_pictures.end()) {
        m_pictureUse.splice(m_pictureUse.begin(), m_pictureUse, it->second.use);
        return &it->second;
    }
    const auto shaped = m_shaped.find(macRoman);
    if (shaped == m_shaped.end() || !(ahead || shaped->second.drawn) || shaped->second.ink.isEmpty())
        return nullptr;
    const QRect ink = shaped->second.ink.toAlignedRect();
    const qreal ratio = devicePixelRatioF();
    const QSize size = ink.size() * ratio;
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    if (bytes > kMostPictureBytes)
        return nullptr;
    while (m_pictureBytes + bytes > kMostPictureBytes && !m_pictureUse.empty()) {
        const auto oldest = m_pictures.find(*m_pictureUse.back());
        m_pictureBytes -= oldest->second.image.sizeInBytes();
        m_pictureUse.pop_back();
        m_pictures.erase(oldest);
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter p(&image);
    p.setFont(m_shapedFont);
    p.setPen(color);
    p.drawStaticText(QPointF(-ink.x(), -ink.y()), shaped->second.text);
    p.end();
    m_pictureBytes += image.sizeInBytes();
    const auto made = m_pictures.emplace(std::string(macRoman), LinePicture{std::move(image), ink.topLeft(), {}}).first;
    m_pictureUse.push_front(&made->first);
    made->second.use = m_pictureUse.begin();
    return &made->second;
}

const MainView::LinePicture* MainView::shownLinePicture(const FontAttribRec& font, QRect* at)
{
    const ReadingEngine::DrawnLine line = m_engine.drawnLine(0);
    const LinePicture* picture =
        line.text.empty()
            ? nullptr
            : linePicture(line.text, colorFromRec(font.backgroundColor), colorFromRec(font.fontColor), false);
    // Drawn from a whole pixel: the glyphs sit as in the picture, within the ink margin.
    if (picture)
        *at = QRect(QPoint(qRound(line.x), qRound(line.y)) + picture->offset,
                    picture->image.deviceIndependentSize().toSize());
    return picture;
}

bool MainView::drawLinePicture(QPainter& p, const QRect& area, const FontAttribRec& font)
{
    QRect at;
    const LinePicture* picture = shownLinePicture(font, &at);
    if (!picture)
        return false;
    const QColor background = colorFromRec(font.backgroundColor);
    // The background around the picture only: above, below, left, right.
    if (area.top() < at.top())
        p.fillRect(QRect(area.left(), area.top(), area.width(), at.top() - area.top()), background);
    if (area.bottom() > at.bottom())
        p.fillRect(QRect(area.left(), at.bottom() + 1, area.width(), area.bottom() - at.bottom()), background);
    const int top = std::max(area.top(), at.top());
    const int bottom = std::min(area.bottom(), at.bottom());
    if (bottom >= top) {
        if (area.left() < at.left())
            p.fillRect(QRect(area.left(), top, at.left() - area.left(), bottom - top + 1), background);
        if (area.right() > at.right())
            p.fillRect(QRect(at.right() + 1, top, area.right() - at.right(), bottom - top + 1), background);
    }
    p.drawImage(at.topLeft(), picture->image);
    return true;
}

bool MainView::showsLineAlone()
{
    return !m_engine.isHighlightOption() && m_engine.countdownChar() == ' ' && m_engine.numLines() == 1;
}

void MainView::prepareNextWord()
{
    m_nextWord.clear();
    if (m_engine.graphics() || !showsLineAlone())
        return;
    const std::string_view line = m_engine.drawnLine(0).text;
    if (line.find(' ') != std::string_view::npos)
        return; // lines of several words: the next one is not known before its layout
    const std::string_view rest = m_engine.upcomingText(kMostPreparedBytes);
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const FontAttribRec& font = m_engine.fontAttribute();
    const QColor background = colorFromRec(font.backgroundColor);
    const QColor color = colorFromRec(font.fontColor);
    followFont();
    // Ahead by at most a quarter of the room, so the words made ready never
    // push out each other before they are shown.
    qsizetype made = 0;
    size_t end = 0;
    for (int words = 0; words < kMostPreparedWords && made < kMostPictureBytes / 4; ++words) {
        size_t begin = end;
        while (begin < rest.size() && separator(rest[begin]))
            ++begin;
        end = begin;
        while (end < rest.size() && !separator(rest[end]))
            ++end;
        // A word running past what was looked at is left for later.
        if (end == begin || end == rest.size())
            return;
        const std::string_view word = rest.substr(begin, end - begin);
        if (words == 0) {
            m_nextWord = word;
            // Made with the words before it: nothing to do until a word comes
            // that has no picture yet.
            if (m_pictures.find(word) != m_pictures.end())
                return;
        } else if (m_pictures.find(word) != m_pictures.end()) {
            continue;
        }
        // As the layout measures it, alone and with its trailing blank.
        m_engine.stringWidth(word);
        m_engine.stringWidth(std::string(word) + ' ');
        shapedLine(word);
        if (const LinePicture* picture = linePicture(word, background, color, true))
            made += picture->image.sizeInBytes();
    }
}

void MainView::warmNextWord() const
{
    if (m_nextWord.empty())
        return;
    const auto it = m_pictures.find(std::string_view(m_nextWord));
    if (it == m_pictures.end())
        return;
    // A long word's picture, left alone for a whole block, is read from
    // memory at the moment it is due; the other programs of a busy machine
    // can make that several times slower.
    const uchar* bits = it->second.image.constBits();
    const qsizetype size = it->second.image.sizeInBytes();
    uchar sum = 0;
    for (qsizetype i = 0; i < size; i += 64)
        sum ^= bits[i];
    asm volatile("" : : "r"(sum)); // the reads are the point: keep them
}

bool MainView::copyLineToScreen(const QRect& area)
{
    if (m_engine.graphics() || !showsLineAlone() || !isVisible() || !updatesEnabled())
        return false;
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store)
        return false;
    // Painted through a window of its own, the view is not in this store.
    for (const QWidget* w = this; w != top; w = w->parentWidget())
        if (w->internalWinId())
            return false;
    followFont();
    const FontAttribRec& font = m_engine.fontAttribute();
    QRect at;
    const LinePicture* picture = shownLinePicture(font, &at);
    if (!picture)
        return false;
    const QRect clipped = area & rect();
    const QPoint offset = mapTo(top, QPoint());
    const QRegion region(clipped.translated(offset));
    store->beginPaint(region);
    // Asked for after beginPaint: a platform may change buffers there.
    QPaintDevice* device = store->paintDevice();
    auto* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const qreal ratio = picture->image.devicePixelRatio();
    const bool copies = image && !clipped.isEmpty() && image->devicePixelRatio() == ratio && ratio == std::floor(ratio) &&
                        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied);
    if (copies) {
        // In the store's pixels: both are opaque, 32 bits a pixel.
        const int r = static_cast<int>(ratio);
        const auto scaled = [r](const QRect& q) { return QRect(q.topLeft() * r, q.size() * r); };
        const QRect target = scaled(clipped.translated(offset)) & image->rect();
        const QRect source = scaled(at.translated(offset));
        const QRgb background = colorFromRec(font.backgroundColor).rgb() | 0xFF000000u;
        for (int y = target.top(); y <= target.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
            int x = target.left();
            if (y >= source.top() && y <= source.bottom()) {
                const int from = std::max(x, source.left());
                const int to = std::min(target.right(), source.right());
                if (to >= from) {
                    std::fill(row + x, row + from, background);
                    const auto* src = reinterpret_cast<const QRgb*>(picture->image.constScanLine(y - source.top()));
                    std::memcpy(row + from, src + (from - source.left()), size_t(to - from + 1) * sizeof(QRgb));
                    x = to + 1;
                }
            }
            std::fill(row + x, row + target.right() + 1, background);
        }
    }
    store->endPaint();
    if (!copies)
        return false;
    store->flush(region, handle, QPoint());
    emit shownOnScreen();
    return true;
}

void MainView::paintEvent(QPaintEvent* event)
{
    // Said once the paint is done, whichever way it went.
    const std::unique_ptr<MainView, void (*)(MainView*)> shown(this, [](MainView* v) { emit v->shownOnScreen(); });
    QPainter p(this);
    if (m_engine.graphics()) {
        drawImageDrill(p);
        return;
    }
    const FontAttribRec& font = m_engine.fontAttribute();
    followFont();
    // A line shown alone (a word, a phrase) that came before is copied from
    // its picture: far cheaper than blending its glyphs again. Lines of a
    // block are drawn, as are highlighted pages and the countdown.
    const bool alone = showsLineAlone();
    if (alone && drawLinePicture(p, event->rect(), font))
        return;
    p.fillRect(rect(), colorFromRec(font.backgroundColor));
    if (!(p.font() == m_shapedFont))
        p.setFont(m_shapedFont);
    if (alone) {
        // From a whole pixel, as its picture will be: the line looks the same either way.
        ReadingEngine::DrawnLine line = m_engine.drawnLine(0);
        line.x = static_cast<float>(qRound(line.x));
        line.y = static_cast<float>(qRound(line.y));
        drawString(p, line, false);
        return;
    }

    const bool highlight = m_engine.isHighlightOption();
    if (m_engine.countdownChar() != ' ') {
        drawString(p, m_engine.drawnCountdown(), highlight);
        return;
    }
    if (m_engine.numLines() == 0)
        return;
    if (highlight)
        for (int32_t i = 0; i < m_engine.numBackgroundLines(); ++i)
            drawString(p, m_engine.drawnBackgroundLine(i), false);
    for (int32_t i = 0; i < m_engine.numLines(); ++i)
        drawString(p, m_engine.drawnLine(i), highlight);
}
