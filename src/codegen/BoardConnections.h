#pragma once
// The blocks of the driver file that come from the board and touch-panel settings: the extern
// memory interface, the board connections (display-module pins, backlight, touch-panel pins, the
// touch runtime's globals and, in C, InitializeTouchPanel and Calibrate), and the check of the
// fields the user has not filled in yet.
#include <QString>

namespace pw {

class GeneratedFile;
class GeneratorState;
struct RunMessages;

// The value the target's direction registers take for an output pin: "0" on PIC, dsPIC and
// PIC32, "1" on AVR and ARM, empty where the architecture has no such register.
QString DirectionValue(int architecture);
// Empty, or holding "TODO" in any letter case.
bool IsUndeclaredField(const QString& text);
// The development board with an RGB backlight, in its plain name and its hardware revision 1.50.
bool IsBrightslabBoard(const QString& board);

// The user's external-memory declarations (only with resources stored outside the program).
void WriteExtMemInterface(GeneratedFile& file, GeneratorState& g);
// The board connections block; ends with CheckTouchPanelFields.
void WriteModuleConnections(GeneratedFile& file, GeneratorState& g, RunMessages& messages);
// Appends a name to MissingBoardFields: ", " between names, a line break after every fifth.
void AddMissingBoardField(GeneratorState& g, const QString& name);
// Names the touch-panel fields that are not filled in (while the touch panel is on) and, when any
// field of the run is missing, adds the warning and the missing names to messages.
void CheckTouchPanelFields(GeneratorState& g, RunMessages& messages);

// The warning's text for the names of MissingBoardFields.
QString MissingBoardFieldsWarning(const QString& names);

} // namespace pw
