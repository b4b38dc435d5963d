#include "platform/ComponentText.h"

#include "platform/BoolText.h"
#include "platform/ComponentTextChars.h"

#include <QHash>

namespace pw {

using namespace componenttext;

namespace {

// Serves both find overloads, with the return type following the constness of object. The first
// name that matches ignoring case wins, so a later duplicate name is never found.
template <typename Object>
auto FindProperty(Object& object, const QString& propertyName) -> decltype(&object.properties.front().value)
{
    for (auto& p : object.properties) {
        if (SameTextIgnoringCase(p.name, propertyName))
            return &p.value;
    }
    return nullptr;
}
} // namespace

bool SameSizedTextIgnoringCase(QStringView a, QStringView b)
{
    // SameText checks the sizes again, so text of unequal length gives false here too.
    return SameText(a, b);
}

QString LowerCase(const QString& text)
{
    // One pass ORs all units together and notes the first uppercase ASCII unit. If the OR reaches
    // 0x80, some unit is non-ASCII, and Qt's Unicode lowering takes over.
    const auto* begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    char16_t seen = 0;
    const char16_t* upper = nullptr;
    for (const char16_t* p = begin; p != end; ++p) {
        seen |= *p;
        if (!upper && *p >= u'A' && *p <= u'Z')
            upper = p;
    }
    if (seen >= 0x80)
        return text.toLower();
    // Text with no uppercase ASCII is returned unchanged, with nothing lowered.
    if (!upper)
        return text;
    QString lower = text;
    char16_t* out = reinterpret_cast<char16_t*>(lower.data());
    // data() detaches the copy, so text stays untouched. Lowering starts at the first uppercase
    // unit, since the ones before it are already lower: for "abC1" it begins at index 2.
    for (qsizetype i = upper - begin; i < lower.size(); ++i)
        out[i] = AsciiLower(out[i]);
    return lower;
}

// ---------------------------------------------------------------------------------------------
// ComponentValue

ComponentValue ComponentValue::Integer(qint64 v)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    // Equal numbers share one string through SharedWrittenText.
    return Of(Type::Integer, SharedWrittenText(QLatin1StringView(digits, end)));
}

ComponentValue ComponentValue::Float(double v)
{
    FloatText text(v);
    return Of(Type::Float, SharedWrittenText(text.view()));
}

ComponentValue ComponentValue::String(const QString& v)
{
    return Of(Type::String, v);
}

ComponentValue ComponentValue::Ident(const QString& v)
{
    return Of(Type::Ident, v);
}

ComponentValue ComponentValue::Bool(bool v)
{
    return Ident(BoolToText(v));
}

ComponentValue ComponentValue::Set(const QStringList& v)
{
    ComponentValue value;
    value.type = Type::Set;
    // The non-const accessor creates Parts, so even an empty set makes HasNoParts false.
    value.setItems() = v;
    return value;
}

ComponentValue ComponentValue::List(const std::vector<ComponentValue>& v)
{
    ComponentValue value;
    value.type = Type::List;
    value.items() = v;
    return value;
}

ComponentValue ComponentValue::Binary(const QByteArray& v)
{
    ComponentValue value;
    value.type = Type::Binary;
    value.binary() = v;
    return value;
}

// A value read is its text and a pointer: a project's million property values take no room for
// the parts that only a few of them have.
static_assert(sizeof(ComponentValue) <= sizeof(QString) + 2 * sizeof(void*));

namespace {
const ComponentValue::Parts& NoParts()
{
    // One static empty Parts, built on first use, backs every const accessor of a value without
    // parts.
    static const ComponentValue::Parts none;
    return none;
}
} // namespace

ComponentValue::ComponentValue() = default;
ComponentValue::~ComponentValue() = default;
ComponentValue::ComponentValue(ComponentValue&& other) noexcept = default;
ComponentValue& ComponentValue::operator=(ComponentValue&& other) noexcept = default;

// A deep copy: the parts are cloned, never shared, so changing a copy's items leaves the original
// as it was.
ComponentValue::ComponentValue(const ComponentValue& other)
    : text(other.text), type(other.type), m_parts(other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr)
{
}

