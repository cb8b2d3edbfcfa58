/*
 * Passes the documents of a later start to the copy already running, over a Unix stream socket.
 * claimOrHandOver first tries handOver as a client and turns to listen only when that fails. On
 * the listening side a notifier calls takeConnection, which gives each client a Peer with a
 * notifier of its own; readFrom gathers bytes until the message is whole, answers, drops the peer
 * and emits the documents. The notifiers work only while this object's thread runs an event loop.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A hand-over is a few paths; anything larger is not one of ours.
constexpr qsizetype kMostBytes = 1 << 20;
constexpr int kConnectMs = 500;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// The peer at the other end of a local socket runs as this user.
bool sameUser(int descriptor)
{
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    ucred cred{};
    socklen_t length = sizeof cred;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           cred.uid == ::getuid();
}

// The socket's address; false when the path does not fit one.
bool addressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing NUL: with a sun_path of 108 bytes, 107 fit and 108
    // do not. The zeroed structure provides the NUL.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits until the descriptor is ready for events, at most until the deadline.
bool waitFor(int fd, short events, const QElapsedTimer& since, int mostMs)
{
    for (;;) {
        // Worked out afresh on each pass, so a poll cut short by a signal does not restart the
        // wait: 200 ms into a limit of 500, it polls for 300.
        const int left = mostMs - int(since.elapsed());
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left);
        // An error or hang-up alone also wakes poll, but counts as not ready.
        if (n > 0)
            return (p.revents & events) != 0;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Owns the descriptor for the scope; a negative one is allowed and left alone. It must not be
// copied, or the same descriptor would be closed twice.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// One path a line, then an empty line.
QByteArray message(const QStringList& documents)
{
    QByteArray out;
    for (const QString& document : documents) {
        // Made absolute here because the running copy may have another working directory. A path
        // holding a newline is left out, as it would be read as two. "/a" and "/b" give
        // "/a\n/b\n\n"; no documents give "\n".
        const QByteArray path = QFileInfo(document).absoluteFilePath().toUtf8();
        if (!path.isEmpty() && !path.contains('\n'))
            out += path + '\n';
    }
    return out + '\n';
}

// The documents once the message is whole; nullopt before.
std::optional<QStringList> documentsIn(const QByteArray& bytes)
{
    // No path is empty, so two newlines in a row occur only at the end, and a lone newline is a
    // whole message without documents.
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
    // Resolving links gives two spellings of one folder the same socket. A folder that does not
    // exist yet has no canonical path, so its absolute one serves. The 16 hex digits keep the name
    // short, since socket addresses are limited in length.
    const QString canonical = data.canonicalFilePath().isEmpty() ? data.absoluteFilePath() : data.canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    m_path = QDir(folder).filePath(QStringLiteral("quickleaf-%1.socket").arg(QString::fromLatin1(key)));
}

// Its descriptor and notifier are released by drop, not by destroying the Peer.
struct SingleInstance::Peer {
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QByteArray received;
};

SingleInstance::~SingleInstance()
{
    // Each drop erases the peer from the vector, which ends the loop.
    while (!m_peers.empty())
        drop(m_peers.back().get());
    delete m_accepting;
    // Only a copy that listens removes the socket file; one that handed its documents over must
    // leave the running copy's in place.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool SingleInstance::listening() const { return m_listenFd >= 0; }

bool SingleInstance::claimOrHandOver(const QStringList& documents)
{
    // Two copies started at once: one listens, the other finds it. The lock
    // goes with the descriptor, also when a copy dies holding it.
    const Descriptor lock{::open(QFile::encodeName(m_path + QStringLiteral(".lock")).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR)};
    QElapsedTimer waited;
    waited.start();
    // Tried every 5 ms for at most kAnswerMs. After that, or when the lock file cannot be opened,
    // the start goes on without the lock rather than hang.
    while (lock.fd >= 0 && ::flock(lock.fd, LOCK_EX | LOCK_NB) != 0 && waited.elapsed() < kAnswerMs)
        ::usleep(5000);
    // Both the attempt and listen run before the lock is released on return; otherwise two copies
    // could each find nobody and both listen.
    if (handOver(documents))
        return false;
    listen(); // without it this copy runs all the same, taking no documents
    return true;
}

bool SingleInstance::handOver(const QStringList& documents)
{
    sockaddr_un address;
    if (!addressOf(m_path, address))
        return false;
    const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0)
        return false;
    QElapsedTimer since;
    since.start();
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Nobody there (no file, or a file nobody listens behind) fails at once.
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        // Being writable only tells that the connection attempt has ended; SO_ERROR tells whether
        // it succeeded.
        int failure = 0;
        socklen_t length = sizeof failure;
        if (!waitFor(socket.fd, POLLOUT, since, kConnectMs) ||
            ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0)
            return false;
    }
    // Checked before anything is sent, so the paths do not go to another user's process.
    if (!sameUser(socket.fd))
        return false;
    since.restart();
    const QByteArray out = message(documents);
    // send may take only part of the message, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a vanished peer into an error instead of a SIGPIPE that would end this process.
    for (qsizetype sent = 0; sent < out.size();) {
        const ssize_t n = ::send(socket.fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (!(n < 0 && (errno == EAGAIN || errno == EINTR)) || !waitFor(socket.fd, POLLOUT, since, kAnswerMs))
            return false;
    }
    // Sending and waiting for the answer each get the full kAnswerMs.
    since.restart();
    QByteArray answer;
    while (!answer.contains('\n')) {
        char buffer[64];
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0 || !(errno == EAGAIN || errno == EINTR) || !waitFor(socket.fd, POLLIN, since, kAnswerMs))
            return false;
    }
    // Only this answer lets the caller end; on any other outcome it keeps its documents and runs
    // itself.
    return answer.startsWith(kAnswer);
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!addressOf(m_path, address))
        return false;
    // Bound under a name of its own, made this user's alone, then moved into
    // place: no other user can reach it in between, and a socket left by a
    // copy that ended (nobody answered it) is replaced.
    const QString staging = m_path + QStringLiteral(".%1").arg(::getpid());
    sockaddr_un bound;
    // The staging name is longer than the final one, so it may not fit even where m_path does.
    if (!addressOf(staging, bound))
        return false;
    const QByteArray stagingName = QFile::encodeName(staging);
    ::unlink(stagingName.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The rename comes last: once the socket can be found at m_path, its rights are set and it
    // already accepts connections.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0 ||
        ::chmod(stagingName.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0 ||
        ::rename(stagingName.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::close(fd);
        ::unlink(stagingName.constData());
        return false;
    }
    // Set only after every step succeeded, as listening() and the destructor go by it.
    m_listenFd = fd;
    m_accepting = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(m_accepting, &QSocketNotifier::activated, this, &SingleInstance::takeConnection);
    return true;
}

void SingleInstance::takeConnection()
{
    // One activation may stand for several waiting clients, so it accepts until none is left.
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
        // The pointer stays good when m_peers grows, because the vector moves the unique_ptr and
        // not the Peer. drop deletes the notifier before the Peer, so the handler cannot run on a
        // dead one.
        Peer* p = peer.get();
        connect(peer->readable, &QSocketNotifier::activated, this, [this, p] { readFrom(p); });
        m_peers.push_back(std::move(peer));
    }
}

void SingleInstance::readFrom(Peer* peer)
{
    // Reads until the socket is empty for now. A message may arrive over several activations;
    // received keeps the part so far.
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::recv(peer->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            peer->received.append(buffer, n);
            if (peer->received.size() > kMostBytes) {
                drop(peer);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN) {
            drop(peer); // gone before the message was whole
            return;
        }
        break;
    }
    const std::optional<QStringList> documents = documentsIn(peer->received);
    if (!documents)
        return;
    ::send(peer->fd, kAnswer.constData(), size_t(kAnswer.size()), MSG_NOSIGNAL);
    // The list is a copy of its own and outlives the peer. Receivers run last, so the other copy
    // does not wait for them and they find the connection already closed.
    drop(peer);
    emit documentsReceived(*documents);
}

// The Peer is destroyed here, so a caller must not use it afterwards.
void SingleInstance::drop(Peer* peer)
{
    delete peer->readable;
    ::close(peer->fd);
    std::erase_if(m_peers, [peer](const std::unique_ptr<Peer>& p) { return p.get() == peer; });
}

} // namespace platform
