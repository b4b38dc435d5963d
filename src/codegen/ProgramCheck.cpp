#include "codegen/ProgramCheck.h"

#include "codegen/EventRoutines.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/StagedOutput.h"
#include "model/Constants.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"
#include "platform/FileError.h"
#include "platform/MappedFile.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace pw {

namespace {

// One declaration of the program: the file it stands in and itself.
struct Declared {
    int File;
    const SourceDeclaration* Declaration;
};

class ProgramFaults {
public:
    ProgramFaults(const std::vector<SourceFacts>& files, int language, const std::vector<const TMyScreen*>& screens,
                  const QStringList& routineNames)
        : m_files(files), m_language(language), m_routineNames(routineNames)
    {
        // Each name's declarations, in the order met, chained through m_next.
        size_t count = 0;
        for (const SourceFacts& file : files)
            count += file.Declarations.size();
        m_all.reserve(count);
        m_next.reserve(count);
        m_chains.reserve(qsizetype(count));
        for (int f = 0; f < int(files.size()); ++f)
            for (const SourceDeclaration& d : files[size_t(f)].Declarations) {
                const int at = int(m_all.size());
                m_all.push_back({f, &d});
                m_next.push_back(-1);
                QByteArray key = NameKey(d.Name, language);
                const auto chain = m_chains.find(key);
                if (chain == m_chains.end()) {
                    m_chains.insert(std::move(key), {at, at});
                } else {
                    m_next[size_t(chain->second)] = at;
                    chain->second = at;
                }
            }
        // The project's own names; the text that names each is made for a message only.
        for (const TMyScreen* screen : screens) {
            m_owners.insert(Key(screen->Name), {screen, nullptr, nullptr});
            for (const ScreenObject& o : ScreenObjects(screen)) {
                const QByteArray key = Key(o.Object->control().Name);
                if (!m_owners.contains(key))
                    m_owners.insert(key, {screen, o.Object, nullptr});
            }
        }
        for (const QString& routine : m_routineNames)
            if (!m_owners.contains(Key(routine)))
                m_owners.insert(Key(routine), {nullptr, nullptr, &routine});
        if (language == LanguageC)
            GatherTranslationUnits();
    }

    QString First()
    {
        if (QString fault = ReservedWord(); !fault.isEmpty())
            return fault;
        if (QString fault = DeclaredTwice(); !fault.isEmpty())
            return fault;
        if (QString fault = LibraryRoutineNames(); !fault.isEmpty())
            return fault;
        return UndefinedEventRoutine();
    }

private:
    // Names as the generated files hold them: in the system's code page.
    QByteArray Key(const QString& name) const
    {
        QByteArray bytes;
        if (!EncodeCp1252(name, bytes))
            bytes = name.toUtf8(); // a name no file could hold meets none of the files' names
        return NameKey(bytes, m_language);
    }

    static QString Text(const QByteArray& name) { return DecodeCp1252(name); }

    QString Where(const Declared& d) const
    {
        return QStringLiteral("%1, line %2").arg(m_files[size_t(d.File)].FileName).arg(d.Declaration->Line);
    }

    // The declarations of the name whose chain starts at `first`.
    std::vector<Declared> Chain(int first) const
    {
        std::vector<Declared> chain;
        for (int at = first; at >= 0; at = m_next[size_t(at)])
            chain.push_back(m_all[size_t(at)]);
        return chain;
    }

    std::vector<Declared> DeclarationsOf(const QByteArray& key) const
    {
        const auto it = m_chains.constFind(key);
        return it == m_chains.cend() ? std::vector<Declared>() : Chain(it->first);
    }

    // "the object "X" on the screen "S"", or nothing for a name no screen, object or event
    // routine of the project bears.
    QString Owner(const QByteArray& key) const
    {
        const auto it = m_owners.constFind(key);
        if (it == m_owners.cend())
            return {};
        if (it->Routine)
            return QStringLiteral("the event routine \"%1\"").arg(*it->Routine);
        if (it->Object)
            return QStringLiteral("the object \"%1\" on the screen \"%2\"")
                .arg(it->Object->control().Name, it->Screen->Name);
        return QStringLiteral("the screen \"%1\"").arg(it->Screen->Name);
    }

