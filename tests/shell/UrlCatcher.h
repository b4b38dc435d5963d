#pragma once
// Receives the addresses the program hands to the system (web pages, folders) in place of the
// desktop's own handler: QDesktopServices::setUrlHandler(scheme, &catcher, "open").
#include <QList>
#include <QObject>
#include <QUrl>

namespace pw::test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace pw::test
