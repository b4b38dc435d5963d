/*
 * Builds the row trees that the object, selection and screen inspectors show, and reads the
 * property texts they compare. A static table gives every row id its caption and two flags.
 * ObjectRowBuilder lays out one object's rows by its kind, turning pixel geometry into grid units,
 * and it also writes into the object: it snaps sizes onto the grid and drops an inverted font
 * colour the controller cannot draw. For a multi-selection, BuildSelectionRows keeps only the
 * properties that all selected objects have, and fills a row only when TextOfProperty gives the
 * same text for every object. FindRow and FlattenRows walk the row tree depth first, with each
 * group before its children.
 */
#include "designer/InspectorRows.h"

#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <QFileInfo>

namespace pw {

namespace {

QString Int(int v)
{
    return QString::number(v);
}
QString TrueFalse(bool v)
{
    // The texts match TrueFalseItems exactly, so a pick-only Bool row always keeps its value.
    return v ? QStringLiteral("True") : QStringLiteral("False");
}
const QStringList& TrueFalseItems()
{
    static const QStringList items = {QStringLiteral("True"), QStringLiteral("False")};
    return items;
}

// One row of the object inspector: its id, its caption, and what its rules do with it.
struct RowSpec {
    int Id;
    const char* Caption;
    bool Choice;           // see IsChoiceRow
    bool KeepsRestoreText; // see RowKeepsRestoreText
};

// Lookups in this table go by id, so a caption may repeat: "Name" and "Static" each appear once
// for an object row and once for a screen row.
const RowSpec kRows[] = {
    {rowName, "Name", false, true},
    {opLeft, "Left", false, true},
    {opTop, "Top", false, true},
    {opWidth, "Width", false, true},
    {opHeight, "Height", false, true},
    {opRadius, "Radius", false, true},
    {opPenWidth, "Pen Width", false, true},
    {opVisible, "Visible", true, false},
    {opActive, "Active", true, false},
    {opTransparent, "Transparent", true, false},
    {opCaption, "Caption", false, false},
    {opTextAlign, "Text Align", true, false},
    {opMaxLength, "Max Length", false, true},
    {rowFont, "Font", false, false},
    {opFontName, "Font Name", true, false},
    {opFontSize, "Font Size", true, true},
    {opFontColor, "Font Color", true, false},
    {opStartChar, "Start Char", false, true},
    {opEndChar, "End Char", false, true},
    {rowFontStyle, "Font Style", false, false},
    {opPressColorEnabled, "Press Color", true, false},
    {opCornerRadius, "Corner Radius", false, true},
    {opStatic, "Static", true, false},
    {opOnUp, "OnUp", false, false},
    {opOnDown, "OnDown", false, false},
    {opOnClick, "OnClick", false, false},
    {opOnPress, "OnPress", false, false},
    {opFirstPoint, "First Point", false, false},
    {rowFirstLeft, "First Left", false, true},
    {rowFirstTop, "First Top", false, true},
    {opSecondPoint, "Second Point", false, false},
    {rowSecondLeft, "Second Left", false, true},
    {rowSecondTop, "Second Top", false, true},
    {opPicturePath, "Picture Name", false, false},
    {opChecked, "Checked", true, false},
    {opRounded, "Rounded", true, false},
    {opMin, "Min", false, true},
    {opMax, "Max", false, true},
    {opPosition, "Position", false, true},
    {opShowPosition, "Show Position", true, false},
    {opShowPercentage, "Show Percentage", true, false},
    {screenRowName, "Name", false, false},
    {screenRowStartScreen, "StartScreen", false, false},
    {screenRowShowGrid, "ShowGrid", false, false},
    {screenRowStatic, "Static", false, false},
    {screenRowOrientation, "Orientation", false, false},
    {screenRowColor, "Color", false, false},
    {screenRowGridColor, "GridColor", false, false},
};

// Linear search over the table. It returns nullptr for an id with no entry (opBold, for example),
// and callers then treat that as an empty caption and false flags.
const RowSpec* SpecOf(int id)
{
    for (const RowSpec& spec : kRows)
        if (spec.Id == id)
            return &spec;
    return nullptr;
}

// A row of that id, with the table's caption, of that kind, without a value.
InspectorRow NewRow(int id, RowKind kind)
{
    InspectorRow r;
    r.Id = id;
    r.Caption = InspectorRowCaption(id);
    r.Kind = kind;
    return r;
}

InspectorRow Text(int id, const QString& value)
{
    InspectorRow r = NewRow(id, RowKind::Text);
    r.Value = value;
    return r;
}

// Example: Combo(opFontSize, FontSizeItems(), "9") gives an empty value because "9" is not listed,
// while the same call with pickOnly false keeps "9".
InspectorRow Combo(int id, const QStringList& items, const QString& value, bool pickOnly = true)
{
    InspectorRow r = NewRow(id, RowKind::Combo);
    r.PickOnly = pickOnly;
    r.Items = items;
    // A value outside a pick-only list shows nothing.
    r.Value = !pickOnly || items.contains(value) ? value : QString();
    return r;
}

InspectorRow Bool(int id, bool value)
{
    return Combo(id, TrueFalseItems(), TrueFalse(value));
}

InspectorRow Group(int id, InspectorRows children)
{
    InspectorRow r = NewRow(id, RowKind::Group);
    r.Children = std::move(children);
    return r;
}

// "Draw", "Invert" or "Clear"; empty for a code that names no colour.
QString FontColorText(const TDgrLabel& label)
{
    // A missing colour choice, or a code outside the three handled ones, gives empty text, and the
    // pick-only colour combo then shows nothing.
    const std::optional<TGLCDColor> color = label.FontColorChoice();
    if (!color)
        return {};
    switch (*color) {
    case _clDraw: return QStringLiteral("Draw");
    case _clInvert: return QStringLiteral("Invert");
    case _clClear: return QStringLiteral("Clear");
    }
    return {};
}

// The "Font Name" row: a pick-only list of the installed screen fonts, no value.
InspectorRow FontNameRow(const QStringList& screenFonts)
{
    // The caller sets Value, and only to a face that appears in the list.
    InspectorRow r = NewRow(opFontName, RowKind::FontName);
    r.PickOnly = true;
    r.Items = screenFonts;
    return r;
}

const TTextCell* Caption(const DiagramControl& c)
{
    // Only the first text cell counts as the caption. Objects without text cells show an empty
    // caption and fall back to the block's font.
    return c.TextCells.empty() ? nullptr : &c.TextCells[0];
}

// ----- one object ---------------------------------------------------------------------------------

class ObjectRowBuilder {
public:
    // A grid step of zero or less is replaced by 1, so the divisions below stay defined. The
    // object must be a display object; BuildObjectRows checks this before building.
    ObjectRowBuilder(DiagramControl& object, const RowEnvironment& env)
        : m_object(object), m_display(*AsDisplayObject(&object)), m_env(env), m_gx(env.GridX > 0 ? env.GridX : 1),
          m_gy(env.GridY > 0 ? env.GridY : 1)
    {
    }

