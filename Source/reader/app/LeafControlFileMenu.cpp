// The File menu: reading material from files, the clipboard, drill texts,
// test stories and bookmarks; About, Preferences, Save As, Close and Log On As.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/RecentDocuments.h"
#include "reader/panels/BookMarkPanels.h"
#include "reader/layout/DispImg.h"
#include "foundation/stores/BookMarks.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/base/FileRef.h"
#include "foundation/users/GlobalOptions.h"
#include "reader/app/LeafAbout.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/LeafAlert.h"
#include "reader/app/LeafControl.h"
#include "foundation/base/LeafFile.h"
#include "reader/app/LeafWindow.h"
#include "reader/panels/LoadCompTestStory.h"
#include "reader/panels/LoadDrillTextPanel.h"
#include "reader/app/LoginPanel.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"
#include "reader/app/PreferenceWinController.h"
#include "platform/StringTables.h"
#include "foundation/stores/TestFiles.h"

namespace {

void errorMessage(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(
        platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)), 0, 1);
}

// The suffix is what follows the last dot and is given here without that dot, so "notes.v2.PDF"
// matches "pdf" and "notes.pdf.txt" does not.
bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// A text, not an error code: a PDF read whose buffer begins with these words makes the load below
// show "ImagePDF" after the text is in the window.
constexpr char kNoTextInPdf[] = "No Text Found in File";
// How often documents handed over wait for a panel to close.
constexpr int kPendingRetryMs = 200;

QString errorText(const char* key) { return platform::StringTables::text(QStringLiteral("Error"), QLatin1String(key)); }

// The progress of a long load: a window that comes up once the load has
// taken a moment, and a Cancel button that stops it. Reading, then checking
// and decoding the bytes each report from 0 to all of them.
class LoadProgress {
public:
    LoadProgress(QWidget* parent, const QString& name, int delayMs, int& shown)
        : m_parent(parent), m_name(name), m_delayMs(delayMs), m_shown(shown)
    {
        m_clock.start();
    }
    // Returns false once the user has cancelled, true to go on. Each call must come through here
    // even before the window is up, because the phase is worked out from the sequence of values.
    bool report(int64_t done, int64_t total)
    {
        // A count lower than the last one means that the next pass has begun at 0 again; an equal
        // count stays in the same phase.
        if (done < m_lastDone)
            ++m_phase;
        m_lastDone = done;
        if (!m_dialog) {
            if (m_clock.elapsed() < m_delayMs)
                return true;
            // Made only after the delay, so a short load never flashes a window.
            m_dialog = std::make_unique<QProgressDialog>(
                platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("LoadingFile")).arg(m_name),
                platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("Cancel")), 0, 1000, m_parent);
            // A modal progress dialog handles pending events inside setValue, which is how a click
            // on Cancel gets noticed while the load keeps this thread busy.
            m_dialog->setWindowModality(Qt::WindowModal);
            // The delay has been waited out above, so Qt's own waiting time is switched off.
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            ++m_shown;
        }
        // Reading is the first half, checking and decoding the rest.
        static constexpr int kStart[] = {0, 500, 700, 1000};
        // Caps the index so that kStart[phase + 1] stays inside the four entries; any further
        // restart is shown in the last range.
        const int phase = std::min(m_phase, 2);
        // A total of 0 counts as finished, which also avoids dividing by zero.
        const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
        // Halfway through the second phase this gives 500 + 0.5 * 200 * 0.99 = 599. The factor
        // keeps the end of the last phase at 997, below the maximum of 1000, at which the dialog
        // would reset itself.
        m_dialog->setValue(kStart[phase] + static_cast<int>(part * (kStart[phase + 1] - kStart[phase]) * 0.99));
        return !m_dialog->wasCanceled();
    }

private:
    QWidget* m_parent;
    QString m_name;
    int m_delayMs;
    // Refers to the caller's counter, which must outlive this object.
    int& m_shown;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
    int m_phase = 0;
    int64_t m_lastDone = 0;
};

