/*
 * Builds the list at construction, and skips it when getParentRef fails.
 */
#include "foundation/stores/DrillTextSets.h"

#include "foundation/stores/DrillFiles.h"

DrillTextSets::DrillTextSets()
{
    FileRef folder;
    if (DrillFiles::getParentRef(&folder) == 0)
        generateDirectoryList(folder);
}
