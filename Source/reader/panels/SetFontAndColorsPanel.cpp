/*
 * Edits the font attributes of the options in a working copy and writes them back on OK.
 * initialize loads the copy and must run before each showing; after that the two choosers and the
 * preset sheet change it, and each change is passed on to the example view at once. One colour
 * chooser serves four colours, and m_panel records which of them its signals are meant for. Both
 * choosers are created on first use and kept for later ones, so their pointers may be null when
 * the panel closes.
 */
#include "reader/panels/SetFontAndColorsPanel.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/options/CurrentOptions.h"
#include "reader/views/FontView.h"
#include "platform/NotificationCenter.h"
#include "foundation/base/ObjUtils.h"
#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "reader/panels/PresetFontColorPanel.h"
#include "platform/StringTables.h"

using namespace panelrules::fontcolors;

namespace {

QString display(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QLatin1String(key)); }

// The choosers float above the modal panel, as children of it so that its
// modal run leaves them usable.
void makeFloating(QDialog* chooser)
{
    chooser->setModal(false);
    // Set before the first show, because changing a window flag hides a widget that is already
    // visible.
    chooser->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

SetFontAndColorsPanel::SetFontAndColorsPanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(display("FontColorsTitle"));

    m_exampleView = new FontView(this);
    mPresetFontColorPanel = new PresetFontColorPanel(this);

    struct Action {
        const char* key;
        void (SetFontAndColorsPanel::*slot)();
    };
    // The position in this table decides the place in the grid, three buttons to a row: entry 4,
    // the highlight colour, lands in row 1, column 1.
    const Action actions[] = {
        {"FontColorsFont", &SetFontAndColorsPanel::SetFontButton},
        {"FontColorsTextColor", &SetFontAndColorsPanel::SetFontColorButton},
        {"FontColorsBackgroundColor", &SetFontAndColorsPanel::SetBackgroundColorButton},
        {"FontColorsPresets", &SetFontAndColorsPanel::PresetSettingsButton},
        {"FontColorsHighlightColor", &SetFontAndColorsPanel::SetHighlightFontColorButton},
        {"FontColorsHighlightBackgroundColor", &SetFontAndColorsPanel::SetHighlightBackgroundColorButton},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < int(std::size(actions)); ++i) {
        auto* b = new QPushButton(display(actions[i].key), this);
        // Push buttons in a dialog are auto-default unless told otherwise, so Return could open a
        // chooser instead of pressing OK.
        b->setAutoDefault(false);
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, actions[i].slot);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_exampleView, 1);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));
}

void SetFontAndColorsPanel::initialize()
{
    // Only OKButton clears this, so leaving the panel in another way counts as canceled.
    m_bCanceled = true;
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    ObjUtils::copyFontTraitFromTrait(m_fontAttrib, rec.font);
    m_exampleView->initalize();
}

void SetFontAndColorsPanel::OKButton()
{
    // The record is read again and only its font traits are replaced, so the other options keep
    // their current values.
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    ObjUtils::copyFontTraitFromTrait(rec.font, m_fontAttrib);
    CurrentOptions::instance().setOptions(&rec);
    // Posted after setOptions, so that an observer that reads CurrentOptions finds the new font
    // and colours.
    platform::NotificationCenter::instance().post("OptionsUpdateNotification");
    // accept does not pass through reject, so the choosers have to be closed here as well.
    closePlatformPanels();
    m_bCanceled = false;
    accept();
}

// Escape also ends a dialog through reject, so the choosers are closed on that path too. The
// working copy is simply left unsaved.
void SetFontAndColorsPanel::reject()
{
    closePlatformPanels();
    ModalPanel::reject();
}

void SetFontAndColorsPanel::closePlatformPanels()
{
    if (m_fontPanel)
        m_fontPanel->close();
    if (m_colorPanel)
        m_colorPanel->close();
}

