#pragma once
#include <QFont>
#include <cstdint>
#include <QFontMetricsF>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/options/OptionsRec.h"
#include "platform/StringMap.h"

// Widths and line height of Mac Roman byte strings in the reading font.
// The layout only ever asks these two questions, so tests can use a fixed
// measure and the view a real font, and what is measured is what is drawn.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of the bytes drawn with the normal text attributes (trailing
    // spaces included).
    virtual float stringWidth(std::string_view macRoman) const = 0;
    // Height of one line ("Test" drawn with the normal text attributes).
    virtual float lineHeight() const = 0;
    // Takes the font name (PostScript, Mac Roman) and size of the record.
    virtual void setFontAttribute(const FontAttribRec& font) = 0;
    // The font to draw with, so that what is drawn is what was measured.
    virtual QFont font() const { return QFont(); }
    // A measure of its own that gives the same widths (for work on another
    // thread; it shares nothing with this one); nullptr when there is none.
    virtual std::unique_ptr<TextMeasure> clone() const { return nullptr; }
};

// The real measure: the options' font through ObjUtils::fontWithNameSize
// (with its fall-backs), unhinted so widths do not depend on the screen.
// The view draws with font(), so drawing and layout agree.
class FontTextMeasure final : public TextMeasure {
public:
    FontTextMeasure();
    float stringWidth(std::string_view macRoman) const override;
    float lineHeight() const override;
    void setFontAttribute(const FontAttribRec& font) override;
    std::unique_ptr<TextMeasure> clone() const override;

    QFont font() const override { return m_font; }
    // Sets a font directly (tests and tools).
    void setFont(const QFont& font);
    // Counts the changes of font, so a view can tell cheaply that it still draws the same one.
    uint64_t fontGeneration() const { return m_generation; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    float m_lineHeight = 0;
    uint64_t m_generation = 0;
    // Words repeat: widths are remembered per byte string (bounded; cleared
    // when full or when the font changes). Same widths, fewer font look-ups.
    mutable platform::StringMap<float> m_widths;
};

// Every byte is charWidth wide (a space spaceWidth); for exact layout tables.
class FixedTextMeasure final : public TextMeasure {
public:
    explicit FixedTextMeasure(float charWidth = 10, float spaceWidth = 10, float lineHeight = 20)
        : m_charWidth(charWidth), m_spaceWidth(spaceWidth), m_lineHeight(lineHeight)
    {
    }
    float stringWidth(std::string_view macRoman) const override;
    float lineHeight() const override { return m_lineHeight; }
    void setFontAttribute(const FontAttribRec&) override {}
    std::unique_ptr<TextMeasure> clone() const override { return std::make_unique<FixedTextMeasure>(*this); }

private:
    float m_charWidth;
    float m_spaceWidth;
    float m_lineHeight;
};
