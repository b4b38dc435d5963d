/*
 * Gathers and names the run's resources. ScreenResourceCollection reads the image and label
 * objects of the collection screen. ResourceIdentifiers hands out array names that are unique
 * regardless of letter case, and TMyImageList draws on it when it registers each picture path
 * once. CollectProjectImages fills a new list from the screens and then from the collection.
 * StoredFileName and PictureIdentifierBase turn a stored path into the base name used before
 * clashes are resolved.
 */
#include "codegen/ResourceInventory.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/Screen.h"

#include <memory>

namespace pw {

namespace {

// Every object of a screen that is a T, in the order ScreenObjects gives them.
template <typename T>
std::vector<const T*> ObjectsOfScreen(const TMyScreen* screen)
{
    std::vector<const T*> objects;
    for (const ScreenObject& item : ScreenObjects(screen)) {
        if (const auto* object = dynamic_cast<const T*>(item.Object))
            objects.push_back(object);
    }
    return objects;
}

} // namespace

// ----- resource collection ------------------------------------------------------------------------

std::vector<const TDgrImage*> ScreenResourceCollection::pictures() const
{
    return ObjectsOfScreen<TDgrImage>(m_screen);
}

std::vector<const TDgrTextBlock*> ScreenResourceCollection::fonts() const
{
    std::vector<const TDgrTextBlock*> labels;
    for (const TDgrTextBlock* object : ObjectsOfScreen<TDgrTextBlock>(m_screen)) {
        // Only text blocks of kind Label count as collection fonts.
        if (object->Kind() == ObjectKind::Label)
            labels.push_back(object);
    }
    return labels;
}

ScreenResourceCollection ResourceCollectionOf(const GeneratorState& g)
{
    return ScreenResourceCollection(g.Project ? g.Project->ResourceCollection() : nullptr);
}

QString StoredFileName(const QString& path)
{
    // The last backslash, slash or colon ends the folder or drive part. When none is found the cut
    // is -1 and the whole path is kept. For example, C:\pics\logo.bmp and D:logo.bmp both give
    // logo.bmp.
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

// ----- identifiers ---------------------------------------------------------------------------------

bool IsResourceIdentifier(const QString& text)
{
    // MakeIdentifier leaves exactly the valid identifiers as they are; asked for every captioned
    // object of a generation, the check makes no string.
    return IsIdentifier(text);
}

QString ResourceIdentifiers::Register(const QString& identifier)
{
    QString name = identifier;
    // Example: with logo and logo_1 registered, registering logo raises logo's counter to 1, finds
    // logo_1 taken, raises it to 2 and returns logo_2. The counter stays on logo, so the next
    // clash starts at logo_3. The returned name keeps the caller's letter case.
    auto clash = m_counters.find(identifier.toLower());
    // A numbered name may itself be taken (a picture file named "logo_bmp_1"): count on.
    while (clash != m_counters.end()) {
        name = identifier + u'_' + QString::number(++clash.value());
        if (!m_counters.contains(name.toLower()))
            break;
    }
    m_counters.insert(name.toLower(), 0);
    return name;
}

bool ResourceIdentifiers::Contains(const QString& identifier) const
{
    return m_counters.contains(identifier.toLower());
}

// ----- pictures ------------------------------------------------------------------------------------

QString PictureIdentifierBase(const QString& path)
{
    QString name = StoredFileName(path);
    // Example: "my logo.v2.png" becomes my_logo_v2_png. A result that is still invalid goes
    // through MakeIdentifier.
    name.replace(u' ', u'_').replace(u'.', u'_');
    return IsResourceIdentifier(name) ? name : MakeIdentifier(name);
}

void TMyImageList::AddImage(const QString& path, const TDgrImage* object)
{
    // Paths match without letter case, so C:\A.BMP and c:\a.bmp share one entry and one array. The
    // entry keeps the first spelling.
    const QString key = path.toLower();
    if (const auto known = Paths.constFind(key); known != Paths.constEnd()) {
        std::vector<const TDgrImage*>& objects = Items[size_t(*known)].Objects;
        // The same object added twice for a path is recorded once.
        if (std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
        return;
    }
    TImageInfo info;
    info.Path = path;
    info.Identifier = Identifiers.Register(PictureIdentifierBase(path));
    info.Objects.push_back(object);
    // The size is read before push_back, so it is the new item's position.
    Paths.insert(key, int(Items.size()));
    Items.push_back(std::move(info));
}

QString TMyImageList::GetImageIdentifier(const QString& path) const
{
    const auto known = Paths.constFind(path.toLower());
    return known == Paths.constEnd() ? QString() : Items[size_t(*known)].Identifier;
}

void CollectProjectImages(GeneratorState& g, const ResourceCollectionSource& collection)
{
    // A new list on each call, so pictures and identifiers of an earlier run do not carry over.
    g.ProjectImages = std::make_shared<TMyImageList>();
    // An image object without a picture refers to none (its picture reference is 0): no array.
    const auto add = [&g](const TDgrImage* image) {
        if (!image->PicturePath.isEmpty())
            g.ProjectImages->AddImage(image->PicturePath, image);
    };
    // Screen pictures are gathered only when an image kind is in use. Collection pictures always
    // come after them, so a path found on both keeps the screen's identifier.
    if (HasKind(g.UsedObjectsTypes, kcImage) || HasKind(g.UsedObjectsTypes, kcCImage)) {
        for (const TMyScreen* screen : g.Screens) {
            for (const TDgrImage* image : ObjectsOfScreen<TDgrImage>(screen))
                add(image);
        }
    }
    for (const TDgrImage* image : collection.pictures())
        add(image);
}

void CollectProjectImages(GeneratorState& g)
{
    CollectProjectImages(g, ResourceCollectionOf(g));
}

// ----- problems ------------------------------------------------------------------------------------

QString ResourceProblems::Text() const
{
    if (Messages.isEmpty())
        return {};
    return QStringLiteral("Some fonts or pictures could not be generated.\n\n") + Messages.join(u'\n');
}

} // namespace pw
