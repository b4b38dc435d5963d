/*
 * Writes the generated driver's screen routines in a fixed sequence: the per-kind draw routines,
 * the routine that fills CurrentMyScreen from a screen id, DrawScreen, the touch handlers and the
 * start-up code. Each writer wraps the shared GeneratorState in a RuntimeWriter and writes the
 * same routine in C, Pascal or Basic, picking the text per language line by line. DrawScreen's
 * generated loop keeps one counter per used kind and draws objects by matching their Order against
 * a running order. TargetRuntimeRoutines exposes these writers through the g.Runtime hook that
 * InstallTargetRuntime sets.
 */
#include "codegen/runtime/DriverRoutines.h"

#include "codegen/GeneratedFile.h"
#include "codegen/KindCodes.h"
#include "codegen/runtime/ButtonDrawing.h"
#include "codegen/runtime/CheckRadioProgress.h"
#include "codegen/runtime/ObjectAccessors.h"
#include "codegen/runtime/PressRelease.h"
#include "codegen/runtime/RuntimeText.h"
#include "codegen/runtime/ShapeDrawing.h"
#include "codegen/runtime/StartUp.h"
#include "codegen/runtime/TouchState.h"
#include "model/settings/TargetConfig.h"

namespace pw {

namespace {

// The order in which DrawScreen's loop visits the kinds: images after lines.
constexpr int kDrawLoopOrder[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 7, 8, 21, 22, 23};

// Writes one kind's step inside DrawScreen's generated while loop. If the kind still has undrawn
// objects, it fetches the one at the kind's counter. Only when that object's Order equals the
// running order does it advance counter and order and draw it. Only the front object of each kind
// is tested, so objects come out in rising Order provided each kind's array holds them in that
// order.
void WriteDrawScreenBlock(RuntimeWriter& w, int code, const QString& access)
{
    const RuntimeKindNames& names = RuntimeNamesOf(code);
    const QString c = QLatin1String(names.Counter);
    const QString l = QLatin1String(names.Local);
    const QString f = QLatin1String(KindNamesOf(code).ArrayName);
    const QString get = QLatin1String(names.Accessor);
    const QString draw = QLatin1String(names.Draw);
    if (w.isC()) {
        // Kinds 7, 8, 17, 18 and 21 and up get two blanks before '<' instead of one, and kinds 3
        // and 4 advance order before the counter; both change only the generated text, not its
        // effect.
        const bool wideLess = code == 7 || code == 8 || code == 17 || code == 18 || code >= 21;
        const bool orderFirst = code == 3 || code == 4;
        w << QStringLiteral("    if (%1%2< %3%4Count) {")
                 .arg(c, wideLess ? QStringLiteral("  ") : QStringLiteral(" "), access, f)
          << QStringLiteral("      %1 = %2(%3);").arg(l, get, c)
          << QStringLiteral("      if (order == %1->Order) {").arg(l);
        if (orderFirst)
            w << QStringLiteral("        order++;") << QStringLiteral("        %1++;").arg(c);
        else
            w << QStringLiteral("        %1++;").arg(c) << QStringLiteral("        order++;");
        w << QStringLiteral("        %1(%2);").arg(draw, l) << QStringLiteral("      }") << QStringLiteral("    }")
          << QString();
    } else if (w.isPascal()) {
        // Pascal blocks get two extra leading blanks except for kinds 15 and 16.
        const QString in = (code == 15 || code == 16) ? QString() : QStringLiteral("  ");
        w << in + QStringLiteral("    if (%1 < %2%3Count) then").arg(c, access, f) << in + QStringLiteral("      begin")
          << in + QStringLiteral("        %1 := %2(%3);").arg(l, get, c)
          << in + QStringLiteral("        if (order = %1^.Order) then").arg(l) << in + QStringLiteral("          begin")
          << in + QStringLiteral("            Inc(%1);").arg(c) << in + QStringLiteral("            Inc(order);")
          << in + QStringLiteral("            %1(%2);").arg(draw, l) << in + QStringLiteral("          end")
          << in + QStringLiteral("      end;") << QString();
    } else if (w.isBasic()) {
        // Basic gets the extra blanks only for kinds 11 and 12, and calls images' draw routine by
        // the name Drawimage instead of the table's name.
        const QString in = (code == 11 || code == 12) ? QStringLiteral("  ") : QString();
        const QString drawName = code == kcImage ? QStringLiteral("Drawimage") : draw;
        w << in + QStringLiteral("    if (%1 < %2%3Count) then").arg(c, access, f)
          << in + QStringLiteral("      %1 = %2(%3)").arg(l, get, c)
          << in + QStringLiteral("        if (order = %1^.Order) then").arg(l)
          << in + QStringLiteral("          Inc(%1)").arg(c) << in + QStringLiteral("          Inc(order)")
          << in + QStringLiteral("          %1(%2)").arg(drawName, l) << in + QStringLiteral("        end if")
          << in + QStringLiteral("    end if") << QString();
    }
}

} // namespace

QString ScreenAccessPrefixFor(const GeneratorState& g)
{
    // Static screens are read through the CurrentMyScreen record copy; otherwise through the
    // CurrentScreen pointer, with '->' for language 1 and '^.' for any other.
    if (g.HasStaticScreens)
        return QStringLiteral("CurrentMyScreen.");
    return g.Language() == 1 ? QStringLiteral("CurrentScreen->") : QStringLiteral("CurrentScreen^.");
}

void WriteCurrentMyScreenCopy(GeneratedFile& file, GeneratorState& g, bool staticScreens)
{
    RuntimeWriter w(file, g);
    // Pascal lines sit two blanks deeper because they fall inside the begin block that
    // SetCurrentMyScreenByIndex opens.
    const QString indent = w.isPascal() ? QStringLiteral("      ") : QStringLiteral("    ");
    const QString assign = w.isPascal() ? QStringLiteral(":=") : QStringLiteral("=");
    const QString arrow = w.arrow();
    const QString end = w.isBasic() ? QString() : QStringLiteral(";");
    const QString table = staticScreens ? QStringLiteral("CScreens") : QStringLiteral("DScreens");
    // Static-screen ids carry bit 0x8000. This code runs inside the branch that found the bit set,
    // so xor clears it and 0x8003 indexes CScreens[3]; RAM ids index DScreens unchanged.
    if (staticScreens)
        w.line(indent + QStringLiteral("aScreenID ^= 0x8000;"),
               indent + QStringLiteral("aScreenID := aScreenID xor 0x8000;"),
               indent + QStringLiteral("aScreenID = aScreenID xor 0x8000"));
    const QString source = QStringLiteral("  ") + table + QStringLiteral("[aScreenID]") + arrow;
    w << indent + QStringLiteral("CurrentMyScreen.ObjectsCount ") + assign + source + QStringLiteral("ObjectsCount") +
             end;
    // ObjectsCount is copied first, then, for each kind used by this class of screens, its count
    // and its array field.
    const KindSet kinds = staticScreens ? g.UsedObjectsTypesStatic : g.UsedObjectsTypesRam;
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !HasKind(kinds, code))
            continue;
        const QString f = QLatin1String(KindNamesOf(code).ArrayName);
        w << indent + QStringLiteral("CurrentMyScreen.") + f + QStringLiteral("Count   ") + assign + source + f +
                 QStringLiteral("Count") + end
          << indent + QStringLiteral("CurrentMyScreen.") + f + QStringLiteral("        ") + assign + source + f + end;
    }
}

