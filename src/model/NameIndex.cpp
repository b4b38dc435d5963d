#include "model/NameIndex.h"
#include "model/NameHelpers.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

void NameIndex::Refresh(const std::vector<std::unique_ptr<TMyScreen>>& screens)
{
    const quint64 last = Diagram::LastRevision();
    const bool sameList =
        m_order.size() == screens.size() && std::equal(m_order.begin(), m_order.end(), screens.begin(),
                                                       [](const TMyScreen* a, const auto& b) { return a == b.get(); });
    if (sameList && last == m_lastRevision)
        return;
    if (!sameList) {
        QHash<const TMyScreen*, ScreenNames> kept;
        kept.reserve(qsizetype(screens.size()));
        for (const auto& screen : screens)
            if (auto it = m_screens.find(screen.get()); it != m_screens.end())
                kept.insert(screen.get(), std::move(*it));
        if (kept.isEmpty()) {
            // Another project (or the same one opened again): nothing of the last list is counted
            // any longer, so the counts start afresh instead of taking its names away one by one.
            m_counts.clear();
            m_cursors.clear();
        }
        // Screens that left the list take their names with them.
        for (auto it = m_screens.begin(); it != m_screens.end() && !kept.isEmpty(); ++it)
            if (!kept.contains(it.key()))
                for (const QString& name : std::as_const(it->names))
                    Remove(name);
        m_screens = std::move(kept);
        m_order.clear();
        for (const auto& screen : screens)
            m_order.push_back(screen.get());
    }
    for (const auto& screen : screens) {
        ScreenNames& entry = m_screens[screen.get()];
        if (!screen->Diagram || entry.revision != screen->Diagram->Revision())
            ReadScreen(*screen, entry);
    }
    m_lastRevision = last;
}

void NameIndex::ReadScreen(const TMyScreen& screen, ScreenNames& entry)
{
    for (const QString& name : std::as_const(entry.names))
        Remove(name);
    entry.names = UsedNamesOf(screen);
    for (const QString& name : std::as_const(entry.names))
        Add(name);
    entry.revision = screen.Diagram ? screen.Diagram->Revision() : 0;
}

void NameIndex::Add(const QString& lowerName)
{
    ++m_counts[lowerName];
}

void NameIndex::Remove(const QString& lowerName)
{
    auto it = m_counts.find(lowerName);
    if (it == m_counts.end())
        return;
    if (--*it > 0)
        return;
    m_counts.erase(it);
    // The name is free again, and so is a name the program would have made it of ("button3" once
    // "button3_caption" is gone): a word whose cursor passed its number goes back to it.
    LowerCursorTo(lowerName);
    for (const QString& ending : LowerDerivedNameEndings())
        if (lowerName.endsWith(ending))
            LowerCursorTo(lowerName.first(lowerName.size() - ending.size()));
}

void NameIndex::LowerCursorTo(const QString& lowerName)
{
    for (auto cursor = m_cursors.begin(); cursor != m_cursors.end(); ++cursor) {
        const QString& word = cursor.key();
        if (lowerName.size() <= word.size() || !lowerName.startsWith(word) || lowerName.at(word.size()) == u'0')
            continue;
        bool ok = false;
        const qint64 number = QStringView(lowerName).mid(word.size()).toLongLong(&ok);
        if (ok && number > 0 && number < *cursor && QString::number(number).size() == lowerName.size() - word.size())
            *cursor = number;
    }
}

QString NameIndex::FreeName(const QString& base)
{
    const QString word = UniqueNameWord(base);
    qint64& cursor = m_cursors[word.toLower()];
    for (qint64 n = std::max<qint64>(cursor, 1);; ++n) {
        QString name = (word + QString::number(n)).left(255);
        if (!MeetsBorneName(name.toLower(), [this](const QString& lower) { return m_counts.contains(lower); })) {
            cursor = n;
            return name;
        }
    }
}

} // namespace pw
