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
constexpr mode_t kFileMode = 0666;

std::string_view fieldText(const char* field) { return {field, strnlen(field, ScoreRec::kNameSize)}; }

bool sameTest(const ScoreRec& a, const ScoreRec& b)
{
    return fieldText(a.storyName) == fieldText(b.storyName) && fieldText(a.setName) == fieldText(b.setName);
}

bool sameResult(const ScoreRec& a, const ScoreRec& b)
{
    return a.speed == b.speed && a.percent == b.percent && std::memcmp(&a.time, &b.time, sizeof a.time) == 0 &&
           sameTest(a, b) && fieldText(a.optionSet) == fieldText(b.optionSet) &&
           fieldText(a.option) == fieldText(b.option) && a.normalMode == b.normalMode;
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
    m_setAsidePath.clear();
    m_state = FileState::NoFile;
    const std::string path = filePath();
    // Taken before reading: a change while reading makes the next look read again.
    m_stamp = scoresfile::stampOf(path);
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        if (!path.empty() && errno != ENOENT && errno != ENOTDIR)
            m_state = FileState::Unreadable;
        return false;
    }
    if (m_stamp && S_ISREG(st.st_mode) && scoresfile::recall(path, *m_stamp, m_pScoresList)) {
        m_state = FileState::Read;
        return true;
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
    scoresfile::noteFileRead();
    // A file as this program writes it is read in one pass.
    if (std::vector<ScoreRec> plain; scoresfile::readPlain(bytes, plain)) {
        m_pScoresList.assign(std::move(plain));
        m_state = FileState::Read;
        if (m_stamp)
            scoresfile::remember(path, *m_stamp, m_pScoresList);
        return true;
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
        // The list read is this function's own: its results are looked at in place.
        auto& list = const_cast<PlistValue&>(*scores);
        m_pScoresList.results.reserve(list.size());
        m_pScoresList.kept.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            PlistValue& entry = list.at(i);
            // A field of the wrong kind is left out (it reads as 0 or empty).
            if (entry.isDict() && settingsfile::dropWrong(entry, fields)) {
                m_pScoresList.append(entry, scoresfile::decode(entry));
                continue;
            }
            m_state = FileState::Damaged;
            if (entry.isDict())
                m_pScoresList.append(entry, scoresfile::decode(entry));
        }
    }
    // Only a file read whole is kept in memory.
    if (m_state == FileState::Read && m_stamp)
        scoresfile::remember(path, *m_stamp, m_pScoresList);
    return m_state == FileState::Read;
}

void ScoresList::readAgainIfChanged()
{
    if (scoresfile::stampOf(filePath()) != m_stamp)
        loadFile();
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
    // Written whole through a temporary: a failed write keeps the old file.
    std::string error;
    if (!platform::AtomicFile::write(path, scoresfile::toXml(m_pScoresList), kFileMode, &error)) {
        filenotices::saveFailed(path, error);
        return false;
    }
    filenotices::saveSucceeded(path);
    if (m_state == FileState::NoFile)
        m_state = FileState::Read;
    // The file is now what this list holds.
    m_stamp = scoresfile::stampOf(path);
    if (m_stamp)
        scoresfile::remember(path, *m_stamp, m_pScoresList);
    return true;
}

bool ScoresList::scoreAtIndex(ScoreRec* out, int index) const
{
    if (!out || index < 0 || index >= count())
        return false;
    *out = m_pScoresList.results[static_cast<size_t>(index)];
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
    readAgainIfChanged();
    m_pScoresList.append(stored);
    return saveFile();
}

bool ScoresList::removeScoreAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    const ScoreRec meant = m_pScoresList.results[static_cast<size_t>(index)];
    const auto meantEntry = m_pScoresList.kept[static_cast<size_t>(index)];
    const auto before = m_stamp;
    readAgainIfChanged();
    if (m_stamp != before) {
        // Read again: the result meant is looked for where the file has it now.
        auto same = [&](size_t i) {
            const auto& entry = m_pScoresList.kept[i];
            return sameResult(m_pScoresList.results[i], meant) &&
                   (entry == meantEntry || (entry && meantEntry && *entry == *meantEntry));
        };
        size_t at = static_cast<size_t>(index);
        if (at >= m_pScoresList.results.size() || !same(at)) {
            at = 0;
            while (at < m_pScoresList.results.size() && !same(at))
                ++at;
            if (at == m_pScoresList.results.size())
                return false; // no longer there
        }
        index = static_cast<int>(at);
    }
    m_pScoresList.erase(static_cast<size_t>(index));
    return saveFile();
}

bool ScoresList::removeAllScores()
{
    readAgainIfChanged();
    // One write of the empty list: the same file as removing one by one.
    m_pScoresList.clear();
    return saveFile();
}

bool ScoresList::isValidStoryForSet(std::string_view storyName, std::string_view setName) const
{
    ScoreRec wanted;
    ScoreRec::copyName(wanted.storyName, storyName);
    ScoreRec::copyName(wanted.setName, setName);
    return std::any_of(scores().begin(), scores().end(), [&](const ScoreRec& r) { return sameTest(r, wanted); });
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
    ScoreTestKeys seen(brs.bExcludeRepeatCancelled ? scores().size() : 0);
    for (const ScoreRec& r : scores()) {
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
