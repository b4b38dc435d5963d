#pragma once
// The project's settings: its target (the one source of what the project is built for), what the
// program knows of boards, controllers and devices, and the program options the settings dialog
// shows. A project read puts its target in; the project writer, the code generator and every
// other reader take it as it stands (Target()). Only the settings dialog's logic
// (SettingsController) and the project reader change it. The main window owns the program's
// settings; tests make their own.
#include "model/Boards.h"
#include "model/Constants.h"
#include "model/TargetConfig.h"
#include <QString>
#include <QStringList>
#include <array>

namespace pw {

constexpr int kConnectionFieldCount = 28;
constexpr int kConnectionColumnRows = 14;

// Texts of the settings the dialog shows.
inline const QString kCustomBoard = QStringLiteral("Custom");
inline const QString kTodo = QStringLiteral("Todo");
// The device clock [Hz] the settings show before a board gives one.
inline const QString kDefaultClock = QStringLiteral("8000000");

class ProjectSettings {
public:
    ProjectSettings();
    ProjectSettings(const ProjectSettings&) = delete;
    ProjectSettings& operator=(const ProjectSettings&) = delete;

    const TargetConfig& Target() const { return m_target; }
    // The target to change: for the settings dialog's logic and the project reader.
    TargetConfig& EditTarget() { return m_target; }

    // The language before the last change of compiler (0 none), for the code generator's
    // conversion of the events code; not stored in the project.
    quint8 PreviousLanguage = 0;

    QStringList BoardNames; // "Custom", then the loaded boards
    BoardList Boards;
    ControllerList Controllers;
    std::array<QStringList, 7> DeviceLists; // architectures 1 (PIC) .. 7 (ARM_ST)

    // program options (kept in Settings.ini, not in the project)
    bool GenerateCodeOnSave = true;
    bool GenerateConfigFile = true;
    bool QuietCodeGeneration = false; // no message after generating code
    bool WarnOnOutsideChanges = true;
    bool AutomaticUpdates = true;
    bool ShowObjectHints = true;
    int AdvSettingsTag = 0; // 0 collapsed, 1 expanded

    // The first board named name (ignoring case), none for "Custom" or an unlisted name.
    TBoard* FindBoard(const QString& name) const;
    // The connection slots in the order the dialog's group holds them: 0, 1, 10..19, 2, 20..27,
    // 3..9. The project file lists the connections in this order.
    static const std::array<int, kConnectionFieldCount>& ConnectionFieldOrder();

private:
    TargetConfig m_target;
};

} // namespace pw
