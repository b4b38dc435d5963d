#include "platform/ComponentText.h"

#include "platform/ComponentTextChars.h"

#include "platform/TextFile.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace pw {

using namespace componenttext;

namespace {

// ---------------------------------------------------------------------------------------------
// Writer: the layout of the classic binary-to-text conversion, so that files look as they
// always did and a second write changes nothing.

// Out is a QString or a TextFileBuffer (the bytes of a file being saved).
template <typename Out>
class Writer {
public:
    explicit Writer(Out& out) : m_out(out) {}

    void object(const ComponentObject& o, int level)
    {
        beginObject(o.keyword.isEmpty() ? QStringLiteral("object") : o.keyword, o.name, o.className, level);
        for (const ComponentProperty& p : o.properties)
            property(p, level + 1);
        for (const ComponentObject& child : o.children)
            object(child, level + 1);
        endObject(level);
    }

    void beginObject(const QString& keyword, const QString& name, const QString& className, int level)
    {
        indent(level);
        m_out += keyword;
        m_out += u' ';
        if (!name.isEmpty()) {
            m_out += name;
            m_out += QLatin1StringView(": ");
        }
        m_out += className;
        m_out += kLineEnd;
    }

    void endObject(int level)
    {
        indent(level);
        m_out += QLatin1StringView("end");
        m_out += kLineEnd;
    }

    void property(const ComponentProperty& p, int level) { property({}, p.name, p.value, level); }

    void property(QStringView prefix, QStringView name, const ComponentValue& v, int level)
    {
        if (v.type == ComponentValue::Type::Integer || v.type == ComponentValue::Type::Float ||
            v.type == ComponentValue::Type::Ident) {
            plainProperty(prefix, name, QStringView(v.text), level);
            return;
        }
        if (v.type == ComponentValue::Type::String) {
            stringProperty(prefix, name, v.text, level);
            return;
        }
        propertyName(prefix, name, level);
        value(v, level);
        m_out += kLineEnd;
    }

    // A number or identifier property, written as the text stands.
    template <typename Text>
    void plainProperty(QStringView prefix, QStringView name, Text text, int level)
    {
        if (wholeLine(prefix, name, text, {}, level))
            return;
        propertyName(prefix, name, level);
        m_out += text;
        m_out += kLineEnd;
    }

    // "prefix.name = " and the pieces of the value as one line, in one step when the file takes
    // them so (ASCII, not deeper than the blanks kept for the indent); false when nothing was
    // written and the line is to be written piece by piece.
    template <typename Text>
    bool wholeLine(QStringView prefix, QStringView name, const Text& value, QLatin1StringView quote, int level)
    {
        if constexpr (kWholeLines) {
            if (2 * level > int(sizeof kBlanks - 1))
                return false;
            const QLatin1StringView indent(kBlanks, 2 * level);
            if (prefix.isEmpty())
                return m_out.AppendAscii(indent, name, kIs, quote, value, quote, kLineEnd);
            return m_out.AppendAscii(indent, prefix, kDot, name, kIs, quote, value, quote, kLineEnd);
        } else {
            return false;
        }
    }

    void setProperty(QStringView prefix, QStringView name, const QStringList& items, int level)
    {
        propertyName(prefix, name, level);
        set(items);
        m_out += kLineEnd;
    }

    void set(const QStringList& items)
    {
        m_out += QLatin1StringView("[");
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                m_out += QLatin1StringView(", ");
            m_out += items[i];
        }
        m_out += QLatin1StringView("]");
    }

    void stringProperty(QStringView prefix, QStringView name, QStringView text, int level)
    {
        // Most strings are empty, or a name or a caption that fits one quoted piece.
        if constexpr (kWholeLines) {
            if (text.isEmpty() ? wholeLine(prefix, name, QLatin1StringView("''"), {}, level)
                               : text.size() <= kStringLineLength &&
                                     std::all_of(text.begin(), text.end(), [](QChar c) { return IsQuotable(c); }) &&
                                     wholeLine(prefix, name, text, QLatin1StringView("'"), level))
                return;
        }
        propertyName(prefix, name, level);
        string(text, level + 1);
        m_out += kLineEnd;
    }

    // "prefix.name = " at the start of a line; a collection's "<" follows it.
    void propertyName(QStringView prefix, QStringView name, int level)
    {
        indent(level);
        if (!prefix.isEmpty()) {
            m_out += prefix;
            m_out += u'.';
        }
        m_out += name;
        m_out += kIs;
    }

    void indent(int level)
    {
        for (int blanks = 2 * level; blanks > 0; blanks -= int(sizeof kBlanks - 1))
            m_out += QLatin1StringView(kBlanks, std::min(blanks, int(sizeof kBlanks - 1)));
    }

    void newLine(int level)
    {
        m_out += kLineEnd;
        indent(level);
    }

