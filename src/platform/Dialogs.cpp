/*
 * Routes every dialog request to the installed TdmDialogs, or to a static FakeDialogs while none
 * is installed. It also implements the fake's recording and scripted answers. Each Show method and
 * MessageBox appends a Shown record, and those that return a code take it from next.
 */
#include "platform/Dialogs.h"
#include "platform/FakeDialogs.h"

namespace pw {

namespace {
TdmDialogs* g_dialogs = nullptr;

TdmDialogs& defaultDialogs()
{
    static FakeDialogs standIn;
    // The record is emptied on every lookup so it never grows, but any scripted answers are kept.
    standIn.shown.clear(); // a stand-in only answers; it keeps no history
    return standIn;
}
} // namespace

TdmDialogs& dmDialogs()
{
    return g_dialogs ? *g_dialogs : defaultDialogs();
}

void SetDialogs(TdmDialogs* dialogs)
{
    g_dialogs = dialogs;
}

void ShowErrorMessage(const QString& message)
{
    dmDialogs().MessageBox(message, MsgIcon::Error, MsgButtons::Ok);
}

void FakeDialogs::ShowErrorDialog(const QString& i, const QString& c, const QString& d)
{
    shown.append({Kind::Error, i, c, d, MsgIcon::Error, MsgButtons::Ok});
}

int FakeDialogs::ShowConfirmDialog(const QString& i, const QString& c, const QString& d)
{
    shown.append({Kind::Confirm, i, c, d, MsgIcon::Question, MsgButtons::YesNoCancel});
    return next(mrCancel);
}

int FakeDialogs::ShowWarningDialog(const QString& i, const QString& c, const QString& d)
{
    shown.append({Kind::Warning, i, c, d, MsgIcon::Warning, MsgButtons::YesNo});
    return next(mrNo);
}

void FakeDialogs::ShowInfoDialog(const QString& i, const QString& c, const QString& d)
{
    shown.append({Kind::Info, i, c, d, MsgIcon::Information, MsgButtons::Ok});
}

int FakeDialogs::MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    shown.append({Kind::Message, text, {}, {}, icon, buttons});
    // With no script left, the result is the code of the last button, so YesNo gives 7 (mrNo).
    switch (buttons) {
    case MsgButtons::Ok: return next(mrOk);
    case MsgButtons::OkCancel: return next(mrCancel);
    case MsgButtons::YesNo: return next(mrNo);
    case MsgButtons::YesNoCancel: return next(mrCancel);
    case MsgButtons::YesNoYesToAllNoToAll: return next(mrNo);
    }
    // Reached only for a value outside the listed enumerators.
    return next(mrOk);
}

int FakeDialogs::next(int fallback)
{
    // Scripted codes are used front first; once they run out, every call gets its fallback.
    return answers.isEmpty() ? fallback : answers.takeFirst();
}

} // namespace pw
