#pragma once
// Message dialogs of every subsystem (the dialogs module TdmDialogs): error, confirmation,
// warning and information task dialogs with an instruction line, a content text and an
// expandable detail text, plus the plain message box titled with the application title.
// The program installs the Qt implementation; tests install a FakeDialogs that records what
// was shown and answers from a script.
#include <QString>

namespace pw {

// Standard dialog result codes.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

enum class MsgIcon { None, Information, Warning, Error, Question };
// YesNoYesToAllNoToAll: Yes, No, No to All and Yes to All; one of them has to be chosen.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoYesToAllNoToAll };

class TdmDialogs {
public:
    virtual ~TdmDialogs() = default;
    virtual void ShowErrorDialog(const QString& instruction, const QString& content, const QString& detail) = 0;
    // 6 Yes, 7 No, 2 Cancel (also when closed without a button).
    virtual int ShowConfirmDialog(const QString& instruction, const QString& content, const QString& detail) = 0;
    // 6 Yes or 7 No; cannot be closed without a button.
    virtual int ShowWarningDialog(const QString& instruction, const QString& content, const QString& detail) = 0;
    virtual void ShowInfoDialog(const QString& instruction, const QString& content, const QString& detail) = 0;
    // Plain message box captioned with the application title; returns the button's result code.
    virtual int MessageBox(const QString& text, MsgIcon icon = MsgIcon::Information,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

// The program-wide dialogs module. Never null: until one is installed, a FakeDialogs that answers
// the defaults (OK / Cancel / No) stands in.
TdmDialogs& dmDialogs();
// Installs a dialogs module (not owned); nullptr restores the default stand-in.
void SetDialogs(TdmDialogs* dialogs);

// The message of an operation that failed, in an error message box.
void ShowErrorMessage(const QString& message);

} // namespace pw
