#pragma once
// The events-code file (<ProjectName>_events_code.c / .qpas / .qbas): rebuilt on every run around
// the user's own code, which is taken from the user-code editor: the user-code block, the
// declarations block (Pascal, Basic), every other line the user typed above the event handlers
// (EventsCodeParts.h) and everything after the event handler marker. The file is replaced whole,
// so a failing run leaves the previous one as it was.
#include <QString>
#include <QStringList>

namespace pw {

class GeneratorState;
struct RunMessages;

QString UserCodeStartMarker(int language);
QString UserDeclarationsStartMarker(int language);
QString UserDeclarationsEndMarker(int language);

// Rebuilds the events-code file of the run's language (nothing for another language) from the
// user's parts of the editor (EventsCodeParts.h); a line typed outside them is moved into them, and
// messages gets a notice that says how many were.
void GenerateEventsCode(GeneratorState& g, RunMessages& messages);
void GenerateEventsCode(GeneratorState& g);
// The file as the run writes it from the lines of the user-code editor (before the routines the
// project lacks are added), with the notices of the lines moved and the markers mended.
QStringList EventsCodeText(const GeneratorState& g, const QStringList& editor, RunMessages& messages);

// The user's parts of the events-code file as the run writes them from the user-code editor
// (the user-code block, the declarations block of Pascal and Basic, the event handler section,
// with the lines typed outside them moved in), in the file's order, with nothing of the generated
// parts around them: text the next run carries over unchanged. What a save without a run writes
// while the editor still holds another language's file (CarriedLanguage).
QStringList CarriedUserParts(const GeneratorState& g);

// What every run does after the writer: the generated program calls each routine the project
// names (ProjectRoutineNames), so each must be defined in the events-code file, in its code (a
// routine inside a comment, or after the "end." that closes a Pascal or Basic unit, is none).
// Whatever the file lacks (the editor held another file, or none) gets an empty routine at the end
// of the file, inside the unit (before its closing "end."), and the run's notices name them.
// Returns the names added.
QStringList CompleteEventRoutines(GeneratorState& g, RunMessages& messages);
// The routines of names that the lines of an events-code file of the language do not define
// (EventRoutineIndex).
QStringList MissingEventRoutines(const QStringList& lines, int language, const QStringList& names);
// The notice of the empty routines written for names (at most ten named).
QString EmptyRoutinesNotice(const QString& eventsFileName, const QStringList& names);

} // namespace pw
