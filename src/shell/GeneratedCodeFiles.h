#pragma once
// Which files of a code folder the generated-code views show, and the compiler a project is
// opened in.
#include <QString>
#include <QStringList>

namespace pw {

class ProgramSettings;

// The generated sources of the code folder that get a view, in name order: for C (language 1)
// the ".c" files, then the ".h" files except the controller header; for Pascal (2) ".qpas", for
// Basic (3) ".qbas"; of those only the project's main, driver, objects and resources files (and
// the objects and resources headers of C). The events-code file is the user code's, not listed.
QStringList GeneratedCodeFiles(const QString& codeFolder, const QString& projectName, int language);

// The caret of the user-code editor kept beside the events-code file ("<events file>.ini",
// section POSITION: Line default 0, Column default 1).
struct CaretPosition {
    int Line = 0;
    int Column = 1;
};
CaretPosition ReadCaretFile(const QString& eventsFile);

// The compiler of a compiler box text (matched without regard to case): its executable name and
// the extension of its project file; empty for a text outside the eighteen compilers.
struct CompilerInfo {
    QString ExecutableName;
    QString ProjectExtension;
};
CompilerInfo CompilerOf(const QString& compilerBoxText);

// How the compiler is started: the program and the arguments (the compiler project file is one
// argument of its own, never part of a command text). The program comes from Settings.ini,
// section "Compilers", key = compiler box text; else from the registry's install folder of the
// compiler + executable name + ".exe". Empty program: not installed.
struct CompilerCommand {
    QString Program;
    QStringList Arguments;
};
CompilerCommand FindCompilerCommand(const QString& compilerBoxText, const QString& compilerProjectFile,
                                    const QString& settingsIniPath);

} // namespace pw
