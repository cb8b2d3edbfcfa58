#include "reader/layout/TextMeasure.h"

#include <atomic>

#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

namespace {
// Enough for the words of a long text in one font; past it the table starts over.
constexpr size_t kMaxRememberedWidths = 1u << 18;
// Strings this long are rarely measured twice (whole formatted lines).
constexpr size_t kMaxRememberedLength = 64;
} // namespace

FontTextMeasure::FontTextMeasure() : m_metrics(m_font)
{
    FontAttribRec font;
    std::snprintf(font.fontName, sizeof font.fontName, "%s", optiondefaults::kFontName);
    font.size = optiondefaults::kSize;
    setFontAttribute(font);
}

void FontTextMeasure::setFontAttribute(const FontAttribRec& font)
{
    // The name is NUL-terminated within the record's 256 bytes.
    char name[FontAttribRec::kFontNameSize];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), font.fontName);
    setFont(ObjUtils::fontWithNameSize(name, font.size));
}

void FontTextMeasure::setFont(const QFont& font)
{
    QFont measured = font;
    // Unhinted outlines give widths that do not depend on the screen.
    measured.setHintingPreference(QFont::PreferNoHinting);
    measured.setStyleStrategy(QFont::PreferOutline);
    // Options are applied again and again with the same font: the widths stay good.
    if (!m_widths.empty() && measured == m_font)
        return;
    m_font = measured;
    // Unique across measures, so a measure made where another was is not taken for it.
    static std::atomic<uint64_t> generations{0};
    m_generation = ++generations;
    m_metrics = QFontMetricsF(m_font);
    m_lineHeight = static_cast<float>(m_metrics.lineSpacing());
    if (!(m_lineHeight > 0))
        m_lineHeight = static_cast<float>(m_metrics.height());
    m_widths.clear();
}

float FontTextMeasure::stringWidth(std::string_view macRoman) const
{
    if (macRoman.empty())
        return 0;
    // Words repeat, lines of several words hardly ever: only words (with the
    // spaces before them, as the page readers give them, or after them, as
    // a block of one word is measured) are remembered, so the table holds a
    // text's vocabulary instead of starting over.
    const size_t first = macRoman.find_first_not_of(' ');
    const bool remember =
        macRoman.size() <= kMaxRememberedLength &&
        (first == std::string_view::npos ||
         macRoman.substr(first, macRoman.find_last_not_of(' ') - first + 1).find(' ') == std::string_view::npos);
    if (remember) {
        const auto it = m_widths.find(macRoman);
        if (it != m_widths.end())
            return it->second;
    }
    const float width = static_cast<float>(m_metrics.horizontalAdvance(platform::MacRoman::toQString(macRoman)));
    if (remember) {
        if (m_widths.size() >= kMaxRememberedWidths)
            m_widths.clear();
        m_widths.emplace(std::string(macRoman), width);
    }
    return width;
}

float FontTextMeasure::lineHeight() const { return m_lineHeight; }

std::unique_ptr<TextMeasure> FontTextMeasure::clone() const
{
    auto copy = std::make_unique<FontTextMeasure>();
    // A font of its own: a copy of this one would share its caches, which
    // the other thread must not touch.
    QFont own;
    own.fromString(m_font.toString());
    copy->setFont(own);
    return copy;
}

float FixedTextMeasure::stringWidth(std::string_view macRoman) const
{
    float width = 0;
    for (const char c : macRoman)
        width += (c == ' ') ? m_spaceWidth : m_charWidth;
    return width;
}
