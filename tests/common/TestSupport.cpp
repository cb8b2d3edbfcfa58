/*
 * Gives each test a temporary data folder, scripted alerts and the source tree's resources, and
 * supplies helpers for work that needs a live event loop. Set-up points process-wide platform
 * settings at the fixture and tear-down takes them back, so tests using it cannot share a process
 * at the same time. DesktopCatcher does the same with the desktop's URL handlers.
 */
#include "TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/NotificationCenter.h"
#include "platform/SingleInstance.h"
#include "platform/StringTables.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>

namespace testsupport {

std::string sourceDir() { return QL_SOURCE_DIR; }
std::string sourceResources() { return std::string(QL_SOURCE_DIR) + "/resources/"; }
std::string outputDir()
{
    const std::string d = std::string(QL_BINARY_DIR) + "/test-output/";
    std::filesystem::create_directories(d);
    return d;
}

void runWhileAnswering(const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The ten-second limit ends only the event handling. The join below still waits for the
    // worker, so work that never returns blocks here.
    while (!done && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
}

bool laterCopyRuns(const QString& dataFolder, const QString& socketFolder, const QStringList& documents)
{
    bool runs = true;
    // Writing runs from the other thread is in order because the worker is joined before the value
    // is read.
    runWhileAnswering([&] { runs = platform::SingleInstance(dataFolder, socketFolder).claimOrHandOver(documents); });
    return runs;
}

namespace {
constexpr const char* kCaughtSchemes[] = {"file", "http", "https", "mailto"};
}

DesktopCatcher::DesktopCatcher()
{
    for (const char* scheme : kCaughtSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopCatcher::~DesktopCatcher()
{
    // The handlers are registered for the whole process and point at this object, so they must go
    // before it does.
    for (const char* scheme : kCaughtSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void DataFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Symbolic links in the temporary path are resolved here, and the closing "/" lets relative
    // names be appended directly.
    m_data = QDir(m_dir.path()).canonicalPath().toStdString() + "/";
    platform::AppPaths::setDataDir(m_data);
    platform::AppPaths::setResourcesDir(sourceResources());
    platform::AppPaths::setSharedSupportDir(sourceDir() + "/SharedSupport/");
    platform::StringTables::reload();
    platform::AlertPresenter::setInstance(&alerts);
}

void DataFolderTest::TearDown()
{
    // The presenter points at a member of this fixture, which is destroyed soon after.
    platform::AlertPresenter::setInstance(nullptr);
    platform::NotificationCenter::instance().removeAll();
    platform::AppPaths::reset();
}

void DataFolderTest::writeFile(const std::string& relative, const std::string& bytes)
{
    const std::string path = m_data + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DataFolderTest::readFile(const std::string& relative) const
{
    std::string out;
    // The result of the read is dropped, so a failure is not reported; exists() tells whether the
    // file is there.
    platform::AtomicFile::read(m_data + relative, out);
    return out;
}

bool DataFolderTest::exists(const std::string& relative) const
{
    return std::filesystem::exists(m_data + relative);
}

} // namespace testsupport
