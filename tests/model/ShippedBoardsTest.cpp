// The board data shipped under data/Board Defs: every board loads and applies completely, and every
// controller, size and architecture of Controllers.xml gives a complete connection layout.
#include "model/settings/SettingsController.h"

#include "SettingsTestSupport.h"

using namespace pw;
using namespace pw::test;

TEST(ShippedBoards, EveryBoardLoadsAndAppliesCompletely)
{
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    // The fixed ARM list names no STM device: an ARM_ST board keeps its architecture only where
    // the ARM compiler lists its device.
    env.InstallCompiler(QStringLiteral("quillC PRO for ARM"), {"LM3S9B96.qlk", "STM32F107VC.qlk"});
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller(s);
    controller.Initialize();
    ASSERT_TRUE(dialogs.fake.shown.isEmpty());

    const BoardLoadResult loaded = LoadBoardFiles({ShippedBoardDefs()});
    EXPECT_TRUE(loaded.failedFiles.isEmpty()) << loaded.failedFiles.join(", ").toStdString();
    QStringList names;
    QSet<QString> architectures;
    for (const auto& board : loaded.boards) {
        names << board->Name;
        architectures << board->Architecture.toUpper();
        EXPECT_EQ(ReadBoardType(ShippedBoardDefs() + u'/' + board->Name + ".xml"), "SYSTEM")
            << board->Name.toStdString();
        EXPECT_TRUE(IsSafeBoardName(board->Name));
    }
    for (const char* name :
         {"lumenpad_for_ATmega", "Lumenpad_for_dsPIC33_EP", "Brightslab240x128", "Brightslab240x128_hw_rev_1.50"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    EXPECT_EQ(architectures, QSet<QString>({"PIC", "DSPIC", "AVR", "8051", "PIC32", "ARM", "ARM_ST"}));

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, name));
        const TBoard* board = controller.dialog().CurrentBoard;
        ASSERT_NE(board, nullptr);
        // The board's controller and size are in the catalogue for its architecture.
        const TArchitecture arch = ArchitectureOfWord(board->Architecture);
        ASSERT_NE(arch, _arUnknown);
        EXPECT_EQ(controller.target().Architecture, arch);
        EXPECT_NE(controller.target().ControllerFamily(), 0);
        EXPECT_TRUE(ControllerSizes(board->Controller).contains(board->Size));

        int visible = 0;
        for (const DisplayPin& pin : controller.target().DisplayPins) {
            ++visible;
            EXPECT_FALSE(pin.Name.isEmpty());
            EXPECT_FALSE(pin.Pin.isEmpty()) << pin.Name.toStdString();
            EXPECT_NE(pin.Pin, kTodo) << pin.Name.toStdString();
        }
        EXPECT_EQ(visible, board->GlcdConnections.size());
        EXPECT_FALSE(controller.target().TouchPanel.DriveA.Pin.isEmpty());
        EXPECT_FALSE(controller.target().TouchPanel.DriveB.Pin.isEmpty());
        const TouchPanelConfig& tp = controller.target().TouchPanel;
        for (const QString& text :
             {tp.ReadXChannel, tp.ReadYChannel, tp.Threshold, tp.Calibration.XMin, tp.Calibration.XMax,
              tp.Calibration.YMin, tp.Calibration.YMax, controller.target().Clock})
            EXPECT_FALSE(text.isEmpty());
        // Each board carries its code in all three languages.
        for (int i = 0; i < 3; ++i) {
            controller.SelectComboIndex(SettingsField::Compiler, i);
            EXPECT_EQ(controller.target().Language, i + 1);
            EXPECT_EQ(controller.target().McuInitCode, board->McuInit.Lines(i + 1));
            EXPECT_EQ(controller.target().TouchPanel.AdcInitCode, board->AdcInit.Lines(i + 1));
            if (controller.dialog().SelectedExtMem) {
                EXPECT_EQ(controller.target().Resources.ReadCode,
                          controller.dialog().SelectedExtMem->Read.Lines(i + 1));
            }
        }
        EXPECT_FALSE(controller.dialog().BoardModified);
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    }
}

