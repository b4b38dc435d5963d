/*
 * Exports a project's current screen to a screen file and imports such a file as a new screen of
 * the project. Export asks for a file name, confirms any overwrite and writes the screen's file
 * lines. Import checks that the file begins with a diagram and holds a screen section naming the
 * screen, then creates a new screen and prefixes every object name with the new diagram's name. It
 * also clears the start flag when the project already has a start screen, and settles any
 * remaining clashes through SettleImportedNames. Only then is the screen appended and its section
 * loaded. On failure the screen is withdrawn; on success the edit is committed and any renames are
 * reported.
 */
#include "model/ScreenFiles.h"

#include "diagram/DiagramText.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "model/ProjectEdit.h"
#include "platform/BoolText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pw {

namespace {

QString WithScreenExtension(QString fileName)
{
    if (!fileName.contains(kScreenFileExt))
        fileName += kScreenFileExt;
    return fileName;
}

} // namespace

ScreenFiles::ScreenFiles(Project& project) : m_project(project) {}

// Both actions are offered only while the project has a current screen.
bool ScreenFiles::CanExportScreen() const
{
    return m_project.CurrentScreen() != nullptr;
}

bool ScreenFiles::CanImportScreen() const
{
    return m_project.CurrentScreen() != nullptr;
}

void ScreenFiles::ExportScreenToFile(const TMyScreen& screen, const QString& fileName)
{
    WriteTextLines(fileName, ScreenFileLines(screen));
}

