#pragma once
// The draw routines of labels, images, circles, boxes, rounded boxes and lines, each in the forms
// the project uses (RAM first, then constant).
namespace pw {

class GeneratedFile;
class GeneratorState;

void WriteDrawLabels(GeneratedFile& file, GeneratorState& g);
void WriteDrawImages(GeneratedFile& file, GeneratorState& g);
void WriteDrawCircles(GeneratedFile& file, GeneratorState& g);
void WriteDrawBoxes(GeneratedFile& file, GeneratorState& g);
void WriteDrawRoundBoxes(GeneratedFile& file, GeneratorState& g);
void WriteDrawLines(GeneratedFile& file, GeneratorState& g);

// form 0: the RAM routine; form 1: the constant routine.
void WriteDrawLabel(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawImage(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawCircle(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawBox(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawRoundBox(GeneratedFile& file, GeneratorState& g, int form);
void WriteDrawLine(GeneratedFile& file, GeneratorState& g, int form);

// Calls writer with form 0 when the RAM code is used, then with 1 when the constant code is.
void WriteUsedForms(GeneratedFile& file, GeneratorState& g, int ramCode,
                    void (*writer)(GeneratedFile&, GeneratorState&, int));

} // namespace pw
