/*
 * Keeps named option sets as flat files of fixed-size records and turns those records into reading
 * options and back. Set operations first resolve the name to a path through
 * getFilePathFromFileName. Adding an option converts the current options to the stored layout,
 * passes them through the byte-order hooks, encodes them and replaces the whole file;
 * CustomOptionsFilesList runs the reverse chain when it loads a set. Lookup and removal of an
 * option go through such a list, built anew for each call, so no state is held here between calls.
 */
#include "foundation/options/CustomOptionsFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/StandardOptions.h"

namespace {

// Nothing is put between the two parts, so externalPath() has to end in its own separator.
std::string optionsFolder() { return ObjUtils::externalPath() + CustomOptionsFiles::kFolderName + "/"; }

// Copies at most size - 1 bytes of src and a NUL; the rest of dst is cleared.
void copyName(char* dst, size_t size, const char* src)
{
    // Clearing comes first, so src must not overlap dst. It also supplies the NUL and leaves no
    // old bytes behind a short name.
    std::memset(dst, 0, size);
    size_t n = 0;
    // Written as n + 1 < size rather than n < size - 1, so a size of 0 cannot wrap round and
    // copies nothing.
    while (n + 1 < size && src[n] != '\0')
        ++n;
    std::memcpy(dst, src, n);
}

// Stored colours have no alpha, so a colour read from a set gets full alpha, 65535; rgbOf drops
// the alpha on the way out.
ColorRec opaque(const OptionsPCRec::Rgb& c) { return {c.r, c.g, c.b, 65535}; }
OptionsPCRec::Rgb rgbOf(const ColorRec& c) { return {c.r, c.g, c.b}; }

} // namespace

bool CustomOptionsFiles::getFilePathFromFileName(std::string& path, const std::string& setName)
{
    // Cleared before the checks, so a caller that gets false also holds an empty path and not an
    // old one.
    path.clear();
    if (ObjUtils::externalPath().empty())
        return false;
    // The suffix is added before the check because the whole of "name.db" has to be a valid file
    // name.
    const std::string fileName = setName + kSuffix;
    if (!ObjUtils::isValidName(fileName, 255))
        return false;
    const std::string folder = optionsFolder();
    // Success says nothing about whether the file exists. Callers that need an existing set test
    // the path themselves.
    path = folder + ObjUtils::diskNameIgnoringCase(folder, fileName);
    return true;
}

// The null check lets a caller ask just for the code. When the folder is missing, *ref is
// overwritten with an empty reference, so no earlier value survives.
int CustomOptionsFiles::getParentRef(FileRef* ref)
{
    const FileRef folder(optionsFolder());
    if (ref)
        *ref = folder.isDirectory() ? folder : FileRef();
    return folder.isDirectory() ? ObjUtils::kNoErr : ObjUtils::kFnfErr;
}

bool CustomOptionsFiles::createOptionsSet(const std::string& setName)
{
    std::string path;
    // Names beginning with "#" are the built-in sets, in this store as in the others.
    if (ObjUtils::readOnlyName(setName) || !getFilePathFromFileName(path, setName))
        return false;
    // The path already carries the spelling of an existing set, so asking for "work" beside
    // "Work.db" aims at "Work.db" and fails instead of making a second file.
    return ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "dosa", "dosa", nullptr) ==
           ObjUtils::kNoErr;
}

bool CustomOptionsFiles::duplicateOptionsSetWithNewSet(const std::string& oldName, const std::string& newName)
{
    std::string oldPath, newPath;
    // The order matters: the source is checked before the new file is created, so a wrong old name
    // leaves no empty set behind. createOptionsSet refuses a name already in use, which means the
    // cleanup below can only remove a file made by this call. A built-in set may be the source,
    // since just the new name is tested for "#".
    if (!getFilePathFromFileName(oldPath, oldName) || !ObjUtils::fileOrDirExists(oldPath) ||
        !createOptionsSet(newName) || !getFilePathFromFileName(newPath, newName))
        return false;
    if (ObjUtils::copyFileFromTo(FileRef(oldPath), FileRef(newPath)))
        return true;
    ObjUtils::removeFileWithPath(newPath); // no half-made duplicate is left behind
    return false;
}

