// RAM objects and their constant twins: one project generated twice, once with its objects in RAM
// and once with Static_ set on every object of the nine kinds that have a constant form. A small C
// program, made from the record types of the generated objects header, prints every field of
// every object by name after InitializeObjects; both programs must print the same. The constant
// initialisers are positional, so a field written in another order than its record type declares
// shows up here as two fields with swapped values.
#include "FixtureProjects.h"

#include "target/TargetRun.h"
#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"

#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <optional>
#include <set>

using namespace pw;
using namespace pw::test;

namespace {

// ----- the twin projects --------------------------------------------------------------------------

bool HasConstantForm(ObjectKind kind)
{
    static const std::set<ObjectKind> kinds = {ObjectKind::Button, ObjectKind::ButtonRound, ObjectKind::Label,
                                               ObjectKind::Image,  ObjectKind::Circle,      ObjectKind::CircleButton,
                                               ObjectKind::Box,    ObjectKind::BoxRound,    ObjectKind::Line};
    return kinds.count(kind) > 0;
}

// Every kind with properties away from their defaults, event routines, captions with quotes and a
// caption buffer longer than its text, two fonts, a picture and an image without one. Screen1 is
// kept in RAM; Screen2 is static, or (screensByPointer) kept in RAM too, which makes the program
// reach its screens through pointers, and then a static Screen3 follows.
void BuildTwinProject(TestProject& p, bool screensByPointer)
{
    TMyScreen* s1 = p.AddScreen("Screen1");
    auto* button = p.Add<TDgrButton>(s1, "Button1", false, "OK");
    button->SetBounds(10, 20, 50, 30);
    button->SetTextAlign(_taLeft);
    button->OnClick = "Button1Click";
    button->OnUp = "Button1Up";
    auto* roundButton = p.Add<TDgrButtonRound>(s1, "ButtonRound1", false, "Round");
    roundButton->SetBounds(5, 60, 44, 18);
    roundButton->SetTextAlign(_taRight);
    roundButton->CornerRadius = 5;
    roundButton->PressColorEnabled = false;
    roundButton->SetMaxLength(12);
    roundButton->TextCells[0].Font = DiagramFont{QStringLiteral("DejaVu Sans"), 10};
    auto* label = p.Add<TDgrLabel>(s1, "Label1", false, "it's \"fine\"?");
    label->SetBounds(70, 2, 30, 12);
    label->SetFontColorCode(2);
    label->OnDown = "LabelDown";
    p.Add<TDgrImage>(s1, "Image1")->SetBounds(80, 30, 37, 31);
    auto* circle = p.Add<TDgrCircle>(s1, "Circle1");
    circle->SetBounds(3, 3, 7, 7);
    circle->Transparent = true;
    circle->OnPress = "CirclePress";
    auto* circleButton = p.Add<TDgrCircleButton>(s1, "CircleButton1", false, "C");
    circleButton->SetBounds(20, 40, 9, 9);
    circleButton->TextCells[0].Font = DiagramFont{QStringLiteral("DejaVu Sans"), 10};
    auto* box = p.Add<TDgrBox>(s1, "Box1");
    box->SetBounds(0, 50, 20, 10);
    box->SetIsActive(false);
    box->OnDown = "BoxDown";
    auto* roundBox = p.Add<TDgrBoxRound>(s1, "BoxRound1");
    roundBox->SetBounds(30, 50, 20, 10);
    roundBox->CornerRadius = 4;
    roundBox->Transparent = true;
    auto* line = p.Add<TDgrLine>(s1, "Line1");
    line->SetFirstPoint({1, 2});
    line->SetSecondPoint({100, 60});
    line->SetIsVisible(false);
    auto* check = p.Add<TDgrCheckBox>(s1, "CheckBox1", false, "Check");
    check->SetBounds(60, 40, 40, 10);
    check->OnClick = "CheckClick";
    p.Add<TDgrRadioButton>(s1, "RadioButton1", false, "Radio")->SetBounds(60, 52, 40, 10);
    p.Add<TDgrProgressBar>(s1, "ProgressBar1")->SetPosition(30);
    p.AddGroup(s1, {box, roundBox});

    TMyScreen* s2 = p.AddScreen("Screen2", !screensByPointer);
    auto* go = p.Add<TDgrButton>(s2, "Button2", false, "Go");
    go->OnUp = "Button1Up"; // one routine for two objects
    go->SetIsVisible(false);
    p.Add<TDgrLabel>(s2, "Label2", false, "")->SetFontColorCode(3);
    p.Add<TDgrImage>(s2, "Image2")->PicturePath.clear();
    p.Add<TDgrCircle>(s2, "Circle2")->SetBounds(50, 30, 21, 21);
    p.Add<TDgrCircleButton>(s2, "CircleButton2", false, "Wide")->SetMaxLength(10);
    p.Add<TDgrBoxRound>(s2, "BoxRound2")->SetIsActive(false);
    p.Add<TDgrBox>(s2, "Box2")->SetBounds(1, 1, 126, 62);
    p.Add<TDgrLine>(s2, "Line2");
    p.Add<TDgrButtonRound>(s2, "ButtonRound2", false, "R2");
    if (screensByPointer)
        p.Add<TDgrLabel>(p.AddScreen("Screen3", true), "Label3", false, "Three");

    p.Snapshot.Handlers = {"BoxDown", "Button1Click", "Button1Up", "CheckClick", "CirclePress", "LabelDown"};
    // The user-code editor holds the routines.
    p.Snapshot.UserCode = {EventHandlersMarker(LanguageC)};
    for (const QString& handler : p.Snapshot.Handlers)
        p.Snapshot.UserCode << "void " + handler + "() {"
                            << "}";
}

void SetConstantForms(TestProject& p)
{
    for (const auto& screen : p.Screens)
        for (const auto& control : screen->Diagram->Controls())
            if (DisplayObject* object = AsDisplayObject(control); object && HasConstantForm(object->Kind()))
                object->Static_ = true;
}

struct TwinGeneration {
    QTemporaryDir Dir;
    TestProject P{LanguageC, _arPIC, QStringLiteral("KS0108"), 128, 64};
    GeneratorState G;
    std::shared_ptr<RunMessages> Messages = std::make_shared<RunMessages>();

