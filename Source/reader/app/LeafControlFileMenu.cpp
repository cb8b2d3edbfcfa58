// The File menu: reading material from files, the clipboard, drill texts,
// test stories and bookmarks; About, Preferences, Save As, Close and Log On As.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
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

bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

constexpr char kNoTextInPdf[] = "No Text Found in File";
// How often documents handed over wait for a panel to close.
constexpr int kPendingRetryMs = 200;

// The open and save panels start where the last one was left, at first in the home folder.
QString& lastFolder()
{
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

bool LeafControl::loadMaterialFromFileNameAtPositionIsStoryIsPDF(const QString& path, int32_t position, bool story,
                                                                 bool pdf)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileRef file(absolute.toStdString());
    if (!file.isValid() || file.isDirectory())
        return false;
    int32_t size = 0;
    char* buffer = story ? TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(file, size, false, false)
                         : LeafFile::readBufferFromFileCFWithSizeIsPDF(file.path, size, pdf);
    if (!buffer)
        return false;
    size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, size, true);
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    // One arg call: a file name holding "%2" shows as it is.
    showMaterialName(
        QStringLiteral("File: %1 (%2 Words)").arg(QFileInfo(absolute).fileName(), QString::number(m_nWordCount)));
    const bool noText = std::strncmp(buffer, kNoTextInPdf, sizeof(kNoTextInPdf) - 1) == 0;
    mWindow->loadTextBufferAndSizeFromFileAtPosition(buffer, size, absolute, position);
    if (noText)
        errorMessage("ImagePDF");
    return true;
}

void LeafControl::loadMaterialFromText(const QString& text)
{
    const std::string bytes = platform::MacRoman::fromQString(text);
    const auto size = static_cast<int32_t>(bytes.size());
    auto* buffer = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
    if (!buffer)
        return;
    std::memcpy(buffer, bytes.data(), bytes.size());
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    showMaterialName(QStringLiteral("Text: (%1 Words)").arg(m_nWordCount));
    mWindow->loadTextFromClipboardBufferAndSize(buffer, size);
}

void LeafControl::paste()
{
    if (!ObjUtils::validPasteBoardData())
        return;
    // Reading material is held as Mac Roman, whatever the clipboard's encoding.
    const std::string bytes = platform::MacRoman::fromQString(ObjUtils::clipboardString());
    auto* buffer = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
    if (!buffer)
        return;
    std::memcpy(buffer, bytes.data(), bytes.size());
    const int32_t size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, static_cast<int32_t>(bytes.size()), false);
    m_nWordCount = LeafWindow::materialWordCount(buffer, size);
    showMaterialName(QStringLiteral("Clipboard: (%1 Words)").arg(m_nWordCount));
    mWindow->loadTextFromClipboardBufferAndSize(buffer, size);
}

void LeafControl::openFile()
{
    QFileDialog dialog(mWindow);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    dialog.setOption(QFileDialog::ReadOnly, true);
    dialog.setNameFilters({platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("OpenFileFilter")) +
                           QStringLiteral(" (*.txt *.TXT *.pdf *.PDF)")});
    dialog.setDirectory(lastFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
        return;
    const QString path = dialog.selectedFiles().first();
    lastFolder() = QFileInfo(path).absolutePath();
    if (loadMaterialFromFileNameAtPositionIsStoryIsPDF(path, 0, false, hasSuffix(path, "pdf")))
        platform::RecentDocuments::noteDocument(path);
}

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

void LeafControl::openPendingDocuments()
{
    // Not into the logon panel, the wizard or any other panel that is up.
    if (!m_bSessionStarted || QApplication::activeModalWidget()) {
        if (!m_pendingTimer) {
            m_pendingTimer = new QTimer(this);
            m_pendingTimer->setSingleShot(true);
            m_pendingTimer->setInterval(kPendingRetryMs);
            connect(m_pendingTimer, &QTimer::timeout, this, &LeafControl::openPendingDocuments);
        }
        m_pendingTimer->start();
        return;
    }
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
    if (ObjUtils::isGraphicsFileFromSetAndFile(set.c_str(), name.c_str())) {
        auto drill = std::make_unique<DispImg>();
        drill->loadImgFromSetAndFile(set, name);
        mWindow->showImageDrill(std::move(drill));
    }
}

void LeafControl::loadComprehensionTestStory()
{
    MiscRec misc;
    GlobalOptions::instance().getMiscValues(&misc);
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
    int position = -1;
    const QString path = load.filePathAndPosition(&position);
    if (path.isEmpty() || position < 0)
        return;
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
    lastFolder() = QFileInfo(path).absolutePath();
    saveLoadedTextToFile(path);
}

bool LeafControl::saveLoadedTextToFile(const QString& path)
{
    int32_t size = 0;
    const char* buffer = mWindow->bufferAndSize(size);
    // The text is held as Mac Roman; the file gets its UTF-8 form.
    const std::string utf8 = platform::MacRoman::toUtf8(std::string_view(buffer ? buffer : "", buffer ? size : 0));
    if (path.isEmpty() || !platform::AtomicFile::write(path.toStdString(), utf8)) {
        errorMessage("SaveFileError");
        return false;
    }
    return true;
}

void LeafControl::closeMenu()
{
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

void LeafControl::logonAs()
{
    // A run going on belongs to the user who is leaving.
    mWindow->controlTimingPlayingBursting(false, false);
    LeafAdmin::instance().logoff();
    runLogonPanel();
    if (m_bTerminated)
        return;
    initUserPrefs(LeafAdmin::instance().userName());
}
