/*
 * Writes the generated Process_TP_Down and Process_TP_Up routines in C, Pascal or Basic, built
 * from the touch kinds UsedTouchKinds returns, in that order. Process_TP_Down calls Get_Object
 * and, for the matching active object, draws buttons pressed, records PressedObject and
 * PressedObjectType, and runs OnDown. Process_TP_Up first redraws the recorded button through a
 * switch on PressedObjectType, then calls Get_Object again. For the matching active object it runs
 * OnUp and, only if this is the object that was pressed, toggles a check box or runs OnClick.
 * Every path out of Process_TP_Up resets PressedObject to 0 and PressedObjectType to -1, so the
 * two variables carry exactly one press to its release.
 */
#include "codegen/runtime/PressRelease.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GeneratorState.h"
#include "codegen/KindCodes.h"
#include "codegen/runtime/RuntimeText.h"
#include "codegen/runtime/TouchState.h"

namespace pw {

namespace {

// Wraps a Latin-1 C string from the kind tables as a QString.
QString Latin(const char* text)
{
    return QLatin1String(text);
}

// The six kinds with a pressed look.
bool IsButtonKind(int code)
{
    // These kinds get the pressed-look drawing in Process_TP_Down and the redraw case in
    // Process_TP_Up.
    return code == kcButton || code == kcCButton || code == kcButtonRound || code == kcCButtonRound ||
           code == kcCircleButton || code == kcCCircleButton;
}

// The kinds Process_TP_Up's restore switch has a case for (labels and images have none).
bool HasRestoreCase(int code)
{
    return code != kcLabel && code != kcCLabel && code != kcImage && code != kcCImage;
}

// The cast PressedObject is stored and compared through: "(void *)" or "(TPointer)" in C,
// "TBytePtr(" or "TPointer(" in Pascal and Basic.
QString PointerCast(const RuntimeWriter& w)
{
    // When PressedObject is an integer, it is cast through TPointer; otherwise through a void or
    // byte pointer. The Pascal and Basic casts end in an open parenthesis, which every caller
    // closes right after the exec name.
    const bool integer = PressedObjectIsInteger(w.state());
    if (w.isC())
        return integer ? QStringLiteral("(TPointer)") : QStringLiteral("(void *)");
    return integer ? QStringLiteral("TPointer(") : QStringLiteral("TBytePtr(");
}

QString DrawRoutine(int code)
{
    return Latin(RuntimeNamesOf(code).Draw);
}
QString RecordType(int code)
{
    return Latin(KindNamesOf(code).TypeName);
}
QString Number(const TouchKind& kind)
{
    return QString::number(kind.number);
}

// The comment of a case of the restore switch.
QString SwitchComment(int language, int code)
{
    // One row per kind code, holding its switch comment for languages 1, 2 and 3 (C, Pascal,
    // Basic).
    struct Row {
        int code;
        const char* text[3];
    };
    static const Row rows[] = {
        {1, {"Button", "Button", "Button"}},
        {2, {"CButton", "CButton", "CButton"}},
        {3, {"Round Button", "Round Button", "Round Button"}},
        {4, {"Round CButton", "CRound CButton", "Round CButton"}},
        {9, {"Circle", "Circle", "Circle"}},
        {10, {"CCircle", "CCircle", "CCircle"}},
        {11, {"Circle Button", "Circle Button", "Circle Button"}},
        {12, {"CCircle Button", "CCircle Button", "Circle Button"}},
        {13, {"Box", "Box", "Box"}},
        {14, {"CBox", "CBox", "Box"}},
        {15, {"Round Box", "Round Box", "Round Box"}},
        {16, {"CRound Box", "Round CBox", "Round Box"}},
        {21, {"Check Box", "CheckBox", "Check Box"}},
        {22, {"RadioButton", "RadioButton", "Radio Button"}},
    };
    // An unknown code, or a language outside 1 to 3, yields an empty string, so the switch comment
    // line is just the comment marker.
    for (const Row& row : rows)
        if (row.code == code && language >= 1 && language <= 3)
            return Latin(row.text[language - 1]);
    return {};
}

// The comment of a release block: Get_Object's comment without its leading blank, with three
// Pascal exceptions.
QString ReleaseComment(int language, const TouchKind& kind)
{
    // Only Pascal (language 2) replaces the table comment for circle buttons, C circle buttons and
    // kcCBoxRound. All other cases use the kind's own comment.
    if (language == 2) {
        if (kind.code == kcCircleButton)
            return QStringLiteral("Circles Buttons");
        if (kind.code == kcCCircleButton)
            return QStringLiteral("CCircles Buttons");
        if (kind.code == kcCBoxRound)
            return QStringLiteral("Boxes with Round Edges");
    }
    return Latin(kind.comment).trimmed();
}

// Process_TP_Up's reset of the label and image exec variables before Get_Object.
void WriteLabelImageResets(RuntimeWriter& w)
{
    // The names carry their own trailing padding, so each assignment is written as name followed
    // directly by "=" or ":=".
    static const struct {
        int code;
        const char* name;
    } rows[] = {{kcLabel, "exec_label          "},
                {kcCLabel, "exec_clabel          "},
                {kcImage, "exec_image          "},
                {kcCImage, "exec_cimage          "}};
    // A reset is written only for the label and image kinds the project uses.
    for (const auto& row : rows)
        if (w.used(row.code))
            w.line(QStringLiteral("  ") + Latin(row.name) + QStringLiteral("= 0;"),
                   QStringLiteral("    ") + Latin(row.name) + QStringLiteral(":= 0;"),
                   QStringLiteral("  ") + Latin(row.name) + QStringLiteral("= 0"));
}

// When no used kind has a restore case, the whole switch is left out instead of being written
// empty.
bool AnyRestoreCase(const std::vector<const TouchKind*>& kinds)
{
    for (const TouchKind* kind : kinds)
        if (HasRestoreCase(kind->code))
            return true;
    return false;
}

// A click is on the pressed object only when both its address and its kind match: a constant and
// a RAM object can share an address on targets with separate code and data memory.
QString SameObjectC(const QString& cast, const QString& exec, const TouchKind& kind)
{
    // With cast "(void *)", exec E and number N, this gives "((PressedObject == (void *)E) &&
    // (PressedObjectType == N))".
    return QStringLiteral("((PressedObject == ") + cast + exec + QStringLiteral(") && (PressedObjectType == ") +
           Number(kind) + QStringLiteral("))");
}
QString SameObjectPascalBasic(const QString& cast, const QString& exec, const TouchKind& kind)
{
    // The ")" after exec closes the cast's open parenthesis. For example, "(PressedObject =
    // TBytePtr(E)) and (PressedObjectType = N)".
    return QStringLiteral("(PressedObject = ") + cast + exec + QStringLiteral(")) and (PressedObjectType = ") +
           Number(kind) + u')';
}

} // namespace

// Writes Process_TP_Down. Each used kind gets a test of _object_count against the kind's order,
// which Get_Object is expected to set.
void WriteProcessTPDown(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    const QString k = PointerCast(w);
    if (w.isC())
        w << QStringLiteral("static void Process_TP_Down(unsigned int X, unsigned int Y) {") << QString();
    else if (w.isPascal())
        w << QStringLiteral("procedure Process_TP_Down( X : word; Y : word); // static") << QStringLiteral("  begin");
    else if (w.isBasic())
        w << QStringLiteral("sub procedure Process_TP_Down(dim X as word, dim Y as word) ' static") << QString();
    w.line(QStringLiteral("  object_pressed      = 0;"), QStringLiteral("    object_pressed      := 0;"),
           QStringLiteral("  object_pressed      = 0"));
    // Each kind's exec variable reset, taken in the run's language. A language outside 1 to 3
    // writes no resets.
    for (const TouchKind* kind : kinds)
        if (w.language() >= 1 && w.language() <= 3)
            w << Latin(kind->execReset[w.language() - 1]);
    w << QString();
    w.line(QStringLiteral("  Get_Object(X, Y);"), QStringLiteral("    Get_Object(X, Y);"),
           QStringLiteral("  Get_Object(X, Y)"));
    w << QString();
    // All kind tests are nested in this check, so _object_count equal to -1 skips every test.
    if (w.isC())
        w << QStringLiteral("  if (_object_count != -1) {");
    else if (w.isPascal())
        w << QStringLiteral("    if (_object_count <> -1) then") << QStringLiteral("      begin");
    else if (w.isBasic())
        w << QStringLiteral("  if (_object_count <> -1) then");

    for (const TouchKind* kind : kinds) {
        const QString o = Latin(kind->order);
        const QString e = Latin(kind->exec);
        const QString d = DrawRoutine(kind->code);
        const QString n = Number(*kind);
        const bool button = IsButtonKind(kind->code);
        // The draw routine clears object_pressed only when it draws; an invisible button draws
        // nothing, so the flag is cleared here too, or the next button drawn would look pressed.
        if (w.isC()) {
            // The C block returns only when OnDownPtr is set. Otherwise the remaining kind tests
            // still run.
            w << QStringLiteral("    if (_object_count == ") + o + QStringLiteral(") {")
              << QStringLiteral("      if (") + e + QStringLiteral("->Active == 1) {");
            // Only buttons with PressColEnabled equal to 1 are drawn pressed. object_pressed is 1
            // just for the duration of that draw call.
            if (button)
                w << QStringLiteral("        if (") + e + QStringLiteral("->PressColEnabled == 1) {")
                  << QStringLiteral("          object_pressed = 1;")
                  << QStringLiteral("          ") + d + u'(' + e + QStringLiteral(");")
                  << QStringLiteral("          object_pressed = 0;") << QStringLiteral("        }");
            // Every active matching kind is recorded as pressed, not only buttons, because
            // Process_TP_Up's click test needs the record for all kinds.
            w << QStringLiteral("        PressedObject = ") + k + e + u';'
              << QStringLiteral("        PressedObjectType = ") + n + u';'
              << QStringLiteral("        if (") + e + QStringLiteral("->OnDownPtr != 0) {")
              << QStringLiteral("          ") + e + QStringLiteral("->OnDownPtr();")
              << QStringLiteral("          return;") << QStringLiteral("        }") << QStringLiteral("      }")
              << QStringLiteral("    }");
        } else if (w.isPascal()) {
            // Check box and radio button blocks differ from the other kinds. Their PressedObject
            // line is indented one space less, their next two lines one space more, and OnDownPtr
            // is called without "^".
            const bool late = kind->code == kcCheckBox || kind->code == kcRadioButton;
            w << QStringLiteral("        if (_object_count = ") + o + QStringLiteral(") then")
              << QStringLiteral("          if (") + e + QStringLiteral("^.Active = 1) then")
              << QStringLiteral("            begin");
            if (button)
                w << QStringLiteral("              if (") + e + QStringLiteral("^.PressColEnabled = 1) then")
                  << QStringLiteral("                begin") << QStringLiteral("                  object_pressed := 1;")
                  << QStringLiteral("                  ") + d + u'(' + e + QStringLiteral(");")
                  << QStringLiteral("                  object_pressed := 0;") << QStringLiteral("                end;");
            // The ")" closes the open parenthesis of the Pascal cast in k.
            w << QString(late ? 13 : 14, u' ') + QStringLiteral("PressedObject := ") + k + e + QStringLiteral(");")
              << QString(late ? 15 : 14, u' ') + QStringLiteral("PressedObjectType := ") + n + u';'
              << QString(late ? 15 : 14, u' ') + QStringLiteral("if (") + e + QStringLiteral("^.OnDownPtr <> 0) then")
              << QStringLiteral("                begin")
              << QStringLiteral("                  ") + e +
                     (late ? QStringLiteral("^.OnDownPtr();") : QStringLiteral("^.OnDownPtr^();"))
              << QStringLiteral("                  exit;") << QStringLiteral("                end;")
              << QStringLiteral("            end;");
        } else if (w.isBasic()) {
            w << QStringLiteral("    if (_object_count = ") + o + QStringLiteral(") then")
              << QStringLiteral("      if (") + e + QStringLiteral("^.Active = 1) then");
            if (button)
                w << QStringLiteral("        if (") + e + QStringLiteral("^.PressColEnabled = 1) then")
                  << QStringLiteral("          object_pressed = 1")
                  << QStringLiteral("          ") + d + u'(' + e + u')'
                  << QStringLiteral("          object_pressed = 0") << QStringLiteral("        end if");
            // The trailing ")" closes the Basic cast, and "exit" leaves the routine once OnDown
            // has run.
            w << QStringLiteral("        PressedObject = ") + k + e + u')'
              << QStringLiteral("        PressedObjectType = ") + n
              << QStringLiteral("        if (") + e + QStringLiteral("^.OnDownPtr <> 0) then")
              << QStringLiteral("          ") + e + QStringLiteral("^.OnDownPtr^()") << QStringLiteral("          exit")
              << QStringLiteral("        end if") << QStringLiteral("      end if") << QStringLiteral("    end if");
        }
        w << QString();
    }
    // Closes the _object_count check, then the routine, each in its language's syntax.
    w.line(QStringLiteral("  }"), QStringLiteral("      end;"), QStringLiteral("  end if"));
    w.line(QStringLiteral("}"), QStringLiteral("  end;"), QStringLiteral("end sub"));
    w << QString();
}

void WriteProcessTPUp(GeneratedFile& file, GeneratorState& g)
{
    // Language 1 is C, 2 is Pascal and 3 is Basic. Any other value writes no Process_TP_Up.
    switch (g.Language()) {
    case 1: WriteProcessTPUpC(file, g); break;
    case 2: WriteProcessTPUpPascal(file, g); break;
    case 3: WriteProcessTPUpBasic(file, g); break;
    default: break;
    }
}

// C form of Process_TP_Up. It restores the pressed look first, then handles the release over the
// object now under the pen.
void WriteProcessTPUpC(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    const QString k = PointerCast(w);
    // With static screens, a button's owner is compared by OwnerScreenID; otherwise by the
    // OwnerScreen pointer. The button is redrawn only when its owner is the current screen.
    const QString owner = g.HasStaticScreens ? QStringLiteral("->OwnerScreenID == CurrentScreenID)) {")
                                             : QStringLiteral("->OwnerScreen == CurrentScreen)) {");
    w << QStringLiteral("static void Process_TP_Up(unsigned int X, unsigned int Y) {") << QString();
    // The switch selects the recorded kind by PressedObjectType. With no press recorded, the type
    // is -1 and no case matches.
    if (AnyRestoreCase(kinds)) {
        w << QStringLiteral("  switch (PressedObjectType) {");
        for (const TouchKind* kind : kinds) {
            if (!HasRestoreCase(kind->code))
                continue;
            const QString e = Latin(kind->exec);
            const bool button = IsButtonKind(kind->code);
            w << QStringLiteral("    // ") + SwitchComment(1, kind->code)
              << QStringLiteral("    case ") + Number(*kind) + QStringLiteral(": {")
              << QStringLiteral("      if (PressedObject != 0) {")
              << QStringLiteral("        ") + e + QStringLiteral(" = (") + RecordType(kind->code) +
                     QStringLiteral("*)PressedObject;");
            // Only buttons are redrawn. Other kinds with a case just load the exec variable.
            if (button)
                w << QStringLiteral("        if ((") + e + QStringLiteral("->PressColEnabled == 1) && (") + e + owner
                  << QStringLiteral("          ") + DrawRoutine(kind->code) + u'(' + e + QStringLiteral(");")
                  << QStringLiteral("        }");
            if (button || kind->code == kcCheckBox || kind->code == kcRadioButton)
                w << QStringLiteral("        break;");
            w << QStringLiteral("      }") << QStringLiteral("      break;") << QStringLiteral("    }");
        }
        w << QStringLiteral("  }") << QString();
    }
    // Label and image exec variables are zeroed before Get_Object, so only a current hit sets
    // them.
    WriteLabelImageResets(w);
    w << QString() << QStringLiteral("  Get_Object(X, Y);") << QString() << QString()
      << QStringLiteral("  if (_object_count != -1) {");
    // Every used kind gets a release block, including labels and images, which have no restore
    // case.
    for (const TouchKind* kind : kinds) {
        const QString e = Latin(kind->exec);
        w << QStringLiteral("  // ") + ReleaseComment(1, *kind)
          << QStringLiteral("    if (_object_count == ") + Latin(kind->order) + QStringLiteral(") {")
          << QStringLiteral("      if (") + e + QStringLiteral("->Active == 1) {")
          << QStringLiteral("        if (") + e + QStringLiteral("->OnUpPtr != 0)")
          << QStringLiteral("          ") + e + QStringLiteral("->OnUpPtr();");
        // The check box toggles Checked: 1 becomes 0, and any other value becomes 1. It is then
        // redrawn, and OnClick runs, only when the release is over the box that was pressed.
        if (kind->code == kcCheckBox)
            w << QStringLiteral("        if ") + SameObjectC(k, e, *kind) + QStringLiteral(" {")
              << QStringLiteral("          if (exec_checkBox->Checked == 1)")
              << QStringLiteral("            exec_checkBox->Checked = 0;") << QStringLiteral("          else")
              << QStringLiteral("            exec_checkBox->Checked = 1;")
              << QStringLiteral("          DrawCheckBox(exec_checkBox);")
              << QStringLiteral("          if (exec_checkBox->OnClickPtr != 0)")
              << QStringLiteral("            exec_checkBox->OnClickPtr();") << QStringLiteral("        }");
        else
            w << QStringLiteral("        if ") + SameObjectC(k, e, *kind)
              << QStringLiteral("          if (") + e + QStringLiteral("->OnClickPtr != 0)")
              << QStringLiteral("            ") + e + QStringLiteral("->OnClickPtr();");
        // After the first active match, the press record is cleared and the routine returns,
        // whether or not any handler ran.
        w << QStringLiteral("        PressedObject = 0;") << QStringLiteral("        PressedObjectType = -1;")
          << QStringLiteral("        return;") << QStringLiteral("      }") << QStringLiteral("    }") << QString();
    }
    // With no object, or no active match, the record is still cleared, so a later release cannot
    // act on this press.
    w << QStringLiteral("  }") << QStringLiteral("  PressedObject = 0;") << QStringLiteral("  PressedObjectType = -1;")
      << QStringLiteral("}") << QString();
}

// Pascal form. It follows the C steps; without static screens, the owner test compares
// OwnerScreenAddress against CurrentScreen cast to ^byte.
void WriteProcessTPUpPascal(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    const QString k = PointerCast(w);
    const QString owner = g.HasStaticScreens ? QStringLiteral("^.OwnerScreenID = CurrentScreenID)) then")
                                             : QStringLiteral("^.OwnerScreenAddress = ^byte(CurrentScreen))) then");
    w << QStringLiteral("procedure Process_TP_Up( X : word; Y : word); // static") << QStringLiteral("  begin");
    if (AnyRestoreCase(kinds)) {
        // Unlike the C switch, the Pascal case arms have no break, and no kind other than buttons
        // gets extra statements.
        w << QStringLiteral("    case PressedObjectType of");
        for (const TouchKind* kind : kinds) {
            if (!HasRestoreCase(kind->code))
                continue;
            const QString e = Latin(kind->exec);
            w << QStringLiteral("      // ") + SwitchComment(2, kind->code)
              << QStringLiteral("      ") + Number(*kind) + QStringLiteral(" : begin")
              << QStringLiteral("            if (PressedObject <> 0) then") << QStringLiteral("              begin")
              << QStringLiteral("                ") + e + QStringLiteral(" := ^") + RecordType(kind->code) +
                     QStringLiteral("(PressedObject);");
            if (IsButtonKind(kind->code))
                w << QStringLiteral("                if ((") + e + QStringLiteral("^.PressColEnabled = 1) and (") + e +
                         owner
                  << QStringLiteral("                  begin")
                  << QStringLiteral("                    ") + DrawRoutine(kind->code) + u'(' + e + QStringLiteral(");")
                  << QStringLiteral("                  end;");
            w << QStringLiteral("              end;") << QStringLiteral("          end;");
        }
        w << QStringLiteral("    end;") << QString();
    }
    WriteLabelImageResets(w);
    w << QString() << QStringLiteral("    Get_Object(X, Y);") << QString()
      << QStringLiteral("    if (_object_count <> -1) then") << QStringLiteral("      begin");
    for (const TouchKind* kind : kinds) {
        const QString e = Latin(kind->exec);
        // For a check box, the begin and end block holds the toggle, and the exit is spelled
        // "Exit".
        const bool check = kind->code == kcCheckBox;
        w << QStringLiteral("        // ") + ReleaseComment(2, *kind)
          << QStringLiteral("        if (_object_count = ") + Latin(kind->order) + QStringLiteral(") then")
          << QStringLiteral("          begin")
          << QStringLiteral("            if (") + e + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("              begin")
          << QStringLiteral("                if (") + e + QStringLiteral("^.OnUpPtr <> 0) then")
          << QStringLiteral("                  ") + e + QStringLiteral("^.OnUpPtr();")
          << QStringLiteral("                if ") + SameObjectPascalBasic(k, e, *kind) + QStringLiteral(" then");
        if (check)
            w << QStringLiteral("                  begin")
              << QStringLiteral("                    if exec_checkBox^.Checked = 1 then")
              << QStringLiteral("                      exec_checkBox^.Checked := 0")
              << QStringLiteral("                    else")
              << QStringLiteral("                      exec_checkBox^.Checked := 1;")
              << QStringLiteral("                    DrawCheckBox(exec_checkBox);")
              << QStringLiteral("                    if (exec_checkBox^.OnClickPtr <> 0) then")
              << QStringLiteral("                      exec_checkBox^.OnClickPtr^();")
              << QStringLiteral("                  end;");
        else
            w << QStringLiteral("                  if (") + e + QStringLiteral("^.OnClickPtr <> 0) then")
              << QStringLiteral("                    ") + e + QStringLiteral("^.OnClickPtr^();");
        // The Pascal block clears the record and exits inside the Active test, so an inactive
        // match falls through to the remaining kinds.
        w << QStringLiteral("                PressedObject := 0;")
          << QStringLiteral("                PressedObjectType := -1;")
          << (check ? QStringLiteral("                Exit;") : QStringLiteral("                exit;"))
          << QStringLiteral("              end;") << QStringLiteral("          end;") << QString();
    }
    // Closes the _object_count check, then clears the record for releases that matched no active
    // object.
    w << QStringLiteral("      end;") << QStringLiteral("    PressedObject := 0;")
      << QStringLiteral("    PressedObjectType := -1;") << QStringLiteral("  end;") << QString();
}

// Basic form. It has the same steps as the C and Pascal forms, with end if closing each if.
void WriteProcessTPUpBasic(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const std::vector<const TouchKind*> kinds = UsedTouchKinds(g);
    const QString k = PointerCast(w);
    // Basic uses the same owner tests as Pascal: OwnerScreenID with static screens, otherwise
    // OwnerScreenAddress against CurrentScreen cast to ^byte.
    const QString owner = g.HasStaticScreens ? QStringLiteral("^.OwnerScreenID = CurrentScreenID)) then")
                                             : QStringLiteral("^.OwnerScreenAddress = ^byte(CurrentScreen))) then");
    w << QStringLiteral("sub procedure Process_TP_Up(dim X as word, dim Y as word) ' static") << QString();
    if (AnyRestoreCase(kinds)) {
        // A select case on PressedObjectType, with a blank line after each case.
        w << QStringLiteral("  select case PressedObjectType");
        for (const TouchKind* kind : kinds) {
            if (!HasRestoreCase(kind->code))
                continue;
            const QString e = Latin(kind->exec);
            w << QStringLiteral("    ' ") + SwitchComment(3, kind->code) << QStringLiteral("    case ") + Number(*kind)
              << QStringLiteral("      if (PressedObject <> 0) then")
              << QStringLiteral("        ") + e + QStringLiteral(" = ^") + RecordType(kind->code) +
                     QStringLiteral("(PressedObject)");
            if (IsButtonKind(kind->code))
                w << QStringLiteral("        if ((") + e + QStringLiteral("^.PressColEnabled = 1) and (") + e + owner
                  << QStringLiteral("          ") + DrawRoutine(kind->code) + u'(' + e + u')'
                  << QStringLiteral("        end if");
            w << QStringLiteral("      end if") << QString();
        }
        w << QStringLiteral("  end select") << QString();
    }
    // Resets the used label and image exec variables before Get_Object, as in the C form.
    WriteLabelImageResets(w);
    w << QString() << QStringLiteral("  Get_Object(X, Y)") << QString()
      << QStringLiteral("  if (_object_count <> -1) then");
    for (const TouchKind* kind : kinds) {
        const QString e = Latin(kind->exec);
        w << QStringLiteral("  ' ") + ReleaseComment(3, *kind)
          << QStringLiteral("    if (_object_count = ") + Latin(kind->order) + QStringLiteral(") then")
          << QStringLiteral("      if (") + e + QStringLiteral("^.Active = 1) then")
          << QStringLiteral("        if (") + e + QStringLiteral("^.OnUpPtr <> 0) then")
          << QStringLiteral("          ") + e + QStringLiteral("^.OnUpPtr()") << QStringLiteral("        end if")
          << QStringLiteral("        if ") + SameObjectPascalBasic(k, e, *kind) + QStringLiteral(" then");
        // The same toggle as in C: Checked equal to 1 becomes 0 and anything else becomes 1,
        // followed by a redraw and OnClick.
        if (kind->code == kcCheckBox)
            w << QStringLiteral("          if exec_checkBox^.Checked = 1 then")
              << QStringLiteral("            exec_checkBox^.Checked = 0") << QStringLiteral("          else")
              << QStringLiteral("            exec_checkBox^.Checked = 1") << QStringLiteral("          end if")
              << QStringLiteral("          DrawCheckBox(exec_checkBox)")
              << QStringLiteral("          if (exec_checkBox^.OnClickPtr <> 0) then")
              << QStringLiteral("            exec_checkBox^.OnClickPtr^()") << QStringLiteral("          end if")
              << QStringLiteral("        end if");
        else
            w << QStringLiteral("          if (") + e + QStringLiteral("^.OnClickPtr <> 0) then")
              << QStringLiteral("            ") + e + QStringLiteral("^.OnClickPtr^()")
              << QStringLiteral("          end if") << QStringLiteral("        end if");
        // Clears the record and leaves the routine after an active match, before the Active and
        // order tests are closed.
        w << QStringLiteral("        PressedObject = 0") << QStringLiteral("        PressedObjectType = -1")
          << QStringLiteral("        exit") << QStringLiteral("      end if") << QStringLiteral("    end if")
          << QString();
    }
    // Closes the _object_count test, then clears the record on the path where no active object
    // matched.
    w << QStringLiteral("  end if") << QStringLiteral("  PressedObject = 0")
      << QStringLiteral("  PressedObjectType = -1") << QStringLiteral("end sub") << QString();
}

} // namespace pw
