/*
 * Keeps the project's resource collection: a hidden screen whose diagram holds image objects and
 * label objects standing for the collection's images and fonts, read from and written to a diagram
 * text file. The file can be set as deferred, and is then read only when first needed: on the
 * dialog's first activation, in GetResourceDiagram, or before a save. A dialog session works on
 * row lists rebuilt from the diagram. BeginDialog or FirstActivation snapshots them, and adds and
 * removals are only recorded by row id. ApplyOk then creates and deletes the diagram objects,
 * reporting progress, and marks the collection for saving. EndDialog restores the snapshot on
 * cancel and drops the recorded work.
 */
#include "model/ResourceCollection.h"

#include "diagram/DiagramText.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <algorithm>

namespace pw {

namespace {

// Every object name made here starts with this, followed by a class base and a number.
const QString kNamePrefix = QStringLiteral("_Resource_Collection_");

// "TDgrLabel" -> "Label", "TMyScreen" -> "Screen", "TatDiagram" -> "Diagram". Earlier versions
// cut four letters from every class and stored "_Resource_Collection_iagram001"; such files still
// read, as the collection's diagram keeps its own name when a file is loaded.
QString BaseOf(const QString& className)
{
    for (const QLatin1String prefix : {QLatin1String("TDgr"), QLatin1String("TMy"), QLatin1String("Tat")})
        if (className.startsWith(prefix))
            return className.mid(prefix.size());
    // A class without any of the three prefixes loses only its first letter, so "TFoo" gives
    // "Foo".
    return className.mid(1);
}

// Gives the percentages at which to report progress over count items. A percentage is kept when it
// passes a threshold that starts at -1 and rises by 10 with each kept value. For count 4 and
// firstIndex 1 this gives 25, 50, 75, 100. For count 100 and firstIndex 0 it gives 0, 10, ..., 90,
// and then 100 is appended.
std::vector<int> ThresholdProgress(int count, int firstIndex)
{
    std::vector<int> out;
    int threshold = -1;
    for (int i = 0; i < count; ++i) {
        const int percent = (i + firstIndex) * 100 / count;
        if (percent > threshold) {
            out.push_back(percent);
            threshold += 10;
        }
    }
    // The count guard keeps back() off an empty vector. Every non-empty result ends at 100.
    if (count > 0 && out.back() != 100)
        out.push_back(100);
    return out;
}

QString ImageType(const QString& path)
{
    // The suffix is upper-cased, so "a.jpg" and "A.JPG" both give "JPG". Any other suffix gives an
    // empty type, which AddImages rejects as unsupported.
    const QString ext = u'.' + QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String(".BMP"))
        return QStringLiteral("BMP");
    if (ext == QLatin1String(".JPG"))
        return QStringLiteral("JPG");
    if (ext == QLatin1String(".JPEG"))
        return QStringLiteral("JPEG");
    return {};
}

QString StyleName(int style)
{
    const QString name = GetFontStyleName(style);
    // An empty style name is shown as "Regular".
    return name.isEmpty() ? QStringLiteral("Regular") : name;
}

template <typename Row>
void RemoveRows(std::vector<Row>& rows, std::vector<int> indexes, std::vector<int>& pendingAdds,
                std::vector<std::pair<DiagramControl*, QString>>& removed)
{
    // Indexes are sorted and deduplicated, then walked from the highest down, so erasing a row
    // never shifts an index still to be handled.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const int index = *it;
        if (index < 0 || index >= int(rows.size()) || rows[index].IsEmpty())
            continue;
        Row& row = rows[index];
        // A row with an object becomes a removal that ApplyOk carries out. A row without one was
        // only added in this session, so its id is simply dropped from the pending adds.
        if (row.Object)
            removed.emplace_back(row.Object, row.Name);
        else
            std::erase(pendingAdds, row.Id);
        // Every list keeps at least one row, the empty placeholder.
        if (rows.size() == 1)
            row = Row{}; // the last data row is emptied, not deleted
        else
            rows.erase(rows.begin() + index);
    }
}

template <typename Row>
int DataRowCount(const std::vector<Row>& rows)
{
    // A lone empty placeholder counts as zero rows, so the caption reads "Image List (0)".
    return rows.size() == 1 && rows.front().IsEmpty() ? 0 : int(rows.size());
}

template <typename Row>
Row& NewRow(std::vector<Row>& rows, int& index)
{
    // The lone placeholder is filled before any row is appended. index receives the position of
    // the row that was used.
    if (rows.size() == 1 && rows.front().IsEmpty()) {
        index = 0;
        return rows.front();
    }
    rows.emplace_back();
    index = int(rows.size()) - 1;
    return rows.back();
}

