#include "designer/InspectorModel.h"

#include "model/DisplayObjects.h"
#include "model/DrawnExtent.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "platform/Dialogs.h"

#include <QFontDatabase>
#include <cmath>
#include <optional>

namespace pw {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
// Two-line messages break with a line feed followed by a carriage return.
const QString kBreak = QStringLiteral("\n\r");

void Error(const QString& text)
{
    dmDialogs().MessageBox(text, MsgIcon::Error, MsgButtons::Ok);
}

// A decimal integer with an optional sign; blanks around it are allowed.
std::optional<qint64> ParseInteger(const QString& text)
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

QString MaxLengthNote()
{
    return kBreak + QStringLiteral("As a result your caption might not be display correctly. For more information check") +
           kBreak + QStringLiteral("Help-> Panelwright IDE -> Component Properties -> Max Length Note (bottom of the page).");
}

bool CornerRadiusFits(const Block& b, qint64 r)
{
    return 2 * r + 2 <= b.Height() - 1 && 2 * r + 2 <= b.Width() - 1;
}

bool IsKind(const DiagramControl& c, std::initializer_list<ObjectKind> kinds)
{
    const DisplayObject* o = AsDisplayObject(&c);
    if (!o)
        return false;
    for (ObjectKind k : kinds)
        if (o->Kind() == k)
            return true;
    return false;
}

// The rows whose value is a choice: their rules run when the choice is committed.
bool IsChoiceRow(const QString& caption)
{
    static const QStringList rows = {"Visible",     "Active",   "Transparent", "Press Color",     "Font Name",
                                     "Font Size",   "Font Color", "Static",    "Text Align",      "Checked",
                                     "Rounded",     "Show Percentage", "Show Position"};
    return rows.contains(caption);
}

void SetFontOnObject(DiagramControl& c, const std::function<void(DiagramFont&)>& change)
{
    if (c.IsBlock())
        change(static_cast<Block&>(c).Font);
    // The caption is drawn in its cell's font: every cell takes the change.
    for (TTextCell& cell : c.TextCells)
        change(cell.Font);
}

} // namespace

// ----- event routines -------------------------------------------------------------------------------------------

bool IsValidIdentifier(const QString& name)
{
    return IsIdentifier(name);
}

bool EventRoutineService::ValidateEventName(const QString&, const QString& name, const DiagramControl&) const
{
    if (name.isEmpty())
        return false;
    return !IsValidIdentifier(name) || m_project.IsNameUsed(name);
}

void EventRoutineService::SetEventRoutine(DisplayObject& object, const QString& eventCaption, const QString& name,
                                          const QString&)
{
    SetObjectEventName(object, eventCaption, name);
    m_project.AddHandlerName(name);
}

QString EventRoutineService::DefaultEventRoutineName(const QString& eventCaption, const DiagramControl& object,
                                                     const QString& rowValue) const
{
    if (!rowValue.isEmpty())
        return rowValue;
    if (object.IsLine())
        return {};
    return object.Name + eventCaption;
}

bool EventRoutineService::IsEventCaption(const QString& caption)
{
    return caption == QLatin1String("OnUp") || caption == QLatin1String("OnDown") ||
           caption == QLatin1String("OnClick") || caption == QLatin1String("OnPress");
}

void EventRoutineService::SetObjectEventName(DisplayObject& object, const QString& eventCaption, const QString& name)
{
    const QString cut = name.left(255);
    if (eventCaption == QLatin1String("OnUp"))
        object.OnUp = cut;
    else if (eventCaption == QLatin1String("OnDown"))
        object.OnDown = cut;
    else if (eventCaption == QLatin1String("OnClick"))
        object.OnClick = cut;
    else if (eventCaption == QLatin1String("OnPress"))
        object.OnPress = cut;
}

QString EventRoutineService::ObjectEventName(const DisplayObject& object, const QString& eventCaption)
{
    if (eventCaption == QLatin1String("OnUp"))
        return object.OnUp;
    if (eventCaption == QLatin1String("OnDown"))
        return object.OnDown;
    if (eventCaption == QLatin1String("OnClick"))
        return object.OnClick;
    if (eventCaption == QLatin1String("OnPress"))
        return object.OnPress;
    return {};
}

// ----- object inspector: building -------------------------------------------------------------------------------

ObjectInspectorModel::ObjectInspectorModel(Project& project, InspectorHost& host, EventRoutineService& routines)
    : m_project(project), m_host(host), m_routines(&routines)
{
}