void WriteSetCurrentMyScreenByIndex(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    w << QString();
    // The record is zeroed first so that every kind not copied below keeps count 0 and
    // DrawScreen's loop skips it.
    if (w.isC())
        w << QStringLiteral("void SetCurrentMyScreenByIndex(unsigned aScreenID){")
          << QStringLiteral("  memset(&CurrentMyScreen, 0, sizeof(CurrentMyScreen));")
          << QStringLiteral("  if (aScreenID & 0x8000){");
    else if (w.isPascal())
        w << QStringLiteral("procedure SetCurrentMyScreenByIndex(aScreenID : word);") << QStringLiteral("begin")
          << QStringLiteral("  memset(@CurrentMyScreen, 0, sizeof(CurrentMyScreen));")
          << QStringLiteral("  if (aScreenID and 0x8000) then") << QStringLiteral("    begin");
    else if (w.isBasic())
        w << QStringLiteral("sub procedure SetCurrentMyScreenByIndex(dim aScreenID as word)")
          << QStringLiteral("  memset(@CurrentMyScreen, 0, sizeof(CurrentMyScreen))")
          << QStringLiteral("  if (aScreenID and 0x8000) then");
    WriteCurrentMyScreenCopy(file, g, true);
    // Without RAM screens no else branch is written, so an id without bit 0x8000 leaves
    // CurrentMyScreen all zero and DrawScreen's loop draws no objects.
    if (g.HasRamScreens) {
        // The Pascal then-block closes with a bare 'end' because a ';' may not come before else.
        if (w.isC())
            w << QStringLiteral("  }") << QStringLiteral("  else{");
        else if (w.isPascal())
            w << QStringLiteral("    end") << QStringLiteral("  else") << QStringLiteral("    begin");
        else if (w.isBasic())
            w << QStringLiteral("  else");
        WriteCurrentMyScreenCopy(file, g, false);
    }
    if (w.isC())
        w << QStringLiteral("  }") << QStringLiteral("}");
    else if (w.isPascal())
        w << QStringLiteral("    end;") << QStringLiteral("end;");
    else if (w.isBasic())
        w << QStringLiteral("  end if") << QStringLiteral("end sub");
}

