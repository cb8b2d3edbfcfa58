// Feeds arbitrary bytes to the record readers of the stores: the options
// file (436 bytes), a custom option set (692-byte records), the result
// filter file (1200 bytes) and the course log (264-byte records). Each reads
// the same input in its own way.
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/options/OptionsRec.h"
#include "foundation/options/StandardOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names the failed check's line: the fuzzer's own stack has it inlined away.
void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

template <size_t N>
void checkName(const char (&field)[N])
{
    check(std::memchr(field, 0, N) != nullptr);
}

void options(const uint8_t* data, size_t size)
{
    using namespace optionsfile;
    OptionsRec rec;
    StandardOptions::defaultWindowOptions(&rec);
    const bool whole = decodeOptionsRec(data, size, rec);
    check(whole == (size >= kSize));
    check(rec.font.fontName[FontAttribRec::kFontNameSize - 1] == 0);

    // Written again, the record reads the same.
    const std::string bytes = encodeOptionsRec(rec);
    OptionsRec again;
    check(decodeOptionsRec(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), again));
    check(encodeOptionsRec(again) == bytes);
    if (!whole)
        return;
    // A whole record is written back as it was read, but for the fill bytes,
    // the last byte of the font name and the combine switch (0 or 1).
    for (size_t i = 0; i < kSize; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i == kUnit + 2 || i == kUnit + 3 || i == kBMinimumDelay + 1 || i == kFontName + 255 ||
            (i > kModeOptCombineRes && i < kHideProgress) || i == kJnk1 + 1)
            check(b == 0);
        else if (i == kModeOptCombineRes)
            check(b == (data[i] != 0 ? 1 : 0));
        else
            check(b == data[i]);
    }
}

// The bytes of an option as the set file would hold it.
std::string stored(const OptionFileRec& rec)
{
    OptionsPCRec pc;
    CustomOptionsFiles::convertToPCRecFromOptions(&pc, &rec);
    CustomOptionsFiles::swapOptionsPC(&pc);
    std::string bytes(optionspcfile::kRecordSize, '\0');
    encodeOptionsPCRec(pc, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

OptionFileRec read(const unsigned char* bytes)
{
    OptionsPCRec pc;
    check(decodeOptionsPCRec(bytes, optionspcfile::kRecordSize, pc));
    checkName(pc.name);
    checkName(pc.fontName);
    CustomOptionsFiles::swapOptionsPC(&pc);
    OptionFileRec rec;
    CustomOptionsFiles::convertFromPCRecToOptions(&pc, &rec);
    checkName(rec.name);
    checkName(rec.options.font.fontName);
    return rec;
}

bool sameOption(const OptionFileRec& a, const OptionFileRec& b)
{
    return std::memcmp(a.name, b.name, OptionFileRec::kNameSize) == 0 &&
           encodeOptionsRec(a.options) == encodeOptionsRec(b.options);
}

void optionSet(const uint8_t* data, size_t size)
{
    using optionspcfile::kRecordSize;
    OptionsPCRec pc;
    pc.speed = 1;
    if (size < kRecordSize) {
        // A short record reads as nothing at all.
        check(!decodeOptionsPCRec(data, size, pc));
        check(pc.speed == 0 && pc.name[0] == 0);
    }
    std::vector<OptionFileRec> recs;
    for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
        const OptionFileRec rec = read(data + at);
        // Stored and read again, an option keeps its values (a timer beyond
        // the longest storable one is held at that), and then stays as it is.
        const std::string bytes = stored(rec);
        const OptionFileRec again = read(reinterpret_cast<const unsigned char*>(bytes.data()));
        if (rec.options.timer / 60 <= INT16_MAX)
            check(sameOption(rec, again));
        else
            check(again.options.timer == INT16_MAX * 60u + 59);
        check(stored(again) == bytes);
        recs.push_back(rec);
    }
    for (size_t i = 0; i < recs.size() && i < 8; ++i)
        for (size_t k = 0; k < recs.size() && k < 8; ++k) {
            const int c = CustomOptionsFiles::compareOptionNames(recs[i], recs[k]);
            check(c >= -1 && c <= 1 && c == -CustomOptionsFiles::compareOptionNames(recs[k], recs[i]));
            check((c == 0) == (std::strcmp(recs[i].name, recs[k].name) == 0));
        }
}

void filters(const uint8_t* data, size_t size)
{
    using namespace filterfile;
    BrsRec viewBrs, exportBrs;
    FilterRec viewFilter, exportFilter;
    FilterOptions::getFilterDefaults(&viewFilter);
    FilterOptions::getFilterDefaults(&exportFilter);
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const bool whole = FilterOptions::decode(in, viewBrs, viewFilter, exportBrs, exportFilter);
    check(whole == (size >= kSize));
    for (const FilterRec* f : {&viewFilter, &exportFilter}) {
        checkName(f->partialNameSP);
        checkName(f->partialNameFS);
    }
    const std::string bytes = FilterOptions::encode(viewBrs, viewFilter, exportBrs, exportFilter);
    check(bytes.size() == kSize);
    BrsRec b1, b2;
    FilterRec f1, f2;
    check(FilterOptions::decode(bytes, b1, f1, b2, f2));
    check(FilterOptions::encode(b1, f1, b2, f2) == bytes);
    if (!whole)
        return;
    // Written back byte for byte, but for the NUL ending each name field.
    for (size_t i = 0; i < kSize; ++i) {
        bool nameEnd = false;
        for (const size_t rec : {kViewFilter, kExportFilter})
            nameEnd = nameEnd || i == rec + kPartialNameSP + FilterRec::kNameSize - 1 ||
                      i == rec + kPartialNameFS + FilterRec::kNameSize - 1;
        check(static_cast<unsigned char>(bytes[i]) == (nameEnd ? 0 : data[i]));
    }
}

void courseLog(const uint8_t* data, size_t size)
{
    using Info = CourseActivitiesInfo;
    unsigned char out[Info::kSize];
    for (size_t at = 0; at + Info::kSize <= size; at += Info::kSize) {
        const Info r = Info::decode(data + at);
        checkName(r.courseSet);
        checkName(r.course);
        // Written back byte for byte, but for the NUL ending each name field.
        r.encode(out);
        for (size_t i = 0; i < Info::kSize; ++i)
            check(out[i] == ((i == Info::kNameSize - 1 || i == 2 * Info::kNameSize - 1) ? 0 : data[at + i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    options(data, size);
    optionSet(data, size);
    filters(data, size);
    courseLog(data, size);
    return 0;
}
