#pragma once
// The generator state: everything the writers of one generation run share. The project keeps one
// GeneratorState for the life of the program (the generation counter and a few other values live
// across runs); each save and each run set up their part of it before the first file is written,
// and every writer receives it.
//
// Lifetimes:
//   program-wide  GenerationCount, ProjectWasImported;
//   per save      CompilerIsRecent, GridSizeX/Y, ProjectName, OutputFolder, EventsFileExisted,
//                 HitLoopNames (BeginSave in GenerationRun.h);
//   per run       everything else (ResetRunState, then the run's steps).
//
// Writers of later parts of the generator plug in through GeneratorWriters (whole files and the
// constant initialisers) and RuntimeRoutines (the routines of the target program written into the
// driver file). Both write nothing until they are filled.
#include "codegen/KindCodes.h"
#include "model/Constants.h"
#include "model/settings/TargetConfig.h"

#include <QString>
#include <QHash>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

class EventRoutineIndex;
class GeneratedFile;
class GenerationProject;
class GeneratorState;
class StagedOutput;
class TMyScreen;
class DisplayObject;
struct TMyImageList;

// The routines of the target program (drawing, screen selection, touch dispatch, start-up). The
// writers here call them at fixed places; every call writes into the file it is given and throws
// FileError when a write fails. The base class writes nothing.
class RuntimeRoutines {
public:
    virtual ~RuntimeRoutines() = default;
    // Last writer of the driver file: every runtime routine; sets ScreenAccessPrefix.
    virtual void WriteDriverRoutines(GeneratedFile&, GeneratorState&) {}
    // Pascal and Basic InitializeTouchPanel and Calibrate; nothing for C. Last step of
    // WriteObjectDeclarations.
    virtual void WriteInitializeTouchPanel(GeneratedFile&, GeneratorState&, const QString& prefix) { (void)prefix; }
    // C board connections: the A/D set-up code and the external-memory read code.
    virtual void WriteADCCode(GeneratedFile&, GeneratorState&) {}
    virtual void WriteExtMemReadCode(GeneratedFile&, GeneratorState&) {}
    // The touch runtime's global variables (driver file, after the global variables).
    virtual void WriteTouchVariables(GeneratedFile&, GeneratorState&) {}
};

// The writers of the later parts of the generator, called by the run in its order (C, Pascal and
// Basic alike: each writer branches on the language itself). An empty entry writes nothing.
struct GeneratorWriters {
    using Step = std::function<void(GeneratorState&)>;
    // Step 5: fills ProjectImages from the screens and the resource collection.
    Step CollectProjectImages;
    // Step 7, in this order after the controller header: resources (fonts and images, or the
    // binary resource file), [objects file], driver file, events-code file, main file, compiler
    // project file.
    Step GenerateResources;
    Step GenerateDriver;
    Step GenerateEventsCode;
    Step GenerateMain;
    Step GenerateCompilerProject;
    // Step 10, when WriteDeviceConfigFile is set.
    Step GenerateMcuConfigFile;
    // After step 10, before the files are put in place: the check of the program written, which
    // throws FileError to end the run as a failure (ProgramCheck.h).
    Step CheckProgram;
    // The constant initialiser of one object in constant form, following the " = " line of its
    // declaration (order: the object's order number on its screen).
    std::function<void(GeneratedFile&, GeneratorState&, const QString& screenName, const DisplayObject& object,
                       int order)>
        WriteConstObjectRow;
};

// The names of the target graphics library for the controller family.
struct ControllerNames {
    QString LibName, LibPrefix, DrawColorName, ClearColorName, InvertColorName, XorModeName;
    QString DotSuffix, RectangleSuffix, BoxSuffix, CircleSuffix, LineSuffix;
    QString FontRoutineName, ImageRoutineName;
    bool operator==(const ControllerNames&) const = default;
};

// A font key's character range in the run (see MergeFontCharRanges): the range the font is
// converted with, widened over every captioned object that uses the same face, size and style.
struct FontCharRange {
    QString FaceName;
    int Size = 0;
    int Style = 0;
    int StartChar = 0;
    int EndChar = 0;
};

class GeneratorState {
public:
    GeneratorState();
    ~GeneratorState();

    // ----- plug-ins -------------------------------------------------------------------------------
    GeneratorWriters Writers;
    std::shared_ptr<RuntimeRoutines> Runtime; // never null
    RuntimeRoutines& runtime() const { return *Runtime; }

    // ----- inputs of the run (set by the run from its project; read only) ------------------------
    const GenerationProject* Project = nullptr;
    TargetConfig Target;
    // The language the settings were changed from while this project was open (0: none), whose
    // routines a new language's events-code file carries over.
    int LanguageBeforeChange = 0;
    bool WriteDeviceConfigFile = true;     // step 10 of the run
    std::vector<const TMyScreen*> Screens; // project order
    QStringList HandlerNames;              // the project's event routines, sorted, each once
    QString ProjectFileName;
    const TargetConfig& target() const { return Target; }
    int Language() const { return Target.Language; } // 1 C, 2 Pascal, 3 Basic
    TArchitecture Architecture() const { return Target.Architecture; }
    // dsPIC and AVR put the word "far" into every code-memory qualifier (WritesFarForms).
    bool FarArchitecture() const;

