#include "model/ProjectServices.h"

#include "diagram/DiagramText.h"
#include "model/ProjectFileFormat.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>

namespace pw {

namespace {

void RefuseConversion(const QString& fileName, const QString& what)
{
    dmDialogs().ShowErrorDialog(QStringLiteral("Cannot open project"),
                                QStringLiteral("The project file was written by ") + what +
                                    QStringLiteral(" and has to be converted before it can be opened. This version "
                                                   "of Panelwright cannot convert it yet."),
                                QStringLiteral("Project file ") + u'"' + QDir::toNativeSeparators(fileName) + u'"' +
                                    QStringLiteral(" has not been changed."));
}

} // namespace

bool RefusingProjectMigration::ConvertXmlProject(Project&, const QString& fileName)
{
    RefuseConversion(fileName, QStringLiteral("a version before 2.0"));
    return false;
}

int RefusingProjectMigration::UpgradeProjectFile(Project&, const QString& fileName, bool& cancelled, bool, bool)
{
    cancelled = false;
    const int version = ProjectFileVersion(ReadTextLines(fileName));
    if (version > kProjectFileVersion)
        return -1;
    if (version == kProjectFileVersion)
        return 0;
    RefuseConversion(fileName, QStringLiteral("an older version (file version %1)").arg(version));
    cancelled = true;
    return 0;
}

QString SystemDiagramClipboard::DiagramText() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString mime = QString::fromLatin1(kDiagramClipboardMime);
    if (!data || !data->hasFormat(mime))
        return {};
    return QString::fromUtf8(data->data(mime));
}

void SystemDiagramClipboard::SetDiagramText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDiagramClipboardMime), text.toUtf8());
    clipboard->setMimeData(data);
}

} // namespace pw
