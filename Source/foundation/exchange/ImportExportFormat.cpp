// The export file's sections and packed files, read and written in memory.
#include "foundation/exchange/ImportExport.h"

#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <cstring>

namespace exportfile {
namespace {

// Stores the lowest byte first whatever the host's own order: 316 (0x13C) becomes 3C 01 00 00.
void put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

uint32_t get32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool endsWith(const std::string& s, std::string_view suffix)
{
    // The strict size comparison demands a stem: "a.txt" passes for ".txt", the bare ".txt" does
    // not.
    return s.size() > suffix.size() && s.ends_with(suffix);
}

} // namespace

HeaderBytes encodeHeader(const Header& header)
{
    // Zeroing the array first supplies the reserved bytes and the NUL after the name, since at
    // most 99 of the 100 name bytes are copied below.
    HeaderBytes b{};
    put32(&b[0], header.kind);
    b[4] = static_cast<unsigned char>(header.version & 0xFF);
    b[5] = static_cast<unsigned char>(header.version >> 8);
    put32(&b[8], header.fileCount);
    const size_t n = std::min(header.name.size(), kMaxHeaderName);
    std::memcpy(&b[12], header.name.data(), n);
    put32(&b[112], header.bodySize);
    return b;
}

Header decodeHeader(const unsigned char* bytes)
{
    Header h;
    h.kind = ObjUtils::swap32bits(static_cast<int32_t>(get32(bytes)));
    h.version = static_cast<uint16_t>(ObjUtils::swap16bits(static_cast<int16_t>(bytes[4] | (bytes[5] << 8))));
    h.fileCount = ObjUtils::swap32bits(static_cast<int32_t>(get32(bytes + 8)));
    const char* name = reinterpret_cast<const char*>(bytes + 12);
    // The search stays inside the field. Without a NUL all 100 bytes become the name and the
    // header is still returned, so a caller has to look at nameTerminated, as validSetName does.
    const void* nul = std::memchr(name, '\0', kNameField);
    h.nameTerminated = nul != nullptr;
    h.name.assign(name, nul ? static_cast<const char*>(nul) - name : kNameField);
    h.bodySize = ObjUtils::swap32bits(static_cast<int32_t>(get32(bytes + 112)));
    return h;
}

bool validSetName(const Header& h, std::string_view fileSuffix)
{
    return h.nameTerminated && ObjUtils::isValidName(h.name, kMaxHeaderName) &&
           ObjUtils::isValidName(h.name + std::string(fileSuffix), 255);
}

const char* readSection(std::string_view bytes, size_t pos, Section& s, const char* truncatedKey)
{
    // Both length tests subtract from what is left instead of adding to pos, so a huge bodySize
    // cannot wrap around. In a 400-byte file read from 0, 84 bytes follow the header: a bodySize
    // of 84 passes, 85 gives truncatedKey.
    if (pos > bytes.size() || bytes.size() - pos < kHeaderSize)
        return truncatedKey;
    s = Section();
    s.offset = pos;
    s.header = decodeHeader(reinterpret_cast<const unsigned char*>(bytes.data() + pos));
    if (bytes.size() - pos - kHeaderSize < s.header.bodySize)
        return truncatedKey;
    // The body is a view into bytes, not a copy, so the caller's buffer must outlive the section
    // and the packed files cut from it.
    s.body = bytes.substr(pos + kHeaderSize, s.header.bodySize);
    return nullptr;
}

uint32_t canonicalKind(uint32_t kind)
{
    switch (kind) {
    case 30: return kOptionSet;
    case 32: return kDrillSet;
    case 23: return kCompTestSet;
    default: return kind;
    }
}

bool validFileName(uint32_t kind, const std::string& name)
{
    // unpackFiles ends a name at its first "#", so a name holding one could not be read back.
    if (!ObjUtils::isValidName(name, kMaxFileName) || name.find('#') != std::string::npos)
        return false;
    if (kind == kDrillTextSet)
        return endsWith(name, ".txt");
    if (kind == kCompTestSet)
        return endsWith(name, ".sty") || endsWith(name, ".tst");
    // Kinds are compared as given, so 23 ends up here too; it has to go through canonicalKind
    // first.
    return false;
}

bool packableContent(std::string_view content)
{
    if (content.find(kFileNameMarker) != std::string_view::npos)
        return false;
    // The end of the content must not run on into the marker that follows it.
    const std::string_view tail = content.substr(content.size() - std::min(content.size(), kFileNameMarker.size() - 1));
    // Content ending in "###File-Name" joins the next marker as "###File-Name###File-Name###": the
    // first match is at 0, not at the tail's size of 12, so a reader would cut the content 12
    // bytes early. A lone "#" at the end is harmless, as the match then starts at 1, where the
    // real marker does.
    const std::string joined = std::string(tail) + std::string(kFileNameMarker);
    return joined.find(kFileNameMarker) == tail.size();
}

// Neither argument is checked here: the result reads back whole only for a name that passes
// validFileName and content that passes packableContent.
void appendPackedFile(std::string& body, std::string_view name, std::string_view content)
{
    body.append(kFileNameMarker);
    body.append(name);
    body.append(kFileContentsMarker);
    body.append(content);
}

// Walks the body from marker to marker. The names are copied, the contents stay views into body.
// After an error, files may still hold the entries read so far and must not be used.
const char* unpackFiles(uint32_t kind, std::string_view body, uint32_t fileCount, std::vector<PackedFile>& files)
{
    constexpr const char* kBad = "ImportFileFormatErr";
    files.clear();
    if (body.empty())
        return fileCount == 0 ? nullptr : kBad;
    if (body.substr(0, kFileNameMarker.size()) != kFileNameMarker)
        return kBad;
    QSet<QString> seen; // names differing only in case would be one file
    size_t pos = kFileNameMarker.size();
    for (;;) {
        // The name runs to the first "#", which must begin the contents marker.
        const size_t hash = body.substr(pos, kMaxFileName + 1).find('#');
        // The search window is 255 bytes, a longest name of 254 plus its "#", so an overlong name
        // fails here without a scan of the whole body.
        if (hash == std::string_view::npos)
            return kBad;
        const std::string name(body.substr(pos, hash));
        pos += hash;
        if (body.substr(pos, kFileContentsMarker.size()) != kFileContentsMarker || !validFileName(kind, name))
            return kBad;
        pos += kFileContentsMarker.size();
        const QString folded =
            platform::MacRoman::toQString(name).normalized(QString::NormalizationForm_C).toCaseFolded();
        // Testing the count before adding keeps the list from growing past what the header
        // declared; too few files are caught after the loop.
        if (seen.contains(folded) || files.size() >= fileCount)
            return kBad;
        seen.insert(folded);
        // The search starts right behind the contents marker, so a file may be empty: next then
        // equals pos and the view has length 0.
        const size_t next = body.find(kFileNameMarker, pos);
        const size_t end = next == std::string_view::npos ? body.size() : next;
        files.push_back({name, body.substr(pos, end - pos)});
        if (next == std::string_view::npos)
            break;
        pos = next + kFileNameMarker.size();
    }
    return files.size() == fileCount ? nullptr : kBad;
}

bool carriesNoSet(const Header& header, std::string_view body)
{
    // All four conditions are needed: a section with no name but with files or body bytes is not
    // passed over and fails validSetName instead.
    return header.nameTerminated && header.name.empty() && header.fileCount == 0 && body.empty();
}

const char* parseDrillSetExport(std::string_view bytes, DrillSetExport& out)
{
    out = DrillSetExport();
    if (const char* err = readSection(bytes, 0, out.drillSet, "ImportFileReadErr"))
        return err;
    if (canonicalKind(out.drillSet.header.kind) != kDrillSet)
        return "DrillImportFileErr";
    // The sections follow each other without padding: after a drill set body of 84 bytes the next
    // header is at 400.
    size_t pos = kHeaderSize + out.drillSet.body.size();

    // The option sets, up to the first section of another kind.
    while (pos < bytes.size()) {
        Section s;
        if (const char* err = readSection(bytes, pos, s, "ImportFileReadErr"))
            return err;
        // Leaves pos on this section, so the loop below reads it again as the first drill-text
        // section.
        if (canonicalKind(s.header.kind) != kOptionSet)
            break;
        if (!validSetName(s.header, ".db"))
            return "ImportFileFormatErr";
        pos += kHeaderSize + s.body.size();
        out.optionSets.push_back(s);
    }

    // Then only drill-text sets, to the end.
    out.drillTextOffset = pos;
    while (pos < bytes.size()) {
        Section s;
        if (const char* err = readSection(bytes, pos, s, "ImportReadErr"))
            return err;
        if (s.header.kind != kDrillTextSet)
            return "UnexpectedFormatErr";
        // Advancing before the empty-section test is what lets the continue below move on; after
        // it, the loop would read the same header forever.
        pos += kHeaderSize + s.body.size();
        if (carriesNoSet(s.header, s.body))
            continue;
        // The suffix is empty because a drill-text set becomes a folder, while an option set above
        // becomes a ".db" file.
        if (!validSetName(s.header, ""))
            return "ImportFileFormatErr";
        if (const char* err = unpackFiles(kDrillTextSet, s.body, s.header.fileCount, s.files))
            return err;
        out.drillTextSets.push_back(std::move(s));
    }
    return nullptr;
}

} // namespace exportfile
