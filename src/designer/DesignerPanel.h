#pragma once
// The display panel of the designer: the current screen's design
// surface with one tab per screen under it. It works on the core project: the screen list and its
// commands (new, delete, next, previous, switching by tab), the surface's answers to the diagram
// events (selection, moves and resizes with the kinds' minimum sizes, keys, wheel zoom, hints,
// palette drops and every object added), zoom, and the one-bit screen snapshot.
//
// Wiring: the panel connects to the project's and its settings' signals as it is built, so that
// screens added, removed or made current by the project's flows and the display sizes and colours
// the settings apply reach it before the panels connected later. Panels built later (inspectors, popup menu, user-code dock) connect to the
// panel's signals; the layer list is read and kept in step directly (SetLayerList); the editing
// keys run the commands in DesignerCommands, which the shell may replace.
#include "designer/DesignerGeometry.h"
#include "designer/DiagramView.h"
#include "model/Project.h"
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QTabBar;
class QMimeData;

namespace pw {

class LayerManager;
class ObjectPalette;
class TDgrImage;

// The commands the surface's keys and wheel run. Filled with the designer's own behaviour; the
// shell may replace any of them with its actions.
struct DesignerCommands {
    std::function<void()> Copy, Cut, Paste, DeleteSelected, Undo, Redo, SelectAll, ZoomIn, ZoomOut;
};

// The save dialog of the snapshot command ("Bitmap(*.bmp)|*.bmp", overwrite prompt); returns the
// chosen path or an empty text when cancelled.
class SnapshotFileDialog {
public:
    virtual ~SnapshotFileDialog() = default;
    virtual QString GetSaveFileName(const QString& initialFolder) = 0;
};

// The same as a modal Qt file dialog over a parent window.
class QtSnapshotFileDialog : public SnapshotFileDialog {
public:
    explicit QtSnapshotFileDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    QString GetSaveFileName(const QString& initialFolder) override;

private:
    QWidget* m_parent;
};

// The open dialog of the load-image command ("Monochrome bitmap files (*.bmp)|*.bmp"); returns the
// chosen path or an empty text when cancelled.
class PictureFileDialog {
public:
    virtual ~PictureFileDialog() = default;
    virtual QString GetOpenFileName(const QString& initialFolder) = 0;
};

class QtPictureFileDialog : public PictureFileDialog {
public:
    explicit QtPictureFileDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    QString GetOpenFileName(const QString& initialFolder) override;

private:
    QWidget* m_parent;
};

class DesignerPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPanel(Project& project, QWidget* parent = nullptr);
    ~DesignerPanel() override;

    Project& project() const { return m_project; }
    DiagramView* view() const { return m_view; }
    QTabBar* screenTabs() const { return m_tabs; } // advOfficeTabSet1
    // The layer list the surface keeps in step with the selection and whose selected row names
    // the layer of new objects (nullptr: none).
    void SetLayerList(LayerManager* layers);
    LayerManager* layerList() const { return m_layerList; }
    // Several objects selected: the components combo selects nothing and shows the text.
    void ShowSelectionText(const QString& text) { SetComponentsText(text); }
    // The status bar's selection text and object count for the screen as it is now.
    void RefreshStatus();
    DesignerCommands Commands;

    // Rebuilds tabs and surface from the project (after a project was opened or closed).
    void RefreshFromProject();

    // ----- screen list ------------------------------------------------------------------------------
    bool CanAddScreen() const;
    bool CanDeleteScreen() const;
    void AddNewScreen();
    // Asks before deleting the current screen; refuses to delete the only one.
    void AskAndDeleteScreen();
    void DeleteScreen();
    void NextScreen();
    void PreviousScreen();
    // Switches to the screen at the index in the screen list.
    void SelectScreenAt(int index);
    // The tabs follow the screens' names (after a screen was renamed).
    void RefreshScreenTabs() { SyncTabs(); }

    // ----- zoom -------------------------------------------------------------------------------------
    double Zoom() const;
    void SetZoom(double percent); // bounded; nothing without a current screen
    void ZoomIn();                // + 10 %
    void ZoomOut();               // - 10 %

