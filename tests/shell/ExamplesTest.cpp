// The example projects shipped under data/Examples: how they are made (through the program's own
// core, never by hand), that Open Examples finds them through the registry emulation, and that
// each opens without a question and generates its code without a warning, the C one built and run
// on the host against the emulation of the target library.
//
// An example is its project file and its events-code file: the user's code of the example (the
// event routines the objects name), which the generator keeps and builds the other files around.
// To remake the shipped files after a change of the builders or of the file formats:
//   PANELWRIGHT_WRITE_EXAMPLES=1 test_shell --gtest_filter='Examples.Builders*'
#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"
#include "designer/DesignerGeometry.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/ObjectPainters.h"
#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "model/ResourceCollection.h"
#include "model/settings/SettingsController.h"
#include "platform/FakeDialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"
#include "shell/ProjectCommands.h"
#include "shell/ShellGeneration.h"
// test_shell is not linked with the target-run helper of the code generator's tests; its one
// source is compiled in here instead.
#include "target/TargetRun.h"
#include "model/BmpBuilder.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "designer/DesignerPanel.h"
#include "shell/AppFonts.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace {

const QString kExamplesFolder = QStringLiteral("Examples");

QString PicturesFolder()
{
    const QString folder = QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/examples");
    QDir().mkpath(folder);
    return folder;
}

// ----- building ---------------------------------------------------------------------------------

// Places objects on the screens of a new project as the designer does (each on the screen's
// current layer, sized by the designer's minimum-size rules), and collects the user's code: the
// lines of the user-code block and the event routines.
class ExampleBuilder {
public:
    explicit ExampleBuilder(Project& project) : m_project(project) {}

    QStringList UserCode;
    QStringList Routines;
    // What goes into the project's resource collection: pictures (file name and bytes, written
    // beside the project) and fonts.
    std::vector<std::pair<QString, QByteArray>> CollectionPictures;
    std::vector<FontChoice> CollectionFonts;

    TMyScreen* Screen(const QString& name)
    {
        TMyScreen* screen = m_project.AddScreen();
        screen->Name = name;
        return screen;
    }

    template <typename T>
    T* Add(ObjectKind kind, const QString& name, double left, double top, double width = 0, double height = 0)
    {
        std::unique_ptr<DiagramControl> owned = CreateDisplayObject(kind, *m_project.displayContext());
        T* object = dynamic_cast<T*>(owned.get());
        EXPECT_NE(object, nullptr) << name.toStdString();
        object->Name = name;
        if constexpr (std::is_base_of_v<Block, T>)
            object->SetBounds(left, top, width > 0 ? width : object->Width(), height > 0 ? height : object->Height());
        TatDiagram& diagram = *m_project.CurrentScreen()->Diagram;
        diagram.AddControl(std::move(owned));
        object->Layer = m_project.CurrentScreen()->CurrentLayer;
        object->LayerName = diagram.Layers[size_t(object->Layer)].LayerName;
        return object;
    }

    // A caption in a font of its own; the object grows to fit it as in the designer.
    template <typename T>
    T* Caption(T* object, const QString& text, int fontSize = 0, TFontStyles style = 0)
    {
        TTextCell& cell = object->TextCells[0];
        cell.Text = text;
        if (fontSize > 0)
            cell.Font.Size = fontSize;
        cell.Font.Style = style;
        object->Font.Size = cell.Font.Size;
        object->Font.Style = style;
        ApplyMinimumSize(*object, m_project.displayContext()->measurer());
        return object;
    }

    template <typename T>
    T* Captioned(ObjectKind kind, const QString& name, const QString& text, QRectF bounds, int fontSize = 0,
                 TFontStyles style = 0)
    {
        return Caption(Add<T>(kind, name, bounds.left(), bounds.top(), bounds.width(), bounds.height()), text, fontSize,
                       style);
    }

    TDgrLabel* Label(const QString& name, const QString& text, double left, double top, int fontSize = 0,
                     TFontStyles style = 0)
    {
        return Caption(Add<TDgrLabel>(ObjectKind::Label, name, left, top), text, fontSize, style);
    }

    // A check box with its box on the left and the caption right beside it.
    TDgrCheckBox* CheckBox(const QString& name, const QString& text, double left, double top, double height)
    {
        auto* box = Add<TDgrCheckBox>(ObjectKind::CheckBox, name, left, top, 10, height);
        box->SetTextAlign(_taLeft);
        return Caption(box, text);
    }

    TDgrLine* Line(const QString& name, QPointF from, QPointF to)
    {
        TDgrLine* line = Add<TDgrLine>(ObjectKind::Line, name, 0, 0);
        line->SetFirstPoint(from);
        line->SetSecondPoint(to);
        return line;
    }

    // A frame drawn around other objects: a box or rounded box that is not filled.
    template <typename T>
    T* Frame(ObjectKind kind, const QString& name, double left, double top, double width, double height)
    {
        T* frame = Add<T>(kind, name, left, top, width, height);
        frame->SetTransparentKeepingGradient(true);
        return frame;
    }

private:
    Project& m_project;
};

