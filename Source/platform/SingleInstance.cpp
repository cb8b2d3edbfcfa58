#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A hand-over is a few paths; anything larger is not one of ours.
constexpr qsizetype kMostBytes = 1 << 20;
constexpr int kConnectMs = 500;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// The peer at the other end of a local socket runs as this user.
bool sameUser(qintptr descriptor)
{
    ucred cred{};
    socklen_t length = sizeof cred;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
}

// One path a line, then an empty line.
QByteArray message(const QStringList& documents)
{
    QByteArray out;
    for (const QString& document : documents) {
        const QByteArray path = QFileInfo(document).absoluteFilePath().toUtf8();
        if (!path.isEmpty() && !path.contains('\n'))
            out += path + '\n';
    }
    return out + '\n';
}

// The documents once the message is whole; nullopt before.
std::optional<QStringList> documentsIn(const QByteArray& bytes)
{
    if (!(bytes == "\n" || bytes.endsWith("\n\n")))
        return std::nullopt;
    QStringList out;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            out.push_back(QString::fromUtf8(line));
    return out;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, const QString& socketFolder, QObject* parent)
    : QObject(parent)
{
    QString folder = socketFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QFileInfo data(dataFolder);
    const QString canonical = data.canonicalFilePath().isEmpty() ? data.absoluteFilePath() : data.canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    m_path = QDir(folder).filePath(QStringLiteral("quickleaf-%1.socket").arg(QString::fromLatin1(key)));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const { return m_server && m_server->isListening(); }

bool SingleInstance::claimOrHandOver(const QStringList& documents)
{
    // Two copies started at once: one listens, the other finds it.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kAnswerMs * 2);
    lock.tryLock(kAnswerMs);
    if (handOver(documents))
        return false;
    // Nobody answers: a socket left there is from a copy that ended.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        delete m_server;
        m_server = nullptr;
        return true; // runs all the same, without taking documents
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    return true;
}

bool SingleInstance::handOver(const QStringList& documents)
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    if (!sameUser(socket.socketDescriptor()))
        return false;
    socket.write(message(documents));
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
        answer += socket.readAll();
    }
    return answer.startsWith(kAnswer);
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!sameUser(peer->socketDescriptor())) {
            peer->abort();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(peer, &QLocalSocket::readyRead, this, [this, peer, received] {
            *received += peer->readAll();
            if (received->size() > kMostBytes) {
                peer->abort();
                return;
            }
            const std::optional<QStringList> documents = documentsIn(*received);
            if (!documents)
                return;
            received->clear();
            peer->write(kAnswer);
            peer->flush();
            peer->disconnectFromServer();
            emit documentsReceived(*documents);
        });
    }
}

} // namespace platform
