#include "TestSets.h"

#include "TestFiles.h"

TestSets::TestSets()
{
    FileRef folder;
    if (TestFiles::getParentRef(&folder) == 0)
        generateDirectoryList(folder);
}
