#include "shell/SingleInstance.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace pw {

namespace {

constexpr int kHeaderSize = 12;

QByteArray Word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

quint32 ReadWord(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// What a received hand-over asks for: an existing project file only.
QString AcceptedProjectPath(const QByteArray& data)
{
    const QString path = FirstCopyDataParameter(data);
    if (path.isEmpty() || !path.endsWith(QStringLiteral(".pnwrt"), Qt::CaseSensitive))
        return {};
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString SingleInstanceServerName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("Tessel.Panelwright-") + user;
}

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
    return QFile::decodeName(end < 0 ? data : data.left(end));
}

QByteArray BuildFrame(quint32 message, quint32 dataNumber, const QByteArray& data)
{
    return Word(message) + Word(dataNumber) + Word(quint32(data.size())) + data;
}

qint32 SendFrame(QLocalSocket& socket, const QByteArray& frame, int timeoutMs)
{
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return -1;
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(timeoutMs))
            return -1;
    const QByteArray answer = socket.read(4);
    return qint32(ReadWord(answer, 0));
}

bool AlreadyRunning(const QStringList& parameters, const QString& serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    bool takenOver = true;
    if (!parameters.isEmpty())
        takenOver = SendFrame(socket, BuildFrame(kCopyDataMessage, kCopyDataMagic, BuildCopyData(parameters)),
                              timeoutMs) == 1;
    if (takenOver)
        SendFrame(socket, BuildFrame(kRestoreMessage, 0, {}), timeoutMs);
    socket.disconnectFromServer();
    return takenOver;
}

SingleInstanceServer::SingleInstanceServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::NewConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::Listen(const QString& serverName)
{
    if (m_server->listen(serverName))
        return true;
    // Only a socket nobody answers on is stale: a live instance keeps its own.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(serverName);
    return m_server->listen(serverName);
}

QString SingleInstanceServer::ServerName() const
{
    return m_server->serverName();
}

void SingleInstanceServer::NewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
        ReadFrames(socket);
    }
}

void SingleInstanceServer::ReadFrames(QLocalSocket* socket)
{
    for (;;) {
        const QByteArray header = socket->peek(kHeaderSize);
        if (header.size() < kHeaderSize)
            return;
        const quint32 message = ReadWord(header, 0);
        const quint32 dataNumber = ReadWord(header, 4);
        const quint32 length = ReadWord(header, 8);
        if (length > kMaxCopyDataLength) {
            socket->write(Word(0));
            socket->flush();
            socket->disconnectFromServer();
            return;
        }
        if (socket->bytesAvailable() < kHeaderSize + qint64(length))
            return;
        socket->read(kHeaderSize);
        const QByteArray data = socket->read(length);

        if (message == kRestoreMessage) {
            socket->write(Word(1));
            socket->flush();
            emit RestoreRequested();
            continue;
        }
        // A hand-over must carry our number and end with the closing NUL the sender counted.
        const bool valid = message == kCopyDataMessage && dataNumber == kCopyDataMagic && !data.isEmpty() &&
                           data.endsWith('\0') && quint32(data.size()) == length;
        socket->write(Word(valid ? 1 : 0));
        socket->flush();
        if (!valid)
            continue;
        const QString path = AcceptedProjectPath(data);
        if (!path.isEmpty())
            QTimer::singleShot(0, this, [this, path] { emit ProjectFileReceived(path); });
    }
}

} // namespace pw
