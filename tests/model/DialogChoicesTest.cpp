// What the settings dialog's choices offer, as it follows from the target and the catalogue, and
// the dialog keeping to it through the user's choices.
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "model/settings/SettingsDialogModel.h"
#include "model/settings/TargetRules.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {

std::unique_ptr<TBoard> Board(const char* name, const char* architecture, const QStringList& media = {})
{
    auto board = std::make_unique<TBoard>();
    board->Name = QLatin1String(name);
    board->Architecture = QLatin1String(architecture);
    board->Controller = QStringLiteral("T6963C");
    board->Size = QStringLiteral("240x128");
    for (const QString& medium : media) {
        board->ExtMems.push_back(std::make_unique<TExtMem>());
        board->ExtMems.back()->Name = medium;
    }
    return board;
}

TargetConfig Target(const char* board, TArchitecture architecture, const char* shownController)
{
    TargetConfig t = InitialTarget();
    t.Board = QLatin1String(board);
    t.Architecture = architecture;
    t.ShownController = QLatin1String(shownController);
    return t;
}

QStringList Compilers(const char* architecture)
{
    QStringList names;
    for (const char* family : {"quillC", "quillPascal", "quillBasic"})
        names << QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(architecture));
    return names;
}

} // namespace

// Each row gives a target and the full choices expected from the fixed catalogue built below. The
// comparison is field by field, so a failure names the list that differs.
TEST(DialogChoices, FollowTheBoardOrTheCustomTarget)
{
    // Each board gets the same controller and size, so every board row expects "T6963C" and
    // "240x128". The three boards are a PIC board with two media, an ARM_ST board, and a board
    // whose architecture "Z80" has no device slot.
    BoardList boards;
    boards.push_back(Board("PicBoard", "PIC", {"MMC", "Flash"}));
    boards.push_back(Board("StBoard", "arm_st"));
    boards.push_back(Board("OddBoard", "Z80"));
    // The controller list stays empty. The Custom rows still expect CustomControllerNames(), so
    // the dialog's controller names do not come from this list.
    const ControllerList controllers;
    // Slot n holds the devices of architecture n + 1. The ARM_ST slot holds a single sentinel
    // name, so a row that read it instead of the ARM slot would fail.
    std::array<QStringList, 7> devices;
    devices[_arPIC - 1] = {QStringLiteral("P18F4520")};
    devices[_arAVR - 1] = {QStringLiteral("ATMEGA16")};
    devices[_arARM - 1] = {QStringLiteral("LM3S9B95"), QStringLiteral("STM32F107VC")};
    devices[_arARM_ST - 1] = {QStringLiteral("not the ARM_ST list")};
    const TargetCatalogue catalogue{boards, controllers, devices};
    // Only the Custom row with the T6963C controller expects this list. Board rows expect just the
    // board's own size.
    const QStringList t6963Sizes = {QStringLiteral("240x64"), QStringLiteral("240x128"), QStringLiteral("128x128")};

    // The last field of the choices is ControllerAndSizeOpen, and it is true only in the Custom
    // rows and the row for the unlisted board.
    struct Row {
        const char* what;
        TargetConfig target;
        SettingsChoices choices;
    };
    // The first row names "picboard" in lower case and gives AVR and KS0108 on the target, yet it
    // expects the board's PIC compilers, devices, controller and size. The "OddBoard" row takes
    // its compiler names from "Z80" but its devices from the target's AVR slot. With _arUnknown
    // the "Gone" row expects no devices at all. The row with an empty controller expects
    // CustomSizeNames().
    const std::vector<Row> rows = {
        {"a board (named in any letter case) offers its own compilers, devices, controller, size and media",
         Target("picboard", _arAVR, "KS0108"),
         {Compilers("PIC"), devices[_arPIC - 1], {"T6963C"}, {"240x128"}, {"MMC", "Flash"}, false}},
        {"an ARM_ST board offers the ARM compilers and devices",
         Target("StBoard", _arARM_ST, "T6963C"),
         {Compilers("ARM"), devices[_arARM - 1], {"T6963C"}, {"240x128"}, {}, false}},
        {"a board of an unknown architecture lists the target's devices",
         Target("OddBoard", _arAVR, "T6963C"),
         {Compilers("Z80"), devices[_arAVR - 1], {"T6963C"}, {"240x128"}, {}, false}},
        {"Custom offers everything, the sizes being the controller's",
         Target("Custom", _arPIC, "T6963C"),
         {CompilerNames(), devices[_arPIC - 1], CustomControllerNames(), t6963Sizes, {}, true}},
        {"Custom on ARM_ST lists the ARM devices",
         Target("Custom", _arARM_ST, "KS0108"),
         {CompilerNames(), devices[_arARM - 1], CustomControllerNames(), {"128x64"}, {}, true}},
        {"an unlisted board counts as Custom; no compiler yet, no devices",
         Target("Gone", _arUnknown, "S1D13700"),
         {CompilerNames(), {}, CustomControllerNames(), {"320x240", "640x240"}, {}, true}},
        {"a controller outside the table offers the six sizes",
         Target("Custom", _arAVR, ""),
         {CompilerNames(), devices[_arAVR - 1], CustomControllerNames(), CustomSizeNames(), {}, true}},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE adds the row's description to any failure inside this loop iteration.
        SCOPED_TRACE(row.what);
        const SettingsChoices choices = DialogChoices(row.target, catalogue);
        EXPECT_EQ(choices.Compilers, row.choices.Compilers);
        EXPECT_EQ(choices.Devices, row.choices.Devices);
        EXPECT_EQ(choices.Controllers, row.choices.Controllers);
        EXPECT_EQ(choices.Sizes, row.choices.Sizes);
        EXPECT_EQ(choices.Media, row.choices.Media);
        EXPECT_EQ(choices.ControllerAndSizeOpen, row.choices.ControllerAndSizeOpen);
    }
}

