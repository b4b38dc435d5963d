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
    return kBreak +
           QStringLiteral("As a result your caption might not be display correctly. For more information check") +
           kBreak +
           QStringLiteral("Help-> Panelwright IDE -> Component Properties -> Max Length Note (bottom of the page).");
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

void EventRoutineService::SetEventRoutine(DisplayObject& object, const QString& event, const QString& name,
                                          const QString&)
{
    SetObjectEventName(object, event, name);
    m_project.AddHandlerName(name);
}

QString EventRoutineService::DefaultEventRoutineName(const QString& event, const DiagramControl& object,
                                                     const QString& rowValue) const
{
    if (!rowValue.isEmpty())
        return rowValue;
    if (object.IsLine())
        return {};
    return object.Name + event;
}

namespace {
QString* EventField(DisplayObject& object, const QString& event)
{
    if (event == QLatin1String("OnUp"))
        return &object.OnUp;
    if (event == QLatin1String("OnDown"))
        return &object.OnDown;
    if (event == QLatin1String("OnClick"))
        return &object.OnClick;
    if (event == QLatin1String("OnPress"))
        return &object.OnPress;
    return nullptr;
}
} // namespace

void EventRoutineService::SetObjectEventName(DisplayObject& object, const QString& event, const QString& name)
{
    if (QString* field = EventField(object, event))
        *field = name.left(255);
}

