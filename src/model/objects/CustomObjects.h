#pragma once
// Custom objects: single objects or groups kept as files of the object library ("Default"), which
// the object palette offers beside the twelve object kinds. The library folder is
// "Libs/dlib_Default" in the user folder; each item is one ".vto" file there, in component text:
//
//   object LibraryItem: TPanelwrightLibraryItem
//     ItemName = 'Red Button'
//     Caption = 'Red Button'
//     Category = 'Custom'
//     Preview = {
//       89504E47...}
//     object Diagram1: TatDiagram
//       object Button1: TDgrButton
//         ...
//       end
//     end
//   end
//
// ItemName names the item and its file ("<ItemName>.vto"); Caption is the palette button's text
// (the item's name when absent), Category the palette category it shows under ("Custom" when
// absent), Preview an optional PNG, JPEG or BMP picture for the button, and the one nested
// TatDiagram object holds the object, or the group with every control inside it, as the
// clipboard stores copied objects.
#include "diagram/Diagram.h"
#include "model/objects/DisplayContext.h"
#include "platform/FileError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class Project;
class ProjectFileDialogs;

inline const QString kCustomObjectExt = QStringLiteral(".vto");
inline const QString kLibraryItemClass = QStringLiteral("TPanelwrightLibraryItem");
// The registry identifier of a library item: this prefix and its name.
inline const QString kLibraryIdPrefix = QStringLiteral("LIB_");
constexpr int kMaxLibraryItemNameLength = 120;
// Preview pictures larger than this (either side, pixels) are not decoded.
constexpr int kMaxPreviewSide = 1024;
constexpr int kLibraryPreviewSize = 24;

struct LibraryItem {
    QString Name;
    QString Caption;
    QString Category = QStringLiteral("Custom");
    QByteArray Preview; // the picture file's bytes, or empty
    QString Text;       // the TatDiagram object of the object or group, as component text
    QString FileName;   // the file the item was read from (empty for an item not read)

    QString RegistryId() const { return kLibraryIdPrefix + Name; }
    // The preview decoded, or a null image (none, not decodable, or too large).
    QImage PreviewImage() const;
};

// An item name is used as a file name inside the library folder: not empty, at most
// kMaxLibraryItemNameLength characters, no path separators, no control characters, not "." or
// "..", and no blanks at either end.
bool IsValidLibraryItemName(const QString& name);

// The item in the file's text. Throws FileError naming what is wrong; the objects are read with
// the registered classes, so an item that reads here can be placed.
LibraryItem ReadLibraryItemText(const QString& text, const CreationContext* context = nullptr);
// The same from a file (at most kMaxComponentTextBytes long); the error names the file.
LibraryItem ReadLibraryItemFile(const QString& path, const CreationContext* context = nullptr);
QString WriteLibraryItemText(const LibraryItem& item);
// Writes the file whole. Throws FileError.
void WriteLibraryItemFile(const QString& path, const LibraryItem& item);

// An item of an object (or group, with everything inside it) of a diagram, with a preview
// picture drawn in the display's colours.
LibraryItem MakeLibraryItem(const Diagram& diagram, const DiagramControl& root, const QString& name,
                            const QString& category, const DisplayColors& colors);

// A square picture of every control of the diagram, drawn in the display's colours on a dark
// rounded field and scaled to fit (the palette's buttons).
QImage ControlsPicture(const Diagram& diagram, int size, const DisplayColors& colors);

// A design object built from a library item's stored text, not in any diagram: the object (for a
// group member its outermost group) and the controls that go with it, in list order (members
// before their group). Built in a temporary diagram with the settings and zoom of like.
struct LibraryObject {
    std::vector<std::unique_ptr<DiagramControl>> Controls;
    DiagramControl* Result = nullptr;
    QString Id; // the registry identifier it was built from
};
// Throws FileError for text that does not read or holds no object.
LibraryObject CreateObjectFromLibraryText(const QString& text, const QString& id, const Diagram& like);

// What the library commands need of the object palette.
class LibraryPalette {
public:
    virtual ~LibraryPalette() = default;
    // The button the last click selected and its category; empty when none.
    virtual QString SelectedButton() const = 0;
    virtual QString SelectedCategory() const = 0;
    virtual void ClearSelectedButton() = 0;
    virtual void RebuildPalette() = 0;
};

// The custom-object library "Default": its items, their registry entries and the commands
// that change it.
class CustomObjectLibrary {
public:
    // An empty folder stands for "Libs/dlib_Default" in the user folder.
    explicit CustomObjectLibrary(QString folder = {});

    QString Folder() const;
    // Reads every ".vto" file of the folder (by name); a file that does not read, or names an
    // item already read, is left out and named in the returned messages. Then registers the items
    // with the block registry in place of those registered before.
    QStringList Load(const CreationContext* context = nullptr);
    const std::vector<LibraryItem>& Items() const { return m_items; }
    // The item with that name (letter case ignored), or none.
    const LibraryItem* Find(const QString& name) const;
    // The item whose palette button shows that caption, or none.
    const LibraryItem* FindByCaption(const QString& caption) const;

    // Import Object: asks for a file and copies it into the library (after asking when an item of
    // that name is there); returns whether the library changed.
    bool ImportCustomObject(ProjectFileDialogs& dialogs, LibraryPalette* palette);
    bool ImportObjectFile(const QString& fileName, LibraryPalette* palette);
    // Delete Custom Object: enabled while a button of a category other than "Common" and "Basic"
    // is selected.
    static bool CanDeleteCustomObject(const LibraryPalette* palette);
    bool DeleteCustomObject(LibraryPalette* palette);
    // The position of a library item's entry in the block registry, or -1.
    static int IndexOfLibraryItem(const QString& id);

private:
    void Register();
    void Reload(LibraryPalette* palette);

    QString m_folder;
    std::vector<LibraryItem> m_items;
    QStringList m_registered; // the registry identifiers of the last registration
};

} // namespace pw
