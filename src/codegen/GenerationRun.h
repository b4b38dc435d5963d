#pragma once
// The generation run: turns the open project into the files of its code folder.
//
// The project save calls BeginSave at the start of every save, and GenerateCode after the project
// file is written when code is to be generated. The run, in this order:
//   checks   the language is C, Pascal or Basic, the display controller is of a known family, and
//            no screen holds more objects than the target can number (nothing is written
//            otherwise);
//   1        the code folder is created (with its parents); the process's current folder is never
//            changed: every path is absolute;
//   2        FillUsedObjectsTypes;
//   3        SpiPrefix ("SPI_" for the SPI forms of the controllers);
//   4        MakeGenerationTimestamp;
//   5        Writers.CollectProjectImages;
//   6        SetControllerNames;
//   7        the files of the language: the controller header (C, T6963C families only), then
//            Writers.GenerateResources, the objects file (ObjectsFile.h), Writers.GenerateDriver,
//            Writers.GenerateEventsCode, Writers.GenerateMain, Writers.GenerateCompilerProject;
//   8        the caret file (<OutputFolder><ProjectName>_events_code.ini, section POSITION);
//   9        ProjectImages released;
//   10       Writers.GenerateMcuConfigFile when the project asks for the device configuration file;
//   11       the project's code views are refreshed (GenerationProject::ShowGeneratedFiles);
//   12       GenerationCount + 1;
//   13       the resource panel learns whether the binary resource file exists.
// Every file of steps 7 to 10 is written to a staged copy beside it (StagedOutput.h) and all are put
// in place together after step 10, once Writers.CheckProgram found the program they make sound. Any failure throws FileError with its message and ends the run
// there: the staged copies are removed, the files of the previous run stay as they were, nothing
// after it happens (the views are not refreshed, the run is not counted). The events-code file
// goes in place last, each time after the project said it may be written over
// (GenerationProject::BeforeEventsCodeWrite).
#include "codegen/GeneratorState.h"
#include "codegen/StagedOutput.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class TMyScreen;

// What the run reads of the open project, and the views it refreshes when it is done.
class GenerationProject {
public:
    virtual ~GenerationProject() = default;
    virtual std::vector<const TMyScreen*> Screens() const = 0; // project order
    virtual const TMyScreen* CurrentScreen() const = 0;        // nullptr when none
    virtual TargetConfig Target() const = 0;
    // The program option that asks for the device configuration file (step 10).
    virtual bool WritesDeviceConfigFile() const { return true; }
    // The language the settings were changed from while the project was open, 0 for none.
    virtual int LanguageBeforeChange() const { return 0; }
    virtual QString ProjectFileName() const = 0;  // absolute path of the .pnwrt file
    virtual QStringList HandlerNames() const = 0; // sorted, each once
    // The user-code editor: its lines and caret (line and column as the editor counts them).
    virtual QStringList UserCodeLines() const = 0;
    virtual int CaretLine() const = 0;
    virtual int CaretColumn() const = 0;
    // The resource collection's fonts and pictures: its hidden screen of label and image objects
    // (nullptr when the project has none).
    virtual const TMyScreen* ResourceCollection() const { return nullptr; }

    // Right before the run puts its events-code file in place over path, and once before it puts
    // any of its files in place (StagedOutput::Guard): whether the file may be written over
    // (Write), stays as it is (Keep), or the run stops (Stop).
    virtual PutInPlace BeforeEventsCodeWrite(const QString& path) const
    {
        (void)path;
        return PutInPlace::Write;
    }
    // Step 11: load the generated files into the code views.
    virtual void ShowGeneratedFiles() const {}
    // Step 13: while the resource panel is visible its locate button follows the binary resource
    // file's existence.
    virtual void UpdateLocateResourceButton(bool binaryResourceFileExists) const { (void)binaryResourceFileExists; }
};

