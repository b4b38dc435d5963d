#include "codegen/ProgramCheck.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/EventsCodeParts.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/RunMessages.h"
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
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

namespace pw {

namespace {

// One declaration of the program: the file it stands in and itself.
struct Declared {
    int File;
    const SourceDeclaration* Declaration;
};

// Whether two declarations of a name make two things of it: certainly, or as some compilers read
// them.
enum class Clash { None, Doubtful, Certain };

class FaultFinder {
public:
    FaultFinder(const std::vector<SourceFacts>& files, int language, const std::vector<const TMyScreen*>& screens,
                const QStringList& routineNames)
        : m_files(files), m_language(language), m_routineNames(routineNames)
    {
        // Each name's declarations, in the order met (by file, then line), chained through m_next.
        size_t count = 0;
        qsizetype bytes = 0;
        for (const SourceFacts& file : files) {
            count += file.Declarations.size();
            for (const SourceDeclaration& d : file.Declarations)
                bytes += d.Name.size();
        }
        m_all.reserve(count);
        m_next.reserve(count);
        m_chains.reserve(qsizetype(count));
        // Pascal and Basic compare names in lower case: the keys stand side by side in one text,
        // made once, rather than in a text of their own each.
        if (language != LanguageC)
            m_keyBytes.resize(bytes);
        char* const keys = m_keyBytes.data();
        qsizetype keysUsed = 0;
        for (int f = 0; f < int(files.size()); ++f) {
            // The fonts' and pictures' arrays: names the project gives.
            const bool resources = files[size_t(f)].FileName.contains(QLatin1String("_resources"), Qt::CaseInsensitive);
            for (const SourceDeclaration& d : files[size_t(f)].Declarations) {
                const int at = int(m_all.size());
                m_all.push_back({f, &d});
                m_next.push_back(-1);
                QByteArray key = d.Name;
                if (language != LanguageC) {
                    char* const lower = keys + keysUsed;
                    const char* const name = d.Name.constData();
                    for (qsizetype i = 0; i < d.Name.size(); ++i)
                        lower[i] = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] | 0x20) : name[i];
                    key = QByteArray::fromRawData(lower, d.Name.size());
                    keysUsed += d.Name.size();
                }
                if (resources)
                    m_resourceNames.insert(key);
                if (language == LanguageC && d.Kind == DeclarationKind::Type && !d.Unsure)
                    m_typedefs[key].push_back(&d);
                NameChain& chain = m_chains[key];
                if (chain.First < 0)
                    chain.First = at;
                else
                    m_next[size_t(chain.Last)] = at;
                chain.Last = at;
            }
        }
        // The project's own names; the text that names each is made for a message only.
        for (const TMyScreen* screen : screens) {
            m_owners.insert(Key(screen->Name), {screen, nullptr, nullptr});
            for (const ScreenObject& o : ScreenObjects(screen))
                AddOwner(Key(o.Object->control().Name), {screen, o.Object, nullptr});
        }
        for (const QString& routine : m_routineNames)
            AddOwner(Key(routine), {nullptr, nullptr, &routine});
        if (language == LanguageC)
            GatherTranslationUnits();
    }

    ProgramFaults Find()
    {
        ReservedWords();
        if (m_refusal.isEmpty())
            DeclaredTwice();
        if (m_refusal.isEmpty())
            LibraryRoutineNames();
        if (m_refusal.isEmpty())
            UndefinedEventRoutines();
        ProgramFaults faults;
        faults.Refusal = m_refusal;
        if (m_refusal.isEmpty() && m_doubts > 0) {
            QString doubts = m_firstDoubt;
            if (m_doubts > 1)
                doubts += QStringLiteral(" (and %1 more)").arg(m_doubts - 1);
            faults.Warning = QStringLiteral("The code was generated, but the check of the program found what may keep "
                                            "it from building: %1. Your compiler will tell.")
                                 .arg(doubts);
        }
        return faults;
    }

private:
    // A fault the check is certain of: refused when it involves what the generator wrote and a name
    // the project gives (a rename in the designer mends it), else counted as a doubt for the
    // warning, which names the first. The texts are made only for what is shown.
    template <typename Refusal, typename Doubt>
    void Report(bool refuse, Refusal refusal, Doubt doubt)
    {
        if (refuse) {
            if (m_refusal.isEmpty())
                m_refusal = refusal();
        } else if (m_doubts++ == 0) {
            m_firstDoubt = doubt();
        }
    }

    // Names as the generated files hold them: in the system's code page.
    QByteArray Key(const QString& name) const
    {
        QByteArray bytes;
        if (!EncodeCp1252(name, bytes))
            bytes = name.toUtf8(); // a name no file could hold meets none of the files' names
        // NameKey, lowering the bytes in place.
        return m_language == LanguageC ? bytes : std::move(bytes).toLower();
    }

    static QString Text(const QByteArray& name) { return DecodeCp1252(name); }

    QString Where(const Declared& d) const
    {
        return QStringLiteral("%1, line %2").arg(m_files[size_t(d.File)].FileName).arg(d.Declaration->Line);
    }

