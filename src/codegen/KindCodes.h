#pragma once
// Object kind codes: the one-byte number the generator gives each object of a screen, shared by
// every writer, the per-kind counts and the used-kind sets.
//
//   1/2 Button, 3/4 Round Button, 5/6 Label, 7/8 Image, 9/10 Circle, 11/12 Circle Button,
//   13/14 Box, 15/16 Rounded Box, 17/18 Line: the odd code is the object in RAM, the even code the
//   constant object (chosen by its Static_);
//   19, 20 reserved (no class carries them, nothing is generated for them);
//   21 CheckBox, 22 RadioButton, 23 ProgressBar: one code each, always RAM objects;
//   0 any other control (group blocks included).
//
// For each code the table below gives the names the generated program uses for it.
#include <QString>
#include <cstdint>

namespace pw {

class DiagramControl;
class DisplayObject;

enum TObjectKindCode : uint8_t {
    kcNone = 0,
    kcButton = 1,
    kcCButton = 2,
    kcButtonRound = 3,
    kcCButtonRound = 4,
    kcLabel = 5,
    kcCLabel = 6,
    kcImage = 7,
    kcCImage = 8,
    kcCircle = 9,
    kcCCircle = 10,
    kcCircleButton = 11,
    kcCCircleButton = 12,
    kcBox = 13,
    kcCBox = 14,
    kcBoxRound = 15,
    kcCBoxRound = 16,
    kcLine = 17,
    kcCLine = 18,
    kcCheckBox = 21,
    kcRadioButton = 22,
    kcProgressBar = 23,
};
constexpr int kMaxKindCode = 23;

// A set over the kind codes: bit n stands for code n.
using KindSet = uint32_t;
constexpr bool HasKind(KindSet set, int code)
{
    return code >= 0 && code < 32 && ((set >> code) & 1u);
}
constexpr KindSet KindBit(int code)
{
    return KindSet(1) << code;
}

// True for the codes that name an object kind (1 to 18 and 21 to 23).
constexpr bool IsKnownKindCode(int code)
{
    return (code >= 1 && code <= 18) || (code >= 21 && code <= 23);
}
// True for the even codes 2 to 18.
constexpr bool IsConstantKindCode(int code)
{
    return code >= 2 && code <= 18 && code % 2 == 0;
}

// The design object behind a control, or nullptr for a group block or any other control.
const DisplayObject* KnownObject(const DiagramControl* control);
// The code of a control: from its class and, for the nine kinds with two forms, its Static_.
int ObjectKindCodeOf(const DiagramControl* control);
int ObjectKindCodeOf(const DisplayObject& object);

// Names of a kind code in the generated program.
struct KindNames {
    const char* StructTag;        // struct tag: "Button", "CButton", ..., "CheckBox"
    const char* TypeName;         // "TButton", "TCButton", ...
    const char* ArrayName;        // screen-record table field and array name: "Buttons", "CButtons", ...
    const char* BasicElementType; // element type of the Basic screen-record table ("Tlabel" for 5)
    int CTypeWidth;               // total width of the C declaration type text ("  TButton" + blanks)
    int CPointerWidth;            // total width of the C pointer type text ("  TButton" + blanks + "*")
    const char* DrawPrototype;    // C prototype of the drawing routine
};
// The names of a known code; codes without a kind give a row of empty names.
const KindNames& KindNamesOf(int code);

} // namespace pw
