/*
 * Runs one GET through Qt's network manager under shared address rules and reports it once through
 * Finished. The constructor defers Start to the event loop, and Start checks the address, sends
 * the request and wires up the reply. ReadPiece counts each piece against the limit, then gives it
 * to the sink or appends it to m_body. Finish classifies the ended reply, while Fail aborts and
 * reports at once; both go through Emit. The loopback switch and the idle timeout are globals
 * shared by every request.
 */
#include "shell/online/OnlineRequest.h"

#include <QAuthenticator>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pw {

namespace {

// Read on every address check, so switching it also affects redirects of requests already running.
bool g_loopbackOnly = false;
// Taken when a request's Start runs, not when it is constructed.
int g_idleTimeoutMs = 20000;

// Errors that mean no connection was made at all, as opposed to a server that answered badly.
bool IsConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return true;
    default: return false;
    }
}

} // namespace

bool IsLoopbackUrl(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool IsAllowedOnlineUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (g_loopbackOnly)
        return IsLoopbackUrl(url) && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    return scheme == QLatin1String("https");
}

void SetTestLoopbackOnly(bool on)
{
    g_loopbackOnly = on;
}

bool TestLoopbackOnly()
{
    return g_loopbackOnly;
}

void OnlineRequest::SetIdleTimeoutMs(int ms)
{
    g_idleTimeoutMs = ms;
}

int OnlineRequest::IdleTimeoutMs()
{
    return g_idleTimeoutMs;
}

// manager is captured by reference and must outlive the request until Start runs; the timer is
// bound to this, so freeing the request first cancels the start.
OnlineRequest::OnlineRequest(QNetworkAccessManager& manager, const QUrl& url, qint64 limit, Sink sink, QObject* parent)
    : QObject(parent), m_limit(limit), m_sink(std::move(sink))
{
    // Started from the event loop, so that the caller has connected Finished and set credentials
    // before anything can come back.
    QTimer::singleShot(0, this, [this, &manager, url] { Start(manager, url); });
}

OnlineRequest::~OnlineRequest()
{
    // Disconnecting before abort keeps the finished signal that abort raises from reaching Finish,
    // so nothing is emitted.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void OnlineRequest::SetCredentials(const QString& userName, const QString& password)
{
    m_userName = userName;
    m_password = password;
}

void OnlineRequest::Start(QNetworkAccessManager& manager, const QUrl& url)
{
    if (!IsAllowedOnlineUrl(url)) {
        // Under the tests' loopback rule an outside host is as good as no network.
        if (g_loopbackOnly && url.isValid() && !IsLoopbackUrl(url))
            Fail(OnlineResult::Kind::NotOnline, QStringLiteral("No connection to ") + url.host());
        else
            Fail(OnlineResult::Kind::Failed, QStringLiteral("Only secure (https) addresses are used: ") +
                                                 url.toDisplayString(QUrl::RemoveUserInfo));
        return;
    }
    QNetworkRequest request(url);
    // Each redirect waits for redirectAllowed from the handler below; at most five are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = manager.get(request);

    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(g_idleTimeoutMs);
    // The timeout only aborts; the reply then finishes through Finish, which sees m_timedOut.
    connect(m_idle, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
    m_idle->start();

    connect(m_reply, &QNetworkReply::readyRead, this, &OnlineRequest::ReadPiece);
    connect(m_reply, &QNetworkReply::finished, this, &OnlineRequest::Finish);
    // A redirect is followed only to an address we would have asked ourselves.
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (IsAllowedOnlineUrl(target))
            emit m_reply->redirectAllowed();
        else
            Fail(OnlineResult::Kind::Failed, QStringLiteral("Redirected to an address that is not used: ") +
                                                 target.toDisplayString(QUrl::RemoveUserInfo));
    });
    // The manager raises this for every reply it owns, so only this request's reply is answered,
    // and only once: rejected credentials end the reply with an error instead of being retried.
    // The scheme is read from the reply's current address, which may be a redirect target.
    connect(&manager, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                if (reply != m_reply || m_credentialsGiven || m_userName.isEmpty() ||
                    reply->url().scheme().toLower() != QLatin1String("https"))
                    return;
                m_credentialsGiven = true;
                authenticator->setUser(m_userName);
                authenticator->setPassword(m_password);
            });
}

void OnlineRequest::ReadPiece()
{
    if (!m_reply || !m_reply->isOpen())
        return;
    // Every piece restarts the idle wait, so a slow but steady download is not timed out.
    m_idle->start();
    const QByteArray piece = m_reply->readAll();
    m_received += piece.size();
    // Counted before the piece is kept: with limit 100, 90 bytes received and a 20-byte piece, 110
    // exceeds it and the piece is dropped.
    if (m_received > m_limit) {
        Fail(OnlineResult::Kind::Failed,
             QStringLiteral("The download is larger than its limit of %1 bytes.").arg(m_limit));
        return;
    }
    if (m_sink) {
        if (!m_sink(piece))
            Fail(OnlineResult::Kind::Failed, QStringLiteral("The download could not be stored."));
    } else {
        m_body += piece;
    }
}

void OnlineRequest::Finish()
{
    if (!m_reply)
        return;
    // Drains bytes that came with the end; that may Fail and clear m_reply, hence the second
    // check.
    ReadPiece();
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Deleted later, so its status and error can still be read below.
    reply->deleteLater();
    m_idle->stop();

    OnlineResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Tested first: an idle abort with no status counts as no connection, though the reply itself
    // reports a cancel.
    if (m_timedOut && result.status == 0) {
        result.kind = OnlineResult::Kind::NotOnline;
        result.error = QStringLiteral("The server did not answer in time.");
    } else if (error == QNetworkReply::NoError && result.status >= 200 && result.status < 300) {
        result.kind = OnlineResult::Kind::Ok;
        result.body = std::move(m_body);
    } else if (IsConnectionError(error) && result.status == 0) {
        result.kind = OnlineResult::Kind::NotOnline;
        result.error = reply->errorString();
    } else if (error == QNetworkReply::SslHandshakeFailedError) {
        // The network is there, but the server could not prove who it is: said plainly, so that
        // nobody takes it for a dead connection.
        result.kind = OnlineResult::Kind::Failed;
        result.error = QStringLiteral("The server's certificate is not trusted (%1).").arg(reply->url().host());
    } else {
        result.kind = OnlineResult::Kind::Failed;
        result.error =
            result.status ? QStringLiteral("The server answered %1.").arg(result.status) : reply->errorString();
    }
    Emit(std::move(result));
}

void OnlineRequest::Fail(OnlineResult::Kind kind, const QString& error)
{
    // m_reply is cleared first so ReadPiece and Finish return early, and the reply is disconnected
    // so the abort cannot reenter Finish.
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_idle)
        m_idle->stop();
    OnlineResult result;
    result.kind = kind;
    result.error = error;
    Emit(std::move(result));
}

void OnlineRequest::Emit(OnlineResult result)
{
    // Finish, Fail and the redirect handler may each try to report; only the first call reaches
    // Finished.
    if (m_done)
        return;
    m_done = true;
    emit Finished(result);
}

} // namespace pw
