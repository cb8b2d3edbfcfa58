#include "foundation/stores/ScoresList.h"

#include "platform/AtomicFile.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/base/SettingsFile.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/MacRoman.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using platform::PlistValue;

namespace {

constexpr const char* kScoresKey = "Scores";
constexpr const char* kSpeedKey = "SpeedValue";
constexpr const char* kPercentKey = "PercentComp";
constexpr const char* kSecondsKey = "Seconds";
constexpr const char* kNameKey = "Name";
constexpr const char* kSetNameKey = "SetName";
constexpr const char* kOptionSetKey = "PreSetOptionSet";
constexpr const char* kOptionKey = "PreSetOption";
constexpr const char* kNormalModeKey = "NormalMode";
constexpr mode_t kFileMode = 0666;

std::string_view fieldText(const char* field) { return {field, strnlen(field, ScoreRec::kNameSize)}; }

// A name of the file as Mac Roman; one that has no Mac Roman form or does not
// fit the field reads as empty.
void readName(const PlistValue& dict, const char* key, char (&field)[ScoreRec::kNameSize])
{
    std::memset(field, 0, sizeof field);
    const PlistValue* v = dict.find(key);
    std::string mac;
    if (v && platform::MacRoman::fromUtf8Strict(v->toString(), mac) && mac.size() <= ScoreRec::kMaxNameLength &&
        mac.find('\0') == std::string::npos)
        std::memcpy(field, mac.data(), mac.size());
}

ScoreRec decode(const PlistValue& dict)
{
    ScoreRec rec;
    auto number = [&](const char* key) { const PlistValue* v = dict.find(key); return v ? v->toInt() : 0; };
    rec.speed = static_cast<int32_t>(number(kSpeedKey));
    rec.percent = static_cast<int32_t>(number(kPercentKey));
    const PlistValue* seconds = dict.find(kSecondsKey);
    rec.time = seconds ? seconds->toReal() : 0;
    readName(dict, kNameKey, rec.storyName);
    readName(dict, kSetNameKey, rec.setName);
    readName(dict, kOptionSetKey, rec.optionSet);
    readName(dict, kOptionKey, rec.option);
    const PlistValue* mode = dict.find(kNormalModeKey);
    rec.normalMode = mode && mode->toBool() ? 1 : 0;
    return rec;
}

PlistValue encode(const ScoreRec& rec)
{
    auto name = [](const char* field) { return PlistValue::string(platform::MacRoman::toUtf8(fieldText(field))); };
    PlistValue d = PlistValue::dict();
    d.set(kSpeedKey, PlistValue::integer(rec.speed));
    d.set(kPercentKey, PlistValue::integer(rec.percent));
    d.set(kSecondsKey, PlistValue::real(rec.time));
    d.set(kNameKey, name(rec.storyName));
    d.set(kSetNameKey, name(rec.setName));
    d.set(kOptionSetKey, name(rec.optionSet));
    d.set(kOptionKey, name(rec.option));
    d.set(kNormalModeKey, PlistValue::boolean(rec.normalMode != 0));
    return d;
}

bool sameTest(const ScoreRec& a, const ScoreRec& b)
{
    return fieldText(a.storyName) == fieldText(b.storyName) && fieldText(a.setName) == fieldText(b.setName);
}

} // namespace

void ScoreRec::copyName(char (&field)[kNameSize], std::string_view macRoman)
{
    std::memset(field, 0, sizeof field);
    const size_t n = std::min({macRoman.size(), kMaxNameLength, macRoman.find('\0')});
    std::memcpy(field, macRoman.data(), n);
}

// ---------------------------------------------------------------- the list

void ScoresList::initWithUser(const std::string& macRomanUserName)
{
    mUsername = macRomanUserName;
    loadFile();
}

std::string ScoresList::filePath() const
{
    const std::string folder = LeafAdmin::instance().userFolderPath(mUsername);
    return folder.empty() ? std::string() : folder + kFileName;
}

bool ScoresList::loadFile()
{
    m_pScoresList.clear();
    m_scores.clear();
    m_setAsidePath.clear();
    m_state = FileState::NoFile;
    const std::string path = filePath();
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        if (!path.empty() && errno != ENOENT && errno != ENOTDIR)
            m_state = FileState::Unreadable;
        return false;
    }
    std::string bytes;
    if (S_ISLNK(st.st_mode)) {
        m_state = FileState::Damaged; // a link is not followed; the next change sets it aside
        return false;
    }
    if (!S_ISREG(st.st_mode) || !platform::AtomicFile::read(path, bytes)) {
        m_state = FileState::Unreadable;
        filenotices::unreadable(path);
        return false;
    }
    PlistValue root;
    if (!platform::Plist::parse(bytes, root) || !root.isDict()) {
        m_state = FileState::Damaged;
        return false;
    }
    const PlistValue* scores = root.find(kScoresKey);
    if (scores && !scores->isArray()) {
        m_state = FileState::Damaged;
        return false;
    }
    m_state = FileState::Read;
    if (scores) {
        // A result that is no dictionary is left out; the others stay, and
        // the file as it was is set aside at the next change.
        using settingsfile::Kind;
        const std::vector<settingsfile::Expected> fields = {
            {"SpeedValue", Kind::Number},     {"PercentComp", Kind::Number}, {"Seconds", Kind::Number},
            {"Name", Kind::String},           {"SetName", Kind::String},     {"PreSetOptionSet", Kind::String},
            {"PreSetOption", Kind::String},   {"NormalMode", Kind::Number}};
        for (PlistValue entry : scores->elements()) {
            // A field of the wrong kind is left out (it reads as 0 or empty).
            if (entry.isDict() && settingsfile::dropWrong(entry, fields)) {
                m_pScoresList.push_back(std::move(entry));
                continue;
            }
            m_state = FileState::Damaged;
            if (entry.isDict())
                m_pScoresList.push_back(std::move(entry));
        }
        m_scores.reserve(m_pScoresList.size());
        for (const PlistValue& entry : m_pScoresList)
            m_scores.push_back(decode(entry));
    }
    return m_state == FileState::Read;
}