template <typename Row>
std::vector<int> AllRows(const std::vector<Row>& rows)
{
    // Indexes 0 to size-1, used to remove every row.
    std::vector<int> all(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        all[i] = int(i);
    return all;
}

} // namespace

std::vector<int> CreationProgress(int count)
{
    // Creation reports after each item, so its percentages count items from 1. Deletion reports
    // before each item, so its percentages count from 0.
    return ThresholdProgress(count, 1);
}
std::vector<int> DeletionProgress(int count)
{
    return ThresholdProgress(count, 0);
}

ResourceCollection::ResourceCollection(const Project& project) : m_project(project)
{
    // The screen must exist before names are chosen, because UniqueObjectName reads the names the
    // screen already holds.
    m_screen = std::make_unique<TMyScreen>(project.displayContext());
    m_screen->Name = UniqueObjectName(QStringLiteral("TMyScreen"));
    m_screen->Diagram->Name = UniqueObjectName(QStringLiteral("TatDiagram"));
}

ResourceCollection::~ResourceCollection() = default;

// ----- names, folders, progress ------------------------------------------------------------------

QString ResourceCollection::ProjectFolder() const
{
    // Empty while the project has no file name.
    return m_project.ProjectFileName().isEmpty() ? QString() : QFileInfo(m_project.ProjectFileName()).absolutePath();
}

