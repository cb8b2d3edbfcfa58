/*
 * Maps the drill-text operations onto the shared setfolders helpers, passing them the "DrillText"
 * folder name, and hands reading and writing of the texts to LeafFile and filenotices. No state is
 * kept: paths are worked out from the names on each call.
 */
#include "foundation/stores/DrillFiles.h"

#include "platform/AtomicFile.h"
#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"
#include "foundation/base/SettingsFile.h"

int getDrillSetFolderPath(const char* setName, char* buffer)
{
    return setName && DrillFiles::getFolderPathFromSetName(buffer, setName) ? 1 : 0;
}

std::string DrillFiles::setFolderPath(const std::string& setName)
{
    return setfolders::setFolderPath(kFolderName, setName);
}

bool DrillFiles::getFolderPathFromSetName(char* buffer, const std::string& setName)
{
    return setfolders::toPathBuffer(setFolderPath(setName), buffer);
}

int DrillFiles::getParentRef(FileRef* ref) { return setfolders::parentRef(kFolderName, ref); }

bool DrillFiles::createDrillSet(const std::string& setName) { return setfolders::createSet(kFolderName, setName); }

bool DrillFiles::duplicateDrillSetWithNewSet(const std::string& oldSet, const std::string& newSet)
{
    return setfolders::duplicateSet(kFolderName, oldSet, newSet);
}

bool DrillFiles::removeDrillSet(const std::string& setName) { return setfolders::removeSet(kFolderName, setName); }

bool DrillFiles::saveDrillTextFileWithFileNameAndBufferAndSize(const std::string& setName, const std::string& name,
                                                              const char* buffer, int32_t size)
{
    // A null buffer is accepted only with size 0, which writes an empty file. A negative size must
    // be refused here, because size_t(size) below would turn it into a huge length.
    if (ObjUtils::readOnlyName(setName) || size < 0 || (size > 0 && !buffer))
        return false;
    const std::string path = setfolders::filePath(kFolderName, setName, name + kSuffix);
    return !path.empty() && filenotices::writeContentFile(path, std::string_view(buffer ? buffer : "", size_t(size)));
}

char* DrillFiles::getDrillTextBySetNameAndFileNameWithSize(const char* setName, const char* fileName, int32_t& size)
{
    // Set before the checks, so that an early return never leaves an old length beside nullptr.
    size = 0;
    if (!setName || !fileName)
        return nullptr;
    const std::string path = setfolders::filePath(kFolderName, setName, fileName);
    return path.empty() ? nullptr : LeafFile::loadFileFromPathWithSize(path, size);
}