bool CustomOptionsFiles::removeOptionsSet(const std::string& setName)
{
    std::string path;
    if (ObjUtils::readOnlyName(setName) || !getFilePathFromFileName(path, setName) ||
        !ObjUtils::fileOrDirExists(path))
        return false;
    ObjUtils::removeFileWithPath(path);
    // The answer comes from looking at the disk again, so a removal that did not happen is
    // reported as false.
    return !ObjUtils::fileOrDirExists(path);
}

// Collects the file in chunks until read returns 0. An empty file is a success with empty bytes,
// and the length need not be a multiple of the record size; callers deal with a remainder.
int CustomOptionsFiles::readSetFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // A set file that is a link is not followed: nothing outside the store is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return ObjUtils::osErrFromErrno(errno);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal can interrupt read before it delivers anything; that is no failure, so the
            // read is tried again.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may overwrite it.
            const int err = errno;
            ::close(fd);
            // What was read so far is dropped, so a caller cannot take the first part of a set for
            // the whole.
            bytes.clear();
            return ObjUtils::osErrFromErrno(err);
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ObjUtils::kNoErr;
}

int CustomOptionsFiles::checkWritable(const std::string& path)
{
    // Opened with neither O_CREAT nor O_TRUNC, so the test leaves a missing set missing and an
    // existing one with its bytes.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return ObjUtils::osErrFromErrno(errno);
    ::close(fd);
    return ObjUtils::kNoErr;
}

bool CustomOptionsFiles::addOptionToSet(const std::string& optionName, const std::string& setName)
{
    // Cut at a NUL and to the longest stored name, before the duplicate check,
    // so the name compared is the name that would be stored.
    std::string name = optionName.substr(0, std::min(optionName.find('\0'), kMaxAddedNameLength));
    // Also catches a name that starts with a NUL, which the cut above reduces to nothing.
    if (name.empty())
        return false;
    // Loading the list shows the user a message when the set is missing or unreadable. The list is
    // then empty and finds no duplicate, so it is the checks below that stop the call.
    const CustomOptionsFilesList list(setName);
    if (list.isDuplicate(name))
        return false;

    std::string path, bytes;
    if (!getFilePathFromFileName(path, setName) || checkWritable(path) != ObjUtils::kNoErr ||
        readSetFile(path, bytes) != ObjUtils::kNoErr)
        return false;

    // From here the steps mirror generateList in reverse: options to stored layout, byte-order
    // hooks, then encoding to bytes.
    OptionFileRec rec;
    CurrentOptions::instance().getOptions(&rec.options);
    copyName(rec.name, sizeof rec.name, name.c_str());
    OptionsPCRec pc;
    convertToPCRecFromOptions(&pc, &rec);
    swapOptionsPC(&pc);

    // Append after the last whole record: a stray remainder would otherwise
    // shift the new record out of step and make it unreadable.
    bytes.resize(bytes.size() / optionspcfile::kRecordSize * optionspcfile::kRecordSize);
    // With 1400 bytes on disk, 1400 / 692 gives 2 whole records, so the cut leaves 1384 bytes; the
    // new record starts at 1384 and the file grows to 2076.
    const size_t at = bytes.size();
    bytes.resize(at + optionspcfile::kRecordSize);
    encodeOptionsPCRec(pc, reinterpret_cast<unsigned char*>(bytes.data() + at));
    // The full contents are written back, not just the new record, so bytes must hold the existing
    // records too.
    return platform::AtomicFile::write(path, bytes);
}

bool CustomOptionsFiles::removeOptionFromSet(const std::string& optionName, const std::string& setName)
{
    if (ObjUtils::readOnlyName(setName))
        return false;
    CustomOptionsFilesList list(setName);
    // The index is a position in this list's sorted order, not in the file, so lookup and removal
    // have to use the same list object. If the set holds a name twice, the first match goes and
    // the other stays.
    const int index = list.indexOfEqualString(optionName);
    return index >= 0 && list.removeOptionAtIndex(index);
}