// A thermostat on a 128 x 64 KS0108 display in C: the room temperature, buttons that set the
// target temperature, and a second screen for the operating mode.
void BuildThermostat(ExampleBuilder& b)
{
    b.Screen(QStringLiteral("Home"));
    b.Label(QStringLiteral("TitleLabel"), QStringLiteral("Thermostat"), 3, 0, 9, fsBold)->Static_ = true;
    b.Line(QStringLiteral("TitleLine"), {0, 13}, {127, 13})->Static_ = true;
    auto* temperature =
        b.Add<TDgrProgressBar>(ObjectKind::ProgressBar, QStringLiteral("TemperatureBar"), 3, 18, 84, 12);
    temperature->SetMinPos(10);
    temperature->SetMaxPos(30);
    temperature->SetPosition(23);
    temperature->SetShowPercentage(false);
    b.Label(QStringLiteral("TargetLabel"), QStringLiteral("Set to 21 C"), 3, 33);
    b.Captioned<TDgrButtonRound>(ObjectKind::ButtonRound, QStringLiteral("UpButton"), QStringLiteral("+"),
                                 {96, 16, 28, 15}, 9, fsBold)
        ->OnClick = QStringLiteral("UpButtonClick");
    b.Captioned<TDgrButtonRound>(ObjectKind::ButtonRound, QStringLiteral("DownButton"), QStringLiteral("-"),
                                 {96, 33, 28, 15}, 9, fsBold)
        ->OnClick = QStringLiteral("DownButtonClick");
    b.CheckBox(QStringLiteral("HeatingCheckBox"), QStringLiteral("Heat"), 3, 49, 12);
    auto* mode = b.Captioned<TDgrButton>(ObjectKind::Button, QStringLiteral("ModeButton"), QStringLiteral("Mode..."),
                                         {66, 50, 58, 13});
    mode->OnDown = QStringLiteral("ModeButtonDown");
    mode->OnUp = QStringLiteral("ModeButtonUp");

    b.Screen(QStringLiteral("Mode"));
    b.Label(QStringLiteral("ModeTitleLabel"), QStringLiteral("Mode"), 3, 0, 9, fsBold)->Static_ = true;
    b.Line(QStringLiteral("ModeTitleLine"), {0, 13}, {127, 13})->Static_ = true;
    b.Frame<TDgrBoxRound>(ObjectKind::BoxRound, QStringLiteral("ModeFrame"), 2, 16, 70, 46);
    const char* const modes[] = {"Comfort", "Eco", "Frost"};
    for (int i = 0; i < 3; ++i) {
        auto* radio =
            b.Captioned<TDgrRadioButton>(ObjectKind::RadioButton, QLatin1String(modes[i]) + QStringLiteral("Radio"),
                                         QLatin1String(modes[i]), {6, 20 + 14.0 * i, 60, 11});
        radio->Checked = i == 0;
        radio->OnClick = radio->Name + QStringLiteral("Click");
    }
    b.Captioned<TDgrCircleButton>(ObjectKind::CircleButton, QStringLiteral("BackButton"), QStringLiteral("OK"),
                                  {88, 24, 31, 31})
        ->OnClick = QStringLiteral("BackButtonClick");

    b.UserCode = QStringList{
        "// The target temperature, shown in the caption \"Set to 21 C\" of TargetLabel.",
        "char target_temperature = 21;",
        "",
        "void ChangeTargetTemperature(char step) {",
        "  if (target_temperature + step < TemperatureBar.Min || target_temperature + step > TemperatureBar.Max)",
        "    return;",
        "  target_temperature += step;",
        "  TargetLabel_Caption[7] = '0' + target_temperature / 10;",
        "  TargetLabel_Caption[8] = '0' + target_temperature % 10;",
        "  DrawScreen(&Home);",
        "}",
        "",
        "// One mode at a time: the radio button pressed is checked, the others are cleared.",
        "void SelectMode(TRadioButton *mode) {",
        "  ComfortRadio.Checked = mode == &ComfortRadio;",
        "  EcoRadio.Checked = mode == &EcoRadio;",
        "  FrostRadio.Checked = mode == &FrostRadio;",
        "  DrawRadioButton(&ComfortRadio);",
        "  DrawRadioButton(&EcoRadio);",
        "  DrawRadioButton(&FrostRadio);",
        "}",
    };
    b.Routines = QStringList{
        "void BackButtonClick() {",
        "  DrawScreen(&Home);",
        "}",
        "",
        "void ComfortRadioClick() {",
        "  SelectMode(&ComfortRadio);",
        "}",
        "",
        "void DownButtonClick() {",
        "  ChangeTargetTemperature(-1);",
        "}",
        "",
        "void EcoRadioClick() {",
        "  SelectMode(&EcoRadio);",
        "}",
        "",
        "void FrostRadioClick() {",
        "  SelectMode(&FrostRadio);",
        "}",
        "",
        "void ModeButtonDown() {",
        "  // The button shows itself pressed; the screen changes when the pen leaves it.",
        "}",
        "",
        "void ModeButtonUp() {",
        "  DrawScreen(&Mode);",
        "}",
        "",
        "void UpButtonClick() {",
        "  ChangeTargetTemperature(1);",
        "}",
    };
}

