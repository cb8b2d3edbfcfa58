#pragma once
#include <QString>
#include <cstdint>
#include <string>

namespace platform {
class PlistValue;
}

// The base-reading-speed filter (also the users' view and export filters).
struct BrsRec {
    uint32_t bExcludeRepeatCancelled = 0;
    uint32_t bExcludeLowSpeed = 0;
    uint32_t bExcludeHighSpeed = 0;
    uint32_t bRequirePercent = 0;
    uint32_t lowSpeed = 0;
    uint32_t highSpeed = 0;
    uint32_t requiredPercent = 0;
    uint32_t reserved[10] = {};
};

// Lockouts, logon and course rules, and the font of the test and tips windows.
struct MiscRec {
    uint32_t lockoutCompStories = 0;
    uint32_t lockoutWizardScreen = 0;
    uint32_t allowManualOverride = 0;
    uint32_t forceUsersToLogon = 0;
    uint32_t addUserFromLogonScreen = 0;
    uint32_t lockoutMenuMode = 0;
    uint32_t lockoutExpertMode = 0;
    uint32_t forceCourseInOrder = 0;
    uint32_t forceCourseCompletion = 0;
    int32_t fontSize = 0;
    uint32_t hideBackToQuizButton = 0;
    uint32_t reserved[2] = {};
    char fontName[64] = {}; // PostScript name, Mac Roman, NUL-terminated
    char res[192] = {};
};

// The administrator's settings for the whole installation, kept in
// "globalConfig" of the data folder and read once a run, at first use. A file
// that exists is read as it is: missing keys read as 0. The file also keeps
// the address of the online support page ("OnlineHelpAddressKey", written only
// when it is not the built-in one) and hands it to ObjUtils.
class GlobalOptions {
public:
    static GlobalOptions& instance();

    void getBRSValues(BrsRec* rec);
    // NO when the file could not be written (the record is held all the same).
    bool saveBRSValues(const BrsRec* rec);
    static void getBRSDefaults(BrsRec* rec);
    void getMiscValues(MiscRec* rec);
    bool saveMiscValues(const MiscRec* rec);
    static void getMiscDefaults(MiscRec* rec);

    void loadOptionsPlist();
    bool saveOptionsPlist();

    // Tests: back to "not loaded", both records zero.
    void resetForTesting();

private:
    GlobalOptions() = default;
    void loadOnce();
    // The file's dictionary of the records.
    static platform::PlistValue dictionary(BrsRec brs, MiscRec misc, const QString& onlineHelp);

    BrsRec m_brs;
    MiscRec m_misc;
    QString m_onlineHelp; // empty: the built-in address
    bool m_loaded = false;
    bool m_unreadable = false; // a file is there that could not be read: never replaced
};
