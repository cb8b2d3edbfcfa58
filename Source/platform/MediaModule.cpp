/*
 * Loads the shared library once and hands out the function table it exports. Candidate paths are
 * tried in order until one yields a table of the expected size. The first call to api fixes the
 * outcome for the whole run, a null one included, so a failed load is not tried again.
 */
#include "platform/MediaModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace platform::media {
namespace {

std::string executableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const Api* load()
{
    std::vector<std::string> candidates;
    const std::string folder = executableFolder();
    if (!folder.empty())
        candidates.push_back(folder + kModuleFile);
#ifdef QL_MEDIA_MODULE
    // Programs of the build (tests, benchmarks) that do not lie beside it.
    candidates.push_back(QL_MEDIA_MODULE);
#endif
    for (const std::string& path : candidates) {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        using Entry = const Api* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEntryPoint));
        const Api* api = entry ? entry() : nullptr;
        // A table of another size could have its function pointers read at the wrong places.
        if (api && api->size == sizeof(Api))
            return api; // stays loaded: its objects live as long as the program
        ::dlclose(handle);
    }
    return nullptr;
}

} // namespace

const Api* api()
{
    static const Api* const loaded = load();
    return loaded;
}

bool hasAudioOutput()
{
    const Api* m = api();
    return m && m->hasAudioOutput && m->hasAudioOutput();
}

} // namespace platform::media
