// The preset options: the built-in option sets chosen by menu item.

#include "reader/app/ApplyOptions.h"
#include "foundation/options/CurrentOptions.h"
#include "reader/app/LeafControl.h"
#include "platform/NotificationCenter.h"
#include "foundation/options/StandardOptions.h"

namespace {

struct TagCode {
    int tag;
    int code;
};

// Tries the entries in table order, so the first match would win if a tag were listed twice. A tag
// the table lacks gives fallback, not an error.
int codeForTag(int tag, std::initializer_list<TagCode> table, int fallback)
{
    for (const TagCode& entry : table)
        if (entry.tag == tag)
            return entry.code;
    return fallback;
}

} // namespace

int LeafControl::productivityCode(int tag)
{
    // Tag 20 gives 4002; a tag without an entry, such as 10, gives 4001.
    return codeForTag(tag, {{20, 4002}, {30, 4003}, {40, 4004}, {50, 4005}, {60, 4006}, {70, 4007}, {80, 4008}}, 4001);
}

int LeafControl::educationHighlightCode(int tag)
{
    // Codes don't follow the tags: 35 gives 4030, between 4011 for tag 30 and 4012 for tag 40. The
    // table can't be replaced by arithmetic on the tag.
    return codeForTag(tag,
                      {{20, 4010}, {30, 4011}, {35, 4030}, {40, 4012}, {50, 4013}, {60, 4014}, {70, 4015}, {80, 4016},
                       {90, 4017}, {100, 4018}},
                      4009);
}

int LeafControl::educationNonHighlightCode(int tag)
{
    // Here tag 10 has its own entry, 4019, so the fallback 4031 is for unlisted tags only.
    return codeForTag(tag,
                      {{10, 4019}, {20, 4020}, {30, 4021}, {40, 4022}, {50, 4023}, {60, 4024}, {70, 4025}, {80, 4026},
                       {90, 4027}, {100, 4028}, {110, 4029}},
                      4031);
}

void LeafControl::originalOptionSettings() { updateWithOption(4000); }
void LeafControl::productivityModeSettings(int tag) { updateWithOption(productivityCode(tag)); }
void LeafControl::educationHighlightModeSettings(int tag) { updateWithOption(educationHighlightCode(tag)); }
void LeafControl::educationNonHighlightModeSettings(int tag) { updateWithOption(educationNonHighlightCode(tag)); }

void LeafControl::updateWithOption(int code)
{
    OptionsRec options;
    StandardOptions::getStandardOptionByCode(&options, code);
    applyWholeOptions(options);
}