    TwinGeneration(bool constants, bool screensByPointer, bool externalResources)
    {
        P.Snapshot.FileName = Dir.filePath("Demo.pnwrt");
        P.Target.Resources.External = externalResources;
        P.WireBoard();
        BuildTwinProject(P, screensByPointer);
        if (constants)
            SetConstantForms(P);
        InstallResourceWriters(G.Writers, Messages);
        InstallConstInitialisers(G);
        InstallOutputWriters(G.Writers, Messages);
        G.Runtime = std::make_shared<ExtMemReaderStandIns>();
        BeginSave(G, P.Snapshot);
        GenerateCode(G, P.Snapshot);
    }
    QString File(const QString& suffix) const { return G.OutputFolder + "Demo" + suffix; }

    // The target runtime is not part of this library: only the external-memory readers the
    // driver's address declarations call are stood in for.
    struct ExtMemReaderStandIns : RuntimeRoutines {
        void WriteExtMemReadCode(GeneratedFile& file, GeneratorState&) override
        {
            file << QStringLiteral(
                "char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) { return 0; }");
        }
    };
};

// ----- the record types and objects of the objects header ---------------------------------------

enum class FieldKind { Number, Text, Address };

struct Field {
    QString Name;
    FieldKind Kind = FieldKind::Number;
};

struct GeneratedObject {
    QString Name;
    QString Type;
};

struct ObjectsHeader {
    QMap<QString, QList<Field>> Records; // type name -> fields in declaration order
    QStringList ConstantRecords;         // the record types declared "const struct"
    QList<GeneratedObject> Objects;
    QStringList Routines; // the event routines the header declares
};

// One member line of a record type. Function pointers and pointers other than the caption print
// as what they point to; a character array prints as text.
std::optional<Field> ParseField(const QString& line)
{
    static const QRegularExpression routine(QStringLiteral(R"(\(\s*\*\s*(\w+)\s*\)\s*\()"));
    static const QRegularExpression member(QStringLiteral(R"(^(.*?)\s*(\**)\s*(\w+)\s*(\[[^\]]*\])?\s*;$)"));
    const QString text = line.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const QRegularExpressionMatch m = routine.match(text); m.hasMatch())
        return Field{m.captured(1), FieldKind::Address};
    const QRegularExpressionMatch m = member.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool pointer = !m.captured(2).isEmpty() || m.captured(1).contains(u'*');
    const bool array = !m.captured(4).isEmpty();
    if (m.captured(3) == QLatin1String("Caption") || array)
        return Field{m.captured(3), FieldKind::Text};
    return Field{m.captured(3), pointer ? FieldKind::Address : FieldKind::Number};
}

