#pragma once
// The object and screen inspectors without their widgets: the rows they show, the texts kept to
// put back after a refused edit, and the rules that check an edited row and write it into every
// selected object (or into the current screen). The property grid shows the rows and hands each
// committed value, button click and double-click to these models.
//
// Every committed edit is one pass over the selection in selection order: a value corrected by a
// rule is written into the object directly, a refused value leaves that object alone with one
// message for it, and a stop leaves the objects after it alone. The pass takes one undo step.
#include "designer/InspectorRows.h"
#include "designer/InspectorRules.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace pw {

class DisplayObject;
class Project;

// What the inspectors ask of the designer around them. Every call does nothing by default.
class InspectorHost {
public:
    virtual ~InspectorHost() = default;
    // True while the mouse button is held on an object of the design surface: edits then take
    // no undo step.
    virtual bool ObjectMouseDown() const { return false; }
    // An object's geometry, caption or font changed (minimum sizes follow).
    virtual void ObjectChanged(DiagramControl& control) { (void)control; }
    // The surface is to be painted again.
    virtual void Repaint() {}
    virtual void ObjectRenamed(const QString& oldName, const QString& newName)
    {
        (void)oldName;
        (void)newName;
    }
    // The current screen was renamed: its tab and its entry in the screens combo follow.
    virtual void ScreenRenamed(TMyScreen& screen) { (void)screen; }
    // The user-code panel shows the routine.
    virtual void ShowEventRoutine(const QString& name) { (void)name; }
    // The "Picture Name" row's button: the load-image command.
    virtual void LoadImage() {}
};

// The user's routines behind the events "OnUp", "OnDown", "OnClick" and "OnPress" (the event
// rows, EventOfRow). This default checks the name, stores it on the object and lists it among the
// project's routine names; the user-code editor's side (writing and renaming the routine in the
// user code) fills it in.
class EventRoutineService {
public:
    explicit EventRoutineService(Project& project) : m_project(project) {}
    virtual ~EventRoutineService() = default;

    // True when the name is refused: not an identifier, or the name of a screen, diagram or object
    // of the project (letter case ignored). An empty name is accepted (it clears the event).
    virtual bool ValidateEventName(const QString& event, const QString& name, const DiagramControl& object) const;
    // For an accepted, non-empty name: the routine exists afterwards under that name (a routine
    // that the event named before may be renamed).
    virtual void SetEventRoutine(DisplayObject& object, const QString& event, const QString& name,
                                 const QString& previousName);
    // The name a double-click puts into the row: its value, or the object's name and the event.
    virtual QString DefaultEventRoutineName(const QString& event, const DiagramControl& object,
                                            const QString& rowValue) const;

    // Stores the name, cut to 255 characters, in the object's event.
    static void SetObjectEventName(DisplayObject& object, const QString& event, const QString& name);
    static QString ObjectEventName(const DisplayObject& object, const QString& event);

protected:
    Project& m_project;
};

// A valid identifier of the target languages: ASCII letters, digits and "_", not starting with a
// digit, not empty.
bool IsValidIdentifier(const QString& name);

class ObjectInspectorModel {
public:
    ObjectInspectorModel(Project& project, InspectorHost& host, EventRoutineService& routines);
    void SetEventRoutines(EventRoutineService& routines) { m_routines = &routines; }

    const InspectorRows& Rows() const { return m_rows; }
    bool HasRows() const { return !m_rows.empty(); }
    // The caption of the hidden top row: the object's name, or "" for a selection.
    const QString& TopCaption() const { return m_topCaption; }
    const InspectorRow* Row(const QString& caption) const { return FindRow(m_rows, caption); }
    QString RowText(const QString& caption) const;

    // The installed screen fonts offered by "Font Name" (the default reads the font database).
    void SetScreenFonts(QStringList fonts) { m_fonts = std::move(fonts); }
    const QStringList& ScreenFonts() const;

    // ----- building ---------------------------------------------------------------------------------
    // Rows of one object (nullptr: none). An object whose font face is not installed gets the
    // fallback face "Tahoma" once, with one message.
    void FillObjectInspector(DiagramControl* object);
    // Rows common to the current screen's selection.
    void BuildSelectionInspector();
    void Clear();
    bool BuildingInspector() const { return m_building; }

    // ----- edits ------------------------------------------------------------------------------------
    // The user committed a value in a row: the row's rule runs over the selection.
    void CommitRow(const QString& caption, const QString& value);
    // The font-style buttons now show this set.
    void FontStyleClicked(TFontStyles styles);
    // Double-click (or Enter without editing) on an event row: each selected object's routine gets
    // its default name. On the "Picture Name" row: the load-image command.
    void RowDoubleClicked(const QString& caption);
    // A row became the selected one.
    void SelectRow(const QString& caption);
    // A row written from outside (the surface's position and size rows); it becomes the kept text.
    void SetRowText(int rowId, const QString& text);
    // Enter while no row is edited.
    void EnterPressed();
    // The components combo picked a name: that object alone is selected, unless its layer is
    // hidden (then a warning).
    void SelectComponent(const QString& name);

    QHash<QString, QString> RestoreTexts; // caption -> last accepted text
    TFontStyles KeptFontStyle = 0;
    QString SelectedRowText;

    // Called after the rows changed (the grid redraws them).
    std::function<void()> RowsChanged;

private:
    RowEnvironment Environment() const;
    void SetRows(InspectorRows rows, const QString& topCaption);
    void KeepRestoreTexts();
    void ApplyFontFallback(DiagramControl& object);
    bool EditableLayer(const DiagramControl& control) const;
    // The rule of the row (by its id) for one object (InspectorRules.h).
    RuleOutcome ApplyRule(DiagramControl& object, const InspectorRow& row, const QString& value);
    void CommitEventRow(int rowId, const QString& value);
    // The event rows list the project's routine names.
    void ListHandlerNamesInEventRows();
    void Finish(const QString& undoCaption, bool changed);
    void ShowRowText(int rowId, const QString& text);

    Project& m_project;
    InspectorHost& m_host;
    EventRoutineService* m_routines;
    InspectorRows m_rows;
    QString m_topCaption;
    QStringList m_fonts;
    bool m_building = false;
    // Font faces already reported missing, so that selecting the object again stays quiet.
    QSet<QString> m_reportedFonts;
};

class ScreenInspectorModel {
public:
    ScreenInspectorModel(Project& project, InspectorHost& host);

    const InspectorRows& Rows() const { return m_rows; }
    QString RowText(const QString& caption) const;
    void FillScreenInspector(TMyScreen* screen);
    void Clear();
    // Applies an edited row to the current screen; a refused name puts the old one back.
    void CommitRow(const QString& caption, const QString& value);

    // Exactly one start screen: others lose the flag / the first other screen gets it.
    void RemoveStartScreens();
    void PromoteStartScreen();

    std::function<void()> RowsChanged;

private:
    Project& m_project;
    InspectorHost& m_host;
    InspectorRows m_rows;
};

} // namespace pw
