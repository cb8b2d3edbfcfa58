/*
 * Holds one options record for the whole process and mirrors it in a file in the current user's
 * folder. Setting options saves them at once, and getting them fills in and saves the defaults
 * while the speed is still 0. Loading creates a missing file, but saving writes only to one that
 * exists, so a load has to come first for a new user. A file that could not be read is remembered
 * by its path, and saves to it are skipped until a later load succeeds in reading or creating it.
 */
#include "foundation/options/CurrentOptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SettingsFile.h"
#include "foundation/options/StandardOptions.h"

namespace {

constexpr const char* kOptionsFileName = "options";

int32_t swap(int32_t v) { return ObjUtils::swap32bits(v); }
uint32_t swap(uint32_t v) { return static_cast<uint32_t>(ObjUtils::swap32bits(static_cast<int32_t>(v))); }

void swapColor(const ColorRec& s, ColorRec& d)
{
    d.r = swap(s.r);
    d.g = swap(s.g);
    d.b = swap(s.b);
    d.a = swap(s.a);
}

// True when the file is there and may be written (it is never created here).
bool writableFile(const std::string& path)
{
    // Opening without O_CREAT or O_TRUNC leaves the file as it is. When it fails, errno is still
    // that of open, which saveOptionsFile reads to tell a missing file from an unwritable one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

CurrentOptions& CurrentOptions::instance()
{
    static CurrentOptions holder;
    return holder;
}

void CurrentOptions::resetForTesting()
{
    m_optRec = OptionsRec{};
    m_unreadPath.clear();
}

// An empty result means there is no valid user or no folder; loading then answers false and saving
// does nothing.
std::string CurrentOptions::optionsFilePath()
{
    LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.validUser())
        return {};
    std::string folder = admin.userFolderPath(admin.getCstrUserName());
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder.push_back('/');
    return folder + kOptionsFileName;
}

void CurrentOptions::getOptions(OptionsRec* rec)
{
    // A speed of 0 marks a record not filled in yet. This runs even for a null rec, so the call
    // can still set and save the defaults.
    if (m_optRec.speed == 0) {
        StandardOptions::defaultWindowOptions(&m_optRec);
        saveOptionsFile();
    }
    if (rec)
        *rec = m_optRec;
}

void CurrentOptions::setOptions(const OptionsRec* rec)
{
    if (!rec)
        return;
    m_optRec = *rec;
    saveOptionsFile();
}

bool CurrentOptions::loadOptionsFile()
{
    const std::string path = optionsFilePath();
    if (path.empty())
        return false;

    if (ObjUtils::fileOrDirExists(path)) {
        std::string bytes;
        if (!platform::AtomicFile::read(path, bytes)) {
            // Keep the record and leave the file alone until it can be read.
            m_unreadPath = path;
            filenotices::unreadable(path);
            return false;
        }
        m_unreadPath.clear();
        // A short file gives the defaults for whatever it does not hold.
        OptionsRec read = m_optRec;
        StandardOptions::defaultWindowOptions(&read);
        const bool whole = decodeOptionsRec(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), read);
        // Only here does the held record change, so a failed read above leaves the options in use
        // untouched.
        swapValuesFromTo(&read, &m_optRec);
        // A file of another length is damaged: it is kept aside and the
        // options read from it are written whole in its place.
        if ((!whole || bytes.size() != optionsfile::kSize) && settingsfile::setAside(path)) {
            // The file must be created again before the save, because setting it aside left
            // nothing at the path and saveOptionsFile does not write to a missing file.
            FileRef created;
            ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "????", "bina", &created);
            saveOptionsFile();
        }
        return true;
    }

    FileRef created;
    if (ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "????", "bina", &created) !=
        ObjUtils::kNoErr)
        return false;
    // Has to come before the save, which returns at once while the path is still marked as unread.
    m_unreadPath.clear();
    StandardOptions::defaultWindowOptions(&m_optRec);
    saveOptionsFile();
    return true;
}

void CurrentOptions::saveOptionsFile()
{
    const std::string path = optionsFilePath();
    // Skipping the unread path keeps a file whose content was never seen from being overwritten
    // with the options in memory.
    if (path.empty() || path == m_unreadPath)
        return;
    if (!writableFile(path)) {
        // A file deleted meanwhile comes back at the next load; one that is
        // there and cannot be written is a failed save.
        if (errno != ENOENT)
            filenotices::saveFailed(path, std::strerror(errno));
        return;
    }
    OptionsRec out;
    // Converts into a separate record, so the one in memory keeps the order the program works
    // with.
    swapValuesFromTo(&m_optRec, &out);
    // The atomic write keeps the old file whole when it fails.
    std::string error;
    if (platform::AtomicFile::write(path, encodeOptionsRec(out), 0666, &error))
        filenotices::saveSucceeded(path);
    else
        filenotices::saveFailed(path, error);
}

// Serves both directions, from file to memory on load and back on save. The whole record is copied
// first, so fields not listed below pass unchanged; a new multi-byte number in OptionsRec needs
// its own line here. Each field is read and written once, so src and dst may be the same record.
void CurrentOptions::swapValuesFromTo(const OptionsRec* src, OptionsRec* dst)
{
    if (!src || !dst)
        return;
    *dst = *src;
    dst->lowSpeed = swap(src->lowSpeed);
    dst->highSpeed = swap(src->highSpeed);
    dst->speed = swap(src->speed);
    dst->speechSpeed = swap(src->speechSpeed);
    dst->timer = swap(src->timer);
    dst->unit = static_cast<uint16_t>(ObjUtils::swap16bits(static_cast<int16_t>(src->unit)));
    dst->windowX = swap(src->windowX);
    dst->windowY = swap(src->windowY);
    dst->windowWidth = swap(src->windowWidth);
    dst->windowHeight = swap(src->windowHeight);
    dst->burst.burstType = swap(src->burst.burstType);
    dst->burst.burstNum = swap(src->burst.burstNum);
    const DelayRec& sd = src->delay;
    DelayRec& dd = dst->delay;
    dd.longWordDelay = swap(sd.longWordDelay);
    dd.wordLength = swap(sd.wordLength);
    dd.sentenceDelay = swap(sd.sentenceDelay);
    dd.punctuationDelay = swap(sd.punctuationDelay);
    dd.beginningOfLineDelay = swap(sd.beginningOfLineDelay);
    dd.beginningOfPageDelay = swap(sd.beginningOfPageDelay);
    dd.minimumDelay = swap(sd.minimumDelay);
    swapColor(src->font.fontColor, dst->font.fontColor);
    swapColor(src->font.backgroundColor, dst->font.backgroundColor);
    swapColor(src->font.highlightBackgroundColor, dst->font.highlightBackgroundColor);
    swapColor(src->font.highlightFontColor, dst->font.highlightFontColor);
    dst->font.margin = swap(src->font.margin);
    dst->font.style = swap(src->font.style);
    dst->font.size = swap(src->font.size);
    dst->displayMode.mode = swap(src->displayMode.mode);
    dst->displayMode.modeOpt = swap(src->displayMode.modeOpt);
    dst->displayMode.modeOptNum = swap(src->displayMode.modeOptNum);
}
