/*
 * Emits the draw routines of simple screen objects, once for each form the project uses. Each
 * per-kind writer looks up the routine name and the record type for its form. It then opens a
 * DrawRoutineFrame with the parameter name, writes the library calls at the frame's body level and
 * closes the frame. The plural entry points hand these writers to WriteUsedForms, which filters
 * them by the set of used kinds held in the generator state.
 */
#include "codegen/runtime/ShapeDrawing.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/KindCodes.h"
#include "codegen/runtime/DrawRoutineFrame.h"

namespace pw {

namespace {

// The draw routine name and the record type name for one form of a kind.
struct Member {
    QString routine, type;
};

Member MemberOf(int ramCode, int form)
{
    // The constant kind is the code one above the RAM kind. So form 1 takes the next row: with the
    // label code, DrawLabel becomes DrawCLabel.
    const int code = ramCode + (form ? 1 : 0);
    return {QLatin1String(RuntimeNamesOf(code).Draw), QLatin1String(KindNamesOf(code).TypeName)};
}

} // namespace

// Each form is checked on its own. A project that uses only constant labels gets only the constant
// routine, and one that uses neither gets nothing. When both are used, the RAM routine is always
// written first.
void WriteUsedForms(GeneratedFile& file, GeneratorState& g, int ramCode,
                    void (*writer)(GeneratedFile&, GeneratorState&, int))
{
    if (HasKind(g.UsedObjectsTypes, ramCode))
        writer(file, g, 0);
    if (HasKind(g.UsedObjectsTypes, ramCode + 1))
        writer(file, g, 1);
}

void WriteDrawLabel(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcLabel, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("ALabel"));
    // Sets the font and colour before the text is written. With LibPrefix Lib, the call is Lib_
    // followed by the font routine name, and it ends with the _LIB_HORIZONTAL constant.
    frame.statement({n.LibPrefix + QStringLiteral("_") + n.FontRoutineName +
                     QStringLiteral("(ALabel->FontName, ALabel->Font_Color, _") + n.LibPrefix.toUpper() +
                     QStringLiteral("_HORIZONTAL);")},
                    frame.bodyLevel());
    // The infix depends on whether the constant form is being written, so the two routines call
    // different Text_Adv variants.
    frame.statement({n.LibPrefix + QStringLiteral("_Write_") + GetConstTextInfix(g, form == 1) +
                     QStringLiteral("Text_Adv(ALabel->Caption, ALabel->Left, ALabel->Top);")},
                    frame.bodyLevel());
    frame.close();
}

void WriteDrawImage(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcImage, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("AImage"));
    // One call spread over three output lines, handed to the frame as a single statement.
    frame.statement({n.LibPrefix + QStringLiteral("_") + n.ImageRoutineName +
                         QStringLiteral("(AImage->Left, AImage->Top, AImage->Width,"),
                     QStringLiteral("AImage->Height, AImage->PictureWidth, AImage->PictureHeight,"),
                     QStringLiteral("AImage->Picture_Name);")},
                    frame.bodyLevel());
    frame.close(true);
}

void WriteDrawCircle(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcCircle, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("ACircle"));
    // The first argument in each branch moves Left to the centre, and the shared part does the
    // same for Top. With Left 10, Top 4 and Radius 5, the centre is at 15, 9.
    const QStringList args{QStringLiteral("ACircle->Top  + ACircle->Radius,"),
                           QStringLiteral("ACircle->Radius, ") + n.DrawColorName + QStringLiteral(");")};
    // The two statement lists differ only in the routine name: the outline suffix from the
    // controller names, or the library's _Circle_Fill.
    frame.flagTest(QStringLiteral("Transparent"),
                   QStringList{n.LibPrefix + n.CircleSuffix + QStringLiteral("(ACircle->Left + ACircle->Radius,")} +
                       args,
                   QStringList{n.LibPrefix + QStringLiteral("_Circle_Fill(ACircle->Left + ACircle->Radius,")} + args,
                   frame.bodyLevel());
    frame.close();
}

void WriteDrawBox(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcBox, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("ABox"));
    // Width and Height become inclusive corner coordinates: Left 10 with Width 20 gives a right
    // edge of 29.
    const QStringList args{QStringLiteral("ABox->Left + ABox->Width - 1,"),
                           QStringLiteral("ABox->Top + ABox->Height - 1, ") + n.DrawColorName + QStringLiteral(");")};
    // The outline box and the filled box take the same corners. Only the routine suffix differs.
    frame.flagTest(QStringLiteral("Transparent"),
                   QStringList{n.LibPrefix + n.RectangleSuffix + QStringLiteral("(ABox->Left, ABox->Top,")} + args,
                   QStringList{n.LibPrefix + n.BoxSuffix + QStringLiteral("(ABox->Left, ABox->Top,")} + args,
                   frame.bodyLevel());
    frame.close();
}

void WriteDrawRoundBox(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcBoxRound, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("Around_box"), true, w.isBasic() ? 1 : 0);
    // Uses the same inclusive corners as the plain box, with the corner radius added before the
    // colour.
    const QStringList args{QStringLiteral("Around_box->Left + Around_box->Width - 1,"),
                           QStringLiteral("Around_box->Top + Around_box->Height - 1,"),
                           QStringLiteral("Around_box->Corner_Radius, ") + n.DrawColorName + QStringLiteral(");")};
    frame.flagTest(
        QStringLiteral("Transparent"),
        QStringList{n.LibPrefix + QStringLiteral("_Rectangle_Round_Edges(Around_box->Left, Around_box->Top,")} + args,
        QStringList{n.LibPrefix + QStringLiteral("_Rectangle_Round_Edges_Fill(Around_box->Left, Around_box->Top,")} +
            args,
        frame.bodyLevel());
    frame.close();
}

void WriteDrawLine(GeneratedFile& file, GeneratorState& g, int form)
{
    RuntimeWriter w(file, g);
    const Member m = MemberOf(kcLine, form);
    const ControllerNames& n = g.Names;
    DrawRoutineFrame frame(w, m.routine, m.type, QStringLiteral("Aline"), false);
    // A line is drawn between its two stored points in the draw colour, with no Transparent test.
    frame.statement(
        {n.LibPrefix + n.LineSuffix +
         QStringLiteral("(Aline->First_Point_X, Aline->First_Point_Y, Aline->Second_Point_X, Aline->Second_Point_Y, ") +
         n.DrawColorName + QStringLiteral(");")},
        frame.bodyLevel());
    frame.close();
}

// These entry points differ only in the RAM code and the per-form writer they pass to
// WriteUsedForms.
void WriteDrawLabels(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcLabel, WriteDrawLabel);
}
void WriteDrawImages(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcImage, WriteDrawImage);
}
void WriteDrawCircles(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcCircle, WriteDrawCircle);
}
void WriteDrawBoxes(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcBox, WriteDrawBox);
}
void WriteDrawRoundBoxes(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcBoxRound, WriteDrawRoundBox);
}
void WriteDrawLines(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcLine, WriteDrawLine);
}

} // namespace pw