bool CustomOptionsFiles::getOptionsBySetNameAndOptionName(OptionFileRec* out, const std::string& setName,
                                                          const std::string& optionName)
{
    if (!out)
        return false;
    const CustomOptionsFilesList list(setName);
    const int index = list.indexOfEqualString(optionName);
    // An unknown name falls back to index 0, the first in name order, and still returns true. A
    // caller that needs the exact option has to compare out->name. In an empty set index 0 is out
    // of range too, which gives the null handled next.
    const OptionFileRec* found = list.optionFileRecFromIndex(index >= 0 ? index : 0);
    if (!found) {
        // An empty set: the defaults, so a run still has sound options.
        *out = OptionFileRec{};
        StandardOptions::defaultWindowOptions(&out->options);
        return false;
    }
    *out = *found;
    // Changes the caller's copy; the stored record keeps its own window size.
    if (ObjUtils::readOnlyName(setName)) {
        out->options.windowWidth = kWholeScreen;
        out->options.windowHeight = kWholeScreen;
    }
    return true;
}

// Fills the stored layout from a cleared record, so whatever is not assigned is zero. A null
// argument leaves the output untouched. Fields added here need their counterpart in
// convertFromPCRecToOptions, or they are lost on the next load.
void CustomOptionsFiles::convertToPCRecFromOptions(OptionsPCRec* pc, const OptionFileRec* rec)
{
    if (!pc || !rec)
        return;
    *pc = OptionsPCRec{};
    const OptionsRec& o = rec->options;
    copyName(pc->name, sizeof pc->name, rec->name);
    pc->speed = o.speed;
    pc->backgroundColor = rgbOf(o.font.backgroundColor);
    // The mode and its number are stored here and once more further down.
    // convertFromPCRecToOptions takes the later fields and ignores these copies.
    pc->modeCopy = o.displayMode.mode;
    pc->modeOptNumCopy1 = o.displayMode.modeOptNum;
    pc->modeOptNumCopy2 = o.displayMode.modeOptNum;
    pc->burstType = o.burst.burstType;
    pc->lowSpeed = o.lowSpeed;
    pc->highSpeed = o.highSpeed;
    pc->unit = o.unit;
    pc->bLongWordDelay = o.delay.bLongWordDelay;
    pc->longWordDelay = o.delay.longWordDelay;
    pc->wordLength = o.delay.wordLength;
    pc->bSentenceDelay = o.delay.bSentenceDelay;
    pc->sentenceDelay = o.delay.sentenceDelay;
    pc->bPuctuationDelay = o.delay.bPuctuationDelay;
    pc->punctuationDelay = o.delay.punctuationDelay;
    pc->bFixed = o.delay.bFixed;
    copyName(pc->fontName, sizeof pc->fontName, o.font.fontName);
    pc->fontColor = rgbOf(o.font.fontColor);
    // The style bits are split into separate fields: bit 1 is stored as 3 or 0, bits 2, 4 and 8 as
    // 1 or 0. Style 5 becomes bold = 3 and style4 = 1, and reads back as 4 + 1 = 5. Higher bits
    // are not kept.
    pc->bold = (o.font.style & 1) ? 3 : 0;
    pc->style4 = (o.font.style & 4) ? 1 : 0;
    pc->style8 = (o.font.style & 8) ? 1 : 0;
    pc->style2 = (o.font.style & 2) ? 1 : 0;
    pc->size = o.font.size;
    pc->windowX = o.windowX;
    pc->windowY = o.windowY;
    pc->windowWidth = o.windowWidth;
    pc->windowHeight = o.windowHeight;
    pc->margin = o.font.margin;
    // The stored flags have the opposite sense to the options: hide 0 is written as show 1.
    pc->showProgress = o.hideProgress == 0 ? 1 : 0;
    pc->showControls = o.hideControls == 0 ? 1 : 0;
    // Minutes are 16-bit: a longer timer is held at the longest one storable.
    const uint32_t minutes = o.timer / 60;
    // 3725 seconds become 62 minutes and 5 seconds. From 1966080 seconds on, the minutes would be
    // 32768 or more, so 32767 minutes and 59 seconds are stored.
    pc->timerMinutes = static_cast<int16_t>(std::min<uint32_t>(minutes, INT16_MAX));
    pc->timerSeconds = static_cast<int16_t>(minutes > INT16_MAX ? 59 : o.timer % 60);
    pc->mode = o.displayMode.mode;
    pc->modeOpt = o.displayMode.modeOpt;
    pc->modeOptNum = o.displayMode.modeOptNum;
    pc->modeOptCombineRes = o.displayMode.modeOptCombineRes ? 1 : 0;
    pc->highlightBackgroundColor = rgbOf(o.font.highlightBackgroundColor);
    pc->highlightFontColor = rgbOf(o.font.highlightFontColor);
    pc->bBeginningOfLineDelay = o.delay.bBeginningOfLineDelay;
    pc->beginningOfLineDelay = o.delay.beginningOfLineDelay;
    pc->bBeginningOfPageDelay = o.delay.bBeginningOfPageDelay;
    pc->beginningOfPageDelay = o.delay.beginningOfPageDelay;
    pc->bMinimumDelay = o.delay.bMinimumDelay;
    pc->minimumDelay = o.delay.minimumDelay;
    pc->burstNum = o.burst.burstNum;
    pc->speechSpeed = o.speechSpeed;
}