const QStringList& ObjectInspectorModel::ScreenFonts() const
{
    if (m_fonts.isEmpty())
        const_cast<QStringList&>(m_fonts) = QFontDatabase::families();
    return m_fonts;
}

QString ObjectInspectorModel::RowText(const QString& caption) const
{
    const InspectorRow* row = Row(caption);
    return row ? row->Value : QString();
}

RowEnvironment ObjectInspectorModel::Environment() const
{
    RowEnvironment env;
    if (const TMyScreen* s = m_project.CurrentScreen) {
        env.GridX = s->Diagram->Grid.SizeX;
        env.GridY = s->Diagram->Grid.SizeY;
    }
    env.HandlerNames = m_project.HandlerNames;
    env.ScreenFonts = ScreenFonts();
    env.ControllerLibrary = m_project.settings().GetControllerLibrary();
    return env;
}

void ObjectInspectorModel::SetRows(InspectorRows rows, const QString& topCaption)
{
    m_rows = std::move(rows);
    m_topCaption = topCaption;
    if (RowsChanged)
        RowsChanged();
}

void ObjectInspectorModel::KeepRestoreTexts()
{
    for (const InspectorRow* row : FlattenRows(m_rows)) {
        if (row->Kind == RowKind::FontStyle)
            KeptFontStyle = row->Styles;
        else if (RowKeepsRestoreText(row->Caption))
            RestoreTexts[row->Caption] = row->Value;
    }
}

void ObjectInspectorModel::Clear()
{
    SetRows({}, QString());
}

void ObjectInspectorModel::FillObjectInspector(DiagramControl* object)
{
    if (!object) {
        Clear();
        return;
    }
    m_building = true;
    InspectorRows rows = BuildObjectRows(*object, Environment());
    SetRows(std::move(rows), object->Name);
    KeepRestoreTexts();
    m_building = false;
    ApplyFontFallback(*object);
}

void ObjectInspectorModel::ApplyFontFallback(DiagramControl& object)
{
    const InspectorRow* row = Row(QStringLiteral("Font Name"));
    if (!row || object.TextCells.empty())
        return;
    const QString face = object.TextCells[0].Font.Name;
    if (ScreenFonts().contains(face) || m_reportedFonts.contains(object.Name.toLower() + u'/' + face))
        return;
    // Told once per object and face: an object that keeps the face (on a locked layer, or with
    // no Tahoma installed) is not reported again at every selection.
    m_reportedFonts.insert(object.Name.toLower() + u'/' + face);
    Error(face + QStringLiteral(" Font does not exist among system fonts.") + kBreak +
          QStringLiteral("Reverting to default font (Tahoma)"));
    // The rows are on show already: the grid is told, so the row names the face at once.
    SetRowText(QStringLiteral("Font Name"), ScreenFonts().contains(kTahoma) ? kTahoma : QString());
    TMyScreen* s = m_project.CurrentScreen;
    if (!s)
        return;
    std::vector<DiagramControl*> targets = s->Diagram->Selection();
    if (std::find(targets.begin(), targets.end(), &object) == targets.end())
        targets.insert(targets.begin(), &object);
    for (DiagramControl* c : targets) {
        if (!EditableLayer(*c))
            break;
        SetFontOnObject(*c, [](DiagramFont& f) { f.Name = kTahoma; });
        m_host.ObjectChanged(*c);
        m_project.DiagramModified = true;
    }
    m_host.Repaint();
}

void ObjectInspectorModel::BuildSelectionInspector()
{
    TMyScreen* s = m_project.CurrentScreen;
    if (!s) {
        Clear();
        return;
    }
    m_building = true;
    SetRows(BuildSelectionRows(s->Diagram->Selection(), Environment()), QString());
    KeepRestoreTexts();
    m_building = false;
}

void ObjectInspectorModel::ShowRowText(const QString& caption, const QString& text)
{
    if (InspectorRow* row = FindRow(m_rows, caption))
        row->Value = text;
}

void ObjectInspectorModel::SetRowText(const QString& caption, const QString& text)
{
    InspectorRow* row = FindRow(m_rows, caption);
    if (!row)
        return;
    row->Value = text;
    RestoreTexts[caption] = text;
    if (RowsChanged)
        RowsChanged();
}

void ObjectInspectorModel::SelectRow(const QString& caption)
{
    SelectedRowText = RowText(caption);
}

