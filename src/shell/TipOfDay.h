#pragma once
// "Tips and Tricks": the tip of the day. It shows at the first show of the main window when its
// "Show Tips on Startup" box is checked (kept in Settings.ini, section [ShowToolTip]) and on
// "Show Tip of the Day".
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pw {

class IniFile;

// The tips in their order.
const QStringList& TipsOfTheDay();

// Settings.ini [ShowToolTip] ShowOnStartUp; on by default, as on a first start.
bool ReadShowTipsOnStartup(const IniFile& settings);
void WriteShowTipsOnStartup(IniFile& settings, bool show);

class TipOfDayDialog : public QDialog {
    Q_OBJECT
public:
    // Starts at the tip of that index (taken modulo the number of tips).
    TipOfDayDialog(bool showOnStartup, int firstTip, QWidget* parent = nullptr);

    int CurrentTip() const { return m_current; }
    QString TipText() const;
    bool ShowOnStartup() const;
    QCheckBox* ShowCheckBox() const { return m_showCheck; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* CloseButton() const { return m_close; }

    void NextTip();
    // Called with the box's state when the window closes.
    std::function<void(bool showOnStartup)> OnClosed;

    void done(int result) override;

private:
    void ShowTip();

    int m_current = 0;
    QLabel* m_text = nullptr;
    QCheckBox* m_showCheck = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace pw
