/*
 * Converts a diagram and its controls to and from stored component objects and their text. One
 * binder function per object kind names each stored setting, and that same list both writes and
 * reads, depending on how the PropertyBinder was built. Writing gives each control an object in
 * list order, and a group stores its members as positions in that list. Reading creates each
 * control through the class registry, binds its properties, and then links groups to members by
 * those positions. Controls and settings are read into new objects before the target diagram is
 * cleared, so a throw while reading leaves it as it was.
 */
#include "diagram/DiagramText.h"

#include "diagram/PropertyBinder.h"
#include "platform/ComponentObjectComparer.h"
#include "platform/FileError.h"
#include <QHash>
#include <functional>
#include <utility>

namespace pw {

namespace {

// The three stored fields of one item of the "Layers" collection; a writer binder writes them, a
// reader binder fills them.
void BindLayer(PropertyBinder& b, DiagramLayer& layer)
{
    b.String(QStringLiteral("LayerName"), layer.LayerName);
    b.Bool(QStringLiteral("Visible"), layer.Visible);
    b.Bool(QStringLiteral("Editable"), layer.Editable);
}

// The diagram's own stored settings, in writing order.
void BindDiagramSettings(PropertyBinder& b, Diagram& d, bool withZoom)
{
    b.Color(QStringLiteral("Color"), d.Color);
    b.Color(QStringLiteral("BorderColor"), d.BorderColor);
    // Without the zoom, the written diagram object does not depend on it; WriteDiagramObjects
    // writes it this way.
    if (withZoom)
        b.Double(QStringLiteral("Zoom"), d.Zoom);
    b.Bool(QStringLiteral("MouseWheelZoom"), d.MouseWheelZoom);
    b.Integer(QStringLiteral("WheelZoomIncrement"), d.WheelZoomIncrement);
    b.Integer(QStringLiteral("WheelZoomMin"), d.WheelZoomMin);
    b.Integer(QStringLiteral("WheelZoomMax"), d.WheelZoomMax);
    b.Bool(QStringLiteral("ShowHint"), d.ShowHint);
    b.Enum(QStringLiteral("SelectionMode"), d.SelMode, SelectionModeNames());
    b.Bool(QStringLiteral("CanMoveOutOfBounds"), d.CanMoveOutOfBounds);
    b.Bool(QStringLiteral("SnapGrid.Active"), d.Grid.Active);
    b.Bool(QStringLiteral("SnapGrid.Force"), d.Grid.Force);
    b.Bool(QStringLiteral("SnapGrid.Visible"), d.Grid.Visible);
    b.Double(QStringLiteral("SnapGrid.SizeX"), d.Grid.SizeX);
    b.Double(QStringLiteral("SnapGrid.SizeY"), d.Grid.SizeY);
    b.Enum(QStringLiteral("SnapGrid.Style"), d.Grid.Style, GridStyleNames());
    b.Pen(QStringLiteral("SnapGrid.Pen"), d.Grid.Pen);
    b.Bool(QStringLiteral("SnapGrid.SnapToRuler"), d.Grid.SnapToRuler);
    b.String(QStringLiteral("PageSettings.PaperName"), d.Page.PaperName);
    b.Integer(QStringLiteral("PageSettings.PaperId"), d.Page.PaperId);
    b.Double(QStringLiteral("PageSettings.PaperWidth"), d.Page.PaperWidth);
    b.Double(QStringLiteral("PageSettings.PaperHeight"), d.Page.PaperHeight);
    b.Enum(QStringLiteral("PageSettings.Orientation"), d.Page.Orientation, PageOrientationNames());
    b.String(QStringLiteral("PageSettings.LeftMargin"), d.Page.LeftMargin);
    b.String(QStringLiteral("PageSettings.TopMargin"), d.Page.TopMargin);
    b.String(QStringLiteral("PageSettings.RightMargin"), d.Page.RightMargin);
    b.String(QStringLiteral("PageSettings.BottomMargin"), d.Page.BottomMargin);
    b.Rest(&IsPageSetting, d.Page.Other);
    // ActiveLayers is bound as a signed 64-bit value and cast back afterwards, so a reader's value
    // replaces the mask. A mask with its top bit set is stored as a negative number and comes back
    // as the same bits.
    qint64 active = qint64(d.ActiveLayers);
    b.Int64(QStringLiteral("ActiveLayers"), active);
    d.ActiveLayers = quint64(active);
    b.Collection(QStringLiteral("Layers"), d.Layers, &BindLayer);
    // A stored list longer than kMaxLayers is cut to its first kMaxLayers items.
    if (d.Layers.size() > size_t(Diagram::kMaxLayers))
        d.Layers.resize(size_t(Diagram::kMaxLayers));
}

// Copies the stored settings through their own property list, so that the list of settings is
// written down once.
void CopySettings(const Diagram& from, Diagram& to)
{
    // The writer pass turns from's settings into a property list; the reader pass binds that list
    // into to.
    std::vector<ComponentProperty> stored;
    PropertyBinder writer(&stored, &from.KeptValues);
    BindDiagramSettings(writer, const_cast<Diagram&>(from), true);
    KeptValueList kept;
    PropertyBinder reader(std::as_const(stored), &kept);
    BindDiagramSettings(reader, to, true);
    // to's kept values are replaced by what the reader recorded, not merged; unknown properties
    // are copied as they are.
    to.KeptValues = std::move(kept);
    to.UnknownProperties = from.UnknownProperties;
}

// positions maps each written control to its index in the written list. A group member missing
// from it is left out of Members; for example, controls A, B, G with G grouping A and an unwritten
// C give Members = [0].
void WriteControl(ComponentSink& out, const DiagramControl& control, const QHash<const DiagramControl*, int>& positions)
{
    out.BeginObject(control.Name, control.ClassName());
    PropertyBinder b(&out, &control.KeptValues);
    // Writing only reads the fields; the binder takes references for both directions.
    const_cast<DiagramControl&>(control).BindProperties(b);
    if (control.IsGroup()) {
        std::vector<ComponentValue> members;
        for (const DiagramControl* m : static_cast<const GroupBlock&>(control).Members()) {
            const auto it = positions.constFind(m);
            if (it != positions.constEnd())
                members.push_back(ComponentValue::Integer(*it));
        }
        out.Property({}, u"Members", ComponentValue::List(members));
    }
    // Properties and child objects the reader did not understand are written back after the known
    // ones.
    for (const ComponentProperty& p : control.UnknownProperties)
        out.Property(p);
    for (const ComponentObject& child : control.UnknownChildren)
        out.Object(child);
    out.EndObject();
}

// Positions are taken over the whole list before any control is written, so a group may name
// members that are written after it.
void WriteControls(ComponentSink& out, const std::vector<const DiagramControl*>& list)
{
    QHash<const DiagramControl*, int> positions;
    for (int i = 0; i < int(list.size()); ++i)
        positions.insert(list[size_t(i)], i);
    for (const DiagramControl* c : list)
        WriteControl(out, *c, positions);
}

// The diagram object's beginning: its name, class and own settings.
void BeginDiagram(ComponentSink& out, const Diagram& diagram, bool withZoom)
{
    out.BeginObject(diagram.Name, QString::fromLatin1(kDiagramClassName));
    PropertyBinder b(&out, &diagram.KeptValues);
    BindDiagramSettings(b, const_cast<Diagram&>(diagram), withZoom);
    for (const ComponentProperty& p : diagram.UnknownProperties)
        out.Property(p);
}

// The diagram's controls in its own order, which fixes the indexes that groups store.
std::vector<const DiagramControl*> ControlList(const Diagram& diagram)
{
    std::vector<const DiagramControl*> list;
    list.reserve(size_t(diagram.ControlCount()));
    for (int i = 0; i < diagram.ControlCount(); ++i)
        list.push_back(diagram.Control(i));
    return list;
}

void WriteDiagram(ComponentSink& out, const Diagram& diagram, bool withZoom)
{
    BeginDiagram(out, diagram, withZoom);
    WriteControls(out, ControlList(diagram));
    out.EndObject();
}

// Reads the control objects; group members are resolved among them.
template <typename Objects, typename ObjectOf>
std::vector<std::unique_ptr<DiagramControl>> ReadControls(const Objects& objects, ObjectOf objectOf,
                                                          const CreationContext* context)
{
    // Each object is read before any group is linked, so a stored index may name a control later
    // in the list. ReadControlObject throws on an unknown class, which ends the read with nothing
    // added anywhere.
    std::vector<std::unique_ptr<DiagramControl>> list;
    list.reserve(objects.size());
    for (const auto& object : objects)
        list.push_back(ReadControlObject(objectOf(object), context));
    // Indexes out of range or naming the group itself are skipped; for example, a group at
    // position 2 of three controls with indexes [0, 2, 5] gains only control 0.
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->IsGroup())
            continue;
        auto* group = static_cast<GroupBlock*>(list[i].get());
        for (int j : group->StoredMemberIndexes)
            if (j >= 0 && size_t(j) < list.size() && size_t(j) != i)
                group->AddMember(list[size_t(j)].get()); // refuses members already taken and cycles
        // The indexes are cleared once linked, so they are not applied a second time.
        group->StoredMemberIndexes.clear();
    }
    return list;
}

