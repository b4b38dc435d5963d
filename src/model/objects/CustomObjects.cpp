/*
 * Reads, writes and stores custom objects: saved groups of diagram objects kept as component-text
 * files in a library folder and offered on the tools palette. An item file holds one object with
 * name, caption, category and optional PNG preview properties plus a diagram child. Reading checks
 * each property and parses the diagram once, so an item that holds no objects is rejected before
 * it reaches the palette. CustomObjectLibrary loads the folder's files, mirrors its items into the
 * BlockRegistry and remembers the ids it registered, so the next Register removes exactly those
 * before adding the current ones. Import and delete change the files on disk first, then the
 * registry and palette follow.
 */
#include "model/objects/CustomObjects.h"

#include "diagram/DiagramPainter.h"
#include "diagram/DiagramText.h"
#include "diagram/Registry.h"
#include "model/objects/ObjectPainters.h"
#include "model/ProjectServices.h"
#include "platform/ComponentText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace pw {

namespace {

// Property names of the stored item object, and the folder under the user folder that is used when
// the library is given none.
const QString kNameProperty = QStringLiteral("ItemName");
const QString kCaptionProperty = QStringLiteral("Caption");
const QString kCategoryProperty = QStringLiteral("Category");
const QString kPreviewProperty = QStringLiteral("Preview");
const QString kLibraryFolder = QStringLiteral("Libs/dlib_Default");

bool HasControlCharacters(const QString& text)
{
    // Code points below 0x20 and DEL count, so tabs and line breaks are refused too and a checked
    // text stays on one line.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A string property of the item, or fallback when it is absent. Throws for another kind of value.
QString StringProperty(const ComponentObject& object, const QString& name, const QString& fallback)
{
    const ComponentValue* value = object.find(name);
    if (!value)
        return fallback;
    if (value->type != ComponentValue::Type::String)
        throw FileError(QStringLiteral("Invalid property value: %1").arg(name));
    return value->text;
}

// A shown text (caption, category): not empty, one line, of a sensible length.
QString ShownText(const ComponentObject& object, const QString& name, const QString& fallback)
{
    // The text is trimmed before the checks, so " Pumps " is kept as "Pumps", while a fallback
    // that is empty still throws.
    const QString text = StringProperty(object, name, fallback).trimmed();
    if (text.isEmpty() || text.size() > kMaxLibraryItemNameLength || HasControlCharacters(text))
        throw FileError(QStringLiteral("Invalid property value: %1").arg(name));
    return text;
}

// Only display settings are copied, not controls, so a temporary diagram reads text with the same
// context and layers as the source.
void CopyDiagramSettings(const Diagram& from, Diagram& to)
{
    to.Color = from.Color;
    to.BorderColor = from.BorderColor;
    to.Grid = from.Grid;
    to.Page = from.Page;
    to.Zoom = from.Zoom;
    to.Layers = from.Layers;
    to.ActiveLayers = from.ActiveLayers;
    to.Context = from.Context;
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A failed save leaves the bytes empty, which the writer and PreviewImage both treat as no
    // preview.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// ----- items -------------------------------------------------------------------------------------

QImage LibraryItem::PreviewImage() const
{
    if (Preview.isEmpty())
        return {};
    QByteArray bytes = Preview;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the image header, so an oversized picture is refused before any pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPreviewSide || size.height() > kMaxPreviewSide)
        return {};
    return reader.read();
}

bool IsValidLibraryItemName(const QString& name)
{
    // The name becomes the item's file name in the library folder, so separators, "." and "..",
    // surrounding spaces and control characters are all refused.
    return !name.isEmpty() && name.size() <= kMaxLibraryItemNameLength && name == name.trimmed() &&
           name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') && !name.contains(u'\\') &&
           !HasControlCharacters(name);
}

LibraryItem ReadLibraryItemText(const QString& text, const CreationContext* context)
{
    const ComponentObject stored = ReadComponentText(text);
    if (stored.className.compare(kLibraryItemClass, Qt::CaseInsensitive) != 0)
        throw FileError(QStringLiteral("This is not a custom object file."));
    LibraryItem item;
    item.Name = StringProperty(stored, kNameProperty, QString());
    if (!IsValidLibraryItemName(item.Name))
        throw FileError(QStringLiteral("The custom object's name \"%1\" cannot be a file name in the library folder.")
                            .arg(item.Name.left(kMaxLibraryItemNameLength)));
    // The caption falls back to the name when the property is absent.
    item.Caption = ShownText(stored, kCaptionProperty, item.Name);
    item.Category = ShownText(stored, kCategoryProperty, item.Category);
    if (const ComponentValue* preview = stored.find(kPreviewProperty)) {
        if (preview->type != ComponentValue::Type::Binary)
            throw FileError(QStringLiteral("Invalid property value: %1").arg(kPreviewProperty));
        item.Preview = preview->binary();
    }
    // Only the first diagram child is used; any other children are dropped when the text is
    // rewritten below.
    const auto diagram = std::find_if(stored.children.begin(), stored.children.end(), [](const ComponentObject& child) {
        return child.className.compare(QLatin1String(kDiagramClassName), Qt::CaseInsensitive) == 0;
    });
    if (diagram == stored.children.end())
        throw FileError(QStringLiteral("The custom object holds no objects."));
    // Read once here, so that an item on the palette can always be placed.
    Diagram check;
    ReadDiagramObject(*diagram, check, context);
    if (check.ControlCount() == 0)
        throw FileError(QStringLiteral("The custom object holds no objects."));
    // The stored text is the diagram object written again, not the raw input.
    item.Text = WriteComponentText(*diagram);
    return item;
}

LibraryItem ReadLibraryItemFile(const QString& path, const CreationContext* context)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    // The size is checked before the file is read, so an overlarge file is never loaded into
    // memory.
    if (info.size() > kMaxComponentTextBytes)
        throw FileError(QStringLiteral("%1: the file is too large for a custom object.").arg(shown));
    try {
        LibraryItem item = ReadLibraryItemText(DecodeCp1252(ReadFileBytes(path)), context);
        item.FileName = info.absoluteFilePath();
        return item;
    } catch (const FileError& e) {
        // Every reading error is prefixed with the native path, so the skipped list in Load names
        // each file.
        throw FileError(shown + QStringLiteral(": ") + e.message());
    }
}

QString WriteLibraryItemText(const LibraryItem& item)
{
    ComponentObject o;
    o.name = QStringLiteral("LibraryItem");
    o.className = kLibraryItemClass;
    o.set(kNameProperty, ComponentValue::String(item.Name));
    // An empty caption is written as the name, matching the fallback used when reading.
    o.set(kCaptionProperty, ComponentValue::String(item.Caption.isEmpty() ? item.Name : item.Caption));
    o.set(kCategoryProperty, ComponentValue::String(item.Category));
    if (!item.Preview.isEmpty())
        o.set(kPreviewProperty, ComponentValue::Binary(item.Preview));
    // The item's text is parsed back to nest it as a child, so Text must be valid component text
    // or this throws.
    o.children.push_back(ReadComponentText(item.Text));
    return WriteComponentText(o);
}

void WriteLibraryItemFile(const QString& path, const LibraryItem& item)
{
    QByteArray bytes;
    QChar bad;
    // EncodeCp1252 reports the first character it cannot store, which is quoted in the error.
    if (!EncodeCp1252(WriteLibraryItemText(item), bytes, &bad))
        throw FileError(QStringLiteral("The character \"%1\" cannot be stored in a custom object file.").arg(bad));
    WriteFileBytes(path, bytes);
}

LibraryItem MakeLibraryItem(const Diagram& diagram, const DiagramControl& root, const QString& name,
                            const QString& category, const DisplayColors& colors)
{
    LibraryItem item;
    item.Name = name;
    item.Caption = name;
    item.Category = category;
    // Only the root's control tree is written; reading it back into a settings copy lets the
    // preview show just those objects.
    item.Text = ControlTreeText(diagram, root);
    Diagram copy;
    CopyDiagramSettings(diagram, copy);
    ReadDiagramText(item.Text, copy, diagram.Context.get());
    item.Preview = PngBytes(ControlsPicture(copy, kLibraryPreviewSize, colors));
    return item;
}

QImage ControlsPicture(const Diagram& diagram, int size, const DisplayColors& colors)
{
    RegisterObjectPainters();
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QRectF bounds;
    for (const DiagramControl* c : diagram.Controls())
        bounds = bounds.isNull() ? c->Bounds() : bounds.united(c->Bounds());
    // At least 1 so the scale never divides by zero.
    const double extent = std::max({bounds.width(), bounds.height(), 1.0});
    PaintOptions options;
    // Two pixels of margin on each side: size 64 and extent 200 give scale 60/200 = 0.3.
    options.Scale = (size - 4) / extent;
    options.PaintBackground = false;
    options.AntialiasShapes = true;
    options.DrawColor = colors.Draw;
    options.ClearColor = colors.Clear;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    // The dark rounded backdrop is drawn in image coordinates, before the translation below.
    p.drawRoundedRect(QRectF(0, 0, size, size), 3, 3);
    // Centres the scaled bounds: width 200, height 100 at left 50, top 20 with scale 0.3 in a 64
    // image give (64-60)/2-15 = -13 and (64-30)/2-6 = 11.
    p.translate((size - bounds.width() * options.Scale) / 2 - bounds.left() * options.Scale,
                (size - bounds.height() * options.Scale) / 2 - bounds.top() * options.Scale);
    PaintDiagram(diagram, p, options);
    return image;
}

LibraryObject CreateObjectFromLibraryText(const QString& text, const QString& id, const Diagram& like)
{
    Diagram temporary;
    CopyDiagramSettings(like, temporary);
    ReadDiagramText(text, temporary, like.Context.get());
    if (temporary.ControlCount() == 0)
        throw FileError(QStringLiteral("The custom object holds no objects."));
    DiagramControl* first = temporary.Control(0);
    GroupBlock* group = first->outermostGroup();
    LibraryObject object;
    object.Id = id;
    // The result is the first control's outermost group when it has one, else the first control
    // alone.
    object.Result = group ? group : first;
    // Only the object and what it holds come along; anything else in the text is freed with the
    // temporary diagram's leftovers.
    for (std::unique_ptr<DiagramControl>& c : temporary.TakeControls()) {
        // Kept controls are the result and, for a group, what the group contains; the rest go out
        // of scope here.
        const bool inside = c.get() == object.Result || (group && group->Contains(c.get()));
        if (inside) {
            c->AfterRestore();
            object.Controls.push_back(std::move(c));
        }
    }
    return object;
}

// ----- the library -------------------------------------------------------------------------------

CustomObjectLibrary::CustomObjectLibrary(QString folder) : m_folder(std::move(folder)) {}

QString CustomObjectLibrary::Folder() const
{
    // An empty folder string selects the default library folder under the user folder.
    return m_folder.isEmpty() ? UserDir() + u'/' + kLibraryFolder : m_folder;
}

QStringList CustomObjectLibrary::Load(const CreationContext* context)
{
    // The old items are cleared first, so an unreadable folder leaves an empty library.
    m_items.clear();
    QStringList skipped;
    const QDir folder(Folder());
    // Files come sorted by name ignoring case, so when two files hold the same item name the
    // alphabetically first is kept and the other is reported.
    const QFileInfoList files =
        folder.entryInfoList({u'*' + kCustomObjectExt}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        try {
            LibraryItem item = ReadLibraryItemFile(file.absoluteFilePath(), context);
            // Find ignores case, so "Valve" and "valve" count as duplicates.
            if (Find(item.Name)) {
                skipped << QStringLiteral("%1: an object named \"%2\" is already in the library.")
                               .arg(QDir::toNativeSeparators(file.absoluteFilePath()), item.Name);
                continue;
            }
            m_items.push_back(std::move(item));
        } catch (const FileError& e) {
            skipped << e.message();
        }
    }
    // Registering runs even when nothing loaded, so stale entries from an earlier load are
    // removed.
    Register();
    if (!skipped.isEmpty())
        dmDialogs().ShowErrorDialog(
            QStringLiteral("Custom objects"),
            QStringLiteral("These custom objects could not be read and are left off the tools palette."),
            skipped.join(u'\n'));
    return skipped;
}

const LibraryItem* CustomObjectLibrary::Find(const QString& name) const
{
    for (const LibraryItem& item : m_items)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

const LibraryItem* CustomObjectLibrary::FindByCaption(const QString& caption) const
{
    for (const LibraryItem& item : m_items)
        if (item.Caption == caption)
            return &item;
    return nullptr;
}

void CustomObjectLibrary::Register()
{
    BlockRegistry& registry = BlockRegistry::Instance();
    // Only ids this library registered are removed, leaving other registry entries in place.
    for (const QString& id : m_registered)
        registry.RemoveAt(registry.IndexOf(id));
    m_registered.clear();
    for (const LibraryItem& item : m_items) {
        registry.Register({item.RegistryId(), item.Caption, item.Category, {}, item.Text});
        m_registered << item.RegistryId();
    }
}

void CustomObjectLibrary::Reload(LibraryPalette* palette)
{
    // Loads with the default creation context, then rebuilds the palette from the registry.
    Load();
    if (palette)
        palette->RebuildPalette();
}

int CustomObjectLibrary::IndexOfLibraryItem(const QString& id)
{
    return BlockRegistry::Instance().IndexOf(id);
}

bool CustomObjectLibrary::ImportCustomObject(ProjectFileDialogs& dialogs, LibraryPalette* palette)
{
    const QString fileName = dialogs.GetOpenFileName(ProjectFileDialogs::Kind::CustomObject, QString());
    // A cancelled dialog or a path that is not a file returns false with no message.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QString name;
    try {
        // The file is read here only to learn its name; ImportObjectFile reads it again.
        name = ReadLibraryItemFile(fileName).Name;
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Import object"), QStringLiteral("The file is not a custom object."),
                                    e.message());
        return false;
    }
    // Overwriting asks first when the name is in the library or a file of that name already sits
    // in the folder; answering No leaves everything as it was.
    if ((Find(name) || QFileInfo::exists(Folder() + u'/' + name + kCustomObjectExt)) &&
        dmDialogs().MessageBox(QStringLiteral("There is already object with this name. Would you like to override it?"),
                               MsgIcon::Warning, MsgButtons::YesNo) != mrYes)
        return false;
    return ImportObjectFile(fileName, palette);
}

bool CustomObjectLibrary::ImportObjectFile(const QString& fileName, LibraryPalette* palette)
{
    bool imported = false;
    try {
        // The file goes in under its item's name, which is a plain file name by now.
        const LibraryItem item = ReadLibraryItemFile(fileName);
        QDir().mkpath(Folder());
        const QString target = QFileInfo(Folder() + u'/' + item.Name + kCustomObjectExt).absoluteFilePath();
        // The raw bytes are copied, so the library file is identical to the imported one.
        const QByteArray bytes = ReadFileBytes(fileName);
        const LibraryItem* old = Find(item.Name);
        // The old file name is taken before Reload, which replaces the items and leaves old
        // dangling.
        const QString oldFile = old ? old->FileName : QString();
        WriteFileBytes(target, bytes);
        // An item with this name stored under another file name is removed, so the name is not
        // loaded twice.
        if (!oldFile.isEmpty() && oldFile != target)
            QFile::remove(oldFile);
        imported = true;
    } catch (const FileError& e) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Import object"),
                                    QStringLiteral("The object could not be imported."), e.message());
    }
    // Reload runs after a failure too, keeping the palette in step with the folder.
    Reload(palette);
    if (imported)
        dmDialogs().ShowInfoDialog(QStringLiteral("Import object"),
                                   QStringLiteral("Object is imported. You can find it on the tools palette."),
                                   QString());
    return imported;
}

