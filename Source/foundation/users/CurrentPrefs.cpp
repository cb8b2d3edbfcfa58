/*
 * Holds the preferences of one user as a dictionary in memory and writes it back whole after a
 * change. loadPrefsFileForUser has to run first: it sets the name that prefsPath builds on and
 * leaves m_prefs either a dictionary or None. That state steers the rest, since getters look keys
 * up through find and setters pass through setValue, which refuses to work without a dictionary.
 * The defaults serve twice, as the content of a new file and as the pattern an existing file is
 * checked against.
 */
#include "foundation/users/CurrentPrefs.h"

#include "foundation/base/SettingsFile.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/ObjUtils.h"

using platform::PlistValue;

namespace {

constexpr const char* kFileName = "prefs";

PlistValue flag(bool v) { return PlistValue::boolean(v); }
PlistValue number(int64_t v) { return PlistValue::integer(v); }
PlistValue text(const char* v) { return PlistValue::string(v); }

} // namespace

CurrentPrefs& CurrentPrefs::instance()
{
    static CurrentPrefs prefs;
    return prefs;
}

// Empty when no user is loaded or when LeafAdmin rejects the name, which callers take as "no
// file". The folder comes with its closing slash, so the file name is appended directly.
std::string CurrentPrefs::prefsPath() const
{
    if (m_userName.empty())
        return {};
    const std::string folder = LeafAdmin::instance().userFolderPath(m_userName);
    return folder.empty() ? std::string() : folder + kFileName;
}

void CurrentPrefs::loadPrefsFileForUser(const std::string& userName)
{
    // The name goes in first because prefsPath reads it. The old dictionary is dropped before
    // anything can return early, so the previous user's values never show under the new name.
    m_userName = userName;
    m_prefs = PlistValue();
    const std::string path = prefsPath();
    if (path.empty())
        return;
    PlistValue read;
    // A key of the defaults that holds a value of another kind gets its
    // default, and the file as it was is kept aside.
    const settingsfile::Mend mend = [this](PlistValue& d) {
        // defaultValues can only fill m_prefs, so the defaults are built there, moved out, and
        // m_prefs is set back to None. This works because the member holds nothing yet while the
        // file is being read.
        defaultValues();
        const PlistValue defaults = std::move(m_prefs);
        m_prefs = PlistValue();
        std::vector<settingsfile::Expected> expected;
        // The kind expected for a key follows from its default: "TabLabel" must hold a string,
        // while "Tooltips" (a flag) and "OverrideSpeedFactor" (a real) both count as Number.
        for (const auto& [key, value] : defaults.items())
            expected.push_back({key, value.type() == PlistValue::Type::String ? settingsfile::Kind::String
                                                                                : settingsfile::Kind::Number});
        return settingsfile::dropWrong(d, expected, &defaults);
    };
    const settingsfile::ReadResult result = settingsfile::readDictionary(path, read, mend);
    if (read.isDict()) {
        m_prefs = std::move(read);
        return;
    }
    if (result == settingsfile::ReadResult::Failed)
        return; // neither readable nor safely replaceable: no dictionary
    // The defaults are saved and then read back, so the dictionary held is the one the disk
    // returned. If either step fails, m_prefs stays None and later setters answer NO.
    defaultValues();
    const bool saved = savePrefsFile();
    m_prefs = PlistValue();
    if (saved && settingsfile::readDictionary(path, read) == settingsfile::ReadResult::Read)
        m_prefs = std::move(read);
}

const PlistValue* CurrentPrefs::find(const std::string& key) const { return m_prefs.find(key); }

QString CurrentPrefs::stringValue(const std::string& key) const
{
    const PlistValue* v = find(key);
    if (!v || v->type() != PlistValue::Type::String)
        return QString();
    return QString::fromStdString(v->toString());
}

int64_t CurrentPrefs::intValue(const std::string& key) const
{
    const PlistValue* v = find(key);
    // Lookups don't fall back on defaultValues: with "LastCompSpeed" absent from the file this
    // gives 0, not 400.
    return v ? v->toInt() : 0;
}

bool CurrentPrefs::boolValue(const std::string& key) const
{
    const PlistValue* v = find(key);
    return v && v->toBool();
}

double CurrentPrefs::doubleValue(const std::string& key) const
{
    const PlistValue* v = find(key);
    return v ? v->toReal() : 0.0;
}

