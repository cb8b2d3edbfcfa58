/*
 * Reads, writes and cleans texts held in malloc'd buffers, and counts their words. Except for PDF
 * documents, the loading methods get the raw bytes from readWhole and then hand them over
 * untouched, clean them, or convert them to Mac Roman. The cleaning methods work in place and
 * never grow the text; those that shorten it give the new size by return value or reference. A
 * loaded buffer belongs to the caller, who releases it with free; nullptr means that loading
 * failed.
 */
#include "LeafFile.h"

#include "AtomicFile.h"
#include "LeafAlert.h"
#include "MacRoman.h"
#include "ObjUtils.h"
#include "PdfText.h"
#include "StringTables.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned char* bytes(char* buffer) { return reinterpret_cast<unsigned char*>(buffer); }

constexpr unsigned char kTab = 9;
constexpr unsigned char kLF = 10;
constexpr unsigned char kCR = 13;
constexpr unsigned char kBlank = 32;
constexpr unsigned char kMark = 3; // a byte the cleaning drops

// Room for the text and the 0 after it.
constexpr size_t kLargestText = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 1;

// A whole file in a malloc'd buffer with a 0 byte after it.
struct RawFile {
    // Only Open fills err. With each failure data stays null, so data that is not null with size 0
    // is an empty file.
    enum class Failure { None, Open, TooLarge, NoMemory, Read };
    char* data = nullptr;
    int32_t size = 0;
    Failure failure = Failure::None;
    int err = 0; // errno of an open failure
};

// The size comes from fstat on the open descriptor, so it belongs to the file being read even when
// the path is replaced meanwhile; bytes added after that are not read. Each return after a
// successful open must close the descriptor.
RawFile readWhole(const std::string& path)
{
    RawFile r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.failure = RawFile::Failure::Open;
        r.err = errno;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.failure = RawFile::Failure::Open;
        r.err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return r;
    }
    const auto length = static_cast<size_t>(st.st_size);
    if (length > kLargestText) {
        r.failure = RawFile::Failure::TooLarge;
        ::close(fd);
        return r;
    }
    char* data = static_cast<char*>(std::malloc(length + 1));
    if (!data) {
        r.failure = RawFile::Failure::NoMemory;
        ::close(fd);
        return r;
    }
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, data + got, length - got);
        // A signal may interrupt a read before it brings any bytes; that is no failure, so it is
        // tried again. A read may also give fewer bytes than asked, hence the loop.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < length) { // a read error, or the file shrank under us
        std::free(data);
        r.failure = RawFile::Failure::Read;
        return r;
    }
    data[length] = '\0';
    r.data = data;
    r.size = static_cast<int32_t>(length);
    return r;
}

// A malloc'd copy of the bytes with a 0 after them; nullptr when too large or
// out of memory.
char* copyText(std::string_view text, int32_t& size)
{
    size = 0;
    if (text.size() > kLargestText)
        return nullptr;
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    size = static_cast<int32_t>(text.size());
    return out;
}

// The fixed message and the path in Mac Roman; the size counts the 0 after it,
// and one more 0 follows for the spare byte every buffer has.
char* messageText(const char* message, const std::string& path, int32_t& size)
{
    std::string text = message + platform::MacRoman::fromUtf8(path);
    // For the path "/a.pdf" the locked message has 30 + 6 = 36 characters, so size becomes 37 and
    // the buffer holds 38 bytes.
    text.push_back('\0');
    return copyText(text, size);
}

bool isAscii(const char* data, size_t size)
{
    unsigned char any = 0;
    for (size_t i = 0; i < size; ++i)
        any |= static_cast<unsigned char>(data[i]);
    return any < 0x80;
}

int errorCodeOfOpen(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return 260; // no such file
    case EACCES:
    case EPERM: return 257;   // no permission
    default: return 256;      // could not be opened
    }
}

QString withPath(const char* format, const std::string& path)
{
    return QString::fromUtf8(format).replace(QStringLiteral("%s"), QString::fromUtf8(path));
}

} // namespace

// ---------------------------------------------------------------- whole files