    // The declarations of the name whose chain starts at `first`, by file in the order met.
    void Chain(int first, std::vector<Declared>& chain) const
    {
        chain.clear();
        for (int at = first; at >= 0; at = m_next[size_t(at)])
            chain.push_back(m_all[size_t(at)]);
    }

    std::vector<Declared> Chain(int first) const
    {
        std::vector<Declared> chain;
        Chain(first, chain);
        return chain;
    }

    std::vector<Declared> DeclarationsOf(const QByteArray& key) const
    {
        const auto it = m_chains.constFind(key);
        return it == m_chains.cend() ? std::vector<Declared>() : Chain(it->First);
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

    // The longest name of the project that the name is derived from (that name, "_" and more).
    QByteArray DerivedKey(const QByteArray& key) const
    {
        for (qsizetype at = key.lastIndexOf('_', key.size() - 2); at > 0; at = key.lastIndexOf('_', at - 1))
            if (m_owners.contains(key.left(at)))
                return key.left(at);
        return {};
    }

    // " (for the object "X" on the screen "S")" when the name is one the generator derives from
    // another name of the project, else nothing.
    QString DerivedFrom(const QByteArray& key) const
    {
        const QByteArray from = DerivedKey(key);
        return from.isEmpty() ? QString() : QStringLiteral(" (for %1)").arg(Owner(from));
    }

    // A name the project gives: a screen, object or event routine, a font's or picture's array, or
    // a name the generator derives from one of them.
    bool ProjectGives(const QByteArray& key) const
    {
        return m_owners.contains(key) || m_resourceNames.contains(key) || !DerivedKey(key).isEmpty();
    }

    // ----- words of C -----

    void ReservedWords()
    {
        if (m_language != LanguageC)
            return;
        for (const Declared& at : m_all) {
            const SourceDeclaration& d = *at.Declaration;
            if (d.Unsure)
                continue;
            const bool word = IsCLanguageWord(d.Name);
            // A word of some compilers' dialect is the user's compiler's to judge.
            if (!word && !(d.User && IsCDialectWord(d.Name)))
                continue;
            Report(
                word && !d.User && ProjectGives(NameKey(d.Name, m_language)),
                [&] {
                    const QString owner = Owner(NameKey(d.Name, m_language));
                    return QStringLiteral("No code was generated: %1 is named after a reserved word of C. Rename it.")
                        .arg(owner.isEmpty() ? QStringLiteral("\"%1\"").arg(Text(d.Name)) : owner);
                },
                [&] {
                    return QStringLiteral("\"%1\" (%2) is named after a word that %3 reads as its own")
                        .arg(Text(d.Name), Where(at),
                             word ? QStringLiteral("C") : QStringLiteral("the C of some target compilers"));
                });
            if (!m_refusal.isEmpty())
                return;
        }
    }

    // ----- names declared twice -----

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

    // Whether the compiler reads both declarations of a C name in one file it compiles.
    bool CompiledTogether(const Declared& a, const Declared& b) const
    {
        return a.File == b.File || std::any_of(m_units.begin(), m_units.end(), [&](const QSet<int>& unit) {
                   return unit.contains(a.File) && unit.contains(b.File);
               });
    }

    // Whether two declarations of a C name make two things of it in the program. The compiler
    // judges the declarations it reads together. Variables and routines that are not "static" are
    // one name for the whole program too, but of files compiled apart the linker finds for certain
    // only a name defined twice; two types, or a definition beside one without a value (which some
    // linkers merge with it), are for the user's compiler to judge.
    Clash ClashInProgram(const Declared& a, const Declared& b) const
    {
        if (CompiledTogether(a, b))
            return ConflictC(a, b);
        const auto linked = [](const SourceDeclaration& d) {
            return !d.Private && (d.Kind == DeclarationKind::Object || d.Kind == DeclarationKind::Routine);
        };
        const SourceDeclaration& x = *a.Declaration;
        const SourceDeclaration& y = *b.Declaration;
        const Clash clash = linked(x) && linked(y) ? ConflictC(a, b) : Clash::None;
        if (clash == Clash::None)
            return Clash::None;
        return clash == Clash::Certain && x.Defines && y.Defines ? Clash::Certain : Clash::Doubtful;
    }

    bool IsSourceFile(int file) const { return m_files[size_t(file)].FileName.endsWith(QLatin1String(".c")); }

    // Whether the macro certainly stands before the other declaration when the compiler reads it:
    // earlier in the same file, or in a header that the other's source file includes.
    bool MacroBefore(const Declared& macro, const Declared& other) const
    {
        const int undefined = macro.Declaration->Undefined;
        if (macro.File == other.File)
            return macro.Declaration->Line < other.Declaration->Line &&
                   (undefined == 0 || other.Declaration->Line < undefined);
        return undefined == 0 && IsSourceFile(other.File) && !IsSourceFile(macro.File) &&
               m_units[size_t(other.File)].contains(macro.File);
    }

    // A byte of a word in a type's text (the code page's letters among them).
    static bool IsTypeWordByte(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               uchar(c) >= 0x80;
    }

    // A C type as the words of its specifiers (qualifiers and storage left out, typedef names
    // replaced by what they stand for, in an order of their own) and its pointers and array;
    // empty when a word is a name this program does not define (a type of a header the check does
    // not read), or for a pointer to a routine.
    QByteArray CanonicalType(const SourceDeclaration& d, int depth = 0) const
    {
        if (depth > 8 || d.TypeKey == "(*)")
            return {};
        QByteArray suffix = QByteArray(d.TypePointers, '*') + (d.TypeArray ? "[]" : "");
        QList<QByteArray> words;
        for (qsizetype i = 0; i < d.TypeKey.size();) {
            qsizetype end = i + 1;
            if (IsTypeWordByte(d.TypeKey[i])) {
                while (end < d.TypeKey.size() && IsTypeWordByte(d.TypeKey[end]))
                    ++end;
                if (!IsCQualifier(QByteArrayView(d.TypeKey).sliced(i, end - i)))
                    words << d.TypeKey.mid(i, end - i);
            }
            i = end;
        }
        QList<QByteArray> units;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QByteArray& word = words[i];
            if ((word == "struct" || word == "union" || word == "enum") && i + 1 < words.size()) {
                units << word + ' ' + words[++i];
            } else if (IsCLanguageWord(word) || IsCDialectWord(word)) {
                units << word;
            } else {
                const auto it = m_typedefs.constFind(word);
                if (it == m_typedefs.cend())
                    return {};
                QByteArray meaning;
                for (const SourceDeclaration* type : *it) {
                    const QByteArray one = CanonicalType(*type, depth + 1);
                    if (one.isEmpty() || (!meaning.isEmpty() && meaning != one))
                        return {}; // a type this check cannot tell
                    meaning = one;
                }
                const qsizetype at = meaning.indexOf('|');
                units << meaning.left(at).split(' ');
                suffix.prepend(meaning.mid(at + 1));
            }
        }
        // "unsigned" is "unsigned int", "long int" is "long", "signed" is "int" (but for "char").
        if (!units.contains("char"))
            units.removeAll("signed");
        if (units.contains("short") || units.contains("long") || units.contains("unsigned"))
            units.removeAll("int");
        if (units.isEmpty())
            units << "int";
        std::sort(units.begin(), units.end());
        return units.join(' ') + '|' + suffix;
    }

