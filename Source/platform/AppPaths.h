#pragma once
#include <string>

namespace platform {

// Where the program's folders lie. The data folder is the folder that holds the
// executable; tests point all three at folders of their own.
class AppPaths {
public:
    // Each ends in "/" (UTF-8 on disk).
    static std::string dataDir();
    static std::string resourcesDir();
    static std::string sharedSupportDir();

    static void setDataDir(const std::string& dir);
    static void setResourcesDir(const std::string& dir);
    static void setSharedSupportDir(const std::string& dir);
    // Back to the folders beside the executable.
    static void reset();
};

} // namespace platform
