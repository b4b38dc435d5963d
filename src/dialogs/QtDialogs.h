#pragma once
// The message dialogs of the program on QMessageBox: the title names the kind of message, the
// instruction is the large main text, the content the informative text and the detail an
// expandable text opened by "Show more info".
#include "platform/Dialogs.h"

namespace pw {

class QtDialogs : public TdmDialogs {
public:
    void ShowErrorDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int ShowConfirmDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int ShowWarningDialog(const QString& instruction, const QString& content, const QString& detail) override;
    void ShowInfoDialog(const QString& instruction, const QString& content, const QString& detail) override;
    int MessageBox(const QString& text, MsgIcon icon = MsgIcon::Information,
                   MsgButtons buttons = MsgButtons::Ok) override;
};

// Labels of the button that opens and closes the detail text.
inline constexpr auto ShowMoreInfoText = "Show more info";
inline constexpr auto HideMoreInfoText = "Hide more info";

} // namespace pw
