#pragma once
#include <QString>

namespace platform {

// Hands documents and addresses to the desktop's default applications.
class Desktop {
public:
    // Opens a local file (UTF-8 path, relative to the working folder or
    // absolute); false when it does not exist or nothing could open it.
    static bool openDocument(const QString& path);
    // Opens an address such as "https://..."; false when it is not a valid
    // absolute URL or nothing could open it.
    static bool openUrl(const QString& url);
};

} // namespace platform
