// Feeds arbitrary bytes to the packed test set reader as a resource file.
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/UnpackTests.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<packedset::Entry> entries;
    std::string why;
    if (!packedset::parse(bytes, entries, &why)) {
        check(entries.empty() || !why.empty());
        return 0;
    }
    check(size >= packedset::kHeaderSize);
    check(entries.size() == size_t(int16_t(data[0] | (data[1] << 8))));
    std::vector<std::pair<std::string, std::string>> files;
    for (const packedset::Entry& e : entries) {
        // Every name is one safe path component; every content is whole lines
        // within the input, none a name line or longer than the line buffer.
        check(ObjUtils::isValidName(e.name, packedset::kMaxName));
        check(e.content.empty() || (e.content.data() >= bytes.data() &&
                                    e.content.data() + e.content.size() <= bytes.data() + size));
        check(e.content.empty() || e.content.back() == '\n');
        for (size_t pos = 0; pos < e.content.size();) {
            const size_t end = e.content.find('\n', pos) + 1;
            check(end > pos && end - pos <= packedset::kMaxLine && e.content.substr(pos, 3) != "!!!");
            pos = end;
        }
        files.emplace_back(e.name, std::string(e.content));
    }
    // What was read packs back into a set that reads the same.
    const std::string again = packedset::pack(files);
    std::vector<packedset::Entry> reread;
    check(packedset::parse(again, reread));
    check(reread.size() == entries.size());
    for (size_t i = 0; i < reread.size(); ++i)
        check(reread[i].name == entries[i].name && reread[i].content == entries[i].content);
    return 0;
}
