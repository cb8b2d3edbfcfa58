/*
 * Lists a set's text files on construction and again on each generateList; a name that gives no
 * folder leaves the list empty.
 */
#include "foundation/stores/DrillFilesList.h"

#include "foundation/stores/DrillFiles.h"

DrillFilesList::DrillFilesList(const std::string& setName)
    : m_setName(setName.substr(0, 1023))
{
    generateList();
}

void DrillFilesList::generateList()
{
    clear();
    const std::string folder = DrillFiles::setFolderPath(m_setName);
    if (!folder.empty())
        generateFileListSuffixRemoveSuffix(FileRef(folder), QStringLiteral("txt"), true);
}
