#pragma once
// Small routines the writers of the generated files share: screen identifiers and indexes, per-kind
// counts and order numbers, the "Const_" infix, the coordinate type, column padding, string
// literals of the three target languages, the constant-form test, font style names, the character
// ranges of captioned objects, the event routine declarations and the lookup of a routine in an
// existing events-code file.
#include "codegen/GeneratorState.h"
#include "model/LineComments.h"
#include "model/NameHelpers.h"
#include "model/files/EventRoutineIndex.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class DiagramControl;
class DisplayObject;
class GeneratedFile;
class TMyScreen;

// ----- screens -----------------------------------------------------------------------------------

// The screen's identifier in the generated code: its index among the screens with the same static
// flag, in project order, with 0x8000 added for a static screen.
int GetScreenID(const std::vector<const TMyScreen*>& screens, const TMyScreen* screen);
inline int GetScreenID(const GeneratorState& g, const TMyScreen* screen)
{
    return GetScreenID(g.Screens, screen);
}
// The screen's position in the project's screen list from 0, -1 when it is not there.
int GetScreenIndex(const std::vector<const TMyScreen*>& screens, const TMyScreen* screen);
inline int GetScreenIndex(const GeneratorState& g, const TMyScreen* screen)
{
    return GetScreenIndex(g.Screens, screen);
}

// One design object of a screen as the generator sees it: the object, its kind code and its order
// number. Only objects of a known kind take part, so the order numbers of a screen run from 0 to
// its object count - 1 without a gap (group blocks and other controls are passed over).
struct ScreenObject {
    const DisplayObject* Object;
    int Code;
    int Order;
};
std::vector<ScreenObject> ScreenObjects(const TMyScreen* screen);

// The number of objects of the screen with that kind code; 0 for codes 19, 20 and outside 1..23.
int CountScreenObjectsOfKind(const TMyScreen* screen, int code);
// The number of objects of a known kind on the screen.
int CountScreenObjects(const TMyScreen* screen);

// The largest number of objects one screen may hold in the language: the order numbers must fit
// the target's byte (256 in C; Pascal and Basic count them in a byte too: 255).
int MaxObjectsPerScreen(int language);

// ----- names and types ---------------------------------------------------------------------------

// "Const_" for an object in constant form, unless the architecture is PIC32, ARM or ARM_ST.
QString GetConstTextInfix(TArchitecture architecture, bool constantForm);
inline QString GetConstTextInfix(const GeneratorState& g, bool constantForm)
{
    return GetConstTextInfix(g.Architecture(), constantForm);
}
// True when a kind with a TextAlign field (codes 1, 2, 3, 4, 11, 12, 21, 22) is used.
bool NeedsTextAlignType(KindSet usedObjectsTypes);
// The text followed by blanks up to 22 characters; a longer text whole.
QString PadName22(const QString& text);
// The type of a coordinate: "unsigned int" / "word" when a display side is 256 pixels or more,
// else "char        " (as wide as "unsigned int") / "byte". Empty for a language of none.
QString GetCoordTypeName(int language, int displayWidth, int displayHeight);
QString GetCoordTypeName(const GeneratorState& g);
// The target library's variables that hold a caption's length and height: "caption_length" and
// "caption_height", or their "_16bit" forms where the target counts caption sizes in 16 bits.
QString CaptionLengthVariable(const TargetConfig& target);
QString CaptionHeightVariable(const TargetConfig& target);

// The text as a string literal of the language (1 C, 2 Pascal, 3 Basic).
//   C: the text in double quotes; ", ', ? and \ get a backslash, CR, LF and tab become \r, \n, \t
//      and every other control character a three-digit octal escape.
//   Pascal / Basic: the text in single / double quotes; the language's quote and every control
//      character become Chr(n) joined to the quoted runs with " + " ("it's" gives
//      'it' + Chr(39) + 's').
// Characters the code page of the generated files cannot hold are reported when the line is
// written (GeneratedFile).
QString QuoteStringLiteral(int language, const QString& text);

// The object's Static_ for the nine kinds with two forms; false for check boxes, radio buttons,
// progress bars and anything else.
bool IsObjectStatic(const DisplayObject* object);
bool IsObjectStatic(const DiagramControl* control);

// ----- character ranges ---------------------------------------------------------------------------

