/*
 * Applies one inspector edit to one object. RuleOfRow maps a row id to a rule, and each rule reads
 * a RuleContext built from the object, the edited row, the typed text and the surroundings (grid,
 * display size, project, host, rows, kept texts). The rule checks the value, writes the object and
 * returns a RuleOutcome that may carry the text the row shows instead of what was typed. A rule
 * for a kind it does not fit returns an empty outcome. Positions and sizes are typed in grid
 * steps, turned into pixels by the grid, and kept on the display through the drawn extent.
 */
#include "designer/InspectorRules.h"

#include "designer/InspectorModel.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/DrawnExtent.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pw {

// Every refusal and every warning of the rules goes through this one error box, with an OK button
// only.
void InspectorError(const QString& text)
{
    dmDialogs().MessageBox(text, MsgIcon::Error, MsgButtons::Ok);
}

// A block keeps a font of its own besides the fonts of its text cells, so one change is applied to
// both.
void SetFontOnObject(DiagramControl& c, const std::function<void(DiagramFont&)>& change)
{
    if (c.IsBlock())
        change(static_cast<Block&>(c).Font);
    for (TTextCell& cell : c.TextCells)
        change(cell.Font);
}

namespace {

// Accepts only ASCII digits with at most a leading sign, after trimming: " -3 " gives -3, while
// "1.5", "+", an empty text or a non-ASCII digit give nothing. A digit string too long for qint64
// also gives nothing, because toLongLong then reports failure.
std::optional<qint64> ParseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && (t[i] == u'-' || t[i] == u'+')))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A grid step of zero or less counts as 1, so that values multiplied or divided by it stay finite.
double PositiveGrid(double size)
{
    return size > 0 ? size : 1;
}

// An object that AsDisplayObject does not give counts as being of no kind.
bool IsOfKind(const DiagramControl& c, std::initializer_list<ObjectKind> kinds)
{
    const DisplayObject* o = AsDisplayObject(&c);
    return o && std::find(kinds.begin(), kinds.end(), o->Kind()) != kinds.end();
}

// An applied edit: the first flag is set, the second is clear, and the optional text replaces what
// the row shows.
RuleOutcome Changed(std::optional<QString> rowText = std::nullopt)
{
    return {true, false, std::move(rowText)};
}

} // namespace

// Works out once what the rules read. Each cast is null when the object is not of that type, and
// isTrue holds only for the exact text "True". rgx and rgy are the grid steps rounded half to
// even, at least 1: a grid of 2.5 gives 2 and a grid of 0.4 gives 1.
RuleContext::RuleContext(DiagramControl& control, const InspectorRow& edited, const QString& typed,
                         const RuleSurroundings& surroundings)
    : c(control), row(edited), value(typed), around(surroundings), object(AsDisplayObject(&control)),
      block(control.IsBlock() ? static_cast<Block*>(&control) : nullptr), text(dynamic_cast<TDgrTextBlock*>(&control)),
      button(dynamic_cast<TDgrTextButton*>(&control)), number(ParseDecimal(typed)),
      isTrue(typed == QLatin1String("True")), gx(PositiveGrid(surroundings.gridX)),
      gy(PositiveGrid(surroundings.gridY)), rgx(std::max(1, RoundHalfEven(gx))), rgy(std::max(1, RoundHalfEven(gy))),
      // Edits keep on the display what the target draws of the object (DrawnExtent.h).
      display(DisplayArea(surroundings.displayWidth, surroundings.displayHeight, gx, gy))
{
}

// The outcome changes nothing and carries the stop flag as asked. The row shows its last accepted
// text again, if one was kept.
RuleOutcome RuleContext::Refuse(const QString& message, bool stop) const
{
    InspectorError(message);
    RuleOutcome out;
    out.stop = stop;
    // Kept texts are keyed by the row's caption, not by its id.
    const QString kept = around.restoreTexts.value(row.Caption);
    if (!kept.isEmpty())
        out.rowText = kept;
    return out;
}

