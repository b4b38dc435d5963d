#pragma once
// The store of the project settings as the settings dialog shows them. A project read puts its
// target in (SettingsController::ShowReadTarget); the project writer and the code generator read
// only the target it describes (Target()).
// The values keep the names of the dialog's controls:
//   check box / radio button -> bool        (EnableTPCheckBox, CodeRB, ...)
//   edit / combo box         -> text        (DeviceCB, deviceClock, ADC_THRESHOLD, ...)
//   combo box item list      -> <name>Items (CompilerCBItems, DeviceCBItems, ...)
//   memo                     -> lines       (ADC_CODE_Memo, InitMCU_Memo, ...)
//   labelled pin fields      -> LabeledEdit {caption, text, visible, enabled}
// plus the dialog's own fields (CompilerKind, Arhitecture, ControllerName, ...).
//
// The handler chains that keep these values consistent live in SettingsController; the store
// itself only answers queries. The main window owns the program's store; tests make their own.
#include "model/Boards.h"
#include "model/Constants.h"
#include "model/TargetConfig.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace pw {

// A labelled edit: the label caption is the connection name, the text the pin or value.
struct LabeledEdit {
    QString caption;
    QString text;
    bool visible = false;
    bool enabled = true;
    bool operator==(const LabeledEdit&) const = default;
};

constexpr int kConnectionFieldCount = 28;
constexpr int kConnectionColumnRows = 14;

// Texts of the settings the dialog shows.
inline const QString kCustomBoard = QStringLiteral("Custom");
inline const QString kTodo = QStringLiteral("Todo");

// Everything the dialog shows for the open project, with the dialog's own fields: the part of the
// store that Cancel puts back as it was when the dialog was shown. The board list, the catalogues
// and the program options belong to the program and stay outside.
struct SettingsValues {
    // ----- top panel -----
    QString BoardCB;    // "Custom" or a board name
    QString CompilerCB; // one of the eighteen compiler names
    QStringList CompilerCBItems;

    // ----- page "General" -----
    QString DeviceCB;
    QStringList DeviceCBItems;
    QString deviceClock = QStringLiteral("8000000");
    QStringList InitMCU_Memo;
    QString ControllerCB;
    QStringList ControllerCBItems;
    QString SizeCB; // landscape "WxH"
    QStringList SizeCBItems;
    bool onePixelSpaceCB = false;

    // ----- page "GLCD" -----
    std::array<LabeledEdit, kConnectionFieldCount> LabeledEdits; // LabeledEdit0 .. LabeledEdit27
    bool Connections_LBL = false;                                // explanatory label visible (board layout)
    bool ConnectionsBoardLayout = false;                         // false: the Custom grid; true: a board's two columns

    // ----- page "Touch Panel" -----
    bool EnableTPCheckBox = true;
    QString READ_X_CH_NO, READ_Y_CH_NO, ADC_THRESHOLD;
    QStringList ADC_CODE_Memo;
    LabeledEdit DRIVEX_LEFT, DRIVEX_RIGHT, DRIVEX_LEFT_DIRECTION, DRIVEX_RIGHT_DIRECTION;
    LabeledEdit DRIVEY_UP, DRIVEY_DOWN, DRIVEY_UP_DIRECTION, DRIVEY_DOWN_DIRECTION; // always hidden
    bool Manual_RB = true;
    bool Preset_RB = false;
    QString XMIN_Edit, XMAX_Edit, YMIN_Edit, YMAX_Edit;

    // ----- page "Resources" -----
    bool CodeRB = true;
    bool BinaryRB = false;
    QString MediaCB;
    QStringList MediaCBItems;
    bool Jpeg2BmpCHB = true;
    bool FileSystemCHB = true;
    QStringList GlobalDeclMEMO, InitCodeMEMO, ReadCodeMEMO;
    // The five code boxes (InitMCU_Memo, ADC_CODE_Memo, GlobalDeclMEMO, InitCodeMEMO,
    // ReadCodeMEMO) of languages 1..3 as a change of compiler left them; none when empty. Kept
    // while the board, its medium and the architecture stay; not stored in the project.
    std::array<QList<QStringList>, 3> KeptCodeBoxes;

