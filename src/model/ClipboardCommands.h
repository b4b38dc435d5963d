#pragma once
// Copy, Cut, Paste and Delete Selected on the project's current screen. The project owns one and
// hands it out (Project::clipboardCommands()); what the commands change is announced through the
// project's operations.
#include "model/ProjectServices.h"

#include <vector>

namespace pw {

class DiagramControl;
struct DiagramLayer;
class Project;

class ClipboardCommands {
public:
    explicit ClipboardCommands(Project& project);
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    // The clipboard the commands copy to and paste from (not owned; nullptr restores the
    // commands' own clipboard, which holds the text in memory).
    void SetClipboard(DiagramClipboard* clipboard);
    DiagramClipboard& clipboard() const { return *m_clipboard; }

    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    void DeleteSelection();
    bool CanCopySelection() const;
    bool CanPasteClipboard() const;
    bool CanDeleteSelection() const;

private:
    // The current screen's current layer (none when the screen has no such layer).
    const DiagramLayer* CurrentLayer() const;
    bool CurrentLayerVisible() const;
    bool CurrentLayerEditable() const;
    void PlaceOnCurrentLayer(DiagramControl* control) const;
    void DeleteControls(const std::vector<DiagramControl*>& controls, bool keepLocked);

    Project& m_project;
    MemoryDiagramClipboard m_ownClipboard;
    DiagramClipboard* m_clipboard = &m_ownClipboard;
};

} // namespace pw
