#pragma once
// The update check: once at start-up when the user asked for it in the options, and on "Check For
// Updates". Its notice slides in over the desktop and reports what the check found.
#include <QString>
#include <memory>

class QAction;
class QWidget;

namespace pw {

class IniFile;
class UpdateNotice;
struct UpdateCheckSettings;

class UpdateCheck {
public:
    // window owns the "Check For Updates" action; settings are the program settings (Settings.ini).
    UpdateCheck(QWidget& window, const IniFile& settings);
    ~UpdateCheck();

    QAction* CheckAction() const { return m_action; }
    // At start-up, when UpdateVersion.ini is there: builds and keeps the update address when it names
    // none, and runs a quiet check when automatic checks are on.
    void AtStartUp();
    // "Check For Updates": a new check that reports every result, the previous one freed.
    void CheckNow();
    // The check in progress or last run, none before the first. Freeing it aborts what it runs.
    UpdateNotice* notice() const { return m_notice.get(); }
    void Stop();
    QString InfoURL() const { return m_infoURL; }

private:
    UpdateCheckSettings Settings() const;

    // The notice is given the window whose keys it must leave alone.
    void Start(bool startUp);

    QWidget& m_window;
    const IniFile& m_settings;
    QAction* m_action = nullptr;
    std::unique_ptr<UpdateNotice> m_notice;
    QString m_infoURL;
};

} // namespace pw