// A pump station on a 240 x 128 T6963C display in Pascal: tank level and inflow, the pump with
// its start and stop buttons, and a second screen with the alarm settings.
void BuildPumpStation(ExampleBuilder& b)
{
    b.Screen(QStringLiteral("Overview"));
    b.Label(QStringLiteral("TitleLabel"), QStringLiteral("Pump Station"), 6, 2, 12, fsBold)->Static_ = true;
    b.Line(QStringLiteral("TitleLine"), {0, 22}, {239, 22})->Static_ = true;

    b.Frame<TDgrBoxRound>(ObjectKind::BoxRound, QStringLiteral("TankFrame"), 4, 28, 110, 94);
    b.Label(QStringLiteral("TankLabel"), QStringLiteral("Tank level"), 12, 32);
    b.Add<TDgrProgressBar>(ObjectKind::ProgressBar, QStringLiteral("LevelBar"), 12, 50, 94, 16)->SetPosition(64);
    b.Label(QStringLiteral("InflowLabel"), QStringLiteral("Inflow"), 12, 76);
    auto* inflow = b.Add<TDgrProgressBar>(ObjectKind::ProgressBar, QStringLiteral("InflowBar"), 12, 94, 94, 16);
    inflow->SetMaxPos(40);
    inflow->SetPosition(30);
    inflow->SetShowPercentage(false);
    inflow->SetShowPosition(false);
    inflow->Smooth = false;

    b.Frame<TDgrBox>(ObjectKind::Box, QStringLiteral("PumpFrame"), 120, 28, 116, 60);
    b.Label(QStringLiteral("PumpLabel"), QStringLiteral("Pump"), 128, 32);
    b.Add<TDgrCircle>(ObjectKind::Circle, QStringLiteral("PumpLamp"), 206, 32, 21, 21);
    b.Captioned<TDgrCircleButton>(ObjectKind::CircleButton, QStringLiteral("StartButton"), QStringLiteral("On"),
                                  {128, 52, 31, 31})
        ->OnClick = QStringLiteral("StartButtonClick");
    b.Captioned<TDgrCircleButton>(ObjectKind::CircleButton, QStringLiteral("StopButton"), QStringLiteral("Off"),
                                  {168, 52, 31, 31})
        ->OnClick = QStringLiteral("StopButtonClick");
    b.Captioned<TDgrButton>(ObjectKind::Button, QStringLiteral("AlarmsButton"), QStringLiteral("Alarm settings"),
                            {120, 96, 116, 26})
        ->OnUp = QStringLiteral("AlarmsButtonUp");

    b.Screen(QStringLiteral("Alarms"));
    b.Label(QStringLiteral("AlarmsTitleLabel"), QStringLiteral("Alarm Settings"), 6, 2, 12, fsBold)->Static_ = true;
    b.Line(QStringLiteral("AlarmsTitleLine"), {0, 22}, {239, 22})->Static_ = true;
    b.CheckBox(QStringLiteral("HighLevelCheckBox"), QStringLiteral("High level alarm"), 8, 32, 14);
    b.CheckBox(QStringLiteral("DryRunCheckBox"), QStringLiteral("Dry run alarm"), 8, 54, 14)->Checked = false;
    b.Frame<TDgrBox>(ObjectKind::Box, QStringLiteral("SignalFrame"), 150, 28, 86, 58);
    b.Label(QStringLiteral("SignalLabel"), QStringLiteral("Signal"), 158, 30);
    b.Captioned<TDgrRadioButton>(ObjectKind::RadioButton, QStringLiteral("HornRadio"), QStringLiteral("Horn"),
                                 {158, 46, 70, 14})
        ->OnClick = QStringLiteral("HornRadioClick");
    auto* lamp = b.Captioned<TDgrRadioButton>(ObjectKind::RadioButton, QStringLiteral("LampRadio"),
                                              QStringLiteral("Lamp only"), {158, 66, 70, 14});
    lamp->Checked = false;
    lamp->OnClick = QStringLiteral("LampRadioClick");
    b.Add<TDgrBox>(ObjectKind::Box, QStringLiteral("FooterBar"), 0, 94, 240, 2)->Static_ = true;
    b.Captioned<TDgrButtonRound>(ObjectKind::ButtonRound, QStringLiteral("BackButton"), QStringLiteral("Back"),
                                 {8, 102, 70, 20})
        ->OnClick = QStringLiteral("BackButtonClick");

    b.UserCode = QStringList{
        "// The pump runs with its lamp lit; the inflow follows it.",
        "procedure SetPump(running : byte);",
        "  begin",
        "    PumpLamp.Visible := running;",
        "    if running = 1 then",
        "      InflowBar.Position := InflowBar.Max",
        "    else",
        "      InflowBar.Position := 0;",
        "    DrawScreen(@Overview);",
        "  end;",
        "",
        "// Horn or lamp: the radio button pressed is checked, the other one is cleared.",
        "procedure SelectSignal(horn : byte);",
        "  begin",
        "    HornRadio.Checked := horn;",
        "    LampRadio.Checked := 1 - horn;",
        "    DrawRadioButton(@HornRadio);",
        "    DrawRadioButton(@LampRadio);",
        "  end;",
    };
    b.Routines = QStringList{
        "procedure AlarmsButtonUp();",
        "  begin",
        "    DrawScreen(@Alarms);",
        "  end;",
        "",
        "procedure BackButtonClick();",
        "  begin",
        "    DrawScreen(@Overview);",
        "  end;",
        "",
        "procedure HornRadioClick();",
        "  begin",
        "    SelectSignal(1);",
        "  end;",
        "",
        "procedure LampRadioClick();",
        "  begin",
        "    SelectSignal(0);",
        "  end;",
        "",
        "procedure StartButtonClick();",
        "  begin",
        "    SetPump(1);",
        "  end;",
        "",
        "procedure StopButtonClick();",
        "  begin",
        "    SetPump(0);",
        "  end;",
        "",
        "end.",
    };
}