bool CustomObjectLibrary::CanDeleteCustomObject(const LibraryPalette* palette)
{
    if (!palette || palette->SelectedButton().isEmpty())
        return false;
    const QString category = palette->SelectedCategory();
    // Items in the Common and Basic categories cannot be deleted.
    return category != QLatin1String("Common") && category != QLatin1String("Basic");
}

bool CustomObjectLibrary::DeleteCustomObject(LibraryPalette* palette)
{
    if (dmDialogs().ShowWarningDialog(
            QStringLiteral("Delete custom object"),
            QStringLiteral("Are you sure you want to delete selected object from tool palette?"),
            QStringLiteral("NOTE: OBJECT WILL BE DELETED PERMANENTLY.")) != mrYes)
        return false;
    // The deletability check is repeated after the confirmation, so a missing palette or selection
    // still stops here.
    if (!CanDeleteCustomObject(palette))
        return false;
    // The selected button shows a caption, so the item is found by caption; with shared captions
    // the first item is taken.
    const LibraryItem* item = FindByCaption(palette->SelectedButton());
    if (!item || !QFileInfo::exists(item->FileName))
        return false;
    if (!QFile::remove(item->FileName)) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Delete custom object"),
                                    QStringLiteral("The object could not be deleted."),
                                    QDir::toNativeSeparators(item->FileName));
        return false;
    }
    BlockRegistry::Instance().RemoveAt(IndexOfLibraryItem(item->RegistryId()));
    // Dropping the id stops the next Register from trying to remove it again.
    m_registered.removeAll(item->RegistryId());
    // The index comes from pointer arithmetic; item is invalid after erase, so the registry work
    // above uses it first.
    m_items.erase(m_items.begin() + (item - m_items.data()));
    palette->ClearSelectedButton();
    palette->RebuildPalette();
    return true;
}

} // namespace pw
