#pragma once
#include <QWidget>
#include <string>

#include "foundation/options/OptionsRec.h"

// The preview of the font and colours panel: "Text & Highlight" centred on
// the background colour, "Highlight" in the highlight colours.
class FontView : public QWidget {
    Q_OBJECT
public:
    explicit FontView(QWidget* parent = nullptr);

    // Takes the font attributes of the current options.
    void initalize();
    void setFontTraits(const FontAttribRec& traits);
    // Size and name of a font (the name as the options store it).
    void setFont(const QFont& font);
    void setFontColor(const QColor& c);
    void setBackgroundColor(const QColor& c);
    void setHighlightFontColor(const QColor& c);
    void setHighlightBackgroundColor(const QColor& c);

    const FontAttribRec& fontTraits() const { return m_fontTraits; }
    const std::string& fontName() const { return m_fontName; }

    static constexpr const char* kText = "Text & Highlight";
    static constexpr const char* kLeading = "Text & ";
    static constexpr const char* kHighlight = "Highlight";

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setColor(ColorRec& target, const QColor& c);

    FontAttribRec m_fontTraits{};
    std::string m_fontName; // Mac Roman
};