// The open and save panels start where the last one was left, at first in the home folder.
QString& lastFolder()
{
    // Handed out by reference so that openFile and saveAs can assign to it. It lasts for one run
    // of the program and is not stored.
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

LeafAbout& LeafControl::aboutPanel() { return panel(mAboutPanel); }
LoadDrillTextPanel& LeafControl::loadDrillTextPanel() { return panel(mLoadDrillTextPanel); }
LoadCompTestStory& LeafControl::loadCompTestStory() { return panel(mLoadCompTestStory); }
LoadAndGotoBookMarkPanel& LeafControl::loadAndGotoBookMarkPanel() { return panel(mLoadAndGotoBookMarkPanel); }
RemoveBookMarkPanel& LeafControl::removeBookMarkPanel() { return panel(mRemoveBookMarkPanel); }

void LeafControl::showMaterialName(const QString& text) { mFileNameStr->setText(text); }

// The common way in for files, stories, drills and bookmarks. It reads the file into a buffer,
// cleans it, updates the counts and the name line, then hands the buffer to the window. The
// members change only after the last check that can fail, so a load that returns false leaves the
// counts and name of the earlier material as they were.
bool LeafControl::loadMaterialFromFileNameAtPositionIsStoryIsPDF(const QString& path, int32_t position, bool story,
                                                                 bool pdf)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileRef file(absolute.toStdString());
    if (!file.isValid() || file.isDirectory())
        return false;
    const QString name = QFileInfo(absolute).fileName();
    int32_t size = 0;
    LeafFile::MaterialReport report;
    char* buffer = nullptr;
    if (story) {
        // Stories come without a progress window and without a decode report, so the report keeps
        // the values it was constructed with.
        buffer = TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(file, size, false, false);
    } else {
        // Lives only in this block, so its window is gone before any alert below comes up.
        LoadProgress progress(mWindow, name, m_nLoadProgressDelayMs, m_nLoadProgressShown);
        buffer = LeafFile::readMaterialFromFile(file.path, pdf, size, &report, [&progress](int64_t done, int64_t total) {
            return progress.report(done, total);
        });
    }
    if (!buffer)
        return false;
    // Cleaning works in the buffer itself and returns the new length; the size that was read must
    // not be used after this.
    size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, size, true);
    if (size == 0) {
        // Nothing to read: say so now rather than at the first Play.
        std::free(buffer);
        LeafAlert::messageWithTypeAndSeverity(errorText("EmptyFileErr").arg(name), 0, 1);
        return false;
    }
    // Both counts must be set before the name line is built, because materialCounts reads them
    // from the members.
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    m_nLostCharacters = report.decode.lostCharacters;
    // Name and counts go into one arg call. With two chained calls, a file name containing "%2"
    // would have the counts put into it.
    showMaterialName(QStringLiteral("File: %1 %2").arg(name, materialCounts()));
    // Compared before the window gets the buffer, since this method must not rely on the contents
    // after that. The -1 leaves out the closing zero, so any text that merely starts with the
    // words matches.
    const bool noText = std::strncmp(buffer, kNoTextInPdf, sizeof(kNoTextInPdf) - 1) == 0;
    mWindow->loadTextBufferAndSizeFromFileAtPosition(buffer, size, absolute, position);
    if (noText)
        errorMessage("ImagePDF");
    // A PDF without text still counts as loaded, so callers note it as a recent document.
    return true;
}

// Unlike a file or the clipboard, this text is not run through the cleaning step. An empty text is
// passed on as a buffer of size 0.
void LeafControl::loadMaterialFromText(const QString& text)
{
    const std::string bytes = platform::MacRoman::fromQString(text);
    const auto size = static_cast<int32_t>(bytes.size());
    // One byte more than the text, zeroed by calloc, leaves the buffer ending in a zero.
    auto* buffer = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
    if (!buffer)
        return;
    std::memcpy(buffer, bytes.data(), bytes.size());
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    m_nLostCharacters = 0;
    showMaterialName(QStringLiteral("Text: (%1 Words)").arg(m_nWordCount));
    mWindow->loadTextFromClipboardBufferAndSize(buffer, size);
}

void LeafControl::paste()
{
    if (!ObjUtils::validPasteBoardData())
        return;
    // Reading material is held as Mac Roman, whatever the clipboard's encoding.
    leaffile::DecodeReport report;
    // The clipboard text takes the route of a file's bytes, as UTF-8 through the decoder, which
    // yields the number of lost characters for the name line.
    const std::string bytes = leaffile::decodeText(ObjUtils::clipboardString().toUtf8().toStdString(), &report);
    auto* buffer = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
    if (!buffer)
        return;
    std::memcpy(buffer, bytes.data(), bytes.size());
    // The cleaned length may differ from the number of bytes copied, so the word count and the
    // window get this one.
    const int32_t size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, static_cast<int32_t>(bytes.size()), false);
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    m_nLostCharacters = report.lostCharacters;
    showMaterialName(QStringLiteral("Clipboard: %1").arg(materialCounts()));
    mWindow->loadTextFromClipboardBufferAndSize(buffer, size);
}

