/*
 * Checks a packed resource and writes its files into a test set in small steps. parse splits the
 * bytes into entries that are views, not copies, so m_resource must stay unchanged while entries
 * are in use. startUnpackingInto does the checks, prepares the folder and starts the timer; from
 * then on each tick runs the step named by m_nAction, openFile and readFiles by turns. Both the
 * normal end and a failure go through finish, which stops the timer.
 */
#include "foundation/stores/UnpackTests.h"

#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "foundation/base/LeafAlert.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SetFolders.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFiles.h"

#include <cstring>

namespace packedset {
namespace {

// Returns false in every case, so a caller can store the reason and give up in one statement; a
// null why is allowed.
bool fail(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
    return false;
}

bool isNameLine(std::string_view line) { return line.size() >= 3 && line.substr(0, 3) == "!!!"; }

} // namespace

bool parse(std::string_view bytes, std::vector<Entry>& entries, std::string* why)
{
    entries.clear();
    if (bytes.size() < kHeaderSize)
        return fail(why, "shorter than its header");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300. A high byte of 128 or more
    // makes the number negative, which is refused below.
    const int16_t count = static_cast<int16_t>(p[0] | (p[1] << 8));
    if (count < 0)
        return fail(why, "negative file count");
    size_t pos = kHeaderSize;
    size_t contentStart = 0;
    // An entry's content ends where the next name line starts or after the last line feed, so it
    // is filled in only then. Before the first name line there is nothing to close.
    auto closeEntry = [&](size_t end) {
        if (!entries.empty())
            entries.back().content = bytes.substr(contentStart, end - contentStart);
    };
    for (;;) {
        const size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos)
            break; // bytes after the last line feed belong to no file
        const std::string_view line = bytes.substr(pos, lf + 1 - pos);
        if (line.size() > kMaxLine)
            return fail(why, "line of " + std::to_string(line.size()) + " bytes at offset " + std::to_string(pos));
        if (isNameLine(line)) {
            closeEntry(pos);
            // With "!!!a.sty\r\n" at offset 4, cr is 8 within the line, the name is the 5 bytes
            // from 3, and the content starts at offset 14.
            const size_t cr = line.find('\r');
            if (cr == std::string_view::npos)
                return fail(why, "name line without carriage return at offset " + std::to_string(pos));
            std::string name(line.substr(3, cr - 3));
            if (!ObjUtils::isValidName(name, kMaxName))
                return fail(why, "invalid file name at offset " + std::to_string(pos));
            // Checked before the entry is added, so a wrong count stops the parsing at the first
            // file too many; too few files show only after the loop.
            if (entries.size() >= size_t(count))
                return fail(why, "more files than its count of " + std::to_string(count));
            entries.push_back({std::move(name), {}});
            contentStart = lf + 1;
        } else if (entries.empty()) {
            return fail(why, "content before the first file name");
        }
        pos = lf + 1;
    }
    closeEntry(pos);
    if (entries.size() != size_t(count))
        return fail(why, std::to_string(entries.size()) + " files where its count says " + std::to_string(count));
    return true;
}

std::string pack(const std::vector<std::pair<std::string, std::string>>& files)
{
    // Only 16 bits are stored and parse reads them as signed, so at most 32767 files can be packed
    // for parse to accept.
    const auto n = static_cast<uint16_t>(files.size());
    std::string out{char(n & 0xFF), char(n >> 8), '\0', '\0'};
    for (const auto& [name, content] : files)
        out += "!!!" + name + "\r\n" + content;
    return out;
}

} // namespace packedset

UnpackTests::UnpackTests(UnpackProgressView* view)
    : m_pView(view)
{
    m_pTimer.setInterval(kTimerIntervalMs);
    m_pTimer.setTimerType(Qt::PreciseTimer);
    m_pTimer.callOnTimeout([this] { myTimer(); });
}

UnpackTests::~UnpackTests() { m_pTimer.stop(); }

void UnpackTests::showError(const char* key, const QString& argument)
{
    QString text = platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
    // A null argument leaves the text as it is, while an empty but non-null one still replaces
    // "%s".
    if (!argument.isNull())
        text.replace(QStringLiteral("%s"), argument);
    LeafAlert::messageWithTypeAndSeverity(text, 0, 2);
}

