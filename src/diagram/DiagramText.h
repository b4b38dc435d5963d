#pragma once
// A diagram as component text:
//
//   object Diagram1: TatDiagram
//     Color = clBlack
//     SnapGrid.SizeX = 1.0
//     ...
//     Layers = <
//       item
//         LayerName = 'Layer0'
//         ...
//       end>
//     object Button1: TDgrButton
//       ...
//     end
//     object GroupObj1: TGroupBlock
//       Members = (0 1)
//     end
//   end
//
// The controls are nested objects in list order; every stored field is written, so nothing read
// back depends on defaults. Reading a control runs its class's constructor first (through the
// class registry) and then assigns every stored property. Group membership is stored as positions
// in the written control list, so renaming objects in the text keeps groups intact. Pictures are
// stored inside the text as binary data.
#include "diagram/Diagram.h"
#include "platform/ComponentText.h"
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

constexpr const char* kDiagramClassName = "TatDiagram";
// MIME type of the clipboard payload (the component text of the copied controls).
constexpr const char* kDiagramClipboardMime = "application/x-panelwright-diagram";

// Whole diagram. WriteDiagramObject(d, false) leaves out the zoom.
ComponentObject WriteDiagramObject(const Diagram& diagram, bool withZoom = true);
QString WriteDiagramText(const Diagram& diagram);
void WriteDiagramText(const Diagram& diagram, TextFileBuffer& out);
// Replaces the diagram's content (controls, layers, settings) by the stored one; selection and
// undo stack are emptied. Properties missing from the text keep their present values. Throws
// FileError for a class the registry does not know ("Class TFoo not found") or a property value
// of the wrong kind ("Invalid property value: Left"); the diagram is then left as it was. An
// enumeration or set name that a field does not know is kept (KeptValues) and written back.
void ReadDiagramObject(const ComponentObject& stored, Diagram& diagram, const CreationContext* context);
void ReadDiagramText(const QString& text, Diagram& diagram, const CreationContext* context);

// A diagram as undo keeps it: its own object (zoom left out) without the controls, and each control
// apart, in list order. WriteDiagramObjects hands back the object in earlier for a control that
// writes exactly that object again (shared, not made anew); earlier may hold controls that are gone.
using WrittenControls = QHash<const DiagramControl*, std::shared_ptr<const ComponentObject>>;
struct DiagramObjects {
    ComponentObject diagram;
    std::vector<std::shared_ptr<const ComponentObject>> controls;
};
DiagramObjects WriteDiagramObjects(const Diagram& diagram, const WrittenControls& earlier);
// ReadDiagramObject for a diagram kept so; the diagram object's own nested objects are not read.
void ReadDiagramObjects(const ComponentObject& stored,
                        const std::vector<std::shared_ptr<const ComponentObject>>& controls, Diagram& diagram,
                        const CreationContext* context);

// The kept values that writing still puts in their fields' places: those whose field holds what it
// held when read (a field changed since writes its own value instead).
KeptValueList WrittenKeptValues(const Diagram& diagram);
KeptValueList WrittenKeptValues(const DiagramControl& control);

// One control (without group membership).
ComponentObject WriteControlObject(const DiagramControl& control);
std::unique_ptr<DiagramControl> ReadControlObject(const ComponentObject& stored, const CreationContext* context);

// Clipboard payload: a TatDiagram object holding the selected controls (with the members of
// selected groups), in list order.
QString CopySelectionText(const Diagram& diagram);
// The same payload for one control of the diagram and, for a group, every control inside it.
QString ControlTreeText(const Diagram& diagram, const DiagramControl& root);
// Appends the controls of a payload to the diagram and selects those that are not group members;
// returns them in list order. Each pasted control's AfterRestore runs. beforeAdding, when given,
// sees the controls read before the first joins the diagram (to settle their names, so that every
// view shows the final name from the start). Throws FileError like ReadDiagramText, and then adds
// nothing.
std::vector<DiagramControl*>
PasteControlsText(Diagram& diagram, const QString& text, const CreationContext* context,
                  const std::function<void(const std::vector<DiagramControl*>&)>& beforeAdding = {});

} // namespace pw
