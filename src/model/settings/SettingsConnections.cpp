// The connection fields: the display and touch-panel pins the controller file or the board lists.
#include "model/settings/SettingsController.h"

#include "platform/Dialogs.h"

#include <QFile>

#include <optional>

namespace pw {

namespace {

QStringList ConnectionList(const QDomElement& container)
{
    QStringList entries;
    for (QDomElement child = container.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        entries.append(child.tagName() + u';' + child.text());
    return entries;
}

// The controllers file, parsed. Opening a project on a custom board asks for it several times,
// and parsing the whole catalogue costs more than the rest of the board set-up: the document is
// kept with the bytes it was parsed from and parsed again only when the file's content differs
// (it may be edited or replaced while the program runs). Throws FileError as LoadXmlDocument.
QDomDocument LoadControllersDocument(const QString& path)
{
    constexpr qint64 kLargestKept = 16 * 1024 * 1024;
    struct Parsed {
        QString path;
        QByteArray bytes;
        QDomDocument document;
    };
    thread_local Parsed kept;
    const auto content = [&path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKept)
            return std::nullopt;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    };
    const std::optional<QByteArray> before = content();
    if (before && !kept.document.isNull() && kept.path == path && kept.bytes == *before)
        return kept.document;
    QDomDocument document = LoadXmlDocument(path);
    // A file rewritten while it was parsed is not kept: the document may hold either content.
    if (before && content() == before)
        kept = {path, *before, document};
    return document;
}

// Index of a touch-panel pin field in TouchPanelFields, -1 for another field.
int TouchPanelFieldIndex(SettingsField field)
{
    const int n = int(field) - int(SettingsField::DriveYUp);
    return n >= 0 && n < 8 ? n : -1;
}

} // namespace

// ----- connection fields -------------------------------------------------------------------------

void SettingsController::LoadControllerConnections()
{
    *m_target = WithControllerConnections(*m_target, ReadControllerConnections(*m_target));
}

ControllerConnections SettingsController::ReadControllerConnections(const TargetConfig& target) const
{
    const QString path = FindControllersFile();
    if (path.isEmpty()) {
        ShowMissingControllersFile();
        return {};
    }
    if (target.DisplaySize.isEmpty() || target.Controller.isEmpty())
        return {};
    auto fail = [] {
        dmDialogs().MessageBox(QStringLiteral("Error occurred while loading controller."), MsgIcon::Error,
                               MsgButtons::Ok);
    };
    QDomDocument doc;
    try {
        doc = LoadControllersDocument(path);
    } catch (const FileError&) {
        fail();
        return {};
    }
    const QDomElement controller = doc.documentElement().firstChildElement(target.Controller);
    if (controller.isNull()) {
        fail();
        return {};
    }
    const QDomElement size = controller.firstChildElement(QStringLiteral("_") + target.DisplaySize);
    const QString archName = ControllerArchitectureElement(target.Architecture);
    if (size.isNull() || archName.isEmpty())
        return {};
    const QDomElement arch = size.firstChildElement(archName);
    if (arch.isNull())
        return {};
    const QDomElement glcd = arch.firstChildElement(QStringLiteral("GLCD_MODULE_CONNECTIONS"));
    if (glcd.isNull()) {
        fail();
        return {};
    }
    ControllerConnections connections{ConnectionList(glcd), std::nullopt};
    // Without its touch-panel list the display connections still stand.
    const QDomElement touch = arch.firstChildElement(QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS"));
    if (touch.isNull())
        fail();
    else
        connections.TouchPanel = ConnectionList(touch);
    return connections;
}

void SettingsController::ShowBoardConnections(const QString& boardName)
{
    const TBoard* board = FindBoard(boardName);
    if (!board)
        return;
    m_dialog.BoardLayout = true;
    *m_target = WithBoardConnections(*m_target, *board);
}

LabeledField SettingsController::ConnectionField(int slot) const
{
    for (const DisplayPin& pin : m_target->DisplayPins)
        if (pin.Slot == slot)
            return {pin.Name, pin.Pin, true, true};
    return {};
}

const std::array<SettingsField, 8>& SettingsController::TouchPanelFields()
{
    using F = SettingsField;
    static const std::array<SettingsField, 8> fields = {
        F::DriveYUp,   F::DriveYDown,  F::DriveYUpDirection,   F::DriveYDownDirection,
        F::DriveXLeft, F::DriveXRight, F::DriveXLeftDirection, F::DriveXRightDirection,
    };
    return fields;
}

TouchPin* SettingsController::TouchPanelPin(SettingsField field)
{
    TouchPanelConfig& tp = m_target->TouchPanel;
    TouchPin* const pins[] = {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection};
    const int n = TouchPanelFieldIndex(field);
    return n >= 4 ? pins[n - 4] : nullptr;
}

LabeledField SettingsController::TouchPanelField(SettingsField field) const
{
    // The DriveY fields are never shown; their labels keep the connection's name.
    static const QString captions[] = {
        QStringLiteral("DRIVEY_UP"),
        QStringLiteral("DRIVEY_DOWN"),
        QStringLiteral("DRIVEY_UP_DIRECTION"),
        QStringLiteral("DRIVEY_DOWN_DIRECTION"),
        kDriveAName,
        kDriveBName,
        kDriveADirectionName,
        kDriveBDirectionName,
    };
    const int n = TouchPanelFieldIndex(field);
    if (n < 4)
        return {n < 0 ? QString() : captions[n], {}, false, true};
    const TouchPin* pin = const_cast<SettingsController*>(this)->TouchPanelPin(field);
    return {captions[n], pin->Pin, pin->Listed, m_target->TouchPanel.Enabled};
}

} // namespace pw