    // Whether two objects (or two types) of one name have types that certainly differ.
    bool TypesDiffer(const SourceDeclaration& a, const SourceDeclaration& b) const
    {
        // const and volatile are part of the type, those a typedef name carries among them.
        const quint8 qa = FullQualifiers(a);
        const quint8 qb = FullQualifiers(b);
        if (qa != qb && qa != SourceDeclaration::kQualifiersUnknown && qb != SourceDeclaration::kQualifiersUnknown &&
            a.TypePointers == b.TypePointers && a.TypeArray == b.TypeArray)
            return true;
        if (a.TypeKey == b.TypeKey && a.TypePointers == b.TypePointers && a.TypeArray == b.TypeArray)
            return false;
        const QByteArray x = CanonicalType(a);
        const QByteArray y = CanonicalType(b);
        return !x.isEmpty() && !y.isEmpty() && x != y;
    }

    // The const and volatile of a declaration's type (SourceDeclaration::TypeQualifiers) with
    // those its typedef names give the base type ("extern const TScreen S;" after "typedef struct
    // Screen TScreen;"); unknown where a typedef name stands for a pointer, an array or a routine
    // (its qualifiers sit at another level), for one this check does not read, or for types of one
    // name that differ.
    quint8 FullQualifiers(const SourceDeclaration& d, int depth = 0) const
    {
        constexpr quint8 unknown = SourceDeclaration::kQualifiersUnknown;
        if (depth > 8 || d.TypeQualifiers == unknown || d.TypeKey == "(*)" || d.TypeKey.contains('{'))
            return unknown;
        quint8 qualifiers = d.TypeQualifiers;
        bool tag = false; // the word after struct, union or enum names a tag
        for (qsizetype i = 0; i < d.TypeKey.size();) {
            qsizetype end = i + 1;
            if (!IsTypeWordByte(d.TypeKey[i])) {
                i = end;
                continue;
            }
            while (end < d.TypeKey.size() && IsTypeWordByte(d.TypeKey[end]))
                ++end;
            const QByteArray word = d.TypeKey.mid(i, end - i);
            i = end;
            if (std::exchange(tag, word == "struct" || word == "union" || word == "enum") || IsCQualifier(word) ||
                IsCLanguageWord(word) || IsCDialectWord(word))
                continue;
            const auto it = m_typedefs.constFind(word);
            if (it == m_typedefs.cend())
                return unknown;
            std::optional<quint8> meaning;
            for (const SourceDeclaration* type : *it) {
                const quint8 one =
                    type->TypePointers > 0 || type->TypeArray ? unknown : FullQualifiers(*type, depth + 1);
                if (one == unknown || (meaning && *meaning != one))
                    return unknown;
                meaning = one;
            }
            qualifiers |= meaning.value_or(unknown);
        }
        return qualifiers;
    }

