/*
 * Builds the starting target, looks boards up by name, gives the fixed order of the connection
 * slots, and moves the program options between a ProgramOptions value and the "frmOptions" section
 * of an ini file. Loading and saving walk the same table of key, member pointer and default. Each
 * option's key is therefore written once, and both directions stay in step. An option added to the
 * table is read and written with no other change, while a field left out of it, such as
 * AdvSettingsTag, is neither.
 */
#include "model/settings/ProgramSettings.h"

#include "platform/IniFile.h"

namespace pw {

TargetConfig InitialTarget()
{
    // What the settings show before anything is chosen.
    TargetConfig target;
    // Only the clock is set here; every other field keeps TargetConfig's own initial value.
    target.Clock = kDefaultClock;
    return target;
}

TBoard* ProgramSettings::FindBoard(const QString& name) const
{
    // Linear scan over Boards: when two boards' names differ only in case, the earlier one wins.
    // The pointer does not own the board and stays valid only while Boards holds it.
    for (const auto& board : Boards)
        if (board->Name.compare(name, Qt::CaseInsensitive) == 0)
            return board.get();
    return nullptr;
}

bool ProgramSettings::IsKnownBoard(const QString& boardName) const
{
    // "Custom" counts as known without any board entry for it, so a project on the Custom board is
    // never rejected.
    return boardName.compare(kCustomBoard, Qt::CaseInsensitive) == 0 || FindBoard(boardName);
}

const std::array<int, kConnectionFieldCount>& ProgramSettings::ConnectionFieldOrder()
{
    // Built once on first call; position i names the slot stored i-th in the project file, so
    // reordering it changes how connections are read and written.
    static const std::array<int, kConnectionFieldCount> order = {
        0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20, 21, 22, 23, 24, 25, 26, 27, 3, 4, 5, 6, 7, 8, 9,
    };
    return order;
}

// ----- program options -------------------------------------------------------------------------

namespace {

const QString kOptionsSection = QStringLiteral("frmOptions");

struct ProgramOption {
    const char* key;
    // A pointer to member, so one table entry can read into and write out of any ProgramOptions
    // object.
    bool ProgramOptions::*member;
    bool defaultValue;
};

const ProgramOption kProgramOptions[] = {
    {"cbGenerateCodeOnSave_Checked", &ProgramOptions::GenerateCodeOnSave, true},
    {"cbGenerate_CFG_Checked", &ProgramOptions::GenerateConfigFile, true},
    {"show_gen_code_cb_Checked", &ProgramOptions::QuietCodeGeneration, false},
    {"cbShow_Warrning_Checked", &ProgramOptions::WarnOnOutsideChanges, true},
    {"cb_auto_updates_Checked", &ProgramOptions::AutomaticUpdates, true},
    {"show_hint_objects_Checked", &ProgramOptions::ShowObjectHints, true},
};

} // namespace

void LoadProgramOptions(ProgramOptions& options, const IniFile& ini)
{
    for (const ProgramOption& option : kProgramOptions)
        options.*option.member = ini.ReadBool(kOptionsSection, QLatin1String(option.key), option.defaultValue);
}

void SaveProgramOptions(const ProgramOptions& options, IniFile& ini)
{
    // Writes every table entry, including those still at their defaults.
    for (const ProgramOption& option : kProgramOptions)
        ini.WriteBool(kOptionsSection, QLatin1String(option.key), options.*option.member);
}

} // namespace pw
