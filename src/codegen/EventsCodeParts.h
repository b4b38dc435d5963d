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
// What the writer writes itself is told by the writer (WrittenLines): the lines it writes now, the
// heads of its other settings, and, above the declarations block, its lines with the names of the
// project (project, screens, objects) and their numbers standing for any, for every kind and
// form: a declaration the writer made for an object since renamed or deleted, or a caption since
// lengthened, is its own and is written anew, not moved.
#include <QString>
#include <QStringList>

#include <functional>

namespace pw {

struct WrittenLines {
    QStringList Head;  // the unit's head: the includes (C), the unit line and uses/include lines
    QStringList Top;   // the rest the writer writes above the declarations block (C: above the code)
    QStringList Other; // what it writes between and after the blocks, and the block markers
    QString Split;     // Pascal "implementation", Basic "implements"; empty in C
    // Gives the lines of the top to be read by their shapes (the head's are always), and the names
    // of the project they were made from; asked only for a line at the top that none of the lines
    // above is, as most files hold nothing else.
    std::function<void(QStringList& shaped, QStringList& names)> Shapes;
};

struct UserParts {
    QStringList Head;         // Pascal, Basic: the lines kept under the generated head
    QStringList Declarations; // Pascal, Basic
    QStringList Code;
    // The lines with text moved into each block (an empty line between two of them goes along).
    int MovedToDeclarations = 0;
    int MovedToCode = 0;
    int Moved() const { return MovedToDeclarations + MovedToCode; }
};

// The user's parts of the editor's lines, an events-code file of the language whose writer wrote
// what written holds.
UserParts ReadUserParts(int language, const QStringList& editor, const WrittenLines& written);

// The lines that hold more than blanks: those the notice counts.
int TextLineCount(const QStringList& lines);

// The notice of a run that moved lines into the blocks of the file (asComments: after a change of
// language, as comments of the new one).
QString MovedLinesNotice(const QString& eventsFileName, const UserParts& parts, bool asComments);

} // namespace pw
