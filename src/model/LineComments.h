#pragma once
// Lines of the target languages turned into comments: what a change of language leaves of code
// written in the language before, in the events code and in the settings' code boxes alike.
#include <QString>
#include <QStringList>

namespace pw {

// The line comment of a language: "'" in Basic, "//" in C and Pascal.
QString LineCommentOf(int language);
// The lines as comments of the language: each keeps its indent, followed by the comment mark and
// a blank; empty lines stay empty. In C a line that ends in a backslash gets a second mark after
// it, so that its comment does not take in the next line.
QStringList CommentedOut(int language, const QStringList& lines);

} // namespace pw
