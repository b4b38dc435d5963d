#pragma once
// The docked inspector panel: the group "Screens" with the screens combo and the
// screen inspector, and the group "Components" with the components combo and the object
// inspector. It shows the inspector models' rows in property grids and passes the grids' edits to
// them; it connects to the design surface's signals for what the surface shows in the inspectors.
#include "designer/DesignerPanel.h"
#include "designer/InspectorModel.h"
#include "designer/UserCodeEventRoutines.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;

namespace pw {

class PropertyGrid;

class InspectorPanel : public QWidget, public InspectorHost {
    Q_OBJECT
public:
    explicit InspectorPanel(DesignerPanel& designer, QWidget* parent = nullptr);
    ~InspectorPanel() override;

    ObjectInspectorModel& objects() { return *m_objects; }
    ScreenInspectorModel& screens() { return *m_screens; }
    PropertyGrid* ObjInspector() const { return m_objGrid; }
    PropertyGrid* ScreenInspector() const { return m_screenGrid; }
    QComboBox* ScreensCB() const { return m_screensCB; }
    QComboBox* ComponentsCB() const { return m_componentsCB; }
    // Replaces the routine service; nullptr: the one that keeps the user code in step.
    void SetEventRoutines(EventRoutineService* routines);
    UserCodeEventRoutines& userCodeRoutines() { return m_userCodeRoutines; }
    // Shows the user-code panel at a routine (set by the main window).
    std::function<void(const QString&)> ShowUserCode;
    std::function<void()> LoadImageCommand;

    // Empties both inspectors (closing a project).
    void ClearAll();
    void ClearObjectInspector();

    // ----- what the design surface shows in the inspectors (connected to its signals) ---------------
    void FillObjectInspector(DiagramControl& control);
    void BuildSelectionInspector();
    void SetInspectorRowText(int rowId, const QString& text);
    void FillScreenInspector(TMyScreen* screen);

    // ----- InspectorHost ----------------------------------------------------------------------------
    bool ObjectMouseDown() const override;
    void ObjectChanged(DiagramControl& control) override;
    void Repaint() override;
    void ObjectRenamed(const QString& oldName, const QString& newName) override;
    void ScreenRenamed(TMyScreen& screen) override;
    void ShowEventRoutine(const QString& name) override;
    void LoadImage() override;

private:
    void RefreshScreensCB();
    void RefreshComponentsCB();

    DesignerPanel& m_designer;
    UserCodeEventRoutines m_userCodeRoutines;
    EventRoutineService* m_routines = &m_userCodeRoutines;
    std::unique_ptr<ObjectInspectorModel> m_objects;
    std::unique_ptr<ScreenInspectorModel> m_screens;
    QComboBox* m_screensCB = nullptr;
    QComboBox* m_componentsCB = nullptr;
    // The texts the two combos hold, so that bringing them up to date reads no item back.
    QStringList m_screensShown;
    QStringList m_componentsShown;
    PropertyGrid* m_screenGrid = nullptr;
    PropertyGrid* m_objGrid = nullptr;
};

} // namespace pw