ObjectsHeader ParseObjectsHeader(const QString& path)
{
    ObjectsHeader header;
    const QString text = ReadLines(path).join(u'\n');
    static const QRegularExpression record(
        QStringLiteral(R"(typedef\s+(const\s+)?struct\s+\w+\s*\{([^}]*)\}\s*(\w+)\s*;)"));
    for (auto it = record.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QList<Field> fields;
        for (const QString& line : m.captured(2).split(u'\n'))
            if (const std::optional<Field> field = ParseField(line))
                fields << *field;
        header.Records.insert(m.captured(3), fields);
        if (!m.captured(1).isEmpty())
            header.ConstantRecords << m.captured(3);
    }
    static const QRegularExpression object(QStringLiteral(R"(^\s*extern\s+(\w+)\s+(\w+)\s*;\s*$)"),
                                           QRegularExpression::MultilineOption);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (header.Records.contains(m.captured(1)))
            header.Objects << GeneratedObject{m.captured(2), m.captured(1)};
    }
    const int events = int(text.indexOf(QLatin1String("// Events Code Declarations")));
    if (events >= 0) {
        const int end = int(text.indexOf(QLatin1String("//////"), events));
        static const QRegularExpression declaration(QStringLiteral(R"(^void\s+(\w+)\s*\(\s*\)\s*;)"),
                                                    QRegularExpression::MultilineOption);
        for (auto it = declaration.globalMatch(text.mid(events, end - events)); it.hasNext();)
            header.Routines << it.next().captured(1);
    }
    return header;
}

struct Resource {
    QString Name;
    bool InProgram = true; // an array of the program; else an address in external memory
};

// The fonts and pictures the resources header names: arrays with their size, or, with resources
// outside the program, the addresses #defined for them.
QList<Resource> ResourceNames(const QString& path)
{
    QList<Resource> names;
    if (!QFile::exists(path))
        return names;
    static const QRegularExpression array(
        QStringLiteral(R"(^\s*(?:extern\s+)?const\b[^\[;]*?\b(\w+)\s*\[\s*\d+\s*\]\s*;)"));
    static const QRegularExpression address(QStringLiteral(R"(^\s*#define\s+(\w+)\s+0x[0-9A-Fa-f]+\s*$)"));
    for (const QString& line : ReadLines(path)) {
        if (const QRegularExpressionMatch m = array.match(line); m.hasMatch())
            names << Resource{m.captured(1), true};
        else if (const QRegularExpressionMatch d = address.match(line); d.hasMatch())
            names << Resource{d.captured(1), false};
    }
    return names;
}

// ----- the printing program ------------------------------------------------------------------------

// The harness includes the driver source itself: InitializeObjects is static there.
QStringList TwinProgram(const ObjectsHeader& header, const QList<Resource>& resources, const QString& driverFile)
{
    QStringList c = {"#include \"twin_print.h\"", QStringLiteral("#include \"%1\"").arg(driverFile), "",
                     "static const PwTwinSymbol pw_twin_table[] = {"};
    for (const QString& routine : header.Routines)
        c << QStringLiteral("    {\"%1\", (const void *)%1, 0},").arg(routine);
    for (const GeneratedObject& object : header.Objects)
        c << QStringLiteral("    {\"%1\", &%1, 0},").arg(object.Name);
    for (const Resource& resource : resources)
        c << (resource.InProgram ? QStringLiteral("    {\"%1\", %1, sizeof %1},")
                                 : QStringLiteral("    {\"%1\", (const void *)%1, 0},"))
                 .arg(resource.Name);
    // The touch panel's A/D set-up comes with the target runtime, which is not linked here.
    c << "    {0, 0, 0}"
      << "};"
      << ""
      << "void Init_ADC() {}"
      << ""
      << "int main(void)"
      << "{"
      << "    pw_twin_set_symbols(pw_twin_table);"
      << "    InitializeObjects();";
    for (const GeneratedObject& object : header.Objects) {
        for (const Field& field : header.Records.value(object.Type)) {
            const QString value = object.Name + u'.' + field.Name;
            switch (field.Kind) {
            case FieldKind::Number:
                c << QStringLiteral("    pw_twin_number(\"%1\", \"%2\", (long)%3);")
                         .arg(object.Name, field.Name, value);
                break;
            case FieldKind::Text:
                c << QStringLiteral("    pw_twin_text(\"%1\", \"%2\", (const char *)%3);")
                         .arg(object.Name, field.Name, value);
                break;
            case FieldKind::Address:
                c << QStringLiteral("    pw_twin_address(\"%1\", \"%2\", (const void *)%3);")
                         .arg(object.Name, field.Name, value);
                break;
            }
        }
    }
    c << "    return 0;"
      << "}";
    return c;
}

