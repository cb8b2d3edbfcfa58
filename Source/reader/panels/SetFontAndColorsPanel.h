#pragma once
#include <QFont>

#include "reader/panels/OptionPanelWidgets.h"
#include "foundation/options/OptionsRec.h"

class FontView;
class PresetFontColorPanel;
class QColorDialog;
class QFontDialog;

// Modal panel for the font, its size and the four colours of the current
// options. It edits a working copy with a live preview; the font and colour
// choosers float above it, and a sheet offers ready-made schemes. The caller
// sends initialize, then runs it (exec). OK stores the colours, size and font
// name (never margin or style) and posts "OptionsUpdateNotification".
//
// The choosers reach the panel only through changeFont and changeColor, as
// the platform's font and colour panels send their actions; tests call them
// the same way.
class SetFontAndColorsPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit SetFontAndColorsPanel(QWidget* parent = nullptr);

    void initialize();

    void OKButton();
    void reject() override;
    void PresetSettingsButton();
    void SetFontButton();
    void SetFontColorButton() { displayColorPanelByNumber(0); }
    void SetBackgroundColorButton() { displayColorPanelByNumber(1); }
    void SetHighlightFontColorButton() { displayColorPanelByNumber(2); }
    void SetHighlightBackgroundColorButton() { displayColorPanelByNumber(3); }
    // Opens the colour chooser on colour n (0 text, 1 background, 2 highlighted
    // text, 3 highlight background).
    void displayColorPanelByNumber(int n);

    // The font chooser's action: the new font's size and name go into the
    // working copy and the preview.
    void changeFont(const QFont& font);
    // The colour chooser's action: the colour the chooser edits changes.
    void changeColor(const QColor& color);

    const FontAttribRec& workingCopy() const { return m_fontAttrib; }
    FontView* exampleView() const { return m_exampleView; }
    PresetFontColorPanel* presetPanel() const { return mPresetFontColorPanel; }
    // nullptr until first opened.
    QFontDialog* fontPanel() const { return m_fontPanel; }
    QColorDialog* colorPanel() const { return m_colorPanel; }
    int colorNumber() const { return m_panel; }

private:
    void closePlatformPanels();

    FontView* m_exampleView;
    PresetFontColorPanel* mPresetFontColorPanel;
    QFont m_nsFont;
    QFontDialog* m_fontPanel = nullptr;
    QColorDialog* m_colorPanel = nullptr;
    int m_panel = 0;
    FontAttribRec m_fontAttrib{};
};
