#pragma once
// The target the rows of the settings' step tables start from.
#include "model/settings/ProgramSettings.h"
#include "model/settings/TargetRules.h"

namespace pw::test {

// A Custom-board target compiled in C for PIC, on a controller at a display size (landscape),
// whose touch-panel pins the user has set.
inline TargetConfig CustomPicTarget(const QString& controller, const QString& size)
{
    TargetConfig t = InitialTarget();
    t.Board = kCustomBoard;
    t.Compiler = QStringLiteral("quillC PRO for PIC");
    t.Language = LanguageC;
    t.Architecture = _arPIC;
    t.Controller = t.ShownController = controller;
    t.DisplaySize = size;
    SetDisplayPixels(t, size, false);
    TouchPanelConfig& tp = t.TouchPanel;
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        *pin = {QStringLiteral("mine"), true};
    return t;
}

} // namespace pw::test
