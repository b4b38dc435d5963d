#pragma once
// The maker's addresses that the Help menu and the about box open: Settings.ini [Links]. The web
// addresses must be http or https; a missing or other value gives the default. The office address
// is a plain e-mail address, opened as a new message.
#include <QString>
#include <QUrl>

namespace pw {

class IniFile;

// [Links] key as an http or https address, else the fallback.
QUrl WebLinkSetting(const IniFile& settings, const QString& key, const QString& fallback);

struct MakerLinks {
    QUrl WebPage;       // [Links] WebPage
    QUrl SupportForums; // [Links] SupportForums
    QString OfficeMail; // [Links] OfficeMail
    // A new e-mail to the office address.
    QUrl OfficeMailUrl() const;

    static MakerLinks FromSettings(const IniFile& settings);
};

// An address as the about picture shows it: without its scheme and trailing "/".
QString DisplayedAddress(const QUrl& url);

} // namespace pw
