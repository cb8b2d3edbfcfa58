/*
 * Loads a drill set into a temporary DrillSessionFilesList and adds each session's option-set or
 * drill-text-set name once; one private routine serves both public calls, with a flag choosing the
 * field.
 */
#include "foundation/stores/DrillConflictList.h"

#include "foundation/stores/DrillSessionFilesList.h"
#include "platform/MacRoman.h"

#include <cstring>

void DrillConflictList::createCOSetListReturnSetNum(const std::string& drillSet, int* setNum)
{
    collect(drillSet, setNum, true);
}

void DrillConflictList::createDTSetListReturnSetNum(const std::string& drillSet, int* setNum)
{
    collect(drillSet, setNum, false);
}

void DrillConflictList::collect(const std::string& drillSet, int* setNum, bool optionSets)
{
    const DrillSessionFilesList drills(drillSet);
    for (int i = 0; i < drills.count(); ++i)
        for (const DrillSessionRec& s : drills.drillAtIndex(i)->sessions) {
            const char* name = optionSets ? s.presetOptionsSet : s.readingMaterialSet;
            if (!containsExactly(name))
                addCString(name);
        }
    if (setNum)
        *setNum = count();
}

bool DrillConflictList::containsExactly(const char* macRoman) const
{
    // The list holds QStrings, so each is converted back to Mac Roman before its first 254 bytes
    // are compared.
    for (const QString& s : m_pArray)
        if (std::strncmp(platform::MacRoman::fromQString(s).c_str(), macRoman, 254) == 0)
            return true;
    return false;
}