void WriteDrawScreen(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    // byId makes the routine take a screen id and select it through SetCurrentMyScreenByIndex;
    // otherwise it takes a TScreen pointer and stores it in CurrentScreen.
    const bool byId = w.idAddressing();
    const QString access = w.screenAccess();
    w << QString();
    if (byId)
        w.line(QStringLiteral("void DrawScreen(unsigned int aScreenID) {"),
               QStringLiteral("procedure DrawScreen(aScreenID : word);"),
               QStringLiteral("sub procedure DrawScreen(dim aScreenID as word)"));
    else
        w.line(QStringLiteral("void DrawScreen(TScreen *aScreen) {"),
               QStringLiteral("procedure DrawScreen(aScreen : ^TScreen);"),
               QStringLiteral("sub procedure DrawScreen(dim aScreen as ^TScreen)"));
    w.line(QStringLiteral(" int order;"), QStringLiteral("var order : integer;"),
           QStringLiteral("dim order as integer"));
    // For each used kind this declares a counter of the objects of that kind already drawn (byte
    // in Pascal and Basic, unsigned short in C) and a pointer to the object being tested.
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !w.used(code))
            continue;
        const QString c = QLatin1String(RuntimeNamesOf(code).Counter);
        const QString l = QLatin1String(RuntimeNamesOf(code).Local);
        const QString r = QLatin1String(KindNamesOf(code).TypeName);
        w.line(QStringLiteral("  unsigned short ") + c + QStringLiteral(";"),
               QStringLiteral("var ") + c + QStringLiteral(" : byte;"),
               QStringLiteral("dim ") + c + QStringLiteral(" as byte"));
        w.line(QStringLiteral("  ") + r + QStringLiteral(" *") + l + QStringLiteral(";"),
               QStringLiteral("    ") + l + QStringLiteral(" : ^") + r + QStringLiteral(";"),
               QStringLiteral("    ") + l + QStringLiteral(" as ^") + r);
    }
    w << QString();
    if (w.isPascal())
        w << QStringLiteral("  begin");
    // object_pressed, order and every kind's counter are reset on each call, so each DrawScreen
    // pass redraws the whole screen from order 0.
    w.line(QStringLiteral("  object_pressed = 0;"), QStringLiteral("    object_pressed := 0;"),
           QStringLiteral("  object_pressed = 0"));
    w.line(QStringLiteral("  order = 0;"), QStringLiteral("    order := 0;"), QStringLiteral("  order = 0"));
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !w.used(code))
            continue;
        const QString c = QLatin1String(RuntimeNamesOf(code).Counter);
        w.line(QStringLiteral("  ") + c + QStringLiteral(" = 0;"),
               QStringLiteral("    ") + c + QStringLiteral(" := 0;"),
               QStringLiteral("  ") + c + QStringLiteral(" = 0"));
    }
    if (byId) {
        w.line(QStringLiteral("  SetCurrentMyScreenByIndex(aScreenID);"),
               QStringLiteral("    SetCurrentMyScreenByIndex(aScreenID);"),
               QStringLiteral("  SetCurrentMyScreenByIndex(aScreenID)"));
        w.line(QStringLiteral("  CurrentScreenID = aScreenID;"), QStringLiteral("    CurrentScreenID := aScreenID;"),
               QStringLiteral("  CurrentScreenID = aScreenID"));
    } else {
        w.line(QStringLiteral("  CurrentScreen = aScreen;"), QStringLiteral("    CurrentScreen := aScreen;"),
               QStringLiteral("  CurrentScreen = aScreen"));
    }
    w << QString();
    const ControllerNames& n = g.Names;
    const QString spi = g.SpiPrefix;
    const QString end = w.isBasic() ? QString() : QStringLiteral(";");
    const QString fillIndent = w.isPascal() ? QStringLiteral("    ") : QStringLiteral("  ");
    // The display is cleared before drawing, chosen by controller family. Families 1 and 4 fill
    // through SpiPrefix plus Glcd_Fill. Families 2 and 5 clear both the graphics and text layers,
    // family 3 does the same with capitalised names in C only, and any other family gets no clear.
    switch (w.family()) {
    case 1:
    case 4: w << QStringLiteral("  ") + spi + QStringLiteral("Glcd_Fill(0x00)") + end; break;
    case 2:
    case 5:
        w << fillIndent + n.LibPrefix + QStringLiteral("_grFill(0)") + end
          << fillIndent + n.LibPrefix + QStringLiteral("_txtFill(0)") + end;
        break;
    case 3:
        if (w.isC())
            w << QStringLiteral("  ") + n.LibPrefix + QStringLiteral("_GrFill(0);")
              << QStringLiteral("  ") + n.LibPrefix + QStringLiteral("_TxtFill(0);");
        else
            w << fillIndent + n.LibPrefix + QStringLiteral("_grFill(0)") + end
              << fillIndent + n.LibPrefix + QStringLiteral("_txtFill(0)") + end;
        break;
    default: break;
    }
    w << QString();
    // The loop runs until order reaches the screen's ObjectsCount. Each pass tries every used kind
    // in kDrawLoopOrder, so an object whose Order comes up after an earlier kind's draw in the
    // same pass is still drawn in that pass.
    w.line(QStringLiteral("  while (order < ") + access + QStringLiteral("ObjectsCount) {"),
           QStringLiteral("    while (order < ") + access + QStringLiteral("ObjectsCount) do"),
           QStringLiteral("  while (order < ") + access + QStringLiteral("ObjectsCount)"));
    if (w.isPascal())
        w << QStringLiteral("      begin");
    for (int code : kDrawLoopOrder)
        if (w.used(code))
            WriteDrawScreenBlock(w, code, access);
    if (w.isC())
        w << QStringLiteral("  }") << QStringLiteral("}");
    else if (w.isPascal())
        w << QStringLiteral("    end;") << QStringLiteral("end;");
    else if (w.isBasic())
        w << QStringLiteral("  wend") << QStringLiteral("end sub");
}

