/*
 * Fills itself with the test set folders once, when constructed.
 */
#include "foundation/stores/TestSets.h"

#include "foundation/stores/TestFiles.h"

TestSets::TestSets()
{
    FileRef folder;
    if (TestFiles::getParentRef(&folder) == 0)
        generateDirectoryList(folder);
}