    // ----- fields of the dialog -----
    quint8 CompilerKind = 0; // 1 C, 2 Pascal, 3 Basic, 0 not chosen
    TArhitecture Arhitecture = _arUnknown;
    quint8 PreviousCompilerKind = 0;
    TArhitecture PreviousArhitecture = _arUnknown;
    QString ControllerName;
    int DisplayWidth = 0; // pixels in the current screen's orientation; 0 until applied
    int DisplayHeight = 0;
    TBoard* CurrentBoard = nullptr; // board of BoardCB, none for "Custom"
    TExtMem* SelectedExtMem = nullptr;
    bool BoardModified = false;
    bool SuppressConnectionRefresh = false;

    // What the last compiler change left behind.
    quint8 PreviousLanguage = 0;      // language before the last compiler change
    bool WideCaptionCounters = false; // see TargetConfig

    // ----- enabled / visible states of the other controls, by control name -----
    // Controls not recorded are enabled and visible.
    bool IsEnabled(const QString& control) const { return !m_disabled.contains(control); }
    void SetEnabled(const QString& control, bool enabled);
    bool IsVisible(const QString& control) const { return !m_hidden.contains(control); }
    void SetVisible(const QString& control, bool visible);

    // The target these values describe.
    TargetConfig Target() const;

    bool operator==(const SettingsValues&) const = default;

private:
    QSet<QString> m_disabled;
    QSet<QString> m_hidden;
};

class ProjectSettings : public SettingsValues {
public:
    ProjectSettings();
    ProjectSettings(const ProjectSettings&) = delete;
    ProjectSettings& operator=(const ProjectSettings&) = delete;

    SettingsValues& values() { return *this; }
    const SettingsValues& values() const { return *this; }

    QStringList BoardCBItems; // "Custom", then the loaded boards
    BoardList Boards;
    ControllerList Controllers;
    std::array<QStringList, 7> DeviceLists; // architectures 1 (PIC) .. 7 (ARM_ST)

    // program options (kept in Settings.ini, not in the project)
    bool cbGenerateCodeOnSave = true;
    bool cbGenerate_CFG = true;
    bool show_gen_code_cb = false;
    bool cbShow_Warrning = true;
    bool cb_auto_updates = true;
    bool show_hint_objects = true;
    int AdvSettingsTag = 0; // 0 collapsed, 1 expanded

    // ----- queries -----
    // Maps between board-file names and the touch-panel field names (direction 0 file to field,
    // 1 field to file); other names come back unchanged; the direction pair maps only off ARM_ST.
    QString TFTTP_to_GLCDTP(const QString& name, int direction) const;
    // The touch-panel pin field of that name (DRIVEX_LEFT ... DRIVEY_DOWN_DIRECTION, any letter
    // case), or none.
    LabeledEdit* TouchPanelEdit(const QString& fieldName);
    const LabeledEdit* TouchPanelEdit(const QString& fieldName) const;
    // The eight pin fields in the order the touch-panel group holds them (DRIVEY_ first).
    std::array<LabeledEdit*, 8> TouchPanelEdits();
    std::array<const LabeledEdit*, 8> TouchPanelEdits() const;
    static const std::array<QString, 8>& TouchPanelEditNames();
    // The first board named name (ignoring case), none for "Custom" or an unlisted name.
    TBoard* FindBoard(const QString& name) const;
    // The connection fields in the order the dialog's group holds them: 0, 1, 10..19, 2, 20..27, 3..9.
    static const std::array<int, kConnectionFieldCount>& ConnectionFieldOrder();
    // Label captions the generator names in its missing-field warning ("READ-X: A/D Channel", ...).
    static QString LabelCaption(const QString& control);
};

} // namespace pw
