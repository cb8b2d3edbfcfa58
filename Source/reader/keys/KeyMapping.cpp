/*
 * Keeps one user's key bindings as a list of property-list dictionaries and turns key strokes into
 * command notifications. A load replaces the whole list, mending bad entries or falling back on
 * the built-in table, and a change to a binding writes the whole list back. Position ties
 * everything together: entry n of the list belongs to row n of the function table. The user name
 * picks the file, and the unreadable flag set by the load blocks later saves, so a load has to
 * come before the other calls are of use.
 */
#include "reader/keys/KeyMapping.h"

#include "foundation/base/SettingsFile.h"
#include "reader/keys/KeyTranslate.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "foundation/base/ObjUtils.h"

#include <algorithm>

using platform::PlistValue;

namespace {

constexpr const char* kFileName = "keyPrefs";
constexpr const char* kArrayKey = "KeyMapping";

// One built-in command: its display name, default key code and modifiers, and the notification it
// posts.
struct Function {
    const char* name;
    int key;
    bool shift;
    bool control;
    const char* notification;
};

// The row number is the slot number, and stored files rely on it: moving a row would pair a user's
// saved entries with other functions. Several rows share a key and differ by modifiers alone, such
// as 43 for Burst Repeat and Shift with 43 for Page Back. Two rows with the same key and flags
// would leave the later one out of reach.
constexpr Function kFunctions[KeyMapping::kFunctionCount] = {
    {"Hide/Show Top Controls Toggle", 2, false, true, "ToggleSliderViewNotification"},
    {"Hide/Show Button Controls Toggle", 2, true, true, "ToggleControlViewNotification"},
    {"Faster Speed (one speed bar unit)", 126, false, false, "FasterSpeedBarUnitNotification"},
    {"Slower Speed (one speed bar unit)", 125, false, false, "SlowerSpeedBarUnitNotification"},
    {"Faster Speed (one speed unit)", 126, false, true, "FasterSpeedOneUnitNotification"},
    {"Slower Speed (one speed unit)", 125, false, true, "SlowerSpeedOneUnitNotification"},
    {"Stop/Play Toggle", 49, false, false, "ToggleStopPlayNotification"},
    {"Page Back", 43, true, false, "PageBackNotification"},
    {"Page Forward", 47, true, false, "PageForwardNotification"},
    {"Back", 123, false, false, "WordBackNotification"},
    {"Forward", 124, false, false, "WordForwardNotification"},
    {"Set Bookmark", 11, false, true, "SetBookMarkNotification"},
    {"Go To Bookmark", 11, true, true, "GotoBookMarkNotification"},
    {"Sentence Search", 1, false, false, "SentenceSearchNotification"},
    {"Burst Repeat", 43, false, false, "BurstRepeatNotification"},
    {"Burst Forward", 47, false, false, "BurstForwardNotification"},
    {"Manual Forward", 124, true, false, "ManualForwardNotification"},
    {"Manual Back", 123, true, false, "ManualBackNotification"},
};

struct KeyName {
    const char* name;
    int code;
};

// The order is the index that descriptionByIndex, keyValueFromIndex and indexFromKeyValue share.
// "A" has to stay first, because a code that is not in the table falls back to entry 0. Each code
// stands here once, so going from index to code and back is exact.
constexpr KeyName kKeys[KeyMapping::kDescriptionCount] = {
    {"A", 0},          {"B", 11},          {"C", 8},          {"D", 2},        {"E", 14},        {"F", 3},
    {"G", 5},          {"H", 4},           {"I", 34},         {"J", 38},       {"K", 40},        {"L", 37},
    {"M", 46},         {"N", 45},          {"O", 31},         {"P", 35},       {"Q", 12},        {"R", 15},
    {"S", 1},          {"T", 17},          {"U", 32},         {"V", 9},        {"W", 13},        {"X", 7},
    {"Y", 16},         {"Z", 6},           {"Period", 47},    {"Comma", 43},   {"SpaceBar", 49}, {"F1", 122},
    {"F2", 120},       {"F3", 99},         {"F4", 118},       {"F5", 96},      {"F6", 97},       {"F7", 98},
    {"F8", 100},       {"Left Arrow", 123}, {"Right Arrow", 124}, {"Down Arrow", 125}, {"Up Arrow", 126},
};

bool validSlot(int index) { return index >= 0 && index < KeyMapping::kFunctionCount; }

// Collects one field of each function in slot order. The array accessors keep the result in a
// local static, so it is built on the first call and the reference they return stays valid
// afterwards.
template <typename T, typename F>
std::vector<T> column(F field)
{
    std::vector<T> v;
    for (const Function& f : kFunctions)
        v.push_back(field(f));
    return v;
}

// The names a key may post: the eighteen commands. A hand-edited file can
// move a command to another key, but cannot make a key post anything else.
bool isCommand(const std::string& name)
{
    return std::any_of(std::begin(kFunctions), std::end(kFunctions),
                       [&](const Function& f) { return name == f.notification; });
}

// A binding without a key code is no binding; missing flags read as NO.
bool matches(const PlistValue& b, uint16_t key, bool shift, bool control)
{
    const PlistValue* value = b.find("value");
    if (!value || value->toInt() != key)
        return false;
    const PlistValue* s = b.find("shift");
    const PlistValue* c = b.find("control");
    // Flags must be equal, not merely include the wanted ones: a binding without Shift does not
    // fire while Shift is held. That is what lets 43 and Shift with 43 be two commands.
    return (s && s->toBool()) == shift && (c && c->toBool()) == control;
}

} // namespace

