#pragma once
// Names that come into a project from outside the designer (a project file opened, a screen file
// or an old project imported, the clipboard), and the names of a project whose language changes,
// are settled by the rule the designer keeps for names typed in: every screen and object bears a
// name its project's language can declare for the project's compiler (IsDeclarableName) that no
// other screen, diagram or object bears (letter case ignored). A name that cannot stay gets the
// designer's free name for its class (Screen1, Button2, ...), one that makes no clash in the
// generated program; a file read tells its renames in one message, a paste renames as quietly as a
// copy pasted beside its original always was.
#include "model/NameHelpers.h"

#include <QString>
#include <vector>

namespace pw {

class NameIndex;

// A name as read, and the name it bears once settled.
struct NameClaim {
    QString name;                         // as read; SettleNames puts the settled name in its place
    QString base;                         // the class a new name is made from ("TMyScreen", "TDgrButton")
    int maxLength = kMaxObjectNameLength; // kMaxScreenNameLength for a screen
    bool renamed = false;
};

// Settles the claims together: a claim keeps its name when the name is declarable in the language
// (LanguageC, LanguagePascal, LanguageBasic; 0 while none is chosen) for the architecture and
// neither a name counted in names nor an earlier claim that keeps its name bears it; every other
// claim, in order, gets a free name of its base (NameIndex::FreeName) that meets no name counted
// and no kept claim, nor one the generated program makes of them. Every settled name is counted in
// names.
void SettleNames(std::vector<NameClaim>& claims, NameIndex& names, int language, TArchitecture architecture);

// The word a new name for a control of the class is made from (a group's is "GroupObj").
QString NameBaseOf(const QString& className);

// A screen or object whose name could not stay.
struct ImportRename {
    QString oldName; // as read (empty: the object had none)
    QString newName;
    QString screen; // the screen an object lies on (its name after the settling); empty for a screen
};

// The one message that lists every rename; what names what was read ("the imported project").
QString ImportRenamesMessage(const std::vector<ImportRename>& renames,
                             const QString& what = QStringLiteral("the imported project"));

} // namespace pw