RuleOutcome RuleContext::NotNumber(bool stop) const
{
    return Refuse(QStringLiteral("You must enter numeric value."), stop);
}

// Gives how far the drawn extent reaches past the display's right or bottom edge; a positive value
// is an overhang. For example, an extent right edge of 130 on a display whose right edge is 128
// gives 2.
double RuleContext::PastFarEdge(const Block& b, bool horizontal) const
{
    const QRectF e = DrawnExtent(b, gx, gy);
    return horizontal ? e.right() - display.right() : e.bottom() - display.bottom();
}

// Moves along one axis only, by the shift MoveIntoDisplay gives, and reports whether it moved.
bool RuleContext::MoveAlongInside(Block& b, bool horizontal) const
{
    const QPointF move = MoveIntoDisplay(DrawnExtent(b, gx, gy), display);
    const double by = horizontal ? move.x() : move.y();
    if (by == 0)
        return false;
    b.MoveBy(horizontal ? by : 0, horizontal ? 0 : by);
    return true;
}

// Updates the shown value of another row among the surrounding rows; nothing happens when that row
// is absent.
void RuleContext::ShowRowText(int id, const QString& rowText) const
{
    if (InspectorRow* target = FindRow(around.rows, id))
        target->Value = rowText;
}

namespace {

// ----- free text ------------------------------------------------------------------------------------------------

RuleOutcome NameRule(RuleContext& r)
{
    // Retyping the current name does nothing else.
    if (r.value == r.c.Name)
        return {false, true, std::nullopt};
    // A refused name is silent; like an accepted one it marks the project modified.
    if (!r.around.project.CanTakeName(r.value, kMaxObjectNameLength))
        return {.rowText = r.c.Name, .marks = true};
    // The old name is needed by the host to follow the rename.
    const QString old = r.c.Name;
    r.c.Name = r.value;
    if (Diagram* d = r.c.diagram())
        d->NamesChanged();
    r.around.host.ObjectRenamed(old, r.value);
    // The hidden top row is captioned with the object's name.
    r.around.topCaption = r.value;
    return Changed();
}

// "Left" and "Top".
RuleOutcome PlaceRule(RuleContext& r, bool left)
{
    // The display size bounds the typed step count. On a display 128 wide, typing 200 gives 123
    // and typing -4 gives 1, and the row shows the corrected value.
    if (!r.block)
        return {};
    if (!r.number)
        return r.NotNumber();
    std::optional<QString> rowText;
    const int limit = left ? r.around.displayWidth : r.around.displayHeight;
    qint64 v = *r.number;
    if (v >= limit) {
        v = limit - 5;
        rowText = QString::number(v);
    } else if (v < 0) {
        v = 1;
        rowText = QStringLiteral("1");
    }
    if (left)
        r.block->SetLeft(double(v) * r.rgx);
    else
        r.block->SetTop(double(v) * r.rgy);
    // Stopped at the display's edge, so that all the target draws of it stays on the display.
    if (r.MoveAlongInside(*r.block, left))
        rowText = QString::number(RoundHalfEven((left ? r.block->Left() / r.gx : r.block->Top() / r.gy)));
    return Changed(rowText);
}

// "Width" and "Height".
RuleOutcome SizeRule(RuleContext& r, bool width)
{
    // Size limits are checked in steps before conversion. With a step of 2 and a MinWidth of 10,
    // typing 3 gives 6 pixels; this is raised to 10, and the row shows 5.
    if (!r.block || !r.object)
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number >= 65536)
        return r.Refuse(QStringLiteral("Value can not be greater than 65535."));
    Block& block = *r.block;
    std::optional<QString> rowText;
    const int step = width ? r.rgx : r.rgy;
    const int minimum = width ? block.MinWidth : block.MinHeight;
    double size = double(*r.number) * step;
    if (size < minimum) {
        size = minimum;
        rowText = QString::number(RoundHalfEven(double(minimum) / step));
    }
    const auto setSize = [&](double v) {
        if (width)
            block.SetWidth(v);
        else
            block.SetHeight(v);
    };
    setSize(size);
    // The far edge stops at the display's edge, down to the minimum size; beyond that the
    // object moves back onto the display.
    if (const double past = r.PastFarEdge(block, width); past > 0) {
        // First trims whole steps enough to cover the overhang. An overhang of 5 with a step of 2
        // removes ceil(2.5) = 3 steps, that is 6 pixels, but never goes below the minimum.
        double fitted = std::max<double>(minimum, size - std::ceil(past / step) * step);
        setSize(fitted);
        // What is drawn beyond the bounds may change with the size (a radio button's circle
        // with the parity of its height): the largest size that fits is kept.
        while (r.PastFarEdge(block, width) > 0 && fitted - step >= minimum)
            setSize(fitted -= step);
        // Then tries one step larger, and keeps it if it still fits.
        if (setSize(fitted + step); r.PastFarEdge(block, width) <= 0)
            fitted += step;
        setSize(fitted);
        // At the minimum size the object may still overhang, so it is moved back instead.
        r.MoveAlongInside(block, width);
        // The row shows the kept size in steps.
        rowText = QString::number(RoundHalfEven(fitted / step));
    }
    return Changed(rowText);
}