KeyMapping& KeyMapping::instance()
{
    static KeyMapping mapping;
    return mapping;
}

void KeyMapping::resetForTesting()
{
    m_keyArray.clear();
    m_userName.clear();
    m_bUnreadable = false;
}

std::string KeyMapping::prefsPath() const
{
    // An empty path means there is no user or no folder. The load takes it as a missing file, and
    // savePrefs then writes nothing. The file name is joined on directly, so the folder path has
    // to end in its separator.
    if (m_userName.empty())
        return {};
    const std::string folder = LeafAdmin::instance().userFolderPath(m_userName);
    return folder.empty() ? std::string() : folder + kFileName;
}

void KeyMapping::loadPrefsFileForUser(const std::string& userName)
{
    // Set before prefsPath is called, since the path is made from it.
    m_userName = userName;
    m_keyArray.clear();
    const std::string path = prefsPath();
    PlistValue root;
    // A binding that is no dictionary or holds values of the wrong kind gives
    // way to its slot's default; the file as it was is kept aside.
    const auto mend = [](PlistValue& d) {
        using settingsfile::Kind;
        // An array of the wrong kind is dropped as a whole; single entries are looked at one by
        // one below. The result tells the reader whether the dictionary was fine as it stood.
        bool clean = settingsfile::dropWrong(d, {{kArrayKey, Kind::Array}});
        const PlistValue* array = d.find(kArrayKey);
        if (!array)
            return clean;
        PlistValue kept = PlistValue::array();
        // Entries keep their positions, because the position is the slot. A bad entry 3 becomes
        // the default for slot 3, key 125 without modifiers, and the entries after it do not move
        // up. Past slot 17 there is no default to give, so a bad entry is left out while a good
        // one stays.
        for (size_t slot = 0; slot < array->size(); ++slot) {
            PlistValue b = array->at(slot);
            const bool good =
                b.isDict() && settingsfile::dropWrong(b, {{"KeyName", Kind::String}, {"value", Kind::Number},
                                                          {"shift", Kind::Number}, {"control", Kind::Number},
                                                          {"notification", Kind::String}});
            if (!good && slot < size_t(kFunctionCount)) {
                const Function& f = kFunctions[slot];
                b = makeBinding(int(slot), uint16_t(f.key), f.shift, f.control);
            }
            clean &= good;
            if (good || slot < size_t(kFunctionCount))
                kept.append(std::move(b));
        }
        d.set(kArrayKey, std::move(kept));
        return clean;
    };
    const settingsfile::ReadResult result =
        path.empty() ? settingsfile::ReadResult::Missing : settingsfile::readDictionary(path, root, mend);
    // Set afresh at each load, so one user's unreadable file does not block saving for the next,
    // and set before savePrefs below, which obeys it.
    m_bUnreadable = result == settingsfile::ReadResult::Failed;
    // A dictionary is taken as stored, even with fewer than eighteen entries or no array at all;
    // slots without an entry have no key. The defaults are for a file that yields no dictionary.
    if (root.isDict()) {
        if (const PlistValue* array = root.find(kArrayKey); array && array->isArray())
            m_keyArray = array->elements();
        return;
    }
    // Filled in even when the file cannot be replaced, so the keys work for this session.
    useDefaults();
    // A file that is there but can be neither read nor set aside stays as it is.
    if (!m_bUnreadable)
        savePrefs();
}

