#pragma once
#include "foundation/base/LeafCat.h"

// The custom option sets: the "*.db" items of "CustomOptions3" without their
// suffix. Empty when the folder is missing.
class CustomOptionsSets : public LeafCat {
public:
    CustomOptionsSets();
};
