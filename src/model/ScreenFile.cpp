// Screen files (".scr"): one screen's diagram and screen section, exported from one project and
// merged into another.
#include "model/Project.h"

#include "diagram/DiagramText.h"
#include "model/DisplayObjects.h"
#include "model/ProjectFileFormat.h"
#include "platform/BoolText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

QString WithScreenExtension(QString fileName)
{
    if (!fileName.contains(kScreenFileExt))
        fileName += kScreenFileExt;
    return fileName;
}

bool ScreenNameTaken(const std::vector<std::unique_ptr<TMyScreen>>& screens, const TMyScreen& added,
                     const QString& name)
{
    if (added.Name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& screen : screens)
        if (screen->Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void Project::ExportScreenToFile(const TMyScreen& screen, const QString& fileName)
{
    WriteTextLines(fileName, ScreenFileLines(screen));
}

bool Project::ExportScreenFromDialog()
{
    if (!CurrentScreen)
        return false;
    const QString folder = IsProjectOpen() ? QFileInfo(ProjectFileName).absolutePath() : QString();
    QString fileName = m_fileDialogs->GetSaveFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    fileName = WithScreenExtension(fileName);
    if (QFileInfo::exists(fileName) &&
        dmDialogs().MessageBox(QStringLiteral("Screen with name ") + u'"' + QFileInfo(fileName).fileName() + u'"' +
                                   QStringLiteral(" already exist. Do you want to override it?"),
                               MsgIcon::Warning, MsgButtons::YesNo) != mrYes)
        return false;
    try {
        ExportScreenToFile(*CurrentScreen, fileName);
    } catch (const FileError& e) {
        ReportError(e.message());
        return false;
    }
    return true;
}

bool Project::ImportScreenFromDialog()
{
    const QString folder = IsProjectOpen() ? QFileInfo(ProjectFileName).absolutePath() : QString();
    QString fileName = m_fileDialogs->GetOpenFileName(ProjectFileDialogs::Kind::Screen, folder);
    if (fileName.isEmpty())
        return false;
    try {
        return ImportScreen(WithScreenExtension(fileName));
    } catch (const FileError& e) {
        ReportError(e.message());
        return false;
    }
}

bool Project::ImportScreen(const QString& fileName)
{
    if (!IsProjectOpen() || !QFileInfo(fileName).isFile())
        return false;
    QStringList lines = ReadTextLines(fileName);
    std::vector<ComponentObject> diagrams;
    try {
        diagrams = ReadDiagramTexts(lines);
    } catch (const ComponentTextError& e) {
        throw e.InFile(fileName);
    }
    if (diagrams.empty() ||
        diagrams.front().className.compare(QLatin1String(kDiagramClassName), Qt::CaseInsensitive) != 0)
        throw FileError(
            QStringLiteral("Screen file \"%1\" holds no screen diagram.").arg(QDir::toNativeSeparators(fileName)));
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
        CheckScreenNames(lines, sectionStart + 1, sectionEnd);
    } catch (const DamagedProjectError& e) {
        throw FileError(QStringLiteral("Screen file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), e.message()));
    }

    std::unique_ptr<TMyScreen> screen = NewScreen();
    const QString prefix = screen->Diagram->Name + u'_';

    // The objects are renamed in the parsed diagram, so only their names change; the diagram
    // keeps the new screen's own name.
    ComponentObject stored = diagrams.front();
    stored.name = screen->Diagram->Name;
    for (ComponentObject& child : stored.children)
        if (!child.name.isEmpty())
            child.name = prefix + child.name;

    // A project has one start screen: the screen comes in as the file says, unless the project
    // has its start screen already. Settled before the screen is registered, so that every view
    // of it shows the flag the project keeps.
    const bool startScreenTaken = GetStartScreen() != nullptr;
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        if (startScreenTaken && line.trimmed().startsWith(QLatin1String("StartScreen="))) {
            lines[i] = line.left(eq + 1) + BoolToText(false);
        } else if (line.contains(QLatin1String("ObjectName="))) {
            lines[i] = line.left(eq + 1) + prefix + ValueAfterEquals(line);
        } else if (line.contains(QLatin1String("ScreenName="))) {
            QString name = ValueAfterEquals(line);
            while (ScreenNameTaken(Screens, *screen, name))
                name += u'_';
            lines[i] = line.left(eq + 1) + name;
        }
    }

    ReadScreenDiagram(*screen, stored, QFileInfo(ProjectFileName).absolutePath(), std::make_shared<ImageReading>());

    TMyScreen* const previous = CurrentScreen;
    const QStringList previousHandlers = HandlerNames;
    Screens.push_back(std::move(screen));
    TMyScreen* const added = Screens.back().get();
    const auto undo = [&] {
        emit screenRemoved(*added);
        Screens.pop_back();
        HandlerNames = previousHandlers;
        SetCurrentScreen(previous);
    };
    try {
        if (!LoadScreens(fileName, lines, true)) {
            undo();
            return false;
        }
    } catch (...) {
        undo();
        throw;
    }
    ApplyDisplayColours();
    DiagramModified = true;
    return true;
}

} // namespace pw
