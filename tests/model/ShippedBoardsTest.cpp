// The board data shipped under data/Board Defs: every board loads and applies completely, and every
// controller, size and architecture of Controllers.xml gives a complete connection layout.
#include "model/SettingsController.h"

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
    ProjectSettings s;
    SettingsController controller(s);
    controller.FormCreate();
    ASSERT_TRUE(dialogs.fake.shown.isEmpty());

    const BoardLoadResult loaded = LoadBoardFiles({ShippedBoardDefs()});
    EXPECT_TRUE(loaded.failedFiles.isEmpty()) << loaded.failedFiles.join(", ").toStdString();
    QStringList names;
    QSet<QString> architectures;
    for (const auto& board : loaded.boards) {
        names << board->Name;
        architectures << board->Arhitecture.toUpper();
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
        ASSERT_TRUE(controller.SelectComboItem(SettingsController::Combo::BoardCB, name));
        const TBoard* board = s.CurrentBoard;
        ASSERT_NE(board, nullptr);
        // The board's controller and size are in the catalogue for its architecture.
        const TArhitecture arch = ArchitectureOfWord(board->Arhitecture);
        ASSERT_NE(arch, _arUnknown);
        EXPECT_EQ(s.Arhitecture, arch);
        EXPECT_NE(s.Target().ControllerFamily(), 0);
        EXPECT_TRUE(ControllerSizes(board->Controller).contains(board->Size));

        int visible = 0;
        for (const LabeledEdit& field : s.LabeledEdits) {
            if (!field.visible)
                continue;
            ++visible;
            EXPECT_FALSE(field.caption.isEmpty());
            EXPECT_FALSE(field.text.isEmpty()) << field.caption.toStdString();
            EXPECT_NE(field.text, kTodo) << field.caption.toStdString();
        }
        EXPECT_EQ(visible, board->GlcdConnections.size());
        EXPECT_FALSE(s.DRIVEX_LEFT.text.isEmpty());
        EXPECT_FALSE(s.DRIVEX_RIGHT.text.isEmpty());
        for (const QString* text : {&s.READ_X_CH_NO, &s.READ_Y_CH_NO, &s.ADC_THRESHOLD, &s.XMIN_Edit, &s.XMAX_Edit,
                                    &s.YMIN_Edit, &s.YMAX_Edit, &s.deviceClock})
            EXPECT_FALSE(text->isEmpty());
        // Each board carries its code in all three languages.
        for (int i = 0; i < 3; ++i) {
            controller.SelectComboIndex(SettingsController::Combo::CompilerCB, i);
            EXPECT_EQ(s.CompilerKind, i + 1);
            EXPECT_EQ(s.InitMCU_Memo, board->McuInit.Lines(i + 1));
            EXPECT_EQ(s.ADC_CODE_Memo, board->AdcInit.Lines(i + 1));
            if (s.SelectedExtMem) {
                EXPECT_EQ(s.ReadCodeMEMO, s.SelectedExtMem->Read.Lines(i + 1));
            }
        }
        EXPECT_FALSE(s.BoardModified);
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    }
}

TEST(ShippedBoards, EveryControllerSizeAndArchitectureGivesACompleteLayout)
{
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    ScopedFakeDialogs dialogs;
    ProjectSettings s;
    SettingsController controller(s);
    controller.FormCreate();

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
                const TDispArhit& entry = d.Architectures[arch - 1];
                SCOPED_TRACE((c.Name + " " + d.Size + " " + entry.Name).toStdString());
                EXPECT_EQ(entry.Name, ControllerArchitectureElement(arch));
                ASSERT_LE(entry.GlcdConnections.size(), kConnectionFieldCount);
                ASSERT_FALSE(entry.TouchPanelConnections.isEmpty());

                // Start from fields that hold something else, so every value must come from the file.
                for (LabeledEdit& field : s.LabeledEdits)
                    field = LabeledEdit{QStringLiteral("stale"), QStringLiteral("stale"), true, true};
                for (LabeledEdit* edit : s.TouchPanelEdits())
                    edit->text = QStringLiteral("stale");
                s.ControllerName = c.Name;
                s.SizeCB = d.Size;
                s.Arhitecture = TArhitecture(arch);
                controller.ChangeConnections();
                ASSERT_TRUE(dialogs.fake.shown.isEmpty());

                for (int n = 0; n < kConnectionFieldCount; ++n) {
                    const LabeledEdit& field = s.LabeledEdits[n];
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
                EXPECT_TRUE(s.DRIVEX_LEFT.visible && s.DRIVEX_RIGHT.visible);
                EXPECT_EQ(s.DRIVEX_LEFT_DIRECTION.visible, arch != _arARM_ST);
                EXPECT_EQ(s.DRIVEX_RIGHT_DIRECTION.visible, arch != _arARM_ST);
                for (const LabeledEdit* edit : s.TouchPanelEdits())
                    if (edit->visible) {
                        EXPECT_NE(edit->text, "stale") << edit->caption.toStdString();
                    }
                ++layouts;
            }
        }
    }
    EXPECT_EQ(layouts, (3 * 1 + 2 * 3 + 2 + 3 * 1 + 2 * 3) * 7);
}
