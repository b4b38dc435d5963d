#pragma once
// How objects reach the user's event routines: the four event-pointer rows of a constant
// initialiser, the four event-pointer assignments of InitializeObjects, the externals block of the
// Pascal and Basic events-code files, and the event handler section that ends every events-code
// file (the user's routines carried over from the user-code editor, or, after a change of
// language, one empty routine per routine name).
//
// Handler section, in this order:
//   the marker line ("// Event Handlers", Basic "' Event Handlers");
//   stubs when the events-code file of this language did not exist at the start of the save and
//     the settings record a change from another language (LanguageBeforeChange): the editor then
//     holds the other language's code, which stays in that language's own code folder; the
//     stubs name every routine of the project (HandlerNames and every routine an object names)
//     and carry the old routines' lines as comments;
//   otherwise the editor lines after the event handlers' marker; without one, those after the last
//     marker of the blocks (EventHandlerSectionStart in EventsCodeParts.h, which reads the markers
//     as the blocks are read, so that no line is read into both); without any marker, every
//     editor line. Nothing the user wrote is dropped.
#include "codegen/GeneratorState.h"

#include <QString>
#include <QStringList>

namespace pw {

class DisplayObject;
class GeneratedFile;

// ----- constant initialisers and InitializeObjects -------------------------------------------------

// The four event rows of a constant initialiser (nine blanks, the value padded to 22, the separator
// ", //" or ", '" and the field name as a comment; the last row without its comma).
// WriteEventPtrRowRound serves Rounded Button and Rounded Box: its Basic separator is ",'".
void WriteEventPtrRow(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object);
void WriteEventPtrRowRound(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object);
// The four rows as text (round: the Rounded Button and Rounded Box form).
QStringList EventPtrRows(const GeneratorState& g, const DisplayObject& object, bool round);

// The four event-pointer assignments of a RAM object inside InitializeObjects; nothing for Line
// and ProgressBar. The Round form writes the same lines (kept for the Rounded Button and Rounded
// Box writers).
void WriteEventPtrInit(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object);
void WriteEventPtrInitRound(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object);
QStringList EventPtrAssignments(const GeneratorState& g, const DisplayObject& object);

// ----- externals (Pascal and Basic events-code files) -----------------------------------------------

// The head line and one external per object of every screen (a second one for the caption array
// of a captioned RAM object); nothing in C. The events-code writer follows it with
// WriteScreenDeclarations (Declarations.h) and closes the block itself.
void WriteExternals(GeneratedFile& file, const GeneratorState& g);
QStringList ExternalLines(const GeneratorState& g);
// The externals of one object of the kind code: its record (a constant for an even code 2 to 18),
// and its caption array when captionLength is above 0. Nothing in C.
QStringList ObjectExternalLines(int language, bool far, const QString& name, int code, int captionLength);
// The length of a caption array as the driver file defines it in Pascal and Basic: 5 for a
// progress bar, else the caption buffer length, at least 1.
int ExternalCaptionLength(const DisplayObject& object);

// ----- event handler section -------------------------------------------------------------------------

// "// Event Handlers" (C, Pascal) or "' Event Handlers" (Basic).
QString EventHandlersMarker(int language);
// The end marker of the user-code block of the events-code file.
QString UserCodeEndMarker(int language);

// Whether the section gets empty routines in place of the editor's lines (see the top).
bool HandlerSectionTakesStubs(const GeneratorState& g);
// The language of the editor's code when it is another language's (the case above), else 0.
int CarriedLanguage(const GeneratorState& g);
// The index of the editor's first line of the section (see the top).
int HandlerSectionStart(int language, const QStringList& editorLines);
// The editor lines carried over after the marker (see the top).
QStringList CarriedHandlerLines(int language, const QStringList& editorLines);
// Every routine name of the project, sorted without regard to letter case, each once: the
// project's HandlerNames and the routines the objects of the screens name.
QStringList ProjectRoutineNames(const GeneratorState& g);
QStringList ProjectRoutineNames(const QStringList& handlerNames, const std::vector<const TMyScreen*>& screens);
// One empty routine per name of ProjectRoutineNames. With the editor's lines of another language
// (CarriedLanguage), each routine holds the old routine's lines as comments of the new language,
// and the other lines of the old section follow the routines as comments; nothing is lost and
// nothing of the other language is left outside a comment.
QStringList EventHandlerStubLines(const GeneratorState& g);
// sectionStart: where the old section starts in the editor, -1 to have it read here.
QStringList EventHandlerStubLines(const GeneratorState& g, const QStringList& editorLines, int sectionStart = -1);
// The whole section: the marker line and what follows it. sectionStart: where the section starts
// in the editor as its parts were read (ReadUserParts), -1 to have it read here.
QStringList EventHandlerSection(const GeneratorState& g, const QStringList& editorLines, int sectionStart = -1);

// Writes the section; the editor lines are those of the user-code editor (the second form reads
// them from the run's project).
void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g, const QStringList& editorLines);
void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g);
void WriteEventHandlerStubs(GeneratedFile& file, const GeneratorState& g);

} // namespace pw