struct TwinOutput {
    ObjectsHeader Header;
    QMap<QString, QString> Values; // "Object.Field" -> printed value
};

// Builds and runs the printing program over the objects, resources, driver and events-code files
// of a run (the main file, with its start-up calls into the runtime, stays out).
// editDriver, when given, changes the driver's lines first.
TwinOutput PrintFields(const TwinGeneration& run, const std::string& what,
                       const std::function<void(QStringList&)>& editDriver = {})
{
    TwinOutput out;
    out.Header = ParseObjectsHeader(run.File("_objects.h"));
    QTemporaryDir code, harness;
    for (const char* suffix : {"_objects.h", "_resources.c", "_resources.h", "_events_code.c"})
        if (QFile::exists(run.File(suffix))) {
            EXPECT_TRUE(QFile::copy(run.File(suffix), code.filePath(QStringLiteral("Demo") + suffix))) << what;
        }
    QStringList driver = ReadLines(run.File("_driver.c"));
    if (editDriver)
        editDriver(driver);
    WriteTextLines(harness.filePath("Demo_driver.c"), driver);
    const QString program = harness.filePath("twin_main.c");
    WriteTextLines(program, TwinProgram(out.Header, ResourceNames(run.File("_resources.h")), "Demo_driver.c"));

    const QString twinDir = TargetEmulationDir() + "/twin";
    TargetRunOptions options;
    options.ownMain = true;
    options.extraSources = {program, twinDir + "/twin_print.c"};
    options.extraFlags = {"-I" + twinDir, "-I" + harness.path()};
    const TargetRunResult result = RunTargetProgram(code.path(), options);
    EXPECT_TRUE(result.ok()) << what << "\n" << result.diagnostics().toStdString();
    for (const QString& line : result.output.split(u'\n', Qt::SkipEmptyParts)) {
        const int equals = int(line.indexOf(u'='));
        if (equals > 0)
            out.Values.insert(line.left(equals), line.mid(equals + 1));
    }
    return out;
}

// Every field that differs between the RAM objects (a) and their constant twins (b), compared by
// name: "<RAM type>/<constant type> <field> (<object>.<field>): <RAM value> | <constant value>".
// A field only one of the two record types declares counts as differing, and so does an address
// nothing is named at (it cannot be compared).
QStringList Drifts(const TwinOutput& a, const TwinOutput& b)
{
    QStringList drifts;
    if (a.Header.Objects.size() != b.Header.Objects.size())
        return {QStringLiteral("the runs declare %1 and %2 objects")
                    .arg(a.Header.Objects.size())
                    .arg(b.Header.Objects.size())};
    for (int i = 0; i < a.Header.Objects.size(); ++i) {
        const GeneratedObject& ram = a.Header.Objects[i];
        const GeneratedObject& twin = b.Header.Objects[i];
        if (ram.Name != twin.Name) {
            drifts << "objects in another order: " + ram.Name + " / " + twin.Name;
            continue;
        }
        QStringList fields;
        for (const Field& f : a.Header.Records.value(ram.Type) + b.Header.Records.value(twin.Type))
            if (!fields.contains(f.Name))
                fields << f.Name;
        for (const QString& field : fields) {
            const QString key = ram.Name + u'.' + field;
            const QString va = a.Values.value(key, QStringLiteral("<not printed>"));
            const QString vb = b.Values.value(key, QStringLiteral("<not printed>"));
            if (va != vb || va == QLatin1String("?unnamed"))
                drifts << QStringLiteral("%1/%2 %3 (%4): %5 | %6").arg(ram.Type, twin.Type, field, key, va, vb);
        }
    }
    return drifts;
}

struct TwinPair {
    TwinOutput Ram;
    TwinOutput Constants;
    int ConstantTwins = 0; // objects of the second run declared with a constant record type
    int StaticObjects = 0; // objects with Static_ set in the second run
};

