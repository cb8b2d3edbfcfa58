// Feeds arbitrary bytes to every import of export files, in a data folder of
// its own: whatever the bytes, only sets of the stores are written, each file
// with the suffix of its store, nothing beside the data folder, and no staging
// folder is left behind.
#include "platform/AlertPresenter.h"
#include "platform/AppPaths.h"
#include "foundation/exchange/ImportExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

class Silent : public platform::AlertPresenter {
public:
    int present(const platform::AlertRequest&) override { return 0; }
};

std::string g_parent; // holds only the data folder
std::string g_data;

void layOut()
{
    fs::remove_all(g_data);
    for (const char* f : {"CustomOptions3", "DrillText/Keep", "Tests/Keep", "Drills", "ImportExport"})
        fs::create_directories(g_data + f);
    for (const char* f : {"DrillText/Keep/k.txt", "Tests/Keep/k.sty", "Drills/Keep.db", "CustomOptions3/Keep.db",
                          "globalConfig"})
        std::ofstream(g_data + f) << "keep";
}

bool endsWith(const std::string& s, std::string_view suffix)
{
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every entry of the data folder is one the stores may hold.
void checkLayout()
{
    check(std::distance(fs::directory_iterator(g_parent), fs::directory_iterator()) == 1);
    for (const auto& top : fs::directory_iterator(g_data)) {
        const std::string name = top.path().filename().string();
        check(!top.is_symlink());
        if (name == "globalConfig" || name == "ImportExport")
            continue;
        check(name == "CustomOptions3" || name == "DrillText" || name == "Tests" || name == "Drills");
        for (const auto& e : fs::directory_iterator(top.path())) {
            const std::string entry = e.path().filename().string();
            check(!entry.empty() && entry[0] != '.' && !e.is_symlink());
            if (name == "CustomOptions3" || name == "Drills") {
                check(e.is_regular_file() && endsWith(entry, ".db"));
                continue;
            }
            check(e.is_directory());
            for (const auto& f : fs::directory_iterator(e.path())) {
                const std::string file = f.path().filename().string();
                check(f.is_regular_file() && file[0] != '.');
                check(name == "DrillText" ? endsWith(file, ".txt") : endsWith(file, ".sty") || endsWith(file, ".tst"));
            }
        }
    }
    std::ifstream config(g_data + "globalConfig");
    std::string text;
    config >> text;
    check(text == "keep");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Silent silent;
    platform::AlertPresenter::setInstance(&silent);
    // In memory where there is a tmpfs: every write is flushed to its disk.
    std::string tmpl = fs::is_directory("/dev/shm") ? "/dev/shm/ql-fuzz-import-XXXXXX" : "/tmp/ql-fuzz-import-XXXXXX";
    check(::mkdtemp(tmpl.data()) != nullptr);
    g_parent = tmpl;
    g_data = g_parent + "/data/";
    fs::create_directories(g_data);
    platform::AppPaths::setDataDir(g_data);
    platform::AppPaths::setResourcesDir(g_parent + "/no-resources/");
    std::atexit([] { fs::remove_all(g_parent); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    layOut();

    // The reader alone: what it accepts packs back to the same files.
    exportfile::DrillSetExport file;
    if (!exportfile::parseDrillSetExport(bytes, file)) {
        for (const exportfile::Section& s : file.drillTextSets) {
            std::string body;
            for (const exportfile::PackedFile& f : s.files) {
                check(exportfile::validFileName(exportfile::kDrillTextSet, f.name));
                exportfile::appendPackedFile(body, f.name, f.content);
            }
            check(body == s.body);
        }
    }

    char report[ImportExport::kReportBufferSize + 1];
    report[ImportExport::kReportBufferSize] = '@';
    bool exists = true;
    const bool scanned = ImportExport::checkForExistingSetsFromBytes(bytes, report, &exists);
    check(report[ImportExport::kReportBufferSize] == '@' && std::memchr(report, 0, ImportExport::kReportBufferSize));
    check(scanned || !exists);

    ImportExport::importCustomOptionSetFromBytes(bytes, g_data + "CustomOptions3/New.db");
    ImportExport::importDrillTextSetFromBytes(bytes, "New");
    ImportExport::importCompTestSetFromBytes(bytes, "New");
    const bool drills = ImportExport::importDrillSetFromBytes(bytes, "New", g_data + "Drills/New.db");
    // The scan and the drill-set import accept the same files; the drill set
    // file only appears with a whole import.
    check(!drills || scanned);
    check(drills == fs::exists(g_data + "Drills/New.db"));
    checkLayout();
    return 0;
}
