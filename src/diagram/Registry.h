#pragma once
// The two registries of the diagram component.
//  - ClassRegistry: component-text class name -> factory, so that stored text naming a class can be
//    read back. The component's own classes (TDiagramBlock, TDiagramLine, TGroupBlock) are known
//    from the start.
//  - BlockRegistry: the items the object palette offers, in registration order: identifier,
//    caption, category and either a factory or, for a custom library object, its stored text.
// Both are program-wide and used from the GUI thread only.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pw {

class DiagramControl;

// What the creator of controls hands to their constructors (the display settings, for the object
// kinds). The component itself passes it through untouched; it may be nullptr.
class CreationContext {
public:
    virtual ~CreationContext() = default;
    // The context for controls whose every property comes from stored text (undo and redo): this
    // one less what a new control gets only to have it overwritten, such as a free name.
    // nullptr: this one as it is.
    virtual std::shared_ptr<const CreationContext> ForStoredControls() const { return nullptr; }
};

using ControlFactory = std::function<std::unique_ptr<DiagramControl>(const CreationContext*)>;

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // Registers the class unless a class of that name is already known (names compared without
    // regard to case). Returns whether it was added.
    bool Register(const QString& className, ControlFactory factory);
    bool IsRegistered(const QString& className) const;
    // A new control of the class, or nullptr for an unknown class.
    std::unique_ptr<DiagramControl> Create(const QString& className, const CreationContext* context) const;

private:
    ClassRegistry();
    std::map<QString, ControlFactory> m_factories; // key: lower-case class name
};

struct BlockRegistryItem {
    QString Id;
    QString Caption;
    QString Category;
    ControlFactory Factory; // empty for a library item
    QString LibraryText;    // a library item's stored component text
};

class BlockRegistry {
public:
    static BlockRegistry& Instance();

    // Appends the item; an item with the same identifier (compared exactly) is replaced in place.
    void Register(BlockRegistryItem item);
    const std::vector<BlockRegistryItem>& Items() const { return m_items; }
    int IndexOf(const QString& id) const; // -1 when absent
    const BlockRegistryItem* Find(const QString& id) const;
    void RemoveAt(int index);       // out-of-range indexes are ignored
    QStringList Categories() const; // in order of first appearance

private:
    std::vector<BlockRegistryItem> m_items;
};

} // namespace pw
