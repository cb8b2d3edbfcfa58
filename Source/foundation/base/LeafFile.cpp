#include "foundation/base/LeafFile.h"

#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "platform/PdfText.h"
#include "platform/StringTables.h"
#include "foundation/base/LeafFileDecode.h"

#include <QFileInfo>


#include <algorithm>
#include <array>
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
    enum class Failure { None, Open, TooLarge, NoMemory, Read, Cancelled };
    char* data = nullptr;
    int32_t size = 0;
    Failure failure = Failure::None;
    int err = 0; // errno of an open failure
};

// Read a piece at a time so a long read can show progress and be stopped.
constexpr size_t kReadPiece = 8u << 20;

RawFile readWhole(const std::string& path, const leaffile::Progress& progress = {})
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
        const ssize_t n = ::read(fd, data + got, std::min(length - got, kReadPiece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (progress && !progress(static_cast<int64_t>(got), static_cast<int64_t>(length))) {
            ::close(fd);
            std::free(data);
            r.failure = RawFile::Failure::Cancelled;
            return r;
        }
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
    text.push_back('\0');
    return copyText(text, size);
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
    errno = 0;
    if (!platform::AtomicFile::write(file.path, buffer, static_cast<size_t>(size), mode)) {
        const int16_t code = ObjUtils::osErrFromErrno(errno);
        return code != ObjUtils::kNoErr ? code : ObjUtils::kIoErr;
    }
    return ObjUtils::kNoErr;
}

char* LeafFile::readBufferFromFileWithSize(const FileRef& file, int32_t& size)
{
    const RawFile raw = readWhole(file.path);
    size = raw.size;
    return raw.data;
}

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
        LeafAlert::messageWithTypeAndSeverity(
            platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("Err021")), 0, 1);
        return nullptr;
    case RawFile::Failure::Read:
    case RawFile::Failure::Cancelled: return nullptr; // never half a text
    }
    size = cleanDataWithSizeRemoveAtSign(raw.data, raw.size, true);
    return raw.data;
}

char* LeafFile::readBufferFromFileCFWithSizeIsPDF(const std::string& path, int32_t& size, bool isPDF)
{
    return readMaterialFromFile(path, isPDF, size, nullptr, {});
}