// Starts from a default record, so an output that was used before keeps nothing of its old
// contents.
void CustomOptionsFiles::convertFromPCRecToOptions(const OptionsPCRec* pc, OptionFileRec* rec)
{
    if (!pc || !rec)
        return;
    *rec = OptionFileRec{};
    OptionsRec& o = rec->options;
    copyName(rec->name, sizeof rec->name, pc->name);
    o.speed = pc->speed;
    o.font.backgroundColor = opaque(pc->backgroundColor);
    o.burst.burstType = pc->burstType;
    o.lowSpeed = pc->lowSpeed;
    o.highSpeed = pc->highSpeed;
    o.unit = static_cast<uint16_t>(pc->unit);
    o.delay.bLongWordDelay = static_cast<uint8_t>(pc->bLongWordDelay);
    o.delay.longWordDelay = pc->longWordDelay;
    o.delay.wordLength = pc->wordLength;
    o.delay.bSentenceDelay = static_cast<uint8_t>(pc->bSentenceDelay);
    o.delay.sentenceDelay = pc->sentenceDelay;
    o.delay.bPuctuationDelay = static_cast<uint8_t>(pc->bPuctuationDelay);
    o.delay.punctuationDelay = pc->punctuationDelay;
    o.delay.bFixed = static_cast<uint8_t>(pc->bFixed);
    copyName(o.font.fontName, sizeof o.font.fontName, pc->fontName);
    o.font.fontColor = opaque(pc->fontColor);
    // Exactly 3 counts as bold; any other stored value, 1 included, reads as regular.
    const bool bold = pc->bold == 3;
    o.font.style = (pc->style4 ? 4 : 0) + (bold ? 1 : 0) + (pc->style8 ? 8 : 0) + (pc->style2 ? 2 : 0);
    o.font.size = pc->size;
    o.windowX = pc->windowX;
    o.windowY = pc->windowY;
    o.windowWidth = pc->windowWidth;
    o.windowHeight = pc->windowHeight;
    o.font.margin = pc->margin;
    o.hideProgress = pc->showProgress ? 0 : 1;
    o.hideControls = pc->showControls ? 0 : 1;
    // Both parts are signed 16-bit values. A stored -1 minute and 30 seconds gives -30, which is
    // held at 0 because the timer is unsigned and would otherwise become huge.
    const int64_t timer = int64_t{pc->timerMinutes} * 60 + pc->timerSeconds;
    o.timer = static_cast<uint32_t>(std::max<int64_t>(timer, 0));
    o.displayMode.mode = pc->mode;
    o.displayMode.modeOpt = pc->modeOpt;
    o.displayMode.modeOptNum = pc->modeOptNum;
    o.displayMode.modeOptCombineRes = pc->modeOptCombineRes != 0;
    o.font.highlightBackgroundColor = opaque(pc->highlightBackgroundColor);
    o.font.highlightFontColor = opaque(pc->highlightFontColor);
    o.delay.bBeginningOfLineDelay = static_cast<uint8_t>(pc->bBeginningOfLineDelay);
    o.delay.beginningOfLineDelay = pc->beginningOfLineDelay;
    o.delay.bBeginningOfPageDelay = static_cast<uint8_t>(pc->bBeginningOfPageDelay);
    o.delay.beginningOfPageDelay = pc->beginningOfPageDelay;
    o.delay.bMinimumDelay = static_cast<uint8_t>(pc->bMinimumDelay);
    o.delay.minimumDelay = pc->minimumDelay;
    o.burst.burstNum = pc->burstNum;
    o.speechSpeed = pc->speechSpeed;
    // Runs last because it needs the copied font name and the bold flag.
    mapFontNameBold(o.font.fontName, sizeof o.font.fontName, bold);
}