    // ----- program-wide ---------------------------------------------------------------------------
    int GenerationCount = 0; // completed runs since start or New Project
    bool ProjectWasImported = false;

    // ----- per save -------------------------------------------------------------------------------
    bool CompilerIsRecent = false;
    int GridSizeX = 1;
    int GridSizeY = 1;
    QString ProjectName;  // project file name without folder and extension
    QString OutputFolder; // absolute, ends with "/"
    bool EventsFileExisted = false;
    // The six hit-loop names of the touch-dispatch writers (array, count field, local variable,
    // accessor, order variable, exec variable).
    std::array<QString, 6> HitLoopNames;

    // ----- per run --------------------------------------------------------------------------------
    KindSet UsedObjectsTypes = 0;
    KindSet UsedObjectsTypesRam = 0;
    KindSet UsedObjectsTypesStatic = 0;
    bool HasStaticObjects = false;
    bool HasRamObjects = false;
    QString SpiPrefix;
    ControllerNames Names; // SetControllerNames
    QString GenerationDate, GenerationTime;
    std::shared_ptr<TMyImageList> ProjectImages; // step 5 to step 9 (the resources part's type)
    QString ScreenAccessPrefix;                  // set by the runtime routines
    QStringList FontUsageList;                   // resources step to the end of the driver file
    // Object name to the value of its FontUsageList entry (the last entry wins), kept for the
    // writers that look fonts up object by object; rebuilt whenever the list has changed.
    struct FontUsageIndex {
        QStringList Source;
        QHash<QString, QString> ByObject;
    };
    mutable FontUsageIndex FontUsageLookup;
    std::vector<FontCharRange> FontRanges; // merged character ranges of the run's fonts
    QString ResourceFileName;              // binary resource file name, or empty
    bool HasRamScreens = false;            // screen census of the objects-file writer
    bool HasStaticScreens = false;
    int RamScreenCount = 0;
    int StaticScreenCount = 0;
    bool HasMissingFields = false; // board connections
    QString MissingBoardFields;
    QStringList MissingFieldNames; // the same names, one an entry
    int MissingFieldCount = 0;
    quint16 LibrarySet = 0; // compiler project
    bool CompilerProjectChanged = false;
    // The run's files, staged until every one was written (StagedOutput.h); null outside a run,
    // where the writers write the files themselves.
    std::shared_ptr<StagedOutput> Staging;
    // Given to each run's staged output (StagedOutput::SetWriteHook): the tests' seam at the run's
    // writes. Kept from run to run.
    std::function<void(const QString& finalPath)> StagedWriteHook;
    // The events-code file as the run wrote it (Pascal and Basic), read back once to close its
    // unit: its lines and the routines it defines, which the completion of missing routines takes
    // over instead of reading and indexing the file again (null when it was not read back).
    struct EventsCodeRead {
        QString Path;
        QStringList Lines;
        std::shared_ptr<const EventRoutineIndex> Routines;
    };
    std::shared_ptr<EventsCodeRead> EventsCodeWritten;

    // Clears every per-run value (controller names included) before a run sets them up.
    void ResetRunState();
};

// ----- used-kind analysis ------------------------------------------------------------------------

// Recomputes the three used-kind sets and both flags from all screens.
void FillUsedObjectsTypes(GeneratorState& g);
void FillUsedObjectsTypes(const std::vector<const TMyScreen*>& screens, KindSet& all, KindSet& ram, KindSet& statics,
                          bool& hasStaticObjects, bool& hasRamObjects);

// ----- controller names --------------------------------------------------------------------------

// The names of the controller family (1 to 5, 0 none) for an SPI prefix and resource placement.
// A family of none leaves the library, colour and suffix names empty.
ControllerNames ControllerNamesFor(int family, const QString& spiPrefix, bool resourcesInCode);
// Sets g.Names from the target (controller family, resource storage) and g.SpiPrefix.
void SetControllerNames(GeneratorState& g);

// ----- compiler version ---------------------------------------------------------------------------

// Whether a compiler version ("5.60.0.0") reaches the threshold of the architecture: PIC 5.3,
// dsPIC and AVR 5.2, PIC32 2.0, ARM always, every other architecture never. The major number is
// compared first, then the minor number read as a decimal fraction (5.3 is below 5.60, 10.0 above
// both). A version that is not made of decimal numbers joined by dots is not recent.
bool IsCompilerVersionRecent(const QString& version, TArchitecture architecture);

} // namespace pw