bool KeyMapping::savePrefs()
{
    const std::string path = prefsPath();
    // With an unreadable file the bindings in memory are not the user's own, and writing them
    // would destroy what the file holds. Changes made in that state last until the next load.
    if (path.empty() || m_bUnreadable)
        return true;
    // Writes the list at its full length, so entries past the eighteenth survive a load and a
    // save.
    PlistValue array = PlistValue::array();
    for (const PlistValue& binding : m_keyArray)
        array.append(binding);
    PlistValue root = PlistValue::dict();
    root.set(kArrayKey, std::move(array));
    if (ObjUtils::createFileAtPath(path))
        platform::Plist::writeFile(path, root, 0666);
    return true;
}

// The caller must pass a slot from 0 to 17, as the table is read unchecked. Name and notification
// come from the table, so a rebinding can change the key and modifiers but not the command.
PlistValue KeyMapping::makeBinding(int slot, uint16_t key, bool shift, bool control)
{
    PlistValue d = PlistValue::dict();
    d.set("KeyName", PlistValue::string(kFunctions[slot].name));
    d.set("value", PlistValue::integer(key));
    d.set("shift", PlistValue::boolean(shift));
    d.set("control", PlistValue::boolean(control));
    d.set("notification", PlistValue::string(kFunctions[slot].notification));
    return d;
}

void KeyMapping::useDefaults()
{
    m_keyArray.clear();
    for (int slot = 0; slot < kFunctionCount; ++slot)
        m_keyArray.push_back(makeBinding(slot, uint16_t(kFunctions[slot].key), kFunctions[slot].shift,
                                         kFunctions[slot].control));
}

void KeyMapping::defaultValues()
{
    useDefaults();
    savePrefs();
}

std::string KeyMapping::notificationFromKeyShiftKeyControlKey(uint16_t key, bool shift, bool control) const
{
    // A stored value of 65535 would otherwise match every key the map does not know.
    if (key == keytranslate::kNoKey)
        return {};
    for (const PlistValue& b : m_keyArray) {
        if (!matches(b, key, shift, control))
            continue;
        const PlistValue* n = b.find("notification");
        const std::string name = n ? n->toString() : std::string();
        // The first match decides, even if its notification is not a command: the result is then
        // empty and later slots are not tried.
        return isCommand(name) ? name : std::string();
    }
    return {};
}

bool KeyMapping::keyPressedShiftKeyControlKey(uint16_t key, bool shift, bool control)
{
    const std::string name = notificationFromKeyShiftKeyControlKey(key, shift, control);
    // False tells the caller that the stroke is no command and nothing was posted.
    if (name.empty())
        return false;
    platform::NotificationCenter::instance().post(name);
    return true;
}

bool KeyMapping::isDuplicateAtIndexWithKeyAndShiftAndControl(int index, uint16_t key, bool shift,
                                                               bool control) const
{
    // The slot being edited is left out, so entering its present stroke again is no clash. With
    // the defaults, plain 43 asked for slot 7 gives true, because slot 14 holds it. The setter
    // does not ask this itself; a clash it stored would leave just the lower slot working.
    for (int slot = 0; slot < int(m_keyArray.size()); ++slot) {
        if (slot != index && matches(m_keyArray[size_t(slot)], key, shift, control))
            return true;
    }
    return false;
}

