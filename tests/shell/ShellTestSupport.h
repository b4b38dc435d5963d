#pragma once
// Projects for the shell tests, made through the project's own API: a settings store on the
// shipped boards, one screen with a few objects, saved to a project file.
#include "model/files/CopyFolder.h"
#include "designer/DesignerGeometry.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/DrawnExtent.h"
#include "model/Project.h"
#include "model/ProjectServices.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "shell/AppFonts.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QString>
#include <QThread>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>

#include <functional>
#include <future>

namespace pw::test {

struct ExampleSpec {
    QString compiler;                         // compiler box text
    QString controller;                       // "KS0108", "T6963C"
    QString size;                             // "128x64"
    QString board = QStringLiteral("Custom"); // a board of data/Board Defs, or "Custom"
    bool externalResources = false;           // fonts and images in a binary resource file
};

// The faces the program registers at start-up, registered once for the test program: every
// registration tells the application its fonts changed, which forgets every caption measured.
inline void RegisterStartUpFonts()
{
    static const int registered = RegisterBundledFonts();
    (void)registered;
}

// Sizes the objects of every screen as the designer does when the screen becomes current, with
// captions measured in the faces the program registers at start-up: a project saved after this
// opens as it was written, unmodified.
inline void SizeAsTheDesigner(Project& project)
{
    RegisterStartUpFonts();
    const DisplayContext& display = *project.displayContext();
    for (const auto& screen : project.Screens()) {
        const SnapGrid& grid = screen->Diagram->Grid;
        ApplyMinimumSizesWithin(*screen->Diagram, display.measurer(),
                                DisplayArea(display.DisplayWidth, display.DisplayHeight, grid.SizeX, grid.SizeY));
    }
}

// Sets a fresh settings store to the target of spec, as the settings dialog would; a project made
// on it does not generate code when saved.
inline void ConfigureTarget(SettingsController& controller, ProgramSettings& settings, const ExampleSpec& spec)
{
    controller.Initialize();
    controller.SelectComboItem(SettingsField::Board, spec.board);
    controller.SelectComboItem(SettingsField::Compiler, spec.compiler);
    controller.SelectComboItem(SettingsField::Controller, spec.controller);
    controller.SelectComboItem(SettingsField::DisplaySize, spec.size);
    if (spec.externalResources)
        controller.SetChecked(SettingsField::ResourcesExternal, true);
    settings.GenerateCodeOnSave = false;
}

// A project of its own on the target of spec, with its file name set to path: what a test writes a
// project file with, as the designer would.
struct ProjectOnTarget {
    ProjectOnTarget(const QString& path, const ExampleSpec& spec)
        : project((ConfigureTarget(controller, settings, spec), settings))
    {
        controller.SetProject(&project);
        project.SetProjectFileName(path);
    }
    ProgramSettings settings;
    SettingsController controller{settings};
    Project project;
};

// Writes a project of one screen (a button with an OnUp routine, a label, a box) to path, sized as
// the designer sizes it.
inline void WriteProject(const QString& path, const ExampleSpec& spec)
{
    ProjectOnTarget made(path, spec);
    Project& project = made.project;
    project.AddScreen();
    const DisplayContext& context = *project.displayContext();
    auto add = [&](ObjectKind kind, double left, double top) {
        auto control = CreateDisplayObject(kind, context);
        if (auto* block = dynamic_cast<Block*>(control.get()))
            block->SetBounds(left, top, block->Width(), block->Height());
        auto* object = control.get();
        project.CurrentScreen()->Diagram->AddControl(std::move(control));
        return object;
    };
    if (auto* button = dynamic_cast<TDgrButton*>(add(ObjectKind::Button, 4, 4)))
        button->OnUp = QStringLiteral("Button1Up");
    add(ObjectKind::Label, 4, 40);
    add(ObjectKind::Box, 70, 8);
    SizeAsTheDesigner(project);
    project.files().SaveProject(path, false, false);
}

// A user folder whose Settings.ini keeps the tip of the day from showing at start-up (it would
// take the keyboard focus from the window under test).
inline void PrepareUserFolder(const QString& user)
{
    QDir().mkpath(user);
    qputenv("PANELWRIGHT_USER_DIR", user.toLocal8Bit());
    QFile settings(user + QStringLiteral("/Settings.ini"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly))
        settings.write("[ShowToolTip]\r\nShowOnStartUp=False\r\n");
}

// A user folder of the test's own inside work (PANELWRIGHT_USER_DIR) and the demo project of
// WriteProject written beside it; returns the project's path.
inline QString PrepareDemoProject(const QString& workFolder)
{
    PrepareUserFolder(workFolder + QStringLiteral("/user"));
    const QString project = workFolder + QStringLiteral("/Demo.pnwrt");
    WriteProject(project, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    return project;
}

// Every generated file under a folder (sub-folders too) by relative path, CR taken out and the
// run's time stamp replaced, so that two runs of one project compare equal; INI files are left out.
inline QMap<QString, QString> GeneratedFiles(const QString& folder)
{
    QMap<QString, QString> files;
    const QRegularExpression stamp(QStringLiteral("^ +(\\d{1,2} \\w{3} \\d{4}|\\d{1,2}:\\d{2}:\\d{2}.*)$"),
                                   QRegularExpression::MultilineOption);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".ini")))
            continue;
        QFile file(path);
        QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
        text.remove(u'\r').replace(stamp, QStringLiteral("<time>"));
        files.insert(QDir(folder).relativeFilePath(path), text);
    }
    return files;
}

