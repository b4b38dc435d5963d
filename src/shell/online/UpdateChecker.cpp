/*
 * Checks for an update and downloads it, one OnlineRequest at a time. Check fetches InfoURL, and
 * InfoArrived parses the answer into m_published and compares versions. Download needs m_published
 * from a successful check; its sink hashes, counts and writes each piece into a QSaveFile, and
 * DownloadFinished commits only when size and checksum match. Abort runs before each operation,
 * frees the request and discards any partial file.
 */
#include "shell/online/UpdateChecker.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QTimer>

namespace pw {

UpdateChecker::UpdateChecker(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

UpdateChecker::~UpdateChecker()
{
    Abort();
}

void UpdateChecker::Abort()
{
    // Freeing a running request aborts it without Finished, so no late result arrives.
    m_request.reset();
    // cancelWriting makes QSaveFile drop its temporary file instead of replacing the target.
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_hash.reset();
}

void UpdateChecker::Check()
{
    Abort();
    // Cleared so Download refuses until this check succeeds.
    m_published = {};
    m_request = std::make_unique<OnlineRequest>(*m_manager, InfoURL, kMaxUpdateInfoBytes);
    m_request->SetCredentials(UserName, Password);
    connect(m_request.get(), &OnlineRequest::Finished, this, &UpdateChecker::InfoArrived);
}

void UpdateChecker::InfoArrived(const OnlineResult& result)
{
    // The request goes once this event is handled, not while it is still reporting.
    m_request.release()->deleteLater();
    switch (result.kind) {
    case OnlineResult::Kind::NotOnline: emit NotOnline(result.error); return;
    case OnlineResult::Kind::Failed: emit UpdateError(result.error); return;
    case OnlineResult::Kind::Ok: break;
    }
    QString why;
    const std::optional<UpdateInfo> info = ParseUpdateInfo(result.body, InfoURL, &why);
    if (!info) {
        emit UpdateError(why);
        return;
    }
    m_published = *info;
    // Only a strictly newer version counts: 1.10 against 1.9 is Available, while 1.0 against 1.0
    // is NoUpdate.
    if (CompareVersions(info->Version, ApplicationVersion) > 0)
        emit Available(info->Version, info->Date);
    else
        emit NoUpdate();
}

void UpdateChecker::Download(const QString& folder)
{
    Abort();
    if (m_published.Version.isEmpty()) {
        FailDownload(QStringLiteral("No update is known."), 0);
        return;
    }
    if (!QDir().mkpath(folder)) {
        FailDownload(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder), 0);
        return;
    }
    // Written beside its final name and put in place only once size and checksum are right.
    m_file = std::make_unique<QSaveFile>(QDir(folder).filePath(UpdateFileName(m_published.File)));
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString message = m_file->errorString();
        m_file.reset();
        FailDownload(message, 0);
        return;
    }
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    m_written = 0;
    // The published size is the request's limit, so a longer answer fails there and a shorter one
    // fails in DownloadFinished.
    m_request = std::make_unique<OnlineRequest>(*m_manager, m_published.File, m_published.Size,
                                                [this](const QByteArray& piece) {
                                                    m_hash->addData(piece);
                                                    m_written += piece.size();
                                                    emit DownloadProgress(m_written, m_published.Size);
                                                    // A short write returns false, which stops the
                                                    // download.
                                                    return m_file->write(piece) == piece.size();
                                                });
    m_request->SetCredentials(UserName, Password);
    connect(m_request.get(), &OnlineRequest::Finished, this, &UpdateChecker::DownloadFinished);
}

void UpdateChecker::DownloadFinished(const OnlineResult& result)
{
    m_request.release()->deleteLater();
    if (result.kind != OnlineResult::Kind::Ok) {
        FailDownload(result.error, result.status);
        return;
    }
    // Only a short file gets here, since any byte beyond the size already failed the request.
    if (m_written != m_published.Size) {
        FailDownload(
            QStringLiteral("The update file has %1 bytes, %2 were expected.").arg(m_written).arg(m_published.Size),
            result.status);
        return;
    }
    // Both are raw 32-byte digests; ParseUpdateInfo decoded the published hex text.
    if (m_hash->result() != m_published.Sha256) {
        FailDownload(QStringLiteral("The update file's checksum does not match."), result.status);
        return;
    }
    const QString path = m_file->fileName();
    if (!m_file->commit()) {
        // Read before reset, since the message belongs to the file object.
        const QString message = m_file->errorString();
        m_file.reset();
        FailDownload(message, result.status);
        return;
    }
    m_file.reset();
    m_hash.reset();
    emit Downloaded(path);
}

void UpdateChecker::FailDownload(const QString& message, int status)
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_hash.reset();
    // Reported from the event loop, as every other result is.
    QTimer::singleShot(0, this, [this, message, status] { emit DownloadError(message, status); });
}

} // namespace pw