TEST(ShippedBoards, EveryControllerSizeAndArchitectureGivesACompleteLayout)
{
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller(s);
    controller.Initialize();

    QStringList controllerNames;
    for (const TController& c : s.Controllers)
        controllerNames << c.Name;
    EXPECT_EQ(controllerNames, CustomControllerNames());

    int layouts = 0;
    for (const TController& c : s.Controllers) {
        QStringList sizes;
        for (const TDispDimension& d : c.Dimensions)
            sizes << d.Size;
        EXPECT_EQ(sizes, ControllerSizes(c.Name)) << c.Name.toStdString();
        for (const TDispDimension& d : c.Dimensions) {
            ASSERT_EQ(d.Architectures.size(), 7u);
            for (int arch = _arPIC; arch <= _arARM_ST; ++arch) {
                const ControllerLayout& entry = d.Architectures[arch - 1];
                SCOPED_TRACE((c.Name + " " + d.Size + " " + entry.Name).toStdString());
                EXPECT_EQ(entry.Name, ControllerArchitectureElement(arch));
                ASSERT_LE(entry.GlcdConnections.size(), kConnectionFieldCount);
                ASSERT_FALSE(entry.TouchPanelConnections.isEmpty());

                // Start from fields that hold something else, so every value must come from the file.
                TargetConfig& t = controller.editTarget();
                t.DisplayPins.clear();
                for (int n = 0; n < kConnectionFieldCount; ++n)
                    t.DisplayPins.push_back({QStringLiteral("stale"), QStringLiteral("stale"), n});
                for (TouchPin* pin : {&t.TouchPanel.DriveA, &t.TouchPanel.DriveB, &t.TouchPanel.DriveADirection,
                                      &t.TouchPanel.DriveBDirection})
                    pin->Pin = QStringLiteral("stale");
                controller.editTarget().Controller = c.Name;
                controller.editTarget().DisplaySize = d.Size;
                controller.editTarget().Architecture = TArchitecture(arch);
                controller.LoadControllerConnections();
                ASSERT_TRUE(dialogs.fake.shown.isEmpty());

                for (int n = 0; n < kConnectionFieldCount; ++n) {
                    const LabeledField field = controller.ConnectionField(n);
                    EXPECT_EQ(field.visible, n < entry.GlcdConnections.size()) << n;
                    if (!field.visible)
                        continue;
                    const ConnectionEntry e = SplitConnectionEntry(entry.GlcdConnections[n]);
                    EXPECT_EQ(field.caption, e.name);
                    EXPECT_FALSE(field.text.isEmpty());
                    EXPECT_NE(field.text, "stale");
                    EXPECT_FALSE(field.text.compare("sbit", Qt::CaseInsensitive) == 0 ||
                                 field.text.compare("char", Qt::CaseInsensitive) == 0 ||
                                 field.text.compare("unsigned int", Qt::CaseInsensitive) == 0);
                }
                EXPECT_TRUE(controller.target().TouchPanel.DriveA.Listed &&
                            controller.target().TouchPanel.DriveB.Listed);
                EXPECT_EQ(controller.target().TouchPanel.DriveADirection.Listed, arch != _arARM_ST);
                EXPECT_EQ(controller.target().TouchPanel.DriveBDirection.Listed, arch != _arARM_ST);
                for (const SettingsField pin : SettingsController::TouchPanelFields())
                    if (const LabeledField field = controller.TouchPanelField(pin); field.visible) {
                        EXPECT_NE(field.text, "stale") << field.caption.toStdString();
                    }
                ++layouts;
            }
        }
    }
    EXPECT_EQ(layouts, (3 * 1 + 2 * 3 + 2 + 3 * 1 + 2 * 3) * 7);
}
