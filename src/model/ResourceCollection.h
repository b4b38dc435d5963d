#pragma once
// The project's resource collection: fonts and monochrome pictures the generated program must
// carry besides those the screens' objects use. They are kept as hidden label and image objects
// on a private screen that belongs to no screen list, stored in the ".ers" file beside the
// project as that screen's diagram in component text, and read by the code generator with the
// objects of the screens.
//
// The dialog's two lists and what its OK will do live here too, so that the editing rules can be
// driven without widgets; ResourceCollectionDialog only shows them.
#include "model/ProjectServices.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

class DiagramControl;
class Project;
class TMyScreen;

// One row of the image list. A row without a name and path is the empty row the list shows when
// it holds nothing.
struct CollectionImageRow {
    QString Name;                     // file name up to its first "."
    QString Type;                     // "BMP", "JPG" or "JPEG"
    QString Path;                     // full path
    DiagramControl* Object = nullptr; // its collection object, once that exists
    int Id = 0;                       // identifies a pending addition across removals
    bool IsEmpty() const { return Name.isEmpty() && Type.isEmpty() && Path.isEmpty(); }
};

struct CollectionFontRow {
    QString Name;
    QString Size;
    QString Range;    // first + ".." + last character code
    QString Style;    // style name, "Regular" for none
    int StyleSet = 0; // bold 1, italic 2, underline 4, strike-out 8
    DiagramControl* Object = nullptr;
    int Id = 0;
    bool IsEmpty() const { return Name.isEmpty() && Size.isEmpty() && Range.isEmpty() && Style.isEmpty(); }
};

// What the font selector gives back when it is confirmed.
struct FontChoice {
    QString Name;
    QString Size;
    QString StartChar;
    QString EndChar;
    int Style = 0;
};

class ResourceCollection : public ResourceCollectionStore {
public:
    // The project gives the display size, the project folder and the object registry.
    explicit ResourceCollection(const Project& project);
    ~ResourceCollection() override;

    // ----- the store (project writer and reader, code generator) -----
    // Writes the collection when force is set or it changed since the last save. A file named
    // but not read yet is read first, so that a forced save never writes an empty collection in
    // its place. Throws FileError when the file cannot be written; NeedsSaving then stays set.
    void SaveResourceCollection(const QString& fileName, bool force) override;
    void SetResourceCollectionFile(const QString& fileName, bool deferred) override;
    void ResetResourceCollection() override;
    bool HasResources() const override;
    bool NeedsSaving() const override { return m_needsSaving; }
    const TMyScreen* GetResourceDiagram(bool loadPending) override;
    // Reads the file into the collection; false when it does not exist or does not read.
    bool LoadResourceCollection(const QString& fileName, bool showProgress);

    const TMyScreen& CollectionScreen() const { return *m_screen; }
    int ObjectCount() const;

    QString CollectionFile;
    bool FilePending = false;
    bool FileLoaded = false;
    bool ChangedOnOk = false;
    bool DialogVisible = false; // set by the dialog while it is shown

    std::function<void(const QString& text, int percent)> OnProgress;
    std::function<void()> OnChanged;

    // ----- the dialog's session -----
    // Showing: pending lists cleared, snapshot taken unless a file is pending.
    void BeginDialog();
    // First activation: a pending file is read (with progress), the lists rebuilt, the snapshot taken.
    void FirstActivation();
    // Both lists from the collection objects, in diagram order.
    void RebuildLists();

    // "Add Images" with the chosen files; each refused file is reported (or passed over) alone.
    void AddImages(const QStringList& files);
    // "Add Font" with a confirmed choice.
    void AddFont(const FontChoice& choice);
    // Removes the rows at the given indexes ("Remove Image", "Remove Font").
    void RemoveImageRows(std::vector<int> rows);
    void RemoveFontRows(std::vector<int> rows);
    void RemoveAllImages();
    void RemoveAllFonts();

    // OK: the pending additions and removals applied; true when an object was created or deleted.
    bool ApplyOk();
    // Leaving the dialog: restores the lists from the snapshot unless OK was pressed; pending lists
    // and snapshot are cleared in every case.
    void EndDialog(bool okPressed);

    const std::vector<CollectionImageRow>& ImageRows() const { return m_images; }
    const std::vector<CollectionFontRow>& FontRows() const { return m_fonts; }
    QString ImagePageCaption() const;
    QString FontPageCaption() const;
    // The row added last (to select it); -1 when none was added.
    int LastAddedImageRow() const { return m_lastImageRow; }
    int LastAddedFontRow() const { return m_lastFontRow; }

private:
    struct PendingRemoval {
        DiagramControl* Object;
        QString Name;
    };

    QString ProjectFolder() const;
    QString UniqueObjectName(const QString& className) const;
    void ReportProgress(const QString& text, int percent) const;
    DiagramControl* CreateImageObject(const CollectionImageRow& row);
    DiagramControl* CreateFontLabel(const CollectionFontRow& row);
    void DeleteObjects(std::vector<PendingRemoval>& removals, const QString& text);
    void RefillPixelMatrices();
    void ClearPending();

    const Project& m_project;
    std::unique_ptr<TMyScreen> m_screen;
    bool m_needsSaving = false;
    int m_nextId = 1;
    int m_lastImageRow = -1;
    int m_lastFontRow = -1;

    std::vector<CollectionImageRow> m_images{CollectionImageRow{}};
    std::vector<CollectionFontRow> m_fonts{CollectionFontRow{}};
    std::vector<int> m_pendingImageAdds; // row ids in the order they were added
    std::vector<int> m_pendingFontAdds;
    std::vector<PendingRemoval> m_pendingImageRemovals;
    std::vector<PendingRemoval> m_pendingFontRemovals;
    bool m_hasSnapshot = false;
    std::vector<CollectionImageRow> m_imageSnapshot;
    std::vector<CollectionFontRow> m_fontSnapshot;
};

// The progress the collection reports while it creates (after each item i of n, counting from 1)
// or deletes (before each item i, counting from 0, and 100 after the last) n objects: a
// percentage is reported when it exceeds a threshold that starts at -1 and grows by 10 after each
// report; creation always ends at 100.
std::vector<int> CreationProgress(int count);
std::vector<int> DeletionProgress(int count);

} // namespace pw
