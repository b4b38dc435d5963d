/*
 * Maps a kind code to the routine and variable names used by the generated program, and wraps one
 * output file so that each emitted line comes out in the language of the run. RuntimeWriter reads
 * the language once when it is built. For screen addressing, used kinds and the controller family
 * it reads the shared generator state each time it is asked.
 */
#include "codegen/runtime/RuntimeText.h"

#include "model/settings/TargetConfig.h"

namespace pw {

const RuntimeKindNames& RuntimeNamesOf(int code)
{
    // Returned both for codes that have no kind and for codes out of range. Because it is static,
    // the reference stays valid after the call returns.
    static const RuntimeKindNames none{"", "", "", ""};
    // The code is used directly as the index, so rows must stay in code order. Each constant
    // variant follows its RAM one (GetLabel, then GetCLabel), and the two empty rows keep the
    // positions of codes that have no kind.
    static const RuntimeKindNames table[] = {
        none,
        {"GetButton", "DrawButton", "button_idx", "local_button"},
        {"GetCButton", "DrawCButton", "cbutton_idx", "local_cbutton"},
        {"GetRoundButton", "DrawRoundButton", "round_button_idx", "local_round_button"},
        {"GetCRoundButton", "DrawCRoundButton", "round_cbutton_idx", "local_round_cbutton"},
        {"GetLabel", "DrawLabel", "label_idx", "local_label"},
        {"GetCLabel", "DrawCLabel", "clabel_idx", "local_clabel"},
        {"GetImage", "DrawImage", "image_idx", "local_image"},
        {"GetCImage", "DrawCImage", "cimage_idx", "local_cimage"},
        {"GetCircle", "DrawCircle", "circle_idx", "local_circle"},
        {"GetCCircle", "DrawCCircle", "ccircle_idx", "local_ccircle"},
        {"GetCircleButton", "DrawCircleButton", "circle_button_idx", "local_circle_button"},
        {"GetCCircleButton", "DrawCCircleButton", "ccircle_button_idx", "local_ccircle_button"},
        {"GetBox", "DrawBox", "box_idx", "local_box"},
        {"GetCBox", "DrawCBox", "cbox_idx", "local_cbox"},
        {"GetBox_Round", "DrawRoundBox", "round_box_idx", "local_round_box"},
        {"GetCBox_Round", "DrawCRoundBox", "round_cbox_idx", "local_round_cbox"},
        {"GetLine", "DrawLine", "line_idx", "local_line"},
        {"GetCLine", "DrawCLine", "cline_idx", "local_cline"},
        none,
        none,
        {"GetCheckBox", "DrawCheckBox", "checkbox_idx", "local_checkBox"},
        {"GetRadioButton", "DrawRadioButton", "radio_button_idx", "local_radio_button"},
        {"GetProgressBar", "DrawProgressBar", "progress_bar_idx", "local_progress_bar"},
    };
    if (code < 0 || code > kMaxKindCode)
        return none;
    return table[code];
}

// The language is copied here, so a later change in the state does not reach this writer.
RuntimeWriter::RuntimeWriter(GeneratedFile& file, GeneratorState& g) : m_file(file), m_g(g), m_language(g.Language()) {}

void RuntimeWriter::line(const QString& c, const QString& pascal, const QString& basic)
{
    // C, Pascal and Basic are 1, 2 and 3. Any other value writes no line at all, not even an empty
    // one.
    switch (m_language) {
    case 1: m_file.WriteLine(c); break;
    case 2: m_file.WriteLine(pascal); break;
    case 3: m_file.WriteLine(basic); break;
    default: break;
    }
}

QString RuntimeWriter::screenAccess() const
{
    // Identifier addressing goes through a screen value, so the dot form is used in every
    // language.
    if (m_g.HasStaticScreens)
        return QStringLiteral("CurrentMyScreen.");
    return isC() ? QStringLiteral("CurrentScreen->") : QStringLiteral("CurrentScreen^.");
}

int RuntimeWriter::family() const
{
    return m_g.target().ControllerFamily();
}

} // namespace pw
