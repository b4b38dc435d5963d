/*
 * Keeps the object and screen property inspectors' rows in step with the current screen and writes
 * edited row values back to the diagram. The object model builds rows from the selection and keeps
 * their texts in RestoreTexts for the rules to fall back on. On a commit it runs the row's
 * property rule over each selected control on an editable layer, or for event rows it names
 * handler routines through EventRoutineService. Edits end in Finish, which commits an undo step
 * when something changed, calls RowsChanged and repaints the host. The screen model applies its
 * rows to the current screen, including renames, start-screen exclusivity, grid, orientation and
 * colours.
 */
#include "designer/InspectorModel.h"

#include "model/objects/DisplayContext.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"

#include <QFontDatabase>
#include <algorithm>

namespace pw {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

// ----- event routines -------------------------------------------------------------------------------------------

bool IsValidIdentifier(const QString& name)
{
    return IsIdentifier(name);
}

// True means the name is refused, either because it is not an identifier or because the project
// already uses it. An empty name returns false, which lets an event be cleared.
bool EventRoutineService::ValidateEventName(const QString&, const QString& name, const DiagramControl&) const
{
    if (name.isEmpty())
        return false;
    return !IsValidIdentifier(name) || m_project.IsNameUsed(name);
}

void EventRoutineService::SetEventRoutine(DisplayObject& object, const QString& event, const QString& name,
                                          const QString&)
{
    // The name is stored on the object cut to 255 characters and is then added to the project's
    // handler names, which fill the event rows' lists.
    SetObjectEventName(object, event, name);
    m_project.AddHandlerName(name);
}

QString EventRoutineService::DefaultEventRoutineName(const QString& event, const DiagramControl& object,
                                                     const QString& rowValue) const
{
    // A routine already named in the row wins, and lines get none. Otherwise the object name and
    // event are joined, so "Button1" with "OnClick" gives "Button1OnClick".
    if (!rowValue.isEmpty())
        return rowValue;
    if (object.IsLine())
        return {};
    return object.Name + event;
}

namespace {
// Maps the four handled event names to their fields. Any other event gives nullptr, so setting it
// does nothing and reading it yields an empty string.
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
    // The const_cast only lets the lookup be shared; the field is only read.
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
    // The family list is read from the font database on first use and cached in m_fonts. An empty
    // list is read again on the next call.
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
    // Without a current screen the grid sizes keep RowEnvironment's defaults.
    if (const TMyScreen* s = m_project.CurrentScreen()) {
        env.GridX = s->Diagram->Grid.SizeX;
        env.GridY = s->Diagram->Grid.SizeY;
    }
    env.HandlerNames = m_project.HandlerNames();
    env.ScreenFonts = ScreenFonts();
    env.ControllerLibrary = m_project.target().ControllerFamily();
    return env;
}

void ObjectInspectorModel::SetRows(InspectorRows rows, const QString& topCaption)
{
    m_rows = std::move(rows);
    m_topCaption = topCaption;
    // RowsChanged is an optional callback, and it is called only when set.
    if (RowsChanged)
        RowsChanged();
}

void ObjectInspectorModel::KeepRestoreTexts()
{
    // A font style row keeps its style set in KeptFontStyle, which FontStyleClicked compares
    // against to skip clicks that change nothing. Other rows chosen by RowKeepsRestoreText keep
    // their text, keyed by caption.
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
    // m_building stays raised while the rows are built, so CommitRow and FontStyleClicked ignore
    // edits signalled during the rebuild.
    m_building = true;
    InspectorRows rows = BuildObjectRows(*object, Environment());
    SetRows(std::move(rows), object->Name);
    KeepRestoreTexts();
    m_building = false;
    // This runs after m_building is lowered because it changes objects and commits.
    ApplyFontFallback(*object);
}

void ObjectInspectorModel::ApplyFontFallback(DiagramControl& object)
{
    const InspectorRow* row = FindRow(m_rows, int(opFontName));
    // Only an object with a font-name row and at least one text cell is checked, and its first
    // cell's face stands for the whole object.
    if (!row || object.TextCells.empty())
        return;
    const QString face = object.TextCells[0].Font.Name;
    if (ScreenFonts().contains(face) || m_reportedFonts.contains(object.Name.toLower() + u'/' + face))
        return;
    // Told once per object and face: an object that keeps the face (on a locked layer, or with
    // no Tahoma installed) is not reported again at every selection.
    m_reportedFonts.insert(object.Name.toLower() + u'/' + face);
    InspectorError(face + QStringLiteral(" Font does not exist among system fonts.") + kMessageBreak +
                   QStringLiteral("Reverting to default font (Tahoma)"));
    // The rows are on show already: the grid is told, so the row names the face at once.
    SetRowText(opFontName, ScreenFonts().contains(kTahoma) ? kTahoma : QString());
    TMyScreen* s = m_project.CurrentScreen();
    if (!s)
        return;
    // The object is put first if it is not in the selection, so it is updated even when the
    // inspector was filled for it without selecting it.
    std::vector<DiagramControl*> targets = s->Diagram->Selection();
    if (std::find(targets.begin(), targets.end(), &object) == targets.end())
        targets.insert(targets.begin(), &object);
    for (DiagramControl* c : targets) {
        // The loop stops at the first control on a locked layer, so controls after it keep their
        // face as well.
        if (!EditableLayer(*c))
            break;
        SetFontOnObject(*c, [](DiagramFont& f) { f.Name = kTahoma; });
        m_host.ObjectChanged(*c);
        // Each updated control is committed separately.
        ProjectEdit(m_project).Commit();
    }
    m_host.Repaint();
}

void ObjectInspectorModel::BuildSelectionInspector()
{
    TMyScreen* s = m_project.CurrentScreen();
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
    // Enter commits pending project edits only while rows are shown.
    if (HasRows())
        ProjectEdit(m_project).Commit();
}

bool ObjectInspectorModel::EditableLayer(const DiagramControl& control) const
{
    const TMyScreen* s = m_project.CurrentScreen();
    const DiagramLayer* layer = s ? s->Diagram->LayerAt(control.Layer) : nullptr;
    // A control whose layer index has no layer counts as not editable.
    return layer && layer->Editable;
}

void ObjectInspectorModel::SelectComponent(const QString& name)
{
    TMyScreen* s = m_project.CurrentScreen();
    DiagramControl* c = s ? s->Diagram->FindControl(name) : nullptr;
    if (!c)
        return;
    const DiagramLayer* layer = s->Diagram->LayerAt(c->Layer);
    // A control on a hidden layer is not selected; a warning is shown and the selection stays as
    // it was.
    if (layer && !layer->Visible) {
        dmDialogs().MessageBox(QStringLiteral("You can not add objects to layer that is not visible. Please make layer "
                                              "visible first, then add component."),
                               MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    s->Diagram->UnselectAll();
    s->Diagram->Select(c);
    // The inspector is filled only when exactly one control ends up selected.
    if (s->Diagram->SelectedCount() == 1)
        FillObjectInspector(c);
    m_host.Repaint();
}

// ----- object inspector: the rules ------------------------------------------------------------------------------

RuleOutcome ObjectInspectorModel::ApplyRule(DiagramControl& c, const InspectorRow& row, const QString& value)
{
    const PropertyRule rule = RuleOfRow(row.Id);
    if (!rule)
        return {};
    // A current screen is assumed here; CommitRow calls this only after checking that one exists.
    const SnapGrid& grid = m_project.CurrentScreen()->Diagram->Grid;
    const DisplayContext& display = *m_project.displayContext();
    // Bundles what a rule may need: the project, host, kept row texts, rows, grid and display
    // sizes, and whether the resource collection is shown.
    const RuleSurroundings around{.project = m_project,
                                  .host = m_host,
                                  .restoreTexts = RestoreTexts,
                                  .rows = m_rows,
                                  .topCaption = m_topCaption,
                                  .gridX = grid.SizeX,
                                  .gridY = grid.SizeY,
                                  .displayWidth = display.DisplayWidth,
                                  .displayHeight = display.DisplayHeight,
                                  .fontsHeld = m_project.ResourceCollectionShown()};
    RuleContext context(c, row, value, around);
    return rule(context);
}

void ObjectInspectorModel::CommitRow(const QString& caption, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen();
    const InspectorRow* found = FindRow(m_rows, caption);
    // Edits are dropped while rows are being built, when there is no screen, and for unknown or
    // read-only rows.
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
    bool marks = false;
    const std::vector<DiagramControl*> selection = s->Diagram->Selection();
    for (DiagramControl* selected : selection) {
        // Each selected control is looked up again by name, and the first one that is missing ends
        // the loop.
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
        // The last rule to give row text decides what is shown. A rule that changed nothing but
        // gave text or asked to stop counts as a refusal.
        const RuleOutcome o = ApplyRule(*c, row, value);
        if (o.rowText)
            shown = *o.rowText;
        marks = marks || o.marks;
        if (o.changed) {
            changed = true;
            m_host.ObjectChanged(*c);
        } else if (o.rowText || o.stop) {
            refused = true;
        }
        if (o.stop)
            break;
    }
    // For a choice row, a refusal shows the row's current text instead of the picked value.
    if (refused && choice)
        shown = RowText(caption);
    ShowRowText(row.Id, shown);
    // The restore text is updated only when something changed, and for a choice row only when
    // nothing was refused.
    if (changed && (!refused || !choice))
        RestoreTexts[row.Caption] = shown;
    // Rules that only set marks without changing any object still get a commit, with no undo
    // caption.
    if (marks && !changed)
        ProjectEdit(m_project).Commit();
    Finish(QStringLiteral("Inspector change"), changed);
}

void ObjectInspectorModel::CommitEventRow(int id, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen();
    const QString event = EventOfRow(id);
    // The row is assumed to exist, since CommitRow found it by caption.
    const QString previous = FindRow(m_rows, id)->Value;
    const std::vector<DiagramControl*> selection = s->Diagram->Selection();
    // The name is checked once, against the first selected control. A refused name leaves every
    // object untouched.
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
        // An empty value clears the event without registering a routine. Otherwise the previous
        // name passed on is the object's own, or the row's if the object had none.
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
            r->Items = m_project.HandlerNames();
}

void ObjectInspectorModel::Finish(const QString& undoCaption, bool changed)
{
    TMyScreen* s = m_project.CurrentScreen();
    if (changed) {
        // While the host reports an object mouse-down, the commit is made without the diagram.
        ProjectEdit(m_project, m_host.ObjectMouseDown() ? nullptr : s->Diagram.get()).Commit(undoCaption);
    }
    if (RowsChanged)
        RowsChanged();
    m_host.Repaint();
}

void ObjectInspectorModel::FontStyleClicked(TFontStyles styles)
{
    TMyScreen* s = m_project.CurrentScreen();
    // The click is ignored while building, without a screen, or when the set equals KeptFontStyle.
    if (m_building || !s || styles == KeptFontStyle)
        return;
    bool changed = false;
    for (DiagramControl* c : s->Diagram->Selection()) {
        // Groups and controls without text cells are skipped.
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
    TMyScreen* s = m_project.CurrentScreen();
    const InspectorRow* row = FindRow(m_rows, caption);
    if (!s || !row)
        return;
    const int id = row->Id;
    // A double-click on the picture path row loads an image. On event rows it creates routines,
    // and on any other row it does nothing.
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
        // A control is skipped when it is not a display object, when it gets no default name (a
        // line with an empty row), or when its name is refused.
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
    // With one control selected, its new routine is shown. Otherwise the text common to the
    // selection is shown, or empty when the controls differ.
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
    // A null screen leaves the rows empty.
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
    // Clears the start flag on every screen but the current one, so at most one start screen
    // remains.
    for (const auto& screen : m_project.Screens())
        if (screen.get() != m_project.CurrentScreen())
            screen->StartScreen = false;
}

// When the current screen stops being the start screen, another one takes over. A lone screen
// keeps the flag; otherwise, if no other screen is a start screen, the first other screen becomes
// one. For screens A (current), B and C, B takes the flag.
void ScreenInspectorModel::PromoteStartScreen()
{
    auto& screens = m_project.Screens();
    if (screens.empty())
        return;
    if (screens.size() == 1) {
        if (m_project.CurrentScreen())
            m_project.CurrentScreen()->StartScreen = true;
        return;
    }
    for (const auto& screen : screens)
        if (screen.get() != m_project.CurrentScreen() && screen->StartScreen)
            return;
    for (const auto& screen : screens)
        if (screen.get() != m_project.CurrentScreen()) {
            screen->StartScreen = true;
            return;
        }
}

void ScreenInspectorModel::CommitRow(const QString& caption, const QString& value)
{
    TMyScreen* s = m_project.CurrentScreen();
    const InspectorRow* row = FindRow(m_rows, caption);
    if (!s || !row)
        return;
    const int id = row->Id;
    // Boolean rows count only the exact text "True" as true.
    const bool isTrue = value == QLatin1String("True");
    QString undo = caption;
    if (id == screenRowName) {
        // An unchanged name only refreshes the rows, with no undo step.
        if (value == s->Name) {
            FillScreenInspector(s);
            return;
        }
        // A name that is too long changes nothing.
        if (value.size() > kMaxScreenNameLength) {
            FillScreenInspector(s);
            return;
        }
        // One that is not an identifier, is a reserved word of the project's language or is
        // already used puts the old name back; the attempt is an edit of the screen all the same,
        // with its undo step, as an accepted rename is.
        if (m_project.CanTakeName(value, kMaxScreenNameLength)) {
            s->Name = value;
            s->Diagram->NamesChanged();
            m_host.ScreenRenamed(*s);
        }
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
        // "Landscape" maps to 0 and any other value to 1, and the project then follows the
        // screen's orientation.
        s->SetOrientation(value == QLatin1String("Landscape") ? 0 : 1);
        m_project.FollowScreenOrientation();
    } else if (id == screenRowColor || id == screenRowGridColor) {
        TColor color = 0;
        // A colour that cannot be parsed only refreshes the rows, which puts the old text back.
        if (!StringToColor(value.trimmed(), &color)) {
            FillScreenInspector(s);
            return;
        }
        if (id == screenRowColor) {
            s->ScreenColor = color;
            // The screen colour is written to both the screen and its diagram.
            s->Diagram->Color = color;
        } else {
            s->SetGridColor(color);
        }
    } else {
        // Rows not handled here change nothing and do not even refresh.
        return;
    }
    // Every handled row, a refused rename included, commits an undo step named after the row's
    // caption or "Obj name", and then rebuilds the rows from the screen.
    ProjectEdit(m_project, s->Diagram.get()).Commit(undo);
    FillScreenInspector(s);
    m_host.Repaint();
}

} // namespace pw
