/*
 * Fills the list once, in the constructor; when getParentRef fails, nothing is added.
 */
#include "foundation/stores/DrillSessionSets.h"

#include "foundation/stores/DrillSessionFiles.h"

DrillSessionSets::DrillSessionSets()
{
    FileRef folder;
    if (DrillSessionFiles::getParentRef(&folder) == 0)
        generateFileListSuffixRemoveSuffix(folder, QStringLiteral("db"), true);
}