std::vector<std::unique_ptr<DiagramControl>> ReadControls(const ComponentObject& parent, const CreationContext* context)
{
    return ReadControls(
        parent.children, [](const ComponentObject& child) -> const ComponentObject& { return child; }, context);
}

// Replaces the diagram's content by the stored settings and the controls read already.
void ReadDiagramInto(const ComponentObject& stored, std::vector<std::unique_ptr<DiagramControl>> controls,
                     Diagram& diagram)
{
    // The settings are read into a scratch diagram first, so that a faulty text leaves the diagram
    // as it was.
    Diagram scratch;
    // scratch starts from the diagram's current settings, which the stored properties then
    // overwrite.
    CopySettings(diagram, scratch);
    // The copied kept values are dropped, so scratch keeps only those recorded while reading the
    // stored properties.
    scratch.KeptValues.clear();
    PropertyBinder b(stored.properties, &scratch.KeptValues);
    BindDiagramSettings(b, scratch, true);
    // Properties the binder did not consume stay as unknown properties; BeginDiagram writes them
    // back after the settings.
    scratch.UnknownProperties = b.Unconsumed();

    // From here on the diagram is replaced: its controls and its undo history go, so the read
    // cannot be undone.
    diagram.Clear();
    diagram.ClearUndoStack();
    diagram.Name = stored.name;
    CopySettings(scratch, diagram);
    // Controls are added in stored order, keeping the positions that the groups were linked by.
    for (auto& c : controls)
        diagram.AddControl(std::move(c));
    // Called once, after every control is in, rather than per control.
    diagram.NamesChanged();
}

