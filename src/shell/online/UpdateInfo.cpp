/*
 * Reads and writes UpdateVersion.ini, builds service addresses, parses and checks the published
 * update information, and builds the notice texts. A user-folder copy of the ini file overrides
 * the program-data copy key by key. ParseUpdateInfo gives UpdateChecker the version, file address,
 * size and SHA-256 it checks the download against, and CompareVersions decides whether that
 * version is newer. All notice texts except CheckingText go through WrapText.
 */
#include "shell/online/UpdateInfo.h"

#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pw {

namespace {

const QString kIniName = QStringLiteral("UpdateVersion.ini");
const QString kUrlSection = QStringLiteral("UPDATE_URL");
const QString kUrlKey = QStringLiteral("URL");
const QString kCrLf = QStringLiteral("\r\n");

QString UserIniPath()
{
    // Found whatever its letter case; when there is none, the plain name in the user folder is
    // used, and WriteUpdateUrl then creates the file there.
    const QString found = FindCaseInsensitive(UserDir(), kIniName);
    return found.isEmpty() ? UserDir() + u'/' + kIniName : found;
}

QStringList VersionParts(const QString& text)
{
    return text.trimmed().split(u'.');
}

} // namespace

UpdateVersionIni ReadUpdateVersionIni()
{
    UpdateVersionIni result;
    const IniFile user(UserIniPath());
    const QString programPath = FindCaseInsensitive(ProgramDataDir(), kIniName);
    const IniFile program(programPath.isEmpty() ? QString() : programPath);
    result.Exists = QFileInfo::exists(UserIniPath()) || !programPath.isEmpty();
    auto read = [&](const char* section, const char* key) {
        const QString s = QLatin1String(section), k = QLatin1String(key);
        // A key in the user file wins even when its value is empty.
        return user.ValueExists(s, k) ? user.ReadString(s, k) : program.ReadString(s, k);
    };
    result.Version = read("UPDATE_VERSION", "Version");
    result.URL = read("UPDATE_URL", "URL");
    result.ToolName = read("TOOL", "name");
    result.NewsURL = read("NEWS_URL", "URL");
    return result;
}

void WriteUpdateUrl(const QString& url)
{
    IniFile user;
    const QString path = UserIniPath();
    // Loaded first so the file's other sections and keys survive.
    if (QFileInfo::exists(path))
        user.Load(path);
    user.WriteString(kUrlSection, kUrlKey, url);
    user.Save(path);
}

QString ProgramVersionOf(const QString& iniVersion)
{
    // Drops the last two characters: "2.5.1" gives "2.5", and a text of two characters or fewer
    // gives an empty string.
    return iniVersion.left(qMax<qsizetype>(0, iniVersion.size() - 2));
}

QString BuildUpdateInfoURL(const QString& programVersion)
{
    // For example, programVersion 2.5 gives the service address followed by
    // software-update/pnwrt/2.5.0/setup.inf.
    return QLatin1String(kUpdateServiceAddress) + QStringLiteral("software-update/") + QStringLiteral("pnwrt/") +
           programVersion + QStringLiteral(".0/setup.inf");
}

QString NewsFeedURL(const UpdateVersionIni& ini)
{
    return ini.NewsURL.isEmpty() ? QLatin1String(kMakerWebSite) + QStringLiteral("eng/news/live.rss") : ini.NewsURL;
}

