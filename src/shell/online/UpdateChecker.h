#pragma once
// The update check and download behind the update notice: fetches the update information
// file, compares the published version with the running one, and on request downloads the
// installer into a folder, checked against the size and SHA-256 checksum the information file
// gives. It never starts the installer. Everything runs asynchronously on the caller's thread;
// freeing the checker aborts what is under way, and no event follows.
#include "shell/online/OnlineRequest.h"
#include "shell/online/UpdateInfo.h"

#include <QCryptographicHash>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace pw {

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    QString ApplicationName = QStringLiteral("Panelwright");
    QString ApplicationVersion = QStringLiteral("1.0");
    QUrl InfoURL;
    // The update service's account, when it asks for one (Settings.ini [UpdateService]); empty by
    // default, given to https servers only, never logged or shown.
    QString UserName;
    QString Password;

    // Raises Available, NoUpdate, NotOnline or UpdateError.
    void Check();
    // After Available: saves the installer into folder; raises Downloaded or DownloadError. A
    // download that fails its checks leaves no file behind.
    void Download(const QString& folder);
    // Stops what runs, without an event.
    void Abort();
    bool IsRunning() const { return m_request != nullptr; }
    const UpdateInfo& Published() const { return m_published; }

signals:
    void Available(const QString& version, const QString& date);
    void NoUpdate();
    void NotOnline(const QString& reason);
    void UpdateError(const QString& message);
    void Downloaded(const QString& path);
    void DownloadError(const QString& message, int status);
    void DownloadProgress(qint64 received, qint64 total);

private:
    void InfoArrived(const OnlineResult& result);
    void DownloadFinished(const OnlineResult& result);
    void FailDownload(const QString& message, int status);

    QNetworkAccessManager* m_manager = nullptr;
    std::unique_ptr<OnlineRequest> m_request;
    UpdateInfo m_published;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QCryptographicHash> m_hash;
    qint64 m_written = 0;
};

} // namespace pw
