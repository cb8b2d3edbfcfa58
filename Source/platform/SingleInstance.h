#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace platform {

// One running copy per desktop user and data folder. The first copy listens
// on a local socket in the user's own runtime folder; a copy started later
// connects to it, hands over the documents it was given (absolute paths) and
// ends, so the desktop's "open with" reaches the copy the reader works in.
// Each side checks that the other runs as the same user. A plain Unix socket
// of the system: the network library it would take otherwise loads slower
// than the logon panel shows.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // dataFolder: what makes copies the same program (the socket is named
    // after it). socketFolder: where the socket lies; the user's runtime
    // folder when empty.
    explicit SingleInstance(const QString& dataFolder, const QString& socketFolder = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // YES: this copy runs, and from now on takes the documents of later
    // copies. NO: a running copy took the documents and this one should end.
    // A running copy that does not answer leaves this one to run.
    bool claimOrHandOver(const QStringList& documents);
    // The socket's path.
    QString socketPath() const { return m_path; }
    bool listening() const;

    static constexpr int kAnswerMs = 3000;

signals:
    // Documents a later copy handed over (absolute paths; none when it was
    // only started again, which asks for the window to come forward).
    void documentsReceived(const QStringList& documents);

private:
    struct Peer;
    bool handOver(const QStringList& documents);
    bool listen();
    void takeConnection();
    void readFrom(Peer* peer);
    void drop(Peer* peer);

    QString m_path;
    int m_listenFd = -1;
    QSocketNotifier* m_accepting = nullptr;
    std::vector<std::unique_ptr<Peer>> m_peers;
};

} // namespace platform
