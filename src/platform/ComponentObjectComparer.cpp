/*
 * Checks, part by part, whether a stream of sink calls rebuilds the expected object, and clears
 * m_same at the first mismatch for good. BeginObject puts the expected object's property list on a
 * stack, and Next takes properties from the innermost open list in stored order. BeginCollection
 * opens an expected collection, BeginItem pushes each item's properties as a further list, and the
 * End calls check that what they close was used up before popping it. Object matches nested
 * children whole, in order. After a failure most calls return early, so the stacks may stay
 * unbalanced and only Same() still means anything.
 */
#include "platform/ComponentObjectComparer.h"

#include <charconv>
#include <cstring>

namespace pw {

namespace {

// Texts compared without a call into the library: nearly all are the same shared texts.
bool IdenticalText(QStringView a, QStringView b)
{
    // Lengths come first. The pointer test skips the byte compare when both views share one text's
    // data.
    return a.size() == b.size() &&
           (a.data() == b.data() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Compares UTF-16 units with Latin-1 bytes one by one, so a unit above 255 never matches.
bool IdenticalText(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].unicode() != uchar(b[i].toLatin1()))
            return false;
    return true;
}

} // namespace

void ComponentObjectComparer::BeginObject(const QString& name, const QString& className)
{
    // Nested objects come whole (Object); one begun inside is not what a control writes.
    if (m_depth++ > 0 || m_ended) {
        Fail();
        return;
    }
    if (m_expected.keyword != QLatin1StringView("object") || m_expected.name != name ||
        m_expected.className != className)
        Fail();
    // The object's own properties become the bottom list even after a name or class mismatch,
    // since Next always needs a list.
    m_lists.push_back({&m_expected.properties});
}

void ComponentObjectComparer::EndObject()
{
    // Only the outermost EndObject checks completeness. With 3 expected properties, the bottom
    // list's next must be 3, and Object must have met every expected child.
    if (--m_depth > 0 || !m_same)
        return;
    if (m_lists.size() != 1 || !m_collections.empty() || m_lists.back().next != m_expected.properties.size() ||
        m_nextChild != m_expected.children.size())
        Fail();
    m_lists.clear();
    m_ended = true;
}

const ComponentProperty* ComponentObjectComparer::Next(QStringView prefix, QStringView name)
{
    if (!m_same || m_lists.empty()) {
        Fail();
        return nullptr;
    }
    OpenList& list = m_lists.back();
    if (list.next >= list.properties->size()) {
        Fail();
        return nullptr;
    }
    // The index moves on even when the name then differs; after Fail it no longer matters.
    const ComponentProperty& p = (*list.properties)[list.next++];
    const QStringView stored(p.name);
    // With a prefix, the stored name must be exactly prefix, a dot and name. "Font" and "Size"
    // match only "Font.Size", of length 4 + 1 + 4 = 9.
    const bool named = prefix.isEmpty()
                           ? IdenticalText(stored, name)
                           : stored.size() == prefix.size() + 1 + name.size() &&
                                 IdenticalText(stored.first(prefix.size()), prefix) && stored[prefix.size()] == u'.' &&
                                 IdenticalText(stored.last(name.size()), name);
    if (!named) {
        Fail();
        return nullptr;
    }
    return &p;
}

template <typename Text>
void ComponentObjectComparer::Compare(QStringView prefix, QStringView name, ComponentValue::Type type, const Text& text)
{
    const ComponentProperty* p = Next(prefix, name);
    // A value with a part made, even an empty one, counts as another here: the control is then
    // written anew, which is never wrong.
    if (p && !(p->value.type == type && p->value.HasNoParts() && IdenticalText(p->value.text, text)))
        Fail();
}

void ComponentObjectComparer::Property(QStringView prefix, QStringView name, ComponentValue value)
{
    // The full value is compared with ComponentValue equality, parts included, so here an empty
    // part made equals none.
    if (const ComponentProperty* p = Next(prefix, name); p && !(p->value == value))
        Fail();
}

void ComponentObjectComparer::Integer(QStringView prefix, QStringView name, qint64 v)
{
    // The digits ComponentValue::Integer writes, compared without making the value.
    char digits[24];
    // A qint64 takes at most 20 characters in decimal, so 24 is enough. A match needs these exact
    // digits, as the integer factory writes them.
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    Compare(prefix, name, ComponentValue::Type::Integer, QLatin1StringView(digits, end - digits));
}

void ComponentObjectComparer::String(QStringView prefix, QStringView name, const QString& text)
{
    Compare(prefix, name, ComponentValue::Type::String, QStringView(text));
}

void ComponentObjectComparer::Ident(QStringView prefix, QStringView name, const QString& text)
{
    Compare(prefix, name, ComponentValue::Type::Ident, QStringView(text));
}

void ComponentObjectComparer::BeginCollection(QStringView prefix, QStringView name)
{
    const ComponentProperty* p = Next(prefix, name);
    // A collection value that carries text is never what BeginCollection stands for, so it counts
    // as different.
    if (!p || p->value.type != ComponentValue::Type::Collection || !p->value.text.isEmpty()) {
        Fail();
        return;
    }
    m_collections.push_back({&p->value.collection()});
}

void ComponentObjectComparer::BeginItem()
{
    // Items beyond the expected count fail. With 2 expected items, a third BeginItem finds next ==
    // 2.
    if (!m_same || m_collections.empty() || m_collections.back().next >= m_collections.back().items->size()) {
        Fail();
        return;
    }
    OpenCollection& c = m_collections.back();
    m_lists.push_back({&(*c.items)[c.next++]});
}

void ComponentObjectComparer::EndItem()
{
    if (!m_same)
        return;
    // The bottom list is the object's own, so an item's list is at least the second. All of its
    // properties must have been consumed.
    if (m_lists.size() < 2 || m_lists.back().next != m_lists.back().properties->size())
        Fail();
    else
        m_lists.pop_back();
}

void ComponentObjectComparer::EndCollection()
{
    if (!m_same)
        return;
    if (m_collections.empty() || m_collections.back().next != m_collections.back().items->size())
        Fail();
    else
        m_collections.pop_back();
}

void ComponentObjectComparer::Object(const ComponentObject& object)
{
    if (!m_same)
        return;
    // Children are matched only directly inside the outermost object (depth 1), and only in their
    // stored order.
    if (m_depth != 1 || m_nextChild >= m_expected.children.size() || !(m_expected.children[m_nextChild] == object))
        Fail();
    else
        ++m_nextChild;
}

} // namespace pw
