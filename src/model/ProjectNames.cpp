// The names of new controls and the names in use, settled by the designer's rule for names
// (NameSettling.h).
#include "model/Project.h"

#include "model/NameHelpers.h"
#include "model/NameSettling.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/Dialogs.h"

#include <algorithm>

namespace pw {

void Project::MakePastedNamesUnique(const std::vector<DiagramControl*>& pasted)
{
    // New controls already in a screen of the project (a paste) are counted there; their names
    // count only once settled, one by one in their order, as if they came in after every name of
    // the project. Controls about to be placed are not counted yet.
    m_names.Refresh(m_screens);
    std::vector<Diagram*> holders;
    for (const DiagramControl* c : pasted)
        if (Diagram* d = c->diagram(); d && std::find(holders.begin(), holders.end(), d) == holders.end())
            holders.push_back(d);
    std::erase_if(holders, [this](const Diagram* d) {
        return std::none_of(m_screens.begin(), m_screens.end(), [d](const auto& s) { return s->Diagram.get() == d; });
    });
    const auto counted = [&holders](const DiagramControl* c) {
        return std::find(holders.begin(), holders.end(), c->diagram()) != holders.end();
    };
    QStringList copied;
    for (const DiagramControl* c : pasted)
        if (counted(c)) {
            copied.append(c->Name.toLower());
            m_names.Remove(copied.last());
        }
    QStringList settled;
    for (DiagramControl* c : pasted) {
        if (!IsDeclarableName(c->Name, kMaxObjectNameLength, target().Language, target().Architecture) ||
            m_names.Contains(c->Name))
            c->Name = m_names.FreeName(c->IsGroup() ? QStringLiteral("GroupObj") : c->ClassName());
        settled.append(c->Name.toLower());
        m_names.Add(settled.last());
    }
    // The counts go back to what the index last read of the screens, which are then read again.
    for (const QString& name : std::as_const(settled))
        m_names.Remove(name);
    for (const QString& name : std::as_const(copied))
        m_names.Add(name);
    for (Diagram* d : holders)
        d->NamesChanged();
}

std::vector<ImportRename> Project::SettleDeclaredNames()
{
    const std::vector<std::unique_ptr<TMyScreen>>& screens = m_screens;
    // The diagrams' names are not declared in the code and stay, but no new name may take one.
    NameIndex names;
    for (const auto& screen : screens)
        names.Add(screen->Diagram->Name.toLower());

    // Screens keep a shared name before objects do: a screen's name is the one its user code
    // calls it by in every routine that shows it.
    std::vector<NameClaim> claims;
    for (const auto& screen : screens)
        claims.push_back({screen->Name, QStringLiteral("TMyScreen"), kMaxScreenNameLength});
    for (const auto& screen : screens)
        for (const DiagramControl* c : screen->Diagram->Controls())
            claims.push_back({c->Name, NameBaseOf(c->ClassName())});
    pw::SettleNames(claims, names, target().Language, target().Architecture);

    std::vector<ImportRename> renames;
    auto claim = claims.begin();
    for (const auto& screen : screens) {
        if (claim->renamed) {
            renames.push_back({screen->Name, claim->name, {}});
            screen->Name = claim->name;
            screen->Diagram->NamesChanged();
        }
        ++claim;
    }
    for (const auto& screen : screens) {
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

void Project::SettleNamesForCompiler(const TargetConfig& before)
{
    // The words a name may not be differ by language and architecture only.
    if (before.Language == target().Language && before.Architecture == target().Architecture)
        return;
    const std::vector<ImportRename> renames = SettleDeclaredNames();
    if (renames.empty())
        return;
    // The tabs, the screen and object lists and the inspector show the new names.
    emit screensRead();
    SetCurrentScreen(m_currentScreen);
    dmDialogs().MessageBox(ImportRenamesMessage(renames, QStringLiteral("the project")), MsgIcon::Warning,
                           MsgButtons::Ok);
}

bool Project::CanTakeName(const QString& name, int maxLength)
{
    return IsDeclarableName(name, maxLength, target().Language, target().Architecture) && !IsNameUsed(name);
}

NameIndex Project::NamesInUse()
{
    m_names.Refresh(m_screens);
    return m_names;
}

} // namespace pw
