#pragma once
// What the program keeps apart from any project: its options (kept in Settings.ini) and what it
// knows of boards, controllers and devices (the target catalogue). The main window owns them;
// every project, the settings dialog's logic and the code generator read them. A project's target
// is the project's own (Project::target()).
#include "model/settings/Boards.h"
#include "model/Constants.h"
#include "model/settings/TargetConfig.h"
#include "model/settings/TargetRules.h"
#include <QString>
#include <QStringList>
#include <array>

namespace pw {

class IniFile;

constexpr int kConnectionFieldCount = 28;
constexpr int kConnectionColumnRows = 14;

// Texts of the settings the dialog shows.
inline const QString kCustomBoard = QStringLiteral("Custom");
inline const QString kTodo = QStringLiteral("Todo");
// The device clock [Hz] the settings show before a board gives one.
inline const QString kDefaultClock = QStringLiteral("8000000");

// The target a project has before anything is chosen.
TargetConfig InitialTarget();

// The program options (kept in Settings.ini, not in the project).
struct ProgramOptions {
    bool GenerateCodeOnSave = true;
    bool GenerateConfigFile = true;
    bool QuietCodeGeneration = false; // no message after generating code
    bool WarnOnOutsideChanges = true;
    bool AutomaticUpdates = true;
    bool ShowObjectHints = true;
    int AdvSettingsTag = 0; // 0 collapsed, 1 expanded
};

// Program options in Settings.ini ("frmOptions" section, keys <control>_Checked).
void LoadProgramOptions(ProgramOptions& options, const IniFile& ini);
void SaveProgramOptions(const ProgramOptions& options, IniFile& ini);

// The folder a compiler is installed in, by the registry (the user's entry first); empty when it
// is not installed.
QString CompilerFolder(const QString& compilerName);
// Fixed device list of architecture 1..7 used when no compiler of it is installed.
QStringList FixedDeviceList(int architecture);

// How reading the controllers file went.
enum class ControllersFileRead { Read, Missing, Unreadable };

// The program's options and its catalogue of boards, controllers and devices.
class ProgramSettings : public ProgramOptions {
public:
    ProgramSettings() = default;
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    QStringList BoardNames; // "Custom", then the loaded boards
    BoardList Boards;
    ControllerList Controllers;
    std::array<QStringList, 7> DeviceLists; // architectures 1 (PIC) .. 7 (ARM_ST)

    // ----- reading the catalogue (program data, then the user folder) -----
    // The board definitions, "Custom" first in BoardNames; gives the files that failed to load
    // (skipped). Every board held before is gone.
    QStringList LoadBoards();
    // Controllers.xml; the controllers held before stay when it is missing or unreadable.
    ControllersFileRead LoadControllers();
    // The devices of each architecture: those of an installed compiler, else the fixed list.
    void LoadDeviceLists();
    // All three, for a program without the settings dialog; failures are not reported.
    void LoadCatalogue();

    // The boards, controllers and devices as the target rules read them.
    TargetCatalogue Catalogue() const { return {Boards, Controllers, DeviceLists}; }
    // The first board named name (ignoring case), none for "Custom" or an unlisted name.
    TBoard* FindBoard(const QString& name) const;
    // Whether a project file's board is one the program offers ("Custom" included).
    bool IsKnownBoard(const QString& boardName) const;
    // The connection slots in the order the dialog's group holds them: 0, 1, 10..19, 2, 20..27,
    // 3..9. The project file lists the connections in this order.
    static const std::array<int, kConnectionFieldCount>& ConnectionFieldOrder();
};

} // namespace pw