bool ScoresList::setDamagedFileAside(const std::string& path)
{
    // Never replaces an earlier damaged file: each one may hold results.
    if (!settingsfile::setAside(path, &m_setAsidePath))
        return false;
    m_state = FileState::SetAside;
    return true;
}

bool ScoresList::saveFile()
{
    const std::string path = filePath();
    if (path.empty() || m_state == FileState::Unreadable)
        return false;
    if (m_state == FileState::Damaged && !setDamagedFileAside(path))
        return false;
    PlistValue list = PlistValue::array();
    for (const PlistValue& entry : m_pScoresList)
        list.append(entry);
    PlistValue root = PlistValue::dict();
    root.set(kScoresKey, std::move(list));
    // Written whole through a temporary: a failed write keeps the old file.
    std::string error;
    if (!platform::Plist::writeFile(path, root, kFileMode, &error)) {
        filenotices::saveFailed(path, error);
        return false;
    }
    filenotices::saveSucceeded(path);
    if (m_state == FileState::NoFile)
        m_state = FileState::Read;
    return true;
}

bool ScoresList::scoreAtIndex(ScoreRec* out, int index) const
{
    if (!out || index < 0 || index >= count())
        return false;
    *out = m_scores[static_cast<size_t>(index)];
    return true;
}

bool ScoresList::addScore(const ScoreRec& rec)
{
    ScoreRec stored = rec;
    // The fields are NUL-terminated, whatever the caller filled in.
    stored.storyName[ScoreRec::kMaxNameLength] = '\0';
    stored.setName[ScoreRec::kMaxNameLength] = '\0';
    stored.optionSet[ScoreRec::kMaxNameLength] = '\0';
    stored.option[ScoreRec::kMaxNameLength] = '\0';
    m_pScoresList.push_back(encode(stored));
    m_scores.push_back(stored);
    return saveFile();
}

bool ScoresList::removeScoreAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_pScoresList.erase(m_pScoresList.begin() + index);
    m_scores.erase(m_scores.begin() + index);
    return saveFile();
}

bool ScoresList::removeAllScores()
{
    // One write of the empty list: the same file as removing one by one.
    m_pScoresList.clear();
    m_scores.clear();
    return saveFile();
}

bool ScoresList::isValidStoryForSet(std::string_view storyName, std::string_view setName) const
{
    ScoreRec wanted;
    ScoreRec::copyName(wanted.storyName, storyName);
    ScoreRec::copyName(wanted.setName, setName);
    return std::any_of(m_scores.begin(), m_scores.end(), [&](const ScoreRec& r) { return sameTest(r, wanted); });
}

bool ScoresList::compTestEqualTo(const ScoreRec& a, const ScoreRec& b) { return sameTest(a, b); }

size_t ScoreTestKeys::Hash::operator()(const ScoreRec* r) const
{
    const size_t story = std::hash<std::string_view>()(fieldText(r->storyName));
    return story ^ (std::hash<std::string_view>()(fieldText(r->setName)) + 0x9E3779B97F4A7C15ull + (story << 6) +
                    (story >> 2));
}

bool ScoreTestKeys::Same::operator()(const ScoreRec* a, const ScoreRec* b) const { return sameTest(*a, *b); }

// ---------------------------------------------------------------- base reading speed

bool ScoresList::isValidScoreWithFilter(const ScoreRec& rec, const BrsRec& brs)
{
    const auto speed = static_cast<uint32_t>(rec.speed);
    const auto percent = static_cast<uint32_t>(rec.percent);
    if (rec.normalMode != 1 || rec.percent == -1)
        return false;
    if (brs.bExcludeLowSpeed && speed < brs.lowSpeed)
        return false;
    if (brs.bExcludeHighSpeed && speed > brs.highSpeed)
        return false;
    return !(brs.bRequirePercent && percent < brs.requiredPercent);
}

int32_t ScoresList::getCurrentUserBRS() const
{
    BrsRec brs;
    GlobalOptions::instance().getBRSValues(&brs);
    return baseReadingSpeedWithFilter(brs);
}

int32_t ScoresList::baseReadingSpeedWithFilter(const BrsRec& brs) const
{
    const ScoreRec* latest = nullptr;
    ScoreTestKeys seen(brs.bExcludeRepeatCancelled ? m_scores.size() : 0);
    for (const ScoreRec& r : m_scores) {
        // Only the first take of a story counts, whatever became of it.
        if (brs.bExcludeRepeatCancelled && !seen.insert(r))
            continue;
        if (!isValidScoreWithFilter(r, brs))
            continue;
        if (!latest || r.time > latest->time)
            latest = &r;
    }
    return latest ? latest->speed : 0;
}
