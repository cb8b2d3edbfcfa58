#include "DrillTextSets.h"

#include "DrillFiles.h"

DrillTextSets::DrillTextSets()
{
    FileRef folder;
    if (DrillFiles::getParentRef(&folder) == 0)
        generateDirectoryList(folder);
}
