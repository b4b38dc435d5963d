#pragma once
// The routine InitializeObjects of the driver file, which the generated program calls once at
// start-up: it fills the object tables of every RAM screen (per used kind the count and the link to
// the screen's array, then the screen's object count) and every field of every object kept in RAM,
// with its event pointers.
//
// The values are those of the constant initialisers (ObjectValues.h), with the names of captions,
// fonts and pictures bare in C. A field the object's record type does not declare gets no line (a
// progress bar has no TextAlign), and an object without a font or picture array gets the null
// pointer 0.
#include "codegen/GeneratorState.h"

#include <QString>
#include <QStringList>

namespace pw {

class DisplayObject;
class GeneratedFile;
class TMyScreen;

// The whole routine, from the empty line before its head to its closing line.
void WriteInitializeObjects(GeneratedFile& file, const GeneratorState& g);
QStringList InitializeObjectsLines(const GeneratorState& g);

// The table lines of one screen (N: its 1-based position in the project) and the block of one RAM
// object (an empty line, owner, order, its fields, its event pointers).
QStringList ScreenTableInitLines(const GeneratorState& g, const TMyScreen* screen, int n);
QStringList ObjectInitLines(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order);

} // namespace pw
