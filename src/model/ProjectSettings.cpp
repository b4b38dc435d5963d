#include "model/ProjectSettings.h"
#include <QHash>
#include <utility>

namespace pw {

namespace {

const QString kDriveALeft = QStringLiteral("DRIVEX_LEFT");
const QString kDriveBRight = QStringLiteral("DRIVEX_RIGHT");
const QString kDriveALeftDir = QStringLiteral("DRIVEX_LEFT_DIRECTION");
const QString kDriveBRightDir = QStringLiteral("DRIVEX_RIGHT_DIRECTION");

} // namespace

ProjectSettings::ProjectSettings()
{
    DRIVEX_LEFT.caption = QStringLiteral("DriveA");
    DRIVEX_RIGHT.caption = QStringLiteral("DriveB");
    DRIVEX_LEFT_DIRECTION.caption = QStringLiteral("DriveA_Direction");
    DRIVEX_RIGHT_DIRECTION.caption = QStringLiteral("DriveB_Direction");
    DRIVEY_UP.caption = QStringLiteral("DRIVEY_UP");
    DRIVEY_DOWN.caption = QStringLiteral("DRIVEY_DOWN");
    DRIVEY_UP_DIRECTION.caption = QStringLiteral("DRIVEY_UP_DIRECTION");
    DRIVEY_DOWN_DIRECTION.caption = QStringLiteral("DRIVEY_DOWN_DIRECTION");
    for (int i = 0; i < kConnectionFieldCount; ++i)
        LabeledEdits[i].caption = QStringLiteral("Label_%1").arg(i);
}

void SettingsValues::SetEnabled(const QString& control, bool enabled)
{
    if (enabled)
        m_disabled.remove(control);
    else
        m_disabled.insert(control);
}

void SettingsValues::SetVisible(const QString& control, bool visible)
{
    if (visible)
        m_hidden.remove(control);
    else
        m_hidden.insert(control);
}

QString ProjectSettings::TFTTP_to_GLCDTP(const QString& name, int direction) const
{
    static const struct {
        const char* file;
        const char* field;
        bool isDirection;
    } table[] = {
        {"DriveA", "DRIVEX_LEFT", false},
        {"DriveB", "DRIVEX_RIGHT", false},
        {"DriveA_Direction", "DRIVEX_LEFT_DIRECTION", true},
        {"DriveB_Direction", "DRIVEX_RIGHT_DIRECTION", true},
    };
    for (const auto& entry : table) {
        if (entry.isDirection && Arhitecture == _arARM_ST)
            continue;
        const QLatin1String from(direction == 0 ? entry.file : entry.field);
        const QLatin1String to(direction == 0 ? entry.field : entry.file);
        if (name.compare(from, Qt::CaseInsensitive) == 0)
            return to;
    }
    return name;
}

const std::array<QString, 8>& ProjectSettings::TouchPanelEditNames()
{
    static const std::array<QString, 8> names = {
        QStringLiteral("DRIVEY_UP"),
        QStringLiteral("DRIVEY_DOWN"),
        QStringLiteral("DRIVEY_UP_DIRECTION"),
        QStringLiteral("DRIVEY_DOWN_DIRECTION"),
        kDriveALeft,
        kDriveBRight,
        kDriveALeftDir,
        kDriveBRightDir,
    };
    return names;
}

std::array<LabeledEdit*, 8> ProjectSettings::TouchPanelEdits()
{
    return {&DRIVEY_UP,   &DRIVEY_DOWN,  &DRIVEY_UP_DIRECTION,   &DRIVEY_DOWN_DIRECTION,
            &DRIVEX_LEFT, &DRIVEX_RIGHT, &DRIVEX_LEFT_DIRECTION, &DRIVEX_RIGHT_DIRECTION};
}

std::array<const LabeledEdit*, 8> ProjectSettings::TouchPanelEdits() const
{
    return {&DRIVEY_UP,   &DRIVEY_DOWN,  &DRIVEY_UP_DIRECTION,   &DRIVEY_DOWN_DIRECTION,
            &DRIVEX_LEFT, &DRIVEX_RIGHT, &DRIVEX_LEFT_DIRECTION, &DRIVEX_RIGHT_DIRECTION};
}

LabeledEdit* ProjectSettings::TouchPanelEdit(const QString& fieldName)
{
    const auto& names = TouchPanelEditNames();
    auto edits = TouchPanelEdits();
    // Board and controller files spell the field names in any letter case.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return edits[i];
    return nullptr;
}

const LabeledEdit* ProjectSettings::TouchPanelEdit(const QString& fieldName) const
{
    return const_cast<ProjectSettings*>(this)->TouchPanelEdit(fieldName);
}

TBoard* ProjectSettings::FindBoard(const QString& name) const
{
    for (const auto& board : Boards)
        if (board->Name.compare(name, Qt::CaseInsensitive) == 0)
            return board.get();
    return nullptr;
}

const std::array<int, kConnectionFieldCount>& ProjectSettings::ConnectionFieldOrder()
{
    static const std::array<int, kConnectionFieldCount> order = {
        0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20, 21, 22, 23, 24, 25, 26, 27, 3, 4, 5, 6, 7, 8, 9,
    };
    return order;
}

QString ProjectSettings::LabelCaption(const QString& control)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("READ_X_CH_NO"), QStringLiteral("READ-X: A/D Channel")},
        {QStringLiteral("READ_Y_CH_NO"), QStringLiteral("READ-Y: A/D Channel")},
        {QStringLiteral("ADC_THRESHOLD"), QStringLiteral("ADC Threshold Value")},
        {QStringLiteral("XMIN_Edit"), QStringLiteral("XMin")},
        {QStringLiteral("XMAX_Edit"), QStringLiteral("XMax")},
        {QStringLiteral("YMIN_Edit"), QStringLiteral("YMin")},
        {QStringLiteral("YMAX_Edit"), QStringLiteral("YMax")},
        {kDriveALeft, QStringLiteral("DriveA")},
        {kDriveBRight, QStringLiteral("DriveB")},
        {kDriveALeftDir, QStringLiteral("DriveA_Direction")},
        {kDriveBRightDir, QStringLiteral("DriveB_Direction")},
    };
    return captions.value(control);
}

