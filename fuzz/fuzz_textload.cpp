// Feeds arbitrary bytes to the loader of reading material as the content of a
// text file (UTF-16 with a byte-order mark, UTF-8 and 8-bit texts alike), and
// to the drill-text loader, then cleans and counts what they return. The
// buffers are whole and NUL-terminated, the cleaned text holds only the bytes
// cleaning keeps, and nothing aborts.
#include "foundation/base/LeafFile.h"
#include "platform/AlertPresenter.h"
#include "platform/AppPaths.h"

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

std::string g_dir;

void cleanAndCount(char* buffer, int32_t size)
{
    if (!buffer)
        return;
    check(size >= 0);
    const int32_t cleaned = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, size, true);
    check(cleaned >= 0 && cleaned <= size);
    for (int32_t i = 0; i < cleaned; ++i) {
        const auto c = static_cast<unsigned char>(buffer[i]);
        check(c == '\t' || c == '\r' || (c >= 32 && c != 255));
    }
    LeafFile::getWordCountWithSize(buffer, cleaned);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Silent silent;
    platform::AlertPresenter::setInstance(&silent);
    std::string tmpl = fs::is_directory("/dev/shm") ? "/dev/shm/ql-fuzz-text-XXXXXX" : "/tmp/ql-fuzz-text-XXXXXX";
    check(::mkdtemp(tmpl.data()) != nullptr);
    g_dir = tmpl + "/";
    platform::AppPaths::setDataDir(g_dir);
    std::atexit([] { fs::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = g_dir + "reading.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int32_t length = -1;
    char* text = LeafFile::readBufferFromFileCFWithSizeIsPDF(path, length, false);
    if (text) {
        check(length >= 0);
        check(text[length] == '\0'); // one spare NUL after the text
        cleanAndCount(text, length);
        std::free(text);
    }
    length = -1;
    char* drill = LeafFile::loadFileFromPathWithSize(path, length);
    if (drill) {
        check(length >= 0);
        std::free(drill);
    }
    return 0;
}
