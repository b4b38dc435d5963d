#pragma once
// The values of an object's fields in the generated program, shared by the constant initialisers
// (ConstInitialisers.h) and InitializeObjects (InitializeObjects.h), so that a constant object and
// an object in RAM with the same properties draw the same: geometry in display pixels, the radius,
// the flags, the font and picture identifiers, the label's font colour, the text alignment; and the
// assignment line form of InitializeObjects, which the event-pointer assignments share.
#include "codegen/GeneratorState.h"

#include <QString>
#include <array>

namespace pw {

class DisplayObject;
class TDgrImage;
class TDgrLabel;

// A design coordinate in display pixels: divided by GridSizeX (or GridSizeY) and rounded to the
// nearest integer, halves to the even neighbour.
int ToDisplayX(const GeneratorState& g, double designValue);
int ToDisplayY(const GeneratorState& g, double designValue);

// The radius of a circle or circle button: its width in display pixels (divided by the snap-grid
// width of the current screen, rounded, halves to even) halved by an integer division that drops
// the remainder. One rule for both forms: a width of 7 gives 3, a width of 5 gives 2.
int CircleRadius(const GeneratorState& g, double designWidth);

// The identifier (GetScreenID) of the screen of that name, for the owner field of its objects.
int OwnerScreenID(const GeneratorState& g, const QString& screenName);

// "1" or "0".
QString Flag(bool value);

// "_taLeft", "_taCenter", "_taRight" for 0, 1, 2; empty for any other value.
QString TextAlignName(int align);

// The address operator of the language: "&" in C, "@" in Pascal and Basic.
QString AddressPrefix(int language);

// The font identifier of a captioned object: the text after the first comma of the last
// FontUsageList entry made of the object's name and a comma (at most 255 characters, trimmed),
// passed through MapDefaultFontName. Empty when the object has no entry, or when its entry still
// holds the font key because the font could not be converted: the object then has no font array.
QString ObjectFontIdentifier(const GeneratorState& g, const QString& objectName);

// The array identifier of an image's picture in ProjectImages; empty when the image has no
// picture or the picture has no array.
QString ImagePictureIdentifier(const GeneratorState& g, const TDgrImage& image);

// The value of a font or picture field: the identifier alone when the resources are stored
// externally, else `prefix` and the identifier. An object without an identifier gets
// the null pointer "0", so that the initialiser or assignment stays valid.
QString ResourceReference(const GeneratorState& g, const QString& identifier, const QString& prefix);

// A label's Font_Color: on the KS0108 family (and its SPI form) the colour code (1 draw, 2 invert)
// or 0 for clear; on the other controllers LibPrefix + "_WHITE" for draw and invert and
// LibPrefix + "_BLACK" for clear.
QString LabelFontColor(const GeneratorState& g, const TDgrLabel& label);

// The value of an event-pointer field: the routine name, or "0" for none.
QString EventValue(const QString& routineName);
// The four routine names in field order (OnUp, OnDown, OnClick, OnPress).
std::array<QString, 4> EventRoutinesOf(const DisplayObject& object);
// The field names OnUpPtr, OnDownPtr, OnClickPtr, OnPressPtr.
const std::array<QString, 4>& EventPtrFieldNames();
// Line and ProgressBar records have no event pointers.
bool HasEventFields(const DisplayObject& object);
// The value InitializeObjects gives an event-pointer field: the routine's address ("@" + name in
// Pascal and Basic), or "0" for none.
QString EventPtrValue(int language, const QString& routineName);
// take(field, value) for each event-pointer field of the object, in field order; nothing for an
// object without them.
template <typename Take>
void ForEachEventPtr(int language, const DisplayObject& object, Take take)
{
    if (!HasEventFields(object))
        return;
    const std::array<QString, 4> routines = EventRoutinesOf(object);
    for (size_t i = 0; i < routines.size(); ++i)
        take(EventPtrFieldNames()[i], EventPtrValue(language, routines[i]));
}

// One assignment line of InitializeObjects: indent ("  " C and Basic, "    " Pascal), the object
// name, "." + field padded to 17 (C) or 21 (Pascal, Basic) characters, "= " or ":= ", the value
// and ";" (not in Basic). Basic names the field Left "Left_".
QString AssignmentLine(int language, QStringView objectName, QStringView field, QStringView value);
// The same with the field part and operator given whole (the lines whose columns differ).
QString AssignmentLiteral(int language, QStringView objectName, QStringView fieldAndOperator, QStringView value);
// The same two, made in line in place of what it held: its room is kept, so that a writer making
// line after line in one string allocates for none of them.
void SetAssignmentLine(QString& line, int language, QStringView objectName, QStringView field, QStringView value);
void SetAssignmentLiteral(QString& line, int language, QStringView objectName, QStringView fieldAndOperator,
                          QStringView value);

} // namespace pw
