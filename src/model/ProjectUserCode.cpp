// The user code the user-code editor shows and the events-code files it belongs to: loading and
// writing it, the change of compiler, and changes made to those files outside the program.
#include "model/Project.h"

#include "model/Constants.h"
#include "model/ProjectEdit.h"
#include "model/settings/SettingsController.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>

namespace pw {

namespace {

QString AbsolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The code folder (<project>_Code) that holds the compiler folder of an events-code file.
QString CodeFolderOfEventsFile(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
}

// The language of an events-code file, by its extension (0 for none of the three).
int LanguageOfEventsFile(const QString& path)
{
    for (int language = LanguageC; language <= LanguageBasic; ++language)
        if (path.endsWith(SourceExtensionOf(language)))
            return language;
    return 0;
}

// The compiler whose folder holds an events-code file.
QString CompilerOfEventsFile(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).fileName();
}

} // namespace

// ----- what the program saw of a file --------------------------------------------------------------

FileSeen FileSeen::Holding(const QByteArray& bytes, const QFileInfo& info)
{
    return {true, info.size(), info.lastModified(), bytes};
}

FileSeen FileSeen::Look(const QString& path, const FileSeen* known, bool readAnyway)
{
    // Size and time first: a change after them shows in them at the next look.
    const QFileInfo info(path);
    if (!info.isFile())
        return Missing();
    if (!readAnyway && known && known->Exists && known->Size == info.size() && known->Modified == info.lastModified())
        return *known;
    return Holding(ReadFileBytes(path), info);
}

// ----- the buffer ----------------------------------------------------------------------------------

void UserCodeBuffer::Clear()
{
    Lines.clear();
    Modified = false;
    FileName.clear();
    WrittenIn = 0;
    CaretLine = 0;
    CaretColumn = 1;
}

void Project::SeeUserCodeFile(const QString& path, const FileSeen& seen)
{
    m_filesSeen.insert(AbsolutePath(path), seen);
}

void Project::LoadUserCode(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray bytes = ReadFileBytes(path);
    m_srcEditor.Lines = DecodeTextLines(bytes);
    m_srcEditor.Modified = false;
    m_srcEditor.FileName = path;
    m_srcEditor.WrittenIn = 0;
    SeeUserCodeFile(path, FileSeen::Holding(bytes, info));
    if (!m_projectFileName.isEmpty() && QFileInfo(path) == QFileInfo(EventsFileName(m_projectFileName)))
        ForgetPreviousLanguage();
    emit userCodeReplaced();
}

void Project::ForgetPreviousLanguage()
{
    SetUserCodeLanguage(m_target.Language);
}

void Project::SetUserCodeLanguage(int language)
{
    const quint8 previous = quint8(language == m_target.Language ? 0 : language);
    m_previousLanguage = previous;
    if (m_settingsLogic)
        m_settingsLogic->SetPreviousLanguage(previous);
}

bool Project::UserCodeBelongsToAnotherCompiler(const QString& eventsFile) const
{
    const QString& home = m_srcEditor.FileName;
    return !home.isEmpty() && IsProjectOpen() && AbsolutePath(home) != AbsolutePath(eventsFile) &&
           CodeFolderOfEventsFile(home) == CodeFolderOfEventsFile(eventsFile);
}

void Project::TakeUserCodeForTypingCompiler()
{
    // Text changed since it was read or written is still being typed for the compiler it belongs
    // to (its way there may have failed at the change of compiler, and is tried again).
    if (m_srcEditor.Modified || m_projectFileName.isEmpty())
        return;
    const QString own = EventsFileName(m_projectFileName);
    if (!UserCodeBelongsToAnotherCompiler(own) || QFileInfo::exists(own))
        return;
    // The text stands in the file it came from, as read or written there: what the user types
    // now is typed for the chosen compiler, which has no events code yet, and goes to its file.
    m_srcEditor.FileName = own;
    m_srcEditor.WrittenIn = m_previousLanguage;
}

void Project::EditUserCode(const QStringList& lines)
{
    if (lines == m_srcEditor.Lines)
        return;
    TakeUserCodeForTypingCompiler();
    m_srcEditor.Lines = lines;
    m_srcEditor.Modified = true;
    if (IsProjectOpen())
        ProjectEdit(*this).Commit();
}

void Project::SetUserCodeCaret(int line, int column)
{
    m_srcEditor.CaretLine = line;
    m_srcEditor.CaretColumn = column;
}

bool Project::WriteUserCode(const QString& path, const QStringList& lines)
{
    const QFileInfo file(path);
    QByteArray bytes;
    const bool encoded = EncodeCp1252(JoinLines(lines), bytes);
    const bool held = encoded && (file.isFile() ? ReadFileBytes(path) == bytes : bytes.isEmpty());
    if (!held) {
        // What was last read or written there is compared right before the write: a change made
        // outside since is never written over unasked.
        switch (AskAboutOutsideChange(path, true)) {
        case OutsideChange::Loaded: return true;
        case OutsideChange::Cancelled: return false;
        case OutsideChange::None:
        case OutsideChange::Kept: break;
        }
        if (!QDir().mkpath(file.absolutePath()))
            throw FileError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(file.absolutePath()));
        // Text the code page cannot hold is written as text, so that the write names the character.
        if (encoded)
            WriteFileBytes(path, bytes);
        else
            WriteTextLines(path, lines);
    }
    const bool replaced = lines != m_srcEditor.Lines;
    m_srcEditor.Lines = lines;
    m_srcEditor.Modified = false;
    const QFileInfo written(path);
    SeeUserCodeFile(path, written.isFile() ? FileSeen::Holding(bytes, written) : FileSeen::Missing());
    if (written.isFile()) {
        m_srcEditor.FileName = path;
        m_srcEditor.WrittenIn = 0;
    }
    if (replaced)
        emit userCodeReplaced();
    return true;
}