// A project held in plain fields (tests, benchmarks, and the save's adapter).
struct ProjectSnapshot : GenerationProject {
    std::vector<const TMyScreen*> ScreenList;
    const TMyScreen* Current = nullptr;
    const TargetConfig* TargetSource = nullptr; // read when the run starts; none: an empty target
    bool DeviceConfigFile = true;
    int LanguageBefore = 0;
    QString FileName;
    QStringList Handlers;
    QStringList UserCode;
    int Line = 1;
    int Column = 1;
    const TMyScreen* Resources = nullptr;

    std::vector<const TMyScreen*> Screens() const override { return ScreenList; }
    const TMyScreen* CurrentScreen() const override { return Current; }
    TargetConfig Target() const override { return TargetSource ? *TargetSource : TargetConfig(); }
    bool WritesDeviceConfigFile() const override { return DeviceConfigFile; }
    int LanguageBeforeChange() const override { return LanguageBefore; }
    QString ProjectFileName() const override { return FileName; }
    QStringList HandlerNames() const override { return Handlers; }
    QStringList UserCodeLines() const override { return UserCode; }
    int CaretLine() const override { return Line; }
    int CaretColumn() const override { return Column; }
    const TMyScreen* ResourceCollection() const override { return Resources; }
};

// The values every save sets: the project name and code folder, the grid size of the current
// screen (kept when there is none), CompilerIsRecent, EventsFileExisted; the hit-loop names are
// emptied.
void BeginSave(GeneratorState& g, const GenerationProject& project);

// The code folder of a project for a compiler (its name): <project folder>/<name>_Code/<compiler>/.
QString CodeFolderOf(const QString& projectFileName, const QString& compilerName);
// The project file's name without folder and extension.
QString ProjectNameOf(const QString& projectFileName);

// The files of a run whose names are the longest (the events-code file and the caret file): where
// the file system takes their names, and those of the copies staged beside them, it takes every
// name of the run.
QStringList LongestOutputPaths(const QString& projectFileName, const TargetConfig& target);

// The whole run (see the top of this file). Throws FileError. False when the project stopped it
// at its events-code file (GenerationProject::BeforeEventsCodeWrite): the files not put in place
// yet are dropped, and nothing after that happens.
bool GenerateCode(GeneratorState& g, const GenerationProject& project);

// ----- steps and helpers of the run --------------------------------------------------------------

// The path OutputFolder + ProjectName + suffix of a file a writer starts afresh (GeneratedFile
// creates or empties it).
QString CreateOutputFile(const GeneratorState& g, const QString& suffix);
// Creates the code folder with its parents; a folder that cannot be made is left for the first
// file to report.
void PrepareCodeFolder(const GeneratorState& g);
// Copies "__T6963C.h" (or "__SPIT6963C.h" for the SPI form) from the program's Resources folder
// into the code folder, over an existing copy. Throws FileError when it is missing or cannot be
// copied: the objects header includes it.
void CopyControllerHeader(const GeneratorState& g);
QString ControllerHeaderName(bool spiController);
// GenerationDate (short date) and GenerationTime (long time) of the system's locale.
void MakeGenerationTimestamp(GeneratorState& g, const QDateTime& now = QDateTime::currentDateTime());
// Step 8.
void WriteCaretFile(const GeneratorState& g, int line, int column);
QString CaretFilePath(const GeneratorState& g);
// OutputFolder + the first 8 characters of ProjectName + "_resources" + ".RES": the binary
// resource file as the resources writer names it.
QString BinaryResourceFilePath(const GeneratorState& g);
QString BinaryResourceFilePath(const QString& outputFolder, const QString& projectName);

// The installed compiler's version ("5.60.0.0"), or empty: its folder is the default value of
// "Software\Tessellon\<compiler>" (registry emulation, local machine first, then current user),
// its executable <folder>/<compiler name without "for ">.exe, and the version the fixed file
// information of the executable's version resource.
QString GetCompilerVersion(const QString& compilerName);
// The executable name of one of the eighteen compiler names ("quillC PRO for PIC" gives
// "quillC PRO PIC"); empty for any other name.
QString CompilerExecutableName(const QString& compilerName);
// The file version in a Windows executable's version resource, or empty.
QString ReadExecutableVersion(const QString& path);
bool IsCompilerRecent(const TargetConfig& target);

} // namespace pw