// Belongs between conversion and encoding when writing, and between decoding and conversion when
// reading.
void CustomOptionsFiles::swapOptionsPC(OptionsPCRec* pc)
{
    if (!pc)
        return;
    // Lists the 32-bit fields by address; the two 16-bit timer parts follow separately.
    // Single-byte fields and the names have no byte order and are left out. A new 32-bit field in
    // the record has to be added here as well.
    int32_t* fields[] = {
        &pc->speed, &pc->backgroundColor.r, &pc->backgroundColor.g, &pc->backgroundColor.b, &pc->modeCopy,
        &pc->modeOptNumCopy1, &pc->modeOptNumCopy2, &pc->burstType, &pc->lowSpeed, &pc->highSpeed, &pc->unit,
        &pc->bLongWordDelay, &pc->longWordDelay, &pc->wordLength, &pc->bSentenceDelay, &pc->sentenceDelay,
        &pc->bPuctuationDelay, &pc->punctuationDelay, &pc->bFixed, &pc->fontColor.r, &pc->fontColor.g,
        &pc->fontColor.b, &pc->bold, &pc->style4, &pc->style8, &pc->size, &pc->windowX, &pc->windowY,
        &pc->windowWidth, &pc->windowHeight, &pc->margin, &pc->mode, &pc->modeOpt, &pc->modeOptNum,
        &pc->highlightBackgroundColor.r, &pc->highlightBackgroundColor.g, &pc->highlightBackgroundColor.b,
        &pc->highlightFontColor.r, &pc->highlightFontColor.g, &pc->highlightFontColor.b,
        &pc->bBeginningOfLineDelay, &pc->beginningOfLineDelay, &pc->bBeginningOfPageDelay,
        &pc->beginningOfPageDelay, &pc->bMinimumDelay, &pc->minimumDelay, &pc->burstNum, &pc->speechSpeed,
    };
    for (int32_t* f : fields)
        *f = ObjUtils::swap32bits(*f);
    pc->timerMinutes = ObjUtils::swap16bits(pc->timerMinutes);
    pc->timerSeconds = ObjUtils::swap16bits(pc->timerSeconds);
}

void CustomOptionsFiles::mapFontNameBold(char* fontName, size_t size, bool bold)
{
    if (!fontName || size == 0)
        return;
    struct Mapping {
        const char* family;
        const char* regular;
        const char* boldFace;
    };
    static constexpr Mapping kMappings[] = {
        {"Times New Roman", "TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT"},
        {"Arial", "ArialMT", "Arial-BoldMT"},
        {"Courier New", "CourierNewPSMT", "CourierNewPS-BoldMT"},
    };
    for (const Mapping& m : kMappings) {
        // Compares the whole name with its NUL, so "Arial" matches and "Arial Black" does not. A
        // name already mapped, such as "ArialMT", matches no family and stays as it is.
        if (std::strncmp(fontName, m.family, size) == 0) {
            const char* mapped = bold ? m.boldFace : m.regular;
            // A face name that does not fit with its NUL leaves the family name in place, since a
            // cut name would name no font.
            if (std::strlen(mapped) < size)
                copyName(fontName, size, mapped);
            return;
        }
    }
}

int CustomOptionsFiles::compareOptionNames(const OptionFileRec& a, const OptionFileRec& b)
{
    // strcmp compares as unsigned char; equal names compare equal, so sorting
    // with this order is well defined.
    const int c = std::strncmp(a.name, b.name, OptionFileRec::kNameSize);
    // strncmp promises just the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
