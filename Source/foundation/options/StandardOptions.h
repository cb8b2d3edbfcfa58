#pragma once
#include "foundation/options/OptionsRec.h"

// The default reading options and the built-in option sets (codes 4001 to 4031).
class StandardOptions {
public:
    static constexpr int kFirstCode = 4001;
    static constexpr int kLastCode = 4031;

    // Writes the defaults into every field except modeOptCombineRes, jnk1 and
    // the bytes of fontName after "ArialMT" and its NUL, which keep their values.
    static void defaultWindowOptions(OptionsRec* rec);
    // The defaults, then the changes of the built-in set of that code; any other
    // code leaves the defaults.
    static void getStandardOptionByCode(OptionsRec* rec, int code);
};
