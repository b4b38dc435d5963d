#pragma once
// The warnings and notices of one generation run. Writers add them while the files are written;
// the caller shows them when the run is over, so that no box stops the run half-way through its
// files.
#include <QString>
#include <QStringList>

namespace pw {

struct RunMessages {
    QStringList Warnings; // shown with the warning icon
    QStringList Notices;  // shown with the information icon
    // The board fields still to be filled in (the warning names them too): the program does not
    // build until they are.
    QStringList UnsetBoardFields;
    // What the check of the generated program saw that may keep it from building, in the user's
    // own text or where the check cannot be certain (file and line named): the program is written,
    // and Generate Code says so in place of its success (one message); not shown by Show().
    QString ProgramWarning;

    void Clear()
    {
        Warnings.clear();
        Notices.clear();
        UnsetBoardFields.clear();
        ProgramWarning.clear();
    }
    bool IsEmpty() const { return Warnings.isEmpty() && Notices.isEmpty(); }
    // One message box per text (captioned with the application title, OK button): warnings first.
    void Show() const;
};

} // namespace pw
