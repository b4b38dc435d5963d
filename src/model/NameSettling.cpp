/*
 * Settles names read from outside against a NameIndex in two passes, and builds the one message
 * that lists the renames. The first pass counts every claim whose name may stay, so that no free
 * name made later can take it. The second pass gives each other claim a free name of its base and
 * counts it at once, so two renamed claims never share a name. The order of the claims decides
 * which of two equal names stays: the first one does. ImportRenamesMessage limits how many renames
 * it lists and how long each shown name is.
 */
#include "model/NameSettling.h"

#include "model/NameIndex.h"
#include "platform/ComponentText.h"

#include <QStringList>

namespace pw {

QString NameBaseOf(const QString& className)
{
    // Any other class name is passed through unchanged as the base.
    return className == QLatin1String("TGroupBlock") ? QStringLiteral("GroupObj") : className;
}

void SettleNames(std::vector<NameClaim>& claims, NameIndex& names, int language, TArchitecture architecture)
{
    // The names that stay are counted first, so that no new name takes one of them.
    std::vector<bool> keeps(claims.size(), false);
    for (size_t i = 0; i < claims.size(); ++i) {
        const NameClaim& claim = claims[i];
        // A claim that keeps its name is counted at once, so a later claim with the same name in
        // any letter case finds it with Contains and is renamed. For example, with "Button1" and
        // then "BUTTON1", only the first keeps its name.
        if (!IsDeclarableName(claim.name, claim.maxLength, language, architecture) || names.Contains(claim.name))
            continue;
        names.Add(LowerCase(claim.name));
        keeps[i] = true;
    }
    for (size_t i = 0; i < claims.size(); ++i) {
        if (keeps[i])
            continue;
        NameClaim& claim = claims[i];
        // FreeName already sees the kept names as counted. The Add below makes the next FreeName
        // call skip this name as well.
        claim.name = names.FreeName(claim.base);
        claim.renamed = true;
        names.Add(LowerCase(claim.name));
    }
}

namespace {

// The message stays within the screen: a name read from a file may be any length, and a damaged
// project may need every one of thousands of names changed.
constexpr int kListedRenames = 20;
// Example: a 60-character name is shown as its first 45 characters followed by "...", which is 48
// characters inside the quotes.
constexpr int kShownNameLength = 48;

QString Quoted(const QString& name)
{
    if (name.size() <= kShownNameLength)
        return u'"' + name + u'"';
    return u'"' + name.left(kShownNameLength - 3) + QStringLiteral("...\"");
}

} // namespace

QString ImportRenamesMessage(const std::vector<ImportRename>& renames, const QString& what)
{
    QStringList lines{QStringLiteral("These names of %1 were changed, so that every screen and object bears a valid "
                                     "identifier of its own (letter case ignored) that is no reserved word of the "
                                     "project's language, and no screen name is longer than %2 characters:")
                          .arg(what)
                          .arg(kMaxScreenNameLength),
                      QString()};
    // Up to 21 renames are listed in full, because a "... and 1 more." line would only replace the
    // single line it hides. With 25 renames, 20 are listed and then "... and 5 more.".
    const size_t listed = renames.size() <= kListedRenames + 1 ? renames.size() : kListedRenames;
    for (size_t i = 0; i < listed; ++i) {
        const ImportRename& r = renames[i];
        // An empty screen field marks the rename of a screen rather than of an object.
        const bool screen = r.screen.isEmpty();
        QString before;
        if (r.oldName.isEmpty())
            before = screen ? QStringLiteral("A screen without a name")
                            : QStringLiteral("An object without a name on screen ") + Quoted(r.screen);
        else
            before = screen ? QStringLiteral("Screen ") + Quoted(r.oldName)
                            : QStringLiteral("Object ") + Quoted(r.oldName) + QStringLiteral(" on screen ") +
                                  Quoted(r.screen);
        lines << before + QStringLiteral(" is now ") + Quoted(r.newName) + u'.';
    }
    if (listed < renames.size())
        lines << QStringLiteral("... and %1 more.").arg(renames.size() - listed);
    return lines.join(u'\n');
}

} // namespace pw
