#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Plist.h"

// The reading window's keyboard commands, per user: each of eighteen functions
// is bound to one key with optional Shift and Control. The bindings live in
// the user's "keyPrefs" (an XML property list whose "KeyMapping" array holds
// one dictionary per slot: "KeyName", "value", "shift", "control",
// "notification"). A key press turns into the notification of the first
// binding that matches it. Main thread only.
class KeyMapping {
public:
    static constexpr int kFunctionCount = 18;
    static constexpr int kDescriptionCount = 41;

    static KeyMapping& instance();

    // Remembers the user (Mac Roman) and reads the user's "keyPrefs": the
    // bindings as stored. A missing or damaged file (a damaged one is first
    // set aside as "keyPrefs.damaged") gives the defaults, which are written.
    void loadPrefsFileForUser(const std::string& userName);
    // Writes the file; YES.
    bool savePrefs();
    // All eighteen bindings back to their defaults, saved.
    void defaultValues();

    // Posts the notification of the first binding that matches the key code,
    // Shift and Control and returns YES; NO when none matches.
    bool keyPressedShiftKeyControlKey(uint16_t key, bool shift, bool control);
    // The notification of the first matching binding; empty when none. Only
    // the eighteen command notifications are ever answered: a binding that
    // names anything else, or lacks its key code, matches nothing.
    std::string notificationFromKeyShiftKeyControlKey(uint16_t key, bool shift, bool control) const;
    // YES when a slot other than index holds the same key, Shift and Control.
    bool isDuplicateAtIndexWithKeyAndShiftAndControl(int index, uint16_t key, bool shift, bool control) const;
    // A new binding for the slot, with the slot's function name and
    // notification; saved.
    void setKeyShiftKeyControlKeyAtIndex(uint16_t key, bool shift, bool control, int index);

    // The binding of a slot; an empty dictionary when the file has no entry there.
    platform::PlistValue dictAtIndex(int index) const;
    int bindingCount() const { return int(m_keyArray.size()); }
    // "Shift " and "Control " as set, then the key's name; a key code outside
    // the key table reads as "A". Empty for a slot with no key code.
    std::string keyStrokeByIndex(int index) const;

    // The built-in functions, their notifications and default keys, by slot.
    static const std::vector<std::string>& functionArray();
    static std::string functionByIndex(int index);
    static int functionCount() { return kFunctionCount; }
    static const std::vector<std::string>& notificationArray();
    static std::string notificationByIndex(int index);
    static const std::vector<int>& valueArray();
    static int valueByIndex(int index);
    static const std::vector<bool>& shiftArray();
    static bool shiftByIndex(int index);
    static const std::vector<bool>& controlArray();
    static bool controlByIndex(int index);

    // The key table: names and codes of the 41 keys a binding may use.
    static const std::vector<std::string>& descriptionArray();
    static std::string descriptionByIndex(int index);
    static int descriptionCount() { return kDescriptionCount; }
    static int keyValueFromIndex(int index);
    // The first index with that code; 0 when the code is not in the table.
    static int indexFromKeyValue(int code);

    const std::string& userName() const { return m_userName; }
    // Tests: no user, no bindings.
    void resetForTesting();

private:
    KeyMapping() = default;
    std::string prefsPath() const;
    static platform::PlistValue makeBinding(int slot, uint16_t key, bool shift, bool control);
    void useDefaults();

    std::vector<platform::PlistValue> m_keyArray;
    std::string m_userName;
    bool m_bUnreadable = false; // a file is there that could not be read: never replaced
};