int LeafFile::saveFileFromBufferBufferWithSize(const FileRef& file, const char* buffer, int32_t size)
{
    if (file.path.empty())
        return ObjUtils::kFnfErr;
    if (size < 0 || (!buffer && size > 0))
        return ObjUtils::kIoErr;
    // A file that may not be written stays as it is, and a rewrite keeps the
    // permissions it has.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(file.path.c_str(), &st) == 0) {
        if (::access(file.path.c_str(), W_OK) != 0)
            return ObjUtils::osErrFromErrno(errno);
        mode = st.st_mode & 07777;
    }
    // Cleared so that an errno left by earlier calls is not reported as the cause of this failure.
    // If no cause is found, kIoErr stands in below, so a failed write is never returned as kNoErr.
    errno = 0;
    if (!platform::AtomicFile::write(file.path, buffer, static_cast<size_t>(size), mode)) {
        const int16_t code = ObjUtils::osErrFromErrno(errno);
        return code != ObjUtils::kNoErr ? code : ObjUtils::kIoErr;
    }
    return ObjUtils::kNoErr;
}

char* LeafFile::readBufferFromFileWithSize(const FileRef& file, int32_t& size)
{
    size = 0;
    RawFile raw = readWhole(file.path);
    size = raw.size;
    return raw.data;
}

// Shows a message for a missing file, for one reported as kOpWrErr and for one too large or
// without memory; other failures give nullptr silently. An empty or blank file gives a buffer with
// size 0, not nullptr.
char* LeafFile::loadFileFromPathWithSize(const std::string& path, int32_t& size)
{
    size = 0;
    RawFile raw = readWhole(path);
    switch (raw.failure) {
    case RawFile::Failure::None: break;
    case RawFile::Failure::Open:
        if (raw.err == ENOENT || raw.err == ENOTDIR)
            LeafAlert::messageWithTypeAndSeverity(withPath("The file \"%s\" could not be found.", path), 0, 0);
        else if (ObjUtils::osErrFromErrno(raw.err) == ObjUtils::kOpWrErr)
            LeafAlert::messageWithTypeAndSeverity(withPath("The file \"%s\" is already open.", path), 0, 0);
        return nullptr;
    case RawFile::Failure::TooLarge:
    case RawFile::Failure::NoMemory:
        LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("Err021")),
                                              0, 1);
        return nullptr;
    case RawFile::Failure::Read: return nullptr; // never half a text
    }
    size = cleanDataWithSizeRemoveAtSign(raw.data, raw.size, true);
    return raw.data;
}

// Problems with a PDF's content come back as text in the buffer, in place of that content, while a
// plain file that cannot be read gives an alert and nullptr. Unlike loadFileFromPathWithSize, this
// does no cleaning.
char* LeafFile::readBufferFromFileCFWithSizeIsPDF(const std::string& path, int32_t& size, bool isPDF)
{
    size = 0;
    if (isPDF) {
        const platform::PdfText pdf(path);
        // Locked first: a locked document shows no pages and no text.
        if (pdf.isLocked())
            return messageText("The following file is locked: ", path, size);
        const std::string utf8 = pdf.pageCount() > 0 ? pdf.text() : std::string();
        if (utf8.empty())
            return messageText("No Text Found in File (PDF maybe image only): ", path, size);
        char* out = copyText(platform::MacRoman::fromUtf8(utf8), size);
        if (!out)
            LeafAlert::displayNSError(LeafError::fromCode(256));
        return out;
    }

    RawFile raw = readWhole(path);
    if (raw.failure != RawFile::Failure::None) {
        LeafAlert::displayNSError(
            LeafError::fromCode(raw.failure == RawFile::Failure::Open ? errorCodeOfOpen(raw.err) : 256));
        return nullptr;
    }
    const auto length = static_cast<size_t>(raw.size);
    // ASCII reads the same either way; bytes that are not UTF-8 are Mac Roman.
    if (isAscii(raw.data, length) || !platform::MacRoman::isValidUtf8(std::string_view(raw.data, length))) {
        size = raw.size;
        return raw.data;
    }
    std::string_view utf8(raw.data, length);
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    // utf8 points into raw.data, so the buffer may be freed only after this conversion has made
    // its own string.
    const std::string macRoman = platform::MacRoman::fromUtf8(utf8);
    std::free(raw.data);
    char* out = copyText(macRoman, size);
    if (!out)
        LeafAlert::displayNSError(LeafError::fromCode(256));
    return out;
}

