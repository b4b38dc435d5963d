#pragma once
// Reader and writer of the Pascal-style component text in which diagrams are stored:
//
//   object Name: TClass
//     Prop = value
//     Sub.Dotted = value
//     object Child: TChildClass
//       ...
//     end
//   end
//
// Values: integers (-5, $1F), floats (1.5, 2.5E-5, with an optional s/c/d type suffix),
// identifiers (True, clRed, Form1.Menu), strings ('it''s', #13#10, 'long' + continuation lines),
// sets [a, b], lists ( ... ), collections < item ... end >, binary data { hex }.
// Properties are kept in their order, unknown ones included, and written back as read: text
// written by WriteComponentText, read and written again, gives the same bytes.
//
// Strings are 8-bit text: #0..#255 are Windows-1252 codes (#128 is the euro sign), larger codes
// are UTF-16 units. The writer puts printable ASCII in quotes and every other character as #nnn.
#include "platform/FileError.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace pw {

class TextFileBuffer;

struct ComponentProperty;

struct ComponentValue {
    enum class Type : uint8_t { Integer, Float, String, Ident, Set, List, Collection, Binary };
    // Integer/Float: the number as written (the writer writes it back unchanged, so it must be a
    // valid number; use the factories); String: the decoded value; Ident: the name.
    QString text;
    Type type = Type::Ident;

    // The parts of the rarer types. Nearly every value read is a number, a name or a string, and a
    // project holds a million of them: the parts live apart, made on first use, so that those
    // values take no room for them. The const accessors give an empty part when there is none.
    const QStringList& setItems() const; // Set
    QStringList& setItems();
    const std::vector<ComponentValue>& items() const; // List elements
    std::vector<ComponentValue>& items();
    // Collection: one entry per "item", each an ordered list of properties.
    const std::vector<std::vector<ComponentProperty>>& collection() const;
    std::vector<std::vector<ComponentProperty>>& collection();
    const QByteArray& binary() const; // Binary
    QByteArray& binary();

    ComponentValue();
    ~ComponentValue();
    ComponentValue(const ComponentValue& other);
    ComponentValue(ComponentValue&& other) noexcept;
    ComponentValue& operator=(const ComponentValue& other);
    ComponentValue& operator=(ComponentValue&& other) noexcept;

    static ComponentValue Integer(qint64 v);
    // Written in the shortest form that reads back the same, always as a float ("1.0", "2.5E-5").
    // The text has no form for NaN or infinity: those are written as 0.0.
    static ComponentValue Float(double v);
    static ComponentValue String(const QString& v);
    static ComponentValue Ident(const QString& v);
    static ComponentValue Bool(bool v); // True / False
    static ComponentValue Set(const QStringList& v);
    static ComponentValue List(const std::vector<ComponentValue>& v);
    static ComponentValue Binary(const QByteArray& v);

    qint64 toInt(bool* ok = nullptr) const;    // Integer (also $hex)
    double toDouble(bool* ok = nullptr) const; // Integer or Float
    bool toBool(bool* ok = nullptr) const;     // Ident True/False, any letter case

    // Type, text and parts alike (a part never made equals an empty one).
    bool operator==(const ComponentValue& other) const;
    // No part was ever made: the value is its type and text alone.
    bool HasNoParts() const { return !m_parts; }

    struct Parts;

private:
    static ComponentValue Of(Type kind, const QString& written)
    {
        ComponentValue value;
        value.type = kind;
        value.text = written;
        return value;
    }
    Parts& parts();
    std::unique_ptr<Parts> m_parts;
};

struct ComponentProperty {
    QString name; // may be dotted: Font.Name
    ComponentValue value;
    int line = 0; // where it was read (1-based), for the messages; 0 when not read

    // The same property wherever it stands.
    bool operator==(const ComponentProperty& other) const { return name == other.name && value == other.value; }
};

struct ComponentValue::Parts {
    QStringList setItems;
    std::vector<ComponentValue> items;
    std::vector<std::vector<ComponentProperty>> collection;
    QByteArray binary;
    bool operator==(const Parts&) const = default;
};