    // A type from its words and its "*" (a parameter's, a routine's result) as CanonicalType reads
    // it; empty where it does not know it.
    QByteArray CanonicalOf(const QByteArray& words, int pointers) const
    {
        SourceDeclaration d;
        d.TypeKey = words;
        d.TypePointers = quint8(std::min(pointers, 255));
        return CanonicalType(d);
    }

    // The parameters of SourceDeclaration::Parameters, each as its canonical type ("?" unknown,
    // "..." the variable part).
    std::vector<QByteArray> ParameterList(const QByteArray& parameters) const
    {
        std::vector<QByteArray> list;
        for (const QByteArray& p : parameters.mid(1).split(';')) {
            if (p.isEmpty())
                continue;
            if (p == "?" || p == "...") {
                list.push_back(p);
                continue;
            }
            qsizetype words = p.size();
            while (words > 0 && p[words - 1] == '*')
                --words;
            const QByteArray canonical = CanonicalOf(p.left(words), int(p.size() - words));
            list.push_back(canonical.isEmpty() ? QByteArray("?") : canonical);
        }
        return list;
    }

    // A type that the default argument promotions change: a routine declared without its
    // parameters cannot be one that takes it.
    static bool Promoted(const QByteArray& canonical)
    {
        static const QSet<QByteArray> types = {"char|",           "char signed|", "char unsigned|", "short|",
                                               "short unsigned|", "_Bool|",       "float|"};
        return types.contains(canonical);
    }

    // Whether two declarations of a C routine certainly give it two types: another result, or
    // parameters that do not agree (C's rules for a declaration without its parameters among them).
    bool RoutinesDiffer(const SourceDeclaration& x, const SourceDeclaration& y) const
    {
        const QByteArray rx = CanonicalOf(x.TypeKey, x.TypePointers);
        const QByteArray ry = CanonicalOf(y.TypeKey, y.TypePointers);
        if (!rx.isEmpty() && !ry.isEmpty() && rx != ry)
            return true;
        if (x.Parameters.isEmpty() || y.Parameters.isEmpty() || (x.Parameters == "-" && y.Parameters == "-"))
            return false;
        if (x.Parameters != "-" && y.Parameters != "-") {
            const std::vector<QByteArray> px = ParameterList(x.Parameters);
            const std::vector<QByteArray> py = ParameterList(y.Parameters);
            if (px.size() != py.size())
                return true;
            for (size_t i = 0; i < px.size(); ++i)
                if (px[i] != "?" && py[i] != "?" && px[i] != py[i])
                    return true;
            return false;
        }
        const SourceDeclaration& none = x.Parameters == "-" ? x : y;
        const std::vector<QByteArray> list = ParameterList((x.Parameters == "-" ? y : x).Parameters);
        // A definition "f() { }" takes no parameters; a declaration "f();" takes any whose types
        // the promotions keep, and no variable part.
        if (none.Defines)
            return !list.empty();
        return std::any_of(list.begin(), list.end(), [](const QByteArray& p) { return p == "..." || Promoted(p); });
    }

    // Whether two declarations of one name in C certainly make two things of it.
    Clash ConflictC(const Declared& a, const Declared& b) const
    {
        const SourceDeclaration& x = *a.Declaration;
        const SourceDeclaration& y = *b.Declaration;
        // Two under conditions the file does not decide may stand in branches that exclude each
        // other; one of them beside what the compiler reads clashes if its branch is read.
        if (x.Unsure && y.Unsure)
            return Clash::None;
        const Clash clash = SureConflictC(a, b);
        return clash == Clash::Certain && (x.Unsure || y.Unsure) ? Clash::Doubtful : clash;
    }

    Clash SureConflictC(const Declared& a, const Declared& b) const
    {
        const SourceDeclaration& x = *a.Declaration;
        const SourceDeclaration& y = *b.Declaration;
        if (x.Kind == DeclarationKind::Macro || y.Kind == DeclarationKind::Macro) {
            // A macro defined again is the compilers' to warn of; a macro replaces a name read
            // after it.
            if (x.Kind == y.Kind)
                return Clash::None;
            const bool before = x.Kind == DeclarationKind::Macro ? MacroBefore(a, b) : MacroBefore(b, a);
            return before ? Clash::Certain : Clash::None;
        }
        if (x.Kind != y.Kind)
            return Clash::Certain;
        switch (x.Kind) {
        case DeclarationKind::Enumerator: return Clash::Certain;
        case DeclarationKind::Routine:
            return (x.Defines && y.Defines) || RoutinesDiffer(x, y) ? Clash::Certain : Clash::None;
        case DeclarationKind::Type: return TypesDiffer(x, y) ? Clash::Certain : Clash::None;
        default: return (x.Defines && y.Defines) || TypesDiffer(x, y) ? Clash::Certain : Clash::None;
        }
    }

