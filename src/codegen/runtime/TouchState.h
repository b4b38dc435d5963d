#pragma once
// The touch runtime of the driver file: its global variables, Get_Object (the topmost active object
// under the pen), Process_TP_Press (OnPress on every poll while the pen is down) and Check_TP (the
// pen state machine the main loop polls). The table of touchable kinds is shared with the press
// and release routines.
#include <QString>
#include <vector>

namespace pw {

class GeneratedFile;
class GeneratorState;

// One touchable kind of the generated touch runtime. The names follow no single pattern in the
// generated program and are used as they stand.
struct TouchKind {
    int code;
    const char* order;         // "button_order": the Order of the kind's object under the pen, or -1
    const char* exec;          // "exec_button": that object
    const char* comment;       // Get_Object's comment before the kind's loop (leading blank included)
    int number;                // the kind's value of PressedObjectType
    const char* orderReset[3]; // Get_Object's "order = -1" line: C, Pascal, Basic
    const char* execReset[3];  // Process_TP_Down's "exec = 0" line: C, Pascal, Basic
};

// The eighteen touchable kinds in ascending code (lines, progress bars and codes 19, 20 have none).
const std::vector<TouchKind>& TouchKinds();
// The touchable kinds the run uses, in table order.
std::vector<const TouchKind*> UsedTouchKinds(const GeneratorState& g);
// Whether PressedObject is the integer TPointer (some object is constant, or none is in RAM)
// rather than a plain pointer.
bool PressedObjectIsInteger(const GeneratorState& g);

// The touch variables that follow the global variables of the board connections.
void WriteTouchVariables(GeneratedFile& file, GeneratorState& g);
void WriteGetObject(GeneratedFile& file, GeneratorState& g);
// One hit loop of Get_Object from g.HitLoopNames (comment, count field, local, accessor, order,
// exec); code selects the circle form of the size test (codes 9 to 12).
void WriteHitTestLoop(GeneratedFile& file, GeneratorState& g, int code);
void WriteProcessTPPress(GeneratedFile& file, GeneratorState& g);
// One dispatch block of Process_TP_Press for the order and exec names given.
void WritePressDispatch(GeneratedFile& file, GeneratorState& g, const QString& order, const QString& exec);
void WriteCheckTP(GeneratedFile& file, GeneratorState& g);

} // namespace pw
