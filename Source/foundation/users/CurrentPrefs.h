#pragma once
#include <QString>
#include <cstdint>
#include <string>

#include "platform/Plist.h"

// The current user's preferences: the "prefs" property list of the user's
// folder, loaded at logon and rewritten whole (in one step) on every change.
// A file that exists is read as it is: missing keys read as nil, 0, NO or 0.0.
// Until a user's file is loaded, and when it can be neither read nor written,
// every lookup answers as for a missing key and setters save nothing.
class CurrentPrefs {
public:
    static CurrentPrefs& instance();

    // The user name is Mac Roman. A missing file is created with the defaults;
    // a damaged one is first set aside as "prefs.damaged", then replaced by
    // the defaults.
    void loadPrefsFileForUser(const std::string& userName);

    // A null QString when the key is absent or holds no string.
    QString stringValue(const std::string& key) const;
    // Numbers and flags read as each other (a flag as 0 or 1).
    int64_t intValue(const std::string& key) const;
    bool boolValue(const std::string& key) const;
    double doubleValue(const std::string& key) const;

    // Store the value and save the file; NO when nothing could be saved.
    bool setStringValueForKey(const QString& value, const std::string& key);
    bool setIntValueForKey(int64_t value, const std::string& key);
    bool setBOOLValueForKey(bool value, const std::string& key);
    bool setDoubleValueForKey(double value, const std::string& key);

    bool savePrefsFile();
    // The 53 defaults in place of the held dictionary (not saved).
    void defaultValues();
    // Creator "meow" and identifier 201 (200 before system 10.5); returns the identifier.
    static int getDefaultVoiceCreatorAndID(int* creator, int* voiceID);

    // Tests: no user, no dictionary.
    void resetForTesting();

private:
    CurrentPrefs() = default;
    const platform::PlistValue* find(const std::string& key) const;
    bool setValue(const std::string& key, platform::PlistValue value);
    std::string prefsPath() const;

    std::string m_userName;
    platform::PlistValue m_prefs; // None: no dictionary
};