    // Whether the declarations of one name in one Pascal or Basic unit make two things of it: a
    // routine is declared (in the interface part, or forward), defined once and stands for one
    // defined elsewhere (external) alone; a constant may be declared forward before its value. A
    // routine declared more than once and defined once is one thing that the compilers may or may
    // not take (a "forward" in the implementation part of a routine the interface declares).
    static Clash ConflictInUnit(std::span<const Declared> own)
    {
        if (own.size() < 2)
            return Clash::None;
        int routines = 0, bodies = 0, forwards = 0, externals = 0, values = 0;
        for (const Declared& declared : own) {
            const SourceDeclaration* d = declared.Declaration;
            routines += d->Kind == DeclarationKind::Routine;
            bodies += d->Defines;
            forwards += d->Forward;
            externals += d->External;
            values += d->Kind != DeclarationKind::Routine && d->Defines;
        }
        if (routines != 0 && routines != int(own.size()))
            return Clash::Certain;
        if (externals > 0)
            return Clash::Certain; // an external stands alone
        if (routines > 0)
            return bodies > 1 ? Clash::Certain : forwards > 1 ? Clash::Doubtful : Clash::None;
        const bool valueAfterForward = own.size() == 2 && forwards == 1 && values == 1 &&
                                       own[0].Declaration->Kind == DeclarationKind::Object &&
                                       own[1].Declaration->Kind == DeclarationKind::Object;
        return valueAfterForward ? Clash::None : Clash::Certain;
    }

    QString TwiceMessage(const Declared& a, const Declared& b) const
    {
        const QString name = Text(a.Declaration->Name);
        const QByteArray key = NameKey(a.Declaration->Name, m_language);
        const QString owner = Owner(key);
        const QString where = WhereBoth(a, b);
        if (owner.isEmpty())
            return QStringLiteral("No code was generated: the generated program declares \"%1\" twice%2 (%3), and it "
                                  "would not build. Rename the object, screen, font or picture it is named after.")
                .arg(name, DerivedFrom(key), where);
        return QStringLiteral("No code was generated: %1 has a name that the generated program also gives to something "
                              "else%2: \"%3\" is declared twice (%4), and the program would not build. %5")
            .arg(owner, DerivedFrom(key), name, where, RenameWhat(owner));
    }

    QString WhereBoth(const Declared& a, const Declared& b) const
    {
        return a.File == b.File ? QStringLiteral("%1, lines %2 and %3")
                                      .arg(m_files[size_t(a.File)].FileName)
                                      .arg(a.Declaration->Line)
                                      .arg(b.Declaration->Line)
                                : QStringLiteral("%1 and %2").arg(Where(a), Where(b));
    }

    // Two declarations of a routine that clash though at most one defines it: their types differ.
    bool RoutineTypes(const Declared& a, const Declared& b) const
    {
        const SourceDeclaration& x = *a.Declaration;
        const SourceDeclaration& y = *b.Declaration;
        return m_language == LanguageC && x.Kind == DeclarationKind::Routine && y.Kind == DeclarationKind::Routine &&
               !(x.Defines && y.Defines);
    }

    // A definition of an event routine with the head the generated program calls ("void X()",
    // "void X(void)"): the events code's own, or the one the generator added to it.
    bool CalledHead(const SourceDeclaration& d) const
    {
        return d.Defines && (d.Parameters == "-" || d.Parameters == "(") &&
               CanonicalOf(d.TypeKey, d.TypePointers) == "void|";
    }

    // The refusal of an event routine that the user declared with parameters or a result: the
    // routine is the user's to mend, not a name to rename.
    QString EventRoutineTypeMessage(const Declared& a, const Declared& b) const
    {
        const bool aCalled = !a.Declaration->User || (b.Declaration->User && CalledHead(*a.Declaration));
        const Declared& user = aCalled ? b : a;
        const Declared& generated = aCalled ? a : b;
        const QString name = Text(user.Declaration->Name);
        return QStringLiteral("No code was generated: the event routine \"%1\" (%2) takes parameters or gives a "
                              "result, which the generated program does not allow: it declares the routine as "
                              "\"void %1()\" (%3) and calls it with no arguments, and the program would not build. "
                              "Write the routine's head as \"void %1()\".")
            .arg(name, Where(user), Where(generated));
    }

    void ReportTwice(const Declared& a, const Declared& b, Clash clash = Clash::Certain)
    {
        const bool generated = !a.Declaration->User || !b.Declaration->User;
        const QByteArray key = NameKey(a.Declaration->Name, m_language);
        // Beside the head the program calls, the other declaration of an event routine is the
        // fault, wherever that head stands.
        const bool eventRoutine =
            RoutineTypes(a, b) && m_owners.contains(key) && m_owners.value(key).Routine &&
            (a.Declaration->User != b.Declaration->User || CalledHead(*a.Declaration) || CalledHead(*b.Declaration));
        Report(
            clash == Clash::Certain && (generated || eventRoutine) && ProjectGives(key),
            [&] { return eventRoutine ? EventRoutineTypeMessage(a, b) : TwiceMessage(a, b); },
            [&] {
                const QString name = Text(a.Declaration->Name);
                if (a.Declaration->Unsure || b.Declaration->Unsure)
                    return QStringLiteral("\"%1\" is declared twice where a condition the check cannot decide "
                                          "holds (%2)")
                        .arg(name, WhereBoth(a, b));
                if (RoutineTypes(a, b))
                    return QStringLiteral("\"%1\" is declared with other parameters or another result (%2)")
                        .arg(name, WhereBoth(a, b));
                return QStringLiteral("\"%1\" is declared twice (%2)").arg(name, WhereBoth(a, b));
            });
    }