// ---------------------------------------------------------------- cleaning

void LeafFile::turnCRLFintoCRHex03WithSize(char* buffer, int32_t size)
{
    if (!buffer)
        return;
    unsigned char* b = bytes(buffer);
    for (int32_t i = 0; i < size; ++i) {
        if (b[i] != kCR)
            continue;
        // Marked so that the later pass does not turn this line feed into a second carriage
        // return. "ab  \r\n" becomes a, b, mark, mark, carriage return, mark; the size stays 6.
        if (i + 1 < size && b[i + 1] == kLF)
            b[i + 1] = kMark;
        // Each blank belongs to the run before one carriage return only, so
        // the walks together stay linear.
        for (int32_t j = i - 1; j >= 0 && b[j] == kBlank; --j)
            b[j] = kMark;
    }
}

// The order of steps matters. Line ends are marked first, while carriage return and line feed
// still stand side by side; at signs go last, when the separators that decide word starts are
// final.
int32_t LeafFile::cleanDataWithSizeRemoveAtSign(char* buffer, int32_t size, bool removeAtSign)
{
    if (!buffer || size <= 0)
        return 0;
    unsigned char* b = bytes(buffer);
    turnCRLFintoCRHex03WithSize(buffer, size);

    // One pass keeps the printable bytes, turns line feeds into carriage
    // returns, breaks words at 255 bytes and drops the leading carriage
    // returns and tabs (which reset the word count anyway).
    int32_t n = 0;
    int32_t run = 0;
    for (int32_t i = 0; i < size; ++i) {
        unsigned char c = b[i];
        if (!formatedChar(c))
            continue;
        if (c == kLF)
            c = kCR;
        if (c == kTab || c == kCR || c == kBlank) {
            run = 0;
            // A leading blank is kept, unlike a tab or carriage return: a line feed, a tab, a
            // blank and "Hi" give " Hi".
            if (n == 0 && c != kBlank)
                continue;
        } else if (++run == 256) {
            // The 256th byte of a word gives up its place to the blank, so the text does not grow:
            // 300 unbroken bytes become 255, a blank and 44.
            c = kBlank;
            run = 0;
        }
        b[n++] = c;
    }
    while (n > 0 && (b[n - 1] == kTab || b[n - 1] == kCR || b[n - 1] == kBlank))
        --n;
    if (removeAtSign)
        n = removeAtSignsWithSize(buffer, n);
    std::memset(b + n, 0, static_cast<size_t>(size - n));
    return n;
}

// Drops an at sign only where a word starts and an alphanumeric byte follows: "@tom" becomes
// "tom", but "a@b" and a lone "@" stay. The bytes past the returned size are not cleared here.
int32_t LeafFile::removeAtSignsWithSize(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    unsigned char* b = bytes(buffer);
    int32_t n = 0;
    unsigned char prev = 0;
    for (int32_t i = 0; i < size; ++i) {
        const unsigned char c = b[i];
        const bool startsWord =
            i == 0 ? size >= 2 : (prev == kTab || prev == kCR || prev == kBlank || prev == '"');
        const bool drop = c == '@' && startsWord && i + 1 < size && ObjUtils::validAlphaNumericChar(b[i + 1]);
        prev = c;
        if (!drop)
            b[n++] = c;
    }
    return n;
}

// The flags choose how far the cleaning goes, and fromEditor wins over keepFormat: an editor's
// text stops after the first two steps, keepFormat also drops at signs, and otherwise separators
// are folded as well. Callers must go by the returned size.
int32_t LeafFile::cleanTestWithSizeFromEditorKeepFormat(char* buffer, int32_t size, bool fromEditor,
                                                        bool keepFormat)
{
    if (!buffer || size <= 0)
        return 0;
    const unsigned char* b = bytes(buffer);
    int32_t n = ObjUtils::removeCharFromBufferWithSize('\t', buffer, size);
    // Stops at a blank, so trailing blanks survive this step while carriage returns and line feeds
    // go.
    while (n > 0 && b[n - 1] < 32)
        --n;
    if (fromEditor)
        return n;
    if (keepFormat)
        return removeAtSignsWithSize(buffer, n);
    return cleanTestDataWithSizeRemoveAtSign(buffer, n, true);
}

