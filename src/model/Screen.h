#pragma once
// One screen of the target display: its settings and the diagram that holds its objects; and the
// service that gives screens, diagrams and objects names that are unique in the project.
#include "diagram/Diagram.h"
#include "model/objects/DisplayContext.h"
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace pw {

class TMyScreen;

// The lower-cased names of every screen, diagram and control of the screens.
QSet<QString> CollectUsedNames(const std::vector<const TMyScreen*>& screens);
QSet<QString> CollectUsedNames(const std::vector<std::unique_ptr<TMyScreen>>& screens);

// A base word followed by the smallest number from 1 upward whose name no screen, diagram or
// control of the list bears (letter case ignored), nor one the generated program makes of it or
// it is made of (MeetsBorneName: not "Button1" beside "Button1_Caption"). The base "TMyScreen"
// gives "Screen", "TatDiagram" gives "Diagram", "GroupObj" stays, any other base loses its first
// four characters ("TDgrButton" gives "Button"). At most 255 characters.
QString GenerateUniqueName(const QString& base, const QSet<QString>& usedLowerCaseNames);
QString GenerateUniqueName(const QString& base, const std::vector<const TMyScreen*>& screens);
QString GenerateUniqueName(const QString& base, const std::vector<std::unique_ptr<TMyScreen>>& screens);

// The word a free name of the base starts with (see above: "TMyScreen" gives "Screen").
QString UniqueNameWord(const QString& base);
// The lower-cased names of the screen, its diagram and its controls.
QStringList UsedNamesOf(const TMyScreen& screen);

// True when a screen, diagram or control of the list bears the name (letter case ignored).
bool IsNameUsed(const QString& name, const std::vector<const TMyScreen*>& screens);

class TMyScreen : public UndoParticipant {
public:
    // Builds the screen and its diagram for the display of the context; the screen and diagram
    // names come from the unique-name service over existingScreens (the screen is not added to
    // any list). The new diagram takes the context's display colours.
    TMyScreen(std::shared_ptr<const DisplayContext> context, const std::vector<const TMyScreen*>& existingScreens);
    explicit TMyScreen(std::shared_ptr<const DisplayContext> context = nullptr);
    ~TMyScreen() override;

    bool StartScreen = false;
    TColor ScreenColor = 0xC0C0C0;
    int CurrentLayer = 0;
    int Orientation = 0;  // 0 landscape, 1 (any other value) portrait
    QString SelectedName; // not stored
    // The layer list's visibility column as last set by hand ("1" shown, "0" hidden, one text
    // per layer); "Show All Layers" puts it back when unchecked. Not stored.
    QStringList SavedLayerVisibility;
    bool StaticScreen = false;
    bool ShowGrid = false;
    TColor GridColor = 0;
    QString Name;
    std::unique_ptr<TatDiagram> Diagram;

    // Stores the colour and gives the snap grid's pen that colour.
    void SetGridColor(TColor color);
    // Stores the orientation and turns the page: landscape for 0, portrait for any other value.
    void SetOrientation(int orientation);
    // Stores the flag and shows or hides the snap grid.
    void SetShowGrid(bool show);

    // The page for a display size (paper "WxH", sized W x round(grid x) by H x round(grid y)).
    void ApplyPageSize(int displayWidth, int displayHeight);
    // Grid pen in the draw colour, every object recoloured, background in the clear colour.
    // Nothing to do when the screen got these colours last and no control joined or left since.
    void ApplyDisplayColors(const DisplayColors& colors);

    // Screen settings undone with the diagram (those the screen inspector changes).
    void SaveUndoState(std::vector<ComponentProperty>& out) const override;
    void RestoreUndoState(const std::vector<ComponentProperty>& in) override;

private:
    void Configure(const DisplayContext& context);

    std::optional<DisplayColors> m_appliedColors; // with the diagram's revision of that moment
    quint64 m_appliedColorsRevision = 0;
};

// The screen list helpers take plain pointers; this makes them from an owning list.
std::vector<const TMyScreen*> ScreenPointers(const std::vector<std::unique_ptr<TMyScreen>>& screens);

} // namespace pw