    void DeclaredTwice()
    {
        // Pascal and Basic: the files whose interfaces each file uses, by the units' names (-1 for
        // a unit no file of the program is).
        std::vector<std::vector<int>> used(m_files.size());
        if (m_language != LanguageC) {
            QHash<QByteArray, int> units;
            for (int f = 0; f < int(m_files.size()); ++f)
                if (!m_files[size_t(f)].Unit.isEmpty())
                    units.insert(m_files[size_t(f)].Unit, f);
            for (size_t f = 0; f < m_files.size(); ++f)
                for (const QByteArray& unit : m_files[f].Uses)
                    used[f].push_back(units.value(unit, -1));
        }
        std::vector<Declared> all;
        for (auto it = m_chains.cbegin(); it != m_chains.cend() && m_refusal.isEmpty(); ++it) {
            if (m_next[size_t(it->First)] < 0)
                continue; // declared once
            Chain(it->First, all);
            if (m_language == LanguageC)
                TwiceInC(all);
            else
                TwiceInUnits(all, used);
        }
    }

    void TwiceInC(const std::vector<Declared>& all)
    {
        // A name is declared a few times; each declaration is held against the next ones, a
        // bounded number of them, so that no file makes the check quadratic.
        // A certain clash of the name goes before a doubtful one.
        constexpr size_t kCompared = 64;
        std::optional<std::pair<size_t, size_t>> doubtful;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size() && j <= i + kCompared; ++j) {
                const Clash clash = ClashInProgram(all[i], all[j]);
                if (clash == Clash::Certain) {
                    ReportTwice(all[i], all[j]);
                    return;
                }
                if (clash == Clash::Doubtful && !doubtful)
                    doubtful = {i, j};
            }
        if (doubtful)
            ReportTwice(all[doubtful->first], all[doubtful->second], Clash::Doubtful);
    }

    // Two declarations of a name that clash in Pascal or Basic, and how.
    struct UnitClash {
        Declared First, Second;
        Clash Kind;
    };

    void TwiceInUnits(const std::vector<Declared>& all, const std::vector<std::vector<int>>& used)
    {
        // Declarations under conditions the file does not decide are never a certain clash; one
        // that clashes with what the compiler reads is a doubt (a few of them are tried).
        if (std::none_of(all.begin(), all.end(), [](const Declared& d) { return d.Declaration->Unsure; })) {
            if (const std::optional<UnitClash> found = FindInUnits(all, used))
                ReportTwice(found->First, found->Second, found->Kind);
            return;
        }
        std::vector<Declared> sure;
        std::vector<const Declared*> unsure;
        for (const Declared& d : all)
            if (d.Declaration->Unsure)
                unsure.push_back(&d);
            else
                sure.push_back(d);
        if (const std::optional<UnitClash> found = FindInUnits(sure, used)) {
            ReportTwice(found->First, found->Second, found->Kind);
            return;
        }
        constexpr size_t kTried = 16;
        for (size_t i = 0; i < unsure.size() && i < kTried; ++i) {
            std::vector<Declared> with;
            for (const Declared& d : all)
                if (!d.Declaration->Unsure || &d == unsure[i])
                    with.push_back(d);
            if (const std::optional<UnitClash> found = FindInUnits(with, used)) {
                const bool named = found->First.Declaration == unsure[i]->Declaration ||
                                   found->Second.Declaration == unsure[i]->Declaration;
                ReportTwice(found->First, named ? found->Second : *unsure[i], Clash::Doubtful);
                return;
            }
        }
    }

    // The declarations of a name come by file, in the order met (as Chain gives them).
    std::optional<UnitClash> FindInUnits(const std::vector<Declared>& all,
                                         const std::vector<std::vector<int>>& used) const
    {
        // Each unit's own declarations of the name.
        for (size_t from = 0; from < all.size();) {
            size_t to = from + 1;
            while (to < all.size() && all[to].File == all[from].File)
                ++to;
            const Clash clash = ConflictInUnit(std::span(all).subspan(from, to - from));
            if (clash != Clash::None)
                return UnitClash{all[from], all[from + 1], clash};
            from = to;
        }
        // Against the interface of each unit a unit uses: its first declaration there that is
        // not private.
        for (const Declared& d : all) {
            if (d.Declaration->External)
                continue;
            for (const int file : used[size_t(d.File)]) {
                if (file < 0 || file == d.File)
                    continue;
                const auto other = std::find_if(all.begin(), all.end(), [file](const Declared& o) {
                    return o.File == file && !o.Declaration->Private;
                });
                if (other != all.end())
                    return UnitClash{*other, d, Clash::Certain};
            }
        }
        return std::nullopt;
    }

    // ----- names of library routines -----

    // A routine the program calls but does not define is the library's: no other name of the
    // program may be it. A call in the user's text may call a local of the same name: a doubt.
    void LibraryRoutineNames()
    {
        QSet<QByteArray> seen;
        for (const SourceFacts& file : m_files) {
            for (auto it = file.Calls.begin(); it != file.Calls.end() && m_refusal.isEmpty(); ++it) {
                const SourceCall& call = it.value();
                if (call.Unsure || seen.contains(it.key()))
                    continue;
                seen.insert(it.key());
                const std::vector<Declared> all = DeclarationsOf(it.key());
                const bool callable = std::any_of(all.begin(), all.end(), [this](const Declared& d) {
                    return d.Declaration->Callable || d.Declaration->Kind == DeclarationKind::Type ||
                           OfRoutineType(*d.Declaration);
                });
                const bool unsure =
                    std::any_of(all.begin(), all.end(), [](const Declared& d) { return d.Declaration->Unsure; });
                if (all.empty() || callable || unsure)
                    continue;
                const auto generated =
                    std::find_if(all.begin(), all.end(), [](const Declared& d) { return !d.Declaration->User; });
                const Declared& declared = generated != all.end() ? *generated : all.front();
                const QString where = QStringLiteral("%1, line %2").arg(file.FileName).arg(call.Line);
                Report(
                    !call.User && ProjectGives(it.key()),
                    [&] {
                        const QString owner = Owner(it.key());
                        return QStringLiteral("No code was generated: %1 has the name of the library routine %2, "
                                              "which the generated program calls (%3), and the program would not "
                                              "build. %4")
                            .arg(owner.isEmpty() ? QStringLiteral("\"%1\" (%2)")
                                                       .arg(Text(declared.Declaration->Name), Where(declared))
                                                 : owner,
                                 Text(call.Name), where, RenameWhat(owner));
                    },
                    [&] {
                        return QStringLiteral(
                                   "\"%1\" (%2) has the name of the routine %3, which the program calls (%4)")
                            .arg(Text(declared.Declaration->Name), Where(declared), Text(call.Name), where);
                    });
            }
        }
    }

    // Whether a C variable's type is a typedef of a routine or a pointer to one ("Handler h;"
    // after "typedef void (*Handler)(void);"): a name that is called.
    bool OfRoutineType(const SourceDeclaration& d, int depth = 0) const
    {
        if (m_language != LanguageC || d.Kind == DeclarationKind::Routine || d.Kind == DeclarationKind::Macro ||
            depth > 8)
            return false;
        const auto it = m_typedefs.constFind(d.TypeKey);
        return it != m_typedefs.cend() && std::any_of(it->begin(), it->end(), [&](const SourceDeclaration* type) {
                   return type->Callable || OfRoutineType(*type, depth + 1);
               });
    }

    // ----- event routines -----

    void UndefinedEventRoutines()
    {
        // Where a file holds code this reader cannot decide, a routine may stand there.
        const bool certain =
            std::none_of(m_files.begin(), m_files.end(), [](const SourceFacts& f) { return f.Unsure; });
        for (const QString& routine : m_routineNames) {
            const std::vector<Declared> all = DeclarationsOf(Key(routine));
            // The definition the compiler certainly reads, else one it may read.
            const Declared* defined = nullptr;
            for (const Declared& d : all)
                if (d.Declaration->Kind == DeclarationKind::Routine && d.Declaration->Defines &&
                    (!defined || (defined->Declaration->Unsure && !d.Declaration->Unsure)))
                    defined = &d;
            if (defined && defined->Declaration->Unsure) {
                Report(
                    false, [] { return QString(); },
                    [&] {
                        return QStringLiteral("the event routine \"%1\" (%2) is defined only under a condition the "
                                              "check cannot decide")
                            .arg(routine, Where(*defined));
                    });
                continue;
            }
            if (defined) {
                // C: parameters that agree with the generated declaration, which the program
                // still calls without their values.
                const QByteArray& parameters = defined->Declaration->Parameters;
                if (m_language == LanguageC && parameters.size() > 1 && parameters.startsWith('('))
                    Report(
                        false, [] { return QString(); },
                        [&] {
                            return QStringLiteral(
                                       "the event routine \"%1\" (%2) takes parameters, but the program calls "
                                       "it with no arguments")
                                .arg(routine, Where(*defined));
                        });
                continue;
            }
            Report(
                certain,
                [&] {
                    return QStringLiteral("No code was generated: the generated program calls the event routine "
                                          "\"%1\", but the events code does not define it%2, and the program would "
                                          "not build. Write the routine in the events code.")
                        .arg(routine, m_language == LanguageC
                                          ? QStringLiteral(" outside comments")
                                          : QStringLiteral(" outside comments and inside its unit"));
                },
                [&] { return QStringLiteral("the events code may not define the event routine \"%1\"").arg(routine); });
            if (!m_refusal.isEmpty())
                return;
        }
    }

    const std::vector<SourceFacts>& m_files;
    int m_language;
    QStringList m_routineNames;
    QByteArray m_keyBytes; // Pascal and Basic: the declarations' names in lower case, end to end
    std::vector<Declared> m_all;
    std::vector<int> m_next; // the next declaration of the same name, -1
    struct NameChain {
        int First = -1; // the first and last declaration of the name in m_all
        int Last = -1;
    };
    QHash<QByteArray, NameChain> m_chains; // by the name's key
    struct ProjectName {
        const TMyScreen* Screen;
        const DisplayObject* Object;
        const QString* Routine;
    };
    QHash<QByteArray, ProjectName> m_owners;

    // The name's first owner stays.
    void AddOwner(const QByteArray& key, const ProjectName& owner)
    {
        const qsizetype before = m_owners.size();
        ProjectName& slot = m_owners[key];
        if (m_owners.size() != before)
            slot = owner;
    }
    QSet<QByteArray> m_resourceNames;
    QHash<QByteArray, std::vector<const SourceDeclaration*>> m_typedefs; // C: the types' declarations
    std::vector<QSet<int>> m_units;
    QString m_refusal;
    int m_doubts = 0;
    QString m_firstDoubt;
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

