// Feeds arbitrary bytes to the course-definition reader as a course file.
#include "foundation/stores/Course.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace {
// Taking the array by reference keeps its real size N, so the search for a zero byte stops at the
// field's end; a plain pointer would lose that size.
template <size_t N>
void checkText(const char (&field)[N])
{
    if (std::memchr(field, 0, N) == nullptr)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The one CourseDef serves every input, so a parse that fails without resetting count is
    // caught below by the activities an earlier input left.
    static auto def = std::make_unique<CourseDef>();
    const CourseReadResult r =
        Course::parseCourseDef(std::string_view(reinterpret_cast<const char*>(data), size), *def);
    if (def->count < 0 || def->count > CourseDef::kMaxActivities || (!r.ok() && def->count != 0))
        __builtin_trap();
    for (int i = 0; i < def->count; ++i) {
        const Activity& a = def->activities[i];
        if (a.type < READING_TIPS || a.type > GAME5)
            __builtin_trap();
        checkText(a.readingTips.tipsFile);
        checkText(a.forceSpeedTest.text4);
        checkText(a.normalDrill.drill);
        if (const GAME_Activity* g = a.game())
            checkText(g->textFile);
        // Both limits are inclusive: a name of 80 characters passes, one of 81 traps.
        if (std::strlen(a.activityName()) > 80 || std::strlen(a.activityDescription()) > 400)
            __builtin_trap();
    }
    return 0;
}
