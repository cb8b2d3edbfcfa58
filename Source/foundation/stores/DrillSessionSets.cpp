#include "DrillSessionSets.h"

#include "DrillSessionFiles.h"

DrillSessionSets::DrillSessionSets()
{
    FileRef folder;
    if (DrillSessionFiles::getParentRef(&folder) == 0)
        generateFileListSuffixRemoveSuffix(folder, QStringLiteral("db"), true);
}