void KeyMapping::setKeyShiftKeyControlKeyAtIndex(uint16_t key, bool shift, bool control, int index)
{
    if (!validSlot(index))
        return;
    // A short file grows to the slot; the slots it gains stay unbound.
    while (int(m_keyArray.size()) <= index) {
        // With 10 entries and index 12, slots 10, 11 and 12 are added, and 12 is then overwritten
        // with the new binding. Slots 10 and 11 have no "value", so they match no key and show no
        // key name. The index check above keeps the table read in range.
        const int slot = int(m_keyArray.size());
        PlistValue unbound = PlistValue::dict();
        unbound.set("KeyName", PlistValue::string(kFunctions[slot].name));
        unbound.set("notification", PlistValue::string(kFunctions[slot].notification));
        m_keyArray.push_back(std::move(unbound));
    }
    m_keyArray[size_t(index)] = makeBinding(index, key, shift, control);
    savePrefs();
}

PlistValue KeyMapping::dictAtIndex(int index) const
{
    // Checked against the list and not against kFunctionCount, since a stored file may be shorter
    // or longer. The result is a copy: changing it does not change the binding.
    if (index < 0 || index >= int(m_keyArray.size()) || !m_keyArray[size_t(index)].isDict())
        return PlistValue::dict();
    return m_keyArray[size_t(index)];
}

// Puts the modifiers before the key name in a fixed order: default slot 12, key 11 with both
// flags, reads "Shift Control B".
std::string KeyMapping::keyStrokeByIndex(int index) const
{
    const PlistValue b = dictAtIndex(index);
    const PlistValue* s = b.find("shift");
    const PlistValue* c = b.find("control");
    const PlistValue* v = b.find("value");
    if (!v)
        return {}; // no key bound in this slot
    std::string text;
    if (s && s->toBool())
        text += "Shift ";
    if (c && c->toBool())
        text += "Control ";
    // Kept at 64 bits, so a stored 65547 is not cut down to 11 and shown as "B".
    const int64_t code = v->toInt();
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyName& k) { return k.code == code; });
    return text + (key == std::end(kKeys) ? kKeys[0].name : key->name);
}

// ---------------------------------------------------------------- tables

const std::vector<std::string>& KeyMapping::functionArray()
{
    static const auto v = column<std::string>([](const Function& f) { return std::string(f.name); });
    return v;
}

std::string KeyMapping::functionByIndex(int index) { return validSlot(index) ? kFunctions[index].name : ""; }

const std::vector<std::string>& KeyMapping::notificationArray()
{
    static const auto v = column<std::string>([](const Function& f) { return std::string(f.notification); });
    return v;
}

std::string KeyMapping::notificationByIndex(int index)
{
    return validSlot(index) ? kFunctions[index].notification : "";
}

const std::vector<int>& KeyMapping::valueArray()
{
    static const auto v = column<int>([](const Function& f) { return f.key; });
    return v;
}

// The 0 for a bad index is also the code of "A", so callers that must tell them apart have to
// check the index first.
int KeyMapping::valueByIndex(int index) { return validSlot(index) ? kFunctions[index].key : 0; }

const std::vector<bool>& KeyMapping::shiftArray()
{
    static const auto v = column<bool>([](const Function& f) { return f.shift; });
    return v;
}

bool KeyMapping::shiftByIndex(int index) { return validSlot(index) && kFunctions[index].shift; }

const std::vector<bool>& KeyMapping::controlArray()
{
    static const auto v = column<bool>([](const Function& f) { return f.control; });
    return v;
}

bool KeyMapping::controlByIndex(int index) { return validSlot(index) && kFunctions[index].control; }

const std::vector<std::string>& KeyMapping::descriptionArray()
{
    // Position i names the key whose code keyValueFromIndex(i) gives: 26 is "Period" and 47.
    static const std::vector<std::string> v = [] {
        std::vector<std::string> names;
        for (const KeyName& k : kKeys)
            names.push_back(k.name);
        return names;
    }();
    return v;
}

std::string KeyMapping::descriptionByIndex(int index)
{
    return index >= 0 && index < kDescriptionCount ? kKeys[index].name : "";
}

int KeyMapping::keyValueFromIndex(int index)
{
    return index >= 0 && index < kDescriptionCount ? kKeys[index].code : 0;
}

// The inverse of keyValueFromIndex: 49 gives 28, the place of "SpaceBar".
int KeyMapping::indexFromKeyValue(int code)
{
    for (int i = 0; i < kDescriptionCount; ++i)
        if (kKeys[i].code == code)
            return i;
    return 0;
}