// The first and last character of a captioned object's font range; false (and 0, 0) for the
// kinds without a caption.
bool GetObjectCharRange(const DiagramControl* control, int& first, int& last);
// Sets a captioned object's range; false for the other kinds.
bool SetObjectCharRange(DiagramControl* control, int first, int last);
// The caption font of a captioned object with its range (the range of the object itself).
bool CaptionFontRange(const DiagramControl* control, FontCharRange& range);
// Widens the ranges of the font keys: for every captioned object with a range and every key of the
// same face (case-sensitive), size and style, the key's range becomes the lowest start and the
// highest end of the two. Only the keys change; the objects keep their own ranges.
void MergeFontCharRanges(std::vector<FontCharRange>& keys, const std::vector<const DiagramControl*>& captionObjects);

// ----- event routines -----------------------------------------------------------------------------

// One declaration per routine the project names (ProjectRoutineNames: the handler list and every
// routine an object names): Pascal "procedure X();" ("procedure X(); external;"),
// Basic "sub procedure X()" ("sub procedure X() external"); nothing for C.
void WriteEventProcDeclarations(GeneratedFile& file, const GeneratorState& g, bool external);
QStringList EventProcDeclarationLines(const GeneratorState& g, bool external);

// The events-code file of the project in the code folder of the compiler (by its name) for the
// language: <project folder>/<name>_Code/<compiler>/<name>_events_code<extension>.
QString EventsCodeFilePath(const QString& projectFileName, const QString& compilerName, int language);
// Looks up the routine "sub procedure " + routineName (in letter case) in a Basic events-code file (after the line
// beginning "implements") and appends its body lines, up to the line holding "end sub" (any case),
// to lines. True when a whole routine was copied. C and Pascal files are not searched (false), nor
// is a missing file. Lines read before the end of a routine cut off by the end of the file stay
// appended.
bool ExtractEventHandler(const QString& eventsFilePath, int language, const QString& routineName, QStringList& lines);

// Where an event routine stands in the lines of an events-code file of the language
// (EventRoutineRange), looked up as EventRoutineIndex finds it. To look up several routines of one
// file, build an EventRoutineIndex once.
EventRoutineRange FindEventRoutine(const QStringList& lines, int language, const QString& routineName);

// An event routine of the language around the body lines, as the generator writes its empty
// routines: C "void X() {" ... "}", Pascal "procedure X();" "  begin" ... "  end;" and an empty
// line, Basic "sub procedure X()" ... "end sub" and an empty line.
QStringList EventRoutineLines(int language, const QString& routineName, const QStringList& body);

// Puts routines (as EventRoutineLines gives them), one after the other in their order, at the end
// of the lines of an events-code file of the language, in one pass over the lines: in Pascal and
// Basic inside the unit, before the "end." that closes it (whatever follows it, comments
// included); in C, and in a file whose unit is not closed, after the last line (in C each after an
// empty line).
void AppendEventRoutines(QStringList& lines, int language, const QList<QStringList>& routines);

// The routine routineName of the language as a change of language carries it over from an
// events-code file of another language (fromLines, fromLanguage, where the old routine is r): no
// statement, and as comments of the new language every line of the old routine that holds
// something the user wrote: its body, anything between its header and its body (Pascal's own
// declarations), and its header, "begin", brace, "end" and "end sub" lines when they hold more
// than the frame the generator writes (code on the "begin" line, a routine on one line: the whole
// line comes over). One empty line when the old routine holds nothing or r is not found.
QStringList CommentedEventRoutine(int language, const QString& routineName, int fromLanguage,
                                  const QStringList& fromLines, const EventRoutineRange& r);

// Carries the routines routineNames of the events-code file of another language (fromLanguage)
// into the lines of an events-code file of toLanguage, each file read once, each routine as
// CommentedEventRoutine gives it: nothing of the old language stands outside a comment. A routine
// of that name already in the lines stays as it is, unless it holds nothing but the frame and the
// old one holds code (more than comments): it then gives way to the carried one. A routine not
// there yet goes at the end (before the closing "end." of a Pascal or Basic file). Returns the
// names carried: those whose old routine was found whole and was added, or holds code; a routine
// not found leaves the lines as they were.
QStringList CarryEventHandlers(const QString& fromFile, int fromLanguage, int toLanguage,
                               const QStringList& routineNames, QStringList& lines);

} // namespace pw
