/*
 * Binds diagram fields to component-text properties in both directions, with one call per field. A
 * binder built over a sink or an output list writes each field; one built over a property list
 * reads them back. Reading matches names ignoring case and marks each property as consumed. It
 * expects properties in write order but finds them anywhere. Values a field cannot hold are
 * recorded as kept values while reading, and writing puts a kept value back while the field still
 * holds what it was read as. Compound helpers set a dotted name prefix for their members.
 */
#include "diagram/PropertyBinder.h"
#include "platform/BoolText.h"
#include "platform/FileError.h"
#include <QHash>
#include <climits>

namespace pw {

namespace {

// Bit i of bits yields names[i]. Bits beyond the list have no name and are left out.
QStringList FlagNames(uint32_t bits, const QStringList& names)
{
    QStringList items;
    for (int i = 0; i < names.size(); ++i)
        if (bits & (1u << i))
            items << names[i];
    return items;
}

// StringToColor for colour identifiers: the same few names come in every object read, and each
// lookup compares the name with every known colour name.
bool ColorOfIdent(const QString& text, TColor* color)
{
    struct Known {
        bool ok;
        TColor color;
    };
    constexpr qsizetype kMaxKnown = 256; // hostile input cannot grow it without bound
    // The cache is per thread, so it needs no lock. Failed lookups are cached too, so an unknown
    // name is not searched for again.
    thread_local QHash<QString, Known> known;
    if (const auto it = known.constFind(text); it != known.constEnd()) {
        *color = it->color;
        return it->ok;
    }
    Known k{false, 0};
    k.ok = StringToColor(text, &k.color);
    // When the cache is full it is emptied whole rather than evicting a single entry.
    if (known.size() >= kMaxKnown)
        known.clear();
    known.insert(text, k);
    *color = k.color;
    return k.ok;
}
} // namespace

// m_sink points into m_list, so this relies on m_list being initialized before m_sink.
PropertyBinder::PropertyBinder(std::vector<ComponentProperty>* out, const KeptValueList* kept)
    : m_list(std::in_place, *out), m_sink(&*m_list), m_keptOut(kept)
{
}

PropertyBinder::PropertyBinder(ComponentSink* out, const KeptValueList* kept) : m_sink(out), m_keptOut(kept) {}

class PropertyBinder::PrefixScope {
public:
    // Restores the outer prefix on destruction, even when a bound value throws, so nested helpers
    // never leak their prefix.
    PrefixScope(PropertyBinder& b, const QString& prefix) : m_b(b), m_saved(b.m_prefix) { b.m_prefix = prefix; }
    ~PrefixScope() { m_b.m_prefix = m_saved; }

private:
    PropertyBinder& m_b;
    QString m_saved;
};

// m_consumed parallels the input by index, with every property starting unconsumed.
PropertyBinder::PropertyBinder(const std::vector<ComponentProperty>& in, KeptValueList* kept)
    : m_in(&in), m_keptIn(kept), m_consumed(in.size(), false)
{
}

namespace {
// stored == prefix + "." + name (or name alone), letter case ignored; no string is built.
bool NameMatches(QStringView stored, QStringView prefix, QStringView name)
{
    if (prefix.isEmpty())
        return SameTextIgnoringCase(stored, name);
    return stored.size() == prefix.size() + 1 + name.size() && stored[prefix.size()] == u'.' &&
           SameSizedTextIgnoringCase(stored.left(prefix.size()), prefix) &&
           SameSizedTextIgnoringCase(stored.mid(prefix.size() + 1), name);
}
} // namespace

void PropertyBinder::InvalidValue(const QString& name) const
{
    const QString message = QStringLiteral("Invalid property value: %1").arg(name);
    // The value at fault is the one found last; read from a text, it names its line.
    const int line = m_in && m_cursor > 0 && m_cursor <= m_in->size() ? (*m_in)[m_cursor - 1].line : 0;
    if (line > 0)
        throw ComponentTextError(message, line);
    throw FileError(message);
}

int PropertyBinder::Find(const QString& name)
{
    const auto& in = *m_in;
    // Fast path: in write order the next property is the wanted one, so a normal read stays
    // linear.
    if (m_cursor < in.size() && !m_consumed[m_cursor] && NameMatches(in[m_cursor].name, m_prefix, name))
        return int(m_cursor++);
    // Out of order (or repeated): the first unconsumed property of that name.
    for (size_t i = 0; i < in.size(); ++i) {
        if (!m_consumed[i] && NameMatches(in[i].name, m_prefix, name)) {
            // Later lookups resume just after this property.
            m_cursor = i + 1;
            return int(i);
        }
    }
    return -1;
}

const ComponentValue* PropertyBinder::Take(const QString& name, ComponentValue::Type type)
{
    const int i = Find(name);
    if (i < 0)
        return nullptr;
    const ComponentProperty& p = (*m_in)[size_t(i)];
    // A value of the wrong kind throws before the property is marked consumed.
    if (p.value.type != type)
        InvalidValue(p.name);
    m_consumed[size_t(i)] = true;
    return &p.value;
}

const ComponentValue* PropertyBinder::TakeNumber(const QString& name)
{
    const int i = Find(name);
    if (i < 0)
        return nullptr;
    const ComponentProperty& p = (*m_in)[size_t(i)];
    // A float field also accepts an integer, so "SizeX = 1" reads as well as "SizeX = 1.0".
    if (p.value.type != ComponentValue::Type::Integer && p.value.type != ComponentValue::Type::Float)
        InvalidValue(p.name);
    m_consumed[size_t(i)] = true;
    return &p.value;
}

QString PropertyBinder::FullName(const QString& name) const
{
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('.') + name;
}

QString PropertyBinder::ItemPath(const QString& collection, size_t index) const
{
    // Builds the collection's kept name followed by the index in brackets and a dot. So item 2 of
    // Cells ends in "Cells[2].".
    return KeptName(collection) + u'[' + QString::number(index) + QStringLiteral("].");
}

void PropertyBinder::Keep(const QString& name, const ComponentValue& stored, ComponentValue asRead)
{
    // A reading binder without a kept list cannot keep a value, so an unknown name is an error
    // there.
    if (!m_keptIn)
        InvalidValue(FullName(name));
    m_keptIn->push_back(KeptValue{KeptName(name), stored, std::move(asRead)});
}

void PropertyBinder::Put(const QString& name, ComponentValue value)
{
    // A value matching a recorded asRead is swapped for the stored original. Example: Style read
    // as psFancy was kept with asRead psSolid. While the field still holds psSolid, psFancy is
    // written back; any other style writes itself.
    if (MayWriteKept()) {
        const QString kept = KeptName(name);
        for (const KeptValue& k : *m_keptOut)
            if (k.name == kept && k.asRead == value) {
                value = k.stored;
                break;
            }
    }
    m_sink->Property(m_prefix, name, std::move(value));
}

void PropertyBinder::PutIdent(const QString& name, const QString& text)
{
    // Kept values can only be matched against a ComponentValue. The typed sink call is used only
    // when no kept value can apply.
    if (MayWriteKept())
        Put(name, ComponentValue::Ident(text));
    else
        m_sink->Ident(m_prefix, name, text);
}

void PropertyBinder::PutString(const QString& name, const QString& text)
{
    if (MayWriteKept())
        Put(name, ComponentValue::String(text));
    else
        m_sink->String(m_prefix, name, text);
}

void PropertyBinder::String(const QString& name, QString& field)
{
    if (writing())
        PutString(name, field);
    else if (const ComponentValue* v = Take(name, ComponentValue::Type::String))
        field = v->text;
}

void PropertyBinder::Int64(const QString& name, qint64& field)
{
    if (writing()) {
        if (MayWriteKept())
            Put(name, ComponentValue::Integer(field));
        else
            m_sink->Integer(m_prefix, name, field);
    } else if (const ComponentValue* v = Take(name, ComponentValue::Type::Integer)) {
        bool ok = false;
        const qint64 n = v->toInt(&ok);
        if (!ok)
            InvalidValue(FullName(name));
        field = n;
    }
}

void PropertyBinder::Integer(const QString& name, int& field)
{
    qint64 v = field;
    Int64(name, v);
    // Narrows Int64's result: a stored 3000000000 is rejected here. When writing, v is the field
    // itself, so the check always passes.
    if (v < INT_MIN || v > INT_MAX)
        InvalidValue(FullName(name));
    field = int(v);
}

void PropertyBinder::Integer(const QString& name, int& field, int storedDefault)
{
    // Reading starts from storedDefault, so a property missing from the text reads as that
    // default, not as the field's present value.
    if (!writing())
        field = storedDefault;
    Integer(name, field);
}

void PropertyBinder::Double(const QString& name, double& field)
{
    if (writing()) {
        if (MayWriteKept())
            Put(name, ComponentValue::Float(field));
        else
            m_sink->Float(m_prefix, name, field);
    } else if (const ComponentValue* v = TakeNumber(name)) {
        bool ok = false;
        const double d = v->toDouble(&ok);
        if (!ok)
            InvalidValue(FullName(name));
        field = d;
    }
}

void PropertyBinder::Bool(const QString& name, bool& field)
{
    if (writing()) {
        PutIdent(name, BoolToText(field));
    } else if (const ComponentValue* v = Take(name, ComponentValue::Type::Ident)) {
        bool ok = false;
        const bool b = v->toBool(&ok);
        if (!ok)
            InvalidValue(FullName(name));
        field = b;
    }
}

void PropertyBinder::Color(const QString& name, TColor& field)
{
    if (writing()) {
        // Colour names are written as identifiers. A colour that ColorToString gives only in its $
        // form is written as a plain integer.
        const QString text = ColorToString(field);
        if (!text.startsWith(QLatin1Char('$')))
            PutIdent(name, text);
        else if (MayWriteKept())
            Put(name, ComponentValue::Integer(field));
        else
            m_sink->Integer(m_prefix, name, field);
        return;
    }
    const int i = Find(name);
    if (i < 0)
        return;
    const ComponentProperty& p = (*m_in)[size_t(i)];
    TColor c = 0;
    bool ok = false;
    if (p.value.type == ComponentValue::Type::Ident) {
        ok = ColorOfIdent(p.value.text, &c);
    } else if (p.value.type == ComponentValue::Type::Integer) {
        const qint64 n = p.value.toInt(&ok);
        // Accepts both the signed and unsigned 32-bit forms, so -1 wraps to 0xFFFFFFFF.
        ok = ok && n >= INT_MIN && n <= qint64(UINT_MAX);
        c = TColor(uint32_t(n));
    }
    if (!ok)
        InvalidValue(p.name);
    // The property is marked consumed only after its value is accepted.
    m_consumed[size_t(i)] = true;
    field = c;
}

void PropertyBinder::Binary(const QString& name, QByteArray& field)
{
    if (writing())
        Put(name, ComponentValue::Binary(field));
    else if (const ComponentValue* v = Take(name, ComponentValue::Type::Binary))
        field = v->binary();
}

void PropertyBinder::IntegerList(const QString& name, std::vector<int>& field)
{
    if (writing()) {
        std::vector<ComponentValue> items;
        items.reserve(field.size());
        for (int i : field)
            items.push_back(ComponentValue::Integer(i));
        Put(name, ComponentValue::List(items));
        return;
    }
    const ComponentValue* v = Take(name, ComponentValue::Type::List);
    if (!v)
        return;
    // The stored list replaces the field's items rather than being appended to them.
    field.clear();
    for (const ComponentValue& item : v->items()) {
        bool ok = item.type == ComponentValue::Type::Integer;
        const qint64 n = ok ? item.toInt(&ok) : 0;
        if (!ok || n < INT_MIN || n > INT_MAX)
            InvalidValue(FullName(name));
        field.push_back(int(n));
    }
}

void PropertyBinder::Enum(const QString& name, int& field, const QStringList& names)
{
    if (writing()) {
        static const QString unnamed;
        PutIdent(name, field >= 0 && field < names.size() ? names[field] : unnamed);
        return;
    }
    const ComponentValue* v = Take(name, ComponentValue::Type::Ident);
    if (!v)
        return;
    // Names match case-insensitively, so "psdash" reads as psDash.
    for (int i = 0; i < names.size(); ++i) {
        if (SameTextIgnoringCase(names[i], v->text)) {
            field = i;
            return;
        }
    }
    // An unknown name leaves the field unchanged. It records, as asRead, what the field would
    // write now, for Put to match later.
    Keep(name, *v, ComponentValue::Ident(names.value(field)));
}

void PropertyBinder::Flags(const QString& name, uint32_t& field, const QStringList& names)
{
    if (writing()) {
        if (MayWriteKept())
            Put(name, ComponentValue::Set(FlagNames(field, names)));
        else
            m_sink->Set(m_prefix, name, FlagNames(field, names));
        return;
    }
    const ComponentValue* v = Take(name, ComponentValue::Type::Set);
    if (!v)
        return;
    uint32_t bits = 0;
    for (const QString& item : v->setItems()) {
        // Tries an exact match first, then falls back to a case-insensitive search.
        const int i = names.indexOf(item, 0);
        int found = i;
        if (found < 0) {
            for (int k = 0; k < names.size(); ++k)
                if (SameTextIgnoringCase(names[k], item))
                    found = k;
        }
        if (found < 0) {
            // The whole set is kept as stored; the field keeps its present bits.
            Keep(name, *v, ComponentValue::Set(FlagNames(field, names)));
            return;
        }
        // Set items map to their list positions: {fsBold, fsUnderline} gives 1 | 4 = 5.
        bits |= 1u << found;
    }
    // Replaces the field's bits wholesale, so an empty set clears the field.
    field = bits;
}

void PropertyBinder::Pen(const QString& prefix, DiagramPen& pen)
{
    PrefixScope scope(*this, prefix);
    Color(QStringLiteral("Color"), pen.Color);
    Integer(QStringLiteral("Width"), pen.Width);
    Enum(QStringLiteral("Style"), pen.Style, PenStyleNames());
}

void PropertyBinder::Font(const QString& prefix, DiagramFont& font)
{
    PrefixScope scope(*this, prefix);
    String(QStringLiteral("Name"), font.Name);
    Integer(QStringLiteral("Size"), font.Size);
    Color(QStringLiteral("Color"), font.Color);
    // Flags works on 32 bits, so the font style is widened here and narrowed back to its 8-bit
    // type afterwards.
    uint32_t style = font.Style;
    Flags(QStringLiteral("Style"), style, FontStyleNames());
    font.Style = TFontStyles(style);
}

void PropertyBinder::Gradient(const QString& prefix, DiagramGradient& gradient)
{
    PrefixScope scope(*this, prefix);
    Bool(QStringLiteral("Visible"), gradient.Visible);
    Enum(QStringLiteral("Direction"), gradient.Direction, GradientDirectionNames());
    Color(QStringLiteral("StartColor"), gradient.StartColor);
    Color(QStringLiteral("EndColor"), gradient.EndColor);
}

void PropertyBinder::Shadow(const QString& prefix, const ShadowFields& shadow)
{
    // The shadow's fields have stored defaults: a line left out of the text held the default, so
    // it reads as that default and not as whatever the constructor put there.
    if (!writing()) {
        // A default-constructed BlockShadow supplies the stored defaults, such as HOffset 2 and
        // Color 0x808080.
        const BlockShadow stored;
        shadow.Visible = stored.Visible;
        shadow.HOffset = stored.HOffset;
        shadow.VOffset = stored.VOffset;
        shadow.Color = stored.Color;
        shadow.Transparency = stored.Transparency;
    }
    PrefixScope scope(*this, prefix);
    Bool(QStringLiteral("Visible"), shadow.Visible);
    Integer(QStringLiteral("HOffset"), shadow.HOffset);
    Integer(QStringLiteral("VOffset"), shadow.VOffset);
    Color(QStringLiteral("Color"), shadow.Color);
    Integer(QStringLiteral("Transparency"), shadow.Transparency);
}

void BindTextCell(PropertyBinder& b, TTextCell& cell)
{
    // Binds the cell's members in a fixed order, shared by writing and reading, so reading them
    // back stays on Find's fast path.
    b.String(QStringLiteral("Text"), cell.Text);
    b.Font(QStringLiteral("Font"), cell.Font);
    b.Enum(QStringLiteral("Alignment"), cell.Alignment, CellAlignmentNames());
    b.Enum(QStringLiteral("VertAlign"), cell.VertAlign, CellVertAlignmentNames());
    b.Bool(QStringLiteral("WordWrap"), cell.WordWrap);
    b.Bool(QStringLiteral("Clip"), cell.Clip);
    b.Bool(QStringLiteral("AutoFrame"), cell.AutoFrame);
    b.Bool(QStringLiteral("RotateFont"), cell.RotateFont);
    b.Bool(QStringLiteral("DControlAngle"), cell.DControlAngle);
    b.Bool(QStringLiteral("DControlFont"), cell.DControlFont);
}

void PropertyBinder::TextCells(const QString& name, std::vector<TTextCell>& cells)
{
    Collection(name, cells, &BindTextCell);
}

void PropertyBinder::Rest(bool (*owns)(QStringView storedName), std::vector<ComponentProperty>& rest)
{
    // Writing emits the properties in rest exactly as they were gathered.
    if (writing()) {
        for (const ComponentProperty& p : rest)
            m_sink->Property(p);
        return;
    }
    // Reading gathers every property that no earlier call took and that owns accepts. It marks
    // them consumed so Unconsumed leaves them out.
    rest.clear();
    for (size_t i = 0; i < m_in->size(); ++i)
        if (!m_consumed[i] && owns((*m_in)[i].name)) {
            rest.push_back((*m_in)[i]);
            m_consumed[i] = true;
        }
}

std::vector<ComponentProperty> PropertyBinder::Unconsumed() const
{
    std::vector<ComponentProperty> rest;
    // A writing binder has no input, so it returns an empty list.
    if (!m_in)
        return rest;
    for (size_t i = 0; i < m_in->size(); ++i)
        if (!m_consumed[i])
            rest.push_back((*m_in)[i]);
    return rest;
}

} // namespace pw
