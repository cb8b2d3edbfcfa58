/*
 * Asks getParentRef for the folder first and has the base class scan it.
 */
#include "foundation/options/CustomOptionsSets.h"

#include "foundation/options/CustomOptionsFiles.h"

CustomOptionsSets::CustomOptionsSets()
{
    FileRef folder;
    if (CustomOptionsFiles::getParentRef(&folder) == 0)
        generateFileListSuffixRemoveSuffix(folder, QStringLiteral("db"), true);
}
