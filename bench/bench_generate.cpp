// links: pw_runtime
// Generating a large project (64 screens of 100 objects, every kind, every fourth screen static)
// in each language, as a save does it: every writer plugged in (fonts and pictures, constant
// initialisers, driver, events-code, main, compiler project and device configuration files, and
// the target runtime routines of the driver). Budget: 0.5 s a run on one core.
#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"
#include "model/DisplayObjects.h"
#include "model/ProjectSettings.h"
#include "model/Screen.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace pw;

class FixedMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override { return text.size() * font.Size * 0.5; }
    double TextHeight(const QString&, const DiagramFont& font) const override { return font.Size + 2; }
};

struct LargeProject {
    ProjectSettings Settings;
    std::vector<std::unique_ptr<TMyScreen>> Screens;
    ProjectSnapshot Snapshot;
    QTemporaryDir Dir;

    explicit LargeProject(int language)
    {
        static const char* const compilers[] = {"", "quillC PRO for PIC", "quillPascal PRO for PIC", "quillBasic PRO for PIC"};
        Settings.CompilerKind = quint8(language);
        Settings.Arhitecture = _arPIC;
        Settings.CompilerCB = QString::fromLatin1(compilers[language]);
        Settings.ControllerName = QStringLiteral("KS0108");
        Settings.DisplayWidth = 240;
        Settings.DisplayHeight = 128;
        Settings.DeviceCB = QStringLiteral("P18F4520");
        Settings.cbGenerate_CFG = true;
        Settings.LabeledEdits[0] = LabeledEdit{"GLCD_DataPort", "PORTD", true, true};
        Settings.READ_X_CH_NO = QStringLiteral("0");
        Settings.READ_Y_CH_NO = QStringLiteral("1");
        Settings.ADC_THRESHOLD = QStringLiteral("900");
        for (LabeledEdit* pin : {&Settings.DRIVEX_LEFT, &Settings.DRIVEX_RIGHT, &Settings.DRIVEX_LEFT_DIRECTION,
                                 &Settings.DRIVEX_RIGHT_DIRECTION})
            pin->text = QStringLiteral("RA0_bit");

        auto context = std::make_shared<DisplayContext>();
        context->Measurer = std::make_shared<FixedMeasurer>();
        static const ObjectKind kinds[] = {ObjectKind::Button, ObjectKind::ButtonRound, ObjectKind::Label,
                                           ObjectKind::CircleButton, ObjectKind::Box, ObjectKind::BoxRound,
                                           ObjectKind::Circle, ObjectKind::Line, ObjectKind::CheckBox,
                                           ObjectKind::RadioButton, ObjectKind::ProgressBar, ObjectKind::Image};
        int serial = 0;
        for (int s = 0; s < 64; ++s) {
            auto screen = std::make_unique<TMyScreen>(context);
            screen->Name = QStringLiteral("Screen%1").arg(s + 1);
            screen->StaticScreen = s % 4 == 3;
            for (int o = 0; o < 100; ++o) {
                std::unique_ptr<DiagramControl> control = CreateDisplayObject(kinds[o % 12], *context);
                control->Name = QStringLiteral("Object%1").arg(++serial);
                if (DisplayObject* object = AsDisplayObject(control.get())) {
                    object->Static_ = o % 3 == 0;
                    if (serial <= 50)
                        object->OnClick = QStringLiteral("Object%1Click").arg(serial);
                }
                if (!control->TextCells.empty()) {
                    control->TextCells[0].Text = QStringLiteral("Caption \"%1\"").arg(serial);
                    // A few faces and sizes: the fonts are converted on every run.
                    if (o % 10 == 1)
                        control->TextCells[0].Font = DiagramFont{QStringLiteral("DejaVu Sans"), 8 + s % 3};
                }
                screen->Diagram->AddControl(std::move(control));
            }
            Screens.push_back(std::move(screen));
        }
        Snapshot.ScreenList = ScreenPointers(Screens);
        Snapshot.Current = Screens.front().get();
        Snapshot.SettingsStore = &Settings;
        Snapshot.FileName = Dir.filePath(QStringLiteral("Large.pnwrt"));
        for (int i = 1; i <= 50; ++i)
            Snapshot.Handlers << QStringLiteral("Object%1Click").arg(i);
        Snapshot.UserCode = {EventHandlersMarker(language)};
    }
};

// One save's generation: BeginSave and the run, with every writer installed.
void BM_GenerateLargeProject(benchmark::State& state)
{
    qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
    LargeProject project(int(state.range(0)));
    GeneratorState g;
    auto messages = std::make_shared<RunMessages>();
    InstallResourceWriters(g.Writers, messages);
    InstallConstInitialisers(g);
    InstallOutputWriters(g.Writers, messages);
    InstallTargetRuntime(g);
    for (auto _ : state) {
        messages->Clear();
        BeginSave(g, project.Snapshot);
        GenerateCode(g, project.Snapshot);
    }
    // A run that wrote less than the whole file set measured nothing worth a figure.
    const QStringList written = QDir(g.OutputFolder).entryList(QDir::Files);
    if (written.size() < 7)
        state.SkipWithError(qPrintable("only " + written.join(", ") + " written"));
    if (qEnvironmentVariableIsSet("PW_BENCH_SHOW"))
        qInfo() << written << messages->Warnings << messages->Notices;
    state.SetLabel(state.range(0) == 1 ? "C" : state.range(0) == 2 ? "Pascal" : "Basic");
}

} // namespace

BENCHMARK(BM_GenerateLargeProject)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
