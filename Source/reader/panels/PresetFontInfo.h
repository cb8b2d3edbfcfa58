#pragma once
#include "foundation/options/OptionsRec.h"

// The ten ready-made colour schemes of the font and colours panel.
class PresetFontInfo {
public:
    static int count();
    // Fills rec with preset index (colours, margin 40, style 1, size 20,
    // "Arial-BoldMT"); NO and rec unchanged for an index outside 0-9.
    static bool traitsAtIndex(FontAttribRec* rec, int index);
    // The row title, spacing as shown; nullptr outside 0-9.
    static const char* nameAtIndex(int index);
};
