/*
 * Emits the draw routine of a rectangle, rounded or circle button, in C, Pascal or Basic to match
 * the writer, in its RAM or constant form. ButtonRoutine takes the routine name, record type and
 * parameter name from the shape and form. write() then appends the header, the frame adjustment,
 * the pressed and normal looks, the caption and the closing lines in that order, and each step
 * relies on the indentation the step before it left open. The free functions wrap the class per
 * shape and hand those wrappers to WriteUsedForms per kind code, and WriteButtonRoutines covers
 * only rectangle and rounded buttons.
 */
#include "codegen/runtime/ButtonDrawing.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/KindCodes.h"
#include "codegen/runtime/DrawRoutineFrame.h"
#include "codegen/runtime/ShapeDrawing.h"
#include "codegen/runtime/StatementWriter.h"
#include "model/settings/TargetConfig.h"

namespace pw {

namespace {

// The shape picks the kind code, the parameter name, the library routines of the looks and several
// layout details of the emitted text.
enum class ButtonShape { Rectangle, Rounded, Circle };

// One library call of a look: its lines in C form; continuation lines are indented to the
// column given per language.
struct LookCall {
    // The first line is indented by the caller's level and every later line by the continuation
    // column, and only the last line gets the statement terminator.
    QStringList lines;
    // call() picks one of these three by the writer's language, so a call keeps its continuation
    // alignment in every language.
    int contC, contPascal, contBasic;
};

// Builds one routine's text from the shape and form given at construction; an instance is used
// once, through write().
class ButtonRoutine {
public:
    ButtonRoutine(GeneratedFile& file, GeneratorState& g, ButtonShape shape, int form)
        : m_w(file, g), m_g(g), m_shape(shape), m_form(form)
    {
        const int ramCode = shape == ButtonShape::Rectangle ? kcButton
                            : shape == ButtonShape::Rounded ? kcButtonRound
                                                            : kcCircleButton;
        // The constant form's kind code is the RAM code plus one: form 1 of a rectangle button
        // looks up kcButton + 1, and form 0 looks up kcButton.
        const int code = ramCode + (form ? 1 : 0);
        m_routine = QLatin1String(RuntimeNamesOf(code).Draw);
        m_type = QLatin1String(KindNamesOf(code).TypeName);
        // Every field reference goes through n(), which prefixes this name, so the name must match
        // the parameter that head() declares.
        m_p = shape == ButtonShape::Rectangle ? QStringLiteral("Abutton")
              : shape == ButtonShape::Rounded ? QStringLiteral("Around_button")
                                              : QStringLiteral("ACircle_button");
    }

    // head() leaves the routine and its visibility guard open, and closing() closes both, so the
    // steps between them must keep that nesting.
    void write()
    {
        head();
        framePrelude();
        looks();
        caption();
        closing();
    }

private:
    // Builds C-style member text: with m_p "Abutton", n("Left") gives "Abutton->Left".
    QString n(const char* field) const { return m_p + QStringLiteral("->") + QLatin1String(field); }
    const ControllerNames& names() const { return m_g.Names; }
    QString sp(int count) const { return QString(count, QLatin1Char(' ')); }
    QString end() const { return m_w.isBasic() ? QString() : QStringLiteral(";"); }
    // The level of the body under the visibility guard, in blanks.
    int body() const { return m_w.isPascal() ? 8 : 4; }

