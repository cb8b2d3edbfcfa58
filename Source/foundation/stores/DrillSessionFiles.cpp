/*
 * Turns set names into paths below "Drills" and creates, removes and copies the set files there.
 * These operations all go through filePath, so its name check and its match with an existing
 * file's spelling apply to each of them.
 */
#include "foundation/stores/DrillSessionFiles.h"

#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"

std::string DrillSessionFiles::filePath(const std::string& setName)
{
    // The name is checked together with its suffix, since the two form the file name.
    const std::string file = setName + kSuffix;
    if (!ObjUtils::isValidName(file, 255))
        return {};
    const std::string folder = setfolders::storeFolder(kFolderName);
    return folder + setfolders::onDisk(folder, file);
}

bool DrillSessionFiles::getFilePathFromFileName(char* buffer, const std::string& setName)
{
    return setfolders::toPathBuffer(filePath(setName), buffer);
}

int DrillSessionFiles::getParentRef(FileRef* ref) { return setfolders::parentRef(kFolderName, ref); }

bool DrillSessionFiles::createDrillSessionSet(const std::string& setName)
{
    const std::string path = filePath(setName);
    if (path.empty() || ObjUtils::readOnlyName(setName) || ObjUtils::fileOrDirExists(path))
        return false;
    return ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "????", "bina", nullptr) ==
           ObjUtils::kNoErr;
}

void DrillSessionFiles::removeDrillSessionSet(const std::string& setName)
{
    const std::string path = filePath(setName);
    if (!path.empty() && !ObjUtils::readOnlyName(setName))
        ObjUtils::removeFileWithPath(path);
}

bool DrillSessionFiles::duplicateDrillWithNewSet(const std::string& oldSet, const std::string& newSet)
{
    const std::string from = filePath(oldSet);
    // The old set is checked first, so a missing one doesn't leave an empty new set behind.
    if (from.empty() || !FileRef(from).isValid() || !createDrillSessionSet(newSet))
        return false;
    return ObjUtils::copyFileFromTo(FileRef(from), FileRef(filePath(newSet)));
}
