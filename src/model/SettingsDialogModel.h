#pragma once
// What the project settings dialog shows besides the target it edits: the lists its boxes offer,
// which of its controls are enabled or shown, how the connection fields are laid out, and what its
// logic keeps between the user's choices (the chosen board and medium, the code boxes a change of
// language left, whether the board's definition was changed). Only the dialog and its logic
// (SettingsController) use it; the values chosen live in the project's target.
#include "model/Boards.h"
#include "model/Constants.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace pw {

// A labelled field of the dialog: the label shows the connection name, the field its pin.
struct LabeledField {
    QString caption;
    QString text;
    bool visible = false;
    bool enabled = true;
    bool operator==(const LabeledField&) const = default;
};

struct SettingsDialogModel {
    QStringList CompilerItems;
    QStringList DeviceItems;
    QStringList ControllerItems;
    QStringList SizeItems;
    QStringList MediaItems;
    // The connection fields in a board's two columns with the note about them; otherwise the
    // Custom board's grid.
    bool BoardLayout = false;
    // The five code boxes (MCU init, ADC init, medium declarations, init and read) of languages
    // 1..3 as a change of compiler left them; none when empty. Kept while the board, its medium and
    // the architecture stay; not stored in the project.
    std::array<QList<QStringList>, 3> KeptCodeBoxes;

    TBoard* CurrentBoard = nullptr; // the chosen board, none for "Custom"
    TExtMem* SelectedExtMem = nullptr;
    bool BoardModified = false;
    bool SuppressConnectionRefresh = false;
    // Language and architecture when the dialog was shown, for OK to see what changed.
    int LanguageWhenShown = 0;
    TArchitecture ArchitectureWhenShown = _arUnknown;

    // Enabled and visible states of the other controls, by the control's name. Controls not
    // recorded are enabled and visible.
    bool IsEnabled(const QString& control) const { return !m_disabled.contains(control); }
    void SetEnabled(const QString& control, bool enabled);
    bool IsVisible(const QString& control) const { return !m_hidden.contains(control); }
    void SetVisible(const QString& control, bool visible);

    bool operator==(const SettingsDialogModel&) const = default;

private:
    QSet<QString> m_disabled;
    QSet<QString> m_hidden;
};

// Captions of the touch-panel page's labels by control name ("READ-X: A/D Channel", ...).
QString SettingsFieldCaption(const QString& control);

} // namespace pw
