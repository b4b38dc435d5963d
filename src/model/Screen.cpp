/*
 * Builds sets of the lower-cased names of screens, their diagrams and their controls, and picks
 * the first free numbered name from such a set; it then builds and configures screens. A new
 * screen takes its own name and its diagram's name from one set gathered over the existing
 * screens. It registers itself as the diagram's undo participant, and Configure sets up grid,
 * zoom, page and colours. Display colours reach every object through ApplyDisplayColors, which
 * does nothing when nothing has changed since its last run. The screen's inspector settings pass
 * through one property binding list, both when undo state is saved and when it is restored.
 */
#include "model/Screen.h"
#include "diagram/PropertyBinder.h"
#include "model/NameHelpers.h"
#include "model/objects/DisplayObjects.h"

namespace pw {

namespace {

// Merges one screen's names into the set; a name found on several screens stays in it once.
void AddNames(QSet<QString>& names, const TMyScreen& screen)
{
    for (const QString& name : UsedNamesOf(screen))
        names.insert(name);
}

} // namespace

QStringList UsedNamesOf(const TMyScreen& screen)
{
    // The screen's own name comes first and is present even for a screen without a diagram.
    QStringList names{screen.Name.toLower()};
    if (!screen.Diagram)
        return names;
    // Room for the screen's name, the diagram's name and one per control.
    names.reserve(2 + screen.Diagram->ControlCount());
    names.append(screen.Diagram->Name.toLower());
    for (int i = 0; i < screen.Diagram->ControlCount(); ++i)
        names.append(screen.Diagram->Control(i)->Name.toLower());
    return names;
}

QString UniqueNameWord(const QString& base)
{
    if (base == QLatin1String("TMyScreen"))
        return QStringLiteral("Screen");
    if (base == QLatin1String("TatDiagram"))
        return QStringLiteral("Diagram");
    // Groups are named by their own word; every class name loses its "TDgr"-style prefix.
    if (base == QLatin1String("GroupObj"))
        return base;
    // Any other base drops its first four characters, so "TDgrLabel" gives "Label"; a base of four
    // characters or fewer gives an empty word, and the names become bare numbers.
    return base.mid(4);
}

QSet<QString> CollectUsedNames(const std::vector<const TMyScreen*>& screens)
{
    QSet<QString> names;
    // Null entries in the list are passed over.
    for (const TMyScreen* s : screens)
        if (s)
            AddNames(names, *s);
    return names;
}

QSet<QString> CollectUsedNames(const std::vector<std::unique_ptr<TMyScreen>>& screens)
{
    return CollectUsedNames(ScreenPointers(screens));
}

QString GenerateUniqueName(const QString& base, const QSet<QString>& usedLowerCaseNames)
{
    const QString word = UniqueNameWord(base);
    // Counts up from 1 with no bound but the counter's range. Each candidate is lower-cased and
    // checked by MeetsBorneName with a lookup into the set, and the first candidate it does not
    // match is returned.
    for (qint64 n = 1;; ++n) {
        // The candidate is capped at 255 characters before the check, so the name that is checked
        // is the name that is returned.
        const QString name = (word + QString::number(n)).left(255);
        if (!MeetsBorneName(name.toLower(),
                            [&usedLowerCaseNames](const QString& lower) { return usedLowerCaseNames.contains(lower); }))
            return name;
    }
}

QString GenerateUniqueName(const QString& base, const std::vector<const TMyScreen*>& screens)
{
    return GenerateUniqueName(base, CollectUsedNames(screens));
}

QString GenerateUniqueName(const QString& base, const std::vector<std::unique_ptr<TMyScreen>>& screens)
{
    return GenerateUniqueName(base, CollectUsedNames(screens));
}

bool IsNameUsed(const QString& name, const std::vector<const TMyScreen*>& screens)
{
    // Gathers every name of every screen on each call, so the cost grows with the whole project;
    // the name is lower-cased to match the set.
    return CollectUsedNames(screens).contains(name.toLower());
}

std::vector<const TMyScreen*> ScreenPointers(const std::vector<std::unique_ptr<TMyScreen>>& screens)
{
    std::vector<const TMyScreen*> list;
    // The pointers own nothing and stay valid only while the owning list keeps its screens.
    list.reserve(screens.size());
    for (const auto& s : screens)
        list.push_back(s.get());
    return list;
}

// ---------------------------------------------------------------------------------------------

TMyScreen::TMyScreen(std::shared_ptr<const DisplayContext> context,
                     const std::vector<const TMyScreen*>& existingScreens)
    : Diagram(std::make_unique<TatDiagram>())
{
    // Object kinds are registered before anything else of the screen is set up.
    RegisterObjectKinds();
    // A missing context is replaced by a default one, so Configure always has a display size and
    // colours to read.
    if (!context)
        context = std::make_shared<DisplayContext>();
    // One set serves both names; their words differ ("Screen" and "Diagram"), so the two new names
    // cannot clash with each other.
    const QSet<QString> used = CollectUsedNames(existingScreens);
    Name = GenerateUniqueName(QStringLiteral("TMyScreen"), used);
    Diagram->Name = GenerateUniqueName(QStringLiteral("TatDiagram"), used);
    Diagram->Context = context;
    // Makes this screen the diagram's undo participant, the role SaveUndoState and
    // RestoreUndoState fill.
    Diagram->Participant = this;
    // Runs last, because it works on the diagram and the context set above.
    Configure(*context);
}

TMyScreen::TMyScreen(std::shared_ptr<const DisplayContext> context)
    : TMyScreen(std::move(context), std::vector<const TMyScreen*>{})
{
}

TMyScreen::~TMyScreen()
{
    // The diagram member is destroyed only after this body has run, so it is first disabled and
    // its link back to the screen is cleared.
    Diagram->Enabled = false;
    Diagram->Participant = nullptr;
}

void TMyScreen::Configure(const DisplayContext& context)
{
    TatDiagram& d = *Diagram;
    d.ShowHint = true;
    d.Grid.Active = true;
    d.Grid.Force = true;
    d.Grid.Visible = false;
    // ApplyPageSize below multiplies by these grid sizes, so they must be set first. With size 1,
    // a 320x240 display gives a 320 by 240 page named "320x240".
    d.Grid.SizeX = 1;
    d.Grid.SizeY = 1;
    d.Grid.Style = GridStyle::gsLines;
    d.Grid.Pen.Width = 1;
    d.Grid.SnapToRuler = true;
    d.Zoom = 150;
    d.BorderColor = 0x808080;
    d.ActiveLayers = 4;
    d.SelMode = SelectionMode::slmMultiple;
    d.CanMoveOutOfBounds = false;
    d.MouseWheelZoom = true;
    d.WheelZoomIncrement = 10;
    d.WheelZoomMin = 50;
    d.WheelZoomMax = 1000;

    d.Page.PaperId = 1;
    d.Page.LeftMargin = d.Page.TopMargin = d.Page.RightMargin = d.Page.BottomMargin = QStringLiteral("0");
    ApplyPageSize(context.DisplayWidth, context.DisplayHeight);
    // Overridden at once by SetOrientation(0), which turns the page to landscape and leaves
    // Orientation at 0.
    d.Page.Orientation = PageOrientation::poPortrait;
    SetOrientation(0);
    // The creator applies the display colours to every screen once this one is in the project;
    // the new screen takes them at once, so that it is never seen in other colours.
    ApplyDisplayColors(context.Colors());
}

void TMyScreen::SetGridColor(TColor color)
{
    GridColor = color;
    Diagram->Grid.Pen.Color = color;
}

void TMyScreen::SetOrientation(int orientation)
{
    Orientation = orientation;
    // Only 0 gives landscape; 1, 2 and -1 all give portrait.
    Diagram->Page.Orientation = orientation == 0 ? PageOrientation::poLandscape : PageOrientation::poPortrait;
}

void TMyScreen::SetShowGrid(bool show)
{
    ShowGrid = show;
    Diagram->Grid.Visible = show;
}

void TMyScreen::ApplyPageSize(int displayWidth, int displayHeight)
{
    PageSettings& page = Diagram->Page;
    page.PaperName = QStringLiteral("%1x%2").arg(displayWidth).arg(displayHeight);
    // For example, display width 128 at grid size 2 gives a paper width of 256.
    page.PaperWidth = double(displayWidth) * RoundHalfEven(Diagram->Grid.SizeX);
    page.PaperHeight = double(displayHeight) * RoundHalfEven(Diagram->Grid.SizeY);
}

void TMyScreen::ApplyDisplayColors(const DisplayColors& colors)
{
    // Objects take colours only from here and from their constructor, before they join.
    if (m_appliedColors == colors && m_appliedColorsRevision == Diagram->Revision() &&
        Diagram->Grid.Pen.Color == colors.Draw && Diagram->Color == colors.Clear)
        return;
    // Runs on the first call, because an empty optional equals no colours. It also runs whenever
    // the diagram's revision, the grid pen or the background no longer matches the last run. The
    // colours and the revision are stored before the objects are recoloured.
    m_appliedColors = colors;
    m_appliedColorsRevision = Diagram->Revision();
    Diagram->Grid.Pen.Color = colors.Draw;
    // Controls that are not display objects keep their colours.
    for (int i = 0; i < Diagram->ControlCount(); ++i)
        if (DisplayObject* o = AsDisplayObject(Diagram->Control(i)))
            o->ApplyDisplayColors(colors);
    Diagram->Color = colors.Clear;
}

namespace {
void BindScreenSettings(PropertyBinder& b, TMyScreen& s)
{
    // One list serves both saving and restoring, so a setting added here is saved and restored
    // alike.
    b.String(QStringLiteral("ScreenName"), s.Name);
    b.Bool(QStringLiteral("StartScreen"), s.StartScreen);
    b.Bool(QStringLiteral("StaticScreen"), s.StaticScreen);
    b.Color(QStringLiteral("ScreenColor"), s.ScreenColor);
    b.Integer(QStringLiteral("Orientation"), s.Orientation);
    b.Bool(QStringLiteral("ShowGrid"), s.ShowGrid);
    b.Color(QStringLiteral("GridColor"), s.GridColor);
    b.Integer(QStringLiteral("CurrentLayer"), s.CurrentLayer);
}
} // namespace

void TMyScreen::SaveUndoState(std::vector<ComponentProperty>& out) const
{
    PropertyBinder b(&out);
    // The binder takes a non-const screen for either direction, hence the cast.
    BindScreenSettings(b, const_cast<TMyScreen&>(*this));
}

void TMyScreen::RestoreUndoState(const std::vector<ComponentProperty>& in)
{
    // The diagram's grid, page and colour came back with the diagram itself.
    PropertyBinder b(in);
    // Only the plain fields are set; the setters are not called, so the diagram's grid and page
    // are not touched here.
    BindScreenSettings(b, *this);
}

} // namespace pw