bool CurrentPrefs::setValue(const std::string& key, PlistValue value)
{
    // Tested before set, so no value is held for a user whose file was not loaded. If the write
    // then fails, the new value stays in memory and goes out with the next save that succeeds.
    if (!m_prefs.isDict())
        return false;
    m_prefs.set(key, std::move(value));
    return savePrefsFile();
}

bool CurrentPrefs::setStringValueForKey(const QString& value, const std::string& key)
{
    return setValue(key, PlistValue::string(value.toStdString()));
}

bool CurrentPrefs::setIntValueForKey(int64_t value, const std::string& key) { return setValue(key, number(value)); }

bool CurrentPrefs::setBOOLValueForKey(bool value, const std::string& key) { return setValue(key, flag(value)); }

bool CurrentPrefs::setDoubleValueForKey(double value, const std::string& key)
{
    return setValue(key, PlistValue::real(value));
}

bool CurrentPrefs::savePrefsFile()
{
    const std::string path = prefsPath();
    if (path.empty() || !m_prefs.isDict())
        return false;
    std::string error;
    if (!platform::Plist::writeFile(path, m_prefs, 0666, &error)) {
        filenotices::saveFailed(path, error);
        return false;
    }
    filenotices::saveSucceeded(path);
    return true;
}

int CurrentPrefs::getDefaultVoiceCreatorAndID(int* creator, int* voiceID)
{
    // Four ASCII codes packed with the first letter in the highest byte: 0x6D, 0x65, 0x6F, 0x77
    // give 0x6D656F77, which still fits a signed 32-bit int.
    constexpr int kMeow = ('m' << 24) | ('e' << 16) | ('o' << 8) | 'w';
    const int id = ObjUtils::isLeopardOrGreater() ? 201 : 200;
    // Either pointer may be null; the identifier is returned in any case.
    if (creator)
        *creator = kMeow;
    if (voiceID)
        *voiceID = id;
    return id;
}

void CurrentPrefs::defaultValues()
{
    int creator = 0, voiceID = 0;
    getDefaultVoiceCreatorAndID(&creator, &voiceID);
    PlistValue d = PlistValue::dict();
    d.set("TipNumber", number(1));
    d.set("TipStartup", flag(true));
    d.set("Tooltips", flag(true));
    d.set("MenuSound", flag(true));
    d.set("AveTotalWords", number(0));
    d.set("AveTotalTime", number(0));
    d.set("ReadTime", number(0));
    d.set("WizardScreen", flag(true));
    d.set("TabLabel", text("Course Mode"));
    d.set("LastAdminMode", number(0));
    // Stored as strings, which also makes loadPrefsFileForUser expect a string under these keys.
    for (const char* key : {"LastTestSetSavedInEditor", "LastTestSavedInEditor", "LastDrillTextInEditor",
                            "LastDrillSetInEditor", "LastDrillInEditor", "LastDrillTextSet", "LastDrillText",
                            "LastDrillTextSetForLoading", "LastDrillTextForLoading", "LastDrillSet", "LastDrill",
                            "LastWarmupDrill", "LastCompTestSet", "LastCompTest", "LastCompTestSetForLoading",
                            "LastCompTestForLoading", "LastCustOptSet", "LastCustOption", "LastForcedOptionSet",
                            "LastCourseSet", "LastCourse"})
        d.set(key, text(""));
    d.set("CurActivity", number(0));
    d.set("LastCompSpeed", number(400));
    d.set("ScreenX", number(-1));
    d.set("ScreenY", number(-1));
    d.set("SpeakingOn", flag(false));
    d.set("VoiceCreator", number(creator));
    d.set("VoiceID", number(voiceID));
    d.set("BackgroundColorR", number(15073));
    d.set("BackgroundColorG", number(21626));
    d.set("BackgroundColorB", number(22282));
    // Each prefix is joined to the same six endings, giving twelve keys such as
    // "OverrideSpeedType" and "ForcedSpeedSpeedType". An ending added here adds two defaults.
    for (const char* prefix : {"Override", "ForcedSpeed"}) {
        const std::string p = prefix;
        d.set(p + "RelativeType", flag(false));
        d.set(p + "SpeedFactor", PlistValue::real(1.5));
        d.set(p + "ForceToChar", flag(true));
        d.set(p + "CustomSpeed", number(200));
        d.set(p + "SpeedType", number(0));
        d.set(p + "IgnoreFineTune", flag(false));
    }
    m_prefs = std::move(d);
}

void CurrentPrefs::resetForTesting()
{
    m_userName.clear();
    m_prefs = PlistValue();
}
