// The names of screens and objects read into the project from files, settled by the designer's
// rule for names (NameSettling.h).
#include "model/Project.h"

#include "model/NameHelpers.h"
#include "model/NameSettling.h"
#include "model/files/ProjectFileFormat.h"

namespace pw {

namespace {

// The class a new name for a control of the class is made from.
QString NameBase(const QString& className)
{
    return className == QLatin1String("TGroupBlock") ? QStringLiteral("GroupObj") : className;
}

} // namespace

std::vector<ImportRename> Project::SettleReadNames()
{
    // The diagrams' names are not declared in the code and stay, but no new name may take one.
    NameIndex names;
    for (const auto& screen : m_screens)
        names.Add(screen->Diagram->Name.toLower());

    // Screens keep a shared name before objects do: a screen's name is the one its user code
    // calls it by in every routine that shows it.
    std::vector<NameClaim> claims;
    for (const auto& screen : m_screens)
        claims.push_back({screen->Name, QStringLiteral("TMyScreen"), kMaxScreenNameLength});
    for (const auto& screen : m_screens)
        for (const DiagramControl* c : screen->Diagram->Controls())
            claims.push_back({c->Name, NameBase(c->ClassName())});
    SettleNames(claims, names);

    std::vector<ImportRename> renames;
    auto claim = claims.begin();
    for (const auto& screen : m_screens) {
        if (claim->renamed) {
            renames.push_back({screen->Name, claim->name, {}});
            screen->Name = claim->name;
            screen->Diagram->NamesChanged();
        }
        ++claim;
    }
    for (const auto& screen : m_screens) {
        bool changed = false;
        for (DiagramControl* c : screen->Diagram->Controls()) {
            if (claim->renamed) {
                renames.push_back({c->Name, claim->name, screen->Name});
                c->Name = claim->name;
                changed = true;
            }
            ++claim;
        }
        if (changed)
            screen->Diagram->NamesChanged();
    }
    return renames;
}

std::vector<ImportRename> Project::SettleImportedNames(ComponentObject& diagram, QStringList& lines, int nameLine)
{
    m_names.Refresh(m_screens);
    NameIndex names = m_names;
    names.Add(diagram.name.toLower());

    std::vector<NameClaim> claims;
    if (nameLine >= 0)
        claims.push_back({ValueAfterEquals(lines[nameLine]), QStringLiteral("TMyScreen"), kMaxScreenNameLength});
    for (const ComponentObject& child : diagram.children)
        claims.push_back({child.name, NameBase(child.className)});
    SettleNames(claims, names);

    std::vector<ImportRename> renames;
    auto claim = claims.begin();
    QString screenName;
    if (nameLine >= 0) {
        screenName = claim->name;
        if (claim->renamed) {
            renames.push_back({ValueAfterEquals(lines[nameLine]), claim->name, {}});
            lines[nameLine] = lines[nameLine].left(lines[nameLine].indexOf(u'=') + 1) + claim->name;
        }
        ++claim;
    }
    for (ComponentObject& child : diagram.children) {
        if (claim->renamed) {
            renames.push_back({child.name, claim->name, screenName});
            child.name = claim->name;
        }
        ++claim;
    }
    return renames;
}

} // namespace pw
