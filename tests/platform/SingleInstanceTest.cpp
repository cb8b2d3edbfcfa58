/*
 * Checks that one copy runs per data folder: the first to claim listens on a local socket, and
 * later ones pass it their documents and end. A claim that returns true means "run", false means
 * "handed over". The running copy reports what it receives through documentsReceived, which the
 * tests record with a signal spy.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"


using platform::SingleInstance;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // True when the later copy would go on to run, false when it handed its documents over.
    bool laterCopy(const QString& dataFolder, const QStringList& documents)
    {
        return testsupport::laterCopyRuns(dataFolder, sockets.path(), documents);
    }

    QTemporaryDir sockets;
    QTemporaryDir data;
};

TEST_F(SingleInstanceTest, ALaterCopyHandsItsDocumentsToTheRunningOneAndEnds)
{
    SingleInstance first(data.path(), sockets.path());
    // Nobody is listening yet, so this claim makes the copy the running one.
    ASSERT_TRUE(first.claimOrHandOver({}));
    ASSERT_TRUE(first.listening());
    QSignalSpy received(&first, &SingleInstance::documentsReceived);

    const QString here = QDir::currentPath();
    // A name with a blank must arrive as one entry, and a relative name as an absolute one.
    EXPECT_FALSE(laterCopy(data.path(), {"/tmp/one two.txt", "relative/caf\u00E9.pdf"}));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].toStringList(), QStringList({"/tmp/one two.txt", here + "/relative/caf\u00E9.pdf"}));

    // Started again with nothing: the running copy is asked to come forward.
    EXPECT_FALSE(laterCopy(data.path(), {}));
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received[1][0].toStringList().isEmpty());

    // Another data folder is another program: it runs.
    QTemporaryDir other;
    // The socket folder is the same as before, so the data folder alone tells the two apart.
    EXPECT_TRUE(laterCopy(other.path(), {"/tmp/x.txt"}));
    EXPECT_EQ(received.size(), 2);
}

TEST_F(SingleInstanceTest, ASocketLeftByACopyThatEndedIsTakenOver)
{
    QString path;
    {
        // This copy never claims; it is made just to learn the socket's path.
        SingleInstance gone(data.path(), sockets.path());
        path = gone.socketPath();
    }
    // What a copy that crashed leaves: a file at the socket's place with nobody behind it.
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    SingleInstance next(data.path(), sockets.path());
    EXPECT_TRUE(next.claimOrHandOver({"/tmp/a.txt"}));
    EXPECT_TRUE(next.listening());
    EXPECT_TRUE(path.startsWith(sockets.path()));
}

TEST_F(SingleInstanceTest, AnythingButAHandOverIsDroppedUnanswered)
{
    SingleInstance first(data.path(), sockets.path());
    ASSERT_TRUE(first.claimOrHandOver({}));
    QSignalSpy received(&first, &SingleInstance::documentsReceived);
    QByteArray answer;
    testsupport::runWhileAnswering([&] {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        if (socket.waitForConnected(1000)) {
            // 2 << 20 is 2,097,152 bytes.
            socket.write(QByteArray(2 << 20, 'x')); // no end of message in sight
            socket.waitForBytesWritten(3000);
            socket.waitForReadyRead(500);
            answer = socket.readAll();
        }
    });
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_EQ(received.size(), 0);
    // It still takes the next copy's documents.
    EXPECT_FALSE(laterCopy(data.path(), {"/tmp/b.txt"}));
    EXPECT_EQ(received.size(), 1);
}

} // namespace
