/*
 * Writes into the driver file the IsInsideObject hit test and, for each known kind the project
 * uses, an accessor that yields the index-th object of the current screen. Kinds are visited in
 * code order from 1 to kMaxKindCode, so the accessors appear in that order. Pascal and Basic get
 * one function per kind, built from a pointer into the screen's array. C gets no accessor
 * functions, only a block of #define macros that index that array directly. Both forms reach the
 * array through the writer's screenAccess prefix.
 */
#include "codegen/runtime/ObjectAccessors.h"

#include "codegen/KindCodes.h"
#include "codegen/runtime/RuntimeText.h"

namespace pw {

namespace {

// The hit test is written as "X - Left < Width" rather than "Left + Width - 1 >= X": the sum wraps
// round for an object of width 0 at x = 0 on the unsigned target types, and the point would then
// be inside everywhere. Both forms include the right and bottom edge.
void WriteHitTest(RuntimeWriter& w)
{
    // One header per language, chosen by the writer; the Basic parameter is Left_ rather than
    // Left, and the Basic body below uses Left_ to match.
    w.line(
        QStringLiteral("static char IsInsideObject (unsigned int X, unsigned int Y, unsigned int Left, unsigned int "
                       "Top, unsigned int Width, unsigned int Height) { // static"),
        QStringLiteral("function IsInsideObject (X, Y, Left, Top, Width, Height : word) : byte; // static"),
        QStringLiteral(
            "sub function IsInsideObject (dim X, Y as word, dim Left_, Top, Width, Height as word) as byte ' static"));
    // Each body accepts a point when it is no further left or up than the corner and the offset
    // from the corner is below the size. An object of width 0 or height 0 therefore never contains
    // a point.
    if (w.isC()) {
        w << QStringLiteral("  if ( (Left<= X) && (X - Left < Width) &&")
          << QStringLiteral("       (Top <= Y)  && (Y - Top < Height) )") << QStringLiteral("    return 1;")
          << QStringLiteral("  else") << QStringLiteral("    return 0;") << QStringLiteral("}");
    } else if (w.isPascal()) {
        w << QStringLiteral("begin") << QStringLiteral("  if ( (Left<= X) and (X - Left < Width) and")
          << QStringLiteral("       (Top <= Y)  and (Y - Top < Height) ) then") << QStringLiteral("    Result := 1")
          << QStringLiteral("  else") << QStringLiteral("    Result := 0;") << QStringLiteral("end;");
    } else if (w.isBasic()) {
        w << QStringLiteral("  if ( (Left_<= X) and (X - Left_ < Width) and")
          << QStringLiteral("       (Top <= Y)  and (Y - Top < Height) ) then") << QStringLiteral("    Result = 1")
          << QStringLiteral("  else") << QStringLiteral("    Result = 0") << QStringLiteral("  end if")
          << QStringLiteral("end sub");
    }
}

// Writes nothing for C. For Pascal and Basic it sets objPtr, a pointer to a qualifier-typed
// pointer, to the kind's array plus index, and returns the pointer it dereferences to.
void WriteAccessorFunction(RuntimeWriter& w, int code, const QString& qualifier)
{
    const KindNames& kind = KindNamesOf(code);
    const QString accessor = QLatin1String(RuntimeNamesOf(code).Accessor);
    const QString type = QLatin1String(kind.TypeName);
    const QString field = QLatin1String(kind.ArrayName);
    const QString access = w.screenAccess();
    if (w.isPascal()) {
        // Kinds from kcCheckBox on get an unindented begin and end, and are always followed by a
        // blank line.
        const bool late = code >= kcCheckBox;
        // The trailing comment of the Pascal header is "// static" for all kinds except radio
        // button ("// ") and progress bar ("//").
        QString comment = QStringLiteral("// static");
        if (code == kcRadioButton)
            comment = QStringLiteral("// ");
        else if (code == kcProgressBar)
            comment = QStringLiteral("//");
        const QString indent = late ? QString() : QStringLiteral("  ");
        w << QStringLiteral("function %1 (index : byte) : ^%2; %3").arg(accessor, type, comment)
          << QStringLiteral("var objPtr : ^%1^%2;").arg(qualifier, type) << indent + QStringLiteral("begin")
          << indent + QStringLiteral("  objPtr := %1%2 + index;").arg(access, field)
          << indent + QStringLiteral("  Result := objPtr^;") << indent + QStringLiteral("end;");
        // For kinds above kcCLabel and below kcCheckBox, no blank line is written, so the next
        // function follows directly.
        if (code <= kcCLabel || late)
            w << QString();
    } else if (w.isBasic()) {
        w << QStringLiteral("sub function %1 (dim index as byte) as ^%2 ' static").arg(accessor, type)
          << QStringLiteral("dim objPtr as ^%1^%2").arg(qualifier, type)
          << QStringLiteral("  objPtr = %1%2 + index").arg(access, field) << QStringLiteral("  Result = objPtr^")
          << QStringLiteral("end sub") << QString();
    }
}

// Column (from 1) where the expansion of a C accessor macro starts.
int MacroExpansionColumn(int code)
{
    // The macro head is padded with spaces to one less than this column. For a check box, the head
    // is padded to 37 characters and the expansion begins at column 38. leftJustified never
    // truncates, so a longer head simply pushes the expansion further right.
    if (code == kcCheckBox)
        return 38;
    if (code == kcRadioButton || code == kcProgressBar)
        return 41;
    return 39;
}

} // namespace

void WriteIsInsideObject(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    w << QString();
    WriteHitTest(w);
    w << QString();
    // Far architectures get "far" in the pointer qualifier of the Pascal and Basic accessors. The
    // qualifier is not used for C.
    const QString qualifier = g.FarArchitecture() ? QStringLiteral(" const code far ") : QStringLiteral(" const code ");
    for (int code = 1; code <= kMaxKindCode; ++code)
        if (IsKnownKindCode(code) && w.used(code))
            WriteAccessorFunction(w, code, qualifier);
    w << QString();
    // Pascal and Basic stop here. Only C gets the macro block.
    if (!w.isC())
        return;
    // Tracks whether any macro was written, so the closing blank line is added only when the block
    // is not empty.
    bool anyMacro = false;
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !w.used(code))
            continue;
        anyMacro = true;
        const QString head = QStringLiteral("#define %1(index)").arg(QLatin1String(RuntimeNamesOf(code).Accessor));
        // Each macro expands to screenAccess, then the kind's array name, then "[index]". With a
        // head of "#define A(index)" and column 39, the head is padded to 38 characters before the
        // expansion starts.
        w << head.leftJustified(MacroExpansionColumn(code) - 1, QLatin1Char(' ')) + w.screenAccess() +
                 QLatin1String(KindNamesOf(code).ArrayName) + QStringLiteral("[index]");
    }
    if (anyMacro)
        w << QString();
}

} // namespace pw
