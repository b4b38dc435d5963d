#pragma once
// The Help menu's commands: the help page, the tip of the day, the about box, the maker's pages and
// the roll-back tool. The menu owns its actions; the main window lists them under their names.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace pw {

class IniFile;
class THelpWindow;
class TipOfDayDialog;

class HelpMenu : public QObject {
    Q_OBJECT
public:
    // window: the owner of the help page, the tip and the actions; settings: the program settings
    // (Settings.ini), which saveSettings writes (it throws FileError when it cannot).
    HelpMenu(QWidget& window, IniFile& settings, std::function<void()> saveSettings);

    // "Help", "Show Tip of the Day", "About", "Tessellon Support Forums", "Tessellon Web Page" and
    // the hidden "Roll back to previous version", in that order.
    const QList<QAction*>& Actions() const { return m_actions; }
    // The roll-back command shows only while its tool is in the program folder.
    void UpdateActions();

    // "Help" (F1): the help page at its table of contents; ShowHelpTopic opens it at a keyword's topic.
    void ShowHelp();
    void ShowHelpTopic(const QString& keyword);
    THelpWindow* helpWindow() const;
    // "Show Tip of the Day", and the tip at the first show when its start-up box is checked.
    void ShowTipOfTheDay();
    TipOfDayDialog* tipOfDayDialog() const;
    void ShowTipAtStartUp();
    // "About": the about box, unless one is open.
    void ShowAboutBox();
    // The maker's pages: Settings.ini [Links] (http or https only).
    void OpenSupportForums();
    void OpenMakerWebPage();
    // "Roll back to previous version": the roll-back tool of the program folder, when it is there.
    static QString RollBackToolPath();
    void StartRollBackTool();

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut = {});

    QWidget& m_window;
    IniFile& m_settings;
    std::function<void()> m_saveSettings;
    QList<QAction*> m_actions;
    QAction* m_rollBack = nullptr;
    QPointer<THelpWindow> m_help;
    QPointer<TipOfDayDialog> m_tipOfDay;
};

} // namespace pw
