#pragma once
// The target compiler's project file (<OutputFolder><ProjectName><extension>): created once from
// a template of the language; afterwards only its device and clock lines, its library section and
// its list of source files are brought in line with the project, so the settings the user made in
// the compiler survive.
#include <QString>
#include <QStringList>

#include "model/Constants.h"

namespace pw {

class GeneratorState;
struct RunMessages;

// ".qcppi", ".qpppi", ".qbppi", ... for the language (1 C, 2 Pascal, 3 Basic) and architecture.
QString CompilerProjectExtension(int language, TArchitecture architecture);
// The source extension of the sources a compiler project file lists, from its own extension
// (".qcp.." C, ".qpp.." Pascal, ".qbp.." Basic); empty for any other file.
QString SourceExtensionOfProjectFile(const QString& path);

// The library bits of the run (LibrarySet).
quint16 ComputeLibrarySet(const GeneratorState& g);
// The libraries the generated code needs, in the order the compiler is given them.
QStringList WantedLibraries(quint16 librarySet, int language, TArchitecture architecture);

// The lines of a new project file.
QStringList NewCompilerProjectLines(const GeneratorState& g);
// Brings an existing file's lines in line with the project; true when something changed.
bool UpdateCompilerProjectLines(QStringList& lines, const GeneratorState& g);
// The library section of existing lines: the wanted libraries that are missing are added; when
// anything changed (changedBefore included) the section is rewritten. A file without a library
// section gets one. Returns whether anything changed.
bool UpdateLibraryList(QStringList& lines, const QStringList& wanted, bool changedBefore);

// Adds "File<N>=<name>" to the file list of a section ("[FILES]", "[HEADERS]") unless the name
// is listed there already (letter case ignored). False when the section or its count line is
// missing or holds no number, or when the name is listed.
bool AddFileToSection(QStringList& lines, const QString& section, const QString& name);

// After an XML project import: the resources file is added to every compiler project file of the
// project's code folders (C projects also list the two headers). Clears ProjectWasImported.
void AddResourcesToCompilerProjects(GeneratorState& g);

// The compiler-project step of the run. A changed library selection of an existing file adds the
// notice to messages.
void GenerateCompilerProject(GeneratorState& g, RunMessages& messages);

extern const QString kLibrarySelectionChangedNotice;

} // namespace pw
