/*
 * Owns the "Check For Updates" action and at most one UpdateNotice at a time. Start-up and the
 * action both build a new notice from settings that Settings gathers again each time, and
 * replacing or resetting the unique pointer destroys the previous notice. AtStartUp stores the
 * update address that Settings prefers. Before AtStartUp has stored one, Settings builds the
 * address from the running version in the same way. The account comes from the program settings,
 * and the download folder lies under the user directory.
 */
#include "shell/UpdateCheck.h"

#include "shell/MainWindowInternal.h"
#include "shell/NamedAction.h"
#include "shell/UpdateNotice.h"
#include "shell/online/UpdateInfo.h"

#include <QFileInfo>

namespace pw {

using namespace mainwindow;

namespace {

// The update service's account, when it asks for one: set by hand, empty unless set.
const QString kUpdateServiceSection = QStringLiteral("UpdateService");

// The version the update check compares with: the program's own "2.6.0.0" when UpdateVersion.ini
// names none.
QString RunningVersion(const UpdateVersionIni& ini)
{
    return ini.Version.isEmpty() ? MainWindow::BuildVersion() : ini.Version;
}

} // namespace

UpdateCheck::UpdateCheck(QWidget& window, const IniFile& settings)
    : m_window(window), m_settings(settings),
      m_action(NewNamedAction(&window, QStringLiteral("actCheckForUpdates"), QStringLiteral("Check For Updates")))
{
    // The lambda captures this, so the UpdateCheck must outlive the action. The action is the
    // connection's context, so the connection ends when the action is destroyed.
    QObject::connect(m_action, &QAction::triggered, m_action, [this] { CheckNow(); });
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::Stop()
{
    m_notice.reset();
}

UpdateCheckSettings UpdateCheck::Settings() const
{
    const UpdateVersionIni ini = ReadUpdateVersionIni();
    UpdateCheckSettings settings;
    // ApplicationName keeps the struct's default unless the ini exists and names a tool.
    if (ini.Exists && !ini.ToolName.isEmpty())
        settings.ApplicationName = ini.ToolName;
    settings.ApplicationVersion = RunningVersion(ini);
    // m_infoURL stays empty until AtStartUp has found an ini. Until then the address is built here
    // from the running version, the same way AtStartUp builds it.
    settings.InfoURL =
        QUrl(m_infoURL.isEmpty() ? BuildUpdateInfoURL(ProgramVersionOf(RunningVersion(ini))) : m_infoURL);
    settings.UserName = m_settings.ReadString(kUpdateServiceSection, QStringLiteral("UserName"));
    settings.Password = m_settings.ReadString(kUpdateServiceSection, QStringLiteral("Password"));
    settings.DownloadFolder = UserDir() + QStringLiteral("/Updates");
    return settings;
}

void UpdateCheck::AtStartUp()
{
    const UpdateVersionIni ini = ReadUpdateVersionIni();
    // A notice that already exists means a check has begun. A missing UpdateVersion.ini skips both
    // the address and the automatic check.
    if (m_notice || !ini.Exists)
        return;
    m_infoURL = ini.URL;
    if (m_infoURL.isEmpty()) {
        m_infoURL = BuildUpdateInfoURL(ProgramVersionOf(RunningVersion(ini)));
        try {
            WriteUpdateUrl(m_infoURL);
        } catch (const FileError&) {
            // Built again at the next start.
        }
    }
    // The automatic check needs Settings.ini to exist and the option to read "True" in any letter
    // case. Any other value, or no value, leaves it off.
    if (QFileInfo::exists(SettingsIniPath()) &&
        m_settings.ReadString(kOptionsSection, QStringLiteral("cb_auto_updates_Checked"))
                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        Start(true);
}

void UpdateCheck::CheckNow()
{
    // Freeing the previous notice aborts what it still had running.
    m_notice.reset();
    Start(false);
}

void UpdateCheck::Start(bool startUp)
{
    // The new notice starts its check in its constructor, before the assignment frees any old one.
    // CheckNow resets first, so two checks never overlap.
    m_notice = std::make_unique<UpdateNotice>(startUp, Settings());
    m_notice->SetWorkWindow(&m_window);
}

} // namespace pw
