#pragma once
// One list of stored properties per class serves both directions of component text: a class
// names each of its stored fields once, in writing order, to a PropertyBinder, which either appends
// them to a property list (writing) or assigns the stored values found under those names
// (reading; names compared without regard to case). Reading assigns fields directly, without any
// setter logic, so an object read back holds exactly what was written.
#include "diagram/DiagramTypes.h"
#include "platform/ComponentText.h"
#include <functional>
#include <optional>
#include <vector>

namespace pw {

// A stored value that its field could not take, kept verbatim: name is the property's full name
// ("Pen.Style", "TextCells[0].Alignment"), asRead what the field would have written right after
// reading. While the field still writes asRead, the stored value is written in its place.
struct KeptValue {
    QString name;
    ComponentValue stored;
    ComponentValue asRead;
    bool operator==(const KeptValue&) const = default;
};
using KeptValueList = std::vector<KeptValue>;

// The fields a block shadow is written from and read into. They need not make one BlockShadow:
// the object kinds keep properties of their own in some of them.
struct ShadowFields {
    bool& Visible;
    int& HOffset;
    int& VOffset;
    TColor& Color;
    int& Transparency;
};

class PropertyBinder {
public:
    // Writing: every bound field is appended to *out. (A pointer, so that a non-const list can
    // never pick the writing side by accident.) A kept value is written in place of its field
    // while the field still holds what it held when read.
    explicit PropertyBinder(std::vector<ComponentProperty>* out, const KeptValueList* kept = nullptr);
    // Writing: every bound field goes to the sink, as a property of the object it has open.
    explicit PropertyBinder(ComponentSink* out, const KeptValueList* kept = nullptr);
    // Reading: bound fields take the value stored under their name, when there is one. With a kept
    // list, an enumeration or set name the field does not know leaves the field as it is and is
    // added to the list; without one it throws FileError ("Invalid property value").
    explicit PropertyBinder(const std::vector<ComponentProperty>& in, KeptValueList* kept = nullptr);
    PropertyBinder(const PropertyBinder&) = delete;
    PropertyBinder& operator=(const PropertyBinder&) = delete;

    bool writing() const { return m_sink != nullptr; }

    void String(const QString& name, QString& field);
    void Integer(const QString& name, int& field);
    // An integer that the writer of the format leaves out when it holds storedDefault: a text
    // without it reads as storedDefault, not as whatever the field held.
    void Integer(const QString& name, int& field, int storedDefault);
    void Int64(const QString& name, qint64& field);
    void Double(const QString& name, double& field);
    void Bool(const QString& name, bool& field);
    void Color(const QString& name, TColor& field);
    void Binary(const QString& name, QByteArray& field);
    // Integers stored as a list "(1 2 3)".
    void IntegerList(const QString& name, std::vector<int>& field);
    // An enumeration stored as one of names (the value is the index).
    void Enum(const QString& name, int& field, const QStringList& names);
    template <typename E>
    void Enum(const QString& name, E& field, const QStringList& names)
    {
        int v = static_cast<int>(field);
        Enum(name, v, names);
        field = static_cast<E>(v);
    }
    // A bit set stored as a set of names, bit n standing for names[n].
    void Flags(const QString& name, uint32_t& field, const QStringList& names);

    // Compound values, stored as dotted names (prefix "Pen" gives Pen.Color, Pen.Width, ...).
    void Pen(const QString& prefix, DiagramPen& pen);
    void Font(const QString& prefix, DiagramFont& font);
    void Gradient(const QString& prefix, DiagramGradient& gradient);
    // Each field has a stored default (BlockShadow's), read as in Integer above.
    void Shadow(const QString& prefix, const ShadowFields& fields);
    void Shadow(const QString& prefix, BlockShadow& shadow)
    {
        Shadow(prefix, ShadowFields{shadow.Visible, shadow.HOffset, shadow.VOffset, shadow.Color, shadow.Transparency});
    }
    // A collection "< item ... end >" whose items are bound by bindItem.
    template <typename T>
    void Collection(const QString& name, std::vector<T>& items, void (*bindItem)(PropertyBinder&, T&))
    {
        if (writing()) {
            // Only enumerations and sets are ever kept, so a collection is written as it stands.
            m_sink->BeginCollection(m_prefix, name);
            for (size_t i = 0; i < items.size(); ++i) {
                m_sink->BeginItem();
                PropertyBinder itemBinder(m_sink, m_keptOut);
                if (MayWriteKept())
                    itemBinder.m_itemPath = ItemPath(name, i);
                bindItem(itemBinder, items[i]);
                m_sink->EndItem();
            }
            m_sink->EndCollection();
        } else if (const ComponentValue* v = Take(name, ComponentValue::Type::Collection)) {
            items.clear();
            for (const auto& storedItem : v->collection()) {
                items.emplace_back();
                PropertyBinder itemBinder(storedItem, m_keptIn);
                itemBinder.m_itemPath = ItemPath(name, items.size() - 1);
                bindItem(itemBinder, items.back());
            }
        }
    }
    void TextCells(const QString& name, std::vector<TTextCell>& cells);
    // Stored properties that a setting owns without a field for them (the names owns accepts):
    // reading takes every one not taken yet, in stored order, and replaces rest by them; writing
    // writes rest back as it stands.
    void Rest(bool (*owns)(QStringView storedName), std::vector<ComponentProperty>& rest);

    // Reading: the stored properties that no bound field took, in their stored order.
    std::vector<ComponentProperty> Unconsumed() const;

private:
    // Reading: the value stored under name when it has the expected type; nullptr when there is
    // none. A value of another type throws FileError ("Invalid property value").
    const ComponentValue* Take(const QString& name, ComponentValue::Type type);
    const ComponentValue* TakeNumber(const QString& name);
    // Reading: the position of the unconsumed stored property named (prefix.)name, or -1. Stored
    // properties normally come in binding order, so the one after the last match is tried first.
    int Find(const QString& name);
    // Throws for a stored value the field cannot take: ComponentTextError with the value's line
    // when it was read from a text, FileError otherwise ("Invalid property value: <name>").
    [[noreturn]] void InvalidValue(const QString& name) const;
    QString FullName(const QString& name) const;
    // The name a kept value goes by: the item's path within its collections, then FullName.
    QString KeptName(const QString& name) const { return m_itemPath + FullName(name); }
    QString ItemPath(const QString& collection, size_t index) const;
    // Reading: keeps a value the field could not take (when there is a kept list; throws else).
    void Keep(const QString& name, const ComponentValue& stored, ComponentValue asRead);
    void Put(const QString& name, ComponentValue value);
    // Writing: whether a kept value may stand in for a field (else fields go out as they are).
    bool MayWriteKept() const { return m_keptOut && !m_keptOut->empty(); }
    // Put of an identifier or string, the value built only when a kept value may stand in for it.
    void PutIdent(const QString& name, const QString& text);
    void PutString(const QString& name, const QString& text);
    // Binds the fields of a compound value under prefix (Pen.Color, ...).
    class PrefixScope;

    std::optional<ComponentObjectBuilder> m_list; // writing to a property list
    ComponentSink* m_sink = nullptr;
    const std::vector<ComponentProperty>* m_in = nullptr;
    const KeptValueList* m_keptOut = nullptr;
    KeptValueList* m_keptIn = nullptr;
    QString m_itemPath; // "TextCells[0]." inside a collection item, else empty
    std::vector<bool> m_consumed;
    size_t m_cursor = 0;
    QString m_prefix; // empty, or the compound value being bound
};

void BindTextCell(PropertyBinder& binder, TTextCell& cell);

} // namespace pw