// A 128 x 64 KS0108 display in C whose program draws a picture and a font that no object uses:
// both are kept in the project's resource collection (the .ers file beside the project), and the
// user's code draws them when the buttons are pressed.
void BuildResourceCollectionDemo(ExampleBuilder& b)
{
    b.Screen(QStringLiteral("Home"));
    b.Label(QStringLiteral("TitleLabel"), QStringLiteral("Resource Demo"), 3, 0, 9, fsBold)->Static_ = true;
    b.Line(QStringLiteral("TitleLine"), {0, 13}, {127, 13})->Static_ = true;
    b.Frame<TDgrBox>(ObjectKind::Box, QStringLiteral("ShowFrame"), 2, 16, 124, 30);
    b.Captioned<TDgrButtonRound>(ObjectKind::ButtonRound, QStringLiteral("PictureButton"), QStringLiteral("Picture"),
                                 {2, 49, 58, 14})
        ->OnClick = QStringLiteral("PictureButtonClick");
    b.Captioned<TDgrButtonRound>(ObjectKind::ButtonRound, QStringLiteral("TextButton"), QStringLiteral("Text"),
                                 {68, 49, 58, 14})
        ->OnClick = QStringLiteral("TextButtonClick");

    // A bell of 24 x 24 pixels.
    test::BmpSpec bell;
    bell.width = 24;
    bell.height = 24;
    bell.lit = [](int x, int y) {
        const double dx = x - 11.5;
        const bool dome = y >= 3 && y <= 17 && dx * dx <= (y + 6) * 2.2 && dx * dx >= (y + 6) * 2.2 - 16;
        const bool rim = y >= 17 && y <= 19 && x >= 2 && x <= 21;
        const bool clapper = y >= 20 && y <= 22 && x >= 10 && x <= 13;
        const bool top = y <= 2 && x >= 10 && x <= 13;
        return dome || rim || clapper || top;
    };
    b.CollectionPictures = {{QStringLiteral("Bell.bmp"), test::BuildBmp(bell)}};
    b.CollectionFonts = {
        {QStringLiteral("Tahoma"), QStringLiteral("12"), QStringLiteral("32"), QStringLiteral("90"), fsBold}};

    b.UserCode = QStringList{
        "// Bell_bmp and the bold 12-point Tahoma come from the resource collection (Options > Resource",
        "// Collection): no object uses them, this code draws them inside ShowFrame.",
        "void ClearFrame() {",
        "  Glcd_Box(ShowFrame.Left + 1, ShowFrame.Top + 1, ShowFrame.Left + ShowFrame.Width - 2,",
        "           ShowFrame.Top + ShowFrame.Height - 2, _clClear);",
        "}",
    };
    b.Routines = QStringList{
        "void PictureButtonClick() {",
        "  ClearFrame();",
        "  Glcd_PartialImage(52, 19, 24, 24, 24, 24, Bell_bmp);",
        "}",
        "",
        "void TextButtonClick() {",
        "  ClearFrame();",
        "  Glcd_Set_Font_Adv(COLLECTION_FONT, _clDraw, _GLCD_HORIZONTAL);",
        "  Glcd_Write_Text_Adv(\"HELLO\", 30, 22);",
        "}",
    };
}

struct Example {
    const char* name;  // folder and project file name
    const char* board; // a board shipped under data/Board Defs
    const char* compiler;
    int language; // CompilerKind
    const char* controller;
    const char* size;
    void (*build)(ExampleBuilder&);
    int screens;
    // C examples: the pen's presses on the host run (the board calibrates by hand: its first two
    // presses go to the calibration) and what the run must show.
    const char* penScript;
    void (*checkRun)(const TargetRunResult& run);
};

