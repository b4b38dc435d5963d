#pragma once
// The resources step of a generation run: the fonts and pictures of the project become constant
// arrays in the resources file of the language (ProjectName + "_resources" + extension, for C
// also the header "_resources.h"), or, with resources stored outside the program, the binary
// resource file and the declarations of the addresses in it (BinaryResources.h).
//
// The resources file:
//   Pascal  "unit <name>_resources;" and an empty line; Basic "module <name>_resources" and an
//           empty line; C nothing;
//   fonts   one array per font key, in key order, as the font importer wrote it from its
//           declaration on, made code-memory constants: C "const code char" (dsPIC and AVR:
//           "const code far char"), Pascal " code; " (+ " far;") and Basic " code " (+ " far")
//           after the closing line;
//   pictures one array per picture, in the order of registration (PicturePacking.h), each
//           followed by an empty line;
//   Pascal / Basic an empty line, "implementation" / "implements", an empty line, "end.".
// The C header declares every array of the file, fonts first: "const code char X[N];".
//
// A font the importer cannot convert gets no array: its objects are drawn with the display
// library's own font instead. Such fonts, pictures that cannot be shown and a binary resource
// file that could not be written make one warning of the run's messages; the run goes on. A
// failing write of the resources file ends the run (FileError).
#include "codegen/GeneratorState.h"

#include <QString>

#include <memory>

namespace pw {

struct ResourceProblems;
struct RunMessages;

// GenerateResources and CollectProjectImages in the run's extension points. The step's warning
// goes to messages, for the caller to show when the run is over (as InstallOutputWriters);
// without messages it is shown when the step ends.
void InstallResourceWriters(GeneratorWriters& writers, std::shared_ptr<RunMessages> messages = nullptr);

// The whole step (both forms); its problems become one warning of `messages`.
void GenerateResources(GeneratorState& g, RunMessages& messages);
// The same, the warning shown at the end of the step (also when a write ends the run).
void GenerateResources(GeneratorState& g);
// The two forms; problems are collected, not shown.
void GenerateResourcesSource(GeneratorState& g, ResourceProblems& problems);
void GenerateResourcesBinary(GeneratorState& g, ResourceProblems& problems);

// The binary resource writer's note of the file it wrote (name without folder).
void SetResourceFileName(GeneratorState& g, const QString& name);

} // namespace pw
