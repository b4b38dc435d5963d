#pragma once
// What a generation run turns into resources, and under which names: the pictures of the image
// objects and of the project's resource collection (TMyImageList, held by the run as
// GeneratorState::ProjectImages), the table of array identifiers that pictures and fonts share,
// and the list of problems the resources step reports to the user.
//
// Array identifiers: a picture is named after its file name, extension included, with blanks and
// dots turned into "_" (logo.bmp gives logo_bmp). A name that is still no identifier of the
// target languages (1.bmp, my-logo.bmp) is made into one by MakeIdentifier. A name already taken,
// in any letter case, by a picture or a font array gets "_1", "_2", ... (the first number whose
// result is free), so no two arrays of a program ever share a name.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class GeneratorState;
class TDgrImage;
class TDgrTextBlock;
class TMyScreen;

// The project's own fonts and pictures (the resource collection): the label objects whose fonts
// and the image objects whose pictures the generated program must hold besides those of the
// screens. A project without a collection gives none.
class ResourceCollectionSource {
public:
    virtual ~ResourceCollectionSource() = default;
    virtual std::vector<const TDgrImage*> pictures() const = 0;
    virtual std::vector<const TDgrTextBlock*> fonts() const = 0;
};

// The collection as the project keeps it: the image and label objects of its hidden screen, in
// diagram order. No screen: no resources.
class ScreenResourceCollection : public ResourceCollectionSource {
public:
    explicit ScreenResourceCollection(const TMyScreen* screen) : m_screen(screen) {}
    std::vector<const TDgrImage*> pictures() const override;
    std::vector<const TDgrTextBlock*> fonts() const override;

private:
    const TMyScreen* m_screen;
};

// The collection of the run's project (GenerationProject::ResourceCollection).
ScreenResourceCollection ResourceCollectionOf(const GeneratorState& g);

// The identifiers of a run's arrays, letter case ignored, each with its clash counter.
class ResourceIdentifiers {
public:
    // Registers a free name made from `identifier` (see the top of this file) and returns it.
    QString Register(const QString& identifier);
    bool Contains(const QString& identifier) const;

private:
    QHash<QString, int> m_counters; // lower-case identifier -> clash counter
};

// True when the text is an identifier of the three target languages: an ASCII letter or "_",
// then ASCII letters, digits and "_".
bool IsResourceIdentifier(const QString& text);

struct TImageInfo {
    QString Path; // as the first object gave it
    QString Identifier;
    std::vector<const TDgrImage*> Objects; // without repeats, the first one added first
};

struct TMyImageList {
    std::vector<TImageInfo> Items;   // in the order of registration
    QHash<QString, int> Paths;       // lower-case path -> position in Items
    ResourceIdentifiers Identifiers; // shared with the run's font arrays
    // Array identifiers of the designer's default font in this run (see MapDefaultFontName).
    QStringList DefaultFontArrays;

    // Registers the picture of an image object (see the top of this file); a path already known
    // (letter case ignored) only gains the object.
    void AddImage(const QString& path, const TDgrImage* object);
    // The array identifier of a picture path, or an empty text.
    QString GetImageIdentifier(const QString& path) const;
};

// The file name of a stored path, extension included: "\" and "/" separate folders, "X:" is a
// drive.
QString StoredFileName(const QString& path);

// The array identifier a picture file name gives before clashes are resolved.
QString PictureIdentifierBase(const QString& path);

// Step 5 of the run: a new ProjectImages with every image object of every screen (screens in
// project order, objects in diagram order) when the project uses image objects, then the
// pictures of the resource collection.
void CollectProjectImages(GeneratorState& g);
void CollectProjectImages(GeneratorState& g, const ResourceCollectionSource& collection);

// The problems of one resources step, told to the user together once the run is over.
struct ResourceProblems {
    QStringList Messages;
    void Add(const QString& message) { Messages.append(message); }
    bool IsEmpty() const { return Messages.isEmpty(); }
    // One text listing every problem under a heading; empty when there is none.
    QString Text() const;
};

} // namespace pw