    static constexpr QLatin1StringView kLineEnd{"\r\n"};
    // Lines of a file are written whole where they can be (wholeLine).
    static constexpr bool kWholeLines = std::is_same_v<Out, TextFileBuffer>;
    static constexpr QLatin1StringView kDot{"."};
    static constexpr QLatin1StringView kIs{" = "};
    static constexpr char kBlanks[] = "                                                                ";

private:
    static constexpr int kStringLineLength = 64; // characters of a string value per line
    static constexpr int kBinaryLineBytes = 32;  // 64 hex digits per line

    void value(const ComponentValue& v, int level)
    {
        switch (v.type) {
        case ComponentValue::Type::Integer:
        case ComponentValue::Type::Float:
        case ComponentValue::Type::Ident: m_out += v.text; break;
        case ComponentValue::Type::String: string(v.text, level + 1); break;
        case ComponentValue::Type::Set: set(v.setItems()); break;
        case ComponentValue::Type::List:
            m_out += u'(';
            for (const ComponentValue& item : v.items()) {
                newLine(level + 1);
                value(item, level + 1);
            }
            m_out += u')';
            break;
        case ComponentValue::Type::Collection:
            m_out += u'<';
            for (const auto& item : v.collection()) {
                beginItem(level);
                for (const ComponentProperty& p : item)
                    property(p, level + 2);
                endItem(level);
            }
            m_out += u'>';
            break;
        case ComponentValue::Type::Binary: binary(v.binary(), level + 1); break;
        }
    }

public:
    // An item of a collection whose property is at level: its properties go at level + 2.
    void beginItem(int level)
    {
        newLine(level + 1);
        m_out += QLatin1StringView("item");
        m_out += kLineEnd;
    }

    void endItem(int level)
    {
        indent(level + 1);
        m_out += QLatin1StringView("end");
    }

private:
    // Printable ASCII in quotes, everything else as #nnn; a long value starts on a line of its
    // own and goes on after " +" every 64 characters.
    void string(QStringView s, int level)
    {
        const qsizetype n = s.size();
        if (n == 0) {
            m_out += QStringLiteral("''");
            return;
        }
        if (n > kStringLineLength)
            newLine(level);
        qsizetype i = 0;
        qsizetype lineStart = 0;
        while (i < n) {
            if (IsQuotable(s[i])) {
                const qsizetype from = i;
                do
                    ++i;
                while (i < n && IsQuotable(s[i]) && i - lineStart < kStringLineLength);
                m_out += QLatin1StringView("'");
                m_out += s.sliced(from, i - from);
                m_out += QLatin1StringView("'");
            } else {
                m_out += u'#' + QString::number(CodeOfChar(s[i]));
                ++i;
            }
            if (i - lineStart >= kStringLineLength && i < n) {
                m_out += QStringLiteral(" +");
                newLine(level);
                lineStart = i;
            }
        }
    }

    void binary(const QByteArray& bytes, int level)
    {
        m_out += u'{';
        const bool multiLine = bytes.size() >= kBinaryLineBytes;
        for (qsizetype at = 0; at < bytes.size(); at += kBinaryLineBytes) {
            if (multiLine)
                newLine(level);
            m_out += QString::fromLatin1(bytes.mid(at, kBinaryLineBytes).toHex().toUpper());
        }
        m_out += u'}';
    }

    Out& m_out;
};

} // namespace

QString WriteComponentText(const ComponentObject& object)
{
    QString text;
    Writer<QString>(text).object(object, 0);
    return text;
}

void WriteComponentText(const ComponentObject& object, TextFileBuffer& out)
{
    Writer<TextFileBuffer>(out).object(object, 0);
}

// ---------------------------------------------------------------------------------------------
// Sinks

namespace {
QString ComposedPropertyName(QStringView prefix, QStringView name)
{
    if (prefix.isEmpty())
        return SharedWrittenText(name);
    QVarLengthArray<QChar, 64> full;
    full.append(prefix.data(), prefix.size());
    full.append(u'.');
    full.append(name.data(), name.size());
    return SharedWrittenText(QStringView(full.data(), full.size()));
}

// "prefix.name" (or name alone), shared. A whole screen is written for every undo step, and its
// names are the same few hundred literals each time: a slot chosen by where prefix and name lie
// remembers the text made for them last, and is given out only when its letters are those asked.
QString PropertyName(QStringView prefix, QStringView name)
{
    struct Slot {
        QString text;
        qsizetype prefixSize = -1;
    };
    constexpr int kSlotBits = 10;
    thread_local std::array<Slot, (size_t(1) << kSlotBits)> recent;
    const uint64_t key =
        uint64_t(reinterpret_cast<quintptr>(name.data())) * 0x9E3779B97F4A7C15u ^
        (uint64_t(reinterpret_cast<quintptr>(prefix.data())) + uint64_t(name.size())) * 0xC2B2AE3D27D4EB4Fu;
    Slot& slot = recent[size_t(key >> (64 - kSlotBits))];
    const auto same = [](const QChar* a, QStringView b) {
        return std::memcmp(a, b.data(), size_t(b.size()) * sizeof(QChar)) == 0;
    };
    if (slot.prefixSize == prefix.size()) {
        const QChar* text = slot.text.constData();
        const qsizetype nameAt = prefix.isEmpty() ? 0 : prefix.size() + 1;
        if (slot.text.size() == nameAt + name.size() && same(text + nameAt, name) &&
            (prefix.isEmpty() || (same(text, prefix) && text[prefix.size()] == u'.')))
            return slot.text;
    }
    slot.text = ComposedPropertyName(prefix, name);
    slot.prefixSize = prefix.size();
    return slot.text;
}
} // namespace