QString ResourceCollection::UniqueObjectName(const QString& className) const
{
    // Names are compared in lower case against the screen, its diagram and every diagram control.
    QSet<QString> used;
    if (m_screen) {
        used.insert(m_screen->Name.toLower());
        used.insert(m_screen->Diagram->Name.toLower());
        const TatDiagram& d = *m_screen->Diagram;
        for (int i = 0; i < d.ControlCount(); ++i)
            used.insert(d.Control(i)->Name.toLower());
    }
    const QString stem = kNamePrefix + BaseOf(className) + QStringLiteral("00");
    // The number follows a fixed "00", so 1 gives "...Image001" and 10 gives "...Image0010". The
    // loop ends because only finitely many names are in use.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

void ResourceCollection::ReportProgress(const QString& text, int percent) const
{
    // Without a callback, progress is not reported.
    if (OnProgress)
        OnProgress(text, percent);
}

int ResourceCollection::ObjectCount() const
{
    return m_screen->Diagram->ControlCount();
}

// ----- the store -----------------------------------------------------------------------------------

bool ResourceCollection::HasResources() const
{
    // A deferred file that has not been read counts as having resources, without being read.
    return ObjectCount() > 0 || FilePending;
}

void ResourceCollection::SetResourceCollectionFile(const QString& fileName, bool deferred)
{
    // Clearing FileLoaded makes a later GetResourceDiagram or save read the new file. A file that
    // is not deferred is read now, with progress only while the dialog is visible.
    FileLoaded = false;
    CollectionFile = fileName;
    FilePending = deferred;
    if (!deferred)
        LoadResourceCollection(fileName, DialogVisible);
}

const TMyScreen* ResourceCollection::GetResourceDiagram(bool loadPending)
{
    // The file is read at most once per setting of it. Otherwise the diagram is returned as it
    // stands, possibly empty.
    if (loadPending && !FileLoaded && !CollectionFile.isEmpty())
        LoadResourceCollection(CollectionFile, false);
    return m_screen.get();
}

void ResourceCollection::RefillPixelMatrices()
{
    // After a read, each image object's pixel matrix is sized to the display, and its picture is
    // loaded relative to the project folder. Labels are left as read.
    const DisplayContext& context = *m_project.displayContext();
    const QString folder = ProjectFolder();
    TatDiagram& d = *m_screen->Diagram;
    for (int i = 0; i < d.ControlCount(); ++i)
        if (auto* image = dynamic_cast<TDgrImage*>(d.Control(i))) {
            image->SizePixelMatrix(context.DisplayWidth, context.DisplayHeight, context);
            if (!image->PicturePath.isEmpty())
                LoadImagePixels(*image, context, folder);
        }
}

bool ResourceCollection::LoadResourceCollection(const QString& fileName, bool showProgress)
{
    // A missing file returns false and leaves the diagram and FileLoaded untouched.
    if (!QFileInfo(fileName).isFile())
        return false;
    if (showProgress)
        ReportProgress(QStringLiteral("Loading..."), 50);
    // FileLoaded is set before reading and reset if a FileError occurs. Other exceptions pass
    // through with it still set.
    FileLoaded = true;
    bool ok = true;
    try {
        // Stored objects bring their names; the diagram keeps its own.
        DisplayContext reading = *m_project.displayContext();
        reading.UniqueName = nullptr;
        const QString name = m_screen->Diagram->Name;
        m_screen->Diagram->Clear();
        ReadDiagramText(ReadTextFile(fileName), *m_screen->Diagram, &reading);
        m_screen->Diagram->Name = name;
        RefillPixelMatrices();
    } catch (const FileError&) {
        FileLoaded = false;
        ok = false;
    }
    // The 100% report is sent even when the read failed.
    if (showProgress)
        ReportProgress(QStringLiteral("Loading..."), 100);
    return ok;
}

void ResourceCollection::SaveResourceCollection(const QString& fileName, bool force)
{
    // Nothing is written unless forced or changed by ApplyOk.
    if (!force && !m_needsSaving)
        return;
    // A deferred file that has not been read is read first, so the write keeps its objects instead
    // of writing an empty diagram.
    if (FilePending && !FileLoaded)
        LoadResourceCollection(CollectionFile, false);
    // Written whole through a temporary file; a failure leaves NeedsSaving set for the next save.
    WriteTextLines(fileName, SplitLines(WriteDiagramText(*m_screen->Diagram)));
    m_needsSaving = false;
}

void ResourceCollection::ResetResourceCollection()
{
    // Each list goes back to its single empty placeholder row.
    m_images = {CollectionImageRow{}};
    m_fonts = {CollectionFontRow{}};
    m_screen->Diagram->Clear();
    ClearPending();
    FilePending = FileLoaded = ChangedOnOk = DialogVisible = false;
    m_needsSaving = false;
    CollectionFile.clear();
}

// ----- the dialog's session ----------------------------------------------------------------------

void ResourceCollection::ClearPending()
{
    m_pendingImageAdds.clear();
    m_pendingFontAdds.clear();
    m_pendingImageRemovals.clear();
    m_pendingFontRemovals.clear();
    m_hasSnapshot = false;
    m_imageSnapshot.clear();
    m_fontSnapshot.clear();
    // -1 means no row has been added or chosen in this session.
    m_lastImageRow = m_lastFontRow = -1;
}

void ResourceCollection::BeginDialog()
{
    ClearPending();
    ChangedOnOk = false;
    // With a deferred file, the snapshot is left to FirstActivation, which fills the lists from
    // the file once it has been read.
    if (!FilePending) {
        m_imageSnapshot = m_images;
        m_fontSnapshot = m_fonts;
        m_hasSnapshot = true;
    }
}

void ResourceCollection::FirstActivation()
{
    if (!FilePending)
        return;
    // FilePending is cleared only after a successful read. The lists are rebuilt in any case, from
    // whatever the diagram holds.
    if (FileLoaded || LoadResourceCollection(CollectionFile, true))
        FilePending = false;
    RebuildLists();
    m_imageSnapshot = m_images;
    m_fontSnapshot = m_fonts;
    m_hasSnapshot = true;
}

void ResourceCollection::RebuildLists()
{
    m_images.clear();
    m_fonts.clear();
    const TatDiagram& d = *m_screen->Diagram;
    // One row per image object and per label object; other controls get no row. Rows made here
    // have id 0 and already point to their object.
    for (int i = 0; i < d.ControlCount(); ++i) {
        DiagramControl* control = d.Control(i);
        if (auto* image = dynamic_cast<TDgrImage*>(control)) {
            QString path = image->PicturePath;
            const qsizetype dot = path.indexOf(QLatin1String(".\\"));
            // A path holding ".\" is rebuilt under the project folder. ".\pic.bmp" with folder
            // "C:/P" becomes "C:/P\pic.bmp".
            if (dot >= 0)
                path = ProjectFolder() + path.left(dot) + u'\\' + path.mid(dot + 2);
            m_images.push_back({ExtractFileNameNoExt(path), ImageType(path), path, control, 0});
        } else if (auto* label = dynamic_cast<TDgrLabel*>(control)) {
            // The first text cell's font is used when the label has one, otherwise the label's own
            // font. The range is shown as "StartChar..EndChar", for example "32..127".
            const DiagramFont& font = label->TextCells.empty() ? label->Font : label->TextCells[0].Font;
            m_fonts.push_back(
                {font.Name, QString::number(font.Size),
                 QString::number(label->StartChar) + QStringLiteral("..") + QString::number(label->EndChar),
                 StyleName(font.Style), font.Style, control, 0});
        }
    }
    // An empty list gets its placeholder row.
    if (m_images.empty())
        m_images.emplace_back();
    if (m_fonts.empty())
        m_fonts.emplace_back();
}

void ResourceCollection::AddImages(const QStringList& files)
{
    const DisplayContext& context = *m_project.displayContext();
    // Each file is checked in turn: size readable, fits the display, valid name, path not already
    // listed regardless of case, supported type. A file failing any check is skipped and the rest
    // go on.
    for (const QString& file : files) {
        int width = 0, height = 0;
        if (!GetImageFileSize(file, width, height))
            continue;
        // For example, on a 320 x 240 display an image of 400 x 100 is rejected.
        if (width > context.DisplayWidth || height > context.DisplayHeight) {
            const QString text =
                QStringLiteral("Image width and height can not be greater than display width and height.");
            dmDialogs().ShowErrorDialog(QStringLiteral("Images size invalid."), text, text);
            continue;
        }
        if (!ValidateIdentifierName(file, QStringLiteral("picture")))
            continue;
        const bool listed = std::any_of(m_images.begin(), m_images.end(), [&](const CollectionImageRow& row) {
            return row.Path.compare(file, Qt::CaseInsensitive) == 0;
        });
        if (listed) {
            dmDialogs().MessageBox(QStringLiteral("Image path: ") + file + QStringLiteral(" is already in the list."));
            continue;
        }
        const QString type = ImageType(file);
        if (type.isEmpty()) {
            dmDialogs().MessageBox(QStringLiteral("Unsupported image format!"), MsgIcon::Error);
            continue;
        }
        // The row gets a fresh id and waits as a pending add. Its diagram object is made only in
        // ApplyOk.
        CollectionImageRow& row = NewRow(m_images, m_lastImageRow);
        row = {ExtractFileNameNoExt(file), type, file, nullptr, m_nextId++};
        m_pendingImageAdds.push_back(row.Id);
    }
}

void ResourceCollection::AddFont(const FontChoice& choice)
{
    CollectionFontRow& row = NewRow(m_fonts, m_lastFontRow);
    // The range text has the form "StartChar..EndChar", which CreateFontLabel splits back into its
    // two numbers.
    row = {choice.Name,
           choice.Size,
           choice.StartChar + QStringLiteral("..") + choice.EndChar,
           StyleName(choice.Style),
           choice.Style,
           nullptr,
           m_nextId++};
    m_pendingFontAdds.push_back(row.Id);
}

void ResourceCollection::RemoveImageRows(std::vector<int> rows)
{
    std::vector<std::pair<DiagramControl*, QString>> removed;
    RemoveRows(m_images, std::move(rows), m_pendingImageAdds, removed);
    for (auto& [object, name] : removed)
        m_pendingImageRemovals.push_back({object, name});
    // The last added row is forgotten after any removal, because row positions may have shifted.
    m_lastImageRow = -1;
}

void ResourceCollection::RemoveFontRows(std::vector<int> rows)
{
    std::vector<std::pair<DiagramControl*, QString>> removed;
    RemoveRows(m_fonts, std::move(rows), m_pendingFontAdds, removed);
    for (auto& [object, name] : removed)
        m_pendingFontRemovals.push_back({object, name});
    m_lastFontRow = -1;
}

void ResourceCollection::RemoveAllImages()
{
    RemoveImageRows(AllRows(m_images));
}
void ResourceCollection::RemoveAllFonts()
{
    RemoveFontRows(AllRows(m_fonts));
}

QString ResourceCollection::ImagePageCaption() const
{
    return QStringLiteral("Image List (%1)").arg(DataRowCount(m_images));
}

QString ResourceCollection::FontPageCaption() const
{
    return QStringLiteral("Font List (%1)").arg(DataRowCount(m_fonts));
}

// ----- OK ------------------------------------------------------------------------------------------

DiagramControl* ResourceCollection::CreateImageObject(const CollectionImageRow& row)
{
    // A picture file that has vanished yields no object; the row stays without one and is not
    // counted as a change.
    if (!QFileInfo(row.Path).isFile())
        return nullptr;
    DisplayContext context = *m_project.displayContext();
    context.UniqueName = nullptr;
    auto image = std::make_unique<TDgrImage>(context);
    image->Name = UniqueObjectName(image->ClassName());
    image->LoadPictureFile(row.Path);
    image->PicturePath = row.Path;
    int width = 0, height = 0;
    // The size comes from the image file when it can be read. The object is placed at 0,0 and
    // hidden.
    if (GetImageFileSize(row.Path, width, height)) {
        image->SetWidth(width);
        image->SetHeight(height);
    }
    image->SetLeft(0);
    image->SetTop(0);
    image->SetIsVisible(false);
    image->SizePixelMatrix(context.DisplayWidth, context.DisplayHeight, context);
    LoadImagePixels(*image, context, ProjectFolder());
    // The diagram takes ownership of the object and returns its pointer, which the row keeps.
    return m_screen->Diagram->AddControl(std::move(image));
}

DiagramControl* ResourceCollection::CreateFontLabel(const CollectionFontRow& row)
{
    DisplayContext context = *m_project.displayContext();
    context.UniqueName = nullptr;
    auto label = std::make_unique<TDgrLabel>(context);
    label->Name = UniqueObjectName(label->ClassName());
    label->SetLeft(0);
    label->SetTop(0);
    label->SetIsVisible(false);
    label->Font.Name = row.Name;
    label->Font.Size = row.Size.toInt();
    label->Font.Style = TFontStyles(row.StyleSet);
    label->Font.Color = clBlack;
    // The first text cell gets the same font, which RebuildLists reads back.
    if (!label->TextCells.empty())
        label->TextCells[0].Font = label->Font;
    // "32..127" splits into 32 and 127.
    const qsizetype dots = row.Range.indexOf(QLatin1String(".."));
    label->StartChar = row.Range.left(dots).toInt();
    label->EndChar = row.Range.mid(dots + 2).toInt();
    return m_screen->Diagram->AddControl(std::move(label));
}

void ResourceCollection::DeleteObjects(std::vector<PendingRemoval>& removals, const QString& text)
{
    // Progress is reported before each deletion. With 4 removals it reports 0, 25, 50 and 75, then
    // 100 once the loop is done. No 100 is reported for an empty list.
    const std::vector<int> steps = DeletionProgress(int(removals.size()));
    size_t step = 0;
    const int n = int(removals.size());
    for (int i = 0; i < n; ++i) {
        if (step < steps.size() && steps[step] == i * 100 / n && steps[step] != 100)
            ReportProgress(text, steps[step++]);
        m_screen->Diagram->RemoveControl(removals[i].Object);
    }
    if (n > 0)
        ReportProgress(text, 100);
    removals.clear();
}

bool ResourceCollection::ApplyOk()
{
    int changes = 0;
    // Each pending id is looked up in its row list. A created object is stored in the row and
    // counted. Progress is reported after each item at the CreationProgress percentages, so 4 adds
    // report 25, 50, 75 and 100.
    const auto create = [&](auto& rows, std::vector<int>& pending, const QString& text, auto make) {
        const std::vector<int> steps = CreationProgress(int(pending.size()));
        size_t step = 0;
        const int n = int(pending.size());
        for (int i = 0; i < n; ++i) {
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == pending[i]; });
            if (row != rows.end() && (row->Object = make(*row)))
                ++changes;
            const int percent = (i + 1) * 100 / n;
            if (step < steps.size() && steps[step] == percent)
                ReportProgress(text, steps[step++]);
        }
        pending.clear();
    };
    // Every queued removal counts as a change before any deletion is made.
    changes += int(m_pendingImageRemovals.size() + m_pendingFontRemovals.size());
    // Images are created before the removed images are deleted, and fonts follow in the same
    // order.
    create(m_images, m_pendingImageAdds, QStringLiteral("Importing images..."),
           [this](const CollectionImageRow& row) { return CreateImageObject(row); });
    DeleteObjects(m_pendingImageRemovals, QStringLiteral("Removing images..."));
    create(m_fonts, m_pendingFontAdds, QStringLiteral("Importing fonts..."),
           [this](const CollectionFontRow& row) { return CreateFontLabel(row); });
    DeleteObjects(m_pendingFontRemovals, QStringLiteral("Removing fonts..."));
    ChangedOnOk = changes > 0;
    // Only an OK that changed something marks the collection for saving and calls OnChanged.
    if (ChangedOnOk) {
        m_needsSaving = true;
        if (OnChanged)
            OnChanged();
    }
    return ChangedOnOk;
}

void ResourceCollection::EndDialog(bool okPressed)
{
    // On cancel only the row lists are restored. The diagram needs no undo, because objects are
    // created and deleted only in ApplyOk.
    if (!okPressed && m_hasSnapshot) {
        m_images = m_imageSnapshot;
        m_fonts = m_fontSnapshot;
    }
    ClearPending();
    DialogVisible = false;
}

} // namespace pw
