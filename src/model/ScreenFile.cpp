// Screen files (".scr"): one screen's diagram and screen section, exported from one project and
// merged into another.
#include "model/Project.h"

#include "diagram/DiagramText.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameSettling.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/BoolText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pw {

namespace {

// The extension is appended only when the name contains it nowhere; a name that already contains
// it anywhere is kept as typed.
QString WithScreenExtension(QString fileName)
{
    if (!fileName.contains(kScreenFileExt))
        fileName += kScreenFileExt;
    return fileName;
}

} // namespace

void Project::ExportScreenToFile(const TMyScreen& screen, const QString& fileName)
{
    WriteTextLines(fileName, ScreenFileLines(screen));
}

bool Project::ExportScreenFromDialog()
{
    // Without a current screen there is nothing to export, and no dialog is shown.
    if (!m_currentScreen)
        return false;
    // The dialog starts in the project's folder when a project is open, and otherwise with an
    // empty folder.
    const QString folder = IsProjectOpen() ? QFileInfo(m_projectFileName).absolutePath() : QString();
    QString fileName = m_fileDialogs->GetSaveFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    // The extension is added before the existence check, so the file tested is the file that would
    // be written.
    fileName = WithScreenExtension(fileName);
    // Any answer but Yes leaves the existing file as it is and ends the export.
    if (QFileInfo::exists(fileName) &&
        dmDialogs().MessageBox(QStringLiteral("Screen with name ") + u'"' + QFileInfo(fileName).fileName() + u'"' +
                                   QStringLiteral(" already exist. Do you want to override it?"),
                               MsgIcon::Warning, MsgButtons::YesNo) != mrYes)
        return false;
    try {
        // A write failure is shown to the user and reported as false rather than passed on.
        ExportScreenToFile(*m_currentScreen, fileName);
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    return true;
}

bool Project::ImportScreenFromDialog()
{
    const QString folder = IsProjectOpen() ? QFileInfo(m_projectFileName).absolutePath() : QString();
    QString fileName = m_fileDialogs->GetOpenFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    try {
        // FileError from reading or checking the file is shown here; any other exception passes on
        // to the caller.
        return ImportScreen(WithScreenExtension(fileName));
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
}

bool Project::ImportScreen(const QString& fileName)
{
    // Only these two cases return false quietly; every later problem in the file throws instead.
    if (!IsProjectOpen() || !QFileInfo(fileName).isFile())
        return false;
    QStringList lines = ReadTextLines(fileName);
    std::vector<ComponentObject> diagrams;
    try {
        // Parse errors are rethrown with the file name attached.
        diagrams = ReadDiagramTexts(lines);
    } catch (const ComponentTextError& e) {
        throw e.InFile(fileName);
    }
    // Only the first parsed object is used, and its class must be the diagram class, with letter
    // case ignored.
    if (diagrams.empty() ||
        diagrams.front().className.compare(QLatin1String(kDiagramClassName), Qt::CaseInsensitive) != 0)
        throw FileError(
            QStringLiteral("Screen file \"%1\" holds no screen diagram.").arg(QDir::toNativeSeparators(fileName)));
    // With no start marker the check below finds no name and throws; with no end marker the
    // section runs to the last line.
    const int sectionStart = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION"));
    int sectionEnd =
        sectionStart < 0 ? -1 : FindSectionLine(lines, QStringLiteral("SCREEN_SECTION_END"), sectionStart + 1);
    if (sectionEnd < 0)
        sectionEnd = int(lines.size());
    bool named = false;
    // The section must hold a line that starts with ScreenName= once leading spaces are trimmed.
    for (int i = sectionStart + 1; sectionStart >= 0 && i < sectionEnd; ++i)
        named = named || lines[i].trimmed().startsWith(QLatin1String("ScreenName="));
    if (!named)
        throw FileError(
            QStringLiteral("Screen file \"%1\" holds no screen section.").arg(QDir::toNativeSeparators(fileName)));
    try {
        // Names are checked before any screen is created, so a bad file leaves the project
        // untouched.
        CheckScreenNames(lines, sectionStart + 1, sectionEnd);
    } catch (const DamagedProjectError& e) {
        throw FileError(QStringLiteral("Screen file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), e.message()));
    }

    // A diagram named D gives the prefix "D_", so an object "Button1" becomes "D_Button1".
    std::unique_ptr<TMyScreen> screen = NewScreen();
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
    const bool startScreenTaken = GetStartScreen() != nullptr;
    // The first ScreenName= line of the section is kept for the name settling below.
    int nameLine = -1;
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        // StartScreen= is tested first and ObjectName= before ScreenName=, so each line is
        // rewritten at most once.
        if (startScreenTaken && line.trimmed().startsWith(QLatin1String("StartScreen="))) {
            lines[i] = line.left(eq + 1) + BoolToText(false);
        } else if (line.contains(QLatin1String("ObjectName="))) {
            // Section lines get the same prefix as the parsed objects, so both hold the same names
            // for the rename pass below.
            lines[i] = line.left(eq + 1) + prefix + ValueAfterEquals(line);
        } else if (line.contains(QLatin1String("ScreenName="))) {
            QString name = ValueAfterEquals(line);
            const auto taken = [&](const QString& n) {
                return IsNameUsed(n) || screen->Name.compare(n, Qt::CaseInsensitive) == 0 ||
                       screen->Diagram->Name.compare(n, Qt::CaseInsensitive) == 0;
            };
            // Appends "_" while the name clashes with a project name or with the new screen's or
            // diagram's name: a taken "Main" becomes "Main_", then "Main__". Appending stops once
            // the name is longer than kMaxScreenNameLength.
            while (taken(name) && name.size() <= kMaxScreenNameLength)
                name += u'_';
            lines[i] = line.left(eq + 1) + name;
            if (nameLine < 0)
                nameLine = i;
        }
    }
    // The renames returned here are matched against the section's already-prefixed object names.
    const std::vector<ImportRename> renames = SettleImportedNames(stored, lines, nameLine);
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const QString& line = lines[i];
        if (!line.contains(QLatin1String("ObjectName=")))
            continue;
        const QString name = ValueAfterEquals(line);
        // Only renames that carry a screen are used, and each is matched on the prefixed name the
        // line now holds.
        const auto renamed = std::find_if(renames.begin(), renames.end(), [&](const ImportRename& r) {
            return !r.screen.isEmpty() && r.oldName == name;
        });
        if (renamed != renames.end())
            lines[i] = line.left(line.indexOf(u'=') + 1) + renamed->newName;
    }

    // The diagram is built from the renamed parsed object, with the project's folder passed as the
    // base path.
    ReadScreenDiagram(*screen, stored, QFileInfo(m_projectFileName).absolutePath(), std::make_shared<ImageReading>());

    TMyScreen* const previous = m_currentScreen;
    const QStringList previousHandlers = m_handlerNames;
    // The screen joins the list before the section lines are loaded; undo then takes it off the
    // end, where it was appended.
    m_screens.push_back(std::move(screen));
    TMyScreen* const added = m_screens.back().get();
    // Announces the removal, takes the screen back out, and restores the handler names and the
    // current screen to what they were before the import.
    const auto undo = [&] {
        emit screenRemoved(*added);
        m_screens.pop_back();
        m_handlerNames = previousHandlers;
        SetCurrentScreen(previous);
    };
    try {
        // On a false result or on any exception the screen is withdrawn, so a failed import adds
        // nothing; exceptions are then passed on.
        if (!LoadScreens(fileName, lines, true)) {
            undo();
            return false;
        }
    } catch (...) {
        undo();
        throw;
    }
    // Colours are applied after the screen has joined, so it shows the project's display colours.
    ApplyDisplayColours();
    setModified(true);
    // The user hears about renames only once the import has succeeded.
    if (!renames.empty())
        dmDialogs().MessageBox(ImportRenamesMessage(renames, QStringLiteral("the imported screen")),
                               MsgIcon::Information, MsgButtons::Ok);
    return true;
}

} // namespace pw