// Serves this thread's events until done() or the time is up; returns done().
inline bool ServeUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

// Runs a blocking call (a second start's client) on another thread while this thread serves.
template <typename F>
auto WhileServing(F&& call)
{
    auto result = std::async(std::launch::async, std::forward<F>(call));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return result.get();
}

// The project file dialogs, answering with the paths given, in turn.
class ScriptedFileDialogs : public ProjectFileDialogs {
public:
    QStringList answers; // none left: cancelled
    QString GetOpenFileName(Kind, const QString&) override { return Next(); }
    QString GetSaveFileName(Kind, const QString&) override { return Next(); }
    QString GetFolder(const QString&) override { return Next(); }

private:
    QString Next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// A test's own folders: a user folder (no layouts, no settings but the tip's) and a saved C project
// "Demo.pnwrt" for a 128 x 64 KS0108 display beside it.
struct ShellTestFolder {
    ShellTestFolder()
    {
        user = work.filePath(QStringLiteral("user"));
        PrepareUserFolder(user);
        project = work.filePath(QStringLiteral("Demo.pnwrt"));
        WriteProject(project,
                     {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    }

    // A copy of the shipped Thermostat example in the folder of that name inside work: the path of
    // its project file, empty when the copy failed.
    QString CopyOfThermostat(const QString& folder) const
    {
        const QString copy = work.filePath(folder);
        if (!CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), copy, QStringLiteral("*.*")))
            return {};
        return copy + QStringLiteral("/Thermostat.pnwrt");
    }

    QTemporaryDir work;
    QString user;
    QString project;
};

// Counts the events of one type an object gets.
class EventCount : public QObject {
public:
    EventCount(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Lets the window finish what the last step posted: layouts, repaints, the first paint of the
// widgets it showed.
inline void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Takes out of the user-code editor the text from the empty line before the routine that begins
// with header to the end: the empty routine a run wrote for a routine the project names, which the
// test then writes anew. False when the editor holds no such routine.
inline bool RemoveTrailingRoutine(QPlainTextEdit& editor, const QString& header)
{
    const qsizetype at = editor.toPlainText().indexOf(QStringLiteral("\n\n") + header);
    if (at < 0)
        return false;
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(at));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace pw::test
