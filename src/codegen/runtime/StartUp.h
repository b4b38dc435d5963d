#pragma once
// The start-up of the generated program: the board's code blocks copied into the driver file
// (Init_MCU, Init_Ext_Mem, Init_ADC and the external-memory read code), Start_TP, and for Pascal
// and Basic InitializeTouchPanel and Calibrate (C gets both from the board connections).
namespace pw {

class GeneratedFile;
class GeneratorState;

void WriteInitMCUCode(GeneratedFile& file, GeneratorState& g);
void WriteExtMemInitCode(GeneratedFile& file, GeneratorState& g);
void WriteADCCode(GeneratedFile& file, GeneratorState& g);
void WriteExtMemReadCode(GeneratedFile& file, GeneratorState& g);
// Start_TP, the last routine of the driver file; Pascal and Basic end the unit after it.
void WriteStartTP(GeneratedFile& file, GeneratorState& g);
// Pascal and Basic: InitializeTouchPanel and, with manual calibration, Calibrate. Nothing for C.
void WriteInitializeTouchPanel(GeneratedFile& file, GeneratorState& g);

} // namespace pw