    // ----- snapshot ---------------------------------------------------------------------------------
    bool CanSaveScreenToBitmap() const;
    // Asks for a file and writes the current screen as a one-bit BMP; false when cancelled or
    // failed (the error has then been shown).
    bool SaveScreenToBitmap(SnapshotFileDialog& dialog);
    // Writes the current screen as a one-bit BMP, the name given the extension ".bmp". Throws
    // FileError.
    void SaveDiagramToBmp(const QString& fileName);
    QString SaveBMPDialogFolder;     // initial folder of the snapshot's save dialog
    QString OpenPictureDialogFolder; // initial folder of the picture-open dialog

    // ----- pictures (LoadImageCommand.cpp) -----------------------------------------------------------
    // The first selected object of the current screen when it is an image: the object the
    // load-image command is enabled by and works on.
    TDgrImage* LoadImageTarget() const;
    bool CanLoadImage() const;
    // Asks for a picture and loads it into the target; false when cancelled or refused (the
    // reason has then been shown).
    bool LoadImageFromDialog(PictureFileDialog& dialog);
    // A one-bit bitmap file becomes the image's picture: the image takes the picture's size on the
    // screen's grid and its pixel matrix. Other files are refused with a message.
    bool LoadImageFile(TDgrImage& image, const QString& fileName);

    // ----- undo ------------------------------------------------------------------------------------
    // Undo and redo on the current screen. Restoring a snapshot reads the diagram back as from a
    // file: its controls are not new objects, so the insertion follow-up (layer, centring, names
    // in the components combo) is held back meanwhile. Whatever else restores or reads a shown
    // diagram holds a DiagramReadGuard for the same reason.
    bool UndoCurrentScreen();
    bool RedoCurrentScreen();
    class DiagramReadGuard {
    public:
        explicit DiagramReadGuard(DesignerPanel& panel) : m_panel(panel) { ++m_panel.m_readingDiagram; }
        ~DiagramReadGuard() { --m_panel.m_readingDiagram; }
        DiagramReadGuard(const DiagramReadGuard&) = delete;
        DiagramReadGuard& operator=(const DiagramReadGuard&) = delete;

    private:
        DesignerPanel& m_panel;
    };

    // ----- components combo (ComponentsCB) ------------------------------------------------------------
    const QStringList& ComponentNames() const { return m_componentNames; }
    int ComponentIndex() const { return m_componentIndex; }
    QString ComponentsText() const { return m_componentsText; }
    void FillComponentsCB();

    // ----- surface state and operations -------------------------------------------------------------
    bool ObjectMouseDown() const { return m_objectMouseDown; }
    // The kind's minimum sizes of an object whose geometry, caption or font changed, never
    // growing it off the display. Returns whether its bounds changed.
    bool ApplyMinimumSizes(DiagramControl& control);
    // The current screen's display in diagram units.
    QRectF DisplayArea() const;
    // Moves the control (a group with its members) onto the display by the least distance that
    // keeps what the target draws of it there (DrawnExtent.h). Returns whether it moved.
    bool KeepInsideDisplay(DiagramControl& control);
    void RefreshPositionRows(DiagramControl& control);
    // The inspector's size rows after the object grew to fit its text.
    void RefreshSizeRows(DiagramControl& control);
    void SnapSizeToGrid(DiagramControl& control);
    void CentreIfOutside(DiagramControl& control);

    // The palette, for drops and the cursor (set by ObjectPalette).
    void AttachPalette(ObjectPalette* palette);
    ObjectPalette* palette() const;

    // ----- what the project's signals and the settings tell the panel -------------------------------
    void OnScreenAdded(TMyScreen& screen, bool select);
    void OnScreensRead();
    void OnScreenReadAsCurrent(TMyScreen& screen);
    void OnScreenRemoved(TMyScreen& screen);
    void OnCurrentScreenChanged(TMyScreen* screen);
    void OnProjectClosed();
    void ApplyDisplaySizeToCurrentScreen(int width, int height, const QString& zoomText);
    void SetScreensShowHint(bool show);