ComponentValue& ComponentValue::operator=(const ComponentValue& other)
{
    if (this != &other) {
        text = other.text;
        type = other.type;
        m_parts = other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr;
    }
    return *this;
}

ComponentValue::Parts& ComponentValue::parts()
{
    // Once made, Parts stays, so HasNoParts remains false even if every part is left empty.
    if (!m_parts)
        m_parts = std::make_unique<Parts>();
    return *m_parts;
}

const QStringList& ComponentValue::setItems() const
{
    return (m_parts ? *m_parts : NoParts()).setItems;
}
QStringList& ComponentValue::setItems()
{
    return parts().setItems;
}
const std::vector<ComponentValue>& ComponentValue::items() const
{
    return (m_parts ? *m_parts : NoParts()).items;
}
std::vector<ComponentValue>& ComponentValue::items()
{
    return parts().items;
}
const std::vector<std::vector<ComponentProperty>>& ComponentValue::collection() const
{
    return (m_parts ? *m_parts : NoParts()).collection;
}
std::vector<std::vector<ComponentProperty>>& ComponentValue::collection()
{
    return parts().collection;
}
const QByteArray& ComponentValue::binary() const
{
    return (m_parts ? *m_parts : NoParts()).binary;
}
QByteArray& ComponentValue::binary()
{
    return parts().binary;
}

bool ComponentValue::operator==(const ComponentValue& other) const
{
    // Equal pointers cover the case of both being null. Otherwise a missing part compares as the
    // empty NoParts, so a value with made but empty parts equals one with none.
    return type == other.type && text == other.text &&
           (m_parts == other.m_parts ||
            (m_parts ? *m_parts : NoParts()) == (other.m_parts ? *other.m_parts : NoParts()));
}

qint64 ComponentValue::toInt(bool* ok) const
{
    bool good = false;
    // Only Integer values are parsed. Any other type, or text that does not parse, gives 0 with
    // *ok false.
    const qint64 result = type == Type::Integer ? IntegerOfText(text, &good) : 0;
    if (ok)
        *ok = good;
    return good ? result : 0;
}

double ComponentValue::toDouble(bool* ok) const
{
    // Integer values go through toInt, which sets ok itself.
    if (type == Type::Integer)
        return double(toInt(ok));
    bool good = false;
    double result = 0.0;
    if (type == Type::Float && !text.isEmpty()) {
        const QChar suffix = text.back();
        // A trailing s, c, d or f in either case is dropped before parsing. "2.5c" parses "2.5",
        // and as currency gives 0.00025.
        const bool hasSuffix = IsFloatSuffix(suffix);
        result = TextToDouble(QStringView(text).chopped(hasSuffix ? 1 : 0), &good);
        // Currency is stored as ten-thousandths.
        if (good && (suffix == u'c' || suffix == u'C'))
            result /= 10000.0;
    }
    if (ok)
        *ok = good;
    return good ? result : 0.0;
}

bool ComponentValue::toBool(bool* ok) const
{
    // Both words are tested so that ok can tell a real False from any other name: "Yes" gives
    // false with *ok false.
    const bool isTrue = type == Type::Ident && SameWord(text, "True");
    const bool isFalse = type == Type::Ident && SameWord(text, "False");
    if (ok)
        *ok = isTrue || isFalse;
    return isTrue;
}

// ---------------------------------------------------------------------------------------------
// ComponentObject

const ComponentValue* ComponentObject::find(const QString& propertyName) const
{
    return FindProperty(*this, propertyName);
}

ComponentValue* ComponentObject::find(const QString& propertyName)
{
    return FindProperty(*this, propertyName);
}

void ComponentObject::set(const QString& propertyName, const ComponentValue& value)
{
    // The name matches ignoring case, so set("left", v) replaces the value of an existing "Left"
    // and keeps its name, position and line.
    if (ComponentValue* existing = find(propertyName))
        *existing = value;
    else
        properties.push_back({propertyName, value});
}

// ---------------------------------------------------------------------------------------------

} // namespace pw
