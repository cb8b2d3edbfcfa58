/*
 * Keeps two plain records of installation-wide settings and converts them to and from one property
 * list. The public getters and savers call loadOnce first, so the file is read before a record is
 * handed out or replaced. A single table, numberKeys, ties the unsigned fields to their keys and
 * drives reading, writing and the check of value kinds; font size, font name and help address are
 * handled beside it. Saving writes both records together, and m_unreadable blocks it after a
 * failed read.
 */
#include "foundation/users/GlobalOptions.h"

#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "platform/Plist.h"
#include "foundation/base/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

using platform::PlistValue;

namespace {

constexpr const char* kFileName = "globalConfig";
constexpr const char* kFontSizeKey = "FontSizeKey";
constexpr const char* kFontNameKey = "FontNameKey";
constexpr const char* kOnlineHelpKey = "OnlineHelpAddressKey";
// Two less than the 64 bytes of fontName, so a name copied into the cleared field is always
// followed by NULs.
constexpr size_t kFontNameChars = 62;

// Ties a key to the address of its field. The pointers lead into the records passed to numberKeys,
// so the table must not outlive them.
struct NumberKey {
    const char* key;
    uint32_t* field;
};

// The unsigned keys in file order; "FontSizeKey" follows them (signed in memory).
std::vector<NumberKey> numberKeys(BrsRec& b, MiscRec& m)
{
    // A field listed here is read, written and checked for its kind with no further code. The key
    // strings are the file's format: with one changed, files already on disk would read as 0 for
    // that field.
    return {{"ExcludeRepeateCancelledKey", &b.bExcludeRepeatCancelled},
            {"ExcludeLowSpeedKey", &b.bExcludeLowSpeed},
            {"ExcludeHighSpeedKey", &b.bExcludeHighSpeed},
            {"RequiredPercentKey", &b.bRequirePercent},
            {"LowSpeedKey", &b.lowSpeed},
            {"HighSpeedKey", &b.highSpeed},
            {"RequiredPercentValueKey", &b.requiredPercent},
            {"LockoutCompStoriesKey", &m.lockoutCompStories},
            {"LockoutWizardScreenKey", &m.lockoutWizardScreen},
            {"AllowManualOverrideKey", &m.allowManualOverride},
            {"ForceUsersToLogonKey", &m.forceUsersToLogon},
            {"AddUserFromLogonScreenKey", &m.addUserFromLogonScreen},
            {"LockoutMenuModeKey", &m.lockoutMenuMode},
            {"LockoutExpertModeKey", &m.lockoutExpertMode},
            {"ForceCourseInOrderKey", &m.forceCourseInOrder},
            {"ForceCourseCompletionKey", &m.forceCourseCompletion},
            {"HideBackToQuizButton", &m.hideBackToQuizButton}};
}

// Keeps the low 32 bits of the stored number, so -1 in the file becomes 4294967295.
uint32_t unsignedValue(const PlistValue* v) { return v ? static_cast<uint32_t>(v->toInt()) : 0; }

std::string filePath() { return ObjUtils::externalPath() + kFileName; }

} // namespace

GlobalOptions& GlobalOptions::instance()
{
    static GlobalOptions options;
    return options;
}

void GlobalOptions::loadOnce()
{
    // m_loaded is set at the end of loadOptionsPlist whatever the read gave, so a failed read is
    // not tried again on each call.
    if (!m_loaded)
        loadOptionsPlist();
}

void GlobalOptions::getBRSValues(BrsRec* rec)
{
    loadOnce();
    if (rec)
        *rec = m_brs;
}

bool GlobalOptions::saveBRSValues(const BrsRec* rec)
{
    // Loaded first, so saving one record never writes the other as zeros.
    loadOnce();
    // A null record changes nothing, yet the held settings are still written. The reserved words
    // are cleared in the held copy only; the caller's record stays as it is.
    if (rec) {
        m_brs = *rec;
        std::memset(m_brs.reserved, 0, sizeof m_brs.reserved);
    }
    return saveOptionsPlist();
}

void GlobalOptions::getBRSDefaults(BrsRec* rec)
{
    if (!rec)
        return;
    *rec = BrsRec{};
    rec->bExcludeRepeatCancelled = 1;
    rec->bExcludeLowSpeed = 1;
    rec->bExcludeHighSpeed = 1;
    rec->bRequirePercent = 1;
    rec->lowSpeed = 20;
    rec->highSpeed = 1500;
    rec->requiredPercent = 75;
}

void GlobalOptions::getMiscValues(MiscRec* rec)
{
    loadOnce();
    if (rec)
        *rec = m_misc;
}

bool GlobalOptions::saveMiscValues(const MiscRec* rec)
{
    loadOnce();
    if (rec) {
        m_misc = *rec;
        std::memset(m_misc.reserved, 0, sizeof m_misc.reserved);
        std::memset(m_misc.res, 0, sizeof m_misc.res);
    }
    return saveOptionsPlist();
}

void GlobalOptions::getMiscDefaults(MiscRec* rec)
{
    if (!rec)
        return;
    rec->lockoutCompStories = 1;
    rec->lockoutWizardScreen = 1;
    rec->allowManualOverride = 1;
    rec->forceUsersToLogon = 1;
    rec->addUserFromLogonScreen = 1;
    rec->lockoutMenuMode = 0;
    rec->lockoutExpertMode = 0;
    rec->forceCourseInOrder = 1;
    rec->forceCourseCompletion = 0;
    rec->fontSize = 18;
    rec->hideBackToQuizButton = 0;
    std::memset(rec->fontName, 0, sizeof rec->fontName);
    // Needs 8 bytes with the NUL, well within the field of 64.
    std::strcpy(rec->fontName, "ArialMT");
}