namespace {

// The lines of the events code that the user wrote.
std::vector<LineRange> EventsCodeUserLines(QByteArrayView text, int language)
{
    // The events code: its user blocks, and everything after the event handler marker, its markers
    // read as the writer reads them (a marker's text in a literal or another comment is none).
    std::vector<LineRange> ranges;
    int open = 0; // the line after a block's start marker, 0 outside a block
    for (const MarkerLine& m : EventsCodeMarkerLines(DecodeTextLines(text.toByteArray()), language)) {
        const int line = m.Line + 1;
        if (m.Marker == EventsCodeMarker::Handlers) {
            if (open == 0)
                ranges.push_back({line + 1, INT_MAX});
            break;
        }
        const bool start = m.Marker == EventsCodeMarker::CodeStart || m.Marker == EventsCodeMarker::DeclarationsStart;
        if (open == 0 && start) {
            open = line + 1;
        } else if (open != 0 && !start) {
            if (line > open)
                ranges.push_back({open, line - 1});
            open = 0;
        }
    }
    if (open != 0)
        ranges.push_back({open, INT_MAX});
    return ranges;
}

} // namespace

std::vector<LineRange> UserLinesOf(const QString& fileName, const QString& projectName, int language,
                                   QByteArrayView text)
{
    const QString extension = SourceExtensionOf(language);
    // The main file is the user's once written: the generator only switches its polling line.
    if (fileName.compare(projectName + QStringLiteral("_main") + extension, Qt::CaseInsensitive) == 0)
        return {{1, INT_MAX}};
    if (fileName.compare(projectName + QStringLiteral("_events_code") + extension, Qt::CaseInsensitive) != 0)
        return {};
    // A save that leaves the events code as it was (the most do) reads its markers once.
    static std::mutex lock;
    static int lastLanguage = -1;
    static QByteArray lastText;
    static std::vector<LineRange> lastRanges;
    const std::lock_guard<std::mutex> locked(lock);
    if (language != lastLanguage || text != lastText) {
        lastRanges = EventsCodeUserLines(text, language);
        lastLanguage = language;
        lastText = text.toByteArray();
    }
    return lastRanges;
}

