#pragma once
// One running program per user and user folder: a second start hands its command line to the
// running instance over a local socket and ends.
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
//
// Who may talk: the socket lives in a folder only the user can enter, and both ends check that the
// process at the other end runs under the same user id. The receiver keeps at most
// kMaxConnections connections and closes one that has not sent a whole frame within
// kFrameTimeoutMs.
//
// Starts at the same moment: a start looks for a running instance and, finding none, listens
// while it holds a lock file beside the socket (StartLock), so that of two overlapping starts the
// later one finds the earlier listening and hands its start over. The new instance listens before
// its window exists and answers once the window takes hand-overs (StartAnswering): a start that
// came in meanwhile waits for its answer.
#include <QByteArray>
#include <QByteArrayView>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace pw {

inline constexpr quint32 kCopyDataMessage = 0x004A;
inline constexpr quint32 kRestoreMessage = 0x0401; // WM_USER + 1
inline constexpr quint32 kCopyDataMagic = 0xDE1F1DAB;
// Larger hand-overs are refused unread: a command line is never this long.
inline constexpr quint32 kMaxCopyDataLength = 64 * 1024;
inline constexpr int kFrameHeaderSize = 12;
inline constexpr int kFrameTimeoutMs = 2000;
inline constexpr int kMaxConnections = 4;

// The socket of this user and user folder: "<runtime folder>/Tessel.Panelwright-<uid>/<hash>",
// the hash taken over the user folder's canonical path. The runtime folder is XDG_RUNTIME_DIR
// when it is ours, else the temporary folder. The folder of the socket is made (mode 0700) when
// missing; empty, with the reason in *why, when it is not a folder that only this user can enter.
QString SingleInstanceServerName(const QString& userDir, QString* why = nullptr);
// The same for this program's user folder.
QString SingleInstanceServerName();

// Makes folder (mode 0700) unless it exists, and checks that it is a real folder owned by this
// user that nobody else can enter (a folder of ours with wider rights is narrowed).
bool MakePrivateFolder(const QString& folder, QString* why = nullptr);

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUserId(qintptr socketDescriptor);
// Whether a peer may take part in the hand-over: only a peer known to run as this user.
bool IsSameUserPeer(std::optional<uid_t> peer, uid_t self);
bool IsSameUserPeer(const QLocalSocket& socket);

// The data of a hand-over: each parameter and a NUL, then a NUL.
QByteArray BuildCopyData(const QStringList& parameters);
// The first parameter of hand-over data (the text up to the first NUL).
QString FirstCopyDataParameter(const QByteArray& data);
// A whole frame as it goes over the socket.
QByteArray BuildFrame(quint32 message, quint32 dataNumber, const QByteArray& data);

struct InstanceFrame {
    quint32 message = 0;
    quint32 dataNumber = 0;
    QByteArray data;
};

// Gathers the bytes of one connection into frames, taking no more than the frame in hand needs,
// so that what it holds is bounded by one frame of the largest length allowed.
class FrameReader {
public:
    // How many bytes the frame in hand still needs: 0 when it is whole or too long.
    qsizetype Missing() const;
    // Takes at most Missing() bytes from the front of bytes; returns how many it took.
    qsizetype Append(QByteArrayView bytes);
    bool Whole() const;
    // The header announces more data than a hand-over may carry.
    bool TooLong() const;
    // The whole frame; the reader starts on the next one.
    InstanceFrame Take();

private:
    quint32 Length() const;
    QByteArray m_bytes;
};

// What the running instance does with a whole frame.
struct FrameReply {
    quint32 answer = 0;
    bool restore = false;
    QString projectPath; // an existing file ending in ".pnwrt", to be opened
};
FrameReply ReplyTo(const InstanceFrame& frame);

// How long a second start waits for the running instance to answer. It answers from any event
// loop, a modal dialog's too, so only a long piece of work without one (a large generation) holds
// the answer up.
inline constexpr int kAnswerTimeoutMs = 30000;

// How long a start waits for another start to have looked up a running instance and listened.
inline constexpr int kStartLockTimeoutMs = 15000;
// How long a start whose connection the running instance closed unanswered (it serves few at a
// time) waits before it tries again.
inline constexpr int kBusyRetryMs = 100;
// How long such a start keeps trying: long enough for idle connections to have had their time.
inline constexpr int kBusyWaitMs = 3 * kFrameTimeoutMs;

// The lock of one server name, held by a start from its look-up of a running instance until it
// listens itself or has found the running instance. A lock left by a start that crashed is taken
// over; one that cannot be taken in kStartLockTimeoutMs is passed over with a warning, and the
// start goes on as it did without the lock.
class StartLock {
public:
    explicit StartLock(const QString& serverName, int timeoutMs = kStartLockTimeoutMs);
    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    void Release();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// What became of a second start's hand-over.
enum class HandOverResult {
    NoInstance, // nobody of ours listens: the start goes on as an instance of its own
    TakenOver,  // the running instance took the start over: the process ends
    Failed,     // our running instance did not answer 1 in time: the start ends and says so
};

// The second instance's side (AlreadyRunning). Without parameters a running instance takes over
// at once. A listener of another user, or a socket folder that is not private, is never sent
// anything: the start goes on as an instance of its own, with a warning on the error output. An
// instance of ours that does not answer, or refuses, is not run beside: it would open the project
// a second time once it answers; a start without parameters, which only asks for the window, is
// taken over all the same. The reason of a failure is warned on the error output. A connection
// closed before any answer is tried again for kBusyWaitMs (within the answer's time): the running
// instance closes new connections at once while it serves its most. lock, when given, is released once a
// running instance of ours is found.
HandOverResult AlreadyRunning(const QStringList& parameters, const QString& serverName = SingleInstanceServerName(),
                              int connectTimeoutMs = 5000, int answerTimeoutMs = kAnswerTimeoutMs,
                              StartLock* lock = nullptr);
// Sends one frame and waits for the answer; -1 when nothing answered.
qint32 SendFrame(QLocalSocket& socket, const QByteArray& frame, int timeoutMs);

// The running instance's side.
class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceServer(QObject* parent = nullptr);
    ~SingleInstanceServer() override;
    enum class Answering { AtOnce, Later };
    // Starts listening; a socket left behind by a crashed instance is removed first. False (with a
    // warning on the error output) when the name is empty or a live listener holds it. With
    // Answering::Later the connections wait, unread, until StartAnswering.
    bool Listen(const QString& serverName = SingleInstanceServerName(), Answering answering = Answering::AtOnce);
    // Serves the connections that waited and every later one.
    void StartAnswering();
    QString ServerName() const;
    // The path of the socket file.
    QString FullServerName() const;
    // Connections open at this moment.
    int ConnectionCount() const { return int(m_connections.size()); }

signals:
    // A second instance handed over a project file (an existing file ending in ".pnwrt"); sent
    // after the answer went out.
    void ProjectFileReceived(const QString& path);
    void RestoreRequested();

private:
    struct Connection {
        FrameReader reader;
        QTimer* deadline = nullptr;
    };
    void NewConnection();
    void ReadFrames(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);

    QLocalServer* m_server;
    bool m_answering = true;
    std::map<QLocalSocket*, Connection> m_connections;
};

} // namespace pw
