#pragma once
// The project's target: the board and compiler the generated program is for, the display it
// drives, how the display and the touch panel are wired, where fonts and pictures are kept and the
// user's code blocks. A plain value: the project holds it (Project::target()), the
// project reader builds it, the settings dialog changes it, the writer and the code generator read
// it, tests build it directly.
#include "model/Constants.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

// One display connection: the name the generated code declares and the pin (or port) it sits on.
// Slot is its place among the settings' connection fields (0..27); the project file lists the
// connections in the order of those places.
struct DisplayPin {
    QString Name;
    QString Pin;
    int Slot = 0;
    bool operator==(const DisplayPin&) const = default;
};

// A drive line of the touch panel: its pin, and whether the project lists it (a board without
// touch connections lists none; ARM devices named "STM..." have no direction pins).
struct TouchPin {
    QString Pin;
    bool Listed = false;
    bool operator==(const TouchPin&) const = default;
};

// Preset calibration: the four A/D readings of the panel's edges, compiled into the program.
// Otherwise the program calibrates itself at start-up (manual calibration).
struct TouchCalibration {
    bool Preset = false;
    QString XMin, XMax, YMin, YMax;
    bool operator==(const TouchCalibration&) const = default;
};

struct TouchPanelConfig {
    bool Enabled = true;
    QString ReadXChannel; // A/D channel numbers, as typed
    QString ReadYChannel;
    QString Threshold;       // ADC_THRESHOLD of the generated code
    QStringList AdcInitCode; // the Init_ADC routine of the board
    // The drive lines by the names the generated code declares them under.
    TouchPin DriveA, DriveB, DriveADirection, DriveBDirection;
    TouchCalibration Calibration;
    bool operator==(const TouchPanelConfig&) const = default;
};

// Fonts and pictures: in the program's code memory, or in a binary resource file on an external
// medium that the user's three code blocks declare, open and read.
struct ResourceStorage {
    bool External = false;
    QString Medium; // name of the external medium
    bool JpegAsBmp = true;
    bool FileSystem = true;
    QStringList DeclarationCode;
    QStringList InitCode;
    QStringList ReadCode;
    bool operator==(const ResourceStorage&) const = default;
};

struct TargetConfig {
    QString Board;    // "Custom" or the name of a board definition
    QString Compiler; // one of the eighteen compiler names
    int Language = 0; // LanguageC, LanguagePascal, LanguageBasic; 0 none chosen
    TArchitecture Architecture = _arUnknown;
    QString Device;
    QString Clock;      // Hz, as typed
    QString Controller; // the display controller, in the catalogue's spelling
    // The controller the settings show. The compiler project's libraries are chosen for it; on a
    // defined board it is the board's controller even where a project names another.
    QString ShownController;
    QString DisplaySize;  // "WxH" as listed, landscape
    int DisplayWidth = 0; // pixels in the orientation of the current screen
    int DisplayHeight = 0;
    bool OnePixelSpace = false; // fonts are converted with one pixel between characters
    // The ATmega board of the "lumenpad" family counts caption sizes in 16 bits outside C.
    bool WideCaptionCounters = false;
    std::vector<DisplayPin> DisplayPins; // in the order of their slots
    TouchPanelConfig TouchPanel;
    ResourceStorage Resources;
    QStringList McuInitCode; // the Init_MCU routine of the board

    // Controller family 1..5 (0: none known), see ControllerLibraryOf.
    quint8 ControllerFamily() const;
    bool IsSpiController() const { return Controller.contains(QStringLiteral("SPI_")); }
    // The first display connection of that name (case-sensitive), or none.
    const DisplayPin* FindDisplayPin(const QString& name) const;

    bool operator==(const TargetConfig&) const = default;
};

// Family of a controller name, without regard to case: 1 KS0108, S6B0108, NT7108C; 2 T6963C,
// RA6963; 3 S1D13700; 4 and 5 the SPI forms of families 1 and 2; 0 any other name.
quint8 ControllerLibraryOf(const QString& controllerName);

// The names the generated code declares the touch panel's drive lines under.
inline const QString kDriveAName = QStringLiteral("DriveA");
inline const QString kDriveBName = QStringLiteral("DriveB");
inline const QString kDriveADirectionName = QStringLiteral("DriveA_Direction");
inline const QString kDriveBDirectionName = QStringLiteral("DriveB_Direction");

} // namespace pw