    void head()
    {
        m_w << QString();
        const bool circle = m_shape == ButtonShape::Circle;
        // A circle needs only one adjusted radius, while the other shapes need an adjusted left
        // and top corner; these locals are what framePrelude() assigns.
        const QString locals = circle ? QStringLiteral("frame_radius") : QStringLiteral("frame_left, frame_top");
        if (m_w.isC()) {
            m_w << QStringLiteral("void %1(%2 *%3) {").arg(m_routine, m_type, m_p)
                << QStringLiteral("  unsigned int %1;").arg(locals)
                << QStringLiteral("  if (%1->Visible == 1) {").arg(m_p);
        } else if (m_w.isPascal()) {
            m_w << QStringLiteral("procedure %1(%2 : ^%3);").arg(m_routine, m_p, m_type)
                << QStringLiteral("var %1 : word;").arg(locals) << QStringLiteral("  begin");
            // Rounded buttons get an extra empty line in the header, at a different place in each
            // language.
            if (m_shape == ButtonShape::Rounded)
                m_w << QString();
            m_w << QStringLiteral("    if (%1^.Visible = 1) then").arg(m_p) << QStringLiteral("      begin");
        } else {
            m_w << QStringLiteral("sub procedure %1(dim %2 as ^%3)").arg(m_routine, m_p, m_type);
            if (m_shape == ButtonShape::Rounded)
                m_w << QString();
            m_w << QStringLiteral("  dim %1 as word").arg(locals)
                << QStringLiteral("  if (%1^.Visible = 1) then").arg(m_p);
        }
        if (m_w.isC() && m_shape == ButtonShape::Rounded)
            m_w << QString();
    }

    // The frame one pixel around the object would start left of or above the display when the
    // object touches its left or top edge: the frame is then drawn on the object's own edge, which
    // the face drawn next covers in both looks, so only the visible part of the frame remains.
    void framePrelude()
    {
        // body() counts blanks and the StatementWriter takes a level, hence the halving: Pascal's
        // 8 blanks become level 4.
        StatementWriter s(m_w, body() / 2);
        if (m_shape == ButtonShape::Circle) {
            // frame_radius is Radius + 1 only when both Left and Top are positive. For Radius 10
            // at Left 0 it stays 10, so the frame falls on the circle's own edge.
            s.assign(QStringLiteral("frame_radius"), n("Radius"));
            s.ifSingle(QStringLiteral("(%1 > 0) && (%2 > 0)").arg(n("Left"), n("Top")),
                       m_w.isC() ? QStringLiteral("frame_radius++") : QStringLiteral("Inc(frame_radius)"));
            return;
        }
        // The frame corner is one pixel up and left of the object unless that edge is at 0. Left 0
        // keeps frame_left at 0 instead of stepping the unsigned local below zero.
        for (const char* axis : {"Left", "Top"}) {
            const QString var = axis[0] == 'L' ? QStringLiteral("frame_left") : QStringLiteral("frame_top");
            s.assign(var, n(axis));
            s.ifSingle(var + QStringLiteral(" > 0"),
                       m_w.isC() ? var + QStringLiteral("--") : QStringLiteral("Dec(%1)").arg(var));
        }
    }

    void call(const LookCall& c, int indent)
    {
        // The continuation column follows the language, because the routine name and "(" have
        // different lengths in each output.
        const int cont = m_w.isC() ? c.contC : m_w.isPascal() ? c.contPascal : c.contBasic;
        for (int i = 0; i < c.lines.size(); ++i) {
            QString text = RenderFields(m_w, c.lines[i]);
            // Basic statements carry no terminator, so the ';' is added only in C and Pascal, and
            // only after the call's final line.
            if (i == c.lines.size() - 1 && !m_w.isBasic())
                text += QLatin1Char(';');
            m_w << sp(i == 0 ? indent : cont) + text;
        }
    }

    // A rectangle-shaped call: outline or filled, over two corners, with the colour.
    LookCall rect(bool filled, const QString& x1, const QString& y1, const QString& x2, const QString& y2,
                  const QString& colour, int contC, int contPascal, int contBasic) const
    {
        const ControllerNames& nm = names();
        QString routine;
        QString radius;
        // Rounded buttons use the round-edge routines and insert Corner_Radius before the colour.
        // The other shapes take the fill or outline suffix from the controller names.
        if (m_shape == ButtonShape::Rounded) {
            routine = nm.LibPrefix + (filled ? QStringLiteral("_Rectangle_Round_Edges_Fill")
                                             : QStringLiteral("_Rectangle_Round_Edges"));
            radius = n("Corner_Radius") + QStringLiteral(", ");
        } else {
            routine = nm.LibPrefix + (filled ? nm.BoxSuffix : nm.RectangleSuffix);
        }
        // The call is split over three lines: the first corner, then x2, then y2 with the optional
        // radius and the colour. For example, "(frame_left, frame_top," is followed by
        // "Abutton->Left + Abutton->Width," on the next line.
        return {{routine + QStringLiteral("(") + x1 + QStringLiteral(", ") + y1 + QStringLiteral(","),
                 x2 + QStringLiteral(","), y2 + QStringLiteral(", ") + radius + colour + QStringLiteral(")")},
                contC,
                contPascal,
                contBasic};
    }

