/*
 * Lets a second start hand its project paths to the instance already running, over a local socket
 * kept in a folder of the user's own. The socket name comes from that folder plus a hash of the
 * user folder, and a lock file keeps two starts from looking at the same time. Each message is a
 * frame of three little-endian words (message, data number, data length) followed by the data, and
 * each frame gets a four-byte answer. AlreadyRunning is the sending side. SingleInstanceServer
 * accepts peers of the same user only, gathers each connection's frames in a FrameReader under a
 * timer, and emits its signals after it has answered.
 */
#include "shell/SingleInstance.h"

#include "platform/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pw {

namespace {

// Four bytes, low byte first: 5 becomes 05 00 00 00.
QByteArray Word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The caller makes sure four bytes exist at offset: FrameReader checks for a whole header, and
// SendFrame waits for four bytes.
quint32 ReadWord(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// What a received hand-over asks for: an existing project file only.
QString AcceptedProjectPath(const QByteArray& data)
{
    // Only the first parameter counts. It must end in ".pnwrt" with that exact case and name an
    // existing file; otherwise the result is empty and no signal is emitted.
    const QString path = FirstCopyDataParameter(data);
    if (path.isEmpty() || !path.endsWith(QStringLiteral(".pnwrt"), Qt::CaseSensitive))
        return {};
    return QFileInfo(path).isFile() ? path : QString();
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// XDG_RUNTIME_DIR is meant to be the user's own folder; one that is not is passed over.
QString RuntimeFolder()
{
    // The temporary folder is used instead when the variable is empty or relative, names no
    // folder, or belongs to another effective user.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        ::stat(QFile::encodeName(runtime).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid())
        return QDir::cleanPath(runtime);
    return QDir::cleanPath(QDir::tempPath());
}

} // namespace

bool MakePrivateFolder(const QString& folder, QString* why)
{
    // Fills why, when it is given, as the quoted folder followed by the reason, and returns false.
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("\"%1\" %2").arg(folder, reason);
        return false;
    };
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is accepted, so a folder that is already there goes through the same checks as a new
    // one.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot be made: ") + SystemError(errno));
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails the folder test below.
    if (::lstat(path.constData(), &info) != 0)
        return fail(QStringLiteral("cannot be read: ") + SystemError(errno));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("is not a folder"));
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("belongs to another user"));
    // Any group or other permission bit leads to a chmod back to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot be closed to other users: ") + SystemError(errno));
    return true;
}

QString SingleInstanceServerName(const QString& userDir, QString* why)
{
    // Each effective user gets a folder of their own.
    const QString folder = RuntimeFolder() + QStringLiteral("/Tessel.Panelwright-") + QString::number(::geteuid());
    if (!MakePrivateFolder(folder, why))
        return {};
    // Two spellings of one user folder give the same name. A folder that does not exist has no
    // canonical path, so its cleaned absolute path is hashed instead.
    QString canonical = QFileInfo(userDir).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(userDir).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex();
    // The name uses the first 16 hex characters of the SHA-256, which is 64 bits.
    const QString name = folder + u'/' + QString::fromLatin1(hash.left(16));
    // sun_path must also hold the closing NUL, which is why a name exactly as long as it is
    // refused too.
    if (QFile::encodeName(name).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        if (why)
            *why = QStringLiteral("\"%1\" is too long for a socket name").arg(name);
        return {};
    }
    return name;
}

// Uses the program's user folder and logs why a name could not be made. An empty name turns the
// hand-over off, because StartLock, AlreadyRunning and Listen do nothing with it.
QString SingleInstanceServerName()
{
    QString why;
    const QString name = SingleInstanceServerName(UserDir(), &why);
    if (name.isEmpty())
        qWarning("Panelwright: no single-instance hand-over, as the socket folder %s", qPrintable(why));
    return name;
}

