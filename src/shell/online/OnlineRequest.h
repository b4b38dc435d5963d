#pragma once
// One asynchronous download from the maker's services (update information, update file, news
// feed), with the rules every one of them keeps: https only, a limit on what the answer may make
// us hold, a time limit while nothing arrives, and an abort when the request is freed. Nothing
// here waits: the result comes back through Finished on the thread that started it.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTimer;

namespace pw {

// Which addresses the program may reach. Normally any https address. The test suites switch on
// "loopback only": then nothing leaves the machine (any other host counts as not online) and
// plain http is accepted on the loopback address, where the tests' stub servers listen.
bool IsAllowedOnlineUrl(const QUrl& url);
bool IsLoopbackUrl(const QUrl& url);
void SetTestLoopbackOnly(bool on);
bool TestLoopbackOnly();

struct OnlineResult {
    enum class Kind {
        Ok,        // the whole answer arrived with a success status
        NotOnline, // no connection could be made (refused, no route, no name, nothing arrived in time)
        Failed     // connected, but the answer was an error, too large, or the address not allowed
    };
    Kind kind = Kind::Failed;
    int status = 0;  // HTTP status, 0 when none
    QString error;   // what went wrong, for the user
    QByteArray body; // the answer (empty when a sink took it)
};

class OnlineRequest : public QObject {
    Q_OBJECT
public:
    // Receives the answer piece by piece instead of keeping it; false stops the download.
    using Sink = std::function<bool(const QByteArray& piece)>;

    // Starts the GET at once. limit bounds the bytes of the answer; a sink, when given, takes the
    // pieces as they come. Credentials, when not empty, are given only to an https server that
    // asks for them, and only once per request.
    OnlineRequest(QNetworkAccessManager& manager, const QUrl& url, qint64 limit, Sink sink = {},
                  QObject* parent = nullptr);
    // Freeing a running request aborts it; Finished is not emitted then.
    ~OnlineRequest() override;

    void SetCredentials(const QString& userName, const QString& password);
    // Longest wait without a byte arriving (20 s by default).
    static void SetIdleTimeoutMs(int ms);
    static int IdleTimeoutMs();
    bool IsRunning() const { return m_reply != nullptr; }

signals:
    void Finished(const pw::OnlineResult& result);

private:
    void Start(QNetworkAccessManager& manager, const QUrl& url);
    void ReadPiece();
    void Finish();
    void Fail(OnlineResult::Kind kind, const QString& error);
    void Emit(OnlineResult result);

    QPointer<QNetworkReply> m_reply;
    QTimer* m_idle = nullptr;
    qint64 m_limit = 0;
    qint64 m_received = 0;
    Sink m_sink;
    QByteArray m_body;
    QString m_userName, m_password;
    bool m_credentialsGiven = false;
    bool m_timedOut = false;
    bool m_done = false;
};

} // namespace pw
