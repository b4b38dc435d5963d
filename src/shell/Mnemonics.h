#pragma once
// The letters that open the menus and pick their commands with the keyboard (Alt and a letter on
// the menu bar, a letter in an open menu), marked in the captions with '&' as Qt does.
#include <QStringList>

class QMenu;
class QMenuBar;

namespace pw {

// The caption's letter, lower case ("&Save" gives 's'); a null character when it has none ("&&"
// stands for an ampersand, not a letter).
QChar MnemonicOf(const QString& caption);

// The captions, each with a letter unique among them: a caption that has one keeps it, the others
// take the first free letter that begins one of their words, failing that any free letter or digit
// of theirs. The words stay as they are; a key named after " (" ("Undo (Ctrl + Z)") gives no
// letter. A caption with no free letter is left without one.
QStringList WithMnemonics(const QStringList& captions);

// Gives the menu bar's menus their letters, and the commands and sub-menus of each menu theirs.
void AssignMnemonics(QMenuBar& bar);
void AssignMnemonics(QMenu& menu);

} // namespace pw