std::optional<uid_t> PeerUserId(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the uid of the process at the other end. A failed call or a short answer
    // gives no value.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool IsSameUserPeer(std::optional<uid_t> peer, uid_t self)
{
    // A peer whose user is unknown never counts as the same user.
    return peer.has_value() && *peer == self;
}

bool IsSameUserPeer(const QLocalSocket& socket)
{
    return IsSameUserPeer(PeerUserId(socket.socketDescriptor()), ::geteuid());
}

// Each parameter ends with a NUL, and one more NUL closes the list: ["a","b"] gives "a\0b\0\0",
// and an empty list gives "\0".
QByteArray BuildCopyData(const QStringList& parameters)
{
    QByteArray data;
    for (const QString& parameter : parameters) {
        data += QFile::encodeName(parameter);
        data += '\0';
    }
    data += '\0';
    return data;
}

QString FirstCopyDataParameter(const QByteArray& data)
{
    const qsizetype end = data.indexOf('\0');
    // Data without any NUL is taken whole.
    return QFile::decodeName(end < 0 ? data : data.left(end));
}

QByteArray BuildFrame(quint32 message, quint32 dataNumber, const QByteArray& data)
{
    // Three-byte data gives a fifteen-byte frame whose length word is 3.
    return Word(message) + Word(dataNumber) + Word(quint32(data.size())) + data;
}

// ----- frames ----------------------------------------------------------------------------------------

quint32 FrameReader::Length() const
{
    // 0 until the header is complete; the data length is the word at offset 8.
    return m_bytes.size() >= kFrameHeaderSize ? ReadWord(m_bytes, 8) : 0;
}

bool FrameReader::TooLong() const
{
    return Length() > kMaxCopyDataLength;
}

qsizetype FrameReader::Missing() const
{
    // The rest of the header comes first. A frame that is too long wants nothing more, so Append
    // stops taking bytes.
    if (m_bytes.size() < kFrameHeaderSize)
        return kFrameHeaderSize - m_bytes.size();
    if (TooLong())
        return 0;
    return kFrameHeaderSize + qsizetype(Length()) - m_bytes.size();
}

bool FrameReader::Whole() const
{
    return m_bytes.size() >= kFrameHeaderSize && !TooLong() && Missing() == 0;
}

// A single call can take a header and its data: once the header is complete, Missing grows by the
// announced length. Bytes past the frame's end are left untaken, and the count taken is returned.
qsizetype FrameReader::Append(QByteArrayView bytes)
{
    qsizetype taken = 0;
    // The header first, then as much of the data as it announces.
    while (taken < bytes.size()) {
        const qsizetype count = std::min(Missing(), bytes.size() - taken);
        if (count == 0)
            break;
        m_bytes.append(bytes.data() + taken, count);
        taken += count;
    }
    return taken;
}

InstanceFrame FrameReader::Take()
{
    InstanceFrame frame;
    // An incomplete frame gives an empty frame and keeps its bytes. A whole frame clears the
    // buffer for the next one.
    if (!Whole())
        return frame;
    frame.message = ReadWord(m_bytes, 0);
    frame.dataNumber = ReadWord(m_bytes, 4);
    frame.data = m_bytes.mid(kFrameHeaderSize);
    m_bytes.clear();
    return frame;
}

FrameReply ReplyTo(const InstanceFrame& frame)
{
    FrameReply reply;
    // A restore request is always answered 1.
    if (frame.message == kRestoreMessage) {
        reply.answer = 1;
        reply.restore = true;
        return reply;
    }
    // A hand-over must carry our number and end with the closing NUL the sender counted.
    const bool valid = frame.message == kCopyDataMessage && frame.dataNumber == kCopyDataMagic &&
                       !frame.data.isEmpty() && frame.data.endsWith('\0');
    // A well-formed hand-over is answered 1 even when its path is not accepted; only an accepted
    // path reaches the window.
    reply.answer = valid ? 1 : 0;
    if (valid)
        reply.projectPath = AcceptedProjectPath(frame.data);
    return reply;
}

// ----- the second instance ---------------------------------------------------------------------------

qint32 SendFrame(QLocalSocket& socket, const QByteArray& frame, int timeoutMs)
{
    // Returns -1 when the write or the answer runs out of time. Each wait gets the full timeoutMs,
    // so the whole call can take longer.
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return -1;
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(timeoutMs))
            return -1;
    const QByteArray answer = socket.read(4);
    return qint32(ReadWord(answer, 0));
}