struct ComponentObject {
    QString keyword = QStringLiteral("object"); // "object", "inherited" or "inline"
    QString name;                               // may be empty: then written as "object TClass"
    QString className;
    std::vector<ComponentProperty> properties;
    std::vector<ComponentObject> children;
    int line = 0; // where its first word was read (1-based); 0 when not read

    const ComponentValue* find(const QString& propertyName) const; // case-insensitive
    ComponentValue* find(const QString& propertyName);
    void set(const QString& propertyName, const ComponentValue& value); // replaces in place or appends

    // The same object wherever it stands.
    bool operator==(const ComponentObject& other) const
    {
        return keyword == other.keyword && name == other.name && className == other.className &&
               properties == other.properties && children == other.children;
    }
};

// Limits that keep hostile input from exhausting memory or stack.
constexpr int kMaxComponentNesting = 64;                         // objects, lists and collections nested
constexpr qsizetype kMaxComponentBinaryBytes = 16 * 1024 * 1024; // one binary value
constexpr qsizetype kMaxComponentTextBytes = 64 * 1024 * 1024;   // the whole text (characters)

// Size limits of one reading. Text that is already whole in memory (a project file, which the
// program itself writes at any size) is read without them: what it makes the reader allocate
// grows with the text, which is read already. Pasted or imported text keeps them.
struct ComponentTextLimits {
    qsizetype MaxTextChars = kMaxComponentTextBytes;
    qsizetype MaxBinaryBytes = kMaxComponentBinaryBytes;
    static ComponentTextLimits Unlimited()
    {
        return {std::numeric_limits<qsizetype>::max(), std::numeric_limits<qsizetype>::max()};
    }
};

class ComponentTextError : public FileError {
public:
    ComponentTextError(const QString& message, int line)
        : FileError(QStringLiteral("Line %1: %2").arg(line).arg(message)), m_line(line), m_reason(message)
    {
    }
    int line() const { return m_line; }
    const QString& reason() const { return m_reason; } // the message without its line
    // The same error with the file it was read from named first: "<file>: Line 137: Invalid character".
    ComponentTextError InFile(const QString& path) const;

private:
    struct FullMessage {};
    ComponentTextError(const QString& message, int line, const QString& reason, FullMessage)
        : FileError(message), m_line(line), m_reason(reason)
    {
    }
    int m_line;
    QString m_reason;
};

// Equality without regard to letter case, as QString::compare(..., Qt::CaseInsensitive) == 0
// decides it (property names are compared so), quick for ASCII text.
bool SameSizedTextIgnoringCase(QStringView a, QStringView b); // a and b of one length
inline bool SameTextIgnoringCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && SameSizedTextIgnoringCase(a, b);
}
// text.toLower(), with the names and keys of ASCII (nearly all) lowered without Qt's Unicode
// tables: class and object names are looked up so by the thousand when a project is opened.
QString LowerCase(const QString& text);

// Reads one top-level object; only blanks may follow it. Throws ComponentTextError with the
// 1-based line number.
ComponentObject ReadComponentText(const QString& text);
// Reads consecutive top-level objects (screen files hold several); blank text gives none.
std::vector<ComponentObject> ReadComponentTexts(const QString& text);
// The same for the first count lines, each taken as ended by CR LF (as JoinLines joins them),
// read without joining them: large files are read as lines, and a copy would double the memory.
std::vector<ComponentObject> ReadComponentTexts(const QStringList& lines, qsizetype count,
                                                const ComponentTextLimits& limits = {});
// The same, each line emptied as soon as the objects before it are read: the lines of a large file
// and the objects read from them are not held at once. The lines from count on stay as they are.
std::vector<ComponentObject> TakeComponentTexts(QStringList& lines, qsizetype count,
                                                const ComponentTextLimits& limits = {});
// Writes one object; lines ended by CR LF, two blanks of indent per level.
QString WriteComponentText(const ComponentObject& object);
// The same, encoded straight into the bytes of a file being built.
void WriteComponentText(const ComponentObject& object, TextFileBuffer& out);

