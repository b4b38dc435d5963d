/*
 * Maps design controls to one-byte kind codes, and kind codes to the names the generated program
 * uses for them. KnownObject drops null controls and group blocks. ObjectKindCodeOf adds one to
 * the RAM code of the nine two-form kinds when Static_ is set, which gives the even constant code.
 * KindNamesOf then indexes a table by that code, and codes without a kind read an empty row.
 */
#include "codegen/KindCodes.h"

#include "model/objects/DisplayObjects.h"

namespace pw {

const DisplayObject* KnownObject(const DiagramControl* control)
{
    // Groups are rejected before the cast, so they always get nullptr and therefore code 0.
    if (!control || control->IsGroup())
        return nullptr;
    return AsDisplayObject(control);
}

int ObjectKindCodeOf(const DisplayObject& object)
{
    // Static_ picks the constant form. For example, a static Label gives kcLabel 5 + 1 = 6, which
    // is kcCLabel.
    const int form = object.Static_ ? 1 : 0;
    switch (object.Kind()) {
    case ObjectKind::Button: return kcButton + form;
    case ObjectKind::ButtonRound: return kcButtonRound + form;
    case ObjectKind::Label: return kcLabel + form;
    case ObjectKind::Image: return kcImage + form;
    case ObjectKind::Circle: return kcCircle + form;
    case ObjectKind::CircleButton: return kcCircleButton + form;
    case ObjectKind::Box: return kcBox + form;
    case ObjectKind::BoxRound: return kcBoxRound + form;
    case ObjectKind::Line: return kcLine + form;
    // These three kinds have a single code each and ignore Static_.
    case ObjectKind::CheckBox: return kcCheckBox;
    case ObjectKind::RadioButton: return kcRadioButton;
    case ObjectKind::ProgressBar: return kcProgressBar;
    }
    // A Kind value outside the cases above gets kcNone.
    return kcNone;
}

int ObjectKindCodeOf(const DiagramControl* control)
{
    const DisplayObject* object = KnownObject(control);
    // A null control, a group or any control without a design object gives kcNone.
    return object ? ObjectKindCodeOf(*object) : kcNone;
}

const KindNames& KindNamesOf(int code)
{
    // One empty row serves code 0, the reserved codes 19 and 20, and any out-of-range code.
    static const KindNames none{"", "", "", "", 0, 0, ""};
    // The row index is the kind code, so the 24 rows (0 to 23) must follow the enum order. For
    // example, row 22 is RadioButton, matching kcRadioButton.
    static const KindNames table[kMaxKindCode + 1] = {
        none,
        {"Button", "TButton", "Buttons", "TButton", 24, 26, "void DrawButton(TButton *aButton);"},
        {"CButton", "TCButton", "CButtons", "TCButton", 26, 27, "void DrawCButton(TCButton *aCButton);"},
        {"Button_Round", "TButton_Round", "Buttons_Round", "TButton_Round", 25, 26,
         "void DrawRoundButton(TButton_Round *Around_button);"},
        {"CButton_Round", "TCButton_Round", "CButtons_Round", "TCButton_Round", 26, 27,
         "void DrawCRoundButton(TCButton_Round *ACround_button);"},
        {"Label", "TLabel", "Labels", "Tlabel", 25, 26, "void DrawLabel(TLabel *ALabel);"},
        {"CLabel", "TCLabel", "CLabels", "TClabel", 19, 27, "void DrawCLabel(TCLabel *AClabel);"},
        {"Image", "TImage", "Images", "TImage", 23, 26, "void DrawImage(TImage *AImage);"},
        {"CImage", "TCImage", "CImages", "TCImage", 24, 27, "void DrawCImage(TCImage *ACimage);"},
        {"Circle", "TCircle", "Circles", "TCircle", 25, 26, "void DrawCircle(TCircle *ACircle);"},
        {"CCircle", "TCCircle", "CCircles", "TCCircle", 26, 27, "void DrawCCircle(TCCircle *ACcircle);"},
        {"CircleButton", "TCircleButton", "CircleButtons", "TCircleButton", 25, 26,
         "void DrawCircleButton(TCircleButton *ACircle_button);"},
        {"CCircleButton", "TCCircleButton", "CCircleButtons", "TCCircleButton", 26, 27,
         "void DrawCCircleButton(TCCircleButton *ACcircle_button);"},
        {"Box", "TBox", "Boxes", "TBox", 25, 26, "void DrawBox(TBox *ABox);"},
        {"CBox", "TCBox", "CBoxes", "TCBox", 23, 27, "void DrawCBox(TCBox *ACbox);"},
        {"Box_Round", "TBox_Round", "Boxes_Round", "TBox_Round", 25, 26, "void DrawRoundBox(TBox_Round *Around_box);"},
        {"CBox_Round", "TCBox_Round", "CBoxes_Round", "TCBox_Round", 26, 27,
         "void DrawCRoundBox(TCBox_Round *ACround_box);"},
        {"Line", "TLine", "Lines", "TLine", 25, 26, "void DrawLine(TLine *Aline);"},
        {"CLine", "TCLine", "CLines", "TCLine", 26, 27, "void DrawCLine(TCLine *ACline);"},
        none,
        none,
        {"CheckBox", "TCheckBox", "CheckBoxes", "TCheckBox", 28, 27, "void DrawCheckBox(TCheckBox *ACheckBox);"},
        {"RadioButton", "TRadioButton", "RadioButtons", "TRadioButton", 31, 30,
         "void DrawRadioButton(TRadioButton *ARadioButton);"},
        {"ProgressBar", "TProgressBar", "ProgressBars", "TProgressBar", 31, 30,
         "void DrawProgressBar(TProgressBar *AProgressBar);"},
    };
    // Codes outside 0 to 23 return the empty row instead of reading past the table.
    if (code < 0 || code > kMaxKindCode)
        return none;
    return table[code];
}

} // namespace pw
