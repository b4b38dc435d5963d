#pragma once
// Recording stand-in for the message dialogs: every dialog shown is recorded with its kind and
// texts, and answered from a script of result codes (then from the defaults).
#include "platform/Dialogs.h"
#include <QList>
#include <QStringList>

namespace pw {

class FakeDialogs : public TdmDialogs {
public:
    enum class Kind { Error, Confirm, Warning, Info, Message };
    struct Shown {
        Kind kind;
        QString instruction; // for Message: the text
        QString content;
        QString detail;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
    };

    QList<Shown> shown;
    QList<int> answers; // consumed front first

    // Answers when the script is empty: Confirm 2 (Cancel), Warning 7 (No), Message: OK/Cancel/No
    // by its buttons' last choice.
    void ShowErrorDialog(const QString& i, const QString& c, const QString& d) override;
    int ShowConfirmDialog(const QString& i, const QString& c, const QString& d) override;
    int ShowWarningDialog(const QString& i, const QString& c, const QString& d) override;
    void ShowInfoDialog(const QString& i, const QString& c, const QString& d) override;
    int MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override;

    void clear()
    {
        shown.clear();
        answers.clear();
    }

private:
    int next(int fallback);
};

// Installs a FakeDialogs for the lifetime of the guard (tests).
class ScopedFakeDialogs {
public:
    ScopedFakeDialogs() { SetDialogs(&fake); }
    ~ScopedFakeDialogs() { SetDialogs(nullptr); }
    FakeDialogs fake;
};

} // namespace pw
