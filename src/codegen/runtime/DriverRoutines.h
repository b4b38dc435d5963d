#pragma once
// The runtime routines of the driver file in their fixed order, the screen routines
// SetCurrentMyScreenByIndex and DrawScreen, and the plug-in that hands them to the generator.
#include "codegen/GeneratorState.h"

namespace pw {

class GeneratedFile;

// Every runtime routine, in order; sets g.ScreenAccessPrefix after DrawScreen.
void WriteDriverRoutines(GeneratedFile& file, GeneratorState& g);
void WriteSetCurrentMyScreenByIndex(GeneratedFile& file, GeneratorState& g);
// One branch of SetCurrentMyScreenByIndex: from CScreens (staticScreens) or DScreens.
void WriteCurrentMyScreenCopy(GeneratedFile& file, GeneratorState& g, bool staticScreens);
void WriteDrawScreen(GeneratedFile& file, GeneratorState& g);
// The value WriteDriverRoutines gives g.ScreenAccessPrefix.
QString ScreenAccessPrefixFor(const GeneratorState& g);

// The runtime routines as the generator's plug-in.
class TargetRuntimeRoutines : public RuntimeRoutines {
public:
    void WriteDriverRoutines(GeneratedFile& file, GeneratorState& g) override;
    void WriteInitializeTouchPanel(GeneratedFile& file, GeneratorState& g, const QString& prefix) override;
    void WriteADCCode(GeneratedFile& file, GeneratorState& g) override;
    void WriteExtMemReadCode(GeneratedFile& file, GeneratorState& g) override;
    void WriteTouchVariables(GeneratedFile& file, GeneratorState& g) override;
};

// Makes g use the target runtime routines.
void InstallTargetRuntime(GeneratorState& g);

} // namespace pw
