/*
 * Builds the disk paths of sets kept as folders, and creates, copies and deletes those folders. A
 * Mac Roman set name is checked first and then turned into the spelling the disk already has; an
 * empty string carries a refusal on to the caller. The operations on whole sets start from these
 * paths and add their own tests, such as whether the folder is there.
 */
#include "foundation/base/SetFolders.h"

#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

#include <cstring>
#include <sys/stat.h>

namespace setfolders {

std::string storeFolder(const char* store) { return ObjUtils::externalPath() + store + "/"; }

std::string onDisk(const std::string& folder, const std::string& macRomanName)
{
    return ObjUtils::diskNameIgnoringCase(folder, macRomanName);
}

std::string setFolderPath(const char* store, const std::string& setName)
{
    if (!ObjUtils::isValidName(setName, 255))
        return {};
    const std::string folder = storeFolder(store);
    const std::string path = folder + onDisk(folder, setName);
    // A set folder that is a link would lead reads and writes out of the store.
    struct stat st;
    // lstat gets the path without its trailing slash, because with the slash it would follow the
    // link. A set that does not exist yet passes and still gets a path.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return {};
    return path + "/";
}

std::string filePath(const char* store, const std::string& setName, const std::string& fileName)
{
    const std::string folder = setFolderPath(store, setName);
    if (folder.empty() || !ObjUtils::isValidName(fileName, 255))
        return {};
    return folder + onDisk(folder, fileName);
}

bool toPathBuffer(const std::string& utf8Path, char* buffer)
{
    if (!buffer)
        return false;
    buffer[0] = '\0';
    // A path of kPathBufferSize - 1 bytes is the longest that fits, as the NUL takes the last
    // byte.
    if (utf8Path.empty() || utf8Path.size() >= ObjUtils::kPathBufferSize)
        return false;
    std::memcpy(buffer, utf8Path.c_str(), utf8Path.size() + 1);
    return true;
}

int parentRef(const char* store, FileRef* ref)
{
    const FileRef folder(storeFolder(store));
    const bool ok = folder.isDirectory();
    if (ref)
        *ref = ok ? folder : FileRef();
    return ok ? ObjUtils::kNoErr : ObjUtils::kFnfErr;
}

bool createSet(const char* store, const std::string& setName)
{
    const std::string folder = storeFolder(store);
    if (!ObjUtils::isValidName(setName, 255) || ObjUtils::readOnlyName(setName) ||
        ObjUtils::findEntryIgnoringCase(folder, setName))
        return false;
    return ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(folder, platform::MacRoman::toUtf8(setName),
                                                                 nullptr) == ObjUtils::kNoErr;
}

bool duplicateSet(const char* store, const std::string& oldSet, const std::string& newSet)
{
    const std::string from = setFolderPath(store, oldSet);
    // The source is checked before createSet runs, so a missing old set leaves no empty new folder
    // behind.
    if (from.empty() || !FileRef(from).isDirectory() || !createSet(store, newSet))
        return false;
    return ObjUtils::copyFolderFromTo(FileRef(from), FileRef(setFolderPath(store, newSet)));
}

bool removeSet(const char* store, const std::string& setName)
{
    const std::string folder = setFolderPath(store, setName);
    if (folder.empty() || ObjUtils::readOnlyName(setName) || !FileRef(folder).isDirectory())
        return false;
    ObjUtils::removeFolderWithFSRefKeepFolder(FileRef(folder), false);
    // Success is judged by looking for the folder afterwards.
    return !FileRef(folder).isValid();
}

} // namespace setfolders