    LookCall circle(bool filled, const QString& radius, const QString& colour, bool wideFillTop = false) const
    {
        const ControllerNames& nm = names();
        // Every circle is centred at Left + Radius, Top + Radius, so only the radius and colour
        // differ between the calls of a look.
        const QString routine = nm.LibPrefix + (filled ? QStringLiteral("_Circle_Fill") : nm.CircleSuffix);
        // wideFillTop only adds a blank to the second line's text; the value is the same.
        const QString top = wideFillTop ? QStringLiteral("%1  +  %2,") : QStringLiteral("%1  + %2,");
        return {{routine + QStringLiteral("(") + n("Left") + QStringLiteral(" + ") + n("Radius") + QStringLiteral(","),
                 top.arg(n("Top"), n("Radius")), radius + QStringLiteral(", ") + colour + QStringLiteral(")")},
                10,
                16,
                10};
    }

    QString widthTight(const QString& text) const
    {
        // The Basic button listing writes the width with two blanks before its operator.
        if (m_w.isBasic() && m_shape == ButtonShape::Rectangle)
            return QString(text).replace(QStringLiteral("->Width -"), QStringLiteral("->Width  -"));
        return text;
    }

    // The pressed look redraws the frame in the draw colour, then a ring in the clear colour, then
    // a face filled in the draw colour and inset by one more pixel. It also resets object_pressed,
    // so the next draw shows the normal look. The normal look clears the frame, fills the face,
    // and adds an inner outline in the clear colour when the object is large enough.
    void looks()
    {
        const ControllerNames& nm = names();
        const QString draw = nm.DrawColorName, clear = nm.ClearColorName;
        const QString L = n("Left"), T = n("Top"), W = n("Width"), H = n("Height");
        const bool circleShape = m_shape == ButtonShape::Circle;
        QList<LookCall> pressed, normal;
        LookCall inner;
        if (circleShape) {
            // The radii step down from frame_radius through Radius and Radius-1 to a filled Radius
            // - 2, which mirrors the three rectangles of the other shapes.
            const LookCall pressedCalls[] = {circle(false, QStringLiteral("frame_radius"), draw),
                                             circle(false, n("Radius"), clear),
                                             circle(false, n("Radius") + QStringLiteral("-1"), draw),
                                             circle(true, n("Radius") + QStringLiteral(" - 2"), draw, true)};
            for (const LookCall& c : pressedCalls)
                pressed << c;
            normal << circle(false, QStringLiteral("frame_radius"), clear) << circle(true, n("Radius"), draw);
            inner = circle(false, n("Radius") + QStringLiteral("-1"), clear);
        } else {
            // right and bottom are the far corner one pixel beyond the face; the looks subtract 1
            // or 2 from them to step inward.
            const QString right = L + QStringLiteral(" + ") + W, bottom = T + QStringLiteral(" + ") + H;
            pressed << rect(false, QStringLiteral("frame_left"), QStringLiteral("frame_top"), right, bottom, draw, 21,
                            26, 20)
                    << rect(false, L, T, right + QStringLiteral(" - 1"), bottom + QStringLiteral(" - 1"), clear, 21, 26,
                            20)
                    << rect(true, L + QStringLiteral(" + 1"), T + QStringLiteral(" + 1"),
                            right + QStringLiteral(" - 2"), bottom + QStringLiteral(" - 2"), draw, 21, 26, 20);
            normal << rect(false, QStringLiteral("frame_left"), QStringLiteral("frame_top"), right, bottom, clear, 20,
                           26, 20)
                   << rect(true, L, T, widthTight(right + QStringLiteral(" - 1")), bottom + QStringLiteral(" - 1"),
                           draw, 8, 14, 8);
            // The inner outline lies one pixel inside the filled face, so it shows as a thin
            // clear-coloured border.
            inner =
                rect(false, L + QStringLiteral(" + 1"), T + QStringLiteral(" + 1"),
                     widthTight(right + QStringLiteral(" - 2")), bottom + QStringLiteral(" - 2"), clear, 10, 18, 10);
        }
        // The inner outline is drawn only when the object is at least 5 pixels in size. A
        // 4-pixel-wide rectangle button keeps a plain filled face, and a circle needs Radius 5 or
        // more.
        const QString sizeTest = circleShape ? QStringLiteral("%1 >= 5").arg(n("Radius"))
                                             : QStringLiteral("(%1 >= 5) && (%2 >= 5)").arg(widthTight(W), H);
        // In Pascal and Basic the pressed test is parenthesised for rounded and circle buttons and
        // left bare for rectangle buttons.
        const bool parenPressed = m_shape != ButtonShape::Rectangle;
        if (m_w.isC()) {
            m_w << QStringLiteral("    if (object_pressed == 1) {") << QStringLiteral("      object_pressed = 0;");
            for (const LookCall& c : pressed)
                call(c, 6);
            m_w << QStringLiteral("    }") << QStringLiteral("    else {");
            for (const LookCall& c : normal)
                call(c, 6);
            m_w << QStringLiteral("      if (%1) {").arg(sizeTest);
            call(inner, 8);
            m_w << QStringLiteral("      }") << QStringLiteral("    }");
        } else if (m_w.isPascal()) {
            m_w << (parenPressed ? QStringLiteral("        if (object_pressed = 1) then")
                                 : QStringLiteral("        if object_pressed = 1 then"))
                << QStringLiteral("          begin") << QStringLiteral("            object_pressed := 0;");
            for (const LookCall& c : pressed)
                call(c, 12);
            m_w << QStringLiteral("          end") << QStringLiteral("        else ")
                << QStringLiteral("          begin");
            for (const LookCall& c : normal)
                call(c, 12);
            // sizeTest is written in C syntax, so it passes through StatementWriter::expr before
            // it is placed in the Pascal line.
            m_w << QStringLiteral("            if (%1) then").arg(StatementWriter(m_w, 0).expr(sizeTest));
            // Only the rectangle button wraps the inner outline in its own begin/end in Pascal;
            // the other shapes emit the single call at level 14.
            if (m_shape == ButtonShape::Rectangle) {
                m_w << QStringLiteral("              begin");
                call(inner, 16);
                m_w << QStringLiteral("              end;");
            } else {
                call(inner, 14);
            }
            m_w << QStringLiteral("          end;");
        } else {
            // Basic has no begin/end blocks; the pressed branch runs on to "else", and the two
            // nested ifs are closed by the two "end if" lines.
            m_w << (parenPressed ? QStringLiteral("    if (object_pressed = 1) then")
                                 : QStringLiteral("    if object_pressed = 1 then"))
                << QStringLiteral("      object_pressed = 0");
            for (const LookCall& c : pressed)
                call(c, 6);
            m_w << QStringLiteral("    else ");
            for (const LookCall& c : normal)
                call(c, 6);
            m_w << QStringLiteral("      if (%1) then").arg(StatementWriter(m_w, 0).expr(sizeTest));
            call(inner, 8);
            m_w << QStringLiteral("      end if") << QStringLiteral("    end if");
        }
    }

