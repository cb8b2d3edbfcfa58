/*
 * Resolves the folders afresh on each call: a folder given to a setter wins, otherwise the path is
 * built from the executable's folder.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <optional>

namespace platform {
namespace {
std::optional<std::string> g_data, g_resources, g_shared;

std::string withSlash(std::string s)
{
    // An empty string becomes "/", "/a" becomes "/a/", and "/a/" stays as it is.
    if (s.empty() || s.back() != '/')
        s.push_back('/');
    return s;
}

std::string appDir()
{
    // applicationDirPath() needs the application object; until it exists the working directory
    // serves, so an early call can differ from a later one.
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath().toStdString());
    return "./";
}
} // namespace

std::string AppPaths::dataDir() { return g_data ? *g_data : appDir(); }
std::string AppPaths::resourcesDir() { return g_resources ? *g_resources : appDir() + "resources/"; }
std::string AppPaths::sharedSupportDir() { return g_shared ? *g_shared : appDir() + "SharedSupport/"; }

void AppPaths::setDataDir(const std::string& dir) { g_data = withSlash(dir); }
void AppPaths::setResourcesDir(const std::string& dir) { g_resources = withSlash(dir); }
void AppPaths::setSharedSupportDir(const std::string& dir) { g_shared = withSlash(dir); }
void AppPaths::reset()
{
    g_data.reset();
    g_resources.reset();
    g_shared.reset();
}

} // namespace platform