void LeafControl::openFile()
{
    QFileDialog dialog(mWindow);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    dialog.setOption(QFileDialog::ReadOnly, true);
    // Both spellings are listed for systems where file name patterns are case-sensitive.
    dialog.setNameFilters({platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("OpenFileFilter")) +
                           QStringLiteral(" (*.txt *.TXT *.pdf *.PDF)")});
    dialog.setDirectory(lastFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
        return;
    const QString path = dialog.selectedFiles().first();
    lastFolder() = QFileInfo(path).absolutePath();
    // The suffix decides between PDF and plain text. Only a file that did load is noted as recent.
    if (loadMaterialFromFileNameAtPositionIsStoryIsPDF(path, 0, false, hasSuffix(path, "pdf")))
        platform::RecentDocuments::noteDocument(path);
}

// The suffix chooses the reader: "sty" is read as a story, "pdf" as a PDF and everything else as
// text, from position 0.
bool LeafControl::applicationOpenFile(const QString& path)
{
    if (!loadMaterialFromFileNameAtPositionIsStoryIsPDF(path, 0, hasSuffix(path, "sty"), hasSuffix(path, "pdf")))
        return false;
    platform::RecentDocuments::noteDocument(path);
    return true;
}

void LeafControl::receiveDocuments(const QStringList& documents)
{
    m_pendingDocuments += documents;
    openPendingDocuments();
}

// Runs when documents arrive and again from its own timer until the way is clear; then it empties
// the queue in order of arrival.
void LeafControl::openPendingDocuments()
{
    // Not into the logon panel, the wizard or any other panel that is up.
    if (!m_bSessionStarted || QApplication::activeModalWidget()) {
        // One single-shot timer is made and reused. Starting it while it runs only restarts the
        // wait, so repeated calls do not pile up retries.
        if (!m_pendingTimer) {
            m_pendingTimer = new QTimer(this);
            m_pendingTimer->setSingleShot(true);
            m_pendingTimer->setInterval(kPendingRetryMs);
            connect(m_pendingTimer, &QTimer::timeout, this, &LeafControl::openPendingDocuments);
        }
        m_pendingTimer->start();
        return;
    }
    // The queue is emptied before the first load. Loads can show windows that process events, and
    // documents arriving meanwhile then join the fresh list instead of changing the one being
    // walked.
    const QStringList documents = std::exchange(m_pendingDocuments, {});
    for (const QString& document : documents)
        applicationOpenFile(document);
    if (mWindow->isVisible()) {
        mWindow->raise();
        mWindow->activateWindow();
    }
}

void LeafControl::loaddrillText()
{
    LoadDrillTextPanel& load = loadDrillTextPanel();
    load.initializeWithSetPrefAndTextPref("LastDrillTextSetForLoading", "LastDrillTextForLoading");
    load.exec();
    load.hide();
    if (!load.result())
        return;
    const QString path = load.drillTextFileName();
    if (!loadMaterialFromFileNameAtPositionIsStoryIsPDF(path, 0, false, false))
        return;
    platform::RecentDocuments::noteDocument(path);
    // An image drill shows its pictures, not the lines that list them.
    const std::string set = platform::MacRoman::fromQString(load.drillSetName());
    const std::string name = platform::MacRoman::fromQString(QFileInfo(path).completeBaseName());
    // The set and file names are looked up in Mac Roman, the file name without its last suffix:
    // "Shapes.1.txt" becomes "Shapes.1".
    if (ObjUtils::isGraphicsFileFromSetAndFile(set.c_str(), name.c_str())) {
        auto drill = std::make_unique<DispImg>();
        drill->loadImgFromSetAndFile(set, name);
        // Comes after the text load, so the pictures are what ends up on view. The window takes
        // over the drill.
        mWindow->showImageDrill(std::move(drill));
    }
}

void LeafControl::loadComprehensionTestStory()
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
    // Checked before the panel is made, so a locked-out user sees only the message.
    if (misc.lockoutCompStories) {
        errorMessage("MiscFeature");
        return;
    }
    LoadCompTestStory& load = loadCompTestStory();
    load.initializeWithSetPrefAndTextPref("LastCompTestSetForLoading", "LastCompTestForLoading");
    load.exec();
    load.hide();
    if (load.result() && loadMaterialFromFileNameAtPositionIsStoryIsPDF(load.testStoryFileName(), 0, true, false))
        platform::RecentDocuments::noteDocument(load.testStoryFileName());
}