QString EventRoutineService::ObjectEventName(const DisplayObject& object, const QString& event)
{
    const QString* field = EventField(const_cast<DisplayObject&>(object), event);
    return field ? *field : QString();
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
    env.ControllerLibrary = m_project.settings().Target().ControllerFamily();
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
        else if (RowKeepsRestoreText(row->Id))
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
    const InspectorRow* row = FindRow(m_rows, int(opFontName));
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
    SetRowText(opFontName, ScreenFonts().contains(kTahoma) ? kTahoma : QString());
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
        m_project.setModified(true);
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

void ObjectInspectorModel::ShowRowText(int id, const QString& text)
{
    if (InspectorRow* row = FindRow(m_rows, id))
        row->Value = text;
}

void ObjectInspectorModel::SetRowText(int id, const QString& text)
{
    InspectorRow* row = FindRow(m_rows, id);
    if (!row)
        return;
    row->Value = text;
    RestoreTexts[row->Caption] = text;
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
        m_project.setModified(true);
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
    bool changed = false;           // the object took a value
    bool stop = false;              // the objects after it are left alone
    std::optional<QString> rowText; // what the row shows now
};

ObjectInspectorModel::Outcome ObjectInspectorModel::ApplyRule(DiagramControl& c, const InspectorRow& row,
                                                              const QString& value)
{
    Outcome out;
    const int id = row.Id;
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
        const QString kept = RestoreTexts.value(row.Caption);
        if (!kept.isEmpty())
            out.rowText = kept;
    };
    const auto refuse = [&](const QString& message, bool stop = false) {
        Error(message);
        setBack();
        out.stop = stop;
        return out;
    };
    const auto notNumber = [&](bool stop = false) {
        return refuse(QStringLiteral("You must enter numeric value."), stop);
    };

    if (id == rowName) {
        if (value == c.Name) {
            out.stop = true;
            return out;
        }
        if (!IsDeclarableName(value, kMaxObjectNameLength) || m_project.IsNameUsed(value)) {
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
    if (id == opLeft || id == opTop) {
        if (!block)
            return out;
        const bool left = id == opLeft;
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
    if (id == opWidth || id == opHeight) {
        if (!block || !object)
            return out;
        if (!number)
            return notNumber();
        if (*number >= 65536)
            return refuse(QStringLiteral("Value can not be greater than 65535."));
        const bool width = id == opWidth;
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
    if (id == opRadius) {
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
    if (id == rowFirstLeft || id == rowFirstTop || id == rowSecondLeft || id == rowSecondTop) {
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
        const bool x = id == rowFirstLeft || id == rowSecondLeft;
        // An end point is a pixel of the display.
        const qint64 last = (x ? ctx.DisplayWidth : ctx.DisplayHeight) - 1;
        const qint64 pixel = std::min<qint64>(*number, std::max<qint64>(0, last));
        if (pixel != *number)
            out.rowText = QString::number(pixel);
        const double v = RoundHalfEven(double(pixel) * (x ? gx : gy));
        const bool first = id == rowFirstLeft || id == rowFirstTop;
        double& field = first ? (x ? line.X0 : line.Y0) : (x ? line.X1 : line.Y1);
        field = v;
        out.changed = true;
        return out;
    }
    if (id == opPenWidth) {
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
    if (id == opCaption) {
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
    if (id == opMaxLength) {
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
    if (id == opStartChar || id == opEndChar) {
        if (!text)
            return out;
        const bool start = id == opStartChar;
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
    if (id == opCornerRadius) {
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
            const std::optional<qint64> kept = ParseInteger(RestoreTexts.value(row.Caption));
            if (kept && *kept < a && *kept < b)
                out.rowText = RestoreTexts.value(row.Caption);
            return out;
        }
        *radius = int(*number);
        out.changed = true;
        return out;
    }
    if (id == opMin || id == opMax || id == opPosition) {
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
            ShowRowText(opPosition, QString::number(v));
            RestoreTexts[InspectorRowCaption(opPosition)] = QString::number(v);
        };
        if (id == opMin) {
            if (v >= bar->MaxPos())
                return refuse(
                    QStringLiteral("Minimum numeric value can not be greater than or equal to maximum numeric value."));
            if (v >= 65536)
                return refuse(QStringLiteral("Minimum numeric value can not be greater than 65535."));
            bar->SetMinPos(v);
            if (bar->Position() < v)
                followPosition();
        } else if (id == opMax) {
            if (v <= bar->MinPos())
                return refuse(
                    QStringLiteral("Maximum numeric value can not be lower then or equal to minimum numeric value."));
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
    if (id == opVisible) {
        object->SetIsVisible(isTrue);
    } else if (id == opActive) {
        if (!block)
            return out;
        object->SetIsActive(isTrue);
    } else if (id == opTransparent) {
        if (!IsKind(c, {ObjectKind::Circle, ObjectKind::Box, ObjectKind::BoxRound, ObjectKind::CheckBox}))
            return out;
        static_cast<TDgrBlock&>(c).SetTransparentKeepingGradient(isTrue);
    } else if (id == opPressColorEnabled) {
        if (!IsKind(c, {ObjectKind::Button, ObjectKind::ButtonRound, ObjectKind::CircleButton}))
            return out;
        button->PressColorEnabled = value == QLatin1String("Enabled");
    } else if (id == opFontName) {
        if (!text || value.isEmpty() || m_project.ResourceCollectionShown)
            return out;
        SetFontOnObject(c, [&](DiagramFont& f) { f.Name = value; });
    } else if (id == opFontSize) {
        if (!text || !number || *number < 3 || *number > 120 || m_project.ResourceCollectionShown)
            return out;
        const int v = int(*number);
        if (block)
            block->Font.Size = v;
        for (TTextCell& cell : c.TextCells)
            cell.Font.Size = RoundHalfEven(v * gy);
    } else if (id == opFontColor) {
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
    } else if (id == opStatic) {
        object->Static_ = isTrue;
    } else if (id == opTextAlign) {
        if (!button || IsKind(c, {ObjectKind::ProgressBar}))
            return out;
        const qsizetype align = TextAlignmentNames().indexOf(value);
        const bool sides = IsKind(c, {ObjectKind::CheckBox, ObjectKind::RadioButton});
        if (align < 0 || (sides && align == _taCenter))
            return out;
        button->SetTextAlign(TTextAlignment(align));
    } else if (id == opChecked) {
        bool* checked = CheckedOf(c);
        if (!checked)
            return out;
        *checked = isTrue;
    } else if (id == opRounded) {
        bool* rounded = RoundedOf(c);
        if (!rounded || value.isEmpty())
            return out;
        *rounded = isTrue;
    } else if (id == opShowPercentage || id == opShowPosition) {
        auto* bar = dynamic_cast<TDgrProgressBar*>(&c);
        if (!bar || value.isEmpty())
            return out;
        if (id == opShowPercentage)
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
    const InspectorRow* found = FindRow(m_rows, caption);
    if (m_building || !s || !found || found->ReadOnly)
        return;
    // A copy: the rules may rewrite the rows.
    const InspectorRow row = *found;
    if (IsEventRow(row.Id)) {
        CommitEventRow(row.Id, value);
        return;
    }
    const bool choice = IsChoiceRow(row.Id);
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
        const Outcome o = ApplyRule(*c, row, value);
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
    ShowRowText(row.Id, shown);
    if (changed && (!refused || !choice))
        RestoreTexts[row.Caption] = shown;
    Finish(QStringLiteral("Inspector change"), changed);
}

void ObjectInspectorModel::CommitEventRow(int id, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen;
    const QString event = EventOfRow(id);
    const QString previous = FindRow(m_rows, id)->Value;
    const std::vector<DiagramControl*> selection = s->Diagram->Selection();
    if (!selection.empty() && m_routines->ValidateEventName(event, value, *selection.front())) {
        // A refused routine name is silent: the row shows its previous name again.
        ShowRowText(id, previous);
        Finish(event, false);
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
        const QString before = EventRoutineService::ObjectEventName(*object, event);
        EventRoutineService::SetObjectEventName(*object, event, value);
        if (!value.isEmpty())
            m_routines->SetEventRoutine(*object, event, value, before.isEmpty() ? previous : before);
        changed = true;
    }
    ListHandlerNamesInEventRows();
    ShowRowText(id, changed ? value : previous);
    Finish(event, changed);
    if (changed && !value.isEmpty())
        m_host.ShowEventRoutine(value);
}

void ObjectInspectorModel::ListHandlerNamesInEventRows()
{
    for (int id : kEventRows)
        if (InspectorRow* r = FindRow(m_rows, id))
            r->Items = m_project.HandlerNames;
}

void ObjectInspectorModel::Finish(const QString& undoCaption, bool changed)
{
    TMyScreen* s = m_project.CurrentScreen;
    if (changed) {
        m_project.setModified(true);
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
    if (InspectorRow* row = FindRow(m_rows, int(rowFontStyle)))
        row->Styles = styles;
    Finish(QStringLiteral("Inspector change"), changed);
}

void ObjectInspectorModel::RowDoubleClicked(const QString& caption)
{
    TMyScreen* s = m_project.CurrentScreen;
    const InspectorRow* row = FindRow(m_rows, caption);
    if (!s || !row)
        return;
    const int id = row->Id;
    if (id == opPicturePath) {
        m_host.LoadImage();
        return;
    }
    if (!IsEventRow(id))
        return;
    const QString event = EventOfRow(id);
    const QString rowValue = row->Value;
    QString last;
    bool changed = false;
    // Each selected object gets its own routine (its name and the event), or the row's routine.
    for (DiagramControl* selected : s->Diagram->Selection()) {
        DiagramControl* c = s->Diagram->FindControl(selected->Name);
        if (!c || !EditableLayer(*c))
            break;
        DisplayObject* object = AsDisplayObject(c);
        const QString name = m_routines->DefaultEventRoutineName(event, *c, rowValue);
        if (!object || name.isEmpty() || m_routines->ValidateEventName(event, name, *c))
            continue;
        const QString before = EventRoutineService::ObjectEventName(*object, event);
        EventRoutineService::SetObjectEventName(*object, event, name);
        m_routines->SetEventRoutine(*object, event, name, before);
        last = name;
        changed = true;
    }
    if (!changed)
        return;
    ListHandlerNamesInEventRows();
    const QString key = ObjPropertyKeys(id).value(0);
    const QString shown =
        s->Diagram->SelectedCount() == 1 ? last : GetCommonPropertyText(s->Diagram->Selection(), key, 1, 1);
    ShowRowText(id, shown == kNoCommonValue ? QString() : shown);
    Finish(event, true);
    m_host.ShowEventRoutine(last);
}

// ----- screen inspector ---------------------------------------------------------------------------------------------

ScreenInspectorModel::ScreenInspectorModel(Project& project, InspectorHost& host) : m_project(project), m_host(host) {}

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
    const InspectorRow* row = FindRow(m_rows, caption);
    if (!s || !row)
        return;
    const int id = row->Id;
    const bool isTrue = value == QLatin1String("True");
    QString undo = caption;
    if (id == screenRowName) {
        if (value == s->Name) {
            FillScreenInspector(s);
            return;
        }
        // A name that is too long, not an identifier, a reserved word or already used puts the
        // old name back.
        if (!IsDeclarableName(value, kMaxScreenNameLength) || m_project.IsNameUsed(value)) {
            FillScreenInspector(s);
            return;
        }
        s->Name = value;
        s->Diagram->NamesChanged();
        m_host.ScreenRenamed(*s);
        undo = QStringLiteral("Obj name");
    } else if (id == screenRowStartScreen) {
        s->StartScreen = isTrue;
        if (isTrue)
            RemoveStartScreens();
        else
            PromoteStartScreen();
    } else if (id == screenRowShowGrid) {
        s->SetShowGrid(isTrue);
    } else if (id == screenRowStatic) {
        s->StaticScreen = isTrue;
    } else if (id == screenRowOrientation) {
        s->SetOrientation(value == QLatin1String("Landscape") ? 0 : 1);
        m_project.settingsLogic().RefreshDisplaySize();
    } else if (id == screenRowColor || id == screenRowGridColor) {
        TColor color = 0;
        if (!StringToColor(value.trimmed(), &color)) {
            FillScreenInspector(s);
            return;
        }
        if (id == screenRowColor) {
            s->ScreenColor = color;
            s->Diagram->Color = color;
        } else {
            s->SetGridColor(color);
        }
    } else {
        return;
    }
    s->Diagram->PushUndoStack(undo);
    m_project.setModified(true);
    FillScreenInspector(s);
    m_host.Repaint();
}

} // namespace pw
