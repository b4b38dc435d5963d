#pragma once
// What the update check knows without the network: UpdateVersion.ini, the address of the update
// information file, the information file itself, version comparison, and the notice's texts.
//
// The update information file (setup.inf) is an INI file:
//   [Update]
//   Version=2.7.0.1                      the published version, up to four numbers
//   Date=2026-12-01                      its build date, shown as it stands
//   File=https://.../setup-2.7.0.1.run   the installer; a relative address is taken relative to the
//                                        information file's address
//   Size=12345678                        the installer's size in bytes
//   SHA256=<64 hexadecimal digits>       the installer's SHA-256 checksum
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace pw {

// The maker's addresses, used when UpdateVersion.ini names none.
inline constexpr char kUpdateServiceAddress[] = "https://update.tessellon.com/";
inline constexpr char kMakerWebSite[] = "https://www.tessellon.com/";

// UpdateVersion.ini, each key read from the user folder's copy first, then from the program's.
struct UpdateVersionIni {
    bool Exists = false; // either copy exists
    QString Version;     // [UPDATE_VERSION] Version, the running version
    QString URL;         // [UPDATE_URL] URL, the update information address
    QString ToolName;    // [TOOL] name, the application name given to the check
    QString NewsURL;     // [NEWS_URL] URL, the news feed address
};
UpdateVersionIni ReadUpdateVersionIni();
// Keeps the information address in the user folder's UpdateVersion.ini (only that key is
// written there, so a newer program's version is still read from its own copy). Throws FileError.
void WriteUpdateUrl(const QString& url);

// The running version without its last two characters ("2.6.0.0" -> "2.6.0").
QString ProgramVersionOf(const QString& iniVersion);
// The default information address: service + "software-update/" + "pnwrt/" + version + ".0/setup.inf".
QString BuildUpdateInfoURL(const QString& programVersion);
// The news feed: [NEWS_URL] URL, else the maker's web site + "eng/news/live.rss".
QString NewsFeedURL(const UpdateVersionIni& ini);

// A version of up to four numbers joined by "." ("2.6", "2.6.0.17").
bool IsVersionText(const QString& text);
// Compares number by number, missing numbers counting as 0: <0, 0 or >0.
int CompareVersions(const QString& a, const QString& b);

struct UpdateInfo {
    QString Version;
    QString Date;
    QUrl File;
    qint64 Size = 0;
    QByteArray Sha256; // 32 bytes
};
// The largest information file and installer the check accepts.
inline constexpr qint64 kMaxUpdateInfoBytes = 64 * 1024;
inline constexpr qint64 kMaxUpdateFileBytes = qint64(1) << 30;
// Parses an information file fetched from infoUrl; nothing, with the reason in error, when it is
// not one.
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& bytes, const QUrl& infoUrl, QString* error = nullptr);

// The file name the installer is saved under: the last part of its address when that is a plain
// name, else "panelwright-update".
QString UpdateFileName(const QUrl& file);

// Breaks a text into lines of at most columns characters at blanks, hyphens (kept at the end of
// the line) and tabs, lines joined by CR LF; existing line breaks are kept, a longer word stays whole.
QString WrapText(const QString& text, int columns = 40);

// The notice's texts. A failure keeps its fixed text and names the reason on a line of its own
// (none when reason is empty), so that a refused address does not read as a dead network.
QString UpdateAvailableText(const QString& version);
QString UpToDateText();
QString NotOnlineText(const QString& reason = {});
QString UpdateErrorText(const QString& reason = {});
QString DownloadErrorText(const QString& reason = {});
QString DownloadingText();
QString DownloadedText();
QString CheckingText();

} // namespace pw