ComponentObject ParseOne(const QString& text)
{
    return ReadComponentText(text);
}

} // namespace

ComponentObject WriteDiagramObject(const Diagram& diagram, bool withZoom)
{
    ComponentObjectBuilder builder;
    WriteDiagram(builder, diagram, withZoom);
    return builder.Take();
}

QString WriteDiagramText(const Diagram& diagram)
{
    return WriteComponentText(WriteDiagramObject(diagram));
}

// Streams straight into the buffer, always with the zoom, without building the whole object first.
void WriteDiagramText(const Diagram& diagram, TextFileBuffer& out)
{
    ComponentTextWriter writer(out);
    WriteDiagram(writer, diagram, true);
}

void ReadDiagramObject(const ComponentObject& stored, Diagram& diagram, const CreationContext* context)
{
    // The controls are read into scratch objects first, so that a faulty text leaves the diagram as
    // it was.
    ReadDiagramInto(stored, ReadControls(stored, context), diagram);
}

// The diagram object holds no controls and no zoom; each control gets its own shared object. An
// unchanged control keeps the very object from earlier, so callers can see which objects are new.
DiagramObjects WriteDiagramObjects(const Diagram& diagram, const WrittenControls& earlier)
{
    DiagramObjects written;
    {
        ComponentObjectBuilder builder;
        BeginDiagram(builder, diagram, false);
        builder.EndObject();
        written.diagram = builder.Take();
    }
    const std::vector<const DiagramControl*> list = ControlList(diagram);
    // Positions are those of the current list. A control inserted before a group's members shifts
    // their indexes, so the group writes different Members and gets a new object.
    QHash<const DiagramControl*, int> positions;
    positions.reserve(qsizetype(list.size()));
    for (int i = 0; i < int(list.size()); ++i)
        positions.insert(list[size_t(i)], i);
    written.controls.reserve(list.size());
    for (const DiagramControl* c : list) {
        // The object written before stands only when the control writes exactly it again.
        if (const auto it = earlier.constFind(c); it != earlier.constEnd() && *it) {
            // The comparer takes the place of a sink and checks each written item against the
            // earlier object; Same() gives the verdict once the whole control is written.
            ComponentObjectComparer same(**it);
            WriteControl(same, *c, positions);
            if (same.Same()) {
                written.controls.push_back(*it);
                continue;
            }
        }
        ComponentObjectBuilder builder;
        WriteControl(builder, *c, positions);
        written.controls.push_back(std::make_shared<const ComponentObject>(builder.Take()));
    }
    return written;
}