// Up (21 becomes 22 C), Mode (the second screen), and nothing more.
void CheckThermostatRun(const TargetRunResult& run)
{
    EXPECT_FALSE(run.calls.filter(QStringLiteral("\"Set to 22 C\"")).isEmpty()) << run.calls.join(u'\n').toStdString();
    // The Mode screen is showing: its frame's left edge runs down the display.
    EXPECT_GE(run.countPixels(2, 24, 2, 54), 28) << run.art(0, 0, 127, 63).toStdString();
}

// Picture draws the collection's bell in the frame; Text clears it and writes in the collection's
// font.
void CheckResourceCollectionRun(const TargetRunResult& run)
{
    const QString calls = run.calls.join(u'\n');
    EXPECT_TRUE(calls.contains(QStringLiteral("Glcd_PartialImage"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("\"HELLO\""))) << calls.toStdString();
    // After Text: the bell is gone, the word stands in the frame.
    EXPECT_GE(run.countPixels(30, 20, 100, 40), 40) << run.art(0, 0, 127, 63).toStdString();
    EXPECT_EQ(run.countPixels(3, 17, 25, 44), 0) << run.art(0, 0, 127, 63).toStdString();
}

constexpr const char* kCalibration = "press 0 63\nrelease\npress 127 0\nrelease\n";

const Example kExamples[] = {
    {"Thermostat", "lumenpad_for_ATmega", "quillC PRO for AVR", LanguageC, "KS0108", "128x64", BuildThermostat, 2,
     "press 110 23 2\nrelease 2\npress 95 56 2\nrelease 2\n", CheckThermostatRun},
    {"PumpStation", "Brightslab240x128", "quillPascal PRO for PIC", LanguagePascal, "T6963C", "240x128",
     BuildPumpStation, 2, "", nullptr},
    {"Resource_Collection_Demo", "lumenpad_for_ATmega", "quillC PRO for AVR", LanguageC, "KS0108", "128x64",
     BuildResourceCollectionDemo, 1, "press 31 56 2\nrelease 2\npress 97 56 2\nrelease 2\n",
     CheckResourceCollectionRun},
};

QString ProjectFileIn(const QString& folder, const Example& e)
{
    return folder + u'/' + QLatin1String(e.name) + QStringLiteral(".pnwrt");
}

QString ShippedFolder(const Example& e)
{
    return QStringLiteral(PW_DATA_DIR) + u'/' + kExamplesFolder + u'/' + QLatin1String(e.name);
}

// The code generator with every writer plugged in, as the shell runs it; the run's warnings and
// notices are kept for the test.
struct FullGeneration {
    ShellGeneration shell;
    const RunMessages* messages = &shell.messages();

    explicit FullGeneration(Project& project) { project.files().SetCodeGeneration(&shell); }
};

// The user's code goes into the user-code block and after the event handler marker, as a person
// writes it in the user-code editor.
QStringList WithUserCode(const QStringList& editor, int language, const QStringList& userCode,
                         const QStringList& routines)
{
    QStringList lines = editor;
    const qsizetype block = lines.indexOf(UserCodeStartMarker(language));
    EXPECT_GE(block, 0);
    for (qsizetype i = 0; i < userCode.size(); ++i)
        lines.insert(block + 1 + i, userCode[i]);
    const qsizetype marker = lines.indexOf(EventHandlersMarker(language));
    EXPECT_GE(marker, 0);
    return lines.mid(0, marker + 1) + routines;
}

// Fills the project's resource collection as the Resource Collection dialog does. The pictures are
// written beside the project and named there relative to it (".\\Bell.bmp"): the collection file
// keeps their bytes, so a copy of the example needs only its .ers file.
void AddToCollection(Project& project, const ExampleBuilder& builder, const QString& folder)
{
    if (builder.CollectionPictures.empty() && builder.CollectionFonts.empty())
        return;
    ResourceCollection& collection = project.ownResourceCollection();
    QStringList pictures;
    for (const auto& [name, bytes] : builder.CollectionPictures) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        pictures << file.fileName();
    }
    collection.BeginDialog();
    collection.AddImages(pictures);
    for (const FontChoice& font : builder.CollectionFonts)
        collection.AddFont(font);
    ASSERT_TRUE(collection.ApplyOk());
    collection.EndDialog(true);
    const TatDiagram& diagram = *collection.CollectionScreen().Diagram;
    for (int i = 0; i < diagram.ControlCount(); ++i)
        if (auto* image = dynamic_cast<TDgrImage*>(diagram.Control(i)))
            image->PicturePath = QStringLiteral(".\\") + QFileInfo(image->PicturePath).fileName();
    project.SetExternalResources(true);
}

