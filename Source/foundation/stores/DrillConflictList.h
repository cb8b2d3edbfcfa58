#pragma once
#include <string>

#include "foundation/base/LeafStringList.h"

// The sets a drill set depends on, for its export: every distinct custom
// option set or drill-text set named by its sessions, in the order of first
// use (drills in list order, sessions in order). Names are compared exactly,
// and a name already in the list is not added again.
class DrillConflictList : public LeafStringList {
public:
    // Both load the named drill set and answer the list's count through setNum.
    void createCOSetListReturnSetNum(const std::string& drillSet, int* setNum);
    void createDTSetListReturnSetNum(const std::string& drillSet, int* setNum);

private:
    void collect(const std::string& drillSet, int* setNum, bool optionSets);
    bool containsExactly(const char* macRoman) const;
};
