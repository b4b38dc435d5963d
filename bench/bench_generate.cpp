// links: pw_runtime
// Generating a large project (64 screens of 100 objects, every kind, every fourth screen static)
// in each language, as a save does it: every writer plugged in (fonts and pictures, constant
// initialisers, driver, events-code, main, compiler project and device configuration files, and
// the target runtime routines of the driver). The images carry eight different one-bit pictures, so
// the pictures are packed on every run as the fonts are converted. A run that warns (a picture or
// font not converted, a board field missing) or writes fewer files than its language's set is an
// error, not a figure. Budget: 0.5 s a run on one core.
#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace pw;

constexpr int kDisplayWidth = 240;
constexpr int kDisplayHeight = 128;

// One of eight 32 x 24 pictures, as a picture file loads into an image object: its path, size and
// pixels (a checker pattern of its own step) in the display-sized matrix.
void GivePicture(TDgrImage& image, int which)
{
    image.PicturePath = QStringLiteral("/pictures/picture%1.bmp").arg(which);
    image.PictureWidth = 32;
    image.PictureHeight = 24;
    image.SetBounds(image.Left(), image.Top(), image.PictureWidth, image.PictureHeight);
    image.PixelMatrix.Resize(kDisplayWidth, kDisplayHeight);
    const int step = 1 + which;
    for (int y = 0; y < image.PictureHeight; ++y)
        for (int x = 0; x < image.PictureWidth; ++x)
            image.PixelMatrix.Set(x, y, (x / step + y / step) % 2 ? _clDraw : _clClear);
}

// The files a run writes for the language (the compiler project and configuration file of a PIC).
QStringList ExpectedFiles(int language)
{
    const QString ext = SourceExtensionOf(language);
    QStringList files{"_objects" + ext, "_resources" + ext, "_driver" + ext, "_events_code" + ext,
                      "_main" + ext,    "_events_code.ini", ".cfg"};
    if (language == LanguageC) {
        files[0] = QStringLiteral("_objects.h");
        files << QStringLiteral("_resources.h") << QStringLiteral(".qcppi");
    } else {
        files << (language == LanguagePascal ? QStringLiteral(".qpppi") : QStringLiteral(".qbppi"));
    }
    for (QString& file : files)
        file.prepend(QStringLiteral("Large"));
    return files;
}

class FixedMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override
    {
        return text.size() * font.Size * 0.5;
    }
    double TextHeight(const QString&, const DiagramFont& font) const override { return font.Size + 2; }
};

struct LargeProject {
    TargetConfig Target;
    std::vector<std::unique_ptr<TMyScreen>> Screens;
    ProjectSnapshot Snapshot;
    QTemporaryDir Dir;

    explicit LargeProject(int language)
    {
        static const char* const compilers[] = {"", "quillC PRO for PIC", "quillPascal PRO for PIC",
                                                "quillBasic PRO for PIC"};
        Target.Language = quint8(language);
        Target.Architecture = _arPIC;
        Target.Compiler = QString::fromLatin1(compilers[language]);
        Target.Controller = QStringLiteral("KS0108");
        Target.DisplayWidth = kDisplayWidth;
        Target.DisplayHeight = kDisplayHeight;
        Target.Device = QStringLiteral("P18F4520");
        Target.Clock = QStringLiteral("8000000");
        Target.DisplayPins.push_back({"GLCD_DataPort", "PORTD", 0});
        Target.TouchPanel.ReadXChannel = QStringLiteral("0");
        Target.TouchPanel.ReadYChannel = QStringLiteral("1");
        Target.TouchPanel.Threshold = QStringLiteral("900");
        for (TouchPin* pin : {&Target.TouchPanel.DriveA, &Target.TouchPanel.DriveB, &Target.TouchPanel.DriveADirection,
                              &Target.TouchPanel.DriveBDirection})
            pin->Pin = QStringLiteral("RA0_bit");

        auto context = std::make_shared<DisplayContext>();
        context->Measurer = std::make_shared<FixedMeasurer>();
        context->DisplayWidth = kDisplayWidth;
        context->DisplayHeight = kDisplayHeight;
        static const ObjectKind kinds[] = {ObjectKind::Button,       ObjectKind::ButtonRound, ObjectKind::Label,
                                           ObjectKind::CircleButton, ObjectKind::Box,         ObjectKind::BoxRound,
                                           ObjectKind::Circle,       ObjectKind::Line,        ObjectKind::CheckBox,
                                           ObjectKind::RadioButton,  ObjectKind::ProgressBar, ObjectKind::Image};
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
                if (auto* image = dynamic_cast<TDgrImage*>(control.get()))
                    GivePicture(*image, serial % 8);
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
        Snapshot.TargetSource = &Target;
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
    // A run that warned or wrote less than the whole file set measured nothing worth a figure.
    const QStringList written = QDir(g.OutputFolder).entryList(QDir::Files);
    QStringList missing;
    for (const QString& file : ExpectedFiles(int(state.range(0))))
        if (!written.contains(file))
            missing << file;
    if (!missing.isEmpty())
        state.SkipWithError(qPrintable("not written: " + missing.join(", ")));
    else if (!messages->Warnings.isEmpty())
        state.SkipWithError(qPrintable("the run warned: " + messages->Warnings.join(" / ")));
    if (qEnvironmentVariableIsSet("PW_BENCH_SHOW"))
        qInfo() << written << messages->Warnings << messages->Notices;
    const QString resources =
        g.OutputFolder + QStringLiteral("Large_resources") + SourceExtensionOf(int(state.range(0)));
    state.counters["resources_KB"] = double(QFileInfo(resources).size()) / 1024.0;
    state.SetLabel(state.range(0) == 1 ? "C" : state.range(0) == 2 ? "Pascal" : "Basic");
    state.counters["budget_ms"] = 500;
}

} // namespace

BENCHMARK(BM_GenerateLargeProject)->ArgName("language")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