// The user's code names a collection font by the array the first generation gave it, as a person
// reads it in the generated resources: "COLLECTION_FONT" stands for it in a builder's code.
QStringList WithResourceNames(QStringList lines, const QString& codeFolder)
{
    if (lines.filter(QStringLiteral("COLLECTION_FONT")).isEmpty())
        return lines;
    QString resources;
    for (const QString& name : QDir(codeFolder).entryList({QStringLiteral("*_resources.c")}, QDir::Files))
        resources += ReadTextLines(codeFolder + name).join(u'\n');
    const QRegularExpressionMatch font =
        QRegularExpression(QStringLiteral("\\b(Tahoma\\d+x\\d+_Bold)\\[")).match(resources);
    EXPECT_TRUE(font.hasMatch()) << resources.left(2000).toStdString();
    lines.replaceInStrings(QStringLiteral("COLLECTION_FONT"), font.captured(1));
    return lines;
}

// Makes the example through the settings controller and the project in a folder: the project file
// and, from a first generation run and the user's code, the events-code file. Returns the path of
// the events-code file.
QString MakeExample(const Example& e, const QString& folder)
{
    ProgramSettings settings;
    SettingsController controller(settings);
    controller.Initialize();
    EXPECT_TRUE(controller.SelectComboItem(SettingsField::Board, QLatin1String(e.board)));
    EXPECT_TRUE(controller.SelectComboItem(SettingsField::Compiler, QLatin1String(e.compiler)));
    EXPECT_EQ(controller.target().Language, e.language);
    EXPECT_EQ(controller.target().Controller, QLatin1String(e.controller));
    EXPECT_EQ(controller.target().DisplaySize, QLatin1String(e.size));
    Project project(controller.settings());
    controller.SetProject(&project);
    FullGeneration generation(project);
    const QString projectFile = ProjectFileIn(folder, e);
    project.SetProjectFileName(projectFile);
    // Captions are measured in the faces the program registers at start-up, as in the designer.
    test::RegisterStartUpFonts();
    ExampleBuilder builder(project);
    e.build(builder);
    // Opening the example changes no size and no colour, so it opens unmodified.
    test::SizeAsTheDesigner(project);
    project.ApplyDisplayColours();
    for (const auto& screen : project.Screens())
        project.CollectHandlerNames(*screen);
    project.SelectScreen(project.Screens().front().get());
    AddToCollection(project, builder, folder);

    project.files().SaveProject(projectFile, false, true);
    const QString events = project.EventsFileName(projectFile);
    project.LoadUserCode(events);
    const QStringList routines = WithResourceNames(builder.Routines, project.OutputFolderOf(projectFile));
    project.EditUserCode(WithUserCode(project.SrcEditor().Lines, e.language, builder.UserCode, routines));
    project.files().SaveProject(projectFile, false, true);
    EXPECT_TRUE(generation.messages->IsEmpty());
    return events;
}

// ----- checking ---------------------------------------------------------------------------------

// The user and program-data folders of one test: an empty user folder, and the shipped data.
class ExampleFolders {
public:
    ExampleFolders() : m_oldUser(qgetenv("PANELWRIGHT_USER_DIR")), m_oldData(qgetenv("PANELWRIGHT_DATA_DIR"))
    {
        qputenv("PANELWRIGHT_USER_DIR", m_user.path().toLocal8Bit());
        qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
    }
    ~ExampleFolders()
    {
        qputenv("PANELWRIGHT_USER_DIR", m_oldUser);
        qputenv("PANELWRIGHT_DATA_DIR", m_oldData);
    }

private:
    QTemporaryDir m_user;
    QByteArray m_oldUser;
    QByteArray m_oldData;
};

QString DialogsText(const FakeDialogs& fake)
{
    QStringList texts;
    for (const FakeDialogs::Shown& shown : fake.shown)
        texts << shown.instruction + u' ' + shown.content + u' ' + shown.detail;
    return texts.join(u'\n');
}

void SaveEnlarged(const QImage& picture, const QString& fileName)
{
    const QImage large = picture.convertToFormat(QImage::Format_RGB32)
                             .scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(large.save(PicturesFolder() + u'/' + fileName));
}

// The designer's one-bit picture of each screen, so that the examples can be looked at.
void WriteScreenPictures(const Project& project, const QString& exampleName)
{
    for (const auto& screen : project.Screens()) {
        const QImage picture = RenderScreenOneBit(*screen, *project.displayContext());
        ASSERT_FALSE(picture.isNull());
        SaveEnlarged(picture, exampleName + u'_' + screen->Name + QStringLiteral(".png"));
    }
}

// Copies a folder tree (the example's project file and its events-code file).
void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

struct Generated {
    QString codeFolder;
    QString eventsFile;
};