    void caption()
    {
        const ControllerNames& nm = names();
        // The text routine's infix depends on whether this is the constant form (m_form 1).
        const QString textInfix = GetConstTextInfix(m_g, m_form == 1);
        // The length and height variables are named per target. The clamps and offsets below read
        // them after the _Return_Pos call has run on the caption.
        const QString len = nm.LibPrefix + QStringLiteral("_") + CaptionLengthVariable(m_g.target());
        const QString hgt = nm.LibPrefix + QStringLiteral("_") + CaptionHeightVariable(m_g.target());
        const QString write = nm.LibPrefix + QStringLiteral("_Write_") + textInfix + QStringLiteral("Text_Adv(") +
                              n("Caption") + QStringLiteral(", ");
        const bool circleShape = m_shape == ButtonShape::Circle;
        // A circle button's box is the square of side Radius*2 around the circle.
        const QString width = circleShape ? n("Radius") + QStringLiteral("*2") : n("Width");
        const QString height = circleShape ? n("Radius") + QStringLiteral("*2") : n("Height");
        // Pascal and Basic centre the rectangle buttons' captions vertically with "div".
        const QString vdiv = (m_w.isC() || circleShape) ? QStringLiteral("/") : QStringLiteral("div");
        // Rectangle example: Height 20 and caption height 10 give Top + 5. Circle example: Radius
        // 10 and caption height 8 give Top + 10 - 4 = Top + 6.
        const QString y = circleShape ? QStringLiteral("(%1 + %2 - %3 / 2)").arg(n("Top"), n("Radius"), hgt)
                                      : QStringLiteral("(%1 + ((%2 - %3) %4 2))").arg(n("Top"), n("Height"), hgt, vdiv);
        const QString xLeft = n("Left") + QStringLiteral(" + 3");
        // With Width 60 and a caption length of 30, the centred caption starts at Left + 15 and
        // the right-aligned one at Left + 60 - 30 - 4 = Left + 26.
        const QString xCentre = QStringLiteral("(%1 + (%2 - %3) / 2)").arg(n("Left"), width, len);
        const QString xRight = QStringLiteral("%1 + (%2 - %3 - 4)").arg(n("Left"), width, len);

        const int b = body();
        StatementWriter s(m_w, b / 2, false);
        // The caption is set in the clear colour, which stands out against the face that both
        // looks fill in the draw colour.
        s.stmt(nm.LibPrefix + QStringLiteral("_") + nm.FontRoutineName + QStringLiteral("(") + n("FontName") +
               QStringLiteral(", ") + nm.ClearColorName + QStringLiteral(", _") + nm.LibPrefix.toUpper() +
               QStringLiteral("_HORIZONTAL)"));
        s.stmt(nm.LibPrefix + QStringLiteral("_Write_") + textInfix + QStringLiteral("Text_Return_Pos(") +
               n("Caption") + QStringLiteral(", ") + n("Left") + QStringLiteral(", ") + n("Top") + QStringLiteral(")"));
        // A caption wider or taller than the object starts at its left or top edge instead of
        // before it (where the offsets below would turn negative).
        s.ifSingleAssign(len + QStringLiteral(" + 4 > ") + width, len, width + QStringLiteral(" - 4"));
        // A caption height of 12 on a 10-pixel-high button becomes 10, so y becomes Top rather
        // than one pixel above it.
        s.ifSingleAssign(hgt + QStringLiteral(" > ") + height, hgt, height);

        // All three write calls are built in full at generation time; the emitted code chooses one
        // at run time from TextAlign.
        const QString left = RenderFields(m_w, write + xLeft + QStringLiteral(", ") + y + QStringLiteral(")"));
        const QString centre = RenderFields(m_w, write + xCentre + QStringLiteral(", ") + y + QStringLiteral(")"));
        const QString rightCall = RenderFields(m_w, write + xRight + QStringLiteral(", ") + y + QStringLiteral(")"));
        const QString align = RenderFields(m_w, n("TextAlign"));
        // Any TextAlign value other than the three tested ones writes no caption.
        if (m_w.isC()) {
            m_w << sp(b) + QStringLiteral("if (%1 == _taLeft)").arg(align) << sp(b + 2) + left + QStringLiteral(";")
                << sp(b) + QStringLiteral("else if (%1 == _taCenter)").arg(align)
                << sp(b + 2) + centre + QStringLiteral(";")
                << sp(b) + QStringLiteral("else if (%1 == _taRight)").arg(align)
                << sp(b + 2) + rightCall + QStringLiteral(";");
        } else if (m_w.isPascal()) {
            m_w << sp(b) + QStringLiteral("if (%1 = _taLeft) then").arg(align) << sp(b + 2) + left
                << sp(b) + QStringLiteral("else if (%1 = _taCenter) then").arg(align) << sp(b + 2) + centre
                << sp(b) + QStringLiteral("else if (%1 = _taRight) then").arg(align)
                << sp(b + 2) + rightCall + QStringLiteral(";");
        } else {
            // In Basic each else-if is nested one level deeper and closed by its own "end if",
            // which is why the indentation grows by 2 at each branch.
            m_w << sp(b) + QStringLiteral("if (%1 = _taLeft) then").arg(align) << sp(b + 2) + left
                << sp(b + 2) + QStringLiteral("else if (%1 = _taCenter) then").arg(align) << sp(b + 4) + centre
                << sp(b + 4) + QStringLiteral("else if (%1 = _taRight) then").arg(align) << sp(b + 6) + rightCall
                << sp(b + 4) + QStringLiteral("end if") << sp(b + 2) + QStringLiteral("end if")
                << sp(b) + QStringLiteral("end if");
        }
    }

