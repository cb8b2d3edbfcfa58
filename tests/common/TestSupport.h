#pragma once
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "platform/AlertPresenter.h"

namespace testsupport {

// The source tree's resources folder (string tables, images) for tests.
std::string sourceResources();
std::string sourceDir();
// Folder for pictures and other output a test leaves for a person to look at.
std::string outputDir();

// A fresh, empty data folder for each test, with alerts answered by a script
// and the string tables of the source tree.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data folder path, ending in "/".
    std::string data() const { return m_data; }
    // Writes a file below the data folder (folders made as needed).
    void writeFile(const std::string& relative, const std::string& bytes);
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;

    platform::ScriptedAlerts alerts;

private:
    QTemporaryDir m_dir;
    std::string m_data;
};

// Runs work in a thread of its own while this thread's event loop keeps
// answering (a peer on a local socket, say); returns once work is done.
void runWhileAnswering(const std::function<void()>& work);

// Another copy of the program started with these documents: it runs in a
// thread of its own while this one answers on the event loop. YES when it
// went on to run, NO when it handed its documents over.
bool laterCopyRuns(const QString& dataFolder, const QString& socketFolder, const QStringList& documents);

// Stands in for the desktop while it lives: every file, web and mail
// address the program hands to the desktop is kept here, and nothing opens.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    DesktopCatcher();
    ~DesktopCatcher() override;
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

} // namespace testsupport