    static QString RenameWhat(const QString& owner)
    {
        if (owner.startsWith(QLatin1String("the screen")))
            return QStringLiteral("Rename the screen.");
        if (owner.startsWith(QLatin1String("the event routine")))
            return QStringLiteral("Rename the routine.");
        return QStringLiteral("Rename the object.");
    }

    QString ReservedWord() const
    {
        if (m_language != LanguageC)
            return {};
        for (const SourceFacts& file : m_files)
            for (const SourceDeclaration& d : file.Declarations)
                if (IsCWord(d.Name)) {
                    const QString owner = Owner(d.Name);
                    return QStringLiteral("No code was generated: %1 is named after a reserved word of C. Rename it.")
                        .arg(owner.isEmpty() ? QStringLiteral("\"%1\"").arg(Text(d.Name)) : owner);
                }
        return {};
    }

    // C: the files each source file is compiled with (itself and the headers it includes, theirs
    // too); a header also stands for itself.
    void GatherTranslationUnits()
    {
        QHash<QString, int> byName;
        for (int f = 0; f < int(m_files.size()); ++f)
            byName.insert(m_files[size_t(f)].FileName.toLower(), f);
        for (int f = 0; f < int(m_files.size()); ++f) {
            QSet<int> unit{f};
            std::vector<int> open{f};
            while (!open.empty()) {
                const int at = open.back();
                open.pop_back();
                for (const QByteArray& included : m_files[size_t(at)].Uses) {
                    const int file = byName.value(QFileInfo(Text(included)).fileName().toLower(), -1);
                    if (file >= 0 && !unit.contains(file)) {
                        unit.insert(file);
                        open.push_back(file);
                    }
                }
            }
            m_units.push_back(unit);
        }
    }

    // Whether the compiler, or the linker, sees both declarations of a C name together: variables
    // and routines that are not "static" are one name for the whole program; everything else
    // (types, enumerators, macros, "static" names) is one for the files compiled together.
    bool SeenTogether(const Declared& a, const Declared& b) const
    {
        const auto linked = [](const SourceDeclaration& d) {
            return !d.Private && (d.Kind == DeclarationKind::Object || d.Kind == DeclarationKind::Routine);
        };
        if (a.File == b.File || (linked(*a.Declaration) && linked(*b.Declaration)))
            return true;
        return std::any_of(m_units.begin(), m_units.end(),
                           [&](const QSet<int>& unit) { return unit.contains(a.File) && unit.contains(b.File); });
    }

    // Whether two declarations of one name in C make two things of it.
    static bool ConflictC(const SourceDeclaration& a, const SourceDeclaration& b)
    {
        if (a.Kind != b.Kind || a.Kind == DeclarationKind::Macro || a.Kind == DeclarationKind::Type ||
            a.Kind == DeclarationKind::Enumerator)
            return true;
        if (a.Kind == DeclarationKind::Routine)
            return a.Defines && b.Defines;
        return a.TypeKey != b.TypeKey || (a.Defines && b.Defines);
    }

    // Whether the declarations of one name in one Pascal or Basic unit make two things of it: a
    // routine is declared (in the interface part, or forward), defined once and stands for one
    // defined elsewhere (external) alone; a constant may be declared forward before its value.
    static bool ConflictInUnit(const std::vector<const SourceDeclaration*>& own)
    {
        if (own.size() < 2)
            return false;
        int routines = 0, bodies = 0, forwards = 0, externals = 0, values = 0;
        for (const SourceDeclaration* d : own) {
            routines += d->Kind == DeclarationKind::Routine;
            bodies += d->Defines;
            forwards += d->Forward;
            externals += d->External;
            values += d->Kind != DeclarationKind::Routine && d->Defines;
        }
        if (routines != 0 && routines != int(own.size()))
            return true;
        if (externals > 0)
            return true; // an external stands alone
        if (routines > 0)
            return bodies > 1 || forwards > 1;
        return !(own.size() == 2 && forwards == 1 && values == 1 && own[0]->Kind == DeclarationKind::Object &&
                 own[1]->Kind == DeclarationKind::Object);
    }