TwinPair PrintTwins(bool screensByPointer, bool external, const std::string& what,
                    const std::function<void(QStringList&)>& editConstantDriver = {})
{
    TwinPair pair;
    const TwinGeneration ram(false, screensByPointer, external);
    const TwinGeneration constants(true, screensByPointer, external);
    pair.Ram = PrintFields(ram, what);
    pair.Constants = PrintFields(constants, what, editConstantDriver);
    for (const GeneratedObject& object : pair.Constants.Header.Objects)
        pair.ConstantTwins += pair.Constants.Header.ConstantRecords.contains(object.Type) ? 1 : 0;
    for (const auto& screen : constants.P.Screens)
        for (DiagramControl* control : screen->Diagram->Controls())
            if (const DisplayObject* object = AsDisplayObject(control); object && object->Static_)
                ++pair.StaticObjects;
    return pair;
}

TEST(RamConstTwin, EveryConstantObjectEqualsItsRamTwinFieldByField)
{
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "no gcc";
    for (bool screensByPointer : {false, true}) {
        for (bool external : {false, true}) {
            const std::string what = std::string(screensByPointer ? "screens by pointer" : "screens by identifier") +
                                     (external ? ", external resources" : ", internal resources");
            const TwinPair twins = PrintTwins(screensByPointer, external, what);
            // The first run keeps every object in RAM; in the second every object of the nine
            // kinds is in constant form.
            for (const GeneratedObject& object : twins.Ram.Header.Objects)
                EXPECT_FALSE(twins.Ram.Header.ConstantRecords.contains(object.Type))
                    << what << " " << object.Name.toStdString();
            EXPECT_EQ(twins.ConstantTwins, twins.StaticObjects) << what;
            EXPECT_GT(twins.Ram.Values.size(), 200) << what;
            EXPECT_EQ(Drifts(twins.Ram, twins.Constants).join(u'\n').toStdString(), "") << what;
        }
    }
}

// The check itself: two rows of one constant initialiser swapped are reported as both fields.
TEST(RamConstTwin, ASwappedInitialiserRowIsReportedByField)
{
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "no gcc";
    const auto swapLeftAndTop = [](QStringList& driver) {
        const int left = int(driver.indexOf(QRegularExpression(QStringLiteral(R"(.*//\s+Button1\.Left\s*)"))));
        const int top = int(driver.indexOf(QRegularExpression(QStringLiteral(R"(.*//\s+Button1\.Top\s*)"))));
        ASSERT_GT(left, 0);
        ASSERT_EQ(top, left + 1);
        const QString leftValue = driver[left].section(u',', 0, 0);
        driver[left] = driver[top].section(u',', 0, 0) + u',' + driver[left].section(u',', 1);
        driver[top] = leftValue + u',' + driver[top].section(u',', 1);
    };
    const TwinPair twins = PrintTwins(false, false, "swapped", swapLeftAndTop);
    EXPECT_EQ(Drifts(twins.Ram, twins.Constants).join(u'\n').toStdString(),
              "TButton/TCButton Left (Button1.Left): 10 | 20\nTButton/TCButton Top (Button1.Top): 20 | 10");
}

// The parser behind the program: a field declared in a record type is printed under its name, in
// the way its type asks for.
TEST(RamConstTwin, RecordFieldsAreReadFromTheirDeclarations)
{
    const struct {
        const char* line;
        const char* name;
        FieldKind kind;
    } cases[] = {
        {"  unsigned int  OwnerScreenID;", "OwnerScreenID", FieldKind::Number},
        {"  TTextAlign    TextAlign;", "TextAlign", FieldKind::Number},
        {"  const char          *Caption;", "Caption", FieldKind::Text},
        {"  char          Caption[12];", "Caption", FieldKind::Text},
        {"  const char    *FontName;", "FontName", FieldKind::Address},
        {"  unsigned long FontName;", "FontName", FieldKind::Number},
        {"  void          (*OnUpPtr)();", "OnUpPtr", FieldKind::Address},
        {"  TScreen       *OwnerScreen;", "OwnerScreen", FieldKind::Address},
    };
    for (const auto& c : cases) {
        const std::optional<Field> field = ParseField(QLatin1String(c.line));
        ASSERT_TRUE(field) << c.line;
        EXPECT_EQ(field->Name, QLatin1String(c.name)) << c.line;
        EXPECT_EQ(field->Kind, c.kind) << c.line;
    }
    EXPECT_FALSE(ParseField(QStringLiteral("  ")));
}

} // namespace
