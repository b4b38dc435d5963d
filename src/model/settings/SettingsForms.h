#pragma once
// The logic of the two small dialogs around the project settings: "Save Board As" (SaveBoardDialog)
// and "New Project" (NewProjectDialog). The widget dialogs bind their edits and buttons to these.
#include <QString>
#include <QStringList>
#include <functional>

namespace pw {

// SaveBoardDialog: the board name edit with its invisible twin that undoes invalid keystrokes.
class SaveBoardForm {
public:
    // Board names already listed (for the "Overwrite" caption); compared without regard to case.
    explicit SaveBoardForm(QStringList listedBoards = {});

    QString Name;        // the name edit's text
    QString HandledName; // the last name handled
    QString PreviousName;
    bool OkEnabled = false;
    QString OkCaption = QStringLiteral("OK"); // "OK" or "Overwrite"
    int CaretPosition = 0;                    // where the name edit's caret goes after an undo

    void Reset() { PreviousName.clear(); }
    void Recheck() { Check(); }
    // The name edit's text became text (a keystroke or a paste).
    void NameTyped(const QString& text);
    // 1 (new name) when the button reads "OK", else 10; call only while OkEnabled.
    int Result() const { return OkCaption == QStringLiteral("OK") ? 1 : 10; }

    void SetListedBoards(const QStringList& boards) { m_listed = boards; }

private:
    void Check();
    QStringList m_listed;
};

// A letter or "_" first, then letters, digits and "_" (ASCII).
bool IsBoardIdentifier(const QString& name);

// NewProjectDialog: the project file name edit and the OK checks.
class NewProjectForm {
public:
    QString FileName;
    QString HandledFileName;
    bool OkEnabled = false;

    // The folder "Projects" beside the program (in the user folder on this platform).
    static QString ProjectsFolder();

    void FileNameTyped(const QString& text);
    // 1: create (FileName holds the full path with ".pnwrt"), 2: cancel, 0: the dialog stays
    // open. Asks and reports through the dialogs module. ZoomCurrentScreenTo100 runs before the
    // result 1.
    int Accept();
    std::function<void()> ZoomCurrentScreenTo100;
};

} // namespace pw
