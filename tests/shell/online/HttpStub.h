#pragma once
// A small HTTP server on the loopback address for the tests of the update check and the news
// feed: fixed answers by path, 404 for the rest, and paths that accept the connection and never
// answer. It serves from the test's own event loop.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <functional>

namespace pw::test {

class HttpStub : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool hang = false; // accept, read the request, never answer
    };

    HttpStub()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    ++m_closed;
                    socket->deleteLater();
                });
            }
        });
    }

    ~HttpStub() override
    {
        // The sockets are children and report their closing: close them while this is still a
        // whole stub, and without their reports.
        const auto sockets = findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
        for (QTcpSocket* socket : sockets) {
            socket->disconnect();
            delete socket;
        }
    }

    void Set(const QString& path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int Requests(const QString& path) const { return m_requests.value(path); }
    // Connections the client closed or that ended after an answer.
    int Closed() const { return m_closed; }

    // A loopback port on which nothing listens: connections to it are refused.
    static QUrl RefusedUrl(const QString& path)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

private:
    void Serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        m_buffers.remove(socket);
        ++m_requests[path];
        const Answer answer = m_answers.value(path, Answer{404, QByteArray("not found"), false});
        if (answer.hang)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stub\r\n";
        response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        response += "Connection: close\r\n\r\n";
        response += answer.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_closed = 0;
};

// Serves the test's event loop until done() holds or the time is up; gives done()'s last answer.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// A TLS server on the loopback address with a self-signed certificate that nobody trusts: every
// handshake fails on the client's side.
class UntrustedTlsStub {
public:
    UntrustedTlsStub()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(Fixture("untrusted_cert.pem")));
        config.setPrivateKey(QSslKey(Fixture("untrusted_key.pem"), QSsl::Ec));
        m_server.setSslConfiguration(config);
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    static QByteArray Fixture(const char* name)
    {
        QFile file(QStringLiteral(PW_FIXTURES_DIR "/online/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QSslServer m_server;
};

} // namespace pw::test