    // " (for the object "X" on the screen "S")" when the name is one the generator derives from
    // another name of the project (its own name, "_" and more), else nothing.
    QString DerivedFrom(const QByteArray& key) const
    {
        QByteArray longest;
        for (auto it = m_owners.begin(); it != m_owners.end(); ++it)
            if (it.key().size() > longest.size() && key.size() > it.key().size() + 1 && key.startsWith(it.key()) &&
                key[it.key().size()] == '_')
                longest = it.key();
        return longest.isEmpty() ? QString() : QStringLiteral(" (for %1)").arg(Owner(longest));
    }

    QString TwiceMessage(const Declared& a, const Declared& b) const
    {
        const QString name = Text(a.Declaration->Name);
        const QByteArray key = NameKey(a.Declaration->Name, m_language);
        const QString owner = Owner(key);
        const QString where = a.File == b.File ? QStringLiteral("%1, lines %2 and %3")
                                                     .arg(m_files[size_t(a.File)].FileName)
                                                     .arg(a.Declaration->Line)
                                                     .arg(b.Declaration->Line)
                                               : QStringLiteral("%1 and %2").arg(Where(a), Where(b));
        if (owner.isEmpty())
            return QStringLiteral("No code was generated: the generated program declares \"%1\" twice%2 (%3), and it "
                                  "would not build. Rename the object, screen, font or picture it is named after.")
                .arg(name, DerivedFrom(key), where);
        return QStringLiteral("No code was generated: %1 has a name that the generated program also gives to something "
                              "else%2: \"%3\" is declared twice (%4), and the program would not build. %5")
            .arg(owner, DerivedFrom(key), name, where, RenameWhat(owner));
    }

    QString DeclaredTwice() const
    {
        // The interfaces of the units, by unit name (Pascal and Basic).
        QHash<QByteArray, int> units;
        for (int f = 0; f < int(m_files.size()); ++f)
            if (!m_files[size_t(f)].Unit.isEmpty())
                units.insert(m_files[size_t(f)].Unit, f);
        for (auto it = m_chains.cbegin(); it != m_chains.cend(); ++it) {
            if (m_next[size_t(it->first)] < 0)
                continue; // declared once
            const std::vector<Declared> all = Chain(it->first);
            if (QString fault = m_language == LanguageC ? TwiceInC(all) : TwiceInUnits(all, units); !fault.isEmpty())
                return fault;
        }
        return {};
    }

    QString TwiceInC(const std::vector<Declared>& all) const
    {
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (SeenTogether(all[i], all[j]) && ConflictC(*all[i].Declaration, *all[j].Declaration))
                    return TwiceMessage(all[i], all[j]);
        return {};
    }

    QString TwiceInUnits(const std::vector<Declared>& all, const QHash<QByteArray, int>& units) const
    {
        for (size_t i = 0; i < all.size(); ++i) {
            const int file = all[i].File;
            // Within the unit.
            std::vector<const SourceDeclaration*> own;
            for (const Declared& d : all)
                if (d.File == file)
                    own.push_back(d.Declaration);
            if (own.front() == all[i].Declaration && ConflictInUnit(own)) {
                const auto second = std::find_if(all.begin() + long(i) + 1, all.end(),
                                                 [file](const Declared& d) { return d.File == file; });
                return TwiceMessage(all[i], *second);
            }
            // Against the interfaces of the units it uses.
            if (all[i].Declaration->External)
                continue;
            for (const Declared& other : all) {
                if (other.File == file || other.Declaration->Private)
                    continue;
                const QByteArray& unit = m_files[size_t(other.File)].Unit;
                if (!unit.isEmpty() && m_files[size_t(file)].Uses.contains(unit) && units.value(unit) == other.File)
                    return TwiceMessage(other, all[i]);
            }
        }
        return {};
    }

