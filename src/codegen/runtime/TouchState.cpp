/*
 * Generates the touch runtime of the driver file in C, Pascal or Basic from one table of touchable
 * kinds, narrowed to the kinds the run uses. WriteGetObject emits the order resets, one hit loop
 * per kind and a pass that keeps the greatest order in _object_count. It hands each loop its names
 * through g.HitLoopNames, which WriteHitTestLoop reads back, so those names must be set before
 * each loop is written. WriteProcessTPPress emits the exec resets, the Get_Object call and one
 * dispatch block per kind, and WriteCheckTP emits the routine that calls the press, down and up
 * handlers.
 */
#include "codegen/runtime/TouchState.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GeneratorState.h"
#include "codegen/KindCodes.h"
#include "codegen/runtime/RuntimeText.h"

namespace pw {

namespace {

// The hit-loop names, in the order GeneratorState::HitLoopNames keeps them.
enum HitName { kComment, kCount, kLocal, kAccessor, kOrder, kExec };

// Converts a table string to a QString through QLatin1String; all of the table's text is plain
// ASCII, so it comes through unchanged.
QString Latin(const char* text)
{
    return QLatin1String(text);
}

// The "exec = 0" line of Process_TP_Press: Process_TP_Down's, except that C pads the rounded
// constant button one blank more and Basic leaves check boxes and radio buttons alone.
QString PressExecReset(const RuntimeWriter& w, const TouchKind& kind)
{
    if (w.isC() && kind.code == kcCButtonRound)
        return QStringLiteral("  exec_round_cbutton  = 0;");
    // An empty result makes WriteProcessTPPress skip the kind, so no reset line is written for it
    // at all.
    if (w.isBasic() && (kind.code == kcCheckBox || kind.code == kcRadioButton))
        return QString();
    // language() - 1 selects the column of execReset for the run's language, in the table's C,
    // Pascal, Basic order.
    return Latin(kind.execReset[w.language() - 1]);
}

// Declares a kind's three variables: a pointer of the kind's type named after its local, the exec
// pointer of the same type, and the integer order. Pascal and Basic lines are indented four blanks
// because they sit inside the var or dim block that WriteTouchVariables opens. For C, with type T
// and local L, this gives "T *L;", "T *exec_button;" and "int button_order;".
void WriteKindVariables(RuntimeWriter& w, int code, const QString& order, const QString& exec)
{
    const QString t = Latin(KindNamesOf(code).TypeName);
    const QString l = Latin(RuntimeNamesOf(code).Local);
    if (w.isC()) {
        w << t + QStringLiteral(" *") + l + u';' << t + QStringLiteral(" *") + exec + u';'
          << QStringLiteral("int ") + order + u';';
    } else if (w.isPascal()) {
        w << QStringLiteral("    ") + l + QStringLiteral(" : ^") + t + u';'
          << QStringLiteral("    ") + exec + QStringLiteral(" : ^") + t + u';'
          << QStringLiteral("    ") + order + QStringLiteral(" : integer;");
    } else if (w.isBasic()) {
        // Check boxes get two blanks before "as" on the local line and every other kind gets one;
        // only the layout of the text changes.
        const QString gap = code == kcCheckBox ? QStringLiteral("  ") : QStringLiteral(" ");
        w << QStringLiteral("    ") + l + gap + QStringLiteral("as ^") + t
          << QStringLiteral("    ") + exec + QStringLiteral(" as ^") + t
          << QStringLiteral("    ") + order + QStringLiteral(" as integer");
    }
}

} // namespace

// The table is built once in a function-local static, so its entries keep their addresses;
// UsedTouchKinds hands out pointers into it and depends on this. Codes run from 1 to 16 and then
// 21 and 22. The number column runs from 0 to 17 in a different order, so code 2 has number 8 and
// code 3 has number 1. The reset lines differ in spacing and are written exactly as they are
// stored.
const std::vector<TouchKind>& TouchKinds()
{
    static const std::vector<TouchKind> kinds = {
        {1,
         "button_order",
         "exec_button",
         " Buttons",
         0,
         {"  button_order        = -1;", "    button_order        := -1;", "  button_order        = -1"},
         {"  exec_button         = 0;", "    exec_button         := 0;", "  exec_button         = 0"}},
        {2,
         "cbutton_order",
         "exec_cbutton",
         " CButtons",
         8,
         {"  cbutton_order       = -1;", "    cbutton_order       := -1;", "  cbutton_order       = -1"},
         {"  exec_cbutton        = 0;", "    exec_cbutton        := 0;", "  exec_cbutton        = 0"}},
        {3,
         "round_button_order",
         "exec_round_button",
         " Buttons with Round Edges",
         1,
         {"  round_button_order  = -1;", "    round_button_order  := -1;", "  round_button_order  = -1"},
         {"  exec_round_button   = 0;", "    exec_round_button   := 0;", "  exec_round_button   = 0"}},
        {4,
         "round_cbutton_order",
         "exec_round_cbutton",
         " CButtons with Round Edges",
         9,
         {"  round_cbutton_order = -1;", "    round_cbutton_order := -1;", "  round_cbutton_order = -1"},
         {"  exec_round_cbutton = 0;", "    exec_round_cbutton  := 0;", "  exec_round_cbutton  = 0"}},
        {5,
         "label_order",
         "exec_label",
         " Labels",
         2,
         {"  label_order         = -1;", "    label_order         := -1;", "  label_order         = -1"},
         {"  exec_label          = 0;", "    exec_label          := 0;", "  exec_label          = 0"}},
        {6,
         "clabel_order",
         "exec_clabel",
         " CLabels",
         10,
         {"  clabel_order        = -1;", "    clabel_order        := -1;", "  clabel_order        = -1"},
         {"  exec_clabel         = 0;", "    exec_clabel         := 0;", "  exec_clabel         = 0"}},
        {7,
         "image_order",
         "exec_image",
         " Images",
         3,
         {"  image_order         = -1;", "    image_order         := -1;", "  image_order         = -1"},
         {"  exec_image          = 0;", "    exec_image          := 0;", "  exec_image          = 0"}},
        {8,
         "cimage_order",
         "exec_cimage",
         " CImages",
         11,
         {"  cimage_order        = -1;", "    cimage_order        := -1;", "  cimage_order        = -1"},
         {"  exec_cimage         = 0;", "    exec_cimage         := 0;", "  exec_cimage         = 0"}},
        {9,
         "circle_order",
         "exec_circle",
         " Circles",
         4,
         {"  circle_order        = -1;", "    circle_order        := -1;", "  circle_order        = -1"},
         {"  exec_circle         = 0;", "    exec_circle         := 0;", "  exec_circle         = 0"}},
        {10,
         "ccircle_order",
         "exec_ccircle",
         " CCircles",
         12,
         {"  ccircle_order       = -1;", "    ccircle_order       := -1;", "  ccircle_order       = -1"},
         {"  exec_ccircle        = 0;", "    exec_ccircle        := 0;", "  exec_ccircle        = 0"}},
        {11,
         "circle_button_order",
         "exec_circle_button",
         " Circle Buttons",
         5,
         {"  circle_button_order = -1;", "    circle_button_order := -1;", "  circle_button_order = -1"},
         {"  exec_circle_button  = 0;", "    exec_circle_button  := 0;", "  exec_circle_button  = 0"}},
        {12,
         "ccircle_button_order",
         "exec_ccircle_button",
         " CCircle Buttons",
         13,
         {"  ccircle_button_order = -1;", "    ccircle_button_order := -1;", "  ccircle_button_order = -1"},
         {"  exec_ccircle_button  = 0;", "    exec_ccircle_button  := 0;", "  exec_ccircle_button  = 0"}},
        {13,
         "box_order",
         "exec_box",
         " Boxes",
         6,
         {"  box_order           = -1;", "    box_order           := -1;", "  box_order           = -1"},
         {"  exec_box            = 0;", "    exec_box            := 0;", "  exec_box            = 0"}},
        {14,
         "cbox_order",
         "exec_cbox",
         " CBoxes",
         14,
         {"  cbox_order          = -1;", "    cbox_order          := -1;", "  cbox_order          = -1"},
         {"  exec_cbox           = 0;", "    exec_cbox           := 0;", "  exec_cbox           = 0"}},
        {15,
         "box_round_order",
         "exec_round_box",
         " Boxes with Round Edges",
         7,
         {"  box_round_order     = -1;", "    box_round_order     := -1;", "  box_round_order     = -1"},
         {"  exec_round_box      = 0;", "    exec_round_box      := 0;", "  exec_round_box      = 0"}},
        {16,
         "cbox_round_order",
         "exec_round_cbox",
         " CBoxes with Round Edges",
         15,
         {"  cbox_round_order    = -1;", "    cbox_round_order     := -1;", "  cbox_round_order    = -1"},
         {"  exec_round_cbox     = 0;", "    exec_round_cbox      := 0;", "  exec_round_cbox     = 0"}},
        {21,
         "checkBox_order",
         "exec_checkBox",
         "CheckBoxes",
         16,
         {"  checkBox_order    = -1;", "    checkBox_order       := -1;", "  checkBox_order      = -1"},
         {"  exec_checkBox      = 0;", "    exec_checkBox      := 0;", "  exec_checkBox      = 0"}},
        {22,
         "radio_button_order",
         "exec_radio_button",
         "RadioButtons",
         17,
         {"  radio_button_order    = -1;", "    radio_button_order   := -1;", "  radio_button_order  = -1"},
         {"  exec_radio_button     = 0;", "    exec_radio_button      := 0;", "  exec_radio_button     = 0"}},
    };
    return kinds;
}

// Keeps table order, which is ascending code, and so fixes the order of the declarations, hit
// loops, resets and dispatch blocks. With no touchable kind in use the list is empty, and the
// routines get only their fixed lines.
std::vector<const TouchKind*> UsedTouchKinds(const GeneratorState& g)
{
    std::vector<const TouchKind*> used;
    for (const TouchKind& kind : TouchKinds())
        if (HasKind(g.UsedObjectsTypes, kind.code))
            used.push_back(&kind);
    return used;
}

// Only a run that has RAM objects and no constant ones gets false: HasStaticObjects false with
// HasRamObjects true gives the plain pointer.
bool PressedObjectIsInteger(const GeneratorState& g)
{
    return g.HasStaticObjects || !g.HasRamObjects;
}

// Pascal opens a var block and Basic a dim block for the declarations that follow, while C
// declares at file level. Each w.line call receives the C, Pascal and Basic text of the same
// declaration.
void WriteTouchVariables(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    if (w.isPascal())
        w << QStringLiteral("var");
    else if (w.isBasic())
        w << QStringLiteral("dim");
    w.line(QStringLiteral("int _object_count;"), QStringLiteral("    _object_count : integer;"),
           QStringLiteral("    _object_count as integer"));
    w.line(QStringLiteral("unsigned short object_pressed;"), QStringLiteral("    object_pressed : byte;"),
           QStringLiteral("    object_pressed as byte"));
    for (const TouchKind* kind : UsedTouchKinds(g))
        WriteKindVariables(w, kind->code, Latin(kind->order), Latin(kind->exec));
    // Progress bars are never touched; their variables are declared all the same.
    if (w.used(kcProgressBar))
        WriteKindVariables(w, kcProgressBar, QStringLiteral("progress_bar_order"), QStringLiteral("exec_progress_bar"));
}

// Writes one loop over a kind's objects and takes every name from g.HitLoopNames, in HitName
// order, so the caller must fill that vector first; p is put in front of the count name. For each
// active object whose box contains (X, Y), order is set to its Order and exec to the object. A
// later hit overwrites an earlier one, so within a kind the last matching object in the array
// wins.
void WriteHitTestLoop(GeneratedFile& file, GeneratorState& g, int code)
{
    RuntimeWriter w(file, g);
    const auto& n = g.HitLoopNames;
    const QString p = g.ScreenAccessPrefix;
    const QString& l = n[kLocal];
    // Codes from kcCircle through kcCCircleButton are tested against the square of their diameter:
    // Radius 10 gives a 20 by 20 box at Left, Top.
    const bool circle = code >= kcCircle && code <= kcCCircleButton;
    if (w.isC()) {
        w << QStringLiteral("  // ") + n[kComment]
          << QStringLiteral("  for ( _object_count = 0 ; _object_count < ") + p + n[kCount] +
                 QStringLiteral(" ; _object_count++ ) {")
          << QStringLiteral("    ") + l + QStringLiteral(" = ") + n[kAccessor] + QStringLiteral("(_object_count);")
          << QStringLiteral("    if (") + l + QStringLiteral("->Active == 1) {")
          << QStringLiteral("      if (IsInsideObject(X, Y, ") + l + QStringLiteral("->Left, ") + l +
                 QStringLiteral("->Top,");
        // The circle line starts with 24 blanks and a "(", and the other line with 25 blanks, so
        // the field name lands in the same column either way; Pascal does the same with 28 and 29
        // blanks.
        if (circle)
            w << QString(24, u' ') + u'(' + l + QStringLiteral("->Radius * 2), (") + l +
                     QStringLiteral("->Radius * 2)) == 1) {");
        else
            w << QString(25, u' ') + l + QStringLiteral("->Width, ") + l + QStringLiteral("->Height) == 1) {");
        w << QStringLiteral("        ") + n[kOrder] + QStringLiteral(" = ") + l + QStringLiteral("->Order;")
          << QStringLiteral("        ") + n[kExec] + QStringLiteral(" = ") + l + u';' << QStringLiteral("      }")
          << QStringLiteral("    }") << QStringLiteral("  }");
    } else if (w.isPascal()) {
        // Pascal and Basic copy the count into counter, which Get_Object declares, and loop to
        // counter - 1; with a count of 0 the Pascal loop from 0 to -1 makes no pass.
        w << QStringLiteral("    // ") + n[kComment] << QStringLiteral("    counter := ") + p + n[kCount] + u';'
          << QStringLiteral("    for _object_count := 0 to counter - 1 do") << QStringLiteral("      begin")
          << QStringLiteral("        ") + l + QStringLiteral(" := ") + n[kAccessor] + QStringLiteral("(_object_count);")
          << QStringLiteral("        if (") + l + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("          if (IsInsideObject(X, Y, ") + l + QStringLiteral("^.Left, ") + l +
                 QStringLiteral("^.Top,");
        if (circle)
            w << QString(28, u' ') + u'(' + l + QStringLiteral("^.Radius * 2), (") + l +
                     QStringLiteral("^.Radius * 2)) = 1) then");
        else
            w << QString(29, u' ') + l + QStringLiteral("^.Width, ") + l + QStringLiteral("^.Height) = 1) then");
        w << QStringLiteral("            begin")
          << QStringLiteral("              ") + n[kOrder] + QStringLiteral(" := ") + l + QStringLiteral("^.Order;")
          << QStringLiteral("              ") + n[kExec] + QStringLiteral(" := ") + l + u';'
          << QStringLiteral("            end;") << QStringLiteral("      end;");
    } else if (w.isBasic()) {
        // Basic writes the field Left_ where the others write Left and leaves the IsInsideObject
        // test without parentheses. It closes each if with "end if" and the loop with "next".
        w << QStringLiteral("  ' ") + n[kComment] << QStringLiteral("  counter = ") + p + n[kCount]
          << QStringLiteral("  for _object_count = 0 to counter - 1")
          << QStringLiteral("    ") + l + QStringLiteral(" = ") + n[kAccessor] + QStringLiteral("(_object_count)")
          << QStringLiteral("    if (") + l + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("      if IsInsideObject(X, Y, ") + l + QStringLiteral("^.Left_, ") + l +
                 QStringLiteral("^.Top,");
        if (circle)
            w << QString(24, u' ') + l + QStringLiteral("^.Radius * 2, ") + l +
                     QStringLiteral("^.Radius * 2) = 1 then");
        else
            w << QString(24, u' ') + l + QStringLiteral("^.Width, ") + l + QStringLiteral("^.Height) = 1 then");
        w << QStringLiteral("        ") + n[kOrder] + QStringLiteral(" = ") + l + QStringLiteral("^.Order")
          << QStringLiteral("        ") + n[kExec] + QStringLiteral(" = ") + l << QStringLiteral("      end if")
          << QStringLiteral("    end if") << QStringLiteral("  next _object_count");
    }
    w << QString();
}

void WriteGetObject(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    w << QString();
    if (w.isC())
        w << QStringLiteral("void Get_Object(unsigned int X, unsigned int Y) {");
    else if (w.isPascal())
        w << QStringLiteral("procedure Get_Object( X : word; Y : word);") << QStringLiteral("var counter : integer;")
          << QStringLiteral("  begin");
    else if (w.isBasic())
        w << QStringLiteral("sub procedure Get_Object(dim X as word, dim Y as word)")
          << QStringLiteral("dim counter as integer");
    // The range check protects the orderReset index; outside 1 to 3, no reset line is written.
    for (const TouchKind* kind : kinds)
        if (w.language() >= 1 && w.language() <= 3)
            w << Latin(kind->orderReset[w.language() - 1]);
    for (const TouchKind* kind : kinds) {
        // The names go in HitName order: comment, array name with "Count" appended, local,
        // accessor, order, exec.
        g.HitLoopNames = {Latin(kind->comment),
                          Latin(KindNamesOf(kind->code).ArrayName) + QStringLiteral("Count"),
                          Latin(RuntimeNamesOf(kind->code).Local),
                          Latin(RuntimeNamesOf(kind->code).Accessor),
                          Latin(kind->order),
                          Latin(kind->exec)};
        WriteHitTestLoop(file, g, kind->code);
    }
    // _object_count starts at -1, and each larger order replaces it. With button_order 3,
    // label_order 7 and the rest -1, it ends at 7.
    w.line(QStringLiteral("  _object_count = -1;"), QStringLiteral("    _object_count := -1;"),
           QStringLiteral("  _object_count = -1"));
    for (const TouchKind* kind : kinds) {
        const QString o = Latin(kind->order);
        if (w.isC()) {
            // The C comparison is spaced one way for kinds up to kcButtonRound and another way for
            // the rest; only the text differs.
            if (kind->code <= kcButtonRound)
                w << QStringLiteral("  if (") + o + QStringLiteral(" > _object_count)");
            else
                w << QStringLiteral("  if (") + o + QStringLiteral(" >  _object_count )");
            w << QStringLiteral("    _object_count = ") + o + u';';
        } else if (w.isPascal()) {
            w << QStringLiteral("    if (") + o + QStringLiteral(" >  _object_count ) then")
              << QStringLiteral("      _object_count := ") + o + u';';
        } else if (w.isBasic()) {
            w << QStringLiteral("  if (") + o + QStringLiteral(" >  _object_count ) then")
              << QStringLiteral("    _object_count = ") + o << QStringLiteral("  end if");
        }
    }
    w.line(QStringLiteral("}"), QStringLiteral("  end;"), QStringLiteral("end sub"));
    w << QString();
}

// Calls the exec object's OnPressPtr when its order equals _object_count, the object is active and
// the pointer is not 0, then leaves Process_TP_Press, so at most one handler runs per call. A
// matching kind with no handler falls through to later blocks, which match only when their order
// is the same number.
void WritePressDispatch(GeneratedFile& file, GeneratorState& g, const QString& order, const QString& exec)
{
    RuntimeWriter w(file, g);
    if (w.isC()) {
        w << QStringLiteral("    if (_object_count == ") + order + QStringLiteral(") {")
          << QStringLiteral("      if (") + exec + QStringLiteral("->Active == 1) {")
          << QStringLiteral("        if (") + exec + QStringLiteral("->OnPressPtr != 0) {")
          << QStringLiteral("          ") + exec + QStringLiteral("->OnPressPtr();")
          << QStringLiteral("          return;") << QStringLiteral("        }") << QStringLiteral("      }")
          << QStringLiteral("    }");
    } else if (w.isPascal()) {
        w << QStringLiteral("        if (_object_count = ") + order + QStringLiteral(") then")
          << QStringLiteral("          if (") + exec + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("            if (") + exec + QStringLiteral("^.OnPressPtr <> 0) then")
          << QStringLiteral("              begin")
          << QStringLiteral("                ") + exec + QStringLiteral("^.OnPressPtr^();")
          << QStringLiteral("                exit;") << QStringLiteral("              end;");
    } else if (w.isBasic()) {
        w << QStringLiteral("    if (_object_count = ") + order + QStringLiteral(") then")
          << QStringLiteral("      if (") + exec + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("        if (") + exec + QStringLiteral("^.OnPressPtr <> 0) then")
          << QStringLiteral("          ") + exec + QStringLiteral("^.OnPressPtr^()") << QStringLiteral("          exit")
          << QStringLiteral("        end if") << QStringLiteral("      end if") << QStringLiteral("    end if");
    }
    w << QString();
}

// Writes the non-empty exec resets first, so a reset kind that Get_Object does not hit holds 0
// rather than an earlier object. Then it calls Get_Object and, when _object_count is not -1, tries
// the dispatch blocks in table order. When two kinds share an order, the first kind in the table
// with an active handler wins.
void WriteProcessTPPress(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    w << QString();
    if (w.isC())
        w << QStringLiteral("static void Process_TP_Press(unsigned int X, unsigned int Y) {");
    else if (w.isPascal())
        w << QStringLiteral("procedure Process_TP_Press( X : word; Y : word); // static") << QStringLiteral("  begin");
    else if (w.isBasic())
        w << QStringLiteral("sub procedure Process_TP_Press(dim X as word, dim Y as word) ' static") << QString();
    for (const TouchKind* kind : kinds) {
        const QString line = PressExecReset(w, *kind);
        if (!line.isEmpty())
            w << line;
    }
    w << QString();
    // C and Pascal leave two blank lines after the call and Basic leaves one; Pascal also opens
    // the begin block that the closing lines end.
    if (w.isC())
        w << QStringLiteral("  Get_Object(X, Y);") << QString() << QString()
          << QStringLiteral("  if (_object_count != -1) {");
    else if (w.isPascal())
        w << QStringLiteral("    Get_Object(X, Y);") << QString() << QString()
          << QStringLiteral("    if (_object_count <> -1) then") << QStringLiteral("      begin");
    else if (w.isBasic())
        w << QStringLiteral("  Get_Object(X, Y)") << QString() << QStringLiteral("  if (_object_count <> -1) then");
    // Each dispatch block goes inside the _object_count test written just above.
    for (const TouchKind* kind : kinds)
        WritePressDispatch(file, g, Latin(kind->order), Latin(kind->exec));
    if (w.isC())
        w << QStringLiteral("  }") << QStringLiteral("}");
    else if (w.isPascal())
        w << QStringLiteral("      end;") << QStringLiteral("  end;");
    else if (w.isBasic())
        w << QStringLiteral("  end if") << QStringLiteral("end sub");
    w << QString();
}

// While a press is detected and TP_Get_Coordinates returns 0, every poll calls Process_TP_Press,
// and the first such poll also sets PenDown and calls Process_TP_Down. When no press is detected
// and PenDown is 1, PenDown is cleared and Process_TP_Up gets the last coordinates read. If the
// coordinates cannot be read, nothing is called and PenDown stays as it was.
void WriteCheckTP(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    if (w.isC()) {
        w << QStringLiteral("void Check_TP() {") << QStringLiteral("  if (TP_Press_Detect()) {")
          << QStringLiteral("    // After a PRESS is detected read X-Y and convert it to Display dimensions space")
          << QStringLiteral("    if (TP_Get_Coordinates(&Xcoord, &Ycoord) == 0) {")
          << QStringLiteral("      Process_TP_Press(Xcoord, Ycoord);") << QStringLiteral("      if (PenDown == 0) {")
          << QStringLiteral("        PenDown = 1;") << QStringLiteral("        Process_TP_Down(Xcoord, Ycoord);")
          << QStringLiteral("      }") << QStringLiteral("    }") << QStringLiteral("  }")
          << QStringLiteral("  else if (PenDown == 1) {") << QStringLiteral("    PenDown = 0;")
          << QStringLiteral("    Process_TP_Up(Xcoord, Ycoord);") << QStringLiteral("  }") << QStringLiteral("}");
    } else if (w.isPascal()) {
        w << QStringLiteral("procedure Check_TP();") << QStringLiteral("  begin")
          << QStringLiteral("    if (TP_Press_Detect()) then") << QStringLiteral("      begin")
          << QStringLiteral("        // After a PRESS is detected read X-Y and convert it to Display dimensions space")
          << QStringLiteral("        if (TP_Get_Coordinates(@Xcoord, @Ycoord) = 0) then")
          << QStringLiteral("          begin") << QStringLiteral("            Process_TP_Press(Xcoord, Ycoord);")
          << QStringLiteral("            if PenDown = 0 then") << QStringLiteral("              begin")
          << QStringLiteral("                PenDown := 1;")
          << QStringLiteral("                Process_TP_Down(Xcoord, Ycoord);") << QStringLiteral("              end;")
          << QStringLiteral("          end;") << QStringLiteral("      end")
          << QStringLiteral("    else if PenDown = 1 then") << QStringLiteral("      begin")
          << QStringLiteral("        PenDown := 0;") << QStringLiteral("        Process_TP_Up(Xcoord, Ycoord);")
          << QStringLiteral("      end;") << QStringLiteral("  end;");
    } else if (w.isBasic()) {
        // Basic has no else if here: the release test sits in the else branch as its own if, so
        // two end if lines close it.
        w << QStringLiteral("sub procedure Check_TP()") << QStringLiteral("  if (TP_Press_Detect()) then")
          << QStringLiteral("    ' After a PRESS is detected read X-Y and convert it to 128x64 space")
          << QStringLiteral("    if (TP_Get_Coordinates(@Xcoord, @Ycoord) = 0) then")
          << QStringLiteral("      Process_TP_Press(Xcoord, Ycoord)") << QStringLiteral("      if PenDown = 0 then")
          << QStringLiteral("        PenDown = 1") << QStringLiteral("        Process_TP_Down(Xcoord, Ycoord)")
          << QStringLiteral("      end if") << QStringLiteral("    end if") << QStringLiteral("  else")
          << QStringLiteral("    if PenDown = 1 then") << QStringLiteral("      PenDown = 0")
          << QStringLiteral("      Process_TP_Up(Xcoord, Ycoord)") << QStringLiteral("    end if")
          << QStringLiteral("  end if") << QStringLiteral("end sub");
    }
}

} // namespace pw