RuleOutcome RadiusRule(RuleContext& r)
{
    if (!IsOfKind(r.c, {ObjectKind::Circle, ObjectKind::CircleButton}))
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number > 65535)
        return r.Refuse(QStringLiteral("Value can not be greater than 65535."));
    if (*r.number <= 0)
        return r.Refuse(QStringLiteral("Value can not be less then or equal to zero."));
    // The diameter is 2 × radius + 1 grid units on each axis, so a radius of 5 at grid 1 gives an
    // 11 × 11 block.
    Block& block = *r.block;
    qint64 radius = *r.number;
    const auto setRadius = [&] {
        block.SetWidth(double(2 * radius + 1) * r.gx);
        block.SetHeight(double(2 * radius + 1) * r.gy);
    };
    setRadius();
    // A circle that would reach past the display's edge gets the largest radius that fits
    // where it stands (at least 1), and moves back onto the display where that is not enough.
    while (radius > 1 && (r.PastFarEdge(block, true) > 0 || r.PastFarEdge(block, false) > 0)) {
        --radius;
        setRadius();
    }
    r.MoveAlongInside(block, true);
    r.MoveAlongInside(block, false);
    // The row shows the radius only when it was lowered.
    return Changed(radius != *r.number ? std::optional<QString>(QString::number(radius)) : std::nullopt);
}

// "First Left", "First Top", "Second Left" and "Second Top": a line's end points.
RuleOutcome LinePointRule(RuleContext& r, bool first, bool x)
{
    if (!r.c.IsLine())
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number < 0)
        return r.Refuse(QStringLiteral("Value can not be less then zero."));
    // Values up to 65535 are allowed only when the display is wider or taller than 255; otherwise
    // the limit is 255.
    const bool wide = r.around.displayWidth > 255 || r.around.displayHeight > 255;
    if (*r.number > 255 && !wide)
        return r.Refuse(QStringLiteral("Value can not be greater than 255."));
    if (*r.number > 65535)
        return r.Refuse(QStringLiteral("Value can not be greater than 65535."));
    auto& line = static_cast<DiagramLine&>(r.c);
    // An end point is a pixel of the display.
    const qint64 last = (x ? r.around.displayWidth : r.around.displayHeight) - 1;
    const qint64 pixel = std::min<qint64>(*r.number, std::max<qint64>(0, last));
    double& field = first ? (x ? line.X0 : line.Y0) : (x ? line.X1 : line.Y1);
    // Stored as the pixel scaled by the unrounded grid and then rounded half to even.
    field = RoundHalfEven(double(pixel) * (x ? r.gx : r.gy));
    return Changed(pixel != *r.number ? std::optional<QString>(QString::number(pixel)) : std::nullopt);
}