namespace {

QString fileNameOf(const std::string& path) { return QFileInfo(QString::fromUtf8(path)).fileName(); }

void refuse(const char* key, const std::string& path)
{
    LeafAlert::messageWithTypeAndSeverity(
        platform::StringTables::text(QStringLiteral("Error"), QLatin1String(key)).arg(fileNameOf(path)), 0, 1);
}

// The decoded text in its own buffer; nullptr (reported) when it is too large.
char* decoded(char* buffer, size_t length, int32_t& size, LeafFile::MaterialReport& report,
              const leaffile::Progress& progress)
{
    bool stopped = false;
    const leaffile::Progress watched = [&](int64_t done, int64_t total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    if (!leaffile::decodeInPlace(buffer, length, report.decode, watched)) {
        std::free(buffer);
        report.cancelled = stopped;
        if (!stopped)
            LeafAlert::displayNSError(LeafError::fromCode(256));
        return nullptr;
    }
    if (length > kLargestText) {
        std::free(buffer);
        LeafAlert::displayNSError(LeafError::fromCode(256));
        return nullptr;
    }
    size = static_cast<int32_t>(length);
    return buffer;
}

} // namespace

char* LeafFile::readMaterialFromFile(const std::string& path, bool isPDF, int32_t& size, MaterialReport* report,
                                     const leaffile::Progress& progress)
{
    size = 0;
    MaterialReport local;
    MaterialReport& r = report ? *report : local;
    r = MaterialReport{};
    if (isPDF) {
        const platform::PdfText pdf(path);
        // Locked first: a locked document shows no pages and no text.
        if (pdf.isLocked())
            return messageText("The following file is locked: ", path, size);
        if (!pdf.isOpen()) {
            // A file that is not there is reported as for any file; one that
            // is there is no PDF, or a damaged one.
            if (::access(path.c_str(), R_OK) != 0)
                LeafAlert::displayNSError(LeafError::fromCode(errorCodeOfOpen(errno)));
            else
                refuse("NotPdfErr", path);
            return nullptr;
        }
        const std::string utf8 = pdf.pageCount() > 0 ? pdf.text() : std::string();
        if (utf8.empty())
            return messageText("No Text Found in File (PDF maybe image only): ", path, size);
        int32_t copied = 0;
        char* buffer = copyText(utf8, copied);
        if (!buffer) {
            LeafAlert::displayNSError(LeafError::fromCode(256));
            return nullptr;
        }
        return decoded(buffer, static_cast<size_t>(copied), size, r, progress);
    }

    RawFile raw = readWhole(path, progress);
    if (raw.failure == RawFile::Failure::Cancelled) {
        r.cancelled = true;
        return nullptr;
    }
    if (raw.failure != RawFile::Failure::None) {
        LeafAlert::displayNSError(
            LeafError::fromCode(raw.failure == RawFile::Failure::Open ? errorCodeOfOpen(raw.err) : 256));
        return nullptr;
    }
    const auto length = static_cast<size_t>(raw.size);
    if (leaffile::looksBinary(reinterpret_cast<const unsigned char*>(raw.data), length)) {
        std::free(raw.data);
        r.notText = true;
        refuse("NotTextErr", path);
        return nullptr;
    }
    return decoded(raw.data, length, size, r, progress);
}

std::string LeafFile::textAsMacRoman(std::string_view bytes) { return leaffile::decodeText(bytes); }

// ---------------------------------------------------------------- cleaning

void LeafFile::turnCRLFintoCRHex03WithSize(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    unsigned char* b = bytes(buffer);
    unsigned char* const end = b + size;
    for (auto* cr = b; (cr = static_cast<unsigned char*>(std::memchr(cr, kCR, static_cast<size_t>(end - cr)))); ++cr) {
        if (cr + 1 < end && cr[1] == kLF)
            cr[1] = kMark;
        // Each blank belongs to the run before one carriage return only, so
        // the walks together stay linear.
        for (unsigned char* j = cr; j > b && j[-1] == kBlank; --j)
            j[-1] = kMark;
    }
}

namespace {

// What the cleaning makes of each byte: 0 when it is dropped (marks, control
// bytes, 255), a carriage return for a line feed, else the byte itself; and
// whether the kept byte is part of a word.
struct CleanTable {
    unsigned char out[256];
    unsigned char word[256];
    unsigned char separator[256];
};

constexpr CleanTable makeCleanTable()
{
    CleanTable t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        t.out[c] = !LeafFile::formatedChar(u) ? 0 : u == kLF ? kCR : u;
        t.separator[c] = t.out[c] == kTab || t.out[c] == kCR || t.out[c] == kBlank;
        t.word[c] = t.out[c] != 0 && !t.separator[c];
    }
    return t;
}

constexpr CleanTable kClean = makeCleanTable();

} // namespace

int32_t LeafFile::cleanDataWithSizeRemoveAtSign(char* buffer, int32_t size, bool removeAtSign)
{
    if (!buffer || size <= 0)
        return 0;
    unsigned char* b = bytes(buffer);
    turnCRLFintoCRHex03WithSize(buffer, size);

    // Leading carriage returns, line feeds and tabs go, with what is dropped
    // anyway; they would reset the word count, so it starts at 0 after them.
    int32_t i = 0;
    while (i < size && (kClean.out[b[i]] == 0 || kClean.out[b[i]] == kCR || kClean.out[b[i]] == kTab))
        ++i;
    // One pass keeps the printable bytes, turns line feeds into carriage
    // returns and breaks words at 255 bytes. A dropped byte is written over
    // by the next one kept; a dropped byte leaves the word count alone.
    int32_t n = 0;
    int32_t run = 0;
    for (; i < size; ++i) {
        const unsigned char raw = b[i];
        unsigned char c = kClean.out[raw];
        run = (run + kClean.word[raw]) & (kClean.separator[raw] - 1); // 0 after a separator
        if (run == 256) {
            c = kBlank;
            run = 0;
        }
        b[n] = c;
        n += c != 0;
    }
    while (n > 0 && kClean.separator[b[n - 1]])
        --n;
    if (removeAtSign)
        n = removeAtSignsWithSize(buffer, n);
    std::memset(b + n, 0, static_cast<size_t>(size - n));
    return n;
}

