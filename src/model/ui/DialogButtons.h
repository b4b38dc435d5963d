#pragma once
// The OK / Cancel row the settings dialogs end with: right-aligned, neither button taking Enter
// by itself (each dialog decides what Enter does).
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace pw {

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Adds the row to layout; the buttons are named okName and "CancelBtn".
OkCancelButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout, const QString& okName);

} // namespace pw