void Project::MarkUserCodeSaved()
{
    m_srcEditor.Modified = false;
}

void Project::IgnoreUserCodeFileChange(const QString& path)
{
    KeepUserCodeOver(path, FileSeen::Look(path, nullptr, true));
}

void Project::KeepUserCodeOver(const QString& path, const FileSeen& seen)
{
    SeeUserCodeFile(path, seen);
    m_srcEditor.FileName = path;
    m_srcEditor.Modified = true;
    if (IsProjectOpen())
        ProjectEdit(*this).Commit();
}

// ----- changes made outside --------------------------------------------------------------------------

OutsideChange Project::AskAboutOutsideChange(const QString& path, bool beforeWrite)
{
    // The question's own wait (a modal box lets the idle look run) asks nothing more.
    if (m_askingOutsideChange)
        return OutsideChange::None;
    const QString key = AbsolutePath(path);
    const auto known = m_filesSeen.constFind(key);
    const FileSeen* last = known == m_filesSeen.cend() ? nullptr : &*known;
    const FileSeen now = FileSeen::Look(path, last, beforeWrite);
    if (!last || !now.Exists || now.SameContent(*last)) {
        // A first look, a file deleted outside, or the same content (touched, or written back).
        SeeUserCodeFile(path, now);
        return OutsideChange::None;
    }
    if (!beforeWrite && m_declinedFile == key && now.SameContent(m_declinedChange))
        return OutsideChange::None;

    m_askingOutsideChange = true;
    int answer = mrYes;
    // Without the warning the outside text simply takes the panel's place, as long as that loses
    // nothing: lines typed since the last save are not dropped without the question.
    if (m_program.WarnOnOutsideChanges || m_srcEditor.Modified) {
        const QString crlf = QStringLiteral("\r\n");
        answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("File \"") + QFileInfo(m_projectFileName).completeBaseName() +
                QStringLiteral("\" has changed"),
            QStringLiteral("File \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" has changed outside of") +
                crlf + QStringLiteral("Do you want to load new content?"),
            QStringLiteral("Choose \"Yes\" to load new file content. Existing content will be lost.") + crlf +
                QStringLiteral("Choose \"No\" to keep current content and to ignore external changes."));
    }
    m_askingOutsideChange = false;
    m_declinedFile.clear();
    if (answer == mrYes) {
        LoadUserCode(path);
        return OutsideChange::Loaded;
    }
    if (answer == mrNo) {
        KeepUserCodeOver(path, now);
        return OutsideChange::Kept;
    }
    m_declinedFile = key;
    m_declinedChange = now;
    return OutsideChange::Cancelled;
}

// ----- the user code follows the compiler ------------------------------------------------------------

bool Project::TakeUserCodeToCompiler(const QString& previousCompiler)
{
    if (!IsProjectOpen())
        return true;
    const QString target = EventsFileName(m_projectFileName);
    QString home = m_srcEditor.FileName;
    if (home.isEmpty() && !previousCompiler.isEmpty())
        home = EventsFileOfCompiler(m_projectFileName, previousCompiler);
    if (home.isEmpty() || AbsolutePath(home) == AbsolutePath(target))
        return true;
    // What the editor holds was typed for home's compiler: it goes to that compiler's file, by the
    // rule every save follows, before the editor takes another compiler's. Where the text is
    // still another language's, that is the form a save for that compiler writes, which its next
    // Generate Code completes.
    const int homeLanguage = LanguageOfEventsFile(home);
    TargetConfig homeTarget = m_target;
    homeTarget.Compiler = CompilerOfEventsFile(home);
    homeTarget.Language = homeLanguage;
    if (!WriteUserCode(home, m_files.generation().UserCodeToSave(*this, home, homeTarget, m_srcEditor.WrittenIn)))
        return false;
    if (QFileInfo(target).isFile()) {
        LoadUserCode(target);
        if (homeLanguage != 0 && homeLanguage != m_target.Language)
            m_files.generation().CarryEventRoutines(*this, home, homeLanguage);
    } else {
        // The chosen compiler has no events code yet: the text is carried, in home's language,
        // and its file made outside before the next save is asked about.
        if (homeLanguage != 0)
            SetUserCodeLanguage(homeLanguage);
        SeeUserCodeFile(target, FileSeen::Missing());
    }
    emit generatedFilesChanged();
    return true;
}

bool Project::PrepareUserCodeForSave(const QString& path)
{
    if (AskAboutOutsideChange(path, true) == OutsideChange::Cancelled)
        return false;
    // Text that could not reach its compiler's file at the change of compiler goes there first:
    // typed there, or to be replaced by this compiler's own file. Unchanged text of another
    // compiler is carried into this one's new file.
    const bool ownFile = IsProjectOpen() && AbsolutePath(path) == AbsolutePath(EventsFileName(m_projectFileName));
    if (ownFile && UserCodeBelongsToAnotherCompiler(path) && (m_srcEditor.Modified || QFileInfo(path).isFile()))
        return TakeUserCodeToCompiler(QString());
    return true;
}

} // namespace pw