// Takes an object part by part, in writing order: ComponentObjectBuilder makes a ComponentObject
// of the parts, ComponentTextWriter writes them as text at once, so that a file of thousands of
// objects is written without building each of them first.
class ComponentSink {
public:
    virtual ~ComponentSink() = default;
    // "object name: className"; what follows until EndObject belongs to it.
    virtual void BeginObject(const QString& name, const QString& className) = 0;
    virtual void EndObject() = 0;
    // The property "prefix.name", or "name" when prefix is empty.
    virtual void Property(QStringView prefix, QStringView name, ComponentValue value) = 0;
    void Property(const ComponentProperty& p) { Property({}, p.name, p.value); }
    // The same as Property with ComponentValue::Integer(v), ::Float(v), ::String(text), ::Ident(text).
    virtual void Integer(QStringView prefix, QStringView name, qint64 v)
    {
        Property(prefix, name, ComponentValue::Integer(v));
    }
    virtual void Float(QStringView prefix, QStringView name, double v)
    {
        Property(prefix, name, ComponentValue::Float(v));
    }
    virtual void String(QStringView prefix, QStringView name, const QString& text)
    {
        Property(prefix, name, ComponentValue::String(text));
    }
    virtual void Ident(QStringView prefix, QStringView name, const QString& text)
    {
        Property(prefix, name, ComponentValue::Ident(text));
    }
    // The same as Property with ComponentValue::Set(items).
    virtual void Set(QStringView prefix, QStringView name, const QStringList& items)
    {
        Property(prefix, name, ComponentValue::Set(items));
    }
    // A collection "< item ... end >": the properties of each item come between BeginItem and EndItem.
    virtual void BeginCollection(QStringView prefix, QStringView name) = 0;
    virtual void BeginItem() = 0;
    virtual void EndItem() = 0;
    virtual void EndCollection() = 0;
    // A whole object nested in the object begun last.
    virtual void Object(const ComponentObject& object) = 0;
};

class ComponentObjectBuilder final : public ComponentSink {
public:
    // Builds one object, which Take() then hands over.
    ComponentObjectBuilder() = default;
    // Only appends properties (and collections) to the list; takes no objects.
    explicit ComponentObjectBuilder(std::vector<ComponentProperty>& properties) : m_lists{&properties} {}
    ComponentObject Take() { return std::move(m_root); }

    void BeginObject(const QString& name, const QString& className) override;
    void EndObject() override;
    void Property(QStringView prefix, QStringView name, ComponentValue value) override;
    void BeginCollection(QStringView prefix, QStringView name) override;
    void BeginItem() override;
    void EndItem() override;
    void EndCollection() override;
    void Object(const ComponentObject& object) override;

private:
    ComponentObject m_root;
    std::vector<ComponentObject*> m_objects;                                 // open objects, innermost last
    std::vector<std::vector<ComponentProperty>*> m_lists;                    // where properties go, innermost last
    std::vector<std::vector<std::vector<ComponentProperty>>*> m_collections; // open collections
    std::deque<std::vector<ComponentProperty>> m_gathered;                   // properties of the open objects, by depth
};

// Writes the parts in the layout of WriteComponentText, giving the same bytes.
class ComponentTextWriter final : public ComponentSink {
public:
    explicit ComponentTextWriter(TextFileBuffer& out) : m_out(out) {}

    void BeginObject(const QString& name, const QString& className) override;
    void EndObject() override;
    void Property(QStringView prefix, QStringView name, ComponentValue value) override;
    void Integer(QStringView prefix, QStringView name, qint64 v) override;
    void Float(QStringView prefix, QStringView name, double v) override;
    void String(QStringView prefix, QStringView name, const QString& text) override;
    void Ident(QStringView prefix, QStringView name, const QString& text) override;
    void Set(QStringView prefix, QStringView name, const QStringList& items) override;
    void BeginCollection(QStringView prefix, QStringView name) override;
    void BeginItem() override;
    void EndItem() override;
    void EndCollection() override;
    void Object(const ComponentObject& object) override;

private:
    TextFileBuffer& m_out;
    int m_level = 0; // indent level of the next property (objects open, twice per collection item)
};

} // namespace pw