void WriteDriverRoutines(GeneratedFile& file, GeneratorState& g)
{
    WriteIsInsideObject(file, g);
    if (HasKind(g.UsedObjectsTypes, kcProgressBar))
        WriteDeleteTrailingSpaces(file, g);
    WriteButtonRoutines(file, g);
    WriteDrawLabels(file, g);
    WriteDrawImages(file, g);
    WriteDrawCircles(file, g);
    WriteDrawCircleButtons(file, g);
    WriteDrawBoxes(file, g);
    WriteDrawRoundBoxes(file, g);
    WriteDrawLines(file, g);
    WriteCheckRadioProgressRoutines(file, g);
    // SetCurrentMyScreenByIndex is written ahead of DrawScreen, whose id-addressing form calls it.
    if (g.HasStaticScreens)
        WriteSetCurrentMyScreenByIndex(file, g);
    WriteDrawScreen(file, g);
    // The access prefix is stored in g only after DrawScreen is written, so only routines written
    // after this line can take it from g.
    g.ScreenAccessPrefix = ScreenAccessPrefixFor(g);
    // The object lookup, the press, up and down handlers and CheckTP are written only when the
    // target's touch panel is enabled; MCU, external-memory and start-up code are always written.
    if (g.target().TouchPanel.Enabled) {
        WriteGetObject(file, g);
        WriteProcessTPPress(file, g);
        WriteProcessTPUp(file, g);
        WriteProcessTPDown(file, g);
        WriteCheckTP(file, g);
    }
    WriteInitMCUCode(file, g);
    WriteExtMemInitCode(file, g);
    WriteStartTP(file, g);
}

// Each member forwards to the free function of the same name. The pw:: qualification is needed
// because an unqualified name inside the member would find the member itself and recurse.
void TargetRuntimeRoutines::WriteDriverRoutines(GeneratedFile& file, GeneratorState& g)
{
    pw::WriteDriverRoutines(file, g);
}
// The QString argument is ignored.
void TargetRuntimeRoutines::WriteInitializeTouchPanel(GeneratedFile& file, GeneratorState& g, const QString&)
{
    pw::WriteInitializeTouchPanel(file, g);
}
void TargetRuntimeRoutines::WriteADCCode(GeneratedFile& file, GeneratorState& g)
{
    pw::WriteADCCode(file, g);
}
void TargetRuntimeRoutines::WriteExtMemReadCode(GeneratedFile& file, GeneratorState& g)
{
    pw::WriteExtMemReadCode(file, g);
}
void TargetRuntimeRoutines::WriteTouchVariables(GeneratedFile& file, GeneratorState& g)
{
    pw::WriteTouchVariables(file, g);
}

void InstallTargetRuntime(GeneratorState& g)
{
    // Replaces whatever g.Runtime held with a new shared TargetRuntimeRoutines.
    g.Runtime = std::make_shared<TargetRuntimeRoutines>();
}

} // namespace pw