// Folds each run of separators into one blank and drops the leading run; a trailing run leaves one
// blank, so "  a \r b\n" becomes "a b ".
int32_t LeafFile::cleanTestDataWithSizeRemoveAtSign(char* buffer, int32_t size, bool removeAtSign)
{
    if (!buffer || size <= 0)
        return 0;
    unsigned char* b = bytes(buffer);
    // Writing never overtakes reading: each blank written takes the place of
    // at least one separator read.
    int32_t n = 0;
    int32_t i = 0;
    while (i < size) {
        while (i < size && !greaterThanSpace(b[i]))
            ++i;
        if (i >= size)
            break;
        int32_t run = 0;
        for (; i < size && greaterThanSpace(b[i]); ++i) {
            // The 255th byte of a word is replaced by a blank: 300 unbroken bytes give 254, a
            // blank and 45.
            if (run == 254) {
                b[n++] = kBlank;
                run = 0;
            } else {
                b[n++] = b[i];
                ++run;
            }
        }
        if (i < size)
            b[n++] = kBlank;
    }
    if (removeAtSign)
        n = removeAtSignsWithSize(buffer, n);
    return n;
}

// size is both input and result, and the freed tail is filled with zeros. A missing buffer or
// negative size sets it to 0.
void LeafFile::stripCRWithSize(char* buffer, int32_t& size)
{
    if (!buffer || size <= 0) {
        size = 0;
        return;
    }
    unsigned char* b = bytes(buffer);
    int32_t n = 0;
    for (int32_t i = 0; i < size; ++i)
        if (b[i] != kCR)
            b[n++] = b[i];
    std::memset(b + n, 0, static_cast<size_t>(size - n));
    size = n;
}

// Carriage returns are skipped before blanks are judged, so blanks on both sides of one are
// trimmed together at the line feed. "ab  \r\n\n" ends as "ab"; empty lines inside the text stay.
void LeafFile::stripTrailingBlanksCRLFWithSize(char* buffer, int32_t& size)
{
    if (!buffer || size <= 0) {
        size = 0;
        return;
    }
    unsigned char* b = bytes(buffer);
    int32_t n = 0;
    int32_t lineStart = 0;
    auto trimLine = [&] {
        while (n > lineStart && b[n - 1] == kBlank)
            --n;
    };
    for (int32_t i = 0; i < size; ++i) {
        const unsigned char c = b[i];
        if (c == kCR)
            continue;
        if (c == kLF) {
            trimLine();
            b[n++] = kLF;
            lineStart = n;
        } else {
            b[n++] = c;
        }
    }
    trimLine();
    // Each earlier line was trimmed when its line feed came, so no blank can come to light here.
    while (n > 0 && b[n - 1] == kLF)
        --n;
    std::memset(b + n, 0, static_cast<size_t>(size - n));
    size = n;
}

// ---------------------------------------------------------------- counting

int32_t LeafFile::getWordCountWithSize(const char* buffer, int32_t size)
{
    if (!buffer || size < 0)
        size = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    // Tabs and line feeds do not part words here.
    auto separator = [](unsigned char c) { return c == kCR || c == kBlank; };
    int32_t count = 0;
    int32_t i = 0;
    while (i < size && separator(b[i]))
        ++i;
    for (;;) {
        const int32_t start = i;
        while (i < size && !separator(b[i]))
            ++i;
        if (i >= size) // the last run counts whatever its length
            return count + 1;
        const unsigned char first = b[start];
        if (i - start >= 2 || first == 'A' || first == 'I' || first == 'a' || first == 'i')
            ++count;
        while (i < size && separator(b[i]))
            ++i;
    }
}