void SetFontAndColorsPanel::SetFontButton()
{
    m_nsFont = ObjUtils::fontWithNameSize(m_fontAttrib.fontName, m_fontAttrib.size);
    // Creating and connecting happen once; connecting at each opening would run changeFont several
    // times for one choice.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        m_fontPanel->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
        makeFloating(m_fontPanel);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, &SetFontAndColorsPanel::changeFont);
    }
    {
        // The chooser lists the faces the font database holds: a name the
        // system stands another font in for (Helvetica) is shown as the face
        // the reader really draws, not as the chooser's first family.
        const QFontInfo drawn(m_nsFont);
        // The 12 is only there because the call needs a size; the stored size replaces it below,
        // and 12 remains only when the stored size is zero or negative.
        QFont shown = QFontDatabase::font(drawn.family(), drawn.styleName(), 12);
        // The chooser counts sizes in points and the options in pixels, one
        // for one: it shows the stored number.
        shown.setPointSize(m_fontAttrib.size > 0 ? m_fontAttrib.size : 12);
        const QSignalBlocker quiet(m_fontPanel);
        m_fontPanel->setCurrentFont(shown);
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

void SetFontAndColorsPanel::changeFont(const QFont& font)
{
    // pointSizeF is -1 for a font sized in pixels, and then the stored size stays. Fractions are
    // cut off: 12.7 is stored as 12.
    if (font.pointSizeF() > 0)
        m_fontAttrib.size = static_cast<int32_t>(std::trunc(font.pointSizeF()));
    // A family without a Mac Roman name cannot be stored: the name stays.
    if (const auto name = storedFontName(font))
        setFontName(m_fontAttrib, *name);
    m_exampleView->setFont(font);
}

void SetFontAndColorsPanel::displayColorPanelByNumber(int n)
{
    // An unknown number returns before m_panel changes, so an open chooser goes on editing its own
    // colour.
    const ColorRec* color = colorByNumber(m_fontAttrib, n);
    if (!color)
        return;
    // Must name the new colour before the chooser can send a change, since changeColor picks its
    // target by this number.
    m_panel = n;
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog(this);
        m_colorPanel->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons |
                                 QColorDialog::DontUseNativeDialog);
        makeFloating(m_colorPanel);
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this, &SetFontAndColorsPanel::changeColor);
    }
    {
        // Loading the colour is not a choice by the user; unblocked, it would run changeColor and
        // write the colour back into the copy.
        const QSignalBlocker quiet(m_colorPanel);
        m_colorPanel->setCurrentColor(qcolorFromColorRec(*color));
    }
    m_colorPanel->setWindowTitle(colorPanelTitle(n));
    m_colorPanel->show();
    m_colorPanel->raise();
}

void SetFontAndColorsPanel::changeColor(const QColor& color)
{
    ColorRec* target = colorByNumber(m_fontAttrib, m_panel);
    if (!target)
        return;
    *target = colorFromQColor(color);
    // colorByNumber has already turned away unknown numbers, so default stands for colour 3.
    switch (m_panel) {
    case 0: m_exampleView->setFontColor(color); break;
    case 1: m_exampleView->setBackgroundColor(color); break;
    case 2: m_exampleView->setHighlightFontColor(color); break;
    default: m_exampleView->setHighlightBackgroundColor(color); break;
    }
}

void SetFontAndColorsPanel::PresetSettingsButton()
{
    mPresetFontColorPanel->initialize();
    mPresetFontColorPanel->exec();
    if (!mPresetFontColorPanel->result())
        return;
    // Starts as the working copy, so whatever fontAttribute does not fill in keeps its present
    // value. A separate record also keeps the working copy whole when the call reports failure.
    FontAttribRec preset = m_fontAttrib;
    if (!mPresetFontColorPanel->fontAttribute(&preset))
        return; // nothing was selected: the working copy stays
    m_fontAttrib = preset;
    m_exampleView->setFontTraits(m_fontAttrib);
}