void ComponentObjectBuilder::BeginObject(const QString& name, const QString& className)
{
    ComponentObject& o = m_objects.empty() ? m_root : m_objects.back()->children.emplace_back();
    o.name = name;
    o.className = className;
    // The properties gather in a list kept for objects at this depth, and move to the object at
    // its end at their own size: an object of some seventy properties would otherwise grow its
    // list seven times and keep room for more than a hundred.
    if (m_gathered.size() <= m_objects.size())
        m_gathered.emplace_back();
    std::vector<ComponentProperty>& gathered = m_gathered[m_objects.size()];
    gathered.clear();
    m_objects.push_back(&o);
    m_lists.push_back(&gathered);
}

void ComponentObjectBuilder::EndObject()
{
    std::vector<ComponentProperty>& gathered = *m_lists.back();
    std::vector<ComponentProperty>& properties = m_objects.back()->properties;
    properties.reserve(properties.size() + gathered.size());
    std::move(gathered.begin(), gathered.end(), std::back_inserter(properties));
    gathered.clear();
    m_objects.pop_back();
    m_lists.pop_back();
}

void ComponentObjectBuilder::Property(QStringView prefix, QStringView name, ComponentValue value)
{
    m_lists.back()->push_back(ComponentProperty{PropertyName(prefix, name), std::move(value)});
}

void ComponentObjectBuilder::BeginCollection(QStringView prefix, QStringView name)
{
    ComponentProperty& p = m_lists.back()->emplace_back();
    p.name = PropertyName(prefix, name);
    p.value.type = ComponentValue::Type::Collection;
    m_collections.push_back(&p.value.collection());
}

void ComponentObjectBuilder::BeginItem()
{
    m_lists.push_back(&m_collections.back()->emplace_back());
}

void ComponentObjectBuilder::EndItem()
{
    m_lists.pop_back();
}

void ComponentObjectBuilder::EndCollection()
{
    m_collections.pop_back();
}

void ComponentObjectBuilder::Object(const ComponentObject& object)
{
    m_objects.back()->children.push_back(object);
}

void ComponentTextWriter::BeginObject(const QString& name, const QString& className)
{
    Writer<TextFileBuffer>(m_out).beginObject(QStringLiteral("object"), name, className, m_level);
    ++m_level;
}

void ComponentTextWriter::EndObject()
{
    --m_level;
    Writer<TextFileBuffer>(m_out).endObject(m_level);
}

void ComponentTextWriter::Property(QStringView prefix, QStringView name, ComponentValue value)
{
    Writer<TextFileBuffer>(m_out).property(prefix, name, value, m_level);
}

void ComponentTextWriter::Integer(QStringView prefix, QStringView name, qint64 v)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, QLatin1StringView(digits, end - digits), m_level);
}

void ComponentTextWriter::Float(QStringView prefix, QStringView name, double v)
{
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, FloatText(v).view(), m_level);
}

void ComponentTextWriter::String(QStringView prefix, QStringView name, const QString& text)
{
    Writer<TextFileBuffer>(m_out).stringProperty(prefix, name, text, m_level);
}

void ComponentTextWriter::Ident(QStringView prefix, QStringView name, const QString& text)
{
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, QStringView(text), m_level);
}

void ComponentTextWriter::Set(QStringView prefix, QStringView name, const QStringList& items)
{
    Writer<TextFileBuffer>(m_out).setProperty(prefix, name, items, m_level);
}

void ComponentTextWriter::BeginCollection(QStringView prefix, QStringView name)
{
    Writer<TextFileBuffer>(m_out).propertyName(prefix, name, m_level);
    m_out += u'<';
}

void ComponentTextWriter::BeginItem()
{
    Writer<TextFileBuffer>(m_out).beginItem(m_level);
    m_level += 2;
}

void ComponentTextWriter::EndItem()
{
    m_level -= 2;
    Writer<TextFileBuffer>(m_out).endItem(m_level);
}

void ComponentTextWriter::EndCollection()
{
    m_out += QLatin1StringView(">\r\n");
}

void ComponentTextWriter::Object(const ComponentObject& object)
{
    Writer<TextFileBuffer>(m_out).object(object, m_level);
}

} // namespace pw
