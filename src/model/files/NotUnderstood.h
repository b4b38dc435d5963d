#pragma once
// Stored values of a project that no field of this program understands: properties of unknown
// names (single values and collections), enumeration names a field does not know, and objects
// nested in a control. They are kept and written back; opening a project names them once.
//
// Once they have been named, a save marks the file: a comment line among the project
// information, which every reader of the format skips, "//KEPT VALUES = " and a fingerprint of
// the values as written. Opening a file whose values still give that fingerprint (the file as
// this program saved it) does not name them again; a file changed elsewhere since, or saved by
// another tool (which writes no such line), names them all. A project without such values, or
// with values the user has not been told of (none were read from a file), gets no line, so its
// file is written as ever.
//
// The page settings of a diagram are the page's own (Diagram.h: IsPageSetting): what the program
// has no field for there is kept silently and is no part of this.
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class Diagram;
class TMyScreen;

// "Owner: Name = value" for each value of the diagram and its controls that no field
// understands, in list order; a collection reads "<2 items>", a nested object "Owner: object
// Name: TClass".
QStringList NotUnderstoodNotes(const Diagram& diagram);

// Each such value of the screens as written in full, whatever object holds it: the values a user
// has been told of.
QSet<QString> NotUnderstoodValueTexts(const std::vector<const TMyScreen*>& screens);
// The fingerprint of the screens' values that no field understands, as they are written; empty
// when there are none, or when one of them is not among named (the user has not been told of it).
QString NotUnderstoodMark(const std::vector<const TMyScreen*>& screens, const QSet<QString>& named);
// The line of the project information that carries a mark.
QString NotUnderstoodMarkLine(const QString& mark);
// The mark a project file's information carries; empty when it has none.
QString StoredNotUnderstoodMark(const QStringList& projectLines);

} // namespace pw
