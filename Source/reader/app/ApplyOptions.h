#pragma once
#include "foundation/options/OptionsRec.h"

// Makes a whole option record the current options and tells every view:
// presets and stored option sets both end this way.
void applyWholeOptions(const OptionsRec& options);