// Controls come from the separate objects that WriteDiagramObjects gives, not from stored's
// children.
void ReadDiagramObjects(const ComponentObject& stored,
                        const std::vector<std::shared_ptr<const ComponentObject>>& controls, Diagram& diagram,
                        const CreationContext* context)
{
    ReadDiagramInto(stored,
                    ReadControls(
                        controls,
                        [](const std::shared_ptr<const ComponentObject>& c) -> const ComponentObject& { return *c; },
                        context),
                    diagram);
}

void ReadDiagramText(const QString& text, Diagram& diagram, const CreationContext* context)
{
    ReadDiagramObject(ParseOne(text), diagram, context);
}

namespace {

// Every written value under the name a kept value goes by ("Pen.Style", "TextCells[0].Alignment").
void FlattenWritten(const std::vector<ComponentProperty>& written, const QString& path,
                    QHash<QString, const ComponentValue*>& out)
{
    // Collection items recurse with the prefix "Name[i]."; item 0 of TextCells with property
    // Alignment becomes "TextCells[0].Alignment". The map holds pointers into written, so it is
    // valid only while written lives.
    for (const ComponentProperty& p : written) {
        if (p.value.type != ComponentValue::Type::Collection) {
            out.insert(path + p.name, &p.value);
            continue;
        }
        const auto& items = p.value.collection();
        for (size_t i = 0; i < items.size(); ++i)
            FlattenWritten(items[i], path + p.name + u'[' + QString::number(i) + QStringLiteral("]."), out);
    }
}

KeptValueList StillWritten(const KeptValueList& kept, const std::function<void(PropertyBinder&)>& bind)
{
    // With no kept values there is nothing to check, and the binding pass is skipped.
    if (kept.empty())
        return {};
    std::vector<ComponentProperty> written;
    {
        PropertyBinder writer(&written, &kept);
        bind(writer);
    }
    QHash<QString, const ComponentValue*> flat;
    FlattenWritten(written, {}, flat);
    KeptValueList result;
    // A kept value stays only when a value is written under its name and equals the stored one;
    // any other kept value is dropped.
    for (const KeptValue& k : kept)
        if (const ComponentValue* v = flat.value(k.name); v && *v == k.stored)
            result.push_back(k);
    return result;
}

} // namespace