void ObjectInspectorModel::EnterPressed()
{
    if (HasRows())
        m_project.DiagramModified = true;
}

bool ObjectInspectorModel::EditableLayer(const DiagramControl& control) const
{
    const TMyScreen* s = m_project.CurrentScreen;
    const DiagramLayer* layer = s ? s->Diagram->LayerAt(control.Layer) : nullptr;
    return layer && layer->Editable;
}

void ObjectInspectorModel::SelectComponent(const QString& name)
{
    TMyScreen* s = m_project.CurrentScreen;
    DiagramControl* c = s ? s->Diagram->FindControl(name) : nullptr;
    if (!c)
        return;
    const DiagramLayer* layer = s->Diagram->LayerAt(c->Layer);
    if (layer && !layer->Visible) {
        dmDialogs().MessageBox(QStringLiteral("You can not add objects to layer that is not visible. Please make layer "
                                              "visible first, then add component."),
                               MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    s->Diagram->UnselectAll();
    s->Diagram->Select(c);
    if (s->Diagram->SelectedCount() == 1)
        FillObjectInspector(c);
    m_host.Repaint();
}

// ----- object inspector: the rules ------------------------------------------------------------------------------

struct ObjectInspectorModel::Outcome {
    bool changed = false;             // the object took a value
    bool stop = false;                // the objects after it are left alone
    std::optional<QString> rowText;   // what the row shows now
};

ObjectInspectorModel::Outcome ObjectInspectorModel::ApplyRule(DiagramControl& c, const QString& caption,
                                                              const QString& value)
{
    Outcome out;
    TMyScreen& screen = *m_project.CurrentScreen;
    const double gx = screen.Diagram->Grid.SizeX > 0 ? screen.Diagram->Grid.SizeX : 1;
    const double gy = screen.Diagram->Grid.SizeY > 0 ? screen.Diagram->Grid.SizeY : 1;
    const int rgx = std::max(1, RoundHalfEven(gx));
    const int rgy = std::max(1, RoundHalfEven(gy));
    const DisplayContext& ctx = *m_project.displayContext();
    // Edits keep on the display what the target draws of the object (DrawnExtent.h).
    const QRectF display = DisplayArea(ctx.DisplayWidth, ctx.DisplayHeight, gx, gy);
    const auto pastFarEdge = [&](const Block& b, bool horizontal) {
        const QRectF e = DrawnExtent(b, gx, gy);
        return horizontal ? e.right() - display.right() : e.bottom() - display.bottom();
    };
    const auto moveAlongInside = [&](Block& b, bool horizontal) {
        const QPointF move = MoveIntoDisplay(DrawnExtent(b, gx, gy), display);
        const double by = horizontal ? move.x() : move.y();
        if (by == 0)
            return false;
        b.MoveBy(horizontal ? by : 0, horizontal ? 0 : by);
        return true;
    };
    DisplayObject* object = AsDisplayObject(&c);
    Block* block = c.IsBlock() ? static_cast<Block*>(&c) : nullptr;
    auto* text = dynamic_cast<TDgrTextBlock*>(&c);
    auto* button = dynamic_cast<TDgrTextButton*>(&c);
    const std::optional<qint64> number = ParseInteger(value);
    const bool isTrue = value == QLatin1String("True");

    // Puts the kept text back; without one the row keeps what was typed.
    const auto setBack = [&] {
        const QString kept = RestoreTexts.value(caption);
        if (!kept.isEmpty())
            out.rowText = kept;
    };
    const auto refuse = [&](const QString& message, bool stop = false) {
        Error(message);
        setBack();
        out.stop = stop;
        return out;
    };
    const auto notNumber = [&](bool stop = false) { return refuse(QStringLiteral("You must enter numeric value."), stop); };

    if (caption == QLatin1String("Name")) {
        if (value == c.Name) {
            out.stop = true;
            return out;
        }
        if (!IsValidIdentifier(value) || m_project.IsNameUsed(value)) {
            out.rowText = c.Name;
            return out;
        }
        const QString old = c.Name;
        c.Name = value;
        if (Diagram* d = c.diagram())
            d->NamesChanged();
        m_host.ObjectRenamed(old, value);
        m_topCaption = value;
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Left") || caption == QLatin1String("Top")) {
        if (!block)
            return out;
        const bool left = caption == QLatin1String("Left");
        if (!number)
            return notNumber();
        const int limit = left ? ctx.DisplayWidth : ctx.DisplayHeight;
        qint64 v = *number;
        if (v >= limit) {
            v = limit - 5;
            out.rowText = QString::number(v);
        } else if (v < 0) {
            v = 1;
            out.rowText = QStringLiteral("1");
        }
        if (left)
            block->SetLeft(double(v) * rgx);
        else
            block->SetTop(double(v) * rgy);
        // Stopped at the display's edge, so that all the target draws of it stays on the display.
        if (moveAlongInside(*block, left))
            out.rowText = QString::number(RoundHalfEven((left ? block->Left() / gx : block->Top() / gy)));
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Width") || caption == QLatin1String("Height")) {
        if (!block || !object)
            return out;
        if (!number)
            return notNumber();
        if (*number >= 65536)
            return refuse(QStringLiteral("Value can not be greater than 65535."));
        const bool width = caption == QLatin1String("Width");
        const int step = width ? rgx : rgy;
        const int minimum = width ? block->MinWidth : block->MinHeight;
        double size = double(*number) * step;
        if (size < minimum) {
            size = minimum;
            out.rowText = QString::number(RoundHalfEven(double(minimum) / step));
        }
        if (width)
            block->SetWidth(size);
        else
            block->SetHeight(size);
        // The far edge stops at the display's edge, down to the minimum size; beyond that the
        // object moves back onto the display.
        const auto setSize = [&](double v) {
            if (width)
                block->SetWidth(v);
            else
                block->SetHeight(v);
        };
        if (const double past = pastFarEdge(*block, width); past > 0) {
            double fitted = std::max<double>(minimum, size - std::ceil(past / step) * step);
            setSize(fitted);
            // What is drawn beyond the bounds may change with the size (a radio button's circle
            // with the parity of its height): the largest size that fits is kept.
            while (pastFarEdge(*block, width) > 0 && fitted - step >= minimum)
                setSize(fitted -= step);
            if (setSize(fitted + step); pastFarEdge(*block, width) <= 0)
                fitted += step;
            setSize(fitted);
            moveAlongInside(*block, width);
            out.rowText = QString::number(RoundHalfEven(fitted / step));
        }
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Radius")) {
        if (!IsKind(c, {ObjectKind::Circle, ObjectKind::CircleButton}))
            return out;
        if (!number)
            return notNumber();
        if (*number > 65535)
            return refuse(QStringLiteral("Value can not be greater than 65535."));
        if (*number <= 0)
            return refuse(QStringLiteral("Value can not be less then or equal to zero."));
        qint64 radius = *number;
        block->SetWidth(double(2 * radius + 1) * gx);
        block->SetHeight(double(2 * radius + 1) * gy);
        // A circle that would reach past the display's edge gets the largest radius that fits
        // where it stands (at least 1), and moves back onto the display where that is not enough.
        while (radius > 1 && (pastFarEdge(*block, true) > 0 || pastFarEdge(*block, false) > 0)) {
            --radius;
            block->SetWidth(double(2 * radius + 1) * gx);
            block->SetHeight(double(2 * radius + 1) * gy);
        }
        moveAlongInside(*block, true);
        moveAlongInside(*block, false);
        if (radius != *number)
            out.rowText = QString::number(radius);
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("First Left") || caption == QLatin1String("First Top") ||
        caption == QLatin1String("Second Left") || caption == QLatin1String("Second Top")) {
        if (!c.IsLine())
            return out;
        if (!number)
            return notNumber();
        if (*number < 0)
            return refuse(QStringLiteral("Value can not be less then zero."));
        const bool wide = ctx.DisplayWidth > 255 || ctx.DisplayHeight > 255;
        if (*number > 255 && !wide)
            return refuse(QStringLiteral("Value can not be greater than 255."));
        if (*number > 65535)
            return refuse(QStringLiteral("Value can not be greater than 65535."));
        auto& line = static_cast<DiagramLine&>(c);
        const bool x = caption.endsWith(QLatin1String("Left"));
        // An end point is a pixel of the display.
        const qint64 last = (x ? ctx.DisplayWidth : ctx.DisplayHeight) - 1;
        const qint64 pixel = std::min<qint64>(*number, std::max<qint64>(0, last));
        if (pixel != *number)
            out.rowText = QString::number(pixel);
        const double v = RoundHalfEven(double(pixel) * (x ? gx : gy));
        double& field = caption.startsWith(QLatin1String("First")) ? (x ? line.X0 : line.Y0) : (x ? line.X1 : line.Y1);
        field = v;
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Pen Width")) {
        if (!c.IsLine())
            return out;
        if (!number)
            return notNumber();
        if (*number <= 0)
            return refuse(QStringLiteral("Line width can not be zero or negative value."));
        auto& line = static_cast<DiagramLine&>(c);
        line.Pen.Width = line.SelPen.Width = int(std::min<qint64>(*number, 65535));
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Caption")) {
        if (!text || c.TextCells.empty() || IsKind(c, {ObjectKind::ProgressBar}))
            return out;
        const QString caption0 = value.isEmpty() && IsKind(c, {ObjectKind::Label}) ? QStringLiteral(" ") : value;
        c.TextCells[0].Text = caption0;
        if (caption0 != value)
            out.rowText = caption0;
        if (text->MaxLength() > 0 && caption0.size() > text->MaxLength())
            Error(QStringLiteral("Number of characters in caption (") + QString::number(caption0.size()) +
                  QStringLiteral(") are greater than Max Length value (") + QString::number(text->MaxLength()) +
                  QStringLiteral(") .") + MaxLengthNote());
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Max Length")) {
        if (!text)
            return out;
        if (!number)
            return notNumber();
        if (*number < 0)
            return refuse(QStringLiteral("Value can not be less then zero."));
        if (*number >= 65536)
            return refuse(QStringLiteral("Value can not be greater than 65535."));
        text->SetMaxLength(int(*number));
        const qsizetype length = text->Caption().size();
        if (*number != 0 && *number < length)
            Error(QStringLiteral("You are setting Max Length (") + QString::number(*number) +
                  QStringLiteral(") value lower then number of characters in object's caption (") +
                  QString::number(length) + QStringLiteral(") .") + MaxLengthNote());
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Start Char") || caption == QLatin1String("End Char")) {
        if (!text)
            return out;
        const bool start = caption == QLatin1String("Start Char");
        const QString what = start ? QStringLiteral("Start Char") : QStringLiteral("End Char");
        if (!number)
            return notNumber(true);
        if (*number < 0)
            return refuse(what + QStringLiteral(" can not be negative value."), true);
        if (*number > 255)
            return refuse(what + QStringLiteral(" can not be greater than 255."), true);
        if (start && *number > text->EndChar)
            return refuse(QStringLiteral("Start Char value can not be greater than End Char value."), true);
        if (!start && *number < text->StartChar)
            return refuse(QStringLiteral("End Char value can not be lower then Start Char value."), true);
        (start ? text->StartChar : text->EndChar) = int(*number);
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Corner Radius")) {
        int* radius = CornerRadiusOf(c);
        if (!radius)
            return out;
        if (!number)
            return notNumber(true);
        if (*number <= 0)
            return refuse(QStringLiteral("Value can not be less then or equal to zero."), true);
        if (!CornerRadiusFits(*block, *number)) {
            const int a = RoundHalfEven(block->Height() / 2) - 2;
            const int b = RoundHalfEven(block->Width() / 2) - 2;
            Error(QStringLiteral("Value can not be greater than (") + QString::number(std::min(a, b)) +
                  QStringLiteral(") for this object."));
            // Put back only a kept radius that this object can take.
            const std::optional<qint64> kept = ParseInteger(RestoreTexts.value(caption));
            if (kept && *kept < a && *kept < b)
                out.rowText = RestoreTexts.value(caption);
            return out;
        }
        *radius = int(*number);
        out.changed = true;
        return out;
    }
    if (caption == QLatin1String("Min") || caption == QLatin1String("Max") || caption == QLatin1String("Position")) {
        auto* bar = dynamic_cast<TDgrProgressBar*>(&c);
        if (!bar)
            return out;
        if (!number)
            return notNumber();
        if (*number < 0)
            return refuse(QStringLiteral("Can not input negative numeric value."));
        const int v = int(std::min<qint64>(*number, 1 << 30));
        const auto followPosition = [&] {
            bar->SetPosition(v);
            ShowRowText(QStringLiteral("Position"), QString::number(v));
            RestoreTexts[QStringLiteral("Position")] = QString::number(v);
        };
        if (caption == QLatin1String("Min")) {
            if (v >= bar->MaxPos())
                return refuse(QStringLiteral("Minimum numeric value can not be greater than or equal to maximum numeric value."));
            if (v >= 65536)
                return refuse(QStringLiteral("Minimum numeric value can not be greater than 65535."));
            bar->SetMinPos(v);
            if (bar->Position() < v)
                followPosition();
        } else if (caption == QLatin1String("Max")) {
            if (v <= bar->MinPos())
                return refuse(QStringLiteral("Maximum numeric value can not be lower then or equal to minimum numeric value."));
            if (v >= 65536)
                return refuse(QStringLiteral("Maximum numeric value can not be greater than 65535."));
            bar->SetMaxPos(v);
            if (v < bar->Position())
                followPosition();
        } else {
            if (v < bar->MinPos())
                return refuse(QStringLiteral("Position numeric value can not be lower then minimum numeric value."));
            if (v >= 65536)
                return refuse(QStringLiteral("Position numeric value can not be greater than 65535."));
            if (v > bar->MaxPos())
                return refuse(QStringLiteral("Position numeric value can not be greater than maximum numeric value."));
            bar->SetPosition(v);
        }
        out.changed = true;
        return out;
    }

    // ----- choices ----------------------------------------------------------------------------------------
    if (!object)
        return out;
    if (caption == QLatin1String("Visible")) {
        object->SetIsVisible(isTrue);
    } else if (caption == QLatin1String("Active")) {
        if (!block)
            return out;
        object->SetIsActive(isTrue);
    } else if (caption == QLatin1String("Transparent")) {
        if (!IsKind(c, {ObjectKind::Circle, ObjectKind::Box, ObjectKind::BoxRound, ObjectKind::CheckBox}))
            return out;
        static_cast<TDgrBlock&>(c).SetTransparentKeepingGradient(isTrue);
    } else if (caption == QLatin1String("Press Color")) {
        if (!IsKind(c, {ObjectKind::Button, ObjectKind::ButtonRound, ObjectKind::CircleButton}))
            return out;
        button->PressColorEnabled = value == QLatin1String("Enabled");
    } else if (caption == QLatin1String("Font Name")) {
        if (!text || value.isEmpty() || m_project.ResourceCollectionShown)
            return out;
        SetFontOnObject(c, [&](DiagramFont& f) { f.Name = value; });
    } else if (caption == QLatin1String("Font Size")) {
        if (!text || !number || *number < 3 || *number > 120 || m_project.ResourceCollectionShown)
            return out;
        const int v = int(*number);
        if (block)
            block->Font.Size = v;
        for (TTextCell& cell : c.TextCells)
            cell.Font.Size = RoundHalfEven(v * gy);
    } else if (caption == QLatin1String("Font Color")) {
        auto* label = dynamic_cast<TDgrLabel*>(&c);
        if (!label)
            return out;
        if (value == QLatin1String("Draw"))
            label->SetFontColor(_clDraw);
        else if (value == QLatin1String("Clear"))
            label->SetFontColor(_clClear);
        else if (value == QLatin1String("Invert"))
            label->SetFontColor(_clInvert);
        else
            return out;
    } else if (caption == QLatin1String("Static")) {
        object->Static_ = isTrue;
    } else if (caption == QLatin1String("Text Align")) {
        if (!button || IsKind(c, {ObjectKind::ProgressBar}))
            return out;
        const qsizetype align = TextAlignmentNames().indexOf(value);
        const bool sides = IsKind(c, {ObjectKind::CheckBox, ObjectKind::RadioButton});
        if (align < 0 || (sides && align == _taCenter))
            return out;
        button->SetTextAlign(TTextAlignment(align));
    } else if (caption == QLatin1String("Checked")) {
        bool* checked = CheckedOf(c);
        if (!checked)
            return out;
        *checked = isTrue;
    } else if (caption == QLatin1String("Rounded")) {
        bool* rounded = RoundedOf(c);
        if (!rounded || value.isEmpty())
            return out;
        *rounded = isTrue;
    } else if (caption == QLatin1String("Show Percentage") || caption == QLatin1String("Show Position")) {
        auto* bar = dynamic_cast<TDgrProgressBar*>(&c);
        if (!bar || value.isEmpty())
            return out;
        if (caption == QLatin1String("Show Percentage"))
            bar->SetShowPercentage(isTrue);
        else
            bar->SetShowPosition(isTrue);
    } else {
        return out;
    }
    out.changed = true;
    return out;
}

void ObjectInspectorModel::CommitRow(const QString& caption, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen;
    const InspectorRow* row = FindRow(m_rows, caption);
    if (m_building || !s || !row || row->ReadOnly)
        return;
    if (EventRoutineService::IsEventCaption(caption)) {
        CommitEventRow(caption, value);
        return;
    }
    const bool choice = IsChoiceRow(caption);
    QString shown = value;
    bool changed = false;
    bool refused = false;
    const std::vector<DiagramControl*> selection = s->Diagram->Selection();
    for (DiagramControl* selected : selection) {
        DiagramControl* c = s->Diagram->FindControl(selected->Name);
        if (!c)
            break;
        if (c->IsGroup())
            c->Layer = s->CurrentLayer;
        if (!EditableLayer(*c)) {
            // A choice is not taken at all once an object on a locked layer is met.
            refused = refused || choice;
            break;
        }
        const Outcome o = ApplyRule(*c, caption, value);
        if (o.rowText)
            shown = *o.rowText;
        if (o.changed) {
            changed = true;
            m_host.ObjectChanged(*c);
        } else if (o.rowText || o.stop) {
            refused = true;
        }
        if (o.stop)
            break;
    }
    if (refused && choice)
        shown = RowText(caption);
    ShowRowText(caption, shown);
    if (changed && (!refused || !choice))
        RestoreTexts[caption] = shown;
    Finish(QStringLiteral("Inspector change"), changed);
}

void ObjectInspectorModel::CommitEventRow(const QString& caption, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen;
    const QString previous = RowText(caption);
    const std::vector<DiagramControl*> selection = s->Diagram->Selection();
    if (!selection.empty() && m_routines->ValidateEventName(caption, value, *selection.front())) {
        // A refused routine name is silent: the row shows its previous name again.
        ShowRowText(caption, previous);
        Finish(caption, false);
        return;
    }
    bool changed = false;
    for (DiagramControl* selected : selection) {
        DiagramControl* c = s->Diagram->FindControl(selected->Name);
        if (!c || !EditableLayer(*c))
            break;
        DisplayObject* object = AsDisplayObject(c);
        if (!object)
            continue;
        const QString before = EventRoutineService::ObjectEventName(*object, caption);
        EventRoutineService::SetObjectEventName(*object, caption, value);
        if (!value.isEmpty())
            m_routines->SetEventRoutine(*object, caption, value, before.isEmpty() ? previous : before);
        changed = true;
    }
    // The lists of every event row follow the project's routine names.
    for (const char* row : {"OnUp", "OnDown", "OnClick", "OnPress"})
        if (InspectorRow* r = FindRow(m_rows, QLatin1String(row)))
            r->Items = m_project.HandlerNames;
    ShowRowText(caption, changed ? value : previous);
    Finish(caption, changed);
    if (changed && !value.isEmpty())
        m_host.ShowEventRoutine(value);
}

void ObjectInspectorModel::Finish(const QString& undoCaption, bool changed)
{
    TMyScreen* s = m_project.CurrentScreen;
    if (changed) {
        m_project.DiagramModified = true;
        if (!m_host.ObjectMouseDown())
            s->Diagram->PushUndoStack(undoCaption);
    }
    if (RowsChanged)
        RowsChanged();
    m_host.Repaint();
}

void ObjectInspectorModel::FontStyleClicked(TFontStyles styles)
{
    TMyScreen* s = m_project.CurrentScreen;
    if (m_building || !s || styles == KeptFontStyle)
        return;
    bool changed = false;
    for (DiagramControl* c : s->Diagram->Selection()) {
        if (c->IsGroup() || c->TextCells.empty())
            continue;
        SetFontOnObject(*c, [&](DiagramFont& f) { f.Style = styles; });
        m_host.ObjectChanged(*c);
        changed = true;
    }
    KeptFontStyle = styles;
    if (InspectorRow* row = FindRow(m_rows, QStringLiteral("Font Style")))
        row->Styles = styles;
    Finish(QStringLiteral("Inspector change"), changed);
}

void ObjectInspectorModel::RowDoubleClicked(const QString& caption)
{
    TMyScreen* s = m_project.CurrentScreen;
    if (!s)
        return;
    if (caption == QLatin1String("Picture Name")) {
        m_host.LoadImage();
        return;
    }
    if (!EventRoutineService::IsEventCaption(caption))
        return;
    const QString rowValue = RowText(caption);
    QString last;
    bool changed = false;
    // Each selected object gets its own routine (its name and the event), or the row's routine.
    for (DiagramControl* selected : s->Diagram->Selection()) {
        DiagramControl* c = s->Diagram->FindControl(selected->Name);
        if (!c || !EditableLayer(*c))
            break;
        DisplayObject* object = AsDisplayObject(c);
        const QString name = m_routines->DefaultEventRoutineName(caption, *c, rowValue);
        if (!object || name.isEmpty() || m_routines->ValidateEventName(caption, name, *c))
            continue;
        const QString before = EventRoutineService::ObjectEventName(*object, caption);
        EventRoutineService::SetObjectEventName(*object, caption, name);
        m_routines->SetEventRoutine(*object, caption, name, before);
        last = name;
        changed = true;
    }
    if (!changed)
        return;
    for (const char* row : {"OnUp", "OnDown", "OnClick", "OnPress"})
        if (InspectorRow* r = FindRow(m_rows, QLatin1String(row)))
            r->Items = m_project.HandlerNames;
    ShowRowText(caption, s->Diagram->SelectedCount() == 1 ? last
                                                         : GetCommonPropertyText(s->Diagram->Selection(), caption.toLower(), 1, 1));
    if (RowText(caption) == kNoCommonValue)
        ShowRowText(caption, QString());
    Finish(caption, true);
    m_host.ShowEventRoutine(last);
}

// ----- screen inspector ---------------------------------------------------------------------------------------------

ScreenInspectorModel::ScreenInspectorModel(Project& project, InspectorHost& host) : m_project(project), m_host(host)
{
}

QString ScreenInspectorModel::RowText(const QString& caption) const
{
    const InspectorRow* row = FindRow(m_rows, caption);
    return row ? row->Value : QString();
}

void ScreenInspectorModel::FillScreenInspector(TMyScreen* screen)
{
    m_rows = screen ? BuildScreenRows(*screen) : InspectorRows{};
    if (RowsChanged)
        RowsChanged();
}

void ScreenInspectorModel::Clear()
{
    FillScreenInspector(nullptr);
}

void ScreenInspectorModel::RemoveStartScreens()
{
    for (const auto& screen : m_project.Screens)
        if (screen.get() != m_project.CurrentScreen)
            screen->StartScreen = false;
}

void ScreenInspectorModel::PromoteStartScreen()
{
    auto& screens = m_project.Screens;
    if (screens.empty())
        return;
    if (screens.size() == 1) {
        if (m_project.CurrentScreen)
            m_project.CurrentScreen->StartScreen = true;
        return;
    }
    for (const auto& screen : screens)
        if (screen.get() != m_project.CurrentScreen && screen->StartScreen)
            return;
    for (const auto& screen : screens)
        if (screen.get() != m_project.CurrentScreen) {
            screen->StartScreen = true;
            return;
        }
}

void ScreenInspectorModel::CommitRow(const QString& caption, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen;
    if (!s)
        return;
    const bool isTrue = value == QLatin1String("True");
    QString undo = caption;
    if (caption == QLatin1String("Name")) {
        if (value == s->Name) {
            FillScreenInspector(s);
            return;
        }
        // A name that is too long, not an identifier or already used puts the old name back.
        if (value.size() > 40 || !IsValidIdentifier(value) || m_project.IsNameUsed(value)) {
            FillScreenInspector(s);
            return;
        }
        s->Name = value;
        s->Diagram->NamesChanged();
        m_host.ScreenRenamed(*s);
        undo = QStringLiteral("Obj name");
    } else if (caption == QLatin1String("StartScreen")) {
        s->StartScreen = isTrue;
        if (isTrue)
            RemoveStartScreens();
        else
            PromoteStartScreen();
    } else if (caption == QLatin1String("ShowGrid")) {
        s->SetShowGrid(isTrue);
    } else if (caption == QLatin1String("Static")) {
        s->StaticScreen = isTrue;
    } else if (caption == QLatin1String("Orientation")) {
        s->SetOrientation(value == QLatin1String("Landscape") ? 0 : 1);
        m_project.settingsLogic().ApplyDisplaySize(m_project.settings().SizeCB);
    } else if (caption == QLatin1String("Color") || caption == QLatin1String("GridColor")) {
        TColor color = 0;
        if (!StringToColor(value.trimmed(), &color)) {
            FillScreenInspector(s);
            return;
        }
        if (caption == QLatin1String("Color")) {
            s->ScreenColor = color;
            s->Diagram->Color = color;
        } else {
            s->SetGridColor(color);
        }
    } else {
        return;
    }
    s->Diagram->PushUndoStack(undo);
    m_project.DiagramModified = true;
    FillScreenInspector(s);
    m_host.Repaint();
}

} // namespace pw
