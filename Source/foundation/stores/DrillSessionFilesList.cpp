/*
 * Loads a drill set file into DrillRec objects, lets callers edit them in memory and writes the
 * whole list back. Construction runs generateList, which reads the bytes, passes them to
 * parseDrills and sorts the result. m_bDamaged links loading to saving: saveToFile refuses while
 * it is set, and saveToFileAskingForDamaged clears it only once the file has been set aside. Both
 * ways of saving end in writeList, and edits reach the disk only through them.
 */
#include "foundation/stores/DrillSessionFilesList.h"

#include "platform/AtomicFile.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SettingsFile.h"
#include "platform/StringTables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void showNotFound(const std::string& setName)
{
    LeafAlert::messageWithTypeAndSeverity(
        QStringLiteral("The Drill \"%1\" was not found.").arg(platform::MacRoman::toQString(setName)), 0, 0);
}

void showError(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)),
                                          0, 1);
}

bool sameName(const char* a, const std::string& b)
{
    // Names are compared on their first 254 bytes.
    return std::strncmp(a, b.c_str(), 254) == 0;
}

} // namespace

DrillSessionFilesList::DrillSessionFilesList(const std::string& setName)
    : m_setName(setName.substr(0, 1023))
{
    generateList();
}

void DrillSessionFilesList::generateList()
{
    // Cleared before the checks, so that an early return leaves no drills from a previous load.
    m_pDrillListArray.clear();
    m_bDamaged = false;
    const std::string path = DrillSessionFiles::filePath(m_setName);
    if (path.empty() || !FileRef(path).isValid()) {
        showNotFound(m_setName);
        return;
    }
    std::string bytes;
    // Reset so that the error shown after a failed read can't stem from an earlier call.
    errno = 0;
    if (!platform::AtomicFile::read(path, bytes)) {
        LeafAlert::displayOSErrAlternateErr(ObjUtils::osErrFromErrno(errno), ObjUtils::kFileReadUnknownErr);
        return;
    }
    m_bDamaged = !parseDrills(bytes, m_pDrillListArray);
    if (m_bDamaged)
        showError("DrillDataBaseInvalid");
    sortDrills();
}

bool DrillSessionFilesList::parseDrills(std::string_view bytes, std::vector<std::unique_ptr<DrillRec>>& drills)
{
    drills.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t pos = 0;
    while (pos < size) {
        // Fewer bytes than a header mean a cut-off file. An empty file never enters the loop and
        // is a valid set without drills.
        if (size - pos < drillrecords::kHeaderSize)
            return false;
        auto drill = std::make_unique<DrillRec>();
        drill->header = drillrecords::decodeHeader(data + pos);
        pos += drillrecords::kHeaderSize;
        const int16_t n = drill->header.sessionCount;
        // Checks that all sessions fit before any is decoded: with room for 2 whole sessions, a
        // count of 3 is damage. The drill is added only after its sessions, so an incomplete one
        // never enters the list.
        if (n < 0 || size_t(n) > (size - pos) / drillrecords::kSessionSize)
            return false;
        for (int16_t i = 0; i < n; ++i, pos += drillrecords::kSessionSize) {
            DrillSessionRec s = drillrecords::decodeSession(data + pos);
            // Without the marker the stored pace doesn't count and the default replaces it. The
            // marker itself stays as read until a save sets it.
            if (s.speechMarker != drillrecords::kSpeechMarkerValid)
                s.textToSpeechSpeed = drillrecords::kDefaultSpeechPace;
            drill->sessions.push_back(s);
        }
        drills.push_back(std::move(drill));
    }
    return true;
}

bool DrillSessionFilesList::saveToFileAskingForDamaged()
{
    if (!m_bDamaged)
        return saveToFile();
    const std::string path = DrillSessionFiles::filePath(m_setName);
    // With the flag still set, saveToFile reports the damage and returns false, so the user isn't
    // asked about a save that can't take place.
    if (path.empty() || ObjUtils::readOnlyName(m_setName) || !FileRef(path).isValid())
        return saveToFile();
    const std::string aside = settingsfile::asideName(path);
    // The question shows only the file name of the aside path. Without a slash, npos + 1 wraps to
    // 0 and the whole string is used.
    const QString question = platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("DrillSetDamagedSave"))
                                 .arg(platform::MacRoman::toQString(m_setName),
                                      QString::fromStdString(aside.substr(aside.rfind('/') + 1)));
    // An answer other than 1 leaves the file, the list and the flag as they are.
    if (LeafAlert::questionAndType(question, 1) != 1)
        return false;
    if (!settingsfile::setAside(path)) {
        LeafAlert::displayOSErrAlternateErr(ObjUtils::osErrFromErrno(errno), ObjUtils::kFileReadUnknownErr);
        return false;
    }
    // The list may be written now that the damaged file is set aside. writeList is called directly
    // because saveToFile insists on an existing file at this path.
    m_bDamaged = false;
    return writeList(path);
}

bool DrillSessionFilesList::saveToFile()
{
    if (m_bDamaged) {
        showError("DrillDataBaseInvalid");
        return false;
    }
    // A built-in set is refused without a message, unlike the other refusals here.
    if (ObjUtils::readOnlyName(m_setName))
        return false;
    const std::string path = DrillSessionFiles::filePath(m_setName);
    if (path.empty() || !FileRef(path).isValid()) {
        showNotFound(m_setName);
        return false;
    }
    return writeList(path);
}

