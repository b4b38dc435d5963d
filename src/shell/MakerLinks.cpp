/*
 * Reads the maker's web and mail addresses from the [Links] section, keeping each value only if it
 * passes a check and otherwise using a built-in default. It also formats an address for display.
 * FromSettings applies WebLinkSetting to the two web keys and a whole-string pattern to the mail
 * key.
 */
#include "shell/MakerLinks.h"

#include "platform/IniFile.h"

#include <QRegularExpression>

namespace pw {

namespace {
const QString kLinks = QStringLiteral("Links");
}

QUrl WebLinkSetting(const IniFile& settings, const QString& key, const QString& fallback)
{
    const QUrl url(settings.ReadString(kLinks, key), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return url;
    return QUrl(fallback);
}

MakerLinks MakerLinks::FromSettings(const IniFile& settings)
{
    MakerLinks links;
    links.WebPage = WebLinkSetting(settings, QStringLiteral("WebPage"), QStringLiteral("https://www.tessellon.com/"));
    links.SupportForums =
        WebLinkSetting(settings, QStringLiteral("SupportForums"), QStringLiteral("https://forum.tessellon.com/"));
    // Only a bare address: nothing that would add recipients, a subject or a body to the message.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    const QString mail = settings.ReadString(kLinks, QStringLiteral("OfficeMail")).trimmed();
    links.OfficeMail = address.match(mail).hasMatch() ? mail : QStringLiteral("office@tessellon.com");
    return links;
}

QUrl MakerLinks::OfficeMailUrl() const
{
    return QUrl(QStringLiteral("mailto:") + OfficeMail);
}

QString DisplayedAddress(const QUrl& url)
{
    QString text = url.toString(QUrl::RemoveScheme);
    if (text.startsWith(QLatin1String("//")))
        text.remove(0, 2);
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

} // namespace pw