    // Closes the visibility guard and then the routine. In Pascal the routine's final "end;" sits
    // at the margin for circle buttons and is indented two blanks for the other shapes.
    void closing()
    {
        if (m_w.isC())
            m_w << QStringLiteral("  }") << QStringLiteral("}");
        else if (m_w.isPascal())
            m_w << QStringLiteral("      end;")
                << (m_shape == ButtonShape::Circle ? QStringLiteral("end;") : QStringLiteral("  end;"));
        else
            m_w << QStringLiteral("  end if") << QStringLiteral("end sub");
    }

    // All text goes through this writer, and its isC/isPascal/isBasic queries choose every
    // language-specific branch.
    RuntimeWriter m_w;
    GeneratorState& m_g;
    ButtonShape m_shape;
    // Zero selects the RAM routine and any other value selects the constant kind code; the
    // caption's text infix checks for 1 exactly.
    int m_form;
    QString m_routine, m_type, m_p;
};

} // namespace

void WriteDrawButton(GeneratedFile& file, GeneratorState& g, int form)
{
    // Each wrapper builds a one-off routine writer for its shape and emits one form.
    ButtonRoutine(file, g, ButtonShape::Rectangle, form).write();
}
void WriteDrawRoundButton(GeneratedFile& file, GeneratorState& g, int form)
{
    ButtonRoutine(file, g, ButtonShape::Rounded, form).write();
}
void WriteDrawCircleButton(GeneratedFile& file, GeneratorState& g, int form)
{
    ButtonRoutine(file, g, ButtonShape::Circle, form).write();
}

void WriteDrawButtons(GeneratedFile& file, GeneratorState& g)
{
    // Passes the kind code and the per-form writer to WriteUsedForms, which chooses the forms to
    // emit.
    WriteUsedForms(file, g, kcButton, WriteDrawButton);
}
void WriteDrawRoundButtons(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcButtonRound, WriteDrawRoundButton);
}
void WriteDrawCircleButtons(GeneratedFile& file, GeneratorState& g)
{
    WriteUsedForms(file, g, kcCircleButton, WriteDrawCircleButton);
}

void WriteButtonRoutines(GeneratedFile& file, GeneratorState& g)
{
    // Circle buttons are not written here; their writer is called separately.
    WriteDrawButtons(file, g);
    WriteDrawRoundButtons(file, g);
}

} // namespace pw