RuleOutcome PenWidthRule(RuleContext& r)
{
    if (!r.c.IsLine())
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number <= 0)
        return r.Refuse(QStringLiteral("Line width can not be zero or negative value."));
    auto& line = static_cast<DiagramLine&>(r.c);
    // The selection pen gets the same width, capped at 65535.
    line.Pen.Width = line.SelPen.Width = int(std::min<qint64>(*r.number, 65535));
    return Changed();
}

// The two lines that follow both warnings about the maximum length.
QString MaxLengthNote()
{
    // kMessageBreak separates the warning from this note and the note's two lines from each other.
    return kMessageBreak +
           QStringLiteral("As a result your caption might not be display correctly. For more information check") +
           kMessageBreak +
           QStringLiteral("Help-> Panelwright IDE -> Component Properties -> Max Length Note (bottom of the page).");
}

RuleOutcome CaptionRule(RuleContext& r)
{
    // Only the first text cell holds the caption.
    if (!r.text || r.c.TextCells.empty() || IsOfKind(r.c, {ObjectKind::ProgressBar}))
        return {};
    // A label's caption is never empty: an emptied one is a blank.
    const QString caption = r.value.isEmpty() && IsOfKind(r.c, {ObjectKind::Label}) ? QStringLiteral(" ") : r.value;
    r.c.TextCells[0].Text = caption;
    const int maxLength = r.text->MaxLength();
    // A Max Length of 0 sets no limit. Going over the limit only warns; the caption is kept.
    if (maxLength > 0 && caption.size() > maxLength)
        InspectorError(QStringLiteral("Number of characters in caption (") + QString::number(caption.size()) +
                       QStringLiteral(") are greater than Max Length value (") + QString::number(maxLength) +
                       QStringLiteral(") .") + MaxLengthNote());
    // The row shows the blank only when an emptied label's caption was replaced.
    return Changed(caption != r.value ? std::optional<QString>(caption) : std::nullopt);
}

RuleOutcome MaxLengthRule(RuleContext& r)
{
    if (!r.text)
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number < 0)
        return r.Refuse(QStringLiteral("Value can not be less then zero."));
    if (*r.number >= 65536)
        return r.Refuse(QStringLiteral("Value can not be greater than 65535."));
    // The length is set before the warning, so a Max Length below the caption's length is still
    // accepted.
    r.text->SetMaxLength(int(*r.number));
    const qsizetype length = r.text->Caption().size();
    if (*r.number != 0 && *r.number < length)
        InspectorError(QStringLiteral("You are setting Max Length (") + QString::number(*r.number) +
                       QStringLiteral(") value lower then number of characters in object's caption (") +
                       QString::number(length) + QStringLiteral(") .") + MaxLengthNote());
    return Changed();
}

// "Start Char" and "End Char": every refusal stops.
RuleOutcome CharRangeRule(RuleContext& r, bool start)
{
    if (!r.text)
        return {};
    const QString what = start ? QStringLiteral("Start Char") : QStringLiteral("End Char");
    if (!r.number)
        return r.NotNumber(true);
    if (*r.number < 0)
        return r.Refuse(what + QStringLiteral(" can not be negative value."), true);
    if (*r.number > 255)
        return r.Refuse(what + QStringLiteral(" can not be greater than 255."), true);
    // Each end is checked against the other end's current value. To move a range of 10..20 to
    // 30..40, End Char must be set first, because Start Char 30 would be refused while End Char is
    // still 20.
    if (start && *r.number > r.text->EndChar)
        return r.Refuse(QStringLiteral("Start Char value can not be greater than End Char value."), true);
    if (!start && *r.number < r.text->StartChar)
        return r.Refuse(QStringLiteral("End Char value can not be lower then Start Char value."), true);
    (start ? r.text->StartChar : r.text->EndChar) = int(*r.number);
    return Changed();
}