void CheckGeneratedProgram(const GeneratorState& g, RunMessages& messages)
{
    const int language = g.Language();
    // The files stay mapped while their facts are checked: the names read keep their bytes there.
    std::vector<std::unique_ptr<MappedFile>> texts;
    std::vector<SourceFacts> files;
    for (const QString& path : GeneratedProgramFiles(g)) {
        texts.push_back(std::make_unique<MappedFile>(OutputReadPath(g, path)));
        const QString name = QFileInfo(path).fileName();
        const QByteArray bytes = texts.back()->Bytes();
        files.push_back(ReadSourceFacts(name, bytes, language, UserLinesOf(name, g.ProjectName, language, bytes)));
    }
    const ProgramFaults faults = GeneratedProgramFaults(files, language, g.Screens, ProjectRoutineNames(g));
    if (!faults.Refusal.isEmpty())
        throw FileError(faults.Refusal);
    messages.ProgramWarning = faults.Warning;
}

ProgramFaults GeneratedProgramFaults(const std::vector<SourceFacts>& files, int language,
                                     const std::vector<const TMyScreen*>& screens, const QStringList& routineNames)
{
    return FaultFinder(files, language, screens, routineNames).Find();
}

QString GeneratedProgramFault(const std::vector<SourceFacts>& files, int language,
                              const std::vector<const TMyScreen*>& screens, const QStringList& routineNames)
{
    return GeneratedProgramFaults(files, language, screens, routineNames).Refusal;
}

} // namespace pw