    // A routine the program calls but does not define is the library's: no other name of the
    // program may be it.
    QString LibraryRoutineNames() const
    {
        QSet<QByteArray> seen;
        for (const SourceFacts& file : m_files) {
            for (auto it = file.Calls.begin(); it != file.Calls.end(); ++it) {
                if (seen.contains(it.key()))
                    continue;
                seen.insert(it.key());
                const std::vector<Declared> all = DeclarationsOf(it.key());
                const bool callable = std::any_of(all.begin(), all.end(), [](const Declared& d) {
                    return d.Declaration->Callable || d.Declaration->Kind == DeclarationKind::Type;
                });
                if (all.empty() || callable)
                    continue;
                const QString owner = Owner(it.key());
                const QString where = QStringLiteral("%1, line %2").arg(file.FileName).arg(it.value().second);
                return QStringLiteral("No code was generated: %1 has the name of the library routine %2, which the "
                                      "generated program calls (%3), and the program would not build. %4")
                    .arg(
                        owner.isEmpty()
                            ? QStringLiteral("\"%1\" (%2)").arg(Text(all.front().Declaration->Name), Where(all.front()))
                            : owner,
                        Text(it.value().first), where, RenameWhat(owner));
            }
        }
        return {};
    }

    QString UndefinedEventRoutine() const
    {
        for (const QString& routine : m_routineNames) {
            const std::vector<Declared> all = DeclarationsOf(Key(routine));
            const bool defined = std::any_of(all.begin(), all.end(), [](const Declared& d) {
                return d.Declaration->Kind == DeclarationKind::Routine && d.Declaration->Defines;
            });
            if (!defined)
                return QStringLiteral("No code was generated: the generated program calls the event routine \"%1\", "
                                      "but the events code does not define it%2, and the program would not build. "
                                      "Write the routine in the events code.")
                    .arg(routine, m_language == LanguageC ? QStringLiteral(" outside comments")
                                                          : QStringLiteral(" outside comments and inside its unit"));
        }
        return {};
    }

    const std::vector<SourceFacts>& m_files;
    int m_language;
    QStringList m_routineNames;
    std::vector<Declared> m_all;
    std::vector<int> m_next;                         // the next declaration of the same name, -1
    QHash<QByteArray, std::pair<int, int>> m_chains; // name key -> first and last declaration
    struct ProjectName {
        const TMyScreen* Screen;
        const DisplayObject* Object;
        const QString* Routine;
    };
    QHash<QByteArray, ProjectName> m_owners;
    std::vector<QSet<int>> m_units;
};

} // namespace

QStringList GeneratedProgramFiles(const GeneratorState& g)
{
    const int language = g.Language();
    const QString extension = SourceExtensionOf(language);
    const auto ofProgram = [&](const QString& path) {
        return path.endsWith(extension) || (language == LanguageC && path.endsWith(QLatin1String(".h")));
    };
    QStringList files;
    if (g.Staging)
        for (const QString& path : g.Staging->FinalPaths())
            if (ofProgram(path))
                files << path;
    // A run writes the main file only when it is missing or its touch-polling line changes.
    const QString main = CreateOutputFile(g, QStringLiteral("_main") + extension);
    if (!files.contains(main) && OutputExists(g, main))
        files << main;
    return files;
}

void CheckGeneratedProgram(const GeneratorState& g)
{
    const int language = g.Language();
    // The files stay mapped while their facts are checked: the names read keep their bytes there.
    std::vector<std::unique_ptr<MappedFile>> texts;
    std::vector<SourceFacts> files;
    for (const QString& path : GeneratedProgramFiles(g)) {
        texts.push_back(std::make_unique<MappedFile>(OutputReadPath(g, path)));
        files.push_back(ReadSourceFacts(QFileInfo(path).fileName(), texts.back()->Bytes(), language));
    }
    const QString fault = GeneratedProgramFault(files, language, g.Screens, ProjectRoutineNames(g));
    if (!fault.isEmpty())
        throw FileError(fault);
}

QString GeneratedProgramFault(const std::vector<SourceFacts>& files, int language,
                              const std::vector<const TMyScreen*>& screens, const QStringList& routineNames)
{
    return ProgramFaults(files, language, screens, routineNames).First();
}

} // namespace pw