bool CornerRadiusFits(const Block& b, qint64 radius)
{
    // A radius fits when 2 × radius + 2 is at most one less than both sides. On a 20 × 30 block, 8
    // fits (18 ≤ 19) and 9 does not.
    return 2 * radius + 2 <= b.Height() - 1 && 2 * radius + 2 <= b.Width() - 1;
}

RuleOutcome CornerRadiusRule(RuleContext& r)
{
    int* radius = CornerRadiusOf(r.c);
    if (!radius)
        return {};
    if (!r.number)
        return r.NotNumber(true);
    if (*r.number <= 0)
        return r.Refuse(QStringLiteral("Value can not be less then or equal to zero."), true);
    if (!CornerRadiusFits(*r.block, *r.number)) {
        // The limit named in the message is half a side, rounded half to even, less 2. A 20 × 30
        // block gives min(8, 13) = 8.
        const int a = RoundHalfEven(r.block->Height() / 2) - 2;
        const int b = RoundHalfEven(r.block->Width() / 2) - 2;
        InspectorError(QStringLiteral("Value can not be greater than (") + QString::number(std::min(a, b)) +
                       QStringLiteral(") for this object."));
        // Put back only a kept radius that this object can take.
        const QString keptText = r.around.restoreTexts.value(r.row.Caption);
        const std::optional<qint64> kept = ParseDecimal(keptText);
        RuleOutcome out;
        // The kept text must be strictly below both limits; otherwise no text is put back.
        if (kept && *kept < a && *kept < b)
            out.rowText = keptText;
        return out;
    }
    *radius = int(*r.number);
    return Changed();
}

// A limit moved past the position takes the position (and its row) along.
void PositionFollows(RuleContext& r, TDgrProgressBar& bar, int v)
{
    // Also records the new position as the Position row's kept text, so that a later refused edit
    // of that row puts back this value.
    bar.SetPosition(v);
    r.ShowRowText(opPosition, QString::number(v));
    r.around.restoreTexts[InspectorRowCaption(opPosition)] = QString::number(v);
}

// "Min", "Max" and "Position" of a progress bar refuse what is not a number or negative alike;
// the step checks the rest and writes the value.
template <class Step>
RuleOutcome BarRule(RuleContext& r, const Step& step)
{
    auto* bar = dynamic_cast<TDgrProgressBar*>(&r.c);
    if (!bar)
        return {};
    if (!r.number)
        return r.NotNumber();
    if (*r.number < 0)
        return r.Refuse(QStringLiteral("Can not input negative numeric value."));
    // Caps the value at 2^30 before the int conversion, so a huge number still fails the step's
    // 65535 checks rather than wrapping.
    return step(*bar, int(std::min<qint64>(*r.number, 1 << 30)));
}

RuleOutcome MinRule(RuleContext& r)
{
    return BarRule(r, [&r](TDgrProgressBar& bar, int v) {
        // Checked against the current maximum first. With Max 100 and Position 10, a new Min of 20
        // is accepted and Position follows to 20.
        if (v >= bar.MaxPos())
            return r.Refuse(
                QStringLiteral("Minimum numeric value can not be greater than or equal to maximum numeric value."));
        if (v >= 65536)
            return r.Refuse(QStringLiteral("Minimum numeric value can not be greater than 65535."));
        bar.SetMinPos(v);
        if (bar.Position() < v)
            PositionFollows(r, bar, v);
        return Changed();
    });
}

RuleOutcome MaxRule(RuleContext& r)
{
    return BarRule(r, [&r](TDgrProgressBar& bar, int v) {
        if (v <= bar.MinPos())
            return r.Refuse(
                QStringLiteral("Maximum numeric value can not be lower then or equal to minimum numeric value."));
        if (v >= 65536)
            return r.Refuse(QStringLiteral("Maximum numeric value can not be greater than 65535."));
        bar.SetMaxPos(v);
        // Lowering Max below the position pulls the position down to it.
        if (v < bar.Position())
            PositionFollows(r, bar, v);
        return Changed();
    });
}

