#pragma once
// One running program per user: a second start hands its command line to the running instance
// over a per-user local socket and ends.
//
// A message on the socket is a frame of little-endian 32-bit words: the message number, the data
// number and the data length, followed by that many data bytes. Two messages exist:
//   0x004A hand-over: data number 0xDE1F1DAB; the data is every command-line parameter as 8-bit
//          text followed by one NUL byte, then one more NUL byte (length = sum of lengths + 1 each,
//          plus 1). The running instance answers 1 when it takes the start over.
//   0x0401 restore: no data; the running instance brings its window to the front and answers 1.
// The answer is one 32-bit word. The receiver checks the data number and the length before it
// answers, and answers before it opens anything, so a second start is never held up by the
// questions the opening may ask.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace pw {

inline constexpr quint32 kCopyDataMessage = 0x004A;
inline constexpr quint32 kRestoreMessage = 0x0401;  // WM_USER + 1
inline constexpr quint32 kCopyDataMagic = 0xDE1F1DAB;
// Larger hand-overs are refused unread: a command line is never this long.
inline constexpr quint32 kMaxCopyDataLength = 64 * 1024;

// The name of this user's socket ("Tessel.Panelwright" and the user's name).
QString SingleInstanceServerName();

// The data of a hand-over: each parameter and a NUL, then a NUL.
QByteArray BuildCopyData(const QStringList& parameters);
// The first parameter of hand-over data (the text up to the first NUL).
QString FirstCopyDataParameter(const QByteArray& data);
// A whole frame as it goes over the socket.
QByteArray BuildFrame(quint32 message, quint32 dataNumber, const QByteArray& data);

// The second instance's side (AlreadyRunning): true when a running instance took the start over;
// the process then ends. Without parameters a running instance takes over at once.
bool AlreadyRunning(const QStringList& parameters, const QString& serverName = SingleInstanceServerName(),
                    int timeoutMs = 5000);
// Sends one frame and waits for the answer; -1 when nothing answered.
qint32 SendFrame(QLocalSocket& socket, const QByteArray& frame, int timeoutMs);

// The running instance's side.
class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceServer(QObject* parent = nullptr);
    ~SingleInstanceServer() override;
    // Starts listening; a socket left behind by a crashed instance is removed first.
    bool Listen(const QString& serverName = SingleInstanceServerName());
    QString ServerName() const;

signals:
    // A second instance handed over a project file (an existing file ending in ".pnwrt"); sent
    // after the answer went out.
    void ProjectFileReceived(const QString& path);
    void RestoreRequested();

private:
    void NewConnection();
    void ReadFrames(QLocalSocket* socket);

    QLocalServer* m_server;
};

} // namespace pw
