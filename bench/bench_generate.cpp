// links: pw_codegen
// Generating a large project (64 screens of 100 objects, every kind, every fourth screen static)
// in each language. Budget: 0.5 s a run on one core.
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "model/DisplayObjects.h"
#include "model/ProjectSettings.h"
#include "model/Screen.h"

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
        Settings.cbGenerate_CFG = false;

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
                if (DisplayObject* object = AsDisplayObject(control.get()))
                    object->Static_ = o % 3 == 0;
                if (!control->TextCells.empty())
                    control->TextCells[0].Text = QStringLiteral("Caption \"%1\"").arg(serial);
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
    }
};

void BM_GenerateLargeProject(benchmark::State& state)
{
    qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
    LargeProject project(int(state.range(0)));
    GeneratorState g;
    BeginSave(g, project.Snapshot);
    for (auto _ : state)
        GenerateCode(g, project.Snapshot);
    state.SetLabel(state.range(0) == 1 ? "C" : state.range(0) == 2 ? "Pascal" : "Basic");
}

} // namespace

BENCHMARK(BM_GenerateLargeProject)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
