// Feeds arbitrary bytes to the results file's one-pass reader (seeds: a
// results file as the program writes it). Whatever it reads, the
// property-list reader must read the same from the same bytes: the one-pass
// reader is only a quicker way to the same results, never another reading.
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/ScoresListFile.h"
#include "platform/Plist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

bool sameResult(const ScoreRec& a, const ScoreRec& b)
{
    return a.speed == b.speed && a.percent == b.percent && std::memcmp(&a.time, &b.time, sizeof a.time) == 0 &&
           std::memcmp(a.storyName, b.storyName, sizeof a.storyName) == 0 &&
           std::memcmp(a.setName, b.setName, sizeof a.setName) == 0 &&
           std::memcmp(a.optionSet, b.optionSet, sizeof a.optionSet) == 0 &&
           std::memcmp(a.option, b.option, sizeof a.option) == 0 && a.normalMode == b.normalMode;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ScoreRec> quick;
    if (!scoresfile::readPlain(bytes, quick)) {
        check(quick.empty());
        return 0;
    }
    platform::PlistValue root;
    check(platform::Plist::parse(bytes, root));
    check(root.isDict() && root.items().size() == 1);
    const platform::PlistValue* scores = root.find("Scores");
    check(scores && scores->isArray() && scores->size() == quick.size());
    for (size_t i = 0; i < quick.size(); ++i) {
        const platform::PlistValue& entry = scores->at(i);
        const ScoreRec full = scoresfile::decode(entry);
        check(sameResult(full, quick[i]));
        // Said all of by its record: written back, it is the same dictionary.
        check(scoresfile::saysAll(entry, full));
    }
    // Written back, the file reads the same once more.
    scoresfile::Contents contents;
    contents.assign(std::vector<ScoreRec>(quick));
    std::vector<ScoreRec> again;
    check(scoresfile::readPlain(scoresfile::toXml(contents), again) && again.size() == quick.size());
    for (size_t i = 0; i < quick.size(); ++i)
        check(sameResult(again[i], quick[i]));
    return 0;
}
