/*
 * Emits the runtime routines of check boxes, radio buttons and progress bars in the writer's
 * language, each only when the project uses that kind. Shared helpers write routine heads and
 * ends, font calls, caption-height clamps, a progress bar's share in percent and its position
 * clamp. Update_Percentage and Update_Sector are written before UpdatePBPosition, which calls
 * them, and DrawProgressBar is written after them because it calls Update_Percentage, so
 * WriteProgressBarRoutines keeps that order. Check boxes and radio buttons have a RAM form only,
 * so their form argument is ignored.
 */
#include "codegen/runtime/CheckRadioProgress.h"

#include "codegen/KindCodes.h"
#include "codegen/runtime/StatementWriter.h"

namespace pw {

namespace {

// Shorthand for a Latin-1 literal as QString.
QString Q(const char* text)
{
    return QString::fromLatin1(text);
}

// Head and locals of a routine taking a pointer to a record; Pascal ends with the routine's
// "begin" (indented by pascalBegin blanks). Returns the level of the body.
int WriteHead(RuntimeWriter& w, const QString& cHead, const QString& routine, const QString& parameter,
              const QString& type, const QStringList& cLocals, const QStringList& pascalLocals,
              const QStringList& basicLocals, int pascalBegin = 2)
{
    // Returns the body's level: 1 in C and Basic, and 2 in Pascal, whose body sits inside the
    // "begin". C and Basic locals are indented two blanks, while Pascal locals are written as
    // given, so the caller includes the "var".
    if (w.isC()) {
        w << cHead;
        for (const QString& l : cLocals)
            w << QStringLiteral("  ") + l;
        return 1;
    }
    if (w.isPascal()) {
        w << QStringLiteral("procedure %1(%2 : ^%3);").arg(routine, parameter, type);
        for (const QString& l : pascalLocals)
            w << l;
        // Callers can move Pascal's "begin" to the margin; the radio button passes 0.
        w << QString(pascalBegin, QLatin1Char(' ')) + QStringLiteral("begin");
        return 2;
    }
    w << QStringLiteral("sub procedure %1(dim %2 as ^%3)").arg(routine, parameter, type);
    for (const QString& l : basicLocals)
        w << QStringLiteral("  ") + l;
    return 1;
}

void WriteRoutineEnd(RuntimeWriter& w, bool pascalAtMargin = false)
{
    // Writes "}", Pascal's "end;" (at the margin or indented two blanks), or Basic's "end sub",
    // depending on the language.
    w.line(Q("}"), pascalAtMargin ? Q("end;") : Q("  end;"), Q("end sub"));
}

QString FontCall(const ControllerNames& n, const QString& parameter)
{
    // Check boxes, radio buttons and progress bars set their font in the draw colour,
    // horizontally.
    return n.LibPrefix + Q("_") + n.FontRoutineName + Q("(") + parameter + Q("->FontName, ") + n.DrawColorName +
           Q(", _") + n.LibPrefix.toUpper() + Q("_HORIZONTAL)");
}

// A caption taller than its object is centred from the object's top, not above it.
void ClampCaptionHeight(StatementWriter& s, const QString& hgt, const QString& height)
{
    // Example: a caption height of 14 on a 12-pixel-high object becomes 12.
    s.ifSingleAssign(hgt + Q(" > ") + height, hgt, height);
}

// The check box in one alignment: the box from bx (its left column) and the check mark and
// caption of that alignment.
struct CheckBoxSide {
    QString fillLeft, fillRight, innerLeft, innerRight; // x of the outer and the inner rectangle
    QString clearRight;                                 // right end of an opaque box's cleared inside
    // Each mark line holds two text lines: the start point ending in a comma, then the end point.
    // The line call appends the colour.
    QStringList mark1, mark2;
    // captionX serves both the measuring call and the writing call; captionY is used only for
    // writing, after the clamp.
    QString captionX, captionY;
};

// Emits the box for the rounded and the square case, each with a transparent and an opaque
// variant, then the mark when checked, then the caption.
void WriteCheckBoxSide(StatementWriter& s, const ControllerNames& n, const CheckBoxSide& side)
{
    const QString top = Q("ACheckBox->Top"), bottom = Q("ACheckBox->Top + ACheckBox->Height - 1");
    const QString innerTop = Q("ACheckBox->Top + 1"), innerBottom = Q("ACheckBox->Top + ACheckBox->Height - 2");
    const auto call = [&](const QString& routine, const QString& x1, const QString& y1, const QString& x2,
                          const QString& y2, bool radius, const QString& colour) {
        s.stmt(n.LibPrefix + routine + Q("(") + x1 + Q(", ") + y1 + Q(", ") + x2 + Q(", ") + y2 + Q(", ") +
               (radius ? Q("ACheckBox->Corner_Radius, ") : QString()) + colour + Q(")"));
    };
    // The first pass opens the Rounded test and the second pass opens its else; the single
    // endBlock after the loop closes that pair.
    for (const bool rounded : {true, false}) {
        if (rounded)
            s.ifBlock(Q("ACheckBox->Rounded == 1"));
        else
            s.elseBlock();
        const QString fill = rounded ? Q("_Rectangle_Round_Edges_Fill") : n.BoxSuffix;
        const QString outline = rounded ? Q("_Rectangle_Round_Edges") : n.RectangleSuffix;
        s.ifBlock(Q("ACheckBox->Transparent == 1"));
        // A transparent box draws the filled outer box in the draw colour and then an inner
        // outline in the clear colour. An opaque box fills its inside in the clear colour and then
        // draws the outer outline in the draw colour.
        call(fill, side.fillLeft, top, side.fillRight, bottom, rounded, n.DrawColorName);
        call(outline, side.innerLeft, innerTop, side.innerRight, innerBottom, rounded, n.ClearColorName);
        s.elseBlock();
        call(fill, side.innerLeft, innerTop, side.clearRight, innerBottom, rounded, n.ClearColorName);
        call(outline, side.fillLeft, top, side.fillRight, bottom, rounded, n.DrawColorName);
        s.endBlock();
    }
    s.endBlock();
    s.ifBlock(Q("ACheckBox->Checked == 1"));
    // The mark is drawn in _drawcol, which the routine sets at run time before the alignment test.
    s.stmt(QStringList{n.LibPrefix + n.LineSuffix + Q("(") + side.mark1[0], side.mark1[1] + Q(", _drawcol)")});
    s.stmt(QStringList{n.LibPrefix + n.LineSuffix + Q("(") + side.mark2[0], side.mark2[1] + Q(", _drawcol)")});
    s.endBlock();
    // The caption is first measured from the box's Top so the height variable is set, then
    // clamped, then written at the centred y.
    s.stmt(n.LibPrefix + Q("_Write_Text_Return_Pos(ACheckBox->Caption, ") + side.captionX + Q(", ACheckBox->Top)"));
    ClampCaptionHeight(s, n.LibPrefix + Q("_caption_height"), Q("ACheckBox->Height"));
    s.stmt(n.LibPrefix + Q("_Write_Text_Adv(ACheckBox->Caption, ") + side.captionX + Q(", ") + side.captionY + Q(")"));
}

// The share of the range a progress bar's position stands for, in percent, into target: 0 when
// the range is empty, so the division never sees a zero.
void WriteShare(StatementWriter& s, const QString& target, const QString& position, const QString& tmp,
                const QString& range)
{
    s.assign(tmp, position + Q(" - AProgressBar->Min"));
    s.assign(range, Q("AProgressBar->Max - AProgressBar->Min"));
    s.assign(target, Q("0"));
    // Example: Min 10, Max 60 and Position 35 give tmp 25, range 50 and target 25 * 100 / 50 = 50.
    // When Max equals Min the target stays 0.
    s.ifSingleAssign(range + Q(" > 0"), target, Q("(unsigned long)(") + tmp + Q(") * 100 / ") + range);
}

// A position outside Min..Max is taken as the nearest end before anything is drawn or written.
void WriteClampPosition(StatementWriter& s)
{
    // The Max test runs first and the Min test second.
    s.ifSingleAssign(Q("AProgressBar->Position > AProgressBar->Max"), Q("AProgressBar->Position"),
                     Q("AProgressBar->Max"));
    s.ifSingleAssign(Q("AProgressBar->Position < AProgressBar->Min"), Q("AProgressBar->Position"),
                     Q("AProgressBar->Min"));
}

void WriteCaptionText(RuntimeWriter& w, StatementWriter& s, const QString& number, bool percent)
{
    // The number is turned into text, stripped of leading blanks by DeleteTrailingSpaces, and
    // copied into Caption. The percent mode then appends a "%" quoted for the language.
    s.stmt(Q("WordToStr(") + number + Q(" , tmpStr)"));
    s.stmt(Q("DeleteTrailingSpaces(tmpStr)"));
    s.stmt(Q("strcpy(AProgressBar->Caption, tmpStr)"));
    if (percent)
        s.stmt(w.isC()        ? Q("strcat(AProgressBar->Caption, \"%\")")
               : w.isPascal() ? Q("strcat(AProgressBar->Caption, '%')")
                              : Q("strcat(AProgressBar->Caption, \"%\")"));
}

} // namespace

// Draws the visible check box: font, mark colour, then the box, mark and caption on the side
// TextAlign chooses.
void WriteDrawCheckBox(GeneratedFile& file, GeneratorState& g, int form)
{
    (void)form; // check boxes exist in RAM only
    RuntimeWriter w(file, g);
    const ControllerNames& n = g.Names;
    w << QString();
    const int level =
        WriteHead(w, Q("void DrawCheckBox(TCheckBox *ACheckBox) {"), Q("DrawCheckBox"), Q("ACheckBox"), Q("TCheckBox"),
                  {Q("char _drawcol;")}, {Q("var _drawcol : byte;")}, {Q("dim _drawcol as byte")});
    StatementWriter s(w, level, false);
    s.ifBlock(Q("ACheckBox->Visible == 1"));
    s.stmt(FontCall(n, Q("ACheckBox")));
    // The mark is drawn in the colour opposite to the box's inside.
    if (w.isC()) {
        s.ifSingleAssign(Q("ACheckBox->Transparent == 1"), Q("_drawcol"), n.ClearColorName);
        w << QString(s.level() * 2, QLatin1Char(' ')) + Q("else")
          << QString(s.level() * 2 + 2, QLatin1Char(' ')) + Q("_drawcol = ") + n.DrawColorName + Q(";");
    } else {
        const QString pad(s.level() * 2, QLatin1Char(' '));
        const QString op = w.isPascal() ? Q(" := ") : Q(" = ");
        w << pad + Q("if (ACheckBox^.Transparent = 1) then") << pad + Q("  _drawcol") + op + n.ClearColorName
          << pad + Q("else") << pad + Q("  _drawcol") + op + n.DrawColorName + (w.isPascal() ? Q(";") : QString());
        if (w.isBasic())
            w << pad + Q("end if");
    }
    // _taLeft puts the box at the object's left edge with the caption to its right. Any other
    // value puts the box at the right edge and starts the caption at Left + 3.
    s.ifBlock(Q("ACheckBox->TextAlign == _taLeft"));
    CheckBoxSide left;
    left.fillLeft = Q("ACheckBox->Left");
    // The box is a square whose side is Height.
    left.fillRight = Q("ACheckBox->Left + ACheckBox->Height");
    left.innerLeft = Q("ACheckBox->Left + 1");
    left.innerRight = Q("ACheckBox->Left + ACheckBox->Height - 1");
    left.clearRight = Q("ACheckBox->Left + ACheckBox->Height - 2");
    // The mark is scaled to the inner size Height - 2. With Height 12 (inner 10), the first stroke
    // runs from (Left+3, Top+6) to (Left+5, Top+8) and the second from (Left+5, Top+7) to (Left+8,
    // Top+3).
    left.mark1 = {
        Q("ACheckBox->Left  + (ACheckBox->Height - 2) / 5 + 1, ACheckBox->Top   + (ACheckBox->Height - 2) / 2 + 1,"),
        Q("ACheckBox->Left  + (ACheckBox->Height - 2) / 2 , ACheckBox->Top   + (ACheckBox->Height - 2) - "
          "(ACheckBox->Height - 2) / 5")};
    left.mark2 = {Q("ACheckBox->Left  + (ACheckBox->Height - 2) / 2, ACheckBox->Top   + (ACheckBox->Height - 2) -  "
                    "(ACheckBox->Height - 2) / 5 - 1,"),
                  Q("ACheckBox->Left  + (ACheckBox->Height - 2) - (ACheckBox->Height - 2) / 5 , ACheckBox->Top   + "
                    "(ACheckBox->Height - 2) / 5 + 1")};
    // The caption begins 4 pixels past the box's right edge.
    left.captionX = Q("ACheckBox->Left + ACheckBox->Height + 4");
    left.captionY = Q("(ACheckBox->Top + ((ACheckBox->Height - ") + n.LibPrefix + Q("_caption_height) / 2))");
    WriteCheckBoxSide(s, n, left);
    s.elseBlock();
    CheckBoxSide right;
    // On the right side the box takes the last Height columns of the object's width.
    right.fillLeft = Q("ACheckBox->Left + ACheckBox->Width - ACheckBox->Height  ");
    right.fillRight = Q("ACheckBox->Left + ACheckBox->Width");
    right.innerLeft = Q("ACheckBox->Left + ACheckBox->Width - ACheckBox->Height + 1");
    right.innerRight = Q("ACheckBox->Left + ACheckBox->Width - 1");
    right.clearRight = Q("ACheckBox->Left + ACheckBox->Width - 2");
    right.mark1 = {Q("ACheckBox->Left  + ACheckBox->Width - (ACheckBox->Height - 2) + (ACheckBox->Height - 2) / 5 - 1, "
                     "ACheckBox->Top +  (ACheckBox->Height - 2) / 2 + 1,"),
                   Q("ACheckBox->Left + ACheckBox->Width  - (ACheckBox->Height - 2) / 2 - 2, ACheckBox->Top   + "
                     "ACheckBox->Height - (ACheckBox->Height - 2) / 5 - 2")};
    right.mark2 = {Q("ACheckBox->Left + ACheckBox->Width  - (ACheckBox->Height - 2) /2 - 2, ACheckBox->Top   + "
                     "(ACheckBox->Height - 2) -  (ACheckBox->Height - 2) / 5 - 1,"),
                   Q("ACheckBox->Left + ACheckBox->Width  - (ACheckBox->Height - 2) / 5 - 2, ACheckBox->Top   + "
                     "(ACheckBox->Height - 2) / 5 + 1")};
    right.captionX = Q("ACheckBox->Left + 3");
    right.captionY = Q("ACheckBox->Top + (ACheckBox->Height - ") + n.LibPrefix + Q("_caption_height) / 2");
    WriteCheckBoxSide(s, n, right);
    s.endBlock();
    s.endBlock();
    WriteRoutineEnd(w);
}

void WriteDrawRadioButton(GeneratedFile& file, GeneratorState& g, int form)
{
    (void)form; // radio buttons exist in RAM only
    RuntimeWriter w(file, g);
    const ControllerNames& n = g.Names;
    w << QString();
    int level;
    // Basic writes its own head with a tab-indented local. The other languages go through
    // WriteHead with Pascal's "begin" at the margin.
    if (w.isBasic()) {
        w << Q("sub procedure DrawRadioButton(dim ARadioButton as ^TRadioButton)")
          << Q("\tdim circleOffset as integer");
        level = 1;
    } else {
        level = WriteHead(w, Q("void DrawRadioButton(TRadioButton *ARadioButton) {"), Q("DrawRadioButton"),
                          Q("ARadioButton"), Q("TRadioButton"), {Q("int circleOffset = 0;")},
                          {Q("var circleOffset : integer;")}, {}, 0);
    }
    StatementWriter s(w, level, false);
    s.ifBlock(Q("ARadioButton->Visible == 1"));
    // Example with Height 20: the outline radius is 10, the cleared disc's radius is 8, and
    // circleOffset 4 makes the dot's radius 10 - 4 - 1 = 5.
    s.assign(Q("circleOffset"), Q("ARadioButton->Height / 5"));
    s.stmt(FontCall(n, Q("ARadioButton")));
    const QString hgt = n.LibPrefix + Q("_caption_height");
    // As with check boxes, the first pass opens the _taLeft branch and the second opens its else,
    // closed at the end.
    for (const bool leftSide : {true, false}) {
        if (leftSide)
            s.ifBlock(Q("ARadioButton->TextAlign == _taLeft"));
        else
            s.elseBlock();
        // The circle's centre is half a height in from the left edge, or half a height in from the
        // right edge.
        const QString cx = leftSide ? Q("ARadioButton->Left + ARadioButton->Height / 2")
                                    : Q("ARadioButton->Left  + ARadioButton->Width - ARadioButton->Height / 2");
        const QString cy = Q("ARadioButton->Top + ARadioButton->Height / 2");
        s.stmt(n.LibPrefix + n.CircleSuffix + Q("(") + cx + Q(", ") + cy + Q(", ARadioButton->Height / 2, ") +
               n.DrawColorName + Q(")"));
        // The disc that clears the inside shares the circle's centre and reaches at least as far
        // as the dot, so unchecking leaves nothing of the dot behind.
        s.stmt(n.LibPrefix + Q("_Circle_Fill(") + cx + Q(", ") + cy + Q(", (ARadioButton->Height / 2) - 2, ") +
               n.ClearColorName + Q(")"));
        const QString dot = n.LibPrefix + Q("_Circle_Fill(") + cx + Q(" , ") + cy +
                            Q(", ARadioButton->Height / 2 - circleOffset - 1, ") + n.DrawColorName + Q(")");
        // Both branches emit the same test; only the shape of the emitted if differs.
        if (leftSide) {
            s.ifSingle(Q("ARadioButton->Checked == 1"), dot);
        } else {
            s.ifBlock(Q("ARadioButton->Checked == 1"));
            s.stmt(dot);
            s.endBlock();
        }
        const QString x = leftSide ? Q("ARadioButton->Left + ARadioButton->Height + 4") : Q("ARadioButton->Left + 3");
        const QString y = leftSide ? Q("(ARadioButton->Top + ((ARadioButton->Height - ") + hgt + Q(") / 2))")
                                   : Q("ARadioButton->Top + (ARadioButton->Height - ") + hgt + Q(") / 2");
        s.stmt(n.LibPrefix + Q("_Write_Text_Return_Pos(ARadioButton->Caption, ") + x + Q(", ARadioButton->Top)"));
        ClampCaptionHeight(s, hgt, Q("ARadioButton->Height"));
        s.stmt(n.LibPrefix + Q("_Write_Text_Adv(ARadioButton->Caption, ") + x + Q(", ") + y + Q(")"));
    }
    // Closes the alignment else, then the visibility guard.
    s.endBlock();
    s.endBlock();
    WriteRoutineEnd(w, true);
}

// The emitted routine keeps shifting the string one place left while its first character is a
// blank, so it stops at the first non-blank character. WriteCaptionText calls it on the WordToStr
// output.
void WriteDeleteTrailingSpaces(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    static const char* const c[] = {"void DeleteTrailingSpaces(char* str){",
                                    "  char counter;",
                                    "  while(1) {",
                                    "  if (str[0] == ' ') {",
                                    "    for(counter = 0; counter < strlen(str); counter++) {",
                                    "      str[counter] = str[counter+1];",
                                    "    }",
                                    "  }",
                                    "  else",
                                    "    break;",
                                    "  }",
                                    "}",
                                    ""};
    static const char* const pascal[] = {"procedure DeleteTrailingSpaces(var str : string);",
                                         "var counter : byte;",
                                         "  begin",
                                         "    while TRUE do",
                                         "      begin",
                                         "        if (str[0] = ' ') then",
                                         "          begin",
                                         "            for counter := 0 to strlen(str) do",
                                         "              str[counter] := str[counter+1];",
                                         "        end",
                                         "      else",
                                         "        break;",
                                         "    end;",
                                         "  end;",
                                         ""};
    static const char* const basic[] = {"sub procedure DeleteTrailingSpaces(dim byref str as string)",
                                        "  dim counter as byte",
                                        "  while(TRUE)",
                                        "    if(str[0] = \" \") then",
                                        "      for counter = 0 to strlen(str)",
                                        "        str[counter] = str[counter+1]",
                                        "      next counter",
                                        "    else",
                                        "      break",
                                        "    end if",
                                        "  wend",
                                        "end sub",
                                        ""};
    const auto put = [&](const auto& lines) {
        for (const char* l : lines)
            w << Q(l);
    };
    // Writes nothing when the writer is in none of the three languages.
    if (w.isC())
        put(c);
    else if (w.isPascal())
        put(pascal);
    else if (w.isBasic())
        put(basic);
}

void WriteProgressBarUpdate(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const ControllerNames& n = g.Names;
    const QString len = n.LibPrefix + Q("_caption_length"), hgt = n.LibPrefix + Q("_caption_height");
    // Only C takes the box routine's suffix from the controller names; Pascal and Basic use
    // "_box".
    const QString box = w.isC() ? n.BoxSuffix : Q("_box");

    // Update_Percentage: the text. The place cleared for it is sized by the widest text of its
    // mode, so a full drawing and a partial update clear the same place; a text that does not
    // fit inside the bar is not written.
    int level = WriteHead(w, Q("static void Update_Percentage(TProgressBar *AProgressBar) {"), Q("Update_Percentage"),
                          Q("AProgressBar"), Q("TProgressBar"),
                          {Q("unsigned long locPosition = 0;"), Q("unsigned int _tmpI, _tmpII;"), Q("char tmpStr[8];")},
                          {Q("var locPosition : dword;"), Q("_tmpI, _tmpII : word;"), Q("tmpStr : string[8];")},
                          {Q("dim locPosition as longword"), Q("_tmpI, _tmpII as word"), Q("tmpStr as string[8]")});
    {
        StatementWriter s(w, level);
        // A bar with Show_Position other than 1 gets no text work at all.
        s.ifBlock(Q("AProgressBar->Show_Position == 1"));
        WriteShare(s, Q("locPosition"), Q("AProgressBar->Position"), Q("_tmpI"), Q("_tmpII"));
        s.stmt(FontCall(n, Q("AProgressBar")));
        s.ifBlock(Q("AProgressBar->Show_Percentage == 1"));
        WriteCaptionText(w, s, Q("locPosition"), true);
        // Measuring "100%" (or the Max text in the other mode) leaves the length and height
        // variables at the widest text's size, which then sizes the cleared place.
        s.stmt(n.LibPrefix + Q("_Write_Text_Return_Pos(") + (w.isPascal() ? Q("'100%'") : Q("\"100%\"")) +
               Q(", AProgressBar->Left, AProgressBar->Top)"));
        s.elseBlock();
        WriteCaptionText(w, s, Q("AProgressBar->Position"), false);
        s.stmt(Q("WordToStr(AProgressBar->Max , tmpStr)"));
        s.stmt(n.LibPrefix + Q("_Write_Text_Return_Pos(tmpStr, AProgressBar->Left, AProgressBar->Top)"));
        s.endBlock();
        // _tmpI keeps the widest width, because the next measurement of the caption overwrites the
        // length variable.
        s.assign(Q("_tmpI"), len);
        // Example: with a widest width of 30, a Width of 40 passes (34 <= 40) and a Width of 33
        // fails, so no place is cleared and no text is written.
        s.ifBlock(Q("(_tmpI + 4 <= AProgressBar->Width) && (") + hgt + Q(" <= AProgressBar->Height)"));
        // The cleared box is centred like the text and extends 2 pixels beyond the widest text on
        // each side.
        s.stmt(QStringList{n.LibPrefix + box + Q("(AProgressBar->Left - 2 + (AProgressBar->Width - ") + len +
                               Q(") / 2, AProgressBar->Top + (AProgressBar->Height - ") + hgt + Q(") / 2,"),
                           Q("AProgressBar->Left + (AProgressBar->Width - ") + len + Q(") / 2 + ") + len +
                               Q(" + 2, AProgressBar->Top + (AProgressBar->Height - ") + hgt + Q(") / 2 + ") + hgt +
                               Q(", ") + n.ClearColorName + Q(")")});
        s.stmt(n.LibPrefix + Q("_Write_Text_Return_Pos(AProgressBar->Caption, AProgressBar->Left, AProgressBar->Top)"));
        // The actual caption is written only when it is no wider than the widest text, which keeps
        // it inside the cleared box.
        s.ifSingle(len + Q(" <= _tmpI"),
                   n.LibPrefix +
                       Q("_Write_Text_Adv(AProgressBar->Caption, AProgressBar->Left + (AProgressBar->Width - ") + len +
                       Q(") / 2, AProgressBar->Top + (AProgressBar->Height - ") + hgt + Q(") / 2)"));
        s.endBlock();
        s.endBlock();
    }
    WriteRoutineEnd(w);
    w << QString();

    // Update_Sector: the stretch between the old and the new share, with the columns and rows
    // DrawProgressBar gives the fill (growing) and the cleared inside (shrinking).
    level = WriteHead(
        w, Q("static void Update_Sector(TProgressBar *AProgressBar) {"), Q("Update_Sector"), Q("AProgressBar"),
        Q("TProgressBar"),
        {Q("unsigned long locStartPos = 0;"), Q("unsigned long locEndPos   = 0;"), Q("unsigned int _temp, _tempII;"),
         Q("unsigned int _first, _last, _from, _to;")},
        {Q("var locStartPos, locEndPos : dword;"), Q("_temp, _tempII, _first, _last, _from, _to : word;")},
        {Q("dim locStartPos, locEndPos as longword"), Q("dim _temp, _tempII, _first, _last, _from, _to as word")});
    {
        w << QString();
        StatementWriter s(w, level);
        // Both shares reuse the same scratch variables, since each WriteShare call finishes before
        // the next begins.
        WriteShare(s, Q("locStartPos"), Q("AProgressBar->Prev_Position"), Q("_temp"), Q("_tempII"));
        WriteShare(s, Q("locEndPos"), Q("AProgressBar->Position"), Q("_temp"), Q("_tempII"));
        w << QString();
        // A rounded bar's fill runs across Width - 2*Corner_Radius starting at Left +
        // Corner_Radius, the same span DrawProgressBar fills. A square bar uses the full Width
        // from Left, and clearing stays inside _first.._last.
        s.ifBlock(Q("AProgressBar->Rounded == 1"));
        s.assign(Q("_temp"), Q("AProgressBar->Width - AProgressBar->Corner_Radius * 2"));
        s.assign(Q("_tempII"), Q("AProgressBar->Left + AProgressBar->Corner_Radius"));
        s.assign(Q("_first"), Q("_tempII"));
        s.assign(Q("_last"), Q("AProgressBar->Left + AProgressBar->Width - AProgressBar->Corner_Radius"));
        s.elseBlock();
        s.assign(Q("_temp"), Q("AProgressBar->Width"));
        s.assign(Q("_tempII"), Q("AProgressBar->Left"));
        s.assign(Q("_first"), Q("AProgressBar->Left + 1"));
        s.assign(Q("_last"), Q("AProgressBar->Left + AProgressBar->Width - 1"));
        s.endBlock();
        w << QString();
        // Growing example on a square bar with Left 10 and Width 100, going from 20% to 50%: _from
        // is 10 + 20 + 1 = 31 and _to is 60, so columns 31..60 are filled over the full height.
        s.ifBlock(Q("locEndPos > locStartPos"));
        s.assign(Q("_from"), Q("_tempII"));
        s.ifSingleAssign(Q("locStartPos > 0"), Q("_from"), Q("_tempII + locStartPos * _temp / 100 + 1"));
        s.assign(Q("_to"), Q("_tempII + locEndPos * _temp / 100"));
        s.ifSingle(Q("_from <= _to"),
                   n.LibPrefix + box + Q("(_from, AProgressBar->Top, _to, AProgressBar->Top + AProgressBar->Height, ") +
                       n.DrawColorName + Q(")"));
        s.endBlock();
        // Shrinking clears from one column past the new end to the old end, clamped to
        // _first.._last and to rows Top+1..Top+Height-1, so the outline stays intact.
        s.ifBlock(Q("locEndPos < locStartPos"));
        s.assign(Q("_from"), Q("_tempII"));
        s.ifSingleAssign(Q("locEndPos > 0"), Q("_from"), Q("_tempII + locEndPos * _temp / 100 + 1"));
        s.ifSingleAssign(Q("_from < _first"), Q("_from"), Q("_first"));
        s.assign(Q("_to"), Q("_tempII + locStartPos * _temp / 100"));
        s.ifSingleAssign(Q("_to > _last"), Q("_to"), Q("_last"));
        s.ifSingle(Q("_from <= _to"),
                   n.LibPrefix + box +
                       Q("(_from, AProgressBar->Top + 1, _to, AProgressBar->Top + AProgressBar->Height - 1, ") +
                       n.ClearColorName + Q(")"));
        s.endBlock();
    }
    WriteRoutineEnd(w);
    w << QString();

    // Prev_Position is updated even when the bar is invisible, so a later DrawProgressBar or
    // update starts from the current position.
    level = WriteHead(w, Q("void UpdatePBPosition(TProgressBar *AProgressBar) {"), Q("UpdatePBPosition"),
                      Q("AProgressBar"), Q("TProgressBar"), {}, {}, {});
    {
        StatementWriter s(w, level);
        WriteClampPosition(s);
        s.ifBlock(Q("AProgressBar->Position != AProgressBar->Prev_Position"));
        // An invisible bar is not drawn, as DrawProgressBar does not draw it.
        s.ifBlock(Q("AProgressBar->Visible == 1"));
        s.stmt(Q("Update_Sector(AProgressBar)"));
        s.stmt(Q("Update_Percentage(AProgressBar)"));
        s.endBlock();
        s.assign(Q("AProgressBar->Prev_Position"), Q("AProgressBar->Position"));
        s.endBlock();
    }
    WriteRoutineEnd(w);
}

// A full draw clamps the position, computes the share, draws the outline, clears the inside, fills
// the share, writes the text and records the position.
void WriteDrawProgressBar(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const ControllerNames& n = g.Names;
    // Pascal and Basic use the literal "_box" and "_rectangle" routine names.
    const QString box = w.isC() ? n.BoxSuffix : Q("_box");
    const QString rectangle = w.isC() ? n.RectangleSuffix : Q("_rectangle");
    w << QString();
    const int level =
        WriteHead(w, Q("void DrawProgressBar(TProgressBar *AProgressBar) {"), Q("DrawProgressBar"), Q("AProgressBar"),
                  Q("TProgressBar"), {Q("unsigned long locPosition = 0;"), Q("unsigned int _tmpI, _tmpII;")},
                  {Q(" var"), Q("locPosition : dword;"), Q("_tmpI, _tmpII : word;")},
                  {Q("dim locPosition as longword"), Q("dim _tmpI, _tmpII as word")});
    StatementWriter s(w, level);
    WriteClampPosition(s);
    WriteShare(s, Q("locPosition"), Q("AProgressBar->Position"), Q("_tmpI"), Q("_tmpII"));
    s.ifBlock(Q("AProgressBar->Visible == 1"));
    // The rounded outline is drawn first and then its straight middle is cleared, so the rounded
    // ends keep the outline's colour.
    s.ifBlock(Q("AProgressBar->Rounded == 1"));
    s.comment(Q("First draw back rect"));
    s.stmt(n.LibPrefix +
           Q("_Rectangle_Round_Edges(AProgressBar->Left, AProgressBar->Top,  AProgressBar->Left + AProgressBar->Width, "
             "AProgressBar->Top + AProgressBar->Height, AProgressBar->Corner_Radius, ") +
           n.DrawColorName + Q(")"));
    s.stmt(n.LibPrefix + n.BoxSuffix +
           Q("(AProgressBar->Left + AProgressBar->Corner_Radius, AProgressBar->Top + 1, AProgressBar->Left + "
             "AProgressBar->Width - AProgressBar->Corner_Radius, AProgressBar->Top + AProgressBar->Height - 1, ") +
           n.ClearColorName + Q(")"));
    s.ifBlock(Q("locPosition > 0"));
    s.comment(Q("Then position rect"));
    // The fill uses the same formula as Update_Sector's rounded case, so a partial update meets
    // the edge of the full drawing exactly.
    s.stmt(QStringList{n.LibPrefix + box +
                           Q("(AProgressBar->Left + AProgressBar->Corner_Radius, AProgressBar->Top,  "
                             "AProgressBar->Left + AProgressBar->Corner_Radius   + locPosition *  "
                             "(AProgressBar->Width-AProgressBar->Corner_Radius*2) / 100,"),
                       Q("AProgressBar->Top + AProgressBar->Height, ") + n.DrawColorName + Q(")")});
    s.endBlock();
    s.elseBlock();
    s.comment(Q("First draw back rect"));
    s.stmt(n.LibPrefix + rectangle +
           Q("(AProgressBar->Left, AProgressBar->Top, AProgressBar->Left + AProgressBar->Width, AProgressBar->Top + "
             "AProgressBar->Height, ") +
           n.DrawColorName + Q(")"));
    // The whole inside, up to the column before the right edge, so a shorter bar leaves no
    // column of the longer one behind.
    s.stmt(n.LibPrefix + box +
           Q("(AProgressBar->Left + 1, AProgressBar->Top + 1, AProgressBar->Left + AProgressBar->Width - 1, "
             "AProgressBar->Top + AProgressBar->Height - 1, ") +
           n.ClearColorName + Q(")"));
    s.ifBlock(Q("locPosition > 0"));
    s.comment(Q("Then position rect"));
    // Example with Width 100 and a share of 50: the fill reaches Left + 50, the same column
    // Update_Sector computes for 50%.
    s.stmt(n.LibPrefix + box +
           Q("(AProgressBar->Left, AProgressBar->Top,  AProgressBar->Left + (locPosition * AProgressBar->Width) / 100, "
             "AProgressBar->Top + AProgressBar->Height, ") +
           n.DrawColorName + Q(")"));
    s.endBlock();
    s.endBlock();
    s.comment(Q("Clear caption frist"));
    // The text is written after the fill so it lies on top of it.
    s.stmt(Q("Update_Percentage(AProgressBar)"));
    // Recording the position lets UpdatePBPosition redraw only the difference next time.
    s.assign(Q("AProgressBar->Prev_Position"), Q("AProgressBar->Position"));
    s.endBlock();
    WriteRoutineEnd(w);
}

void WriteDrawCheckBoxes(GeneratedFile& file, GeneratorState& g)
{
    // Check boxes and radio buttons are written only in form 0 and only when the project uses
    // their kind.
    if (HasKind(g.UsedObjectsTypes, kcCheckBox))
        WriteDrawCheckBox(file, g, 0);
}

void WriteDrawRadioButtons(GeneratedFile& file, GeneratorState& g)
{
    if (HasKind(g.UsedObjectsTypes, kcRadioButton))
        WriteDrawRadioButton(file, g, 0);
}

void WriteProgressBarRoutines(GeneratedFile& file, GeneratorState& g)
{
    if (!HasKind(g.UsedObjectsTypes, kcProgressBar))
        return;
    // The update routines come first because UpdatePBPosition and DrawProgressBar call them.
    WriteProgressBarUpdate(file, g);
    WriteDrawProgressBar(file, g);
}

void WriteCheckRadioProgressRoutines(GeneratedFile& file, GeneratorState& g)
{
    // The three kinds are written in this fixed order: check boxes, radio buttons, progress bars.
    WriteDrawCheckBoxes(file, g);
    WriteDrawRadioButtons(file, g);
    WriteProgressBarRoutines(file, g);
}

} // namespace pw