bool IsVersionText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,3}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList left = VersionParts(a), right = VersionParts(b);
    // Missing parts count as 0, so "1" equals "1.0"; parts compare as numbers, so "1.10" is newer
    // than "1.9"; a non-numeric part reads as 0.
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left[i].toLongLong() : 0;
        const qint64 r = i < right.size() ? right[i].toLongLong() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& bytes, const QUrl& infoUrl, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<UpdateInfo> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxUpdateInfoBytes)
        return fail(QStringLiteral("The update information is too large."));
    // A NUL byte is refused before any decoding is tried.
    if (bytes.contains('\0'))
        return fail(QStringLiteral("The update information is no text."));
    IniFile ini;
    ini.FromLines(DecodeTextLines(bytes));
    const QString section = QStringLiteral("Update");
    if (!ini.SectionExists(section))
        return fail(QStringLiteral("The update information has no [Update] section."));

    UpdateInfo info;
    info.Version = ini.ReadString(section, QStringLiteral("Version")).trimmed();
    if (!IsVersionText(info.Version))
        return fail(QStringLiteral("The published version is missing or not a version."));
    info.Date = ini.ReadString(section, QStringLiteral("Date"));
    const QString file = ini.ReadString(section, QStringLiteral("File")).trimmed();
    // Resolved against the info file's address, so a bare name such as setup.exe becomes a sibling
    // of setup.inf; an absolute address stays as given.
    info.File = infoUrl.resolved(QUrl(file));
    // An empty File would resolve to the info address itself, so the text is tested for emptiness
    // separately.
    if (file.isEmpty() || !info.File.isValid() || info.File.host().isEmpty())
        return fail(QStringLiteral("The update file's address is missing or not valid."));
    bool ok = false;
    info.Size = ini.ReadString(section, QStringLiteral("Size")).trimmed().toLongLong(&ok);
    // This size becomes the download's byte limit and its exact expected length.
    if (!ok || info.Size <= 0 || info.Size > kMaxUpdateFileBytes)
        return fail(QStringLiteral("The update file's size is missing or not valid."));
    const QString sha = ini.ReadString(section, QStringLiteral("SHA256")).trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(sha).hasMatch())
        return fail(QStringLiteral("The update file's SHA-256 checksum is missing or not valid."));
    // The 64 hex digits decode to the 32 bytes a SHA-256 digest has.
    info.Sha256 = QByteArray::fromHex(sha.toLatin1());
    return info;
}

QString UpdateFileName(const QUrl& file)
{
    // Only the last path segment is kept. It must start with a letter or digit, use only letters,
    // digits and ._+-, and have at most 121 characters; otherwise the fixed name is used.
    const QString name = QFileInfo(file.path()).fileName();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]{0,120}$"));
    return plain.match(name).hasMatch() ? name : QStringLiteral("panelwright-update");
}

QString WrapText(const QString& text, int columns)
{
    auto isBreak = [](QChar c) { return c == u' ' || c == u'-' || c == u'\t'; };
    QStringList out;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        // With 10 columns, "alpha beta gamma" finds the space at index 5 looking back from index
        // 9, cuts after it, drops that space and keeps "alpha"; the rest, "beta gamma", fits.
        while (line.size() > columns) {
            qsizetype cut = -1;
            for (qsizetype i = columns - 1; i >= 0 && cut < 0; --i)
                if (isBreak(line[i]))
                    cut = i + 1;
            // When there is no break in the first columns characters, the first break after them
            // is used, so a long word stays whole.
            for (qsizetype i = columns; i < line.size() && cut < 0; ++i)
                if (isBreak(line[i]))
                    cut = i + 1;
            // A line with no break, or whose only break is its final character, is kept whole.
            if (cut < 0 || cut >= line.size())
                break;
            QString head = line.left(cut);
            while (head.endsWith(u' ') || head.endsWith(u'\t'))
                head.chop(1);
            out << head;
            line = line.mid(cut);
        }
        out << line;
    }
    return out.join(kCrLf);
}

QString UpdateAvailableText(const QString& version)
{
    // Only the first five characters of the version are shown.
    return WrapText(QStringLiteral("Update  v.") + version.left(5) + QStringLiteral(" is available.") + kCrLf +
                    QStringLiteral("Would you like to download it?"));
}

QString UpToDateText()
{
    return WrapText(QStringLiteral("Tessellon Panelwright is up to date."));
}

namespace {

QString WithReason(const QString& text, const QString& reason)
{
    return WrapText(reason.isEmpty() ? text : text + kCrLf + reason);
}

} // namespace

QString NotOnlineText(const QString& reason)
{
    return WithReason(QStringLiteral("No internet connection available.") + kCrLf +
                          QStringLiteral("Updating application is not possible."),
                      reason);
}

QString UpdateErrorText(const QString& reason)
{
    return WithReason(QStringLiteral("Update Error. Updating application is not possible."), reason);
}

QString DownloadErrorText(const QString& reason)
{
    return WithReason(QStringLiteral("Download Error.") + kCrLf + QStringLiteral("Server connection problem."), reason);
}

// The update is only saved, never started by us, and the program keeps running: the message says so.
QString DownloadingText()
{
    return WrapText(QStringLiteral("Downloading update files..."));
}

QString DownloadedText()
{
    return WrapText(QStringLiteral("The update was downloaded and checked. Open its folder, or run it?"));
}

QString CheckingText()
{
    return QStringLiteral("Checking for updates...");
}

} // namespace pw
