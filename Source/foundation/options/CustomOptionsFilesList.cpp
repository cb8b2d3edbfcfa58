/*
 * Loads one option set into memory, sorted by name, and answers lookups from that copy without
 * touching the file again. Each entry holds the converted options for callers and the raw record
 * for rewriting. Removing an option builds the file from the raw records of the others, and
 * changes the list after the write has succeeded. Indexes are positions in the sorted list and
 * hold until the list is reloaded or an option is removed.
 */
#include "foundation/options/CustomOptionsFilesList.h"

#include <algorithm>
#include <cstring>

#include "platform/AtomicFile.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

namespace {

// One text for both places that can find the set gone: loading it and removing from it.
void reportMissing(const std::string& setName)
{
    // The name goes in as an argument, never as part of the format.
    static const std::string kFormat = "The Custom Option file \"%s\" could not be found";
    std::string text = kFormat;
    text.replace(text.find("%s"), 2, setName);
    LeafAlert::messageWithTypeAndSeverity(text, 0, 0);
}

} // namespace

// A constructor returns no result, so a set that cannot be read shows up as a count of 0, the same
// as a set without options.
CustomOptionsFilesList::CustomOptionsFilesList(const std::string& setName)
    : m_setName(setName.substr(0, std::min<size_t>(setName.find('\0'), ObjUtils::kPathBufferSize - 1)))
{
    generateList();
}

bool CustomOptionsFilesList::generateList()
{
    // Emptied before anything can fail, so an early return never leaves the options of an earlier
    // load.
    m_pOptionsArray.clear();
    std::string path;
    if (!CustomOptionsFiles::getFilePathFromFileName(path, m_setName) || !ObjUtils::fileOrDirExists(path)) {
        reportMissing(m_setName);
        return false;
    }
    std::string bytes;
    const int err = CustomOptionsFiles::readSetFile(path, bytes);
    if (err != ObjUtils::kNoErr) {
        LeafAlert::displayOSErrAlternateErr(static_cast<int16_t>(err), ObjUtils::kFileReadUnknownErr);
        return false;
    }
    const size_t n = bytes.size() / optionspcfile::kRecordSize; // a shorter remainder is ignored
    m_pOptionsArray.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Entry e;
        // Copied before decoding, so the record can later be written back byte for byte, including
        // what the conversion does not carry over.
        std::memcpy(e.stored.data(), bytes.data() + i * optionspcfile::kRecordSize, e.stored.size());
        OptionsPCRec pc;
        // The size passed is exactly one record, so the length check in the decoder cannot fail
        // here and its result is not needed.
        decodeOptionsPCRec(e.stored.data(), e.stored.size(), pc);
        CustomOptionsFiles::swapOptionsPC(&pc);
        CustomOptionsFiles::convertFromPCRecToOptions(&pc, &e.rec);
        // Taken from the decoded record and not from e.rec, whose name field is shorter and may
        // hold a cut name.
        e.storedName = pc.name;
        m_pOptionsArray.push_back(std::move(e));
    }
    // std::string compares bytes as unsigned; stable, so equal names keep file order.
    std::stable_sort(m_pOptionsArray.begin(), m_pOptionsArray.end(),
                     [](const Entry& a, const Entry& b) { return a.storedName < b.storedName; });
    // An existing file with no whole record is still a success, with an empty list.
    return true;
}

int CustomOptionsFilesList::indexOfEqualString(const std::string& optionName) const
{
    const std::string wanted = optionName.substr(0, optionName.find('\0'));
    // Equal names keep file order, so the match found is the one stored earliest.
    for (size_t i = 0; i < m_pOptionsArray.size(); ++i)
        if (m_pOptionsArray[i].storedName == wanted)
            return static_cast<int>(i);
    return -1;
}

int CustomOptionsFilesList::indexOfEqualString(const QString& optionName) const
{
    std::string macRoman;
    // Text that has no Mac Roman form cannot equal a stored name, so it counts as not found.
    if (!platform::MacRoman::fromQStringStrict(optionName, macRoman))
        return -1;
    return indexOfEqualString(macRoman);
}

std::string CustomOptionsFilesList::nameAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_pOptionsArray[static_cast<size_t>(index)].storedName;
}

QString CustomOptionsFilesList::stringAtIndex(int index) const
{
    return platform::MacRoman::toQString(nameAtIndex(index));
}

bool CustomOptionsFilesList::getCStringAtIndexWithSize(char* buffer, int index, int size) const
{
    if (!buffer || size <= 0)
        return false;
    // Done before the index check, so a bad index still leaves an empty string in the buffer.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (index < 0 || index >= count())
        return false;
    const std::string& name = m_pOptionsArray[static_cast<size_t>(index)].storedName;
    // With size 4, "Speed" is copied as "Spe"; the fourth byte is the NUL left by the clearing.
    std::memcpy(buffer, name.data(), std::min(name.size(), static_cast<size_t>(size - 1)));
    return true;
}

// The pointer goes stale when the list is reloaded, loses an option or is destroyed, so copy the
// record to keep it.
const OptionFileRec* CustomOptionsFilesList::optionFileRecFromIndex(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_pOptionsArray[static_cast<size_t>(index)].rec;
}

bool CustomOptionsFilesList::removeOptionAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    std::string path;
    if (!CustomOptionsFiles::getFilePathFromFileName(path, m_setName) || !ObjUtils::fileOrDirExists(path)) {
        reportMissing(m_setName);
        return false;
    }
    if (const int err = CustomOptionsFiles::checkWritable(path); err != ObjUtils::kNoErr) {
        LeafAlert::displayOSErrAlternateErr(static_cast<int16_t>(err), ObjUtils::kFileReadUnknownErr);
        return false;
    }
    // Each remaining record is written back as it was stored, in name order.
    std::string bytes;
    // The index check at the top ensures at least one entry, so size() - 1 cannot wrap round.
    bytes.reserve((m_pOptionsArray.size() - 1) * optionspcfile::kRecordSize);
    for (size_t i = 0; i < m_pOptionsArray.size(); ++i)
        if (static_cast<int>(i) != index)
            bytes.append(reinterpret_cast<const char*>(m_pOptionsArray[i].stored.data()),
                         m_pOptionsArray[i].stored.size());
    // The whole set is replaced in one step, so a failed write leaves it as it was.
    if (!platform::AtomicFile::write(path, bytes)) {
        LeafAlert::displayOSErrAlternateErr(ObjUtils::kIoErr, ObjUtils::kFileReadUnknownErr);
        return false;
    }
    // Entries behind the removed one move down by one, so indexes a caller kept past this point no
    // longer fit.
    m_pOptionsArray.erase(m_pOptionsArray.begin() + index);
    return true;
}