RuleOutcome BarPositionRule(RuleContext& r)
{
    return BarRule(r, [&r](TDgrProgressBar& bar, int v) {
        // The checks run in this order: below the minimum, then over 65535, then over the maximum.
        if (v < bar.MinPos())
            return r.Refuse(QStringLiteral("Position numeric value can not be lower then minimum numeric value."));
        if (v >= 65536)
            return r.Refuse(QStringLiteral("Position numeric value can not be greater than 65535."));
        if (v > bar.MaxPos())
            return r.Refuse(QStringLiteral("Position numeric value can not be greater than maximum numeric value."));
        bar.SetPosition(v);
        return Changed();
    });
}

// ----- choices: a value the object cannot take leaves it alone without a message ------------------------------

RuleOutcome VisibleRule(RuleContext& r)
{
    if (!r.object)
        return {};
    // Any value other than exactly "True" hides the object.
    r.object->SetIsVisible(r.isTrue);
    return Changed();
}

RuleOutcome ActiveRule(RuleContext& r)
{
    // Only blocks can be made active or inactive.
    if (!r.object || !r.block)
        return {};
    r.object->SetIsActive(r.isTrue);
    return Changed();
}

RuleOutcome TransparentRule(RuleContext& r)
{
    if (!IsOfKind(r.c, {ObjectKind::Circle, ObjectKind::Box, ObjectKind::BoxRound, ObjectKind::CheckBox}))
        return {};
    // Only the circle, box, rounded box and check box take a transparency setting.
    static_cast<TDgrBlock&>(r.c).SetTransparentKeepingGradient(r.isTrue);
    return Changed();
}

RuleOutcome PressColorRule(RuleContext& r)
{
    if (!IsOfKind(r.c, {ObjectKind::Button, ObjectKind::ButtonRound, ObjectKind::CircleButton}))
        return {};
    // Any value other than "Enabled" turns the press colour off.
    r.button->PressColorEnabled = r.value == QLatin1String("Enabled");
    return Changed();
}

RuleOutcome FontNameRule(RuleContext& r)
{
    // An empty face is ignored, and so is any change while the fonts are held.
    if (!r.text || r.value.isEmpty() || r.around.fontsHeld)
        return {};
    SetFontOnObject(r.c, [&](DiagramFont& f) { f.Name = r.value; });
    return Changed();
}

RuleOutcome FontSizeRule(RuleContext& r)
{
    // A size outside 3..120, or one that is not a number, is ignored without a message.
    if (!r.text || !r.number || *r.number < 3 || *r.number > 120 || r.around.fontsHeld)
        return {};
    const int v = int(*r.number);
    if (r.block)
        r.block->Font.Size = v;
    for (TTextCell& cell : r.c.TextCells)
        cell.Font.Size = RoundHalfEven(v * r.gy);
    return Changed();
}

RuleOutcome FontColorRule(RuleContext& r)
{
    auto* label = dynamic_cast<TDgrLabel*>(&r.c);
    if (!label)
        return {};
    // Only the three named colours are taken; any other text leaves the label unchanged.
    if (r.value == QLatin1String("Draw"))
        label->SetFontColor(_clDraw);
    else if (r.value == QLatin1String("Clear"))
        label->SetFontColor(_clClear);
    else if (r.value == QLatin1String("Invert"))
        label->SetFontColor(_clInvert);
    else
        return {};
    return Changed();
}

RuleOutcome StaticRule(RuleContext& r)
{
    if (!r.object)
        return {};
    r.object->Static_ = r.isTrue;
    return Changed();
}

RuleOutcome TextAlignRule(RuleContext& r)
{
    if (!r.button || IsOfKind(r.c, {ObjectKind::ProgressBar}))
        return {};
    // The value's position in TextAlignmentNames is the alignment; a name not in that list gives
    // -1 and is ignored.
    const qsizetype align = TextAlignmentNames().indexOf(r.value);
    // The check box and the radio button have their box on one side of the caption.
    const bool sides = IsOfKind(r.c, {ObjectKind::CheckBox, ObjectKind::RadioButton});
    if (align < 0 || (sides && align == _taCenter))
        return {};
    r.button->SetTextAlign(TTextAlignment(align));
    return Changed();
}