    InspectorRows Build();

private:
    // This cast is valid only for block kinds. Build never reaches it from the Line case.
    Block& block() const { return static_cast<Block&>(m_object); }
    void Add(InspectorRow row) { m_rows.push_back(std::move(row)); }
    void Name() { Add(Text(rowName, m_object.Name)); }
    void Position()
    {
        // Pixels become grid units. Example: Left 27 with a grid step of 8 gives 3.375, which
        // shows as 3.
        Add(Text(opLeft, Int(RoundHalfEven(block().Left() / m_gx))));
        Add(Text(opTop, Int(RoundHalfEven(block().Top() / m_gy))));
    }
    void Width(bool normalise)
    {
        const int w = RoundHalfEven(block().Width() / m_gx);
        // Snapping writes a whole number of grid cells back into the object. Example: width 27
        // with a step of 8 gives w 3, and the width becomes 24 pixels.
        if (normalise)
            block().SetWidth(RoundHalfEven(w * m_gx));
        Add(Text(opWidth, Int(w)));
    }
    void Height()
    {
        // The height is always snapped, unlike the width.
        const int h = RoundHalfEven(block().Height() / m_gy);
        block().SetHeight(RoundHalfEven(h * m_gy));
        Add(Text(opHeight, Int(h)));
    }
    void Radius()
    {
        // The radius is half the width in cells, using integer division, and both sides are then
        // made 2r+1 cells. Example: width 48 with a step of 8 gives 6 cells, r 3, and a width of
        // 56 pixels.
        const int r = RoundHalfEven(block().Width() / m_gx) / 2;
        block().SetWidth((2 * r + 1) * m_gx);
        block().SetHeight((2 * r + 1) * m_gy);
        Add(Text(opRadius, Int(r)));
    }
    void Visible()
    {
        // An object whose visibility is unset shows an empty True/False combo.
        if (m_display.VisibleIsSet())
            Add(Bool(opVisible, m_display.IsVisible()));
        else
            Add(Combo(opVisible, TrueFalseItems(), QString()));
    }
    void Active() { Add(Bool(opActive, m_display.IsActive())); }
    // Position, then a radius or a width and height, then visible and active: how the button and
    // shape kinds begin.
    void PlacedShape(bool round)
    {
        Position();
        // A round kind is sized only by its radius, so it gets no Width or Height rows.
        if (round) {
            Radius();
        } else {
            Width(true);
            Height();
        }
        Visible();
        Active();
    }
    void Transparent() { Add(Bool(opTransparent, block().Transparent)); }
    void CaptionRow()
    {
        const TTextCell* cell = Caption(m_object);
        Add(Text(opCaption, cell ? cell->Text : QString()));
    }
    void TextAlign(bool sides)
    {
        const int align = static_cast<TDgrTextButton&>(m_object).TextAlign();
        // Check boxes and radio buttons are offered only left and right, but the value is looked
        // up in the full name list. A centred one therefore shows an empty pick-only combo.
        const QStringList items =
            sides ? QStringList{QStringLiteral("_taLeft"), QStringLiteral("_taRight")} : TextAlignmentNames();
        const QString value =
            align >= 0 && align < TextAlignmentNames().size() ? TextAlignmentNames()[align] : QString();
        Add(Combo(opTextAlign, items, value));
    }
    void MaxLength() { Add(Text(opMaxLength, Int(static_cast<TDgrTextBlock&>(m_object).MaxLength()))); }
    void Font(bool fontColor);
    void PressColor()
    {
        const bool on = static_cast<TDgrTextButton&>(m_object).PressColorEnabled;
        Add(Combo(opPressColorEnabled, {QStringLiteral("Enabled"), QStringLiteral("Disabled")},
                  on ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    }
    void CornerRadius(int radius) { Add(Text(opCornerRadius, Int(radius))); }
    void Static() { Add(Bool(opStatic, m_display.Static_)); }
    void Events()
    {
        const std::pair<int, const QString*> events[] = {{opOnUp, &m_display.OnUp},
                                                         {opOnDown, &m_display.OnDown},
                                                         {opOnClick, &m_display.OnClick},
                                                         {opOnPress, &m_display.OnPress}};
        for (const auto& [id, name] : events) {
            // Event combos accept typed names, but a stored routine name missing from the
            // project's handler names is shown empty.
            InspectorRow row = Combo(id, m_env.HandlerNames, QString(), false);
            if (m_env.HandlerNames.contains(*name))
                row.Value = *name;
            Add(std::move(row));
        }
    }
    void Line();
    void Checked(bool checked) { Add(Bool(opChecked, checked)); }
    void Rounded(bool rounded) { Add(Bool(opRounded, rounded)); }

    DiagramControl& m_object;
    DisplayObject& m_display;
    const RowEnvironment& m_env;
    double m_gx, m_gy;
    InspectorRows m_rows;
};

void ObjectRowBuilder::Font(bool fontColor)
{
    auto& text = static_cast<TDgrTextBlock&>(m_object);
    const TTextCell* cell = Caption(m_object);
    // The font comes from the caption cell when there is one, otherwise from the block.
    const DiagramFont font = cell ? cell->Font : block().Font;
    InspectorRows children;

    InspectorRow name = FontNameRow(m_env.ScreenFonts);
    name.Value = m_env.ScreenFonts.contains(font.Name) ? font.Name : QString();
    children.push_back(std::move(name));

    // The stored size is shown divided by the rounded grid height, which is at least 1. Example:
    // size 16 with gy 2 shows 8, while 16 with gy 3 gives 5, which is not in the pick list and
    // shows empty.
    const int size = font.Size / std::max(1, RoundHalfEven(m_gy));
    children.push_back(Combo(opFontSize, FontSizeItems(), Int(size)));

    if (fontColor) {
        auto& label = static_cast<TDgrLabel&>(m_object);
        QStringList items = {QStringLiteral("Draw"), QStringLiteral("Clear")};
        const bool invert = m_env.ControllerLibrary == 1;
        if (invert)
            items << QStringLiteral("Invert");
        // Only the KS0108 family draws inverted text.
        if (label.FontColorChoice() == _clInvert && !invert)
            label.SetFontColor(_clDraw);
        children.push_back(Combo(opFontColor, items, FontColorText(label)));
    }
    children.push_back(Text(opStartChar, Int(text.StartChar)));
    children.push_back(Text(opEndChar, Int(text.EndChar)));
    // FontStyleRow keeps only the bold, italic, underline and strike-out bits of the style.
    children.push_back(FontStyleRow(font.Style));
    Add(Group(rowFont, std::move(children)));
}

void ObjectRowBuilder::Line()
{
    const auto& line = static_cast<const DiagramLine&>(m_object);
    // Each end point becomes a group of two rows in grid units. X0 and Y0 form the first group, X1
    // and Y1 the second.
    Add(Group(opFirstPoint, {Text(rowFirstLeft, Int(RoundHalfEven(line.X0 / m_gx))),
                             Text(rowFirstTop, Int(RoundHalfEven(line.Y0 / m_gy)))}));
    Add(Group(opSecondPoint, {Text(rowSecondLeft, Int(RoundHalfEven(line.X1 / m_gx))),
                              Text(rowSecondTop, Int(RoundHalfEven(line.Y1 / m_gy)))}));
}

InspectorRows ObjectRowBuilder::Build()
{
    // Every kind starts with the Name row. The switch has no default, so a kind not listed there
    // gets only that row.
    Name();
    switch (m_display.Kind()) {
    case ObjectKind::Button:
    case ObjectKind::ButtonRound:
    case ObjectKind::CircleButton:
        // Only CircleButton is sized by a radius; Button and ButtonRound get Width and Height.
        PlacedShape(m_display.Kind() == ObjectKind::CircleButton);
        CaptionRow();
        TextAlign(false);
        MaxLength();
        Font(false);
        PressColor();
        if (m_display.Kind() == ObjectKind::ButtonRound)
            CornerRadius(static_cast<TDgrButtonRound&>(m_object).CornerRadius);
        Static();
        Events();
        break;
    case ObjectKind::Circle:
    case ObjectKind::Box:
    case ObjectKind::BoxRound:
        PlacedShape(m_display.Kind() == ObjectKind::Circle);
        Transparent();
        if (m_display.Kind() == ObjectKind::BoxRound)
            CornerRadius(static_cast<TDgrBoxRound&>(m_object).CornerRadius);
        Static();
        Events();
        break;
    case ObjectKind::Line:
        Line();
        Visible();
        Static();
        break;
    case ObjectKind::Image: {
        Position();
        InspectorRow picture =
            Text(opPicturePath,
                 QFileInfo(QString(static_cast<TDgrImage&>(m_object).PicturePath).replace(u'\\', u'/')).fileName());
        // The picture row is shown as a button row, not as editable text.
        picture.Kind = RowKind::Button;
        Add(std::move(picture));
        Visible();
        Active();
        Static();
        Events();
        break;
    }
    case ObjectKind::Label:
        Position();
        Visible();
        Active();
        CaptionRow();
        MaxLength();
        Font(true);
        Static();
        Events();
        break;
    case ObjectKind::CheckBox:
    case ObjectKind::RadioButton: {
        const bool check = m_display.Kind() == ObjectKind::CheckBox;
        Position();
        // Check boxes and radio buttons get a snapped height but no width row.
        Height();
        Checked(check ? static_cast<TDgrCheckBox&>(m_object).Checked : static_cast<TDgrRadioButton&>(m_object).Checked);
        Visible();
        Active();
        if (check)
            Transparent();
        CaptionRow();
        TextAlign(true);
        MaxLength();
        Font(false);
        if (check) {
            Rounded(static_cast<TDgrCheckBox&>(m_object).Rounded);
            CornerRadius(static_cast<TDgrCheckBox&>(m_object).CornerRadius);
        }
        Events();
        break;
    }
    // The progress bar keeps its pixel width (no snapping), and it has no Static or event rows.
    case ObjectKind::ProgressBar: {
        auto& bar = static_cast<TDgrProgressBar&>(m_object);
        Position();
        Width(false);
        Height();
        Visible();
        Font(false);
        Add(Text(opMin, Int(bar.MinPos())));
        Add(Text(opMax, Int(bar.MaxPos())));
        Add(Text(opPosition, Int(bar.Position())));
        Add(Bool(opShowPosition, bar.ShowPosition()));
        Add(Bool(opShowPercentage, bar.ShowPercentage()));
        Rounded(bar.Rounded);
        CornerRadius(bar.CornerRadius);
        break;
    }
    }
    return std::move(m_rows);
}

// ----- several objects ----------------------------------------------------------------------------

QString TextOfProperty(const DiagramControl& c, const DisplayObject& o, int id, const QString& key, double gx,
                       double gy)
{
    const auto* b = c.IsBlock() ? static_cast<const Block*>(&c) : nullptr;
    const auto* text = dynamic_cast<const TDgrTextBlock*>(&c);
    const auto* button = dynamic_cast<const TDgrTextButton*>(&c);
    const TTextCell* cell = Caption(c);
    // Left, Top, Width and Height divide by the grid step rounded to a whole number of at least 1.
    // Line points and Radius divide by the raw step. Example: a step of 7.6 divides Left by 8.
    const double rgx = std::max(1, RoundHalfEven(gx));
    const double rgy = std::max(1, RoundHalfEven(gy));
    switch (id) {
    case opLeft: return b ? Int(RoundHalfEven(b->Left() / rgx)) : QString();
    case opTop: return b ? Int(RoundHalfEven(b->Top() / rgy)) : QString();
    case opWidth: return b ? Int(RoundHalfEven(b->Width() / rgx)) : QString();
    case opHeight: return b ? Int(RoundHalfEven(b->Height() / rgy)) : QString();
    case opPenWidth: return c.IsLine() ? Int(static_cast<const DiagramLine&>(c).Pen.Width) : QString();
    case opVisible: return TrueFalse(o.IsVisible());
    case opActive: return TrueFalse(o.IsActive());
    case opTransparent: return b ? TrueFalse(b->Transparent) : QString();
    case opCaption: return cell ? cell->Text : QString();
    case opTextAlign: {
        if (!button)
            return {};
        const int align = button->TextAlign();
        const bool sides = o.Kind() == ObjectKind::CheckBox || o.Kind() == ObjectKind::RadioButton;
        // Centred alignment has no entry in the two-sided list of check boxes and radio buttons,
        // so it gives no text.
        if (sides && align == _taCenter)
            return {};
        return align >= 0 && align <= 2 ? TextAlignmentNames()[align] : QString();
    }
    case opMaxLength: return text ? Int(text->MaxLength()) : QString();
    case opFontName: return cell ? cell->Font.Name : QString();
    // The font size here is the stored size, not divided by the grid as on the single-object row.
    case opFontSize: return cell ? Int(cell->Font.Size) : QString();
    case opFontColor: {
        const auto* label = dynamic_cast<const TDgrLabel*>(&c);
        return label ? FontColorText(*label) : QString();
    }
    case opStartChar: return text ? Int(text->StartChar) : QString();
    case opEndChar: return text ? Int(text->EndChar) : QString();
    case opBold: return cell ? TrueFalse(cell->Font.Style & fsBold) : QString();
    case opItalic: return cell ? TrueFalse(cell->Font.Style & fsItalic) : QString();
    case opUnderline: return cell ? TrueFalse(cell->Font.Style & fsUnderline) : QString();
    case opStrikeout: return cell ? TrueFalse(cell->Font.Style & fsStrikeOut) : QString();
    case opPressColorEnabled:
        return button ? (button->PressColorEnabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"))
                      : QString();
    // An empty routine name reads as kNoCommonValue, so a selection shows an event value only when
    // every object names the same routine.
    case opOnUp: return o.OnUp.isEmpty() ? kNoCommonValue : o.OnUp;
    case opOnDown: return o.OnDown.isEmpty() ? kNoCommonValue : o.OnDown;
    case opOnClick: return o.OnClick.isEmpty() ? kNoCommonValue : o.OnClick;
    case opOnPress: return o.OnPress.isEmpty() ? kNoCommonValue : o.OnPress;
    case opFirstPoint:
    case opSecondPoint: {
        if (!c.IsLine())
            return {};
        const auto& l = static_cast<const DiagramLine&>(c);
        const bool first = id == opFirstPoint;
        // A key ending in 'x' reads the x coordinate; any other key reads y.
        const bool x = key.endsWith(u'x');
        return Int(RoundHalfEven((first ? (x ? l.X0 : l.Y0) : (x ? l.X1 : l.Y1)) / (x ? gx : gy)));
    }
    case opRadius: return b ? Int(RoundHalfEven(b->Width() / gx) / 2) : QString();
    case opStatic: return TrueFalse(o.Static_);
    default: break;
    }
    // The progress-bar properties are read only after the general switch has found no case for the
    // id.
    if (const auto* bar = dynamic_cast<const TDgrProgressBar*>(&c)) {
        switch (id) {
        case opPosition: return Int(bar->Position());
        case opMin: return Int(bar->MinPos());
        case opMax: return Int(bar->MaxPos());
        case opShowPercentage: return TrueFalse(bar->ShowPercentage());
        case opShowPosition: return TrueFalse(bar->ShowPosition());
        default: break;
        }
    }
    // The const is dropped only because the accessors take non-const objects; the fields are only
    // read here.
    auto& object = const_cast<DiagramControl&>(c);
    if (id == opRounded)
        if (const bool* rounded = RoundedOf(object))
            return TrueFalse(*rounded);
    if (id == opCornerRadius)
        if (const int* radius = CornerRadiusOf(object))
            return Int(*radius);
    return {};
}

// One row of the multi-selection table: the kind of row of a property id.
struct SelectionRowSpec {
    int Id;
    // TextRow becomes a plain text row, BoolRow a True/False combo, and ChoiceRow the
    // text-alignment combo.
    enum { TextRow, BoolRow, ChoiceRow } Kind;
};

// Ids listed here get a top-level row of the given kind. Every other common id is placed by the
// switch in BuildSelectionRows.
const SelectionRowSpec kSelectionRows[] = {
    {opLeft, SelectionRowSpec::TextRow},
    {opTop, SelectionRowSpec::TextRow},
    {opWidth, SelectionRowSpec::TextRow},
    {opHeight, SelectionRowSpec::TextRow},
    {opPenWidth, SelectionRowSpec::TextRow},
    {opVisible, SelectionRowSpec::BoolRow},
    {opActive, SelectionRowSpec::BoolRow},
    {opTransparent, SelectionRowSpec::BoolRow},
    {opCaption, SelectionRowSpec::TextRow},
    {opTextAlign, SelectionRowSpec::ChoiceRow},
    {opMaxLength, SelectionRowSpec::TextRow},
    {opRadius, SelectionRowSpec::TextRow},
    {opStatic, SelectionRowSpec::BoolRow},
    {opPosition, SelectionRowSpec::TextRow},
    {opMin, SelectionRowSpec::TextRow},
    {opMax, SelectionRowSpec::TextRow},
    {opShowPercentage, SelectionRowSpec::BoolRow},
    {opShowPosition, SelectionRowSpec::BoolRow},
    {opRounded, SelectionRowSpec::BoolRow},
    {opCornerRadius, SelectionRowSpec::TextRow},
};

bool HasValue(const QString& text)
{
    // Both an empty text and kNoCommonValue mean that the row gets no value.
    return !text.isEmpty() && text != kNoCommonValue;
}

} // namespace

QString InspectorRowCaption(int id)
{
    const RowSpec* spec = SpecOf(id);
    // An id that has no entry in the table gets an empty caption.
    return spec ? QLatin1String(spec->Caption) : QString();
}

bool IsChoiceRow(int id)
{
    const RowSpec* spec = SpecOf(id);
    return spec && spec->Choice;
}

bool RowKeepsRestoreText(int id)
{
    const RowSpec* spec = SpecOf(id);
    return spec && spec->KeepsRestoreText;
}

QString EventOfRow(int id)
{
    switch (id) {
    case opOnUp: return QStringLiteral("OnUp");
    case opOnDown: return QStringLiteral("OnDown");
    case opOnClick: return QStringLiteral("OnClick");
    case opOnPress: return QStringLiteral("OnPress");
    default: return {};
    }
}

namespace {
// The first row, in display order with groups before their children, that matches.
template <class Match>
InspectorRow* FindRowWhere(InspectorRows& rows, const Match& match)
{
    for (InspectorRow& row : rows) {
        if (match(row))
            return &row;
        if (InspectorRow* child = FindRowWhere(row.Children, match))
            return child;
    }
    return nullptr;
}
} // namespace

InspectorRow* FindRow(InspectorRows& rows, int id)
{
    return FindRowWhere(rows, [id](const InspectorRow& row) { return row.Id == id; });
}

const InspectorRow* FindRow(const InspectorRows& rows, int id)
{
    // The const_cast lets the const overload reuse the mutable search; nothing is written through
    // it.
    return FindRow(const_cast<InspectorRows&>(rows), id);
}

InspectorRow* FindRow(InspectorRows& rows, const QString& caption)
{
    return FindRowWhere(rows, [&caption](const InspectorRow& row) { return row.Caption == caption; });
}

const InspectorRow* FindRow(const InspectorRows& rows, const QString& caption)
{
    return FindRow(const_cast<InspectorRows&>(rows), caption);
}

// The order is pre-order, with each group before its children. The pointers stay valid only while
// the rows vector is not modified.
std::vector<const InspectorRow*> FlattenRows(const InspectorRows& rows)
{
    std::vector<const InspectorRow*> out;
    for (const InspectorRow& row : rows) {
        out.push_back(&row);
        const auto children = FlattenRows(row.Children);
        out.insert(out.end(), children.begin(), children.end());
    }
    return out;
}

const QStringList& FontSizeItems()
{
    static const QStringList items = {"7",  "8",  "10", "12", "14", "16", "18", "20",  "22",
                                      "24", "26", "28", "32", "64", "72", "85", "100", "120"};
    return items;
}

InspectorRow FontStyleRow(TFontStyles styles)
{
    InspectorRow r = NewRow(rowFontStyle, RowKind::FontStyle);
    r.Items = {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline"),
               QStringLiteral("StrikeOut")};
    // Style bits other than the four offered buttons are dropped.
    r.Styles = styles & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    return r;
}

InspectorRows BuildObjectRows(DiagramControl& object, const RowEnvironment& env)
{
    // A group gets only four geometry rows, with no Name row. Width and height are read-only.
    // Example: bounds from 16 to 56 with a step of 8 show Left 2 and Width 5.
    if (object.IsGroup()) {
        const QRectF bounds = object.Bounds();
        const double gx = env.GridX > 0 ? env.GridX : 1, gy = env.GridY > 0 ? env.GridY : 1;
        InspectorRows rows{Text(opLeft, Int(RoundHalfEven(bounds.left() / gx))),
                           Text(opTop, Int(RoundHalfEven(bounds.top() / gy))),
                           Text(opWidth, Int(RoundHalfEven(bounds.width() / gx))),
                           Text(opHeight, Int(RoundHalfEven(bounds.height() / gy)))};
        rows[2].ReadOnly = rows[3].ReadOnly = true;
        return rows;
    }
    // A control that is not a display object gets no rows.
    if (!AsDisplayObject(&object))
        return {};
    return ObjectRowBuilder(object, env).Build();
}

QString GetObjectPropertyText(const DiagramControl& object, const QString& key, double gridX, double gridY)
{
    const DisplayObject* o = AsDisplayObject(&object);
    const int id = ObjPropertyOfKey(key);
    // The result is empty for a non-display object, an unknown key, or a property that is not in
    // the object's PropertySet.
    if (!o || id < 0 || !o->PropertySet.Contains(id))
        return {};
    return TextOfProperty(object, *o, id, key, gridX > 0 ? gridX : 1, gridY > 0 ? gridY : 1);
}

QString GetCommonPropertyText(const std::vector<DiagramControl*>& selection, const QString& key, double gridX,
                              double gridY)
{
    // Example: texts "3" and "3" give "3", while "3" and "4" give kNoCommonValue at once. An empty
    // selection gives an empty text.
    QString result;
    for (const DiagramControl* c : selection) {
        const QString text = GetObjectPropertyText(*c, key, gridX, gridY);
        if (result.isEmpty())
            result = text;
        else if (text != result)
            return kNoCommonValue;
    }
    return result;
}

InspectorRows BuildSelectionRows(const std::vector<DiagramControl*>& selection, const RowEnvironment& env)
{
    TObjProperties common;
    // The property set starts from a display object's set and is narrowed with each further
    // object's set.
    for (const DiagramControl* c : selection)
        if (const DisplayObject* o = AsDisplayObject(c))
            common = common.IsEmpty() ? o->PropertySet : common & o->PropertySet;

    const auto commonText = [&](const QString& key) {
        return GetCommonPropertyText(selection, key, env.GridX, env.GridY);
    };
    InspectorRows rows;
    // The font rows go under one "Font" group, made at the first of them.
    const auto fontGroup = [&]() -> InspectorRows& {
        if (InspectorRow* group = FindRow(rows, int(rowFont)))
            return group->Children;
        rows.push_back(Group(rowFont, {}));
        return rows.back().Children;
    };
    // A common text that is not in a pick-only combo's list leaves the row without a value.
    const auto fillFrom = [&](InspectorRow row, const QString& key) {
        const QString text = commonText(key);
        if (HasValue(text))
            row.Value = row.Kind == RowKind::Combo && row.PickOnly && !row.Items.contains(text) ? QString() : text;
        return row;
    };

    // Rows follow the order of common.Ids(). Each id checks the table first and then the switch.
    for (int id : common.Ids()) {
        const QStringList keys = ObjPropertyKeys(id);
        bool done = false;
        for (const SelectionRowSpec& spec : kSelectionRows) {
            if (spec.Id != id)
                continue;
            const QString text = commonText(keys.value(0));
            if (spec.Kind == SelectionRowSpec::TextRow) {
                rows.push_back(Text(id, HasValue(text) ? text : QString()));
            } else if (spec.Kind == SelectionRowSpec::BoolRow) {
                InspectorRow row = Combo(id, TrueFalseItems(), QString());
                if (HasValue(text))
                    row.Value = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                                              : QStringLiteral("False");
                rows.push_back(std::move(row));
            } else {
                InspectorRow row = Combo(id, TextAlignmentNames(), QString());
                if (HasValue(text)) {
                    // Only the first two alignment names are matched. Any other common text
                    // selects the third name.
                    int index = 2;
                    for (int i = 0; i < 2; ++i)
                        if (text.compare(TextAlignmentNames()[i], Qt::CaseInsensitive) == 0)
                            index = i;
                    row.Value = TextAlignmentNames()[index];
                }
                rows.push_back(std::move(row));
            }
            done = true;
        }
        if (done)
            continue;
        switch (id) {
        case opFontName: fontGroup().push_back(fillFrom(FontNameRow(env.ScreenFonts), keys.value(0))); break;
        case opFontSize:
            fontGroup().push_back(fillFrom(Combo(opFontSize, FontSizeItems(), QString()), keys.value(0)));
            break;
        case opFontColor: {
            QStringList items = {QStringLiteral("Draw"), QStringLiteral("Clear")};
            if (env.ControllerLibrary == 1)
                items << QStringLiteral("Invert");
            fontGroup().push_back(fillFrom(Combo(opFontColor, items, QString()), keys.value(0)));
            break;
        }
        case opStartChar: fontGroup().push_back(fillFrom(Text(opStartChar, QString()), keys.value(0))); break;
        case opEndChar: fontGroup().push_back(fillFrom(Text(opEndChar, QString()), keys.value(0))); break;
        case opBold:
        case opItalic:
        case opUnderline:
        case opStrikeout: {
            InspectorRows& children = fontGroup();
            InspectorRow* style = FindRow(children, int(rowFontStyle));
            if (!style) {
                children.push_back(FontStyleRow(0));
                style = &children.back();
            }
            // The indexing relies on opBold, opItalic, opUnderline and opStrikeout being
            // consecutive ids in that order. A bit is set only when every object reports True.
            static const TFontStyle bits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
            if (commonText(keys.value(0)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                style->Styles |= bits[id - opBold];
            break;
        }
        case opPressColorEnabled: {
            InspectorRow row =
                Combo(opPressColorEnabled, {QStringLiteral("Enabled"), QStringLiteral("Disabled")}, QString());
            const QString text = commonText(keys.value(0));
            if (HasValue(text))
                row.Value = text.compare(QLatin1String("Enabled"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Enabled")
                                : QStringLiteral("Disabled");
            rows.push_back(std::move(row));
            break;
        }
        case opOnUp:
        case opOnDown:
        case opOnClick:
        case opOnPress: {
            // Selection event combos accept typed names, like the single-object ones.
            rows.push_back(fillFrom(Combo(id, env.HandlerNames, QString(), false), keys.value(0)));
            break;
        }
        case opFirstPoint:
        case opSecondPoint: {
            const bool first = id == opFirstPoint;
            // The point's first key fills its Left row and its second key fills its Top row.
            rows.push_back(Group(id, {fillFrom(Text(first ? rowFirstLeft : rowSecondLeft, QString()), keys.value(0)),
                                      fillFrom(Text(first ? rowFirstTop : rowSecondTop, QString()), keys.value(1))}));
            break;
        }
        default: break; // no row: the picture path and the progress bar's orientation
        }
    }
    return rows;
}

InspectorRows BuildScreenRows(const TMyScreen& screen)
{
    // The screen always gets seven rows in this order. An orientation of 0 shows Landscape and any
    // other value shows Portrait.
    return {Text(screenRowName, screen.Name),
            Bool(screenRowStartScreen, screen.StartScreen),
            Bool(screenRowShowGrid, screen.ShowGrid),
            Bool(screenRowStatic, screen.StaticScreen),
            Combo(screenRowOrientation, {QStringLiteral("Landscape"), QStringLiteral("Portrait")},
                  screen.Orientation == 0 ? QStringLiteral("Landscape") : QStringLiteral("Portrait")),
            Text(screenRowColor, ColorToString(screen.ScreenColor)),
            Text(screenRowGridColor, ColorToString(screen.GridColor))};
}

// Returns a pointer into the object's own corner-radius field, so callers can read or write it
// directly. Types without the field give nullptr; CheckedOf and RoundedOf below work the same way.
int* CornerRadiusOf(DiagramControl& c)
{
    if (auto* o = dynamic_cast<TDgrButtonRound*>(&c))
        return &o->CornerRadius;
    if (auto* o = dynamic_cast<TDgrBoxRound*>(&c))
        return &o->CornerRadius;
    if (auto* o = dynamic_cast<TDgrCheckBox*>(&c))
        return &o->CornerRadius;
    if (auto* o = dynamic_cast<TDgrProgressBar*>(&c))
        return &o->CornerRadius;
    return nullptr;
}

bool* CheckedOf(DiagramControl& c)
{
    if (auto* o = dynamic_cast<TDgrCheckBox*>(&c))
        return &o->Checked;
    if (auto* o = dynamic_cast<TDgrRadioButton*>(&c))
        return &o->Checked;
    return nullptr;
}

bool* RoundedOf(DiagramControl& c)
{
    if (auto* o = dynamic_cast<TDgrCheckBox*>(&c))
        return &o->Rounded;
    if (auto* o = dynamic_cast<TDgrProgressBar*>(&c))
        return &o->Rounded;
    return nullptr;
}

} // namespace pw
