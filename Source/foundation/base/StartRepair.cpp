#include "foundation/base/StartRepair.h"

#include "foundation/base/ObjUtils.h"
#include "foundation/exchange/ImportExport.h"
#include "platform/AtomicFile.h"

namespace startrepair {

int run(long minAgeSeconds)
{
    const int imports = ImportExport::finishInterruptedImports();
    // Depth 2: the data folder, its stores and "Users", and each set and user folder.
    return imports + platform::AtomicFile::removeLeftovers(ObjUtils::externalPath(), 2, minAgeSeconds);
}

} // namespace startrepair
