#pragma once
// The user's parts of an events-code file as the user-code editor holds it: the user-code block,
// the declarations block of Pascal and Basic, and every other line the user typed above the event
// handler section. Each run writes the rest of the file anew, so a line typed there would be lost:
// it comes into the block beside it instead, where it stood relative to that block (a line above
// the block goes to its top, one below to its end), so that the order the user sees is kept and a
// line still comes before the code that may use it. Pascal and Basic keep the interface apart: a
// line above "implementation"/"implements" goes into the declarations block, where a declaration
// of the interface still builds; a line among the unit's head (its uses or include lines, which
// build nowhere else) stays there, under the generated ones. Text typed on a marker's line comes
// into the block beside the marker too (what followed the marker, inside its comment, as a
// comment).
//
// The markers are found by the one reader of events code (ReadCode): a marker is its text where
// a comment starts, never inside a literal or another comment. A marker missing or out of order
// is mended: a block without its end marker ends where the next marker, "implementation" or the
// event handlers start; one without its start marker begins after the writer's last line above its
// end marker; swapped markers hold the lines between them. Every line is read into one part only,
// and the handler section begins where the parts end.
//
// What the writer writes itself is told by the writer (WrittenLines): the lines it writes now for
// the project's names, the heads of its other settings, and the head it wrote under the name the
// file was written under (its first line names it: a project saved under another name). Above the
// declarations block also its declarations for the present objects and screens with any numbers
// (a caption since lengthened, another form of the same object), and for the objects and screens
// the last run's files declared (renamed or deleted since). Any other line is the user's, whatever
// its shape: where no earlier run tells, a declaration written for an object since renamed or
// deleted cannot be told from one the user typed, so it is kept and moved like one.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pw {

// The marker lines of an events-code file, in the order the writer writes them.
enum class EventsCodeMarker { DeclarationsStart, DeclarationsEnd, CodeStart, CodeEnd, Handlers };

// The marker's text in the language (the writer writes it alone on its line).
QString EventsCodeMarkerText(int language, EventsCodeMarker marker);
// Its name as the notices give it: "User code", "End of User code", ...
QString EventsCodeMarkerName(EventsCodeMarker marker);
// The line that parts the interface from the implementation: Pascal "implementation", Basic
// "implements"; empty in C.
QString ImplementationLine(int language);

struct MarkerLine {
    int Line;
    qsizetype Column; // where the marker's text starts
    EventsCodeMarker Marker;
};

// The marker lines of the lines of an events-code file of the language, in their order, up to the
// first event handlers' marker (after which everything is the event handler section): each the
// language's marker (C has no declarations markers) where its text starts a comment as ReadCode
// reads the lines, text before it on the line aside. A marker's text inside a literal or inside
// another comment is none, unless the text ends inside a comment that never closes and no code
// follows the marker (a broken file keeps the frame the writer wrote).
std::vector<MarkerLine> EventsCodeMarkerLines(const QStringList& lines, int language);

// The index of the first line of the event handler section: the line after the event handlers'
// marker; without one, after the last marker line (or "implementation") and the empty line the
// writer puts after it; the number of lines when a block is still open there; 0 without any.
int EventHandlerSectionStart(int language, const QStringList& lines);

struct WrittenLines {
    QStringList Head;  // the unit's head: the includes (C), the unit line and uses/include lines
    QStringList Top;   // the rest the writer writes above the declarations block (C: above the code)
    QStringList Other; // what it writes between and after the blocks
    QString Split;     // Pascal "implementation", Basic "implements"; empty in C
    QString Name;      // the project's name
    // The head lines it writes for a project name (its first line, the same for every setting,
    // names the project); asked for the name the file was written under when it is another.
    std::function<QStringList(const QString& name)> HeadFor;
    // Gives the lines of the top that are the writer's whatever their numbers and name no screen
    // or object; asked only for a line at the top that none of the lines above is, as most files
    // hold nothing else.
    std::function<void(QStringList& shaped)> Shapes;
    // Adds those that declare the screen or object named name, whatever their numbers: as one of
    // the project's, or (former) as one the last run declared; none for a name the writer
    // declares nothing for. Asked only for the names such a line holds, so that a large
    // project's shapes are not all made for the few lines that differ, and for the last run's
    // only for a line that none of the project's is.
    std::function<void(const QString& name, bool former, QStringList& shaped)> NamedShapes;
};

struct UserParts {
    QStringList Head;         // Pascal, Basic: the lines kept under the generated head
    QStringList Declarations; // Pascal, Basic
    QStringList Code;
    // The lines with text moved into each block (an empty line between two of them goes along).
    int MovedToDeclarations = 0;
    int MovedToCode = 0;
    int Moved() const { return MovedToDeclarations + MovedToCode; }
    // The editor's line where its event handler section starts (EventHandlerSectionStart).
    int SectionStart = 0;
    // The markers found missing, and those of a block found in the wrong order (both), in the
    // order the writer writes them.
    std::vector<EventsCodeMarker> Missing;
    std::vector<EventsCodeMarker> Swapped;
    bool Mended() const { return !Missing.empty() || !Swapped.empty(); }
};

// The user's parts of the editor's lines, an events-code file of the language whose writer wrote
// what written holds.
UserParts ReadUserParts(int language, const QStringList& editor, const WrittenLines& written);

// The lines that hold more than blanks: those the notice counts.
int TextLineCount(const QStringList& lines);

// The notice of a run that moved lines into the blocks of the file (asComments: after a change of
// language, as comments of the new one).
QString MovedLinesNotice(const QString& eventsFileName, const UserParts& parts, bool asComments);
// The notice of a run that wrote missing or swapped markers again; written is the file as the run
// wrote it, where the notice finds their lines.
QString MendedMarkersNotice(const QString& eventsFileName, int language, const UserParts& parts,
                            const QStringList& written);

} // namespace pw
