#pragma once
// The aggregate initialisers of objects in constant form (objects whose Static_ is set, of the nine
// kinds with a constant record type): what follows the " = " of the declaration that
// WriteObjectDeclaration (Declarations.h) writes into the driver file.
//
// One row per line: the opening row (nine blanks and "{" in C, "(" in Pascal and Basic), one row
// per field of the constant record type in field order (nine blanks, the value padded to 22
// columns, ", ", the comment mark, the object name and the field label), the four event rows
// (EventRoutines.h) and the closing row ("};" in C, "); code;" in Pascal, ") code" in Basic, with
// " far" on dsPIC and AVR). The values are those InitializeObjects gives a RAM object
// (ObjectValues.h), with the address operator before captions, fonts and pictures.
//
// The run reaches these writers through GeneratorWriters::WriteConstObjectRow:
// InstallConstInitialisers fills that entry.
#include "codegen/GeneratorState.h"

#include <QString>

namespace pw {

class DisplayObject;
class GeneratedFile;

// Each takes the open file, the name of the object's screen, the object and its order number on
// the screen. Button and Box serve their rounded kinds too.
void WriteConstButtonRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                         const DisplayObject& object, int order);
void WriteConstBoxRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                      const DisplayObject& object, int order);
void WriteConstLabelRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                        const DisplayObject& object, int order);
void WriteConstImageRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                        const DisplayObject& object, int order);
void WriteConstCircleRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                         const DisplayObject& object, int order);
void WriteConstCircleButtonRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                               const DisplayObject& object, int order);
void WriteConstLineRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                       const DisplayObject& object, int order);

// The writer of the object's kind; nothing for check boxes, radio buttons and progress bars.
void WriteConstObjectInitialiser(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                                 const DisplayObject& object, int order);
// The rows WriteConstObjectInitialiser writes, as text.
QStringList ConstObjectRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order);

// Points WriteConstObjectRow of the writers (or of g.Writers) at WriteConstObjectInitialiser.
void InstallConstInitialisers(GeneratorWriters& writers);
void InstallConstInitialisers(GeneratorState& g);

} // namespace pw
