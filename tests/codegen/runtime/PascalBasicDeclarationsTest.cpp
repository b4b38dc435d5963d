// Pascal the compiler builds, in the user's declarations and code, is generated: procedural types
// with parameters, enumerations, subranges, sets, arrays, records (variant ones too), typed
// constants, nested and forward routines, conditional branches. Each row's program is written with
// the user's event routine once and no empty one beside it, and its events unit, with the
// project's declarations around the user's, builds with Free Pascal. Among such declarations a
// name the project gives is refused by that name; a declaration or routine the user left
// unclosed (Pascal or Basic) ends where it must, and the routines after it are read.
#include "UserCodeFixture.h"
#include "PascalOracle.h"

using namespace pw;
using namespace pw::test;

namespace {

// One case: the language constant, the user's declarations and code as lines, and the statements
// placed inside the click routine; statements defaults to empty so rows can leave it out.
struct Row {
    const char* shape;
    int language;
    QStringList declarations;
    QStringList code;
    QStringList statements = {}; // of the event routine
};

// Labels a failure message with the row's shape followed by the numeric value of its language
// constant.
std::string What(const Row& row)
{
    return std::string(row.shape) + " in language " + std::to_string(row.language);
}

// Builds the fixture project first, then sets the user's events code around a click routine made
// from the row's statements, then generates; a refusal surfaces as a FileError thrown from here.
void Generate(GeneratedProgram& gp, const Row& row)
{
    BuildUserCodeFixture(gp);
    SetPascalBasicEventsCode(gp, row.declarations, row.code, ClickRoutine(row.language, row.statements));
    gp.Generate();
}

// The program is written, with the user's event routine once; it builds with Free Pascal unless
// the row is of code the compiler refuses.
void ExpectGeneratedOnce(const Row& row, bool builds = true)
{
    const std::string what = What(row);
    GeneratedProgram gp(row.language);
    // A FileError means generation refused the row; it is reported as a failure and the row stops,
    // since there is no events unit to read.
    try {
        Generate(gp, row);
    } catch (const FileError& e) {
        ADD_FAILURE() << what << ": " << e.message().toStdString();
        return;
    }
    // Any notice fails the row; in this project a notice naming Button1Click is how an added empty
    // event routine shows.
    EXPECT_TRUE(gp.Messages->Notices.isEmpty()) << what << ": " << gp.Messages->Notices.join(u' ').toStdString();
    // Warnings are tolerated for rows of unclosed code, which pass builds as false.
    if (builds) {
        EXPECT_TRUE(gp.Messages->ProgramWarning.isEmpty()) << what << ": " << gp.Messages->ProgramWarning.toStdString();
    }
    // The events unit's file name comes from the fixture's base name plus the extension for the
    // row's language.
    const QString path = gp.File(QStringLiteral("_events_code")) + SourceExtensionOf(row.language);
    const QStringList lines = ReadLines(path);
    // Lines are matched case-insensitively, so a head written in upper case still counts.
    const auto heads = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QLatin1String("procedure Button1Click()"), Qt::CaseInsensitive);
    });
    // Exactly two: the head in the interface part and the routine itself; an empty routine written
    // beside the user's would push the count above two.
    EXPECT_EQ(heads, 2) << what << " (its head in the interface part, the routine after it)";
    // Free Pascal only judges Pascal rows that are expected to build.
    if (builds && row.language == LanguagePascal) {
        const FpcResult fpc = CompileWithFpc(gp.G.OutputFolder);
        // When fpc is not installed, ran is false and the build check is skipped, so the row rests
        // on the checks above.
        if (fpc.ran) {
            EXPECT_TRUE(fpc.ok) << what << "\n" << fpc.log.toStdString();
        }
    }
}

} // namespace

