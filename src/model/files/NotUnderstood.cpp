/*
 * Gathers what a diagram and its controls hold that no field understands: kept values other than
 * page settings, unknown properties and unknown child objects. ForEachKept drives every entry
 * point by visiting the diagram first, then each control in index order, and passing on only
 * owners that keep something. From that walk the code builds readable notes, a set of full
 * component texts, or a SHA-256 mark over all screens. The mark is non-empty only when something
 * is kept and every text is in the given set. StoredNotUnderstoodMark reads a mark back from
 * project lines written with NotUnderstoodMarkLine's prefix.
 */
#include "model/files/NotUnderstood.h"

#include "diagram/DiagramText.h"
#include "model/files/ProjectFileFormat.h"
#include "model/Screen.h"
#include "platform/ComponentText.h"
#include <QCryptographicHash>

namespace pw {

namespace {

// NotUnderstoodMarkLine writes this prefix and StoredNotUnderstoodMark searches for it, so
// changing it stops earlier stored marks from being found.
const QString kMarkPrefix = QStringLiteral("//KEPT VALUES =");

// What one control or diagram holds that no field understands, as written back.
struct Kept {
    std::vector<ComponentProperty> values;
    // Points into the control's UnknownChildren, so a Kept must not outlive its control; a
    // diagram's Kept leaves it null.
    const std::vector<ComponentObject>* objects = nullptr;
    bool empty() const { return values.empty() && (!objects || objects->empty()); }
};

// Page settings are skipped, so a control whose kept values are all page settings produces an
// empty Kept.
void AddKeptValues(Kept& kept, const KeptValueList& list)
{
    for (const KeptValue& k : list)
        if (!IsPageSetting(k.name))
            kept.values.push_back({k.name, k.stored});
}

Kept KeptOf(const Diagram& d)
{
    Kept kept;
    AddKeptValues(kept, WrittenKeptValues(d));
    kept.values.insert(kept.values.end(), d.UnknownProperties.begin(), d.UnknownProperties.end());
    return kept;
}

Kept KeptOf(const DiagramControl& c)
{
    Kept kept;
    AddKeptValues(kept, WrittenKeptValues(c));
    kept.values.insert(kept.values.end(), c.UnknownProperties.begin(), c.UnknownProperties.end());
    kept.objects = &c.UnknownChildren;
    return kept;
}

// Calls f(owner name, kept) for the diagram and each of its controls that keep anything.
template <typename F>
void ForEachKept(const Diagram& d, F f)
{
    if (Kept kept = KeptOf(d); !kept.empty())
        f(d.Name, kept);
    for (int i = 0; i < d.ControlCount(); ++i) {
        const DiagramControl& c = *d.Control(i);
        // A cheap test that avoids building a Kept; an owner can still pass it and then be skipped
        // when only page settings were kept.
        if (c.KeptValues.empty() && c.UnknownProperties.empty() && c.UnknownChildren.empty())
            continue;
        if (Kept kept = KeptOf(c); !kept.empty())
            f(c.Name, kept);
    }
}

// Each kept value (property or nested object) in full, as the component text writes it.
template <typename F>
void ForEachValueText(const Kept& kept, F f)
{
    for (const ComponentProperty& p : kept.values) {
        // Each property is wrapped alone in an object of class TKept, so it is written in the same
        // form as a whole object; the value-text set and the mark both compare these texts.
        ComponentObject holder;
        holder.className = QStringLiteral("TKept");
        holder.properties.push_back(p);
        f(WriteComponentText(holder));
    }
    if (kept.objects)
        for (const ComponentObject& o : *kept.objects)
            f(WriteComponentText(o));
}

QString ValueText(const ComponentValue& value)
{
    switch (value.type) {
    // For example, set items a and b give "[a, b]", a collection of one gives "<1 item>", three
    // give "<3 items>", and 4 bytes of binary give "{4 bytes}".
    case ComponentValue::Type::Set: return u'[' + value.setItems().join(QStringLiteral(", ")) + u']';
    case ComponentValue::Type::String: return u'\'' + value.text + u'\'';
    case ComponentValue::Type::List: {
        QStringList items;
        for (const ComponentValue& item : value.items())
            items.append(ValueText(item));
        return u'(' + items.join(u' ') + u')';
    }
    case ComponentValue::Type::Collection: {
        const size_t n = value.collection().size();
        return QStringLiteral("<%1 %2>").arg(n).arg(n == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    }
    case ComponentValue::Type::Binary: return QStringLiteral("{%1 bytes}").arg(value.binary().size());
    default: return value.text;
    }
}

} // namespace

QStringList NotUnderstoodNotes(const Diagram& diagram)
{
    QStringList notes;
    ForEachKept(diagram, [&notes](const QString& owner, const Kept& kept) {
        for (const ComponentProperty& p : kept.values)
            notes.append(QStringLiteral("%1: %2 = %3").arg(owner, p.name, ValueText(p.value)));
        if (kept.objects)
            for (const ComponentObject& o : *kept.objects)
                notes.append(QStringLiteral("%1: object %2: %3").arg(owner, o.name, o.className));
    });
    return notes;
}

QSet<QString> NotUnderstoodValueTexts(const std::vector<const TMyScreen*>& screens)
{
    QSet<QString> texts;
    for (const TMyScreen* screen : screens)
        ForEachKept(*screen->Diagram, [&texts](const QString&, const Kept& kept) {
            ForEachValueText(kept, [&texts](const QString& text) { texts.insert(text); });
        });
    return texts;
}

QString NotUnderstoodMark(const std::vector<const TMyScreen*>& screens, const QSet<QString>& named)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool any = false;
    bool allNamed = true;
    for (const TMyScreen* screen : screens)
        ForEachKept(*screen->Diagram, [&](const QString& owner, const Kept& kept) {
            hash.addData(owner.toUtf8());
            ForEachValueText(kept, [&](const QString& text) {
                // Becomes false at the first text missing from named and stays false, but hashing
                // continues.
                allNamed = allNamed && named.contains(text);
                hash.addData(text.toUtf8());
            });
            any = true;
        });
    // The result is the first 32 hex digits of the digest, or an empty string when nothing is kept
    // or some text is unnamed.
    return any && allNamed ? QString::fromLatin1(hash.result().toHex().left(32)) : QString();
}

QString NotUnderstoodMarkLine(const QString& mark)
{
    return kMarkPrefix + u' ' + mark;
}

QString StoredNotUnderstoodMark(const QStringList& projectLines)
{
    const int start = FindSectionLine(projectLines, QStringLiteral("PROJECT_INFO_START"));
    if (start < 0)
        return {};
    // The search runs from the section line to the end of the lines, not only within the section;
    // the first trimmed line starting with the prefix wins.
    for (qsizetype i = start + 1; i < projectLines.size(); ++i) {
        const QString line = projectLines[i].trimmed();
        if (line.startsWith(kMarkPrefix))
            return ValueAfterEquals(line).trimmed();
    }
    return {};
}

} // namespace pw
