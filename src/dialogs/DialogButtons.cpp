/*
 * Builds the right-aligned OK / Cancel row that the settings dialogs end with, and decides which
 * button Return presses. AddOkCancelRow creates and lays out the pair. SetDefaultButton is called
 * once a dialog holds all its buttons: it makes every push button auto-default and picks the
 * accepting one as the default.
 */
#include "dialogs/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace pw {

OkCancelButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout, const QString& okName)
{
    auto* row = new QHBoxLayout;
    // The stretch before the buttons pushes both of them to the right edge of the row.
    row->addStretch(1);
    OkCancelButtons buttons;
    buttons.ok = new QPushButton(QStringLiteral("OK"), parent);
    buttons.ok->setObjectName(okName);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    buttons.cancel->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* button : {buttons.ok, buttons.cancel}) {
        button->setAutoDefault(true);
        row->addWidget(button);
    }
    buttons.ok->setDefault(true);
    layout->addLayout(row);
    return buttons;
}

void SetDefaultButton(QDialog& dialog, QPushButton& accept)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setAutoDefault(true);
    accept.setDefault(true);
}

} // namespace pw