TEST(PascalBasicDeclarations, ValidPascalDeclarationsAndRoutinesAreGeneratedWithTheEventRoutineOnce)
{
    // Every row is valid Pascal that must be generated without notices or warnings and must
    // compile, including a forward routine with another directive before forward and {$IFDEF}
    // branches that declare the same name twice.
    const Row rows[] = {
        {"a procedural type with parameters", LanguagePascal, {"type TLevelProc = procedure(value : byte);"}, {}},
        {"a function type, one of object",
         LanguagePascal,
         {"type", "  TMeasure = function(a: byte; b: word): word;", "  THandler = procedure(Sender : byte) of object;"},
         {}},
        {"an enumerated type, a subrange, a set, arrays indexed by them and typed constants",
         LanguagePascal,
         {"type TColour = (Red, Green, Blue);", "     TSmall = 1..10;", "     TColours = set of TColour;",
          "     TTable = array[TColour] of byte;", "const Steps : TTable = (1, 2, 4);",
          "      Grid : array[1..2, 1..2] of byte = ((1, 2), (3, 4));", "      Warm : TColours = [Red];",
          "var Colour : TColour;"},
         {},
         {"    Colour := Green;"}},
        {"a record and a variant record, a record constant",
         LanguagePascal,
         {"type TPoint = record", "    X, Y : byte;", "  end;", "  TShape = record", "    case Kind : byte of",
          "      0: (Radius : byte);", "      1: (Width, Height : byte);", "  end;",
          "const Origin : TPoint = (X: 0; Y: 0);"},
         {}},
        {"a nested routine and a procedural type among a routine's locals",
         LanguagePascal,
         {},
         {"procedure Outer(n : byte);", "  type TStep = procedure(k : byte);", "  var Step : TStep;",
          "  procedure Inner(k : byte);", "    begin", "    end;", "  begin", "    Step := nil;", "    Inner(n);",
          "  end;"},
         {"    Outer(1);"}},
        {"a routine declared forward after another directive",
         LanguagePascal,
         {},
         {"function Twice(a : byte) : byte; overload; forward;", "procedure Use();", "  begin", "    Twice(2);",
          "  end;", "function Twice(a : byte) : byte;", "  begin", "    Twice := a * 2;", "  end;"},
         {}},
        {"declarations in the branches of a symbol the unit defines",
         LanguagePascal,
         {"{$DEFINE SIM}", "{$IFDEF SIM}", "type TMode = (Off, Slow, Fast);", "{$ELSE}",
          "type TMode = procedure(a : byte);", "{$ENDIF}"},
         {}},
    };
    // The checks are non-fatal, so one failing row does not stop the others from running.
    for (const Row& row : rows)
        ExpectGeneratedOnce(row);
}

TEST(PascalBasicDeclarations, ANameTheProjectGivesAmongThemIsRefusedByThatName)
{
    // Each row pairs its code with the project name the refusal is expected to quote.
    const struct {
        Row row;
        const char* name;
    } rows[] = {
        {{"after a procedural type",
          LanguagePascal,
          {"type TLevelProc = procedure(value : byte);", "var Label1 : byte;"},
          {}},
         "Label1"},
        {{"after an enumerated type", LanguagePascal, {"type TColour = (Red, Green);", "const Screen1 = 3;"}, {}},
         "Screen1"},
        {{"after a variable named after a modifier word",
          LanguagePascal,
          {"var Level : byte;", "    far, Button1 : byte;"},
          {}},
         "Button1"},
        {{"an enumerator", LanguagePascal, {"type TMode = (Idle, Box1);"}, {}}, "Box1"},
    };
    for (const auto& [row, name] : rows) {
        GeneratedProgram gp(row.language);
        try {
            Generate(gp, row);
            // Reaching this line means generation accepted a clash it should have refused.
            ADD_FAILURE() << What(row) << ": generated";
        } catch (const FileError& e) {
            const QString message = e.message();
            // The message must quote the clashing name, either as an object or as a screen, and
            // must tell the user to rename it. For example, Screen1 is expected as the screen
            // "Screen1".
            EXPECT_TRUE(message.contains(QStringLiteral("the object \"%1\"").arg(QLatin1String(name))) ||
                        message.contains(QStringLiteral("the screen \"%1\"").arg(QLatin1String(name))))
                << What(row) << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String("Rename"))) << What(row) << ": " << message.toStdString();
        }
    }
}

TEST(PascalBasicDeclarations, WhatTheUserLeftUnclosedEndsWhereItMustAndTheRoutinesAfterItAreRead)
{
    // Each row leaves a parameter list, record, block, structure, constant list or routine
    // unclosed, in Pascal or Basic.
    const Row rows[] = {
        {"a parameter list left open", LanguagePascal, {"type TLevelProc = procedure(value : byte;"}, {}},
        {"a record left open", LanguagePascal, {"type TPoint = record", "    X, Y : byte;"}, {}},
        {"a block left open", LanguagePascal, {}, {"procedure Helper();", "  begin", "    if 1 = 1 then begin"}},
        {"Basic: a structure left open", LanguageBasic, {"structure TPoint", "  dim X as byte"}, {}},
        {"Basic: a constant's values left open",
         LanguageBasic,
         {"const STEPS as byte[4] = (1, 2,", "  4, 8", "dim Table as byte[4]"},
         {}},
        {"Basic: a routine without its end", LanguageBasic, {}, {"sub procedure Helper()", "  Helper2()"}},
    };
    // builds is false here, so warnings are allowed and Free Pascal is not run; generation must
    // still succeed without notices and with exactly two heads of the click routine.
    for (const Row& row : rows)
        ExpectGeneratedOnce(row, false);
}
