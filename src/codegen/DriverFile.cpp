/*
 * Writes the generated driver source in C, Pascal or Basic; GenerateDriver chooses the writer by
 * the run's language. Each writer opens the file, writes its includes or uses clause and any
 * declarations, then the board blocks and the current-screen variable. WriteDefinitionsAndRoutines
 * always comes last, because it writes the object definitions and runtime routines, closes the
 * file and clears the state's font usage list. DrawRoutineDeclarations is shared: the driver uses
 * it for forward declarations, and events-code files use it in external form.
 */
#include "codegen/DriverFile.h"

#include "codegen/BoardConnections.h"
#include "codegen/Declarations.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/InitializeObjects.h"
#include "codegen/ResourceConditions.h"
#include "codegen/RunMessages.h"
#include "codegen/ScreenTables.h"
#include "codegen/StagedOutput.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

namespace pw {

namespace {

// Code is tested against g.UsedObjectsTypes with HasKind. Name, Parameter and Type fill one
// declaration; Type gets a "^" in front of it.
struct DrawRoutine {
    int Code;
    const char* Name;
    const char* Parameter;
    const char* Type;
};

// Row order is the order of the declarations. Code 23 has two rows, so a used progress bar
// declares both DrawProgressBar and UpdatePBPosition.
const DrawRoutine kDrawRoutines[] = {
    {1, "DrawButton", "Abutton", "TButton"},
    {2, "DrawCButton", "Abutton", "TCButton"},
    {3, "DrawRoundButton", "Around_button", "TButton_Round"},
    {4, "DrawCRoundButton", "Around_button", "TCButton_Round"},
    {5, "DrawLabel", "ALabel", "TLabel"},
    {6, "DrawCLabel", "ALabel", "TCLabel"},
    {7, "DrawImage", "AImage", "TImage"},
    {8, "DrawCImage", "AImage", "TCImage"},
    {9, "DrawCircle", "ACircle", "TCircle"},
    {10, "DrawCCircle", "ACircle", "TCCircle"},
    {11, "DrawCircleButton", "ACircle_button", "TCircleButton"},
    {12, "DrawCCircleButton", "ACircle_button", "TCCircleButton"},
    {13, "DrawBox", "ABox", "TBox"},
    {14, "DrawCBox", "ABox", "TCBox"},
    {15, "DrawRoundBox", "Around_box", "TBox_Round"},
    {16, "DrawCRoundBox", "Around_box", "TCBox_Round"},
    {17, "DrawLine", "Aline", "TLine"},
    {18, "DrawCLine", "Aline", "TCLine"},
    {21, "DrawCheckBox", "ACheckBox", "TCheckBox"},
    {22, "DrawRadioButton", "ARadioButton", "TRadioButton"},
    {23, "DrawProgressBar", "AProgressBar", "TProgressBar"},
    {23, "UpdatePBPosition", "AProgressBar", "TProgressBar"},
};

// Example for Pascal: ("DrawLabel", "ALabel", "^TLabel", external) gives "procedure
// DrawLabel(ALabel : ^TLabel); external;". The Basic form is "sub procedure DrawLabel(dim ALabel
// as ^TLabel) external".
QString Declaration(bool pascal, const QString& name, const QString& parameter, const QString& type, bool externalForm)
{
    if (pascal)
        return "procedure " + name + "(" + parameter + " : " + type + ");" + (externalForm ? " external;" : "");
    return "sub procedure " + name + "(dim " + parameter + " as " + type + ")" + (externalForm ? " external" : "");
}

// Only controller families 2 and 5 qualify. For them the Pascal and Basic writers pull in a T6963C
// constants library, choosing the SPI variant when the controller is SPI.
bool IsT6963cFamily(const TargetConfig& s)
{
    const int family = s.ControllerFamily();
    return family == 2 || family == 5;
}

// The board blocks, as every language places them.
void WriteBoardBlocks(GeneratedFile& file, GeneratorState& g, RunMessages& messages)
{
    // The layout is a blank line, the external memory interface, another blank, the module
    // connections, then two blank lines before whatever the caller writes next.
    file.WriteLine(QString());
    WriteExtMemInterface(file, g);
    file.WriteLine(QString());
    WriteModuleConnections(file, g, messages);
    file << QString() << QString();
}

// Must be the last write to the file, because it closes it. The font usage list is cleared only
// after the runtime routines have been written.
void WriteDefinitionsAndRoutines(GeneratedFile& file, GeneratorState& g)
{
    file.WriteLine(QString());
    WriteObjectDeclarations(file, g, QString());
    WriteInitializeObjects(file, g);
    g.runtime().WriteDriverRoutines(file, g);
    file.Close();
    g.FontUsageList.clear();
}

// Forward declarations in Pascal or Basic form only, since only those writers call this. The touch
// routines go right after the DrawScreen line, at index 0. With the touch panel on, the order is
// DrawScreen, Process_TP_Press, Check_TP, Start_TP, then the drawing routines; with it off, only
// Start_TP is added.
QStringList ForwardDeclarations(const GeneratorState& g)
{
    const bool pascal = g.Language() == LanguagePascal;
    QStringList lines = DrawRoutineDeclarations(g, false);
    QStringList touch;
    if (g.target().TouchPanel.Enabled) {
        touch << (pascal ? "procedure Process_TP_Press( X : word; Y : word);"
                         : "sub procedure Process_TP_Press(dim X as word, dim Y as word)")
              << (pascal ? "procedure Check_TP();" : "sub procedure Check_TP()");
    }
    touch << (pascal ? "procedure Start_TP();" : "sub procedure Start_TP()");
    for (int i = 0; i < touch.size(); ++i)
        lines.insert(1 + i, touch[i]);
    return lines;
}

} // namespace

// C gets an empty list. DrawScreen always comes first. It takes a word screen ID when screens are
// static and a ^TScreen pointer otherwise, which matches the CurrentScreenID or CurrentScreen
// variable each writer declares.
QStringList DrawRoutineDeclarations(const GeneratorState& g, bool externalForm)
{
    const int language = g.Language();
    if (language != LanguagePascal && language != LanguageBasic)
        return {};
    const bool pascal = language == LanguagePascal;
    QStringList lines;
    if (g.HasStaticScreens)
        lines << Declaration(pascal, "DrawScreen", "aScreenID", "word", externalForm);
    else
        lines << Declaration(pascal, "DrawScreen", "aScreen", "^TScreen", externalForm);
    // Only kinds the project uses are declared, in table order.
    for (const DrawRoutine& r : kDrawRoutines) {
        if (!HasKind(g.UsedObjectsTypes, r.Code))
            continue;
        // The Basic events-code files have always named this parameter so; the name is not checked
        // against the driver's.
        const QString parameter =
            !pascal && externalForm && r.Code == kcCheckBox ? QStringLiteral("ACheclBox") : QLatin1String(r.Parameter);
        lines << Declaration(pascal, QLatin1String(r.Name), parameter, "^" + QLatin1String(r.Type), externalForm);
    }
    return lines;
}

void GenerateDriverC(GeneratorState& g, RunMessages& messages)
{
    const TargetConfig& s = g.target();
    const QString& p = g.ProjectName;
    GeneratedFile file = OpenOutputFile(g, CreateOutputFile(g, QStringLiteral("_driver.c")));
    file << "#include \"" + p + "_objects.h\"";
    if (DriverUsesResources(g))
        file << "#include \"" + p + "_resources.h\"";
    // The board name is compared without regard to case.
    const bool dsPic33Board = s.Board.compare(QLatin1String("Lumenpad_for_dsPIC33_EP"), Qt::CaseInsensitive) == 0;
    // built_in.h is left out only when the board is the dsPIC33 board named above and the device
    // name contains neither "P33" nor "P32".
    if (s.Device.contains(QLatin1String("P33")) || s.Device.contains(QLatin1String("P32")) || !dsPic33Board)
        file << "#include \"built_in.h\"";
    WriteBoardBlocks(file, g, messages);
    file << "/////////////////////////";
    // With static screens, the C driver gets code-space screen tables and one ScreenID constant
    // per screen. Screens are then referred to by number rather than by pointer.
    const bool identifiers = g.HasStaticScreens;
    if (identifiers) {
        const bool far = g.FarArchitecture();
        // DScreens is written only when there are RAM screens, sized by RamScreenCount. CScreens
        // is always written, sized by StaticScreenCount. Both get the far qualifier on far
        // architectures.
        if (g.HasRamScreens) {
            file << (far ? " TScreen  * const code far DScreens[" : " TScreen  * const code DScreens[") +
                        QString::number(g.RamScreenCount) + "] = ";
            WriteScreenTableEntries(file, g, false);
        }
        file << (far ? " TCScreen * const code far CScreens[" : " TCScreen * const code CScreens[") +
                    QString::number(g.StaticScreenCount) + "] =";
        WriteScreenTableEntries(file, g, true);
        file << QString();
        // Each screen gets a constant such as "const MainScreenID = n;", with the name padded by
        // PadName22 and n taken from GetScreenID.
        for (const TMyScreen* screen : g.Screens)
            file << PadName22("  const " + screen->Name + "ScreenID") + " = " +
                        QString::number(GetScreenID(g, screen)) + ";";
        file << QString();
    }
    file << (identifiers ? "  unsigned int CurrentScreenID;" : "  TScreen*  CurrentScreen;");
    WriteDefinitionsAndRoutines(file, g);
}

void GenerateDriverPascal(GeneratorState& g, RunMessages& messages)
{
    const TargetConfig& s = g.target();
    const QString& p = g.ProjectName;
    GeneratedFile file = OpenOutputFile(g, CreateOutputFile(g, QStringLiteral("_driver.qpas")));
    file << "unit " + p + "_driver;" << QString();
    // Example without resources for a T6963C non-SPI controller in project "Demo": "uses
    // __Lib_T6963C_Consts, Demo_objects;".
    const QString lib =
        IsT6963cFamily(s) ? (s.IsSpiController() ? "__Lib_SpiT6963C_Const, " : "__Lib_T6963C_Consts, ") : QString();
    file << (DriverUsesResources(g) ? "uses " + lib + p + "_objects" + ", " + p + "_resources;"
                                    : "uses " + lib + p + "_objects;");
    file << QString() << "/////////////////////////"
         << "// External Declarations";
    // The external event routine declarations come before the forward declarations, so the drawing
    // and touch routines can refer to them.
    WriteEventProcDeclarations(file, g, true);
    file << "/////////////////////////" << QString();
    WriteLines(file, ForwardDeclarations(g));
    WriteBoardBlocks(file, g, messages);
    file << "/////////////////////////";
    file << (g.HasStaticScreens ? "var CurrentScreenID : word;" : "var CurrentScreen : ^ TScreen;");
    WriteDefinitionsAndRoutines(file, g);
}

void GenerateDriverBasic(GeneratorState& g, RunMessages& messages)
{
    const TargetConfig& s = g.target();
    const QString& p = g.ProjectName;
    GeneratedFile file = OpenOutputFile(g, CreateOutputFile(g, QStringLiteral("_driver.qbas")));
    file << "module " + p + "_driver" << QString();
    // The same library choice as the Pascal uses clause, written as a separate include line.
    if (IsT6963cFamily(s))
        file << (s.IsSpiController() ? "include __Lib_SpiT6963C_Const" : "include __Lib_T6963C_Consts");
    file << "include " + p + "_objects";
    if (DriverUsesResources(g))
        file << "include " + p + "_resources";
    file << QString() << "' External Declarations";
    WriteEventProcDeclarations(file, g, true);
    file << "'/////////////////////////" << QString();
    WriteLines(file, ForwardDeclarations(g));
    WriteBoardBlocks(file, g, messages);
    // The Basic writer puts no "/////" separator between the board blocks and this variable.
    file << (g.HasStaticScreens ? "dim CurrentScreenID as word" : "dim CurrentScreen as ^TScreen");
    WriteDefinitionsAndRoutines(file, g);
}

void GenerateDriver(GeneratorState& g, RunMessages& messages)
{
    // A language other than these three writes no driver file.
    switch (g.Language()) {
    case LanguageC: GenerateDriverC(g, messages); break;
    case LanguagePascal: GenerateDriverPascal(g, messages); break;
    case LanguageBasic: GenerateDriverBasic(g, messages); break;
    default: break;
    }
}

} // namespace pw