StartLock::StartLock(const QString& serverName, int timeoutMs)
{
    // An empty name means no lock at all.
    if (serverName.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(serverName + QStringLiteral(".lock"));
    // Held for a look-up and a listen only: one older than that is left by a start that hung.
    m_lock->setStaleLockTime(2 * kStartLockTimeoutMs);
    // On failure the start goes on without the lock. m_lock is reset, so Release then does
    // nothing.
    if (!m_lock->tryLock(timeoutMs)) {
        qWarning("Panelwright: %s could not be locked (%s); looking for a running program without it",
                 qPrintable(serverName + QStringLiteral(".lock")),
                 m_lock->error() == QLockFile::LockFailedError ? "another start holds it" : "no access");
        m_lock.reset();
    }
}

StartLock::~StartLock()
{
    Release();
}

// Can be called again: after the first call m_lock is empty.
void StartLock::Release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

HandOverResult AlreadyRunning(const QStringList& parameters, const QString& serverName, int connectTimeoutMs,
                              int answerTimeoutMs, StartLock* lock)
{
    if (serverName.isEmpty())
        return HandOverResult::NoInstance;
    // The running instance has a working folder of its own: it gets the paths whole.
    QStringList paths;
    for (const QString& parameter : parameters)
        paths << (parameter.isEmpty() ? parameter : QFileInfo(parameter).absoluteFilePath());
    const QByteArray restore = BuildFrame(kRestoreMessage, 0, {});
    // Without paths only a restore frame is sent. With paths the hand-over goes first, and a
    // restore follows once it is accepted.
    const QByteArray first =
        paths.isEmpty() ? restore : BuildFrame(kCopyDataMessage, kCopyDataMagic, BuildCopyData(paths));
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(answerTimeoutMs);
    // Retries of closed connections stop at the earlier of kBusyWaitMs and answerTimeoutMs.
    const QDeadlineTimer busyDeadline(std::min(answerTimeoutMs, kBusyWaitMs));
    const QString what = paths.isEmpty() ? QStringLiteral("come to the front")
                                         : QStringLiteral("take ") + paths.front() + QStringLiteral(" over");
    // A start without projects only asks for the window: the running instance has it anyway.
    const HandOverResult failed = paths.isEmpty() ? HandOverResult::TakenOver : HandOverResult::Failed;
    for (int attempt = 1;; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (!socket.waitForConnected(connectTimeoutMs)) {
            // A failed first connect means nobody listens, so this start runs on its own. A later
            // failure means the server went away after an earlier attempt.
            if (attempt == 1)
                return HandOverResult::NoInstance;
            qWarning("Panelwright: the running program did not %s: it closed the connection unanswered and then "
                     "took none: %s",
                     qPrintable(what), qPrintable(socket.errorString()));
            return failed;
        }
        if (!IsSameUserPeer(socket)) {
            qWarning("Panelwright: %s is held by a program of another user; starting on our own",
                     qPrintable(serverName));
            socket.abort();
            return HandOverResult::NoInstance;
        }
        // Ours runs: another start may look now, it finds the same.
        if (lock)
            lock->Release();
        // The remaining time of the overall deadline, at least 1 ms.
        const qint32 answer = SendFrame(socket, first, int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (answer == 1) {
            if (!paths.isEmpty())
                SendFrame(socket, restore, answerTimeoutMs);
            socket.disconnectFromServer();
            return HandOverResult::TakenOver;
        }
        // No answer and a dropped connection: the server closed it, as it does when it already
        // holds kMaxConnections. Such a case is tried again after kBusyRetryMs.
        const bool closed = answer < 0 && socket.state() != QLocalSocket::ConnectedState;
        socket.abort();
        if (closed && !busyDeadline.hasExpired() && !deadline.hasExpired()) {
            QThread::msleep(kBusyRetryMs);
            continue;
        }
        // Only a closed connection is tried again: one that then runs out of time met the same.
        if (closed || (answer < 0 && attempt > 1))
            qWarning("Panelwright: the running program did not %s: it is busy with other connections and closed "
                     "this one unanswered, %d times in %.1f s",
                     qPrintable(what), attempt, double(clock.elapsed()) / 1000);
        else if (answer < 0)
            qWarning("Panelwright: the running program did not %s: no answer within %.1f s", qPrintable(what),
                     double(answerTimeoutMs) / 1000);
        else
            qWarning("Panelwright: the running program refused to %s", qPrintable(what));
        return failed;
    }
}

// ----- the running instance --------------------------------------------------------------------------

SingleInstanceServer::SingleInstanceServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Restricts access to the socket to the user who runs the program.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::NewConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::Listen(const QString& serverName, Answering answering)
{
    if (serverName.isEmpty())
        return false;
    // With Answering other than AtOnce, connections queue until StartAnswering.
    m_answering = answering == Answering::AtOnce;
    if (m_server->listen(serverName))
        return true;
    // Only a socket nobody answers on is stale: a live instance keeps its own.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    // A socket that answers within 500 ms belongs to a live program and is left alone. Only one
    // that does not answer is removed before the second listen.
    if (probe.waitForConnected(500)) {
        qWarning("Panelwright: %s is held by another program; no hand-over to this one", qPrintable(serverName));
        return false;
    }
    QLocalServer::removeServer(serverName);
    if (m_server->listen(serverName))
        return true;
    qWarning("Panelwright: cannot listen on %s: %s", qPrintable(serverName), qPrintable(m_server->errorString()));
    return false;
}

QString SingleInstanceServer::ServerName() const
{
    return m_server->serverName();
}

QString SingleInstanceServer::FullServerName() const
{
    return m_server->fullServerName();
}

void SingleInstanceServer::StartAnswering()
{
    // Also handles the connections that queued while answering was off.
    m_answering = true;
    NewConnection();
}

void SingleInstanceServer::NewConnection()
{
    // Until the window takes hand-overs the connections wait in the server, unread.
    if (!m_answering)
        return;
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Busy or a stranger: closed at once, so that neither holds a descriptor.
        if (ConnectionCount() >= kMaxConnections || !IsSameUserPeer(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Connection& connection = m_connections[socket];
        // The timer is a child of the socket, so it goes away when the socket is deleted.
        connection.deadline = new QTimer(socket);
        connection.deadline->setSingleShot(true);
        connection.deadline->setInterval(kFrameTimeoutMs);
        connect(connection.deadline, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
        connection.deadline->start();
        // Reads whatever arrived before the readyRead connection was made.
        ReadFrames(socket);
    }
}

void SingleInstanceServer::ReadFrames(QLocalSocket* socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = found->second;
    while (socket->bytesAvailable() > 0) {
        // Reads no more than the current frame still needs, so the next frame's bytes stay in the
        // socket for the next pass.
        connection.reader.Append(socket->read(connection.reader.Missing()));
        // A frame announcing too much data is answered 0, and its connection is dropped.
        if (connection.reader.TooLong()) {
            socket->write(Word(0));
            socket->flush();
            Drop(socket);
            return;
        }
        // The loop ends once the socket is empty; the rest of a frame comes with a later
        // readyRead.
        if (!connection.reader.Whole())
            continue;
        const FrameReply reply = ReplyTo(connection.reader.Take());
        socket->write(Word(reply.answer));
        socket->flush();
        connection.deadline->start(); // the next frame has its own time
        // The window acts after the answer went out, outside the socket's handler.
        if (reply.restore)
            QTimer::singleShot(0, this, [this] { emit RestoreRequested(); });
        if (!reply.projectPath.isEmpty())
            QTimer::singleShot(0, this, [this, path = reply.projectPath] { emit ProjectFileReceived(path); });
    }
}

void SingleInstanceServer::Drop(QLocalSocket* socket)
{
    // A socket that was already dropped is not in the map, so the timeout and the disconnect can
    // both call this safely once each.
    if (m_connections.erase(socket) == 0)
        return;
    // Cut first, so that the signals abort and later events send do not reach this object's
    // handlers.
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

} // namespace pw