TargetConfig SettingsValues::Target() const
{
    TargetConfig t;
    t.Board = BoardCB;
    t.Compiler = CompilerCB;
    t.Language = CompilerKind;
    t.Architecture = Arhitecture;
    t.Device = DeviceCB;
    t.Clock = deviceClock;
    t.Controller = ControllerName;
    t.ShownController = ControllerCB;
    t.DisplaySize = SizeCB;
    t.DisplayWidth = DisplayWidth;
    t.DisplayHeight = DisplayHeight;
    t.OnePixelSpace = onePixelSpaceCB;
    t.WideCaptionCounters = WideCaptionCounters;
    for (int n = 0; n < kConnectionFieldCount; ++n)
        if (const LabeledEdit& field = LabeledEdits[size_t(n)]; field.visible)
            t.DisplayPins.push_back({field.caption, field.text, n});

    TouchPanelConfig& tp = t.TouchPanel;
    tp.Enabled = EnableTPCheckBox;
    tp.ReadXChannel = READ_X_CH_NO;
    tp.ReadYChannel = READ_Y_CH_NO;
    tp.Threshold = ADC_THRESHOLD;
    tp.AdcInitCode = ADC_CODE_Memo;
    tp.DriveA = {DRIVEX_LEFT.text, DRIVEX_LEFT.visible};
    tp.DriveB = {DRIVEX_RIGHT.text, DRIVEX_RIGHT.visible};
    tp.DriveADirection = {DRIVEX_LEFT_DIRECTION.text, DRIVEX_LEFT_DIRECTION.visible};
    tp.DriveBDirection = {DRIVEX_RIGHT_DIRECTION.text, DRIVEX_RIGHT_DIRECTION.visible};
    // The two calibration buttons exclude each other.
    tp.Calibration = {!Manual_RB, XMIN_Edit, XMAX_Edit, YMIN_Edit, YMAX_Edit};

    ResourceStorage& r = t.Resources;
    r.External = !CodeRB;
    r.Medium = MediaCB;
    r.JpegAsBmp = Jpeg2BmpCHB;
    r.FileSystem = FileSystemCHB;
    r.DeclarationCode = GlobalDeclMEMO;
    r.InitCode = InitCodeMEMO;
    r.ReadCode = ReadCodeMEMO;
    t.McuInitCode = InitMCU_Memo;
    return t;
}

} // namespace pw
