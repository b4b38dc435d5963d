#include "model/ProjectServices.h"

#include "diagram/DiagramText.h"
#include "model/files/ProjectFileFormat.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>

namespace pw {

QStringList CodeGenerationHook::UserCodeToSave(Project& project, const QString& eventsFile, const TargetConfig& target,
                                               int textLanguage) const
{
    (void)eventsFile;
    (void)target;
    (void)textLanguage;
    // The base version ignores the file, target and language, so no comment conversion happens
    // here.
    return project.SrcEditor().Lines;
}

QString SystemDiagramClipboard::DiagramText() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString mime = QString::fromLatin1(kDiagramClipboardMime);
    // No clipboard, no data or another format all yield empty text, which means nothing was
    // copied.
    if (!data || !data->hasFormat(mime))
        return {};
    return QString::fromUtf8(data->data(mime));
}

void SystemDiagramClipboard::SetDiagramText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // setMimeData gives the clipboard ownership of data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDiagramClipboardMime), text.toUtf8());
    clipboard->setMimeData(data);
}

} // namespace pw