int32_t LeafFile::removeAtSignsWithSize(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    unsigned char* b = bytes(buffer);
    // Nothing changes before the first "@".
    const void* first = std::memchr(b, '@', static_cast<size_t>(size));
    if (!first)
        return size;
    int32_t n = static_cast<int32_t>(static_cast<const unsigned char*>(first) - b);
    unsigned char prev = n > 0 ? b[n - 1] : 0;
    for (int32_t i = n; i < size; ++i) {
        const unsigned char c = b[i];
        const bool drop = c == '@' && i + 1 < size && ObjUtils::validAlphaNumericChar(b[i + 1]) &&
                          (i == 0 || prev == kTab || prev == kCR || prev == kBlank || prev == '"');
        prev = c;
        b[n] = c;
        n += !drop;
    }
    return n;
}

int32_t LeafFile::cleanTestWithSizeFromEditorKeepFormat(char* buffer, int32_t size, bool fromEditor,
                                                        bool keepFormat)
{
    if (!buffer || size <= 0)
        return 0;
    const unsigned char* b = bytes(buffer);
    int32_t n = ObjUtils::removeCharFromBufferWithSize('\t', buffer, size);
    while (n > 0 && b[n - 1] < 32)
        --n;
    if (fromEditor)
        return n;
    if (keepFormat)
        return removeAtSignsWithSize(buffer, n);
    return cleanTestDataWithSizeRemoveAtSign(buffer, n, true);
}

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

void LeafFile::stripCRWithSize(char* buffer, int32_t& size)
{
    const int32_t n = ObjUtils::removeCharFromBufferWithSize('\r', buffer, size);
    if (buffer && size > n)
        std::memset(buffer + n, 0, static_cast<size_t>(size - n));
    size = n;
}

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
    while (n > 0 && b[n - 1] == kLF)
        --n;
    std::memset(b + n, 0, static_cast<size_t>(size - n));
    size = n;
}

// ---------------------------------------------------------------- counting

namespace {

struct CountTable {
    unsigned char separator[256];
    unsigned char aloneIsWord[256];
};

constexpr CountTable makeCountTable()
{
    CountTable t{};
    t.separator[kCR] = t.separator[kBlank] = 1;
    t.aloneIsWord['A'] = t.aloneIsWord['I'] = t.aloneIsWord['a'] = t.aloneIsWord['i'] = 1;
    return t;
}

constexpr CountTable kCountTable = makeCountTable();

} // namespace

int32_t LeafFile::getWordCountWithSize(const char* buffer, int32_t size)
{
    if (!buffer || size < 0)
        size = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    // Each run is judged at the separator that ends it: two bytes or more, or
    // one of "A", "I", "a", "i". The run that reaches the end (even an empty
    // one) always counts, hence the 1 to start with. Leading separators end no
    // run, as if one had just ended.
    int32_t count = 1;
    int32_t run = 0;
    int32_t previousWasSeparator = 1;
    int32_t previousCounts = 0; // the byte before would count as a word alone
    for (int32_t i = 0; i < size; ++i) {
        const unsigned char c = b[i];
        const int32_t separator = kCountTable.separator[c];
        count += separator & (1 - previousWasSeparator) & (int32_t(run >= 2) | previousCounts);
        run = (run + 1) & (separator - 1); // 0 after a separator
        previousWasSeparator = separator;
        previousCounts = kCountTable.aloneIsWord[c];
    }
    return count;
}