bool UnpackTests::startUnpackingInto(const char* resourceName, const char* setName)
{
    // Tested before anything is reset, so a second call during a run leaves that run's entries and
    // progress untouched.
    if (isRunning())
        return false;
    m_bFinished = false;
    m_bError = false;
    m_nAction = kNothing;
    m_entries.clear();
    m_resource.clear();
    if (!resourceName || !setName)
        return false;
    // Paths are UTF-8 on disk: a data folder below a home named in any script works.
    m_shownSet = platform::MacRoman::toQString(setName);

    const QString shownName = platform::MacRoman::toQString(resourceName);
    if (!ObjUtils::isValidName(resourceName, packedset::kMaxName) ||
        !platform::AtomicFile::read(ObjUtils::internalPath() + platform::MacRoman::toUtf8(resourceName), m_resource)) {
        showError("OpenAdditionalTestsErr");
        return false;
    }
    std::string why;
    if (!packedset::parse(m_resource, m_entries, &why)) {
        LeafAlert::debugMessage(QString::fromStdString("packed set " + std::string(resourceName) + ": " + why));
        m_entries.clear();
        m_resource.clear();
        showError("PackedTestsDamagedErr", shownName);
        return false;
    }

    // The set's folder inside "Tests" (an existing one is used, in its spelling).
    const std::string tests = setfolders::storeFolder(TestFiles::kFolderName);
    m_extPath = setfolders::setFolderPath(TestFiles::kFolderName, setName);
    // The result is not looked at: the folder may exist already, and the test below decides by
    // what is on disk whether there is a folder to write into.
    if (!m_extPath.empty())
        ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(tests, setfolders::onDisk(tests, setName), nullptr);
    if (m_extPath.empty() || !FileRef(m_extPath).isDirectory() || !ObjUtils::isInsideFolder(m_extPath, tests)) {
        showError("TestFolderNotFoundErr");
        return false;
    }

    m_nFileNum = static_cast<int32_t>(m_entries.size());
    m_nCurrentFile = 0;
    if (m_pView) {
        m_pView->showAndRaise();
        m_pView->setProgressRange(0, m_nFileNum);
        m_pView->setProgressValue(0);
        m_pView->setTitle(QString());
    }
    // The first step only creates a file, so the run starts with kOpenFile; with no files the
    // first tick ends it.
    m_nAction = kOpenFile;
    m_pTimer.start();
    return true;
}

void UnpackTests::myTimer()
{
    switch (m_nAction) {
    case kOpenFile: openFile(); break;
    case kCopyLines: readFiles(); break;
    default: break;
    }
}

void UnpackTests::openFile()
{
    // Cleared first and set again only on success, so a tick that comes during this step, or after
    // it fails, finds nothing to do.
    m_nAction = kNothing;
    if (m_nCurrentFile >= m_nFileNum) {
        if (m_pView)
            m_pView->setProgressValue(m_nFileNum);
        m_resource.clear();
        m_entries.clear();
        finish(true);
        return;
    }
    const packedset::Entry& entry = m_entries[size_t(m_nCurrentFile)];
    if (m_pView)
        m_pView->setTitle(platform::MacRoman::toQString(entry.name));
    m_outputPath = m_extPath + setfolders::onDisk(m_extPath, entry.name);
    // Cleared so that an older error is not reported as this one; if the call fails without
    // setting errno, EIO stands in for it.
    errno = 0;
    const int err = ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(m_outputPath, "ttxt", "TEXT", nullptr);
    // A file that exists already is no error: readFiles writes the packed content to the same
    // path.
    if (err != ObjUtils::kNoErr && err != ObjUtils::kDupFNErr) {
        failUnpacking(std::string("create ") + entry.name + ": " + std::strerror(errno ? errno : EIO));
        return;
    }
    // Counted on creation, so readFiles takes the entry one below. Two files need five ticks:
    // create, write, create, write, and a last one that finds 2 of 2 and finishes.
    ++m_nCurrentFile;
    if (m_pView)
        m_pView->setProgressValue(m_nCurrentFile);
    m_nAction = kCopyLines;
}

void UnpackTests::readFiles()
{
    const packedset::Entry& entry = m_entries[size_t(m_nCurrentFile - 1)];
    std::string error;
    if (!platform::AtomicFile::write(m_outputPath, entry.content, 0666, &error)) {
        LeafAlert::debugAlertCodeAndError(9, ObjUtils::kIoErr);
        failUnpacking(error);
        return;
    }
    m_nAction = kOpenFile;
}

void UnpackTests::failUnpacking(const std::string& reason)
{
    // The tests that were written stay; the user learns that the rest are missing.
    m_bError = true;
    // The timer is stopped and the progress window hidden before the message appears.
    finish(true);
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("UnpackTestsErr"))
                                              .arg(m_shownSet, QString::fromStdString(reason)),
                                          0, 2);
}

void UnpackTests::finish(bool stop)
{
    m_bFinished = true;
    if (!stop)
        return;
    m_nAction = kNothing;
    m_pTimer.stop();
    if (m_pView)
        m_pView->hideWindow();
}
