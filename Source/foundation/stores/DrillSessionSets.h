#pragma once
#include "foundation/base/LeafCat.h"

// The drill sets: the files of "Drills" in the data folder whose names end in
// "db", without ".db".
class DrillSessionSets : public LeafCat {
public:
    DrillSessionSets();
};
