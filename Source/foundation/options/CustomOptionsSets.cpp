#include "CustomOptionsSets.h"

#include "CustomOptionsFiles.h"

CustomOptionsSets::CustomOptionsSets()
{
    FileRef folder;
    if (CustomOptionsFiles::getParentRef(&folder) == 0)
        generateFileListSuffixRemoveSuffix(folder, QStringLiteral("db"), true);
}
