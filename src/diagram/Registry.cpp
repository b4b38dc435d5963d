/*
 * Holds the two program-wide registries. ClassRegistry maps lower-cased class names to factories,
 * so stored text naming a class becomes a control again. Register, IsRegistered and Create all
 * lower-case the name the same way, so look-ups ignore case. BlockRegistry keeps the palette's
 * items in a vector searched linearly by exact identifier.
 */
#include "diagram/Registry.h"
#include "diagram/Control.h"
#include "platform/ComponentText.h"

namespace pw {

ClassRegistry::ClassRegistry()
{
    Register(QStringLiteral("TDiagramBlock"), [](const CreationContext*) { return std::make_unique<DiagramBlock>(); });
    Register(QStringLiteral("TDiagramLine"), [](const CreationContext*) { return std::make_unique<DiagramLine>(); });
    Register(QStringLiteral("TGroupBlock"), [](const CreationContext*) { return std::make_unique<GroupBlock>(); });
}

ClassRegistry& ClassRegistry::Instance()
{
    // A function-local static, built on the first call, so the built-in classes are registered
    // before any look-up.
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::Register(const QString& className, ControlFactory factory)
{
    // emplace leaves an existing key alone and reports false. The first factory registered under a
    // name wins, so registering "tdiagramblock" again returns false.
    return m_factories.emplace(LowerCase(className), std::move(factory)).second;
}

bool ClassRegistry::IsRegistered(const QString& className) const
{
    return m_factories.count(LowerCase(className)) != 0;
}

std::unique_ptr<DiagramControl> ClassRegistry::Create(const QString& className, const CreationContext* context) const
{
    const auto it = m_factories.find(LowerCase(className));
    if (it == m_factories.end())
        return nullptr;
    return it->second(context);
}

BlockRegistry& BlockRegistry::Instance()
{
    static BlockRegistry registry;
    return registry;
}

void BlockRegistry::Register(BlockRegistryItem item)
{
    const int i = IndexOf(item.Id);
    // Replacing in place keeps the item's palette position.
    if (i >= 0)
        m_items[size_t(i)] = std::move(item);
    else
        m_items.push_back(std::move(item));
}

int BlockRegistry::IndexOf(const QString& id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Id == id)
            return int(i);
    return -1;
}

const BlockRegistryItem* BlockRegistry::Find(const QString& id) const
{
    const int i = IndexOf(id);
    // The pointer points into m_items, so a later appending Register or a RemoveAt can invalidate
    // it.
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

void BlockRegistry::RemoveAt(int index)
{
    if (index >= 0 && index < int(m_items.size()))
        m_items.erase(m_items.begin() + index);
}

QStringList BlockRegistry::Categories() const
{
    QStringList categories;
    for (const BlockRegistryItem& item : m_items)
        if (!categories.contains(item.Category))
            categories << item.Category;
    return categories;
}

} // namespace pw