KeptValueList WrittenKeptValues(const Diagram& diagram)
{
    return StillWritten(diagram.KeptValues,
                        [&diagram](PropertyBinder& b) { BindDiagramSettings(b, const_cast<Diagram&>(diagram), true); });
}

KeptValueList WrittenKeptValues(const DiagramControl& control)
{
    return StillWritten(control.KeptValues,
                        [&control](PropertyBinder& b) { const_cast<DiagramControl&>(control).BindProperties(b); });
}

// With an empty position map, a group writes an empty Members list.
ComponentObject WriteControlObject(const DiagramControl& control)
{
    ComponentObjectBuilder builder;
    WriteControl(builder, control, {});
    return builder.Take();
}

std::unique_ptr<DiagramControl> ReadControlObject(const ComponentObject& stored, const CreationContext* context)
{
    // An unknown class name throws FileError, before anything is bound.
    std::unique_ptr<DiagramControl> c = ClassRegistry::Instance().Create(stored.className, context);
    if (!c)
        throw FileError(QStringLiteral("Class %1 not found").arg(stored.className));
    c->Name = stored.name;
    PropertyBinder b(stored.properties, &c->KeptValues);
    c->BindProperties(b);
    // Unconsumed properties and every child object are kept so that WriteControl writes them back
    // unchanged.
    c->UnknownProperties = b.Unconsumed();
    c->UnknownChildren = stored.children;
    return c;
}

namespace {

// A TatDiagram object holding the controls the filter takes, in list order.
QString ControlsText(const Diagram& diagram, const std::function<bool(const DiagramControl*)>& take)
{
    // Group members are numbered within this filtered list; a member that is not taken is dropped
    // from its group's Members. The diagram object carries the name and class but no settings.
    std::vector<const DiagramControl*> list;
    for (int i = 0; i < diagram.ControlCount(); ++i)
        if (take(diagram.Control(i)))
            list.push_back(diagram.Control(i));
    ComponentObjectBuilder builder;
    builder.BeginObject(diagram.Name, QString::fromLatin1(kDiagramClassName));
    WriteControls(builder, list);
    builder.EndObject();
    return WriteComponentText(builder.Take());
}

} // namespace

QString CopySelectionText(const Diagram& diagram)
{
    return ControlsText(diagram, [&diagram](const DiagramControl* c) {
        // A control is taken when it or any enclosing group is selected, so copying a group
        // carries its nested members; the walk stops at the first selected ancestor.
        bool take = diagram.IsSelected(c);
        for (const GroupBlock* g = c->group(); g && !take; g = g->group())
            take = diagram.IsSelected(g);
        return take;
    });
}

QString ControlTreeText(const Diagram& diagram, const DiagramControl& root)
{
    return ControlsText(diagram, [&root](const DiagramControl* c) {
        // root itself and, when it is a group, every control its Contains reports.
        return c == &root || (root.IsGroup() && static_cast<const GroupBlock&>(root).Contains(c));
    });
}

std::vector<DiagramControl*>
PasteControlsText(Diagram& diagram, const QString& text, const CreationContext* context,
                  const std::function<void(const std::vector<DiagramControl*>&)>& beforeAdding)
{
    // Only the child objects are read; the pasted diagram object's settings are ignored. A throw
    // here leaves the diagram untouched.
    auto controls = ReadControls(ParseOne(text), context);
    std::vector<DiagramControl*> pasted;
    for (auto& c : controls)
        pasted.push_back(c.get());
    // The callback sees the new controls before any of them is in the diagram.
    if (beforeAdding)
        beforeAdding(pasted);
    // Ownership moves to the diagram; the objects themselves do not move, so the pointers in
    // pasted stay valid.
    for (auto& c : controls)
        diagram.AddControl(std::move(c));
    diagram.UnselectAll();
    // Every pasted control gets AfterRestore, but only those outside a group are selected, so a
    // pasted group is selected as one.
    for (DiagramControl* c : pasted) {
        c->AfterRestore();
        if (!c->group())
            diagram.Select(c);
    }
    return pasted;
}

} // namespace pw
