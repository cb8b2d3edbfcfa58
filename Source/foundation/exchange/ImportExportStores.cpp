// The set stores' export and import operations: each hands its set to
// ImportExport, which reports its own failures.
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/exchange/ImportExport.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/TestFiles.h"

// The export takes the set's folder, since a test set is packed from the files in it.
bool TestFiles::exportTestSetWithFileName(const std::string& setName, const std::string& exportPath)
{
    return ImportExport::exportCompTestSetAndFileName(FileRef(setFolderPath(setName)), exportPath);
}

// The set's name goes along instead of a path: it names the new set, whatever name the export's
// header carries.
bool TestFiles::importTestSetWithFileName(const std::string& setName, const std::string& importPath)
{
    return ImportExport::importCompTestSetAndFileName(FileRef(importPath), setName);
}

// Despite the method's name this writes a drill-text set, a section of kind 21; whole drill sets
// go through DrillSessionFiles.
bool DrillFiles::exportDrillSetWithFileName(const std::string& setName, const std::string& exportPath)
{
    return ImportExport::exportDrillTextSetAndFileName(FileRef(setFolderPath(setName)), exportPath);
}

bool DrillFiles::importDrillSetWithFileName(const std::string& setName, const std::string& importPath)
{
    return ImportExport::importDrillTextSetAndFileName(FileRef(importPath), setName);
}

// Both the name and the file path are passed on, because the drill set is one file and not a
// folder.
bool DrillSessionFiles::importDrillSessionSetWithFileName(const std::string& setName, const std::string& importPath)
{
    return ImportExport::importDrillSetWithSetNameAndFileName(FileRef(importPath), setName,
                                                              filePath(setName));
}

bool DrillSessionFiles::exportDrillSessionSetWithFileName(const std::string& setName, const std::string& exportPath)
{
    return ImportExport::exportDrillSetWithSetNameAndFileName(FileRef(filePath(setName)), setName, exportPath);
}

bool CustomOptionsFiles::exportOptionsSetWithFileName(const std::string& setName, const std::string& exportPath)
{
    std::string path;
    // A set without a path or a file ends here with false and no message, before the destination
    // is touched.
    if (!getFilePathFromFileName(path, setName) || !ObjUtils::fileOrDirExists(path))
        return false;
    return ImportExport::exportCustomOptionSetAndFileName(FileRef(path), exportPath);
}

bool CustomOptionsFiles::importOptionsSetWithFileName(const std::string& setName, const std::string& importPath)
{
    std::string path;
    // The result is not tested because the set's file need not exist yet; only the path matters,
    // and an import replaces that file whole.
    getFilePathFromFileName(path, setName); // an empty path is refused there
    return ImportExport::importCustomOptionSetAndFileName(FileRef(importPath), path);
}