namespace {

// YES when some file has a bookmark; else says there are none.
bool bookmarkedFilesExist()
{
    // Built anew on each call, so the answer does not come from a list kept since an earlier
    // command.
    BookMarks store;
    store.initPathList();
    if (store.pathListCount() > 0)
        return true;
    errorMessage("NoBookMarks");
    return false;
}

} // namespace

void LeafControl::loadFileAndGoToBookmark()
{
    if (!bookmarkedFilesExist())
        return;
    LoadAndGotoBookMarkPanel& load = loadAndGotoBookMarkPanel();
    load.initialize();
    load.exec();
    load.hide();
    if (load.canceled())
        return;
    // Starts out negative so that a panel which sets no position ends the command quietly instead
    // of loading at the top.
    int position = -1;
    const QString path = load.filePathAndPosition(&position);
    if (path.isEmpty() || position < 0)
        return;
    // The path alone tells which reader is needed, by the same suffixes as in applicationOpenFile.
    // This command does not add to the recent documents.
    loadMaterialFromFileNameAtPositionIsStoryIsPDF(path, position, hasSuffix(path, "sty"), hasSuffix(path, "pdf"));
}

void LeafControl::removeBookmarks()
{
    if (!bookmarkedFilesExist())
        return;
    RemoveBookMarkPanel& remove = removeBookMarkPanel();
    remove.initialize();
    remove.exec();
    remove.hide();
}

void LeafControl::saveAs()
{
    QFileDialog dialog(mWindow);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(lastFolder());
    dialog.selectFile(QStringLiteral("Untitled.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // Remembered before writing, so the next panel opens here even when the save fails.
    lastFolder() = QFileInfo(path).absolutePath();
    saveLoadedTextToFile(path);
}

bool LeafControl::saveLoadedTextToFile(const QString& path)
{
    int32_t size = 0;
    const char* buffer = mWindow->bufferAndSize(size);
    // The text is held as Mac Roman with carriage returns; the file gets its
    // UTF-8 form with this system's line feeds, its last line ended too.
    std::string utf8 = platform::MacRoman::toUtf8(std::string_view(buffer ? buffer : "", buffer ? size : 0));
    // Done after the conversion, which is sound because a carriage return byte never occurs inside
    // a longer UTF-8 sequence. "One\rTwo" is written as "One\nTwo\n".
    std::replace(utf8.begin(), utf8.end(), '\r', '\n');
    if (!utf8.empty() && utf8.back() != '\n')
        utf8.push_back('\n');
    if (path.isEmpty() || !platform::AtomicFile::write(path.toStdString(), utf8)) {
        errorMessage("SaveFileError");
        return false;
    }
    // A notice only: the file has been written by now and the result stays true.
    if (m_nLostCharacters > 0)
        LeafAlert::messageWithTypeAndSeverity(errorText("SaveLostCharacters").arg(m_nLostCharacters), 0, 1);
    return true;
}

QString LeafControl::materialCounts() const
{
    if (m_nLostCharacters <= 0)
        return QStringLiteral("(%1 Words)").arg(m_nWordCount);
    return QStringLiteral("(%1 Words; characters not shown: %2)").arg(m_nWordCount).arg(m_nLostCharacters);
}

void LeafControl::closeMenu()
{
    // Closes whichever of the program's windows is active, which may be a panel rather than the
    // main window; with none active nothing happens.
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

void LeafControl::about() { aboutPanel().showAbout(); }

void LeafControl::preferences()
{
    if (!mPreferenceWinController)
        mPreferenceWinController = new PreferenceWinController(mWindow);
    mPreferenceWinController->showWindow();
}

// The order matters: the run is stopped while its user is still logged on, then that user is
// logged off, and only then does the panel ask for the next one.
void LeafControl::logonAs()
{
    // A run going on belongs to the user who is leaving.
    mWindow->controlTimingPlayingBursting(false, false);
    LeafAdmin::instance().logoff();
    runLogonPanel();
    // The logon panel can end in the program closing; there is then no user whose settings could
    // be loaded.
    if (m_bTerminated)
        return;
    initUserPrefs(LeafAdmin::instance().userName());
}