    // ----- what the design surface's events do --------------------------------------------------------
    void SurfacePainted(QPainter& painter);
    void ControlMouseMove(DiagramControl* control);
    void ControlMouseDown(DiagramControl* control);
    void ControlMouseUp(DiagramControl* control);
    void ControlClicked(DiagramControl* control);
    void ControlResizing(DiagramControl* control);
    void ControlsResized();
    void ControlsMoved();
    void SurfaceKeyDown(QKeyEvent* event);
    void SurfaceMouseDown(QMouseEvent* event);
    bool SurfaceMouseWheel(bool up);
    void ControlSelected(DiagramControl* control);
    void ControlsSelected(const std::vector<DiagramControl*>& controls);
    void ControlUnselected(DiagramControl* control);
    void ControlsUnselected(const std::vector<DiagramControl*>& controls);
    void SurfaceSelectionChanged();
    void ControlDoubleClicked(DiagramControl* control);
    void ControlRemoved(DiagramControl* control);
    void ControlInserted(DiagramControl* control);
    bool DragOverSurface(const QMimeData* data);
    void DropOnSurface(const QMimeData* data, QPoint windowPos);
    void FormKeyDown(QKeyEvent* event);

    // ----- library objects ------------------------------------------------------------------------------
    // The registry identifier a palette caption stands for: the class of one of the twelve kinds,
    // else the library item shown under that caption, else "LIB_" + caption.
    static QString RegistryIdOfCaption(const QString& caption);
    // Builds the library item's object (a group with everything inside it) on the current screen,
    // its names made unique in the project, its top-left corner at the point, on the current
    // layer. Returns it, or nullptr when there is no such item or its text does not read.
    DiagramControl* PlaceLibraryObject(const QString& registryId, QPointF at);

signals:
    // What the object inspector shows: one object's rows, the rows common to the selection, a
    // screen's rows (nullptr: none); a row's text changed (it also becomes the row's restore text).
    void objectInspected(pw::DiagramControl& control);
    void selectionInspected();
    void screenInspected(pw::TMyScreen* screen);
    void inspectorRowTextChanged(int rowId, const QString& text);
    // The main window's pop-up menu at a screen position, and the user-code panel (F12).
    void popupMenuRequested(QPoint globalPos);
    void userCodeRequested();

    void currentScreenChanged(pw::TMyScreen* screen);
    void selectionChanged();
    // A screen's undo stack changed (a step pushed, undone or redone, the stack emptied).
    void undoStackChanged();
    void zoomChanged(double percent);
    void componentsChanged();
    void screensChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectProject();
    void AttachDiagram(TMyScreen& screen);
    void AfterUndoStep(TMyScreen& screen);
    void KeepOneStartScreen(const TMyScreen& restored);
    static void DetachDiagram(TMyScreen& screen);
    void SyncTabs();
    void ScreenTabChanged(int index);
    void UpdateStatus(const QString& selection);
    // The layer list's selected row, -1 without a list or a selected row.
    int SelectedLayerRow() const;
    void ShowRows(const DiagramControl& control,
                  std::vector<InspectorRowText> (*rowsOf)(const DiagramControl&, double, double));
    void SelectLastControl(Diagram& diagram);
    bool CurrentLayerEditable() const;
    int EnsureCurrentLayer();
    // Every object of the screen at its kind's minimum size for its caption as measured now.
    void ApplyScreenMinimumSizes(TMyScreen& screen);
    void SelectComponent(const QString& name);
    void SetComponentsText(const QString& text);
    void ShowSelectionChangeOf(const DiagramControl& control);
    DiagramControl* CreatePaletteObject(const QString& caption);
    void DefaultCommands();

    Project& m_project;
    DiagramView* m_view = nullptr;
    QTabBar* m_tabs = nullptr;
    LayerManager* m_layerList = nullptr;
    QPointer<ObjectPalette> m_palette;

    QStringList m_componentNames;
    int m_componentIndex = -1;
    QString m_componentsText;

    bool m_objectMouseDown = false;
    int m_readingDiagram = 0;
    bool m_selectingScreen = false;
    bool m_syncingTabs = false;
    bool m_selectionChangeShown = false;
};

} // namespace pw