// Opens a copy of the example, checks what was read, and generates its code with every writer of
// the generator: no question, no warning, and the user's code kept.
Generated OpenAndGenerate(const Example& e, const QString& exampleFolder, const QString& work)
{
    SCOPED_TRACE(e.name);
    CopyTree(exampleFolder, work);
    const QString projectFile = ProjectFileIn(work, e);

    ScopedFakeDialogs dialogs;
    ProgramSettings settings;
    SettingsController controller(settings);
    controller.Initialize();
    Project project(controller.settings());
    controller.SetProject(&project);
    FullGeneration generation(project);

    EXPECT_TRUE(project.files().OpenProject(projectFile));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << DialogsText(dialogs.fake).toStdString();
    EXPECT_EQ(controller.target().Board, QLatin1String(e.board));
    EXPECT_EQ(controller.target().Language, e.language);
    EXPECT_EQ(controller.target().Controller, QLatin1String(e.controller));
    EXPECT_EQ(controller.target().DisplaySize, QLatin1String(e.size));
    EXPECT_EQ(int(project.Screens().size()), e.screens);
    EXPECT_FALSE(project.HandlerNames().isEmpty());
    const QString eventsFile = project.EventsFileName(projectFile);
    const QStringList userCode = project.SrcEditor().Lines;
    EXPECT_EQ(userCode, ReadTextLines(eventsFile));
    WriteScreenPictures(project, QLatin1String(e.name));

    try {
        project.files().SaveProject(projectFile, false, true);
    } catch (const FileError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
    EXPECT_FALSE(generation.shell.GenerationStopped);
    EXPECT_TRUE(generation.messages->IsEmpty())
        << (generation.messages->Warnings + generation.messages->Notices).join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << DialogsText(dialogs.fake).toStdString();
    // The shipped events-code file is what the generator writes around the user's code.
    EXPECT_EQ(ReadTextLines(eventsFile), userCode);
    return {project.OutputFolderOf(projectFile), eventsFile};
}

// ----- the tests ----------------------------------------------------------------------------------

// Makes each example through the core into a temporary folder, so that the builders keep working,
// and into data/Examples when PANELWRIGHT_WRITE_EXAMPLES is set.
TEST(Examples, BuildersMakeProjectsThatOpenAndGenerate)
{
    const bool writeShipped = !qEnvironmentVariableIsEmpty("PANELWRIGHT_WRITE_EXAMPLES");
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        ExampleFolders folders;
        QTemporaryDir made, work;
        const QString events = MakeExample(e, made.path());
        OpenAndGenerate(e, made.path(), work.path() + u'/' + QLatin1String(e.name));
        if (!writeShipped)
            continue;
        const QString target = ShippedFolder(e);
        QDir(target).removeRecursively();
        QStringList files{ProjectFileIn(made.path(), e), events};
        const QString collection = made.path() + u'/' + QLatin1String(e.name) + QStringLiteral(".ers");
        if (QFileInfo(collection).isFile())
            files << collection;
        for (const QString& file : files) {
            const QString shipped = target + u'/' + QDir(made.path()).relativeFilePath(file);
            QDir().mkpath(QFileInfo(shipped).path());
            ASSERT_TRUE(QFile::copy(file, shipped)) << shipped.toStdString();
        }
    }
}

// What Open Examples offers: the folder the registry emulation names, with every example in it.
TEST(Examples, OpenExamplesFindsTheShippedProjects)
{
    ExampleFolders folders;
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    const QString examples = ExamplesFolder();
    EXPECT_EQ(QDir(examples).canonicalPath(),
              QDir(QStringLiteral(PW_DATA_DIR) + u'/' + kExamplesFolder).canonicalPath());
    window.windowActions().UpdateActions();
    EXPECT_TRUE(window.windowActions().Action(QStringLiteral("actExamplesProject"))->isEnabled());

    // The open dialog starts in the examples folder; the person picks an example there.
    struct PickExample : CancellingFileDialogs {
        QString pick, initialFolder;
        QString GetOpenFileName(Kind, const QString& folder) override
        {
            initialFolder = folder;
            return pick;
        }
    } picker;
    const auto openExample = [&](const QString& pick) {
        picker.pick = pick;
        window.project().SetFileDialogs(&picker);
        window.windowActions().Action(QStringLiteral("actExamplesProject"))->trigger();
        window.project().SetFileDialogs(&window);
        EXPECT_EQ(picker.initialFolder, examples);
    };
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        // The installed example is copied into the user's examples folder, and the copy opened.
        const QString shipped = ProjectFileIn(examples + u'/' + QLatin1String(e.name), e);
        const QString copy = ProjectFileIn(UserDir() + QStringLiteral("/Examples/") + QLatin1String(e.name), e);
        openExample(shipped);
        EXPECT_EQ(window.project().ProjectFileName(), copy);
        EXPECT_EQ(window.project().target().Language, e.language);
        EXPECT_FALSE(window.project().IsModified());
        EXPECT_TRUE(QFileInfo(window.project().EventsFileName(copy)).isFile());
        EXPECT_EQ(ReadTextLines(copy), ReadTextLines(shipped));

        // Once copied, the user's copy is what opens, as the user left it (here at another zoom).
        window.project().MarkSaved();
        window.windowActions().Action(QStringLiteral("actCloseProject"))->trigger();
        QStringList mine = ReadTextLines(copy);
        const qsizetype zoom = mine.indexOf(QStringLiteral("  Zoom = 150.0"));
        ASSERT_GE(zoom, 0);
        mine[zoom] = QStringLiteral("  Zoom = 200.0");
        WriteTextLines(copy, mine);
        openExample(shipped);
        EXPECT_EQ(window.project().ProjectFileName(), copy);
        EXPECT_EQ(ReadTextLines(copy), mine);
    }
    EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << DialogsText(dialogs.fake).toStdString();
}