// Whatever the user chooses, and however the chains run on from there, the dialog offers what the
// target it ends with gives.
TEST(DialogChoices, TheDialogKeepsToThemThroughTheChoices)
{
    // UseShippedBoardDefs supplies the real boards chosen below, "lumenpad_for_ATmega" and
    // "Tessel_Kite_STM32".
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller{s};
    controller.Initialize();

    // This lambda does not compare with fixed values. It recomputes DialogChoices from the
    // controller's current target and catalogue, then checks each dialog list against it. It also
    // checks that the enabled states of Controller and DisplaySize both equal
    // ControllerAndSizeOpen.
    const auto expectChoices = [&](const char* after) {
        SCOPED_TRACE(after);
        const SettingsDialogModel& d = controller.dialog();
        const SettingsChoices derived = DialogChoices(controller.target(), controller.Catalogue());
        EXPECT_EQ(d.CompilerItems, derived.Compilers);
        EXPECT_EQ(d.DeviceItems, derived.Devices);
        EXPECT_EQ(d.ControllerItems, derived.Controllers);
        EXPECT_EQ(d.SizeItems, derived.Sizes);
        EXPECT_EQ(d.MediaItems, derived.Media);
        EXPECT_EQ(d.IsEnabled(SettingsField::Controller), derived.ControllerAndSizeOpen);
        EXPECT_EQ(d.IsEnabled(SettingsField::DisplaySize), derived.ControllerAndSizeOpen);
    };
    // ASSERT_TRUE inside a void lambda returns only from the lambda. If a combo rejects a text,
    // that step's check is skipped but the later choices still run.
    const auto choose = [&](SettingsField field, const char* text) {
        ASSERT_TRUE(controller.SelectComboItem(field, QLatin1String(text))) << text;
        expectChoices(text);
    };
    expectChoices("creation");
    // The steps go from a compiler, a controller and a size on the initial target to two shipped
    // boards of different architectures. They then return to Custom, change the controller, and
    // pick a PIC32 compiler, so the chains between fields run in both directions.
    choose(SettingsField::Compiler, "quillC PRO for AVR");
    choose(SettingsField::Controller, "T6963C");
    choose(SettingsField::DisplaySize, "128x128");
    choose(SettingsField::Board, "lumenpad_for_ATmega");
    choose(SettingsField::Compiler, "quillBasic PRO for AVR");
    choose(SettingsField::Board, "Tessel_Kite_STM32");
    choose(SettingsField::Board, "Custom");
    choose(SettingsField::Controller, "S1D13700");
    choose(SettingsField::Compiler, "quillPascal PRO for PIC32");
    // After the choices, the new-project defaults, Shown and Cancel each rebuild the dialog, and
    // each result is checked against the target it leaves.
    controller.ShowNewProjectDefaults();
    expectChoices("new project");
    controller.Shown();
    expectChoices("shown");
    controller.Cancel();
    expectChoices("cancelled");
}