bool ScreenFiles::ExportScreenFromDialog()
{
    // Without a current screen there is nothing to write, and no dialog opens.
    if (!m_project.CurrentScreen())
        return false;
    const QString folder =
        m_project.IsProjectOpen() ? QFileInfo(m_project.ProjectFileName()).absolutePath() : QString();
    QString fileName = m_project.fileDialogs().GetSaveFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    // The extension is added before the overwrite question, so the question is about the file that
    // would be written.
    fileName = WithScreenExtension(fileName);
    if (QFileInfo::exists(fileName) &&
        dmDialogs().MessageBox(QStringLiteral("Screen with name ") + u'"' + QFileInfo(fileName).fileName() + u'"' +
                                   QStringLiteral(" already exist. Do you want to override it?"),
                               MsgIcon::Warning, MsgButtons::YesNo) != mrYes)
        return false;
    try {
        // A write failure is shown to the user and turned into false.
        ExportScreenToFile(*m_project.CurrentScreen(), fileName);
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    return true;
}

bool ScreenFiles::ImportScreenFromDialog()
{
    const QString folder =
        m_project.IsProjectOpen() ? QFileInfo(m_project.ProjectFileName()).absolutePath() : QString();
    QString fileName = m_project.fileDialogs().GetOpenFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    try {
        // Only FileError is caught here; any other exception reaches the caller.
        return ImportScreen(WithScreenExtension(fileName));
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
}

bool ScreenFiles::ImportScreen(const QString& fileName)
{
    // These are the only quiet failures; problems inside the file throw.
    if (!m_project.IsProjectOpen() || !QFileInfo(fileName).isFile())
        return false;
    QStringList lines = ReadTextLines(fileName);
    std::vector<ComponentObject> diagrams;
    try {
        diagrams = ReadDiagramTexts(lines);
    } catch (const ComponentTextError& e) {
        throw e.InFile(fileName);
    }
    // Only the first parsed object matters, and its class must be the diagram class, with letter
    // case ignored.
    if (diagrams.empty() ||
        diagrams.front().className.compare(QLatin1String(kDiagramClassName), Qt::CaseInsensitive) != 0)
        throw FileError(
            QStringLiteral("Screen file \"%1\" holds no screen diagram.").arg(QDir::toNativeSeparators(fileName)));
    // A missing end marker lets the section run to the last line; a missing start marker leads to
    // the no-section error below.
    const int sectionStart = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION"));
    int sectionEnd =
        sectionStart < 0 ? -1 : FindSectionLine(lines, QStringLiteral("SCREEN_SECTION_END"), sectionStart + 1);
    if (sectionEnd < 0)
        sectionEnd = int(lines.size());
    bool named = false;
    for (int i = sectionStart + 1; sectionStart >= 0 && i < sectionEnd; ++i)
        named = named || lines[i].trimmed().startsWith(QLatin1String("ScreenName="));
    if (!named)
        throw FileError(
            QStringLiteral("Screen file \"%1\" holds no screen section.").arg(QDir::toNativeSeparators(fileName)));
    try {
        // Checked before the new screen exists, so a damaged file changes nothing in the project.
        CheckScreenNames(lines, sectionStart + 1, sectionEnd);
    } catch (const DamagedProjectError& e) {
        throw FileError(QStringLiteral("Screen file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), e.message()));
    }

    std::unique_ptr<TMyScreen> screen = m_project.NewScreen();
    // With a diagram named D, object "Button1" becomes "D_Button1" in both the parsed diagram and
    // the section.
    const QString prefix = screen->Diagram->Name + u'_';

    // The objects are renamed in the parsed diagram, so only their names change; the diagram
    // keeps the new screen's own name. Every object gets the diagram's name in front, and a
    // screen name in use gets "_" until it is free.
    ComponentObject stored = diagrams.front();
    stored.name = screen->Diagram->Name;
    for (ComponentObject& child : stored.children)
        if (!child.name.isEmpty())
            child.name = prefix + child.name;

    // A project has one start screen: the screen comes in as the file says, unless the project
    // has its start screen already. Settled before the screen is registered, so that every view
    // of it shows the flag the project keeps.
    const bool startScreenTaken = m_project.GetStartScreen() != nullptr;
    int nameLine = -1;
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        // The branch order gives each line at most one rewrite: StartScreen= first, then
        // ObjectName=, then ScreenName=.
        if (startScreenTaken && line.trimmed().startsWith(QLatin1String("StartScreen="))) {
            lines[i] = line.left(eq + 1) + BoolToText(false);
        } else if (line.contains(QLatin1String("ObjectName="))) {
            lines[i] = line.left(eq + 1) + prefix + ValueAfterEquals(line);
        } else if (line.contains(QLatin1String("ScreenName="))) {
            QString name = ValueAfterEquals(line);
            const auto taken = [&](const QString& n) {
                return m_project.IsNameUsed(n) || screen->Name.compare(n, Qt::CaseInsensitive) == 0 ||
                       screen->Diagram->Name.compare(n, Qt::CaseInsensitive) == 0;
            };
            // Appends "_" while the project, the new screen or its diagram already uses the name,
            // so a taken "Main" becomes "Main_"; appending stops once the name passes
            // kMaxScreenNameLength.
            while (taken(name) && name.size() <= kMaxScreenNameLength)
                name += u'_';
            lines[i] = line.left(eq + 1) + name;
            if (nameLine < 0)
                nameLine = i;
        }
    }
    // The screen's ScreenName= line is already rewritten inside SettleImportedNames, so this pass
    // fixes only the ObjectName= lines.
    const std::vector<ImportRename> renames = SettleImportedNames(stored, lines, nameLine);
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const QString& line = lines[i];
        if (!line.contains(QLatin1String("ObjectName=")))
            continue;
        const QString name = ValueAfterEquals(line);
        // Renames with an empty screen belong to the screen itself and are skipped; object renames
        // match the prefixed name on the line.
        const auto renamed = std::find_if(renames.begin(), renames.end(), [&](const ImportRename& r) {
            return !r.screen.isEmpty() && r.oldName == name;
        });
        if (renamed != renames.end())
            lines[i] = line.left(line.indexOf(u'=') + 1) + renamed->newName;
    }

    m_project.files().ReadScreenDiagram(*screen, stored, QFileInfo(m_project.ProjectFileName()).absolutePath(),
                                        std::make_shared<ImageReading>());

    TMyScreen* const previous = m_project.CurrentScreen();
    const QStringList previousHandlers = m_project.HandlerNames();
    // The screen is appended without being announced; WithdrawScreen in undo takes back this same
    // screen.
    TMyScreen& added = m_project.AppendScreenUnannounced(std::move(screen));
    // Restores the handler names and the current screen saved just above, so a failed load leaves
    // both as they were.
    const auto undo = [&] {
        m_project.WithdrawScreen(added);
        m_project.SetHandlerNames(previousHandlers);
        m_project.SetCurrentScreen(previous);
    };
    // The screen is withdrawn on a false result and on any exception, and the exception is then
    // passed on.
    try {
        if (!m_project.files().LoadScreens(fileName, lines, true)) {
            undo();
            return false;
        }
    } catch (...) {
        undo();
        throw;
    }
    // Colours are applied once the screen has joined, so it takes the project's display colours.
    m_project.ApplyDisplayColours();
    // The edit is committed only after a successful load, so a failed import is never recorded.
    ProjectEdit(m_project).Commit();
    if (!renames.empty())
        dmDialogs().MessageBox(ImportRenamesMessage(renames, QStringLiteral("the imported screen")),
                               MsgIcon::Information, MsgButtons::Ok);
    return true;
}

std::vector<ImportRename> ScreenFiles::SettleImportedNames(ComponentObject& diagram, QStringList& lines, int nameLine)
{
    // Starts from every name the project uses, plus the new diagram's name, which the project does
    // not hold yet.
    NameIndex names = m_project.NamesInUse();
    names.Add(diagram.name.toLower());

    std::vector<NameClaim> claims;
    // The screen's claim, when there is one, comes first and is capped at kMaxScreenNameLength;
    // each child then follows in diagram order, with the name base of its class.
    if (nameLine >= 0)
        claims.push_back({ValueAfterEquals(lines[nameLine]), QStringLiteral("TMyScreen"), kMaxScreenNameLength});
    for (const ComponentObject& child : diagram.children)
        claims.push_back({child.name, NameBaseOf(child.className)});
    // SettleNames may change a claim's name and then marks it renamed; the target's language and
    // architecture go along with the claims.
    SettleNames(claims, names, m_project.target().Language, m_project.target().Architecture);

    std::vector<ImportRename> renames;
    // Claims are walked in the order they were built: past the screen claim first, then one claim
    // per child.
    auto claim = claims.begin();
    QString screenName;
    if (nameLine >= 0) {
        // The settled screen name, renamed or not, is the name every object rename carries.
        screenName = claim->name;
        if (claim->renamed) {
            renames.push_back({ValueAfterEquals(lines[nameLine]), claim->name, {}});
            // The section line is rewritten here, so the caller has only the ObjectName= lines
            // left to fix.
            lines[nameLine] = lines[nameLine].left(lines[nameLine].indexOf(u'=') + 1) + claim->name;
        }
        ++claim;
    }
    for (ComponentObject& child : diagram.children) {
        if (claim->renamed) {
            // A child "D_Button1" settled as N gives a rename with old name "D_Button1", new name
            // N and the screen name.
            renames.push_back({child.name, claim->name, screenName});
            child.name = claim->name;
        }
        ++claim;
    }
    // Empty when nothing was renamed; the import then shows no message.
    return renames;
}

} // namespace pw
