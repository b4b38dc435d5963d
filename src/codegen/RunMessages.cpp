/*
 * Shows every collected warning, then every notice, each in its own modal message box.
 */
#include "codegen/RunMessages.h"

#include "platform/Dialogs.h"

namespace pw {

void RunMessages::Show() const
{
    for (const QString& text : Warnings)
        dmDialogs().MessageBox(text, MsgIcon::Warning);
    for (const QString& text : Notices)
        dmDialogs().MessageBox(text, MsgIcon::Information);
}

} // namespace pw