// Every object's bounds, one line per object: its screen, its name and its left, top, width and
// height as stored.
std::string ObjectBounds(const Project& project)
{
    QStringList lines;
    for (const auto& screen : project.Screens())
        for (int i = 0; i < screen->Diagram->ControlCount(); ++i) {
            const DiagramControl& control = *screen->Diagram->Control(i);
            const QRectF b = control.Bounds();
            lines << QStringLiteral("%1.%2 %3 %4 %5 %6")
                         .arg(screen->Name, control.Name)
                         .arg(b.left(), 0, 'g', 17)
                         .arg(b.top(), 0, 'g', 17)
                         .arg(b.width(), 0, 'g', 17)
                         .arg(b.height(), 0, 'g', 17);
        }
    return lines.join(u'\n').toStdString();
}

// Every shipped example opens in the window as it was made: the size rules, which the designer
// applies to a screen when it becomes current, change no stored size on any screen, so neither
// opening nor showing each screen in turn marks the project modified.
TEST(Examples, ShippedExamplesOpenUnmodifiedOnEveryScreen)
{
    test::RegisterStartUpFonts();
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        ExampleFolders folders;
        QTemporaryDir work;
        test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
        const QString folder = work.filePath(QLatin1String(e.name));
        CopyTree(ShippedFolder(e), folder);
        const QString projectFile = ProjectFileIn(folder, e);
        std::string stored;
        {
            ProgramSettings settings;
            SettingsController controller(settings);
            controller.Initialize();
            Project plain(controller.settings());
            controller.SetProject(&plain);
            ASSERT_TRUE(plain.files().OpenProject(projectFile));
            stored = ObjectBounds(plain);
        }

        ScopedFakeDialogs dialogs;
        test::WindowUnderTest window;
        window.resize(1180, 780);
        window.FirstShow({projectFile});
        ASSERT_TRUE(window.project().IsProjectOpen());
        EXPECT_FALSE(window.project().IsModified());
        QTabBar* tabs = window.Designer()->screenTabs();
        ASSERT_EQ(tabs->count(), e.screens);
        for (int i = tabs->count() - 1; i >= 0; --i) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QApplication::processEvents();
            EXPECT_EQ(window.project().CurrentScreen()->Name, tabs->tabText(i));
            EXPECT_FALSE(window.project().IsModified()) << tabs->tabText(i).toStdString();
        }
        EXPECT_EQ(ObjectBounds(window.project()), stored);
        EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << DialogsText(dialogs.fake).toStdString();
        // The window as the user sees the example, its first screen showing.
        EXPECT_TRUE(
            window.grab().save(PicturesFolder() + u'/' + QLatin1String(e.name) + QStringLiteral("_window.png")));
    }
}

// A picture of what the generated program drew.
QImage FramebufferPicture(const TargetRunResult& run)
{
    QImage picture(run.width, run.height, QImage::Format_RGB32);
    for (int y = 0; y < run.height; ++y)
        for (int x = 0; x < run.width; ++x)
            picture.setPixel(x, y, run.pixel(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return picture;
}

// The shipped files themselves: each opens without a question and generates without a warning
// into a copy of its folder; the C example builds and runs on the host: it draws its start screen,
// and its buttons change the target temperature and the screen.
TEST(Examples, ShippedExamplesOpenAndGenerateWithoutWarnings)
{
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        ExampleFolders folders;
        QTemporaryDir work;
        const Generated generated = OpenAndGenerate(e, ShippedFolder(e), work.path() + u'/' + QLatin1String(e.name));
        const QString base = generated.codeFolder + QLatin1String(e.name);
        const QString ext = e.language == LanguageC ? QStringLiteral(".c") : QStringLiteral(".qpas");
        const QStringList expected =
            e.language == LanguageC ? QStringList{"_driver.c", "_main.c", "_objects.h", "_resources.c", "_resources.h"}
                                    : QStringList{"_driver.qpas", "_main.qpas", "_objects.qpas", "_resources.qpas"};
        for (const QString& suffix : expected)
            EXPECT_TRUE(QFileInfo(base + suffix).isFile()) << suffix.toStdString();
        if (e.language != LanguageC)
            continue;

        TargetRunOptions options;
        options.penScript = QLatin1String(kCalibration) + QLatin1String(e.penScript);
        const TargetRunResult run = RunTargetProgram(generated.codeFolder, options);
        ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
        SaveEnlarged(FramebufferPicture(run), QLatin1String(e.name) + QStringLiteral("_target.png"));
        e.checkRun(run);
    }
}

} // namespace
