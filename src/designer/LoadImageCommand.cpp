// The load-image command: a one-bit Windows bitmap becomes the picture of an image object, which
// takes the picture's size and its pixel matrix.
#include "designer/DesignerPanel.h"

#include "designer/DiagramView.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramTypes.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/ProjectEdit.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace pw {

QString QtPictureFileDialog::GetOpenFileName(const QString& initialFolder)
{
    return QFileDialog::getOpenFileName(m_parent, QString(), initialFolder,
                                        QStringLiteral("Monochrome bitmap files (*.bmp)"));
}

TDgrImage* DesignerPanel::LoadImageTarget() const
{
    const TMyScreen* s = m_project.CurrentScreen();
    if (!s || s->Diagram->Selection().empty())
        return nullptr;
    return dynamic_cast<TDgrImage*>(s->Diagram->Selection().front());
}

bool DesignerPanel::CanLoadImage() const
{
    return LoadImageTarget() != nullptr;
}

bool DesignerPanel::LoadImageFromDialog(PictureFileDialog& dialog)
{
    // The command works on the image that enables it: the first selected object.
    TDgrImage* image = LoadImageTarget();
    if (!image)
        return false;
    const QString fileName = dialog.GetOpenFileName(OpenPictureDialogFolder);
    if (fileName.isEmpty())
        return false;
    return LoadImageFile(*image, fileName);
}

bool DesignerPanel::LoadImageFile(TDgrImage& image, const QString& fileName)
{
    int width = 0;
    int height = 0;
    if (!GetImageFileSize(fileName, width, height)) {
        dmDialogs().MessageBox(
            QStringLiteral("Panelwright supports only monochrome bitmap images.\n\rPlease choose another image file."),
            MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    if (!ValidateIdentifierName(fileName, QStringLiteral("picture")))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = file.readAll();
    const auto info = ReadBitmapInfo(picture);
    if (!info || info->BitCount != 1) {
        dmDialogs().MessageBox(
            QStringLiteral("Bitmaps color depth not supported.\n\rPlease choose monochrome bitmap image."),
            MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    const TatDiagram& d = *m_project.CurrentScreen()->Diagram;
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    image.SetBounds(image.Left(), image.Top(), double(info->Width * RoundHalfEven(d.Grid.SizeX)),
                    double(info->Height * RoundHalfEven(d.Grid.SizeY)));
    image.Picture = picture;
    image.PicturePath = fullPath;
    image.MarkPictureChosen();
    ProjectEdit(m_project).Commit();
    // Within the display, as the project reader and undo size it: cells beyond the display are never
    // read, and the row-layout arrays would turn them into dark bits that a reopened project lacks.
    image.SizePixelMatrix(RoundHalfEven(image.Width()), RoundHalfEven(image.Height()), *m_project.displayContext());
    FillPixelMatrix(image, *m_project.displayContext(), picture);
    OpenPictureDialogFolder = QFileInfo(fullPath).absolutePath();
    emit inspectorRowTextChanged(opPicturePath, QFileInfo(fullPath).fileName());
    m_view->Refresh();
    return true;
}

} // namespace pw
