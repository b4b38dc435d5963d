#pragma once
// The names of a project's screens, diagrams and objects, counted without regard to letter case,
// and the free names made from them with GenerateUniqueName's rule, at a cost that does not grow
// with the project: a free name is found from a per-word cursor instead of counting up from 1
// over a set rebuilt for every name.
//
// The counts follow the screens lazily. Each diagram carries a revision that changes whenever a
// control joins or leaves it or a name in it changes in place (Diagram::NamesChanged); Refresh
// reads again only the screens whose revision moved, and nothing at all when no diagram of the
// program changed and the list holds the same screens.
#include "platform/ComponentText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class TMyScreen;

class NameIndex {
public:
    // Brings the counts up to date with the screens.
    void Refresh(const std::vector<std::unique_ptr<TMyScreen>>& screens);
    // Forgets every screen: the project closed. The next project's screens may lie where the
    // last one's lay, so that their addresses tell nothing; its first Refresh reads them afresh
    // instead of taking the last project's names away one by one.
    void Clear() { *this = NameIndex(); }

    // True when a screen, diagram or object bears the name (letter case ignored).
    bool Contains(const QString& name) const { return m_counts.contains(LowerCase(name)); }
    // GenerateUniqueName(base, screens) over the names counted: the base's word followed by the
    // smallest number from 1 upward that gives a name that meets no name counted
    // (MeetsBorneName).
    QString FreeName(const QString& base);

    // Counts one more, or one less, bearer of a lower-cased name: for a caller that settles names
    // one by one (a paste) and puts the counts back as they were before the screen is read again.
    void Add(const QString& lowerName);
    void Remove(const QString& lowerName);

private:
    struct ScreenNames {
        quint64 revision = 0;
        QStringList names; // lower-cased, as counted
    };
    void ReadScreen(const TMyScreen& screen, ScreenNames& entry);
    // A lower-cased name no longer met: the cursor of a word it is a free name of goes back to it.
    void LowerCursorTo(const QString& lowerName);

    QHash<QString, int> m_counts;
    // Per lower-cased word: every number below the cursor gives a name that meets one counted.
    QHash<QString, qint64> m_cursors;
    QHash<const TMyScreen*, ScreenNames> m_screens;
    std::vector<const TMyScreen*> m_order; // the list as last refreshed
    quint64 m_lastRevision = 0;            // Diagram::LastRevision() when last refreshed
};

} // namespace pw
