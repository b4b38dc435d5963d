#pragma once
// The OK / Cancel row the settings dialogs end with, right-aligned, and what Return does in a
// dialog: it presses the focused button, and elsewhere the dialog's accepting button (OK), unless
// a box that takes Return itself (a multi-line box) has the focus.
#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace pw {

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Adds the row to layout; the buttons are named okName and "CancelBtn". OK is the default button.
OkCancelButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout, const QString& okName);

// Makes accept the dialog's default button and lets every push button of the dialog take Return
// while it has the focus. Call it once the dialog holds all its buttons.
void SetDefaultButton(QDialog& dialog, QPushButton& accept);

} // namespace pw