void GlobalOptions::loadOptionsPlist()
{
    PlistValue root;
    // A key that holds a value of another kind gets its default; the file as
    // it was is kept aside.
    const settingsfile::ReadResult result = settingsfile::readDictionary(filePath(), root, [](PlistValue& d) {
        // Both records must be filled before dictionary turns them into default values. The empty
        // address makes it leave out the help key, so that key is checked for its kind but has no
        // default. The lambda captures nothing, as the functions it calls are static or free.
        BrsRec b;
        MiscRec m;
        getBRSDefaults(&b);
        getMiscDefaults(&m);
        const PlistValue defaults = dictionary(b, m, QString());
        std::vector<settingsfile::Expected> expected{{kFontSizeKey, settingsfile::Kind::Number},
                                                     {kFontNameKey, settingsfile::Kind::String},
                                                     {kOnlineHelpKey, settingsfile::Kind::String}};
        for (const NumberKey& k : numberKeys(b, m))
            expected.push_back({k.key, settingsfile::Kind::Number});
        return settingsfile::dropWrong(d, expected, &defaults);
    });
    // Has to be set before the branches below, because saveOptionsPlist consults it.
    m_unreadable = result == settingsfile::ReadResult::Failed;
    if (root.isDict()) {
        // Writes through the pointers straight into the held records. A missing key stores 0 over
        // the old value and does not bring back the default.
        for (const NumberKey& k : numberKeys(m_brs, m_misc))
            *k.field = unsignedValue(root.find(k.key));
        // The way back from the unsigned form dictionary writes: a size of -12 is stored as
        // 4294967284 and becomes -12 again here.
        m_misc.fontSize = static_cast<int32_t>(unsignedValue(root.find(kFontSizeKey)));
        const PlistValue* font = root.find(kFontNameKey);
        if (font && font->type() == PlistValue::Type::String) {
            // Converted before it is cut, so the limit counts Mac Roman bytes, one to a character,
            // and cannot split a UTF-8 sequence. Without a string under the key, the name held so
            // far stays.
            const std::string mac = platform::MacRoman::fromUtf8(font->toString());
            std::memset(m_misc.fontName, 0, sizeof m_misc.fontName);
            std::memcpy(m_misc.fontName, mac.data(), std::min(mac.size(), kFontNameChars));
        }
        const PlistValue* help = root.find(kOnlineHelpKey);
        m_onlineHelp = help && help->type() == PlistValue::Type::String
                           ? QString::fromStdString(help->toString()).trimmed()
                           : QString();
    } else {
        // The members are filled first because saveOptionsPlist writes from them. It does not call
        // loadOnce, so saving here, with m_loaded still false, cannot start another load.
        getBRSDefaults(&m_brs);
        getMiscDefaults(&m_misc);
        m_onlineHelp.clear();
        // A file that could not be read nor set aside is not overwritten.
        if (!m_unreadable)
            saveOptionsPlist();
    }
    // Passed on in every outcome, even when empty, so an address from an earlier load does not
    // linger in ObjUtils.
    ObjUtils::setOnlineHelpAddress(m_onlineHelp);
    m_loaded = true;
}

// Takes the records by value because numberKeys needs fields it could write to; the caller's
// records are not touched.
PlistValue GlobalOptions::dictionary(BrsRec brs, MiscRec misc, const QString& onlineHelp)
{
    PlistValue root = PlistValue::dict();
    for (const NumberKey& k : numberKeys(brs, misc))
        root.set(k.key, PlistValue::integer(*k.field));
    root.set(kFontSizeKey, PlistValue::integer(static_cast<uint32_t>(misc.fontSize)));
    // Bounded by the field's size, since a record given to saveMiscValues may fill all 64 bytes
    // and leave no NUL.
    const size_t fontLength = strnlen(misc.fontName, sizeof misc.fontName);
    root.set(kFontNameKey, PlistValue::string(platform::MacRoman::toUtf8(std::string_view(misc.fontName, fontLength))));
    if (!onlineHelp.isEmpty())
        root.set(kOnlineHelpKey, PlistValue::string(onlineHelp.toStdString()));
    return root;
}

bool GlobalOptions::saveOptionsPlist()
{
    const PlistValue root = dictionary(m_brs, m_misc, m_onlineHelp);
    // A file there that could not be read is not replaced by what was not read from it.
    if (m_unreadable)
        return false;
    std::string error;
    if (!platform::Plist::writeFile(filePath(), root, 0666, &error)) {
        filenotices::saveFailed(filePath(), error);
        return false;
    }
    filenotices::saveSucceeded(filePath());
    return true;
}

void GlobalOptions::resetForTesting()
{
    m_brs = BrsRec{};
    m_misc = MiscRec{};
    m_onlineHelp.clear();
    m_loaded = false;
    m_unreadable = false;
    // loadOptionsPlist leaves the address in ObjUtils as well, so clearing the members alone would
    // not undo a load.
    ObjUtils::setOnlineHelpAddress(QString());
}
