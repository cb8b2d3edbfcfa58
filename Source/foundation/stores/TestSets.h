#pragma once
#include "foundation/base/LeafCat.h"

// The comprehension-test sets: the subfolders of "Tests" in the data folder.
class TestSets : public LeafCat {
public:
    TestSets();
};
