/*
 * Holds the logic of two small forms: Save Board As, which checks the board name as the user
 * types, and New Project, which turns a typed file name into a full project path and confirms it
 * before accepting. Each form remembers the last text it handled, so a repeated notification of
 * the same text changes nothing beyond the stored text. Both refuse a name equal to Custom in any
 * case by keeping OK disabled.
 */
#include "model/settings/SettingsForms.h"

#include "model/NameHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsCustom(const QString& name)
{
    return name.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0;
}

} // namespace

// A board name must be an ASCII identifier: a letter or underscore, then letters, digits or
// underscores; "_Board2" passes, while "2Board" and "my-board" fail.
bool IsBoardIdentifier(const QString& name)
{
    if (name.isEmpty() || !(IsAsciiLetter(name.at(0)) || name.at(0) == u'_'))
        return false;
    for (QChar c : name)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_')
            return false;
    return true;
}

// ----- Save Board As ---------------------------------------------------------------------------

SaveBoardForm::SaveBoardForm(QStringList listedBoards) : m_listed(std::move(listedBoards)) {}

// Name always follows the text; only new text moves HandledName into PreviousName, so the last
// handled name stays available for undoing.
void SaveBoardForm::NameTyped(const QString& text)
{
    Name = text;
    if (text == HandledName)
        return;
    PreviousName = HandledName;
    HandledName = text;
    Check();
}

void SaveBoardForm::Check()
{
    const QString name = HandledName;
    // Empty and Custom disable OK but stay in the box, unlike an invalid identifier.
    if (name.isEmpty() || IsCustom(name)) {
        OkEnabled = false;
        return;
    }
    OkEnabled = true;
    if (IsBoardIdentifier(name)) {
        bool listed = false;
        for (const QString& board : m_listed)
            listed = listed || board.compare(name, Qt::CaseInsensitive) == 0;
        // A valid name that matches a listed board in any case turns the button into Overwrite.
        OkCaption = listed ? QStringLiteral("Overwrite") : QStringLiteral("OK");
        return;
    }
    // The keystroke that made the name invalid is undone (a copy: the change moves PreviousName).
    const QString restored = PreviousName;
    // The restored name was handled before, so it is empty, Custom or valid, and the nested Check
    // stops after one level.
    NameTyped(restored);
    CaretPosition = static_cast<int>(Name.size());
}

// ----- New Project -----------------------------------------------------------------------------

QString NewProjectForm::ProjectsFolder()
{
    // The folder is created if needed on every call; the returned path has no trailing slash.
    const QString folder = UserDir() + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    return folder;
}

void NewProjectForm::FileNameTyped(const QString& text)
{
    FileName = text;
    if (text == HandledFileName)
        return;
    HandledFileName = text;
    // OK is enabled for any non-empty name other than Custom; nothing else about the name is
    // checked here.
    OkEnabled = !text.isEmpty() && !IsCustom(text);
}

int NewProjectForm::Accept()
{
    if (FileName.isEmpty()) {
        dmDialogs().MessageBox(QStringLiteral("Project file not selected"), MsgIcon::Information, MsgButtons::Ok);
        return 0;
    }
    // Example: "demo" becomes "demo.pnwrt" and, having no separator, goes under the projects
    // folder; a name with a slash or backslash keeps its own folder.
    QString path = ForceFileExt(FileName, QStringLiteral(".pnwrt"));
    if (!path.contains(u'/') && !path.contains(u'\\'))
        path = ProjectsFolder() + u'/' + path;
    path = QDir::toNativeSeparators(NormalizeStoredPath(path));
    // The completed path is fed back as typed text so the form shows the path that is used.
    FileNameTyped(path);

    const QFileInfo info(NormalizeStoredPath(path));
    if (info.exists()) {
        const int answer = dmDialogs().MessageBox(QStringLiteral("Project ") + path +
                                                      QStringLiteral(" already exists. Do you want to overwrite it?"),
                                                  MsgIcon::Warning, MsgButtons::YesNo);
        // Declining the overwrite returns mrCancel, whereas the empty name and a missing folder
        // return 0.
        if (answer != mrYes)
            return mrCancel;
    }
    if (!info.dir().exists()) {
        dmDialogs().MessageBox(QStringLiteral("Directory ") + u'"' + QDir::toNativeSeparators(info.path()) + u'"' +
                                   QStringLiteral(" does not exist."),
                               MsgIcon::Error, MsgButtons::Ok);
        return 0;
    }
    // The zoom hook may be unset; it runs only once every check has passed, just before returning
    // 1.
    if (ZoomCurrentScreenTo100)
        ZoomCurrentScreenTo100();
    return 1;
}

} // namespace pw
