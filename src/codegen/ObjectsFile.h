#pragma once
// The objects file: the record types of the target program (one per used object kind and form),
// the colour and text-alignment constants, the screen records and the screen identifiers; in C
// also the external declarations of every object, array and screen, the event routine prototypes,
// the caption arrays and the drawing routine prototypes.
//
//   C       <ProjectName>_objects.h     GenerateObjectsHeaderC
//   Pascal  <ProjectName>_objects.qpas  GenerateObjectsPascal
//   Basic   <ProjectName>_objects.qbas  GenerateObjectsBasic
//
// Each writer first takes the screen census (HasStaticScreens, HasRamScreens and the two counts),
// which every later writer of the run reads: screens are addressed by identifier as soon as one
// screen is static, by pointer otherwise. The field names and their order are the data model the
// declarations, initialisers and runtime routines rely on.
#include "codegen/GeneratorState.h"

#include <QString>

namespace pw {

class GeneratedFile;

// The writer of the run's language; nothing for a language of none.
void GenerateObjectsFile(GeneratorState& g);
void GenerateObjectsHeaderC(GeneratorState& g);
void GenerateObjectsPascal(GeneratorState& g);
void GenerateObjectsBasic(GeneratorState& g);

// Sets HasStaticScreens, HasRamScreens, StaticScreenCount and RamScreenCount from the screens.
void TakeScreenCensus(GeneratorState& g);

// The record types of every kind code set in UsedObjectsTypes, codes ascending (a kind's RAM form
// before its constant form); each type is followed by one empty line.
void WriteObjectTypedefs(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType);
// One record type of a kind code (1 to 18: the form follows the code; 21 to 23 RAM only).
void WriteKindTypedef(GeneratedFile& file, const GeneratorState& g, int code, const QString& coordinateType);
void WriteButtonTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteRoundButtonTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType,
                             bool constantForm);
void WriteLabelTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteImageTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteCircleTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteCircleButtonTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType,
                              bool constantForm);
void WriteBoxTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteRoundBoxTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType,
                          bool constantForm);
void WriteLineTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType, bool constantForm);
void WriteCheckBoxTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType);
void WriteRadioButtonTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType);
void WriteProgressBarTypedef(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType);

// The fields and closing line of one screen record over a kind set (the caller writes the head),
// then one empty line.
void WriteScreenStructFields(GeneratedFile& file, const GeneratorState& g, KindSet kinds, bool constantRecord);
// "const code far" on dsPIC and AVR, "const code" otherwise.
QString GetConstCodeQualifier(const GeneratorState& g);
// C only: the event routine prototypes and the caption array declarations.
void WriteCEventAndCaptionExterns(GeneratedFile& file, const GeneratorState& g);

} // namespace pw