bool DrillSessionFilesList::writeList(const std::string& path)
{
    std::string bytes;
    for (const auto& drill : m_pDrillListArray) {
        // Works on a copy and takes the count from the sessions actually held, so the count
        // written always matches the records that follow it.
        DrillHeader header = drill->header;
        header.sessionCount = static_cast<int16_t>(drill->sessions.size());
        const auto h = drillrecords::encodeHeader(header);
        bytes.append(reinterpret_cast<const char*>(h.data()), h.size());
        // A copy again: the bytes get the marker now, the sessions in memory only after the write
        // has succeeded, so a failed save leaves the list unchanged.
        for (DrillSessionRec s : drill->sessions) {
            s.speechMarker = drillrecords::kSpeechMarkerValid;
            const auto b = drillrecords::encodeSession(s);
            bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
    }
    errno = 0;
    if (!platform::AtomicFile::write(path, bytes)) {
        LeafAlert::displayOSErrAlternateErr(ObjUtils::osErrFromErrno(errno), ObjUtils::kFileReadUnknownErr);
        return false;
    }
    for (const auto& drill : m_pDrillListArray)
        for (auto& s : drill->sessions)
            s.speechMarker = drillrecords::kSpeechMarkerValid;
    return true;
}

void DrillSessionFilesList::sortDrills()
{
    // Drills that compare equal keep their order, so a drill just appended under an existing name
    // ends up behind the one already there.
    std::stable_sort(m_pDrillListArray.begin(), m_pDrillListArray.end(),
                     [](const auto& a, const auto& b) { return compareDrillNames(*a, *b) < 0; });
}

DrillRec* DrillSessionFilesList::drillAtIndex(int index) const
{
    // The range check the other methods rely on: they may pass any index, including the -1 of a
    // failed name search, and test for nullptr.
    return index >= 0 && index < count() ? m_pDrillListArray[size_t(index)].get() : nullptr;
}

DrillRec* DrillSessionFilesList::drillByName(const char* name) const
{
    return name ? drillAtIndex(indexOfEqualString(name)) : nullptr;
}

int DrillSessionFilesList::indexOfEqualString(const std::string& name) const
{
    for (int i = 0; i < count(); ++i)
        if (sameName(m_pDrillListArray[size_t(i)]->header.name, name))
            return i;
    return -1;
}

QString DrillSessionFilesList::stringAtIndex(int index) const
{
    const DrillRec* d = drillAtIndex(index);
    return d ? platform::MacRoman::toQString(d->header.name) : QString();
}

int DrillSessionFilesList::sessionCountAtIndex(int index) const
{
    if (m_pDrillListArray.empty()) {
        showError("DrillDataBaseInvalid");
        return 0;
    }
    if (index < 0 || index >= count()) {
        showError("DrillSessionInvalid");
        // Drill 0 exists here, since the empty list has already returned.
        index = 0;
    }
    return m_pDrillListArray[size_t(index)]->header.sessionCount;
}

void DrillSessionFilesList::addNewDrillFromSessionWithName(const DrillSessionRec& session, const std::string& name)
{
    auto drill = std::make_unique<DrillRec>();
    drillrecords::setName(drill->header.name, name, drillrecords::kMaxDrillName);
    drill->sessions.push_back(session);
    drill->header.sessionCount = 1;
    m_pDrillListArray.push_back(std::move(drill));
    // Sorting can change the index of other drills, so indexes obtained earlier must be looked up
    // again. Pointers stay valid, because only the unique_ptrs are moved.
    sortDrills();
}

void DrillSessionFilesList::duplicateDrillAtIndexWithName(int index, const std::string& name)
{
    const DrillRec* from = drillAtIndex(index);
    if (!from)
        return;
    // Copies the header and sessions, so later edits to one drill don't touch the other; only the
    // name is replaced.
    auto drill = std::make_unique<DrillRec>(*from);
    drillrecords::setName(drill->header.name, name, drillrecords::kMaxDrillName);
    m_pDrillListArray.push_back(std::move(drill));
    sortDrills();
}

void DrillSessionFilesList::removeDrillAtIndex(int index)
{
    if (drillAtIndex(index))
        m_pDrillListArray.erase(m_pDrillListArray.begin() + index);
}

bool DrillSessionFilesList::addSessionAtIndex(const DrillSessionRec& session, int drillIndex)
{
    DrillRec* d = drillAtIndex(drillIndex);
    // The header counts sessions in 16 bits. Without this limit the cast below could make the
    // count negative, which parseDrills treats as damage.
    if (!d || d->sessions.size() >= size_t(drillrecords::kMaxSessions))
        return false;
    d->sessions.push_back(session);
    d->header.sessionCount = static_cast<int16_t>(d->sessions.size());
    return true;
}

bool DrillSessionFilesList::validSession(int sessionIndex, int drillIndex) const
{
    const DrillRec* d = drillAtIndex(drillIndex);
    return d && sessionIndex >= 0 && size_t(sessionIndex) < d->sessions.size();
}

void DrillSessionFilesList::updateSessionForSessionAtIndex(const DrillSessionRec& session, int sessionIndex,
                                                           int drillIndex)
{
    // Replaces the whole record, so the caller must also supply the fields that are to stay the
    // same.
    if (validSession(sessionIndex, drillIndex))
        drillAtIndex(drillIndex)->sessions[size_t(sessionIndex)] = session;
}

void DrillSessionFilesList::removeSessionIndexAtIndex(int sessionIndex, int drillIndex)
{
    if (!validSession(sessionIndex, drillIndex))
        return;
    DrillRec* d = drillAtIndex(drillIndex);
    d->sessions.erase(d->sessions.begin() + sessionIndex);
    // Keeps the header in step, as sessionCountAtIndex reads the count from there. Removing the
    // last session leaves the drill in the list with a count of 0.
    d->header.sessionCount = static_cast<int16_t>(d->sessions.size());
}
