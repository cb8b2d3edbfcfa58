// Feeds arbitrary bytes to the image-drill parser as the body of a drill
// text, then steps through the pictures and places each in areas of several
// sizes. Picture names never leave the shared-support folder, placements stay
// inside their area where the picture fits, and nothing aborts.
#include "platform/AppPaths.h"
#include "reader/layout/DispImg.h"

#include <QSizeF>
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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No pictures: a name that reaches the disk finds nothing to load.
    platform::AppPaths::setSharedSupportDir("/nonexistent-shared-support/");
    platform::AppPaths::setDataDir("/nonexistent-data/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DispImg drill;
    drill.loadImgFromBytes(bytes);
    check(drill.count() >= 0);
    check(drill.count() <= int(size) + 1);
    const QSizeF areas[] = {{640, 480}, {0, 0}, {1, 1}, {4096, 2160}, {-5, 7}};
    for (int step = 0; step <= drill.count(); ++step) {
        const DispImgEntry* entry = drill.getCurrentImage();
        check((entry != nullptr) == (drill.count() > 0));
        for (const QSizeF& area : areas) {
            const QPoint p = drill.getPtFromSize(area);
            if (entry && area.width() >= 0 && entry->width <= area.width())
                check(p.x() >= 0 && p.x() + entry->width <= int(area.width()));
        }
        if (!drill.incrementImage())
            break;
    }
    // The line parsers alone, on the first line.
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    if (const auto image = DispImg::parseImageLine(first)) {
        const std::string path = DispImg::picturePath(image->name);
        check(path.empty() || path.rfind("/nonexistent-shared-support/", 0) == 0);
        check(path.find("/../") == std::string::npos);
    }
    DispImg::parseColorLine(first);
    return 0;
}