RuleOutcome CheckedRule(RuleContext& r)
{
    bool* checked = CheckedOf(r.c);
    if (!checked)
        return {};
    *checked = r.isTrue;
    return Changed();
}

RuleOutcome RoundedRule(RuleContext& r)
{
    bool* rounded = RoundedOf(r.c);
    // An empty value leaves the field unchanged.
    if (!rounded || r.value.isEmpty())
        return {};
    *rounded = r.isTrue;
    return Changed();
}

// "Show Percentage" and "Show Position".
RuleOutcome BarShowsRule(RuleContext& r, void (TDgrProgressBar::*set)(bool))
{
    auto* bar = dynamic_cast<TDgrProgressBar*>(&r.c);
    // An empty value leaves the bar unchanged, like the Rounded row.
    if (!bar || r.value.isEmpty())
        return {};
    (bar->*set)(r.isTrue);
    return Changed();
}

// ----- the table ----------------------------------------------------------------------------------------------

// One rule per row id, in the order of the table of rows (InspectorRows.cpp).
struct RuleEntry {
    // The row id that RuleOfRow matches.
    int Id;
    PropertyRule Rule;
};

// The lambdas fix the flag arguments, so that one rule function serves several rows.
const RuleEntry kRules[] = {
    {rowName, NameRule},
    {opLeft, [](RuleContext& r) { return PlaceRule(r, true); }},
    {opTop, [](RuleContext& r) { return PlaceRule(r, false); }},
    {opWidth, [](RuleContext& r) { return SizeRule(r, true); }},
    {opHeight, [](RuleContext& r) { return SizeRule(r, false); }},
    {opRadius, RadiusRule},
    {opPenWidth, PenWidthRule},
    {opVisible, VisibleRule},
    {opActive, ActiveRule},
    {opTransparent, TransparentRule},
    {opCaption, CaptionRule},
    {opTextAlign, TextAlignRule},
    {opMaxLength, MaxLengthRule},
    {opFontName, FontNameRule},
    {opFontSize, FontSizeRule},
    {opFontColor, FontColorRule},
    {opStartChar, [](RuleContext& r) { return CharRangeRule(r, true); }},
    {opEndChar, [](RuleContext& r) { return CharRangeRule(r, false); }},
    {opPressColorEnabled, PressColorRule},
    {opCornerRadius, CornerRadiusRule},
    {opStatic, StaticRule},
    {rowFirstLeft, [](RuleContext& r) { return LinePointRule(r, true, true); }},
    {rowFirstTop, [](RuleContext& r) { return LinePointRule(r, true, false); }},
    {rowSecondLeft, [](RuleContext& r) { return LinePointRule(r, false, true); }},
    {rowSecondTop, [](RuleContext& r) { return LinePointRule(r, false, false); }},
    {opChecked, CheckedRule},
    {opRounded, RoundedRule},
    {opMin, MinRule},
    {opMax, MaxRule},
    {opPosition, BarPositionRule},
    {opShowPosition, [](RuleContext& r) { return BarShowsRule(r, &TDgrProgressBar::SetShowPosition); }},
    {opShowPercentage, [](RuleContext& r) { return BarShowsRule(r, &TDgrProgressBar::SetShowPercentage); }},
};

} // namespace

// Takes the first entry with that id. Ids without an entry, such as the event rows and the screen
// rows, give nullptr.
PropertyRule RuleOfRow(int id)
{
    for (const RuleEntry& entry : kRules)
        if (entry.Id == id)
            return entry.Rule;
    return nullptr;
}

// Returns the ids in table order, with each entry giving one id.
std::vector<int> RuleRowIds()
{
    std::vector<int> ids;
    for (const RuleEntry& entry : kRules)
        ids.push_back(entry.Id);
    return ids;
}

} // namespace pw
