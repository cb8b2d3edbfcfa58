#pragma once
#include "foundation/base/LeafCat.h"

// The drill-text sets: the subfolders of "DrillText" in the data folder.
class DrillTextSets : public LeafCat {
public:
    DrillTextSets();
};
