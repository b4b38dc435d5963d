#pragma once
// The declarations section of the generated program: every screen and every design object as a
// variable or constant of the target language, screen by screen in project order, with the
// caption arrays, the object pointer arrays and, after the last screen, the screen tables (Pascal,
// Basic) and the working copy of the current screen.
//
// The C objects header calls WriteObjectDeclarations with the prefix "extern " and gets external
// declarations only (no initialisers, caption arrays or array entries); the driver files of the
// three languages call it with an empty prefix and get the definitions. In Pascal and Basic the
// section ends the interface part ("implementation" / "implements"), followed by the runtime's
// WriteInitializeTouchPanel.
//
// The initialiser of an object in constant form is written by GeneratorWriters::WriteConstObjectRow
// (nothing while it is not set).
#include "codegen/GeneratorState.h"

#include <QString>

namespace pw {

class DisplayObject;
class GeneratedFile;
class TMyScreen;

void WriteObjectDeclarations(GeneratedFile& file, GeneratorState& g, const QString& prefix);
// One object: its declaration, and with an empty prefix its initialiser (constant form) and its
// caption array. order: the object's order number on its screen.
void WriteObjectDeclaration(GeneratedFile& file, GeneratorState& g, const DisplayObject& object,
                            const QString& screenName, int order, const QString& prefix);
// Hands an object in constant form to the initialiser writer.
void WriteConstObjectRow(GeneratedFile& file, GeneratorState& g, const QString& screenName, const DisplayObject& object,
                         int order);
// One screen record. affix: "extern " (C header), empty (driver files) or the suffix the
// events-code writers pass; a static screen with a blank affix gets its constant initialiser.
void WriteScreenDeclaration(GeneratedFile& file, GeneratorState& g, const TMyScreen* screen, const QString& affix);
// WriteScreenDeclaration for every screen in project order.
void WriteScreenDeclarations(GeneratedFile& file, GeneratorState& g, const QString& suffix);
// The one-line declaration of a screen record that WriteScreenDeclaration writes for a screen in
// RAM, or for a static one with an affix that is not blank (the forms without an initialiser).
QString ScreenDeclarationLine(int language, bool far, const QString& name, bool staticScreen, const QString& affix);
// Those lines for every screen in project order (an affix that is not blank).
QStringList ScreenDeclarationLines(const GeneratorState& g, const QString& affix);

// The declaration type text of a kind code: C "  TButton" padded to the kind's width, Pascal
// " : TButton", Basic " as TButton".
QString ObjectTypeText(int language, int code);
// The caption buffer length of a captioned object: the larger of MaxLength and the caption's
// length (a buffer is never shorter than its caption).
int CaptionBufferLength(const DisplayObject& object);
// True for the kinds with a caption array: Label, the three button kinds, check box, radio button
// and progress bar.
bool HasCaptionArray(const DisplayObject& object);

} // namespace pw
